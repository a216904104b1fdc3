#include "plotter/core/program_extents.h"

#include <gtest/gtest.h>

#include "plot_harness.h"

namespace nv {
namespace {

struct ExtentsCase {
    const char* program;
    double xmin, ymin, zmin, xmax, ymax, zmax;
};

TEST(ProgramExtents, LinesAndArcsWidenTheirAxes) {
    const ExtentsCase cases[] = {
        {"G00 X1. Y2. Z.1\nG01 Z-.5\nX3.", 1, 2, -0.5, 3, 2, 0.1},
        // The half circle reaches its top quadrant point, not only its ends.
        {"G0 X1. Y0\nG3 X-1. Y0 I-1. J0", -1, 0, 0, 1, 1, 0},
        // The clockwise half reaches down instead.
        {"G0 X1. Y0\nG2 X-1. Y0 I-1. J0", -1, -1, 0, 1, 0, 0},
        // A full circle from one point back to it.
        {"G0 X1. Y0 Z-.2\nG3 X1. Y0 I-1. J0", -1, -1, -0.2, 1, 1, -0.2},
        // A line without an axis word leaves the motion in force: the machine goes to X5.
        {"G00 X1.\nG01 X2.\nM08\nX5.", 1, 0, 0, 5, 0, 0},
        {"G00 X1.\nG01 X2.\nM08\nG01 X5.", 1, 0, 0, 5, 0, 0},
        {"G00 X1.\nG01\nF10.\n(NOTE)\nX-4.", -4, 0, 0, 1, 0, 0},
        {"G0 X1. Y0\nG3\nX-1. Y0 I-1. J0", -1, 0, 0, 1, 1, 0},
        // Far beyond the old search bounds.
        {"G0 X2000. Y-150000.\nG1 X3000. Y-120000.", 2000, -150000, 0, 3000, -120000, 0},
        // Incremental moves after G91.
        {"G0 X1. Y1.\nG91 G1 X2. Y-3.", 1, -2, 0, 3, 1, 0},
    };
    for (const auto& c : cases) {
        TPlotState s;
        s.Params.PVI[10] = 1;  // arc centres relative to the start
        s.Params.PVI[11] = 1;
        test::Lines program(c.program);
        TProgramExtents e;
        ASSERT_TRUE(ComputeProgramExtents(s, program, e)) << c.program;
        ASSERT_TRUE(e.Found) << c.program;
        EXPECT_NEAR(e.XMin, c.xmin, 1e-9) << c.program;
        EXPECT_NEAR(e.YMin, c.ymin, 1e-9) << c.program;
        EXPECT_NEAR(e.ZMin, c.zmin, 1e-9) << c.program;
        EXPECT_NEAR(e.XMax, c.xmax, 1e-9) << c.program;
        EXPECT_NEAR(e.YMax, c.ymax, 1e-9) << c.program;
        EXPECT_NEAR(e.ZMax, c.zmax, 1e-9) << c.program;
    }
}

// Words without a point read after the machine's digits, as the interpreter
// reads them: leading zeros kept put the point after the left digits, trailing
// zeros kept before the right ones (inch 3.4).
TEST(ProgramExtents, ImpliedPointsFollowTheMachinesDigits) {
    const struct {
        int format;
        const char* program;
        double x, z;
    } cases[] = {
        {1, "G1 X0012345 Z-0005", 1.2345, -0.5},
        {2, "G1 X12345 Z-5000", 1.2345, -0.5},
    };
    for (const auto& c : cases) {
        TPlotState s;
        s.Params.PVI[61] = c.format;
        s.Params.PVI[62] = 3, s.Params.PVI[63] = 4;
        test::Lines program(c.program);
        TProgramExtents e;
        ASSERT_TRUE(ComputeProgramExtents(s, program, e)) << c.program;
        EXPECT_NEAR(e.XMax, c.x, 1e-9) << c.program;
        EXPECT_NEAR(e.ZMin, c.z, 1e-9) << c.program;
    }
}

// Blocks that move, each once, under the motion in force: whole G words,
// comments count nothing, a canned cycle suspends the four motions; a range
// of lines takes its motion from the lines before it.
TEST(MotionBlocks, CountedByTheMotionInForce) {
    const struct {
        int first, last;
        int rapid, linear, cw, ccw;
    } cases[] = {
        {1, 0, 1, 3, 1, 0},
        {3, 4, 1, 1, 0, 0},  // Y2. under the G1 of line 1
        {5, 6, 0, 0, 0, 0},  // after G80 X4. is no move
        {7, 99, 0, 1, 1, 0},
    };
    test::Lines program("G1 X1. G01 Y1.\nG17 (G00 X5)\nY2.\nG00 X3.\nG81 X1. Z-1. R.1\nG80\nG2 X1 Y1 I1 J0\nG1 X0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        TPlotState s;
        TMotionBlockCounts n;
        ASSERT_TRUE(CountMotionBlocks(s, program, n, c.first, c.last));
        EXPECT_EQ(n.Rapid, c.rapid);
        EXPECT_EQ(n.Linear, c.linear);
        EXPECT_EQ(n.CW, c.cw);
        EXPECT_EQ(n.CCW, c.ccw);
    }
}

TEST(ProgramExtents, TheLivePlotNeverChangesAndCancelCancels) {
    TPlotState s;
    s.Params.PVI[1] = 2;  // a lathe: the XZ plane, arcs Z across and X up
    s.Params.PVI[10] = 1;
    s.Absolute = false, s.Metric = true, s.Plane = 2;
    test::Lines program("G0 X1. Z0\nG2 X1. Z-2. I0 K-1.");
    TProgramExtents e;
    ASSERT_TRUE(ComputeProgramExtents(s, program, e));
    EXPECT_NEAR(e.XMin, 0, 1e-9);  // clockwise, Z across and X up: the arc bulges down to X 0
    EXPECT_NEAR(e.XMax, 1, 1e-9);
    EXPECT_NEAR(e.ZMin, -2, 1e-9);
    EXPECT_NEAR(e.ZMax, 0, 1e-9);
    EXPECT_FALSE(s.Absolute);
    EXPECT_TRUE(s.Metric);
    EXPECT_EQ(s.Plane, 2);
    // Cancelled half way: false, and the values handed in stay.
    TProgramExtents kept;
    kept.XMax = 42;
    std::vector<int> steps;
    EXPECT_FALSE(ComputeProgramExtents(s, program, kept, [&](int p) {
        steps.push_back(p);
        return p < 100;
    }));
    EXPECT_EQ(steps, (std::vector<int>{50, 100}));
    EXPECT_EQ(kept.XMax, 42);
    // Nothing reached: no extents, never the search's bounds.
    test::Lines empty("(ONLY A NOTE)\nM30");
    ASSERT_TRUE(ComputeProgramExtents(s, empty, e));
    EXPECT_FALSE(e.Found);
}

}  // namespace
}  // namespace nv
