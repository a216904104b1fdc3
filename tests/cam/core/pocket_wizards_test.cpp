// Circular and rectangular pockets: the defaults' programs, the refusals
// that come before any output, and every program read back by rs274: no
// errors, arcs on their circles, the pocket cut all over and nothing cut
// beyond its wall.
#include <cmath>

#include "cam/core/circular_pocket.h"
#include "cam/core/rectangle_pocket.h"
#include "cut_region.h"

namespace nv {
namespace {


std::vector<std::string> Circular(const TCircularPocketInput& in) { return test::MillProgram(in, WriteCircularPocketProgram); }
std::vector<std::string> Rectangle(const TRectanglePocketInput& in) {
    return test::MillProgram(in, WriteRectanglePocketProgram);
}

// The radii of the full circles of a run, in order.
std::vector<double> FullCircles(const test::Rs274Run& run) {
    std::vector<double> radii;
    double x = 1e9, y = 1e9;
    for (const auto& m : run.Moves) {
        if (m.Kind == "arc" && std::hypot(m.X - x, m.Y - y) < 1e-4) radii.push_back(m.R1);
        x = m.X, y = m.Y;
    }
    return radii;
}

TEST(PocketLevels, StepDownToTheDepthNeverBelow) {
    EXPECT_EQ(PocketLevels(0, 0.2, -0.5).size(), 3u);
    EXPECT_NEAR(PocketLevels(0, 0.2, -0.5)[1], -0.4, 1e-12);
    EXPECT_EQ(PocketLevels(0, 0.2, -0.5).back(), -0.5);
    EXPECT_EQ(PocketLevels(0, 0.75, -0.5), std::vector<double>{-0.5});
    EXPECT_EQ(PocketLevels(-1, 0.25, -0.5), std::vector<double>{-0.5});
}

TEST(CircularPocket, DefaultsRoughConcentricCirclesOutward) {
    std::vector<std::string> want = {"G00X0Y0Z.1", "G01X.125Z-.5F1.", "G03I-.125J0F2."};
    for (const char* r : {".375", ".625", ".875", "1.125", "1.375", "1.625", "1.75"}) {
        want.push_back(std::string("G01X") + r);
        want.push_back(std::string("G03I-") + r + "J0");
    }
    want.push_back("G01X.125");
    want.push_back("G00X.124Z.1");
    EXPECT_EQ(Circular({}), want) << test::Joined(Circular({}));
}

TEST(CircularPocket, EveryProcedureCutsThePocketAndNothingBeyond) {
    struct Case {
        const char* name;
        void (*set)(TCircularPocketInput&);
        std::vector<double> circles;  // the full circles' radii, when given
        bool covers = true;           // finishing alone cuts only the wall
    };
    const Case cases[] = {
        {"defaults", [](TCircularPocketInput&) {}, {}},
        // Inward from the wall allowance; the last ring cleans the pilot's edge.
        {"inward", [](TCircularPocketInput& in) { in.Outward = false; },
         {1.75, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25, 0.625}},
        {"stock 0.05 then finish", [](TCircularPocketInput& in) { in.Stock = 0.05, in.Procedure = 2; },
         {0.125, 0.375, 0.625, 0.875, 1.125, 1.375, 1.625, 1.7, 1.75}},
        {"spiral outward clockwise", [](TCircularPocketInput& in) { in.Pattern = 1, in.Clockwise = true; }, {}},
        {"spiral inward", [](TCircularPocketInput& in) { in.Pattern = 1, in.Outward = false; }, {}},
        {"helical", [](TCircularPocketInput& in) { in.Pattern = 2; }, {}},
        {"helical in levels off centre",
         [](TCircularPocketInput& in) { in.Pattern = 2, in.RoughLevels = true, in.RoughStep = 0.2, in.CentreX = 3, in.CentreY = -1; },
         {}},
        {"levels, plunge at centre, helical finish in levels",
         [](TCircularPocketInput& in) {
             in.RoughLevels = in.FinishLevels = in.PlungeAtCentre = in.HelicalFinish = true;
             in.RoughStep = -0.2, in.Procedure = 2;
         },
         {}},
        {"stay down, helical finish",
         [](TCircularPocketInput& in) { in.StayDown = in.HelicalFinish = true, in.Procedure = 2; }, {}},
        {"draft 10", [](TCircularPocketInput& in) { in.Draft = 10; }, {}},
        {"finish only", [](TCircularPocketInput& in) { in.Procedure = 1; }, {1.75}, false},
        // A bored pilot hole: down in the hole, then out to the wall at the depth.
        {"finish only, plunge at centre",
         [](TCircularPocketInput& in) { in.Procedure = 1, in.PlungeAtCentre = true; }, {1.75}, false},
        {"stock 0.3, plunge at centre, one finish depth",
         [](TCircularPocketInput& in) { in.Stock = 0.3, in.Depth = -2, in.PlungeAtCentre = true, in.Procedure = 2; },
         {}},
        {"a large pilot inward",
         [](TCircularPocketInput& in) { in.Outward = false, in.PilotRadius = 1.6, in.Stock = 0.05; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCircularPocketInput in;
        c.set(in);
        const auto run = test::RunRs274("G17 G20 G90", Circular(in));
        test::ExpectSoundRun(run);
        if (!c.circles.empty()) {
            const auto radii = FullCircles(run);
            ASSERT_EQ(radii.size(), c.circles.size()) << test::Joined(Circular(in));
            for (size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], c.circles[i], 2e-4) << i;
        }
        EXPECT_NEAR(run.Moves.back().Z, in.Clearance, 1e-9);
        // Rapids below the top of the pocket go straight up or down (a
        // retract steps 0.001 off the wall): never sideways through stock.
        double x = 0, y = 0, z = 0;
        for (const auto& m : run.Moves) {
            if (m.Kind == "rapid" && std::min(z, m.Z) < in.TopZ - 1e-9) {
                EXPECT_LE(std::hypot(m.X - x, m.Y - y), 0.0011) << "rapid to " << m.X << " " << m.Y << " " << m.Z;
            }
            x = m.X, y = m.Y, z = m.Z;
        }
        // At the depth: the whole pocket but the pilot hole when roughing; within the wall (narrowed by the
        // draft and by the stock when not finished).
        const double rt = in.ToolDiameter / 2;
        double wall = in.Radius + 2 * std::tan(in.Draft * M_PI / 180) * (in.Depth - in.TopZ) / 2;
        if (in.Procedure == 0) wall -= in.Stock;
        const auto target = test::CirclePath(in.CentreX, in.CentreY, wall);
        const auto bottom = test::CutRegion(run, rt, in.Depth);
        // The pilot hole is there before the pocket.
        const auto hole = test::CirclePath(in.CentreX, in.CentreY, in.PilotRadius);
        if (c.covers) test::ExpectCutCovers(bottom, target, 0, hole);
        EXPECT_LT(test::AreaOutside(test::CutRegion(run, rt, in.TopZ - 1e-6),
                                    test::Grown(test::CirclePath(in.CentreX, in.CentreY, in.Radius), test::kCutSlack)),
                  1e-7);
    }
}

TEST(CircularPocket, LevelsAndDraftAsTheDialogSays) {
    // Rough in levels from 0 by 0.2: rings at -0.2, -0.4 and -0.5.
    TCircularPocketInput levels;
    levels.RoughLevels = true, levels.RoughStep = 0.2;
    std::vector<double> zs;
    for (const auto& m : test::RunRs274("G17 G20 G90", Circular(levels)).Moves)
        if (m.Kind == "arc" && (zs.empty() || std::fabs(zs.back() - m.Z) > 1e-6)) zs.push_back(m.Z);
    EXPECT_EQ(zs.size(), 3u);
    EXPECT_NEAR(zs[0], -0.2, 1e-4);
    EXPECT_NEAR(zs[1], -0.4, 1e-4);
    EXPECT_NEAR(zs[2], -0.5, 1e-4);
    // A draft of 10 degrees at -0.5 narrows every circle's diameter by 0.17633.
    TCircularPocketInput draft;
    draft.Draft = 10;
    const auto radii = FullCircles(test::RunRs274("G17 G20 G90", Circular(draft)));
    ASSERT_EQ(radii.size(), 8u);
    EXPECT_NEAR(radii.back(), 1.75 - 0.17633 / 2, 2e-4);
    // Helical roughing: each ring one helical turn from the clearance plane
    // down to the depth, one flat turn, back beside the pilot and up.
    TCircularPocketInput helical;
    helical.Pattern = 2;
    const auto run = test::RunRs274("G17 G20 G90", Circular(helical));
    ASSERT_GE(run.Moves.size(), 6u);
    EXPECT_EQ(run.Moves[1].Kind, "feed");
    EXPECT_NEAR(run.Moves[1].X, 0.375, 1e-4);
    EXPECT_NEAR(run.Moves[1].Z, 0.1, 1e-4);
    EXPECT_EQ(run.Moves[2].Kind, "arc");
    EXPECT_NEAR(run.Moves[2].Z, -0.5, 1e-4);
    EXPECT_EQ(run.Moves[3].Kind, "arc");
    EXPECT_NEAR(run.Moves[3].Z, -0.5, 1e-4);
    EXPECT_NEAR(run.Moves[4].X, 0.125, 1e-4);
    EXPECT_EQ(run.Moves[5].Kind, "rapid");
    EXPECT_NEAR(run.Moves[5].Z, 0.1, 1e-4);
}

TEST(CircularPocket, RefusesBeforeAnyOutput) {
    const test::TRefusal<TCircularPocketInput> cases[] = {
        {[](TCircularPocketInput& in) { in.Radius = 0.25; }, "Tool Too Big to fit"},
        {[](TCircularPocketInput& in) { in.Stock = 1.75; }, "Tool Too Big to fit"},
        {[](TCircularPocketInput& in) { in.PilotRadius = 2.5; }, "Pilot Hole Too Big"},
        {[](TCircularPocketInput& in) { in.Stepover = 0; }, "Cutter Stepover Cannot Be Zero"},
        {[](TCircularPocketInput& in) { in.Stepover = -0.25; }, "Cutter Stepover Cannot Be Negative"},
        {[](TCircularPocketInput& in) { in.RoughLevels = true, in.RoughStep = 0; },
         "The -Z- Depth Per Rough Pass Cannot Be Zero"},
        {[](TCircularPocketInput& in) { in.Procedure = 2, in.FinishLevels = true, in.FinishStep = 0; },
         "The -Z- Depth Per Finish Pass Cannot Be Zero"},
        {[](TCircularPocketInput& in) { in.Stepover = 1e-4, in.Radius = 200; }, "The pocket needs more than 1000000 moves"},
        {[](TCircularPocketInput& in) { in.RoughLevels = true, in.RoughStep = 1e-4, in.Depth = -20; },
         "The pocket needs more than 1000000 moves"},
        {[](TCircularPocketInput& in) { in.ToolDiameter = 0; }, "The Tool Diameter must be above zero"},
    };
    test::ExpectRefusals(cases, WriteCircularPocketProgram);
    // A finish alone needs no stepover, and a negative finish step counts by its size.
    TCircularPocketInput finish;
    finish.Procedure = 1, finish.Stepover = 0, finish.FinishLevels = true, finish.FinishStep = -0.25;
    EXPECT_EQ(CheckCircularPocketInput(finish), "");
    EXPECT_NEAR(test::RunRs274("G17 G20 G90", Circular(finish)).Moves.back().Z, 0.1, 1e-9);
}

// ---- rectangle and slot -----------------------------------------------------------------------

TEST(RectanglePocket, DefaultsRingsFromTheInsideOut) {
    const auto rings = RectanglePocketRings({});
    ASSERT_EQ(rings.size(), 6u);
    for (size_t i = 0; i < rings.size(); ++i) {
        const double x = 1.06255 + 0.25 * i, y = 0.06255 + 0.25 * i;
        const auto& r = rings[i];
        ASSERT_EQ(r.size(), 5u);
        // Clockwise from the lower right corner, closed.
        const double want[5][2] = {{x, -y}, {-x, -y}, {-x, y}, {x, y}, {x, -y}};
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(r[k].X, want[k][0], 1e-9) << i << " " << k;
            EXPECT_NEAR(r[k].Y, want[k][1], 1e-9) << i << " " << k;
        }
    }
    const auto lines = Rectangle({});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "G00X0Y0Z.1");
    EXPECT_EQ(lines[1], "G01Z-.5F2.");
    EXPECT_EQ(lines.back(), "G00Z.1");
    // Two contour passes (0.43745 and 0.1875 from the walls) and the
    // finishing contour: corner arcs of 0.06255, then 0.3125.
    const auto run = test::RunRs274("G17 G20 G90", lines);
    std::vector<double> arcs;
    for (const auto& m : run.Moves)
        if (m.Kind == "arc") {
            arcs.push_back(m.R1);
            EXPECT_EQ(m.Turns, -1);
        }
    ASSERT_EQ(arcs.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(arcs[i], i < 4 ? 0.06255 : 0.3125, 2e-4) << i;
}

TEST(RectanglePocket, EveryShapeCutsThePocketAndNothingBeyond) {
    struct Case {
        const char* name;
        void (*set)(TRectanglePocketInput&);
    };
    const Case cases[] = {
        {"defaults", [](TRectanglePocketInput&) {}},
        {"counter-clockwise off centre", [](TRectanglePocketInput& in) { in.Clockwise = false, in.CentreX = 2, in.CentreY = 1; }},
        {"rough only with stock", [](TRectanglePocketInput& in) { in.Procedure = 0, in.Stock = 0.05; }},
        {"levels with helical entry",
         [](TRectanglePocketInput& in) { in.Levels = true, in.LevelStep = 0.2, in.HelicalEntry = true; }},
        {"slot 6 x 1", [](TRectanglePocketInput& in) { in.Slot = true, in.Height = 1; }},
        {"slot counter-clockwise, small steps",
         [](TRectanglePocketInput& in) { in.Slot = true, in.Height = 1, in.Clockwise = false, in.Stepover = 0.1; }},
        {"base angle 30", [](TRectanglePocketInput& in) { in.BaseAngle = 30, in.CentreX = 1; }},
        {"sharp corners", [](TRectanglePocketInput& in) { in.CornerRadius = 0; }},
        {"a corner radius below the tool's", [](TRectanglePocketInput& in) { in.CornerRadius = 0.1; }},
        {"half-round ends", [](TRectanglePocketInput& in) { in.CornerRadius = 2.0; }},
        {"small stepover keeps the corner radius", [](TRectanglePocketInput& in) { in.Stepover = 0.15; }},
        {"a big tool in a narrow pocket",
         [](TRectanglePocketInput& in) { in.ToolDiameter = 0.9, in.Height = 1.2, in.CornerRadius = 0.6, in.Stepover = 0.1; }},
        {"a square", [](TRectanglePocketInput& in) { in.Width = in.Height = 3, in.Stepover = 0.3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRectanglePocketInput in;
        c.set(in);
        const auto run = test::RunRs274("G17 G20 G90", Rectangle(in));
        test::ExpectSoundRun(run);
        EXPECT_NEAR(run.Moves.back().Z, in.Clearance, 1e-9);
        const double rt = in.ToolDiameter / 2;
        // Corners no tighter than the tool; corners that just meet are
        // taken 0.0005 smaller.
        const double small = std::min(in.Width, in.Height);
        double rc = in.Slot ? in.Height / 2 : in.CornerRadius;
        if (!in.Slot && std::fabs(small - 2 * rc) < 5e-5) rc -= 0.0005;
        rc = std::max(rc, rt);
        const double leave = in.Procedure == 0 ? in.Stock : 0;
        const auto wall = test::Rotated(
            test::RoundedRectanglePath(in.CentreX, in.CentreY, in.Width, in.Height, rc),
            in.BaseAngle, in.CentreX, in.CentreY);
        const auto target = test::Rotated(test::RoundedRectanglePath(in.CentreX, in.CentreY, in.Width - 2 * leave,
                                                                     in.Height - 2 * leave, std::max(rc - leave, rt)),
                                          in.BaseAngle, in.CentreX, in.CentreY);
        test::ExpectCutCovers(test::CutRegion(run, rt, in.Depth), target, 0);
        EXPECT_LT(test::AreaOutside(test::CutRegion(run, rt, in.TopZ - 1e-6), test::Grown(wall, test::kCutSlack)), 1e-7);
    }
}

TEST(RectanglePocket, TheUsersCornerRadiusHoldsForEveryPass) {
    // A stepover below the tool radius: the first contour pass is too far
    // from the wall for the radius and gets sharp corners; the finishing
    // pass still rounds the corners about the user's centres.
    TRectanglePocketInput in;
    in.Stepover = 0.15;
    const auto run = test::RunRs274("G17 G20 G90", Rectangle(in));
    ASSERT_GE(run.Moves.size(), 4u);
    std::vector<const test::Rs274Move*> arcs;
    for (const auto& m : run.Moves)
        if (m.Kind == "arc") arcs.push_back(&m);
    ASSERT_GE(arcs.size(), 4u);
    for (size_t i = arcs.size() - 4; i < arcs.size(); ++i) {
        EXPECT_NEAR(arcs[i]->R1, 0.5 - 0.1875, 2e-4);
        EXPECT_NEAR(std::fabs(arcs[i]->CX), 2.5, 1e-4);
        EXPECT_NEAR(std::fabs(arcs[i]->CY), 1.5, 1e-4);
    }
}

TEST(RectanglePocket, LevelsAndEntriesAsTheDialogSays) {
    // Levels from 0 by 0.2: each level with its own helical entry, one turn
    // of radius 0.1875 about the centre from the clearance plane.
    TRectanglePocketInput in;
    in.Levels = in.HelicalEntry = true, in.LevelStep = 0.2;
    std::vector<double> entries;
    const auto run = test::RunRs274("G17 G20 G90", Rectangle(in));
    for (const auto& m : run.Moves)
        if (m.Kind == "arc" && std::fabs(m.CX) < 1e-4 && std::fabs(m.CY) < 1e-4) {
            EXPECT_NEAR(m.R0, 0.1875, 1e-4);
            entries.push_back(m.Z);
        }
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NEAR(entries[0], -0.2, 1e-4);
    EXPECT_NEAR(entries[1], -0.4, 1e-4);
    EXPECT_NEAR(entries[2], -0.5, 1e-4);
    // A slot: no rings, racetracks with half circles about (+-2.5, 0).
    TRectanglePocketInput slot;
    slot.Slot = true, slot.Height = 1;
    EXPECT_TRUE(RectanglePocketRings(slot).empty());
    for (const auto& m : test::RunRs274("G17 G20 G90", Rectangle(slot)).Moves)
        if (m.Kind == "arc") {
            EXPECT_NEAR(std::fabs(m.CX), 2.5, 1e-4);
            EXPECT_NEAR(m.CY, 0, 1e-4);
        }
    // Finish only: the contour alone, entered at the wall from the clearance plane.
    TRectanglePocketInput finish;
    finish.Procedure = 1;
    const auto f = Rectangle(finish);
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], "G00X2.5Y-1.8125Z.1");
    EXPECT_EQ(f[1], "G01Z-.5F2.");
}

TEST(RectanglePocket, RefusesBeforeAnyOutput) {
    const test::TRefusal<TRectanglePocketInput> cases[] = {
        {[](TRectanglePocketInput& in) { in.CornerRadius = 2.1; }, "Corner Radius is Too Large To Fit"},
        {[](TRectanglePocketInput& in) { in.CornerRadius = -0.1; }, "The Corner Radius must not be negative"},
        {[](TRectanglePocketInput& in) { in.ToolDiameter = 4, in.CornerRadius = 0; }, "Tool Too Big to fit"},
        {[](TRectanglePocketInput& in) { in.Stock = 1.9; }, "Tool Too Big to fit"},
        {[](TRectanglePocketInput& in) { in.Stepover = 0; }, "Cutter Stepover Cannot Be Zero"},
        {[](TRectanglePocketInput& in) { in.Stepover = -1; }, "Cutter Stepover Cannot Be Negative"},
        {[](TRectanglePocketInput& in) { in.Levels = true, in.LevelStep = 0; }, "The -Z- Depth Per Pass Cannot Be Zero"},
        {[](TRectanglePocketInput& in) { in.HelicalEntry = true, in.EntryDiameter = 0.375; },
         "The Entry Diameter must be larger than the Tool Diameter"},
        {[](TRectanglePocketInput& in) { in.HelicalEntry = true, in.EntryDiameter = 4.5; },
         "The Entry Diameter is Too Large To Fit"},
        {[](TRectanglePocketInput& in) { in.Slot = true, in.Width = 1; }, "The Width of a Slot must not be less than its Height"},
        {[](TRectanglePocketInput& in) { in.Stepover = 1e-4, in.Width = in.Height = 300; },
         "The pocket needs more than 1000000 moves"},
        {[](TRectanglePocketInput& in) { in.ToolDiameter = -1; }, "The Tool Diameter must be above zero"},
    };
    test::ExpectRefusals(cases, WriteRectanglePocketProgram);
    // A corner radius of exactly half the height is accepted as half-round ends.
    TRectanglePocketInput half;
    half.CornerRadius = 2.0;
    EXPECT_EQ(CheckRectanglePocketInput(half), "");
}

}  // namespace
}  // namespace nv
