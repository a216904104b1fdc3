#include "geometry/toolpath_optimize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "geometry/curve_fit.h"
#include "geometry/geometry_error.h"
#include "geometry/plane_math.h"
#include "geometry/simplify_polyline.h"
#include "geometry/tg_intersection.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double kFarAway = 1e7;  // a nearest end farther than this is no candidate

struct Pt {
    double x = 0, y = 0;
};

Pt StartOf(const tgEntity& e) {
    Pt p;
    double z;
    e.StartpointXYZ(p.x, p.y, z);
    return p;
}

Pt EndOf(const tgEntity& e) {
    Pt p;
    double z;
    e.EndpointXYZ(p.x, p.y, z);
    return p;
}

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

tgEntity PointEntity(Pt p) {
    tgEntity e;
    e.SetPoint(p.x, p.y, 0);
    return e;
}

tgEntity LineBetween(Pt a, Pt b) {
    tgEntity e;
    e.SetLine(a.x, a.y, 0, b.x, b.y, 0);
    return e;
}

// Reports every tenth position as a percentage of the count.
bool Report(TOptimizeProgress* progress, size_t index, size_t count) {
    if (!progress) return true;
    if (index % 10 == 0 && count > 0)
        progress->SetProgress(static_cast<int>(std::lround(100.0 * static_cast<double>(index) / count)));
    return !progress->Cancelled();
}

int64_t CellOf(double v, double cell) {
    const double f = std::floor(v / cell);
    if (std::isnan(f)) return 0;
    return static_cast<int64_t>(std::clamp(f, -4e18, 4e18));
}

uint64_t Key(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(cy);
}

// Ids filed under the grid cells of points. Removal is left to the caller
// (an id that no longer counts is skipped when found).
class PointGrid {
public:
    explicit PointGrid(double cell) : cell_(cell) {}
    double Cell() const { return cell_; }
    void Add(Pt p, uint32_t id) { cells_[Key(CellOf(p.x, cell_), CellOf(p.y, cell_))].push_back(id); }
    template <class F>
    void InCell(int64_t cx, int64_t cy, F f) const {
        const auto it = cells_.find(Key(cx, cy));
        if (it == cells_.end()) return;
        for (uint32_t id : it->second) f(id);
    }
    // Every id filed within one cell of p's cell.
    template <class F>
    void Near(Pt p, F f) const {
        const int64_t cx = CellOf(p.x, cell_), cy = CellOf(p.y, cell_);
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) InCell(cx + dx, cy + dy, f);
    }

private:
    double cell_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

struct Box {
    double x1, y1, x2, y2;
};

Box BoxOf(const tgEntity& e, double grow) {
    Box b{};
    e.Extents(b.x1, b.y1, b.x2, b.y2);
    if (b.x1 > b.x2) std::swap(b.x1, b.x2);
    if (b.y1 > b.y2) std::swap(b.y1, b.y2);
    return {b.x1 - grow, b.y1 - grow, b.x2 + grow, b.y2 + grow};
}

