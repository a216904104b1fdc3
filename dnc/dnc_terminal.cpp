#include "dnc/dnc_terminal.h"

#include "controls/misc/meter.h"
#include "controls/misc/fs_folder_dialog.h"
#include "dnc/core/direct_transfer.h"
#include "dnc/dnc_debug_menu.h"
#include "machine/core/setup_store.h"
#include "platform/base/files.h"
#include "platform/base/datetime.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/edit.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"
#include "platform/serial/serial_port_probe.h"
#include "shell/core/html_help.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

constexpr int kHelpContext = 10095;
// The size the form is drawn for; the main window's terminal opens at it.
constexpr int kFormWidth = 643, kFormHeight = 420;
const char* const kReady = "Ready, On Line ...";
const char* const kReadyStem = "Ready, On Line";

// What the state field says once a transfer ended.
std::string FinishText(int code, bool receive) {
    const std::string what = receive ? "Receive" : "Send";
    if (code == 0) return what + " Complete";
    if (code == -6005) return what + " Cancelled";
    if (code == -1) return what + " Failed";
    return what + " Failed: " + ErrorMsg(static_cast<int16_t>(code));
}

}  // namespace

std::string TDncTerminal::ReadyText() const {
    const MachComRec& rec = link_->CurrentRecord();
    if (rec.DeviceType == 4) return kReady;  // files are copied, no line is used
    // A line whose device is not there (an adapter unplugged, a mapped path
    // gone) is not on line: the state field names the device it misses.
    const std::string device = link_->DeviceOf(rec);
    if (!device.empty() && !platform::SerialDeviceExists(device)) return "Off Line, Not Found: " + device;
    return kReady;
}

namespace {

// A lamp's two pictures side by side, lit on the left: a round light with
// a bright spot, on the window's colour (the top-left pixel, left out).
TBitmap LampGlyph(TColor lit, TColor unlit) {
    TBitmap g(32, 16);
    TCanvas& c = g.Canvas();
    c.FillRect(TRect{0, 0, 32, 16}, static_cast<TColor>(0xFFFAF0));
    for (int half = 0; half < 2; ++half) {
        const int x = half * 16;
        c.Pen().Color = clGray;
        c.Brush().Style = TBrushStyle::bsSolid;
        c.Brush().Color = half == 0 ? lit : unlit;
        c.Ellipse(x + 2, 2, x + 14, 14);
        if (half == 0) c.FillRect(TRect{x + 5, 5, x + 7, 7}, clWhite);
    }
    return g;
}

}  // namespace

