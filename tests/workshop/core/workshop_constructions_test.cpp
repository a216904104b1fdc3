// The constructions on the model, each result checked by its geometry:
// tangency as centre distance equal to the radius, trim pieces ending on the
// cutting edge, patterns by count and spacing.
#include "workshop/core/workshop_constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shell/maths/plane_geometry.h"
#include "workshop_entities.h"

namespace nv {
namespace {

constexpr double kPi = std::numbers::pi;

using test::Arc;
using test::Ln;
using test::Pt;

// A model of the entities, those marked selected.
TWorkshopModel With(std::initializer_list<std::pair<tgEntity, bool>> entities) {
    TWorkshopModel m;
    for (auto& [e, selected] : entities) {
        m.Add(e);
        m.SetSelected(m.Count() - 1, selected);
    }
    return m;
}
// Distance of a point from the infinite line of a line entity.
double FromLine(const tgEntity& l, double x, double y) {
    return std::fabs(SignedLineDistance(x, y, l.X(), l.Y(), l.XE(), l.YE()));
}
const tgEntity& Last(const TWorkshopModel& m) { return m.Entity(m.Count() - 1); }

TEST(LineConstructions, ExtendGrowsTheClickedEndAndReversesForTheStart) {
    TWorkshopModel m = With({{Ln(0, 0, 2, 0), true}});
    EXPECT_EQ(CheckExtendLine(m).Kind, TWorkshopMessage::None);
    EXPECT_TRUE(ExtendMovesStart(m.Entity(0), 0.4, 1));
    EXPECT_TRUE(ExtendMovesStart(m.Entity(0), 1, 1));  // a tie moves the start
    ExtendLine(m, true, -1, 0);
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), 2);
    EXPECT_NEAR(m.Entity(0).XE(), -1, 1e-12);
    EXPECT_TRUE(m.Modified());
    // Dragged back over the line it still lengthens by the distance dragged.
    ExtendLine(m, false, 1, 0);
    EXPECT_NEAR(m.Entity(0).XE(), -3, 1e-12);
    TWorkshopModel none = With({{Pt(0, 0), true}});
    EXPECT_EQ(CheckExtendLine(none).Text, "First Select a Single Line Entity");
}

TEST(LineConstructions, PerpendicularTangentToOneAndCircles) {
    TWorkshopModel m = With({{Ln(0, 0, 4, 4), true}, {Pt(0, 4), true}});
    ASSERT_EQ(AddPerpendicular(m).Kind, TWorkshopMessage::None);
    EXPECT_NEAR(Last(m).XE(), 2, 1e-12);
    EXPECT_NEAR(Last(m).YE(), 2, 1e-12);
    TWorkshopModel wrong = With({{Ln(0, 0, 4, 4), true}, {Ln(0, 1, 1, 1), true}});
    EXPECT_EQ(AddPerpendicular(wrong).Text, "Select One Line and One Point First");
    EXPECT_EQ(wrong.Count(), 2);
    // Through a point: a level line of length 4 centred on it.
    TWorkshopModel p = With({{Pt(1, 1), true}});
    AddTangentToOne(p, 0, 0, 0);
    EXPECT_DOUBLE_EQ(Last(p).X(), 3);
    EXPECT_DOUBLE_EQ(Last(p).XE(), -1);
    EXPECT_DOUBLE_EQ(Last(p).Y(), 1);
    // On an arc: touching it on the side of the click; half-way: angle + 90.
    for (auto [cy, side] : std::vector<std::pair<double, double>>{{-3, -1}, {3, 1}, {0, 1}}) {
        TWorkshopModel a = With({{Arc(0, 0, 2), true}});
        ASSERT_TRUE(TangentToOneNeedsLocation(a));
        AddTangentToOne(a, 0, 0, cy);
        EXPECT_NEAR(FromLine(Last(a), 0, 0), 2, 1e-9);
        EXPECT_NEAR(Last(a).Y(), 2 * side, 1e-9) << cy;
    }
    // Centre and tangent: to a line, an arc, a point.
    struct Case {
        tgEntity target;
        double r;
    } cases[] = {{Ln(-5, 3, 5, 4), 0}, {Arc(4, 0, 1), 3}, {Pt(3, 4), 5}};
    for (const Case& c : cases) {
        TWorkshopModel t = With({{Pt(0, 0), true}, {c.target, true}});
        ASSERT_EQ(AddCenterAndTangentTo(t).Kind, TWorkshopMessage::None);
        const tgEntity& circle = Last(t);
        if (c.target.IsLine()) EXPECT_NEAR(FromLine(c.target, circle.X(), circle.Y()), circle.R(), 1e-9);
        else EXPECT_NEAR(circle.R(), c.r, 1e-9);
        EXPECT_TRUE(circle.Fullcircle());
    }
    TWorkshopModel c = With({{Pt(2, 3), true}});
    EXPECT_EQ(AddCenterAndRadius(c, 0).Kind, TWorkshopMessage::Error);
    EXPECT_EQ(c.Count(), 1);
    AddCenterAndRadius(c, 1.5);
    EXPECT_DOUBLE_EQ(Last(c).R(), 1.5);
}

