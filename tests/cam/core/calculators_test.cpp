// The shop calculators: speed and feed, drill depth and the triangle solver
// (checked against Python's math).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "cam/core/drill_depth.h"
#include "cam/core/speed_feed.h"
#include "cam/core/triangle_solver.h"
#include "shell/maths/wmathlib.h"
#include "support/test_support.h"

namespace nv {
namespace {

// ---- speed and feed ---------------------------------------------------------------------------

TEST(SpeedFeed, DefaultsRecalculatedAndReported) {
    TSpeedFeedFields f;
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromSurfaceSpeed), "");
    EXPECT_EQ(f.Rpm, "763.94373");
    EXPECT_EQ(f.FeedPerRev, "0.16000");
    EXPECT_EQ(f.FeedPerMinute, "122.23100");
    // 0.2 g is 277984 in/min^2: 0.027 inch of ramp at each end.
    EXPECT_EQ(f.CutTime, "Cut Time = 0 Minutes, 0.52 Seconds");
    EXPECT_EQ(f.CutTime, TSpeedFeedFields().CutTime);
    EXPECT_EQ(f.AdjustedChipLoad, "0.05206");  // .04 (D/a) .5 / sqrt(D/a - 1), D/a = 50/9, and x Z N
    EXPECT_EQ(f.AdjustedFeed, "159.07729");
    EXPECT_EQ(SpeedFeedReport(f),
              "Speed & Feed Calculation For Milling\r\n"
              "Tool Diameter       : 0.50000\r\n"
              "Number of Teeth     : 4.00000\r\n"
              "Chip Load Per Tooth : 0.04000\r\n"
              "RPM                 : 763.94373\r\n"
              "FPM                 : 100.00000\r\n"
              "IPM                 : 122.23100\r\n"
              "IPR                 : 0.16000\r\n"
              "Acceleration (g)    : 0.20000\r\n"
              "Cut Length          : 1.00000\r\n"
              "Radial Depth of Cut : 0.09000\r\n"
              "Adjusted Chip Load  : 0.05206\r\n"
              "Adjusted IPM        : 159.07729\r\n"
              "Cut Time = 0 Minutes, 0.52 Seconds\r\n"
              "NC Code (Copy and Paste):\r\n"
              "S764 F122.23\r\n");
    f.Metric = true;
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromSurfaceSpeed), "");
    EXPECT_EQ(f.Rpm, "63661.97724");  // 100 x 1000 / (.5 pi)
    f.Turning = true;
    f.Teeth = "1.0";
    f.FeedPerRev = "0.25";
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromFeedPerRev), "");
    const std::string report = SpeedFeedReport(f);
    EXPECT_NE(report.find("Turned Diameter     : 0.50000\r\nNumber of Teeth     : 1.00000\r\n"), std::string::npos);
    EXPECT_NE(report.find("M/min               : 100.00000\r\nMM/min              : 15915.49431\r\n"
                          "MM/rev              : 0.25000\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("NC Code (Copy and Paste):\r\nFor CSS Mode:    G96 S100 F0.25\r\n"
                          "For RPM Mode:    G97 S63662 F0.25\r\n"),
              std::string::npos)
        << report;
}

TEST(SpeedFeed, EachCaseKeepsTheOthersConsistent) {
    TSpeedFeedFields f;
    f.Rpm = "1000";
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromRpm), "");
    EXPECT_EQ(f.FeedPerMinute, "160.00000");
    EXPECT_EQ(f.SurfaceSpeed, "130.89969");  // .5 pi 1000 / 12
    f.FeedPerMinute = "100";
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromFeed), "");
    EXPECT_EQ(f.FeedPerRev, "0.10000");
    EXPECT_EQ(f.ChipLoad, "0.02500");
    f.FeedPerRev = "0.2";
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromFeedPerRev), "");
    EXPECT_EQ(f.FeedPerMinute, "200.00000");
    EXPECT_EQ(f.ChipLoad, "0.05000");
    // No radial depth, or one of half the diameter or more: no thinning.
    for (const char* a : {"0", "0.25", "0.3"}) {
        f.RadialDepth = a;
        ASSERT_EQ(RecalculateSpeedFeed(f, sfFromRpm), "");
        EXPECT_EQ(f.AdjustedChipLoad, "0.00000") << a;
        EXPECT_EQ(f.AdjustedFeed, "0.00000") << a;
    }
}

