// What the main window's menu bar offers: every top menu holds its commands
// in the order the user knows them, the items kept for later or for remote
// runs stay out of sight, and nothing visible is a dead entry; when items
// may be chosen, their keys (menus shown or hidden), the hints on the status
// bar and the editors' context menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "machine/core/setup_store.h"
#include "platform/base/message_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/status_bar.h"
#include "app/mdi_child.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct MainMenusTest : ::testing::Test {
    MainMenusTest() {
        test::App();
        env = std::make_unique<test::WorkbenchEnv>();
        ZVXSetupDlg().Edit() = TSetupControls{};
        platform::SetMessageHandler([](const platform::MessageRequest&) { return static_cast<int>(platform::mrCancel); });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->Start({}));
        test::App().ProcessMessages();
    }
    ~MainMenusTest() override {
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    // The captions of a top menu's visible items, separators left out.
    std::vector<std::string> Visible(const std::string& menu) {
        std::vector<std::string> v;
        for (const auto& item : form->Frame().MenuItem(form->Menu(menu)).Items())
            if (!item->IsSeparator() && item->Visible()) v.push_back(item->Caption());
        return v;
    }
    QWidget* Window() { return platform::WidgetOf(form->Frame().Frame()); }
    TMDIChild& OpenText(const std::string& text) {
        const std::string path = env->env.File("PART.NC");
        test::WriteFile(path, text);
        form->Workbench().OpenFileByName(path);
        test::App().ProcessMessages();
        return static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    }
    bool Enabled(const char* id) { return form->Frame().ItemEnabled(form->Item(id)); }
    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
};

