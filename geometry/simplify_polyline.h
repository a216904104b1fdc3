#pragma once
// Polyline thinning by the Douglas-Peucker method.
#include <vector>

#include "geometry/geometry_error.h"
#include "shell/maths/geo_point.h"

namespace nv {

// Douglas-Peucker thinning: keeps the first and last points and every point
// farther than the tolerance from the chord of its stretch. Returns the count
// written to out (which is resized to it). A tolerance that is not a positive
// number raises EGeometryError.
int SimplifyPolyline(const std::vector<TGeoPoint>& points, std::vector<TGeoPoint>& out, double tolerance);

}  // namespace nv
