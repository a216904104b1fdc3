#pragma once
// The program-wide settings, folders and file paths every subsystem reads.
// Plain globals with one writer at a time (the user-interface thread). They
// are set by InitSharedVariables (before any form exists), by the main
// window's creation and the GENERAL loader, and changed by the dialogs.
#include <cstdint>
#include <string>

namespace nv {

// Folders carry their trailing '/'.
extern std::string CommonFolder;
extern std::string MainIniPath;
extern std::string AssetsFolder;
extern std::string BaseFolder;
extern std::string MachinesFolder;
extern std::string MachinesIniPath;
extern std::string DefaultTapeFolder;
extern std::string TempFolder;
extern std::string ArcFitTempFile;
extern std::string HtmlHelpFile;

extern std::string CurrentMachine;
extern std::string RemoteName;
extern std::string LoadedMachineName;
extern std::string LineCommentChar;
extern std::string PrinterSys;
extern std::string PrinterPdf;
extern const char* const EditionName;     // "Norvane Pro"
extern const char* const MakerWebAddress; // the maker's web site, linked from the about box
extern const char* const ResultsCaption;  // "Norvane Results"
extern const char* const CrLfShort;       // CR LF

extern bool UseSecurity;
extern bool AutoRemote;
extern bool CncRemoteMode;
extern bool DncAlert;
extern bool ShowSyntax;
extern bool RtsLowForWrite;
extern bool ComPortLog;
extern bool EdAutoIndent, EdBackup, EdWordWrap, EdWrapToWindow;
extern bool EdWordStarKeys;
extern bool EdWrapToColumn;
extern bool StartNewWindow;
extern bool ForceCaps;
extern bool FirstReceiveFolderUse, FirstSendFolderUse, FirstOpenFolderUse;
extern bool NcWarn;
extern bool CPrint, PPrint, HPrint;
extern bool GBlackBack;
extern bool HighlightTools;
extern bool BoldToolbar, NewToolbar, BoldMenu;

extern int EdWrapColumn;
extern int EdTabSize;
extern int EdTabType;
extern int ComInSize, ComOutSize;
extern int ComOpenDelay, DtrDelay;  // timer ticks of 55 ms
extern int TpColor, GColor, HColor, EdColor, AColor, NaColor, CColor;
extern uint16_t PrintSysOrient, PrintPdfOrient;
extern uint16_t PrintLineWidth;
extern double PrintMarginLeft, PrintMarginTop, PrintMarginBottom;
extern double PickZone;
extern double DrawTol;
extern const float ProgramVersion;        // 6.2
extern const double GeometryTolerance;    // 0.01

// The font settings the main window keeps in its two font objects.
struct TFontSettings {
    std::string Name;
    int Size = 9;
    int Color = 0;
    bool Bold = false;
    bool Italic = false;
};
extern TFontSettings EditorFont;
extern TFontSettings PrintFont;

// Registry key, section and value of the common folder.
extern const char* const CommonFolderRegKey;      // "VKW common folder"
extern const char* const CommonFolderRegSection;  // "VKW"
extern const char* const CommonFolderRegValue;    // "commondir"

// The unit's start: defaults, the temporary folder, the common folder from
// the registry (the configuration folder when the value is missing) and the
// main settings path. Safe to call again (tests do).
void InitSharedVariables();
// Writes CommonFolder back to the registry (shut-down).
void SaveCommonFolderToRegistry();
// A folder read from a settings file: a trailing '/' added; an empty value
// (the root of the drive on the original platform) becomes the common folder.
std::string SettingsFolder(const std::string& value);

// The program's private temporary folder, with its trailing '/'.
void GetTempFolder(std::string& folder);
// True when the folder exists or was created (one level). Unless silent, asks
// "Folder for "<title>" Does Not Exist, Create ?" first; a failed creation
// shows "Error Creating Folder"<folder>".
bool EnsureFolder(const std::string& folder, const std::string& title, bool silent);
// Opens the file with the parameters in the working folder: a program is
// started with the parameters as its arguments (split at blanks, double
// quotes group), any other file is handed to the desktop's opener
// ("xdg-open"). Returns a value above 32 on success; otherwise the error
// number, after the box "Cannot Execute (<n>) [<file>]". No shell is involved.
int ShellRun(const std::string& fileName, const std::string& parameters, const std::string& workFolder,
             int showCommand);
// Writes nothing: the debug switch is off in this system.
void DebugLog(const std::string& text);
// A new, unique temporary file in the folder, named after the first three
// characters of the prefix and ending in the extension; the file is created
// (mode 0600) and kept so that nobody else can take the name. Empty on failure.
void MakeTempFileName(const std::string& folder, const std::string& prefix, const std::string& extension,
                      std::string& fileName);

}  // namespace nv
