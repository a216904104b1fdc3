#pragma once
// The main window: the frame with its menus, tool pages, machine box and
// status panels, built from the command table; every command runs through
// the table by its id. Commands whose subsystem is not built yet are shown
// disabled.
#include <map>
#include <string>
#include <vector>

#include "controls/base/ui_base.h"
#include "platform/gui/component.h"
#include "platform/gui/print_job.h"
#include "shell/core/command_registry.h"
#include "shell/core/jump_list.h"
#include "shell/core/workbench.h"
#include "app/editor_child_view.h"
#include "app/main_frame.h"
#include "app/mdi_child.h"

namespace nv {

inline constexpr int kRecentCount = 12;
// "file.recent1" .. "file.recent12": the recent-file items.
inline std::string RecentCommandId(int k) { return "file.recent" + std::to_string(k); }

class TMainForm : public TWorkbenchHost {
public:
    TMainForm();
    ~TMainForm() override;

    // Creation and showing with the program's parameters; false when the
    // program ends at once (failed login, remote run).
    bool Start(const std::vector<std::string>& params);
    // The frame closed: FormClose has run; FormDestroy follows.
    void Destroy();

    TWorkbench& Workbench() { return bench_; }
    TMainFrame& Frame() { return frame_; }
    int Menu(const std::string& caption) const {
        auto it = menus_.find(caption);
        return it == menus_.end() ? 0 : it->second;
    }
    TCommandRegistry& Commands() { return commands_; }
    // The frame's menu item of a command, 0 when the command is unknown.
    int Item(const std::string& commandId) const;
    // Runs a command as a click on its item does (false: unknown or disabled).
    bool Run(const std::string& commandId);
    // Runs the enabling rules of every command (or of one menu's) into the
    // items and buttons.
    void UpdateCommandStates(const std::string& menu = std::string());

    // BoldMenu shows every top-level menu, NewToolbar the tool pages,
    // BoldToolbar the classic button panel.
    void ApplyBarSettings();
    void UpdateRecentMenu();
    void UpdateStatusPanels();
    void UpdateButtons();
    // The run-speed slider shows the active editor's plotter speed; moved,
    // it sets that speed.
    void ShowRunSpeed();
    void UiSlider1Change();
    void LoadMachineNames();
    void SetupCommand();
    // The plotter setup questionnaire of the current machine; the plot
    // windows read their machines' tables again afterwards.
    void PlotterSetupCommand();
    void SpecialOpen();
    // Jump to Tool / Jump to Sub-Program on the active program; true when
    // the caret moved or the part was copied into a new window.
    bool JumpCommand(TJumpKind kind);
    void PasswordManager();
    // "&Print..." (the system printer) and "Print to PDF File" of the active program.
    void PrintCommand(bool pdf);
    // The properties dialog; it changes the security switch, the folders and
    // with them the user list's place: rights 0, 2 and 3 are asked for.
    void PropertiesCommand();
    platform::TPrintSpooler& Spooler() { return *spooler_; }

    // TWorkbenchHost
    std::unique_ptr<TEditorWindowModel> CreateEditorWindow() override;
    void WindowClosing(TEditorWindowModel& window) override;
    void ActiveWindowChanged(TEditorWindowModel* window) override;
    bool ChooseOpenFiles(const TFileDialogRequest& request, std::vector<std::string>& files) override;
    bool ChooseSaveFile(const TFileDialogRequest& request, std::string& file) override;
    bool AskLogin(std::string& userName, std::string& password) override;
    bool AskNewAdministrator(std::string& userName, std::string& password) override;
    void ProcessMessages() override;
    void RecentFilesChanged() override { UpdateRecentMenu(); }
    void CurrentMachineChanged() override;
    bool RunRemoteTerminal() override;

    std::function<void()> OnClosed;

private:
    void RegisterShellCommands();
    // The menus, tool pages, button bar and status buttons from the table.
    void BuildFromCommands();
    void BuildMenu(int menuId, const std::string& path);
    void GotoLine(TUiCustomTextFileEditor& editor);
    void LoadMachineIntoStore(const std::string& name);
    TMDIChild* ActiveChild() const;

    TMainFrame frame_;
    // The form that holds the controller every editor is attached to.
    std::unique_ptr<platform::TForm> controllerHost_;
    TUiController* mainController_ = nullptr;
    TWorkbench bench_{*this};
    TCommandRegistry commands_;
    std::map<std::string, int> menus_;       // top menu caption -> frame id
    std::map<std::string, int> items_;       // command id -> frame item
    std::map<std::string, int> separators_;  // command id -> the separator before it
    std::vector<std::pair<int, std::string>> popupItems_;
    bool closing_ = false;
    bool showingRunSpeed_ = false;
    bool destroyed_ = false;
    std::unique_ptr<platform::TPrintSpooler> spooler_;
};

}  // namespace nv
