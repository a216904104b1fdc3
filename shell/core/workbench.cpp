#include "shell/core/workbench.h"

#include <algorithm>

#include "platform/base/clipboard.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"
#include "shell/core/machine_list.h"
#include "shell/core/main_settings.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"

namespace nv {

using platform::MessageDlg;
using platform::MsgDlgType;

namespace {

const char* const kChildSection = "CHILDWINDOWSETTINGS";
const char* const kOpenFailed = "Failed Attempt to Open a File";

void Inform(const std::string& text) { MessageDlg(text, MsgDlgType::mtInformation, platform::mbOK); }
void Fail(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, platform::mbOK); }

// The window's settings step: the shared editor options.
void ApplyEditorSettings(TUiCustomTextFileEditor& e) {
    e.SetTabSize(EdTabSize > 0 ? EdTabSize : 8);
    e.SetWordWrap(EdWordWrap);
    if (EdWrapColumn > 0) e.SetWrapColumn(EdWrapColumn);
    e.SetAutoIndent(EdAutoIndent);
    e.SetMakeBackup(EdBackup);
    if (EdTabType == 0) e.SetTabType(TTabType::ttFixed);
    else if (EdTabType == 1) e.SetTabType(TTabType::ttReal);
    else if (EdTabType == 2) e.SetTabType(TTabType::ttSmart);
}

// Splits file bytes into lines as a text reader does (CR LF, LF or CR).
std::string LinesWithCrLf(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = bytes.find_first_of("\r\n", i);
        if (j == std::string::npos) j = bytes.size();
        out.append(bytes, i, j - i);
        out += "\r\n";
        if (j < bytes.size() && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return out;
}

}  // namespace

bool IsCncRemote(const std::vector<std::string>& params) { return !params.empty() && params[0] == "CNCREMOTE"; }

// ---- TEditorWindowModel ------------------------------------------------------------------

void TEditorWindowModel::ReplaceLine(int line, const std::string& textIn) {
    TUiCustomTextFileEditor& e = Editor();
    std::string old = e.GetPrintableLine(line);
    if (old.size() > 255) old.resize(255);
    std::string text = textIn.substr(0, 255);
    e.SetSelection(line, 1, line, static_cast<int>(old.size()) + 1, true);
    e.InsertString(text.c_str());
    e.SetSelection(line, 1, line, static_cast<int>(text.size()) + 1, true);
}

bool TEditorWindowModel::SelectMachineName(const std::string& name, const std::vector<std::string>& machineNames) {
    bool listed = std::find(machineNames.begin(), machineNames.end(), name) != machineNames.end();
    SetMachineName(listed ? name : std::string());
    return true;
}

void TEditorWindowModel::SetNcSyntax(bool on) {
    if (on == ncSyntax_) return;
    ncSyntax_ = on;
    NcSyntaxChanged();
}

TEditorWindowMode EditorWindowModeOf(int number) {
    if (number < 0 || number > static_cast<int>(TEditorWindowMode::ewmNotes)) return TEditorWindowMode::ewmEdit;
    return static_cast<TEditorWindowMode>(number);
}

void TEditorWindowModel::SetPlotSplit(int split) { plotSplit_ = std::clamp(split, 2, 12); }

void TEditorWindowModel::StepPlotSplit(bool up, int step) { SetPlotSplit(plotSplit_ + (up ? step : -step)); }

void TEditorWindowModel::SetNotes(const platform::RichTextDocument& notes, bool modified) {
    notes_ = notes;
    notesModified_ = modified;
    NotesToView();
}

std::string TEditorWindowModel::NoteCaption() const {
    return platform::ExtractFileName(noteFileName_) + " - " + platform::ApplicationTitle();
}

bool TEditorWindowModel::SaveNote() {
    NotesFromView();
    if (noteFileName_.empty() || NotesReadOnly()) return true;
    // Unedited notes are already in their file; rewriting them would only
    // reduce what the file holds to what the page keeps.
    bool moved = noteFileName_ != notesSource_ && !notes_.PlainText().empty();
    if (!notesModified_ && !moved) return true;
    if (!platform::WriteFileAtomic(noteFileName_, notes_.ToRtf())) return false;
    notesSource_ = noteFileName_;
    notesModified_ = false;
    NotesStateChanged();
    return true;
}

bool TEditorWindowModel::LoadCompanionFiles(TAssetmgr& assets, const std::string& file,
                                            const std::vector<std::string>& machineNames) {
    std::string folder;
    if (!assets.FindFolder(file, folder)) return false;
    noteFileName_ = TAssetmgr::CompanionFile(folder, file, ".RTF");
    notesSource_ = noteFileName_;
    notesReadOnlyReason_.clear();
    std::string rtf;
    if (platform::FileExists(noteFileName_)) {
        platform::RichTextDocument doc;
        std::string error, reduced;
        const std::string name = platform::ExtractFileName(noteFileName_);
        if (!platform::ReadFileBytes(noteFileName_, rtf))
            notesReadOnlyReason_ = "The notes file " + name + " cannot be read; it is kept as it is.";
        else if (!doc.FromRtf(rtf, &error, &reduced))
            notesReadOnlyReason_ = "The notes file " + name + " is damaged (" + error + "); it is kept as it is.";
        else if (!reduced.empty())
            notesReadOnlyReason_ = "The notes file " + name + " holds " + reduced +
                                   " that the notes page cannot keep; it is shown read-only so that they are not lost.";
        SetNotes(doc, false);
    }
    NotesStateChanged();
    const std::string operations = TAssetmgr::CompanionFile(folder, file, ".OPF");
    if (platform::FileExists(operations)) LoadCompanionOperations(operations);
    settingsFile_ = TAssetmgr::CompanionFile(folder, file, ".INI");
    platform::IniFile ini(settingsFile_);
    std::string machine = ini.ReadString(kChildSection, "MNAME", CurrentMachine);
    auto found = std::find(machineNames.begin(), machineNames.end(), machine);
    // A machine that is gone: the first of the window's sorted machine box.
    if (found == machineNames.end())
        machine = machineNames.empty() ? std::string()
                                       : *std::min_element(machineNames.begin(), machineNames.end(),
                                                           [](const std::string& a, const std::string& b) {
                                                               return platform::CompareText(a, b) < 0;
                                                           });
    SetMachineName(machine);
    SetMode(EditorWindowModeOf(ini.ReadInteger(kChildSection, "MODE", 0)));
    SetPlotSplit(ini.ReadInteger(kChildSection, "PLOTSPLIT", plotSplit_));
    return true;
}

bool TEditorWindowModel::SaveCompanionFiles(TAssetmgr& assets, const std::string& file) {
    if (!TAssetmgr::IsRegistrable(file)) return true;
    std::string folder;
    if (!assets.FindFolder(file, folder) && !assets.AddFolder(file, folder)) return true;
    noteFileName_ = TAssetmgr::CompanionFile(folder, file, ".RTF");
    SaveNote();
    SaveCompanionPlotImage(TAssetmgr::CompanionFile(folder, file, ".JPG"));
    SaveCompanionOperations(TAssetmgr::CompanionFile(folder, file, ".OPF"));
    if (settingsFile_.empty()) settingsFile_ = TAssetmgr::CompanionFile(folder, file, ".INI");
    platform::IniFile ini(settingsFile_);
    platform::IniDocument d = ini.Load();
    d.Set(kChildSection, "MNAME", machine_);
    d.Set(kChildSection, "MODE", std::to_string(static_cast<int>(mode_)));
    d.Set(kChildSection, "PLOTSPLIT", std::to_string(plotSplit_));
    ini.Save(d);
    return true;
}

// ---- TWorkbench: life cycle -----------------------------------------------------------------

TWorkbench::TWorkbench(TWorkbenchHost& host) : host_(host), recent_(12) {}

TWorkbench::~TWorkbench() = default;

void TWorkbench::FormCreate() {
    recent_ = LoadRecentFiles();
    recent_.resize(12);
    host_.RecentFilesChanged();
    EdTabSize = 8;
    EdWrapColumn = 80;
    LoadGeneralSettings();
    assets_.Open(AssetsFolder);
    noNames_.Clear();
    LoadMachineNames();
}

void TWorkbench::LoadMachineNames() {
    // The list's own slot rule, as in the setup dialog (a list without
    // NUMBER counts its MACHINEn keys).
    machineNames_ = ListedMachines(platform::IniFile(MachinesIniPath).Load());
    if (CurrentMachine.empty() && !machineNames_.empty()) CurrentMachine = machineNames_.front();
}

bool TWorkbench::Login() {
    if (PwordForm().NeedsAdministrator()) {
        std::string user, password;
        if (host_.AskNewAdministrator(user, password) && !PwordForm().CreateAdministrator(user, password))
            Fail("The Administrator Could Not Be Created");
    }
    return PwordForm().Login([this](std::string& user, std::string& password) {
        return host_.AskLogin(user, password);
    });
}

std::string TWorkbench::LoginCaption() const {
    std::string name;
    PwordForm().GetUserName(name);
    return "&Logoff User: " + name;
}

bool TWorkbench::ChangeLogin() {
    PwordForm().LogOff();
    if (UseSecurity && !Login()) return false;
    return true;
}

bool TWorkbench::FormShow(const std::vector<std::string>& params) {
    if (UseSecurity) {
        PwordForm().LogActivity("-- System Startup --");
        // Nothing of the command line is opened for somebody who did not log in.
        if (!Login()) return false;
    }
    std::vector<std::string> files;
    for (const std::string& p : params)
        if (platform::FileExists(p)) files.push_back(p);
    if (!files.empty()) {
        if (PwordForm().CheckRight(urEditFiles, true)) {
            for (const std::string& f : files) OpenEditorChild(f, false);
        } else {
            PwordForm().LogActivity(kOpenFailed);
        }
    }
    if (IsCncRemote(params)) {
        if (params.size() >= 2) {
            CurrentMachine = params[1];
            if (LoadMachineSettings) LoadMachineSettings(CurrentMachine);
        }
        if (!PwordForm().CheckRight(urDncTransfers, true)) {
            PwordForm().LogActivity("Failed Attempt to Start DNC");
        } else {
            PwordForm().LogActivity("DNC Terminal: Machine Name [" + CurrentMachine + "]");
            host_.RunRemoteTerminal();
        }
        return false;
    }
    if (LoadMachineSettings) LoadMachineSettings(CurrentMachine);
    if (StartNewWindow && windows_.empty()) New1Click();
    return true;
}

bool TWorkbench::CloseQuery() {
    for (size_t i = 0; i < windows_.size(); ++i)
        if (!CloseQueryWindow(*windows_[i])) return false;
    return true;
}

void TWorkbench::FormClose() {
    PwordForm().LogActivity("-- System Shutdown --");
    SaveGeneralSettings(CurrentMachine);
    for (auto& w : windows_) {
        (void)w;  // the plotter and terminal panes delete their temporary files here
        host_.ProcessMessages();
    }
    SaveCommonFolderToRegistry();
}

void TWorkbench::FormDestroy() {
    while (!windows_.empty()) FreeWindow(*windows_.back(), false);
    if (!MainIniPath.empty()) SaveRecentFiles(recent_);
}

bool TWorkbench::Exit() {
    if (!CloseQuery()) return false;
    FormClose();
    FormDestroy();
    return true;
}

// ---- the command road -----------------------------------------------------------------------

bool TWorkbench::RunCommand(const TFeatureCommand& c) {
    if (c.Right >= 0 && !PwordForm().CheckRight(c.Right, true)) {
        if (!c.FailureLog.empty()) PwordForm().LogActivity(c.FailureLog);
        return false;
    }
    if (!c.ActionLog.empty()) PwordForm().LogActivity(c.ActionLog);
    if (c.NeedsEditor && !CheckActiveEditor()) return false;
    if (c.Dialog && c.Dialog() != platform::mrOk) return false;
    if (c.Effect) c.Effect();
    return true;
}

bool TWorkbench::CheckActiveEditor() {
    if (!active_) {
        Inform("No File Currently Loaded\r\nSelect File Open/New First");
        return false;
    }
    active_->BringToFront();
    TUiCustomTextFileEditor& e = active_->Editor();
    int l1, c1, l2, c2;
    if (e.GetSelection(l1, c1, l2, c2) && l1 == 1 && c1 == 1 && l2 == 1) e.CollapseSelection(false);
    return true;
}

TEditorWindowModel& TWorkbench::ShowResultsChild() {
    if (TEditorWindowModel* w = FindWindowByCaption(ResultsCaption)) {
        SetActiveWindow(w);
        w->BringToFront();
        return *w;
    }
    return *OpenEditorChild(ResultsCaption, true);
}

bool TWorkbench::PasteIntoActiveEditor() {
    if (!active_) return false;
    active_->Editor().PasteFromClipboard();
    return true;
}

void TWorkbench::PasteIntoResults() {
    TEditorWindowModel& results = ShowResultsChild();
    results.SetNcSyntax(true);  // generators write NC code
    results.Editor().PasteFromClipboard();
}

// ---- windows --------------------------------------------------------------------------------

TEditorWindowModel* TWorkbench::FindWindowByCaption(const std::string& caption) const {
    for (auto& w : windows_)
        if (w->Caption() == caption) return w.get();
    return nullptr;
}

void TWorkbench::SelectCurrentMachine(const std::string& name) {
    CurrentMachine = name;
    if (LoadMachineSettings) LoadMachineSettings(name);
    host_.CurrentMachineChanged();
}

void TWorkbench::SetActiveWindow(TEditorWindowModel* window) {
    if (active_ == window) return;
    active_ = window;
    if (window && !window->MachineName().empty() && window->MachineName() != CurrentMachine) {
        CurrentMachine = window->MachineName();
        if (LoadMachineSettings) LoadMachineSettings(CurrentMachine);
    }
    host_.ActiveWindowChanged(window);
}

TEditorWindowModel* TWorkbench::OpenEditorChild(const std::string& fileName, bool isNew) {
    std::unique_ptr<TEditorWindowModel> owned = host_.CreateEditorWindow();
    TEditorWindowModel* w = owned.get();
    TUiCustomTextFileEditor& e = w->Editor();
    std::bitset<256> allowed;
    for (int c = 1; c <= 32; ++c) allowed[c] = true;
    e.SetControlCharFilter(true);
    e.SetAllowedControlChars(allowed);
    ApplyEditorSettings(e);
    // The window starts on the main window's machine.
    std::string machine = CurrentMachine;
    if (std::find(machineNames_.begin(), machineNames_.end(), machine) == machineNames_.end())
        machine = machineNames_.empty() ? std::string() : machineNames_.front();
    w->SetMachineName(machine);
    w->SetCaption(fileName);
    e.SetTrimWhiteSpace(false);
    e.SetFileName(fileName);
    if (!isNew) {
        try {
            e.SetIsOpen(true);
        } catch (const platform::Exception& ex) {
            host_.WindowClosing(*w);
            if (active_ == w) {
                active_ = nullptr;
                SetActiveWindow(windows_.empty() ? nullptr : windows_.back().get());
            }
            owned.reset();
            Fail(ex.Message());
            return nullptr;
        }
    }
    windows_.push_back(std::move(owned));
    w->LoadCompanionFiles(assets_, fileName, machineNames_);
    SetActiveWindow(w);
    if (!w->MachineName().empty() && w->MachineName() != CurrentMachine) {
        CurrentMachine = w->MachineName();
        if (LoadMachineSettings) LoadMachineSettings(CurrentMachine);
    }
    return w;
}

bool TWorkbench::CloseQueryWindow(TEditorWindowModel& w) {
    SetActiveWindow(&w);
    w.BringToFront();
    bool mayClose = true;
    if (w.Editor().Modified()) {
        std::string text = platform::StringPrintf("%s has changed, do you wish to save?", w.Caption().c_str());
        int answer = MessageDlg(text, MsgDlgType::mtInformation, platform::mbYesNoCancel);
        if (answer == platform::mrYes) {
            // A save that did not happen (Save As cancelled, a right refused,
            // a write error) keeps the window and its edits.
            mayClose = SaveWindow(w);
            host_.ProcessMessages();
        } else if (answer != platform::mrNo) {
            mayClose = false;
        }
    }
    host_.ProcessMessages();
    w.SaveCompanionFiles(assets_, w.Caption());
    host_.ProcessMessages();
    return mayClose;
}

void TWorkbench::FreeWindow(TEditorWindowModel& w, bool runClose) {
    if (runClose) {
        if (int n = NoNameNumberOfCaption(w.Editor().FileName())) noNames_.Release(n);
        w.SaveNote();
        w.SetMode(TEditorWindowMode::ewmEdit);
    }
    host_.WindowClosing(w);
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](auto& p) { return p.get() == &w; });
    std::unique_ptr<TEditorWindowModel> dying = std::move(*it);
    windows_.erase(it);
    if (active_ == dying.get()) {
        // The host hears of the change even when no window is left, so that
        // the panels and commands stop showing the closed program.
        active_ = nullptr;
        if (windows_.empty()) host_.ActiveWindowChanged(nullptr);
        else SetActiveWindow(windows_.back().get());
    }
    host_.ProcessMessages();
}

