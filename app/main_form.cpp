#include "app/main_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dnc/dnc_commands.h"
#include "machine/core/setup_store.h"
#include "machine/plotter_setup_form.h"
#include "machine/setup_form.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/menu.h"
#include "shell/core/html_help.h"
#include "shell/core/pword.h"
#include "shell/core/special_open.h"
#include "shell/core/shared_vars.h"
#include "shell/core/window_placement.h"
#include "app/feature_commands.h"
#include "controls/misc/slider.h"
#include "app/login_form.h"
#include "app/password_manager_form.h"
#include "app/program_print.h"
#include "app/properties_dlg.h"
#include "shell/core/asset_manager.h"
#include "shell/core/main_settings.h"
#include "app/special_open_form.h"

namespace nv {


TMainForm::TMainForm() {
    if (HtmlHelpFile.empty()) InitHelpFile(platform::ProgramFolder());
    controllerHost_ = std::make_unique<platform::TForm>();
    mainController_ = new TUiController(controllerHost_.get());
    frame_.SetCaption(std::string(EditionName) + " 2020");
    frame_.Resize(kMainWindowWidth, kMainWindowHeight);
    spooler_ = std::make_unique<platform::TPrintSpooler>();
    // The plotter setup window (one for the run) prints through this window's spooler.
    MsetupForm().SetPrintSpooler(spooler_.get());
    RegisterShellCommands();
    RegisterFeatureCommands(commands_, bench_, *spooler_);
    PlaceToolPageButtons(commands_);
    BuildFromCommands();
    frame_.OnCloseQuery = [this] { return bench_.CloseQuery(); };
    frame_.OnClosed = [this] {
        closing_ = true;
        platform::TMDIFrame& f = frame_.Frame();
        SaveMainWindowPlacement({f.NormalBounds(), f.FrameMargins(), f.Maximized()});
        if (TMDIChild* c = ActiveChild()) c->View().RestoreNormal();
        bench_.FormClose();
        if (OnClosed) OnClosed();
    };
    frame_.OnDropFiles = [this](const std::vector<std::string>& files) { bench_.DropFiles(files); };
    frame_.OnActiveChildChanged = [this](TEditorChildView* c) {
        bench_.SetActiveWindow(c ? static_cast<TMDIChild*>(c->Tag) : nullptr);
    };
    frame_.OnMachineChange = [this](int index) {
        const auto& names = bench_.MachineNames();
        if (index < 0 || index >= static_cast<int>(names.size())) return;
        CurrentMachine = names[index];
        LoadMachineIntoStore(CurrentMachine);
    };
    bench_.LoadMachineSettings = [this](const std::string& name) { LoadMachineIntoStore(name); };
}

TMainForm::~TMainForm() {
    // The windows go before the frame that holds them.
    if (!destroyed_) bench_.FormDestroy();
    if (MsetupForm().PrintSpoolerSet() == spooler_.get()) MsetupForm().SetPrintSpooler(nullptr);
}

void TMainForm::LoadMachineIntoStore(const std::string& name) {
    ZVXSetupDlg().LoadMachineSettings(name);
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TFileFolderSettings& f = bench_.FolderSettings();
    f.DefaultExt = c.Defext.empty() ? "TAP" : c.Defext;
    f.LoadSaveFolder = c.DirLS;
    f.UseDefaultTapeFolder = c.CBUseDEFTAPEDIR;
    f.ForceLoadSave = c.CBForceloadsave;
}

TMDIChild* TMainForm::ActiveChild() const { return static_cast<TMDIChild*>(bench_.ActiveWindow()); }

void TMainForm::BuildMenu(int menuId, const std::string& path) {
    std::vector<std::string> subsDone;
    std::string prefix = path + "/";
    for (const TCommand& c : commands_.Commands()) {
        if (c.Menu == path) {
            if (c.SeparatorBefore) separators_[c.Id] = frame_.AddSeparator(menuId);
            std::string id = c.Id;
            // A command may change what the others can do (a selection made
            // without moving the caret) and a check item's mark: the states
            // follow at once (a tool button runs it too).
            int item = frame_.AddItem(menuId, c.Caption, [this, id] {
                commands_.Execute(id, bench_);
                if (!closing_) UpdateCommandStates();
            }, c.Shortcut);
            items_[c.Id] = item;
            platform::TMenuItem& m = frame_.MenuItem(item);
            for (const std::string& key : c.MoreShortcuts) m.AddShortcut(key);
            // The item shows its button's hint.
            if (!c.Buttons.empty()) m.SetHint(c.Buttons.front().Hint);
            frame_.SetItemVisible(item, c.Visible);
            frame_.SetItemEnabled(item, commands_.Enabled(c.Id));
            if (c.Checked) frame_.MenuItem(item).SetChecked(c.Checked());
        } else if (c.Menu.compare(0, prefix.size(), prefix) == 0) {
            // A sub-menu shows where its first command was registered.
            std::string sub = c.Menu.substr(0, c.Menu.find('/', prefix.size()));
            if (std::find(subsDone.begin(), subsDone.end(), sub) != subsDone.end()) continue;
            subsDone.push_back(sub);
            BuildMenu(frame_.AddSubMenu(menuId, sub.substr(prefix.size())), sub);
        }
    }
}

void TMainForm::BuildFromCommands() {
    for (const std::string& caption : commands_.Menus()) {
        int id = frame_.AddMenu(caption);
        menus_[caption] = id;
        BuildMenu(id, caption);
        frame_.SetMenuAboutToShow(id, [this, caption] { UpdateCommandStates(caption); });
        if (caption == "&Window") frame_.SetWindowMenu(id);
    }
    // The window's own controls among the buttons: the machine boxes and the run-speed slider.
    auto control = [this](TCommandBar bar, int page, const TCommandBarControl& k) {
        if (k.Name == "machines") {
            if (bar == TCommandBar::ToolPage) frame_.AddMachineBox(page, k.Label);
            else frame_.AddBarMachineBox();
        } else if (k.Name == "run_speed" && bar == TCommandBar::ToolPage) {
            frame_.AddRunSpeedSlider(page, k.Label).OnChange = [this](TUiCustomSlider&) { UiSlider1Change(); };
        }
    };
    for (const std::string& caption : commands_.ToolPages()) {
        int page = frame_.AddToolPage(caption);
        for (const auto& slot : commands_.OnBar(TCommandBar::ToolPage, caption)) {
            if (slot.Control) {
                control(TCommandBar::ToolPage, page, *slot.Control);
            } else if (slot.Button->ShownWhileItemHidden) {
                std::string id = slot.Command->Id;
                frame_.AddToolButton(page, slot.Button->Caption, slot.Button->Hint,
                                     [this, id] { commands_.Execute(id, bench_); });
            } else {
                frame_.AddToolButton(page, slot.Button->Caption, slot.Button->Hint, items_.at(slot.Command->Id));
            }
        }
    }
    for (const auto& slot : commands_.OnBar(TCommandBar::ButtonBar)) {
        if (slot.Control) control(TCommandBar::ButtonBar, 0, *slot.Control);
        else frame_.AddBarButton(slot.Button->Caption, slot.Button->Hint, items_.at(slot.Command->Id));
    }
    frame_.SetPanelCount(6);
    for (const auto& slot : commands_.OnBar(TCommandBar::StatusBar))
        if (slot.Button) frame_.AddStatusButton(slot.Button->Caption, slot.Button->Hint, items_.at(slot.Command->Id));
    // The editors' context menu.
    popupItems_.clear();
    for (auto [id, caption] : {std::pair{"edit.cut", "Cut"}, {"edit.copy", "Copy"}, {"edit.paste", "Paste"},
                               {"edit.delete", "Delete"}, {"", ""}, {"search.find_next", "Find Next"}, {"", ""},
                               {"file.save", "Save"}, {"file.print", "Print"}})
        popupItems_.emplace_back(*id ? Item(id) : 0, caption);
}

void TMainForm::UpdateCommandStates(const std::string& menu) {
    for (const TCommand& c : commands_.Commands()) {
        if (!menu.empty() && TopMenuOf(c.Menu) != menu) continue;
        auto it = items_.find(c.Id);
        if (it == items_.end()) continue;
        frame_.SetItemEnabled(it->second, commands_.Enabled(c.Id));
        if (c.Checked) frame_.MenuItem(it->second).SetChecked(c.Checked());
    }
}

int TMainForm::Item(const std::string& commandId) const {
    auto it = items_.find(commandId);
    return it == items_.end() ? 0 : it->second;
}

bool TMainForm::Run(const std::string& commandId) {
    const int item = Item(commandId);
    if (!item) return false;
    const TCommand& c = *commands_.Find(commandId);
    UpdateCommandStates(TopMenuOf(c.Menu));
    const bool ran = commands_.Execute(commandId, bench_);
    if (c.Checked) frame_.MenuItem(item).SetChecked(c.Checked());
    return ran;
}

void TMainForm::GotoLine(TUiCustomTextFileEditor& e) {
    const int count = e.LineCount();
    std::string value = "1";
    if (!platform::InputQuery("Go to Line Number", "Enter Line Number (1 to " + std::to_string(count) + ")", value))
        return;
    // Only a whole number that names a line moves the caret; anything else is ignored.
    const std::string text = platform::Trim(value);
    int line = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), line);
    if (ec != std::errc() || end != text.data() + text.size() || line < 1 || line > count) return;
    e.SetCaretPosition(line, 1);
}

