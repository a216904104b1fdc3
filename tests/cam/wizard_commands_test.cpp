// The wizards from the main window offscreen: the Calculators menu item
// shows the dialog, OK pastes the program it wrote, an input error keeps
// the dialog open and pastes nothing, and the thread cycle replaces the
// selected cycle in one undo step.
#include "cam/cam_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "cam/brevocalc.h"
#include "cam/wizard_picture.h"
#include "cam_menu_kit.h"
#include "controls/misc/calculator.h"
#include "platform/base/clipboard.h"
#include "platform/base/message_box.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/window.h"

namespace nv {
namespace {

using WizardCommandsTest = test::CamMenuTest;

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
    // The page shown chooses the pattern; the cycle values below the pages
    // hold for it too; the picture draws the holes of the page's pattern.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        EXPECT_EQ(d.ActivePage(d.FindPage("Pattern")), d.FindPage("Bolt Circle"));
        auto* picture = dynamic_cast<TWizardPicture*>(d.ControlOwner()->FindComponent("Picture1"));
        ASSERT_NE(picture, nullptr);
        auto holes = [picture] {
            std::vector<TSketch::TItem> out;
            for (const TSketch::TItem& i : picture->Sketch().Items)
                if (i.Kind == TSketch::TKind::Hole) out.push_back(i);
            return out;
        };
        EXPECT_EQ(holes().size(), 8u);
        d.SetControlText(d.FindControl("Number of Holes :"), "5");
        ASSERT_EQ(holes().size(), 5u);
        // Each hole as a blue ring where the picture puts it.
        platform::TBitmap bmp(picture->ClientWidth(), picture->ClientHeight());
        picture->PaintTo(bmp.Canvas());
        for (const TSketch::TItem& h : holes()) {
            const platform::TPoint at = picture->Map(h.X1, h.Y1);
            int blue = 0;
            for (int y = at.y - 4; y <= at.y + 4; ++y)
                for (int x = at.x - 4; x <= at.x + 4; ++x)
                    blue += bmp.Canvas().Pixel(x, y) == platform::ColorToRGB(platform::clBlue);
            EXPECT_GE(blue, 8) << at.x << "," << at.y;
        }
        d.SetControlText(d.FindControl("Number of Holes :"), "8");
        d.SetActivePage(d.FindPage("Grid"));
        EXPECT_EQ(holes().size(), 64u);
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
        {"calc.mill_facing", "Stepover:", "0", "Cutter Stepover Cannot Be Zero"},
        {"calc.thread_milling", "Tool Diameter :", "1.0", "Tool Too Big to fit"},
        {"calc.circular_pocket", "Pilot Hole Radius : ", "2.5", "Pilot Hole Too Big"},
        {"calc.rectangle_pocket", "Corner Radius :", "2.1", "Corner Radius is Too Large To Fit"},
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

// The milling wizards from the Calculators menu: OK with the entries as they
// stand pastes each program into the results window.
TEST_F(WizardCommandsTest, MillingWizardsPasteTheirProgramsIntoTheResults) {
    struct Case {
        const char* id;
        const char* start;  // the program's first lines
        const char* end;    // and its last
    };
    const Case cases[] = {
        {"calc.mill_facing", "G00X6.1Y0Z.1|G01Z-.25F10.|X-.1|G02Y.5I0J.25F50.|G01X6.1F10.|", "G01X-.1F10.|G00Z.1|"},
        {"calc.thread_milling", "G00X0Y0Z.1|G01Z0F5.|X.25|G02Z-.0625I-.25J0|Z-.125I-.25J0|", "Z-1.I-.25J0|G01X0|G00Z.1|"},
        {"calc.circular_pocket", "G00X0Y0Z.1|G01X.125Z-.5F1.|G03I-.125J0F2.|G01X.375|", "G01X.125|G00X.124Z.1|"},
        {"calc.rectangle_pocket", "G00X0Y0Z.1|G01Z-.5F2.|", "G00Z.1|"},
    };
    ASSERT_TRUE(form->Start({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        test::AnswerDialog(nullptr);
        Click(c.id);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_TRUE(form->Workbench().ActiveWindow());
        EXPECT_EQ(form->Workbench().ActiveWindow()->Caption(), "Norvane Results");
        const std::string text = ActiveText();
        const size_t at = text.rfind(c.start);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find(std::string(c.end) + "|", at), std::string::npos) << text.substr(at);
    }
}

// The milling wizards' pictures follow the input: the face and its passes,
// the thread's helix, the pocket's wall and path; a refused input empties
// the picture and shows why.
TEST_F(WizardCommandsTest, MillingPicturesFollowTheInput) {
    ASSERT_TRUE(form->Start({}));
    auto picture = [](TBoundDialog& d, const char* name) {
        auto* p = dynamic_cast<TWizardPicture*>(d.ControlOwner()->FindComponent(name));
        EXPECT_NE(p, nullptr) << name;
        return p;
    };
    auto count = [](const TSketch& s, TSketch::TKind kind) {
        int n = 0;
        for (const TSketch::TItem& i : s.Items) n += i.Kind == kind;
        return n;
    };
    auto has = [](const TSketch& s, const std::string& label) {
        for (const TSketch::TItem& i : s.Items)
            if (i.Kind == TSketch::TKind::Label && i.Text == label) return true;
        return false;
    };
    auto bottom = [](const TSketch& s) {
        double l = 0, b = 0, r = 0, t = 0;
        EXPECT_TRUE(s.Extents(l, b, r, t));
        return b;
    };
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TWizardPicture* p = picture(d, "Picture1");
        ASSERT_NE(p, nullptr);
        const int passes = count(p->Sketch(), TSketch::TKind::Line);
        EXPECT_EQ(count(p->Sketch(), TSketch::TKind::Circle), 0);
        d.SetControlText(d.FindControl("Stepover:"), "1.0");
        EXPECT_LT(count(p->Sketch(), TSketch::TKind::Line), passes);
        d.SetControlText(d.FindControl("Basic Shape"), "Circle");
        ASSERT_EQ(count(p->Sketch(), TSketch::TKind::Circle), 1);
        // The path, painted where the picture maps it.
        platform::TBitmap bmp(p->ClientWidth(), p->ClientHeight());
        p->PaintTo(bmp.Canvas());
        const TSketch::TItem* pass = nullptr;
        for (const TSketch::TItem& i : p->Sketch().Items)
            if (i.Kind == TSketch::TKind::Line && std::hypot(i.X2 - i.X1, i.Y2 - i.Y1) > 1) pass = &i;
        ASSERT_NE(pass, nullptr);
        const platform::TPoint at = p->Map((pass->X1 + pass->X2) / 2, (pass->Y1 + pass->Y2) / 2);
        EXPECT_EQ(bmp.Canvas().Pixel(at.x, at.y), platform::ColorToRGB(platform::clBlack));
        d.SetControlText(d.FindControl("Stepover:"), "0");
        EXPECT_TRUE(p->Sketch().Items.empty());
        EXPECT_EQ(p->Sketch().Note, "Cutter Stepover Cannot Be Zero");
        d.SetControlText(d.FindControl("Basic Shape"), "Rectangle");
        d.SetControlText(d.FindControl("Stepover:"), "0.5000");
        d.Close(platform::mrCancel);
    });
    Click("calc.mill_facing");
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TWizardPicture *front = picture(d, "Picture1"), *above = picture(d, "Picture2");
        ASSERT_TRUE(front && above);
        EXPECT_NEAR(bottom(front->Sketch()), -1.0, 1e-6);  // 16 threads of .0625 below the top
        d.SetControlText(d.FindControl("Number of Threads :"), "8");
        EXPECT_NEAR(bottom(front->Sketch()), -0.5, 1e-6);
        EXPECT_EQ(count(above->Sketch(), TSketch::TKind::Circle), 1);
        d.SetControlText(d.FindControl("Number of Threads :"), "16");
        d.Close(platform::mrCancel);
    });
    Click("calc.thread_milling");
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TWizardPicture* p = picture(d, "Picture1");
        ASSERT_NE(p, nullptr);
        ASSERT_FALSE(p->Sketch().Items.empty());
        EXPECT_EQ(p->Sketch().Items.front().R, 2.0);
        d.SetControlText(d.FindControl("Radius :"), "1.0");
        EXPECT_EQ(p->Sketch().Items.front().R, 1.0);
        d.SetControlText(d.FindControl("Pilot Hole Radius : "), "2.5");
        EXPECT_EQ(p->Sketch().Note, "Pilot Hole Too Big");
        d.SetControlText(d.FindControl("Pilot Hole Radius : "), "0.375");
        d.SetControlText(d.FindControl("Radius :"), "2.0000");
        d.Close(platform::mrCancel);
    });
    Click("calc.circular_pocket");
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        TWizardPicture* p = picture(d, "Picture1");
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(has(p->Sketch(), "Corner Radius"));
        d.SetControlText(d.FindControl("Pocket Shape"), "Slot");
        EXPECT_TRUE(has(p->Sketch(), "Slot"));
        EXPECT_TRUE(p->Sketch().Note.empty()) << p->Sketch().Note;
        d.SetControlText(d.FindControl("Pocket Shape"), "Rectangle");
        d.SetControlText(d.FindControl("Corner Radius :"), "0.5000");
        d.Store();
        d.Close(platform::mrCancel);
    });
    Click("calc.rectangle_pocket");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The pocket dialogs: a zero stepover is refused as the field is left, and
