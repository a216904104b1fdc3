// The tool-path optimisation: each step's rules on small drawings, the
// indexed steps against a plain pairwise scan of the same rules on random
// drawings, and the result's coverage of its input checked by a separate
// script.
#include "geometry/toolpath_optimize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "entity_builders.h"
#include "geometry/geometry_error.h"
#include "geometry/tg_intersection.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using test::Arc;
using test::Line;

void Ends(const tgEntity& e, double& sx, double& sy, double& ex, double& ey) {
    double z;
    e.StartpointXYZ(sx, sy, z);
    e.EndpointXYZ(ex, ey, z);
}

// Every element starts where the one before ends.
void ExpectJoined(const std::vector<tgEntity>& path, double tol) {
    for (size_t k = 1; k < path.size(); ++k) {
        double a, b, c, d, e, f, g, h;
        Ends(path[k - 1], a, b, c, d);
        Ends(path[k], e, f, g, h);
        EXPECT_LE(std::hypot(c - e, d - f), tol) << "gap before element " << k;
    }
}

TToolPathOptimizeOptions Plain() {
    TToolPathOptimizeOptions o;
    o.DeleteDuplicates = o.MergeSimilar = false;
    return o;
}

TEST(ToolPathOptimize, DuplicatesAndBadEntitiesGo) {
    std::vector<tgEntity> work = {Line(0, 0, 0, 0),  // the first entity is checked too
                                  Line(0, 0, 1, 0), Line(1, 0, 0, 0), Line(1, 0, 1, 1), Line(2, 2, 2, 2),
                                  Arc(5, 5, 1, 0, 1), Arc(5, 5, 1, 1, 0, false), Line(1, 0, 1, 1.00001)};
    ASSERT_TRUE(toolpath::RemoveDuplicates(work, nullptr));
    ASSERT_EQ(work.size(), 3u);
    EXPECT_TRUE(work[0].SameAs(Line(0, 0, 1, 0)));
    EXPECT_TRUE(work[1].SameAs(Line(1, 0, 1, 1)));
    EXPECT_TRUE(work[2].IsArc());
}

TEST(ToolPathOptimize, CollinearTouchingLinesMerge) {
    std::vector<tgEntity> work = {Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(0, 1, 1, 1), Line(2, 0, 3, 0)};
    ASSERT_TRUE(toolpath::MergeSimilar(work, nullptr));
    ASSERT_EQ(work.size(), 2u);
    double sx, sy, ex, ey;
    Ends(work[0], sx, sy, ex, ey);
    EXPECT_DOUBLE_EQ(std::fabs(ex - sx), 3);
}

TEST(ToolPathOptimize, SquareInMixedOrderChainsFromTheClick) {
    std::vector<tgEntity> work = {Line(2, 2, 2, 0), Line(0, 2, 2, 2), Line(0, 0, 2, 0), Line(0, 0, 0, 2)};
    toolpath::ChainEndpoints(work, 0.1, -0.1, Plain(), nullptr);
    ASSERT_EQ(work.size(), 4u);
    double sx, sy, ex, ey;
    Ends(work[0], sx, sy, ex, ey);
    EXPECT_EQ(sx, 0);  // the bottom line is nearest the click and starts at its nearer end
    EXPECT_EQ(sy, 0);
    EXPECT_EQ(ex, 2);
    ExpectJoined(work, 0);
    Ends(work[3], sx, sy, ex, ey);
    EXPECT_EQ(ex, 0);
    EXPECT_EQ(ey, 0);
}

TEST(ToolPathOptimize, ForcedMatchMovesTheLinkedStartOntoThePreviousEnd) {
    for (bool force : {true, false}) {
        SCOPED_TRACE(force);
        auto o = Plain();
        o.ForceEndPointMatch = force;
        std::vector<tgEntity> work = {Line(0, 0, 1, 0), Line(2, 0, 1.0005, 0)};
        toolpath::ChainEndpoints(work, 0, 0, o, nullptr);
        double sx, sy, ex, ey;
        Ends(work[1], sx, sy, ex, ey);
        EXPECT_EQ(sx, force ? 1.0 : 1.0005);
        EXPECT_EQ(ex, 2);
    }
}

