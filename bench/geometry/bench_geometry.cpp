// Times the contour offset of a 100,000-element contour beside Clipper's
// offset of the same outline, and the simplification of a 1,000,000-point
// polyline. Prints the figures and the ratio.
#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/simplify_polyline.h"
#include "geometry/tg_boundary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A base with teeth along its top, counter-clockwise.
std::vector<std::pair<double, double>> Comb(int teeth) {
    std::vector<std::pair<double, double>> p = {{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = 2.0 * k;
        p.emplace_back(x + 2, 2);
        p.emplace_back(x + 1, 2);
        p.emplace_back(x + 1, 4);
        p.emplace_back(x, 4);
    }
    p.emplace_back(0, 2);
    return p;
}

}  // namespace

int main() {
    const auto pts = Comb(25000);
    const double distances[] = {0.3, 0.7};  // 0.7 closes every gap: loops to cut out
    for (double d : distances) {
        nv::Tgboundary b;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& c = pts[(i + 1) % pts.size()];
            nv::tgEntity e;
            e.SetLine(a.first, a.second, 0, c.first, c.second, 0);
            b.Add(e);
        }
        const int elements = b.Count();
        const auto t0 = Clock::now();
        b.OffsetContour(-1, d);
        const auto t1 = Clock::now();

        const double scale = 1e6;
        ClipperLib::Path path;
        for (const auto& [x, y] : pts)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                              static_cast<ClipperLib::cInt>(std::llround(y * scale)));
        const auto t2 = Clock::now();
        ClipperLib::ClipperOffset co(2.0, 1e-3 * scale);  // round corners within 1e-3
        co.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        co.Execute(out, d * scale);
        const auto t3 = Clock::now();
        size_t clipperPoints = 0;
        for (const auto& p : out) clipperPoints += p.size();
        const double ours = Seconds(t0, t1), theirs = Seconds(t2, t3);
        std::printf("offset %d elements by %.1f: %.3f s (%d elements out); Clipper: %.3f s (%zu points); ratio %.2f\n",
                    elements, d, ours, b.Count(), theirs, clipperPoints, ours / theirs);
    }

    std::mt19937 rng(1);
    std::normal_distribution<double> step(0, 1);
    std::vector<nv::Point3> walk(1'000'000);
    for (size_t k = 1; k < walk.size(); ++k)
        walk[k] = {walk[k - 1].X + step(rng), walk[k - 1].Y + step(rng), walk[k - 1].Z + step(rng)};
    std::vector<nv::Point3> kept;
    const auto t4 = Clock::now();
    const int n = nv::SimplifyPolyline(walk, kept, 2.0);
    const auto t5 = Clock::now();
    std::printf("simplify %zu points at tolerance 2: %.3f s (%d kept)\n", walk.size(), Seconds(t4, t5), n);
    return 0;
}