// True when every wanted caption is there, in the wanted order (other items may sit between).
bool InOrder(const std::vector<std::string>& have, const std::vector<std::string>& want, std::string& missing) {
    size_t at = 0;
    for (const std::string& w : want) {
        while (at < have.size() && have[at] != w) ++at;
        if (at == have.size()) {
            missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

TEST_F(MainMenusTest, EachMenuHoldsItsCommandsInOrder) {
    const struct {
        const char* menu;
        std::vector<std::string> items;
    } menus[] = {
        {"&File", {"&New", "&Open...", "Special Open", "Save", "Save &as...", "Close", "Close All", "&Print...",
                   "Print to PDF File", "&Logoff User: ", "E&xit"}},
        {"&Edit", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "&Select All", "Notes Editor"}},
        {"&Search", {"&Find...", "&Replace...", "Find &next", "Find and Add/Or Delete Line", "Find Next -&T-",
                     "Find Next -&S-", "Fin&d Next -F-", "Find Next &Comment", "Jump To Su&bprogram",
                     "&Jump To Tool", "&Go to line...", "Goto T&op", "Goto &Bottom"}},
        {"&Calculators", {"Basic Motion", "&Calculator", "Circular Pocketing / Hole Bore", "Drill Depth Calculator",
                          "Drilling Patterns", "Geometry Workshop", "Ingraver (Text Engraving)", "Lathe Facing",
                          "Lathe Grooving", "Mill Facing", "Rectangle/Slot Pocket", "&Brevo-Calc",
                          "&Speed Feed Calculator", "Thread Cycle", "Thread Milling", "&Triangle Solver"}},
        {"&NC Utilities", {"&Arithmetic", "Add / Remove &Spaces", "Change &Line Begin/End", "C&ompare Two Files",
                           "F&eed / Speed Overide", "File Cleanup", "File Splitter", "&Information", "&Make Columns",
                           "Re-&Format", "&Re-Sequence", "Rotate / Mirror / Scale / Translate / Abs / Inc",
                           "Swap Text (Exchange)", "B-Macro Interpreter"}},
        {"&DNC", {"&Go", "DNC Server"}},
        {"&Plotting", {"Print Dialog", "Copy to Clipboard", "Zoom", "Zoom Extents", "Plotter Options",
                       "Cycle Time Graph", "Operations Manager", "Zoom Previous", "Digital Readout", "Copy Metafile",
                       "Fixture/Model", "Output DXF File", "Export DIF File", "Clear Display", "3D View Setup",
                       "Path Color"}},
        {"&Setup", {"Properties", "&Machine/Plotter/DNC Setup...", "Password Manager"}},
        {"&Window", {"&Cascade", "&Tile Horizontal", "Tile &Vertical", "&Arrange Icons", "Maximize Active",
                     "&Minimize All", "&File Viewer", "Toggle Read Only"}},
        {"&Help", {"&Contents", "&Topic Search", "Reference Information", "&DNC Help", "&About..."}},
    };
    for (const auto& m : menus) {
        ASSERT_NE(form->Menu(m.menu), 0) << m.menu;
        std::string missing;
        EXPECT_TRUE(InOrder(Visible(m.menu), m.items, missing)) << m.menu << ": '" << missing << "' absent or out of order";
    }
    // The insert commands, in the menu's own order.
    std::string missing;
    EXPECT_TRUE(InOrder(Visible("&Insert"), {"&Comment", "&Expression", "&File", "&NC-Code macro",
                                             "Reference Information", "&Special Character", "Work Offsets"},
                        missing))
        << "&Insert: '" << missing << "' absent or out of order";
    // Remote start and window splitting are not offered from the menus.
    for (const char* id : {"dnc.remote", "window.split"}) {
        platform::TMenuItem& item = form->Frame().MenuItem(form->Item(id));
        EXPECT_FALSE(item.Visible()) << id;
        EXPECT_FALSE(item.Enabled()) << id;
    }
    // Every visible item runs a command.
    for (const TCommand& c : form->Commands().Commands())
        if (c.Visible) { EXPECT_TRUE(c.Runnable()) << c.Id; }
}

// Hovering a button or a menu item puts its hint into the status bar's own
// text and hides the six panels; leaving brings the panels back. Hints are
// plain text: no accelerator marks, no "...".
TEST_F(MainMenusTest, HintsShowOnTheStatusBarInPlaceOfThePanels) {
    platform::TStatusBar& bar = form->Frame().Frame().StatusBar();
    auto* status = Window()->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    auto panelsShown = [status] {
        int shown = 0;
        for (QLabel* l : status->findChildren<QLabel*>())
            if (l->objectName().startsWith("nvPanel") && !l->isHidden()) ++shown;
        return shown;
    };
    ASSERT_EQ(panelsShown(), 6);
    auto hover = [](QWidget* w) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &enter);
    };
    auto leave = [](QWidget* w) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    };
    QToolButton* t = nullptr;
    for (QToolButton* b : status->findChildren<QToolButton*>())
        if (b->text() == "T") t = b;
    ASSERT_NE(t, nullptr);
    hover(t);
    EXPECT_EQ(bar.HintText(), "Find Next Tool");
    EXPECT_EQ(panelsShown(), 0);
    EXPECT_FALSE(t->isHidden());  // the letter buttons stay
    leave(t);
    EXPECT_EQ(bar.HintText(), "");
    EXPECT_EQ(panelsShown(), 6);

    // Every button of every tool page, and the menu items, built from captions or not.
    auto* tabs = Window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    int buttons = 0;
    for (int i = 0; i < tabs->count(); ++i)
        for (QToolButton* b : tabs->widget(i)->findChildren<QToolButton*>()) {
            const std::string hint = b->toolTip().toStdString();
            ++buttons;
            EXPECT_EQ(hint.find('&'), std::string::npos) << hint;
            EXPECT_FALSE(hint.size() >= 3 && hint.compare(hint.size() - 3, 3, "...") == 0) << hint;
            EXPECT_EQ(b->statusTip(), b->toolTip());
            if (tabs->tabText(i) == "Plotting" && b->text() == "Run") {
                hover(b);
                EXPECT_EQ(bar.HintText(), "Run");
                leave(b);
            }
        }
    EXPECT_GT(buttons, 60);
    for (const TCommand& c : form->Commands().Commands()) {
        if (!form->Item(c.Id)) continue;
        const std::string hint = form->Frame().MenuItem(form->Item(c.Id)).Hint();
        EXPECT_EQ(hint.find('&'), std::string::npos) << c.Id << ": " << hint;
    }
    // A menu item hovered in its open menu.
    QMenu* menu = nullptr;
    for (QMenu* m : Window()->findChildren<QMenu*>())
        if (m->title() == "&File") menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* open = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "&Open...") open = a;
    ASSERT_NE(open, nullptr);
    auto* menuBar = Window()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    menuBar->setActiveAction(menu->menuAction());  // opened from the bar, as a click opens it
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000));
    menu->setActiveAction(open);  // as the pointer or the arrow keys reach it
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.HintText() == "Open File"; }, 10000)) << bar.HintText();
    EXPECT_EQ(panelsShown(), 0);
    menu->hide();
}

// The File and Edit menus' states: printing wants text; Delete wants a
// selection; Select All wants text; nothing without an editor.
TEST_F(MainMenusTest, PrintDeleteAndSelectAllFollowTheActiveText) {
    const char* ids[] = {"file.print", "file.print_pdf", "edit.delete", "edit.select_all"};
    const struct {
        const char* state;
        std::vector<bool> enabled;  // in the order of ids
    } cases[] = {
        {"no editor", {false, false, false, false}},
        {"empty text", {false, false, false, false}},
        {"text", {true, true, false, true}},
        {"selection", {true, true, true, true}},
    };
    for (const auto& k : cases) {
        const std::string state = k.state;
        if (state == "empty text") { ASSERT_TRUE(form->Run("file.new")); }
        TEditorWindowModel* w = form->Workbench().ActiveWindow();
        if (state == "text") w->Editor().InsertText("G0 X1\r\nG1 Y2\r\n");
        if (state == "selection") w->Editor().SetSelection(1, 1, 1, 3, false);
        form->UpdateCommandStates();
        for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(Enabled(ids[i]), k.enabled[i]) << k.state << ": " << ids[i];
    }
    // Select All chosen makes the selection Delete then takes away.
    TUiCustomTextFileEditor& e = form->Workbench().ActiveWindow()->Editor();
    e.SetCaretPosition(1, 1);
    ASSERT_TRUE(form->Frame().TriggerItem(form->Item("edit.select_all")));
    EXPECT_TRUE(Enabled("edit.delete"));
    ASSERT_TRUE(form->Frame().TriggerItem(form->Item("edit.delete")));
    EXPECT_EQ(e.TextLength(), 0);
    EXPECT_FALSE(Enabled("edit.select_all"));
}

