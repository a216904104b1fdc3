#include "plotter/core/plot_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot_harness.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

class Host : public TPlotViewHost {
public:
    int changes = 0, closed = 0;
    std::vector<std::string> errors;
    std::function<void()> onPump;
    void SurfaceChanged() override { ++changes; }
    void PumpMessages() override {
        if (onPump) onPump();
    }
    void ErrorBox(const std::string& text) override { errors.push_back(text); }
    void CloseFinished() override { ++closed; }
    std::function<void(int line)> onLine;
    void HighlightLine(int line) override {
        if (onLine) onLine(line);
    }
    std::string timeText;
    void TimeChanged(const std::string& text) override { timeText = text; }
};

struct View {
    Host host;
    test::Lines lines;
    test::RecordingCanvas surface{800, 600, 100};
    TPlotView view{host, lines, surface};
    View() { view.Resize(); }
};

void Window(TPlotView& v, double w[4]) { v.GetWindow(w[0], w[1], w[2], w[3]); }

TEST(PlotView, ZoomRectanglesEitherWayAndPreviousTwice) {
    double before[4], a[4], b[4], back[4], again[4];
    View f;
    Window(f.view, before);
    f.view.BeginZoomWindow();
    f.view.MouseDown(100, 100, true);
    f.view.MouseMove(300, 250, true);
    EXPECT_EQ(f.view.RubberBand(), (platform::TRect{100, 100, 300, 250}));
    f.view.MouseUp(300, 250);
    Window(f.view, a);
    View g;
    g.view.BeginZoomWindow();
    g.view.MouseDown(300, 250, true);
    g.view.MouseUp(100, 100);
    Window(g.view, b);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-9);
    EXPECT_LT(a[2] - a[0], before[2] - before[0]);
    f.view.Previous();
    Window(f.view, back);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], before[i], 1e-9);
    f.view.Previous();
    Window(f.view, again);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(again[i], a[i], 1e-9);
}

TEST(PlotView, ScrollBarsPanByFractionsOfTheWindow) {
    View f;
    double w0[4], w1[4], w2[4];
    Window(f.view, w0);
    f.view.Pan(50, 0);
    Window(f.view, w1);
    EXPECT_NEAR(w1[0] - w0[0], (w0[2] - w0[0]) / 2, 1e-9);
    f.view.Pan(0, 0);
    Window(f.view, w2);
    EXPECT_NEAR(w2[0], w0[0], 1e-9);
    f.view.Pan(0, 100);  // down by a whole height
    Window(f.view, w1);
    EXPECT_NEAR(w0[1] - w1[1], w0[3] - w0[1], 1e-9);
}

TEST(PlotView, WheelZoomAndItsLimit) {
    View f;
    double w0[4], w1[4];
    Window(f.view, w0);
    f.view.Wheel(true, false, 0, 0);
    Window(f.view, w1);
    EXPECT_NEAR(w1[2] - w1[0], (w0[2] - w0[0]) * 0.75, 1e-9);
    f.view.SetWorldWindow(0, 0, 0.0006, 0.00045);
    Window(f.view, w0);
    f.view.Wheel(true, false, 0, 0);
    Window(f.view, w1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w1[i], w0[i]);  // narrower than 0.0005: ignored
}

TEST(PlotView, OnlyDiagonalDragsRotateTheView) {
    View f;
    f.view.SelectView(View3D);
    double x0, y0, z0, x, y, z;
    f.view.GetEye(x0, y0, z0);
    f.view.MouseDown(100, 100, true);
    f.view.MouseMove(140, 100, true);  // exactly horizontal
    f.view.GetEye(x, y, z);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    f.view.MouseMove(150, 110, true);
    f.view.GetEye(x, y, z);
    EXPECT_NE(x, x0);
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), std::sqrt(x0 * x0 + y0 * y0 + z0 * z0), 1e-6);
    f.view.MouseUp(150, 110);
}

TEST(PlotView, RunsAndTheirEnd) {
    View f;
    f.view.State().Params.PVI[141] = 0;
    f.lines.Set("G0 X1 Y1\nG1 X2 F10\n");
    f.view.SingleBlock();
    EXPECT_EQ(f.view.State().CurrentLine, 2);
    f.view.Run();
    EXPECT_EQ(f.view.State().X, 2);
    EXPECT_GT(f.view.Drawing().DisplayListRecords(), 0);
    f.view.SingleBlock();  // beyond the last line
    EXPECT_TRUE(f.view.StopRequest());
    f.view.Rewind();
    EXPECT_FALSE(f.view.StopRequest());
    // A machine whose plotter was never set up does not run.
    f.view.State().Params.PVI[141] = -1;
    f.view.Run();
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0].rfind("Plotter has not been setup for this machine", 0), 0u);
}

