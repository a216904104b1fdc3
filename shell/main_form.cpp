#include "shell/main_form.h"

#include <algorithm>

#include "machine/core/setup_store.h"
#include "machine/setup_form.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/caps_lock.h"
#include "platform/gui/list_dialog.h"
#include "shell/core/html_help.h"
#include "shell/core/pword.h"
#include "shell/core/special_open.h"
#include "shell/core/shared_vars.h"

namespace nv {

using platform::TShellFrame;

TMainForm::TMainForm() {
    if (HtmlHelpFile.empty()) InitHelpFile(ProgramFolder());
    controllerHost_ = std::make_unique<platform::TForm>();
    mainController_ = new TUiController(controllerHost_.get());
    frame_.SetCaption(std::string(EditionName) + " 2020");
    frame_.Resize(1400, 900);
    BuildMenus();
    frame_.OnCloseQuery = [this] { return bench_.CloseQuery(); };
    frame_.OnClosed = [this] {
        closing_ = true;
        if (TMDIChild* c = ActiveChild()) c->View().RestoreNormal();
        bench_.FormClose();
        if (OnClosed) OnClosed();
    };
    frame_.OnDropFiles = [this](const std::vector<std::string>& files) { bench_.DropFiles(files); };
    frame_.OnActiveChildChanged = [this](platform::TShellChild* c) {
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
}

void TMainForm::LoadMachineIntoStore(const std::string& name) {
    ZVXSetupDlg().LoadMachineSettings(name);
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TFileFolderSettings& f = bench_.FolderSettings();
    f.defaultExt = c.Defext.empty() ? "TAP" : c.Defext;
    f.loadSaveFolder = c.DirLS;
    f.useDefaultTapeFolder = c.CBUseDEFTAPEDIR;
    f.forceLoadSave = c.CBForceloadsave;
}

int TMainForm::Add(int menu, const std::string& caption, std::function<void()> fn, const std::string& shortcut) {
    return frame_.AddItem(menu, caption, std::move(fn), shortcut);
}

int TMainForm::Disabled(int menu, const std::string& caption) {
    int id = frame_.AddItem(menu, caption, nullptr);
    frame_.SetItemEnabled(id, false);
    return id;
}

TMDIChild* TMainForm::ActiveChild() const { return static_cast<TMDIChild*>(bench_.ActiveWindow()); }

void TMainForm::BuildMenus() {
    auto menu = [this](const std::string& caption) {
        int id = frame_.AddMenu(caption);
        menus_[caption] = id;
        return id;
    };
    auto editor = [this]() -> TUiCustomTextFileEditor* {
        TEditorWindowModel* w = bench_.ActiveWindow();
        return w ? &w->Editor() : nullptr;
    };

    int file = menu("&File");
    int mNew = Add(file, "&New", [this] { bench_.New1Click(); }, "Ctrl+N");
    int mOpen = Add(file, "&Open...", [this] { bench_.Open1Click(); }, "Ctrl+O");
    Add(file, "Special Open", [this] { SpecialOpen(); });
    saveItem_ = Add(file, "Save", [this] { bench_.Save1Click(); }, "Ctrl+S");
    saveAsItem_ = Add(file, "Save &as...", [this] { bench_.SaveAs1Click(); });
    int mClose = Add(file, "Close", [this] { bench_.Close1Click(); });
    Add(file, "Close All", [this] { bench_.CloseAll1Click(); });
    frame_.AddSeparator(file);
    Disabled(file, "&Print...");
    Disabled(file, "Print to PDF File");
    loginItem_ = Add(file, "Change &Login", [this] {
        if (!bench_.ChangeLogin()) {
            frame_.Close();
            return;
        }
        frame_.SetItemCaption(loginItem_, bench_.LoginCaption());
    });
    mruSeparator_ = frame_.AddSeparator(file);
    for (int k = 0; k < 12; ++k) mru_.push_back(Add(file, RecentMenuCaption(k + 1, ""), [this, k] {
        bench_.OpenRecentFile(k);
    }));
    frame_.AddSeparator(file);
    int mExit = Add(file, "E&xit", [this] { frame_.Close(); });
    frame_.SetMenuAboutToShow(file, [this] { FileMenuStates(); });

    int edit = menu("&Edit");
    int mUndo = Add(edit, "&Undo", [editor] { if (auto* e = editor()) e->Undo(); }, "Ctrl+Z");
    int mRedo = Add(edit, "&Redo", [editor] { if (auto* e = editor()) e->Redo(); }, "Ctrl+Shift+Z");
    frame_.AddSeparator(edit);
    int mCut = Add(edit, "Cu&t", [editor] { if (auto* e = editor()) e->CutToClipboard(); }, "Ctrl+X");
    int mCopy = Add(edit, "&Copy", [editor] { if (auto* e = editor()) e->CopyToClipboard(); }, "Ctrl+C");
    int mPaste = Add(edit, "&Paste", [editor] { if (auto* e = editor()) e->PasteFromClipboard(); }, "Ctrl+V");
    Add(edit, "&Delete", [editor] { if (auto* e = editor()) e->DeleteSelection(); });
    Add(edit, "&Select All", [editor] { if (auto* e = editor()) e->SelectAll(true); }, "Ctrl+A");
    frame_.AddSeparator(edit);
    Disabled(edit, "Notes Editor");
    editItems_ = {mUndo, mRedo, mCut, mCopy, mPaste};
    int mDelete = frame_.FindItem(edit, "&Delete");
    editStates_ = [this, editor, mUndo, mRedo, mCut, mCopy, mPaste] {
        TUiCustomTextFileEditor* e = editor();
        frame_.SetItemEnabled(mUndo, e && e->CanUndo());
        frame_.SetItemEnabled(mRedo, e && e->CanRedo());
        frame_.SetItemEnabled(mCut, e && e->HasSelection());
        frame_.SetItemEnabled(mCopy, e && e->HasSelection());
        frame_.SetItemEnabled(mPaste, e != nullptr && platform::ClipboardHasText());
    };
    frame_.SetMenuAboutToShow(edit, editStates_);

    int search = menu("&Search");
    for (const char* c : {"&Find...", "&Replace...", "Find &next", "Find and Add/Or Delete Line", "Find Next -&T-",
                          "Find Next -&S-", "Fin&d Next -F-", "Find Next &Comment"})
        Disabled(search, c);
    int mJumpSub = Add(search, "Jump To Su&bprogram", [this] { JumpCommand(TJumpKind::SubProgram); }, "Ctrl+B");
    int mJumpTool = Add(search, "&Jump To Tool", [this] { JumpCommand(TJumpKind::Tool); }, "Ctrl+J");
    int mGoto = Add(search, "&Go to line...", [this, editor] {
        TUiCustomTextFileEditor* e = editor();
        if (!e) return;
        std::string value;
        if (!platform::InputQuery("Go to line", "Line number", value)) return;
        int line = std::atoi(value.c_str());
        if (line >= 1) e->SetCaretPosition(std::min(line, e->LineCount()), 1);
    });
    int mTop = Add(search, "Goto T&op", [editor] { if (auto* e = editor()) e->SetCaretPosition(1, 1); });
    int mBottom = Add(search, "Goto &Bottom", [editor] {
        if (auto* e = editor()) e->SetCaretPosition(e->LineCount(), 1);
    });
    // The editors' context menu.
    popupItems_ = {mCut, mCopy, mPaste, mDelete, 0, frame_.FindItem(search, "Find &next"), 0, saveItem_,
                   frame_.FindItem(file, "&Print...")};
    frame_.SetMenuAboutToShow(search, [this, editor, mGoto, mTop, mBottom, mJumpSub, mJumpTool] {
        TUiCustomTextFileEditor* e = editor();
        bool on = e && e->TextLength() > 0;
        for (int id : {mGoto, mTop, mBottom, mJumpSub, mJumpTool}) frame_.SetItemEnabled(id, on);
    });

    int insert = menu("&Insert");
    for (const char* c : {"&Comment", "&Expression", "&NC-Code macro", "&Special Character", "Work Offsets"})
        Disabled(insert, c);
    int mInsFile = Add(insert, "&File", [this] { bench_.InsertFiles(); });

    int calc = menu("&Calculators");
    for (const char* c : {"Basic Motion", "&Calculator", "Circular Pocketing / Hole Bore", "Drill Depth Calculator",
                          "Drilling Patterns", "Geometry Workshop", "Ingraver (Text Engraving)", "Lathe Facing",
                          "Lathe Grooving", "Mill Facing", "Rectangle/Slot Pocket", "&Brevo-Calc",
                          "&Speed Feed Calculator", "Thread Cycle", "Thread Milling", "&Triangle Solver"})
        Disabled(calc, c);
    int util = menu("&NC Utilities");
    for (const char* c : {"&Arithmetic", "Add / Remove &Spaces", "Change &Line Begin/End", "C&ompare Two Files",
                          "F&eed / Speed Overide", "File Cleanup", "File Splitter", "&Information", "&Make Columns",
                          "Re-&Format", "&Re-Sequence", "Rotate / Mirror / Scale / Translate / Abs / Inc",
                          "Swap Text (Exchange)", "B-Macro Interpreter"})
        Disabled(util, c);
    int dnc = menu("&DNC");
    Disabled(dnc, "&Go");
    int remote = Disabled(dnc, "&Remote");
    frame_.SetItemVisible(remote, false);
    Disabled(dnc, "DNC Server");
    int plot = menu("&Plotting");
    for (const char* c : {"Print Dialog", "Copy to Clipboard", "Zoom", "Zoom Extents", "Plotter Options",
                          "Cycle Time Graph", "Operations Manager", "Zoom Previous", "Digital Readout",
                          "Copy Metafile", "Fixture/Model", "Output DXF File", "Export DIF File", "Clear Display",
                          "3D View Setup", "Path Color"})
        Disabled(plot, c);
    int setup = menu("&Setup");
    Disabled(setup, "Properties");
    int mSetup = Add(setup, "&Machine/Plotter/DNC Setup...", [this] { SetupCommand(); });
    Add(setup, "Password Manager", [this] { PasswordManager(); });

    int window = menu("&Window");
    int mCascade = Add(window, "&Cascade", [this] { frame_.Cascade(); });
    int mTileH = Add(window, "&Tile Horizontal", [this] { frame_.TileHorizontal(); });
    Add(window, "Tile &Vertical", [this] { frame_.TileVertical(); });
    int mArrange = Add(window, "&Arrange Icons", [this] { frame_.Cascade(); });
    Add(window, "Maximize Active", [this] {
        if (TMDIChild* c = ActiveChild()) c->View().Maximize();
    });
    int mMin = Add(window, "&Minimize All", [this] { frame_.MinimizeAll(); });
    Disabled(window, "&File Viewer");
    Disabled(window, "Toggle Read Only");
    int split = Disabled(window, "&Split");
    frame_.SetItemVisible(split, false);
    frame_.SetWindowMenu(window);
    frame_.SetMenuAboutToShow(window, [this, mCascade, mTileH, mArrange, mMin] {
        bool any = !bench_.Windows().empty();
        for (int id : {mCascade, mTileH, mArrange, mMin}) frame_.SetItemEnabled(id, any);
    });

    int help = menu("&Help");
    Add(help, "&Contents", [] { CallHtmlHelp(nullptr, HtmlHelpFile, HH_DISPLAY_TOC, 0); });
    Add(help, "&Topic Search", [] { CallHtmlHelp(nullptr, HtmlHelpFile, HH_DISPLAY_INDEX, 0); });
    Add(help, "Reference Information", [] { ShowHelpTopic("ReferenceInformation"); });
    Add(help, "&DNC Help", [] {
        CallHtmlHelp(nullptr, platform::ExtractFilePath(HtmlHelpFile) + "VKWDNC.CHM", HH_DISPLAY_TOC, 0);
    });
    Add(help, "&About...", [] {
        platform::MessageDlg(std::string(EditionName) + " 2020", platform::MsgDlgType::mtInformation,
                             platform::mbOK);
    });

    // The tabbed tool bar.
    int pFile = frame_.AddToolPage("File Commands");
    frame_.AddToolButton(pFile, "New", "New File", mNew);
    frame_.AddToolButton(pFile, "Open", "Open File", mOpen);
    frame_.AddToolButton(pFile, "Save", "Save File", saveItem_);
    frame_.AddToolButton(pFile, "Save As", "Save File As", saveAsItem_);
    frame_.AddToolButton(pFile, "Close", "Close File", mClose);
    frame_.AddMachineBox(pFile, "Current Machine");
    frame_.AddToolButton(pFile, "Exit", "Exit Norvane", mExit);
    int pEdit = frame_.AddToolPage("Edit/Search/Insert");
    frame_.AddToolButton(pEdit, "Undo", "Undo", mUndo);
    frame_.AddToolButton(pEdit, "Redo", "Redo", mRedo);
    frame_.AddToolButton(pEdit, "Cut", "Cut", mCut);
    frame_.AddToolButton(pEdit, "Copy", "Copy", mCopy);
    frame_.AddToolButton(pEdit, "Paste", "Paste", mPaste);
    frame_.AddToolButton(pEdit, "#", "Go to Line", mGoto);
    frame_.AddToolButton(pEdit, "Top", "Goto Top", mTop);
    frame_.AddToolButton(pEdit, "Bottom", "Goto Bottom", mBottom);
    frame_.AddToolButton(pEdit, "Insert File", "Insert File", mInsFile);
    frame_.AddToolButton(pEdit, "Exit", "Exit Norvane", mExit);
    for (const char* page : {"Calculators", "NC Utilities", "Plotting"}) {
        int p = frame_.AddToolPage(page);
        frame_.AddToolButton(p, "Exit", "Exit Norvane", mExit);
    }
    // The classic button panel.
    frame_.AddBarButton("Open", "Open File", mOpen);
    frame_.AddBarButton("Save", "Save File", saveItem_);
    frame_.AddBarButton("Cut", "Cut", mCut);
    frame_.AddBarButton("Copy", "Copy", mCopy);
    frame_.AddBarButton("Paste", "Paste", mPaste);
    frame_.AddBarButton("Exit", "Exit Norvane", mExit);
    frame_.AddBarButton("Print File", "Print File", frame_.FindItem(file, "&Print..."));
    frame_.AddBarButton("Start DNC", "Start DNC", frame_.FindItem(dnc, "&Go"));
    frame_.AddBarButton("Machine Settings", "Machine Settings", mSetup);
    frame_.AddBarButton("Undo", "Undo", mUndo);
    frame_.AddBarButton("Redo", "Redo", mRedo);
    frame_.AddBarMachineBox();
    int pSetup = frame_.AddToolPage("Setup");
    frame_.AddToolButton(pSetup, "Machine/DNC Setup", "Machine/DNC Setup", mSetup);
    frame_.AddToolButton(pSetup, "Exit", "Exit Norvane", mExit);

    frame_.SetPanelCount(6);
    for (const char* letter : {"T", "S", "F", "C", "J", "B"}) {
        int id = frame_.FindItem(search, letter[0] == 'T'   ? "Find Next -&T-"
                                         : letter[0] == 'S' ? "Find Next -&S-"
                                         : letter[0] == 'F' ? "Fin&d Next -F-"
                                         : letter[0] == 'C' ? "Find Next &Comment"
                                         : letter[0] == 'J' ? "&Jump To Tool"
                                                            : "Jump To Su&bprogram");
        frame_.AddStatusButton(letter, "", id);
    }
}

bool TMainForm::JumpCommand(TJumpKind kind) {
    if (!bench_.CheckActiveEditor()) return false;
    TUiCustomTextFileEditor& e = bench_.ActiveWindow()->Editor();
    const TSetupControls& c = ZVXSetupDlg().Controls();
    TJumpRules rules;
    rules.CommentStart = c.CmtStart;
    rules.ProgramLetter = c.ProgID;
    rules.LineComment = LineCommentChar;
    // One pass over the program: each line read once into a fixed buffer.
    std::string buffer(1025, '\0');
    int lineCount = e.LineCount();
    TJumpList list = BuildJumpList(
        lineCount,
        [&](int line) {
            int n = e.GetPrintableLine(line, buffer.data(), 1024);
            return std::string_view(buffer.data(), static_cast<size_t>(n));
        },
        kind, rules);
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
    e.SetSelection(start, 1, end, 80, false);
    e.CopyToClipboard();
    TEditorWindowModel* w = bench_.New1Click();
    if (!w) return false;
    w->Editor().PasteFromClipboard();
    return true;
}

void TMainForm::SpecialOpen() {
    if (!PwordForm().CheckRight(urEditFiles, true)) {
        PwordForm().LogActivity("Failed Attempt to Open a File");
        return;
    }
    const TSetupControls& c = ZVXSetupDlg().Controls();
    std::string start = c.CBUseDEFTAPEDIR || !platform::DirectoryExists(c.DirLS) ? DefaultTapeFolder : c.DirLS;
    platform::TSpecialOpenActions actions;
    actions.pictureFor = [this](const std::string& f) {
        std::string folder;
        if (!bench_.Assets().FindFolder(f, folder)) return std::string();
        return TAssetmgr::CompanionFile(folder, f, ".JPG");
    };
    // Deleting and renaming change files: the edit right guards them too.
    actions.deleteFile = [](const std::string& f, std::string& error) {
        if (!PwordForm().CheckRight(urEditFiles, true)) return false;
        return MoveToTrash(f, error);
    };
    actions.renameFile = [this](const std::string& f, const std::string& typed, std::string& message) {
        if (!PwordForm().CheckRight(urEditFiles, true)) return false;
        std::string newPath;
        return RenameWithCompanions(bench_.Assets(), f, typed, newPath, message);
    };
    actions.help = [] { ShowHelpTopic("SpecialOpen"); };
    std::string chosen;
    bool strip = false;
    if (!platform::SpecialOpenDialog(start, actions, chosen, strip, static_cast<platform::TColor>(HColor))) return;
    bench_.SpecialOpenFile(chosen, strip);
}

void TMainForm::PasswordManager() {
    TFeatureCommand c;
    c.right = urChangePasswords;
    c.actionLog = "Modify Passwords";
    c.dialog = [this] {
        TPwordForm& pw = PwordForm();
        struct Fields {
            std::string name, password;
            bool rights[8] = {true, true, true, true, true, true, true, true};
            bool logging = false;
        } f;
        f.logging = pw.LoggingOn();
        platform::TBoundDialog d("Norvane Password Manager");
        std::vector<std::string> names;
        int selected = -1;
        int list = 0;
        auto show = [&] {
            names = pw.UserNames();
            if (selected >= static_cast<int>(names.size())) selected = static_cast<int>(names.size()) - 1;
            d.SetTopComboItems(list, names, selected);
            TUserInfo info;
            f.name.clear();
            f.password.clear();
            if (selected >= 0 && pw.GetUser(names[selected], info)) {
                f.name = info.Name;
                for (int r = 0; r < 8; ++r) f.rights[r] = TPwordForm::HasRight(info.Level, r);
            } else {
                for (bool& r : f.rights) r = true;
            }
            d.Load();
        };
        auto level = [&] {
            int l = 0;
            for (int r = 0; r < 8; ++r)
                if (f.rights[r]) l |= 1 << r;
            return l;
        };
        list = d.AddTopCombo("User List", [&](int index) {
            selected = index;
            show();
        });
        int page = d.AddPage("User");
        d.AddText(page, "User &Name", &f.name, 20);
        // A stored password is never shown; a typed one replaces it.
        d.AddText(page, "&Password", &f.password, 20, true);
        int g = d.AddGroup(page, "User Privileges");
        for (int r = 0; r < 6; ++r) d.AddCheck(g, RightCaption(r), &f.rights[r]);
        d.AddCheck(page, "Enable System Activity Log", &f.logging);
        d.AddTopButton("&Insert", [&] {
            d.Store();
            if (pw.InsertUser(f.name, f.password, level())) {
                names = pw.UserNames();
                for (size_t i = 0; i < names.size(); ++i)
                    if (platform::SameText(names[i], f.name)) selected = static_cast<int>(i);
            }
            show();
        });
        d.AddTopButton("&Modify", [&] {
            d.Store();
            if (selected < 0) {
                platform::Beep();
                return;
            }
            const std::string* newPassword = f.password.empty() ? nullptr : &f.password;
            pw.ModifyUser(names[selected], f.name, newPassword, level());
            show();
        });
        d.AddTopButton("&Delete", [&] {
            if (selected < 0) {
                platform::Beep();
                return;
            }
            pw.DeleteUser(names[selected], true);
            show();
        });
        d.AddTopButton("&View Log", [&] {
            std::string path;
            if (pw.ViewLog(path)) bench_.OpenFileByName(path);
        });
        d.AddBottomButton("&Help", [] { ShowHelpContext(PasswordManagerHelpContext); });
        selected = pw.UserNames().empty() ? -1 : 0;
        show();
        d.OnOk = [&] {
            pw.SetLoggingOn(f.logging);
            return true;
        };
        return d.Exec();
    };
    bench_.RunCommand(c);
}

void TMainForm::FileMenuStates() {
    TEditorWindowModel* w = bench_.ActiveWindow();
    bool text = w && w->Editor().TextLength() > 0;
    frame_.SetItemEnabled(saveItem_, text);
    frame_.SetItemEnabled(saveAsItem_, text);
}

int TMainForm::Item(const std::string& menu, const std::string& caption) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? 0 : frame_.FindItem(it->second, caption);
}

bool TMainForm::Click(const std::string& menu, const std::string& caption) {
    int id = Item(menu, caption);
    if (!id) return false;
    if (menu == "&File") FileMenuStates();
    return frame_.TriggerItem(id);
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
    ApplyBarSettings();
    LoadMachineNames();
    frame_.Show();
    bool running = bench_.FormShow(params);
    frame_.SetItemCaption(loginItem_, bench_.LoginCaption());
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
    const auto& names = bench_.MachineNames();
    auto it = std::find(names.begin(), names.end(), CurrentMachine);
    frame_.SetMachineItems(names, it == names.end() ? -1 : static_cast<int>(it - names.begin()));
}

void TMainForm::SetupCommand() {
    TFeatureCommand c;
    c.right = urChangeSystemSettings;
    c.actionLog = "Modify System Settings";
    c.dialog = [this] {
        return ShowSetupDialog(ZVXSetupDlg(), [this](const std::string& report) {
            // The report replaces the results window's text.
            TEditorWindowModel& results = bench_.ShowResultsChild();
            results.Editor().LoadFromFile(report);
            UpdateStatusPanels();
        });
    };
    c.effect = [this] {
        LoadMachineNames();
        for (auto& w : bench_.Windows()) static_cast<TMDIChild&>(*w).RefillMachineBox(bench_.MachineNames());
        LoadMachineIntoStore(CurrentMachine);
    };
    bench_.RunCommand(c);
}

void TMainForm::UpdateRecentMenu() {
    const auto& r = bench_.RecentFiles();
    for (int k = 0; k < 12 && k < static_cast<int>(mru_.size()); ++k) {
        std::string entry = k < static_cast<int>(r.size()) ? r[k] : std::string();
        frame_.SetItemCaption(mru_[k], RecentMenuCaption(k + 1, entry));
        frame_.SetItemVisible(mru_[k], !entry.empty());
    }
    frame_.SetItemVisible(mruSeparator_, !r.empty() && !r[0].empty());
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
    FileMenuStates();
    if (editStates_) editStates_();
    UpdateStatusPanels();
}

std::unique_ptr<TEditorWindowModel> TMainForm::CreateEditorWindow() {
    auto child = std::make_unique<TMDIChild>(frame_, mainController_, bench_.MachineNames());
    child->View().SetContextMenu(popupItems_);
    child->View().OnContextMenu = [this] {
        editStates_();
        FileMenuStates();
    };
    child->OnStatus = [this](TMDIChild& c) {
        if (bench_.ActiveWindow() == &c) UpdateButtons();
    };
    child->OnCloseRequest = [this](TMDIChild& c) { bench_.CloseWindow(c); };
    child->OnMachineChosen = [this](TMDIChild&, const std::string& name) {
        CurrentMachine = name;
        LoadMachineIntoStore(name);
    };
    return child;
}

void TMainForm::WindowClosing(TEditorWindowModel&) {}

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
    return platform::OpenFilesDialog("Open", r.initialFolder, r.filter, r.defaultExt, r.multiSelect, files);
}

bool TMainForm::ChooseSaveFile(const TFileDialogRequest& r, std::string& file) {
    for (;;) {
        if (!platform::SaveFileDialog("Save As", r.initialFolder, r.filter, r.defaultExt, r.proposedName, file))
            return false;
        // The dialog asks before an existing file is replaced.
        if (!platform::FileExists(file)) return true;
        int answer = platform::MessageDlg(file + " already exists.\r\nDo you want to replace it?",
                                          platform::MsgDlgType::mtWarning, platform::mbYesNo);
        if (answer == platform::mrYes) return true;
    }
}

bool TMainForm::AskLogin(std::string& userName, std::string& password) {
    return platform::LoginDialog(userName, password);
}

bool TMainForm::AskNewAdministrator(std::string& userName, std::string& password) {
    return platform::LoginDialog(userName, password, "No User Defined: Create the Administrator");
}

void TMainForm::ToggleCapsLock() { platform::ToggleCapsLock(); }

void TMainForm::ProcessMessages() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}

}  // namespace nv
