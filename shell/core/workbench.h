#pragma once
// The main window's logic without its widgets: the editor windows it owns,
// the command road every feature command follows, the file commands, the
// start-up after the window is shown and the shut-down. The visible main
// window supplies the windows and the file and login dialogs through
// TWorkbenchHost; tests supply their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/text_file_editor.h"
#include "platform/base/rich_text.h"
#include "shell/core/asset_manager.h"
#include "shell/core/file_rules.h"

namespace nv {

// The modes of an editor window's bottom bar, in the order of its mode
// group's entries; the number is the entry's index and what the window's
// settings file keeps (key MODE).
enum class TEditorWindowMode { ewmEdit, ewmPlot, ewmDnc, ewmNotes };

// A stored or typed number as a mode: Edit for anything out of range.
TEditorWindowMode EditorWindowModeOf(int number);

// One editor window as the shell's logic sees it: the caption, the text
// editor, the notes page, the mode and machine of its bottom bar, and the
// companion files kept with the program.
class TEditorWindowModel {
public:
    virtual ~TEditorWindowModel() = default;

    virtual TUiCustomTextFileEditor& Editor() = 0;
    const TUiCustomTextFileEditor& Editor() const { return const_cast<TEditorWindowModel*>(this)->Editor(); }

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption) { caption_ = caption; }
    virtual void BringToFront() {}
    virtual void Minimize() {}
    virtual bool Minimized() const { return false; }

    // Replaces display line `line` (its first 255 characters are what is
    // replaced) with text in one undoable step and selects the new text. The
    // text is at most 255 characters; longer text is cut.
    void ReplaceLine(int line, const std::string& text);
    // The window's file name is not a file yet (a received program's own
    // name): Save asks where it goes, as for an unnamed window.
    bool NeedsSaveAs() const { return needsSaveAs_; }
    void SetNeedsSaveAs(bool on) { needsSaveAs_ = on; }
    // Selects the machine in the window's box without running the machine
    // change (no selection when the name is not listed).
    bool SelectMachineName(const std::string& name, const std::vector<std::string>& machineNames);

    // Bottom bar: the mode, the window's own machine, the plot split 2..12.
    TEditorWindowMode Mode() const { return mode_; }
    virtual void SetMode(TEditorWindowMode mode) { mode_ = mode; }
    const std::string& MachineName() const { return machine_; }
    virtual void SetMachineName(const std::string& name) { machine_ = name; }
    int PlotSplit() const { return plotSplit_; }
    void SetPlotSplit(int split);
    // The spinner: up adds step, down subtracts it, kept within 2..12.
    void StepPlotSplit(bool up, int step = 1);

    // The notes page. The visible window keeps its rich editor in step
    // through the two hooks.
    const platform::RichTextDocument& Notes() const { return notes_; }
    void SetNotes(const platform::RichTextDocument& notes, bool modified);
    bool NotesModified() const { return notesModified_; }
    const std::string& NoteFileName() const { return noteFileName_; }
    // The caption "%s - %s" (the notes file without folder, the application title).
    std::string NoteCaption() const;
    void SetNoteFileName(const std::string& name) { noteFileName_ = name; }
    // Saves the notes to their file when they were edited, or when the file
    // changed (a Save As) and the notes hold text; false when it cannot be
    // written (the notes stay modified). A notes file that could not be read
    // whole is never written over.
    bool SaveNote();
    // The notes file exists but was not read whole (damaged, unreadable, or
    // richer than the notes page keeps): the page is shown read-only and the
    // reason says why.
    bool NotesReadOnly() const { return !notesReadOnlyReason_.empty(); }
    const std::string& NotesReadOnlyReason() const { return notesReadOnlyReason_; }
    const std::string& SettingsFile() const { return settingsFile_; }
    // Whether the window holds an NC program and is coloured as one (a
    // report shown in the results window is plain text).
    bool NcSyntax() const { return ncSyntax_; }
    void SetNcSyntax(bool on);

