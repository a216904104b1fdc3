#include <gtest/gtest.h>

#include <clipper.hpp>
#include <cmath>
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

}  // namespace
}  // namespace nv
