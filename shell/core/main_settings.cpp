#include "shell/core/main_settings.h"

#include <cstdlib>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

namespace {

const char* const kGeneral = "GENERAL";
const char* const kMru = "MRU";
constexpr int kRecentCount = 12;

std::function<bool(const std::string&, double&)>& Evaluator() {
    static std::function<bool(const std::string&, double&)> e;
    return e;
}

double NumberText(const IniDocument& d, const std::string& key, const char* def) {
    std::string s = Trim(d.Get(kGeneral, key, def));
    double v;
    if (TryStrToFloat(s, v, '.') || TryStrToFloat(s, v, ',')) return v;
    // An expression such as 1/2 is accepted through the maths library's evaluator.
    if (Evaluator() && Evaluator()(s, v)) return v;
    // Neither: the maths library's warning and 0, as for any number the
    // user typed, instead of a default that hides the damaged value.
    return EvaluateText(s);
}

int Int(const IniDocument& d, const std::string& key, int def) {
    std::string s = d.Get(kGeneral, key, "");
    return s.empty() ? def : StrToIntDef(s, def);
}

bool Bool(const IniDocument& d, const std::string& key, bool def) { return Int(d, key, def ? 1 : 0) != 0; }

std::string Str(const IniDocument& d, const std::string& key, const std::string& def) { return d.Get(kGeneral, key, def); }

std::string Real(double v) { return FloatToStrF(v, FloatFormat::ffFixed, 15, SettingsRealDecimals, '.'); }

}  // namespace

void SetSettingsNumberEvaluator(std::function<bool(const std::string&, double&)> evaluator) {
    Evaluator() = std::move(evaluator);
}

int SettingsSecsToTicks(int seconds) { return static_cast<int>(static_cast<long long>(seconds) * 1675 / 92); }
int SettingsTicksToSecs(int ticks) { return static_cast<int>((static_cast<long long>(ticks) + 9) * 92 / 1675); }

int DelayFromSettings(int stored) { return stored < 0 ? -stored : SettingsSecsToTicks(stored); }

int DelayToSettings(int ticks) {
    int secs = SettingsTicksToSecs(ticks);
    if (ticks > 0 && SettingsSecsToTicks(secs) != ticks) return -ticks;
    return secs;
}