TEST(LineConstructions, FilletAndChamferTrimToTheTangentPoints) {
    for (bool chamfer : {false, true}) {
        TWorkshopModel m = With({{Ln(0, 0, 3, 0), true}, {Ln(4, 1, 4, 4), true}});
        ASSERT_EQ(FilletSelected(m, 0.5, chamfer).Kind, TWorkshopMessage::None);
        ASSERT_EQ(m.Count(), 3);
        const tgEntity& e1 = m.Entity(0);
        const tgEntity& e2 = m.Entity(1);
        EXPECT_TRUE(m.IsSelected(0));
        EXPECT_NEAR(e1.XE(), 3.5, 1e-9);  // tangent points of the 0.5 fillet in the corner (4, 0)
        EXPECT_NEAR(e2.Y(), 0.5, 1e-9);
        if (!chamfer) {
            const tgEntity& arc = m.Entity(2);
            ASSERT_TRUE(arc.IsArc());
            EXPECT_NEAR(FromLine(e1, arc.X(), arc.Y()), 0.5, 1e-9);
            EXPECT_NEAR(FromLine(e2, arc.X(), arc.Y()), 0.5, 1e-9);
        } else {
            ASSERT_TRUE(m.Entity(2).IsLine());
            EXPECT_NEAR(m.Entity(2).X(), 3.5, 1e-9);
            EXPECT_NEAR(m.Entity(2).YE(), 0.5, 1e-9);
        }
        EXPECT_FALSE(m.RemoveLastDrawGroup());
        EXPECT_TRUE(m.Modified());
    }
    // No fillet: reported, nothing appended or trimmed.
    struct Bad {
        tgEntity a, b;
        double size;
        const char* text;
    } bad[] = {{Ln(0, 0, 1, 0), Ln(0, 1, 1, 1), 1, "Lines Do Not Intersect"},
               {Ln(0, 0, 3, 0), Ln(4, 1, 4, 4), 0, "The Fillet/Chamfer Size must be greater than 0"},
               {Ln(0, 0, 1, 0), Pt(1, 1), 1, "Select Two Lines First"}};
    for (const Bad& b : bad) {
        TWorkshopModel m = With({{b.a, true}, {b.b, true}});
        EXPECT_EQ(FilletSelected(m, b.size, false).Text, b.text);
        EXPECT_EQ(m.Count(), 2);
        EXPECT_EQ(m.Entity(0).Description(), b.a.Description());
    }
}

