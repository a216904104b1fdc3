#include "geometry/simplify_polyline.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace nv {

namespace {

Point3 VecSub(const Point3& a, const Point3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
double VecDot(const Point3& a, const Point3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double VecLengthSq(const Point3& a) { return VecDot(a, a); }
double PointDistSq(const Point3& a, const Point3& b) { return VecLengthSq(VecSub(a, b)); }

}  // namespace

int SimplifyPolyline(const std::vector<Point3>& points, std::vector<Point3>& out, double tolerance) {
    if (!std::isfinite(tolerance) || !(tolerance > 0))
        throw EGeometryError("Simplification tolerance must be a positive number");
    const size_t n = points.size();
    if (n <= 1) return 0;
    const double tol2 = tolerance * tolerance;
    std::vector<uint8_t> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    // The stretches still to look at, worked off in the order the recursive
    // form visits them (left stretch before right) without its stack depth.
    std::vector<std::pair<size_t, size_t>> todo;
    todo.emplace_back(0, n - 1);
    while (!todo.empty()) {
        const auto [i, j] = todo.back();
        todo.pop_back();
        if (i + 1 >= j) continue;
        const Point3& a = points[i];
        const Point3& b = points[j];
        const Point3 v = VecSub(b, a);
        const double l2 = VecLengthSq(v);
        double best = 0;
        size_t m = i;
        for (size_t k = i + 1; k < j; ++k) {
            const Point3 w = VecSub(points[k], a);
            const double t = VecDot(w, v);
            Point3 q;
            if (t <= 0) q = a;
            else if (t > l2) q = b;
            else {
                const double f = t / l2;
                q = {a.X + f * v.X, a.Y + f * v.Y, a.Z + f * v.Z};
            }
            const double d = PointDistSq(points[k], q);
            if (d > best) {
                best = d;
                m = k;
            }
        }
        if (best > tol2) {
            keep[m] = 1;
            todo.emplace_back(m, j);
            todo.emplace_back(i, m);
        }
    }
    out.clear();
    for (size_t k = 0; k < n; ++k)
        if (keep[k]) out.push_back(points[k]);
    return static_cast<int>(out.size());
}

}  // namespace nv
