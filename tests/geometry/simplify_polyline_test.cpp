#include "geometry/simplify_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace nv {
namespace {

// The textbook recursive form, written apart from the routine under test:
// squared distance to the segment, first maximum wins, strict comparison.
void Reference(const std::vector<TGeoPoint>& p, size_t first, size_t last, double tol2, std::vector<bool>& keep) {
    if (first + 1 >= last) return;
    double maxD = 0;
    size_t index = first;
    const double vx = p[last].X - p[first].X, vy = p[last].Y - p[first].Y, vz = p[last].Z - p[first].Z;
    const double l2 = vx * vx + vy * vy + vz * vz;
    for (size_t k = first + 1; k < last; ++k) {
        double t = l2 == 0 ? 0
                           : ((p[k].X - p[first].X) * vx + (p[k].Y - p[first].Y) * vy + (p[k].Z - p[first].Z) * vz) / l2;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double dx = p[k].X - (p[first].X + t * vx), dy = p[k].Y - (p[first].Y + t * vy),
                     dz = p[k].Z - (p[first].Z + t * vz);
        const double d = dx * dx + dy * dy + dz * dz;
        if (d > maxD) {
            maxD = d;
            index = k;
        }
    }
    if (maxD > tol2) {
        keep[index] = true;
        Reference(p, first, index, tol2, keep);
        Reference(p, index, last, tol2, keep);
    }
}

std::vector<TGeoPoint> ReferenceSimplify(const std::vector<TGeoPoint>& p, double tol) {
    std::vector<bool> keep(p.size(), false);
    keep.front() = keep.back() = true;
    Reference(p, 0, p.size() - 1, tol * tol, keep);
    std::vector<TGeoPoint> out;
    for (size_t k = 0; k < p.size(); ++k)
        if (keep[k]) out.push_back(p[k]);
    return out;
}

TEST(SimplifyPolyline, MatchesTheReferenceOnRandomWalks) {
    std::mt19937 rng(42);
    std::normal_distribution<double> step(0, 1);
    for (int walk = 0; walk < 300; ++walk) {
        const size_t n = walk == 0 ? 10000 : 2 + rng() % 200;
        std::vector<TGeoPoint> pts(n);
        for (size_t k = 1; k < n; ++k) pts[k] = {pts[k - 1].X + step(rng), pts[k - 1].Y + step(rng), 0};
        const double tol = 0.1 + (rng() % 40) / 10.0;
        std::vector<TGeoPoint> ours;
        const int count = SimplifyPolyline(pts, ours, tol);
        const auto ref = ReferenceSimplify(pts, tol);
        ASSERT_EQ(static_cast<size_t>(count), ref.size()) << walk;
        for (size_t k = 0; k < ref.size(); ++k) {
            EXPECT_EQ(ours[k].X, ref[k].X);
            EXPECT_EQ(ours[k].Y, ref[k].Y);
        }
    }
}

TEST(SimplifyPolyline, EdgeCases) {
    std::vector<TGeoPoint> out(1, TGeoPoint{9, 9, 9});
    EXPECT_EQ(SimplifyPolyline({{1, 1, 1}}, out, 0.1), 0);
    EXPECT_EQ(out[0].X, 9);  // untouched
    EXPECT_EQ(SimplifyPolyline({{0, 0, 0}, {1, 1, 1}}, out, 0.1), 2);
    struct Case {
        const char* name;
        std::vector<TGeoPoint> pts;
        int kept;
    };
    const Case cases[] = {
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},
        {"exactly at the tolerance", {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}}, 2},
        {"just beyond", {{0, 0, 0}, {1, 0.5000001, 0}, {2, 0, 0}}, 3},
        {"off in Z only", {{0, 0, 0}, {1, 0, 0.6}, {2, 0, 0}}, 3},
        {"beyond the chord end", {{0, 0, 0}, {2.4, 0, 0}, {2, 0, 0}}, 2},
        {"beyond the chord end, farther", {{0, 0, 0}, {2.6, 0, 0}, {2, 0, 0}}, 3},
        {"closed loop", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(SimplifyPolyline(c.pts, out, 0.5), c.kept) << c.name;
    for (double tol : {0.0, -1.0, std::nan("")}) EXPECT_THROW(SimplifyPolyline({{0, 0, 0}, {1, 1, 1}}, out, tol), EGeometryError);
}

}  // namespace
}  // namespace nv
