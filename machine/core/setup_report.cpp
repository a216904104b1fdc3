#include "machine/core/setup_report.h"

#include <initializer_list>
#include <vector>

#include "machine/core/setup_keys.h"
#include "shell/core/machine_list.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "shell/core/main_settings.h"
#include "shell/core/shared_vars.h"

namespace nv {

namespace {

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
    // A key of the machine section, with its label and value text from the key table.
    void Key(const char* key, const TSetupControls& c) {
        const TSetupKey* k = FindSetupKey(key);
        Set(k->ReportLabel, SetupKeyReportText(*k, c));
    }
    void Keys(std::initializer_list<const char*> keys, const TSetupControls& c) {
        for (const char* k : keys) Key(k, c);
    }
    void Header(const std::string& title) {
        Line();
        Line(std::string(10, ' ') + title + std::string(6, ' '));
        Line();
    }
    std::string& Text() { return text_; }

private:
    std::string text_;
};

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
    for (const char* key : {"LCOMMENTCHAR", "DNCALERT", "RTSLOWFORWRITE", "COMPORTLOG", "COMINSIZE", "COMOUTSIZE",
                            "DTRDELAY", "COMOPENDELAY"}) {
        const TGeneralKey* k = FindGeneralKey(key);
        r.Line(Pad(k->ReportLabel, 30) + ": " + GeneralKeyReportText(*k));
    }
    r.Line();
    r.Line();
    r.Line(std::string(27, ' ') + "Defined Machines:");
    platform::IniDocument d = platform::IniFile(iniPath).Load();
    for (const std::string& name : ListedMachines(d)) {
        r.Line(u);
        r.Line("Name: " + name);
        r.Line("Settings: com: " + d.Get(name, "PORT", "N/A") + " baud: " + d.Get(name, "BAUD", "0") +
               " bits: " + d.Get(name, "DATABITS", "8") + " stop: " + d.Get(name, "STOPBITS", "1") +
               " parity: " + d.Get(name, "PARITY", "N"));
        int dtype = platform::StrToIntDef(d.Get(name, "DTYPE", "0"), -1);
        const TSetupKey* types = FindSetupKey("DTYPE");
        r.Line("Device Type: " + (dtype >= 0 && dtype < types->ItemCount ? types->ReportItems[dtype] : std::string()));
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
    r.Key("MTYPE", c);
    if (c.MachType == 2) {
        r.Set("DXF File Orientation", std::string(c.Babs ? "Mill" : "Lathe"));
        r.Set("DXF File Coordinates", std::string(c.Bred ? "3D" : "2D"));
    } else if (c.MachType == 3) {
        r.Line("  -- No Additional Settings --");
    } else {
        r.Keys({"ABSINC", "FORMAT", "DIGL", "DIGR"}, c);
        if (c.MachType == 1) r.Key("LXFORMAT", c);
        r.Keys({"RAPCODE", "LINCODE", "CWCODE", "CCWCODE", "ARCTYPE", "REDUN", "SEQOUT"}, c);
        if (c.Bseq) r.Key("STARTSEQ", c);
        r.Set("Feed Number Format", SetupKeyReportText(*FindSetupKey("FORMAT"), c));
        r.Keys({"FDIGITS", "CMTSTART", "CMTEND", "PROGID"}, c);
    }
    r.Header("[Defaults]");
    r.Keys({"DEFEXT", "DEFUPL", "FUDIR", "DEFDNL", "FDDIR", "DIRLS", "FLSDIR"}, c);
    r.Header("[Communications:Properties Page]");
    r.Keys({"HUB", "PORT", "BAUD", "DATABITS", "PARITY", "STOPBITS", "FLOW", "HDWHAND", "ECHO", "AUTOLF", "ANSI"}, c);
    r.Header("[Communications:Machine Page]");
    r.Keys({"LLEN", "TCODE", "SINIT", "SSEND", "ESEND", "SRECV", "ERECV", "STRIPBLANK", "STRIPLFS"}, c);
    r.Header("[Communications:Advanced Page]");
    r.Keys({"CRIN", "LFIN", "CROUT", "LFOUT", "EOFTIME", "CDELAY", "LDELAY", "XOFFTIME", "XONWAIT", "XONWAIT1",
            "PROTOCOL", "MFILEDELAY", "DROPRTSDELAY", "KEEPRTSDELAY", "DTYPE"},
           c);
    r.Header("[Communications:Remote Page]");
    r.Keys({"RMTSTARTSEND", "RMTENDSEND", "RMTSDELAY", "RMTSTARTRECV", "RMTENDRECV", "RMTRDELAY", "RMTSTARTDIR",
            "RMTENDDIR", "RMTDDELAY", "RMTSTARTPATH", "RMTENDPATH", "RMTSTARTMSG", "RMTENDMSG", "RMTOVERWRITE"},
           c);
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