// Accelerations are in standard gravities of the program's unit: 9.80665
// m/s^2 is 386.0886 in/s^2 or 9806.65 mm/s^2, so one cut takes the same time
// described in inches or in millimetres.
TEST(SpeedFeed, CutTimesByRealGravity) {
    const double inch = 0.2 * 9.80665 / 0.0254 * 3600, mm = 0.2 * 9806.65 * 3600;  // 0.2 g per minute squared
    auto ramped = [](double l, double f, double a) { return (l - f * f / a) / f + 2 * f / a; };
    struct Case {
        double length, feed, g;
        bool metric;
        double minutes;
    };
    const Case cases[] = {
        {1, 122.231, 0, false, 1 / 122.231},                        // no acceleration: L / F
        {1, 122.231, 0.2, false, ramped(1, 122.231, inch)},         // ramps, then F: 0.52 s
        {25.4, 122.231 * 25.4, 0.2, true, ramped(1, 122.231, inch)},  // the same cut in millimetres
        {0.02, 122.231, 0.2, false, 2 * std::sqrt(0.02 / inch)},    // never reaches F
        {0.002, 122.231, 0.2, true, 2 * std::sqrt(0.002 / mm)},
        {1, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CutMinutes(c.length, c.feed, c.g, c.metric), c.minutes, 1e-12) << c.length << " " << c.metric;
    }
    EXPECT_EQ(CutTimeText(CutMinutes(1, 122.231, 0.2, false)), "Cut Time = 0 Minutes, 0.52 Seconds");
    EXPECT_EQ(CutTimeText(CutMinutes(25.4, 122.231 * 25.4, 0.2, true)), "Cut Time = 0 Minutes, 0.52 Seconds");
    // Where the ramps just meet, both forms agree.
    const double d = 60.0 * 60 / (9806.65 * 3600);
    EXPECT_NEAR(CutMinutes(d, 60, 1, true), CutMinutes(d * (1 + 1e-12), 60, 1, true), 1e-9);
    EXPECT_EQ(CutTimeText(1.5), "Cut Time = 1 Minutes, 30.00 Seconds");
    // The recalculated fields show the time in their own unit.
    TSpeedFeedFields f;
    f.Metric = true;
    f.Diameter = "12.7", f.ChipLoad = "1.016", f.SurfaceSpeed = "30.48", f.CutLength = "25.4";
    ASSERT_EQ(RecalculateSpeedFeed(f, sfFromSurfaceSpeed), "");
    EXPECT_EQ(f.FeedPerMinute, "3104.66731");  // 122.231 ipm
    EXPECT_EQ(f.CutTime, "Cut Time = 0 Minutes, 0.52 Seconds");
}

TEST(SpeedFeed, DivisorsOfZeroAreRefusedAndChangeNothing) {
    struct Case {
        const char* field;
        int kase;
        const char* message;
    };
    const Case cases[] = {
        {"D", sfFromSurfaceSpeed, "The Tool Diameter Cannot be Zero"},
        {"N", sfFromFeed, "The RPM Cannot be Zero"},
        {"Z", sfFromFeed, "The Number of Teeth Cannot be Zero"},
        {"Z", sfFromFeedPerRev, "The Number of Teeth Cannot be Zero"},
    };
    for (const Case& c : cases) {
        TSpeedFeedFields f;
        std::string& field = c.field[0] == 'D' ? f.Diameter : c.field[0] == 'N' ? f.Rpm : f.Teeth;
        field = "0";
        const TSpeedFeedFields before = f;
        EXPECT_EQ(RecalculateSpeedFeed(f, c.kase), c.message);
        EXPECT_EQ(SpeedFeedReport(f), SpeedFeedReport(before));
    }
    TSpeedFeedFields f;
    f.Turning = true;
    f.Diameter = "0";
    EXPECT_EQ(RecalculateSpeedFeed(f, sfFromSurfaceSpeed), "The Turned Diameter Cannot be Zero");
    // The spindle speed case divides by nothing: a zero diameter is fine there.
    EXPECT_EQ(RecalculateSpeedFeed(f, sfFromRpm), "");
}