namespace {

using K = TGeneralKeyKind;
using GF = TGeneralKeyFlag;

// The editor font's keys count only when FONTNAME is set; a bold font is
// never italic unless FONTITALIC says so too. The print font always loads.
void LoadEditorFont(const IniDocument& d) {
    std::string name = Str(d, "FONTNAME", "");
    if (name.empty()) return;
    EditorFont.Size = Int(d, "FONTSIZE", 9);
    EditorFont.Color = Int(d, "FONTCOLOR", 0);
    if (Bool(d, "FONTBOLD", false)) {
        EditorFont.Bold = true;
        EditorFont.Italic = false;
    }
    if (Bool(d, "FONTITALIC", false)) EditorFont.Italic = true;
    EditorFont.Name = name;
}

void LoadPrintFont(const IniDocument& d) {
    PrintFont.Size = Int(d, "PFONTSIZE", 11);
    if (Bool(d, "PFONTBOLD", false)) {
        PrintFont.Bold = true;
        PrintFont.Italic = false;
    }
    if (Bool(d, "PFONTITALIC", false)) PrintFont.Italic = true;
    PrintFont.Name = Str(d, "PFONTNAME", "Courier New");
}

void LoadNothing(const IniDocument&) {}

// Every key of GENERAL, in the order they are saved; Default nullptr: the
// variable keeps its value when the key is missing.
const TGeneralKey kGeneralKeys[] = {
    {"USESECURE", K::gkBool, &UseSecurity, "0"},
    {"DNCALERT", K::gkBool, &DncAlert, "0", {GF::gfNotSaved}, "Alert After File Send/Receive"},
    {"AUTOIND", K::gkBool, &EdAutoIndent, "0"},
    {"BACKUP", K::gkBool, &EdBackup, "1"},
    {"WORDWRAP", K::gkBool, &EdWordWrap, "0"},
    {"WRAP2WINDOW", K::gkBool, &EdWrapToWindow, "0"},
    {"WRAPCOLUMN", K::gkInt, &EdWrapColumn, "80"},
    {"WORDSTAR", K::gkBool, &EdWordStarKeys, "0"},
    {"FORCECAPS", K::gkBool, &ForceCaps, "1"},
    {"STARTNEWWINDOW", K::gkBool, &StartNewWindow, "1"},
    {"TABTYPE", K::gkInt, &EdTabType, "1"},
    {"PPRINT", K::gkBool, &PPrint, "1"},
    {"CPRINT", K::gkBool, &CPrint, "0"},
    {"HPRINT", K::gkBool, &HPrint, "1"},
    {"NCWARN", K::gkBool, &NcWarn, "1"},
    {"SHOWSYNTAX", K::gkBool, &ShowSyntax, "1"},
    {"ACOLOR", K::gkInt, &AColor, "0"},
    {"NACOLOR", K::gkInt, &NaColor, "16711680"},
    {"CCOLOR", K::gkInt, &CColor, "255"},
    {"EDCOLOR", K::gkInt, &EdColor, "16777215"},
    {"HCOLOR", K::gkInt, &HColor, "16711680"},
    {"GCOLOR", K::gkInt, &GColor, "32768"},
    {"TPCOLOR", K::gkInt, &TpColor, "16711680"},
    {"GBLACKBACK", K::gkBool, &GBlackBack, "0"},
    {"AUTOREMOTE", K::gkBool, &AutoRemote, "0"},
    {"TABSIZE", K::gkInt, &EdTabSize, "8"},
    {"PMARGINL", K::gkReal, &PrintMarginLeft, "1.0"},
    {"PMARGINT", K::gkReal, &PrintMarginTop, "0.5"},
    {"PMARGINB", K::gkReal, &PrintMarginBottom, "0.5"},
    {"PICKZONE", K::gkReal, &PickZone, "0.05"},
    {"DRAWTOL", K::gkReal, &DrawTol, "0.005"},
    {"FONTSIZE", K::gkInt, &EditorFont.Size, nullptr, {}, nullptr, LoadEditorFont},
    {"FONTCOLOR", K::gkInt, &EditorFont.Color, nullptr, {}, nullptr, LoadNothing},
    {"FONTBOLD", K::gkBool, &EditorFont.Bold, nullptr, {}, nullptr, LoadNothing},
    {"FONTITALIC", K::gkBool, &EditorFont.Italic, nullptr, {}, nullptr, LoadNothing},
    {"FONTNAME", K::gkText, &EditorFont.Name, nullptr, {}, nullptr, LoadNothing},
    {"PFONTSIZE", K::gkInt, &PrintFont.Size, nullptr, {}, nullptr, LoadPrintFont},
    {"PFONTBOLD", K::gkBool, &PrintFont.Bold, nullptr, {}, nullptr, LoadNothing},
    {"PFONTITALIC", K::gkBool, &PrintFont.Italic, nullptr, {}, nullptr, LoadNothing},
    {"PFONTNAME", K::gkText, &PrintFont.Name, nullptr, {}, nullptr, LoadNothing},
    // Saved from the machine box's selection, which SaveGeneralSettings is given.
    {"CMACHINE", K::gkText, &CurrentMachine, nullptr, {GF::gfSelectedMachine}},
    {"REMOTENAME", K::gkText, &RemoteName, "REMOTE", {GF::gfNotSaved}},
    {"LCOMMENTCHAR", K::gkText, &LineCommentChar, "<", {}, "Strip Comment Start"},
    {"RTSLOWFORWRITE", K::gkBool, &RtsLowForWrite, "0", {}, "Force RTS Low for Disk Writes"},
    {"COMPORTLOG", K::gkBool, &ComPortLog, "0", {}, "Comport Logging"},
    {"COMINSIZE", K::gkInt, &ComInSize, "4096", {}, "Receive Buffer Size"},
    {"COMOUTSIZE", K::gkInt, &ComOutSize, "4096", {}, "Send Buffer Size"},
    {"DTRDELAY", K::gkDelay, &DtrDelay, "2", {}, "DTR Delay (DNC-8 HUB)"},
    {"COMOPENDELAY", K::gkDelay, &ComOpenDelay, "0", {}, "Com Port Open Delay"},
    {"ASSETSDIR", K::gkFolder, &AssetsFolder},
    {"BaseFolder", K::gkFolder, &BaseFolder, nullptr, {GF::gfNotSaved}},
    {"COMMONDIR", K::gkFolder, &CommonFolder},
    {"WPOSTSDIR", K::gkFolder, &MachinesFolder},
    {"DEFTAPEDIR", K::gkFolder, &DefaultTapeFolder},
    {"BOLDMENU", K::gkBool, &BoldMenu},
    {"BOLDTOOLBAR", K::gkBool, &BoldToolbar},
    {"BNEWTOOLBAR", K::gkBool, &NewToolbar},
    {"BHIGHTOOL", K::gkBool, &HighlightTools},
    {"PRINTERSYS", K::gkText, &PrinterSys},
    {"PRINTERPDF", K::gkText, &PrinterPdf},
    {"PRINTSYSORIENT", K::gkWord, &PrintSysOrient},
    {"PRINTPDFORIENT", K::gkWord, &PrintPdfOrient},
    {"PRINLWIDTH", K::gkWord, &PrintLineWidth, "1"},
};

template <typename T>
T& Var(const TGeneralKey& k) {
    return *std::get<T*>(k.Variable);
}

void LoadKey(const TGeneralKey& k, const IniDocument& d) {
    if (k.Load) {
        k.Load(d);
        return;
    }
    switch (k.Kind) {
        case K::gkBool: {
            bool& v = Var<bool>(k);
            v = Bool(d, k.Key, k.Default ? std::string_view(k.Default) == "1" : v);
            break;
        }
        case K::gkInt: {
            int& v = Var<int>(k);
            v = Int(d, k.Key, k.Default ? StrToIntDef(k.Default, 0) : v);
            break;
        }
        case K::gkWord: {
            uint16_t& v = Var<uint16_t>(k);
            v = static_cast<uint16_t>(Int(d, k.Key, k.Default ? StrToIntDef(k.Default, 0) : v));
            break;
        }
        case K::gkDelay: Var<int>(k) = DelayFromSettings(Int(d, k.Key, StrToIntDef(k.Default, 0))); break;
        case K::gkReal: Var<double>(k) = NumberText(d, k.Key, k.Default); break;
        case K::gkText: {
            std::string& v = Var<std::string>(k);
            v = Str(d, k.Key, k.Default ? std::string(k.Default) : v);
            break;
        }
        case K::gkFolder: {
            std::string& v = Var<std::string>(k);
            v = SettingsFolder(Str(d, k.Key, v));
            break;
        }
    }
}

std::string StoredText(const TGeneralKey& k) {
    switch (k.Kind) {
        case K::gkBool: return Var<bool>(k) ? "1" : "0";
        case K::gkInt: return std::to_string(Var<int>(k));
        case K::gkWord: return std::to_string(Var<uint16_t>(k));
        case K::gkDelay: return std::to_string(DelayToSettings(Var<int>(k)));
        case K::gkReal: return Real(Var<double>(k));
        case K::gkText:
        case K::gkFolder: return Var<std::string>(k);
    }
    return std::string();
}

}  // namespace

