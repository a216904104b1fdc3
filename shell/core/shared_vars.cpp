#include "shell/core/shared_vars.h"

#include <vector>

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/process_start.h"
#include "platform/base/registry.h"

namespace nv {

using namespace platform;

std::string CommonFolder, MainIniPath, AssetsFolder, BaseFolder, MachinesFolder, MachinesIniPath,
    DefaultTapeFolder, TempFolder, ArcFitTempFile, HtmlHelpFile;
std::string CurrentMachine, RemoteName = "REMOTE", LoadedMachineName, LineCommentChar = "<", PrinterSys,
    PrinterPdf;
const char* const EditionName = "Norvane Pro";
const char* const MakerWebAddress = "https://www.norvane.example/";
const char* const ResultsCaption = "Norvane Results";
const char* const CrLfShort = "\r\n";

bool UseSecurity = false, AutoRemote = false, CncRemoteMode = false, DncAlert = false, ShowSyntax = false,
     RtsLowForWrite = false, ComPortLog = false;
bool EdAutoIndent = false, EdBackup = false, EdWordWrap = false, EdWrapToWindow = false;
bool EdWordStarKeys = false, EdWrapToColumn = false, StartNewWindow = false, ForceCaps = false;
bool FirstReceiveFolderUse = true, FirstSendFolderUse = true, FirstOpenFolderUse = true;
bool NcWarn = true, CPrint = false, PPrint = true, HPrint = false, GBlackBack = false, HighlightTools = true;
bool BoldToolbar = false, NewToolbar = true, BoldMenu = true;

int EdWrapColumn = 80, EdTabSize = 8, EdTabType = 0, ComInSize = 0, ComOutSize = 0, ComOpenDelay = 0, DtrDelay = 0;
int TpColor = 0, GColor = 0, HColor = 0, EdColor = 0, AColor = 0, NaColor = 0, CColor = 0;
// A program is a long column of short lines: it prints upright unless the
// settings file or the printer set-up asks for landscape.
uint16_t PrintSysOrient = 0, PrintPdfOrient = 0, PrintLineWidth = 1;
double PrintMarginLeft = 1.0, PrintMarginTop = 0.5, PrintMarginBottom = 0.5;
// The same value the GENERAL loader uses for a missing key, so that the two
// never disagree.
double PickZone = 0.05;
double DrawTol = 0.005;
const float ProgramVersion = 6.2f;
const double GeometryTolerance = 0.01;

TFontSettings EditorFont;
TFontSettings PrintFont{"Courier New", 11, 0, false, false};

const char* const CommonFolderRegKey = "VKW common folder";
const char* const CommonFolderRegSection = "VKW";
const char* const CommonFolderRegValue = "commondir";

std::string SettingsFolder(const std::string& value) {
    if (value.empty() || value == "\\" || value == "/") return CommonFolder;
    return IncludeTrailingPathDelimiter(value);
}

void InitSharedVariables() {
    GetTempFolder(TempFolder);
    ArcFitTempFile = TempFolder + "WGARCFIT.TMP";
    std::string reg = RegIniFile(CommonFolderRegKey).ReadString(CommonFolderRegSection, CommonFolderRegValue, "");
    // Never the file-system root: without a stored value the common folder is
    // the program's configuration folder, created on first use.
    CommonFolder = (reg.empty() || reg == "\\" || reg == "/") ? ConfigFolder() : IncludeTrailingPathDelimiter(reg);
    MainIniPath = CommonFolder + "ZVX2020.INI";
    AssetsFolder.clear();
    BaseFolder.clear();
    MachinesFolder.clear();
    MachinesIniPath.clear();
    DefaultTapeFolder.clear();
    CurrentMachine.clear();
    LoadedMachineName.clear();
    AutoRemote = false;
    CncRemoteMode = false;
    RemoteName = "REMOTE";
    PPrint = true;
    CPrint = false;
    NcWarn = true;
    FirstReceiveFolderUse = FirstSendFolderUse = FirstOpenFolderUse = true;
    PrintMarginLeft = 1.0;
    PrintMarginTop = 0.5;
    PrintMarginBottom = 0.5;
    LineCommentChar = "<";
    BoldToolbar = false;
    NewToolbar = true;
    BoldMenu = true;
    HighlightTools = true;
    PrintSysOrient = 0;
    PrintPdfOrient = 0;
    PrinterSys.clear();
    PrinterPdf.clear();
    PrintLineWidth = 1;
    UseSecurity = false;
}

void SaveCommonFolderToRegistry() {
    RegIniFile(CommonFolderRegKey).WriteString(CommonFolderRegSection, CommonFolderRegValue, CommonFolder);
}

void GetTempFolder(std::string& folder) { folder = PrivateTempFolder(); }

bool EnsureFolder(const std::string& folder, const std::string& title, bool silent) {
    if (DirectoryExists(folder)) return true;
    if (!silent &&
        MessageDlg("Folder for \"" + title + "\" Does Not Exist, Create ?", MsgDlgType::mtConfirmation, mbYesNo) !=
            mrYes)
        return false;
    std::string dir = ExcludeTrailingPathDelimiter(folder);
    if (DirectoryExists(ExtractFileDir(dir)) && ForceDirectories(dir)) return true;
    MessageDlg("Error Creating Folder\"" + folder + "\"", MsgDlgType::mtError, mbOK);
    return false;
}

namespace {
std::vector<std::string> SplitParameters(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}
}  // namespace

int ShellRun(const std::string& fileName, const std::string& parameters, const std::string& workFolder,
             int showCommand) {
    std::vector<std::string> argv;
    bool program = IsExecutableFile(fileName) || (fileName.find('/') == std::string::npos && !FileExists(fileName));
    if (program) {
        argv.push_back(fileName);
        for (const std::string& p : SplitParameters(parameters)) argv.push_back(p);
    } else if (FileExists(fileName) || FileExists(IncludeTrailingPathDelimiter(workFolder) + fileName)) {
        argv = {"xdg-open", fileName};
    } else {
        argv.push_back(fileName);  // reported as missing below
    }
    int rc = StartProcess(argv, workFolder);
    if (rc == 0) return 42;
    MessageDlg("Cannot Execute (" + std::to_string(rc) + ") [" + fileName + "]", MsgDlgType::mtInformation, mbOK);
    return rc;
}

void DebugLog(const std::string&) {}

void MakeTempFileName(const std::string& folder, const std::string& prefix, const std::string& extension,
                      std::string& fileName) {
    fileName = CreateTempFile(prefix.substr(0, 3), extension, folder);
}

}  // namespace nv
