#include "shell/maths/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

constexpr double Eps = 1e-9;

TEST(PlaneGeometry, AnglesAndDistances) {
    const struct {
        double dx, dy, angle;
    } angles[] = {
        {0, 0, NoValue},    {1, 0, 0},           {0, 1, HalfPi},          {0, -1, ThreeHalfPi},
        {-1, 0, PiValue},   {1, 1, PiValue / 4}, {-1, -1, 5 * PiValue / 4}, {1, -1, 7 * PiValue / 4},
        {-1, 1, 3 * PiValue / 4}, {0.00001, -0.00001, NoValue},
    };
    for (const auto& a : angles) EXPECT_NEAR(VectorAngle(a.dx, a.dy), a.angle, Eps) << a.dx << "," << a.dy;

    EXPECT_EQ(PointDistance(0, 0, 0.0009, 0), 0);
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5);
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, -1, 0, 0, 1, 0), 1);   // right of the direction
    EXPECT_DOUBLE_EQ(SignedLineDistance(0, 1, 0, 0, 1, 0), -1);
    EXPECT_DOUBLE_EQ(SignedLineDistance(3, 4, 0, 0, 0, 0), 5);    // a point for a line
    EXPECT_NEAR(ParallelLineDistance(0, 0, 10, 0, 3, 2, 7, 2), 2, Eps);
    EXPECT_NEAR(ParallelLineDistance(0, 0, 10, 0, 7, -3, 3, -3), 3, Eps);  // opposite directions
    EXPECT_EQ(ParallelLineDistance(0, 0, 10, 0, 0, 1, 10, 2), NoDistance);
    EXPECT_EQ(ParallelLineDistance(0, 0, 0, 0, 0, 1, 10, 1), NoDistance);
    EXPECT_DOUBLE_EQ(CircleGap(0, 0, 1, 5, 0, 2), 2);      // apart
    EXPECT_DOUBLE_EQ(CircleGap(0, 0, 10, 3, 0, 2), 5);     // the second inside the first
    EXPECT_DOUBLE_EQ(CircleGap(0, 0, 10, 1, 0, 2), 7);     // ... also with the first centre inside the second
    EXPECT_DOUBLE_EQ(CircleGap(0, 0, 5, 2.5, 0, 3), -0.5); // overlapping
    EXPECT_DOUBLE_EQ(CircleGap(1, 0, 2, 0, 0, 10), 7);     // the first inside the second
    EXPECT_TRUE(SameAngle(0, TwoPi));
    EXPECT_FALSE(SameAngle(0, 0.001));
}

TEST(PlaneGeometry, MovesOfPointsAndLines) {
    double x = 2, y = 1;
    RotatePoint(x, y, 1, 1, HalfPi);
    EXPECT_NEAR(x, 1, Eps);
    EXPECT_NEAR(y, 2, Eps);
    x = 3, y = 1;
    MirrorPoint(x, y, 0, 0, PiValue / 4);  // about y = x
    EXPECT_NEAR(x, 1, Eps);
    EXPECT_NEAR(y, 3, Eps);
    double mx, my;
    MidPoint(mx, my, 0, 0, 4, -2);
    EXPECT_EQ(mx, 2);
    EXPECT_EQ(my, -1);

    double x1 = 0, y1 = 0, x2 = 10, y2 = 0;
    OffsetLine(x1, y1, x2, y2, 2);  // to the right of the direction
    EXPECT_NEAR(y1, -2, Eps);
    EXPECT_NEAR(y2, -2, Eps);
    EXPECT_NEAR(x1, 0, Eps);

    // A line pointing down is turned round first; the move goes toward the point.
    x1 = 0, y1 = 10, x2 = 0, y2 = 0;
    OffsetLineTowardPoint(x1, y1, x2, y2, 2, 7, 5);
    EXPECT_NEAR(x1, 2, Eps);
    EXPECT_NEAR(y1, 0, Eps);
    EXPECT_NEAR(x2, 2, Eps);
    EXPECT_NEAR(y2, 10, Eps);
    OffsetLineTowardPoint(x1, y1, x2, y2, 2, -7, 5);
    EXPECT_NEAR(x1, 0, Eps);
    OffsetLineTowardPoint(x1, y1, x2, y2, 2, 0, 5);  // on the line: no move
    EXPECT_NEAR(x1, 0, Eps);
    EXPECT_NEAR(x2, 0, Eps);

    double cx = 0, cy = 0, r = 5;
    OffsetCircleTowardPoint(cx, cy, r, 1, 10, 0);
    EXPECT_EQ(r, 6);
    OffsetCircleTowardPoint(cx, cy, r, 1, 1, 0);
    EXPECT_EQ(r, 5);
}

