// The main window driven offscreen: the command road, start-up with files
// and with "CNCREMOTE", shut-down answered Yes, No and Cancel, companion
// files through the notes page, and the setup dialog's round trip.
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

#include <deque>
#include <map>
#include <tuple>
#include <memory>

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/fields/ui_url.h"
#include "controls/misc/bound_dialog.h"
#include "controls/misc/slider.h"
#include "cam/brevocalc.h"
#include "cam/cam_commands.h"
#include "platform/gui/track_bar.h"
#include "app/edit_search_insert.h"
#include "dialog_keys.h"
#include "main_form_driving.h"
#include "shell/core/workbench_env.h"
#include "workshop/easy_geometry_dlg.h"
#include "workshop/workshop_window.h"
#include "dnc/dnc_commands.h"
#include "dnc/core/tape_code.h"
#include "machine/core/setup_keys.h"
#include "machine/core/setup_store.h"
#include "machine/plotter_setup_form.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/list_dialog.h"
#include "platform/gui/mdi.h"
#include "platform/gui/print_job.h"
#include "platform/gui/static_text.h"
#include "platform/gui/url_opener.h"
#include "platform/base/number_format.h"
#include "platform/gui/qt_internal.h"
#include "platform/serial/socat_pty_pair.h"
#include "plotter/core/operations.h"
#include "plotter/error_dlg.h"
#include "shell/core/html_help.h"
#include "app/login_form.h"
#include "app/ncview.h"
#include "app/notes_editor.h"
#include "platform/base/rich_text.h"
#include "platform/gui/rich_edit.h"
#include "controls/viewer/file_viewer.h"
#include "app/special_open_form.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using platform::DialogAnswers;

using test::App;

struct MainFormTest : ::testing::Test {
    MainFormTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        // The setup store lives as long as the process: an earlier test's
        // machine (its comment characters, say) must not reach this one.
        ZVXSetupDlg().Edit() = TSetupControls{};
        ZVXSetupDlg().SettingsModified = false;
        // The boxes answered in turn (then OK / Cancel), their texts kept.
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            if (answers.empty()) return static_cast<int>(platform::mrCancel);
            int a = answers.front();
            answers.pop_front();
            return a;
        });
        DialogAnswers d;
        d.openFiles = [this](std::vector<std::string>& f) {
            if (opens.empty()) return false;
            f = opens.front();
            opens.pop_front();
            return true;
        };
        d.saveFile = [this](const std::string&, std::string& f) {
            if (saves.empty()) return false;
            f = saves.front();
            saves.pop_front();
            return !f.empty();
        };
        d.input = [this](const std::string& prompt, std::string& v) {
            prompts.push_back(prompt);
            if (inputs.empty()) return false;
            v = inputs.front();
            inputs.pop_front();
            return true;
        };
        d.folder = [this](std::string& f) {
            folderStarts.push_back(f);
            if (folders.empty()) return false;
            f = folders.front();
            folders.pop_front();
            return !f.empty();
        };
        platform::SetDialogAnswersForTesting(d);
        LoginAnswers l;
        l.login = [this](std::string& u, std::string& p) {
            if (logins.empty()) return false;
            u = logins.front().first;
            p = logins.front().second;
            logins.pop_front();
            return true;
        };
        SetLoginAnswersForTesting(l);
        SetSpecialOpenAnswerForTesting([this](std::string& chosen, bool& strip) {
            if (special.empty()) return false;
            chosen = special;
            strip = stripDump;
            return true;
        });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        form = std::make_unique<TMainForm>();
        form->OnClosed = [this] { closed = true; };
    }
    ~MainFormTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetDialogAnswersForTesting({});
        SetLoginAnswersForTesting({});
        SetSpecialOpenAnswerForTesting(nullptr);
        platform::SetMessageHandler({});
        env.reset();
    }
    bool Start(const std::vector<std::string>& params) {
        bool r = form->Start(params);
        // The test folders, as WorkbenchEnv::Create sets them.
        AssetsFolder = env->env.Path() + "/assets/";
        form->Workbench().Assets().Open(AssetsFolder);
        App().ProcessMessages();
        return r;
    }
    std::string File(const std::string& name, const std::string& text) {
        std::string p = env->env.File(name);
        test::WriteFile(p, text);
        return p;
    }
    std::vector<std::string> Captions() {
        std::vector<std::string> c;
        for (TEditorChildView* ch : form->Frame().Children()) c.push_back(ch->Caption());
        return c;
    }
    TMDIChild& Child(size_t i) { return static_cast<TMDIChild&>(*form->Workbench().Windows().at(i)); }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    std::deque<std::vector<std::string>> opens;
    std::deque<std::string> saves;
    std::deque<std::pair<std::string, std::string>> logins;
    bool closed = false;
    std::string special;
    bool stripDump = false;
    std::deque<std::string> inputs;
    std::vector<std::string> prompts;
    std::deque<std::string> folders;  // the folder dialog's answers ("": cancelled)
    std::vector<std::string> folderStarts;
};

