#include "plotter/core/lathe_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot_harness.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

TEST(LatheProfile, SequenceLinesAndAddressValues) {
    test::Lines lines("G0 X1\nn10 G1\n N10 G1\nN0010 G01 X1.0\nN10 X2\n");
    EXPECT_EQ(FindSequenceLine(lines, 10), 4);
    EXPECT_EQ(FindSequenceLine(lines, 11), 0);
    double v;
    EXPECT_TRUE(ReadAddressValue("F", "G1 F.012", v, 4));
    EXPECT_DOUBLE_EQ(v, 0.012);
    EXPECT_TRUE(ReadAddressValue("F", "G1 F12", v, 4));
    EXPECT_DOUBLE_EQ(v, 0.0012);
    EXPECT_FALSE(ReadAddressValue("Q", "G1 F12", v, 4));
    TPlotState s;
    EXPECT_EQ(StripLineComments(s, "G1 X1 (ROUGH"), "G1 X1 ");
    EXPECT_EQ(StripLineComments(s, "G1 X1 (A) Z2 $ (B)"), "G1 X1  Z2 ");
}

struct ParseCase {
    const char* line;
    int kindIn, kindOut;
    double x, z;
};

TEST(LatheProfile, BlocksParseByWholeGWords) {
    const ParseCase cases[] = {
        {"G1 X1. Z-1.", 0, 1, 1, -1},
        {"G18 X1. Z-1.", 0, 0, 1, -1},  // G18 is not G1
        {"G01 X2.", 0, 1, 2, 0},
        {"X1.0", 3, 3, 1, 0},           // no motion code: the kind passed in stays
        {"G04 X1.", 1, 1, 1, 0},        // a dwell is no rapid
        {"(NOTE)", 1, -1, 0, 0},
        {"G1 F.2", 1, -1, 0, 0},        // no axis value
    };
    for (const auto& c : cases) {
        TPlotState s;
        TLatheProfile p;
        int kind = c.kindIn;
        double x = 0, y = 0, z = 0, i, j, k, r, a0, a1;
        p.ParseProfileBlock(s, kind, x, y, z, i, j, k, r, a0, a1, c.line);
        EXPECT_EQ(kind, c.kindOut) << c.line;
        EXPECT_DOUBLE_EQ(x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(z, c.z) << c.line;
    }
}

// G20 and G21 switch the digits of words without a point from that line on:
// trailing zeros kept, inch 2.4 and metric 3.3.
TEST(LatheProfile, InchAndMetricCodesSwitchTheImpliedDigits) {
    const struct {
        bool metricIn;
        const char* line;
        bool metricOut;
        double x, z;
    } cases[] = {
        {false, "G21 G1 X12345 Z-5000", true, 12.345, -5},
        {true, "G20 G1 X12345 Z-5000", false, 1.2345, -0.5},
        {true, "G1 X12345 Z-5000", true, 12.345, -5},
    };
    for (const auto& c : cases) {
        TPlotState s;
        s.Params.PVI[61] = 2;
        s.Params.PVI[62] = 2, s.Params.PVI[63] = 4, s.Params.PVI[64] = 3, s.Params.PVI[65] = 3;
        s.Metric = c.metricIn;
        TLatheProfile p;
        int kind = 0;
        double x = 0, y = 0, z = 0, i, j, k, r, a0, a1;
        p.ParseProfileBlock(s, kind, x, y, z, i, j, k, r, a0, a1, c.line);
        EXPECT_EQ(kind, 1) << c.line;
        EXPECT_EQ(s.Metric, c.metricOut) << c.line;
        EXPECT_NEAR(x, c.x, 1e-9) << c.line;
        EXPECT_NEAR(z, c.z, 1e-9) << c.line;
    }
}

TEST(LatheProfile, RadiusArcsAndAngles) {
    TPlotState s;
    s.Params.PVI[10] = 5;
    s.Plane = 0;
    TLatheProfile p;
    int kind = 0;
    double x = 0, y = 0, z = 0, i, j, k, r, a0, a1;
    p.ParseProfileBlock(s, kind, x, y, z, i, j, k, r, a0, a1, "G3 X2. Y0 R1.");
    EXPECT_EQ(kind, 3);
    EXPECT_NEAR(i, 1, 1e-9);  // R half the chord: the centre at the chord's middle (R reduced by 0.001)
    EXPECT_NEAR(j, 0, 2e-3);
    // A clockwise quarter: the exchanged angles measure the quarter, not the rest.
    s.Params.PVI[10] = 1;
    x = 1, y = 0, z = 0;
    kind = 0;
    p.ParseProfileBlock(s, kind, x, y, z, i, j, k, r, a0, a1, "G2 X0 Y-1. I-1. J0");
    EXPECT_EQ(kind, 2);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR((a1 - a0) * r, HalfPi, 1e-9);
}

TEST(LatheProfile, LatheArcsAreDrawnByWholeDegrees) {
    test::RecordingCanvas c;
    Trwindow w;
    w.Reset(c);
    w.SetAspect(800, 600);
    w.SetWindow(-5, -5, 5, 5);
    w.SetViewport(c);
    TPlotEntity e;
    e.Kind = PeArc;
    e.P6 = 1;
    e.P4 = 0;
    e.P5 = 10.5 * DegToRad;
    TLatheProfile::DrawEntity(w, c, true, e);
    EXPECT_EQ(c.lines.size(), 11u);  // ten whole degrees and the end angle
    TLatheProfile p;
    TPlotEntity m;
    m.Kind = PeLine;
    for (int n = 0; n < ModelSize; ++n) ASSERT_TRUE(p.AddModelEntity(m));
    EXPECT_FALSE(p.AddModelEntity(m));
    EXPECT_EQ(p.Model[1999].Number, 2000);
}

}  // namespace
}  // namespace nv
