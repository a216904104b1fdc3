// The engraver and the shop calculators from the main window offscreen:
// each Calculators menu item shows its dialog, OK pastes its program,
// report or number into the results window, and an error keeps the dialog
// open and pastes nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cam/brevocalc.h"
#include "cam/calculator_dialogs.h"
#include "cam/cam_commands.h"
#include "cam/wizard_picture.h"
#include "cam_menu_kit.h"
#include "platform/base/clipboard.h"

namespace nv {
namespace {

struct CalculatorCommandsTest : test::CamMenuTest {
    CalculatorCommandsTest() { SetEngraverFontFolder(NV_STROKE_FONT_DIR); }
    ~CalculatorCommandsTest() override {
        SetEngraverFontFolder("");
        UseSecurity = false;
    }
    std::string ResultsText() {
        TEditorWindowModel* w = form->Workbench().ActiveWindow();
        if (!w) return "(no window)";
        EXPECT_EQ(w->Caption(), "Norvane Results");
        return test::ParaTexts(w->Editor());
    }
    // Sets the fields (label, text), leaving each as the user would, and
    // presses OK; a refused OK must leave the dialog open (it is then cancelled).
    void Answer(std::vector<std::pair<std::string, std::string>> fields, bool refused = false,
                std::function<void(TBoundDialog&)> check = {}) {
        TBoundDialog::SetShownHookForTesting([=](TBoundDialog& d) {
            for (const auto& [label, text] : fields) {
                const int id = d.FindControl(label);
                ASSERT_NE(id, 0) << label;
                d.SetControlText(id, text);
                d.ExitControl(id);
            }
            if (check) check(d);
            d.Close(platform::mrOk);
            if (refused) {
                EXPECT_TRUE(d.Showing());
                d.Close(platform::mrCancel);
            }
        });
    }
};

TEST_F(CalculatorCommandsTest, EngraverPastesItsProgram) {
    ASSERT_TRUE(form->Start({}));
    Answer({{"Text To Engrave", "I"}, {"Font Style", "Simplex"}});
    Click("calc.engraver");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ResultsText(), "G00X.1429Y1.Z.1|G01Z-.05F5.|Y0|G00Z.1||");
    // Defaults, then a clockwise arc: the angle becomes the start angle and
    // the radius is enabled; "I" of Simplex at .5 high stands on the arc of
    // radius 2 about the start fields' centre, its stroke 4 units x .75
    // x .5 / 21 clockwise along the arc from 90 degrees.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        const int radius = d.FindControl("Arc Radius");
        EXPECT_FALSE(d.Control(radius)->Enabled());
        d.ClickButton(d.FindControl("&Defaults"));
        EXPECT_EQ(d.ControlText(d.FindControl("Font Style")), "Simplex");
        EXPECT_EQ(d.ControlText(d.FindControl("Text Height")), "0.50000");
        d.ClickButton(d.FindControl("CW - Arc"));
        EXPECT_TRUE(d.Control(radius)->Enabled());
        EXPECT_EQ(d.ControlText(radius), "2.0");
        const int angle = d.FindControl("Start Angle");
        ASSERT_NE(angle, 0);
        d.SetControlText(angle, "90");
        d.Close(platform::mrOk);
    });
    Click("calc.engraver");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::string both =
        "G00X.1429Y1.Z.1|G01Z-.05F5.|Y0|G00Z.1|G00X.0893Y2.4984Z.1|G01Z-.5F5.|X.0714Y1.9987|G00Z.1||";
    EXPECT_EQ(ResultsText(), both);
    // Without its font: the message, the dialog stays open, nothing pasted.
    test::TempDir empty;
    SetEngraverFontFolder(empty.Path());
    Answer({}, true);
    Click("calc.engraver");
    EXPECT_EQ(boxes, std::vector<std::string>{"The Font File (*.CHR) is Missing"});
    EXPECT_EQ(ResultsText(), both);
}