// The menus' keys work with the menus hidden: Ctrl+A selects all, Ctrl+Del
// deletes, Alt+Backspace undoes (as Ctrl+Z does).
TEST_F(MainMenusTest, MenuKeysWorkWithTheMenusHidden) {
    TMDIChild& child = OpenText("G0 X1\r\nG1 Y2\r\n");
    TUiCustomTextFileEditor& e = child.Editor();
    const int length = e.TextLength();
    BoldMenu = false;
    form->ApplyBarSettings();
    BoldMenu = true;
    ASSERT_FALSE(form->Frame().ItemVisible(form->Menu("&Edit")));
    QWidget* window = Window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = platform::WidgetOf(child.Control());
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    test::App().ProcessMessages();
    EXPECT_EQ(e.SelectedText(), "G0 X1\r\nG1 Y2\r\n");
    QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier);
    test::App().ProcessMessages();
    EXPECT_EQ(e.TextLength(), 0);
    QTest::keyClick(target, Qt::Key_Backspace, Qt::AltModifier);
    test::App().ProcessMessages();
    EXPECT_EQ(e.TextLength(), length);
}

// In plot mode a run ends in a modal window (here the NC-code error of a
// move without a feed); once it is closed the keys reach the main window
// again: Ctrl+G opens the geometry workshop, from the strip's button that
// started the run and from the drawing area.
TEST_F(MainMenusTest, TheGeometryWorkshopKeyWorksAfterAPlotRun) {
    TMDIChild& child = OpenText("G0 X1\r\nG1 Y2\r\n");
    QWidget* window = Window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    child.SetMode(TEditorWindowMode::ewmPlot);
    test::App().ProcessMessages();
    TPlotWindow& plot = child.Plotter();
    plot.View().State().Params.PVI[141] = 1;  // set up for plotting
    std::vector<std::string> shown;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
        shown.push_back(f.Caption());
        f.SetModalResult(platform::mrCancel);
    });
    auto ctrlG = [&] {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window, Qt::Key_G, Qt::ControlModifier);
        test::App().ProcessMessages();
    };
    QTest::mouseClick(platform::WidgetOf(*plot.StripButton("Run to End")), Qt::LeftButton);
    test::App().ProcessMessages();
    ASSERT_EQ(shown, std::vector<std::string>{"NC-Code Error"});
    ctrlG();
    EXPECT_EQ(shown, (std::vector<std::string>{"NC-Code Error", "Geometry Workshop"}));
    shown.clear();
    QTest::mouseClick(platform::WidgetOf(plot), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    test::App().ProcessMessages();
    ctrlG();
    EXPECT_EQ(shown, std::vector<std::string>{"Geometry Workshop"});
    platform::TForm::SetModalHookForTesting(nullptr);
}

// The context menu of an editor: its own captions, each running its item
// and following its item's state.
TEST_F(MainMenusTest, TheEditorsContextMenuHasItsOwnCaptions) {
    TMDIChild& child = OpenText("G0 X1\r\n");
    platform::TPopupMenu* popup = child.View().ContextMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Captions(),
              (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete", "-", "Find Next", "-", "Save", "Print"}));
    auto entry = [](const char* caption) -> QAction* {
        QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return nullptr;
        for (QAction* a : m->actions())
            if (a->text() == caption) return a;
        return nullptr;
    };
    child.Editor().SetCaretPosition(1, 1);
    popup->Popup(child.Control(), 4, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry("Delete") != nullptr; }, 10000));
    EXPECT_FALSE(entry("Delete")->isEnabled());
    EXPECT_TRUE(entry("Print")->isEnabled());
    popup->Close();
    child.Editor().SetSelection(1, 1, 1, 3, false);
    popup->Popup(child.Control(), 4, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry("Delete") != nullptr; }, 10000));
    ASSERT_TRUE(entry("Delete")->isEnabled());
    entry("Delete")->trigger();
    popup->Close();
    EXPECT_EQ(std::string(child.Editor().ParaList().ParaText(1)), " X1");
}

}  // namespace
}  // namespace nv