TEST(Trim, LinesSplitBetweenEdgesAndLoseTheirEnds) {
    const tgEntity e1 = Ln(1, -1, 1, 1), e2 = Ln(3, -1, 3, 1), none;
    // Between the edges: two pieces, the second from the old end back.
    tgEntity t = Ln(0, 0, 4, 0), extra;
    ASSERT_EQ(TrimEntity(e1, e2, t, 2, 0.1, extra), 0);
    EXPECT_DOUBLE_EQ(t.X(), 0);
    EXPECT_DOUBLE_EQ(t.XE(), 1);
    ASSERT_TRUE(extra.IsLine());
    EXPECT_DOUBLE_EQ(extra.X(), 4);
    EXPECT_DOUBLE_EQ(extra.XE(), 3);
    // Outside both crossings near the end: from the farther crossing to the start.
    t = Ln(0, 0, 4, 0);
    ASSERT_EQ(TrimEntity(e1, e2, t, 3.5, 0, extra), 0);
    EXPECT_DOUBLE_EQ(t.X(), 3);
    EXPECT_DOUBLE_EQ(t.XE(), 0);
    EXPECT_FALSE(extra.IsDefined());
    // Near the start: from the nearest crossing to the end.
    t = Ln(0, 0, 4, 0);
    TrimEntity(e1, e2, t, 0.5, 0, extra);
    EXPECT_DOUBLE_EQ(t.X(), 1);
    EXPECT_DOUBLE_EQ(t.XE(), 4);
    // A crossing beyond the edge's own ends still cuts; a point edge never.
    t = Ln(0, 5, 4, 5);
    EXPECT_EQ(TrimEntity(e1, none, t, 0.5, 5, extra), 0);
    EXPECT_DOUBLE_EQ(t.X(), 1);
    t = Ln(0, 0, 4, 0);
    EXPECT_EQ(TrimEntity(Pt(2, 0), none, t, 1, 0, extra), 1);
    // An arc edge cuts the line where its circle does.
    t = Ln(-3, 0, 3, 0);
    ASSERT_EQ(TrimEntity(Arc(0, 0, 1), none, t, 0, 0, extra), 0);
    EXPECT_NEAR(std::fabs(t.XE()), 1, 1e-12);
    EXPECT_NEAR(std::hypot(extra.XE(), extra.YE()), 1, 1e-12);
}

TEST(Trim, ArcsAreCutOnTheEdgesAndUnwrappedPastZero) {
    const tgEntity cut = Ln(0.6, -2, 0.6, 2), none;
    const double a = std::acos(0.6);
    // A full circle picked right of the line: the section round 0 goes.
    tgEntity t = Arc(0, 0, 1), extra;
    ASSERT_EQ(TrimEntity(cut, none, t, 2, 0, extra), 0);
    EXPECT_NEAR(t.SA(), a, 1e-9);
    EXPECT_NEAR(t.FA(), 2 * kPi - a, 1e-9);
    EXPECT_FALSE(extra.IsDefined());
    t = Arc(0, 0, 1);
    ASSERT_EQ(TrimEntity(cut, none, t, -1, 0.1, extra), 0);  // between the crossings
    EXPECT_NEAR(t.FA(), a, 1e-9);
    ASSERT_TRUE(extra.IsArc());
    EXPECT_NEAR(extra.SA(), 2 * kPi - a, 1e-9);
    EXPECT_NEAR(extra.FA(), 2 * kPi, 1e-9);
    // Every piece ends exactly on the cutting edge.
    for (const tgEntity* e : {&t, &extra}) {
        double x, y, z;
        (e == &t ? e->EndpointXYZ(x, y, z) : e->StartpointXYZ(x, y, z));
        EXPECT_NEAR(x, 0.6, 1e-9);
    }
    // An arc from 300 to 60 degrees runs past 0: the middle piece around 0 goes.
    t = Arc(0, 0, 1, 300, 60);
    ASSERT_EQ(TrimEntity(cut, Ln(0.9, -2, 0.9, 2), t, 2, 0, extra), 0);
    double x, y, z;
    t.StartpointXYZ(x, y, z);
    EXPECT_NEAR(x, std::cos(300 * kPi / 180), 1e-9);
    t.EndpointXYZ(x, y, z);
    EXPECT_NEAR(x, 0.9, 1e-9);
    EXPECT_LT(y, 0);
    ASSERT_TRUE(extra.IsArc());
    extra.StartpointXYZ(x, y, z);
    EXPECT_NEAR(x, 0.9, 1e-9);
    EXPECT_GT(y, 0);
    // A clockwise arc comes back counter-clockwise, same span.
    t = Arc(0, 0, 1, 90, 270, false);
    ASSERT_EQ(TrimEntity(cut, none, t, 1, 0.3, extra), 0);
    EXPECT_TRUE(t.CCW());
    // A crossing outside the line edge's extents does not cut an arc.
    t = Arc(0, 0, 1);
    EXPECT_EQ(TrimEntity(Ln(0.6, 2, 0.6, 3), none, t, 1, 0, extra), 1);
}