// ---- drill depth ------------------------------------------------------------------------------

TEST(DrillDepth, DepthsByType) {
    struct Case {
        int type;
        double diameter, tip, value, top, extra;
        int drill;
        double z;
    };
    const double kTan30 = 0.577350269;
    const Case cases[] = {
        {ddAbsolute, 0.375, 118, -0.5, 0, 0, -2, -0.5},
        {ddAbsolute, 0.375, 118, -0.5, 1, 0, -2, 0.5},
        {ddFullDepth, 0.375, 118, 0.5, 0, 0, -2, -(0.5 + 0.1875 / std::tan(59 * M_PI / 180))},
        {ddFullDepth, 0.375, 118, -0.5, 0.25, 0, -2, 0.25 - (0.5 + 0.1875 / std::tan(59 * M_PI / 180))},
        {ddThrough, 0.375, 118, 0.5, 0, 0.1, -2, -(0.6 + 0.1875 / std::tan(59 * M_PI / 180))},
        {ddChamfer, 0.375, 90, 0.5, 0, 0, -2, -0.25},
        {ddCenterDrill, 0, 118, 0.109375, 0, 0, 3, -0.109375},               // the tip's own diameter
        {ddCenterDrill, 0, 118, 0.25, 0, 0, 3, -0.109375 - (0.25 - 0.109375) / 2 / kTan30},  // the body's
        {ddCenterDrill, 0, 118, 0.2, 0, 0, 4, -0.125 - (0.2 - 0.125) / 2 / kTan30},
        {ddCenterDrill, 0, 0, 0.2, -1, 0, 5, -1 - 0.1875 - (0.2 - 0.1875) / 2 / kTan30},    // no tip used
    };
    for (const Case& c : cases) {
        TDrillDepthInput in;
        in.Type = c.type;
        in.ToolDiameter = c.diameter;
        in.TipAngle = c.tip;
        in.Value = c.value;
        in.Top = c.top;
        in.Extra = c.extra;
        in.Drill = c.drill;
        double z = 99;
        ASSERT_EQ(ComputeDrillDepth(in, z), "") << c.type;
        EXPECT_NEAR(z, c.z, 1e-12) << c.type << " " << c.value;
    }
    TDrillDepthInput in;
    in.Type = ddFullDepth;
    in.Value = 0.5;
    double z = 0;
    ASSERT_EQ(ComputeDrillDepth(in, z), "");
    std::string text;
    FormatReal(false, text, z);
    EXPECT_EQ("Z" + text, "Z-0.61266");
}

TEST(DrillDepth, CentreDrillsForAHole) {
    int first = 0;
    EXPECT_EQ(CenterDrillItems(0.2, first),
              (std::vector<std::string>{"Drill #3  -- Body = 0.25 Tip = 0.10938",
                                        "Drill #4  -- Body = 0.3125 Tip = 0.125",
                                        "Drill #5  -- Body = 0.4375 Tip = 0.1875"}));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(CenterDrillItems(0.025, first).front(), "Drill #00 -- Body = 0.125 Tip = 0.025");
    EXPECT_EQ(first, -1);
    EXPECT_EQ(CenterDrillItems(0.75, first).size(), 1u);
    int last = 0;
    for (double hole : {0.02, 0.8}) EXPECT_FALSE(CenterDrillRange(hole, first, last)) << hole;
}

TEST(DrillDepth, Refusals) {
    struct Case {
        int type;
        double tip, value;
        int drill;
        const char* message;
    };
    const Case cases[] = {
        {ddCenterDrill, 118, 0.02, -2, "Standard Center Drill Not Available for that Diameter Hole"},
        {ddCenterDrill, 118, 0.8, 3, "Standard Center Drill Not Available for that Diameter Hole"},
        {ddCenterDrill, 118, 0.2, -2, "No Center Drill Selected for that Diameter Hole"},
        {ddCenterDrill, 118, 0.2, 2, "No Center Drill Selected for that Diameter Hole"},  // not in the list
        {ddChamfer, 0, 0.5, -2, "Tip Angle Must be Greater than Zero"},
        {ddFullDepth, 0, 0.5, -2, "Tip Angle Must be Greater than Zero"},
        {ddThrough, -10, 0.5, -2, "Tip Angle Must be Greater than Zero"},
    };
    for (const Case& c : cases) {
        TDrillDepthInput in;
        in.Type = c.type;
        in.TipAngle = c.tip;
        in.Value = c.value;
        in.Drill = c.drill;
        double z = 0;
        EXPECT_EQ(ComputeDrillDepth(in, z), c.message) << c.type << " " << c.value;
    }
}