TEST_F(CalculatorCommandsTest, SpeedFeedRecalculatesAsFieldsAreLeftAndReports) {
    ASSERT_TRUE(form->Start({}));
    Answer({{"FPM", "100"}}, false, [](TBoundDialog& d) {
        EXPECT_EQ(d.ControlText(d.FindControl("RPM")), "763.94373");
        EXPECT_EQ(d.ControlText(d.FindControl("IPM")), "122.23100");
    });
    Click("calc.speed_feed");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::string report = ResultsText();
    EXPECT_EQ(report.rfind("Speed & Feed Calculation For Milling|Tool Diameter       : 0.50000|", 0), 0u) << report;
    EXPECT_NE(report.find("|Cut Time = 0 Minutes, 0.52 Seconds|NC Code (Copy and Paste):|S764 F122.23||"),
              std::string::npos)
        << report;
    // Turning relabels the diameter; a zero spindle speed is refused and
    // leaves the fields as they were.
    boxes.clear();
    TBoundDialog::SetShownHookForTesting([this](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Turning"));
        EXPECT_NE(d.FindControl("Turned Diameter"), 0);
        const int rpm = d.FindControl("RPM");
        d.SetControlText(rpm, "0");
        d.ExitControl(rpm);
        const int ipm = d.FindControl("IPM");
        d.SetControlText(ipm, "50");
        d.ExitControl(ipm);
        EXPECT_EQ(boxes, std::vector<std::string>{"The RPM Cannot be Zero"});
        EXPECT_EQ(d.ControlText(d.FindControl("IPR")), "0.16000");
        EXPECT_EQ(d.ControlText(d.FindControl("Number of Teeth")), "1.00000");
        d.SetControlText(rpm, "763.94373");
        d.ClickButton(d.FindControl("Milling"));
        d.Close(platform::mrCancel);
    });
    Click("calc.speed_feed");
    EXPECT_EQ(ResultsText(), report);
}

TEST_F(CalculatorCommandsTest, DrillDepthPastesTheZ) {
    ASSERT_TRUE(form->Start({}));
    Answer({{"Specify Depth By:", "Full Depth"}, {"Depth for Full Diameter :", "0.5"}});
    Click("calc.drill_depth");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ResultsText(), "-0.61266|");
    // Centre drills for a .2 hole, then a .02 hole that none can make.
    Answer({{"Specify Depth By:", "Center-Drill"}, {"Center Drill Hole Diameter :", "0.2"}}, true,
           [this](TBoundDialog& d) {
               EXPECT_TRUE(boxes.empty());
               const int hole = d.FindControl("Center Drill Hole Diameter :");
               d.SetControlText(hole, "0.02");
               d.ExitControl(hole);
           });
    Click("calc.drill_depth");
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.front(), "Standard Center Drill Not Available for that Diameter Hole");
    EXPECT_EQ(boxes.back(), "Standard Center Drill Not Available for that Diameter Hole");
    EXPECT_EQ(ResultsText(), "-0.61266|");
}

TEST_F(CalculatorCommandsTest, TriangleSolverPastesItsReport) {
    ASSERT_TRUE(form->Start({}));
    Answer({{"Side \"A\"", "1"}, {"Side \"B\"", "1"}, {"Side \"C\"", "3"}}, true);
    Click("calc.triangle_solver");
    EXPECT_EQ(boxes, std::vector<std::string>{"Error, Bad Sides"});
    boxes.clear();
    Answer({{"Side \"A\"", "3"}, {"Side \"B\"", "4"}, {"Side \"C\"", "5"}});
    Click("calc.triangle_solver");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ResultsText(),
              " Triangle results :|                                         Perimeter = 12.000000|"
              " Side  A =  3.000000                          Area =  6.000000|"
              " Side  B =  4.000000              Inscribed Circle =  2.000000|"
              " Side  C =  5.000000          Circumscribed Circle =  5.000000|"
              " Angle a = 36.869898 Deg =   36 Min =   52 Sec =   12|"
              " Angle b = 53.130102 Deg =   53 Min =    7 Sec =   48|"
              " Angle c = 90.000000 Deg =   90 Min =    0 Sec =    0|||");
    // A user who may not edit files: the report stays on the clipboard.
    UseSecurity = true;
    Answer({{"Side \"A\"", "6"}, {"Side \"B\"", "8"}, {"Side \"C\"", "10"}});
    Click("calc.triangle_solver");
    UseSecurity = false;
    EXPECT_EQ(boxes, std::vector<std::string>{"Triangle Results Placed in WINDOWS Clipboard"});
    EXPECT_EQ(platform::GetClipboardText().rfind(
                  " Triangle results :\r\n                                         Perimeter = 24.000000\r\n", 0),
              0u);
    EXPECT_EQ(ResultsText().find("24.000000"), std::string::npos);
}

