#pragma once
// Point lists into curves: Bezier evaluation, not-a-knot spline sampling and
// the fit of a polyline by lines and arcs. Everything works in double
// precision on vectors; limits are explicit and refused with EGeometryError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry_error.h"
#include "shell/maths/geo_point.h"

namespace nv {

constexpr double CurveEpsilon = 5e-5;

double Factorial(int n);
std::vector<double> BinomialRow(int n);
double SafeReciprocal(double x);
int CurveSign(double x);

// The most samples a curve routine hands out.
constexpr size_t kMaxCurveSamples = 1'000'000;

// Evaluates the Bezier curve of the control points at m equally spaced
// parameters into out (resized to m when smaller; Z of out is left alone).
// Does nothing and answers false for fewer than 3 or more than 125 control
// points; m above kMaxCurveSamples raises EGeometryError.
bool BezierCurve(const std::vector<TGeoPoint>& control, int m, std::vector<TGeoPoint>& out);

// Samples the not-a-knot cubic spline through (t[k], y[k]) at equal steps of
// about `tolerance` from 0 to t.back(), at most 250 samples. Parameters must
// start at 0 and increase; the tolerance must be a positive number.
std::vector<double> SplineSample(const std::vector<double>& y, const std::vector<double>& t,
                                 double tolerance = 0.01);

// One element of an arc fit: kind 4 line, 5 clockwise arc, 6 counter-clockwise
// arc, ending at (X, Y); arcs have their radius and centre.
struct ArcFitRecord {
    int16_t Kind = 4;
    double X = 0, Y = 0, Radius = 0, CX = 0, CY = 0;
};

// Fits lines and arcs within the radial tolerance to the points; the first
// element starts at the first point.
std::vector<ArcFitRecord> ArcFit(const std::vector<double>& xs, const std::vector<double>& ys,
                                 double tolerance = 0.01);

// The records as the 48-byte little-endian file format, and written to a file
// whole (never half-written).
std::string ArcFitRecordBytes(const std::vector<ArcFitRecord>& records);
void WriteArcFitFile(const std::string& path, const std::vector<ArcFitRecord>& records);

}  // namespace nv
