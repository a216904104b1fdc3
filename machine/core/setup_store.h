#pragma once
// The machine / DNC setup dialog as the program's store of the current
// machine's settings. The dialog's controls are fields of TSetupControls;
// LoadMachineSettings fills them from a machine's section of "WPOSTS.INI",
// every reader takes the value it needs when it runs (or calls a getter), and
// SaveMachineSettings writes them back. The window that shows them is built
// on top of this class.
#include <array>
#include <string>
#include <vector>

#include "machine/core/mach_com_rec.h"
#include "machine/core/machine_definitions.h"

namespace nv {

// The default options of the NC utilities kept per machine.
struct TNcUtilityOptions {
    // Resequence.
    std::string snum = "10", nincr = "10", maxdig = "4", Seqchrs = "N/", skpchrs = "<(%=$#OE\\^@:";
    bool lzeros = false;
    // Line begin / end.
    std::string Bfrom, Bto, Efrom, Eto;
    // Arithmetic: AroPpr 1 add, 2 subtract, 3 multiply, 4 divide.
    std::string Amount = "1.0", ArithRegs = "XYZIJKR";
    int AroPpr = 1;
    // Make columns.
    std::string Regorder = "NGXYZRFSTHM", tabw = "10";
    // Reformat; ReformatTarget is the selected item of the target list.
    bool Cbrefreg = true, Cbgcode = true, Cbcmt = true, Cbusesub = true;
    std::string ReformatRegs = "XYZIJKRF";
    std::string ReformatTarget;
    std::array<std::string, 22> SubstOld{}, SubstNew{};  // rows 1..21
    // File cleanup: FcOpt[1..9].
    std::array<bool, 10> FcOpt{};

    bool operator==(const TNcUtilityOptions&) const = default;
};

// The controls. Lists hold their item index (-1 = nothing selected); radio
// groups a flag per button; spin edits their value.
struct TSetupControls {
    // Machine format.
    int MachType = 0;  // 0 "Mill", 1 "Lathe", 2 "DXF File", 3 "Not Used"
    bool Babs = true, Binc = false;
    bool Bdecimal = true, BLzeros = false, BTzeros = false, BLTzeros = false;
    std::string Digl = "3", Digr = "4";
    int Lformat = 0;
    std::string FeedDigits = "2", Eddesc;
    bool Bseq = false;
    std::string StartSeq = "10", RapCode = "G00", Lincode = "G01", CWcode = "G02", CCwcode = "G03";
    bool Bred = false;
    std::array<bool, 7> Arctype{};  // buttons 1..6
    std::string CmtStart = "(", CmtEnd = ")", ProgID = "O";
    // Defaults page.
    std::string Defext = "TAP", DirUPL, DirDNL, DirLS;
    bool CBUseDEFTAPEDIR = false, CBForceUpload = true, CBforceDownload = true, CBForceloadsave = true;
    // Communications: properties.
    int Baudnum = -1, Bitsnum = -1, Paritynum = -1, Sbitsnum = -1, Hubnum = -1, Portnum = -1;
    int Xonxoff = -1;  // 0 "Send/Recv", 1 "None", 2 "Send", 3 "Receive"
    bool Hdwhand = false, duplex = true, autolf = true, Ansiemu = true;
    // Communications: machine.
    int Tapecode = -1;
    std::string llen = "0", Startsend, Endsend, Startrecv, Endrecv, Sendinit;
    bool CBStripBlanks = false, CBStripLfs = false, CBRunFclean = false;
    // Communications: advanced.
    int crin = -1, Lfin = -1, Crout = -1, LFout = -1, Mproto = -1, Edtype = -1;
    bool xonwait = false, xonwait1 = false;
    int EOFTime = 30, Cdelay = 0, Ldelay = 0, XoffTime = 1, MfileDelay = 5, dropRTSDelay = 0, KeepRTSDelay = 0;
    bool CBDFTask = false;
    // Communications: remote.
    std::string EStartSend, EStartRecv, EStartDir, EStartPath, EStartMSG;
    std::string Eendsend, EEndRecv, EEndDir, Eendpath, Eendmsg;
    int Sdelay = 0, Rdelay = 0, Ddelay = 0;
    bool CBOverwrite = false;
    // The option dialogs of the NC utilities.
    TNcUtilityOptions Utility;

