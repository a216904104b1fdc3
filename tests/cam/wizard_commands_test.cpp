// The wizards from the main window offscreen: the Calculators menu item
// shows the dialog, OK pastes the program it wrote, an input error keeps
// the dialog open and pastes nothing, and the thread cycle replaces the
// selected cycle in one undo step.
#include "cam/cam_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/main_form.h"
#include "cam/brevocalc.h"
#include "controls/misc/calculator.h"
#include "controls/misc/bound_dialog.h"
#include "main_form_driving.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::App;

struct WizardCommandsTest : ::testing::Test {
    WizardCommandsTest() {
        App();
        env = std::make_unique<test::WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\nFORMAT=1\r\nDIGR=4\r\n");
        CurrentMachine = "Haas";
        form = std::make_unique<TMainForm>();
    }
    ~WizardCommandsTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    // The menu item, as a click on it.
    void Click(const char* id) {
        const int item = form->Item(id);
        ASSERT_NE(item, 0) << id;
        ASSERT_TRUE(form->Frame().ItemEnabled(item)) << id;
        ASSERT_TRUE(form->Frame().TriggerItem(item)) << id;
        App().ProcessMessages();
    }
    std::string ActiveText() {
        TEditorWindowModel* w = form->Workbench().ActiveWindow();
        return w ? test::ParaTexts(w->Editor()) : "(no window)";
    }

    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
};

TEST_F(WizardCommandsTest, DrillingPatternsPasteTheirProgramIntoTheResults) {
    ASSERT_TRUE(form->Start({}));
    test::AnswerDialog(nullptr);
    Click("calc.drill_patterns");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(form->Workbench().ActiveWindow());
    EXPECT_EQ(form->Workbench().ActiveWindow()->Caption(), "Norvane Results");
    EXPECT_EQ(ActiveText(),
              "G81X1.5Y0Z-.5R.1F5.|X1.0607Y-1.0607|X0Y-1.5|X-1.0607Y-1.0607|X-1.5Y0|X-1.0607Y1.0607|X0Y1.5|"
              "X1.0607Y1.0607|G80||");
    // The page shown chooses the pattern; the cycle values below the pages hold for it too.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        EXPECT_EQ(d.ActivePage(d.FindPage("Pattern")), d.FindPage("Bolt Circle"));
        d.SetActivePage(d.FindPage("Linear"));
        d.SetControlText(d.FindControl("Feed: "), "7");
        d.Close(platform::mrOk);
    });
    Click("calc.drill_patterns");
    EXPECT_EQ(ActiveText(),
              "G81X1.5Y0Z-.5R.1F5.|X1.0607Y-1.0607|X0Y-1.5|X-1.0607Y-1.0607|X-1.5Y0|X-1.0607Y1.0607|X0Y1.5|"
              "X1.0607Y1.0607|G80|G81X0Y0Z-.5R.1F7.|X1.|X2.|X3.|X4.|X5.|X6.|X7.|G80||");
    // The dialog keeps its values between showings: back to the defaults for the other tests.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        EXPECT_EQ(d.ActivePage(d.FindPage("Pattern")), d.FindPage("Linear"));
        d.SetActivePage(d.FindPage("Bolt Circle"));
        d.SetControlText(d.FindControl("Feed: "), "5.00000");
        d.Store();
        d.Close(platform::mrCancel);
    });
    Click("calc.drill_patterns");
}

// An input error keeps the dialog open (the test then cancels it) and
// pastes nothing, whatever the clipboard holds.
TEST_F(WizardCommandsTest, AnInputErrorPastesNothing) {
    struct Case {
        const char* id;
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"calc.drill_patterns", "Rapid Plane", "1/", "Invalid number in \"Rapid Plane\": \"1/\""},
        {"calc.lathe_facing", "Maximum Depth of Cut :", "0", "The Maximum Depth of Cut must be above zero"},
        {"calc.lathe_grooving", "Left Side of Groove in -Z- :", "-0.1", "Tool to big to fit"},
    };
    test::OpenProgram(*form, *env, "G90\r\nM30\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        boxes.clear();
        platform::SetClipboardText("OLD CLIPBOARD");
        bool stayedOpen = false;
        TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
            const int id = d.FindControl(c.field);
            ASSERT_NE(id, 0);
            const std::string before = d.ControlText(id);
            d.SetControlText(id, c.text);
            d.Close(platform::mrOk);
            stayedOpen = d.Showing();
            d.SetControlText(id, before);
            d.Store();  // the later tests see the defaults again
            d.Close(platform::mrCancel);
        });
        Click(c.id);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(ActiveText(), "G90|M30||");
    }
}

TEST_F(WizardCommandsTest, LatheWizardsPasteTheirPrograms) {
    ASSERT_TRUE(form->Start({}));
    test::AnswerDialog(nullptr);
    Click("calc.lathe_facing");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The setup's machine is a mill: the passes as the mill writes them.
    EXPECT_EQ(ActiveText().rfind("G00X.1406Y1.1Z0|G01Y0F.012|G00X.2406|", 0), 0u) << ActiveText();
    test::AnswerDialog(nullptr);
    Click("calc.lathe_grooving");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(ActiveText().find("G03"), std::string::npos) << ActiveText();
}

