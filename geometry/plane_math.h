#pragma once
// Plane-geometry routines the kernel is built on, from the maths library. The
// solvers return their points in a result value instead of shared variables,
// so a caller can never read the points of an earlier call when the current
// one finds nothing.
#include <cmath>

namespace nv::plane {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kThreeHalfPi = 1.5 * kPi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kNoValue = -9999.0;
constexpr double kNoDistance = -9999.9999;
constexpr double kZeroTolerance = 5e-5;
constexpr double kIntersectTolerance = 5e-5;

inline bool NearZero(double x) { return std::fabs(x) < kZeroTolerance; }
inline bool NearZeroLoose(double x) { return std::fabs(x) <= 0.001; }
inline bool SameAngle(double a, double b) {
    return NearZero(std::cos(a) - std::cos(b)) && NearZero(std::sin(a) - std::sin(b));
}
inline int SignOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// 0 when the points are at most 0.001 apart.
double PointDistance(double x1, double y1, double x2, double y2);
// Direction in [0, 2pi); kNoValue for a vector near zero in both components.
double VectorAngle(double dx, double dy);
// +1 left turn at P2, -1 right turn, 0 in line; angle = the angle at P2.
int VertexAngle(double x1, double y1, double x2, double y2, double x3, double y3, double& angle);
void RotatePoint(double& x, double& y, double cx, double cy, double angle);
void MirrorPoint(double& x, double& y, double px, double py, double angle);
double SignedLineDistance(double px, double py, double x1, double y1, double x2, double y2);
double ParallelLineDistance(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4);
double CircleGap(double cx1, double cy1, double r1, double cx2, double cy2, double r2);
// Bounding box of the arc swept counter-clockwise from start to end angle.
void ArcExtents(double cx, double cy, double r, double start, double end, double& x1, double& y1,
                double& x2, double& y2);
// Whether `angle` lies on the counter-clockwise sweep from lo to hi (inclusive).
bool AngleInSweep(double angle, double lo, double hi);

struct TSolverResult {
    int Code = -1;        // 0 found; otherwise the reason nothing was found
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    bool Single = false;  // one (touching) point only
    bool Found() const { return Code == 0; }
};

TSolverResult LineLineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4);
TSolverResult LineCircleIntersection(double x1, double y1, double x2, double y2, double cx, double cy,
                                    double r);
TSolverResult CircleCircleIntersection(double cx1, double cy1, double r1, double cx2, double cy2, double r2);

}  // namespace nv::plane
