#include "machine/core/setup_report.h"

#include <vector>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

const char* const kMachTypes[] = {"Mill", "Lathe", "DXF File", "Not Used"};
const char* const kLatheX[] = {"Out 2' Dia as X2.0", "Out 2' Dia as X1.0", "Out 2' Dia as X-1.0",
                               "Out 2' Dia as X-2.0"};
const char* const kHubs[] = {"Std. PC Ports", "Hub #1", "Hub #2", "Hub #3", "Hub #4"};
const char* const kTapeCodes[] = {"EIA", "ASCII", "ISO"};
const char* const kCrLf[] = {"Add<Cr>Before", "Add<Lf>After", "None", "Strip"};
const char* const kProtocols[] = {"ASCII", "XMODEM", "YMODEM", "ZMODEM", "KERMIT"};
const char* const kDeviceTypes[] = {"Machine Control/Hub", "Terminal on DNC-8 Hub", "Shop Terminal",
                                    "Remote CNC Control", "Direct File Transfer (DFT)"};
const char* const kArcTexts[] = {"",
                                 "Distance From Tool to Arc Center",
                                 "Distance From Arc Center to Tool",
                                 "Un-Signed Incremental Diatance",
                                 "Absolute Arc Center Coordinates ",
                                 "Radius of Arc \"R\" Values ",
                                 "Use Linear Moves for Arcs "};

template <size_t N>
std::string Item(const char* const (&items)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? items[index] : std::string();
}

std::string Bool(bool b) { return b ? "TRUE" : "FALSE"; }

std::string Pad(const std::string& label, size_t width) {
    std::string s = label;
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

class Report {
public:
    void Line(const std::string& s = std::string()) {
        text_ += s;
        text_ += "\r\n";
    }
    void Set(const std::string& label, const std::string& value) { Line(Pad(label, 31) + ": " + value); }
    void Set(const std::string& label, bool value) { Set(label, Bool(value)); }
    void Set(const std::string& label, int value) { Set(label, std::to_string(value)); }
    void Header(const std::string& title) {
        Line();
        Line(std::string(10, ' ') + title + std::string(6, ' '));
        Line();
    }
    std::string& Text() { return text_; }

private:
    std::string text_;
};

std::string NumberFormatText(const TSetupControls& c) {
    if (c.Bdecimal) return "Decimal";
    if (c.BLzeros) return "Leading Zeros";
    if (c.BTzeros) return "Trailing Zeros";
    if (c.BLTzeros) return "Leading/Trailing Zeros";
    return std::string();
}

std::string ArcText(const TSetupControls& c) {
    for (int i = 1; i <= 6; ++i)
        if (c.Arctype[i]) return kArcTexts[i];
    return std::string();
}

std::string PortText(int index) { return index >= 0 ? "Port #" + std::to_string(index + 1) : std::string(); }

void WriteSummary(Report& r, const std::string& iniPath) {
    const std::string u(75, '_');
    r.Line();
    r.Line(u);
    r.Line(std::string(26, ' ') + "DNC Summary");
    r.Line(u);
    r.Line();
    r.Line();
    r.Line(std::string(22, ' ') + "General DNC Settings:");
    r.Line();
    auto set30 = [&](const std::string& label, const std::string& value) { r.Line(Pad(label, 30) + ": " + value); };
    set30("Strip Comment Start", LineCommentChar);
    set30("Alert After File Send/Receive", Bool(DncAlert));
    set30("Force RTS Low for Disk Writes", Bool(RtsLowForWrite));
    set30("Comport Logging", Bool(ComPortLog));
    set30("Receive Buffer Size", std::to_string(ComInSize));
    set30("Send Buffer Size", std::to_string(ComOutSize));
    set30("DTR Delay (DNC-8 HUB)", std::to_string(DtrDelay));
    set30("Com Port Open Delay", std::to_string(ComOpenDelay));
    r.Line();
    r.Line();
    r.Line(std::string(27, ' ') + "Defined Machines:");
    platform::IniDocument d = platform::IniFile(iniPath).Load();
    int n = platform::StrToIntDef(d.Get(MachineNamesSection, "Number", "25"), 25);
    for (int i = 1; i <= n; ++i) {
        std::string name = d.Get(MachineNamesSection, "Machine" + std::to_string(i), NotUsedSlot);
        if (name == NotUsedSlot) continue;
        r.Line(u);
        r.Line("Name: " + name);
        r.Line("Settings: com: " + d.Get(name, "PORT", "N/A") + " baud: " + d.Get(name, "BAUD", "0") +
               " bits: " + d.Get(name, "DATABITS", "8") + " stop: " + d.Get(name, "STOPBITS", "1") +
               " parity: " + d.Get(name, "PARITY", "N"));
        int dtype = platform::StrToIntDef(d.Get(name, "DTYPE", "0"), -1);
        r.Line("Device Type: " + Item(kDeviceTypes, dtype));
        r.Line("Description: " + d.Get(name, "DESCRIPTION", ""));
    }
}

}  // namespace

