#include "geometry/tg_intersection.h"

#include <cmath>
#include <utility>

#include "geometry/plane_math.h"
#include "platform/base/message_box.h"

namespace nv {

using namespace nv::plane;

bool tgIntersection::Core(const tgEntity& a, const tgEntity& b) {
    X1 = Y1 = X2 = Y2 = 0;
    Count = 0;
    const bool la = a.IsLine(), lb = b.IsLine(), ca = a.IsArc(), cb = b.IsArc();
    if (!(la || ca) || !(lb || cb)) {
        platform::MessageDlg("Interesct called with " + a.KindName(), platform::MsgDlgType::mtError,
                             platform::mbOK);
        return false;
    }
    TSolverResult r;
    if (la && lb) {
        r = LineLineIntersection(a.X(), a.Y(), a.XE(), a.YE(), b.X(), b.Y(), b.XE(), b.YE());
    } else if (la && cb) {
        r = LineCircleIntersection(a.X(), a.Y(), a.XE(), a.YE(), b.X(), b.Y(), b.R());
    } else if (ca && lb) {
        r = LineCircleIntersection(b.X(), b.Y(), b.XE(), b.YE(), a.X(), a.Y(), a.R());
    } else {
        r = CircleCircleIntersection(a.X(), a.Y(), a.R(), b.X(), b.Y(), b.R());
    }
    // Only a solver that found its points hands them on.
    if (!r.Found()) return false;
    Count = 1;
    X1 = r.X1;
    Y1 = r.Y1;
    if (!r.Single) {
        Count = 2;
        X2 = r.X2;
        Y2 = r.Y2;
    }
    return true;
}

bool tgIntersection::IntersectUnbounded(const tgEntity& a, const tgEntity& b) { return Core(a, b); }

bool tgIntersection::IntersectBounded(const tgEntity& a, const tgEntity& b) {
    if (!Core(a, b)) return false;
    auto on = [&](double x, double y) { return a.IsOnXY(x, y) && b.IsOnXY(x, y); };
    if (Count == 2 && !on(X1, Y1)) {
        Count = 1;
        X1 = X2;
        Y1 = Y2;
    }
    if (Count == 2 && !on(X2, Y2)) Count = 1;
    if (!on(X1, Y1)) Count = 0;
    return Count > 0;
}

void tgIntersection::NearestFirstXY(double x, double y) {
    if (Count < 2) return;
    if (std::hypot(X1 - x, Y1 - y) > std::hypot(X2 - x, Y2 - y)) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
}

bool tgBuilder::Fillet(tgEntity& out, const tgEntity& a, const tgEntity& b, double radius) {
    if (!(radius > 0) || !std::isfinite(radius)) return false;
    tgEntity e1 = a, e2 = b;
    double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0, z = 0;
    if (a.IsLine() && b.IsLine()) {
        a.StartpointXYZ(p1x, p1y, z);
        a.EndpointXYZ(p2x, p2y, z);
        b.EndpointXYZ(p3x, p3y, z);
    } else if (a.IsLine() && b.IsArc()) {
        a.StartpointXYZ(p1x, p1y, z);
        a.EndpointXYZ(p2x, p2y, z);
        b.MidpointXYZ(p3x, p3y, z);
    } else if (a.IsArc() && b.IsLine()) {
        a.MidpointXYZ(p1x, p1y, z);
        b.StartpointXYZ(p2x, p2y, z);
        b.EndpointXYZ(p3x, p3y, z);
    } else if (a.IsArc() && b.IsArc()) {
        a.MidpointXYZ(p1x, p1y, z);
        a.EndpointXYZ(p2x, p2y, z);
        b.MidpointXYZ(p3x, p3y, z);
    } else {
        return false;
    }
    double theta = 0;
    const int turn = VertexAngle(p1x, p1y, p2x, p2y, p3x, p3y, theta);
    const int side = turn == 1 ? 1 : -1;
    e1.Offset(side, radius);
    e2.Offset(side, radius);
    const bool lineLine = a.IsLine() && b.IsLine();
    double jx = 0, jy = 0;
    if (!lineLine) {
        tgIntersection corner;
        if (corner.IntersectBounded(a, b)) {
            jx = corner.X1;
            jy = corner.Y1;
        } else {
            a.EndpointXYZ(jx, jy, z);
        }
    }
    tgIntersection centre;
    if (!centre.IntersectUnbounded(e1, e2)) return false;
    if (!lineLine) centre.NearestFirstXY(jx, jy);
    const double cx = centre.X1, cy = centre.Y1;
    tgEntity circle;
    circle.SetArc(cx, cy, 0, radius, 0, kTwoPi);
    // A tangent point the solver cannot find leaves no arc rather than one
    // measured from the origin.
    tgIntersection t1, t2;
    if (!t1.IntersectUnbounded(circle, a) || !t2.IntersectUnbounded(circle, b)) return false;
    t1.IntersectBounded(circle, a);
    t2.IntersectBounded(circle, b);
    const double a1 = VectorAngle(t1.X1 - cx, t1.Y1 - cy);
    const double a2 = VectorAngle(t2.X1 - cx, t2.Y1 - cy);
    if (a1 == kNoValue || a2 == kNoValue) return false;
    if (turn == 1) out.SetArc(cx, cy, 0, radius, a1, a2);
    else out.SetArc(cx, cy, 0, radius, a2, a1);
    return true;
}

bool CircleThrough3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                          double& cy, double& r) {
    for (int guard = 0; NearZero(x2 - x1) || NearZero(x3 - x1); ++guard) {
        if (guard > 3 || (NearZero(x2 - x1) && NearZero(x3 - x1))) return false;
        if (NearZero(x2 - x1)) {
            std::swap(x1, x3);
            std::swap(y1, y3);
        }
        if (NearZero(x3 - x1)) {
            std::swap(x2, x3);
            std::swap(y2, y3);
        }
    }
    if (NearZero((y3 - y1) * (x2 - x1) - (x3 - x1) * (y2 - y1))) return false;
    const double m2 = (y2 - y1) / (x2 - x1);
    const double m3 = (y3 - y1) / (x3 - x1);
    const double k2 = ((x2 - x1) * (x2 + x1) + (y2 - y1) * (y2 + y1)) / (2 * (x2 - x1));
    const double k3 = ((x3 - x1) * (x3 + x1) + (y3 - y1) * (y3 + y1)) / (2 * (x3 - x1));
    if (m3 == m2) return false;
    cy = (k3 - k2) / (m3 - m2);
    cx = k3 - m3 * cy;
    r = std::hypot(x3 - cx, y3 - cy);
    return true;
}

bool tgBuilder::ArcThrough3Points(const tgEntity& p1, const tgEntity& p2, const tgEntity& p3, tgEntity& out) {
    double cx = 0, cy = 0, r = 0;
    if (!CircleThrough3Points(p1.X(), p1.Y(), p2.X(), p2.Y(), p3.X(), p3.Y(), cx, cy, r)) return false;
    const double a1 = VectorAngle(p1.X() - cx, p1.Y() - cy);
    const double a3 = VectorAngle(p3.X() - cx, p3.Y() - cy);
    out.SetArc(cx, cy, 0, r, a1, a3);
    return true;
}

}  // namespace nv