bool TWorkbench::CloseWindow(TEditorWindowModel& w) {
    if (!CloseQueryWindow(w)) return false;
    FreeWindow(w, true);
    return true;
}

void TWorkbench::Close1Click() {
    if (active_) CloseWindow(*active_);
}

void TWorkbench::CloseAll1Click() {
    for (size_t i = windows_.size(); i-- > 0;) {
        if (i < windows_.size()) CloseWindow(*windows_[i]);
        host_.ProcessMessages();
    }
}

// ---- file commands --------------------------------------------------------------------------

void TWorkbench::AddRecent(const std::string& name) {
    AddRecentFile(recent_, name);
    host_.RecentFilesChanged();
}

TEditorWindowModel* TWorkbench::New1Click() {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity("Failed Attempt to Create New File");
        return nullptr;
    }
    int n = 0;
    if (!noNames_.Take(n)) {
        Inform(NoFreeNewNumberText);
        return nullptr;
    }
    TEditorWindowModel* w = OpenEditorChild("NONAME" + std::to_string(n), true);
    if (!w) {
        noNames_.Release(n);
        return nullptr;
    }
    PwordForm().LogActivity("New File Created");
    return w;
}

void TWorkbench::OpenOneFile(const std::string& name) {
    if (TEditorWindowModel* w = FindWindowByCaption(name)) {
        SetActiveWindow(w);
        w->BringToFront();
        return;
    }
    PwordForm().LogActivity("Open File [" + name + "]");
    // A file that could not be opened does not enter the recent list.
    if (OpenEditorChild(name, false)) AddRecent(name);
    else host_.RecentFilesChanged();
}