TEST_F(MainFormTest, CommandRoadRefusesAndLogsAndNeedsAnEditor) {
    ASSERT_TRUE(Start({}));
    // Every place kept in the menus for a feature's command was taken by its registration.
    EXPECT_EQ(form->Commands().Unfilled(), std::vector<std::string>{});
    env->LogInUserWithRights(1 << urEditFiles);
    EXPECT_TRUE(form->Run("setup.machine"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
    EXPECT_NE(env->Log().find(",Failed Attempt to Change System Settings\r\n"), std::string::npos);
    EXPECT_EQ(env->Log().find("Modify System Settings"), std::string::npos);

    boxes.clear();
    EXPECT_TRUE(form->Run("insert.file"));
    EXPECT_EQ(boxes, std::vector<std::string>{"No File Currently Loaded\r\nSelect File Open/New First"});
    EXPECT_FALSE(form->Run("dnc.remote"));
    // The DNC terminal needs the DNC right.
    EXPECT_TRUE(form->Run("dnc.go"));
    EXPECT_NE(env->Log().find(",Failed Attempt to Start DNC\r\n"), std::string::npos);

    // New through the menu: NONAME1, status panels follow the editor.
    boxes.clear();
    EXPECT_TRUE(form->Run("file.new"));
    App().ProcessMessages();
    EXPECT_EQ(Captions(), std::vector<std::string>{"NONAME1"});
    Child(0).Editor().InsertText("G01 X1\r\nG02 X2");
    App().ProcessMessages();
    form->UpdateStatusPanels();
    EXPECT_EQ(form->Frame().PanelText(1), "Modified");
    EXPECT_EQ(form->Frame().PanelText(2), "Total: 2");
    EXPECT_EQ(form->Frame().PanelText(4), "Bytes: 14");
    EXPECT_EQ(form->Frame().PanelText(5), "Insert");
    EXPECT_NE(env->Log().find(",New File Created\r\n"), std::string::npos);
}

TEST_F(MainFormTest, BarSettingsHideMenusAndToolPages) {
    test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\nBOLDMENU=0\r\nBNEWTOOLBAR=0\r\n");
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(form->Frame().ToolPagesVisible());
    EXPECT_FALSE(form->Frame().ButtonBarVisible());
    EXPECT_FALSE(form->Frame().ItemVisible(form->Menu("&File")));
    EXPECT_FALSE(form->Frame().ItemVisible(form->Menu("&Help")));
    BoldMenu = true;
    NewToolbar = true;
    BoldToolbar = true;
    form->ApplyBarSettings();
    EXPECT_TRUE(form->Frame().ButtonBarVisible());
    EXPECT_TRUE(form->Frame().ToolPagesVisible());
    EXPECT_TRUE(form->Frame().ItemVisible(form->Menu("&File")));
}

// The settings are read first: after a COMMONDIR change the password
// manager guards the program with the new folder's user list and log.
TEST_F(MainFormTest, ThePasswordManagerUsesTheCommonFolderOfTheSettings) {
    const std::string moved = env->env.File("moved") + "/";
    ASSERT_TRUE(platform::ForceDirectories(moved));
    test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\nCOMMONDIR=" + moved + "\r\n");
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(PwordForm().UserListFileName(), moved + "ZVXPWL.INI");
    EXPECT_EQ(PwordForm().LogFileName(), moved + "ZVXDNC.LOG");
}

// A new window is active with its editor taking the keys; lines typed at its
// end stay in sight; an emptied program can be saved; once the last window
// closes the status bar and the save commands show no program.
TEST_F(MainFormTest, NewWindowsTakeTheKeysKeepTypedLinesInSightAndTheLastCloseClearsTheBar) {
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(form->Run("file.new"));
    ASSERT_TRUE(form->Run("file.new"));
    App().ProcessMessages();
    TMDIChild& second = Child(1);
    EXPECT_EQ(form->Frame().ActiveChild(), &second.View());
    EXPECT_EQ(form->Workbench().ActiveWindow(), &second);
    EXPECT_TRUE(second.Control().Focused());
    for (int i = 0; i < 5; ++i) {
        second.Editor().InsertText("N" + std::to_string(i) + "\r\n");
        App().ProcessMessages();
        EXPECT_EQ(second.Editor().TopLine(), 1) << i;
    }
    second.Editor().SelectAll(true);
    second.Editor().DeleteSelection();
    form->UpdateCommandStates("&File");
    EXPECT_TRUE(form->Frame().ItemEnabled(form->Item("file.save")));
    EXPECT_TRUE(form->Frame().ItemEnabled(form->Item("file.save_as")));
    answers = {platform::mrNo};
    ASSERT_TRUE(form->Run("file.close_all"));
    App().ProcessMessages();
    ASSERT_TRUE(Captions().empty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(form->Frame().PanelText(i), "") << i;
    EXPECT_FALSE(form->Frame().ItemEnabled(form->Item("file.save")));
    EXPECT_FALSE(form->Frame().ItemEnabled(form->Item("file.save_as")));
}

// At 1024 pixels wide the window keeps its status panels inside it and
// every button of every tool page and of the classic bar within reach: a row
// wider than the window scrolls.
TEST_F(MainFormTest, AtTheWidthOfASmallScreenEveryPanelAndToolButtonIsReachable) {
    ASSERT_TRUE(Start({}));
    form->Frame().SetButtonBarVisible(true);
    QWidget* main = platform::WidgetOf(form->Frame().Frame());
    App().ProcessMessages();
    EXPECT_LE(main->minimumSizeHint().width(), 1024);
    main->resize(1024, 768);
    App().ProcessMessages();
    ASSERT_EQ(main->width(), 1024);
    auto inside = [main](QWidget* w) {
        return main->rect().contains(QRect(w->mapTo(main, QPoint(0, 0)), w->size()));
    };
    auto* status = main->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    int panels = 0;
    for (QLabel* l : status->findChildren<QLabel*>()) {
        if (!l->objectName().startsWith("nvPanel")) continue;
        ++panels;
        EXPECT_TRUE(l->isVisible() && inside(l)) << l->objectName().toStdString();
    }
    EXPECT_EQ(panels, 6);
    // A button is reachable when, scrolled to, it lies whole in its row's
    // visible part and in the window; a row wider than its bar shows the
    // scroll bar that gets there.
    auto reachable = [&](QToolButton* b) {
        QScrollArea* row = nullptr;
        for (QWidget* p = b->parentWidget(); p && !row; p = p->parentWidget()) row = qobject_cast<QScrollArea*>(p);
        if (row && row->widget()->width() > row->viewport()->width()) {
            QScrollBar* bar = row->horizontalScrollBar();
            if (!bar->isVisible() || !inside(bar)) return false;
        }
        if (row) row->ensureWidgetVisible(b, 0, 0);
        App().ProcessMessages();
        QWidget* view = row ? row->viewport() : b->parentWidget();
        const QRect inView(b->mapTo(view, QPoint(0, 0)), b->size());
        return b->isVisible() && view->rect().contains(inView) && inside(b);
    };
    auto* tabs = main->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        App().ProcessMessages();
        int buttons = 0;
        for (QToolButton* b : tabs->widget(i)->findChildren<QToolButton*>()) {
            if (b->isHidden()) continue;
            ++buttons;
            EXPECT_TRUE(reachable(b)) << tabs->tabText(i).toStdString() << ": " << b->text().toStdString();
        }
        EXPECT_GT(buttons, 0) << tabs->tabText(i).toStdString();
    }
    int barButtons = 0;
    for (QToolButton* b : main->findChildren<QToolButton*>()) {
        if (b->isHidden() || tabs->isAncestorOf(b) || status->isAncestorOf(b)) continue;
        ++barButtons;
        EXPECT_TRUE(reachable(b)) << "bar: " << b->text().toStdString();
    }
    EXPECT_GT(barButtons, 10);
}

// The tool pages' buttons as the window shows them: a page's row by its
// tab's caption, and one of its buttons by caption.
struct ToolPages {
    QTabWidget* tabs = nullptr;
    explicit ToolPages(TMainForm& form)
        : tabs(platform::WidgetOf(form.Frame().Frame())->findChild<QTabWidget*>()) {}
    QWidget* Page(const std::string& caption) const {
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->tabText(i).toStdString() == caption) return tabs->widget(i);
        return nullptr;
    }
    // Captions (or hints) of the buttons shown, in the row's order.
    std::vector<std::string> Shown(const std::string& page, bool hints = false) const {
        std::vector<std::string> out;
        if (QWidget* w = Page(page))
            for (QToolButton* b : w->findChildren<QToolButton*>())
                if (!b->isHidden()) out.push_back((hints ? b->toolTip() : b->text()).toStdString());
        return out;
    }
    QToolButton* Button(const std::string& page, const std::string& caption) const {
        if (QWidget* w = Page(page))
            for (QToolButton* b : w->findChildren<QToolButton*>())
                if (b->text().toStdString() == caption) return b;
        return nullptr;
    }
    // A press of the user: nothing when the button is disabled.
    void Press(const std::string& page, const std::string& caption) const {
        QToolButton* b = Button(page, caption);
        ASSERT_NE(b, nullptr) << page << ": " << caption;
        b->click();
        App().ProcessMessages();
    }
};

TEST_F(MainFormTest, EveryToolPageAndTheClassicBarCarryTheirButtonsInOrder) {
    ASSERT_TRUE(Start({}));
    ToolPages t(*form);
    ASSERT_NE(t.tabs, nullptr);
    using V = std::vector<std::string>;
    const std::pair<const char*, V> pages[] = {
        {"File Commands", {"New", "Open", "Save", "Save As", "Close", "Print Setup", "Exit"}},
        {"Edit/Search/Insert",
         {"Undo",  "Cut",    "Copy",       "Paste",       "Redo",  "Delete",  "Select All", "Notes",     "Find",
          "A->B ", "Find Next", "T",       "S",           "F",     "C",       "J",          "B",         "#",
          "Top",   "Bottom", "Expression", "Insert File", "Macro", "Comment", "Date/Time",  "Character", "Exit"}},
        {"Calculators",
         {"Calculator", "Brevo-Calc", "Triangle", "Speed/Feed", "G76", "Mill Facing", "Thread Mill", "Basic Motion",
          "Drilling", "Ingraver", "Circ. Pocket", "Rect. Pocket", "Lathe Facing", "Workshop", "Grooving", "Exit"}},
        {"NC Utilities",
         {"Arithmetic", "Spaces", "Begin/End", "Compare", "Override", "Cleanup", "Splitter", "Information", "Columns",
          "Reformat", "Sequence", "Transform", "Swap", "B-Macro", "Exit"}},
        {"Plotting",
         {"Print", "Copy", "Zoom", "Extents", "Options", "Cycle Time", "Operations", "Previous", "Readout", "Fixture",
          "Clear", "3D Setup", "Run", "Run to End", "Single Block", "Pause", "Rewind", "Exit"}},
        {"Setup", {"Properties", "Machine/DNC Setup", "Password Manager", "Plotter Setup", "Exit"}},
    };
    ASSERT_EQ(t.tabs->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.tabs->tabText(i).toStdString(), pages[i].first);
        EXPECT_EQ(t.Shown(pages[i].first), pages[i].second) << pages[i].first;
    }
    EXPECT_EQ(t.Shown("Calculators", true),
              (V{"Windows Calculator", "Brevo Calculator", "Triangle Solver", "Speed Feed Calculator", "G76 Threading",
                 "Mill Facing", "Thread Milling", "Insert Basic Motion", "Drilling Patterns", "Ingraver",
                 "Circular Pocket / Hole Bore", "Rectangle/Slot Pocket", "Lathe Facing", "Geometry Workshop",
                 "Lathe Grooving", "Exit Norvane"}));
    // These page buttons stand for items their menus do not show.
    EXPECT_FALSE(form->Frame().ItemVisible(form->Item("insert.date_time")));
    EXPECT_FALSE(form->Frame().ItemVisible(form->Item("file.print_setup")));
    // The "Plotting" page's run-speed slider, its caption, value and unit.
    V labels;
    for (QLabel* l : t.Page("Plotting")->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    auto speed = std::find(labels.begin(), labels.end(), "Speed");
    EXPECT_EQ(V(speed, labels.end()), (V{"Speed", "100", "%"}));
    TUiSlider* slider = form->Frame().RunSpeedSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(std::make_tuple(slider->Min(), slider->Max(), slider->Step(), slider->Position()),
              std::make_tuple(1.0, 100.0, 1.0, 100.0));
    // The classic bar in its order; the remote button is there but hidden.
    QWidget* main = platform::WidgetOf(form->Frame().Frame());
    auto* status = main->findChild<QStatusBar*>();
    V bar;
    QToolButton* remote = nullptr;
    for (QToolButton* b : main->findChildren<QToolButton*>()) {
        if (b->text().isEmpty() || t.tabs->isAncestorOf(b) || status->isAncestorOf(b)) continue;
        bar.push_back(b->text().toStdString());
        if (b->text() == "Start REMOTE DNC") remote = b;
    }
    EXPECT_EQ(bar, (V{"Open", "Save", "Cut", "Copy", "Paste", "Exit", "Print File", "Start DNC", "Machine Settings",
                      "Start REMOTE DNC", "Undo", "Redo"}));
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isHidden());
}

// Each calculator button shows its own wizard (the desktop calculator and
// the workshop, which open windows of their own, are left out).
TEST_F(MainFormTest, TheCalculatorButtonsShowTheirDialogs) {
    ASSERT_TRUE(Start({}));
    ToolPages t(*form);
    std::vector<std::string> shown;
    TBoundDialog::SetShownHookForTesting([&shown](TBoundDialog& d) {
        shown.push_back(d.Caption());
        d.Close(platform::mrCancel);
    });
    const std::pair<const char*, const char*> cases[] = {
        {"Triangle", "Triangle Solutions"},
        {"Speed/Feed", "Speed & Feed Calculator"},
        {"G76", "Thread Cycle Insert/Update"},
        {"Mill Facing", "Mill Facing"},
        {"Thread Mill", "Thread Milling"},
        {"Basic Motion", "Insert Basic Motion Codes"},
        {"Drilling", "Drilling Patterns"},
        {"Ingraver", "Ingraver"},
        {"Circ. Pocket", "Circular Pocketing / Hole Bore"},
        {"Rect. Pocket", "Rectangle Pocketing"},
        {"Lathe Facing", "Lathe Facing"},
        {"Grooving", "Lathe Grooving"},
    };
    for (const auto& [button, caption] : cases) {
        shown.clear();
        t.Press("Calculators", button);
        EXPECT_EQ(shown, std::vector<std::string>{caption}) << button;
    }
    EXPECT_EQ(MainBrevocalcForm(), nullptr);
    t.Press("Calculators", "Brevo-Calc");
    ASSERT_NE(MainBrevocalcForm(), nullptr);
    EXPECT_TRUE(MainBrevocalcForm()->Visible());
    EXPECT_TRUE(Captions().empty());  // cancelled: no results window
}

