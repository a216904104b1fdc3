// The main window's own commands: files, editing, searching, inserting,
// setup, windows and help. The places reserved among them are taken by the
// editor's search and insert commands, which bring their captions; the
// placeholders belong to features still to come.
#include <algorithm>
#include <memory>

#include "app/about_box.h"
#include "machine/setup_form.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"
#include "app/main_form.h"
#include "app/ncview.h"
#include "app/notes_editor.h"
#include "app/properties_dlg.h"

namespace nv {

namespace {

TCommand Cmd(const std::string& id, const std::string& menu, const std::string& caption, std::function<void()> run,
             const std::string& shortcut = std::string()) {
    TCommand c;
    c.Id = id;
    c.Menu = menu;
    c.Caption = caption;
    c.Run = std::move(run);
    c.Shortcut = shortcut;
    return c;
}

TCommandButton Page(const std::string& page, const std::string& caption, const std::string& hint, int order = 0) {
    return {TCommandBar::ToolPage, page, caption, hint, order};
}
TCommandButton Bar(const std::string& caption, const std::string& hint, int order) {
    return {TCommandBar::ButtonBar, "", caption, hint, order};
}
TCommandButton Status(const std::string& caption, const std::string& hint, int order) {
    return {TCommandBar::StatusBar, "", caption, hint, order};
}

constexpr int kLast = 100;  // Exit closes every tool page
const char* const kFilePage = "File Commands";
const char* const kEditPage = "Edit/Search/Insert";

}  // namespace

void TMainForm::RegisterShellCommands() {
    TCommandRegistry& r = commands_;
    for (const char* m : {"&File", "&Edit", "&Search", "&Insert", "&Calculators", "&NC Utilities", "&DNC",
                          "&Plotting", "&Setup", "&Window", "&Help"})
        r.DeclareMenu(m);
    for (const char* p : {kFilePage, kEditPage, "Calculators", "NC Utilities", "Plotting", "Setup"})
        r.DeclareToolPage(p);

    auto editor = [this]() -> TUiCustomTextFileEditor* {
        TEditorWindowModel* w = bench_.ActiveWindow();
        return w ? &w->Editor() : nullptr;
    };
    auto hasText = [this] {
        TEditorWindowModel* w = bench_.ActiveWindow();
        return w && w->Editor().TextLength() > 0;
    };
    // A program can be saved when it has text or was changed (emptied).
    auto savable = [this] {
        TEditorWindowModel* w = bench_.ActiveWindow();
        return w && (w->Editor().TextLength() > 0 || w->Editor().Modified());
    };
    auto anyWindow = [this] { return !bench_.Windows().empty(); };

    // ---- File
    // Ctrl+N is "Find Next -F-" (Search menu): New has no key of its own.
    TCommand c = Cmd("file.new", "&File", "&New", [this] { bench_.New1Click(); });
    c.Buttons = {Page(kFilePage, "New", "New File")};
    r.Register(c);
    c = Cmd("file.open", "&File", "&Open...", [this] { bench_.Open1Click(); }, "Ctrl+O");
    c.Buttons = {Page(kFilePage, "Open", "Open File"), Bar("Open", "Open File", 10)};
    r.Register(c);
    r.Register(Cmd("file.special_open", "&File", "Special Open", [this] { SpecialOpen(); }));
    c = Cmd("file.save", "&File", "Save", [this] { bench_.Save1Click(); }, "Ctrl+S");
    c.Enabled = savable;
    c.Buttons = {Page(kFilePage, "Save", "Save File"), Bar("Save", "Save File", 20)};
    r.Register(c);
    c = Cmd("file.save_as", "&File", "Save &as...", [this] { bench_.SaveAs1Click(); });
    c.Enabled = savable;
    c.Buttons = {Page(kFilePage, "Save As", "Save File As")};
    r.Register(c);
    c = Cmd("file.close", "&File", "Close", [this] { bench_.Close1Click(); });
    c.Buttons = {Page(kFilePage, "Close", "Close File")};
    r.Register(c);
    r.Register(Cmd("file.close_all", "&File", "Close All", [this] { bench_.CloseAll1Click(); }));
    r.RegisterBarControl({TCommandBar::ToolPage, kFilePage, "machines", "Current Machine", 50});
    // Printing wants a program with text.
    c = Cmd("file.print", "&File", "&Print...", [this] { PrintCommand(false); });
    c.SeparatorBefore = true;
    c.Enabled = hasText;
    c.Buttons = {Bar("Print File", "Print File", 70)};
    r.Register(c);
    c = Cmd("file.print_pdf", "&File", "Print to PDF File", [this] { PrintCommand(true); });
    c.Enabled = hasText;
    r.Register(c);
    // The printer's set-up is a button of the page; its menu item stays hidden.
    c = Cmd("file.print_setup", "&File", "P&rint setup...", [this] { DefaultPrinterSetup(spooler_.get()); });
    c.Visible = false;
    c.Buttons = {Page(kFilePage, "Print Setup", "Print Setup")};
    c.Buttons.front().ShownWhileItemHidden = true;
    r.Register(c);
    r.Register(Cmd("file.login", "&File", "Change &Login", [this] {
        if (!bench_.ChangeLogin()) {
            frame_.Close();
            return;
        }
        frame_.SetItemCaption(Item("file.login"), bench_.LoginCaption());
    }));
    for (int k = 0; k < kRecentCount; ++k) {
        c = Cmd(RecentCommandId(k + 1), "&File", RecentMenuCaption(k + 1, ""), [this, k] { bench_.OpenRecentFile(k); });
        c.SeparatorBefore = k == 0;
        r.Register(c);
    }
    c = Cmd("file.exit", "&File", "E&xit", [this] { frame_.Close(); });
    c.SeparatorBefore = true;
    for (const char* p : {kFilePage, kEditPage, "Calculators", "NC Utilities", "Plotting", "Setup"})
        c.Buttons.push_back(Page(p, "Exit", "Exit Norvane", kLast));
    c.Buttons.push_back(Bar("Exit", "Exit Norvane", 60));
    r.Register(c);

    // ---- Edit
    // Ctrl+Z undoes as well: the key every Linux editor undoes with. The
    // plot window's Zoom therefore has no key of its own.
    c = Cmd("edit.undo", "&Edit", "&Undo", [editor] { editor()->Undo(); }, "Alt+Backspace");
    c.MoreShortcuts = {"Ctrl+Z"};
    c.Enabled = [editor] { return editor() && editor()->CanUndo(); };
    c.Buttons = {Bar("Undo", "Undo", 100)};
    r.Register(c);
    c = Cmd("edit.redo", "&Edit", "&Redo", [editor] { editor()->Redo(); }, "Ctrl+Shift+Z");
    c.Enabled = [editor] { return editor() && editor()->CanRedo(); };
    c.Buttons = {Bar("Redo", "Redo", 110)};
    r.Register(c);
    auto selected = [editor] { return editor() && editor()->HasSelection(); };
    c = Cmd("edit.cut", "&Edit", "Cu&t", [editor] { editor()->CutToClipboard(); }, "Ctrl+X");
    c.SeparatorBefore = true;
    c.Enabled = selected;
    c.Buttons = {Bar("Cut", "Cut", 30)};
    r.Register(c);
    c = Cmd("edit.copy", "&Edit", "&Copy", [editor] { editor()->CopyToClipboard(); }, "Ctrl+C");
    c.Enabled = selected;
    c.Buttons = {Bar("Copy", "Copy", 40)};
    r.Register(c);
    c = Cmd("edit.paste", "&Edit", "&Paste", [editor] { editor()->PasteFromClipboard(); }, "Ctrl+V");
    c.Enabled = [editor] { return editor() != nullptr && platform::ClipboardHasText(); };
    c.Buttons = {Bar("Paste", "Paste", 50)};
    r.Register(c);
    c = Cmd("edit.delete", "&Edit", "&Delete", [editor] { editor()->DeleteSelection(); }, "Ctrl+Del");
    c.Enabled = selected;
    r.Register(c);
    c = Cmd("edit.select_all", "&Edit", "&Select All", [editor] { editor()->SelectAll(true); }, "Ctrl+A");
    c.Enabled = hasText;
    r.Register(c);
    TCommand notes = Cmd("edit.notes_editor", "&Edit", "Notes Editor", [] { GlobalNotesEditor().ShowModal(); });
    notes.SeparatorBefore = true;
    r.Register(std::move(notes));

    // ---- Search (the find and replace commands are the editor's searching, registered with it)
    for (const char* id : {"search.find", "search.replace", "search.find_next", "search.find_line", "search.find_next_t",
                           "search.find_next_s", "search.find_next_f", "search.find_next_comment"})
        r.Reserve(id, "&Search");
    c = Cmd("search.jump_subprogram", "&Search", "Jump To Su&bprogram",
            [this] { JumpCommand(TJumpKind::SubProgram); }, "Ctrl+B");
    c.Enabled = hasText;
    c.Buttons = {Status("B", "Jump to Sub-Program", 2)};
    r.Register(c);
    c = Cmd("search.jump_tool", "&Search", "&Jump To Tool", [this] { JumpCommand(TJumpKind::Tool); }, "Ctrl+J");
    c.Enabled = hasText;
    c.Buttons = {Status("J", "Jump to Tool", 1)};
    r.Register(c);
    c = Cmd("search.goto_line", "&Search", "&Go to line...", [this, editor] { GotoLine(*editor()); }, "F4");
    c.Enabled = hasText;
    r.Register(c);
    c = Cmd("search.goto_top", "&Search", "Goto T&op", [editor] { editor()->SetCaretPosition(1, 1); });
    c.Enabled = hasText;
    r.Register(c);
    c = Cmd("search.goto_bottom", "&Search", "Goto &Bottom",
            [editor] { editor()->SetCaretPosition(editor()->LineCount(), 1); });
    c.Enabled = hasText;
    r.Register(c);

    // ---- Insert
    for (const char* id : {"insert.comment", "insert.expression"}) r.Reserve(id, "&Insert");
    r.Register(Cmd("insert.file", "&Insert", "&File", [this] { bench_.InsertFiles(); }));
    r.Reserve("insert.macro", "&Insert");
    r.Register(Cmd("insert.reference", "&Insert", "Reference Information",
                   [] { ShowHelpTopic("ReferenceInformation"); }));
    for (const char* id : {"insert.special_char", "insert.work_offsets"}) r.Reserve(id, "&Insert");

    // ---- Setup
    c = Cmd("setup.properties", "&Setup", "Properties", [this] { PropertiesCommand(); });
    c.Buttons = {Page("Setup", "Properties", "Properties", 1)};
    r.Register(c);
    c = Cmd("setup.machine", "&Setup", "&Machine/Plotter/DNC Setup...", [this] { SetupCommand(); });
    c.Buttons = {Page("Setup", "Machine/DNC Setup", "Machine/DNC Setup", 2),
                 Bar("Machine Settings", "Machine Settings", 90)};
    r.Register(c);
    c = Cmd("setup.plotter", "&Setup", "&Plotter Setup...", [this] { PlotterSetupCommand(); });
    c.Buttons = {Page("Setup", "Plotter Setup", "Plotter Setup", 4)};
    r.Register(c);
    c = Cmd("setup.passwords", "&Setup", "Password Manager", [this] { PasswordManager(); });
    c.Buttons = {Page("Setup", "Password Manager", "Password Manager", 3)};
    r.Register(c);
    r.RegisterBarControl({TCommandBar::ButtonBar, "", "machines", "", 120});
    // The plotters' run speed, after the plot buttons.
    r.RegisterBarControl({TCommandBar::ToolPage, "Plotting", "run_speed", "Speed", 90});

    // ---- Window
    c = Cmd("window.cascade", "&Window", "&Cascade", [this] { frame_.Cascade(); });
    c.Enabled = anyWindow;
    r.Register(c);
    c = Cmd("window.tile_horizontal", "&Window", "&Tile Horizontal", [this] { frame_.TileHorizontal(); });
    c.Enabled = anyWindow;
    r.Register(c);
    r.Register(Cmd("window.tile_vertical", "&Window", "Tile &Vertical", [this] { frame_.TileVertical(); }));
    c = Cmd("window.arrange", "&Window", "&Arrange Icons", [this] { frame_.Cascade(); });
    c.Enabled = anyWindow;
    r.Register(c);
    r.Register(Cmd("window.maximize", "&Window", "Maximize Active", [this] {
        if (TMDIChild* w = ActiveChild()) w->View().Maximize();
    }));
    c = Cmd("window.minimize_all", "&Window", "&Minimize All", [this] { frame_.MinimizeAll(); });
    c.Enabled = anyWindow;
    r.Register(c);
    auto viewer = std::make_shared<std::unique_ptr<Tncviewer>>();
    r.Register(Cmd("window.file_viewer", "&Window", "&File Viewer", [viewer] {
        if (!*viewer) *viewer = std::make_unique<Tncviewer>();
        (*viewer)->Show();
    }));
    r.Reserve("window.read_only", "&Window");
    r.Placeholder("window.split", "&Window", "&Split").Visible = false;

    // ---- Help
    r.Register(Cmd("help.contents", "&Help", "&Contents",
                   [] { CallHtmlHelp(nullptr, HtmlHelpFile, HH_DISPLAY_TOC, 0); }));
    r.Register(Cmd("help.search", "&Help", "&Topic Search",
                   [] { CallHtmlHelp(nullptr, HtmlHelpFile, HH_DISPLAY_INDEX, 0); }));
    r.Register(Cmd("help.reference", "&Help", "Reference Information", [] { ShowHelpTopic("ReferenceInformation"); }));
    r.Register(Cmd("help.dnc", "&Help", "&DNC Help", [] {
        CallHtmlHelp(nullptr, platform::ExtractFilePath(HtmlHelpFile) + "VKWDNC.CHM", HH_DISPLAY_TOC, 0);
    }));
    r.Register(Cmd("help.about", "&Help", "&About...", [] { ShowAboutBox(); }));
}

}  // namespace nv