TEST(Trim, ThePickLoopReplacesAndAppends) {
    TWorkshopModel m = With({{Ln(1, -1, 1, 1), true}, {Ln(3, -1, 3, 1), true}, {Ln(0, 0, 4, 0), false}});
    EXPECT_EQ(CheckTrim(m).Kind, TWorkshopMessage::None);
    const tgEntity e1 = m.Entity(0), e2 = m.Entity(1);
    EXPECT_TRUE(TrimPicked(m, e1, e2, 2, 2, 0));
    ASSERT_EQ(m.Count(), 4);
    EXPECT_DOUBLE_EQ(m.Entity(2).XE(), 1);
    EXPECT_DOUBLE_EQ(Last(m).XE(), 3);
    EXPECT_FALSE(TrimPicked(m, e1, e2, 3, 10, 10) && m.Count() != 4);
    TWorkshopModel three = With({{Pt(0, 0), true}, {Pt(1, 0), true}, {Pt(2, 0), true}});
    EXPECT_EQ(CheckTrim(three).Text, "Select One or Two Cutting Edges First");
}

TEST(BoxesAndPolygons, PlacingCornersAndErrors) {
    auto box = [](TBoxSpec s) {
        TWorkshopModel m;
        TWorkshopMessage msg = AddBox(m, s);
        EXPECT_EQ(msg.Kind, TWorkshopMessage::None) << msg.Text;
        return m;
    };
    TBoxSpec s;
    s.Width = -6;
    TWorkshopExtents x = box(s).Extents();
    EXPECT_DOUBLE_EQ(x.XMin, -6);
    EXPECT_DOUBLE_EQ(x.XMax, 0);
    // About its centre a negative width is placed once: -3..3.
    s.CentreBase = true;
    x = box(s).Extents();
    EXPECT_DOUBLE_EQ(x.XMin, -3);
    EXPECT_DOUBLE_EQ(x.XMax, 3);
    EXPECT_DOUBLE_EQ(x.YMin, -2);
    // Rotated by 90 about the centre: 4 wide, 6 high.
    s.Angle = 90;
    x = box(s).Extents();
    EXPECT_NEAR(x.XMax - x.XMin, 4, 1e-9);
    EXPECT_NEAR(x.YMax, 3, 1e-9);
    // Chamfered: 8 lines in order left, top, top-left, right, top-right, bottom, bottom-right, bottom-left.
    TBoxSpec c;
    c.Corner = TBoxSpec::Chamfer;
    c.Size = 1;
    TWorkshopModel ch = box(c);
    ASSERT_EQ(ch.Count(), 8);
    EXPECT_DOUBLE_EQ(ch.Entity(2).X(), 0);  // top-left chamfer from the left side's start
    EXPECT_DOUBLE_EQ(ch.Entity(2).Y(), 3);
    EXPECT_DOUBLE_EQ(ch.Entity(7).X(), 1);
    EXPECT_DOUBLE_EQ(ch.Entity(7).YE(), 1);
    // Rounded with r half the width: two sides and four arcs.
    TBoxSpec r;
    r.Corner = TBoxSpec::Radius;
    r.Size = 3;
    r.Height = 8;
    TWorkshopModel rounded = box(r);
    ASSERT_EQ(rounded.Count(), 6);
    EXPECT_TRUE(rounded.Entity(2).IsArc());
    EXPECT_TRUE(rounded.RemoveLastDrawGroup());
    EXPECT_EQ(rounded.Count(), 0);
    TWorkshopModel m;
    TBoxSpec zero;
    zero.Height = 0;
    EXPECT_EQ(AddBox(m, zero).Text, "Height/Width Cannot be Zero");
    r.Size = 3.5;
    EXPECT_EQ(AddBox(m, r).Text, "Radius/Chamfer Too Large");
    EXPECT_EQ(m.Count(), 0);
    // Polygons.
    TPolygonSpec p;
    p.Sides = 4;
    AddPolygon(m, p);
    ASSERT_EQ(m.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(m.Entity(i).X()), 1, 1e-12);
        EXPECT_NEAR(std::fabs(m.Entity(i).Y()), 1, 1e-12);
    }
    EXPECT_NEAR(m.Entity(0).X(), 1, 1e-12);  // the first side starts at s/2, counter-clockwise
    EXPECT_NEAR(m.Entity(0).Y(), 1, 1e-12);
    TWorkshopModel hex;
    TPolygonSpec h;
    h.Sides = 6;
    h.FlatLength = true;
    AddPolygon(hex, h);
    EXPECT_NEAR(std::hypot(hex.Entity(0).X(), hex.Entity(0).Y()), 1, 1e-12);
    h.Sides = 2;
    EXPECT_EQ(AddPolygon(hex, h).Text, "Polygon must have more than 2 sides");
    h.Sides = 1001;
    EXPECT_EQ(AddPolygon(hex, h).Kind, TWorkshopMessage::Error);
}