bool Meets(const Box& a, const Box& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

// Ids filed under every cell their box covers; boxes over many cells go to
// a list every query sees.
class BoxIndex {
public:
    explicit BoxIndex(double cell) : cell_(cell) {}
    void Add(const Box& b, uint32_t id) {
        if (id >= boxes_.size()) boxes_.resize(id + 1);
        boxes_[id] = b;
        const int64_t a = CellOf(b.x1, cell_), c = CellOf(b.y1, cell_);
        const int64_t e = CellOf(b.x2, cell_), f = CellOf(b.y2, cell_);
        if (double(e) - double(a) + 1 > 8 || double(f) - double(c) + 1 > 8) {
            big_.push_back(id);
            return;
        }
        for (int64_t cy = c; cy <= f; ++cy)
            for (int64_t cx = a; cx <= e; ++cx) cells_[Key(cx, cy)].push_back(id);
    }
    // Every id whose box meets q, each once, in no particular order.
    void Query(const Box& q, std::vector<uint32_t>& out) {
        out.clear();
        ++stamp_;
        if (mark_.size() < boxes_.size()) mark_.resize(boxes_.size(), 0);
        auto take = [&](uint32_t id) {
            if (mark_[id] == stamp_) return;
            mark_[id] = stamp_;
            if (Meets(boxes_[id], q)) out.push_back(id);
        };
        for (uint32_t id : big_) take(id);
        const int64_t a = CellOf(q.x1, cell_), c = CellOf(q.y1, cell_);
        const int64_t e = CellOf(q.x2, cell_), f = CellOf(q.y2, cell_);
        // The span in doubles: cells far apart would overflow a product of integers.
        if ((double(e) - double(a) + 1) * (double(f) - double(c) + 1) > double(4 * cells_.size() + 64)) {
            for (const auto& [key, ids] : cells_)
                for (uint32_t id : ids) take(id);
            return;
        }
        for (int64_t cy = c; cy <= f; ++cy)
            for (int64_t cx = a; cx <= e; ++cx) {
                const auto it = cells_.find(Key(cx, cy));
                if (it == cells_.end()) continue;
                for (uint32_t id : it->second) take(id);
            }
    }

private:
    double cell_;
    std::vector<Box> boxes_;
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
    std::vector<uint32_t> big_;
};

// A cell size for an index over these entities: about the median extent,
// never below `floor`.
double CellSize(const std::vector<tgEntity>& work, double floor) {
    std::vector<double> sizes;
    sizes.reserve(work.size());
    for (const auto& e : work) {
        const Box b = BoxOf(e, 0);
        sizes.push_back(std::max(b.x2 - b.x1, b.y2 - b.y1));
    }
    double cell = floor;
    if (!sizes.empty()) {
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(sizes.size() / 2), sizes.end());
        cell = std::max(cell, sizes[sizes.size() / 2]);
    }
    return std::isfinite(cell) && cell > 0 ? cell : 1.0;
}

// The points an entity is found by in the duplicate search.
void KeyPoints(const tgEntity& e, Pt out[2], int& n) {
    n = 0;
    if (e.IsLine()) {
        out[n++] = StartOf(e);
        out[n++] = EndOf(e);
    } else {
        out[n++] = {e.X(), e.Y()};  // a point's position, an arc's centre
    }
}

// The end points of a list of entities in a k-d tree that forgets entities
// as they are placed: the nearest end of those left is found in about log n
// steps however far away it lies. Subtrees with nothing left are skipped.
class EndTree {
public:
    explicit EndTree(const std::vector<tgEntity>& entities) {
        for (uint32_t id = 0; id < entities.size(); ++id) {
            ends_.push_back({StartOf(entities[id]), id});
            ends_.push_back({EndOf(entities[id]), id});
        }
        leafOf_.assign(ends_.size(), 0);
        if (!ends_.empty()) Build(0, ends_.size(), UINT32_MAX);
        where_.assign(entities.size(), {});
        for (uint32_t k = 0; k < ends_.size(); ++k) where_[ends_[k].id].push_back(k);
    }

    // Forgets both ends of entity id.
    void Remove(uint32_t id) {
        if (id >= where_.size()) return;
        for (uint32_t k : where_[id]) {
            if (gone_.size() < ends_.size()) gone_.resize(ends_.size(), 0);
            if (gone_[k]) continue;
            gone_[k] = 1;
            for (uint32_t n = leafOf_[k]; n != UINT32_MAX; n = nodes_[n].parent) --nodes_[n].alive;
        }
    }

    // Calls consider(id, distance) for ends in an order that lets it keep
    // the nearest: every end at a distance up to the best so far is seen.
    template <class F>
    void Nearest(Pt c, double& best, F consider) const {
        if (!nodes_.empty()) Visit(0, c, best, consider);
    }

private:
    struct End {
        Pt p;
        uint32_t id;
    };
    struct Node {
        double x1, y1, x2, y2;
        uint32_t lo, hi, left = UINT32_MAX, right = UINT32_MAX, parent;
        uint32_t alive;
    };