// a slot's corner radius follows its height.
TEST_F(WizardCommandsTest, PocketDialogsCheckTheirFieldsAsTheyAreLeft) {
    ASSERT_TRUE(form->Start({}));
    for (const char* id : {"calc.circular_pocket", "calc.rectangle_pocket"}) {
        SCOPED_TRACE(id);
        boxes.clear();
        int focused = -1, step = 0;
        TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
            step = d.FindControl("Cutter Stepover :");
            ASSERT_NE(step, 0);
            d.SetControlText(step, "0.25-0.25");
            d.ExitControl(step);
            focused = d.FocusRequested();
            d.SetControlText(step, "0.25");
            d.Close(platform::mrCancel);
        });
        Click(id);
        EXPECT_EQ(boxes, std::vector<std::string>{"Cutter Stepover Cannot Be Zero"});
        EXPECT_EQ(focused, step);
    }
    std::string radius;
    bool enabled = true;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Pocket Shape"), "Slot");
        d.SetControlText(d.FindControl("Height :"), "1");
        d.ExitControl(d.FindControl("Height :"));
        const int id = d.FindControl("Corner Radius :");
        radius = d.ControlText(id);
        enabled = d.Control(id)->Enabled();
        d.SetControlText(d.FindControl("Pocket Shape"), "Rectangle");
        d.SetControlText(d.FindControl("Height :"), "4.0000");
        d.SetControlText(id, "0.5000");
        d.Store();
        d.Close(platform::mrCancel);
    });
    Click("calc.rectangle_pocket");
    EXPECT_EQ(radius, "0.50000");
    EXPECT_FALSE(enabled);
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

