#include "plotter/core/plot_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plotter/core/plot_helpers.h"
#include "plotter/core/rwindow.h"
#include "recording_canvas.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

TEST(PlotState, RunSpeedSetsTheTimerInterval) {
    const std::pair<int, int> cases[] = {{50, 200}, {3, 3333}, {1, 10000}, {99, 101}, {100, 1}, {0, 1}};
    for (auto [speed, interval] : cases) {
        TPlotState s;
        s.SetRunSpeed(speed);
        EXPECT_EQ(s.TimerInterval(), interval) << speed;
    }
}

TEST(PlotState, WaitRunTickWaitsForTheTimerOnlyAtPacedSpeeds) {
    TPlotState s;
    int pumps = 0;
    s.SetRunSpeed(100);
    s.WaitRunTick([&] { ++pumps; });
    EXPECT_EQ(pumps, 0);
    s.SetRunSpeed(50);
    // The third pump delivers the timer tick.
    s.WaitRunTick([&] {
        if (++pumps == 3) s.RunTick();
    });
    EXPECT_EQ(pumps, 3);
    s.FastPass = true;
    s.WaitRunTick([&] { ++pumps; });
    EXPECT_EQ(pumps, 3);
    // A stopped run leaves the wait.
    s.FastPass = false;
    s.WaitRunTick([&] { ++pumps; }, [&] { return pumps >= 5; });
    EXPECT_EQ(pumps, 5);
}

TEST(PlotState, MachineFileNamesGiveTheirSection) {
    EXPECT_EQ(TPlotState::MachineSection("C:\\MACH\\LATHE1.MCH"), "LATHE1");
    EXPECT_EQ(TPlotState::MachineSection("/m/LATHE1.MCH"), "LATHE1");
    EXPECT_EQ(TPlotState::MachineSection("MILL"), "MILL");
}

TEST(PlotState, LoadMachineParametersReadMissingValuesAsANewMachine) {
    test::TempDir dir;
    const std::string ini = dir.File("WPOSTS.INI");
    test::WriteFile(ini, "[LATHE1]\r\nPVI1=2\r\nPVR57=0\r\nPVI126=12\r\n[MILL]\r\nPVI1=1\r\nPVI141=7\r\n");
    TPlotState s;
    EXPECT_FALSE(s.LoadMachineParameters(ini, ""));
    s.Params.PVI[2] = 42;
    ASSERT_TRUE(s.SelectMachine(ini, "C:\\MACH\\LATHE1.MCH"));
    EXPECT_EQ(s.PVI(141), -1);
    EXPECT_EQ(s.PVI(2), 0);         // not in the section: a new machine's, not the table held before
    EXPECT_TRUE(s.Lathe);
    EXPECT_EQ(s.ViewIndex, ViewLathe);
    EXPECT_EQ(s.ControlVariant, 0);  // 12 is no variant
    EXPECT_EQ(s.PVR(57), 0.0);       // a stored 0 stays 0
    ASSERT_TRUE(s.SelectMachine(ini, "/m/MILL.MCH"));
    EXPECT_EQ(s.PVI(141), 7);
    EXPECT_EQ(s.ViewIndex, ViewXY);
    EXPECT_EQ(s.PVR(57), 0.2);  // the lathe's 0 does not carry over
    s.Params.PVR[57] = NoRealValue;
    ASSERT_TRUE(s.SelectMachine(ini, "MILL"));
    EXPECT_EQ(s.PVR(57), 0.2);  // unset gets its default
}

TEST(PlotState, IndicesBeyondTheTableReadAsUnset) {
    TPlotState s;
    EXPECT_EQ(s.PVI(154), NoIntValue);
    EXPECT_EQ(s.PVI(0), NoIntValue);
    EXPECT_EQ(s.PVR(76), NoRealValue);
    EXPECT_EQ(s.PVR(-9978), NoRealValue);
    EXPECT_EQ(s.PVS(76), "NONE");
    // An unset spindle range leaves the maximum speed unset, so the speed is not capped.
    s.Params.PVI[96] = NoIntValue;
    s.ResetMachineState();
    EXPECT_TRUE(TPlotState::NearUnset(s.MaxSpindleSpeed));
    s.Params.PVI[96] = 2;
    s.ResetMachineState();
    EXPECT_EQ(s.MaxSpindleSpeed, s.PVR(23));
}

TEST(PlotState, WorkOffsetBlock) {
    TPlotState s;
    std::string block = "G10 L2 P2 X1.5";
    EXPECT_TRUE(s.SetWorkOffsetBlock(block));
    EXPECT_EQ(s.WorkOffsets[2][1], 1.5);
    EXPECT_TRUE(block.empty());
    auto before = s.WorkOffsets;
    block = "G10 L2 P9 X3.";
    EXPECT_TRUE(s.SetWorkOffsetBlock(block));
    EXPECT_EQ(s.WorkOffsets, before);
    block = "G10 L1 P2 X3.";
    EXPECT_FALSE(s.SetWorkOffsetBlock(block));
    EXPECT_EQ(block, "G10 L1 P2 X3.");
    block = "G91 G10 L2 P0 Z-2.";
    EXPECT_TRUE(s.SetWorkOffsetBlock(block));
    EXPECT_EQ(s.WorkOffsets[0][3], -2.0);
    EXPECT_FALSE(s.Absolute);
}

