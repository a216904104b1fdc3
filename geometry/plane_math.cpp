#include "geometry/plane_math.h"

#include <algorithm>

namespace nv::plane {

double PointDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double s = dx * dx + dy * dy;
    return s <= 1e-6 ? 0.0 : std::sqrt(s);
}

double VectorAngle(double dx, double dy) {
    const bool zx = NearZero(dx), zy = NearZero(dy);
    if (zx && zy) return kNoValue;
    if (zx) return dy > 0 ? kHalfPi : kThreeHalfPi;
    if (zy) return dx > 0 ? 0.0 : kPi;
    double a = std::atan2(dy, dx);
    if (a < 0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

int VertexAngle(double x1, double y1, double x2, double y2, double x3, double y3, double& angle) {
    const double cross = (x2 - x1) * (y3 - y2) - (y2 - y1) * (x3 - x2);
    const double a = std::hypot(x2 - x1, y2 - y1);
    const double b = std::hypot(x3 - x2, y3 - y2);
    const double c = std::hypot(x3 - x1, y3 - y1);
    int turn = 0;
    if (cross > 0) turn = 1;
    else if (cross < 0) turn = -1;
    if (turn == 0 || NearZero(a) || NearZero(b)) {
        angle = 0;
    } else {
        double cosv = (a * a + b * b - c * c) / (2 * a * b);
        cosv = std::clamp(cosv, -1.0, 1.0);
        angle = std::acos(cosv);
    }
    return turn;
}

void RotatePoint(double& x, double& y, double cx, double cy, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = x - cx, dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

void MirrorPoint(double& x, double& y, double px, double py, double angle) {
    // Reflection about the line through (px, py) at `angle`.
    const double c = std::cos(2 * angle), s = std::sin(2 * angle);
    const double dx = x - px, dy = y - py;
    x = px + dx * c + dy * s;
    y = py + dx * s - dy * c;
}

double SignedLineDistance(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (NearZero(dx) && NearZero(dy)) return std::hypot(px - x1, py - y1);
    return ((px - x1) * dy - (py - y1) * dx) / std::hypot(dx, dy);
}

double ParallelLineDistance(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4) {
    const double a1 = VectorAngle(x2 - x1, y2 - y1);
    const double a2 = VectorAngle(x4 - x3, y4 - y3);
    if (a1 == kNoValue || a2 == kNoValue) return kNoDistance;
    double diff = std::fmod(std::fabs(a1 - a2), kPi);
    if (!(NearZero(diff) || NearZero(kPi - diff))) return kNoDistance;
    return std::fabs(SignedLineDistance(x3, y3, x1, y1, x2, y2));
}

double CircleGap(double cx1, double cy1, double r1, double cx2, double cy2, double r2) {
    const double d = std::hypot(cx2 - cx1, cy2 - cy1);
    if (d >= std::fabs(r1 - r2)) return d - r1 - r2;
    return std::fabs(r1 - r2) - d;  // one inside the other: the inner gap
}

bool AngleInSweep(double angle, double lo, double hi) {
    auto norm = [](double a) {
        a = std::fmod(a, kTwoPi);
        if (a < 0) a += kTwoPi;
        return a;
    };
    const double span = norm(hi - lo);
    const double rel = norm(angle - lo);
    if (span == 0) return true;
    return rel <= span;
}

void ArcExtents(double cx, double cy, double r, double start, double end, double& x1, double& y1,
                double& x2, double& y2) {
    double minx = cx + r * std::cos(start), maxx = minx;
    double miny = cy + r * std::sin(start), maxy = miny;
    const double ex = cx + r * std::cos(end), ey = cy + r * std::sin(end);
    minx = std::min(minx, ex); maxx = std::max(maxx, ex);
    miny = std::min(miny, ey); maxy = std::max(maxy, ey);
    const double axes[4] = {0, kHalfPi, kPi, kThreeHalfPi};
    for (int k = 0; k < 4; ++k) {
        if (!AngleInSweep(axes[k], start, end)) continue;
        switch (k) {
            case 0: maxx = cx + r; break;
            case 1: maxy = cy + r; break;
            case 2: minx = cx - r; break;
            default: miny = cy - r; break;
        }
    }
    x1 = minx; y1 = miny; x2 = maxx; y2 = maxy;
}

SolverResult LineLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4) {
    SolverResult res;
    auto same = [](double a, double b, double c, double d) {
        return std::fabs(a - c) < 1e-7 && std::fabs(b - d) < 1e-7;
    };
    if (same(x1, y1, x2, y2) || same(x3, y3, x4, y4)) {
        res.code = 1;
        return res;
    }
    const double d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
    const double det = d1x * d2y - d1y * d2x;
    // Relative to the segment lengths, so that the test does not depend on the drawing's scale.
    if (std::fabs(det) < 1e-7 * std::max(1.0, std::hypot(d1x, d1y) * std::hypot(d2x, d2y))) {
        res.code = 4;
        return res;
    }
    const double t = ((x3 - x1) * d2y - (y3 - y1) * d2x) / det;
    res.code = 0;
    res.x1 = x1 + t * d1x;
    res.y1 = y1 + t * d1y;
    res.single = true;
    return res;
}

SolverResult LineCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                                    double r, double tolerance) {
    SolverResult res;
    if (!(r > 0)) {
        res.code = 1;
        return res;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    if (NearZero(dx) && NearZero(dy)) {
        res.code = 2;
        return res;
    }
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double t0 = (cx - x1) * ux + (cy - y1) * uy;
    const double fx = x1 + t0 * ux, fy = y1 + t0 * uy;  // foot of the perpendicular
    const double d2 = (cx - fx) * (cx - fx) + (cy - fy) * (cy - fy);
    const double q = r * r - d2;
    if (q < -tolerance) {
        res.code = 3;
        return res;
    }
    res.code = 0;
    if (q >= tolerance) {
        const double h = std::sqrt(q);
        res.x1 = fx - h * ux; res.y1 = fy - h * uy;
        res.x2 = fx + h * ux; res.y2 = fy + h * uy;
        res.single = false;
    } else {
        res.x1 = fx; res.y1 = fy;
        res.single = true;
    }
    return res;
}

SolverResult CircleCircleIntersection(double cx1, double cy1, double r1, double cx2, double cy2, double r2,
                                      double tolerance) {
    SolverResult res;
    if (!(r1 > 0) || !(r2 > 0)) {
        res.code = 1;
        return res;
    }
    const double dx = cx2 - cx1, dy = cy2 - cy1;
    const double d = std::hypot(dx, dy);
    if (NearZero(d)) {
        res.code = 2;
        return res;
    }
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);  // centre 1 to the chord foot
    const double gap = std::fabs(a) - r1;
    if (gap > tolerance) {
        res.code = 3;
        return res;
    }
    const double ux = dx / d, uy = dy / d;
    const double fx = cx1 + a * ux, fy = cy1 + a * uy;
    res.code = 0;
    if (gap < -tolerance) {
        const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
        // First point to the right of the direction centre 1 -> centre 2.
        res.x1 = fx + h * uy; res.y1 = fy - h * ux;
        res.x2 = fx - h * uy; res.y2 = fy + h * ux;
        res.single = false;
    } else {
        res.x1 = fx; res.y1 = fy;
        res.single = true;
    }
    return res;
}

}  // namespace nv::plane
