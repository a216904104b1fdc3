// Times the contour offset of a 100,000-element contour beside Clipper's
// offset of the same outline, and the simplification of a 1,000,000-point
// polyline. Prints the figures and the ratio.
#include <chrono>
#include <clipper.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "geometry/simplify_polyline.h"
#include "geometry/tg_boundary.h"
#include "geometry/toolpath_optimize.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A star of fine spikes .01 deep round a circle, counter-clockwise: every
// vertex is a sharp outside or inside corner. Round a circle of radius 100
// the spikes narrow as they grow in number: their tips are wider than a
// right angle up to 50,000 elements and sharper from 100,000 on, so that
// between the two the offset turns from mitred tips to tips rounded by an
// arc each.
std::vector<std::pair<double, double>> Star(int spikes, double radius = 100) {
    std::vector<std::pair<double, double>> p;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double a = pi * k / spikes, r = k % 2 ? radius - 0.01 : radius;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// A circle of n chords, counter-clockwise: smooth, no corners to speak of.
std::vector<std::pair<double, double>> Circle(int n) {
    std::vector<std::pair<double, double>> p;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < n; ++k) p.emplace_back(100 * std::cos(2 * pi * k / n), 100 * std::sin(2 * pi * k / n));
    return p;
}

// A comb: n/4 narrow teeth along a base 200 long, so that most of the
// outline is long parallel edges close together and the pieces crowd a thin
// band. The teeth narrow as they grow in number (below the tool's width
// from 20,000 elements on); with `width` they keep it and the comb grows.
std::vector<std::pair<double, double>> Comb(int n, double width = 0) {
    std::vector<std::pair<double, double>> p;
    const int teeth = std::max(1, n / 4);
    const double w = width > 0 ? width : 200.0 / teeth;
    p.emplace_back(0, -5);
    p.emplace_back(width > 0 ? w * teeth : 200.0, -5);
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = k * w;
        p.emplace_back(x + w, 0);
        p.emplace_back(x + 0.75 * w, 10);
        p.emplace_back(x + 0.5 * w, 10);
        p.emplace_back(x + 0.25 * w, 0);
    }
    p.emplace_back(0, 0);
    return p;
}

// Waves round a circle: r = 100 +- 5, 40 waves, in n lines. Offset outward
// by .5 its valleys are inside corners whose loops must all be cut off.
std::vector<std::pair<double, double>> Waves(int n) {
    std::vector<std::pair<double, double>> p;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * pi * k / n, r = 100 + 5 * std::sin(40 * t);
        p.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    return p;
}

constexpr unsigned kClipperSeconds = 30;

struct Timing {
    double Ours = 0, Clipper = 0;
    int Out = 0;
    size_t Pieces = 0;
};

// The fastest of a side's runs: seven when a run is short (under half a
// second). Another process on the machine only ever adds to a run's time,
// so the fastest run is the one that says what the offset costs, and a
// busy machine's hiccups make neither the ratio nor the growth.
constexpr int kRuns = 7;

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