// ---- triangle solver --------------------------------------------------------------------------

TEST(TriangleSolver, ReportOfThreeFourFive) {
    TTriangle given, t;
    given.Side[0] = 3;
    given.Side[1] = -4;  // signs are ignored
    given.Side[2] = 5;
    ASSERT_EQ(SolveTriangle(given, t), teNone);
    EXPECT_EQ(TriangleReport(t),
              " Triangle results :\r\n"
              "                                         Perimeter = 12.000000\r\n"
              " Side  A =  3.000000                          Area =  6.000000\r\n"
              " Side  B =  4.000000              Inscribed Circle =  2.000000\r\n"
              " Side  C =  5.000000          Circumscribed Circle =  5.000000\r\n"
              " Angle a = 36.869898 Deg =   36 Min =   52 Sec =   12\r\n"
              " Angle b = 53.130102 Deg =   53 Min =    7 Sec =   48\r\n"
              " Angle c = 90.000000 Deg =   90 Min =    0 Sec =    0\r\n"
              "\r\n");
}

TEST(TriangleSolver, Errors) {
    struct Case {
        double s[3], a[3];
        int code;
    };
    const Case cases[] = {
        {{1, 1, 3}, {0, 0, 0}, teBadSides},
        {{1, 0, 0}, {100, 90, 0}, teBadAngles},
        {{0, 0, 0}, {60, 60, 60}, teNoSide},
        {{3, 4, 0}, {0, 0, 0}, teTooFewValues},
        {{3, 0, 0}, {0, 0, 0}, teTooFewValues},
        {{1, 3, 0}, {40, 0, 0}, teNoTriangle},   // sin b = 3 sin 40 > 1
        {{3, 3.2, 0}, {120, 0, 0}, teNoTriangle},  // an obtuse angle opposite the shorter side
    };
    for (const Case& c : cases) {
        TTriangle given, t;
        for (int i = 0; i < 3; ++i) {
            given.Side[i] = c.s[i];
            given.Angle[i] = c.a[i];
        }
        EXPECT_EQ(SolveTriangle(given, t), c.code) << c.s[0] << " " << c.s[1] << " " << c.a[0];
    }
    EXPECT_EQ(TriangleErrorMessage(teBadSides), "Error, Bad Sides");
    EXPECT_EQ(TriangleErrorMessage(teNoTriangle), "Error, Data Does Not Form a Valid Triangle");
}