TEST(ToolPathOptimize, ArcsLinkedByTheirEndRunBackwards) {
    // A quarter arc from (1, 0) to (0, 1), reached at (0, 1).
    std::vector<tgEntity> work = {Line(0, 2, 0, 1), Arc(0, 0, 1, 0, test::kPi / 2)};
    toolpath::ChainEndpoints(work, 0, 2, Plain(), nullptr);
    ASSERT_TRUE(work[1].IsArc());
    EXPECT_FALSE(work[1].CCW());
    double sx, sy, ex, ey;
    Ends(work[1], sx, sy, ex, ey);
    EXPECT_NEAR(sx, 0, 1e-12);
    EXPECT_NEAR(sy, 1, 1e-12);
    EXPECT_NEAR(ex, 1, 1e-12);
    EXPECT_NEAR(ey, 0, 1e-12);
}

TEST(ToolPathOptimize, EndsAtDistanceZeroChainEvenWithoutATolerance) {
    auto o = Plain();
    o.LinkTolerance = 0;
    std::vector<tgEntity> work = {Line(1, 1, 1, 0), Line(0, 0, 1, 0), Line(5, 5, 6, 6)};
    toolpath::ChainEndpoints(work, 0, 0, o, nullptr);
    double sx, sy, ex, ey;
    Ends(work[1], sx, sy, ex, ey);
    EXPECT_EQ(sx, 1);  // the line touching the first one's end comes next, not the far one
    EXPECT_EQ(sy, 0);
    ExpectJoined({work[0], work[1]}, 0);
}

TEST(ToolPathOptimize, BridgesJoinSeparateSquaresUnlessTheyCrossOne) {
    auto square = [](double x, double y) {
        return std::vector<tgEntity>{Line(x, y, x + 1, y), Line(x + 1, y, x + 1, y + 1), Line(x + 1, y + 1, x, y + 1),
                                     Line(x, y + 1, x, y)};
    };
    auto o = Plain();
    o.BridgeGaps = true;
    std::vector<tgEntity> work = square(0, 0);
    for (const auto& e : square(3, 0)) work.push_back(e);
    toolpath::ChainEndpoints(work, 0, 0, o, nullptr);
    ASSERT_EQ(work.size(), 9u);
    ExpectJoined(work, 0);

    // A long wall between the squares: the bridge across it is left out,
    // the jump stays for the tool path to lift over.
    const tgEntity wall = Line(2, -10, 2, 10);
    work = square(0, 0);
    work.push_back(wall);
    for (const auto& e : square(3, 0)) work.push_back(e);
    toolpath::ChainEndpoints(work, 0, 0, o, nullptr);
    EXPECT_EQ(work.size(), 10u);  // one bridge: from the second square to the wall
    size_t jumps = 0;
    for (size_t k = 1; k < work.size(); ++k) {
        double a, b, c, d, e, f, g, h;
        Ends(work[k - 1], a, b, c, d);
        Ends(work[k], e, f, g, h);
        if (std::hypot(c - e, d - f) > 1e-9) ++jumps;
    }
    EXPECT_EQ(jumps, 1u);
    for (const auto& e : work) {
        tgIntersection x;
        if (e.IsLine() && !e.SameAs(wall) && x.IntersectBounded(e, wall) && x.Count == 1 &&
            std::fabs(std::fabs(x.Y1) - 10) > 1e-9)
            ADD_FAILURE() << "a bridge crosses the wall at y " << x.Y1;
    }
}

