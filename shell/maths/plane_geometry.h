#pragma once
// Small plane-geometry routines shared by the NC utilities, the plotter, the
// geometry workshop and the wizards. Angles are radians.
#include <cstdint>

namespace nv {

// A point as the fillet routine takes it: x then y.
struct TRealPoint {
    double X = 0;
    double Y = 0;
};

// Results of the last intersection routine. A routine writes only the slots it
// reports; read them right after the call.
extern double IntersectX1;
extern double IntersectY1;
extern double IntersectX2;
extern double IntersectY2;
extern bool IntersectTangent;

// Direction of (DX, DY) in 0 .. 2pi; NoValue for a zero vector.
double VectorAngle(double DX, double DY);
// Distance of two points; 0 for any distance up to 0.001.
double PointDistance(double X1, double Y1, double X2, double Y2);
// Perpendicular distance of P from the line P1-P2, positive on the right of
// the direction P1 to P2; the distance P1-P when P1 and P2 coincide.
double SignedLineDistance(double PX, double PY, double X1, double Y1, double X2, double Y2);
// Distance between two parallel lines, NoDistance when they are not parallel.
double ParallelLineDistance(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                            double Y4);
// Clearance between two circles.
double CircleGap(double X1, double Y1, double R1, double X2, double Y2, double R2);
void MidPoint(double& MX, double& MY, double X1, double Y1, double X2, double Y2);
// Counter-clockwise rotation by Angle about (CX, CY).
void RotatePoint(double& X, double& Y, double CX, double CY, double Angle);
// Reflection about the line through (LX, LY) with direction Angle.
void MirrorPoint(double& X, double& Y, double LX, double LY, double Angle);
// Moves the line by Dist to the right of its direction.
void OffsetLine(double& X1, double& Y1, double& X2, double& Y2, double Dist);
// Moves the line by Dist toward the side on which P lies.
void OffsetLineTowardPoint(double& X1, double& Y1, double& X2, double& Y2, double Dist, double PX, double PY);
// Grows the radius by Dist when P lies outside the circle, else shrinks it.
void OffsetCircleTowardPoint(double& CX, double& CY, double& R, double Dist, double PX, double PY);
bool SameAngle(double A, double B);
// Turn direction at P2 (+1 left, -1 right, 0 collinear) and the interior angle.
int VertexAngle(double& Angle, double X1, double Y1, double X2, double Y2, double X3, double Y3);
// Fillet of radius R in the corner of segment A1-A2 and segment B1-B2: trims
// A2 and B1 to the tangent points and gives the arc's centre, the start angle
// at A's tangent point and the sweep (positive counter-clockwise).
bool FilletLines(TRealPoint& A1, TRealPoint& A2, TRealPoint& B1, TRealPoint& B2, double R, double& CX, double& CY,
                 double& StartAngle, double& Sweep);
// Code 0 found, 1 a radius <= 0, 2 concentric, 3 no intersection.
void CircleCircleIntersection(int& Code, double X1, double Y1, double R1, double X2, double Y2, double R2);
// The line through P1 and P2 against the circle. Code 0 found, 1 a radius <= 0,
// 2 the two points coincide, 3 no intersection.
void LineCircleIntersection(int& Code, double X1, double Y1, double X2, double Y2, double CX, double CY,
                            double R);
// Code 0 found, 1 a line's two points coincide, 4 parallel.
void LineLineIntersection(int& Code, double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                          double Y4);
// Bounding box of the counter-clockwise arc from StartAngle to EndAngle.
void ArcExtents(double& MinX, double& MinY, double& MaxX, double CX, double CY, double R, double StartAngle,
                double EndAngle, double& MaxY);

}  // namespace nv