// The engraver's and the calculators' pictures follow their input (the
// dialogs keep their entries between showings: each starts from its own).
TEST_F(CalculatorCommandsTest, PicturesFollowTheInput) {
    ASSERT_TRUE(form->Start({}));
    auto sketch = [](TBoundDialog& d, const char* name) -> const TSketch& {
        static const TSketch none;
        auto* p = dynamic_cast<TWizardPicture*>(d.ControlOwner()->FindComponent(name));
        EXPECT_NE(p, nullptr) << name;
        return p ? p->Sketch() : none;
    };
    auto lines = [](const TSketch& s) {
        int n = 0;
        for (const TSketch::TItem& i : s.Items) n += i.Kind == TSketch::TKind::Line;
        return n;
    };
    auto has = [](const TSketch& s, const std::string& label) {
        for (const TSketch::TItem& i : s.Items)
            if (i.Kind == TSketch::TKind::Label && i.Text == label) return true;
        return false;
    };
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        const std::string text = d.ControlText(d.FindControl("Text To Engrave"));
        d.ClickButton(d.FindControl("Linear"));
        d.SetControlText(d.FindControl("Font Style"), "Simplex");
        d.SetControlText(d.FindControl("Text To Engrave"), "I");
        EXPECT_EQ(lines(sketch(d, "Picture1")), 1);  // Simplex "I" is one stroke
        EXPECT_TRUE(has(sketch(d, "Picture1"), "Start"));
        EXPECT_TRUE(has(sketch(d, "Picture2"), "Simplex"));
        d.ClickButton(d.FindControl("CW - Arc"));
        EXPECT_TRUE(has(sketch(d, "Picture1"), "Center"));
        d.ClickButton(d.FindControl("Linear"));
        d.SetControlText(d.FindControl("Text To Engrave"), text);
        d.Close(platform::mrCancel);
    });
    Click("calc.engraver");
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        boxes.clear();
        d.SetControlText(d.FindControl("Specify Depth By:"), "Absolute -Z- Location");
        d.SetControlText(d.FindControl("Absolute -Z- Position to Drill To :"), "-0.25");
        EXPECT_TRUE(has(sketch(d, "Picture1"), "Z-0.25000"));
        d.SetControlText(d.FindControl("Specify Depth By:"), "Full Depth");
        const int depth = d.FindControl("Depth for Full Diameter :");
        d.SetControlText(depth, "0.5");
        d.ExitControl(depth);
        EXPECT_TRUE(has(sketch(d, "Picture1"), "Z-0.61266"));
        EXPECT_TRUE(has(sketch(d, "Picture1"), "Full Diameter"));
        d.SetControlText(d.FindControl("Specify Depth By:"), "Absolute -Z- Location");
        d.SetControlText(d.FindControl("Absolute -Z- Position to Drill To :"), "-0.5");
        d.Close(platform::mrCancel);
    });
    Click("calc.drill_depth");
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        for (const char* label : {"Side \"A\"", "Side \"B\"", "Side \"C\""}) d.SetControlText(d.FindControl(label), "0.0");
        EXPECT_TRUE(has(sketch(d, "Picture1"), "a"));
        EXPECT_EQ(sketch(d, "Picture1").Note, "Error, At least one side must be given");
        const char* const sides[3][2] = {{"Side \"A\"", "3"}, {"Side \"B\"", "4"}, {"Side \"C\"", "5"}};
        for (const auto& [label, value] : sides) {
            const int id = d.FindControl(label);
            d.SetControlText(id, value);
            d.ExitControl(id);
        }
        EXPECT_TRUE(has(sketch(d, "Picture1"), "c = 90"));
        EXPECT_TRUE(sketch(d, "Picture1").Note.empty());
        d.Close(platform::mrCancel);
    });
    Click("calc.triangle_solver");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// "Calculator" starts the desktop's calculator; where there is none, the
// small one shows.
TEST_F(CalculatorCommandsTest, CalculatorStartsTheDesktopsOrTheSmallOne) {
    ASSERT_TRUE(form->Start({}));
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    test::TempDir bin;
    setenv("PATH", bin.Path().c_str(), 1);
    Click("calc.calculator");
    ASSERT_NE(MainBrevocalcForm(), nullptr);
    EXPECT_TRUE(MainBrevocalcForm()->Visible());
    MainBrevocalcForm()->Hide();
    std::string out;
    ASSERT_EQ(test::RunProgram({"/bin/ln", "-s", "/bin/true", bin.File("xcalc")}, out), 0);
    Click("calc.calculator");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(MainBrevocalcForm()->Visible());
}

}  // namespace
}  // namespace nv