TEST(PlaneGeometry, VertexAngle) {
    double angle = -1;
    EXPECT_EQ(VertexAngle(angle, 0, 0, 1, 0, 1, 1), 1);  // left turn
    EXPECT_NEAR(angle, HalfPi, Eps);
    EXPECT_EQ(VertexAngle(angle, 0, 0, 1, 0, 2, -1), -1);
    EXPECT_NEAR(angle, 3 * PiValue / 4, Eps);
    EXPECT_EQ(VertexAngle(angle, 0, 0, 1, 0, 2, 0), 0);
    EXPECT_EQ(angle, 0);
    // A nearly straight corner: the cosine rounds past -1 and must still give pi.
    EXPECT_EQ(VertexAngle(angle, 0, 0, 0.3, 0, 1.1, 1e-10), 1);
    EXPECT_NEAR(angle, PiValue, 1e-6);
}

TEST(PlaneGeometry, CircleCircleIntersection) {
    int code = -1;
    CircleCircleIntersection(code, 0, 0, 5, 8, 0, 5);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IntersectTangent);
    EXPECT_NEAR(IntersectX1, 4, Eps);
    EXPECT_NEAR(IntersectY1, -3, Eps);  // right of the direction centre 1 to centre 2
    EXPECT_NEAR(IntersectX2, 4, Eps);
    EXPECT_NEAR(IntersectY2, 3, Eps);

    CircleCircleIntersection(code, 0, 0, 5, 10, 0, 5);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IntersectTangent);
    EXPECT_NEAR(IntersectX1, 5, Eps);
    EXPECT_NEAR(IntersectY1, 0, Eps);

    CircleCircleIntersection(code, 0, 0, 5, 3, 0, 2);  // touching from inside
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IntersectTangent);
    EXPECT_NEAR(IntersectX1, 5, Eps);

    const struct {
        double x1, y1, r1, x2, y2, r2;
        int code;
    } failures[] = {
        {0, 0, 5, 11, 0, 5, 3}, {0, 0, 5, 1, 0, 2, 3}, {0, 0, 5, 0, 0, 3, 2}, {0, 0, 0, 8, 0, 5, 1},
        {0, 0, 5, 8, 0, -1, 1},
    };
    for (const auto& f : failures) {
        CircleCircleIntersection(code, f.x1, f.y1, f.r1, f.x2, f.y2, f.r2);
        EXPECT_EQ(code, f.code) << f.x2 << " " << f.r2;
        EXPECT_FALSE(IntersectTangent);
    }
}

TEST(PlaneGeometry, LineCircleIntersection) {
    int code = -1;
    LineCircleIntersection(code, 0, 3, 1, 3, 0, 0, 5);  // horizontal
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(IntersectX1, 4, Eps);
    EXPECT_NEAR(IntersectY1, 3, Eps);
    EXPECT_NEAR(IntersectX2, -4, Eps);
    EXPECT_NEAR(IntersectY2, 3, Eps);

    LineCircleIntersection(code, 5, -1, 5, 1, 0, 0, 5);  // vertical, touching
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IntersectTangent);
    EXPECT_NEAR(IntersectX1, 5, Eps);
    EXPECT_NEAR(IntersectY1, 0, Eps);

    LineCircleIntersection(code, 3, -7, 3, 9, 0, 0, 5);  // vertical: the larger y first
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(IntersectX1, 3, Eps);
    EXPECT_NEAR(IntersectY1, 4, Eps);
    EXPECT_NEAR(IntersectY2, -4, Eps);

    LineCircleIntersection(code, 0, 0, 1, 1, 1, 0, 1);  // sloped, through the circle
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IntersectTangent);
    EXPECT_NEAR(IntersectX1, 1, Eps);
    EXPECT_NEAR(IntersectY1, 1, Eps);
    EXPECT_NEAR(IntersectX2, 0, Eps);
    EXPECT_NEAR(IntersectY2, 0, Eps);

    LineCircleIntersection(code, 0, 6, 1, 6, 0, 0, 5);
    EXPECT_EQ(code, 3);
    LineCircleIntersection(code, 1, 1, 1, 1, 0, 0, 5);
    EXPECT_EQ(code, 2);
    LineCircleIntersection(code, 0, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(code, 1);
}