TEST(CopyPatterns, CountsSpacingAndBounds) {
    std::vector<tgEntity> list = {Ln(1, 0, 2, 0), Pt(5, 5)};
    list[0].SetSelected(true);
    TCopySpec c;
    c.Type = TCopySpec::Circular;
    c.Copies = 3;
    c.EquallySpaced = true;
    EXPECT_DOUBLE_EQ(CopyAngle(c), 90);
    int appended = 0;
    ASSERT_EQ(CopyPattern(list, true, c, appended).Kind, TWorkshopMessage::None);
    ASSERT_EQ(appended, 3);
    const double expect[3][2] = {{0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(list[size_t(2 + k)].X(), expect[k][0], 1e-12);
        EXPECT_NEAR(list[size_t(2 + k)].Y(), expect[k][1], 1e-12);
        EXPECT_TRUE(list[size_t(2 + k)].Selected());  // full copies, flags included
    }
    // A grid of 2 rows and 3 columns: 5 copies, rows outermost.
    std::vector<tgEntity> g = {Pt(0, 0)};
    TCopySpec grid;
    grid.Type = TCopySpec::Grid;
    grid.X = 2;
    grid.Y = 3;
    grid.Columns = 3;
    grid.Rows = 2;
    CopyPattern(g, false, grid, appended);
    ASSERT_EQ(appended, 5);
    EXPECT_DOUBLE_EQ(g[2].X(), 4);
    EXPECT_DOUBLE_EQ(g[3].Y(), 3);
    EXPECT_DOUBLE_EQ(g[3].X(), 0);
    grid.Columns = grid.Rows = 1;
    CopyPattern(g, false, grid, appended);
    EXPECT_EQ(appended, 0);
    // Counts beyond the bound are refused before anything is made.
    grid.Columns = grid.Rows = 32767;
    EXPECT_EQ(CopyPattern(g, false, grid, appended).Kind, TWorkshopMessage::Error);
    EXPECT_EQ(appended, 0);
    EXPECT_EQ(g.size(), 6u);
}

TEST(Transforms, DeskewScalesXAndYApartAndMovesTheToolPath) {
    double sx, sy;
    TDeskewSpec s;
    s.E1 = 2;
    s.E2 = 2;
    DeskewFactors(s, 0, 0, 1, 2, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 2);
    EXPECT_DOUBLE_EQ(sy, 1);
    s.Scale = TDeskewSpec::KnownDistance;
    s.E1 = 10;
    DeskewFactors(s, 0, 0, 3, 4, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 2);  // known over measured
    s.Scale = TDeskewSpec::KnownScale;
    s.E1 = 2;
    DeskewFactors(s, 0, 0, 3, 4, sx, sy);
    EXPECT_DOUBLE_EQ(sy, 2);
    TWorkshopModel m = With({{Ln(1, 1, 2, 1), true}, {Pt(5, 5), false}});
    std::vector<tgEntity> path = {Pt(1, 1)};
    DeskewSelected(m, path, 1, 1, 0, 2, 2);
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), 0);
    EXPECT_DOUBLE_EQ(m.Entity(0).XE(), 2);
    EXPECT_DOUBLE_EQ(m.Entity(1).X(), 5);
    EXPECT_DOUBLE_EQ(path[0].X(), 0);
    // Deskew by a line at 90 degrees: the line becomes the X axis.
    TWorkshopModel d = With({{Ln(0, 0, 0, 3), true}});
    DeskewSelected(d, path, 0, 0, kPi / 2, 1, 1);
    EXPECT_NEAR(d.Entity(0).XE(), 3, 1e-12);
    EXPECT_NEAR(d.Entity(0).YE(), 0, 1e-12);
    MoveOrigin(m, path, 1, 2);
    EXPECT_DOUBLE_EQ(m.Entity(1).Y(), 3);
    EXPECT_DOUBLE_EQ(path[0].Y(), -2);
}