// The editing, searching, inserting, utility and setup buttons run the
// commands of their menus on the active program.
TEST_F(MainFormTest, ThePageButtonsRunTheirMenuCommands) {
    ASSERT_TRUE(Start({}));
    opens = {{File("PAGES.NC", "G0 X0\r\nT1 M6\r\nG0 X1 Y2\r\nT2 M6\r\n")}};
    form->Run("file.open");
    App().ProcessMessages();
    TUiCustomTextFileEditor& e = form->Workbench().ActiveWindow()->Editor();
    ToolPages t(*form);
    EXPECT_TRUE(t.Button("Edit/Search/Insert", "T")->isEnabled());
    // "T" twice: the second tool line (past line 1, whose selection the
    // editor check would collapse).
    t.Press("Edit/Search/Insert", "T");
    t.Press("Edit/Search/Insert", "T");
    int col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), 4);
    // Date/Time, not as a comment, at the start of the bottom line.
    t.Press("Edit/Search/Insert", "Top");
    EXPECT_EQ(e.GetCaretPosition(col), 1);
    answers = {platform::mrNo};
    t.Press("Edit/Search/Insert", "Date/Time");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Insert as a Comment");
    EXPECT_EQ(std::string(e.ParaList().ParaText(1)).rfind("G0 X0"), DateTimeText().size());
    // A utility: its dialog, then the utility on the program.
    t.Press("Edit/Search/Insert", "Undo");
    std::vector<std::string> shown;
    TBoundDialog::SetShownHookForTesting([&shown](TBoundDialog& d) {
        shown.push_back(d.Caption());
        d.Close(d.Caption() == "Add / Remove Spaces" ? platform::mrOk : platform::mrCancel);
    });
    t.Press("NC Utilities", "Spaces");
    EXPECT_EQ(test::ParaTexts(e), "G0X0|T1M6|G0X1Y2|T2M6||");
    t.Press("NC Utilities", "Information");
    t.Press("Setup", "Properties");
    t.Press("Setup", "Password Manager");
    EXPECT_EQ(shown, (std::vector<std::string>{"Add / Remove Spaces", "NC-File Information",
                                               std::string(EditionName) + " 2020 Properties",
                                               "Norvane Password Manager"}));
    // Print Setup: the system printer's orientation, kept for printing.
    const uint16_t orient = PrintSysOrient;
    PrintSysOrient = 0;
    TBoundDialog::SetShownHookForTesting([&shown](TBoundDialog& d) {
        shown.push_back(d.Caption());
        d.ClickButton(d.FindControl("Landscape"));
        d.Close(platform::mrOk);
    });
    t.Press("File Commands", "Print Setup");
    EXPECT_EQ(shown.back(), "Default Printer Setup");
    EXPECT_EQ(PrintSysOrient, 1);
    PrintSysOrient = orient;
    TBoundDialog::SetShownHookForTesting(nullptr);
    // Select All and Delete empty the program.
    t.Press("Edit/Search/Insert", "Select All");
    EXPECT_TRUE(e.HasSelection());
    t.Press("Edit/Search/Insert", "Delete");
    EXPECT_EQ(e.TextLength(), 0);
}

// The "Plotting" page's slider sets the active editor's plotter speed and
// shows the speed of whichever editor becomes active; showing a speed never
// sets one.
TEST_F(MainFormTest, TheRunSpeedSliderSetsAndFollowsTheActiveEditorsPlotter) {
    ASSERT_TRUE(Start({}));
    opens = {{File("SPEEDA.NC", "G0 X1\r\n"), File("SPEEDB.NC", "G0 X2\r\n")}};
    form->Run("file.open");
    App().ProcessMessages();
    ASSERT_EQ(form->Workbench().Windows().size(), 2u);
    TMDIChild& a = Child(0);
    TMDIChild& b = Child(1);
    auto activate = [&](TMDIChild& c) {
        c.BringToFront();
        App().ProcessMessages();
        ASSERT_EQ(form->Workbench().ActiveWindow(), &c);
    };
    TUiSlider& slider = *form->Frame().RunSpeedSlider();
    activate(b);
    b.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    TPlotWindow& plot = b.Plotter();
    slider.SetPosition(40.4);
    EXPECT_EQ(plot.View().State().GetRunSpeed(), 40);
    EXPECT_EQ(plot.SpeedSlider()->Position(), 40);
    EXPECT_EQ(form->Frame().RunSpeedText(), "40");
    // An editor without a plotter yet: shown at full speed; a speed set
    // then is the one its plotter starts with.
    activate(a);
    EXPECT_EQ(slider.Position(), 100);
    EXPECT_EQ(form->Frame().RunSpeedText(), "100");
    EXPECT_EQ(plot.View().State().GetRunSpeed(), 40);
    slider.SetPosition(25);
    a.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    EXPECT_EQ(a.Plotter().View().State().GetRunSpeed(), 25);
    activate(b);
    EXPECT_EQ(slider.Position(), 40);
    EXPECT_EQ(form->Frame().RunSpeedText(), "40");
    // The plotter's own slider moves the main window's along.
    plot.SpeedSlider()->Move(70);
    App().ProcessMessages();
    EXPECT_EQ(slider.Position(), 70);
    EXPECT_EQ(form->Frame().RunSpeedText(), "70");
    // A speed the slider cannot show (0: full speed) is shown as full
    // speed and stays 0, here and after switching windows.
    plot.SetRunSpeed(0);
    EXPECT_EQ(slider.Position(), 100);
    activate(a);
    activate(b);
    EXPECT_EQ(plot.View().State().GetRunSpeed(), 0);
    EXPECT_EQ(a.Plotter().View().State().GetRunSpeed(), 25);
}

// Three windows tiled side by side keep their mode captions whole.
TEST_F(MainFormTest, TiledWindowsKeepTheirModeCaptionsWhole) {
    ASSERT_TRUE(Start({}));
    QWidget* main = platform::WidgetOf(form->Frame().Frame());
    main->resize(1280, 860);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(form->Run("file.new"));
    ASSERT_TRUE(form->Run("window.tile_vertical"));
    App().ProcessMessages();
    int buttons = 0;
    for (QRadioButton* b : main->findChildren<QRadioButton*>()) {
        if (!b->isVisible()) continue;
        ++buttons;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    EXPECT_GE(buttons, 12);  // Edit, Plot, DNC and Notes in each
}

TEST_F(MainFormTest, StartUpWithFilesAndWithTheRemoteKeyword) {
    std::string a = File("A.NC", "G01 X1\r\n");
    ASSERT_TRUE(Start({a, env->env.File("none.nc"), a}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{a, a}));
    EXPECT_EQ(Child(1).Editor().GetPrintableLine(1), "G01 X1");
    form->Frame().Close();
    App().ProcessMessages();
    EXPECT_TRUE(closed);
    form->Destroy();

    closed = false;
    form = std::make_unique<TMainForm>();
    form->OnClosed = [this] { closed = true; };
    EXPECT_FALSE(Start({"CNCREMOTE", "Lathe"}));
    EXPECT_EQ(CurrentMachine, "Lathe");
    // The remote run's terminal was shown minimised.
    ASSERT_NE(MainDncTerminal(), nullptr);
    EXPECT_EQ(MainDncTerminal()->WindowState(), platform::TWindowState::wsMinimized);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(MainFormTest, ShutDownAnsweredNoCancelThenYesNo) {
    ASSERT_TRUE(Start({}));
    std::string a = File("A.NC", "A\r\n");
    opens = {{a}};
    form->Run("file.open");
    form->Run("file.new");
    form->Run("file.new");
    App().ProcessMessages();
    ASSERT_EQ(Captions().size(), 3u);
    for (size_t i = 0; i < 3; ++i) Child(i).Editor().InsertText("N10 G01\r\n");

    std::string settingsBefore = test::ReadFile(MainIniPath);
    answers = {platform::mrNo, platform::mrCancel};
    form->Frame().Close();
    App().ProcessMessages();
    EXPECT_FALSE(closed);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Captions().size(), 3u);
    EXPECT_EQ(test::ReadFile(MainIniPath), settingsBefore);  // GENERAL not written

    boxes.clear();
    std::string saved = env->env.File("SAVED.NC");
    saves = {saved};
    answers = {platform::mrNo, platform::mrYes, platform::mrNo};
    form->Frame().Close();
    App().ProcessMessages();
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(test::ReadFile(saved), "N10 G01\r\n");
    EXPECT_EQ(test::ReadFile(a), "A\r\n");  // answered No
    EXPECT_NE(test::ReadFile(MainIniPath), settingsBefore);
    EXPECT_FALSE(platform::IniFile(MainIniPath).SectionExists("MRU"));  // written last, at destruction
    form->Destroy();
    platform::IniFile ini(MainIniPath);
    EXPECT_EQ(ini.ReadString("MRU", "0", ""), saved);
    EXPECT_EQ(ini.ReadString("MRU", "1", ""), a);
}

TEST_F(MainFormTest, NotesPageIsSavedWithTheProgramAndReopenedFromTheRecentList) {
    ASSERT_TRUE(Start({}));
    std::string part = File("PART1.TAP", "G01 X1\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    c.SetMode(TEditorWindowMode::ewmNotes);
    c.View().Notes().SetPlainText("Fixture B, jaws 2");
    c.View().Notes().SetModified(true);
    form->Run("file.close");
    App().ProcessMessages();
    EXPECT_TRUE(Captions().empty());
    std::string folder;
    ASSERT_TRUE(form->Workbench().Assets().FindFolder(part, folder));
    std::string rtf = test::ReadFile(TAssetmgr::CompanionFile(folder, part, ".RTF"));
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(platform::IniFile(TAssetmgr::CompanionFile(folder, part, ".INI"))
                  .ReadString("CHILDWINDOWSETTINGS", "MODE", ""),
              "3");

    int recent = form->Item(RecentCommandId(1));
    ASSERT_NE(recent, 0);
    EXPECT_EQ(form->Frame().ItemCaption(recent), RecentMenuCaption(1, part));
    EXPECT_TRUE(form->Frame().ItemVisible(recent));
    EXPECT_TRUE(form->Frame().TriggerItem(recent));
    App().ProcessMessages();
    ASSERT_EQ(Captions(), std::vector<std::string>{part});
    EXPECT_EQ(Child(0).View().Notes().PlainText(), "Fixture B, jaws 2");
    EXPECT_EQ(Child(0).View().PaneTitle(), "PART1.RTF - " + platform::ApplicationTitle());
    Child(0).View().Notes().SetPlainText("Fixture C");
    EXPECT_EQ(Child(0).View().PaneTitle(), "PART1.RTF - " + platform::ApplicationTitle() + "    Modified");
    EXPECT_EQ(Child(0).View().Mode(), TEditorWindowMode::ewmNotes);
}

TEST_F(MainFormTest, SpecialOpenStripsAMachineDumpAndThePrintedReportLandsInTheResults) {
    ASSERT_TRUE(Start({}));
    std::string dump(1026, 'H');
    dump += "%\r\nO0001\r\nG01 X1\r\n%\r\nEND";
    special = File("MAZAK.DAT", dump);
    stripDump = true;
    EXPECT_TRUE(form->Run("file.special_open"));
    App().ProcessMessages();
    ASSERT_EQ(Captions(), std::vector<std::string>{"NONAME1"});
    EXPECT_EQ(Child(0).Editor().GetPrintableLine(2), "O0001");

    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n");
    CurrentMachine = "Haas";
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Print"));
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    App().ProcessMessages();
    ASSERT_EQ(Captions(), (std::vector<std::string>{"NONAME1", "Norvane Results"}));
    EXPECT_EQ(Child(1).Editor().GetPrintableLine(1), "****** Settings for Machine [Haas] *******");
    // A report is no program: no NC colouring; generator output is.
    EXPECT_FALSE(Child(1).NcSyntax());
    EXPECT_TRUE(Child(0).NcSyntax());
    platform::SetClipboardText("G01 X1");
    form->Workbench().PasteIntoResults();
    EXPECT_TRUE(Child(1).NcSyntax());
}

TEST_F(MainFormTest, PasswordManagerInsertsAndDeletesUsers) {
    ASSERT_TRUE(Start({}));
    env->LogInUserWithRights(0xFF);
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("User &Name"), "setter");
        d.SetControlText(d.FindControl("&Password"), "setterpw");
        d.ClickButton(d.FindControl("&Insert"));
        d.SetControlText(d.FindControl("User &Name"), "setter");
        d.ClickButton(d.FindControl("&Insert"));  // a duplicate
        d.Close(platform::mrOk);
    });
    EXPECT_TRUE(form->Run("setup.passwords"));
    std::vector<std::string> names = PwordForm().UserNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "setter"), names.end());
    EXPECT_EQ(boxes, std::vector<std::string>{"A record with that name already exists"});
    EXPECT_NE(env->Log().find(",Modify Passwords\r\n"), std::string::npos);
    TUserInfo info;
    ASSERT_TRUE(PwordForm().GetUser("setter", info));
    EXPECT_TRUE(info.HasPassword);
    EXPECT_EQ(info.Level & 0x3F, 0x3F);

    // A user without right 3 never sees the manager.
    ASSERT_TRUE(PwordForm().InsertUser("clerk", "clerkpw", 1 << urEditFiles));
    PwordForm().LogOff();
    ASSERT_TRUE(PwordForm().Login([](std::string& u, std::string& p) {
        u = "clerk";
        p = "clerkpw";
        return true;
    }));
    boxes.clear();
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
    EXPECT_TRUE(form->Run("setup.passwords"));
    EXPECT_NE(env->Log().find(",Failed Attempt to Change Passwords\r\n"), std::string::npos);
    EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
}

