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

double NumberText(const IniDocument& d, const char* key, const char* def) {
    std::string s = Trim(d.Get(kGeneral, key, def));
    double v;
    if (TryStrToFloat(s, v, '.') || TryStrToFloat(s, v, ',')) return v;
    // An expression such as 1/2 is accepted through the maths library's evaluator.
    if (Evaluator() && Evaluator()(s, v)) return v;
    // Neither: the maths library's warning and 0, as for any number the
    // user typed, instead of a default that hides the damaged value.
    return EvaluateText(s);
}

int Int(const IniDocument& d, const char* key, int def) {
    std::string s = d.Get(kGeneral, key, "");
    return s.empty() ? def : StrToIntDef(s, def);
}

bool Bool(const IniDocument& d, const char* key, bool def) { return Int(d, key, def ? 1 : 0) != 0; }

std::string Str(const IniDocument& d, const char* key, const std::string& def) { return d.Get(kGeneral, key, def); }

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

void LoadGeneralSettings() {
    IniDocument d = IniFile(MainIniPath).Load();
    UseSecurity = Bool(d, "USESECURE", false);
    DncAlert = Bool(d, "DNCALERT", false);
    EdAutoIndent = Bool(d, "AUTOIND", false);
    EdBackup = Bool(d, "BACKUP", true);
    EdWordWrap = Bool(d, "WORDWRAP", false);
    EdWrapToWindow = Bool(d, "WRAP2WINDOW", false);
    EdWrapColumn = Int(d, "WRAPCOLUMN", 80);
    EdWordStarKeys = Bool(d, "WORDSTAR", false);
    ForceCaps = Bool(d, "FORCECAPS", true);
    StartNewWindow = Bool(d, "STARTNEWWINDOW", true);
    EdTabType = Int(d, "TABTYPE", 1);
    PPrint = Bool(d, "PPRINT", true);
    CPrint = Bool(d, "CPRINT", false);
    HPrint = Bool(d, "HPRINT", true);
    NcWarn = Bool(d, "NCWARN", true);
    ShowSyntax = Bool(d, "SHOWSYNTAX", true);
    AutoRemote = Bool(d, "AUTOREMOTE", false);
    EdTabSize = Int(d, "TABSIZE", 8);
    PrintMarginLeft = NumberText(d, "PMARGINL", "1.0");
    PrintMarginTop = NumberText(d, "PMARGINT", "0.5");
    PrintMarginBottom = NumberText(d, "PMARGINB", "0.5");
    PickZone = NumberText(d, "PICKZONE", "0.05");
    DrawTol = NumberText(d, "DRAWTOL", "0.005");
    RemoteName = Str(d, "REMOTENAME", "REMOTE");
    CurrentMachine = Str(d, "CMACHINE", CurrentMachine);
    DtrDelay = DelayFromSettings(Int(d, "DTRDELAY", 2));
    ComOpenDelay = DelayFromSettings(Int(d, "COMOPENDELAY", 0));
    LineCommentChar = Str(d, "LCOMMENTCHAR", "<");
    RtsLowForWrite = Bool(d, "RTSLOWFORWRITE", false);
    ComPortLog = Bool(d, "COMPORTLOG", false);
    ComInSize = Int(d, "COMINSIZE", 4096);
    ComOutSize = Int(d, "COMOUTSIZE", 4096);
    AColor = Int(d, "ACOLOR", 0);
    NaColor = Int(d, "NACOLOR", 0xFF0000);
    CColor = Int(d, "CCOLOR", 255);
    EdColor = Int(d, "EDCOLOR", 0xFFFFFF);
    HColor = Int(d, "HCOLOR", 0xFF0000);
    GColor = Int(d, "GCOLOR", 0x8000);
    TpColor = Int(d, "TPCOLOR", 0xFF0000);
    GBlackBack = Bool(d, "GBLACKBACK", false);
    AssetsFolder = SettingsFolder(Str(d, "ASSETSDIR", AssetsFolder));
    BaseFolder = SettingsFolder(Str(d, "BaseFolder", BaseFolder));
    CommonFolder = SettingsFolder(Str(d, "COMMONDIR", CommonFolder));
    MachinesFolder = SettingsFolder(Str(d, "WPOSTSDIR", MachinesFolder));
    MachinesIniPath = MachinesFolder + "WPOSTS.INI";
    DefaultTapeFolder = SettingsFolder(Str(d, "DEFTAPEDIR", DefaultTapeFolder));
    BoldMenu = Bool(d, "BOLDMENU", BoldMenu);
    BoldToolbar = Bool(d, "BOLDTOOLBAR", BoldToolbar);
    NewToolbar = Bool(d, "BNEWTOOLBAR", NewToolbar);
    HighlightTools = Bool(d, "BHIGHTOOL", HighlightTools);
    PrinterSys = Str(d, "PRINTERSYS", PrinterSys);
    PrinterPdf = Str(d, "PRINTERPDF", PrinterPdf);
    PrintSysOrient = static_cast<uint16_t>(Int(d, "PRINTSYSORIENT", PrintSysOrient));
    PrintPdfOrient = static_cast<uint16_t>(Int(d, "PRINTPDFORIENT", PrintPdfOrient));
    PrintLineWidth = static_cast<uint16_t>(Int(d, "PRINLWIDTH", 1));
    std::string fontName = Str(d, "FONTNAME", "");
    if (!fontName.empty()) {
        EditorFont.Size = Int(d, "FONTSIZE", 9);
        EditorFont.Color = Int(d, "FONTCOLOR", 0);
        if (Bool(d, "FONTBOLD", false)) {
            EditorFont.Bold = true;
            EditorFont.Italic = false;
        }
        if (Bool(d, "FONTITALIC", false)) EditorFont.Italic = true;
        EditorFont.Name = fontName;
    }
    PrintFont.Size = Int(d, "PFONTSIZE", 11);
    if (Bool(d, "PFONTBOLD", false)) {
        PrintFont.Bold = true;
        PrintFont.Italic = false;
    }
    if (Bool(d, "PFONTITALIC", false)) PrintFont.Italic = true;
    PrintFont.Name = Str(d, "PFONTNAME", "Courier New");
}

