// Times the contour offset of a 100,000-element contour beside Clipper's
// offset of the same outline, and the simplification of a 1,000,000-point
// polyline. Prints the figures and the ratio.
#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <random>
#include <vector>

#include "geometry/simplify_polyline.h"
#include "geometry/tg_boundary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A star of fine spikes round a circle, counter-clockwise: every vertex is a
// sharp outside or inside corner.
std::vector<std::pair<double, double>> Star(int spikes) {
    std::vector<std::pair<double, double>> p;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double a = pi * k / spikes, r = k % 2 ? 99.99 : 100.0;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const auto pts = Star(50000);
    const double distances[] = {0.002, 0.02};  // 0.02 closes every valley: loops to cut out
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
        ClipperLib::ClipperOffset co(2.0, 1e-5 * scale);  // round corners within 1e-5
        co.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        co.Execute(out, d * scale);
        const auto t3 = Clock::now();
        size_t clipperPoints = 0;
        for (const auto& p : out) clipperPoints += p.size();
        const double ours = Seconds(t0, t1), theirs = Seconds(t2, t3);
        std::printf("offset %d elements by %.3f: %.3f s (%d elements out); Clipper: %.3f s (%zu points); ratio %.2f\n",
                    elements, d, ours, b.Count(), theirs, clipperPoints, ours / theirs);
    }

    {
        // Chaining the star's elements from a shuffled, half reversed list.
        std::mt19937 shuffle(7);
        std::vector<nv::tgEntity> items;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& c = pts[(i + 1) % pts.size()];
            nv::tgEntity e;
            e.SetLine(a.first, a.second, 0, c.first, c.second, 0);
            if (shuffle() % 2) e.SwapEnds();
            items.push_back(e);
        }
        std::shuffle(items.begin(), items.end(), shuffle);
        nv::Tgboundary b;
        for (const auto& e : items) b.Add(e);
        const auto t0 = Clock::now();
        b.Chain(100, 0);
        const auto t1 = Clock::now();
        std::printf("chain %d shuffled elements: %.3f s (%d chain)\n", b.Count(), Seconds(t0, t1), b.ChainCount());
    }

    std::mt19937 rng(1);
    std::normal_distribution<double> step(0, 1);
    std::vector<nv::TGeoPoint> walk(1'000'000);
    for (size_t k = 1; k < walk.size(); ++k)
        walk[k] = {walk[k - 1].X + step(rng), walk[k - 1].Y + step(rng), walk[k - 1].Z + step(rng)};
    std::vector<nv::TGeoPoint> kept;
    const auto t4 = Clock::now();
    const int n = nv::SimplifyPolyline(walk, kept, 2.0);
    const auto t5 = Clock::now();
    std::printf("simplify %zu points at tolerance 2: %.3f s (%d kept)\n", walk.size(), Seconds(t4, t5), n);
    return 0;
}
