#include "geometry/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "support/test_support.h"

namespace nv {
namespace {

constexpr double kPi = 3.14159265358979323846;

// De Casteljau's construction, independent of the Bernstein form.
TGeoPoint DeCasteljau(std::vector<TGeoPoint> p, double t) {
    for (size_t n = p.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) {
            p[i].X = (1 - t) * p[i].X + t * p[i + 1].X;
            p[i].Y = (1 - t) * p[i].Y + t * p[i + 1].Y;
        }
    return p[0];
}

TEST(BezierCurve, Cases) {
    std::vector<TGeoPoint> out;
    ASSERT_TRUE(BezierCurve({{0, 0}, {1, 2}, {2, 0}}, 3, out));
    const double expect[3][2] = {{0, 0}, {1, 1}, {2, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[static_cast<size_t>(i)].X, expect[i][0], 1e-12);
        EXPECT_NEAR(out[static_cast<size_t>(i)].Y, expect[i][1], 1e-12);
    }
    std::vector<TGeoPoint> one;
    ASSERT_TRUE(BezierCurve({{3, 4}, {1, 2}, {2, 0}}, 1, one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].X, 3);
    EXPECT_EQ(one[0].Y, 4);
    // Out of range: nothing happens.
    std::vector<TGeoPoint> untouched(2, TGeoPoint{7, 7, 7});
    EXPECT_FALSE(BezierCurve({{0, 0}, {1, 1}}, 5, untouched));
    EXPECT_FALSE(BezierCurve(std::vector<TGeoPoint>(126), 5, untouched));
    EXPECT_EQ(untouched[0].X, 7);
    EXPECT_THROW(BezierCurve({{0, 0}, {1, 2}, {2, 0}}, 2'000'000, out), EGeometryError);

    // Higher degrees against de Casteljau; Z of the output is left alone.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int n : {4, 7, 20, 60}) {
        std::vector<TGeoPoint> ctrl(static_cast<size_t>(n));
        for (auto& p : ctrl) p = {u(rng), u(rng), 0};
        std::vector<TGeoPoint> res(41, TGeoPoint{0, 0, 9});
        ASSERT_TRUE(BezierCurve(ctrl, 41, res));
        for (int i = 0; i <= 40; ++i) {
            const TGeoPoint ref = DeCasteljau(ctrl, i / 40.0);
            EXPECT_NEAR(res[static_cast<size_t>(i)].X, ref.X, 1e-9 * 100) << n << " " << i;
            EXPECT_NEAR(res[static_cast<size_t>(i)].Y, ref.Y, 1e-9 * 100) << n << " " << i;
            EXPECT_EQ(res[static_cast<size_t>(i)].Z, 9);
        }
    }
}

std::string Join(const std::vector<double>& v) {
    std::ostringstream s;
    s.precision(17);
    for (size_t i = 0; i < v.size(); ++i) s << (i ? "," : "") << v[i];
    return s.str();
}

std::vector<double> Parse(const std::string& text) {
    std::vector<double> v;
    std::istringstream s(text);
    double x;
    while (s >> x) v.push_back(x);
    return v;
}

TEST(SplineSample, AgreesWithNotAKnotSplineOfScipy) {
    const char* script = R"(
import sys
import numpy as np
from scipy.interpolate import CubicSpline
t = np.array([float(v) for v in sys.argv[1].split(',')])
y = np.array([float(v) for v in sys.argv[2].split(',')])
n = int(sys.argv[3])
step = float(sys.argv[4])
x = np.arange(n) * step
print(' '.join(repr(float(v)) for v in CubicSpline(t, y, bc_type='not-a-knot')(x)))
)";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> gap(0.05, 0.6), val(-3, 3);
    struct Case {
        size_t points;
        double length;  // parameters scaled to end here
    };
    for (const Case c : {Case{4, 1.0}, Case{5, 10.0}, Case{12, 1.7}, Case{40, 10.0}, Case{3, 1.0}}) {
        std::vector<double> t = {0}, y = {val(rng)};
        for (size_t k = 1; k < c.points; ++k) {
            t.push_back(t.back() + gap(rng));
            y.push_back(val(rng));
        }
        const double f = c.length / t.back();
        for (auto& v : t) v *= f;
        t.back() = c.length;
        const auto ours = SplineSample(y, t, 0.01);
        const size_t expected = c.length == 1.0 ? 101 : (c.length == 10.0 ? 250 : 171);
        EXPECT_EQ(ours.size(), expected);
        const double step = ours.size() == 250 ? c.length / 249 : c.length / static_cast<double>(ours.size() - 1);
        std::string out;
        ASSERT_EQ(test::RunPython(script, {Join(t), Join(y), std::to_string(ours.size()), Join({step})}, out), 0);
        const auto ref = Parse(out);
        ASSERT_EQ(ref.size(), ours.size());
        for (size_t j = 0; j < ours.size(); ++j) EXPECT_NEAR(ours[j], ref[j], 1e-5) << c.points << " " << j;
    }
}