    bool operator==(const TSetupControls&) const = default;
};

// Item lists of the fixed lists.
extern const char* const BaudItems[11];
extern const char* const DataBitsItems[5];
extern const char* const ParityItems[5];
extern const char* const StopBitsItems[3];
extern const char* const XonXoffItems[4];

// Ranges of the spin edits.
struct TSpinRange {
    int Min, Max;
};
extern const TSpinRange EOFTimeRange, CdelayRange, LdelayRange, XoffTimeRange, MfileDelayRange, RtsDelayRange,
    RemoteDelayRange;

// Captions and enabled groups of the machine-type state.
struct TFormatControlState {
    std::string AbsCaption = "Abs", IncCaption = "Incr", CoordGroupCaption = "Coordinate Mode";
    bool CoordinateMode = true, NumberFormat = true, LatheXFormat = false, ArcsAndCodes = true,
         SequenceAndFeed = true;
};

class TZVXSetupDlg {
public:
    TZVXSetupDlg();

    // The controls as every reader sees them.
    const TSetupControls& Controls() const { return c_; }
    // Changing a control through Edit marks the settings modified.
    TSetupControls& Edit() {
        SettingsModified = true;
        return c_;
    }
    bool SettingsModified = false;

    // An empty name does nothing. Otherwise loads the section (defaults for
    // what is missing), applies the device-type state and sets the three
    // first-use folder flags; CurrentMachine and the list are not changed.
    void LoadMachineSettings(const std::string& machineName);
    // Writes every key of the store into the section in one step; an empty
    // name is refused (false, nothing written). A failed write raises the INI
    // layer's "Unable to write to" error and leaves the file as it was.
    bool SaveMachineSettings(const std::string& machineName);
    void MachineSettingsToRecord(MachComRec& rec, bool toControls);
    int GetNumberFormat() const;
    int GetArcType() const;
    // The machine last loaded (for a reader that wants to restore it).
    const std::string& LoadedSection() const { return loaded_; }
    // Reloads the machine last loaded, dropping unsaved edits.
    void RevertEdits();

    // The dialog's machine list (sorted) and its selection (-1 none).
    const std::vector<std::string>& MachineNames() const { return mnames_; }
    int MnameboxIndex() const { return mnameIndex_; }
    void ReloadMachineList();
    // The machine-type state, applied by UpdateFormatControls only.
    const TFormatControlState& FormatState() const { return format_; }
    void UpdateFormatControls();
    // The device-type state of the current Edtype.
    bool RemotePageEnabled() const { return c_.Edtype == 3; }
    bool DftAskVisible() const { return c_.Edtype == 4; }
    std::string DelayLabel1() const { return c_.Edtype == 1 || c_.Edtype == 2 ? "Time Out  " : "Char Delay"; }
    std::string DelayLabel2() const { return c_.Edtype == 1 || c_.Edtype == 2 ? "Term Lines" : "Line Delay"; }
    // Unless the default NC-code folder is used, makes the three machine
    // folders that are missing: those the program chose itself without a
    // question, a folder the user typed only when the user agrees. Always true.
    bool CheckDefaultFolders();
    // With unsaved edits asks "Save Current Machine Settings?": Yes saves them
    // to CurrentMachine and allows the caller to go on, No refuses.
    bool QuerySaveMachine();

    // The dialog's own flow.
    void FormActivate();
    // Choosing a machine in the list: false when the user kept the edits.
    bool SelectMachine(const std::string& name);
    // OK: saves to CurrentMachine and checks the folders.
    bool OKBtnClick();
    // Adds, renames, deletes and imports machines (the list and sections are
    // written at once). Add and rename refuse names that CheckNewMachineName
    // refuses, with its message. Rename keeps the machine's parameter table
    // and macros.
    bool AddMachine(const std::string& name);
    bool RenameMachine(const std::string& newName);
    bool DeleteMachine(const std::string& name, bool ask);
    // The plan comes from ReadSettingsFile (shown to the user first); the
    // imported machine becomes current and is loaded.
    bool ImportMachine(const TZvsImportPlan& plan, const std::string& newName);
    bool ExportMachine(const std::string& zvsPath);

private:
    void SelectInList(const std::string& name);
    // QuerySaveMachine; when the edits are kept the list selects CurrentMachine again.
    bool QuerySaveOrReselect();
    TSetupControls c_;
    TFormatControlState format_;
    std::vector<std::string> mnames_;
    int mnameIndex_ = -1;
    std::string loaded_;
};

// The one instance the program uses.
TZVXSetupDlg& ZVXSetupDlg();

}  // namespace nv