    // The companions of file F in its registered folder: ".RTF" notes, ".OPF"
    // operations, ".INI" window settings (section CHILDWINDOWSETTINGS: MNAME, MODE, PLOTSPLIT).
    // Load: false and nothing loaded when F has no folder. machineNames lets
    // a stored machine that is gone select the first one instead.
    bool LoadCompanionFiles(TAssetmgr& assets, const std::string& file, const std::vector<std::string>& machineNames);
    // Save: registers a folder for F when it has none. A name that is no full
    // path (a window never saved) gets no folder: its companions would be
    // handed to the next unnamed window of the same number.
    bool SaveCompanionFiles(TAssetmgr& assets, const std::string& file);

protected:
    // The visible window copies its rich editor into the model before a save
    // and shows the model after a load.
    virtual void NotesFromView() {}
    virtual void NotesToView() {}
    // The notes' file or modified state changed (caption and status).
    virtual void NotesStateChanged() {}
    // The colouring changed: the visible window repaints.
    virtual void NcSyntaxChanged() {}
    // The companion operations list (".OPF"): loaded when the program's
    // file exists; saved (after its named operations joined the history)
    // with the other companions.
    virtual void LoadCompanionOperations(const std::string& /*opfFile*/) {}
    virtual void SaveCompanionOperations(const std::string& /*opfFile*/) {}
    // The companion plot picture (".JPG"), written when something was plotted.
    virtual void SaveCompanionPlotImage(const std::string& /*jpgFile*/) {}
    // Takes the view's notes without showing them back.
    void AssignNotesFromView(const platform::RichTextDocument& notes, bool modified) {
        notes_ = notes;
        notesModified_ = modified;
    }

private:
    std::string caption_;
    bool needsSaveAs_ = false;
    TEditorWindowMode mode_ = TEditorWindowMode::ewmEdit;
    std::string machine_;
    int plotSplit_ = 3;
    platform::RichTextDocument notes_;
    bool notesModified_ = false;
    std::string noteFileName_;
    std::string notesSource_;  // the file the unedited notes are a copy of
    std::string notesReadOnlyReason_;
    std::string settingsFile_;
    bool ncSyntax_ = true;
};

// A file dialog's request.
struct TFileDialogRequest {
    std::string InitialFolder;
    std::string DefaultExt;
    std::string Filter;
    std::string ProposedName;
    bool MultiSelect = false;
};

// What the visible main window (or a test) provides.
class TWorkbenchHost {
public:
    virtual ~TWorkbenchHost() = default;
    virtual std::unique_ptr<TEditorWindowModel> CreateEditorWindow() = 0;
    // The window is about to be freed (the host drops its widgets).
    virtual void WindowClosing(TEditorWindowModel& window) {}
    virtual void ActiveWindowChanged(TEditorWindowModel* window) {}
    virtual bool ChooseOpenFiles(const TFileDialogRequest& request, std::vector<std::string>& files) = 0;
    virtual bool ChooseSaveFile(const TFileDialogRequest& request, std::string& file) = 0;
    // The login prompt: false when cancelled.
    virtual bool AskLogin(std::string& userName, std::string& password) = 0;
    // With security on and no user defined: the first user (every right)
    // is asked for; false when the user declines.
    virtual bool AskNewAdministrator(std::string& userName, std::string& password) { return false; }
    virtual void ProcessMessages() {}
    virtual void RecentFilesChanged() {}
    // CurrentMachine was changed by a command (the machine box shows it).
    virtual void CurrentMachineChanged() {}
    // The DNC terminal of the remote start; false while no terminal exists.
    virtual bool RunRemoteTerminal() { return false; }
};

// The folder and extension rules the file dialogs take from the current
// machine's settings.
struct TFileFolderSettings {
    std::string DefaultExt = "TAP";
    std::string LoadSaveFolder;
    bool UseDefaultTapeFolder = false;
    bool ForceLoadSave = false;
};

// One command on the road: right check, action log, editor check, dialog,
// effect; each step only when given.
struct TFeatureCommand {
    int Right = -1;            // -1: no right tested
    std::string FailureLog;    // the command's own line after a refusal
    std::string ActionLog;     // written once the right is granted
    bool NeedsEditor = false;
    std::function<int()> Dialog;  // a modal result; anything but mrOk stops
    std::function<void()> Effect;
};

class TWorkbench {
public:
    explicit TWorkbench(TWorkbenchHost& host);
    ~TWorkbench();

    // ---- life cycle of the main window
    // Creation: recent files, GENERAL, the companion register, machine names.
    void FormCreate();
    // Showing with the program's parameters (without the program name).
    // False when the program must end at once: a failed login ends it before
    // any file is opened, and a remote run ends it when the terminal returns.
    bool FormShow(const std::vector<std::string>& params);
    // The close query of every window in order; false (nothing closed,
    // nothing written) when one answers Cancel.
    bool CloseQuery();
    // After a granted close query: log, GENERAL, panes, registry.
    void FormClose();
    // The windows freed, then the recent files written (last of all).
    void FormDestroy();
    // "E&xit": the three steps above; false when a window kept the program open.
    bool Exit();

