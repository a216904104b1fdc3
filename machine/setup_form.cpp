#include "machine/setup_form.h"

#include <memory>

#include "machine/core/setup_backup.h"
#include "machine/core/setup_report.h"
#include "machine/core/setup_test_port.h"
#include "machine/numeric_edit.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/shell_frame.h"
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

void ShowArithmeticOptions(TNcUtilityOptions& options) {
    platform::TBoundDialog d("Arithmetic");
    int page = d.AddPage("Arithmetic");
    d.AddText(page, "Registers To Adjust ", &options.ArithRegs);
    int amount = d.AddText(page, "Amount ", &options.Amount);
    d.SetControlExit(amount, [&d, amount] { EvaluateEditField(d, amount); });
    bool ops[4] = {options.AroPpr == 1, options.AroPpr == 2, options.AroPpr == 3, options.AroPpr == 4};
    int group = d.AddGroup(page, "Operation");
    const char* captions[] = {"Add", "Subtract", "Multiply", "Divide"};
    for (int i = 0; i < 4; ++i) d.AddRadio(group, captions[i], &ops[i]);
    d.AddBottomButton("&Help", [] { ShowHelpContext(ArithmeticHelpContext); });
    d.Load();
    d.Exec();
    // However the dialog closes, the controls as left are what the machine keeps.
    d.Store();
    for (int i = 0; i < 4; ++i)
        if (ops[i]) options.AroPpr = i + 1;
}

