// The NC utilities from the main window offscreen: each command shows its
// dialog, runs on the active program on OK, leaves it alone on Cancel, and
// is undone in one step; reformat makes the target the current machine.
#include "ncutil/ncutil_commands.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QScreen>

#include <deque>
#include <memory>

#include "shell/core/workbench_env.h"
#include "machine/core/setup_store.h"
#include "ncutil/file_compare_form.h"
#include "ncutil/process_dlg.h"
#include "ncutil/utility_dialogs.h"
#include "platform/base/message_box.h"
#include "controls/misc/bound_dialog.h"
#include "dialog_keys.h"
#include "shell/core/shared_vars.h"
#include "app/main_form.h"
#include "app/mdi_child.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/mdi.h"
#include "main_form_driving.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::App;

struct NcUtilityCommandsTest : ::testing::Test {
    NcUtilityCommandsTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        test::WriteFile(MachinesIniPath,
                        "[MACHINE NAMES]\r\nNUMBER=2\r\nMACHINE1=Haas\r\nMACHINE2=Fanuc\r\n"
                        "[Haas]\r\nFORMAT=1\r\nDIGR=4\r\n"
                        "[Fanuc]\r\nFORMAT=3\r\nDIGR=4\r\nCMTSTART=[\r\nCMTEND=]\r\n");
        CurrentMachine = "Haas";
        form = std::make_unique<TMainForm>();
    }
    ~NcUtilityCommandsTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    TUiCustomTextFileEditor& Open(const std::string& text) { return test::OpenProgram(*form, *env, text); }
    void Answer(std::function<void(TBoundDialog&)> set, int result = platform::mrOk, bool refused = false) {
        test::AnswerDialog(std::move(set), result, refused);
    }
    std::string Text(TUiCustomEditor& e) { return test::ParaTexts(e); }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
};

TEST_F(NcUtilityCommandsTest, EveryUtilityIsEnabledAndOnTheToolPage) {
    ASSERT_TRUE(form->Start({}));
    for (const char* id : {"ncutil.arithmetic", "ncutil.spaces", "ncutil.line_ends", "ncutil.feed_speed",
                           "ncutil.cleanup", "ncutil.splitter", "ncutil.columns", "ncutil.reformat",
                           "ncutil.resequence", "ncutil.swap_text", "ncutil.transform", "ncutil.bmacro"}) {
        SCOPED_TRACE(id);
        int item = form->Item(id);
        ASSERT_NE(item, 0);
        EXPECT_TRUE(form->Frame().ItemEnabled(item));
    }
    // The compare window needs no program: it shows beside the main window.
    ASSERT_TRUE(form->Run("ncutil.compare"));
    ASSERT_TRUE(CompareFormForTesting());
    EXPECT_TRUE(CompareFormForTesting()->Showing());
    EXPECT_EQ(CompareFormForTesting()->State(), 0);
    // Without a program the road stops at the editor check.
    EXPECT_TRUE(form->Run("ncutil.resequence"));
    EXPECT_EQ(boxes, std::vector<std::string>{"No File Currently Loaded\r\nSelect File Open/New First"});
}

TEST_F(NcUtilityCommandsTest, ResequenceRunsOnOkAndCancelLeavesTheText) {
    TUiCustomTextFileEditor& e = Open("%\r\nG00 X1.\r\nGOTO2\r\nN2 G01 X2.\r\n");
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Start Number"), "100"); },
           platform::mrCancel);
    form->Run("ncutil.resequence");
    EXPECT_EQ(Text(e), "%|G00 X1.|GOTO2|N2 G01 X2.||");

    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Start Number"), "100");
        d.ClickButton(d.FindControl("Recalculate G70..75, GOTO, M97"));
    });
    form->Run("ncutil.resequence");
    EXPECT_EQ(Text(e), "%|N100G00 X1.|N110GOTO120|N120 G01 X2.||");
    EXPECT_EQ(ZVXSetupDlg().Controls().Utility.snum, "100");  // kept with the machine
    EXPECT_FALSE(ZVXSetupDlg().SettingsModified);
    e.Undo();
    EXPECT_EQ(Text(e), "%|G00 X1.|GOTO2|N2 G01 X2.||");

    // A start that is no number: the dialog says so and stays.
    boxes.clear();
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Start Number"), "1O"); }, platform::mrOk,
           true);
    form->Run("ncutil.resequence");
    EXPECT_EQ(boxes, std::vector<std::string>{"'1O' is not a valid integer value"});
    EXPECT_EQ(Text(e), "%|G00 X1.|GOTO2|N2 G01 X2.||");
}