    uint32_t Build(size_t lo, size_t hi, uint32_t parent) {
        Node n{};
        n.x1 = n.y1 = std::numeric_limits<double>::infinity();
        n.x2 = n.y2 = -n.x1;
        for (size_t k = lo; k < hi; ++k) {
            n.x1 = std::min(n.x1, ends_[k].p.x); n.x2 = std::max(n.x2, ends_[k].p.x);
            n.y1 = std::min(n.y1, ends_[k].p.y); n.y2 = std::max(n.y2, ends_[k].p.y);
        }
        n.lo = static_cast<uint32_t>(lo);
        n.hi = static_cast<uint32_t>(hi);
        n.parent = parent;
        n.alive = static_cast<uint32_t>(hi - lo);
        const auto self = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back(n);
        if (hi - lo <= 8) {
            for (size_t k = lo; k < hi; ++k) leafOf_[k] = self;
            return self;
        }
        const size_t mid = (lo + hi) / 2;
        const bool byX = n.x2 - n.x1 >= n.y2 - n.y1;
        std::nth_element(ends_.begin() + static_cast<long>(lo), ends_.begin() + static_cast<long>(mid),
                         ends_.begin() + static_cast<long>(hi), [byX](const End& a, const End& b) {
                             return byX ? a.p.x < b.p.x : a.p.y < b.p.y;
                         });
        const uint32_t l = Build(lo, mid, self);
        const uint32_t r = Build(mid, hi, self);
        nodes_[self].left = l;
        nodes_[self].right = r;
        return self;
    }

    static double BoxDistance(const Node& n, Pt c) {
        const double dx = std::max({n.x1 - c.x, 0.0, c.x - n.x2});
        const double dy = std::max({n.y1 - c.y, 0.0, c.y - n.y2});
        return std::hypot(dx, dy);
    }

    template <class F>
    void Visit(uint32_t at, Pt c, double& best, F& consider) const {
        const Node& n = nodes_[at];
        if (n.alive == 0 || BoxDistance(n, c) > best) return;
        if (n.left == UINT32_MAX) {
            for (uint32_t k = n.lo; k < n.hi; ++k)
                if (gone_.empty() || !gone_[k]) consider(ends_[k].id, Dist(c, ends_[k].p));
            return;
        }
        const bool leftFirst = BoxDistance(nodes_[n.left], c) <= BoxDistance(nodes_[n.right], c);
        Visit(leftFirst ? n.left : n.right, c, best, consider);
        Visit(leftFirst ? n.right : n.left, c, best, consider);
    }

    std::vector<End> ends_;
    std::vector<Node> nodes_;
    std::vector<uint32_t> leafOf_;
    std::vector<std::vector<uint32_t>> where_;
    std::vector<char> gone_;
};

}  // namespace

