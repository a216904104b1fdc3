#include "shell/maths/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/maths/wmathlib.h"

namespace nv {

double IntersectX1 = 0;
double IntersectY1 = 0;
double IntersectX2 = 0;
double IntersectY2 = 0;
bool IntersectTangent = false;

namespace {

// a*x + b*y + c = 0 through two points; (a, b) is the left normal of the direction.
struct LineCoefficients {
    double a, b, c;
    LineCoefficients(double x1, double y1, double x2, double y2) : a(y1 - y2), b(x2 - x1), c(x1 * y2 - x2 * y1) {}
};

double PointLineDistance(const LineCoefficients& l, double x, double y) {
    double n = std::sqrt(l.a * l.a + l.b * l.b);
    return NearZero(n) ? 0 : (l.a * x + l.b * y + l.c) / n;
}

void PerpendicularFoot(const LineCoefficients& l, double x, double y, double& fx, double& fy) {
    double n2 = l.a * l.a + l.b * l.b;
    if (NearZero(n2)) {
        fx = 0;
        fy = 0;
        return;
    }
    double t = (l.a * x + l.b * y + l.c) / n2;
    fx = x - t * l.a;
    fy = y - t * l.b;
}

double VectorCross(double x1, double y1, double x2, double y2) { return x1 * y2 - x2 * y1; }

// The cosine of an angle computed from lengths can stray past +-1 by a
// rounding step; it is held to the range so that a straight angle stays pi.
double ArcCosClamped(double c) { return ArcCosChecked(std::clamp(c, -1.0, 1.0)); }

double VectorAngleBetween(double x1, double y1, double x2, double y2) {
    double n = std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2);
    if (NearZero(n)) return 0;
    return ArcCosClamped((x1 * x2 + y1 * y2) / n);
}

int AngleQuadrant(double angle) {
    if (!std::isfinite(angle)) return 1;
    angle = std::fmod(angle, TwoPi);
    if (angle < 0) angle += TwoPi;
    if (TwoPi - angle < 5e-5) angle = 0;
    if (angle < HalfPi) return 1;
    if (angle < PiValue) return 2;
    if (angle < ThreeHalfPi) return 3;
    return 4;
}

void ArcEndBox(double sx, double sy, double ex, double ey, double& minX, double& minY, double& maxX,
               double& maxY) {
    minX = std::min(sx, ex);
    maxX = std::max(sx, ex);
    minY = std::min(sy, ey);
    maxY = std::max(sy, ey);
}

void ArcSameQuadrantBox(double cx, double cy, double r, double& minX, double& minY, double& maxX, double& maxY) {
    minX = cx - r;
    minY = cy - r;
    maxX = cx + r;
    maxY = cy + r;
}

}  // namespace

double VectorAngle(double DX, double DY) {
    bool zx = NearZero(DX), zy = NearZero(DY);
    if (zx && zy) return NoValue;
    if (zx) return DY > 0 ? HalfPi : ThreeHalfPi;
    if (zy) return DX > 0 ? 0 : PiValue;
    double a = std::atan(DY / DX);
    if (DX < 0) a += PiValue;
    else if (DY < 0) a += TwoPi;
    return a;
}

double PointDistance(double X1, double Y1, double X2, double Y2) {
    double d2 = (X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1);
    return d2 <= 1e-6 ? 0 : std::sqrt(d2);
}

double SignedLineDistance(double PX, double PY, double X1, double Y1, double X2, double Y2) {
    double dx = X2 - X1, dy = Y2 - Y1;
    if (NearZero(dx) && NearZero(dy)) return PointDistance(X1, Y1, PX, PY);
    return -VectorCross(dx, dy, PX - X1, PY - Y1) / std::sqrt(dx * dx + dy * dy);
}

double ParallelLineDistance(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                            double Y4) {
    double a1 = VectorAngle(X2 - X1, Y2 - Y1);
    double a2 = VectorAngle(X4 - X3, Y4 - Y3);
    // A line without a direction is parallel to nothing.
    if (a1 == NoValue || a2 == NoValue) return NoDistance;
    if (a1 >= PiValue - 5e-5) a1 -= PiValue;
    if (a2 >= PiValue - 5e-5) a2 -= PiValue;
    if (!NearZero(a1 - a2)) return NoDistance;
    int code = 0;
    LineLineIntersection(code, X1, Y1, X1 - (Y2 - Y1), Y1 + (X2 - X1), X3, Y3, X4, Y4);
    if (code != 0) return NoDistance;
    return PointDistance(X1, Y1, IntersectX1, IntersectY1);
}