std::string DncSummaryText(const std::string& machinesIniPath) {
    Report r;
    WriteSummary(r, machinesIniPath);
    return r.Text();
}

std::string SetupReportText(const TSetupControls& c, const std::string& machineShown,
                            const std::string& machinesIniPath) {
    Report r;
    r.Line("****** Settings for Machine [" + machineShown + "] *******");
    r.Line();
    r.Line("Description : " + c.Eddesc);
    r.Line();
    r.Header("[Machine Format]");
    r.Set("Machine Type", Item(kMachTypes, c.MachType));
    if (c.MachType == 2) {
        r.Set("DXF File Orientation", std::string(c.Babs ? "Mill" : "Lathe"));
        r.Set("DXF File Coordinates", std::string(c.Bred ? "3D" : "2D"));
    } else if (c.MachType == 3) {
        r.Line("  -- No Additional Settings --");
    } else {
        r.Set("Coordinate Mode", std::string(c.Babs ? "Absolute" : "Incremental"));
        r.Set("Number Format", NumberFormatText(c));
        r.Set("Digits Left of The Decimal", c.Digl);
        r.Set("Digits Right of The Decimal", c.Digr);
        if (c.MachType == 1) r.Set("Lathe -X- Format", Item(kLatheX, c.Lformat));
        r.Set("-G- Code For Rapid", c.RapCode);
        r.Set("-G- Code For Linear", c.Lincode);
        r.Set("-G- Code For Clockwise", c.CWcode);
        r.Set("-G- Code For Counter Clockwise", c.CCwcode);
        r.Set("Arc Center Type", ArcText(c));
        r.Set("Output Redundant Positions", c.Bred);
        r.Set("Output Sequence Numbers", c.Bseq);
        if (c.Bseq) r.Set("Starting Sequence Number", c.StartSeq);
        r.Set("Feed Number Format", NumberFormatText(c));
        r.Set("Feed Digits Right of Decimal", c.FeedDigits);
        r.Set("Comment Start Character", c.CmtStart);
        r.Set("Comment End   Character", c.CmtEnd);
        r.Set("Program ID    Character", c.ProgID);
    }
    r.Header("[Defaults]");
    r.Set("Default File Extension", c.Defext);
    r.Set("Default Upload Folder", c.DirUPL);
    r.Set("Upload Folder Always First", c.CBForceUpload);
    r.Set("Default Download Folder", c.DirDNL);
    r.Set("Download Folder Always First", c.CBforceDownload);
    r.Set("Default Load/Save Direcctory", c.DirLS);
    r.Set("Load/Save Folder Always First", c.CBForceloadsave);
    r.Header("[Communications:Properties Page]");
    r.Set("DNC-8 Hub Number", Item(kHubs, c.Hubnum));
    r.Set("Port Number", PortText(c.Portnum));
    r.Set("Baud Rate", Item(BaudItems, c.Baudnum));
    r.Set("Number of Bits", Item(DataBitsItems, c.Bitsnum));
    r.Set("Parity", Item(ParityItems, c.Paritynum));
    r.Set("Number of Stop Bits", Item(StopBitsItems, c.Sbitsnum));
    r.Set("Xon/Xoff Handshaking", Item(XonXoffItems, c.Xonxoff));
    r.Set("RTS/CTS  Handshaking", c.Hdwhand);
    r.Set("Terminal: Local Echo", c.duplex);
    r.Set("Terminal: Auto <lf>", c.autolf);
    r.Set("Terminal: Ansi Codes", c.Ansiemu);
    r.Header("[Communications:Machine Page]");
    r.Set("Leader Length (Inches)", c.llen);
    r.Set("Code", Item(kTapeCodes, c.Tapecode));
    r.Set("Send Init", c.Sendinit);
    r.Set("Start Send", c.Startsend);
    r.Set("End Send", c.Endsend);
    r.Set("Start Recv", c.Startrecv);
    r.Set("End Recv", c.Endrecv);
    r.Set("Strip Blank Lines While Sending", c.CBStripBlanks);
    r.Set("Filter Redundant Line Feeds", c.CBStripLfs);
    r.Header("[Communications:Advanced Page]");
    r.Set("<CR> In (Filter)", Item(kCrLf, c.crin));
    r.Set("<LF> In (Filter)", Item(kCrLf, c.Lfin));
    r.Set("<CR> Out (Filter)", Item(kCrLf, c.Crout));
    r.Set("<LF> Out (Filter)", Item(kCrLf, c.LFout));
    r.Set("EOF Timeout", c.EOFTime);
    r.Set("Char Delay", c.Cdelay);
    r.Set("Line Delay", c.Ldelay);
    r.Set("Xoff Timeout", c.XoffTime);
    r.Set("Send Wait for Xon", c.xonwait);
    r.Set("Receive Wait for Char", c.xonwait1);
    r.Set("Protocol", Item(kProtocols, c.Mproto));
    r.Set("Multi File Send Delay", c.MfileDelay);
    r.Set("Drop RTS Delay", c.dropRTSDelay);
    r.Set("Keep RTS Delay", c.KeepRTSDelay);
    r.Set("Device Type", Item(kDeviceTypes, c.Edtype));
    r.Header("[Communications:Remote Page]");
    r.Set("Send Start", c.EStartSend);
    r.Set("Send End", c.Eendsend);
    r.Set("Send Delay", c.Sdelay);
    r.Set("Receive Start", c.EStartRecv);
    r.Set("Receive End", c.EEndRecv);
    r.Set("Receive Delay", c.Rdelay);
    r.Set("Folder Start", c.EStartDir);
    r.Set("Folder End", c.EEndDir);
    r.Set("Folder Delay", c.Ddelay);
    r.Set("Path Start", c.EStartPath);
    r.Set("Path End", c.Eendpath);
    r.Set("Message Start", c.EStartMSG);
    r.Set("Message End", c.Eendmsg);
    r.Set("Allow Overwrites", c.CBOverwrite);
    WriteSummary(r, machinesIniPath);
    return r.Text();
}

bool WriteSetupReport(const TZVXSetupDlg& dlg, const std::string& machineShown, std::string& path,
                      std::string& error) {
    // Each print replaces the report before it.
    static std::string previous;
    if (!previous.empty()) platform::DeleteFile(previous);
    previous.clear();
    std::string text = SetupReportText(dlg.Controls(), machineShown, MachinesIniPath);
    path = platform::CreateTempFile("SETUP", ".TMP");
    if (path.empty()) {
        error = "Cannot create the report file in " + platform::PrivateTempFolder();
        return false;
    }
    if (!platform::WriteFileAtomic(path, text)) {
        platform::DeleteFile(path);
        error = "Cannot write the report file " + path;
        path.clear();
        return false;
    }
    previous = path;
    return true;
}

}  // namespace nv
