#include "plotter/core/program_extents.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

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

// The machine of the cases below: trailing zeros kept, inch 2.4, metric 3.3.
void ImpliedPointMachine(TPlotState& s) {
    s.Params.PVI[61] = 2;
    s.Params.PVI[62] = 2, s.Params.PVI[63] = 4, s.Params.PVI[64] = 3, s.Params.PVI[65] = 3;
}

// G21 in the program reads words without a point with the metric digits, G20
// with the inch digits again; without either the inch digits hold, also on a
// live plot that is in metric mode.
TEST(ProgramExtents, InchAndMetricCodesSwitchTheImpliedDigits) {
    const struct {
        const char* program;
        double xmin, xmax, ymin;
    } cases[] = {
        {"G1 X12345 Y-5000", 1.2345, 1.2345, -0.5},
        {"G21\nG1 X12345 Y-5000", 12.345, 12.345, -5},
        {"G20\nG1 X12345 Y-5000", 1.2345, 1.2345, -0.5},
        {"G21 G1 X12345 Y-5000\nG20 X12345", 1.2345, 12.345, -5},
        {"G20 G1 X12345 Y-5000\nG21\nX12345", 1.2345, 12.345, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TPlotState s;
        ImpliedPointMachine(s);
        s.Metric = true;  // the live plot's mode is not the program's start
        test::Lines program(c.program);
        TProgramExtents e;
        ASSERT_TRUE(ComputeProgramExtents(s, program, e));
        ASSERT_TRUE(e.Found);
        EXPECT_NEAR(e.XMin, c.xmin, 1e-9);
        EXPECT_NEAR(e.XMax, c.xmax, 1e-9);
        EXPECT_NEAR(e.YMin, c.ymin, 1e-9);
        EXPECT_TRUE(s.Metric);
    }
}

// rs274's end points of a program, as "xmin ymin zmin xmax ymax zmax".
std::vector<double> Rs274Extents(const std::string& program) {
    static const char* script = R"(
import os, re, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as home:
    src, out = os.path.join(home, 'p.ngc'), os.path.join(home, 'canon.txt')
    open(src, 'w').write(sys.argv[1])
    subprocess.run(['rs274', '-g', src, out], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home), timeout=60)
    points = [[float(v) for v in m.group(1).split(',')[:3]]
              for m in re.finditer(r'STRAIGHT_(?:TRAVERSE|FEED)\((.*)\)', open(out).read())]
    print(*[min(p[a] for p in points) for a in range(3)], *[max(p[a] for p in points) for a in range(3)])
)";
    std::string out;
    EXPECT_EQ(test::RunPython(script, {program}, out), 0) << "rs274 (Debian package linuxcnc-uspace)\n" << out;
    std::vector<double> v(6, 0);
    std::istringstream in(out);
    in.imbue(std::locale::classic());
    for (double& d : v) in >> d;
    return v;
}

// A program in one unit with its words written without points reaches what
// rs274 finds for the same program with its points written out.
TEST(ProgramExtents, ImpliedPointsAgreeWithRs274InEitherUnit) {
    const struct {
        const char* implied;
        const char* pointed;
    } cases[] = {
        {"G21\nG0 X12500 Y-3250 Z1000\nG1 X100125 F100.\nY25000\nZ-2500\nM2\n",
         "G21\nG0 X12.5 Y-3.25 Z1.\nG1 X100.125 F100.\nY25.\nZ-2.5\nM2\n"},
        {"G20\nG0 X12500 Y-3250\nG1 Z-1000 F10.\nX-5000\nM2\n", "G20\nG0 X1.25 Y-.325\nG1 Z-.1 F10.\nX-.5\nM2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.implied);
        TPlotState s;
        ImpliedPointMachine(s);
        test::Lines program(c.implied);
        TProgramExtents e;
        ASSERT_TRUE(ComputeProgramExtents(s, program, e));
        const std::vector<double> rs = Rs274Extents(c.pointed);
        const double ours[6] = {e.XMin, e.YMin, e.ZMin, e.XMax, e.YMax, e.ZMax};
        for (int n = 0; n < 6; ++n) EXPECT_NEAR(ours[n], rs[n], 5e-5) << n;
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