TEST_F(MainFormTest, LongProgramEditUndoSaveCloseAndReopenFromTheRecentList) {
    ASSERT_TRUE(Start({}));
    std::string text;
    for (int i = 1; i <= 100000; ++i) text += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".\r\n";
    std::string path = File("LONG.NC", text);
    opens = {{path}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    TUiCustomTextFileEditor& e = c.Editor();
    EXPECT_EQ(e.GetPrintableLine(100000), "N1000000 G01 X100000.");
    e.SetCaretPosition(50000, 1);
    for (char ch : std::string("(CHECK) ")) e.ProcessCommand(kEditorTypeChar, ch);
    EXPECT_EQ(e.GetPrintableLine(50000), "(CHECK) N500000 G01 X50000.");
    e.Undo();
    EXPECT_EQ(e.GetPrintableLine(50000), "N500000 G01 X50000.");
    e.Redo();
    EXPECT_TRUE(form->Run("file.save"));
    std::string saved = test::ReadFile(path);
    EXPECT_EQ(saved.size(), text.size() + 8);
    EXPECT_NE(saved.find("\r\n(CHECK) N500000 G01 X50000.\r\n"), std::string::npos);
    EXPECT_TRUE(form->Run("file.close"));  // saved: no question
    App().ProcessMessages();
    EXPECT_TRUE(Captions().empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->Run(RecentCommandId(1)));
    App().ProcessMessages();
    ASSERT_EQ(Captions(), std::vector<std::string>{path});
    // The window's own close button asks too; No closes it.
    Child(0).Editor().InsertText("X");
    answers = {platform::mrCancel};
    Child(0).View().RequestClose();
    App().ProcessMessages();
    EXPECT_EQ(Captions(), std::vector<std::string>{path});
    answers = {platform::mrNo};
    Child(0).View().RequestClose();
    App().ProcessMessages();
    EXPECT_TRUE(Captions().empty());
    boxes.clear();
    form->Run(RecentCommandId(1));
    App().ProcessMessages();
    // A file that cannot be read leaves no window behind and the active one in place.
    opens = {{env->env.File("missing.nc")}};
    form->Run("file.open");
    App().ProcessMessages();
    EXPECT_EQ(Captions(), std::vector<std::string>{path});
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(form->Workbench().ActiveWindow(), &Child(0));
    EXPECT_EQ(form->Workbench().RecentFiles()[0], path);
    EXPECT_EQ(Child(0).Editor().GetPrintableLine(50000), "(CHECK) N500000 G01 X50000.");
}

TEST_F(MainFormTest, SetupDialogAddsRenamesAndDeletesMachines) {
    test::WriteFile(MachinesIniPath,
                    "[MACHINE NAMES]\r\nNUMBER=2\r\nMACHINE1=Haas\r\nMACHINE2=Okuma\r\n"
                    "[Haas]\r\nCMTSTART=(\r\nPVI1=1\r\nPVS3=G81\r\nM1N=DRILL\r\n");
    ASSERT_TRUE(Start({}));
    CurrentMachine = "Haas";
    inputs = {"OKUMA", "Haas 2", "Mill 3"};
    answers = {platform::mrOk, platform::mrYes};  // the refusal, the delete question
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Rename"));  // "OKUMA": refused, it exists in other letters
        d.ClickButton(d.FindControl("&Rename"));  // "Haas 2"
        d.ClickButton(d.FindControl("&Add"));     // "Mill 3"
        d.ClickButton(d.FindControl("&Delete"));  // the new machine, asked
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    EXPECT_EQ(prompts, (std::vector<std::string>{"Enter New Machine Name", "Enter New Machine Name",
                                                 "Enter a New Machine Name"}));
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "That Machine Already Exists");
    EXPECT_EQ(boxes[1], "Delete Current Machine ?");
    platform::IniFile ini(MachinesIniPath);
    EXPECT_FALSE(ini.SectionExists("Haas"));
    EXPECT_EQ(ini.ReadString("Haas 2", "PVI1", ""), "1");  // the parameter table and macros follow
    EXPECT_EQ(ini.ReadString("Haas 2", "PVS3", ""), "G81");
    EXPECT_EQ(ini.ReadString("Haas 2", "M1N", ""), "DRILL");
    EXPECT_FALSE(ini.SectionExists("Mill 3"));
    std::vector<std::string> names = form->Workbench().MachineNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Haas 2", "Okuma"}));
}

TEST_F(MainFormTest, SetupBackupAndRestoreCopyTheCommonFolderThroughTheFolderBrowser) {
    ASSERT_TRUE(Start({}));
    const std::string note = CommonFolder + "NOTE.TXT";
    test::WriteFile(note, "ours");
    test::TempDir backup;
    folders = {backup.Path() + "/", "", backup.Path()};
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("<-&Backup"));
        d.ClickButton(d.FindControl("->&Restore"));  // cancelled: nothing happens
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(test::ReadFile(backup.File("NOTE.TXT")), "ours");
    EXPECT_EQ(folderStarts.size(), 2u);

    // A restore replaces the common folder's file with the backup's.
    test::WriteFile(backup.File("NOTE.TXT"), "backed up");
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("->&Restore"));
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(test::ReadFile(note), "backed up");
    EXPECT_TRUE(folders.empty());
}

// The first machine of a fresh install shows the defaults it is stored
// with: no list of the line's settings is blank.
TEST_F(MainFormTest, TheFirstMachineAddedShowsTheDefaultsItIsStoredWith) {
    test::WriteFile(MachinesIniPath, "");
    ASSERT_TRUE(Start({}));
    CurrentMachine.clear();
    inputs = {"Mazak"};
    std::map<std::string, std::string> shown;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Add"));
        for (const char* label : {"Baud", "Bits", "Parity", "Stop Bits", "<CR> In", "<LF> Out", "Protocol",
                                  "Device Type", "Code"})
            shown[label] = d.ControlText(d.FindControl(label));
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    EXPECT_EQ(CurrentMachine, "Mazak");
    for (const auto& [label, text] : shown) EXPECT_FALSE(text.empty()) << label;
    EXPECT_EQ(shown["Baud"], "4800");
    EXPECT_EQ(shown["Code"], "ASCII");  // TCODE 2, the plain text
    platform::IniFile ini(MachinesIniPath);
    EXPECT_EQ(ini.ReadString("Mazak", "BAUD", ""), "4800");
    EXPECT_EQ(ini.ReadString("Mazak", "TCODE", ""), "2");
}