TEST(ToolPathOptimize, ShortRunsBecomeACurve) {
    // Fifty chained lines of 0.004 and one of 1: 51 points, total 0.2,
    // twenty curve points, nineteen lines; the long line stays.
    std::vector<tgEntity> work;
    for (int k = 0; k < 50; ++k) work.push_back(Line(0.004 * k, 0, 0.004 * (k + 1), 0));
    work.push_back(Line(0.2, 0, 1.2, 0));
    TToolPathOptimizeOptions o = Plain();
    o.BezierFit = true;
    ASSERT_TRUE(toolpath::FitCurves(work, o, nullptr));
    ASSERT_EQ(work.size(), 20u);
    EXPECT_NEAR(work.back().Length(), 1, 1e-12);
    ExpectJoined(work, 1e-12);

    struct Case {
        int lines;
        double length;
        size_t after;
    };
    const Case cases[] = {
        {3, 0.004, 2},  // four points: refitted into round(0.012 / 0.01) = 1 ... too short for a curve: one line
        {2, 0.004, 3},  // three points: left as it was
        {4, 0.001, 2},  // a run too short for a curve is the line joining its ends, never a gap
        {10, 0.004, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        work.clear();
        for (int k = 0; k < c.lines; ++k) work.push_back(Line(c.length * k, 0, c.length * (k + 1), 0));
        work.push_back(Line(c.length * c.lines, 0, 1, 0));
        ASSERT_TRUE(toolpath::FitCurves(work, o, nullptr));
        EXPECT_EQ(work.size(), c.after);
        ExpectJoined(work, 1e-12);
        double sx, sy, ex, ey;
        Ends(work.front(), sx, sy, ex, ey);
        EXPECT_EQ(sx, 0);
    }
}

TEST(ToolPathOptimize, ACurveThatWouldStrayIsRefused) {
    // A sharp zigzag of short lines: its smoothing curve would cut the corners
    // by far more than the spacing.
    std::vector<tgEntity> work;
    for (int k = 0; k < 40; ++k)
        work.push_back(Line(0.004 * k, k % 2 ? 0.004 : 0, 0.004 * (k + 1), k % 2 ? 0 : 0.004));
    work.push_back(Line(0.16, 0, 1, 0));
    const auto before = work;
    TToolPathOptimizeOptions o = Plain();
    o.BezierFit = true;
    o.BezierSpacing = 0.001;
    ASSERT_TRUE(toolpath::FitCurves(work, o, nullptr));
    ASSERT_EQ(work.size(), before.size());
    for (size_t k = 0; k < work.size(); ++k) EXPECT_TRUE(work[k].SameAs(before[k]));
}

TEST(ToolPathOptimize, ArcFitUsesTheGivenTolerance) {
    // A quarter circle of radius 0.1 as 40 short chords.
    std::vector<tgEntity> work;
    const int n = 40;
    for (int k = 0; k < n; ++k) {
        const double a0 = test::kPi / 2 * k / n, a1 = test::kPi / 2 * (k + 1) / n;
        work.push_back(Line(0.1 * std::cos(a0), 0.1 * std::sin(a0), 0.1 * std::cos(a1), 0.1 * std::sin(a1)));
    }
    work.push_back(Line(0, 0.1, -1, 0.1));
    TToolPathOptimizeOptions o = Plain();
    o.BezierFit = o.ArcFit = true;
    o.BezierLength = 0.005;
    o.BezierSpacing = 0.01;
    o.ArcTolerance = 0.001;
    auto fine = work;
    ASSERT_TRUE(toolpath::FitCurves(fine, o, nullptr));
    size_t arcs = 0;
    for (const auto& e : fine) arcs += e.IsArc();
    EXPECT_GE(arcs, 1u);
    ExpectJoined(fine, 1e-9);
    for (const auto& e : fine)
        if (e.IsArc()) {
            double mx, my, mz;
            e.MidpointXYZ(mx, my, mz);
            EXPECT_NEAR(std::hypot(mx, my), 0.1, 0.01 + 0.001);  // within spacing and arc tolerance of the circle
        }
    o.ArcTolerance = 0.05;  // a looser tolerance takes fewer elements
    auto loose = work;
    ASSERT_TRUE(toolpath::FitCurves(loose, o, nullptr));
    EXPECT_LE(loose.size(), fine.size());
}

// The Part's loops, pairwise, as a reference for the indexed steps.
namespace naive {

void RemoveDuplicates(std::vector<tgEntity>& w) {
    std::vector<tgEntity> kept;
    for (auto e : w) {
        if (!e.Valid()) continue;
        bool twin = false;
        for (const auto& k : kept) twin = twin || (k.Kind() == e.Kind() && k.SameAs(e));
        if (!twin) kept.push_back(e);
    }
    w = kept;
}

void MergeSimilar(std::vector<tgEntity>& w) {
    for (size_t i = 0; i < w.size(); ++i)
        for (size_t j = i + 1; j < w.size();)
            if (w[i].Merge(w[j])) w.erase(w.begin() + static_cast<long>(j));
            else ++j;
}

void Chain(std::vector<tgEntity>& w, double cx, double cy, double t, bool force) {
    for (auto& e : w) e.MakeCCW();
    auto nearest = [&](size_t i) {
        double best = 1e7;
        size_t at = SIZE_MAX;
        for (size_t j = i; j < w.size(); ++j) {
            double sx, sy, ex, ey;
            Ends(w[j], sx, sy, ex, ey);
            const double d = std::min(std::hypot(cx - sx, cy - sy), std::hypot(cx - ex, cy - ey));
            if (d < best) { best = d; at = j; }
        }
        if (at != SIZE_MAX) std::swap(w[i], w[at]);
        w[i].OrientFrom(cx, cy);
        double sx, sy;
        Ends(w[i], sx, sy, cx, cy);
    };
    if (w.empty()) return;
    nearest(0);
    for (size_t i = 1; i < w.size(); ++i) {
        bool found = false;
        for (size_t j = i; j < w.size() && !found; ++j) {
            double sx, sy, ex, ey;
            Ends(w[j], sx, sy, ex, ey);
            tgEntity c, s, f;
            c.SetPoint(cx, cy, 0);
            if (std::hypot(cx - sx, cy - sy) < t) {
                std::swap(w[i], w[j]);
                f.SetPoint(ex, ey, 0);
                if (force && w[i].IsLine()) w[i].SetLineFromPoints(c, f);
                cx = ex; cy = ey;
                found = true;
            } else if (std::hypot(cx - ex, cy - ey) < t) {
                std::swap(w[i], w[j]);
                w[i].SwapEnds();
                s.SetPoint(sx, sy, 0);
                if (force && w[i].IsLine()) w[i].SetLineFromPoints(c, s);
                cx = sx; cy = sy;
                found = true;
            }
        }
        if (!found) nearest(i);
    }
}

}  // namespace naive

// Short segments on a coarse lattice, so that ends meet, repeat and overlap.
std::vector<tgEntity> RandomDrawing(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cell(0, 12), step(-1, 1);
    std::vector<tgEntity> w;
    for (int k = 0; k < n; ++k) {
        const int x = cell(rng), y = cell(rng);
        int dx = step(rng), dy = step(rng);
        if (k % 7 == 0) dx = dy = 0;  // a degenerate one now and then
        if (k % 5 == 0) w.push_back(Arc(x, y, 0.5, 0.25 * (k % 8), 0.25 * (k % 8) + 1));
        else w.push_back(Line(x, y, x + dx, y + dy));
        if (k % 9 == 0) {
            tgEntity copy = w.back();
            if (copy.IsLine()) copy.SwapEnds();
            w.push_back(copy);
        }
    }
    return w;
}

void ExpectSameList(const std::vector<tgEntity>& a, const std::vector<tgEntity>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].Kind(), b[k].Kind()) << k;
        EXPECT_EQ(a[k].X(), b[k].X()) << k;
        EXPECT_EQ(a[k].Y(), b[k].Y()) << k;
        EXPECT_EQ(a[k].XE(), b[k].XE()) << k;
        EXPECT_EQ(a[k].YE(), b[k].YE()) << k;
        EXPECT_EQ(a[k].ZE(), b[k].ZE()) << k;
        EXPECT_EQ(a[k].CCW(), b[k].CCW()) << k;
    }
}