TDncTerminal::TDncTerminal(TComponent* owner, TSendDlgHost& sendHost)
    : TForm(owner), sendHost_(sendHost), xonwait_(nullptr) {
    SetCaption("NORVANE -- DNC TERMINAL");
    SetClientSize(kFormWidth, kFormHeight);
    SetColor(static_cast<TColor>(0xFFFAF0));
    port_.SetBaud(4800);
    port_.SetParity(TParity::pEven);
    port_.SetDataBits(7);
    port_.SetSWFlowOptions(TSWFlowOptions::swfBoth);
    proto_.SetProtocolType(ptAscii);
    proto_.SetFileMask("*.*");
    proto_.SetHandshakeWait(1092);
    proto_.SetFinishWait(3640);
    proto_.SetOverhead(20);
    proto_.SetWriteFailAction(wfWriteAnyway);
    proto_.SetStatusInterval(10);
    proto_.SetKermitPadCharacter(0);
    proto_.SetAsciiEOFTimeout(2000);
    proto_.SetStatusDisplay(nullptr);
    link_ = std::make_unique<TDncLink>(*this, port_, proto_);
    link_->OnFinished = [this](int code, bool receive, const std::string& target) { Finished(code, receive, target); };
    proto_.OnProtocolError = [this](TSioCustomProtocol&, int code) {
        ShowError("Fatal protocol error: " + ErrorMsg(static_cast<int16_t>(code)));
    };

    top_ = new TPanel(this, this);
    top_->SetBounds(0, 0, kFormWidth, 64);
    singleSend_ = FlatButton("Send", static_cast<TColor>(0x00FF00), 4, 4);
    singleSend_->OnClick = [this] { SingleSendClick(); };
    sendSel_ = FlatButton("Send\rSelect", static_cast<TColor>(0x00FFFF), 76, 4);
    sendSel_->OnClick = [this] { SendSelect(); };
    receive_ = FlatButton("Receive", static_cast<TColor>(0xFFFF00), 148, 4);
    receive_->OnClick = [this] { ReceiveClick(1); };
    receiveFile_ = FlatButton("Receive\rto File", static_cast<TColor>(0xFF00FF), 220, 4);
    receiveFile_->OnClick = [this] { ReceiveClick(0); };
    cancel_ = FlatButton("Cancel", static_cast<TColor>(0x0000FF), 292, 4);
    cancel_->OnClick = [this] { CancelClick(); };
    start_ = new TButton(this, this, "&Start");
    start_->SetBounds(370, 6, 60, 24);
    start_->OnClick = [this] { StartClick(); };
    done_ = new TButton(this, this, "&Done");
    done_->SetBounds(370, 34, 60, 24);
    done_->OnClick = [this] { DoneClick(); };
    // The port's lamps under the status line, each with its name below it;
    // Arrange places them.
    const char* const lampNames[7] = {"CTS", "DSR", "DCD", "TXD", "RXD", "ERR", "BRK"};
    for (int i = 0; i < 7; ++i) {
        const bool alarm = i >= 5;
        lampLabels_[size_t(i)] = new TStaticText(this, this, lampNames[i]);
        lamps_[size_t(i)] = new TSioStatusLight(this);
        lamps_[size_t(i)]->SetParentControl(this);
        lamps_[size_t(i)]->SetGlyph(LampGlyph(alarm ? clRed : clLime, alarm ? clMaroon : clGreen));
        lamps_[size_t(i)]->SetVisible(true);
    }
    TLightSet set;
    set.CTSLight = lamps_[0], set.DSRLight = lamps_[1], set.DCDLight = lamps_[2];
    set.TXDLight = lamps_[3], set.RXDLight = lamps_[4], set.ERRORLight = lamps_[5], set.BREAKLight = lamps_[6];
    lights_.SetLights(set);
    lights_.SetComPort(&port_);
    // In remote mode, in the message column.
    shutdown_ = new TCheckBox(this, this, "Start Shut Down ");
    help_ = new TButton(this, this, "?");
    help_->OnClick = [] { ShowHelpContext(kHelpContext); };
    statusLine_ = new TStaticText(this, this, "Status");
    statusLine_->SetShowAccelChar(false);
    stat_ = new TEdit(this, this, true);
    stat_->SetReadOnly(true);
    stat_->SetText(kReady);
    meter_ = new TUiMeter(this);
    meter_->SetParentControl(this);
    meter_->SetUsedColor(static_cast<TColor>(0x00FF00));
    meter_->SetShowPercent(true);
    // Idle, nothing has been transferred.
    meter_->SetPercent(0);
    meter_->SetVisible(true);
    // The screen: what the machine sends, typed characters to the machine,
    // and the terminal's own progress lines.
    emulator_.SetEmulatorType(TEmulatorType::etNone);
    emulator_.OnProcessChar = [this](TSioCustomEmulator&, char c, TEmuCommand& cmd) { ProcessChar(c, cmd); };
    screen_ = new TSioTerminal(this);
    screen_->SetParentControl(this);
    screen_->SetBounds(4, 96, 460, 320);
    platform::TFont font = screen_->TerminalFont();
    font.SetHeight(16);
    screen_->SetTerminalFont(font);
    screen_->SetColumns(132);
    screen_->SetDisplayColumns(52);
    screen_->SetDisplayRows(16);
    screen_->SetCaptureFile("SIO.CAP");
    screen_->SetBlinkTime(550);
    screen_->SetPersistentMark(true);
    screen_->SetHalfDuplex(true);
    screen_->SetTextColor(clYellow);
    screen_->SetEmulator(&emulator_);
    screen_->SetComPort(&port_);
    screen_->SetActive(false);
    screen_->OnKeyPress = [this](char& key) { ScreenKeyPress(key); };
    screen_->SetVisible(true);
    msglab_ = new TStaticText(this, this, "Message:");
    msgbox_ = new TListBox(this, this);
    // Done stays: it ends a plain terminal session as it ends remote mode.
    for (TWinControl* c : std::initializer_list<TWinControl*>{start_, shutdown_, msglab_, msgbox_})
        c->SetVisible(false);

    link_->SetBuffers(ComInSize, ComOutSize);
    ShowFlatButton(*singleSend_, false);
    ShowFlatButton(*receive_, false);
    tempSend_ = CreateTempFile("ZVX", ".TMP");
    tempBody_ = CreateTempFile("ZVX", ".TMP");
    sendDlg_ = new TSendDlg(this, sendHost_);
    debug_ = std::make_unique<TDncDebugMenu>(*this);
    Arrange();
    // The close box and "&Done" end the session: the port is let go, so
    // that another program (or the next session) can open it.
    OnCloseRequest = [this] { return CloseQuery(); };
    OnClose = [this] { FormClose(); };
}

