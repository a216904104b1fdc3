#pragma once
// Polyline thinning by the Douglas-Peucker method.
#include <vector>

#include "geometry/geometry_error.h"

namespace nv {

struct Point3 {
    double X = 0, Y = 0, Z = 0;
};

// Douglas-Peucker thinning: keeps the first and last points and every point
// farther than the tolerance from the chord of its stretch. Returns the count
// written to out (which is resized to it). A tolerance that is not a positive
// number raises EGeometryError.
int SimplifyPolyline(const std::vector<Point3>& points, std::vector<Point3>& out, double tolerance);

}  // namespace nv