// A new install: the first OK of the setup makes the default folders the
// program chose itself without asking, and the window that was open before
// the first machine existed lists and selects it.
TEST_F(MainFormTest, AFreshInstallAsksNothingItCanAnswerItself) {
    test::WriteFile(MachinesIniPath, "");
    ASSERT_TRUE(Start({}));
    CurrentMachine.clear();
    ASSERT_TRUE(form->Run("file.new"));
    App().ProcessMessages();
    EXPECT_EQ(Child(0).View().MachineText(), "");
    const std::string kovad = DefaultMachineFolder();
    ASSERT_FALSE(platform::DirectoryExists(kovad));
    inputs = {"Mazak"};
    answers = {platform::mrNo, platform::mrNo, platform::mrNo};  // any question is refused
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Add"));
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_TRUE(platform::DirectoryExists(kovad));
    EXPECT_EQ(Child(0).MachineName(), "Mazak");
    EXPECT_EQ(Child(0).View().MachineText(), "Mazak");
}

TEST_F(MainFormTest, SetupDialogRoundTripOfOneMachine) {
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=2\r\nMACHINE1=Haas\r\nMACHINE2=Okuma\r\n");
    ASSERT_TRUE(Start({}));
    CurrentMachine = "Haas";
    ZVXSetupDlg().LoadMachineSettings("Haas");
    ASSERT_TRUE(ZVXSetupDlg().SaveMachineSettings("Haas"));
    std::vector<std::string> before = platform::IniFile(MachinesIniPath).ReadSectionValues("Haas");

    // OK with two edits: exactly those keys change.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Comment Start"), "[");
        d.SetControlText(d.FindControl("Description"), "Round trip");
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    std::vector<std::string> after = platform::IniFile(MachinesIniPath).ReadSectionValues("Haas");
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(after[i]);
    EXPECT_EQ(changed, (std::vector<std::string>{"DESCRIPTION=Round trip", "CMTSTART=["}));
    EXPECT_EQ(ZVXSetupDlg().Controls().CmtStart, "[");

    // The Code list names what each choice sends: "ISO" even parity, "ASCII" plain text.
    for (const auto& [name, tcode, percent] : {std::tuple{"ISO", 1, '\xA5'}, std::tuple{"ASCII", 2, '%'}}) {
        SCOPED_TRACE(name);
        TBoundDialog::SetShownHookForTesting([name](TBoundDialog& d) {
            d.SetControlText(d.FindControl("Code"), name);
            d.Close(platform::mrOk);
        });
        form->Run("setup.machine");
        EXPECT_EQ(ZVXSetupDlg().Controls().Tapecode, tcode);
        EXPECT_EQ(platform::IniFile(MachinesIniPath).ReadString("Haas", "TCODE", ""), std::to_string(tcode));
        EXPECT_EQ(EncodeLine("%", ZVXSetupDlg().Controls().Tapecode), std::string(1, percent));
    }

    // Cancel drops the edit for every reader.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Comment Start"), "{");
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(ZVXSetupDlg().Controls().CmtStart, "[");

    // Choosing another machine with unsaved edits asks first.
    boxes.clear();
    answers = {platform::mrNo};
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Comment Start"), "<");
        d.SetControlText(d.FindControl("Machine Name"), "Okuma");
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(boxes, std::vector<std::string>{"Save Current Machine Settings?"});
    EXPECT_EQ(CurrentMachine, "Haas");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(RichEdit, KeepsRunsFormatsAndSizesBothWays) {
    App();
    platform::RichTextDocument doc;
    platform::RichTextParagraph p1;
    p1.runs = {{"Clamp ", false, false, false, 20}, {"here", true, false, false, 20},
               {" and", false, true, true, 28}};
    platform::RichTextParagraph p2;
    p2.runs = {{"Tool 3", false, false, false, 20}};
    doc.paragraphs = {p1, p2, platform::RichTextParagraph{}};
    doc.Normalize();
    platform::TRichEdit box(nullptr, nullptr);
    box.SetDocument(doc);
    EXPECT_FALSE(box.Modified());
    EXPECT_EQ(box.Document(), doc);
    EXPECT_EQ(box.PlainText(), "Clamp here and\nTool 3\n");
    platform::RichTextDocument back;
    ASSERT_TRUE(back.FromRtf(box.Document().ToRtf()));
    EXPECT_EQ(back, doc);
}

// Jump to Tool lists the T lines of a 100,000-line program in one pass,
// skipping comments and line comments, and moves the caret to the choice;
// "Copy As New File" copies the tool's part into a new window.
TEST_F(MainFormTest, JumpToToolListsToolLinesAndMovesTheCaret) {
    ASSERT_TRUE(Start({}));
    std::string text = "%\r\nO1000\r\n";
    for (int t = 1; t <= 100; ++t) {
        text += "(T" + std::to_string(t) + " DRILL)\r\n<T" + std::to_string(t) + " HINT\r\n";
        text += "T" + std::to_string(t) + " M06\r\n";
        for (int i = 0; i < 997; ++i) text += "G01 X" + std::to_string(i) + ".\r\n";
    }
    const std::string last = "M30 (" + std::string(120, 'E') + ")";  // longer than 80 columns
    text += last;
    opens = {{File("TOOLS.NC", text)}};
    form->Run("file.open");
    App().ProcessMessages();
    TUiCustomTextFileEditor& e = Child(0).Editor();
    ASSERT_GE(e.LineCount(), 100000);

    int count = 0;
    std::string caption, third;
    platform::TListDialog::SetShownHookForTesting([&](platform::TListDialog& d) {
        caption = d.Caption();
        count = d.Count();
        third = d.Item(2);
        EXPECT_FALSE(d.OkEnabled());  // nothing chosen yet
        d.SetItemIndex(2);
        d.ClickHelp();
        if (d.OkEnabled())
            d.ClickOk();
        else
            d.ClickCancel();  // never left open
    });
    ClearHelpRequests();
    EXPECT_TRUE(form->Run("search.jump_tool"));
    EXPECT_EQ(caption, "Jump to Tool");
    EXPECT_EQ(count, 100);
    EXPECT_EQ(third, "T3 M06");
    int col = 0;
    EXPECT_EQ(e.GetCaretPosition(col), 2 + 2 * 1000 + 3);
    EXPECT_EQ(col, 1);
    EXPECT_NE(LastHelpRequest().Address.find(" ::/Jump_To_Tool.html"), std::string::npos);

    // The last tool's part, copied into a new window, runs to the last line
    // whole, and the clipboard keeps what the user had put there.
    platform::SetClipboardText("the user's");
    platform::TListDialog::SetShownHookForTesting([&](platform::TListDialog& d) {
        d.SetChecked(true);
        if (d.Count() == 100)
            d.DoubleClickItem(99);
        else
            d.ClickCancel();
    });
    EXPECT_TRUE(form->Run("search.jump_tool"));
    App().ProcessMessages();
    ASSERT_EQ(form->Workbench().Windows().size(), 2u);
    TUiCustomTextFileEditor& copy = Child(1).Editor();
    EXPECT_EQ(copy.GetPrintableLine(1), "T100 M06");
    ASSERT_GE(copy.LineCount(), 999);
    EXPECT_EQ(copy.GetPrintableLine(2), "G01 X0.");
    EXPECT_EQ(copy.GetPrintableLine(999), last);
    EXPECT_EQ(platform::GetClipboardText(), "the user's");

    // Sub-programs; Cancel leaves the caret.
    platform::TListDialog::SetShownHookForTesting([&](platform::TListDialog& d) {
        caption = d.Caption();
        count = d.Count();
        third = d.Item(0);
        d.ClickCancel();
    });
    form->Frame().Children().front()->Activate();
    App().ProcessMessages();
    e.SetCaretPosition(7, 1);
    EXPECT_TRUE(form->Run("search.jump_subprogram"));
    EXPECT_EQ(caption, "Jump to Sub-Program");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(third, "O1000");
    EXPECT_EQ(e.GetCaretPosition(col), 7);
    platform::TListDialog::SetShownHookForTesting(nullptr);
}

// The help items and the dialogs' Help buttons ask for their topics; with no
// viewer each call does nothing more.
TEST_F(MainFormTest, HelpCommandsAskForTheirTopics) {
    ASSERT_TRUE(Start({}));
    // A help folder with the contents page only.
    std::string savedHelp = HtmlHelpFile;
    HtmlHelpFile = env->env.Path() + "/zvx2020.chm";
    std::string help = env->env.Path() + "/help/";
    ASSERT_TRUE(platform::ForceDirectories(help));
    test::WriteFile(help + "index.html", "<html></html>");
    std::vector<std::string> opened;
    SetHelpOpenerForTesting([&](const std::string& page) { opened.push_back(page); });
    ClearHelpRequests();
    EXPECT_TRUE(form->Run("help.reference"));
    EXPECT_EQ(LastHelpRequest().Address, HtmlHelpFile + " ::/ReferenceInformation.html");
    EXPECT_TRUE(form->Run("help.contents"));
    EXPECT_EQ(LastHelpRequest().Address, HtmlHelpFile);
    EXPECT_EQ(LastHelpRequest().Command, HH_DISPLAY_TOC);
    EXPECT_TRUE(form->Run("help.search"));
    EXPECT_EQ(LastHelpRequest().Command, HH_DISPLAY_INDEX);
    EXPECT_TRUE(form->Run("help.dnc"));
    EXPECT_EQ(LastHelpRequest().Address, platform::ExtractFilePath(HtmlHelpFile) + "VKWDNC.CHM");

    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("&Help"));
        d.Close(platform::mrCancel);
    });
    form->Run("setup.passwords");
    EXPECT_EQ(LastHelpRequest().Command, HH_HELP_CONTEXT);
    EXPECT_EQ(LastHelpRequest().Data, 10031u);
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Help"));
        d.Close(platform::mrCancel);
    });
    form->Run("setup.machine");
    EXPECT_EQ(LastHelpRequest().Data, 113u);
    SetHelpOpenerForTesting(nullptr);
    HtmlHelpFile = savedHelp;
    // The pages there open; a page that is missing is named in a message.
    EXPECT_EQ(opened, std::vector<std::string>(3, help + "index.html"));
    EXPECT_EQ(boxes, (std::vector<std::string>{HelpPageMissingText(help + "ReferenceInformation.html"),
                                               HelpPageMissingText(help + "10031.html"),
                                               HelpPageMissingText(help + "113.html")}));
}