bool TWorkbench::ChooseFilesToRead(const std::string& filter, std::vector<std::string>& files) {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity(kOpenFailed);
        return false;
    }
    TFileDialogRequest r;
    r.InitialFolder = InitialDialogFolder(folders_.UseDefaultTapeFolder, folders_.ForceLoadSave,
                                          folders_.LoadSaveFolder, false);
    r.DefaultExt = folders_.DefaultExt;
    r.Filter = filter;
    r.MultiSelect = true;
    return host_.ChooseOpenFiles(r, files);
}

void TWorkbench::Open1Click() {
    std::vector<std::string> files;
    if (!ChooseFilesToRead(OpenDialogFilter(folders_.DefaultExt), files)) return;
    for (const std::string& f : files) OpenOneFile(f);
}

bool TWorkbench::Save1Click() {
    if (!active_) return false;
    return SaveWindow(*active_);
}

bool TWorkbench::SaveWindow(TEditorWindowModel& w) {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity("Failed Attempt to Save a File");
        return false;
    }
    std::string name = w.Editor().FileName();
    if (!IsNoNameFile(name) && name != ResultsCaption && !w.NeedsSaveAs() &&
        PwordForm().CheckRight(urOverwriteFiles, true)) {
        PwordForm().LogActivity("Save File [" + name + "]");
        try {
            w.Editor().SaveToFile(name);
        } catch (const platform::Exception& ex) {
            Fail(ex.Message());
            return false;
        }
        AddRecent(name);
        return true;
    }
    return SaveWindowAs(w);
}