TEST(SplineSample, RefusesBadInput) {
    EXPECT_THROW(SplineSample({1, 2, 3, 4}, {0, 1, 1, 2}, 0.01), EGeometryError);
    EXPECT_THROW(SplineSample({1, 2, 3, 4}, {0, 1, 2, 3}, 0), EGeometryError);
    EXPECT_THROW(SplineSample({1, 2, 3, 4}, {0, 1, 2, 3}, -1), EGeometryError);
    EXPECT_THROW(SplineSample({1}, {0}, 0.01), EGeometryError);
    // A coarse tolerance gives few samples.
    EXPECT_EQ(SplineSample({0, 1, 0, 1}, {0, 1, 2, 3}, 1.0).size(), 4u);
}

std::vector<double> CircleXs(double cx, double r, int n, double from, double to) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(cx + r * std::cos(from + (to - from) * k / (n - 1)));
    return v;
}
std::vector<double> CircleYs(double cy, double r, int n, double from, double to) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(cy + r * std::sin(from + (to - from) * k / (n - 1)));
    return v;
}

// Every fitted element stays within the tolerance of the input points it
// replaces: each input point lies near some element.
double WorstDistance(const std::vector<double>& xs, const std::vector<double>& ys,
                     const std::vector<ArcFitRecord>& recs) {
    double worst = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
        double best = 1e300;
        double px = xs[0], py = ys[0];
        for (const auto& r : recs) {
            double d;
            if (r.Kind == 4) {
                const double dx = r.X - px, dy = r.Y - py, l2 = dx * dx + dy * dy;
                double t = l2 > 0 ? ((xs[k] - px) * dx + (ys[k] - py) * dy) / l2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                d = std::hypot(xs[k] - (px + t * dx), ys[k] - (py + t * dy));
            } else {
                d = std::fabs(std::hypot(xs[k] - r.CX, ys[k] - r.CY) - r.Radius);
            }
            best = std::min(best, d);
            px = r.X;
            py = r.Y;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(ArcFit, Cases) {
    struct Case {
        const char* name;
        double cx, cy, r, from, to;
        int expectKind;  // the kind of the arc records
    };
    const Case cases[] = {
        {"left turn", 0, 0, 5, 0, kPi / 2, 6},
        {"right turn", 0, 0, 5, kPi / 2, 0, 5},
        {"far from the origin", 200, 0, 5, 0, kPi / 2, 6},
        {"far away in both", 1000, -1000, 20, kPi, 1.5 * kPi, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto xs = CircleXs(c.cx, c.r, 30, c.from, c.to);
        const auto ys = CircleYs(c.cy, c.r, 30, c.from, c.to);
        const auto recs = ArcFit(xs, ys, 0.01);
        ASSERT_FALSE(recs.empty());
        int arcs = 0;
        for (const auto& r : recs) {
            if (r.Kind == 4) continue;
            ++arcs;
            EXPECT_EQ(r.Kind, c.expectKind);
            EXPECT_NEAR(r.CX, c.cx, 1e-6);
            EXPECT_NEAR(r.CY, c.cy, 1e-6);
            EXPECT_NEAR(r.Radius, c.r, 1e-6);
        }
        EXPECT_GT(arcs, 0);
        EXPECT_NEAR(recs.back().X, xs.back(), 1e-12);
        EXPECT_NEAR(recs.back().Y, ys.back(), 1e-12);
        EXPECT_LT(WorstDistance(xs, ys, recs), 0.01 + 1e-9);
        // No two records end at the same point.
        for (size_t i = 1; i < recs.size(); ++i)
            EXPECT_FALSE(std::fabs(recs[i].X - recs[i - 1].X) < 5e-5 && std::fabs(recs[i].Y - recs[i - 1].Y) < 5e-5);
    }
    // A left quarter, a right quarter and a straight run: one record each.
    std::vector<double> sx, sy;
    for (int k = 0; k <= 20; ++k) {
        const double a = -kPi / 2 + kPi / 2 * k / 20;
        sx.push_back(5 * std::cos(a));
        sy.push_back(5 + 5 * std::sin(a));
    }
    for (int k = 1; k <= 20; ++k) {
        const double a = kPi - kPi / 2 * k / 20;
        sx.push_back(10 + 5 * std::cos(a));
        sy.push_back(5 + 5 * std::sin(a));
    }
    for (int k = 1; k <= 10; ++k) {
        sx.push_back(10 + k);
        sy.push_back(10);
    }
    const auto s = ArcFit(sx, sy, 0.01);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Kind, 4);  // the start point
    EXPECT_EQ(s[1].Kind, 6);
    EXPECT_NEAR(s[1].CY, 5, 1e-9);
    EXPECT_EQ(s[2].Kind, 5);
    EXPECT_NEAR(s[2].CX, 10, 1e-9);
    EXPECT_EQ(s[3].Kind, 4);
    EXPECT_EQ(s[3].X, 20);
    // Collinear points give lines only and reach the last point.
    const auto lines = ArcFit({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, 0.01);
    ASSERT_FALSE(lines.empty());
    for (const auto& r : lines) EXPECT_EQ(r.Kind, 4);
    EXPECT_EQ(lines.back().X, 5);
    // A polyline with a sharp corner keeps its corner point.
    const std::vector<double> zx = {0, 1, 2, 3, 3, 3, 3}, zy = {0, 0, 0, 0, 1, 2, 3};
    EXPECT_LT(WorstDistance(zx, zy, ArcFit(zx, zy, 0.01)), 0.01 + 1e-9);
    EXPECT_THROW(ArcFit({0, 1, 2}, {0, 1, 2}, 0), EGeometryError);
    EXPECT_THROW(ArcFit({0, 1, 2}, {0, 1}, 0.01), EGeometryError);
}

TEST(ArcFit, RecordFile) {
    std::vector<ArcFitRecord> recs(2);
    recs[0] = {4, 1.5, -2, 9, 9, 9};  // a line keeps zero radius and centre
    recs[1] = {6, 3, 4, 5, 0, 0.25};
    const std::string bytes = ArcFitRecordBytes(recs);
    ASSERT_EQ(bytes.size(), 96u);
    int16_t kind;
    std::memcpy(&kind, bytes.data(), 2);
    EXPECT_EQ(kind, 4);
    double v[5];
    std::memcpy(v, bytes.data() + 8, 40);
    EXPECT_EQ(v[0], 1.5);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 0);
    std::memcpy(&kind, bytes.data() + 48, 2);
    EXPECT_EQ(kind, 6);
    std::memcpy(v, bytes.data() + 56, 40);
    EXPECT_EQ(v[2], 5);
    EXPECT_EQ(v[4], 0.25);
    EXPECT_EQ(bytes.substr(2, 6), std::string(6, '\0'));
    test::TempDir dir;
    WriteArcFitFile(dir.File("WGARCFIT.TMP"), recs);
    EXPECT_EQ(test::ReadFile(dir.File("WGARCFIT.TMP")), bytes);
    EXPECT_THROW(WriteArcFitFile(dir.File("missing/WGARCFIT.TMP"), recs), platform::EInOutError);
}

}  // namespace
}  // namespace nv