double CircleGap(double X1, double Y1, double R1, double X2, double Y2, double R2) {
    double d = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
    // The centre of the smaller circle inside the larger: the clearance is
    // inside the larger one, whichever of the two comes first.
    if (d < R2 && R2 >= R1) return R2 - d - R1;
    if (d < R1) return R1 - d - R2;
    return d - R1 - R2;
}

void MidPoint(double& MX, double& MY, double X1, double Y1, double X2, double Y2) {
    MX = (X1 + X2) / 2;
    MY = (Y1 + Y2) / 2;
}

void RotatePoint(double& X, double& Y, double CX, double CY, double Angle) {
    double c = std::cos(Angle), s = std::sin(Angle);
    double dx = X - CX, dy = Y - CY;
    X = CX + dx * c - dy * s;
    Y = CY + dx * s + dy * c;
}

void MirrorPoint(double& X, double& Y, double LX, double LY, double Angle) {
    double d = SignedLineDistance(X, Y, LX, LY, LX + std::cos(Angle), LY + std::sin(Angle));
    double n = Angle + HalfPi;
    X += 2 * d * std::cos(n);
    Y += 2 * d * std::sin(n);
}

void OffsetLine(double& X1, double& Y1, double& X2, double& Y2, double Dist) {
    double a = VectorAngle(X2 - X1, Y2 - Y1);
    if (a == NoValue) return;  // a line without a direction has no side
    a -= HalfPi;
    double ox = Dist * std::cos(a), oy = Dist * std::sin(a);
    X1 += ox;
    Y1 += oy;
    X2 += ox;
    Y2 += oy;
}

void OffsetLineTowardPoint(double& X1, double& Y1, double& X2, double& Y2, double Dist, double PX, double PY) {
    if (VectorAngle(X2 - X1, Y2 - Y1) > PiValue) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    OffsetLine(X1, Y1, X2, Y2, Dist * SignOf(SignedLineDistance(PX, PY, X1, Y1, X2, Y2)));
}

void OffsetCircleTowardPoint(double& CX, double& CY, double& R, double Dist, double PX, double PY) {
    if (PointDistance(CX, CY, PX, PY) > R) R += Dist;
    else R -= Dist;
}

bool SameAngle(double A, double B) {
    return NearZero(std::cos(A) - std::cos(B)) && NearZero(std::sin(A) - std::sin(B));
}

int VertexAngle(double& Angle, double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    int turn = SignOf(VectorCross(X2 - X1, Y2 - Y1, X3 - X2, Y3 - Y2));
    Angle = 0;
    if (turn == 0) return 0;
    double a = std::hypot(X2 - X1, Y2 - Y1);
    double b = std::hypot(X3 - X2, Y3 - Y2);
    double c = std::hypot(X3 - X1, Y3 - Y1);
    if (!NearZero(2 * a * b)) Angle = ArcCosClamped((a * a + b * b - c * c) / (2 * a * b));
    return turn;
}

bool FilletLines(TRealPoint& A1, TRealPoint& A2, TRealPoint& B1, TRealPoint& B2, double R, double& CX, double& CY,
                 double& StartAngle, double& Sweep) {
    LineCoefficients la(A1.X, A1.Y, A2.X, A2.Y);
    LineCoefficients lb(B1.X, B1.Y, B2.X, B2.Y);
    double det = la.a * lb.b - lb.a * la.b;
    if (NearZero(det)) return false;
    double sA = PointLineDistance(la, (B1.X + B2.X) / 2, (B1.Y + B2.Y) / 2);
    double sB = PointLineDistance(lb, (A1.X + A2.X) / 2, (A1.Y + A2.Y) / 2);
    if (NearZero(sA) || NearZero(sB)) return false;
    // Shifting a line by R toward its left normal lowers c by R times the norm.
    double side = sA > 0 ? R : -R;
    double ca = la.c - side * std::sqrt(la.a * la.a + la.b * la.b);
    double cb = lb.c - side * std::sqrt(lb.a * lb.a + lb.b * lb.b);
    double cx = (la.b * cb - lb.b * ca) / det;
    double cy = (lb.a * ca - la.a * cb) / det;
    double tax = 0, tay = 0, tbx = 0, tby = 0;
    PerpendicularFoot(la, cx, cy, tax, tay);
    PerpendicularFoot(lb, cx, cy, tbx, tby);
    A2 = {tax, tay};
    B1 = {tbx, tby};
    StartAngle = std::atan2(tay - cy, tax - cx);
    Sweep = VectorAngleBetween(tax - cx, tay - cy, tbx - cx, tby - cy);
    if (VectorCross(tax - cx, tay - cy, tbx - cx, tby - cy) < 0) Sweep = -Sweep;
    CX = cx;
    CY = cy;
    return true;
}