// The setup dialog's Port list shows which ports exist; Test Port opens the
// chosen one. The Arithmetic options take an expression for the amount.
TEST_F(MainFormTest, SetupDialogTestsPortsAndEvaluatesTheAmount) {
    // The machine's folders in the test's own: the default ones under HOME
    // need not exist, and OK would ask to create them.
    const std::string folder = env->env.Path();
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\nDEFUPL=" + folder +
                                         "\r\nDEFDNL=" + folder + "\r\nDIRLS=" + folder + "\r\n");
    ASSERT_TRUE(Start({}));
    CurrentMachine = "Haas";
    ZVXSetupDlg().LoadMachineSettings("Haas");
    test::TempDir dir;
    test::SocatPtyPair pty(dir.Path());
    ASSERT_TRUE(pty.Ready());
    test::WriteFile(CommonFolder + "PORTS.INI", "[PORTS]\r\nCOM2=" + pty.A() + "\r\n");

    std::string shown;
    std::string amountShown;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        int amount = d.FindControl("Amount ");
        if (amount) {  // the Arithmetic options
            d.SetControlText(amount, "1/8");
            d.ExitControl(amount);
            amountShown = d.ControlText(amount);
            d.ClickButton(d.FindControl("Multiply"));
            d.Close(platform::mrCancel);  // kept however the dialog closes
            return;
        }
        int port = d.FindControl("Port");
        d.SetControlText(port, "Port #2 (" + pty.A() + ") [OK]");
        shown = d.ControlText(port);
        d.ClickButton(d.FindControl("Test Port"));
        d.SetControlText(port, "Port #3 (/dev/ttyS2) [N/A]");
        d.ClickButton(d.FindControl("Test Port"));
        d.ClickButton(d.FindControl("Arithmetic"));
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    // The list names each port's device as the port map gives it.
    EXPECT_EQ(shown, "Port #2 (" + pty.A() + ") [OK]");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Port Sucessfully Opened", "Port Does Not Appear to Exist"}));
    EXPECT_EQ(amountShown, "0.12500");
    EXPECT_EQ(ZVXSetupDlg().Controls().Utility.Amount, "0.12500");
    EXPECT_EQ(ZVXSetupDlg().Controls().Utility.AroPpr, 3);
    EXPECT_EQ(ZVXSetupDlg().Controls().Portnum, 2);
    EXPECT_EQ(platform::IniFile(MachinesIniPath).ReadString("Haas", "ARAMOUNT", ""), "0.12500");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST_F(MainFormTest, OperationsGoWithTheProgramAndIntoTheHistory) {
    ASSERT_TRUE(Start({}));
    std::string part = File("OPS1.TAP", "T1 M6\r\nG1 X1 F10\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    c.SetMode(TEditorWindowMode::ewmPlot);
    TOperationRecord op = OperationRecordTemplate;
    op.OpNumber = 10;
    op.ToolNumber = 1;
    op.Description1 = "Spot Drill";
    c.Plotter().View().State().Operations.Slot(1) = op;
    form->Run("file.close");
    App().ProcessMessages();
    // The operations list beside the program, and the name in the shared history.
    std::string folder;
    ASSERT_TRUE(form->Workbench().Assets().FindFolder(part, folder));
    TOperationTable saved;
    std::string error;
    ASSERT_TRUE(saved.LoadOperationsFile(TAssetmgr::CompanionFile(folder, part, ".OPF"), error)) << error;
    EXPECT_EQ(saved.Slot(1).Description1, "Spot Drill");
    EXPECT_EQ(TOperationHistory(CommonFolder + "operationshistory.opf").ListHistory(error),
              std::vector<std::string>{"Spot Drill"});
    // Opened again (in Plot mode, as it was left), the plotter has the operations back.
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    ASSERT_TRUE(Child(0).HasPlotter());
    EXPECT_EQ(Child(0).Plotter().View().State().Operations.Slot(1).Description1, "Spot Drill");
}

TEST_F(MainFormTest, PlotModePlotsTheProgramBesideTheText) {
    ASSERT_TRUE(Start({}));
    std::string part = File("PLOT1.TAP", "G0 X1 Y1\r\nG1 X4 Y1 F10\r\nG3 X4 Y3 I0 J1\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    form->Run("plot.run");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Active Editor is Not in Plot Mode");
    // The window's machine, with its plotter set up in the machine definitions.
    platform::IniFile(MachinesIniPath).WriteString("PLOTMILL", "PVI141", "0");
    platform::IniFile(MachinesIniPath).WriteString("PLOTMILL", "PVR57", "0.7");
    c.SetMachineName("PLOTMILL");
    c.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    EXPECT_EQ(c.View().Mode(), TEditorWindowMode::ewmPlot);
    TPlotWindow& plot = c.Plotter();
    EXPECT_EQ(plot.View().State().PVI(141), 0);
    EXPECT_EQ(plot.View().State().PVR(57), 0.7);
    plot.View().State().Settings.Edit = false;  // the half circle is over the machine's 90 degrees: not shown
    answers = {platform::mrNo};                // "End of Program, Restart?"
    form->Run("plot.run");
    App().ProcessMessages();
    EXPECT_EQ(boxes.back(), "End of Program, Restart?");
    EXPECT_GT(plot.View().Drawing().DisplayListRecords(), 3);
    EXPECT_EQ(plot.View().State().X, 4);
    EXPECT_EQ(plot.View().State().Y, 3);
    // Zoom to extents fits the path with the rapid from home (X 0..5, Y 0..3, a tenth more on each
    // side) and plots it again.
    answers = {platform::mrNo};
    form->Run("plot.zoom_extents");
    App().ProcessMessages();
    double a, b, cc, d;
    plot.View().GetWindow(a, b, cc, d);
    EXPECT_LE(a, -0.5 + 1e-9);
    EXPECT_GE(cc, 5.49);  // the arc's chords come within their tolerance of X 5
    EXPECT_LE(b, -0.3 + 1e-9);
    EXPECT_GE(d, 3.3 - 1e-9);
    EXPECT_TRUE(std::fabs(cc - a - 6) < 0.02 || std::fabs(d - b - 3.6) < 1e-9) << a << " " << b << " " << cc << " " << d;
    int lit = 0;
    for (int y = 0; y < plot.Surface().Height(); ++y)
        for (int x = 0; x < plot.Surface().Width(); ++x) lit += plot.Surface().Pixel(x, y) != platform::clWhite;
    EXPECT_GT(lit, 50);
    form->Run("file.close");
    App().ProcessMessages();
    EXPECT_TRUE(Captions().empty());
}

// Read back a DIF file: its tuples, each a row of cells (numbers as their
// text, strings without their quotes).
std::vector<std::vector<std::string>> ReadDif(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t e = text.find("\r\n", at);
        if (e == std::string::npos) break;
        lines.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    std::vector<std::vector<std::string>> rows;
    size_t n = 0;
    while (n < lines.size() && lines[n] != "DATA") n += 3;
    for (n += 3; n + 1 < lines.size(); n += 2) {
        const std::string& kind = lines[n];
        if (kind == "-1,0") {
            if (lines[n + 1] == "EOD") break;
            rows.emplace_back();
        } else if (!rows.empty() && kind.rfind("0,", 0) == 0) {
            std::string v = kind.substr(2);
            v.erase(0, v.find_first_not_of(' '));
            rows.back().push_back(v);
        } else if (!rows.empty() && kind == "1,0") {
            rows.back().push_back(lines[n + 1].substr(1, lines[n + 1].size() - 2));
        }
    }
    return rows;
}

// A number of the DIF file, read as written whatever the C locale says (the
// suite runs again under a decimal comma).
static double DifNumber(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

TEST_F(MainFormTest, ThePlottingMenuReachesEveryPlotCommand) {
    ASSERT_TRUE(Start({}));
    std::string part = File("PLOT2.TAP", "T1 M6\r\nG0 X1 Y1 S1000\r\nG1 X4 Y1 F10\r\nT2 M6\r\nG1 X4 Y3 F5\r\nM30\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    platform::IniFile(MachinesIniPath).WriteString("PLOTMILL", "PVI141", "0");
    c.SetMachineName("PLOTMILL");
    c.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    TPlotWindow& plot = c.Plotter();
    plot.View().State().Settings.Skip = true;
    answers = {platform::mrNo};
    form->Run("plot.run");
    App().ProcessMessages();
    ASSERT_GT(plot.View().Drawing().DisplayListRecords(), 3);
    auto pick = [&](const char* id) {
        ASSERT_NE(form->Item(id), 0) << id;
        EXPECT_TRUE(form->Frame().TriggerItem(form->Item(id))) << id;
        App().ProcessMessages();
    };
    // Copy: the plot as a picture; Copy Metafile: as a vector drawing.
    platform::SetClipboardData("text/plain", "before");
    pick("plot.copy");
    EXPECT_FALSE(platform::GetClipboardData("image/png").empty());
    pick("plot.copy_metafile");
    EXPECT_EQ(platform::GetClipboardData("image/svg+xml").rfind("<?xml", 0), 0u);
    // Export DIF File: the tool rows, read back by the test's own reader.
    const std::string dif = File("TIMES.DIF", "");
    saves = {dif};
    pick("plot.export_dif");
    const auto rows = ReadDif(test::ReadFile(dif));
    // The title, the time up to the first change (under tool 0), tools 1 and 2.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Tool", "RPM", "IPM", "Time", "Total"}));
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[2][0], "1");
    EXPECT_GT(DifNumber(rows[2][3]), 0.0);  // the tool's minutes
    EXPECT_EQ(rows[3][0], "2");
    EXPECT_NEAR(DifNumber(rows[3][4]), plot.View().State().FinishedTime, 0.01);
    // Output DXF File: a check item while the plot writes its path DXF file.
    platform::TMenuItem& output = form->Frame().MenuItem(form->Item("plot.output_dxf"));
    EXPECT_FALSE(output.Checked());
    saves = {File("PATH.DXF", "")};
    pick("plot.output_dxf");
    EXPECT_TRUE(plot.OutputFileOpen());
    EXPECT_TRUE(output.Checked());
    pick("plot.output_dxf");
    EXPECT_FALSE(plot.OutputFileOpen());
    EXPECT_FALSE(output.Checked());
    // Fixture/Model: the drawing behind the path, at Y 5.
    const std::string dxf = File("VISE.DXF", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n0\r\n20\r\n5\r\n"
                                             "11\r\n4\r\n21\r\n5\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    opens = {{dxf}};
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(1); });
    pick("plot.fixture");
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_TRUE(plot.View().Fixture().ShowModel);
    EXPECT_EQ(plot.View().Fixture().Count(), 1);
    // Print Dialog: the data file and the plot into a PDF file, read back.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("PDF File"));
        test::SetCheck(d, "Print Data File", true);
        test::SetCheck(d, "Print Graphics Plot", true);
        d.Close(1);
    });
    const std::string pdf = env->env.File("PLOT2.PDF");
    saves = {pdf};
    pick("plot.print");
    TBoundDialog::SetShownHookForTesting(nullptr);
    // Its pages as pictures: the report and the plot, both inked.
    std::string out;
    const std::string pages = env->env.File("PAGE");
    ASSERT_EQ(test::RunProgram({"pdftoppm", "-r", "30", "-png", pdf, pages}, out), 0) << out;
    for (const char* n : {"-1.png", "-2.png"}) {
        platform::TBitmap page;
        ASSERT_TRUE(platform::DecodePng(test::ReadFile(pages + n), page)) << n;
        int ink = 0;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) ink += page.Pixel(x, y) != platform::clWhite;
        EXPECT_GT(ink, 20) << n;
    }
    EXPECT_FALSE(platform::FileExists(pages + "-3.png"));
    // Closed, the program keeps the picture of its plot beside it.
    const int width = plot.Surface().Width();
    form->Run("file.close");
    App().ProcessMessages();
    std::string folder;
    ASSERT_TRUE(form->Workbench().Assets().FindFolder(part, folder));
    QImage picture(QString::fromStdString(TAssetmgr::CompanionFile(folder, part, ".JPG")), "JPEG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), width);
}