// A tool's time so far is kept over a pause and over single blocks: the
// times per tool and the total equal those of a run straight through, and a
// rewind starts again from nothing.
TEST(PlotView, PausesAndSingleBlocksKeepTheToolsTimeSoFar) {
    const char* program = "T1\nG1 X1. Y1. F10.\nX3.\nG0 X0 Y0\nT2\nG1 Y4. F5.\nX2.\nY0\nM30\n";
    struct Outcome {
        double total = 0;
        std::vector<double> tools;
    };
    auto outcome = [](View& f) {
        Outcome o{f.view.State().FinishedTime, {}};
        for (const TToolListEntry& e : f.view.State().Tools) o.tools.push_back(e.ToolTime);
        return o;
    };
    // Runs on (stopping at each tool change) until the program ends.
    auto runToEnd = [](View& f) {
        for (int n = 0; n < 20 && !f.view.State().EndOfProgram; ++n) f.view.Run();
        ASSERT_TRUE(f.view.State().EndOfProgram);
    };
    View straight;
    straight.view.State().Params.PVI[141] = 0;
    straight.lines.Set(program);
    runToEnd(straight);
    const Outcome expected = outcome(straight);
    ASSERT_GT(expected.total, 0);
    ASSERT_EQ(straight.host.timeText.rfind("Time: ", 0), 0u) << straight.host.timeText;
    // T1's and T2's moves both took time.
    ASSERT_GE(std::count_if(expected.tools.begin(), expected.tools.end(), [](double m) { return m > 0; }), 2);

    View stepped;
    stepped.view.State().Params.PVI[141] = 0;
    stepped.lines.Set(program);
    // Block by block to the last line, then a run to find the end.
    int steps = 0;
    for (; steps < 40 && !stepped.view.StopRequest() && !stepped.view.State().EndOfProgram; ++steps)
        stepped.view.SingleBlock();
    EXPECT_GE(steps, 9);
    runToEnd(stepped);

    // Paused inside each tool (after its second move), then run on.
    View paused;
    paused.view.State().Params.PVI[141] = 0;
    paused.lines.Set(program);
    int pauses = 0;
    paused.host.onLine = [&](int line) {
        if ((line == 3 && pauses == 0) || (line == 7 && pauses == 1)) {
            ++pauses;
            paused.view.Pause();
        }
    };
    runToEnd(paused);
    EXPECT_EQ(pauses, 2);

    for (View* f : {&stepped, &paused}) {
        const Outcome got = outcome(*f);
        EXPECT_NEAR(got.total, expected.total, 1e-9);
        EXPECT_EQ(f->host.timeText, straight.host.timeText);
        ASSERT_EQ(got.tools.size(), expected.tools.size());
        for (size_t n = 0; n < got.tools.size(); ++n) EXPECT_NEAR(got.tools[n], expected.tools[n], 1e-9) << n;
    }

    // A rewind in the middle of a tool throws its time away.
    View rewound;
    rewound.view.State().Params.PVI[141] = 0;
    rewound.lines.Set(program);
    for (int n = 0; n < 3; ++n) rewound.view.SingleBlock();
    ASSERT_GT(rewound.view.State().ToolTime, 0);
    rewound.view.Rewind();
    runToEnd(rewound);
    EXPECT_NEAR(outcome(rewound).total, expected.total, 1e-9);
}

// A repaint replays the display list and leaves it as it was: looking at a
// plot does not grow its file, and every repaint draws the same picture.
TEST(PlotView, RepaintsLeaveTheDisplayListAlone) {
    View f;
    f.view.State().Params.PVI[141] = 0;
    f.lines.Set("G0 X1 Y1\nG1 X2 F10\nG2 X3 Y2 I.5 J.5\n");
    f.view.Run();
    const int64_t records = f.view.Drawing().DisplayListRecords();
    ASSERT_GT(records, 0);
    f.surface.lines.clear();
    f.view.Redraw();
    const auto first = f.surface.lines;
    ASSERT_FALSE(first.empty());
    for (int n = 0; n < 5; ++n) {
        f.surface.lines.clear();
        f.view.Redraw();
    }
    EXPECT_EQ(f.view.Drawing().DisplayListRecords(), records);
    ASSERT_EQ(f.surface.lines.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(f.surface.lines[i].x1, first[i].x1);
        EXPECT_EQ(f.surface.lines[i].y2, first[i].y2);
        EXPECT_EQ(f.surface.lines[i].color, first[i].color);
    }
}