bool TWorkbench::SaveAs1Click() {
    if (!active_) return false;
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity("Failed Attempt to Save(as) a File");
        return false;
    }
    return SaveWindowAs(*active_);
}

bool TWorkbench::SaveWindowAs(TEditorWindowModel& w) {
    TFileDialogRequest r;
    r.InitialFolder = InitialDialogFolder(folders_.UseDefaultTapeFolder, folders_.ForceLoadSave,
                                          folders_.LoadSaveFolder, true);
    r.DefaultExt = folders_.DefaultExt;
    r.Filter = SaveDialogFilter(folders_.DefaultExt);
    std::string current = w.Editor().FileName();
    int number = 0;
    if ((!IsNoNameFile(current) || current.find('.') != std::string::npos) && current != ResultsCaption) {
        r.ProposedName = current;
    } else if (IsNoNameFile(current)) {
        // The file name, not the caption: a caption may say more (an
        // incomplete receive).
        std::string rest = current.size() > 6 ? current.substr(6) : std::string();
        number = rest.empty() ? 1 : platform::StrToIntDef(rest, 0);
    }
    std::string chosen;
    if (!host_.ChooseSaveFile(r, chosen) || chosen.empty()) return false;
    // Rights first: the log records only saves that were let through.
    if (platform::FileExists(chosen) && !PwordForm().CheckRight(urOverwriteFiles, false)) {
        Inform("Insufficient Priviliges To Overwrite a File");
        PwordForm().LogActivity("Failed Attempt to Overwrite File");
        return false;
    }
    if (platform::ExtractFilePath(chosen) != platform::IncludeTrailingPathDelimiter(folders_.LoadSaveFolder) &&
        !PwordForm().CheckRight(urChangeFolders, false)) {
        Inform("Insufficient Priviliges To Change Folder");
        PwordForm().LogActivity("Failed Attempt to Change Folder");
        return false;
    }
    PwordForm().LogActivity("Save File [" + chosen + "]");
    try {
        w.Editor().SaveToFile(chosen);
    } catch (const platform::Exception& ex) {
        Fail(ex.Message());
        return false;
    }
    w.Editor().SetFileName(chosen);
    w.SetNeedsSaveAs(false);
    w.SaveCompanionFiles(assets_, chosen);
    AddRecent(chosen);
    w.SetCaption(chosen);
    if (number >= 1 && number <= kMaxNoNameNumber) noNames_.Release(number);
    return true;
}