TEST(PlotState, SettingsAreReadFromSectionTa) {
    test::TempDir dir;
    const std::string ini = dir.File("PART.INI");
    test::WriteFile(ini, "[TA]\r\nDASH=0\r\nGRID=1\r\nSPEED=50\r\nWOX2=1+0.5\r\nRAPCOLOR=3\r\n");
    TPlotState s;
    s.LoadSettingsFile(ini);
    EXPECT_FALSE(s.Settings.Dash);
    EXPECT_TRUE(s.Settings.Grid);
    EXPECT_TRUE(s.Settings.Edit);  // the default
    EXPECT_EQ(s.GetRunSpeed(), 50);
    EXPECT_EQ(s.WorkOffsets[2][1], 1.5);
    EXPECT_EQ(s.Settings.RapColor, 3);
    EXPECT_NE(test::ReadFile(ini).find("TAVER=12.00"), std::string::npos);
    s.Settings.Arrows = true;
    s.SaveSettings();
    TPlotState t;
    t.LoadSettingsFile(ini);
    EXPECT_TRUE(t.Settings.Arrows);
    EXPECT_EQ(t.WorkOffsets[2][1], 1.5);
}

struct TimeCase {
    double accel, distance, feed, minutes;
};

TEST(PlotState, MoveTimeFollowsTheTrapezoidProfile) {
    // The acceleration is in g: 1 g is 386.0886 in/s^2, 9806.65 mm/s^2.
    const double inch = 386.0886 * 3600, mm = 9806.65 * 3600;
    const TimeCase cases[] = {
        {0, 10, 20, 0.5},
        // Too short to reach the feed: 2 sqrt(d / A).
        {1, 0.0005, 600, 2 * std::sqrt(0.0005 / inch)},
        // Long enough: (d - 2 da) / F + 2 ta, ta = F / A, da = ta^2 A / 2.
        {0.5, 10, 600, (10 - 600.0 * 600 / (0.5 * inch)) / 600 + 2 * 600 / (0.5 * inch)},
        {1, 0, 60, 0},
        {1, 5, 0, 0},
    };
    for (const auto& c : cases) {
        TPlotState s;
        s.Params.PVR[57] = c.accel;
        EXPECT_NEAR(s.MoveTime(c.distance, c.feed), c.minutes, 1e-9 * (1 + c.minutes)) << c.distance;
    }
    // A metric program: a 30 m/min rapid over 500 mm at 0.2 g takes 1.25 seconds, not minutes.
    TPlotState s;
    s.Params.PVR[57] = 0.2;
    s.Metric = true;
    const double ta = 30000 / (0.2 * mm);
    EXPECT_NEAR(s.MoveTime(500, 30000), (500 - ta * ta * 0.2 * mm) / 30000 + 2 * ta, 1e-12);
    const double metric = s.MoveTime(500, 30000);
    EXPECT_NEAR(metric * 60, 1.255, 0.001);
    s.Metric = false;  // 500 inches at 30000 inches a minute: 0.2 g is 25.4 times less in inches
    EXPECT_NEAR(s.MoveTime(500, 30000) * 60, 5.09, 0.01);
}

TEST(PlotState, AddMoveTimeTimesRapidsShortMovesAndCss) {
    TPlotState s;
    s.Params.PVR[57] = 0;
    s.Params.PVR[16] = 200;
    s.Params.PVR[18] = 100;
    s.AddMoveTime(true, 0, 0, 150, 0);
    EXPECT_NEAR(s.ToolTime, 1.0, 1e-12);  // at 150
    // Micro-segments are timed, not zeroed.
    s.ToolTime = 0;
    s.Feed = 10;
    s.AddMoveTime(false, 1, 2, 1.0005, 2);
    EXPECT_NEAR(s.ToolTime, 0.00005, 1e-12);
    // Constant surface speed uses the radius the caller names.
    s.Css = true;
    s.SurfaceSpeed = 400;
    s.MaxSpindleSpeed = 5000;
    s.AddMoveLength(false, 1, 0.5);
    EXPECT_NEAR(s.SpindleSpeed, 1527.887, 1e-3);
    s.MaxSpindleSpeed = 1000;
    s.AddMoveLength(false, 1, 0.5);
    EXPECT_EQ(s.SpindleSpeed, 1000);
    s.MaxSpindleSpeed = 5000;
    s.AddMoveLength(false, 1, 1.0);
    EXPECT_NEAR(s.SpindleSpeed, 763.944, 1e-3);
    // Per revolution: the feed follows the speed.
    s.FeedMode = 1;
    s.FeedPerRev = 0.01;
    s.AddMoveLength(false, 1, 1.0);
    EXPECT_NEAR(s.Feed, 7.63944, 1e-4);
}

