#include "geometry/plane_math.h"

#include "shell/maths/plane_geometry.h"

// The kernel's face of the maths library's plane geometry: the same rules,
// with each solver's points handed back with its own result.
namespace nv::plane {

double PointDistance(double x1, double y1, double x2, double y2) { return nv::PointDistance(x1, y1, x2, y2); }

double VectorAngle(double dx, double dy) { return nv::VectorAngle(dx, dy); }

int VertexAngle(double x1, double y1, double x2, double y2, double x3, double y3, double& angle) {
    return nv::VertexAngle(angle, x1, y1, x2, y2, x3, y3);
}

void RotatePoint(double& x, double& y, double cx, double cy, double angle) { nv::RotatePoint(x, y, cx, cy, angle); }

void MirrorPoint(double& x, double& y, double px, double py, double angle) { nv::MirrorPoint(x, y, px, py, angle); }

double SignedLineDistance(double px, double py, double x1, double y1, double x2, double y2) {
    return nv::SignedLineDistance(px, py, x1, y1, x2, y2);
}

double ParallelLineDistance(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4) {
    return nv::ParallelLineDistance(x1, y1, x2, y2, x3, y3, x4, y4);
}

double CircleGap(double cx1, double cy1, double r1, double cx2, double cy2, double r2) {
    return nv::CircleGap(cx1, cy1, r1, cx2, cy2, r2);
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
    nv::ArcExtents(x1, y1, x2, cx, cy, r, start, end, y2);
}

namespace {

// Copies the shared result slots only when the solver found its points.
TSolverResult Taken(int code) {
    TSolverResult r;
    r.Code = code;
    if (code != 0) return r;
    r.X1 = nv::IntersectX1;
    r.Y1 = nv::IntersectY1;
    r.Single = nv::IntersectTangent;
    if (!r.Single) {
        r.X2 = nv::IntersectX2;
        r.Y2 = nv::IntersectY2;
    }
    return r;
}

}  // namespace

TSolverResult LineLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4) {
    int code = -1;
    nv::LineLineIntersection(code, x1, y1, x2, y2, x3, y3, x4, y4);
    TSolverResult r = Taken(code);
    r.Single = true;
    return r;
}

TSolverResult LineCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                                    double r) {
    int code = -1;
    nv::LineCircleIntersection(code, x1, y1, x2, y2, cx, cy, r);
    return Taken(code);
}

TSolverResult CircleCircleIntersection(double cx1, double cy1, double r1, double cx2, double cy2, double r2) {
    int code = -1;
    nv::CircleCircleIntersection(code, cx1, cy1, r1, cx2, cy2, r2);
    return Taken(code);
}

}  // namespace nv::plane