TEST(ToolPathOptimize, IndexedStepsKeepThePairwiseOrder) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<tgEntity> ours = RandomDrawing(seed, 300), theirs = ours;
        ASSERT_TRUE(toolpath::RemoveDuplicates(ours, nullptr));
        naive::RemoveDuplicates(theirs);
        ExpectSameList(ours, theirs);
        ASSERT_TRUE(toolpath::MergeSimilar(ours, nullptr));
        naive::MergeSimilar(theirs);
        ExpectSameList(ours, theirs);
        for (double t : {0.001, 0.3}) {
            auto o = Plain();
            o.LinkTolerance = t;
            o.ForceEndPointMatch = seed % 2;
            auto a = ours, b = theirs;
            toolpath::ChainEndpoints(a, 6.2, 6.1, o, nullptr);
            naive::Chain(b, 6.2, 6.1, t, o.ForceEndPointMatch);
            ExpectSameList(a, b);
        }
    }
}

class CountingProgress : public TOptimizeProgress {
public:
    explicit CountingProgress(std::string cancelIn) : cancelIn_(std::move(cancelIn)) {}
    void Start(const std::string& caption) override { captions.push_back(caption); }
    void SetProgress(int percent) override {
        last = percent;
        if (captions.back() == cancelIn_) cancelled_ = true;
    }
    bool Cancelled() override { return cancelled_; }
    std::vector<std::string> captions;
    int last = -1;

private:
    std::string cancelIn_;
    bool cancelled_ = false;
};

TEST(ToolPathOptimize, CancelEndsTheCommandExceptWhileChaining) {
    // A zigzag: nothing merges, so every step has work to report.
    std::vector<tgEntity> work;
    for (int k = 0; k < 100; ++k) work.push_back(Line(0.004 * k, k % 2 * 0.004, 0.004 * (k + 1), (k + 1) % 2 * 0.004));
    TToolPathOptimizeOptions o;
    o.BezierFit = true;
    for (const char* step : {kRemovingDuplicatesCaption, kMergingSimilarCaption, kCurveFittingCaption}) {
        SCOPED_TRACE(step);
        CountingProgress p(step);
        EXPECT_TRUE(OptimizeToolPath(work, 0, 0, o, &p).Cancelled);
    }
    // Cancel while chaining stops the chaining; the curve fitting's first
    // check then ends the command, unless it is off.
    CountingProgress p(kChainingEndpointsCaption);
    EXPECT_TRUE(OptimizeToolPath(work, 0, 0, o, &p).Cancelled);
    o.BezierFit = false;
    CountingProgress q(kChainingEndpointsCaption);
    const auto r = OptimizeToolPath(work, 0, 0, o, &q);
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(r.Entities.size(), 100u);
    EXPECT_EQ(q.captions, (std::vector<std::string>{kRemovingDuplicatesCaption, kMergingSimilarCaption,
                                                    kChainingEndpointsCaption}));
}