namespace toolpath {

bool RemoveDuplicates(std::vector<tgEntity>& work, TOptimizeProgress* progress) {
    if (progress) progress->Start(kRemovingDuplicatesCaption);
    // Same-as compares coordinates within 5e-5: cells at least that wide
    // put a twin in the same or a neighbouring cell.
    PointGrid grid(CellSize(work, 1e-3));
    std::vector<tgEntity> kept;
    kept.reserve(work.size());
    for (size_t j = 0; j < work.size(); ++j) {
        if (!Report(progress, j, work.size())) return false;
        tgEntity e = work[j];
        if (!e.IsDefined() || !e.Valid()) continue;
        Pt keys[2];
        int n = 0;
        KeyPoints(e, keys, n);
        bool twin = false;
        grid.Near(keys[0], [&](uint32_t id) {
            if (!twin && kept[id].Kind() == e.Kind() && kept[id].SameAs(e)) twin = true;
        });
        if (twin) continue;
        const auto id = static_cast<uint32_t>(kept.size());
        kept.push_back(e);
        for (int k = 0; k < n; ++k) grid.Add(keys[k], id);
    }
    work = std::move(kept);
    return true;
}

bool MergeSimilar(std::vector<tgEntity>& work, TOptimizeProgress* progress) {
    if (progress) progress->Start(kMergingSimilarCaption);
    // Two entities merge only when each comes within the on-tolerance of
    // the other's extents: the index finds those.
    const double grow = GetOnTolerance() + 1e-9;
    BoxIndex index(CellSize(work, grow));
    for (size_t k = 0; k < work.size(); ++k) index.Add(BoxOf(work[k], 0), static_cast<uint32_t>(k));
    std::vector<char> gone(work.size(), 0);
    std::vector<uint32_t> near;
    for (size_t i = 0; i < work.size(); ++i) {
        if (!Report(progress, i, work.size())) return false;
        if (gone[i]) continue;
        size_t after = i;  // later entities up to here have been tried against the current entity
        for (;;) {
            index.Query(BoxOf(work[i], grow), near);
            std::sort(near.begin(), near.end());
            bool merged = false;
            for (uint32_t j : near) {
                if (j <= after || gone[j]) continue;
                if (work[i].Merge(work[j])) {
                    gone[j] = 1;
                    after = j;
                    merged = true;
                    break;  // the entity grew: ask again from here
                }
                after = j;
            }
            if (!merged) break;
        }
    }
    size_t out = 0;
    for (size_t k = 0; k < work.size(); ++k)
        if (!gone[k]) work[out++] = work[k];
    work.resize(out);
    return true;
}

namespace {

// The chaining's work list: entities by position, each with an id that
// stays with it, and the index of the ends of those not yet placed.
class Chainer {
public:
    Chainer(std::vector<tgEntity>& work, const TToolPathOptimizeOptions& options)
        : work_(work), options_(options),
          ends_(std::max(CellSize(work, 0), std::max(options.LinkTolerance, 1e-9))),
          boxes_(std::max(CellSize(work, 0), 1e-9)), tree_(work) {
        for (size_t k = 0; k < work_.size(); ++k) {
            ids_.push_back(static_cast<uint32_t>(k));
            pos_.push_back(k);
            entity_.push_back(work_[k]);
        }
        placed_.assign(work_.size(), 0);
        bridgeBefore_.assign(work_.size(), kNone);
        for (uint32_t id = 0; id < entity_.size(); ++id) {
            ends_.Add(StartOf(entity_[id]), id);
            ends_.Add(EndOf(entity_[id]), id);
            if (options_.BridgeGaps) boxes_.Add(BoxOf(entity_[id], options_.LinkTolerance), id);
        }
    }

    void Run(double sx, double sy, TOptimizeProgress* progress) {
        if (entity_.empty()) return;
        c_ = {sx, sy};
        ChainNearest(0);
        for (size_t i = 1; i < ids_.size(); ++i) {
            if (!Link(i)) {
                const Pt d0 = c_;
                ChainNearest(i);
                if (options_.BridgeGaps) {
                    const tgEntity bridge = LineBetween(d0, StartOf(At(i)));
                    if (!bridge.SameAs(At(i)) && Dist(d0, StartOf(At(i))) > 0 && !BridgeCrosses(bridge))
                        AddBridge(i, bridge);
                }
            }
            if (!Report(progress, i, ids_.size())) break;
        }
        work_.clear();
        for (uint32_t id : ids_) {
            if (bridgeBefore_[id] != kNone) work_.push_back(entity_[bridgeBefore_[id]]);
            work_.push_back(entity_[id]);
        }
    }

private:
    tgEntity& At(size_t i) { return entity_[ids_[i]]; }

    void Swap(size_t i, size_t j) {
        std::swap(ids_[i], ids_[j]);
        pos_[ids_[i]] = i;
        pos_[ids_[j]] = j;
    }

    void Place(size_t i) {
        placed_[ids_[i]] = 1;
        tree_.Remove(ids_[i]);
    }