// Every kind of data against Python's math: the triangles it finds (none,
// one or two), the solver's answer being, of two, the one with the obtuse
// angle opposite the longer given side.
TEST(TriangleSolver, AgreesWithPythonsMath) {
    const char* oracle = R"PY(
import math, sys
def full(s, a):
    return [s[0], s[1], s[2], a[0], a[1], a[2]]
def from_angles(a, i, si):
    k = si / math.sin(math.radians(a[i]))
    return [k * math.sin(math.radians(x)) for x in a]
for line in sys.stdin:
    v = [float(x) for x in line.split()]
    s, a = v[:3], v[3:]
    sols = []
    ns = sum(1 for x in s if x)
    if ns == 3:
        try:
            a = [math.degrees(math.acos((s[(i+1)%3]**2 + s[(i+2)%3]**2 - s[i]**2) / (2*s[(i+1)%3]*s[(i+2)%3]))) for i in range(3)]
            if all(0 < x < 180 for x in a): sols.append(full(s, a))
        except ValueError:
            pass
    elif ns == 1:
        i = [j for j in range(3) if s[j]][0]
        k = [j for j in range(3) if not a[j]]
        if len(k) == 1:
            a[k[0]] = 180 - sum(a)
        if all(x > 0 for x in a):
            sols.append(full(from_angles(a, i, s[i]), a))
    else:
        k = [j for j in range(3) if not s[j]][0]
        m = [j for j in range(3) if a[j]][0]
        if m == k:
            i, j = [x for x in range(3) if x != k]
            g = math.radians(a[k])
            sk = math.sqrt(s[i]**2 + s[j]**2 - 2*s[i]*s[j]*math.cos(g))
            t = list(s); t[k] = sk
            aa = [math.degrees(math.acos((t[(n+1)%3]**2 + t[(n+2)%3]**2 - t[n]**2) / (2*t[(n+1)%3]*t[(n+2)%3]))) for n in range(3)]
            sols.append(full(t, aa))
        else:
            o = [x for x in range(3) if x != k and x != m][0]
            sn = math.sin(math.radians(a[m])) * s[o] / s[m]
            if sn <= 1:
                for ao in {math.degrees(math.asin(sn)), 180 - math.degrees(math.asin(sn))}:
                    aa = list(a); aa[o] = ao; aa[k] = 180 - a[m] - ao
                    if aa[k] > 1e-9:
                        sols.append(full(from_angles(aa, m, s[m]), aa))
    print(len(sols), " ".join("%.12f" % x for sol in sols for x in sol))
)PY";
    struct Case {
        double s[3], a[3];
    };
    const Case cases[] = {
        {{3, 4, 5}, {0, 0, 0}},      {{7, 8, 9}, {0, 0, 0}},       {{2, 3, 4.9}, {0, 0, 0}},   // SSS
        {{5, 7, 0}, {0, 0, 49}},     {{0, 2, 3}, {110, 0, 0}},     {{4, 0, 6}, {0, 20, 0}},    // SAS
        {{5, 0, 0}, {0, 40, 60}},    {{0, 6, 0}, {30, 0, 100}},    {{0, 0, 2}, {45, 45, 0}},   // ASA, AAS
        {{8, 5, 0}, {70, 0, 0}},     {{0, 5, 8}, {0, 0, 100}},                                 // SSA, one
        {{6, 8, 0}, {40, 0, 0}},     {{0, 5, 7}, {0, 35, 0}},      {{7, 0, 9}, {0, 0, 48}},    // SSA, two
        {{6, 0, 10}, {30, 0, 0}},    {{1, 3, 0}, {40, 0, 0}},      {{0, 2, 9}, {0, 25, 0}},    // SSA, none or right
    };
    std::ostringstream in;
    for (const Case& c : cases) in << c.s[0] << " " << c.s[1] << " " << c.s[2] << " " << c.a[0] << " " << c.a[1]
                                   << " " << c.a[2] << "\n";
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), "-c", oracle}, out, in.str()), 0);
    std::istringstream lines(out);
    int counts[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s[0] << " " << c.s[1] << " " << c.s[2] << " / " << c.a[0] << " "
                                          << c.a[1] << " " << c.a[2]);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream w(line);
        int n = 0;
        w >> n;
        std::vector<std::array<double, 6>> sols(static_cast<size_t>(n));
        for (auto& s : sols)
            for (double& x : s) w >> x;
        ++counts[std::min(n, 2)];
        TTriangle given, t;
        for (int i = 0; i < 3; ++i) {
            given.Side[i] = c.s[i];
            given.Angle[i] = c.a[i];
        }
        const int code = SolveTriangle(given, t);
        if (n == 0) {
            EXPECT_EQ(code, teNoTriangle);
            continue;
        }
        ASSERT_EQ(code, teNone);
        // Of two, the one whose angle opposite the longer given side is obtuse.
        int longer = -1;
        for (int i = 0; i < 3; ++i)
            if (c.s[i] != 0 && (longer < 0 || c.s[i] > c.s[longer])) longer = i;
        const auto& want = n == 1 || sols[0][size_t(longer) + 3] > 90 ? sols[0] : sols[1];
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(t.Side[i], want[size_t(i)], 1e-9) << "side " << i;
            EXPECT_NEAR(t.Angle[i], want[size_t(i) + 3], 1e-9) << "angle " << i;
        }
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

}  // namespace
}  // namespace nv
