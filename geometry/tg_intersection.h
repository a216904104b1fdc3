#pragma once
// Intersections of two elements and the constructions built on them.
#include "geometry/tg_entity.h"

namespace nv {

class tgIntersection {
public:
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int Count = 0;

    // Points on the infinite lines and full circles.
    bool IntersectUnbounded(const tgEntity& a, const tgEntity& b);
    // Only points on both elements as drawn.
    bool IntersectBounded(const tgEntity& a, const tgEntity& b);
    void Point1(tgEntity& e) const { e.SetPoint(X1, Y1, 0); }
    void Point2(tgEntity& e) const { e.SetPoint(X2, Y2, 0); }
    void NearestFirst(const tgEntity& e) { NearestFirstXY(e.X(), e.Y()); }
    void NearestFirstXY(double x, double y);

private:
    bool Core(const tgEntity& a, const tgEntity& b);
};

class tgBuilder {
public:
    bool Fillet(tgEntity& out, const tgEntity& a, const tgEntity& b, double radius);
    bool ArcThrough3Points(const tgEntity& p1, const tgEntity& p2, const tgEntity& p3, tgEntity& out);
};

bool CircleThrough3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                          double& cy, double& r);

}  // namespace nv
