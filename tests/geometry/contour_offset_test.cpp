#include <gtest/gtest.h>

#include <clipper.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/tg_boundary.h"

#include "entity_builders.h"

namespace nv {
namespace {

using test::Arc;
using test::kPi;
using test::Line;

std::vector<tgEntity> Polygon(const std::vector<std::pair<double, double>>& pts) {
    std::vector<tgEntity> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        out.push_back(Line(a.first, a.second, b.first, b.second));
    }
    return out;
}

std::vector<tgEntity> Offset(const std::vector<tgEntity>& shape, int side, double d) {
    Tgboundary b;
    for (const auto& e : shape) b.Add(e);
    b.OffsetContour(side, d);
    return b.Items();
}

// Points along the elements in path order, arcs within the chord tolerance.
std::vector<std::pair<double, double>> Linearise(const std::vector<tgEntity>& items, double tol = 1e-5) {
    std::vector<std::pair<double, double>> pts;
    for (const auto& e : items) {
        double x, y, z;
        e.StartpointXYZ(x, y, z);
        pts.emplace_back(x, y);
        if (e.IsArc()) {
            const double sweep = e.ArcAngle();
            const double step = 2 * std::acos(1 - std::min(tol / e.R(), 1.0));
            const int n = std::max(1, static_cast<int>(std::ceil(sweep / step)));
            for (int k = 1; k < n; ++k) {
                const double a = e.SA() + (e.CCW() ? 1 : -1) * sweep * k / n;
                pts.emplace_back(e.X() + e.R() * std::cos(a), e.Y() + e.R() * std::sin(a));
            }
        }
    }
    return pts;
}

constexpr double kScale = 1e6;

ClipperLib::Path ToPath(const std::vector<std::pair<double, double>>& pts) {
    ClipperLib::Path p;
    for (const auto& [x, y] : pts)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * kScale)),
                       static_cast<ClipperLib::cInt>(std::llround(y * kScale)));
    return p;
}

double Area(const ClipperLib::Paths& paths) {
    double a = 0;
    for (const auto& p : paths) a += ClipperLib::Area(p);
    return std::fabs(a) / (kScale * kScale);
}

double Perimeter(const std::vector<std::pair<double, double>>& pts) {
    double p = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        p += std::hypot(b.first - a.first, b.second - a.second);
    }
    return p;
}

// Area between our offset and Clipper's offset of the same shape.
double OracleGap(const std::vector<tgEntity>& shape, int side, double d, ClipperLib::JoinType join,
                 double* perimeter, double clipperFactor = 1.0, bool clockwise = false) {
    const auto ours = Linearise(Offset(shape, side, d));
    ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
    co.AddPath(ToPath(Linearise(shape)), join, ClipperLib::etClosedPolygon);
    ClipperLib::Paths theirs;
    // Counter-clockwise shapes have the outside on their right (-1),
    // clockwise ones on their left.
    const bool outside = clockwise ? side == 1 : side == -1;
    co.Execute(theirs, (outside ? d : -d) * clipperFactor * kScale);
    ClipperLib::Clipper c;
    c.AddPath(ToPath(ours), ClipperLib::ptSubject, true);
    c.AddPaths(theirs, ClipperLib::ptClip, true);
    ClipperLib::Paths diff;
    c.Execute(ClipperLib::ctXor, diff, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    *perimeter = Perimeter(ours);
    return Area(diff);
}

std::vector<tgEntity> Square() { return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

// A circle of radius 10 in `chords` lines.
std::vector<tgEntity> Chords(int chords) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < chords; ++k) p.emplace_back(10 * std::cos(2 * kPi * k / chords), 10 * std::sin(2 * kPi * k / chords));
    return Polygon(p);
}

std::vector<tgEntity> Hexagon() {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 6; ++k) p.emplace_back(5 * std::cos(k * kPi / 3), 5 * std::sin(k * kPi / 3));
    return Polygon(p);
}

std::vector<tgEntity> Slot() {
    return {Line(0, 0, 10, 0), Arc(10, 3, 3, 3 * kPi / 2, kPi / 2), Line(10, 6, 0, 6), Arc(0, 3, 3, kPi / 2, 3 * kPi / 2)};
}