bool TMainForm::JumpCommand(TJumpKind kind) {
    if (!bench_.CheckActiveEditor()) return false;
    TUiCustomTextFileEditor& e = bench_.ActiveWindow()->Editor();
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TJumpRules rules;
    rules.CommentStart = c.CmtStart;
    rules.ProgramLetter = c.ProgID;
    rules.LineComment = LineCommentChar;
    // One pass over the program, the lines read in place.
    int lineCount = e.LineCount();
    TJumpList list = BuildJumpList(e, kind, rules);
    platform::TListDialog::Options o;
    o.caption = kind == TJumpKind::Tool ? "Jump to Tool" : "Jump to Sub-Program";
    o.checkCaption = "Copy As New File";
    o.helpCaption = "&Help";
    o.fontName = EditorFont.Name;
    o.fontSize = EditorFont.Size;
    o.clientWidth = 420;
    o.clientHeight = 360;
    platform::TListDialog d(o);
    d.SetItems(list.Texts);
    d.OnHelp = [] { ShowHelpTopic("Jump_To_Tool"); };
    if (d.Exec() != platform::mrOk) return false;
    int start = 0, end = 0;
    if (!JumpRange(list, d.ItemIndex(), lineCount, start, end)) return false;
    if (!d.Checked()) {
        e.SetCaretPosition(start, 1);
        return true;
    }
    // Every line of the part whole, and the user's clipboard left alone.
    e.SetSelection(start, 1, end, static_cast<int>(e.ParaList().LineText(end).size()) + 1, false);
    std::string part = e.SelectedText();
    TEditorWindowModel* w = bench_.New1Click();
    if (!w) return false;
    w->Editor().InsertText(part);
    return true;
}