TEST(PlaneGeometry, LineLineIntersection) {
    int code = -1;
    IntersectX2 = 77;
    LineLineIntersection(code, 0, 0, 1, 0, 5, -1, 5, 1);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(IntersectX1, 5, Eps);
    EXPECT_NEAR(IntersectY1, 0, Eps);
    EXPECT_EQ(IntersectX2, 77);  // the second slot is not written
    LineLineIntersection(code, 0, 0, 2, 2, 0, 4, 4, 0);
    EXPECT_NEAR(IntersectX1, 2, Eps);
    EXPECT_NEAR(IntersectY1, 2, Eps);
    LineLineIntersection(code, 0, 0, 1, 0, 0, 1, 1, 1);
    EXPECT_EQ(code, 4);
    LineLineIntersection(code, 0, 0, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(code, 1);
}

TEST(PlaneGeometry, FilletLines) {
    TRealPoint a1{0, 0}, a2{10, 0}, b1{10, 0}, b2{10, 10};
    double cx, cy, start, sweep;
    ASSERT_TRUE(FilletLines(a1, a2, b1, b2, 1, cx, cy, start, sweep));
    EXPECT_NEAR(cx, 9, Eps);
    EXPECT_NEAR(cy, 1, Eps);
    EXPECT_NEAR(a2.X, 9, Eps);
    EXPECT_NEAR(a2.Y, 0, Eps);
    EXPECT_NEAR(b1.X, 10, Eps);
    EXPECT_NEAR(b1.Y, 1, Eps);
    EXPECT_NEAR(start, -HalfPi, Eps);
    EXPECT_NEAR(sweep, HalfPi, Eps);
    EXPECT_EQ(a1.X, 0);
    EXPECT_EQ(b2.Y, 10);

    // A right turn: the arc runs clockwise.
    TRealPoint c1{0, 0}, c2{10, 0}, d1{10, 0}, d2{10, -10};
    ASSERT_TRUE(FilletLines(c1, c2, d1, d2, 2, cx, cy, start, sweep));
    EXPECT_NEAR(cx, 8, Eps);
    EXPECT_NEAR(cy, -2, Eps);
    EXPECT_NEAR(start, HalfPi, Eps);
    EXPECT_NEAR(sweep, -HalfPi, Eps);

    TRealPoint p1{0, 0}, p2{10, 0}, q1{0, 5}, q2{10, 5};  // parallel
    EXPECT_FALSE(FilletLines(p1, p2, q1, q2, 1, cx, cy, start, sweep));
    TRealPoint r1{0, 0}, r2{10, 0}, s1{20, 0}, s2{20, 0.00001};  // B's midpoint on line A
    EXPECT_FALSE(FilletLines(r1, r2, s1, s2, 1, cx, cy, start, sweep));
}

TEST(PlaneGeometry, ArcExtents) {
    const struct {
        double start, end, minX, minY, maxX, maxY;
    } cases[] = {
        {0, PiValue, -1, 0, 1, 1},
        {0.1, 0.5, std::cos(0.5), std::sin(0.1), std::cos(0.1), std::sin(0.5)},  // short way in one quadrant
        {PiValue / 4, PiValue / 8, -1, -1, 1, 1},  // long way round
        {PiValue / 4, 3 * PiValue / 4, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1},  // quadrant 1 to 2
        {3 * PiValue / 4, PiValue / 4, -1, -1, 1, std::sqrt(0.5)},  // quadrant 2 to 1
        {3.5, 3.9, std::cos(3.5), std::sin(3.9), std::cos(3.9), std::sin(3.5)},  // quadrant 3, short way
        {7 * PiValue / 4, PiValue / 4, std::sqrt(0.5), -std::sqrt(0.5), 1, std::sqrt(0.5)},  // across 0
        {TwoPi - 1e-5, HalfPi + 0.1, std::cos(HalfPi + 0.1), 0, 1, 1},  // just below 2pi counts as 0
    };
    for (const auto& c : cases) {
        double minX, minY, maxX, maxY;
        ArcExtents(minX, minY, maxX, 0, 0, 1, c.start, c.end, maxY);
        EXPECT_NEAR(minX, c.minX, 1e-4) << c.start << " " << c.end;
        EXPECT_NEAR(minY, c.minY, 1e-4) << c.start << " " << c.end;
        EXPECT_NEAR(maxX, c.maxX, 1e-4) << c.start << " " << c.end;
        EXPECT_NEAR(maxY, c.maxY, 1e-4) << c.start << " " << c.end;
    }
    double minX, minY, maxX, maxY;
    ArcExtents(minX, minY, maxX, 10, 20, 2, 0, PiValue, maxY);  // the centre and radius carry through
    EXPECT_NEAR(minX, 8, Eps);
    EXPECT_NEAR(minY, 20, Eps);
    EXPECT_NEAR(maxX, 12, Eps);
    EXPECT_NEAR(maxY, 22, Eps);
}

}  // namespace
}  // namespace nv