TEST(Transforms, OffsetLinearizeCurvesAndChains) {
    TWorkshopModel m = With({{Ln(0, 0, 4, 0), true}});
    AddOffset(m, 1);
    EXPECT_DOUBLE_EQ(Last(m).Y(), -1);
    TWorkshopModel a = With({{Arc(0, 0, 1), true}});
    EXPECT_EQ(AddOffset(a, 1).Kind, TWorkshopMessage::Error);  // nothing left of the radius
    AddOffset(a, -1);
    EXPECT_DOUBLE_EQ(Last(a).R(), 2);
    // A half circle at tolerance 0.0001: about 112 chords, each on the circle.
    TWorkshopModel h = With({{Arc(0, 0, 1, 0, 180), false}, {Pt(9, 9), false}});
    LinearizeArcs(h, 0.0001);
    EXPECT_TRUE(h.Entity(0).IsPoint());
    EXPECT_EQ(h.Count() - 1, int(std::ceil(kPi / (2 * std::acos(0.9999)))));
    EXPECT_NEAR(h.Count() - 1, 112, 1);
    for (int i = 1; i < h.Count(); ++i) EXPECT_NEAR(std::hypot(h.Entity(i).XE(), h.Entity(i).YE()), 1, 1e-12);
    EXPECT_NEAR(Last(h).XE(), -1, 1e-12);
    EXPECT_DOUBLE_EQ(LinearizeStep(1, 3), std::numbers::pi / 180);
    // A curve through three clicks: 49 lines from the first to the last.
    TWorkshopModel c;
    AddCurve(c, {{0, 0}, {1, 2}, {3, 0}});
    ASSERT_EQ(c.Count(), 49);
    EXPECT_DOUBLE_EQ(c.Entity(0).X(), 0);
    EXPECT_NEAR(Last(c).XE(), 3, 1e-6);
    AddCurve(c, {{0, 0}, {1, 1}});
    EXPECT_EQ(c.Count(), 49);
    // A closed rectangle chains all round.
    TWorkshopModel r = With({{Ln(0, 0, 2, 0), true}, {Pt(7, 7), false}, {Ln(2, 1, 0, 1), false}, {Ln(2, 0, 2, 1), false},
                             {Ln(0, 0, 0, 1), false}, {Ln(5, 5, 6, 6), false}});
    SelectChain(r);
    EXPECT_EQ(r.SelectedCount(), 4);
    EXPECT_FALSE(r.IsSelected(5));
    SelectAllArcs(a);
    SelectAllLines(r);
    EXPECT_EQ(r.SelectedCount(), 5);
}

