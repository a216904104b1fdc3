#include "geometry/tg_entity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "message_capture.h"

namespace nv {
namespace {

constexpr double kPi = 3.14159265358979323846;

tgEntity Arc(double x, double y, double r, double sa, double fa, bool ccw) {
    tgEntity e;
    e.SetArc(x, y, 0, r, sa, fa);
    e.SetCCW(ccw);
    return e;
}

tgEntity Line(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}

tgEntity Pt(double x, double y) {
    tgEntity e;
    e.SetPoint(x, y, 0);
    return e;
}

double AngleOf(const tgEntity& arc, double x, double y) {
    double a = std::atan2(y - arc.Y(), x - arc.X());
    return a < 0 ? a + 2 * kPi : a;
}

// Every measure of an arc follows one convention: it runs from SA to FA,
// counter-clockwise with the flag set and clockwise with it clear.
TEST(TgEntity, ArcMeasuresFollowTheDirectionConvention) {
    struct Case {
        double sa, fa;
        bool ccw;
        double sweep;      // ArcAngle and Length / R
        double midAngle;   // MidpointXYZ
        double thirdAngle; // PointAtFraction(1/3)
    };
    const Case cases[] = {
        {0, kPi / 2, true, kPi / 2, kPi / 4, kPi / 6},
        {0, kPi / 2, false, 3 * kPi / 2, 5 * kPi / 4, 3 * kPi / 2},
        {kPi / 2, 0, true, 3 * kPi / 2, 5 * kPi / 4, kPi},
        {kPi / 2, 0, false, kPi / 2, kPi / 4, kPi / 2 - kPi / 6},
        {3 * kPi / 2, kPi / 2, true, kPi, 0, 3 * kPi / 2 + kPi / 3},
        {0, 2 * kPi, true, 2 * kPi, kPi, 2 * kPi / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sa << " " << c.fa << " ccw " << c.ccw);
        const tgEntity a = Arc(1, 2, 2, c.sa, c.fa, c.ccw);
        double x, y, z;
        a.StartpointXYZ(x, y, z);
        EXPECT_NEAR(x, 1 + 2 * std::cos(c.sa), 1e-12);
        EXPECT_NEAR(y, 2 + 2 * std::sin(c.sa), 1e-12);
        a.EndpointXYZ(x, y, z);
        EXPECT_NEAR(x, 1 + 2 * std::cos(c.fa), 1e-12);
        EXPECT_NEAR(y, 2 + 2 * std::sin(c.fa), 1e-12);
        EXPECT_NEAR(a.ArcAngle(), c.sweep, 1e-12);
        EXPECT_NEAR(a.Length(), 2 * c.sweep, 1e-12);
        a.MidpointXYZ(x, y, z);
        EXPECT_NEAR(std::cos(AngleOf(a, x, y)), std::cos(c.midAngle), 1e-9);
        EXPECT_NEAR(std::sin(AngleOf(a, x, y)), std::sin(c.midAngle), 1e-9);
        tgEntity p;
        a.PointAtFraction(p, 1.0 / 3);
        EXPECT_NEAR(std::cos(AngleOf(a, p.X(), p.Y())), std::cos(c.thirdAngle), 1e-9);
        EXPECT_NEAR(std::sin(AngleOf(a, p.X(), p.Y())), std::sin(c.thirdAngle), 1e-9);
        // Reversal keeps the points and the sweep and exchanges the ends.
        tgEntity r = a;
        r.SwapEnds();
        EXPECT_EQ(r.CCW(), !a.CCW());
        EXPECT_NEAR(r.ArcAngle(), a.ArcAngle(), 1e-12);
        double rx, ry;
        r.StartpointXYZ(rx, ry, z);
        a.EndpointXYZ(x, y, z);
        EXPECT_NEAR(rx, x, 1e-12);
        EXPECT_NEAR(ry, y, 1e-12);
        double e1[4], e2[4];
        a.Extents(e1[0], e1[1], e1[2], e1[3]);
        r.Extents(e2[0], e2[1], e2[2], e2[3]);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(e1[k], e2[k], 1e-12);
    }
}

TEST(TgEntity, ExtentsAndIsOnOfArcs) {
    // Clockwise from 0 to pi/2 covers the three other quadrants.
    const tgEntity cw = Arc(0, 0, 1, 0, kPi / 2, false);
    double x1, y1, x2, y2;
    cw.Extents(x1, y1, x2, y2);
    EXPECT_NEAR(x1, -1, 1e-12);
    EXPECT_NEAR(y1, -1, 1e-12);
    EXPECT_NEAR(x2, 1, 1e-12);
    EXPECT_NEAR(y2, 1, 1e-12);
    EXPECT_TRUE(cw.IsOn(Pt(-1, 0)));
    EXPECT_FALSE(cw.IsOn(Pt(std::cos(0.7), std::sin(0.7))));
    const tgEntity ccw = Arc(0, 0, 1, 0, kPi / 2, true);
    EXPECT_TRUE(ccw.IsOn(Pt(std::cos(0.7), std::sin(0.7))));
    EXPECT_FALSE(ccw.IsOn(Pt(std::cos(-0.0001), std::sin(-0.0001))));  // the angle test has no tolerance
    EXPECT_FALSE(ccw.IsOn(Pt(0.5 * std::cos(0.7), 0.5 * std::sin(0.7))));
    const tgEntity full = Arc(0, 0, 1, 0, 2 * kPi, true);
    EXPECT_TRUE(full.IsOn(Pt(std::cos(-0.0001), std::sin(-0.0001))));
}

TEST(TgEntity, IsOnOfALineMeasuresTheDistanceToTheSegment) {
    const tgEntity l = Line(0, 0, 1, 1);
    EXPECT_FALSE(l.IsOn(Pt(1, 0)));  // inside the box, far off the line
    EXPECT_TRUE(l.IsOn(Pt(0.5, 0.54)));
    EXPECT_TRUE(l.IsOn(Pt(1.03, 1.03)));
    EXPECT_FALSE(l.IsOn(Pt(1.1, 1.1)));
    EXPECT_FALSE(tgEntity().IsOn(Pt(0, 0)));
}

TEST(TgEntity, DescriptionTexts) {
    EXPECT_EQ(tgEntity().Description(), "Blank Entity");
    EXPECT_EQ(Pt(1, 2).Description(), "Point  X1.00000 Y2.00000 Z0.00000");
    EXPECT_EQ(Line(1.5, -2, 3, 4).Description(), "Line   X1.50000 Y-2.00000 Z0.00000 XE3.00000 YE4.00000 ZE0.00000");
    EXPECT_EQ(Arc(1, 2, 0.5, 0, kPi / 2, true).Description(),
              "ArcCCW X1.00000 Y2.00000 Z0.00000 R0.50000 SA0.00000 FA90.00000");
    EXPECT_EQ(Arc(1, 2, 0.5, 0, kPi / 2, false).Description(),
              "ArcCw  X1.00000 Y2.00000 Z0.00000 R0.50000 SA0.00000 FA90.00000");
}

TEST(TgEntity, WrongKindsShowTheErrorBoxAndReturnTheFallback) {
    test::MessageCapture boxes;
    tgEntity blank;
    EXPECT_EQ(blank.Length(), 0);
    tgEntity p = Pt(1, 1);
    EXPECT_TRUE(p.Offset(1, 1));
    EXPECT_EQ(p.X(), 1);
    EXPECT_EQ(Line(0, 0, 1, 0).ArcAngle(), 1.0);
    tgEntity a = Arc(0, 0, 1, 0, 1, true);
    a.MirrorLine(Pt(0, 0));
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_EQ(boxes.texts[0], "Length called with Blank");
    EXPECT_EQ(boxes.texts[1], "Offset called with Point");
    EXPECT_EQ(boxes.texts[2], "ArcAngle called with Line");
    EXPECT_EQ(boxes.texts[3], "MirrorLine,line is an called with Point");
}

TEST(TgEntity, OffsetSides) {
    struct Case {
        bool ccw;
        int side;
        double radius;
    };
    // Side 1 is the left of travel: the centre of a counter-clockwise arc,
    // the outside of a clockwise one.
    for (const Case c : {Case{true, 1, 0.75}, Case{true, -1, 1.25}, Case{false, -1, 0.75}, Case{false, 1, 1.25},
                         Case{true, 0, 1.25}, Case{false, 0, 1.25}}) {
        tgEntity a = Arc(0, 0, 1, 0, 1, c.ccw);
        EXPECT_TRUE(a.Offset(c.side, 0.25));
        EXPECT_DOUBLE_EQ(a.R(), c.radius) << c.ccw << " " << c.side;
    }
    tgEntity a = Arc(0, 0, 1, 0, 1, true);
    EXPECT_FALSE(a.Offset(1, 1));  // radius exactly 0
    tgEntity l = Line(0, 0, 10, 0);
    EXPECT_TRUE(l.Offset(1, 2));
    EXPECT_NEAR(l.Y(), 2, 1e-12);
    EXPECT_NEAR(l.YE(), 2, 1e-12);
    l = Line(0, 0, 10, 0);
    l.Offset(0, 2);
    EXPECT_NEAR(l.Y(), -2, 1e-12);
}

TEST(TgEntity, Transforms) {
    tgEntity a = Arc(4, 0, 1, 0.1, 1, true);
    a.Scale(2, 0, 3);
    EXPECT_DOUBLE_EQ(a.X(), 8);
    EXPECT_DOUBLE_EQ(a.R(), 3);
    a = Arc(0, 0, 1, 0.1, 1, true);
    a.Rotate(0, 0, -kPi / 2);
    EXPECT_NEAR(a.SA(), 0.1 - kPi / 2 + 2 * kPi, 1e-12);
    a = Arc(0, 0, 1, 0, 1, true);
    a.Rotate(0, 0, 7);
    EXPECT_DOUBLE_EQ(a.SA(), 7);  // no reduction above 2 pi
    a = Arc(0, 0, 1, 7, 1, true);
    EXPECT_TRUE(a.Valid());
    EXPECT_NEAR(a.SA(), 7 - 2 * kPi, 1e-12);
    EXPECT_NEAR(a.FA(), 1, 1e-12);
    a = Arc(0, 0, 1, 1e300, 1, true);  // an absurd angle ends, it does not loop
    a.Valid();
    // Mirroring about the X axis keeps the drawn points.
    a = Arc(0, 0, 1, 0.2, 1.0, true);
    a.Mirror(0, 0, 0);
    EXPECT_TRUE(a.IsOnXY(std::cos(-0.5), std::sin(-0.5)));
    EXPECT_FALSE(a.IsOnXY(std::cos(0.5), std::sin(0.5)));
    // A negative scale factor keeps the radius positive and the points reflected.
    a = Arc(1, 0, 1, 0, kPi / 2, true);
    a.Scale(0, 0, -2);
    EXPECT_DOUBLE_EQ(a.R(), 2);
    EXPECT_TRUE(a.IsOnXY(-2 + 2 * std::cos(1.25 * kPi), 2 * std::sin(1.25 * kPi)));
    EXPECT_FALSE(a.IsOnXY(-2 + 2 * std::cos(0.25 * kPi), 2 * std::sin(0.25 * kPi)));
}

TEST(TgEntity, Merge) {
    tgEntity l = Line(0, 1, 1, 0);
    EXPECT_TRUE(l.Merge(Line(1, 0, 2, -1)));
    EXPECT_NEAR(l.X(), 0, 1e-12);
    EXPECT_NEAR(l.Y(), 1, 1e-12);
    EXPECT_NEAR(l.XE(), 2, 1e-12);
    EXPECT_NEAR(l.YE(), -1, 1e-12);
    // Lines in line within the tolerance but not exactly: the merged line
    // runs between real end points, not across the wrong corners of their box.
    tgEntity v = Line(0, 0, 1, -1e-5);
    ASSERT_TRUE(v.Merge(Line(1, -1e-5, 2, 0)));
    EXPECT_EQ(v.X(), 0);
    EXPECT_EQ(v.Y(), 0);
    EXPECT_EQ(v.XE(), 2);
    EXPECT_EQ(v.YE(), 0);
    for (const tgEntity& other : {Line(0, 1, 5, 1), Line(2, 0, 3, 0), Line(0, 0, 1, 1)}) {
        tgEntity m = Line(0, 0, 1, 0);
        EXPECT_FALSE(m.Merge(other));
        EXPECT_TRUE(m.SameAs(Line(0, 0, 1, 0)));
    }
}

TEST(TgEntity, MoveAndDrillPointsKeepTheirValues) {
    tgEntity e;
    e.SetMovePoint(7, 1, 2, 3, 4, 5, 6);
    double x, y, z, a1, a2, a3;
    uint8_t b;
    ASSERT_TRUE(e.GetMovePoint(x, y, z, a1, a2, a3, b));
    EXPECT_EQ(a1, 4);
    EXPECT_EQ(a2, 5);
    EXPECT_EQ(a3, 6);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(e.ZE(), 4);
    tgEntity d;
    d.SetDrillPoint(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(d.IsDrillPoint());
    EXPECT_EQ(d.YE(), 4);
    EXPECT_EQ(d.XE(), 5);
    EXPECT_FALSE(d.GetMovePoint(x, y, z, a1, a2, a3, b));
    EXPECT_TRUE(tgEntity().CCW());
}

}  // namespace
}  // namespace nv