TEST_F(WizardCommandsTest, ThreadCycleReplacesTheSelectedCycleInOneUndoStep) {
    TUiCustomTextFileEditor& e =
        test::OpenProgram(*form, *env, "T101\r\nG76 X0.92 Z-1.5 K0.04 D0.01 A30 P2 F0.05\r\nM30\r\n");
    e.SetSelection(2, 1, 2, 42, true);
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        // The import box holds the selected cycle; read as Haas, with a
        // larger diameter, and OK without Generate writes it.
        const int dialect = d.FindControl("Dialect");
        ASSERT_NE(dialect, 0);
        d.SetControlText(dialect, "Haas Single Line");
        d.ClickButton(d.FindControl("Import"));
        EXPECT_EQ(d.ControlText(d.FindControl("Thread Depth:")), "0.04000");
        d.SetControlText(d.FindControl("Major Diameter at Face:"), "2.0");
        d.Close(platform::mrOk);
    });
    Click("calc.thread_cycle");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ActiveText(), "T101|G76 X1.92 Z-1.5 K0.04 D0.01 A30 P2 F0.05|M30||");
    e.Undo();
    EXPECT_EQ(ActiveText(), "T101|G76 X0.92 Z-1.5 K0.04 D0.01 A30 P2 F0.05|M30||");
    // A wrong line count for the double line: the message.
    e.SetSelection(2, 1, 2, 42, true);
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Import"));
        d.Close(platform::mrCancel);
    });
    Click("calc.thread_cycle");
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: Number of Lines given (1)\r\n"
                                              "Does not Match Lines required by selected cycle (2)"});
}

TEST_F(WizardCommandsTest, BasicMotionPastesItsStepsAtTheCaret) {
    TUiCustomTextFileEditor& e = test::OpenProgram(*form, *env, "T1\r\nM30\r\n");
    e.SetCaretPosition(2, 1);
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        // Lathe mode relabels the point fields, and back.
        const int lathe = d.FindControl("Lathe Mode");
        d.ClickButton(lathe);
        EXPECT_NE(d.FindControl("-Z- Center"), 0);
        EXPECT_NE(d.FindControl("Tool Radius :"), 0);
        d.ClickButton(lathe);
        EXPECT_EQ(d.FindControl("-Z- Center"), 0);
        d.SetControlText(d.FindControl("-X-"), "1");
        d.SetControlText(d.FindControl("Feed:"), "10");
        // It opens on the first page; the page shown is the step Next adds.
        EXPECT_EQ(d.ActivePage(), d.FindPage("Linear/Rapid"));
        d.ClickButton(d.FindControl("&Next"));
        // A step shows the program's own page, where Next adds no step (the
        // pasted text shows one).
        EXPECT_EQ(d.ActivePage(), d.FindPage("NC-Code"));
        d.ClickButton(d.FindControl("&Next"));
        // An offset corner on a straight line: the message, the dialog stays
        // and the step before is kept.
        d.SetActivePage(d.FindPage("Offset"));
        d.SetControlText(d.FindControl("-Y- Mid"), "0.75");
        d.ClickButton(d.FindControl("&Next"));
        EXPECT_TRUE(d.Showing());
        d.Close(platform::mrOk);
    });
    Click("calc.basic_motion");
    EXPECT_EQ(boxes, std::vector<std::string>{"Points form a Straight Line"});
    EXPECT_EQ(ActiveText(), "T1|G01X1.Y0Z0F10.|M30||");
}

TEST_F(WizardCommandsTest, BrevoCalcStaysOpenBesideTheEditorAndCopiesItsValue) {
    ASSERT_TRUE(form->Start({}));
    EXPECT_EQ(MainBrevocalcForm(), nullptr);
    Click("calc.brevo_calc");
    TBrevocalcform* calc = MainBrevocalcForm();
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->Visible());
    EXPECT_FALSE(calc->Modal());
    EXPECT_EQ(calc->Caption(), "Brevo-Calc");
    TUiCalculator& c = calc->UiCalculator1();
    EXPECT_EQ(c.ClientWidth(), 328);
    c.SetText("5/2=");
    calc->CopyToClipboard1().Click();
    EXPECT_EQ(platform::GetClipboardText(), "2.5");
    c.SetText("1+2=");
    calc->CopyToClipboard1().Click();
    EXPECT_EQ(platform::GetClipboardText(), "3.");
    // Chosen again, the same window comes back with its tape.
    calc->Hide();
    Click("calc.brevo_calc");
    EXPECT_EQ(MainBrevocalcForm(), calc);
    EXPECT_TRUE(calc->Visible());
    EXPECT_EQ(c.Model().Tape().Lines().back(), std::string(c.Model().Tape().CharWidth(), '_'));
}

}  // namespace
}  // namespace nv