// The Drill/Tap page shows the peck depth for deep drilling only and asks a
// tap for its pitch, in mill and in lathe mode, when the mode is chosen and
// when the dialog opens again on a mode kept from before.
TEST_F(WizardCommandsTest, TheDrillModeChoosesThePeckAndPitchFields) {
    TUiCustomTextFileEditor& e = test::OpenProgram(*form, *env, "T1\r\nM30\r\n");
    e.SetCaretPosition(2, 1);
    auto shown = [](TBoundDialog& d, const char* label) {
        const int id = d.FindControl(label);
        return id != 0 && d.Control(id)->Visible();
    };
    // The page's "Mode" box (the first page has one of that label too): the
    // one before the rapid plane that shows a drilling mode.
    auto modeBox = [](TBoundDialog& d) {
        int found = 0;
        for (int id = 1; id < d.FindControl("Rapid Plane:"); ++id) {
            try {
                const std::string t = d.ControlText(id);
                if (t.size() > 4 && t[0] == 'G' && t[1] == '8') found = id;
            } catch (const std::out_of_range&) {
            }
        }
        return found;
    };
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        d.SetActivePage(d.FindPage("Drill/Tap"));
        const int drillMode = modeBox(d);
        ASSERT_NE(drillMode, 0);
        EXPECT_EQ(d.ControlText(drillMode), "G81 Drill");
        const int peck = d.FindControl("Peck Depth:");
        ASSERT_NE(peck, 0);
        const int lathe = d.FindControl("Lathe Mode");
        for (bool latheMode : {false, true}) {
            SCOPED_TRACE(latheMode ? "lathe" : "mill");
            if (latheMode) d.ClickButton(lathe);
            EXPECT_EQ(d.FindControl("-Z- Center") != 0, latheMode);
            const struct {
                const char* mode;
                bool peck;
                const char* feed;
            } steps[] = {{"G81 Drill", false, "Feed:"},
                         {"G83 Deep Drill", true, "Feed:"},
                         {"G84 Tapping", false, "Pitch:"},
                         {"G80 Cancel", false, "Pitch:"},  // the cancel changes nothing
                         {"G83 Deep Drill", true, "Feed:"},
                         {"G80 Cancel", true, "Feed:"}};
            for (const auto& st : steps) {
                SCOPED_TRACE(st.mode);
                d.SetControlText(drillMode, st.mode);
                EXPECT_EQ(d.Control(peck)->Visible(), st.peck);
                EXPECT_EQ(d.FindControl("Pitch:") != 0, std::string(st.feed) == "Pitch:");
            }
            d.SetControlText(drillMode, "G81 Drill");
        }
        d.ClickButton(lathe);
        // A tap feeds by the pitch typed in its field.
        d.SetControlText(drillMode, "G84 Tapping");
        const int pitch = d.FindControl("Pitch:");
        ASSERT_NE(pitch, 0);
        d.SetControlText(pitch, "0.05");
        d.SetControlText(d.FindControl("Peck Depth:"), "0.3");
        d.SetControlText(d.FindControl("-Z- Depth:"), "-0.5");
        d.ClickButton(d.FindControl("&Next"));
        d.Close(platform::mrOk);
    });
    Click("calc.basic_motion");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ActiveText(), "T1|G84X0Y0Z-.5R.1F.05|M30||");
    // Shown again with tapping kept: the fields follow it from the start.
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        EXPECT_NE(d.FindControl("Pitch:"), 0);
        EXPECT_FALSE(shown(d, "Peck Depth:"));
        // Back to the defaults for the other tests.
        d.SetControlText(d.FindControl("Pitch:"), "0.0000");
        d.SetControlText(d.FindControl("Peck Depth:"), "0.0000");
        d.SetControlText(d.FindControl("-Z- Depth:"), "0.0000");
        d.SetControlText(modeBox(d), "G81 Drill");
        d.Store();
        d.Close(platform::mrCancel);
    });
    Click("calc.basic_motion");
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

