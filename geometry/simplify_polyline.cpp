#include "geometry/simplify_polyline.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace nv {

int SimplifyPolyline(const std::vector<TGeoPoint>& points, std::vector<TGeoPoint>& out, double tolerance) {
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
        const TGeoPoint& a = points[i];
        const TGeoPoint& b = points[j];
        const TGeoPoint v = b - a;
        const double l2 = LengthSquared(v);
        double best = 0;
        size_t m = i;
        for (size_t k = i + 1; k < j; ++k) {
            const TGeoPoint w = points[k] - a;
            const double t = Dot(w, v);
            TGeoPoint q;
            if (t <= 0) q = a;
            else if (t > l2) q = b;
            else {
                const double f = t / l2;
                q = a + f * v;
            }
            const double d = DistanceSquared(points[k], q);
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
