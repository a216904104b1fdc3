// Drilling patterns: the holes of each pattern in their order, the program
// the writer makes of them, and rs274 drilling the holes where the pattern
// says.
#include "cam/core/drilling_patterns.h"

#include <cmath>

#include "cam_test_kit.h"

namespace nv {
namespace {

using test::MillSettings;

constexpr double kPi = 3.14159265358979323846;

TEST(DrillingPatterns, DefaultsGiveTheBoltCircleProgram) {
    TFixedNcPostSettings settings(MillSettings());
    tncpost post(settings);
    ASSERT_TRUE(WriteDrillingProgram(TDrillingInput{}, "M", post).Ok());
    EXPECT_EQ(settings.LoadedMachine, "M");
    const std::vector<std::string> want = {"G81X1.5Y0Z-.5R.1F5.", "X1.0607Y-1.0607", "X0Y-1.5",
                                           "X-1.0607Y-1.0607",    "X-1.5Y0",         "X-1.0607Y1.0607",
                                           "X0Y1.5",              "X1.0607Y1.0607",  "G80"};
    EXPECT_EQ(post.Lines(), want) << test::Joined(post.Lines());
}

// Each case: the input changed from the defaults, the holes wanted (by angle
// on the bolt circle, or as points).
TEST(DrillingPatterns, PatternsPlaceTheirHolesInOrder) {
    struct Case {
        const char* name;
        void (*set)(TDrillingInput&);
        std::vector<double> angles;  // degrees on the circle of radius 1.5, or
        std::vector<TCamPoint> points;
    };
    const Case cases[] = {
        {"counter-clockwise full", [](TDrillingInput& in) { in.Clockwise = false; },
         {0, 45, 90, 135, 180, 225, 270, 315}, {}},
        {"clockwise 10 to 90",
         [](TDrillingInput& in) { in.FullCircle = false, in.FirstAngle = 10, in.LastAngle = 90, in.BoltHoles = 4; },
         {370, 370 - 93.3333333, 370 - 186.6666667, 90}, {}},
        {"counter-clockwise 90 to 0",
         [](TDrillingInput& in) {
             in.FullCircle = false, in.Clockwise = false, in.FirstAngle = 90, in.LastAngle = 0, in.BoltHoles = 4;
         },
         {90, 180, 270, 360}, {}},
        {"clockwise 0 to 90",
         [](TDrillingInput& in) { in.FullCircle = false, in.LastAngle = 90, in.BoltHoles = 4; }, {0, -30, -60, -90},
         {}},
        {"last equal to first: full",
         [](TDrillingInput& in) { in.FullCircle = false, in.FirstAngle = 30, in.LastAngle = 30, in.BoltHoles = 4; },
         {30, -60, -150, -240}, {}},
        {"partial circle of one hole",
         [](TDrillingInput& in) { in.FullCircle = false, in.FirstAngle = 20, in.LastAngle = 90, in.BoltHoles = 1; },
         {380}, {}},
        {"full circle of no hole", [](TDrillingInput& in) { in.BoltHoles = 0; }, {}, {}},
        {"linear defaults", [](TDrillingInput& in) { in.Pattern = 1; }, {},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"linear of one hole, end known",
         [](TDrillingInput& in) { in.Pattern = 1, in.LinearHoles = 1, in.EndPointKnown = true; }, {}, {{0, 0}}},
        {"linear of no hole", [](TDrillingInput& in) { in.Pattern = 1, in.LinearHoles = 0; }, {}, {{0, 0}}},
        {"linear to (3,4)",
         [](TDrillingInput& in) {
             in.Pattern = 1, in.LinearHoles = 6, in.EndPointKnown = true, in.EndX = 3, in.EndY = 4;
         },
         {}, {{0, 0}, {.6, .8}, {1.2, 1.6}, {1.8, 2.4}, {2.4, 3.2}, {3, 4}}},
        {"grid 3x2", [](TDrillingInput& in) { in.Pattern = 2, in.Columns = 3, in.Rows = 2; }, {},
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {"grid 3x2 along Y first",
         [](TDrillingInput& in) { in.Pattern = 2, in.Columns = 3, in.Rows = 2, in.GridXFirst = false; }, {},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}}},
        {"grid of no column", [](TDrillingInput& in) { in.Pattern = 2, in.Columns = 0; }, {}, {}},
        {"grid of one row", [](TDrillingInput& in) { in.Pattern = 2, in.Columns = 2, in.Rows = 1; }, {},
         {{0, 0}, {1, 0}}},
        {"grid turned 90 about the base",
         [](TDrillingInput& in) {
             in.Pattern = 2, in.Columns = 2, in.Rows = 1, in.GridAngle = 90, in.BaseX = 5, in.BaseY = 1;
         },
         {}, {{5, 1}, {5, 2}}},
        {"rectangle 3x3 of 2x2",
         [](TDrillingInput& in) {
             in.Pattern = 3, in.RectColumns = 3, in.RectRows = 3, in.RectWidth = 2, in.RectHeight = 2;
         },
         {}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"rectangle of ones",
         [](TDrillingInput& in) {
             in.Pattern = 3, in.RectColumns = 1, in.RectRows = 1, in.RectWidth = 2, in.RectHeight = 3;
         },
         {}, {{0, 0}, {2, 0}, {2, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrillingInput in;
        c.set(in);
        std::vector<TCamPoint> want = c.points;
        for (double a : c.angles)
            want.push_back({in.BaseX + 1.5 * std::cos(a * kPi / 180), in.BaseY + 1.5 * std::sin(a * kPi / 180)});
        const auto holes = DrillingHoles(in);
        ASSERT_EQ(holes.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(holes[i].X, want[i].X, 1e-6) << "hole " << i + 1;
            EXPECT_NEAR(holes[i].Y, want[i].Y, 1e-6) << "hole " << i + 1;
        }
        // The program ends with the cycle cancel also when it has no hole.
        TFixedNcPostSettings settings(MillSettings());
        tncpost post(settings);
        ASSERT_TRUE(WriteDrillingProgram(in, "M", post).Ok());
        ASSERT_FALSE(post.Lines().empty());
        EXPECT_EQ(post.Lines().back(), "G80");
    }
}

TEST(DrillingPatterns, RefusesBeforeAnyOutput) {
    struct Case {
        void (*set)(TDrillingInput&);
        const char* message;
    };
    const Case cases[] = {
        {[](TDrillingInput& in) { in.Cycle = 83; }, "The Peck must be above zero for a G83 cycle"},
        {[](TDrillingInput& in) { in.BoltHoles = 2'000'000; }, "The pattern has more than 1000000 holes"},
        {[](TDrillingInput& in) { in.Pattern = 2, in.Columns = 2000, in.Rows = 2000; },
         "The pattern has more than 1000000 holes"},
        {[](TDrillingInput& in) { in.Pattern = 3, in.RectColumns = 600'000, in.RectRows = 2; },
         "The pattern has more than 1000000 holes"},
    };
    for (const Case& c : cases) {
        TDrillingInput in;
        c.set(in);
        TFixedNcPostSettings settings(MillSettings());
        tncpost post(settings);
        EXPECT_EQ(WriteDrillingProgram(in, "M", post).Message, c.message);
        EXPECT_TRUE(post.Lines().empty());
    }
}

// rs274 drills each hole once, where the pattern computed here puts it.
TEST(DrillingPatterns, Rs274DrillsTheHolesOfEachPattern) {
    struct Case {
        const char* name;
        void (*set)(TDrillingInput&);
        std::vector<TCamPoint> (*holes)(const TDrillingInput&);
    };
    const Case cases[] = {
        {"bolt circle about (2,1), peck drilled",
         [](TDrillingInput& in) { in.BaseX = 2, in.BaseY = 1, in.Cycle = 83, in.Peck = 0.1, in.BoltHoles = 7; },
         [](const TDrillingInput& in) {
             std::vector<TCamPoint> h;
             for (int i = 0; i < 7; ++i)
                 h.push_back({2 + 1.5 * std::cos(-i * 2 * kPi / 7), 1 + 1.5 * std::sin(-i * 2 * kPi / 7)});
             (void)in;
             return h;
         }},
        {"linear at 30 degrees",
         [](TDrillingInput& in) { in.Pattern = 1, in.LinearHoles = 5, in.Pitch = 0.75, in.LinearAngle = 30; },
         [](const TDrillingInput&) {
             std::vector<TCamPoint> h;
             for (int i = 0; i < 5; ++i) h.push_back({0.75 * i * std::cos(kPi / 6), 0.75 * i * std::sin(kPi / 6)});
             return h;
         }},
        {"grid 4x3 at 15 degrees",
         [](TDrillingInput& in) {
             in.Pattern = 2, in.Columns = 4, in.Rows = 3, in.ColumnPitch = .5, in.RowPitch = .25, in.GridAngle = 15;
         },
         [](const TDrillingInput&) {
             std::vector<TCamPoint> h;
             for (int j = 0; j < 3; ++j)
                 for (int k = 0; k < 4; ++k) {
                     const int i = j % 2 ? 3 - k : k;  // serpentine
                     const double x = i * .5, y = j * .25, a = 15 * kPi / 180;
                     h.push_back({x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)});
                 }
             return h;
         }},
        {"rectangle 4x3 of 3x1",
         [](TDrillingInput& in) {
             in.Pattern = 3, in.RectColumns = 4, in.RectRows = 3, in.RectWidth = 3, in.RectHeight = 1, in.BaseX = -1;
         },
         [](const TDrillingInput&) {
             return std::vector<TCamPoint>{{-1, 0}, {0, 0},  {1, 0},  {2, 0},  {2, .5},
                                           {2, 1},  {1, 1},  {0, 1},  {-1, 1}, {-1, .5}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrillingInput in;
        c.set(in);
        TFixedNcPostSettings settings(MillSettings());
        tncpost post(settings);
        ASSERT_TRUE(WriteDrillingProgram(in, "M", post).Ok());
        const auto run = test::RunRs274("G17 G20 G90", post.Lines());
        test::ExpectSoundRun(run);
        // The feed moves that reach the depth are the holes.
        std::vector<TCamPoint> drilled;
        for (const auto& m : run.Moves)
            if (m.Kind == "feed" && std::abs(m.Z - in.Depth) < 1e-4) drilled.push_back({m.X, m.Y});
        const auto want = c.holes(in);
        ASSERT_EQ(drilled.size(), want.size()) << test::Joined(post.Lines());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(drilled[i].X, want[i].X, 1e-4) << "hole " << i + 1;
            EXPECT_NEAR(drilled[i].Y, want[i].Y, 1e-4) << "hole " << i + 1;
        }
    }
}

// A cycle after a cancel, a move or another cycle carries its depth and
// clearance plane (and peck) again: rs274 runs two cycles separated by G80,
// and a third after a move, and drills each hole to its depth.
TEST(DrillingPatterns, Rs274RunsACycleAfterACancelOrAMove) {
    TFixedNcPostSettings settings(MillSettings());
    tncpost post(settings);
    post.BeginProgram();
    post.LinearMove(true, 0, 0, 1, 0);
    post.DrillPoint(81, 1, 0, -0.5, 0.1, 0, 8);
    post.DrillPoint(81, 2, 0, -0.5, 0.1, 0, 8);
    post.CancelCycle();
    post.DrillPoint(83, 5, 0, -0.5, 0.1, 0.1, 8);  // same depth and plane as before the cancel
    post.DrillPoint(83, 6, 0, -0.5, 0.1, 0.1, 8);
    post.LinearMove(true, 6, 0, 1, 0);
    post.DrillPoint(83, 7, 0, -0.5, 0.1, 0.1, 8);  // after a move
    post.CancelCycle();
    const auto run = test::RunRs274("G17 G20 G90 G98", post.Lines());
    test::ExpectSoundRun(run);
    std::vector<double> drilled;
    for (const auto& m : run.Moves)
        if (m.Kind == "feed" && std::abs(m.Z + 0.5) < 1e-4) drilled.push_back(m.X);
    EXPECT_EQ(drilled, (std::vector<double>{1, 2, 5, 6, 7})) << test::Joined(post.Lines());
}

// A control reads an incremental cycle's R from the level the cycle began
// at and its Z from R: the same holes written in incremental mode make the
// same tool path as in absolute mode, through changes of R and depth, a
// move after a cycle and a second cycle.
TEST(DrillingPatterns, Rs274DrillsIncrementalCyclesWhereAbsoluteOnesGo) {
    auto write = [](bool absolute) {
        TNcPostSettings s = MillSettings();
        s.Absolute = absolute;
        TFixedNcPostSettings settings(s);
        tncpost post(settings);
        post.BeginProgram();
        post.LinearMove(true, 0, 0, 1, 0);
        post.DrillPoint(81, 1, 0, -0.5, 0.1, 0, 8);
        post.DrillPoint(81, 2, 0, -0.5, 0.1, 0, 8);
        post.DrillPoint(81, 3, 0, -0.5, 0.3, 0, 8);   // R alone changes
        post.DrillPoint(81, 4, 1, -0.75, 0.3, 0, 8);  // depth alone changes
        post.CancelCycle();
        post.LinearMove(false, 4, 1, -0.25, 4);
        post.DrillPoint(83, 5, 1, -1, 0.1, 0.25, 8);  // the tool below R when the cycle begins
        post.DrillPoint(83, 6, 1, -1, 0.1, 0.25, 8);
        post.CancelCycle();
        post.LinearMove(true, 6, 1, 2, 0);
        return post.Lines();
    };
    const auto absolute = write(true), incremental = write(false);
    ASSERT_EQ(incremental.front(), "G91");
    const auto want = test::RunRs274("G17 G20 G90 G98", absolute);
    const auto got = test::RunRs274("G17 G20 G90", incremental);
    test::ExpectSoundRun(want);
    test::ExpectSoundRun(got);
    ASSERT_EQ(got.Moves.size(), want.Moves.size()) << test::Joined(incremental);
    for (size_t i = 0; i < want.Moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i + 1) + "\n" + test::Joined(incremental));
        EXPECT_EQ(got.Moves[i].Kind, want.Moves[i].Kind);
        EXPECT_NEAR(got.Moves[i].X, want.Moves[i].X, 1e-4);
        EXPECT_NEAR(got.Moves[i].Y, want.Moves[i].Y, 1e-4);
        EXPECT_NEAR(got.Moves[i].Z, want.Moves[i].Z, 1e-4);
    }
}

}  // namespace
}  // namespace nv
