#pragma once
// The main window: the frame with its menus, tool pages, machine box and
// status panels, routing every command through the workbench's command road.
// Commands whose subsystem is not built yet are shown disabled.
#include <map>
#include <string>
#include <vector>

#include "editor/base/ui_base.h"
#include "platform/gui/component.h"
#include "platform/gui/shell_frame.h"
#include "shell/core/jump_list.h"
#include "shell/core/workbench.h"
#include "shell/mdi_child.h"

namespace nv {

inline constexpr unsigned PasswordManagerHelpContext = 10031;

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
    platform::TShellFrame& Frame() { return frame_; }
    int Menu(const std::string& caption) const {
        auto it = menus_.find(caption);
        return it == menus_.end() ? 0 : it->second;
    }
    // A menu item by its caption ("&File" / "&New"), 0 when absent.
    int Item(const std::string& menu, const std::string& caption) const;
    // Runs a menu command as a click does.
    bool Click(const std::string& menu, const std::string& caption);

    // BoldMenu shows every top-level menu, NewToolbar the tool pages (the
    // classic button panel is not built).
    void ApplyBarSettings();
    void UpdateRecentMenu();
    void UpdateStatusPanels();
    void UpdateButtons();
    void LoadMachineNames();
    void SetupCommand();
    void SpecialOpen();
    // Jump to Tool / Jump to Sub-Program on the active program; true when
    // the caret moved or the part was copied into a new window.
    bool JumpCommand(TJumpKind kind);
    void PasswordManager();

    // TWorkbenchHost
    std::unique_ptr<TEditorWindowModel> CreateEditorWindow() override;
    void WindowClosing(TEditorWindowModel& window) override;
    void ActiveWindowChanged(TEditorWindowModel* window) override;
    bool ChooseOpenFiles(const TFileDialogRequest& request, std::vector<std::string>& files) override;
    bool ChooseSaveFile(const TFileDialogRequest& request, std::string& file) override;
    bool AskLogin(std::string& userName, std::string& password) override;
    bool AskNewAdministrator(std::string& userName, std::string& password) override;
    void ProcessMessages() override;
    void ToggleCapsLock() override;
    void RecentFilesChanged() override { UpdateRecentMenu(); }

    std::function<void()> OnClosed;

private:
    void BuildMenus();
    int Add(int menu, const std::string& caption, std::function<void()> fn, const std::string& shortcut = "");
    int Disabled(int menu, const std::string& caption);
    void LoadMachineIntoStore(const std::string& name);
    TMDIChild* ActiveChild() const;
    void FileMenuStates();

    platform::TShellFrame frame_;
    // The form that holds the controller every editor is attached to.
    std::unique_ptr<platform::TForm> controllerHost_;
    TUiController* mainController_ = nullptr;
    TWorkbench bench_{*this};
    std::map<std::string, int> menus_;
    int mruSeparator_ = 0;
    std::vector<int> mru_;
    int loginItem_ = 0;
    int saveItem_ = 0, saveAsItem_ = 0;
    std::vector<int> editItems_;
    std::vector<int> popupItems_;
    std::function<void()> editStates_;
    bool closing_ = false;
    bool destroyed_ = false;
};

}  // namespace nv