// The keypad fills the calculator's client area: the bottom row ends at the
// margin above the bottom edge, the right column at the margin before the
// right edge, and every key has room.
bool KeypadFills(const TUiCalculator& c) {
    const TUiCalcLayout& l = c.Layout();
    for (int b = cbClearTape; b <= cbMemSub; ++b) {
        const platform::TRect& r = l.Buttons[b];
        if (!l.Visible[b]) continue;
        if (r.Right - r.Left < 20 || r.Bottom - r.Top < 20 || r.Left < 0 || r.Top < 0 ||
            r.Right > c.ClientWidth() || r.Bottom > c.ClientHeight())
            return false;
    }
    return l.Buttons[cbEqual].Bottom == c.ClientHeight() - l.Margin &&
           l.Buttons[cbEqual].Right == c.ClientWidth() - l.Margin && l.Buttons[cb0].Bottom == l.Buttons[cbEqual].Bottom;
}

// Runs the event loop until the condition holds or five seconds have passed.
template <class F>
bool Eventually(F ok) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ok()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

std::string Shown(const TUiCalculator& c) {
    std::string s = c.Text();
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST_F(WizardCommandsTest, BrevoCalcKeypadFillsItsWindowAndTakesClicksAndKeys) {
    ASSERT_TRUE(form->Start({}));
    Click("calc.brevo_calc");
    TBrevocalcform* calc = MainBrevocalcForm();
    ASSERT_NE(calc, nullptr);
    TUiCalculator& c = calc->UiCalculator1();
    EXPECT_TRUE(Eventually([&] { return KeypadFills(c); })) << c.Layout().Buttons[cb0].Top << ' '
                                                            << c.Layout().Buttons[cb0].Bottom;
    EXPECT_EQ(c.ClientHeight(), 338);

    calc->SetClientSize(420, 520);
    EXPECT_TRUE(Eventually([&] { return c.ClientWidth() == 420 && c.ClientHeight() == 520 && KeypadFills(c); }))
        << c.ClientWidth() << 'x' << c.ClientHeight() << ' ' << c.Layout().Buttons[cbEqual].Right;

    QWidget* w = platform::WidgetOf(c);
    auto centre = [&](TUiCalculatorButton b) {
        const platform::TRect& r = c.Layout().Buttons[b];
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, centre(cb7));
    EXPECT_TRUE(Eventually([&] { return Shown(c) == "7"; })) << Shown(c);
    // The click gave the calculator the focus: typed keys go to it.
    ASSERT_TRUE(Eventually([&] { return QApplication::focusWidget() == w; }));
    QWidget* target = QApplication::focusWidget();
    QTest::keyClicks(target, "8*2");
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_TRUE(Eventually([&] { return Shown(c) == "156.0000"; })) << Shown(c);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, centre(cbClear));
    EXPECT_TRUE(Eventually([&] { return Shown(c) == "0"; })) << Shown(c);
}

}  // namespace
}  // namespace nv