void TMainForm::SpecialOpen() {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity("Failed Attempt to Open a File");
        return;
    }
    const TSetupControls& c = ZVXSetupDlg().Controls();
    std::string start = c.CBUseDEFTAPEDIR || !platform::DirectoryExists(c.DirLS) ? DefaultTapeFolder : c.DirLS;
    TSpecialOpenActions actions;
    actions.pictureFor = [this](const std::string& f) {
        std::string folder;
        if (!bench_.Assets().FindFolder(f, folder)) return std::string();
        return TAssetmgr::CompanionFile(folder, f, ".JPG");
    };
    // Deleting and renaming change files: the edit right guards them too.
    actions.deleteFile = [](const std::string& f, std::string& error) {
        if (!PwordForm().CheckRight(urEditFiles, true)) return false;
        return DeleteToTrash(f, error);
    };
    actions.renameFile = [this](const std::string& f, const std::string& typed, std::string& message) {
        if (!PwordForm().CheckRight(urEditFiles, true)) return false;
        std::string newPath;
        return RenameWithCompanions(bench_.Assets(), f, typed, newPath, message);
    };
    actions.help = [] { ShowHelpTopic("SpecialOpen"); };
    std::string chosen;
    bool strip = false;
    if (!SpecialOpenDialog(start, actions, chosen, strip, static_cast<platform::TColor>(HColor))) return;
    bench_.SpecialOpenFile(chosen, strip);
}

void TMainForm::PasswordManager() {
    TFeatureCommand c;
    c.Right = urChangePasswords;
    c.ActionLog = "Modify Passwords";
    c.Dialog = [this] {
        TPasswordManagerForm form(PwordForm(), [this](const std::string& path) { bench_.OpenFileByName(path); });
        return form.Exec();
    };
    bench_.RunCommand(c);
}

void TMainForm::PrintCommand(bool pdf) {
    TFeatureCommand c;
    c.NeedsEditor = true;
    c.Effect = [this, pdf] {
        if (TEditorWindowModel* w = bench_.ActiveWindow()) PrintProgramCommand(*w, pdf, *spooler_);
    };
    bench_.RunCommand(c);
}

