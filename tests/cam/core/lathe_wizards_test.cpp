// Lathe facing and grooving: the defaults' programs, the refusals that
// come before any output, and rs274 running each program without errors
// with its arcs on their circles.
#include <algorithm>
#include <cmath>

#include "cam/core/lathe_facing.h"
#include "cam/core/lathe_grooving.h"
#include "cam_test_kit.h"

namespace nv {
namespace {

using test::LatheSettings;

TEST(LatheFacing, DefaultsCutTwoPassesToTheCentreLine) {
    TFacingPlan plan;
    ASSERT_EQ(PlanLatheFacing(TLatheFacingInput{}, plan), "");
    EXPECT_EQ(plan.Passes, 2);
    EXPECT_DOUBLE_EQ(plan.Step, 0.109375);
    TFixedNcPostSettings settings(LatheSettings());
    tncpost post(settings);
    ASSERT_TRUE(WriteLatheFacingProgram(TLatheFacingInput{}, "L", post).Ok());
    const std::vector<std::string> want = {"G00X2.2Z.1406", "G01X0F.012", "G00Z.2406", "X2.2",
                                           "Z.0313",        "G01X0",      "G00Z.1313", "X2.2"};
    EXPECT_EQ(post.Lines(), want) << test::Joined(post.Lines());
}

TEST(LatheFacing, PassesAndDirections) {
    struct Case {
        const char* name;
        void (*set)(TLatheFacingInput&);
        int passes;
        double step, start, end;  // the radii of every pass
    };
    const Case cases[] = {
        {"stock face on the finished face", [](TLatheFacingInput& in) { in.StockFaceZ = 0.03125; }, 1, 0, 1.1, 0},
        {"away from the centre line",
         [](TLatheFacingInput& in) { in.TowardCentre = false, in.SmallestDiameter = 0.5; }, 2, 0.109375, 0.15, 1.1},
        {"a bore toward the centre line", [](TLatheFacingInput& in) { in.SmallestDiameter = 0.5; }, 2, 0.109375, 1.1,
         0.15},
        {"a half rounds to even", [](TLatheFacingInput& in) { in.StockFaceZ = 0.03125 + 0.3125; }, 2, 0.15625, 1.1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLatheFacingInput in;
        c.set(in);
        TFacingPlan plan;
        ASSERT_EQ(PlanLatheFacing(in, plan), "");
        EXPECT_EQ(plan.Passes, c.passes);
        EXPECT_NEAR(plan.Step, c.step, 1e-12);
        TFixedNcPostSettings settings(LatheSettings(1));  // radius X words
        tncpost post(settings);
        ASSERT_TRUE(WriteLatheFacingProgram(in, "L", post).Ok());
        const auto run = test::RunRs274("G18 G20 G90", post.Lines());
        test::ExpectSoundRun(run);
        ASSERT_EQ(run.Moves.size(), size_t(4 * c.passes));
        for (int p = 0; p < c.passes; ++p) {
            const double z = in.StockFaceZ - (p + 1) * c.step;
            EXPECT_NEAR(run.Moves[4 * p].X, c.start, 1e-4);
            EXPECT_NEAR(run.Moves[4 * p].Z, z, 1e-4);
            EXPECT_EQ(run.Moves[4 * p + 1].Kind, "feed");
            EXPECT_NEAR(run.Moves[4 * p + 1].X, c.end, 1e-4);
        }
        EXPECT_NEAR(run.Moves[4 * c.passes - 3].Z, 0.03125, 1e-4);  // the last pass on the finished face
    }
}

TEST(LatheFacing, RefusesBeforeAnyOutput) {
    struct Case {
        void (*set)(TLatheFacingInput&);
        const char* message;
    };
    const Case cases[] = {
        {[](TLatheFacingInput& in) { in.MaxDepth = 0; }, "The Maximum Depth of Cut must be above zero"},
        {[](TLatheFacingInput& in) { in.MaxDepth = -0.1; }, "The Maximum Depth of Cut must be above zero"},
        {[](TLatheFacingInput& in) { in.MaxDepth = 1e-9; }, "The facing needs more than 1000000 moves"},
        {[](TLatheFacingInput& in) { in.StockFaceZ = -1; }, "The Face of Stock lies below the finished face"},
        // No pass count comes from a value that is no number, nor from one
        // whose difference overflows.
        {[](TLatheFacingInput& in) { in.MaxDepth = NAN; }, "A value is no finite number"},
        {[](TLatheFacingInput& in) { in.StockFaceZ = NAN; }, "A value is no finite number"},
        {[](TLatheFacingInput& in) { in.ToolRadius = -INFINITY; }, "A value is no finite number"},
        {[](TLatheFacingInput& in) { in.Feed = INFINITY; }, "A value is no finite number"},
        {[](TLatheFacingInput& in) { in.StockFaceZ = 1.7e308, in.PartFaceZ = -1.7e308; },
         "The facing needs more than 1000000 moves"},
    };
    for (const Case& c : cases) {
        TLatheFacingInput in;
        c.set(in);
        TFixedNcPostSettings settings(LatheSettings());
        tncpost post(settings);
        EXPECT_EQ(WriteLatheFacingProgram(in, "L", post).Message, c.message);
        EXPECT_TRUE(post.Lines().empty());
    }
}

// The Z of every feed move that reaches the groove's bottom radius.
std::vector<double> PlungesTo(const test::Rs274Run& run, double radius) {
    std::vector<double> z;
    for (const auto& m : run.Moves)
        if (m.Kind == "feed" && std::abs(m.X - radius) < 1e-4) z.push_back(m.Z);
    return z;
}

TEST(LatheGrooving, DefaultsPlungeFiveTimesAndFinishBothWalls) {
    TFixedNcPostSettings settings(LatheSettings(1));
    tncpost post(settings);
    ASSERT_TRUE(WriteLatheGroovingProgram(TLatheGroovingInput{}, "L", post).Ok());
    const auto run = test::RunRs274("G18 G20 G90", post.Lines());
    test::ExpectSoundRun(run);
    const auto z = PlungesTo(run, 0.5);
    ASSERT_GE(z.size(), 5u) << test::Joined(post.Lines());
    const double want[] = {-0.25, -0.45, -0.65, -0.85, -1.0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(z[i], want[i], 1e-4);
    // Both walls get their rounded edge.
    EXPECT_EQ(std::count_if(run.Moves.begin(), run.Moves.end(), [](const auto& m) { return m.Kind == "arc"; }), 2);
}

TEST(LatheGrooving, TypesRunInRs274) {
    struct Case {
        const char* name;
        void (*set)(TLatheGroovingInput&);
        double bottomX, bottomZ;  // a point the groove's bottom reaches
    };
    const Case cases[] = {
        {"internal, left to right, chamfered, pecked",
         [](TLatheGroovingInput& in) {
             in.Internal = true, in.FirstOption = false, in.Chamfer = true, in.Peck = true, in.PeckDepth = 0.1;
         },
         1.5, -1.0},
        {"one plunge as wide as the tool, no corner",
         [](TLatheGroovingInput& in) { in.Edit2 = -0.25, in.Corner = 0; }, 0.5, -0.25},
        {"face groove, dwelling",
         [](TLatheGroovingInput& in) {
             in.Type = 1, in.Edit1 = 1.0, in.Edit2 = 2.0, in.Edit3 = 0, in.Depth = 0.3, in.Dwell = 0.5;
         },
         0.5, -0.3},
        {"face groove from the large diameter, pecked",
         [](TLatheGroovingInput& in) {
             in.Type = 1, in.Edit1 = 1.0, in.Edit2 = 2.0, in.Edit3 = 0, in.FirstOption = false, in.Peck = true;
         },
         0.5, -0.5},
        {"part-off with a rounded edge", [](TLatheGroovingInput& in) { in.Type = 2, in.Edit1 = 2, in.Edit2 = 0; }, 0,
         1.75},
        {"part-off, chamfered and pecked",
         [](TLatheGroovingInput& in) { in.Type = 2, in.Edit1 = 2, in.Edit2 = 0, in.Chamfer = true, in.Peck = true; },
         0, 1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLatheGroovingInput in;
        c.set(in);
        TFixedNcPostSettings settings(LatheSettings(1));
        tncpost post(settings);
        ASSERT_TRUE(WriteLatheGroovingProgram(in, "L", post).Ok());
        const auto run = test::RunRs274("G18 G20 G90", post.Lines());
        test::ExpectSoundRun(run);
        const bool reached = std::any_of(run.Moves.begin(), run.Moves.end(), [&](const auto& m) {
            return m.Kind == "feed" && std::abs(m.X - c.bottomX) < 1e-4 && std::abs(m.Z - c.bottomZ) < 1e-4;
        });
        EXPECT_TRUE(reached) << test::Joined(post.Lines());
    }
}

TEST(LatheGrooving, PeckingRetractsAfterEachPeck) {
    TLatheGroovingInput in;
    in.Type = 2, in.Edit1 = 2, in.Edit2 = 1, in.Corner = 0, in.Peck = true, in.PeckDepth = 0.2, in.PeckRetract = 0.05;
    TFixedNcPostSettings settings(LatheSettings(1));
    tncpost post(settings);
    ASSERT_TRUE(WriteLatheGroovingProgram(in, "L", post).Ok());
    const auto run = test::RunRs274("G18 G20 G90", post.Lines());
    test::ExpectSoundRun(run);
    // From radius 1.1 to 0.5: pecks to .9 and .7 with retracts to .95 and .75, then the bottom.
    std::vector<double> x;
    for (const auto& m : run.Moves)
        if (m.Kind == "feed") x.push_back(m.X);
    const std::vector<double> want = {0.9, 0.95, 0.7, 0.75, 0.5};
    ASSERT_EQ(x.size(), want.size()) << test::Joined(post.Lines());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(x[i], want[i], 1e-4);
}

TEST(LatheGrooving, RefusesBeforeAnyOutput) {
    struct Case {
        void (*set)(TLatheGroovingInput&);
        const char* message;
    };
    const Case cases[] = {
        {[](TLatheGroovingInput& in) { in.Edit2 = -0.2; }, "Tool to big to fit"},
        {[](TLatheGroovingInput& in) { in.Type = 1, in.Edit1 = 1, in.Edit2 = 1.2; }, "Tool to big to fit"},
        {[](TLatheGroovingInput& in) { in.ToolWidth = 0; }, "Zero width Groove Tool"},
        {[](TLatheGroovingInput& in) { in.Edit2 = 0; }, "Zero width Groove"},
        {[](TLatheGroovingInput& in) { in.Peck = true, in.PeckDepth = 0; }, "The Peck Depth must be above zero"},
        {[](TLatheGroovingInput& in) { in.Peck = true, in.PeckRetract = 0.3; },
         "The Peck Retract must be below the Peck Depth"},
        {[](TLatheGroovingInput& in) { in.Peck = true, in.PeckDepth = 1e-7, in.PeckRetract = 0; },
         "The pecking needs more than 1000000 moves"},
        {[](TLatheGroovingInput& in) { in.ToolWidth = 1e-7; }, "The groove needs more than 1000000 moves"},
        // No plunge count from a value that is no number or a groove that overflows.
        {[](TLatheGroovingInput& in) { in.Edit1 = NAN; }, "A value is no finite number"},
        {[](TLatheGroovingInput& in) { in.ToolWidth = in.Edit1 = INFINITY; }, "A value is no finite number"},
        {[](TLatheGroovingInput& in) { in.Edit1 = 1.7e308, in.Edit2 = -1.7e308; },
         "The groove needs more than 1000000 moves"},
    };
    for (const Case& c : cases) {
        TLatheGroovingInput in;
        c.set(in);
        TFixedNcPostSettings settings(LatheSettings());
        tncpost post(settings);
        EXPECT_EQ(WriteLatheGroovingProgram(in, "L", post).Message, c.message);
        EXPECT_TRUE(post.Lines().empty());
    }
}

}  // namespace
}  // namespace nv