// The slot travelled the other way: clockwise arcs.
std::vector<tgEntity> ReversedSlot() {
    std::vector<tgEntity> s = Slot();
    std::vector<tgEntity> r(s.rbegin(), s.rend());
    for (auto& e : r) e.SwapEnds();
    return r;
}

std::vector<tgEntity> LShape() { return Polygon({{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 8}, {0, 8}}); }

// A base with teeth along its top: many elements, inside and outside corners.
std::vector<tgEntity> Comb(int teeth) {
    std::vector<std::pair<double, double>> p = {{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = 2.0 * k;
        p.emplace_back(x + 2, 2);
        p.emplace_back(x + 1, 2);
        p.emplace_back(x + 1, 4);
        p.emplace_back(x, 4);
    }
    p.emplace_back(0, 2);
    return Polygon(p);
}

// Teeth with slanted sides whose tops lie on one line: offset outwards,
// the extended corners of neighbouring teeth overlap along that line.
std::vector<tgEntity> SlantedComb(int teeth, double w = 1.6) {
    std::vector<std::pair<double, double>> p = {{0, -5}, {w * teeth, -5}};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = w * k;
        p.emplace_back(x + w, 0);
        p.emplace_back(x + 0.75 * w, 10);
        p.emplace_back(x + 0.5 * w, 10);
        p.emplace_back(x + 0.25 * w, 0);
    }
    p.emplace_back(0, 0);
    return Polygon(p);
}

// Fine spikes round a circle: sharp outside and inside corners everywhere.
std::vector<tgEntity> Star(int spikes, double inner) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double a = kPi * k / spikes, r = k % 2 ? inner : 10.0;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return Polygon(p);
}

TEST(ContourOffset, SquareOutsideGetsCornerArcs) {
    const auto out = Offset(Square(), -1, 1);
    ASSERT_EQ(out.size(), 8u);
    const double corners[4][2] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    int arcs = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!out[i].IsArc()) {
            EXPECT_NEAR(out[i].Length(), 10, 1e-9);
            continue;
        }
        EXPECT_TRUE(out[i].CCW());
        EXPECT_NEAR(out[i].R(), 1, 1e-12);
        EXPECT_NEAR(out[i].ArcAngle(), kPi / 2, 1e-9);
        EXPECT_NEAR(out[i].X(), corners[arcs][0], 1e-12);
        EXPECT_NEAR(out[i].Y(), corners[arcs][1], 1e-12);
        ++arcs;
    }
    EXPECT_EQ(arcs, 4);
}

TEST(ContourOffset, SquareInsideStaysSharp) {
    const auto in = Offset(Square(), 1, 1);
    ASSERT_EQ(in.size(), 4u);
    const double starts[4][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(in[i].IsLine());
        EXPECT_NEAR(in[i].X(), starts[i][0], 1e-12);
        EXPECT_NEAR(in[i].Y(), starts[i][1], 1e-12);
    }
}