void TMainForm::PropertiesCommand() {
    TFeatureCommand c;
    c.Right = urChangeSystemSettings;
    c.Dialog = [this] {
        // The dialog switches security and moves the folders, the user list's among them.
        for (int right : {urChangeFolders, urChangePasswords})
            if (!PwordForm().CheckRight(right, true)) return static_cast<int>(platform::mrCancel);
        const std::string common = CommonFolder;
        TPropertiesHost host;
        host.Spooler = spooler_.get();
        host.EditorFontChanged = [this] {
            for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).ApplyEditorSettings();
        };
        host.Saved = [this, common] {
            SaveGeneralSettings(CurrentMachine);
            bench_.Assets().Open(AssetsFolder);
            if (CommonFolder != common) PwordForm().FormCreate();
        };
        return ShowPropertiesDialog(host);
    };
    c.Effect = [this] {
        ApplyBarSettings();
        for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).ApplyEditorSettings();
    };
    bench_.RunCommand(c);
}

void TMainForm::ApplyBarSettings() {
    for (auto& [caption, id] : menus_) {
        frame_.SetItemVisible(id, BoldMenu);
        frame_.SetItemEnabled(id, BoldMenu);
    }
    frame_.SetToolPagesVisible(NewToolbar);
    frame_.SetButtonBarVisible(BoldToolbar);
}

bool TMainForm::Start(const std::vector<std::string>& params) {
    bench_.FormCreate();
    // The password manager is created after the main window has read the
    // settings, so that it binds the user list and the activity log of the
    // common folder those name (COMMONDIR), not of the one before.
    PwordForm().FormCreate();
    ApplyBarSettings();
    LoadMachineNames();
    // Where the user left the window, as far as this screen allows.
    const TWindowPlacement place = FitWindowPlacement(LoadMainWindowPlacement(), platform::ScreenWorkArea(),
                                                      kMainWindowWidth, kMainWindowHeight);
    frame_.Frame().Place(place.Bounds, place.Maximized);
    frame_.Show();
    bool running = bench_.FormShow(params);
    frame_.SetItemCaption(Item("file.login"), bench_.LoginCaption());
    LoadMachineNames();
    UpdateButtons();
    return running;
}

void TMainForm::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    bench_.FormDestroy();
}

void TMainForm::LoadMachineNames() {
    bench_.LoadMachineNames();
    CurrentMachineChanged();
}

void TMainForm::CurrentMachineChanged() {
    const auto& names = bench_.MachineNames();
    auto it = std::find(names.begin(), names.end(), CurrentMachine);
    frame_.SetMachineItems(names, it == names.end() ? -1 : static_cast<int>(it - names.begin()));
}

void TMainForm::SetupCommand() {
    TFeatureCommand c;
    c.Right = urChangeSystemSettings;
    c.ActionLog = "Modify System Settings";
    c.Dialog = [this] {
        // The running terminal works from the settings: they are not
        // changed under it.
        if (TDncTerminal* t = MainDncTerminal(); t && t->Visible()) {
            platform::MessageDlg("Command Not Avaiable While DNC is Active", platform::MsgDlgType::mtInformation,
                                 platform::mbOK);
            t->BringToFront();
            return static_cast<int>(platform::mrCancel);
        }
        return ShowSetupDialog(ZVXSetupDlg(), [this](const std::string& report) {
            // The report replaces the results window's text.
            TEditorWindowModel& results = bench_.ShowResultsChild();
            results.SetNcSyntax(false);  // a report, not a program
            results.Editor().LoadFromFile(report);
            UpdateStatusPanels();
        });
    };
    c.Effect = [this] {
        LoadMachineNames();
        for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).RefillMachineBox(bench_.MachineNames());
        // Open DNC pages send with what was just set, not with what they loaded.
        for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).ReloadTerminalMachine();
        LoadMachineIntoStore(CurrentMachine);
    };
    bench_.RunCommand(c);
}

void TMainForm::PlotterSetupCommand() {
    TFeatureCommand c;
    c.Right = urChangeSystemSettings;
    c.ActionLog = "Modify Plotter Settings";
    c.Dialog = [] {
        MsetupForm().ShowModal();
        return static_cast<int>(platform::mrOk);
    };
    c.Effect = [this] {
        for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).SelectPlotMachine();
    };
    bench_.RunCommand(c);
}

void TMainForm::UpdateRecentMenu() {
    const auto& r = bench_.RecentFiles();
    for (int k = 0; k < kRecentCount; ++k) {
        int item = Item(RecentCommandId(k + 1));
        if (!item) return;  // before the menus are built
        std::string entry = k < static_cast<int>(r.size()) ? r[k] : std::string();
        frame_.SetItemCaption(item, RecentMenuCaption(k + 1, entry));
        frame_.SetItemVisible(item, !entry.empty());
    }
    frame_.SetItemVisible(separators_.at(RecentCommandId(1)), !r.empty() && !r[0].empty());
}