TEST_F(MainFormTest, ANewMillSetUpThroughThePlotterSetupPlotsRadiusArcs) {
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Metric Mill\r\n");
    CurrentMachine = "Metric Mill";
    ASSERT_TRUE(Start({}));
    std::string part = File("ARCS.NC",
                            "%\r\nO1000 (BRACKET)\r\nG21 G90 G17\r\nT1 M6\r\nG0 X0 Y0 Z5 S8000 M3\r\n"
                            "G1 Z-1 F500\r\nG1 X25 Y60 F1000\r\nG2 X25. Y100. R20. (FINISH)\r\nG1 X75\r\n"
                            "G2 X75 Y60 R20\r\nG1 X25\r\nG0 Z5\r\nG0 X400 Y300\r\nM30\r\n%\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    c.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    TPlotWindow& plot = c.Plotter();
    // Never set up: the warning, and nothing plotted.
    EXPECT_EQ(plot.View().State().PVI(141), -1);

    // Setup > Plotter Setup: a metric mill with radius arcs, the shop's rapids and spindle.
    TMsetupForm& setup = MsetupForm();
    TPlotterSetup& q = setup.Model();
    std::vector<std::string> asked;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TBoundDialog::SetShownHookForTesting(nullptr);
        // The group box by keys, as a user picks a group.
        auto pick = [&](int group) {
            test::PressKey(d, setup.GroupBox(), Qt::Key_Home);
            test::PressKey(d, setup.GroupBox(), Qt::Key_Down, Qt::NoModifier, group);
            auto* box = qobject_cast<QComboBox*>(platform::WidgetOf(*d.Control(setup.GroupBox())));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->currentIndex(), group);
        };
        auto answer = [&](const std::string& text) {
            asked.push_back(q.QuestionName());
            test::TypeInto(d, setup.EntryBox(), text);
            test::PressKey(d, setup.EntryBox(), Qt::Key_Return);
        };
        auto advanceTo = [&](const std::string& name) {
            for (int i = 0; i < 100 && q.Running() && q.QuestionName() != name; ++i)
                test::PressKey(d, setup.EntryBox(), Qt::Key_Return);
            ASSERT_EQ(q.QuestionName(), name);
        };
        pick(2);
        ASSERT_EQ(q.QuestionName(), "PVI95");
        EXPECT_NE(setup.PaneText().find("-G- code for position preset"), std::string::npos);
        advanceTo("PVI10");
        answer("5");
        answer("5");
        answer("2");  // up to 360 degrees a block
        advanceTo("PVI20");
        answer("1");  // metric
        // The pane follows the questions down: the one asked is in view.
        auto* pane = qobject_cast<QPlainTextEdit*>(platform::WidgetOf(*d.Control(setup.Pane())));
        ASSERT_NE(pane, nullptr);
        EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
        App().ProcessMessages();
        // The question's line lies wholly inside the visible part of the pane
        // (above a horizontal scroll bar that wide lines bring), whatever the
        // font and its size.
        QTextDocument* doc = pane->document();
        const QTextCursor line = doc->find(QString::fromStdString(q.QuestionText()), doc->characterCount() - 1,
                                           QTextDocument::FindBackward);
        ASSERT_FALSE(line.isNull()) << q.QuestionText();
        const QRect at = pane->cursorRect(line);
        EXPECT_GE(at.top(), 0) << q.QuestionText();
        EXPECT_LE(at.bottom(), pane->viewport()->height() - 1) << q.QuestionText();
        pick(5);
        advanceTo("PVR16");
        answer("30000");
        answer("30000");
        answer("15000");
        pick(6);
        answer("1");
        answer("12000");
        answer("0");
        d.ClickButton(d.FindControl("Return To Norvane"));
    });
    ASSERT_NE(form->Item("setup.plotter"), 0);
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("setup.plotter")));
    App().ProcessMessages();
    EXPECT_EQ(asked, (std::vector<std::string>{"PVI10", "PVI11", "PVI78", "PVI20", "PVR16", "PVR17", "PVR18",
                                               "PVI79", "PVR22", "PVR28"}));
    // Saved for the machine, and the plot window has read it.
    EXPECT_EQ(platform::IniFile(MachinesIniPath).ReadString("Metric Mill", "PVI141", ""), "1");
    EXPECT_EQ(platform::IniFile(MachinesIniPath).ReadString("Metric Mill", "PVI10", ""), "5");
    EXPECT_TRUE(setup.ListingFile().empty());
    ASSERT_EQ(plot.View().State().PVI(141), 1);

    boxes.clear();
    answers = {platform::mrNo};  // "End of Program, Restart?"
    form->Run("plot.run_to_end");
    App().ProcessMessages();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "End of Program, Restart?");
    EXPECT_EQ(boxes.size(), 1u) << boxes.front();
    const TPlotState& s = plot.View().State();
    EXPECT_EQ(s.LastError, 0);
    EXPECT_EQ(s.X, 400);
    EXPECT_EQ(s.SpindleSpeed, 8000);
    // 303 mm at F1000 and 6 at F500 take 0.32 minutes; the rapids (with
    // acceleration) and the tool change a few seconds more.
    EXPECT_GT(s.FinishedTime, 0.3);
    EXPECT_LT(s.FinishedTime, 0.5) << s.FinishedTime;
}

TEST_F(MainFormTest, ANewLatheSetUpThroughThePlotterSetupPlotsItsDiameterArcs) {
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Lathe\r\n");
    CurrentMachine = "Lathe";
    ASSERT_TRUE(Start({}));
    // X words are diameters; the end code follows the last arc.
    std::string part = File("SHAFT.NC",
                            "%\r\nO2000 (SHAFT)\r\nG21 G18 G90\r\nG0 X100. Z5. S800 M3\r\nG1 X50. Z2. F200\r\n"
                            "G1 Z-20.\r\nG2 X60. Z-25. R5.\r\nM30\r\n%\r\n");
    opens = {{part}};
    form->Run("file.open");
    App().ProcessMessages();
    TMDIChild& c = Child(0);
    c.SetMode(TEditorWindowMode::ewmPlot);
    App().ProcessMessages();
    TPlotWindow& plot = c.Plotter();

    // Setup > Plotter Setup: the machine type, and every other answer as it stands.
    TMsetupForm& setup = MsetupForm();
    TPlotterSetup& q = setup.Model();
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TBoundDialog::SetShownHookForTesting(nullptr);
        // The first group, picked by keys (the box shows it already).
        test::PressKey(d, setup.GroupBox(), Qt::Key_Down);
        test::PressKey(d, setup.GroupBox(), Qt::Key_Home);
        ASSERT_EQ(q.QuestionName(), "PVI1");
        test::TypeInto(d, setup.EntryBox(), "2");
        test::PressKey(d, setup.EntryBox(), Qt::Key_Return);
        d.ClickButton(d.FindControl("Return To Norvane"));
    });
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("setup.plotter")));
    App().ProcessMessages();
    ASSERT_EQ(plot.View().State().PVI(1), 2);
    ASSERT_EQ(plot.View().State().PVI(141), 1);

    std::vector<std::string> errors;
    TErrorDlg::SetShownHookForTesting([&](TErrorDlg& e) {
        errors.push_back(e.MessageText());
        e.ClickButton("&Abort");
    });
    boxes.clear();
    answers = {platform::mrNo};  // "End of Program, Restart?"
    form->Run("plot.run_to_end");
    App().ProcessMessages();
    TErrorDlg::SetShownHookForTesting(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(boxes, std::vector<std::string>{"End of Program, Restart?"});
    const TPlotState& s = plot.View().State();
    EXPECT_EQ(s.LastError, 0);
    EXPECT_DOUBLE_EQ(s.X, 30);  // the radius of a diameter of 60
    EXPECT_DOUBLE_EQ(s.Z, -25);
}

