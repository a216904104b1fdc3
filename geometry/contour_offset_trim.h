#pragma once
// The last stage of a contour offset: the raw offset path (every element moved
// sideways and joined to its neighbours) crosses itself wherever the tool does
// not fit, and the parts of it that come closer to the outline than the tool
// radius would cut the part. They are cut away at the crossings, and what is
// left is linked into the pieces of the cutter path: one closed piece per
// pocket the offset splits the contour into, none where nothing fits.
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/tg_entity.h"

namespace nv::offset {

// The length of (x, y): a square root costs a fraction of hypot, whose care
// matters only near the ends of the number range (or at zero).
inline double Norm(double x, double y) {
    const double s = x * x + y * y;
    return s < 1e300 && s > 1e-300 ? std::sqrt(s) : s == 0 ? 0.0 : std::hypot(x, y);
}

// One element of the raw offset path. A line runs from (x0, y0) to (x1, y1);
// an arc about (cx, cy) with radius r starts at angle `start` and sweeps
// `sweep` radians (counter-clockwise when positive).
struct Curve {
    bool arc = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double cx = 0, cy = 0, r = 0, start = 0, sweep = 0;
    // The outline elements (their indices) this curve is the offset of: a
    // moved element names itself twice, a corner arc the two it joins. It
    // lies exactly the distance from them, so only the others can trim it.
    size_t ofFirst = SIZE_MAX, ofSecond = SIZE_MAX;

    static Curve Line(double x0, double y0, double x1, double y1);
    static Curve Arc(double cx, double cy, double r, double start, double sweep);
    void PointAt(double t, double& x, double& y) const;
    // Direction of travel at t.
    void TangentAt(double t, double& dx, double& dy) const;
    double Length() const;
};

// The side of the offset along one outline element near a vertex: the signed
// distance from the element's line or circle, positive on the offset side.
// A line is a point on it and its unit normal to the offset side (the
// normal the wedge keeps for that element), an arc its centre and radius.
struct Side {
    double x = 0, y = 0;  // a line: a point on it; an arc: its centre
    double r = 0;         // an arc: its radius
    bool arc = false;
    bool outward = false;  // an arc offset away from its centre
    double SignedDistance(double px, double py, double nx, double ny) const;
};

// A sharp outside corner of the offset path: the neighbours' offsets were
// extended to meet instead of rounding the corner about its vertex V. The
// space between the corner and the vertex is outside the path although it is
// not within the tool radius of the outline. A circle of them has one at
// every vertex, so it is kept small.
struct Wedge {
    double vx = 0, vy = 0;
    double n1x = 0, n1y = 0, n2x = 0, n2y = 0;  // unit normals of the two elements at V, to the offset side
    Side s1, s2;
    double reach = 0;  // how far the corner lies from V
    size_t before = SIZE_MAX;  // the outline element (its index) that ends at V
};

// Cuts the raw path at its crossings, keeps the parts at least `distance`
// from every element of `outline` (and outside every wedge) and links them
// into pieces. `regionLeft` tells on which side of the path the space the
// cutter may reach lies. Each closed piece starts at the part that came
// first on the raw path; pieces come in the order of their first parts.
std::vector<std::vector<tgEntity>> TrimOffsetPath(std::vector<Curve> path, bool closed,
                                                  const std::vector<tgEntity>& outline, double distance,
                                                  bool regionLeft, const std::vector<Wedge>& wedges);

}  // namespace nv::offset