    // ---- the command road
    bool RunCommand(const TFeatureCommand& command);
    bool CheckActiveEditor();
    TEditorWindowModel& ShowResultsChild();
    // The effects of generator commands: the clipboard's text pasted at the
    // active editor's caret (replacing a selection), or into the results
    // window, which is created when there is none.
    bool PasteIntoActiveEditor();
    void PasteIntoResults();

    // ---- file commands
    TEditorWindowModel* OpenEditorChild(const std::string& fileName, bool isNew);
    TEditorWindowModel* OpenFileByName(const std::string& fileName) { return OpenEditorChild(fileName, false); }
    TEditorWindowModel* New1Click();
    void Open1Click();
    // Opens one file as Open does: an open window of that caption comes to
    // the front, otherwise it is opened and enters the recent list.
    void OpenOneFile(const std::string& name);
    bool Save1Click();
    bool SaveAs1Click();
    void OpenRecentFile(int tag);
    void DropFiles(const std::vector<std::string>& names);
    void InsertFiles();
    // Special open after its dialog: a machine dump is stripped into a new
    // window, any other file is opened like Open.
    void SpecialOpenFile(const std::string& name, bool machineDump);
    std::string ActiveFileName() const;
    // After a DNC receive into the window: an empty receive file changes
    // nothing; otherwise the program is saved first (Save), the received
    // text replaces it, the file name stays the program's and the text
    // counts as modified. False when nothing was loaded (the save refused or
    // failed, or the file could not be read).
    bool LoadReceivedFile(TEditorWindowModel& window, const std::string& receiveFile);
    bool ExtractEditorText(int kind, std::string& fileName, const std::string& tempFile);
    // A program received by the DNC terminal opens in a new editor window,
    // modified (it has never been saved): under the name it came with when
    // the protocol carried one (a plain name, confined by the caller; the
    // first save asks where it goes), else unnamed. What arrived of a
    // receive that failed is shown unnamed, its caption saying it is
    // incomplete. Null when no window could be made.
    TEditorWindowModel* OpenReceivedProgram(const std::string& receiveFile, bool complete,
                                            const std::string& receivedName = "");

    // ---- windows
    // Close one window: its save question, companions, then freed. False
    // when it stays open.
    bool CloseWindow(TEditorWindowModel& window);
    void Close1Click();
    void CloseAll1Click();
    const std::vector<std::unique_ptr<TEditorWindowModel>>& Windows() const { return windows_; }
    TEditorWindowModel* ActiveWindow() const { return active_; }
    void SetActiveWindow(TEditorWindowModel* window);
    TEditorWindowModel* FindWindowByCaption(const std::string& caption) const;

    // ---- state
    std::vector<std::string>& RecentFiles() { return recent_; }
    TNoNameNumbers& NoNameNumbers() { return noNames_; }
    TAssetmgr& Assets() { return assets_; }
    TFileFolderSettings& FolderSettings() { return folders_; }
    const std::vector<std::string>& MachineNames() const { return machineNames_; }
    // Reads the machine list of "WPOSTS.INI" ("Machine Names", Number slots,
    // "Not Used" skipped) and settles CurrentMachine.
    void LoadMachineNames();
    // The login item's caption "&Logoff User: " + the user.
    std::string LoginCaption() const;
    // "Change &Login": log off, then log in; false ends the program.
    bool ChangeLogin();
    // Makes the machine current: CurrentMachine, its settings loaded, the
    // main window's machine box told.
    void SelectCurrentMachine(const std::string& name);
    // Loads a machine into the settings store (set by the program once the
    // store exists).
    std::function<void(const std::string&)> LoadMachineSettings;

private:
    // The edit right (refusal logged), then the open dialog with the folder rules.
    bool ChooseFilesToRead(const std::string& filter, std::vector<std::string>& files);
    bool Login();
    bool CloseQueryWindow(TEditorWindowModel& window);
    void FreeWindow(TEditorWindowModel& window, bool runClose);
    bool SaveWindow(TEditorWindowModel& window);
    bool SaveWindowAs(TEditorWindowModel& window);
    void AddRecent(const std::string& name);

    TWorkbenchHost& host_;
    std::vector<std::unique_ptr<TEditorWindowModel>> windows_;
    TEditorWindowModel* active_ = nullptr;
    std::vector<std::string> recent_;
    TNoNameNumbers noNames_;
    TAssetmgr assets_;
    TFileFolderSettings folders_;
    std::vector<std::string> machineNames_;
};

// The remote keyword: exactly "CNCREMOTE" as the first parameter.
bool IsCncRemote(const std::vector<std::string>& params);

}  // namespace nv