void TWorkbench::OpenRecentFile(int tag) {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity(kOpenFailed);
        return;
    }
    if (tag < 0 || tag >= static_cast<int>(recent_.size())) return;
    std::string name = recent_[tag];
    if (name.empty()) return;
    if (TEditorWindowModel* w = FindWindowByCaption(name)) {
        SetActiveWindow(w);
        w->BringToFront();
        return;
    }
    PwordForm().LogActivity("Open File [" + name + "]");
    OpenEditorChild(name, false);
}

void TWorkbench::DropFiles(const std::vector<std::string>& names) {
    // Dropping opens files like Open does, so it asks the same right.
    if (names.empty()) return;
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity(kOpenFailed);
        return;
    }
    for (const std::string& name : names) {
        if (TEditorWindowModel* w = FindWindowByCaption(name)) {
            SetActiveWindow(w);
            w->BringToFront();
            continue;
        }
        PwordForm().LogActivity("Open File [" + name + "]");
        OpenEditorChild(name, false);
    }
}

void TWorkbench::InsertFiles() {
    if (!CheckActiveEditor()) return;
    // Inserting reads files into the text: the right of editing files.
    std::vector<std::string> files;
    if (!ChooseFilesToRead(SaveDialogFilter(folders_.DefaultExt), files) || !active_) return;
    TUiCustomTextFileEditor& e = active_->Editor();
    e.DisableRedraw();
    bool group = e.BeginUndoGroup();
    for (const std::string& f : files) {
        std::string bytes;
        if (!platform::ReadFileBytes(f, bytes)) {
            Fail("Cannot read " + f);
            continue;
        }
        e.InsertText(LinesWithCrLf(bytes));
    }
    e.EndUndoGroup(group);
    e.EnableRedraw();
    e.SetCaretPosition(1, 1);
}