TDncTerminal::~TDncTerminal() {
    // The window's own close handlers reach into the terminal: none runs now.
    OnCloseRequest = nullptr;
    OnClose = nullptr;
    // The screen lets go of the port and the emulator before they go.
    delete screen_;
    screen_ = nullptr;
    if (proto_.InProgress()) proto_.CancelProtocol();
    try {
        if (port_.Open()) port_.SetOpen(false);
    } catch (...) {
    }
    DeleteTempFiles();
}

void TDncTerminal::WndProc(Msg& msg) {
    TForm::WndProc(msg);
    if (msg.id == WM_SIZE) Arrange();
}

// The buttons keep their places at the left; the status line, the lamps and
// the small buttons keep to the right edge, and the screen and the message
// column share what is left below. Narrower than the form was drawn for,
// the lamps go on in a second row of the bar rather than over the buttons.
void TDncTerminal::Arrange() {
    if (!debug_) return;  // still being built
    constexpr int kMinWidth = 520, kMinHeight = 300, kLeft = 436, kGap = 4;
    const int w = std::max(ClientWidth(), kMinWidth), h = std::max(ClientHeight(), kMinHeight);
    const int right = w - 4;
    help_->SetBounds(right - 24, 6, 24, 24);
    debug_->Button().SetBounds(right - 52, 6, 24, 24);
    statusLine_->SetBounds(kLeft, 8, right - 56 - kLeft, 20);

    // The names keep the widths their font gives them, a few pixels apart,
    // each lamp centred over its name; the row ends at the right edge.
    int widths[7], names = 0;
    for (int i = 0; i < 7; ++i) names += widths[i] = std::max(16, lampLabels_[size_t(i)]->NaturalWidth());
    const bool oneRow = kLeft + names + 6 * kGap <= right;
    const int rowTop = oneRow ? 30 : 66;
    const int gap = oneRow ? std::max(kGap, (right - kLeft - names) / 6) : kGap;
    int x = right - names - 6 * gap;
    for (int i = 0; i < 7; ++i) {
        lamps_[size_t(i)]->SetBounds(x + (widths[i] - 16) / 2, rowTop, 16, 16);
        lampLabels_[size_t(i)]->SetBounds(x, rowTop + 17, widths[i], 14);
        x += widths[i] + gap;
    }
    const int bar = oneRow ? 64 : 98;
    top_->SetBounds(0, 0, w, bar);

    stat_->SetBounds(4, bar + 4, 300, 22);
    meter_->SetBounds(312, bar + 4, std::max(40, w - 11 - 312), 22);
    const int column = w - 173, body = bar + 32;
    shutdown_->SetBounds(column, body, 166, 20);
    msglab_->SetBounds(column, body + 22, 160, 18);
    msgbox_->SetBounds(column, body + 42, 166, h - 4 - body - 42);
    // The screen shows whole cells only: its 52 by 16 at the form's own
    // size, more as the form grows past it, as many as fit when it is smaller.
    const int frameW = screen_->Width() - screen_->ClientWidth(), frameH = screen_->Height() - screen_->ClientHeight();
    const int cw = std::max(1, screen_->CharWidth()), ch = std::max(1, screen_->CharHeight());
    const int fitColumns = (column - 6 - 4 - frameW) / cw, fitRows = (h - 4 - body - frameH) / ch;
    screen_->SetBounds(4, body, screen_->Width(), screen_->Height());
    screen_->SetDisplayColumns(std::max(20, std::min(fitColumns, 52 + std::max(0, w - kFormWidth) / cw)));
    screen_->SetDisplayRows(std::max(4, std::min(fitRows, 16 + std::max(0, h - kFormHeight) / ch)));
}