    // A bridge goes in before position i. It is kept beside the list until
    // the end: putting it in would shift every later position by one, which
    // changes no order among them, only costs time.
    void AddBridge(size_t i, const tgEntity& e) {
        const auto id = static_cast<uint32_t>(entity_.size());
        entity_.push_back(e);
        placed_.push_back(1);
        pos_.push_back(i);
        bridgeBefore_.push_back(kNone);
        bridgeBefore_[ids_[i]] = id;
        boxes_.Add(BoxOf(e, options_.LinkTolerance), id);
    }

    // The first unplaced entity in list order with an end within the link
    // tolerance of the current point goes to position i.
    bool Link(size_t i) {
        const double t = options_.LinkTolerance;
        size_t best = SIZE_MAX;
        ends_.Near(c_, [&](uint32_t id) {
            if (placed_[id] || pos_[id] >= best) return;
            const tgEntity& e = entity_[id];
            if (Dist(c_, StartOf(e)) < t || Dist(c_, EndOf(e)) < t) best = pos_[id];
        });
        if (best == SIZE_MAX) return false;
        Swap(i, best);
        tgEntity& e = At(i);
        const Pt s = StartOf(e), f = EndOf(e);
        if (Dist(c_, s) < t) {
            if (options_.ForceEndPointMatch && e.IsLine()) e.SetLineFromPoints(PointEntity(c_), PointEntity(f));
            c_ = f;
        } else {
            // Linked by its end: it runs the other way (an arc too, which
            // then runs clockwise from its old end to its old start).
            e.SwapEnds();
            if (options_.ForceEndPointMatch && e.IsLine()) e.SetLineFromPoints(PointEntity(c_), PointEntity(s));
            c_ = s;
        }
        Place(i);
        return true;
    }

    // The unplaced entity whose nearer end is nearest the current point
    // (ties to the first in order) goes to position i, turned to start at
    // that end.
    void ChainNearest(size_t i) {
        double bestD = kFarAway;
        size_t best = SIZE_MAX;
        tree_.Nearest(c_, bestD, [&](uint32_t id, double d) {
            if (placed_[id]) return;
            if (d < bestD || (d == bestD && pos_[id] < best)) {
                bestD = d;
                best = pos_[id];
            }
        });
        if (best != SIZE_MAX) Swap(i, best);
        tgEntity& e = At(i);
        e.OrientFrom(c_.x, c_.y);
        c_ = EndOf(e);
        Place(i);
    }

    // Whether the bridge would cut across the drawing: it meets an entity
    // anywhere but at that entity's ends.
    bool BridgeCrosses(const tgEntity& bridge) {
        boxes_.Query(BoxOf(bridge, 1e-9), near_);
        std::sort(near_.begin(), near_.end(), [&](uint32_t a, uint32_t b) { return pos_[a] < pos_[b]; });
        for (uint32_t id : near_) {
            const tgEntity& e = entity_[id];
            if (e.IsPoint() || e.SameAs(bridge)) continue;
            tgIntersection x;
            if (!x.IntersectBounded(e, bridge) || x.Count == 0) continue;
            const tgEntity s = PointEntity(StartOf(e)), f = PointEntity(EndOf(e));
            auto atEnd = [&](double px, double py) {
                const tgEntity p = PointEntity({px, py});
                return p.SameAs(s) || p.SameAs(f);
            };
            if (x.Count == 1 && !atEnd(x.X1, x.Y1)) return true;
            if (x.Count >= 2 && !atEnd(x.X1, x.Y1) && !atEnd(x.X2, x.Y2)) return true;
        }
        return false;
    }

