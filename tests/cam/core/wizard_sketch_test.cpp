// The wizards' pictures: the hole patterns draw the holes the input would
// drill, in drilling order; an input the generator refuses draws nothing
// and says why.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>

#include "cam/core/circular_pocket.h"
#include "cam/core/drill_depth.h"
#include "cam/core/g76_cycle.h"
#include "cam/core/drilling_patterns.h"
#include "cam/core/mill_facing.h"
#include "cam/core/rectangle_pocket.h"
#include "cam/core/text_engraving.h"
#include "cam/core/thread_milling.h"
#include "cam/core/triangle_solver.h"
#include "cam/core/wizard_sketch.h"
#include "cam_test_kit.h"

namespace nv {
namespace {

std::vector<TCamPoint> Holes(const TSketch& s) {
    std::vector<TCamPoint> out;
    for (const TSketch::TItem& i : s.Items)
        if (i.Kind == TSketch::TKind::Hole) out.push_back({i.X1, i.Y1});
    return out;
}

int Count(const TSketch& s, TSketch::TKind kind) {
    int n = 0;
    for (const TSketch::TItem& i : s.Items) n += i.Kind == kind;
    return n;
}

TEST(WizardSketch, APatternPictureDrawsTheHolesItsProgramDrills) {
    for (int pattern = 0; pattern < 4; ++pattern) {
        SCOPED_TRACE(pattern);
        TDrillingInput in;
        in.Pattern = pattern;
        in.BaseX = 2, in.BaseY = -1;
        const TSketch s = DrillingSketch(in);
        const std::vector<TCamPoint> want = DrillingHoles(in), got = Holes(s);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_FALSE(want.empty());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].X, want[i].X);
            EXPECT_DOUBLE_EQ(got[i].Y, want[i].Y);
        }
        // The order as dashes from hole to hole; the bolt circle only for its pattern.
        EXPECT_EQ(Count(s, TSketch::TKind::Dashed), static_cast<int>(want.size()) - 1);
        EXPECT_EQ(Count(s, TSketch::TKind::Circle), pattern == 0 ? 1 : 0);
        EXPECT_TRUE(s.Note.empty());
        double l = 0, b = 0, r = 0, t = 0;
        ASSERT_TRUE(s.Extents(l, b, r, t));
        EXPECT_LE(l, 2.0);
        EXPECT_GE(r, 2.0);
    }
}

TEST(WizardSketch, ARefusedOrHugePatternDrawsNothingAndSaysWhy) {
    TDrillingInput refused;
    refused.Cycle = 83, refused.Peck = 0;
    ASSERT_FALSE(CheckDrillingInput(refused).empty());
    const TSketch a = DrillingSketch(refused);
    EXPECT_TRUE(a.Items.empty());
    EXPECT_EQ(a.Note, CheckDrillingInput(refused));

    TDrillingInput huge;
    huge.Pattern = 2, huge.Columns = 100, huge.Rows = 100;
    const TSketch b = DrillingSketch(huge);
    EXPECT_TRUE(b.Items.empty());
    EXPECT_EQ(b.Note, "10000 holes");
}

// A path picture against the program rs274 reads: move by move, a line for
// each straight move (dashed for a rapid) ending where the move ends, and
// for each arc a run of lines on its circle ending at its end.
void ExpectPathOfProgram(const TSketch& path, const std::vector<std::string>& program, bool front) {
    const test::Rs274Run run = test::RunRs274("G17 G20 G90", program);
    test::ExpectSoundRun(run);
    constexpr double tol = 3e-4;
    auto view = [front](const test::Rs274Move& m) { return TCamPoint{m.X, front ? m.Z : m.Y}; };
    size_t item = 0;
    // The first move starts where the tool was before the program: not drawn.
    for (size_t k = 1; k < run.Moves.size(); ++k) {
        const test::Rs274Move& m = run.Moves[k];
        const TCamPoint from = view(run.Moves[k - 1]), to = view(m);
        SCOPED_TRACE("move " + std::to_string(k) + " " + m.Kind);
        if (m.Kind != "arc") {
            if (std::hypot(to.X - from.X, to.Y - from.Y) < 1e-9) continue;
            ASSERT_LT(item, path.Items.size());
            const TSketch::TItem& i = path.Items[item++];
            EXPECT_EQ(i.Kind, m.Kind == "rapid" ? TSketch::TKind::Dashed : TSketch::TKind::Line);
            EXPECT_NEAR(i.X2, to.X, tol);
            EXPECT_NEAR(i.Y2, to.Y, tol);
            continue;
        }
        int pieces = 0;
        for (;;) {
            ASSERT_LT(item, path.Items.size());
            const TSketch::TItem& i = path.Items[item++];
            ++pieces;
            EXPECT_EQ(i.Kind, TSketch::TKind::Line);
            if (front) {
                EXPECT_LE(std::fabs(i.X2 - m.CX), m.R1 + tol);
            } else {
                EXPECT_NEAR(std::hypot(i.X2 - m.CX, i.Y2 - m.CY), m.R1, tol);
            }
            if (std::hypot(i.X2 - to.X, i.Y2 - to.Y) < tol && (pieces > 1 || std::abs(m.Turns) < 1)) break;
        }
        EXPECT_GE(pieces, 4);
    }
    EXPECT_EQ(item, path.Items.size());
}