void CircleCircleIntersection(int& Code, double X1, double Y1, double R1, double X2, double Y2, double R2) {
    Code = 0;
    IntersectTangent = false;
    if (R1 <= 0 || R2 <= 0) {
        Code = 1;
        return;
    }
    double dx = X2 - X1, dy = Y2 - Y1;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0) {
        Code = 2;
        return;
    }
    double a = ((R1 * R1 - R2 * R2) / d + d) / 2;
    double g = std::fabs(a) - R1;
    double fx = X1 + a / d * dx, fy = Y1 + a / d * dy;
    if (g > IntersectTolerance) {
        Code = 3;
        return;
    }
    if (g > -IntersectTolerance) {
        IntersectX1 = fx;
        IntersectY1 = fy;
        IntersectTangent = true;
        return;
    }
    double h = std::sqrt(R1 * R1 - a * a) / d;
    IntersectX1 = fx + h * dy;
    IntersectY1 = fy - h * dx;
    IntersectX2 = fx - h * dy;
    IntersectY2 = fy + h * dx;
}

void LineCircleIntersection(int& Code, double X1, double Y1, double X2, double Y2, double CX, double CY,
                            double R) {
    Code = 0;
    IntersectTangent = false;
    if (R <= 0) {
        Code = 1;
        return;
    }
    double dx = X1 - X2, dy = Y1 - Y2;
    bool vertical = NearZero(dx), horizontal = NearZero(dy);
    if (vertical && horizontal) {
        Code = 2;
        return;
    }
    double fx, fy, q, m = 0;
    if (vertical) {
        fx = X1;
        fy = CY;
        q = (X1 - CX) * (X1 - CX);
    } else if (horizontal) {
        fx = CX;
        fy = Y1;
        q = (Y1 - CY) * (Y1 - CY);
    } else {
        m = dy / dx;
        double n = -dx / dy;
        double b1 = Y1 - m * X1, b2 = CY - n * CX;
        fx = (b2 - b1) / (m - n);
        fy = m * fx + b1;
        q = (fx - CX) * (fx - CX) + (fy - CY) * (fy - CY);
    }
    double s = R * R - q;
    if (s < -IntersectTolerance) {
        Code = 3;
        return;
    }
    if (s < IntersectTolerance) {
        IntersectX1 = fx;
        IntersectY1 = fy;
        IntersectTangent = true;
        return;
    }
    double ex, ey;
    if (vertical) {
        ex = 0;
        ey = std::sqrt(s);
    } else {
        double k = std::sqrt(s / (m * m + 1));
        ex = k;
        ey = k * m;
    }
    IntersectX1 = fx + ex;
    IntersectY1 = fy + ey;
    IntersectX2 = fx - ex;
    IntersectY2 = fy - ey;
    IntersectTangent = false;
}

void LineLineIntersection(int& Code, double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                          double Y4) {
    if ((std::fabs(X1 - X2) < 1e-7 && std::fabs(Y1 - Y2) < 1e-7) ||
        (std::fabs(X3 - X4) < 1e-7 && std::fabs(Y3 - Y4) < 1e-7)) {
        Code = 1;
        return;
    }
    double a = X4 - X3, b = Y4 - Y3, c = X2 - X1, d = Y2 - Y1, e = X3 - X1, f = Y3 - Y1;
    double den = a * d - b * c;
    if (std::fabs(den) < 1e-7) {
        Code = 4;
        return;
    }
    double t = (a * f - b * e) / den;
    Code = 0;
    IntersectX1 = X1 + c * t;
    IntersectY1 = Y1 + d * t;
}

void ArcExtents(double& MinX, double& MinY, double& MaxX, double CX, double CY, double R, double StartAngle,
                double EndAngle, double& MaxY) {
    double sx = CX + R * std::cos(StartAngle), sy = CY + R * std::sin(StartAngle);
    double ex = CX + R * std::cos(EndAngle), ey = CY + R * std::sin(EndAngle);
    int qs = AngleQuadrant(StartAngle), qe = AngleQuadrant(EndAngle);
    ArcEndBox(sx, sy, ex, ey, MinX, MinY, MaxX, MaxY);
    if (qs != qe) {
        // Walk counter-clockwise from the start quadrant, taking in the axis
        // direction at the end of each quadrant passed.
        for (int q = qs; q != qe; q = q % 4 + 1) {
            switch (q) {
            case 1: MaxY = CY + R; break;
            case 2: MinX = CX - R; break;
            case 3: MinY = CY - R; break;
            default: MaxX = CX + R; break;
            }
        }
        return;
    }
    bool shortWay = qs <= 2 ? sx > ex : ex > sx;
    if (!shortWay) ArcSameQuadrantBox(CX, CY, R, MinX, MinY, MaxX, MaxY);
}

}  // namespace nv