Timing OffsetBoth(const std::vector<std::pair<double, double>>& pts, double d, bool clipper) {
    Timing t;
    std::vector<double> ours;
    for (int run = 0; run < kRuns && (run == 0 || ours.front() < 0.5); ++run) {
        nv::Tgboundary b;
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto& a = pts[i];
            const auto& c = pts[(i + 1) % pts.size()];
            nv::tgEntity e;
            e.SetLine(a.first, a.second, 0, c.first, c.second, 0);
            b.Add(e);
        }
        const auto t0 = Clock::now();
        b.OffsetContour(-1, d);
        ours.push_back(Seconds(t0, Clock::now()));
        t.Out = b.Count();
        t.Pieces = b.OffsetPieces().size();
    }
    t.Ours = Fastest(ours);
    if (!clipper) return t;

    // Clipper runs in a child with a time limit: on some shapes it takes
    // minutes, and the bench should still finish.
    int fds[2];
    if (pipe(fds) != 0) return t;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        alarm(kClipperSeconds);
        const double scale = 1e6;
        ClipperLib::Path path;
        for (const auto& [x, y] : pts)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(x * scale)),
                              static_cast<ClipperLib::cInt>(std::llround(y * scale)));
        std::vector<double> theirs;
        for (int run = 0; run < kRuns && (run == 0 || theirs.front() < 0.5); ++run) {
            const auto t2 = Clock::now();
            ClipperLib::ClipperOffset co(2.0, 1e-5 * scale);  // round corners within 1e-5
            co.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            co.Execute(out, d * scale);
            theirs.push_back(Seconds(t2, Clock::now()));
        }
        const double s = Fastest(theirs);
        (void)!write(fds[1], &s, sizeof s);
        _exit(0);
    }
    close(fds[1]);
    double s = -1;
    if (read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    t.Clipper = s;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // With arguments, only the parts named ("offset", "optimise", "chain", "simplify").
    auto part = [&](const char* name) {
        if (argc < 2) return true;
        for (int k = 1; k < argc; ++k)
            if (std::strcmp(argv[k], name) == 0) return true;
        return false;
    };
    // Each shape at growing sizes: the growth exponent between neighbouring
    // sizes shows whether the offset stays near n log n (about 1.1) or turns
    // quadratic, and the ratio whether it keeps ahead of Clipper.
    //
    // The star and the comb change with their size: the star's tips turn
    // sharp (between 50,000 and 100,000 elements the offset's tips go from
    // mitred to rounded, and its raw path from one curve an element to one
    // and a half), the comb's teeth narrow below the tool (between 10,000
    // and 20,000 its valleys close). Across such a step the offset does
    // other work, and the step's growth says nothing of how it scales; the
    // shapes marked "same" keep their detail at every size and grow instead
    // (their time only, for the growth).
    struct Shape {
        const char* Name;
        std::vector<std::pair<double, double>> (*Make)(int);
        double Distance;
        bool Clipper;
    };
    const Shape shapes[] = {
        {"star", [](int n) { return Star(n / 2); }, 0.002, true},
        {"star, valleys closed", [](int n) { return Star(n / 2); }, 0.02, true},
        {"circle", Circle, 0.5, true},
        {"comb", [](int n) { return Comb(n); }, 0.01, true},
        {"waves", Waves, 0.5, true},
        // Each spike as wide as at 50,000 elements round the circle of 100
        // (tips mitred), or as at 100,000 (tips rounded, valleys closed).
        {"star, same wide tips", [](int n) { return Star(n / 2, 100.0 * n / 50'000); }, 0.002, false},
        {"star, same sharp tips", [](int n) { return Star(n / 2, 100.0 * n / 100'000); }, 0.02, false},
        // Teeth as wide as at 100,000 elements on a base of 200: the tool
        // spans a tooth and a quarter.
        {"comb, same teeth", [](int n) { return Comb(n, 0.008); }, 0.01, false},
    };
    for (const auto& shape : shapes) {
        if (!part("offset")) break;
        double lastN = 0, lastT = 0;
        for (int n : {10'000, 20'000, 50'000, 100'000, 200'000}) {
            const auto pts = shape.Make(n);
            const Timing t = OffsetBoth(pts, shape.Distance, shape.Clipper);
            std::printf("offset %-22s %7zu elements by %.3f: %.3f s (%d out, %zu pieces)", shape.Name, pts.size(),
                        shape.Distance, t.Ours, t.Out, t.Pieces);
            if (shape.Clipper && t.Clipper < 0)
                std::printf("; Clipper over %u s; ratio below %.4f", kClipperSeconds, t.Ours / kClipperSeconds);
            else if (shape.Clipper)
                std::printf("; Clipper %.3f s; ratio %.2f", t.Clipper, t.Ours / t.Clipper);
            if (lastN > 0 && lastT > 0 && t.Ours > 0)
                std::printf("; growth n^%.2f", std::log(t.Ours / lastT) / std::log(pts.size() / lastN));
            std::printf("\n");
            lastN = static_cast<double>(pts.size());
            lastT = t.Ours;
        }
    }
    if (part("optimise")) {
        // Tool-path optimisation of a linearised drawing: a grid of wavy
        // rings as short chords, shuffled and half reversed, with the default
        // options (duplicates, merging, chaining).
        double lastN = 0, lastT = 0;
        for (int n : {10'000, 20'000, 50'000, 100'000}) {
            std::vector<nv::tgEntity> work;
            const int rings = 16, per = n / rings;
            const double pi = 3.14159265358979323846;
            for (int r = 0; r < rings; ++r) {
                const double cx = 3.0 * (r % 4), cy = 3.0 * (r / 4);
                auto at = [&](int k, double& x, double& y) {
                    const double a = 2 * pi * k / per, rad = 1 + 0.05 * std::sin(7 * a);
                    x = cx + rad * std::cos(a);
                    y = cy + rad * std::sin(a);
                };
                for (int k = 0; k < per; ++k) {
                    double x0, y0, x1, y1;
                    at(k, x0, y0);
                    at(k + 1, x1, y1);
                    nv::tgEntity e;
                    e.SetLine(x0, y0, 0, x1, y1, 0);
                    work.push_back(e);
                }
            }
            std::mt19937 shuffle(11);
            std::shuffle(work.begin(), work.end(), shuffle);
            for (size_t k = 0; k < work.size(); k += 2) work[k].SwapEnds();
            const size_t count = work.size();
            const auto t0 = Clock::now();
            const auto result = nv::OptimizeToolPath(std::move(work), 0, 0, nv::TToolPathOptimizeOptions{});
            const double t = Seconds(t0, Clock::now());
            std::printf("optimise %7zu short lines: %.3f s (%zu out)", count, t, result.Entities.size());
            if (lastN > 0 && lastT > 0 && t > 0)
                std::printf("; growth n^%.2f", std::log(t / lastT) / std::log(count / lastN));
            std::printf("\n");
            lastN = static_cast<double>(count);
            lastT = t;
        }
    }

    const auto pts = Star(50000);

    if (part("chain")) {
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

    if (!part("simplify")) return 0;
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