template <class Input>
std::function<TCamResult(tncpost&)> Writer(const Input& in, TCamResult (*write)(const Input&, const std::string&,
                                                                                 tncpost&)) {
    return [&in, write](tncpost& post) { return write(in, "M", post); };
}

TEST(WizardSketch, AToolPathPictureIsTheProgramTheGeneratorWrites) {
    TMillFacingInput facing, circle;
    circle.Circle = true, circle.BaseAngle = 30, circle.BaseX = 1;
    TRectanglePocketInput pocket, slot;
    pocket.BaseAngle = 20, pocket.HelicalEntry = true;
    slot.Slot = true, slot.CornerRadius = 2;
    TCircularPocketInput round;
    round.Procedure = 2, round.Pattern = 1;
    TThreadMillingInput thread, arcs;
    arcs.Arcs = true, arcs.StartAngle = 45, arcs.TaperAngle = 2;
    const struct {
        const char* name;
        std::function<TCamResult(tncpost&)> write;
        bool front;
    } cases[] = {
        {"facing", Writer(facing, WriteMillFacingProgram), false},
        {"facing a circle turned", Writer(circle, WriteMillFacingProgram), false},
        {"pocket turned, helical entry", Writer(pocket, WriteRectanglePocketProgram), false},
        {"slot", Writer(slot, WriteRectanglePocketProgram), false},
        {"circular pocket", Writer(round, WriteCircularPocketProgram), false},
        {"thread from the front", Writer(thread, WriteThreadMillingProgram), true},
        {"tapered thread with arcs from above", Writer(arcs, WriteThreadMillingProgram), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSketch path;
        AddProgramPath(path, c.write, c.front);
        EXPECT_TRUE(path.Note.empty()) << path.Note;
        TFixedNcPostSettings settings(test::MillSettings());
        tncpost post(settings);
        ASSERT_TRUE(c.write(post).Ok());
        ExpectPathOfProgram(path, post.Lines(), c.front);
    }
}

TEST(WizardSketch, TheMillPicturesDrawTheWorkUnderItsPath) {
    // Facing: the stock, and the loops bulging outside it at both ends.
    TMillFacingInput facing;
    const TSketch f = MillFacingSketch(facing);
    double l = 0, b = 0, r = 0, t = 0;
    ASSERT_TRUE(f.Extents(l, b, r, t));
    EXPECT_NEAR(l, -0.35, 1e-3);
    EXPECT_NEAR(r, 6.35, 1e-3);
    EXPECT_NEAR(b, 0, 1e-9);
    EXPECT_NEAR(t, 4, 1e-9);  // the face's top edge, where the last pass runs
    // A pocket's outline is its wall, turned with it; a slot's ends are half circles.
    TRectanglePocketInput pocket;
    pocket.BaseAngle = 90;
    ASSERT_TRUE(RectanglePocketSketch(pocket).Extents(l, b, r, t));
    EXPECT_NEAR(r - l, 4.0, 1e-6);
    EXPECT_NEAR(t - b, 6.0, 1e-6);
    TCircularPocketInput round;
    const TSketch c = CircularPocketSketch(round);
    EXPECT_EQ(c.Items.front().Kind, TSketch::TKind::Circle);
    EXPECT_EQ(c.Items.front().R, 2.0);

    // A refused input draws nothing and says why; a path too long to draw keeps the work.
    TMillFacingInput zero;
    zero.Stepover = 0;
    TCircularPocketInput big;
    big.ToolDiameter = 5;
    TRectanglePocketInput corner;
    corner.CornerRadius = 2.5;
    TThreadMillingInput thread;
    thread.Clearance = -1;
    const std::pair<TSketch, std::string> refused[] = {
        {MillFacingSketch(zero), CheckMillFacingInput(zero)},
        {CircularPocketSketch(big), CheckCircularPocketInput(big)},
        {RectanglePocketSketch(corner), CheckRectanglePocketInput(corner)},
        {ThreadMillingSketch(thread, true), CheckThreadMillingInput(thread)},
    };
    for (const auto& [sketch, message] : refused) {
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(sketch.Note, message);
        EXPECT_TRUE(sketch.Items.empty());
    }
    TMillFacingInput fine;
    fine.Stepover = 0.0002;
    const TSketch many = MillFacingSketch(fine);
    EXPECT_NE(many.Note.find("blocks: the path is not drawn"), std::string::npos) << many.Note;
    EXPECT_EQ(many.Items.size(), 4u + 1u);  // the face and its base label
}

TEST(WizardSketch, TheEngravingPictureDrawsTheStrokesOnTheirLineOrArc) {
    TEngraveInput in;
    in.Text = "AB";
    in.Font = 5;
    in.Angle = 30, in.StartX = 1;
    std::vector<TEngraveStroke> strokes;
    ASSERT_TRUE(EngraveStrokes(in, NV_STROKE_FONT_DIR, strokes).Ok());
    int drawn = 0;
    for (size_t k = 1; k < strokes.size(); ++k) drawn += strokes[k].Draw;
    TSketch s = EngravingSketch(in, NV_STROKE_FONT_DIR);
    int lines = 0;
    const TSketch::TItem* base = nullptr;
    for (const TSketch::TItem& i : s.Items) {
        lines += i.Kind == TSketch::TKind::Line;
        if (i.Kind == TSketch::TKind::Dashed) base = &i;
    }
    EXPECT_EQ(lines, drawn);
    // The base line runs from the start at the base angle.
    ASSERT_NE(base, nullptr);
    EXPECT_NEAR(base->X1, 1, 1e-9);
    EXPECT_NEAR(std::atan2(base->Y2 - base->Y1, base->X2 - base->X1) * 180 / 3.14159265358979, 30, 1e-6);
    // On an arc: the circle of the radius about the centre, dashed.
    in.Layout = elCounterClockwiseArc, in.Radius = -2;
    s = EngravingSketch(in, NV_STROKE_FONT_DIR);
    double l = 0, b = 0, r = 0, t = 0;
    ASSERT_TRUE(s.Extents(l, b, r, t));
    EXPECT_NEAR(l, -1, 1e-3);
    EXPECT_NEAR(r, 3, 1e-3);
    EXPECT_TRUE(FontSampleSketch(in, NV_STROKE_FONT_DIR).Note.empty());
    // A missing font says so.
    EXPECT_EQ(EngravingSketch(in, "/nonexistent/").Note, "The Font File (*.CHR) is Missing");
    EXPECT_TRUE(FontSampleSketch(in, "/nonexistent/").Items.empty());
}

bool HasLabel(const TSketch& s, const std::string& text) {
    for (const TSketch::TItem& i : s.Items)
        if (i.Kind == TSketch::TKind::Label && i.Text == text) return true;
    return false;
}

TEST(WizardSketch, TheDrillDepthPictureShowsTheDrillAtTheDepthFound) {
    TDrillDepthInput full;
    full.Type = ddFullDepth, full.Value = 0.5;
    TDrillDepthInput centre;
    centre.Type = ddCenterDrill, centre.Value = 0.2, centre.Drill = 4;
    TDrillDepthInput chamfer;
    chamfer.Type = ddChamfer, chamfer.Value = 0.25, chamfer.Top = 1;
    for (const TDrillDepthInput& in : {full, centre, chamfer}) {
        double z = 0;
        ASSERT_EQ(ComputeDrillDepth(in, z), "");
        const TSketch s = DrillDepthSketch(in);
        EXPECT_TRUE(HasLabel(s, "Z" + FixedReal(z))) << z;
        // The lowest point drawn is the drill's, at the depth.
        double l = 0, b = 0, r = 0, t = 0;
        ASSERT_TRUE(s.Extents(l, b, r, t));
        EXPECT_NEAR(b, z, 1e-12);
    }
    EXPECT_TRUE(HasLabel(DrillDepthSketch(full), "Full Diameter"));
    EXPECT_TRUE(HasLabel(DrillDepthSketch(full), "118 Deg"));
    EXPECT_TRUE(HasLabel(DrillDepthSketch(centre), "#4"));
    TDrillDepthInput none = centre;
    none.Value = 0.02;
    EXPECT_EQ(DrillDepthSketch(none).Note, kNoCenterDrillMessage);
    EXPECT_TRUE(DrillDepthSketch(none).Items.empty());
}

TEST(WizardSketch, TheTrianglePictureNamesWhatTheSolverSolves) {
    TTriangle given;
    given.Side[0] = 3, given.Side[1] = 4, given.Side[2] = 5;
    const TSketch s = TriangleSketch(given);
    EXPECT_TRUE(s.Note.empty());
    // Three sides of the lengths given, each opposite its angle's vertex.
    std::vector<const TSketch::TItem*> sides;
    for (const TSketch::TItem& i : s.Items)
        if (i.Kind == TSketch::TKind::Line) sides.push_back(&i);
    ASSERT_EQ(sides.size(), 3u);
    std::vector<double> lengths;
    for (const auto* i : sides) lengths.push_back(std::hypot(i->X2 - i->X1, i->Y2 - i->Y1));
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], 3, 1e-9);
    EXPECT_NEAR(lengths[1], 4, 1e-9);
    EXPECT_NEAR(lengths[2], 5, 1e-9);
    for (const char* label : {"A = 3", "B = 4", "C = 5", "a = 36.8699", "b = 53.1301", "c = 90"})
        EXPECT_TRUE(HasLabel(s, label)) << label;
    // Data that form no triangle: the naming alone, and the solver's message.
    TTriangle none;
    none.Side[0] = 1, none.Side[1] = 3, none.Angle[0] = 60;
    const TSketch n = TriangleSketch(none);
    EXPECT_EQ(n.Note, TriangleErrorMessage(teNoTriangle));
    EXPECT_TRUE(HasLabel(n, "A") && HasLabel(n, "a") && HasLabel(n, "c"));
}

}  // namespace
}  // namespace nv