void SaveGeneralSettings(const std::string& selectedMachine) {
    IniFile file(MainIniPath);
    IniDocument d = file.Load();
    auto b = [&](const char* k, bool v) { d.Set(kGeneral, k, v ? "1" : "0"); };
    auto i = [&](const char* k, long long v) { d.Set(kGeneral, k, std::to_string(v)); };
    auto s = [&](const char* k, const std::string& v) { d.Set(kGeneral, k, v); };
    auto r = [&](const char* k, double v) { d.Set(kGeneral, k, Real(v)); };
    b("USESECURE", UseSecurity);
    b("AUTOIND", EdAutoIndent);
    b("BACKUP", EdBackup);
    b("WORDWRAP", EdWordWrap);
    b("WRAP2WINDOW", EdWrapToWindow);
    i("WRAPCOLUMN", EdWrapColumn);
    b("WORDSTAR", EdWordStarKeys);
    b("FORCECAPS", ForceCaps);
    b("STARTNEWWINDOW", StartNewWindow);
    i("TABTYPE", EdTabType);
    b("PPRINT", PPrint);
    b("CPRINT", CPrint);
    b("HPRINT", HPrint);
    b("NCWARN", NcWarn);
    b("SHOWSYNTAX", ShowSyntax);
    i("ACOLOR", AColor);
    i("NACOLOR", NaColor);
    i("CCOLOR", CColor);
    i("EDCOLOR", EdColor);
    i("HCOLOR", HColor);
    i("GCOLOR", GColor);
    i("TPCOLOR", TpColor);
    b("GBLACKBACK", GBlackBack);
    b("AUTOREMOTE", AutoRemote);
    i("TABSIZE", EdTabSize);
    r("PMARGINL", PrintMarginLeft);
    r("PMARGINT", PrintMarginTop);
    r("PMARGINB", PrintMarginBottom);
    r("PICKZONE", PickZone);
    r("DRAWTOL", DrawTol);
    i("FONTSIZE", EditorFont.Size);
    i("FONTCOLOR", EditorFont.Color);
    b("FONTBOLD", EditorFont.Bold);
    b("FONTITALIC", EditorFont.Italic);
    s("FONTNAME", EditorFont.Name);
    i("PFONTSIZE", PrintFont.Size);
    b("PFONTBOLD", PrintFont.Bold);
    b("PFONTITALIC", PrintFont.Italic);
    s("PFONTNAME", PrintFont.Name);
    s("CMACHINE", selectedMachine);
    s("LCOMMENTCHAR", LineCommentChar);
    b("RTSLOWFORWRITE", RtsLowForWrite);
    b("COMPORTLOG", ComPortLog);
    i("COMINSIZE", ComInSize);
    i("COMOUTSIZE", ComOutSize);
    i("DTRDELAY", DelayToSettings(DtrDelay));
    i("COMOPENDELAY", DelayToSettings(ComOpenDelay));
    s("ASSETSDIR", AssetsFolder);
    s("COMMONDIR", CommonFolder);
    s("WPOSTSDIR", MachinesFolder);
    s("DEFTAPEDIR", DefaultTapeFolder);
    b("BOLDMENU", BoldMenu);
    b("BOLDTOOLBAR", BoldToolbar);
    b("BNEWTOOLBAR", NewToolbar);
    b("BHIGHTOOL", HighlightTools);
    s("PRINTERSYS", PrinterSys);
    s("PRINTERPDF", PrinterPdf);
    i("PRINTSYSORIENT", PrintSysOrient);
    i("PRINTPDFORIENT", PrintPdfOrient);
    i("PRINLWIDTH", PrintLineWidth);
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
