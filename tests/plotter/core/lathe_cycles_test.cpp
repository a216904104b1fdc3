// The lathe canned cycles against values worked out by hand from the
// program's geometry: peck counts and times, grooving plunges, profile passes
// and their times, roughing scan levels and cuts, and the cycles' messages.
#include <gtest/gtest.h>

#include <cmath>

#include "plot_harness.h"
#include "plotter/core/control_data.h"
#include "plotter/core/nc_errors.h"

namespace nv {
namespace {

using test::Plot;

// A lathe without acceleration, rapids at 100, and two codes of its own for
// face grooving (the default shares G74 with drilling).
struct Lathe : Plot {
    Lathe() : Plot(true) {
        s.Params.PVR[57] = 0;
        s.Params.PVR[5] = 0;
        s.Params.PVR[16] = s.Params.PVR[18] = 100;
        s.Params.PVI[145] = 174;
        s.Plane = 1;
        RecordPath();
    }
    // Lines drawn solid at a constant X (turning cuts) or Z (facing cuts).
    int CountSolid(bool constantX, double level, double from, double to) {
        int n = 0;
        for (const auto& l : Path()) {
            if (l.Style != 0) continue;
            const double a1 = constantX ? l.X1 : l.Z1, a2 = constantX ? l.X2 : l.Z2;
            const double b1 = constantX ? l.Z1 : l.X1, b2 = constantX ? l.Z2 : l.X2;
            if (std::fabs(a1 - level) < 1e-5 && std::fabs(a2 - level) < 1e-5 &&
                std::fabs(std::min(b1, b2) - std::min(from, to)) < 1e-5 &&
                std::fabs(std::max(b1, b2) - std::max(from, to)) < 1e-5)
                ++n;
        }
        return n;
    }
};

TEST(LatheCycles, DrillingPecksAndTime) {
    // depth / peck rounded halves to even: 1.1/.25 = 4.4 -> 4, 1.1/.275 = 4,
    // .625/.25 = 2.5 -> 2; a missing peck letter counts as a peck of 1.
    struct Case {
        const char* block;
        double depth, peck;
        int pecks;
    } cases[] = {
        {"G74 Z-1.0 Q2500", 1.1, 0.25, 4},  // the peck has implied decimals
        {"G74 Z-1.0 Q2750", 1.1, 0.275, 4},
        {"G74 Z-0.525 Q2500", 0.625, 0.25, 2},
        {"G74 Z-1.0", 1.1, 1.0, 1},
    };
    for (const Case& c : cases) {
        Lathe l;
        // Feed per revolution .01 at 100 rpm: 1 per minute.
        l.Run(std::string("G0 X0 Z0.1\nS100 M3\nG95 F0.01\n") + c.block + "\nG1 Z0.2\n");
        const double expected = 0.1 / 100 + c.pecks * c.depth / 100 + c.pecks * c.peck / 1.0 + 0.1 / 1.0;
        EXPECT_NEAR(l.s.FinishedTime, expected, 1e-9) << c.block;
        // Dashed in, solid to the bottom, dashed out; the tool is back at the start level.
        auto path = l.Path();
        ASSERT_GE(path.size(), 4u);
        const auto& down = path[path.size() - 3];
        EXPECT_EQ(down.Style, 0);
        EXPECT_NEAR(down.Z2, 0.1 - c.depth, 1e-6) << c.block;
        EXPECT_EQ(path[path.size() - 2].Style, 3);
        EXPECT_NEAR(path.back().Z1, 0.1, 1e-6);  // the next move starts at the start level
    }
    Lathe stopped;
    stopped.Run("G0 X0 Z0.1\nG74 Z-1.0 Q2500\n");
    EXPECT_EQ(stopped.s.LastError, NcSpindleStopped);
}

TEST(LatheCycles, GroovingPlungesStepByStep) {
    // Face grooving from X2 to X1.5 in steps of .2 plunges at 2.0, 1.8, 1.6, 1.5.
    Lathe face;
    face.Run("G0 X2.0 Z0\nG174 X1.5 Z-0.3 I0.2\n");
    // Plunge, retract and, with the tool outline shown, the plunge again over it.
    for (double x : {2.0, 1.8, 1.6, 1.5}) EXPECT_EQ(face.CountSolid(true, x, 0, -0.3), 3) << x;
    EXPECT_EQ(face.CountSolid(true, 1.4, 0, -0.3), 0);
    EXPECT_NEAR(face.s.X, 1.5, 1e-12);
    EXPECT_NEAR(face.s.Z, 0, 1e-12);
    // OD grooving whose end Z is the start Z plunges once.
    Lathe once;
    once.Run("G0 X2.0 Z-1\nG75 X1.6 Z-1. K0.1\n");
    EXPECT_EQ(once.CountSolid(false, -1, 2.0, 1.6), 3);
    // U and W without X or Z: X from zero, Z from where the tool is.
    Lathe uw;
    uw.Run("G0 X2.0 Z-1\nG75 U1.2 W-0.4 K0.1\n");
    EXPECT_NEAR(uw.s.X, 2.0, 1e-12);  // OD grooves end back at the start X
    EXPECT_NEAR(uw.s.Z, -1.4, 1e-12);
    EXPECT_EQ(uw.CountSolid(false, -1.4, 2.0, 1.2), 3);
    // Two-line form: the first line only arms the cycle, P and Q are the steps.
    Lathe two;
    two.Run("G0 X2.0 Z0\nG174 R0.01\nG174 X1.5 Z-0.3 P0.25 Q0.1\n");
    for (double x : {2.0, 1.75, 1.5}) EXPECT_EQ(two.CountSolid(true, x, 0, -0.3), 3) << x;
    // A zero step asks after 10,000 cuts; No ends the cycle.
    Lathe zero;
    zero.Run("G0 X2.0 Z0\nG174 X1.5 Z-0.3 I0\n");
    ASSERT_EQ(zero.host.messages.size(), 1u);
    EXPECT_EQ(zero.host.messages[0], "More then 10,000 cuts, continue?");
}

// A turning profile after the cycle block: from the start (Z.1, X2) to
// (Z0, X.5), along X.5 to Z-1, then to (Z-1.5, X1).
const char* const FinishProgram =
    "S500 M3\nG95 F0.01\nG0 X2. Z0.1\nG70 P20 Q40\nN20 G1 X0.5 Z0.\nN30 Z-1.\nN40 X1. Z-1.5\nG0 X3.\n";

TEST(LatheCycles, FinishingPassTimesTheProfileAndReturns) {
    Lathe l;
    l.Run(FinishProgram);
    const double profile = std::hypot(0.1, 1.5) + 1.0 + std::hypot(0.5, 0.5);
    const double rapids = std::hypot(2.0, 0.1) / 100 + std::hypot(1.6, 1.0) / 100 + 1.0 / 100;
    EXPECT_NEAR(l.s.FinishedTime, profile / 5.0 + rapids, 1e-9);
    EXPECT_EQ(l.CountSolid(true, 0.5, 0, -1), 1);  // the profile, drawn once
    // The profile lines were passed over: the last rapid starts at the cycle's start point.
    auto r = l.Records();
    ASSERT_EQ(r.size(), 2u);  // the two rapids; the cycle writes no records
    EXPECT_NEAR(r[1].Start1, 0.1, 1e-12);
    EXPECT_NEAR(r[1].Start2, 2.0, 1e-12);
    EXPECT_NEAR(r[1].End2, 3.0, 1e-12);
}

TEST(LatheCycles, AProfileLineWithoutAxisWordsKeepsTheMotion) {
    // A coolant line inside the profile: the Z-1. after it is still a cut.
    Lathe l;
    l.Run("S500 M3\nG95 F0.01\nG0 X2. Z0.1\nG70 P20 Q40\nN20 G1 X0.5 Z0.\nN25 M08\nN30 Z-1.\nN40 X1. Z-1.5\nG0 X3.\n");
    const double profile = std::hypot(0.1, 1.5) + 1.0 + std::hypot(0.5, 0.5);
    const double rapids = std::hypot(2.0, 0.1) / 100 + std::hypot(1.6, 1.0) / 100 + 1.0 / 100;
    EXPECT_NEAR(l.s.FinishedTime, profile / 5.0 + rapids, 1e-9);
    EXPECT_EQ(l.CountSolid(true, 0.5, 0, -1), 1);
}

TEST(LatheCycles, MetricProfilesStayInMillimetres) {
    // The same numbers in G21: the profile is drawn where the program's own moves are.
    Lathe l;
    l.Run(std::string("G21\n") + FinishProgram);
    EXPECT_EQ(l.CountSolid(true, 0.5, 0, -1), 1);
}

TEST(LatheCycles, ProfileCycleMessages) {
    struct Case {
        const char* cycle;
        int type;
        const char* message;
    } cases[] = {
        {"G70 Q40", 1, "START Sequence Number \"P\" Not Specified"},
        {"G70 P20", 2, "END Sequence Number \"Q\" Not Specified"},
        {"G70 P21 Q40", 1, "Rough Profile Start Line not Found"},
        {"G70 P20 Q41", 1, "Rough Profile End Line not Found"},
        {"G70", 3, "START Sequence Number \"N\" Not Specified"},
        {"G71 P20 Q40", 1, "Depth of cut \"D\" Not Found"},
    };
    for (const Case& c : cases) {
        Lathe l;
        l.s.Params.PVI[147] = c.type;
        l.host.ok = false;
        l.Run(std::string("G0 X2. Z0.1\n") + c.cycle + "\nN20 G1 X0.5 Z0.\nN30 Z-1.\nN40 X1. Z-1.5\nM30\n");
        ASSERT_EQ(l.host.messages.size(), 1u) << c.cycle;
        EXPECT_EQ(l.host.messages[0], c.message);
        EXPECT_EQ(l.CountSolid(true, 0.5, 0, -1), 1) << c.cycle;  // only the ordinary pass over the lines
    }
    // Type 3 ends the profile at the next "G80", also on the program's last line.
    Lathe okuma;
    okuma.s.Params.PVI[147] = 3;
    okuma.Run("G0 X2. Z0.1\nG70 N20\nN20 G1 X0.5 Z0.\nN30 Z-1.\nG80");
    EXPECT_TRUE(okuma.host.messages.empty());
}

TEST(LatheCycles, PatternCycleDrawsShiftedPasses) {
    Lathe l;
    l.Run("S500 M3\nG95 F0.01\nG0 X2. Z0.1\nG73 P20 Q40 I0.3 D3\nN20 G1 X0.5 Z0.\nN30 Z-1.\nN40 X1. Z-1.5\nM30\n");
    // Shifted by .3, .2 and .1 along Z and X; the profile itself is not drawn.
    for (double k : {0.3, 0.2, 0.1}) EXPECT_EQ(l.CountSolid(true, 0.5 + k, k, -1 + k), 1) << k;
    EXPECT_EQ(l.CountSolid(true, 0.5, 0, -1), 0);
    // One pass and the return are timed.
    const double profile = std::hypot(0.1, 1.5) + 1.0 + std::hypot(0.5, 0.5);
    EXPECT_NEAR(l.s.FinishedTime, profile / 5 + std::hypot(2.0, 0.1) / 100 + std::hypot(1.6, 1.0) / 100, 1e-9);
    // Missing I: Cancel ends the cycle, OK goes on with .05.
    Lathe cancel;
    cancel.host.ok = false;
    cancel.Run("G0 X2. Z0.1\nG73 P20 Q40 D1\nN20 G1 X0.5 Z0.\nN30 Z-1.\nM30\n");
    ASSERT_EQ(cancel.host.messages.size(), 1u);
    EXPECT_EQ(cancel.host.messages[0], "Total Depth of cut \"I\" Not Found");
    Lathe ok;
    ok.Run("G0 X2. Z0.1\nG73 P20 Q30\nN20 G1 X0.5 Z0.\nN30 Z-1.\nM30\n");
    ASSERT_EQ(ok.host.messages.size(), 2u);
    EXPECT_EQ(ok.host.messages[1], "Number of passes \"D\" Not Found");
    for (double k : {0.05, 0.025}) EXPECT_EQ(ok.CountSolid(true, 0.5 + k, k, -1 + k), 1) << k;
}

// A turning region of X span 1.0: from the start (Z.1, X1.5) down to X.5,
// along to Z-1 and up to the stock again.
const char* const RoughProfile = "N20 G0 X0.5\nN30 G1 Z-1.\nN40 X1.5\nM30\n";

TEST(LatheCycles, RoughTurningScansTheRegion) {
    Lathe l;
    l.Run(std::string("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG71 P20 Q40 D0.1\n") + RoughProfile);
    // span 1 / depth .1 = 10 intervals, raised to 11: depth 1/12, 13 levels;
    // the top level lies on the stock and cuts nothing.
    EXPECT_EQ(l.nc->RoughIntervals, 11);
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(l.CountSolid(true, 1.5 - k / 12.0, 0.1, -1), 1) << k;
    EXPECT_EQ(l.CountSolid(true, 0.5, 0.1, -1), 2);  // the last cut and the profile's own line
    EXPECT_EQ(l.CountSolid(true, 1.5, 0.1, -1), 0);
    // Each cut: 1.1 at the feed, twice the depth at the feed, 1.1 back at rapid.
    const double cutTime = 12 * (1.1 / 5 + 2.0 / 12 / 5 + 1.1 / 100);
    EXPECT_NEAR(l.s.FinishedTime, std::hypot(1.5, 0.1) / 100 + cutTime, 1e-9);
    // A depth of .3 over the same span: 3 intervals, depth .25.
    Lathe coarse;
    coarse.Run(std::string("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG71 P20 Q40 D0.3\n") + RoughProfile);
    EXPECT_EQ(coarse.nc->RoughIntervals, 3);
    EXPECT_EQ(coarse.CountSolid(true, 1.0, 0.1, -1), 1);
    EXPECT_EQ(coarse.CountSolid(true, 1.25, 0.1, -1), 1);
}

TEST(LatheCycles, RoughingWithoutDepthDrawsTheRegionOnly) {
    Lathe l;
    l.Run(std::string("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG71 P20 Q40 D0\n") + RoughProfile);
    EXPECT_EQ(l.CountSolid(true, 1.0, 0.1, -1), 0);  // no cut
    EXPECT_EQ(l.CountSolid(true, 0.5, 0.1, -1), 1);  // the profile itself
}

TEST(LatheCycles, TwoLineRoughingKeepsTheDepth) {
    Lathe l;
    l.s.Params.PVI[147] = 2;
    l.s.Params.PVS[71] = "U";
    l.Run(std::string("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG71 U0.1 R0.05\nG71 P20 Q40 U0.02 W0.01\n") + RoughProfile);
    EXPECT_TRUE(l.host.messages.empty());
    EXPECT_EQ(l.nc->RoughIntervals, 11);
}

TEST(LatheCycles, RoughFacingCutsAtConstantZ) {
    // The region from the start (Z.1, X1.5) in to the face at Z0 down to X0.5.
    Lathe l;
    l.Run("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG72 P20 Q30 D0.05\nN20 G0 Z-0.2\nN30 G1 X0.5 Z0.1\nM30\n");
    // Z span .3 / .05 = 6 -> 7 intervals, depth .0375.
    EXPECT_EQ(l.nc->RoughIntervals, 7);
    for (const auto& line : l.Path())
        if (line.Style == 0 && line.Color == 1 && std::fabs(line.Z1 - line.Z2) < 1e-6 && std::fabs(line.X1 - line.X2) > 1e-3) {
            EXPECT_GE(line.Z1, -0.2 - 1e-6);
            EXPECT_LE(line.Z1, 0.1 + 1e-6);
        }
    // The level at Z -0.2 + 4 x .0375 = -0.05 cuts from the stock at X1.5 to the profile.
    const double z = -0.2 + 4 * 0.0375, x = 0.5 + (0.1 - z) / 0.3;
    EXPECT_EQ(l.CountSolid(false, z, 1.5, x), 1);
}

TEST(LatheCycles, RoughProfileCheckAndControlData) {
    Lathe l;
    l.s.Settings.ChkCyc = true;
    TControlData data;
    data.Create(l.dir.Path());
    l.nc->ControlData = &data;
    // X goes up and down again in a type I cycle.
    l.Run("S500 M3\nG95 F0.01\nG0 X1.5 Z0.1\nG71 P20 Q50 D0.1\nN20 G0 X0.5\nN30 G1 Z-1.\nN40 X1.\nN50 X0.8 Z-1.5\nM30\n");
    ASSERT_EQ(l.host.messages.size(), 1u);
    EXPECT_EQ(l.host.messages[0], "-X- Axis Reversal in Type 1 Cycle");
    EXPECT_EQ(l.c.ellipses.size(), 1u);  // the disc at the failing point
    const std::string text = data.Contents();
    EXPECT_NE(text.find("(End of Roughing Cycle)"), std::string::npos);
    EXPECT_NE(text.find("N40 X1."), std::string::npos);
    EXPECT_NE(text.find("RGHcyc"), std::string::npos);
}

}  // namespace
}  // namespace nv