TEST(Tangents, LinesTouchTheirArcs) {
    // From a point outside the arc, on the side of the click.
    for (double side : {1.0, -1.0}) {
        TWorkshopModel m = With({{Arc(4, 0, 1), true}, {Pt(0, 0), true}});
        EXPECT_FALSE(TangentLineNeedsFirstLocation(m));
        ASSERT_EQ(AddTangentLine(m, 0, 0, 4, side).Kind, TWorkshopMessage::None);
        const tgEntity& l = Last(m);
        EXPECT_NEAR(FromLine(l, 4, 0), 1, 1e-9);
        EXPECT_NEAR(std::hypot(l.XE() - 4, l.YE()), 1, 1e-9);
        EXPECT_GT(l.YE() * side, 0);
    }
    // Two equal arcs, both clicks above: parallel to the centre line at R.
    TWorkshopModel two = With({{Arc(0, 0, 1), true}, {Arc(5, 0, 1), true}});
    EXPECT_TRUE(TangentLineNeedsFirstLocation(two));
    AddTangentLine(two, 0, 1.2, 5, 1.2);
    EXPECT_NEAR(Last(two).Y(), 1, 1e-9);
    EXPECT_NEAR(Last(two).YE(), 1, 1e-9);
    // Unequal arcs, crossing and not: tangent to both.
    for (double c2 : {1.0, -1.0}) {
        TWorkshopModel u = With({{Arc(0, 0, 2), true}, {Arc(6, 1, 1), true}});
        ASSERT_EQ(AddTangentLine(u, 0, 2, 6, 1 + c2).Kind, TWorkshopMessage::None);
        EXPECT_NEAR(FromLine(Last(u), 0, 0), 2, 1e-9);
        EXPECT_NEAR(FromLine(Last(u), 6, 1), 1, 1e-9);
    }
    // A point inside the arc has no tangent: reported, nothing added.
    TWorkshopModel in = With({{Pt(0.2, 0), true}, {Arc(0, 0, 1), true}});
    EXPECT_EQ(AddTangentLine(in, 0.2, 0, 1, 0).Kind, TWorkshopMessage::Error);
    EXPECT_EQ(in.Count(), 2);
    TWorkshopModel wrong = With({{Ln(0, 0, 1, 0), true}, {Arc(0, 0, 1), true}});
    EXPECT_EQ(CheckTangentLine(wrong).Text, "Select Two Arcs or One Point and One Arc First");
}