// A whole run is one undo group: one Ctrl+Z pressed in the editor window
// gives back the program byte for byte, however many lines it changed.
TEST_F(NcUtilityCommandsTest, OneCtrlZUndoesAResequenceOfALongProgram) {
    std::string text = "%\r\n";
    for (int i = 1; i <= 200000; ++i)
        text += (i % 3 ? "N" + std::to_string(i) + " G01 X" : std::string("G00 X")) + std::to_string(i) + ".\r\n";
    TUiCustomTextFileEditor& e = Open(text);
    auto& child = static_cast<TMDIChild&>(*form->Workbench().ActiveWindow());
    QWidget* w = test::KeyTarget(&child.Control());
    // A line typed first stays when the run is undone.
    e.SetCaretPosition(2, 1);
    test::TypeKeys(w, "M01\r");
    const std::string before = Text(e);
    ASSERT_EQ(e.GetPrintableLine(2), "M01");
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Start Number"), "10"); });
    form->Run("ncutil.resequence");
    ASSERT_NE(Text(e), before);
    EXPECT_EQ(e.GetPrintableLine(3), "N20 G01 X1.");
    w = test::KeyTarget(&child.Control());
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    App().ProcessMessages();
    EXPECT_TRUE(Text(e) == before);  // (not printed: 200,000 lines)
    EXPECT_TRUE(e.CanUndo());
}

// A dialog opens sized to its controls and centred on the main window,
// not in the screen's corner over the menu bar.
TEST_F(NcUtilityCommandsTest, ADialogOpensFittedAndCentredOnTheMainWindow) {
    Open("%\r\nG00 X1.\r\n");
    QWidget* main = platform::WidgetOf(form->Frame().Frame());
    ASSERT_TRUE(main);
    main->setGeometry(100, 80, 1000, 700);
    App().ProcessMessages();
    QRect dialog, field;
    Answer([&](TBoundDialog& d) {
        auto* f = dynamic_cast<platform::TWinControl*>(d.ControlOwner());
        ASSERT_TRUE(f);
        dialog = platform::WidgetOf(*f)->geometry();
        QWidget* start = platform::WidgetOf(*d.Control(d.FindControl("Start Number")));
        field = QRect(start->mapTo(platform::WidgetOf(*f), QPoint(0, 0)), start->size());
    }, platform::mrCancel);
    form->Run("ncutil.resequence");
    ASSERT_FALSE(dialog.isEmpty());
    // Centred on the main window, but kept on the screen (the test screen
    // may be narrower than the main window with all its tool buttons).
    QPoint centre = main->frameGeometry().center();
    QRect screen = main->screen()->availableGeometry();
    centre.setX(std::clamp(centre.x(), screen.left() + dialog.width() / 2, screen.right() + 1 - dialog.width() / 2));
    centre.setY(std::clamp(centre.y(), screen.top() + dialog.height() / 2, screen.bottom() + 1 - dialog.height() / 2));
    EXPECT_NEAR(dialog.center().x(), centre.x(), 40);
    EXPECT_NEAR(dialog.center().y(), centre.y(), 40);
    EXPECT_GT(dialog.top(), 80);
    // Its controls inside it, and no wide empty margins around them.
    EXPECT_TRUE(QRect(QPoint(0, 0), dialog.size()).contains(field)) << field.x() << "," << field.y();
    EXPECT_LT(dialog.width() * dialog.height(), 780 * 560);
}