int ShowSetupDialog(TZVXSetupDlg& store, std::function<void(const std::string&)> showReport) {
    store.FormActivate();
    TSetupControls work = store.Controls();
    platform::TBoundDialog d("NORVANE -- Machine / DNC Setup");
    int machineBox = 0;
    struct Ids {
        int coordGroup, formatGroup, diglGroup, digrGroup, latheGroup, arcGroup, rapid, linear, cw, ccw, seq,
            feed, babs, binc, remotePage, dftAsk, cdelay, ldelay;
    } ids{};

    auto applyState = [&] {
        const TFormatControlState& f = store.FormatState();
        d.SetControlCaption(ids.babs, f.AbsCaption);
        d.SetControlCaption(ids.binc, f.IncCaption);
        for (int id : {ids.formatGroup}) d.SetControlEnabled(id, f.NumberFormat);
        d.SetControlEnabled(ids.latheGroup, f.LatheXFormat);
        for (int id : {ids.arcGroup, ids.rapid, ids.linear, ids.cw, ids.ccw}) d.SetControlEnabled(id, f.ArcsAndCodes);
        for (int id : {ids.seq, ids.feed}) d.SetControlEnabled(id, f.SequenceAndFeed);
        d.SetControlEnabled(ids.babs, f.CoordinateMode);
        d.SetControlEnabled(ids.binc, f.CoordinateMode);
        d.SetPageEnabled(ids.remotePage, store.RemotePageEnabled());
        d.SetControlVisible(ids.dftAsk, store.DftAskVisible());
        d.SetControlCaption(ids.cdelay, store.DelayLabel1());
        d.SetControlCaption(ids.ldelay, store.DelayLabel2());
    };
    // The store and the controls shown agree again after a store command.
    auto sync = [&] {
        work = store.Controls();
        d.Load();
        d.SetTopComboItems(machineBox, store.MachineNames(), store.MnameboxIndex());
        store.UpdateFormatControls();
        applyState();
    };
    d.OnEdited = [&] {
        d.Store();
        store.Edit() = work;
        store.UpdateFormatControls();
        applyState();
    };

    machineBox = d.AddTopCombo("Machine Name", [&](int index) {
        if (index >= 0 && index < static_cast<int>(store.MachineNames().size()))
            store.SelectMachine(store.MachineNames()[index]);
        sync();
    });
    d.SetControlHint(machineBox, "Select a Machine name");
    d.AddTopButton("&Add", [&] {
        std::string name = "New Machine";
        platform::InputQuery(kCaption, "Enter a New Machine Name", name);
        store.AddMachine(name);
        sync();
    });
    d.AddTopButton("&Save", [&] {
        store.Edit() = work;
        store.CheckDefaultFolders();
        store.SaveMachineSettings(CurrentMachine);
        sync();
    });
    d.AddTopButton("&Delete", [&] {
        store.DeleteMachine(CurrentMachine, true);
        sync();
    });
    d.AddTopButton("&Rename", [&] {
        std::string name = "New Machine";
        if (!platform::InputQuery(kCaption, "Enter New Machine Name", name)) return;
        store.RenameMachine(name);
        sync();
    });
    d.AddTopButton("Import", [&] {
        std::vector<std::string> files;
        if (!platform::OpenFilesDialog("Import", MachinesFolder, "Norvane Settings|*.ZVS", "ZVS", false, files))
            return;
        ZvsImportPlan plan = ReadSettingsFile(files.front());
        if (!plan.Rejected.empty() || !plan.Sensitive.empty()) {
            std::string text;
            for (const ZvsRejectedLine& r : plan.Rejected)
                text += "Line " + std::to_string(r.Line) + " not imported (" + r.Reason + "): " + r.Text + "\r\n";
            for (const std::string& k : plan.Sensitive) text += "Imported and changes where files go: " + k + "\r\n";
            if (!platform::ConfirmTextDialog("Import " + files.front(), text)) return;
        }
        std::string name;
        for (;;) {
            name = "New Machine";
            if (!platform::InputQuery(kCaption, "Enter a New Machine Name", name)) return;
            std::string why = CheckNewMachineName(platform::IniFile(MachinesIniPath).Load(), name);
            if (why.empty()) break;
            MessageDlg(why, MsgDlgType::mtError, platform::mbOK);
        }
        store.ImportMachine(plan, name);
        sync();
    });
    d.AddTopButton("Export", [&] {
        std::string path;
        if (!platform::SaveFileDialog("Export", MachinesFolder, "Norvane Settings|*.ZVS", "ZVS",
                                      CurrentMachine + ".ZVS", path))
            return;
        store.ExportMachine(path);
    });

    // Machine format.
    int pFormat = d.AddPage("Machine &Format");
    int gType = d.AddGroup(pFormat, "Machine Type");
    d.AddCombo(gType, "", Items((const char* const[]){"Mill", "Lathe", "DXF File", "Not Used"}, 4), &work.MachType);
    int gCoord = d.AddGroup(pFormat, "Coordinate Mode");
    ids.babs = d.AddRadio(gCoord, "Abs", &work.Babs);
    ids.binc = d.AddRadio(gCoord, "Incr", &work.Binc);
    int gFormat = d.AddGroup(pFormat, "Format");
    ids.formatGroup = d.AddRadio(gFormat, "Decimal", &work.Bdecimal);
    d.AddRadio(gFormat, "Leading Zeros", &work.BLzeros);
    d.AddRadio(gFormat, "Trailing Zeros", &work.BTzeros);
    d.AddRadio(gFormat, "Leading && Trailing", &work.BLTzeros);
    ids.diglGroup = d.AddText(pFormat, "Digits Left", &work.Digl);
    ids.digrGroup = d.AddText(pFormat, "Digits Right", &work.Digr);
    ids.latheGroup = d.AddCombo(pFormat, "Lathe -X- Format",
                                Items((const char* const[]){"Out 2' Dia as X2.0", "Out 2' Dia as X1.0",
                                                            "Out 2' Dia as X-1.0", "Out 2' Dia as X-2.0"},
                                      4),
                                &work.Lformat);
    ids.feed = d.AddText(pFormat, "Feedrate Digits Right", &work.FeedDigits);
    d.AddText(pFormat, "Description", &work.Eddesc);

    int pFormat2 = d.AddPage("Machine Format #&2");
    ids.seq = d.AddCheck(pFormat2, "Output Sequence Numbers", &work.Bseq);
    d.AddText(pFormat2, "Start Seq #", &work.StartSeq);
    ids.rapid = d.AddText(pFormat2, "Rapid Code", &work.RapCode);
    ids.linear = d.AddText(pFormat2, "Linear Code", &work.Lincode);
    ids.cw = d.AddText(pFormat2, "Clockwise", &work.CWcode);
    ids.ccw = d.AddText(pFormat2, "Counter Clockwise", &work.CCwcode);
    d.AddCheck(pFormat2, "Output Redundant Positions", &work.Bred);
    int gArc = d.AddGroup(pFormat2, "Arc Center Type");
    const char* arcs[] = {"Distance From Tool to Arc Center", "Distance from Arc Center to Tool",
                          "Un-Signed Incremental Distance", "Absolute Arc Center Coordinates",
                          "Radius of Arc 'R' Values", "Use Linear Moves for Arcs"};
    for (int i = 0; i < 6; ++i) {
        int id = d.AddRadio(gArc, arcs[i], &work.Arctype[i + 1]);
        if (i == 0) ids.arcGroup = id;
    }
    d.AddText(pFormat2, "Comment Start", &work.CmtStart);
    d.AddText(pFormat2, "Comment End", &work.CmtEnd);
    d.AddText(pFormat2, "Program ID", &work.ProgID);

    // Communications.
    int pComm = d.AddPage("&Communications");
    int pProps = d.AddPage("&Properties", pComm);
    d.AddCombo(pProps, "Baud", Items(BaudItems, 11), &work.Baudnum);
    d.AddCombo(pProps, "Bits", Items(DataBitsItems, 5), &work.Bitsnum);
    d.AddCombo(pProps, "Parity", Items(ParityItems, 5), &work.Paritynum);
    d.AddCombo(pProps, "Stop Bits", Items(StopBitsItems, 3), &work.Sbitsnum);
    d.AddCombo(pProps, "DNC-Hub",
               Items((const char* const[]){"Std. PC Ports", "Hub #1", "Hub #2", "Hub #3", "Hub #4"}, 5),
               &work.Hubnum);
    d.AddCombo(pProps, "Port", SetupPortListItems(), &work.Portnum);
    int gHand = d.AddGroup(pProps, "Handshaking");
    d.AddCombo(gHand, "Xon/Xoff", Items(XonXoffItems, 4), &work.Xonxoff);
    d.AddCheck(gHand, "Use RTS/CTS", &work.Hdwhand);
    d.AddButton(pProps, "Test Port", [&] { RunTestPortCommand(work.Portnum); });
    int gTerm = d.AddGroup(pProps, "Terminal");
    d.AddCheck(gTerm, "Local Echo", &work.duplex);
    d.AddCheck(gTerm, "Auto <LF>", &work.autolf);
    d.AddCheck(gTerm, "Ansi Codes", &work.Ansiemu);

    int pMach = d.AddPage("&Machine", pComm);
    d.AddCombo(pMach, "Code", Items((const char* const[]){"EIA", "ASCII", "ISO"}, 3), &work.Tapecode);
    d.AddText(pMach, "Leader Len", &work.llen);
    d.AddText(pMach, "Start Send", &work.Startsend);
    d.AddText(pMach, "End Send", &work.Endsend);
    d.AddText(pMach, "Start Recv", &work.Startrecv);
    d.AddText(pMach, "End Recv", &work.Endrecv);
    d.AddText(pMach, "Send Init ", &work.Sendinit);
    d.AddCheck(pMach, "Strip Blank Lines While Sending", &work.CBStripBlanks);
    d.AddCheck(pMach, "Filter Redundant Line Feeds", &work.CBStripLfs);
    d.AddCheck(pMach, "Run File Cleanup Before Send from Editor", &work.CBRunFclean);

    int pAdv = d.AddPage("&Advanced", pComm);
    auto crlf = Items((const char* const[]){"Add<Cr>Before", "Add<Lf>After", "None", "Strip"}, 4);
    d.AddCombo(pAdv, "<CR> In", crlf, &work.crin);
    d.AddCombo(pAdv, "<LF> In", crlf, &work.Lfin);
    d.AddCombo(pAdv, "<CR> Out", crlf, &work.Crout);
    d.AddCombo(pAdv, "<LF> Out", crlf, &work.LFout);
    d.AddCombo(pAdv, "Protocol", Items((const char* const[]){"ASCII", "XMODEM", "YMODEM", "ZMODEM", "KERMIT"}, 5),
               &work.Mproto);
    d.AddCombo(pAdv, "Device Type",
               Items((const char* const[]){"Machine Control/Hub", "Terminal on DNC-8 Hub", "Shop Terminal",
                                           "Remote CNC Control", "Direct File Transfer (DFT)"},
                     5),
               &work.Edtype);
    int gSr = d.AddGroup(pAdv, "Send / Receive Control");
    d.AddCheck(gSr, "Send Wait for Xon", &work.xonwait);
    d.AddCheck(gSr, "Receive Wait for Char", &work.xonwait1);
    d.AddSpin(pAdv, "EOF Timeout", EOFTimeRange.Min, EOFTimeRange.Max, &work.EOFTime);
    ids.cdelay = d.AddSpin(pAdv, "Char Delay", CdelayRange.Min, CdelayRange.Max, &work.Cdelay);
    ids.ldelay = d.AddSpin(pAdv, "Line Delay", LdelayRange.Min, LdelayRange.Max, &work.Ldelay);
    d.AddSpin(pAdv, "XOFF Timeout", XoffTimeRange.Min, XoffTimeRange.Max, &work.XoffTime);
    d.AddSpin(pAdv, "Multi File Delay", MfileDelayRange.Min, MfileDelayRange.Max, &work.MfileDelay);
    d.AddSpin(pAdv, "Drop RTS Delay", RtsDelayRange.Min, RtsDelayRange.Max, &work.dropRTSDelay);
    d.AddSpin(pAdv, "Keep RTS Delay", RtsDelayRange.Min, RtsDelayRange.Max, &work.KeepRTSDelay);
    ids.dftAsk = d.AddCheck(pAdv, "DFT Ask Destination", &work.CBDFTask);

    ids.remotePage = d.AddPage("Remote", pComm);
    int pRemote = ids.remotePage;
    d.AddText(pRemote, "Send Start", &work.EStartSend);
    d.AddText(pRemote, "Send End", &work.Eendsend);
    d.AddSpin(pRemote, "Send Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work.Sdelay);
    d.AddText(pRemote, "Receive Start", &work.EStartRecv);
    d.AddText(pRemote, "Receive End", &work.EEndRecv);
    d.AddSpin(pRemote, "Receive Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work.Rdelay);
    d.AddText(pRemote, "Folder Start", &work.EStartDir);
    d.AddText(pRemote, "Folder End", &work.EEndDir);
    d.AddSpin(pRemote, "Folder Delay", RemoteDelayRange.Min, RemoteDelayRange.Max, &work.Ddelay);
    d.AddText(pRemote, "Path Start", &work.EStartPath);
    d.AddText(pRemote, "Path End", &work.Eendpath);
    d.AddText(pRemote, "Message Start", &work.EStartMSG);
    d.AddText(pRemote, "Message End", &work.Eendmsg);
    d.AddCheck(pRemote, "Allow File Overwrites", &work.CBOverwrite);

    // The option dialogs of the NC utilities and the plotter questionnaire
    // come with their subsystems.
    int pCommands = d.AddPage("&NC-Commands");
    for (const char* b : {"&Re-Sequencing", "&Change Line Begin/End"})
        d.SetControlEnabled(d.AddButton(pCommands, b, nullptr), false);
    d.AddButton(pCommands, "Arithmetic", [&] {
        ShowArithmeticOptions(work.Utility);
        store.Edit() = work;
    });
    for (const char* b : {"Reformat", "Make Columns", "File Cleanup"})
        d.SetControlEnabled(d.AddButton(pCommands, b, nullptr), false);

    // Defaults.
    int pDef = d.AddPage("&Defaults");
    d.AddText(pDef, "Default File Extension", &work.Defext);
    struct Folder {
        const char* group;
        const char* browse;
        std::string* field;
        bool* first;
    } folders[] = {{"Default Upload Folder", "Default Folder for Uploads", &work.DirUPL, &work.CBForceUpload},
                   {"Default Download Folder", "Default Folder for Downloads", &work.DirDNL, &work.CBforceDownload},
                   {"Default Load/Save Folder", "Default Folder to Load and Save Files", &work.DirLS,
                    &work.CBForceloadsave}};
    for (const Folder& f : folders) {
        int g = d.AddGroup(pDef, f.group);
        d.AddText(g, "", f.field);
        std::string* field = f.field;
        std::string browse = f.browse;
        d.AddButton(g, "...", [&, field, browse] {
            std::string folder = *field;
            if (!platform::SelectFolderDialog(browse, folder)) return;
            *field = platform::IncludeTrailingPathDelimiter(folder);
            store.Edit() = work;
            d.Load();
        });
        d.AddButton(g, "D", [&, field] {
            *field = DefaultTapeFolder;
            store.Edit() = work;
            d.Load();
        });
        d.AddCheck(g, "Always First", f.first);
    }
    d.AddCheck(pDef, "Ignore the above and use the default NC-Code folder for all", &work.CBUseDEFTAPEDIR);

    int pPlot = d.AddPage("Plotter Setup");
    d.SetControlEnabled(d.AddButton(pPlot, "Plotter Setup", nullptr), false);

    // Below the pages.
    d.AddBottomButton("&Print", [&] {
        std::string path, error;
        std::string shown = store.MnameboxIndex() >= 0 ? store.MachineNames()[store.MnameboxIndex()] : "";
        if (!WriteSetupReport(store, shown, path, error)) {
            MessageDlg(error, MsgDlgType::mtError, platform::mbOK);
            return;
        }
        if (showReport) showReport(path);
    });
    d.AddBottomButton("->&Restore", [&] {
        std::string folder;
        if (!platform::SelectFolderDialog("Location to Restore From", folder)) return;
        ReportCopy(RestoreCommonFolder(folder));
    });
    d.AddBottomButton("<-&Backup", [&] {
        std::string folder;
        if (!platform::SelectFolderDialog("Location to Backup to", folder)) return;
        ReportCopy(BackupCommonFolder(folder));
    });
    d.AddBottomButton("Help", [] { ShowHelpContext(SetupHelpContext); });

    d.OnOk = [&] {
        store.Edit() = work;
        return store.OKBtnClick();
    };
    sync();
    int result = d.Exec();
    if (result != platform::mrOk) store.RevertEdits();
    return result;
}

}  // namespace nv
