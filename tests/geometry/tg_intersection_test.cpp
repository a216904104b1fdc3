#include "geometry/tg_intersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "message_capture.h"

#include "entity_builders.h"

namespace nv {
namespace {

using test::Arc;
using test::kPi;
using test::Line;

tgEntity Pt(double x, double y) {
    tgEntity e;
    e.SetPoint(x, y, 0);
    return e;
}

TEST(TgIntersection, Cases) {
    struct Case {
        const char* name;
        tgEntity a, b;
        int unbounded, bounded;
        double x1, y1;  // first bounded point when there is one
    };
    const Case cases[] = {
        {"parallel", Line(0, 0, 1, 0), Line(0, 1, 1, 1), 0, 0, 0, 0},
        {"coincident", Line(0, 0, 1, 0), Line(2, 0, 3, 0), 0, 0, 0, 0},
        {"crossing", Line(0, 0, 2, 2), Line(0, 2, 2, 0), 1, 1, 1, 1},
        {"on extensions only", Line(0, 0, 1, 0), Line(3, 1, 3, 2), 1, 0, 0, 0},
        {"miss by 0.04", Line(0, 0, 1, 0), Line(1.04, -1, 1.04, 1), 1, 1, 1.04, 0},
        {"tangent", Line(-2, 1, 2, 1), Arc(0, 0, 1, 0, 2 * kPi), 1, 1, 0, 1},
        {"second point only on segment", Line(0, 0, 3, 0), Arc(0, 0, 1, 0, 2 * kPi), 2, 1, 1, 0},
        {"arc crossed once", Line(-3, 0.5, 3, 0.5), Arc(0, 0, 1, 0, kPi / 2), 2, 1, std::sqrt(0.75), 0.5},
        {"clockwise arc crossed once", Line(-3, 0.5, 3, 0.5), Arc(0, 0, 1, 0, kPi / 2, false), 2, 1,
         -std::sqrt(0.75), 0.5},
        {"two circles", Arc(0, 0, 1, 0, 2 * kPi), Arc(1, 0, 1, 0, 2 * kPi), 2, 2, 0.5, -std::sqrt(0.75)},
        {"circles apart", Arc(0, 0, 1, 0, 2 * kPi), Arc(3, 0, 1, 0, 2 * kPi), 0, 0, 0, 0},
        {"concentric", Arc(0, 0, 1, 0, 2 * kPi), Arc(0, 0, 2, 0, 2 * kPi), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tgIntersection u, b;
        EXPECT_EQ(u.IntersectUnbounded(c.a, c.b), c.unbounded > 0);
        EXPECT_EQ(u.Count, c.unbounded);
        EXPECT_EQ(b.IntersectBounded(c.a, c.b), c.bounded > 0);
        EXPECT_EQ(b.Count, c.bounded);
        if (c.bounded > 0) {
            EXPECT_NEAR(b.X1, c.x1, 1e-9);
            EXPECT_NEAR(b.Y1, c.y1, 1e-9);
        }
    }
}

TEST(TgIntersection, NothingFoundLeavesNoPointOfAnEarlierCall) {
    tgIntersection i;
    ASSERT_TRUE(i.IntersectUnbounded(Line(0, 0, 2, 2), Line(0, 2, 2, 0)));
    EXPECT_FALSE(i.IntersectUnbounded(Arc(0, 0, 1, 0, 2 * kPi), Arc(5, 0, 1, 0, 2 * kPi)));
    EXPECT_EQ(i.Count, 0);
    EXPECT_EQ(i.X1, 0);
    EXPECT_EQ(i.Y1, 0);
}

TEST(TgIntersection, PointsAreRefusedWithTheBox) {
    test::MessageCapture boxes;
    tgIntersection i;
    EXPECT_FALSE(i.IntersectBounded(Pt(0, 0), Line(0, 0, 1, 1)));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Interesct called with Point");
}

TEST(TgIntersection, NearestFirstOrdersByDistance) {
    tgIntersection i;
    ASSERT_TRUE(i.IntersectUnbounded(Line(-3, 0, 3, 0), Arc(0, 0, 1, 0, 2 * kPi)));
    i.NearestFirstXY(0.9, 0);
    EXPECT_NEAR(i.X1, 1, 1e-12);
    i.NearestFirstXY(-0.9, 0);
    EXPECT_NEAR(i.X1, -1, 1e-12);
}

TEST(TgBuilder, Fillets) {
    struct Case {
        const char* name;
        tgEntity a, b;
        double cx, cy, r, sa, fa;
    };
    const Case cases[] = {
        {"left turn", Line(0, 0, 10, 0), Line(10, 0, 10, 10), 9.5, 0.5, 0.5, 3 * kPi / 2, 0},
        {"right turn", Line(10, 10, 10, 0), Line(10, 0, 0, 0), 9.5, 0.5, 0.5, 3 * kPi / 2, 0},
        {"line and arc", Line(0, 0, 10, 0), Arc(10, 5, 5, 3 * kPi / 2, kPi / 2), 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tgBuilder b;
        tgEntity out;
        ASSERT_TRUE(b.Fillet(out, c.a, c.b, c.r > 0 ? c.r : 1));
        ASSERT_TRUE(out.IsArc());
        EXPECT_TRUE(out.CCW());
        if (c.r > 0) {
            EXPECT_NEAR(out.X(), c.cx, 1e-9);
            EXPECT_NEAR(out.Y(), c.cy, 1e-9);
            EXPECT_NEAR(out.R(), c.r, 1e-12);
            EXPECT_NEAR(std::cos(out.SA()), std::cos(c.sa), 1e-9);
            EXPECT_NEAR(std::sin(out.SA()), std::sin(c.sa), 1e-9);
            EXPECT_NEAR(std::cos(out.FA()), std::cos(c.fa), 1e-9);
            EXPECT_NEAR(std::sin(out.FA()), std::sin(c.fa), 1e-9);
        } else {
            // Tangent to both: radius 1 from the line and from the circle.
            EXPECT_NEAR(out.Y(), 1, 1e-9);
            EXPECT_NEAR(std::hypot(out.X() - 10, out.Y() - 5), 4, 1e-6);
        }
    }
    tgBuilder b;
    tgEntity out;
    EXPECT_FALSE(b.Fillet(out, Line(0, 0, 10, 0), Line(10, 0, 10, 10), 0));
    EXPECT_FALSE(b.Fillet(out, Line(0, 0, 10, 0), Line(10, 0, 10, 10), -1));
    EXPECT_FALSE(b.Fillet(out, Line(0, 0, 10, 0), Line(10, 0, 20, 0), 1));  // collinear: no corner
    EXPECT_FALSE(out.IsDefined());
}

TEST(TgBuilder, ThreePointArcs) {
    tgBuilder b;
    tgEntity out;
    ASSERT_TRUE(b.ArcThrough3Points(Pt(0, 0), Pt(1, 1), Pt(2, 0), out));
    EXPECT_NEAR(out.X(), 1, 1e-12);
    EXPECT_NEAR(out.Y(), 0, 1e-12);
    EXPECT_NEAR(out.R(), 1, 1e-12);
    EXPECT_NEAR(out.SA(), kPi, 1e-12);
    EXPECT_NEAR(out.FA(), 0, 1e-12);
    EXPECT_TRUE(out.CCW());
    double cx, cy, r;
    EXPECT_FALSE(CircleThrough3Points(1, 0, 1, 1, 1, 5, cx, cy, r));
    EXPECT_FALSE(CircleThrough3Points(0, 0, 1, 1, 2, 2, cx, cy, r));
    // Two equal X values are exchanged out of the way.
    ASSERT_TRUE(CircleThrough3Points(0, 1, 0, -1, 1, 0, cx, cy, r));
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
}

}  // namespace
}  // namespace nv