class NoPrompt : public TInputHost {
public:
    bool InputQuery(const std::string&, const std::string& prompt, std::string& text) override {
        prompts.push_back(prompt);
        text = "7.5";
        return true;
    }
    void Warning(const std::string&) override {}
    std::vector<std::string> prompts;
};

TEST(PlotState, ResetMachineState) {
    TPlotState s;
    s.Params.PVR[16] = s.Params.PVR[17] = s.Params.PVR[18] = 0;
    s.Params.PVR[19] = 1;
    s.Params.PVR[20] = 2;
    s.Params.PVR[21] = 3;
    s.X = 99;
    s.ToolTime = 5;
    s.ResetMachineState();
    EXPECT_EQ(s.MeanRapid, 1.0);
    EXPECT_EQ(s.X, 1);
    EXPECT_EQ(s.OldZ, 3);
    EXPECT_EQ(s.ToolTime, 0);
    EXPECT_EQ(s.Tools[0].ToolNumber, 1);
    EXPECT_EQ(s.ToolImageX, NoRealValue);
    // A lathe without a fixed home asks for it, and the table keeps its values.
    s.Params.PVI[1] = 2;
    s.Params.PVI[17] = 0;
    NoPrompt prompt;
    s.ResetMachineState(&prompt);
    EXPECT_EQ(prompt.prompts, (std::vector<std::string>{"Home position in -X-", "Home position in -Z-"}));
    EXPECT_EQ(s.X, 7.5);
    EXPECT_EQ(s.Z, 7.5);
    EXPECT_EQ(s.PVR(19), 1);
    EXPECT_EQ(s.PVR(21), 3);
    EXPECT_EQ(s.Plane, 1);
    // With PVI17 = 1 it starts at home without asking.
    s.Params.PVI[17] = 1;
    prompt.prompts.clear();
    s.ResetMachineState(&prompt);
    EXPECT_TRUE(prompt.prompts.empty());
    EXPECT_EQ(s.X, 1);
}

TEST(PlotState, RemoveGWordAndReadout) {
    const std::pair<const char*, const char*> cases[] = {
        {"G01X1.5", "X1.5"}, {"G1.5X2", ".5X2"}, {"X1G-2Y", "X1Y"}, {"N10 G90 G01", "N10  G01"}};
    for (auto [in, out] : cases) {
        TPlotState s;
        s.BlockText = in;
        s.RemoveGWord();
        EXPECT_EQ(s.BlockText, out) << in;
    }
    TPlotState s;
    s.Metric = true;
    s.X = 25.4;
    s.ToolNumber = 3;
    s.ToolTime = 125.5;
    TReadoutTexts t = s.ReadoutTexts();
    EXPECT_EQ(t.X, "X   25.400");
    EXPECT_EQ(t.Tool, "Tool : 3");
    EXPECT_EQ(t.T, "T  02:05:30");
    s.Metric = false;
    EXPECT_EQ(s.ReadoutTexts().X, "X  25.4000");
}

TEST(PlotState, AnimatedToolIsErasedWhereItWasAndNeverRecorded) {
    test::TempDir dir;
    test::RecordingCanvas c;
    Trwindow w;
    w.Reset(c);
    w.SetAspect(800, 600);
    w.SetWindow(-10, -10, 10, 10);
    w.SetViewport(c);
    w.SetDisplayListName(dir.File("tool.dis"));
    w.CreateDisplayList();
    TPlotState s;
    s.ToolImage.AddEntity(TiLine, 0, 0, 0, 1, 0, 0);
    s.ShowToolAt(w, c, 1, 1, 0, true, true);
    EXPECT_EQ(c.lines.size(), 1u);  // nothing to erase yet
    EXPECT_EQ(s.ToolImageX, 1);
    s.ShowToolAt(w, c, 2, 2, 0, true, true);
    EXPECT_EQ(c.lines.size(), 3u);  // erased at (1, 1), drawn at (2, 2)
    // Only the final moves of the drawing position reach the display list.
    EXPECT_EQ(w.DisplayListRecords(), 2);
    EXPECT_TRUE(w.Recording());
    s.ShowToolAt(w, c, 3, 3, 0, false, false);
    EXPECT_FALSE(w.Recording());
    EXPECT_EQ(w.DisplayListRecords(), 2);
    s.ClearImageTables();
    EXPECT_EQ(s.ToolImageX, NoRealValue);
    EXPECT_EQ(s.ToolImage.NextEntity(), 1);
}

}  // namespace
}  // namespace nv