TEST(PlotView, ClosingDuringARunWaitsForTheLoop) {
    View f;
    f.view.State().Params.PVI[141] = 0;
    std::string program;
    for (int i = 0; i < 500; ++i) program += "G1 X" + std::to_string(i % 5) + " F10\n";
    f.lines.Set(program);
    bool asked = false, mayFree = true;
    f.host.onPump = [&] {
        if (!asked && f.view.Running()) {
            asked = true;
            mayFree = f.view.RequestClose();
        }
    };
    f.view.Run();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(mayFree);
    EXPECT_EQ(f.host.closed, 1);  // after the loop unwound
    EXPECT_LT(f.view.State().CurrentLine, 500);
    f.view.Run();  // nothing runs on a closing window
    EXPECT_EQ(f.host.closed, 1);
}

TEST(PlotView, SolidsChecksAndTimeBars) {
    View f;
    EXPECT_EQ(f.view.SolidsCheck(), "File Must be Plotted First,\r\nWith a complete-accurate operation list\r\n");
    TPlotState& s = f.view.State();
    s.Operations.Slot(1).OpNumber = 1;
    s.Operations.SetCurrentOperation(1);
    s.X = 1;
    s.WriteMotionRecord(MmLinear);
    EXPECT_EQ(f.view.SolidsCheck(), "");
    s.Operations.Slot(1).OpNumber = -1;
    EXPECT_EQ(f.view.SolidsCheck(), "No Operations Have Been defined");
    const int tools[] = {1, 1, 2, 1};
    const double times[] = {2, 3, 4, 5};
    s.Tools.resize(1);
    for (int i = 0; i < 4; ++i) {
        TToolListEntry e;
        e.ToolNumber = tools[i];
        e.ToolTime = times[i];
        s.Tools.push_back(e);
    }
    auto bars = f.view.TimeBars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].Label, "T1");
    EXPECT_EQ(bars[0].Minutes, 5);
    EXPECT_EQ(bars[1].Label, "T2");
    EXPECT_EQ(bars[1].Minutes, 4);
    EXPECT_EQ(bars[2].Minutes, 5);
    EXPECT_EQ(bars[0].Color, 0xFF0000);  // blue
    EXPECT_EQ(bars[1].Color, 0x00FF00);  // lime
}

TEST(PlotView, WorkOffsetBlocks) {
    std::array<std::array<double, 7>, 7> offsets{};
    offsets[2][1] = 1.5;
    std::string text = TPlotView::BuildWorkOffsetBlocks(offsets);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "G90 G10 L2 P1 X0. Y0. Z0. A0. B0. C0.");
    EXPECT_NE(text.find("\r\nG90 G10 L2 P2 X1.5 Y0. Z0. A0. B0. C0.\r\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

TEST(EyeSetup, StepsPresetsAndDefault) {
    TEyeSetup e;
    const double d0 = e.Distance(), x0 = e.X / d0, z0 = e.Z / d0;
    for (int i = 0; i < 10; ++i) e.Nearer();
    EXPECT_NEAR(e.Distance(), d0 * std::pow(0.9, 10), 1e-6);
    EXPECT_NEAR(e.X / e.Distance(), x0, 1e-9);
    EXPECT_NEAR(e.Z / e.Distance(), z0, 1e-9);
    e.Default();
    EXPECT_NEAR(e.Distance(), 86.603, 1e-9);
    EXPECT_NEAR(e.X, -50, 0.1);
    e.Preset("Top");
    EXPECT_NEAR(e.X, 0, 1e-9);
    EXPECT_NEAR(e.Z, 50, 1e-9);
    e.Preset("Isometric");
    EXPECT_NEAR(e.X, -50, 1e-9);
    e.Spin(1, 0);
    EXPECT_NEAR(e.Distance(), std::sqrt(7500.0), 1e-9);
}

}  // namespace
}  // namespace nv