TEST_F(MainFormTest, EasyGeometryIsReachedThroughTheGeometryWorkshopOfTheCalculatorsMenu) {
    ASSERT_TRUE(Start({}));
    int before = -1, after = -1;
    std::vector<std::string> captions;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
        captions.push_back(f.Caption());
        if (auto* workshop = dynamic_cast<TArtWorkshop*>(&f)) {
            before = workshop->Model().Count();
            ASSERT_NE(workshop->Item("insert.ez_lathe"), nullptr);
            EXPECT_TRUE(workshop->Item("insert.ez_lathe")->Click());
            after = workshop->Model().Count();
            answers = {platform::mrNo};  // not saved when the workshop closes
            f.SetModalResult(platform::mrCancel);
        } else if (TEZgeomDlg* ez = TEZgeomDlg::Shown()) {
            ez->SecondStart().SetText("0.5");
            ez->Geometry().SetRow(1, ezFirst, "-1");
            ez->Geometry().SetRow(2, ezSecond, "2");
            ez->Geometry().SetRow(3, ezFirst, "-2");
            ez->Ok();
        } else {
            f.SetModalResult(platform::mrCancel);
        }
    });
    ASSERT_NE(form->Item("calc.geometry_workshop"), 0);
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("calc.geometry_workshop")));
    App().ProcessMessages();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(captions, (std::vector<std::string>{"Geometry Workshop", "Easy Geometry (Lathe Mode)"}));
    ASSERT_GE(before, 0);
    EXPECT_EQ(after, before + 3);
}

// The Window menu's file viewer: a file chosen in its open dialog shows,
// the end key reaches its last line, the Mode menu switches to hex, a
// missing file is named in a box, and Exit lets the file go.
// The Edit menu's notes editor: typed notes saved as rich text through Save
// As, read back by Open; a close with unsaved notes asks, and Cancel keeps
// the form open.
TEST_F(MainFormTest, TheNotesEditorSavesAndOpensItsNotesAndAsksBeforeLosingThem) {
    ASSERT_TRUE(Start({}));
    const std::string saved = File("shop notes.RTF", "");
    const std::string other = File("old.RTF", "{\\rtf1 {\\b Spindle} warms up 10 min\\par}");
    const std::string damaged = File("bad.RTF", "{\\rtf1 {\\b never closed");
    int shown = 0;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
        Teditnote& n = GlobalNotesEditor();
        if (&f != &n.Form()) return;
        ++shown;
        n.Editor().SetPlainText("Fixture 3 needs new clamps");
        n.Editor().SetModified(true);
        n.ShowModifiedState(true);
        EXPECT_EQ(n.StatusText(), "Modified");
        saves = {saved};
        EXPECT_TRUE(n.MenuItem("Save &As...")->Click());
        EXPECT_EQ(n.Form().Caption(), "shop notes.RTF - " + platform::ApplicationTitle());
        EXPECT_EQ(n.StatusText(), "");
        // A damaged file is refused and the notes shown stay.
        opens = {{damaged}};
        EXPECT_TRUE(n.MenuItem("&Open...")->Click());
        EXPECT_EQ(n.Editor().PlainText(), "Fixture 3 needs new clamps");
        opens = {{other}};
        EXPECT_TRUE(n.MenuItem("&Open...")->Click());
        EXPECT_EQ(n.Editor().PlainText().rfind("Spindle warms up 10 min", 0), 0u) << n.Editor().PlainText();
        EXPECT_EQ(n.NoteFileName(), other);
        // Unsaved notes: Exit asks; Cancel keeps the form up, No lets it close.
        n.Editor().SetPlainText("changed");
        n.Editor().SetModified(true);
        answers = {platform::mrCancel};
        EXPECT_TRUE(n.MenuItem("E&xit")->Click());
        EXPECT_EQ(f.ModalResult(), platform::mrNone);
        answers = {platform::mrNo};
        EXPECT_TRUE(n.MenuItem("E&xit")->Click());
    });
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("edit.notes_editor")));
    App().ProcessMessages();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(shown, 1);
    std::string rtf;
    ASSERT_TRUE(platform::ReadFileBytes(saved, rtf));
    platform::RichTextDocument doc;
    ASSERT_TRUE(doc.FromRtf(rtf));
    EXPECT_EQ(doc.PlainText(), "Fixture 3 needs new clamps");
    EXPECT_EQ(boxes.size(), 3u);  // the damaged file and the two questions
}

TEST_F(MainFormTest, TheFileViewerWindowOpensFromTheWindowMenu) {
    ASSERT_TRUE(Start({}));
    std::string text;
    for (int i = 1; i <= 500; ++i) text += "N" + std::to_string(i) + " G01 X" + std::to_string(i) + "\n";
    const std::string path = File("viewed program.nc", text + "M30");
    ASSERT_NE(form->Item("window.file_viewer"), 0);
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("window.file_viewer")));
    App().ProcessMessages();
    Tncviewer* w = FileViewerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Form().Visible());
    EXPECT_EQ(w->Form().Caption(), "File Viewer");
    opens.push_back({path});
    ASSERT_NE(w->MenuItem("&Open"), nullptr);
    EXPECT_TRUE(w->MenuItem("&Open")->Click());
    App().ProcessMessages();
    EXPECT_EQ(w->Form().Caption(), "File Viewer - " + path);
    TUiFileViewer& v = w->Viewer1();
    ASSERT_TRUE(v.IsOpen());
    QWidget* target = platform::WidgetOf(v);
    v.SetFocus();
    App().ProcessMessages();
    QTest::keyClick(target, Qt::Key_End, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_EQ(v.Model().LineCount(), 501);
    EXPECT_EQ(v.Model().Caret(), (TViewerPos{500, 3}));
    const int row = static_cast<int>(500 - v.Model().TopLine());
    ASSERT_GE(row, 0);
    ASSERT_LT(row, v.Model().VisibleRows());
    EXPECT_EQ(v.Model().RowRuns(row).front().Text, "M30");
    QTest::keyClick(target, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_EQ(platform::GetClipboardText(), "M30");

    // A check item from the start; each choice flips the mark once.
    EXPECT_TRUE(w->MenuItem("View as &Hex")->Checkable());
    EXPECT_FALSE(w->MenuItem("View as &Hex")->Checked());
    EXPECT_TRUE(w->MenuItem("View as &Hex")->Click());
    EXPECT_TRUE(w->MenuItem("View as &Hex")->Checked());
    EXPECT_TRUE(v.InHexMode());
    EXPECT_EQ(v.Model().LineCount(), static_cast<int64_t>((text.size() + 3 + 15) / 16));
    EXPECT_TRUE(w->MenuItem("View as &Hex")->Click());
    EXPECT_FALSE(w->MenuItem("View as &Hex")->Checked());
    EXPECT_FALSE(v.InHexMode());
    EXPECT_TRUE(w->MenuItem("View as &Hex")->Click());

    boxes.clear();
    opens.push_back({env->env.File("gone.nc")});
    w->MenuItem("&Open")->Click();
    App().ProcessMessages();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Viewer: file not found"}));
    EXPECT_FALSE(v.IsOpen());
    EXPECT_EQ(w->Form().Caption(), "File Viewer");

    opens.push_back({path});
    w->MenuItem("&Open")->Click();
    EXPECT_TRUE(v.IsOpen());
    EXPECT_TRUE(w->MenuItem("E&xit")->Click());
    App().ProcessMessages();
    EXPECT_FALSE(v.IsOpen());
    EXPECT_TRUE(v.FileName().empty());
    EXPECT_FALSE(w->Form().Visible());
    // Shown again from the menu: the same window.
    form->Run("window.file_viewer");
    EXPECT_EQ(FileViewerWindow(), w);
    EXPECT_TRUE(w->Form().Visible());
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// Help > About from the menu: the product line, the version and the maker's
// address as a link that the desktop's opener receives when it is clicked.
TEST_F(MainFormTest, TheAboutBoxLinksTheMakersWebSite) {
    std::vector<std::string> opened;
    platform::SetWebAddressOpenerForTesting([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::string> shown;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        std::vector<std::string> texts;
        platform::TComponent* owner = d.ControlOwner();
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* link = dynamic_cast<TUiURL*>(owner->Components(i))) {
                shown.push_back(link->ShownText());
                link->Click();
            } else if (auto* text = dynamic_cast<platform::TStaticText*>(owner->Components(i))) {
                texts.push_back(text->ShownText());
            }
        const std::string product = std::string(EditionName) + " 2020";
        const std::string version = platform::FloatToStrF(6.2, platform::FloatFormat::ffFixed, 15, 3);  // "6.200"
        EXPECT_EQ(texts, (std::vector<std::string>{product, product, "Version", version}));
        d.Close(platform::mrOk);
    });
    ASSERT_NE(form->Item("help.about"), 0);
    EXPECT_TRUE(form->Frame().TriggerItem(form->Item("help.about")));
    App().ProcessMessages();
    EXPECT_EQ(shown, std::vector<std::string>{MakerWebAddress});
    EXPECT_EQ(opened, std::vector<std::string>{MakerWebAddress});
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    platform::SetWebAddressOpenerForTesting(nullptr);
}

}  // namespace
}  // namespace nv