TEST(ContourOffset, SmallCases) {
    // A hexagon's wide outside corners stay sharp.
    const auto hex = Offset(Hexagon(), -1, 1);
    ASSERT_EQ(hex.size(), 6u);
    for (const auto& e : hex) EXPECT_TRUE(e.IsLine());
    // Collinear lines in a row become one.
    const auto two = Offset({Line(0, 0, 5, 0), Line(5, 0, 10, 0)}, 1, 1);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_NEAR(two[0].X(), 0, 1e-12);
    EXPECT_NEAR(two[0].XE(), 10, 1e-12);
    EXPECT_NEAR(two[0].Y(), 1, 1e-12);
    // An arc offset past its centre vanishes and its neighbours meet.
    const auto gone =
        Offset({Line(0, 0, 9.5, 0), Arc(9.5, 0.5, 0.5, 3 * kPi / 2, 0), Line(10, 0.5, 10, 10)}, 1, 1);
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_TRUE(gone[0].IsLine() && gone[1].IsLine());
    EXPECT_NEAR(gone[0].XE(), 9, 1e-12);
    EXPECT_NEAR(gone[0].YE(), 1, 1e-12);
    EXPECT_NEAR(gone[1].X(), 9, 1e-12);
    EXPECT_NEAR(gone[1].Y(), 1, 1e-12);
    // A line that doubles back gets a half circle round its turning point.
    const auto back = Offset({Line(0, 0, 5, 0), Line(5, 0, 0, 0)}, 1, 1);
    ASSERT_EQ(back.size(), 4u);  // closed: the seam gets its half circle too
    ASSERT_TRUE(back[1].IsArc() && back[3].IsArc());
    EXPECT_NEAR(back[3].X(), 0, 1e-12);
    EXPECT_NEAR(back[1].X(), 5, 1e-12);
    EXPECT_NEAR(back[1].ArcAngle(), kPi, 1e-9);
    EXPECT_FALSE(back[1].CCW());
    EXPECT_TRUE(back[1].IsOnXY(6, 0));
    // Points only: nothing is left.
    tgEntity p;
    p.SetPoint(1, 1, 0);
    EXPECT_TRUE(Offset({p, p}, 1, 1).empty());
    // Points and lines of no length take no part, also at the list's ends:
    // the seam still joins the last line to the first with its corner arc.
    auto padded = Square();
    padded.insert(padded.begin() + 2, Line(10, 10, 10, 10));
    padded.insert(padded.begin(), p);
    padded.push_back(Line(0, 0, 0, 0));
    const auto plain = Offset(Square(), -1, 1), withPadding = Offset(padded, -1, 1);
    ASSERT_EQ(withPadding.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(withPadding[i].Kind(), plain[i].Kind()) << i;
        EXPECT_NEAR(withPadding[i].X(), plain[i].X(), 1e-12) << i;
        EXPECT_NEAR(withPadding[i].Y(), plain[i].Y(), 1e-12) << i;
        EXPECT_NEAR(withPadding[i].XE(), plain[i].XE(), 1e-12) << i;
        EXPECT_NEAR(withPadding[i].YE(), plain[i].YE(), 1e-12) << i;
    }
}

TEST(ContourOffset, RefusesDistancesThatAreNotPositive) {
    for (double d : {0.0, -1.0, std::nan(""), HUGE_VAL, 1e12}) {
        Tgboundary b;
        for (const auto& e : Square()) b.Add(e);
        EXPECT_THROW(b.OffsetContour(1, d), EGeometryError) << d;
        EXPECT_EQ(b.Count(), 4);  // the contour is untouched
    }
}