void TWorkbench::SpecialOpenFile(const std::string& name, bool machineDump) {
    if (name.empty()) return;
    if (!machineDump) {
        OpenOneFile(name);
        return;
    }
    std::string text, error;
    if (!ReadMachineDump(name, text, error)) {
        Fail(error);
        return;
    }
    platform::SetClipboardText(text);
    TEditorWindowModel* w = New1Click();
    if (!w) return;
    w->Editor().PasteFromClipboard();
    w->Editor().SetCaretPosition(1, 1);
}

bool TWorkbench::LoadReceivedFile(TEditorWindowModel& w, const std::string& receiveFile) {
    if (platform::FileSize(receiveFile) <= 0) return false;
    SetActiveWindow(&w);
    if (!SaveWindow(w)) return false;
    std::string own = w.Editor().FileName();
    try {
        w.Editor().LoadFromFile(receiveFile);
    } catch (const platform::Exception& ex) {
        Fail(ex.Message());
        return false;
    }
    w.Editor().SetFileName(own);
    w.Editor().SetModified(true);
    return true;
}

TEditorWindowModel* TWorkbench::OpenReceivedProgram(const std::string& receiveFile, bool complete,
                                                    const std::string& receivedName) {
    if (complete && !receivedName.empty()) {
        TEditorWindowModel* w = OpenEditorChild(receivedName, true);
        if (!w) return nullptr;
        try {
            w->Editor().LoadFromFile(receiveFile);
        } catch (const platform::Exception& ex) {
            Fail(ex.Message());
        }
        w->Editor().SetFileName(receivedName);
        w->Editor().SetModified(true);
        w->SetNeedsSaveAs(true);
        return w;
    }
    int n = 0;
    if (!noNames_.Take(n)) {
        Inform(NoFreeNewNumberText);
        return nullptr;
    }
    std::string name = "NONAME" + std::to_string(n);
    TEditorWindowModel* w = OpenEditorChild(name, true);
    if (!w) {
        noNames_.Release(n);
        return nullptr;
    }
    try {
        w->Editor().LoadFromFile(receiveFile);
    } catch (const platform::Exception& ex) {
        Fail(ex.Message());
    }
    w->Editor().SetFileName(name);
    w->Editor().SetModified(true);
    if (!complete) w->SetCaption(name + " (INCOMPLETE RECEIVE)");
    return w;
}

std::string TWorkbench::ActiveFileName() const { return active_ ? active_->Caption() : std::string("NONE"); }

bool TWorkbench::ExtractEditorText(int kind, std::string& fileName, const std::string& tempFile) {
    if (!active_) return false;
    fileName = active_->Editor().FileName();
    return nv::ExtractEditorText(active_->Editor(), kind, tempFile);
}

}  // namespace nv