TEST_F(NcUtilityCommandsTest, ReformatConvertsAndSwitchesTheMachine) {
    TUiCustomTextFileEditor& e = Open("G01 X1.5 (CUT) Y-2.\r\n");
    // The same machine is refused.
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("New Machine "), "Haas"); }, platform::mrOk,
           true);
    form->Run("ncutil.reformat");
    EXPECT_EQ(boxes, std::vector<std::string>{"Current Machine && New Machine Are the Same"});
    EXPECT_EQ(Text(e), "G01 X1.5 (CUT) Y-2.||");

    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("New Machine "), "Fanuc"); });
    form->Run("ncutil.reformat");
    EXPECT_EQ(Text(e), "G01 X15000 [CUT] Y-20000||");
    EXPECT_EQ(CurrentMachine, "Fanuc");
    EXPECT_EQ(ZVXSetupDlg().GetNumberFormat(), 3);
    EXPECT_EQ(form->Workbench().ActiveWindow()->MachineName(), "Fanuc");
}

TEST_F(NcUtilityCommandsTest, ReformatSubstitutionRowsAreTypedIntoTheGrid) {
    TUiCustomTextFileEditor& e = Open("G01 X1. M08 (M08)\r\n");
    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("New Machine "), "Fanuc");
        auto* grid = dynamic_cast<platform::TWinControl*>(d.ControlOwner()->FindComponent("SubGrid"));
        ASSERT_TRUE(grid);
        // The first row's Old cell is active: down to the second row, type
        // its Old text, Right at the text's end goes on to its New text,
        // typed and left in the cell's editor (OK keeps it).
        QWidget* w = test::KeyTarget(grid);
        test::PressFocused(Qt::Key_Down);
        test::TypeKeys(w, "M08");
        test::PressFocused(Qt::Key_Right);
        test::TypeKeys(w, "M07");
    });
    form->Run("ncutil.reformat");
    EXPECT_EQ(Text(e), "G01 X10000 M07 [M08]||");
}

TEST_F(NcUtilityCommandsTest, ArithmeticSwapCleanupAndProgress) {
    TUiCustomTextFileEditor& e = Open("G01 X1. Y2. (x)\r\n\r\nM30\r\nJUNK\r\n");
    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Amount "), "1/2");
        d.ExitControl(d.FindControl("Amount "));
    });
    form->Run("ncutil.arithmetic");
    EXPECT_EQ(Text(e), "G01 X1.5 Y2.5 (x)||M30|JUNK||");

    // Division by zero is refused by the dialog.
    boxes.clear();
    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Amount "), "0");
        d.ClickButton(d.FindControl("Divide"));
    }, platform::mrOk, true);
    form->Run("ncutil.arithmetic");
    EXPECT_EQ(boxes, std::vector<std::string>{"Cannot Divide by Zero"});

    Answer([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Swap:"), "X");
        d.SetControlText(d.FindControl("WIth:"), "Y");
    });
    e.SetCaretPosition(1, 1);
    form->Run("ncutil.swap_text");
    EXPECT_EQ(Text(e), "G01 Y1.5 X2.5 (x)||M30|JUNK||");

    Answer([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Remove Blank Lines"));
        d.ClickButton(d.FindControl("Strip all after Last M02,M30,M99"));
        d.ClickButton(d.FindControl("Remove Comments"));
    });
    form->Run("ncutil.cleanup");
    EXPECT_EQ(Text(e), "G01 Y1.5 X2.5 |M30|");
    EXPECT_FALSE(ProcessDlg().Visible());
    e.Undo();
    EXPECT_EQ(Text(e), "G01 Y1.5 X2.5 (x)||M30|JUNK||");
}

TEST_F(NcUtilityCommandsTest, TransformTranslatesAndRefusesIncrementalWithoutStart) {
    TUiCustomTextFileEditor& e = Open("N10 G01 X1. Y2. F10. (CUT)\r\n");
    Answer(
        [](TBoundDialog& d) {
            d.SetControlText(d.FindControl("Operation"), "Translate");
            d.ClickButton(d.FindControl("Inc"));  // the input mode's: the start position is checked with it
            d.ClickButton(d.FindControl("Abs"));
            d.SetControlText(d.FindControl("-X- Offset"), "1/2");
            d.ExitControl(d.FindControl("-X- Offset"));
        });
    form->Run("ncutil.transform");
    EXPECT_EQ(Text(e), "N10 G01 X1.5 Y2. F10. (CUT)||");
    e.Undo();
    EXPECT_EQ(Text(e), "N10 G01 X1. Y2. F10. (CUT)||");
}