TEST(ContourOffset, AgreesWithClipper) {
    struct Case {
        const char* name;
        std::vector<tgEntity> shape;
        int side;
        double d;
        ClipperLib::JoinType join;
        bool clockwise = false;
    };
    const Case cases[] = {
        {"clockwise slot outside", ReversedSlot(), 1, 1, ClipperLib::jtRound, true},
        {"clockwise slot inside", ReversedSlot(), -1, 1.5, ClipperLib::jtRound, true},
        {"square outside", Square(), -1, 1, ClipperLib::jtRound},
        {"square inside", Square(), 1, 1, ClipperLib::jtMiter},
        {"hexagon outside", Hexagon(), -1, 1, ClipperLib::jtMiter},
        {"hexagon inside", Hexagon(), 1, 0.5, ClipperLib::jtMiter},
        {"slot outside", Slot(), -1, 1, ClipperLib::jtRound},
        {"slot inside", Slot(), 1, 1, ClipperLib::jtRound},
        {"L outside", LShape(), -1, 1, ClipperLib::jtRound},
        {"L inside", LShape(), 1, 1, ClipperLib::jtRound},
        {"comb of 300 teeth outside", Comb(300), -1, 0.3, ClipperLib::jtRound},
        {"comb with loops in every gap", Comb(300), -1, 0.7, ClipperLib::jtRound},
        {"comb inside", Comb(300), 1, 0.3, ClipperLib::jtRound},
        {"star outside", Star(200, 9.5), -1, 0.05, ClipperLib::jtRound},
        {"star outside closing its valleys", Star(200, 9.5), -1, 0.3, ClipperLib::jtRound},
        {"fine star outside", Star(2000, 9.999), -1, 0.0002, ClipperLib::jtRound},
        {"star whose tip arcs overlap several", Star(200, 9.5), -1, 0.7, ClipperLib::jtRound},
        // Each element's reach then spans most of the outline: every piece
        // lies within reach of most elements and is tested against them all.
        {"finely divided circle, most of its radius inside", Chords(600), 1, 6, ClipperLib::jtRound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double perimeter = 0;
        const double gap = OracleGap(c.shape, c.side, c.d, c.join, &perimeter, 1.0, c.clockwise);
        EXPECT_GT(perimeter, 0);
        EXPECT_LT(gap, 1e-4 * perimeter);
    }
    // The measure sees an offset that is one percent off.
    double perimeter = 0;
    EXPECT_GT(OracleGap(Slot(), -1, 1, ClipperLib::jtRound, &perimeter, 1.01), 1e-4 * perimeter);
}

// The same outline travelled the other way.
std::vector<tgEntity> Reversed(const std::vector<tgEntity>& shape) {
    std::vector<tgEntity> r(shape.rbegin(), shape.rend());
    for (auto& e : r) e.SwapEnds();
    return r;
}

// Two 10 x 10 squares joined by a neck 2 long and `w` wide.
std::vector<tgEntity> Dumbbell(double w) {
    const double lo = 5 - w / 2, hi = 5 + w / 2;
    return Polygon({{0, 0}, {10, 0}, {10, lo}, {12, lo}, {12, 0}, {22, 0}, {22, 10}, {12, 10}, {12, hi}, {10, hi},
                    {10, 10}, {0, 10}});
}

// A plus sign of arms 2 wide reaching 4 from its middle: the largest circle
// inside it has radius sqrt(2).
std::vector<tgEntity> Plus() {
    return Polygon({{1, -4}, {1, -1}, {4, -1}, {4, 1}, {1, 1}, {1, 4}, {-1, 4}, {-1, 1}, {-4, 1}, {-4, -1},
                    {-1, -1}, {-1, -4}});
}

std::vector<tgEntity> Circle() { return {Arc(0, 0, 5, 1, 1)}; }

// Two circles of radius 5 joined by hollow arcs of radius 6 tangent to
// both: a waist 2 * (sqrt(57) - 6) = 3.1 wide, every joint smooth.
std::vector<tgEntity> Peanut() {
    const double h = std::sqrt(57.0);
    const double a = std::atan2(h, 8);  // where the hollow arcs touch the left circle
    const tgEntity bottom = Arc(8, -h, 6, kPi - a, a, false);
    const tgEntity right = Arc(16, 0, 5, kPi + a, kPi - a);
    const tgEntity top = Arc(8, h, 6, 2 * kPi - a, kPi + a, false);
    const tgEntity left = Arc(0, 0, 5, a, -a);
    return {bottom, right, top, left};
}

// A square ring round a 4 x 4 hole that opens to the outside through a
// mouth 1.5 wide: an outside offset of 1 closes the mouth and leaves the
// hole as a piece of its own.
std::vector<tgEntity> Ring() {
    return Polygon({{0, 0}, {10, 0}, {10, 10}, {5.75, 10}, {5.75, 7}, {7, 7}, {7, 3}, {3, 3}, {3, 7}, {4.25, 7},
                    {4.25, 10}, {0, 10}});
}

double DistanceToElement(const tgEntity& e, double x, double y) {
    if (e.IsLine()) {
        const double dx = e.XE() - e.X(), dy = e.YE() - e.Y();
        const double t = std::clamp(((x - e.X()) * dx + (y - e.Y()) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - e.X() - t * dx, y - e.Y() - t * dy);
    }
    // Counter-clockwise range of the arc, whichever way it runs.
    const double lo = e.CCW() ? e.SA() : e.FA(), hi = e.CCW() ? e.FA() : e.SA();
    double span = std::fmod(hi - lo + 4 * kPi, 2 * kPi);
    if (span == 0) span = 2 * kPi;
    const double rel = std::fmod(std::atan2(y - e.Y(), x - e.X()) - lo + 4 * kPi, 2 * kPi);
    if (rel <= span) return std::fabs(std::hypot(x - e.X(), y - e.Y()) - e.R());
    return std::min(std::hypot(x - e.X() - e.R() * std::cos(lo), y - e.Y() - e.R() * std::sin(lo)),
                    std::hypot(x - e.X() - e.R() * std::cos(lo + span), y - e.Y() - e.R() * std::sin(lo + span)));
}

// The nearest the path comes to the outline, checked at fine steps along it.
double Clearance(const std::vector<tgEntity>& path, const std::vector<tgEntity>& outline) {
    double best = HUGE_VAL;
    for (const auto& e : path) {
        const int n = 200;
        for (int k = 0; k <= n; ++k) {
            double x, y;
            if (e.IsLine()) {
                x = e.X() + (e.XE() - e.X()) * k / n;
                y = e.Y() + (e.YE() - e.Y()) * k / n;
            } else {
                const double a = e.SA() + (e.CCW() ? 1 : -1) * e.ArcAngle() * k / n;
                x = e.X() + e.R() * std::cos(a);
                y = e.Y() + e.R() * std::sin(a);
            }
            for (const auto& o : outline) best = std::min(best, DistanceToElement(o, x, y));
        }
    }
    return best;
}

bool ClosedPath(const std::vector<tgEntity>& path) {
    for (size_t k = 0; k < path.size(); ++k) {
        double x1, y1, z1, x2, y2, z2;
        path[k].EndpointXYZ(x1, y1, z1);
        path[(k + 1) % path.size()].StartpointXYZ(x2, y2, z2);
        if (std::hypot(x1 - x2, y1 - y2) > 1e-6) return false;
    }
    return true;
}

// Each piece closed and clear of the outline by the tool radius, and all of
// them together covering what Clipper's pieces cover (the area between them
// within the measure of AgreesWithClipper).
void ExpectPiecesLikeClipper(const std::vector<std::vector<tgEntity>>& pieces, const std::vector<tgEntity>& shape,
                             double d, const ClipperLib::Paths& theirs) {
    ClipperLib::Clipper clip;
    double perimeter = 0;
    for (const auto& p : pieces) {
        EXPECT_TRUE(ClosedPath(p));
        EXPECT_GE(Clearance(p, shape), d - 1e-6);
        const auto pts = Linearise(p);
        perimeter += Perimeter(pts);
        clip.AddPath(ToPath(pts), ClipperLib::ptSubject, true);
    }
    clip.AddPaths(theirs, ClipperLib::ptClip, true);
    ClipperLib::Paths diff;
    clip.Execute(ClipperLib::ctXor, diff, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    EXPECT_LT(Area(diff), 1e-4 * perimeter);
}

// Shapes whose inside or outside offset splits, vanishes or pinches, each
// travelled both ways. The pieces must be the ones Clipper finds (same
// number, same area within the measure of AgreesWithClipper), each closed,
// and none may come nearer the outline than the tool radius.
TEST(ContourOffset, SplitsVanishesAndPinchesLikeClipper) {
    struct Case {
        const char* name;
        std::vector<tgEntity> shape;
        bool inside;
        double d;
        size_t pieces;
    };
    const Case cases[] = {
        {"dumbbell with a neck 1.5 wide splits", Dumbbell(1.5), true, 1, 2},
        {"neck just narrower than the tool splits", Dumbbell(1.98), true, 1, 2},
        {"neck just wider than the tool pinches", Dumbbell(2.02), true, 1, 1},
        {"neck 2.5 wide", Dumbbell(2.5), true, 1, 1},
        {"dumbbell outside, filling the notches by the neck", Dumbbell(1.5), false, 1.2, 1},
        {"plus sign beyond its inradius", Plus(), true, 1.5, 0},
        {"plus sign just inside its inradius", Plus(), true, 1.4, 1},
        {"square just inside its inradius", Square(), true, 4.9, 1},
        {"square beyond its inradius", Square(), true, 5.1, 0},
        {"circle just inside its radius", Circle(), true, 4.9, 1},
        {"circle beyond its radius", Circle(), true, 5.1, 0},
        {"slot just inside its half width", Slot(), true, 2.9, 1},
        {"slot beyond its half width", Slot(), true, 3.1, 0},
        {"peanut pinched at its waist", Peanut(), true, 1.5, 1},
        {"peanut split at its waist", Peanut(), true, 1.6, 2},
        {"peanut outside", Peanut(), false, 2, 1},
        {"ring inside", Ring(), true, 1, 1},
        {"ring whose mouth closes leaves its hole", Ring(), false, 1, 2},
    };
    for (const auto& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", clockwise" : ""));
            const auto shape = reversed ? Reversed(c.shape) : c.shape;
            // Inside is on the left of a counter-clockwise outline.
            const int side = c.inside != reversed ? 1 : -1;
            Tgboundary b;
            for (const auto& e : shape) b.Add(e);
            b.OffsetContour(side, c.d);
            const auto& pieces = b.OffsetPieces();

            ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
            co.AddPath(ToPath(Linearise(shape)), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths theirs;
            co.Execute(theirs, (c.inside ? -c.d : c.d) * kScale);
            ASSERT_EQ(theirs.size(), c.pieces);
            ASSERT_EQ(pieces.size(), c.pieces);

            if (pieces.empty()) {
                EXPECT_EQ(b.Count(), 0);
                EXPECT_EQ(b.OffsetMessage(), Tgboundary::kOffsetLeavesNothing);
                continue;
            }
            EXPECT_EQ(b.OffsetMessage(), "");
            EXPECT_EQ(b.Items().size(), pieces[0].size());  // the element list holds the first piece
            ExpectPiecesLikeClipper(pieces, shape, c.d, theirs);
        }
    }
}

// Slanted teeth offset outwards by more than half their gaps: the corners of
// neighbouring teeth are extended, not rounded, and overlap along the line of
// the tops. The cutter path is one closed outline running once along it.
TEST(ContourOffset, CornersOverlappingAlongOneLineGiveOneOutline) {
    double baseDifference = 0;
    for (int teeth : {1, 3, 40}) {
        SCOPED_TRACE(teeth);
        const auto shape = SlantedComb(teeth);
        Tgboundary b;
        for (const auto& e : shape) b.Add(e);
        b.OffsetContour(-1, 1);
        ASSERT_EQ(b.OffsetPieces().size(), 1u);
        const auto& path = b.OffsetPieces()[0];
        EXPECT_TRUE(ClosedPath(path));
        EXPECT_GE(Clearance(path, shape), 1 - 1e-6);
        double top = 0, left = 1e9, right = -1e9;  // what runs along the line of the tops
        for (const auto& e : path)
            if (e.IsLine() && std::fabs(e.Y() - 11) < 1e-9 && std::fabs(e.YE() - 11) < 1e-9) {
                top += e.Length();
                left = std::min({left, e.X(), e.XE()});
                right = std::max({right, e.X(), e.XE()});
            }
        ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
        co.AddPath(ToPath(Linearise(shape)), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths theirs;
        co.Execute(theirs, 1 * kScale);
        ASSERT_EQ(theirs.size(), 1u);
        const auto pts = Linearise(path);
        ClipperLib::Clipper clip;
        clip.AddPath(ToPath(pts), ClipperLib::ptSubject, true);
        clip.AddPaths(theirs, ClipperLib::ptClip, true);
        ClipperLib::Paths diff;
        clip.Execute(ClipperLib::ctXor, diff, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Clipper mitres the base's right angles where we round them; the
        // teeth must add nothing to that difference.
        if (teeth == 1) baseDifference = Area(diff);
        EXPECT_LT(Area(diff), 1.0);
        EXPECT_NEAR(Area(diff), baseDifference, 1e-4 * Perimeter(pts));
        // The tops' line is cut once, from the first tooth's corner to the last's.
        EXPECT_GT(top, 0);
        EXPECT_NEAR(top, right - left, 1e-9);
    }
}

// The neck case by hand: two pockets of 8 x 8 whose walls keep the tool
// radius, each one a closed path of its own.
// Outlines divided into many short lines, where an offset of several chord
// lengths crosses many neighbours, and where a line within 5e-5 of an axis
// must still move along its own normal.
std::vector<std::pair<double, double>> EllipsePoints(int n, double a, double b, double waves = 0, double amp = 0) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * kPi * k / n, r = 1 + amp * std::sin(waves * t);
        p.emplace_back(a * r * std::cos(t), b * r * std::sin(t));
    }
    return p;
}

// The largest distance from any point of one set of closed polylines to the
// other set (both ways): brute force, for the modest sizes of the table.
double Hausdorff(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    auto oneWay = [](const ClipperLib::Paths& from, const ClipperLib::Paths& to) {
        double worst = 0;
        for (const auto& path : from)
            for (const auto& p : path) {
                const double px = p.X / kScale, py = p.Y / kScale;
                double best = HUGE_VAL;
                for (const auto& q : to)
                    for (size_t k = 0; k < q.size(); ++k) {
                        const double x1 = q[k].X / kScale, y1 = q[k].Y / kScale;
                        const double x2 = q[(k + 1) % q.size()].X / kScale, y2 = q[(k + 1) % q.size()].Y / kScale;
                        const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
                        const double t = l2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / l2, 0.0, 1.0) : 0;
                        best = std::min(best, std::hypot(px - x1 - t * dx, py - y1 - t * dy));
                    }
                worst = std::max(worst, best);
            }
        return worst;
    };
    return std::max(oneWay(a, b), oneWay(b, a));
}