void TMainForm::UpdateStatusPanels() {
    TEditorWindowModel* w = bench_.ActiveWindow();
    if (!w) {
        for (int i = 0; i < 6; ++i) frame_.SetPanelText(i, "");
        return;
    }
    TUiCustomTextFileEditor& e = w->Editor();
    int col = 0;
    int line = e.GetCaretPosition(col);
    frame_.SetPanelText(0, std::to_string(line) + ":" + std::to_string(col));
    frame_.SetPanelText(1, e.Modified() ? "Modified" : "");
    frame_.SetPanelText(2, "Total: " + std::to_string(e.LineCount()));
    frame_.SetPanelText(3, "Top: " + std::to_string(e.TopLine()));
    frame_.SetPanelText(4, "Bytes: " + std::to_string(e.TextLength()));
    frame_.SetPanelText(5, e.InsertMode() ? "Insert" : "Overwrite");
}

void TMainForm::UpdateButtons() {
    UpdateCommandStates();
    ShowRunSpeed();
    UpdateStatusPanels();
}

void TMainForm::ShowRunSpeed() {
    TUiSlider* slider = frame_.RunSpeedSlider();
    TMDIChild* c = ActiveChild();
    if (!slider || !c) return;
    // Showing the editor's speed does not set it: a speed the slider cannot
    // show (at or below 0 runs at full speed, as 100 does) stays as it is.
    const int speed = c->RunSpeed();
    showingRunSpeed_ = true;
    slider->SetPosition(speed <= 0 ? 100 : speed);
    showingRunSpeed_ = false;
}

void TMainForm::UiSlider1Change() {
    const int speed = static_cast<int>(std::lround(frame_.RunSpeedSlider()->Position()));
    frame_.SetRunSpeedText(std::to_string(speed));
    if (showingRunSpeed_) return;
    if (TMDIChild* c = ActiveChild()) c->SetRunSpeed(speed);
}

std::unique_ptr<TEditorWindowModel> TMainForm::CreateEditorWindow() {
    auto child = std::make_unique<TMDIChild>(frame_, mainController_, bench_.MachineNames());
    child->SetPrintSpooler(spooler_.get());
    child->View().SetContextMenu(popupItems_);
    child->View().OnContextMenu = [this] { UpdateCommandStates(); };
    child->OnStatus = [this](TMDIChild& c) {
        if (bench_.ActiveWindow() == &c) UpdateButtons();
    };
    child->OnCloseRequest = [this](TMDIChild& c) { bench_.CloseWindow(c); };
    child->OnProgramReceived = [this](const std::string& file, bool complete, const std::string& name) {
        bench_.OpenReceivedProgram(file, complete, name);
    };
    child->OnRunSpeed = [this](TMDIChild& c) {
        if (bench_.ActiveWindow() == &c) ShowRunSpeed();
    };
    child->OnMachineChosen = [this](TMDIChild&, const std::string& name) {
        CurrentMachine = name;
        LoadMachineIntoStore(name);
    };
    return child;
}

void TMainForm::WindowClosing(TEditorWindowModel&) {}

bool TMainForm::RunRemoteTerminal() { return RunMainRemoteTerminal(bench_); }

void TMainForm::ActiveWindowChanged(TEditorWindowModel* window) {
    if (auto* c = static_cast<TMDIChild*>(window)) {
        const auto& names = bench_.MachineNames();
        auto it = std::find(names.begin(), names.end(), CurrentMachine);
        if (it != names.end()) frame_.SetMachineItems(names, static_cast<int>(it - names.begin()));
        (void)c;
    }
    UpdateButtons();
}

bool TMainForm::ChooseOpenFiles(const TFileDialogRequest& r, std::vector<std::string>& files) {
    return platform::OpenFilesDialog("Open", r.InitialFolder, r.Filter, r.DefaultExt, r.MultiSelect, files);
}

bool TMainForm::ChooseSaveFile(const TFileDialogRequest& r, std::string& file) {
    for (;;) {
        if (!platform::SaveFileDialog("Save As", r.InitialFolder, r.Filter, r.DefaultExt, r.ProposedName, file))
            return false;
        // The dialog asks before an existing file is replaced.
        if (!platform::FileExists(file)) return true;
        int answer = platform::MessageDlg(file + " already exists.\r\nDo you want to replace it?",
                                          platform::MsgDlgType::mtWarning, platform::mbYesNo);
        if (answer == platform::mrYes) return true;
    }
}

bool TMainForm::AskLogin(std::string& userName, std::string& password) {
    return LoginDialog(userName, password);
}

bool TMainForm::AskNewAdministrator(std::string& userName, std::string& password) {
    return LoginDialog(userName, password, "No User Defined: Create the Administrator");
}


void TMainForm::ProcessMessages() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}

}  // namespace nv