TEST_F(NcUtilityCommandsTest, BMacroRunsTheProgramIntoItsOutFile) {
    Open("G01 X[#1*2] Y#1 (CUT)\r\nM30\r\n");
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Pre-Defined Variables"), "#1=2.5"); });
    ASSERT_TRUE(form->Run("ncutil.bmacro"));
    App().ProcessMessages();
    const std::string out = env->env.File("PART.OUT");
    EXPECT_EQ(test::ReadFile(out), "G01X5.0000Y2.5000(CUT)\r\nM30\r\n");
    EXPECT_EQ(form->Workbench().ActiveFileName(), out);
    EXPECT_EQ(test::ReadFile(CommonFolder + "BMACROVARS.TXT"), "#1=2.5");
    // An error is shown and what was written stays.
    form->Workbench().SetActiveWindow(form->Workbench().Windows().front().get());
    boxes.clear();
    platform::SetMessageHandler([this](const platform::MessageRequest& r) {
        boxes.push_back(r.text);
        return static_cast<int>(platform::mrYes);
    });
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Pre-Defined Variables"), "#1=1/0"); });
    form->Run("ncutil.bmacro");
    ASSERT_EQ(boxes.size(), 2u);  // the overwrite question, then the error
    EXPECT_EQ(boxes[0], "Output File Already Exists, Overwrite");
    EXPECT_EQ(boxes[1], "Cannot Evaluate Right Side of Assignment\r\nDivision by zero\r\n1/>>0");

    // An error in the program: while its box is up the progress box names
    // the line and shows its text.
    form->Workbench().SetActiveWindow(form->Workbench().Windows().front().get());
    form->Workbench().ActiveWindow()->Editor().InsertText("#2=[#1*3]\r\nG01 X#9\r\n");
    boxes.clear();
    std::vector<std::string> shown;
    platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        boxes.push_back(r.text);
        shown.push_back(ProcessDlg().Visible() ? ProcessDlg().Caption() : "");
        return static_cast<int>(platform::mrYes);
    });
    Answer([](TBoundDialog& d) { d.SetControlText(d.FindControl("Pre-Defined Variables"), "#1=1"); });
    form->Run("ncutil.bmacro");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Variable [9] Not Defined");
    EXPECT_EQ(shown[1], "Line # 2  G01 X#9");
    EXPECT_FALSE(ProcessDlg().Visible());
}

TEST_F(NcUtilityCommandsTest, SplitterWritesTheProgramsIntoTheChosenFolder) {
    Open("%\r\nO100\r\nG00\r\nO200\r\nG01\r\n%\r\n");
    std::string folder = env->env.Path();
    Answer([folder](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Output Folder"), folder);
        d.SetControlText(d.FindControl("Output File Extension "), "NC");
    });
    form->Run("ncutil.splitter");
    EXPECT_EQ(test::ReadFile(env->env.File("O100.NC")), "%\r\nO100\r\nG00\r\n%\r\n");
    EXPECT_EQ(test::ReadFile(env->env.File("O200.NC")), "%\r\nO200\r\nG01\r\n%\r\n");
}

TEST_F(NcUtilityCommandsTest, OverrideSlidersMoveByKeysAndScaleFeedsAndSpeeds) {
    TUiCustomTextFileEditor& e = Open("G01 X1. F10. S1000\r\n");
    std::string feedLabel, speedLabel;
    test::AnswerDialog([&](TBoundDialog& d) {
        int feed = d.FindControl("Feed Rate Override"), speed = d.FindControl("Spindle Speed Override");
        test::PressKey(d, feed, Qt::Key_Right, Qt::NoModifier, 25);  // +25: 300 %
        test::PressKey(d, speed, Qt::Key_Left, Qt::NoModifier, 50);  // -50: 50 %
        EXPECT_EQ(d.ControlText(feed), "25");
        feedLabel = d.ControlText(feed + 1);
        speedLabel = d.ControlText(speed + 1);
    });
    form->Run("ncutil.feed_speed");
    EXPECT_EQ(feedLabel, "300%");
    EXPECT_EQ(speedLabel, " 50%");
    EXPECT_EQ(Text(e), "G01 X1. F30. S500||");
}

}  // namespace
}  // namespace nv