// Every piece of the offset, not only the first, against Clipper: the same
// number of closed pieces, the same area and the same outline (Hausdorff
// distance), inward and outward.
TEST(ContourOffset, FineOutlinesKeepEveryPieceLikeClipper) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pts;
        bool inside;
        double d;
    };
    const Case cases[] = {
        {"circle r 1 in 1000 lines, inward 4 chords", EllipsePoints(1000, 1, 1), true, 0.025},
        {"circle r 1 in 1000 lines, outward", EllipsePoints(1000, 1, 1), false, 0.025},
        {"circle r 100 in 2000 lines, inward 8 chords", EllipsePoints(2000, 100, 100), true, 2.5},
        {"ellipse 100 x 40 in 3000 lines, inward", EllipsePoints(3000, 100, 40), true, 3},
        {"ellipse 100 x 40 in 3000 lines, outward", EllipsePoints(3000, 100, 40), false, 3},
        {"waves r 100 +- 5 in 4000 lines, outward", EllipsePoints(4000, 100, 100, 40, 0.05), false, 0.5},
        {"waves r 100 +- 5 in 4000 lines, inward", EllipsePoints(4000, 100, 100, 40, 0.05), true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = Polygon(c.pts);
        Tgboundary b;
        for (const auto& e : shape) b.Add(e);
        b.OffsetContour(c.inside ? 1 : -1, c.d);
        ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
        // The outside corners of so fine an outline are all wider than 90
        // degrees: they stay sharp, as Clipper's mitred joins.
        co.AddPath(ToPath(c.pts), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths theirs;
        co.Execute(theirs, (c.inside ? -c.d : c.d) * kScale);
        ASSERT_EQ(b.OffsetPieces().size(), theirs.size());
        ClipperLib::Paths ours;
        for (const auto& p : b.OffsetPieces()) {
            EXPECT_TRUE(ClosedPath(p));
            ours.push_back(ToPath(Linearise(p)));
        }
        EXPECT_EQ(b.Items().size(), b.OffsetPieces().front().size());
        EXPECT_NEAR(Area(ours), Area(theirs), 1e-4 * Area(theirs));
        EXPECT_LT(Hausdorff(ours, theirs), 1e-4 * (1 + c.d));
    }
}

// The narrow neck: both pockets are pieces of the offset, each as Clipper
// finds it.
TEST(ContourOffset, NarrowNeckKeepsBothPocketsLikeClipper) {
    Tgboundary b;
    for (const auto& e : Dumbbell(1.5)) b.Add(e);
    b.OffsetContour(1, 1);
    ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
    co.AddPath(ToPath(Linearise(Dumbbell(1.5))), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths theirs;
    co.Execute(theirs, -1 * kScale);
    ClipperLib::Paths ours;
    for (const auto& p : b.OffsetPieces()) ours.push_back(ToPath(Linearise(p)));
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_LT(Hausdorff(ours, theirs), 1e-4);
}

TEST(ContourOffset, NeckNarrowerThanTheToolGivesBothPockets) {
    Tgboundary b;
    for (const auto& e : Dumbbell(1.5)) b.Add(e);
    b.OffsetContour(1, 1);
    ASSERT_EQ(b.OffsetPieces().size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        double x1 = HUGE_VAL, y1 = HUGE_VAL, x2 = -HUGE_VAL, y2 = -HUGE_VAL;
        for (const auto& e : b.OffsetPieces()[k]) {
            double a, c, d, f;
            e.Extents(a, c, d, f);
            x1 = std::min(x1, a); y1 = std::min(y1, c); x2 = std::max(x2, d); y2 = std::max(y2, f);
        }
        // The first piece continues the outline's start (the left pocket).
        // Each pocket bulges toward the neck where the arcs round the neck's
        // corners cross.
        const double bulge = 1 - std::sqrt(1 - 0.75 * 0.75);
        const double left = k == 0 ? 1 : 13 - bulge;
        EXPECT_NEAR(x1, left, 1e-9);
        EXPECT_NEAR(y1, 1, 1e-9);
        EXPECT_NEAR(y2, 9, 1e-9);
        EXPECT_NEAR(x2 - x1, 8 + bulge, 1e-9);
    }
    // The path starts where an unsplit offset would: at the first corner.
    double x, y, z;
    b.Items()[0].StartpointXYZ(x, y, z);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);
}
// An open contour keeps its ends: the path round the inside of a U runs down
// one wall, along the bottom and up the other; a U narrower than the tool
// leaves nothing.
TEST(ContourOffset, OpenContourInsideAU) {
    auto u = [](double w) { return std::vector<tgEntity>{Line(0, 10, 0, 0), Line(0, 0, w, 0), Line(w, 0, w, 10)}; };
    Tgboundary wide;
    for (const auto& e : u(5)) wide.Add(e);
    wide.OffsetContour(1, 1);  // going down the left wall, the inside is on the left
    ASSERT_EQ(wide.OffsetPieces().size(), 1u);
    ASSERT_EQ(wide.Count(), 3);
    EXPECT_NEAR(wide.Items()[0].X(), 1, 1e-9);
    EXPECT_NEAR(wide.Items()[0].Y(), 10, 1e-9);
    EXPECT_NEAR(wide.Items()[2].XE(), 4, 1e-9);
    EXPECT_NEAR(wide.Items()[2].YE(), 10, 1e-9);
    EXPECT_GE(Clearance(wide.Items(), u(5)), 1 - 1e-6);

    Tgboundary narrow;
    for (const auto& e : u(1.5)) narrow.Add(e);
    narrow.OffsetContour(1, 1);
    EXPECT_EQ(narrow.Count(), 0);
    EXPECT_EQ(narrow.OffsetMessage(), Tgboundary::kOffsetLeavesNothing);
}

// A tool far wider than the outline's detail: it reaches across many teeth
// or spikes, most of the raw path lies within its reach of elements it is
// no offset of, and only what is left near the envelope may remain. The
// result must be Clipper's, piece for piece.
TEST(ContourOffset, ToolReachingAcrossManyTeethKeepsWhatClipperKeeps) {
    struct Case {
        const char* name;
        std::vector<tgEntity> shape;
        int side;
        double d;
        ClipperLib::JoinType join;  // how Clipper is to join what we leave sharp or round
    };
    const Case cases[] = {
        {"comb inward, the tool reaching partway up each tooth", SlantedComb(60), 1, 0.4, ClipperLib::jtMiter},
        {"comb inward, the tool near the tops", SlantedComb(60), 1, 0.25, ClipperLib::jtMiter},
        // Outward the valleys close and the tops' mitred corners overlap the
        // next teeth's: the moved sides end within those corners.
        {"comb outward, the tool over a tooth and a quarter", SlantedComb(60, 0.008), -1, 0.01, ClipperLib::jtMiter},
        {"comb outward, the tool over two teeth and a half", SlantedComb(60, 0.004), -1, 0.01, ClipperLib::jtMiter},
        {"star whose tip arcs overlap a dozen", Star(400, 9.9), -1, 0.5, ClipperLib::jtRound},
        {"star inward across several valleys", Star(400, 9.9), 1, 0.5, ClipperLib::jtRound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tgboundary b;
        for (const auto& e : c.shape) b.Add(e);
        b.OffsetContour(c.side, c.d);
        ClipperLib::ClipperOffset co(2.0, 1e-5 * kScale);
        co.AddPath(ToPath(Linearise(c.shape)), c.join, ClipperLib::etClosedPolygon);
        ClipperLib::Paths theirs;
        co.Execute(theirs, (c.side == -1 ? c.d : -c.d) * kScale);
        ASSERT_EQ(b.OffsetPieces().size(), theirs.size());
        ExpectPiecesLikeClipper(b.OffsetPieces(), c.shape, c.d, theirs);
    }
}

}  // namespace
}  // namespace nv