TEST(Tangents, CirclesOfAGivenRadiusTouchBoth) {
    // Two points farther apart than 2r.
    TWorkshopModel far = With({{Pt(0, 0), true}, {Pt(5, 0), true}});
    EXPECT_EQ(AddTangentArc(far, 1, 0, 0, 0, 0, 2, 1).Text, "Raduis too small to fit");
    EXPECT_EQ(far.Count(), 2);
    // Closer: the centre nearer the centre click.
    TWorkshopModel near = With({{Pt(0, 0), true}, {Pt(1, 0), true}});
    EXPECT_TRUE(TangentArcClicks(near).Centre);
    AddTangentArc(near, 1, 0, 0, 0, 0, 0.5, -3);
    EXPECT_LT(Last(near).Y(), 0);
    EXPECT_NEAR(std::hypot(Last(near).X() - 1, Last(near).Y()), 1, 1e-9);
    // Two crossing lines: in the angle holding the centre click.
    for (auto [cx, cy] : std::vector<std::pair<double, double>>{{3, 1}, {-3, 1}, {1, -3}}) {
        TWorkshopModel l = With({{Ln(-5, 0, 5, 0), true}, {Ln(0, -5, 0, 5), true}});
        ASSERT_EQ(AddTangentArc(l, 1, 0, 0, 0, 0, cx, cy).Kind, TWorkshopMessage::None);
        const tgEntity& c = Last(l);
        EXPECT_NEAR(std::fabs(c.Y()), 1, 1e-9);
        EXPECT_NEAR(std::fabs(c.X()), 1, 1e-9);
        EXPECT_GT(c.X() * cx, 0);
        EXPECT_GT(c.Y() * cy, 0);
    }
    TWorkshopModel par = With({{Ln(-5, 0, 5, 0), true}, {Ln(-5, 1, 5, 1), true}});
    EXPECT_EQ(AddTangentArc(par, 1, 0, 0, 0, 0, 0, 0.5).Text, "Lines do not Intersect");
    // A point and a line; a point and an arc; a line and an arc; two arcs.
    TWorkshopModel pl = With({{Ln(-5, 0, 5, 0), true}, {Pt(0, 1), true}});
    ASSERT_EQ(AddTangentArc(pl, 1, 0, 0, 0, 0, 1, 1).Kind, TWorkshopMessage::None);
    EXPECT_NEAR(Last(pl).Y(), 1, 1e-9);
    EXPECT_NEAR(std::hypot(Last(pl).X(), Last(pl).Y() - 1), 1, 1e-9);
    TWorkshopModel pa = With({{Arc(0, 0, 2), true}, {Pt(4, 0), true}});
    ASSERT_EQ(AddTangentArc(pa, 1, 0, 0, 3, 0.5, 0, 0).Kind, TWorkshopMessage::None);
    EXPECT_NEAR(std::hypot(Last(pa).X(), Last(pa).Y()), 3, 1e-9);
    EXPECT_NEAR(std::hypot(Last(pa).X() - 4, Last(pa).Y()), 1, 1e-9);
    TWorkshopModel la = With({{Arc(1, 1.5, 1), true}, {Ln(-5, 0, 5, 0), true}});
    TTangentArcClicks k = TangentArcClicks(la);
    EXPECT_TRUE(k.NearSecond);
    ASSERT_EQ(AddTangentArc(la, 0.5, 0, 0, -0.3, 1.0, 0, 0).Kind, TWorkshopMessage::None);
    EXPECT_NEAR(Last(la).Y(), 0.5, 1e-9);
    EXPECT_NEAR(std::hypot(Last(la).X() - 1, Last(la).Y() - 1.5), 1.5, 1e-9);
    EXPECT_LT(Last(la).X(), 1);
    TWorkshopModel aa = With({{Arc(0, 0, 1), true}, {Arc(4, 0, 1), true}});
    ASSERT_EQ(AddTangentArc(aa, 2, 0.9, 0.3, 3.1, 0.3, 2, 2).Kind, TWorkshopMessage::None);
    const tgEntity& c = Last(aa);
    EXPECT_NEAR(std::hypot(c.X(), c.Y()), 3, 1e-9);
    EXPECT_NEAR(std::hypot(c.X() - 4, c.Y()), 3, 1e-9);
    EXPECT_GT(c.Y(), 0);
    TWorkshopModel one = With({{Arc(0, 0, 1), true}});
    EXPECT_EQ(CheckTangentArc(one).Text, "Select Two Entities First");
}

}  // namespace
}  // namespace nv