    std::vector<tgEntity>& work_;
    const TToolPathOptimizeOptions& options_;
    std::vector<tgEntity> entity_;  // by id
    std::vector<uint32_t> ids_;     // by position
    std::vector<size_t> pos_;       // by id
    std::vector<char> placed_;      // by id
    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> bridgeBefore_;  // by id: the bridge that leads to it
    PointGrid ends_;
    BoxIndex boxes_;
    EndTree tree_;
    std::vector<uint32_t> near_;
    Pt c_;
};

}  // namespace

void ChainEndpoints(std::vector<tgEntity>& work, double sx, double sy, const TToolPathOptimizeOptions& options,
                    TOptimizeProgress* progress) {
    if (progress) progress->Start(kChainingEndpointsCaption);
    for (auto& e : work) e.MakeCCW();
    Chainer chainer(work, options);
    chainer.Run(sx, sy, progress);
}

void SimplifyChain(std::vector<tgEntity>& work, double tolerance, double linkTolerance) {
    std::vector<tgEntity> out;
    out.reserve(work.size());
    size_t k = 0;
    while (k < work.size()) {
        if (!work[k].IsLine()) {
            out.push_back(work[k++]);
            continue;
        }
        // A run of lines, each starting where the one before ends.
        std::vector<TGeoPoint> pts;
        const Pt s = StartOf(work[k]);
        pts.push_back({s.x, s.y, 0});
        size_t e = k;
        while (e < work.size() && work[e].IsLine() &&
               (e == k || Dist(EndOf(work[e - 1]), StartOf(work[e])) <= linkTolerance)) {
            const Pt f = EndOf(work[e]);
            pts.push_back({f.x, f.y, 0});
            ++e;
        }
        std::vector<TGeoPoint> kept;
        SimplifyPolyline(pts, kept, tolerance);
        for (size_t m = 1; m < kept.size(); ++m)
            out.push_back(LineBetween({kept[m - 1].X, kept[m - 1].Y}, {kept[m].X, kept[m].Y}));
        k = e;
    }
    work = std::move(out);
}

namespace {

double SegmentDistance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The largest distance of any point of `from` to the polyline `to`.
double Deviation(const std::vector<Pt>& from, const std::vector<Pt>& to) {
    double worst = 0;
    for (const Pt& p : from) {
        double best = std::numeric_limits<double>::infinity();
        for (size_t k = 1; k < to.size(); ++k) best = std::min(best, SegmentDistance(p, to[k - 1], to[k]));
        if (to.size() == 1) best = Dist(p, to[0]);
        worst = std::max(worst, best);
    }
    return worst;
}

// What replaces a run: the curve's lines, or its arc fit.
std::vector<tgEntity> Refit(const std::vector<Pt>& run, double total, const TToolPathOptimizeOptions& options,
                            bool& refused) {
    refused = false;
    std::vector<tgEntity> out;
    const auto k = static_cast<int>(std::min<long>(std::lround(total / options.BezierSpacing), 250));
    if (k < 3) {
        // Too short for a curve: the one line that keeps the path joined.
        out.push_back(LineBetween(run.front(), run.back()));
        return out;
    }
    std::vector<TGeoPoint> control;
    for (const Pt& p : run) control.push_back({p.x, p.y, 0});
    std::vector<TGeoPoint> curve;
    if (!BezierCurve(control, k, curve)) {
        refused = true;
        return out;
    }
    std::vector<Pt> pts;
    for (int m = 0; m < k; ++m) pts.push_back({curve[static_cast<size_t>(m)].X, curve[static_cast<size_t>(m)].Y});
    pts.front() = run.front();  // exactly where the neighbours end
    pts.back() = run.back();
    // The curve smooths the run; where it strays farther than the spacing
    // from the lines it replaces (or they from it), the run stays.
    if (Deviation(run, pts) > options.BezierSpacing || Deviation(pts, run) > options.BezierSpacing) {
        refused = true;
        return out;
    }
    if (!options.ArcFit) {
        for (size_t m = 1; m < pts.size(); ++m) out.push_back(LineBetween(pts[m - 1], pts[m]));
        return out;
    }
    std::vector<double> xs, ys;
    for (const Pt& p : pts) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    const std::vector<ArcFitRecord> records = ArcFit(xs, ys, options.ArcTolerance);
    Pt cur = pts.front();
    for (size_t m = 0; m < records.size(); ++m) {
        const ArcFitRecord& r = records[m];
        const Pt end = m + 1 == records.size() ? pts.back() : Pt{r.X, r.Y};
        tgEntity e;
        if (r.Kind == 5 || r.Kind == 6) {
            const double sa = plane::VectorAngle(cur.x - r.CX, cur.y - r.CY);
            const double fa = plane::VectorAngle(end.x - r.CX, end.y - r.CY);
            if (sa == plane::kNoValue || fa == plane::kNoValue || !(r.Radius > 0)) {
                e = LineBetween(cur, end);
            } else {
                e.SetArc(r.CX, r.CY, 0, r.Radius, sa, fa);
                e.SetCCW(r.Kind == 6);
            }
        } else {
            e = LineBetween(cur, end);
        }
        out.push_back(e);
        cur = end;
    }
    return out;
}

}  // namespace

bool FitCurves(std::vector<tgEntity>& work, const TToolPathOptimizeOptions& options, TOptimizeProgress* progress) {
    if (progress) progress->Start(kCurveFittingCaption);
    std::vector<tgEntity> out;
    out.reserve(work.size());
    std::vector<Pt> run;
    std::vector<tgEntity> runLines;
    double total = 0;
    auto flush = [&]() {
        if (run.size() > 3) {
            bool refused = false;
            std::vector<tgEntity> fitted = Refit(run, total, options, refused);
            if (refused) out.insert(out.end(), runLines.begin(), runLines.end());
            else out.insert(out.end(), fitted.begin(), fitted.end());
        } else {
            out.insert(out.end(), runLines.begin(), runLines.end());
        }
        run.clear();
        runLines.clear();
        total = 0;
    };
    for (size_t q = 0; q < work.size(); ++q) {
        if (!Report(progress, q, work.size())) return false;
        const tgEntity& e = work[q];
        bool collect = e.IsLine() && e.Length() <= options.BezierLength && !e.MoveFlag() && q + 1 < work.size();
        // A run holds at most as many points as the curve takes, and only
        // lines that continue it: a gap ends the run.
        if (collect && !run.empty() &&
            (run.size() >= 125 || Dist(run.back(), StartOf(e)) > std::max(options.LinkTolerance, 1e-12)))
            flush();
        if (!collect) {
            flush();
            out.push_back(e);
            continue;
        }
        if (run.empty()) run.push_back(StartOf(e));
        run.push_back(EndOf(e));
        runLines.push_back(e);
        total += e.Length();
    }
    flush();
    work = std::move(out);
    return true;
}

}  // namespace toolpath

