#include "dnc/dnc_debug_menu.h"

#include <algorithm>

#include "comm/core/sio_util.h"
#include "dnc/core/dnc_debug.h"
#include "dnc/dnc_terminal.h"
#include "platform/base/files.h"
#include "platform/gui/button.h"
#include "platform/gui/common_dialogs.h"

namespace nv {

using namespace platform;

namespace {

const char* const kReady = "Ready, On Line ...";

}  // namespace

TDncDebugMenu::TDncDebugMenu(TDncTerminal& terminal) : term_(terminal) {
    button_ = new TButton(&term_, &term_, "D");
    button_->SetBounds(612, 34, 24, 24);  // under the help button
    button_->SetHint("Debugging Tools");
    button_->OnClick = [this] { ButtonClick(); };

    TMenuItem& m = items_.AddMenu("Debugging Tools");
    std::vector<TMenuItem*> list = {
        &m.Add("&Hex Mode", [this] { HexModeClick(); }),
        &m.Add("Toggle &DTR", [this] { ToggleDtrClick(); }),
        &m.Add("Send Test &Pattern", [this] { SendTestPatternClick(); }),
        &m.Add("&Send Scan Test", [this] { term_.ShowInfo("Send Scan Test Not Implemented Yet"); }),
        &m.Add("Send an XON", [this] { SendXonClick(); }),
        &m.Add("Send an XOFF", [this] { SendXoffClick(); }),
        &m.Add("&Recieve Scan Test", [this] { term_.ShowInfo("Receive Scan Test Not Implemented Yet"); }),
        &m.Add("&Clear Screen", [this] { ClearScreenClick(); }),
        &m.Add("New Send Test", [this] { NewSendTestClick(); }),
        &m.Add("Receive Bin", [this] { ReceiveBinClick(); }),
        &m.Add("Verbose Mode", [this] { VerboseModeClick(); }),
        &m.Add("Capture Terminal", [this] { CaptureTerminalClick(); }),
        &m.Add("Terminal Mode", [this] { TerminalModeClick(); }),
    };
    Item("Toggle &DTR")->SetChecked(true);
    for (const char* check : {"&Hex Mode", "Verbose Mode", "Capture Terminal"}) Item(check)->SetCheckable(true);
    Item("Terminal Mode")->SetVisible(false);
    popup_.SetItems(list);
}

TDncDebugMenu::~TDncDebugMenu() = default;

TMenuItem* TDncDebugMenu::Item(const std::string& caption) const {
    for (const auto& i : items_.Menus().front()->Items())
        if (i->Caption() == caption) return i.get();
    return nullptr;
}

void TDncDebugMenu::ButtonClick() { popup_.Popup(term_, term_.ClientWidth() / 2 - 100, term_.ClientHeight() / 2); }

void TDncDebugMenu::Ready() {
    term_.Status(kReady);
    term_.SetTerminalActive(true);
}

bool TDncDebugMenu::EnsurePortOpen() {
    return term_.Port().Open() || term_.Link().OpenDncPort(term_.Link().CurrentRecord(), false);
}

void TDncDebugMenu::HexModeClick() {
    term_.SetHexMode(!term_.HexMode());
    Item("&Hex Mode")->SetChecked(term_.HexMode());
}

void TDncDebugMenu::ToggleDtrClick() {
    TSioComPort& port = term_.Port();
    port.SetDTR(!port.DTR());
    if (port.Open()) port.ProcessCommunications();
    Item("Toggle &DTR")->SetChecked(port.DTR());
    if (term_.Screen().CanFocus()) term_.Screen().SetFocus();
}

void TDncDebugMenu::SendXonClick() {
    if (term_.Port().Open()) term_.Port().PutChar(term_.Port().XOnChar());
}

void TDncDebugMenu::SendXoffClick() {
    if (term_.Port().Open()) term_.Port().PutChar(term_.Port().XOffChar());
}

void TDncDebugMenu::ClearScreenClick() { term_.Screen().ClearScreen(); }

// A checkable item changes its own mark when chosen: every handler sets the
// mark from the state it has just made.
void TDncDebugMenu::VerboseModeClick() {
    verbose_ = !verbose_;
    term_.SetVerboseMode(verbose_);
    Item("Verbose Mode")->SetChecked(verbose_);
}

void TDncDebugMenu::CaptureTerminalClick() {
    TSioTerminal& screen = term_.Screen();
    const bool was = screen.Capture() != TCaptureMode::cmOff;
    screen.SetCapture(was ? TCaptureMode::cmOff : TCaptureMode::cmAppend);
    const bool on = screen.Capture() != TCaptureMode::cmOff;
    if (!was && !on) term_.ShowError("The capture file [" + screen.CaptureFile() + "] cannot be opened");
    Item("Capture Terminal")->SetChecked(on);
}

void TDncDebugMenu::TerminalModeClick() {
    terminalMode_ = !terminalMode_;
    Item("Terminal Mode")->SetChecked(terminalMode_);
    if (terminalMode_) {
        term_.Link().OpenDncPort(term_.Link().CurrentRecord(), false);
        term_.SetTerminalActive(true);
        term_.SetTransferButtons(false);
    } else {
        term_.SetTerminalActive(false);
        term_.Link().SetPortOpen(false);
        term_.SetTransferButtons(true);
        term_.Status(" ");
    }
}

void TDncDebugMenu::SendTestPatternClick() {
    TDncLink& link = term_.Link();
    if (link.Busy()) return;
    std::string text;
    int kbytes = 0;
    if (!InputQuery("Send Test Pattern", "File Size (in K bytes) ?", text) || !ParseTestPatternSize(text, kbytes))
        return;
    // Written in the program's private folder, not wherever the program
    // happens to run.
    const std::string pattern = PrivateTempFolder() + "/" + kTestPatternName;
    if (!WriteFileAtomic(pattern, TestPatternProgram(kbytes))) {
        term_.ShowError("The test pattern [" + pattern + "] cannot be written");
        return;
    }
    TSendDlg& dlg = term_.SendDialog();
    dlg.SetFiles(term_.TempSendFile(), term_.TempBodyFile());
    dlg.SetMachineRecord(link.CurrentRecord());
    if (!dlg.BuildSendFile(4, pattern) || !EnsurePortOpen()) return;
    term_.Protocol().SetStatusDisplay(link.Embedded() ? nullptr : &term_.ProtocolStatus());
    term_.SetTerminalActive(false);
    if (!link.StartRemoteSend(term_.TempSendFile(), kTestPatternName)) {
        Ready();
        return;
    }
    term_.SetTransferButtons(false);
    while (link.Busy()) DelayTicks(1, true);
    term_.SetTransferButtons(true);
    term_.SetTerminalActive(true);
}

void TDncDebugMenu::NewSendTestClick() {
    TDncLink& link = term_.Link();
    if (link.Busy()) return;
    const MachComRec& rec = link.CurrentRecord();
    term_.Status("Downloading To CNC ...");
    TSendDlg& dlg = term_.SendDialog();
    dlg.SetFiles(term_.TempSendFile(), term_.TempBodyFile());
    dlg.SetMachineRecord(rec);
    dlg.EnableEditorChoices(true);
    if (dlg.Execute() != mrOk) {
        Ready();
        return;
    }
    std::vector<std::string> chosen = dlg.ChosenFiles();
    dlg.ClearChosenFiles();
    const std::string source = chosen.empty() ? dlg.SourceName() : chosen.front();
    term_.LogActivity("DNC Send File [" + source + "]");
    if (!EnsurePortOpen()) {
        Ready();
        return;
    }
    term_.SetTerminalActive(false);
    if (!link.SendControlString(rec.SendInit, "Send Init")) {
        Ready();
        return;
    }
    if (rec.XonWaitSend == 1 && !link.WaitForXon()) {
        Ready();
        return;
    }
    link.ConfigureProtocol(true);
    term_.SetTransferButtons(false);
    term_.ShowLine("Start Sending (New method)\r\n");
    const int hold = std::max(SecsToTicks(std::max(rec.XoffTimeout, 0) * 60), SecsToTicks(10));
    TRawSendResult r = SendFileRaw(term_.Port(), source, term_, hold);
    if (!r.Ok) term_.ShowLine("\r\n" + r.Error + "\r\n");
    term_.ShowLine("Done Sending (New method)\r\n");
    term_.SetTransferButtons(true);
    Ready();
}

void TDncDebugMenu::ReceiveBinClick() {
    TDncLink& link = term_.Link();
    if (link.Busy()) return;
    std::string file;
    if (!SaveFileDialog("Save As", "", "Tape Files (*.TAP)|*.TAP|All Files (*.*)|*.*", "TAP", "", file)) return;
    if (!EnsurePortOpen()) return;
    term_.SetTerminalActive(false);
    term_.SetTransferButtons(false);
    term_.ShowWaiting("Receiving Binary File");
    TBinaryReceiveResult r = ReceiveBinary(term_.Port(), file, term_);
    term_.HideWaiting();
    term_.SetTransferButtons(true);
    if (!r.Ok) term_.ShowError(r.Error);
    Ready();
}

}  // namespace nv