TEST(ToolPathOptimize, RefusesValuesThatCannotWork) {
    TToolPathOptimizeOptions o;
    o.LinkTolerance = -1;
    EXPECT_THROW(OptimizeToolPath({Line(0, 0, 1, 0)}, 0, 0, o), EGeometryError);
    o.LinkTolerance = std::nan("");
    EXPECT_THROW(OptimizeToolPath({Line(0, 0, 1, 0)}, 0, 0, o), EGeometryError);
}

void WriteEntities(const std::string& path, const std::vector<tgEntity>& list) {
    std::ofstream f(path);
    f.precision(17);
    for (const auto& e : list) {
        if (e.IsLine()) f << "L " << e.X() << ' ' << e.Y() << ' ' << e.XE() << ' ' << e.YE() << '\n';
        else if (e.IsArc())
            f << "A " << e.X() << ' ' << e.Y() << ' ' << e.R() << ' ' << e.SA() << ' ' << e.FA() << ' ' << e.CCW()
              << '\n';
    }
}

TEST(ToolPathOptimize, OutputCoversItsInputWithinTheTolerance) {
    // A wavy outline of many short chords, shuffled and half reversed: the
    // whole optimisation with curve and arc fitting. (Merging joins chords in
    // line within the on-tolerance even across a chord between them, so the
    // result may jump; it must still cover the drawing.)
    std::vector<tgEntity> input;
    const int n = 600;
    auto at = [](int k, double& x, double& y) {
        const double a = 2 * test::kPi * k / n;
        const double r = 1 + 0.05 * std::sin(7 * a);
        x = r * std::cos(a);
        y = r * std::sin(a);
    };
    for (int k = 0; k < n; ++k) {
        double x0, y0, x1, y1;
        at(k, x0, y0);
        at(k + 1, x1, y1);
        input.push_back(Line(x0, y0, x1, y1));
    }
    std::mt19937 rng(3);
    std::shuffle(input.begin(), input.end(), rng);
    for (size_t k = 0; k < input.size(); k += 2) input[k].SwapEnds();
    TToolPathOptimizeOptions o;
    o.BezierFit = o.ArcFit = true;
    o.BezierLength = 0.02;
    o.BezierSpacing = 0.01;
    o.ArcTolerance = 0.002;
    const auto result = OptimizeToolPath(input, 1, 0, o);
    ASSERT_FALSE(result.Cancelled);
    ASSERT_LT(result.Entities.size(), input.size());

    test::TempDir dir;
    WriteEntities(dir.File("in.txt"), input);
    WriteEntities(dir.File("out.txt"), result.Entities);
    const std::string script = std::string(NV_TEST_DIR) + "/toolpath_coverage.py";
    std::string out;
    EXPECT_EQ(test::RunProgram({test::Python3(), script, dir.File("in.txt"), dir.File("out.txt"), "0.012"}, out), 0)
        << out;
    // The measure sees a path that is off.
    auto shifted = result.Entities;
    for (auto& e : shifted) e.Move(0.05, 0, 0);
    WriteEntities(dir.File("off.txt"), shifted);
    EXPECT_NE(test::RunProgram({test::Python3(), script, dir.File("in.txt"), dir.File("off.txt"), "0.012"}, out), 0);
}

// Entities far out (a coordinate of 1e20, an arc of radius 1e11) among
// ordinary ones: the spatial index spans cells that no integer product can
// count, and the optimisation still ends in moments.
TEST(ToolPathOptimize, FarEntitiesEndInMoments) {
    const int status = test::RunBounded(
        [] {
            std::vector<tgEntity> work{test::Line(0, 0, 1, 0), test::Line(1, 0, 1, 1), test::Line(1e20, 0, 1e20, 1),
                                       test::Arc(0, 0, 1e11, 0, 90), test::Line(-1e20, -1e20, 1e20, 1e20),
                                       test::Line(1, 1, 0, 1)};
            TToolPathOptimizeOptions o;
            const TOptimizeResult r = OptimizeToolPath(work, 0, 0, o);
            (void)r;
        },
        0, 60);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace nv