TOptimizeResult OptimizeToolPath(std::vector<tgEntity> work, double sx, double sy,
                                 const TToolPathOptimizeOptions& given, TOptimizeProgress* progress) {
    TToolPathOptimizeOptions options = given;
    auto bad = [](double v) { return !std::isfinite(v) || v < 0; };
    if (bad(options.LinkTolerance) || bad(options.SimplifyTolerance) || bad(options.BezierLength) ||
        bad(options.BezierSpacing) || bad(options.ArcTolerance) || !std::isfinite(sx) || !std::isfinite(sy))
        throw EGeometryError("The optimisation values must be numbers not below 0");
    if (NearZero(options.BezierSpacing)) options.BezierSpacing = 0.001;
    if (NearZero(options.ArcTolerance)) options.ArcTolerance = options.BezierSpacing;

    TOptimizeResult result;
    for (auto& e : work) e.SetSelected(false);
    if (options.DeleteDuplicates && !toolpath::RemoveDuplicates(work, progress)) {
        result.Cancelled = true;
        return result;
    }
    if (options.MergeSimilar && !toolpath::MergeSimilar(work, progress)) {
        result.Cancelled = true;
        return result;
    }
    toolpath::ChainEndpoints(work, sx, sy, options, progress);
    if (options.Simplify && options.SimplifyTolerance > 0) {
        if (progress) progress->Start(kSimplifyingCaption);
        toolpath::SimplifyChain(work, options.SimplifyTolerance, options.LinkTolerance);
    }
    if (options.BezierFit && !toolpath::FitCurves(work, options, progress)) {
        result.Cancelled = true;
        return result;
    }
    result.Entities = std::move(work);
    return result;
}

}  // namespace nv
