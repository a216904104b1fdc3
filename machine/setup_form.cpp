#include "machine/setup_form.h"

#include <memory>

#include "controls/misc/fs_folder_dialog.h"
#include "machine/confirm_text_form.h"
#include "machine/core/setup_backup.h"
#include "machine/core/setup_report.h"
#include "machine/core/setup_test_port.h"
#include "machine/plotter_setup_form.h"
#include "controls/misc/spinner.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "platform/gui/application.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"

namespace nv {

using platform::MessageDlg;
using platform::MsgDlgType;

namespace {

const char* const kCaption = "Machine Setup";

std::vector<std::string> Items(const char* const* items, int n) { return std::vector<std::string>(items, items + n); }

void ReportCopy(const TFolderCopyResult& r) {
    if (!r.withheld.empty()) MessageDlg(UserListWithheldText, MsgDlgType::mtWarning, platform::mbOK);
    if (!r.failed.empty()) {
        std::string names;
        for (const std::string& f : r.failed) names += (names.empty() ? "" : ", ") + f;
        MessageDlg("These files could not be copied: " + names, MsgDlgType::mtError, platform::mbOK);
    }
}

}  // namespace

TSetupForm::TSetupForm(TZVXSetupDlg& store, std::function<void(const std::string&)> showReport)
    : store_(store), showReport_(std::move(showReport)), d_("NORVANE -- Machine / DNC Setup") {
    store_.FormActivate();
    work_ = store_.Controls();
    d_.OnEdited = [this] { Edited(); };
    BuildMachineBar();
    BuildFormatPages();
    BuildCommunicationsPages();
    BuildCommandsPage();
    BuildDefaultsPage();
    BuildBottomButtons();
    d_.OnOk = [this] {
        if (!SaveDevices()) return false;
        store_.Edit() = work_;
        return store_.OKBtnClick();
    };
    Sync();
}

int TSetupForm::Exec() {
    int result = d_.Exec();
    if (result != platform::mrOk) store_.RevertEdits();
    return result;
}

void TSetupForm::ApplyState() {
    const TFormatControlState& f = store_.FormatState();
    d_.SetControlCaption(ids_.babs, f.AbsCaption);
    d_.SetControlCaption(ids_.binc, f.IncCaption);
    for (int id : {ids_.formatGroup}) d_.SetControlEnabled(id, f.NumberFormat);
    d_.SetControlEnabled(ids_.latheGroup, f.LatheXFormat);
    for (int id : {ids_.arcGroup, ids_.rapid, ids_.linear, ids_.cw, ids_.ccw})
        d_.SetControlEnabled(id, f.ArcsAndCodes);
    for (int id : {ids_.seq, ids_.feed}) d_.SetControlEnabled(id, f.SequenceAndFeed);
    d_.SetControlEnabled(ids_.babs, f.CoordinateMode);
    d_.SetControlEnabled(ids_.binc, f.CoordinateMode);
    d_.SetPageEnabled(ids_.remotePage, store_.RemotePageEnabled());
    d_.SetControlVisible(ids_.dftAsk, store_.DftAskVisible());
    d_.SetControlCaption(ids_.cdelay, store_.DelayLabel1());
    d_.SetControlCaption(ids_.ldelay, store_.DelayLabel2());
}

void TSetupForm::Sync() {
    work_ = store_.Controls();
    devicePort_ = work_.Portnum;
    device_ = DeviceOfPort(devicePort_);
    d_.Load();
    d_.SetTopComboItems(machineBox_, store_.MachineNames(), store_.MnameboxIndex());
    store_.UpdateFormatControls();
    ApplyState();
}

void TSetupForm::Edited() {
    d_.Store();
    DeviceEdited();
    store_.Edit() = work_;
    store_.UpdateFormatControls();
    ApplyState();
}

std::string TSetupForm::DeviceOfPort(int portIndex) const {
    if (portIndex < 0) return "";
    auto it = devices_.find(portIndex + 1);
    return it != devices_.end() ? it->second : SetupPortDevice(portIndex + 1);
}

std::vector<std::string> TSetupForm::PortItems() const {
    std::vector<std::string> items = SetupPortListItems();
    for (const auto& [n, device] : devices_)
        if (n >= 1 && n <= static_cast<int>(items.size())) items[size_t(n - 1)] = SetupPortListItem(n, device);
    return items;
}

void TSetupForm::DeviceEdited() {
    if (work_.Portnum != devicePort_) {
        // Another port: the box shows its device.
        devicePort_ = work_.Portnum;
        device_ = DeviceOfPort(devicePort_);
        d_.Load();
        return;
    }
    if (devicePort_ < 0 || device_ == DeviceOfPort(devicePort_)) return;
    devices_[devicePort_ + 1] = device_;
    d_.SetComboItems(portBox_, PortItems(), work_.Portnum);
}

bool TSetupForm::SaveDevices() {
    d_.Store();
    DeviceEdited();
    for (auto it = devices_.begin(); it != devices_.end(); it = devices_.erase(it)) {
        if (it->second == SetupPortDevice(it->first)) continue;
        std::string why;
        try {
            why = SaveSetupPortDevice(it->first, it->second);
        } catch (const platform::Exception& e) {
            why = e.Message();
        }
        if (!why.empty()) {
            MessageDlg("Port #" + std::to_string(it->first) + ": " + why, MsgDlgType::mtError, platform::mbOK);
            return false;
        }
    }
    return true;
}

void TSetupForm::BuildMachineBar() {
    machineBox_ = d_.AddTopCombo("Machine Name", [this](int index) { MachineChosen(index); });
    d_.SetControlHint(machineBox_, "Select a Machine name");
    d_.AddTopButton("&Add", [this] { AddMachine(); });
    d_.AddTopButton("&Save", [this] { SaveMachine(); });
    d_.AddTopButton("&Delete", [this] { DeleteMachine(); });
    d_.AddTopButton("&Rename", [this] { RenameMachine(); });
    d_.AddTopButton("Import", [this] { ImportMachine(); });
    d_.AddTopButton("Export", [this] { ExportMachine(); });
}

void TSetupForm::MachineChosen(int index) {
    if (index >= 0 && index < static_cast<int>(store_.MachineNames().size()))
        store_.SelectMachine(store_.MachineNames()[index]);
    Sync();
}

void TSetupForm::AddMachine() {
    std::string name = "New Machine";
    platform::InputQuery(kCaption, "Enter a New Machine Name", name);
    store_.AddMachine(name);
    Sync();
}

void TSetupForm::SaveMachine() {
    if (!SaveDevices()) return;
    store_.Edit() = work_;
    store_.CheckDefaultFolders();
    store_.SaveMachineSettings(CurrentMachine);
    Sync();
}

void TSetupForm::DeleteMachine() {
    store_.DeleteMachine(CurrentMachine, true);
    Sync();
}

void TSetupForm::RenameMachine() {
    std::string name = "New Machine";
    if (!platform::InputQuery(kCaption, "Enter New Machine Name", name)) return;
    store_.RenameMachine(name);
    Sync();
}

void TSetupForm::ImportMachine() {
    std::vector<std::string> files;
    if (!platform::OpenFilesDialog("Import", MachinesFolder, "Norvane Settings|*.ZVS", "ZVS", false, files)) return;
    TZvsImportPlan plan = ReadSettingsFile(files.front());
    if (!plan.Rejected.empty() || !plan.Sensitive.empty()) {
        std::string text;
        for (const TZvsRejectedLine& r : plan.Rejected)
            text += "Line " + std::to_string(r.Line) + " not imported (" + r.Reason + "): " + r.Text + "\r\n";
        for (const std::string& k : plan.Sensitive) text += "Imported and changes where files go: " + k + "\r\n";
        if (!ConfirmTextDialog("Import " + files.front(), text)) return;
    }
    std::string name;
    for (;;) {
        name = "New Machine";
        if (!platform::InputQuery(kCaption, "Enter a New Machine Name", name)) return;
        std::string why = CheckNewMachineName(platform::IniFile(MachinesIniPath).Load(), name);
        if (why.empty()) break;
        MessageDlg(why, MsgDlgType::mtError, platform::mbOK);
    }
    store_.ImportMachine(plan, name);
    Sync();
}

void TSetupForm::ExportMachine() {
    std::string path;
    if (!platform::SaveFileDialog("Export", MachinesFolder, "Norvane Settings|*.ZVS", "ZVS", CurrentMachine + ".ZVS",
                                  path))
        return;
    store_.ExportMachine(path);
}

void TSetupForm::BuildFormatPages() {
    int pFormat = d_.AddPage("Machine &Format");
    int gType = d_.AddGroup(pFormat, "Machine Type");
    d_.AddCombo(gType, "", Items((const char* const[]){"Mill", "Lathe", "DXF File", "Not Used"}, 4), &work_.MachType);
    int gCoord = d_.AddGroup(pFormat, "Coordinate Mode");
    ids_.babs = d_.AddRadio(gCoord, "Abs", &work_.Babs);
    ids_.binc = d_.AddRadio(gCoord, "Incr", &work_.Binc);
    int gFormat = d_.AddGroup(pFormat, "Format");
    ids_.formatGroup = d_.AddRadio(gFormat, "Decimal", &work_.Bdecimal);
    d_.AddRadio(gFormat, "Leading Zeros", &work_.BLzeros);
    d_.AddRadio(gFormat, "Trailing Zeros", &work_.BTzeros);
    d_.AddRadio(gFormat, "Leading && Trailing", &work_.BLTzeros);
    ids_.diglGroup = d_.AddText(pFormat, "Digits Left", &work_.Digl);
    ids_.digrGroup = d_.AddText(pFormat, "Digits Right", &work_.Digr);
    ids_.latheGroup = d_.AddCombo(pFormat, "Lathe -X- Format",
                                  Items((const char* const[]){"Out 2' Dia as X2.0", "Out 2' Dia as X1.0",
                                                              "Out 2' Dia as X-1.0", "Out 2' Dia as X-2.0"},
                                        4),
                                  &work_.Lformat);
    ids_.feed = d_.AddText(pFormat, "Feedrate Digits Right", &work_.FeedDigits);
    d_.AddText(pFormat, "Description", &work_.Eddesc);

    int pFormat2 = d_.AddPage("Machine Format #&2");
    ids_.seq = d_.AddCheck(pFormat2, "Output Sequence Numbers", &work_.Bseq);
    d_.AddText(pFormat2, "Start Seq #", &work_.StartSeq);
    ids_.rapid = d_.AddText(pFormat2, "Rapid Code", &work_.RapCode);
    ids_.linear = d_.AddText(pFormat2, "Linear Code", &work_.Lincode);
    ids_.cw = d_.AddText(pFormat2, "Clockwise", &work_.CWcode);
    ids_.ccw = d_.AddText(pFormat2, "Counter Clockwise", &work_.CCwcode);
    d_.AddCheck(pFormat2, "Output Redundant Positions", &work_.Bred);
    int gArc = d_.AddGroup(pFormat2, "Arc Center Type");
    const char* arcs[] = {"Distance From Tool to Arc Center", "Distance from Arc Center to Tool",
                          "Un-Signed Incremental Distance", "Absolute Arc Center Coordinates",
                          "Radius of Arc 'R' Values", "Use Linear Moves for Arcs"};
    for (int i = 0; i < 6; ++i) {
        int id = d_.AddRadio(gArc, arcs[i], &work_.Arctype[i + 1]);
        if (i == 0) ids_.arcGroup = id;
    }
    d_.AddText(pFormat2, "Comment Start", &work_.CmtStart);
    d_.AddText(pFormat2, "Comment End", &work_.CmtEnd);
    d_.AddText(pFormat2, "Program ID", &work_.ProgID);
}

void TSetupForm::BuildCommunicationsPages() {
    int pComm = d_.AddPage("&Communications");
    int pProps = d_.AddPage("&Properties", pComm);
    d_.AddCombo(pProps, "Baud", Items(BaudItems, 11), &work_.Baudnum);
    d_.AddCombo(pProps, "Bits", Items(DataBitsItems, 5), &work_.Bitsnum);
    d_.AddCombo(pProps, "Parity", Items(ParityItems, 5), &work_.Paritynum);
    d_.AddCombo(pProps, "Stop Bits", Items(StopBitsItems, 3), &work_.Sbitsnum);
    d_.AddCombo(pProps, "DNC-Hub",
               Items((const char* const[]){"Std. PC Ports", "Hub #1", "Hub #2", "Hub #3", "Hub #4"}, 5),
               &work_.Hubnum);
    portBox_ = d_.AddCombo(pProps, "Port", PortItems(), &work_.Portnum);
    // The port's device: one of those there are, or any path typed.
    deviceBox_ = d_.AddEditCombo(pProps, "Device", SetupDeviceChoices(), &device_, 255);
    d_.SetControlHint(deviceBox_, "The serial device of the port, such as /dev/ttyUSB0");
    int gHand = d_.AddGroup(pProps, "Handshaking");
    d_.AddCombo(gHand, "Xon/Xoff", Items(XonXoffItems, 4), &work_.Xonxoff);
    d_.AddCheck(gHand, "Use RTS/CTS", &work_.Hdwhand);
    d_.AddButton(pProps, "Test Port", [this] {
        d_.Store();
        DeviceEdited();
        auto it = devices_.find(work_.Portnum + 1);
        RunTestPortCommand(work_.Portnum, it != devices_.end() ? it->second : std::string());
    });
    int gTerm = d_.AddGroup(pProps, "Terminal");
    d_.AddCheck(gTerm, "Local Echo", &work_.duplex);
    d_.AddCheck(gTerm, "Auto <LF>", &work_.autolf);
    d_.AddCheck(gTerm, "Ansi Codes", &work_.Ansiemu);

    int pMach = d_.AddPage("&Machine", pComm);
    d_.AddCombo(pMach, "Code", Items((const char* const[]){"EIA", "ISO", "ASCII"}, 3), &work_.Tapecode);
    const int llen = d_.AddText(pMach, "Leader Len", &work_.llen);
    // Up adds one to the leader length, the other button takes one off; a
    // length that is no whole number is reported and left as it is.
    auto* spin = new TUiSpinner(d_.ControlOwner());
    spin->SetName("UiSpinner1");
    spin->SetStyle(stNormalVertical);
    spin->SetBounds(0, 0, 14, 19);
    spin->SetMaximumSize(14, 19);
    spin->SetAcceleration(5);
    spin->SetAutoRepeat(true);
    spin->SetDelayTime(500);
    spin->SetShowArrows(true);
    spin->SetWrapMode(true);
    spin->OnClick = [this, llen](TUiSpinner&, TUiSpinState state, double, bool) {
        platform::GuardedCall([&] {
            const int v = platform::StrToInt(d_.ControlText(llen));
            d_.SetControlText(llen, std::to_string(state == spUp ? v + 1 : v - 1));
        });
    };
    d_.AddCustom(pMach, "", spin, nullptr, nullptr);
    d_.AddText(pMach, "Start Send", &work_.Startsend);
    d_.AddText(pMach, "End Send", &work_.Endsend);
    d_.AddText(pMach, "Start Recv", &work_.Startrecv);
    d_.AddText(pMach, "End Recv", &work_.Endrecv);
    d_.AddText(pMach, "Send Init ", &work_.Sendinit);
    d_.AddCheck(pMach, "Strip Blank Lines While Sending", &work_.CBStripBlanks);
    d_.AddCheck(pMach, "Filter Redundant Line Feeds", &work_.CBStripLfs);
    d_.AddCheck(pMach, "Run File Cleanup Before Send from Editor", &work_.CBRunFclean);

    int pAdv = d_.AddPage("&Advanced", pComm);
    auto crlf = Items((const char* const[]){"Add<Cr>Before", "Add<Lf>After", "None", "Strip"}, 4);
    d_.AddCombo(pAdv, "<CR> In", crlf, &work_.crin);
    d_.AddCombo(pAdv, "<LF> In", crlf, &work_.Lfin);
    d_.AddCombo(pAdv, "<CR> Out", crlf, &work_.Crout);
    d_.AddCombo(pAdv, "<LF> Out", crlf, &work_.LFout);
    d_.AddCombo(pAdv, "Protocol", Items((const char* const[]){"ASCII", "XMODEM", "YMODEM", "ZMODEM", "KERMIT"}, 5),
               &work_.Mproto);
    d_.AddCombo(pAdv, "Device Type",
               Items((const char* const[]){"Machine Control/Hub", "Terminal on DNC-8 Hub", "Shop Terminal",
                                           "Remote CNC Control", "Direct File Transfer (DFT)"},
                     5),
               &work_.Edtype);
    int gSr = d_.AddGroup(pAdv, "Send / Receive Control");
    d_.AddCheck(gSr, "Send Wait for Xon", &work_.xonwait);
    d_.AddCheck(gSr, "Receive Wait for Char", &work_.xonwait1);
    d_.AddSpin(pAdv, "EOF Timeout", EOFTimeRange.Min, EOFTimeRange.Max, &work_.EOFTime);
    ids_.cdelay = d_.AddSpin(pAdv, "Char Delay", CdelayRange.Min, CdelayRange.Max, &work_.Cdelay);
    ids_.ldelay = d_.AddSpin(pAdv, "Line Delay", LdelayRange.Min, LdelayRange.Max, &work_.Ldelay);
    d_.AddSpin(pAdv, "XOFF Timeout", XoffTimeRange.Min, XoffTimeRange.Max, &work_.XoffTime);
    d_.AddSpin(pAdv, "Multi File Delay", MfileDelayRange.Min, MfileDelayRange.Max, &work_.MfileDelay);
    d_.AddSpin(pAdv, "Drop RTS Delay", RtsDelayRange.Min, RtsDelayRange.Max, &work_.dropRTSDelay);
    d_.AddSpin(pAdv, "Keep RTS Delay", RtsDelayRange.Min, RtsDelayRange.Max, &work_.KeepRTSDelay);
    ids_.dftAsk = d_.AddCheck(pAdv, "DFT Ask Destination", &work_.CBDFTask);

    ids_.remotePage = d_.AddPage("Remote", pComm);
    int pRemote = ids_.remotePage;
    d_.AddText(pRemote, "Send Start", &work_.EStartSend);
    d_.AddText(pRemote, "Send End", &work_.Eendsend);
    d_.AddSpin(pRemote, "Send Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work_.Sdelay);
    d_.AddText(pRemote, "Receive Start", &work_.EStartRecv);
    d_.AddText(pRemote, "Receive End", &work_.EEndRecv);
    d_.AddSpin(pRemote, "Receive Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work_.Rdelay);
    d_.AddText(pRemote, "Folder Start", &work_.EStartDir);
    d_.AddText(pRemote, "Folder End", &work_.EEndDir);
    d_.AddSpin(pRemote, "Folder Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work_.Ddelay);
    d_.AddText(pRemote, "Path Start", &work_.EStartPath);
    d_.AddText(pRemote, "Path End", &work_.Eendpath);
    d_.AddText(pRemote, "Message Start", &work_.EStartMSG);
    d_.AddText(pRemote, "Message End", &work_.Eendmsg);
    d_.AddCheck(pRemote, "Allow File Overwrites", &work_.CBOverwrite);
}

// The option dialogs of the NC utilities, on the working copy's options:
// what the user leaves in them is saved with the machine.
void TSetupForm::BuildCommandsPage() {
    int pCommands = d_.AddPage("&NC-Commands");
    d_.AddLabel(pCommands, "Select and Enter Defaults For Each of The Following NC-Commands");
    auto button = [this, pCommands](const char* caption, std::function<void(TNcUtilityOptions&)> show) {
        d_.AddButton(pCommands, caption, [this, show] {
            show(work_.Utility);
            store_.Edit() = work_;
        });
    };
    button("&Re-Sequencing", ShowResequenceOptions);
    button("&Change Line Begin/End", ShowLineBeginEndOptions);
    button("Arithmetic", ShowArithmeticOptions);
    button("Reformat", [this](TNcUtilityOptions& o) { ShowReformatOptions(o, store_.MachineNames()); });
    button("Make Columns", ShowMakeColumnsOptions);
    button("File Cleanup", ShowCleanupOptions);
}

void TSetupForm::BuildDefaultsPage() {
    int pDef = d_.AddPage("&Defaults");
    d_.AddText(pDef, "Default File Extension", &work_.Defext);
    struct Folder {
        const char* group;
        const char* browse;
        std::string* field;
        bool* first;
    } folders[] = {{"Default Upload Folder", "Default Folder for Uploads", &work_.DirUPL, &work_.CBForceUpload},
                   {"Default Download Folder", "Default Folder for Downloads", &work_.DirDNL, &work_.CBforceDownload},
                   {"Default Load/Save Folder", "Default Folder to Load and Save Files", &work_.DirLS,
                    &work_.CBForceloadsave}};
    for (const Folder& f : folders) {
        int g = d_.AddGroup(pDef, f.group);
        d_.AddText(g, "", f.field);
        std::string* field = f.field;
        std::string browse = f.browse;
        d_.AddButton(g, "...", [this, field, browse] {
            std::string folder = *field;
            if (!BrowseForFolder(browse, folder)) return;
            *field = platform::IncludeTrailingPathDelimiter(folder);
            store_.Edit() = work_;
            d_.Load();
        });
        const int useDefault = d_.AddButton(g, "D", [this, field] {
            *field = DefaultTapeFolder;
            store_.Edit() = work_;
            d_.Load();
        });
        d_.SetControlHint(useDefault, "Use Default NC-Code Folder");
        d_.AddCheck(g, "Always First", f.first);
    }
    d_.AddCheck(pDef, "Ignore the above and use the default NC-Code folder for all", &work_.CBUseDEFTAPEDIR);

    int pPlot = d_.AddPage("Plotter Setup");
    d_.AddButton(pPlot, "Plotter Setup", [] { MsetupForm().ShowModal(); });
}

void TSetupForm::BuildBottomButtons() {
    d_.AddBottomButton("&Print", [this] { PrintReport(); });
    d_.AddBottomButton("->&Restore", [] {
        std::string folder;
        if (!BrowseForFolder("Location to Restore From", folder)) return;
        ReportCopy(RestoreCommonFolder(folder));
    });
    d_.AddBottomButton("<-&Backup", [] {
        std::string folder;
        if (!BrowseForFolder("Location to Backup to", folder)) return;
        ReportCopy(BackupCommonFolder(folder));
    });
    d_.AddBottomButton("Help", [] { ShowHelpContext(SetupHelpContext); });
}

void TSetupForm::PrintReport() {
    std::string path, error;
    std::string shown = store_.MnameboxIndex() >= 0 ? store_.MachineNames()[store_.MnameboxIndex()] : "";
    if (!WriteSetupReport(store_, shown, path, error)) {
        MessageDlg(error, MsgDlgType::mtError, platform::mbOK);
        return;
    }
    if (showReport_) showReport_(path);
}

int ShowSetupDialog(TZVXSetupDlg& store_, std::function<void(const std::string&)> showReport_) {
    TSetupForm form(store_, std::move(showReport_));
    return form.Exec();
}

}  // namespace nv