const TGeneralKey* FindGeneralKey(const std::string& key) {
    for (const TGeneralKey& k : kGeneralKeys)
        if (SameText(k.Key, key)) return &k;
    return nullptr;
}

std::string GeneralKeyReportText(const TGeneralKey& k) {
    switch (k.Kind) {
        case K::gkBool: return Var<bool>(k) ? "TRUE" : "FALSE";
        case K::gkDelay: return std::to_string(Var<int>(k));
        default: return StoredText(k);
    }
}

void LoadGeneralSettings() {
    IniDocument d = IniFile(MainIniPath).Load();
    for (const TGeneralKey& k : kGeneralKeys) LoadKey(k, d);
    MachinesIniPath = MachinesFolder + "WPOSTS.INI";
}

void SaveGeneralSettings(const std::string& selectedMachine) {
    IniFile file(MainIniPath);
    IniDocument d = file.Load();
    for (const TGeneralKey& k : kGeneralKeys) {
        if (k.Flags.Contains(GF::gfNotSaved)) continue;
        d.Set(kGeneral, k.Key, k.Flags.Contains(GF::gfSelectedMachine) ? selectedMachine : StoredText(k));
    }
    ForceDirectories(ExtractFileDir(MainIniPath));
    file.Save(d);
}

std::vector<std::string> LoadRecentFiles() {
    IniDocument d = IniFile(MainIniPath).Load();
    std::vector<std::string> out;
    for (int k = 0; k < kRecentCount; ++k) out.push_back(d.Get(kMru, std::to_string(k), ""));
    return out;
}

void SaveRecentFiles(const std::vector<std::string>& files) {
    IniFile file(MainIniPath);
    IniDocument d = file.Load();
    for (int k = 0; k < kRecentCount; ++k)
        d.Set(kMru, std::to_string(k), k < static_cast<int>(files.size()) ? files[static_cast<size_t>(k)] : "");
    ForceDirectories(ExtractFileDir(MainIniPath));
    file.Save(d);
}

void AddRecentFile(std::vector<std::string>& files, const std::string& name) {
    std::vector<std::string> kept;
    for (const std::string& f : files)
        if (f != name) kept.push_back(f);
    while (kept.size() > kRecentCount - 1) kept.pop_back();
    while (kept.size() < kRecentCount - 1) kept.push_back("");
    kept.insert(kept.begin(), name);
    files = kept;
}

}  // namespace nv