// A hidden button takes its coloured panel with it (no empty swatch stays).
void TDncTerminal::ShowFlatButton(TButton& b, bool on) {
    b.SetVisible(on);
    if (TWinControl* panel = b.ParentControl()) panel->SetVisible(on);
}

TButton* TDncTerminal::FlatButton(const std::string& caption, TColor panelColor, int left, int top) {
    auto* panel = new TPanel(this, this);
    panel->SetBounds(left, top, 68, 56);
    panel->SetPanelColor(panelColor);
    auto* b = new TButton(this, panel, caption);
    b->SetFlat(true);
    b->SetBounds(2, 2, 64, 52);
    return b;
}

// ---- the host side

void TDncTerminal::ShowError(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }
void TDncTerminal::ShowInfo(const std::string& text) { MessageDlg(text, MsgDlgType::mtInformation, mbOK); }
void TDncTerminal::LogActivity(const std::string& text) { PwordForm().LogActivity(text); }
void TDncTerminal::Verbose(const std::string& text) {
    if (verbose_) ShowLine(text);
}
void TDncTerminal::Status(const std::string& text) {
    // The port's settings go to the status line, the rest to the state field;
    // "ready" is said only of a line whose device is there.
    if (!text.empty() && text[0] == ' ') statusLine_->SetCaption(text);
    else if (text.rfind(kReadyStem, 0) == 0) SetStat(ReadyText());
    else SetStat(text);
}
bool TDncTerminal::StopWaiting() { return xonwait_.Stopped(); }
void TDncTerminal::ShowLine(const std::string& text) { screen_->WriteString(text); }
bool TDncTerminal::Confirm(const std::string& question) {
    return MessageDlg(question, MsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}
bool TDncTerminal::Minimized() const {
    if (link_->Embedded()) return OwnerMinimized && OwnerMinimized();
    return WindowState() == TWindowState::wsMinimized;
}
// The waiting window is minimised when the terminal is.
void TDncTerminal::ShowWaiting(const std::string& text) { xonwait_.StartWaiting(text, Minimized()); }
void TDncTerminal::HideWaiting() { xonwait_.StopWaiting(); }
void TDncTerminal::TransferProgress(int percent, int64_t bytes) {
    if (receiveTag_ >= 0) SetStat("Receiving " + std::to_string(bytes) + " Bytes");
    if (percent >= 0) meter_->SetPercent(percent);
}

void TDncTerminal::SetStat(const std::string& text) { stat_->SetText(text); }
std::string TDncTerminal::StatText() const { return stat_->Text(); }
void TDncTerminal::StatusLights(bool on) {
    // On again even when the port's opening already started them: they then
    // take the trigger handlers the terminal set after the opening.
    if (on && lights_.Monitoring()) lights_.SetMonitoring(false);
    lights_.SetMonitoring(on);
}

std::string TDncTerminal::StatusLineText() const { return statusLine_->Caption(); }
std::string TDncTerminal::ScreenText() const {
    const TBuffer& b = screen_->Buffer();
    std::string out;
    for (int row = 0; row <= b.HighestRow() && row < b.Rows(); ++row) {
        std::string line = b.RowText(row);
        size_t end = line.find_last_not_of(' ');
        line.resize(end == std::string::npos ? 0 : end + 1);
        out += line + "\r\n";
    }
    return out;
}

void TDncTerminal::SetTerminalActive(bool on) {
    // Only the main window's terminal shows what an ordinary machine sends
    // between transfers; an embedded one opens its port for a transfer only.
    screen_->SetActive(on && !link_->Embedded() && !link_->Busy() && !remoteRunning_ && port_.Open());
}

void TDncTerminal::ProcessChar(char c, TEmuCommand& cmd) {
    cmd.Ch = c;
    if (!hexMode_) {
        cmd.Cmd = ecWrite;
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    auto u = static_cast<unsigned char>(c);
    std::string text = c == '\r'   ? std::string("<cr>")
                       : c == '\n' ? std::string("<lf>")
                                   : std::string(1, c) + "[" + digits[u >> 4] + digits[u & 15] + "],";
    cmd.Cmd = ecWriteText;
    cmd.SetText(text.substr(0, 10));
}

void TDncTerminal::ScreenKeyPress(char& key) {
    const MachComRec& rec = link_->CurrentRecord();
    if (rec.AutoLf == 1 && key == '\r') {
        // Enter ends the line as the machine expects it: CR LF.
        if (port_.Open() && screen_->Active()) port_.PutString("\r\n");
        screen_->WriteString("\r\n");
        key = 0;
    }
}
int TDncTerminal::MeterPercent() const { return meter_->Percent(); }
bool TDncTerminal::MeterVisible() const { return meter_->ControlVisible(); }

// ---- life cycle

TDncSharedSettings TDncTerminal::SharedFromSettings() const {
    TDncSharedSettings s;
    s.DtrDelay = DtrDelay;
    s.ComOpenDelay = ComOpenDelay;
    s.ComInSize = ComInSize;
    s.ComOutSize = ComOutSize;
    s.RtsLowForWrite = RtsLowForWrite;
    s.DncAlert = DncAlert;
    s.CurrentMachine = CurrentMachine;
    return s;
}

void TDncTerminal::SetEmbedded(bool on) {
    link_->SetEmbedded(on);
    if (on) link_->SetPortOpen(false);
    ShowFlatButton(*singleSend_, on);
}

void TDncTerminal::LoadHubs() {
    std::string machine = CurrentMachine;
    for (int n = 1; n <= 4; ++n) {
        std::string section = "HUB" + std::to_string(n);
        if (GetPrivateProfileString(section, "PORT", "NA", MachinesIniPath) != "NA") {
            MachComRec hub;
            ZVXSetupDlg().LoadMachineSettings(section);
            ZVXSetupDlg().MachineSettingsToRecord(hub, false);
            link_->SetHubRecord(n, hub);
        } else {
            link_->SetHubRecord(n, UndefinedHubRecord());
        }
    }
    CurrentMachine = machine;
    SelectMachine(machine, false);
}

void TDncTerminal::SelectMachine(const std::string& name, bool open) {
    MachComRec rec = link_->CurrentRecord();
    if (!name.empty()) {
        ZVXSetupDlg().LoadMachineSettings(name);
        ZVXSetupDlg().MachineSettingsToRecord(rec, false);
    }
    TDncSharedSettings s = SharedFromSettings();
    s.CurrentMachine = name.empty() ? CurrentMachine : name;
    link_->SetShared(s);
    link_->SetCurrentRecord(rec);
    // Typed characters show on the screen once when the machine does not
    // echo them ("Local Echo").
    screen_->SetHalfDuplex(rec.LocalEcho == 1);
    if (open && link_->OpenDncPort(rec, false)) statusLine_->SetCaption(link_->PortStatus());
}

void TDncTerminal::FormShow() {
    link_->SetBuffers(ComInSize, ComOutSize);
    SetStat("Loading HUB Info ...");
    LoadHubs();
    const MachComRec& rec = link_->CurrentRecord();
    if (rec.DeviceType == 4) statusLine_->SetCaption("Direct File Transfer");
    SetStat(ReadyText());
    bool remoteDevice = rec.DeviceType >= 1 && rec.DeviceType <= 3;
    for (TWinControl* c : std::initializer_list<TWinControl*>{start_, msglab_, msgbox_})
        c->SetVisible(remoteDevice);
    start_->SetEnabled(remoteDevice);
    shutdown_->SetEnabled(remoteDevice);
    // Start on a remote machine leaves Done greyed; shown again, it is usable.
    done_->SetEnabled(true);
    shutdown_->SetVisible(false);
    shutdown_->SetChecked(false);
    if (remoteDevice) {
        SetStat("Remote Mode ...");
        SetCaption("REMOTE DNC MODE");
    } else {
        SetCaption(std::string(EditionName) + " -- DNC TERMINAL");
    }
    bool embedded = link_->Embedded();
    ShowFlatButton(*singleSend_, embedded && rec.DeviceType != 4);
    ShowFlatButton(*receive_, embedded && rec.DeviceType != 4);
    if (!embedded && rec.DeviceType != 4 && link_->OpenDncPort(rec, false)) SetTerminalActive(true);
}

void TDncTerminal::ShowTerminal() {
    SetEmbedded(false);
    // A closed session took its temporary files with it.
    for (const std::string& f : {tempSend_, tempBody_})
        if (!f.empty() && !FileExists(f)) WriteFileAtomic(f, "");
    FormShow();
    Show();
}

void TDncTerminal::ClearStatus() { statusLine_->SetCaption("Status"); }

void TDncTerminal::DeleteTempFiles() {
    for (const std::string& f : {tempSend_, tempBody_, tempBody_ + ".XXX"})
        if (!f.empty() && FileExists(f)) DeleteFile(f);
}

bool TDncTerminal::CloseQuery() {
    // Refused, the session goes on as it was: its port stays open.
    if (proto_.InProgress() || link_->Busy()) return false;
    if (remoteRunning_ && !CncRemoteMode) return false;
    link_->SetPortOpen(false);
    return true;
}

void TDncTerminal::FormClose() {
    // The close check has let the port go; the session's remote requests,
    // its screen and its files go with the window.
    if (remote_) remote_->Stop();
    SetTerminalActive(false);
    link_->SetPortOpen(false);
    DeleteTempFiles();
}

void TDncTerminal::SetTransferButtons(bool enabled) {
    for (TButton* b : {singleSend_, receive_, sendSel_, receiveFile_}) b->SetEnabled(enabled);
}

// ---- send

void TDncTerminal::SingleSendClick() {
    if (link_->Busy()) return;
    sendDlg_->SetFiles(tempSend_, tempBody_);
    SetStat("Downloading To CNC ...");
    sendDlg_->SetMachineRecord(link_->CurrentRecord());
    if (!sendDlg_->SendCurrentFile()) {
        SetStat(ReadyText());
        return;
    }
    DelayTicks(DtrDelay, true);
    meter_->SetPercent(0);
    proto_.SetStatusDisplay(link_->Embedded() ? nullptr : &status_);
    if (link_->StartSend(tempSend_, sendDlg_->SourceName())) {
        SetTransferButtons(false);
    } else {
        SetStat(ReadyText());
        SetTerminalActive(true);
    }
}

bool TDncTerminal::DirectFolder(const std::string& caption, const std::string& start, std::string& folder) {
    folder = start;
    if (link_->CurrentRecord().DftAsk == 1 || ZVXSetupDlg().Controls().CBDFTask) return BrowseForFolder(caption, folder);
    return true;
}

void TDncTerminal::SendSelect() {
    if (link_->Busy()) return;
    const MachComRec& rec = link_->CurrentRecord();
    sendDlg_->SetFiles(tempSend_, tempBody_);
    sendDlg_->SetMachineRecord(rec);
    SetStat("Downloading To CNC ...");
    sendDlg_->EnableEditorChoices(true);
    if (sendDlg_->Execute() != mrOk) {
        SetStat(ReadyText());
        return;
    }
    std::vector<std::string> files = sendDlg_->ChosenFiles();
    if (rec.DeviceType == 4) {
        std::string dest;
        if (DirectFolder("Select Folder for Uploading", ZVXSetupDlg().Controls().DirUPL, dest)) {
            if (files.size() > 1) CopyFilesToFolder(files, dest, "DNC Direct File Transfer Send", *this);
            else
                CopySendFileToFolder(tempSend_, files.empty() ? sendHost_.ActiveFileName() : files.front(), dest, *this);
        }
        sendDlg_->ClearChosenFiles();
        SetStat(ReadyText());
        return;
    }
    meter_->SetPercent(0);
    proto_.SetStatusDisplay(link_->Embedded() ? nullptr : &status_);
    if (files.size() > 1) {
        SetTransferButtons(false);
        sendingFiles_ = true;
        const int sent = link_->SendFiles(files);
        sendingFiles_ = false;
        sendDlg_->ClearChosenFiles();
        SetTerminalActive(true);
        SetTransferButtons(true);
        SetStat(sent == static_cast<int>(files.size())
                    ? FinishText(0, false)
                    : "Send Stopped After " + std::to_string(sent) + " of " + std::to_string(files.size()) + " Files");
        return;
    }
    if (link_->StartSend(tempSend_, sendDlg_->SourceName())) {
        SetTransferButtons(false);
    } else {
        SetStat(ReadyText());
        SetTerminalActive(true);
    }
}

// ---- remote requests

void TDncTerminal::StartClick() {
    const MachComRec& rec = link_->CurrentRecord();
    if (remoteRunning_ || rec.DeviceType < 1 || rec.DeviceType > 3) return;
    done_->SetEnabled(false);
    start_->SetEnabled(false);
    if (rec.DeviceType != 3) return;
    done_->SetEnabled(true);
    SetCaption("REMOTE DNC (CNC) MODE");
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TRemoteSettings rs;
    rs.Folders.Download = c.DirDNL;
    rs.Folders.Upload = c.DirUPL;
    rs.Folders.DefaultExt = c.Defext.empty() ? "TAP" : c.Defext;
    rs.Folders.AllowOverwrite = rec.RemoteOverwrite == 1;
    rs.CmtStart = c.CmtStart;
    rs.CmtEnd = c.CmtEnd;
    rs.Body = SendBodyOptionsFor(rec);
    rs.BodyFile = tempBody_;
    remote_ = std::make_unique<TRemoteServer>(*link_, port_, *this);
    remote_->SetSettings(rs);
    remote_->TimeText = [] { return FormatDateTime("hh:nn:ss", Now()); };
    remote_->OnMessage = [this](const std::string& line) {
        std::vector<std::string> items = msgbox_->Items();
        items.push_back(line);
        msgbox_->SetItems(items);
        msgbox_->SetItemIndex(static_cast<int>(items.size()) - 1);
    };
    link_->SetEmbedded(false);
    // The request packets read the line; the screen leaves it to them.
    SetTerminalActive(false);
    remote_->Start();
    remoteRunning_ = remote_->Running();
    SetTransferButtons(false);
    while (remoteRunning_) {
        DelayTicks(1, true);
        // "&Done" pressed meanwhile may have closed the window and its port.
        if (!remoteRunning_) break;
        remote_->Poll();
        if (shutdown_->Checked()) remoteRunning_ = false;
    }
    remote_->Stop();
    remote_.reset();
    SetTerminalActive(true);
    done_->SetEnabled(true);
    start_->SetEnabled(true);
    SetTransferButtons(true);
    SetStat(ReadyText());
}

void TDncTerminal::DoneClick() {
    remoteRunning_ = false;
    shutdown_->SetChecked(true);
    Close();
}

std::vector<std::string> TDncTerminal::Messages() const { return msgbox_->Items(); }

// ---- receive

std::string TDncTerminal::ChooseReceiveFile() {
    const TSetupControls& c = ZVXSetupDlg().Controls();
    for (;;) {
        std::string folder = (FirstReceiveFolderUse || c.CBForceUpload) ? c.DirUPL : std::string();
        FirstReceiveFolderUse = false;
        std::string file;
        if (!SaveFileDialog("Save As", folder, TapeFileFilter(c.Defext), c.Defext, "", file)) return "";
        if (!FileExists(file)) return file;
        int a = MessageDlg("Do you really want to overwrite " + file + "?", MsgDlgType::mtConfirmation, mbYesNoCancel);
        if (a == mrCancel) return "";
        if (a == mrYes) {
            LogActivity("DNC Receive Overwrite File [" + file + "]");
            return file;
        }
    }
}

void TDncTerminal::ReceiveClick(int tag) {
    if (link_->Busy()) return;
    const MachComRec& rec = link_->CurrentRecord();
    meter_->SetVisible(false);
    SetStat("Receiving 0 Bytes");
    if (tag == 1 && rec.DeviceType == 4) {
        const TSetupControls& c = ZVXSetupDlg().Controls();
        std::string folder = (FirstReceiveFolderUse || c.CBForceUpload) ? c.DirUPL : std::string();
        FirstReceiveFolderUse = false;
        std::vector<std::string> files;
        std::string dest;
        if (OpenFilesDialog("Open", folder, TapeFileFilter(c.Defext), c.Defext, true, files) && !files.empty() &&
            DirectFolder("Select Folder for Downloading", c.DirDNL, dest))
            CopyFilesToFolder(files, dest, "DNC Direct File Transfer Receive", *this);
        meter_->SetVisible(true);
        SetStat(ReadyText());
        return;
    }
    std::string target = tag == 1 ? tempSend_ : ChooseReceiveFile();
    if (target.empty()) {
        meter_->SetVisible(true);
        SetStat(ReadyText());
        return;
    }
    proto_.SetStatusDisplay(link_->Embedded() ? nullptr : &status_);
    receiveTag_ = tag;
    if (!link_->StartReceive(target)) {
        receiveTag_ = -1;
        SetTerminalActive(true);
        meter_->SetVisible(true);
        SetStat(ReadyText());
        return;
    }
    SetTransferButtons(false);
}

void TDncTerminal::CancelClick() {
    link_->Cancel();
    SetStat(ReadyText());
    SetTransferButtons(true);
}

void TDncTerminal::Finished(int code, bool receive, const std::string& target) {
    meter_->SetPercent(0);
    meter_->SetVisible(true);
    int tag = receiveTag_;
    receiveTag_ = -1;
    SetTransferButtons(true);
    // Each file of a multi-file send ends on its own: the send as a whole
    // is told when it has ended.
    if (!sendingFiles_) SetStat(FinishText(code, receive));
    if (!receive || tag != 1 || !OnProgramReceived) return;
    if (code == 0) {
        OnProgramReceived(target, true, link_->ReceivedName());
    } else if (!link_->PartialText().empty()) {
        // What arrived is shown in a window that says it is incomplete.
        std::string partial = tempBody_ + ".XXX";
        if (WriteFileAtomic(partial, link_->PartialText())) OnProgramReceived(partial, false, "");
    }
}

}  // namespace nv
