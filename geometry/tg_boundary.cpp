#include "geometry/tg_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "geometry/plane_math.h"

namespace nv {

using namespace nv::plane;

bool Tgboundary::Add(const tgEntity& e) {
    items_.push_back(e);
    return true;
}

int Tgboundary::Pack() { return Count(); }

bool Tgboundary::GetEntity(tgEntity& e, int index) const {
    if (index < 0 || index >= Count()) return false;
    e.Assign(items_[static_cast<size_t>(index)]);
    return true;
}

namespace {

// The end points of the elements still to be placed, in cells of the link
// tolerance, so that the search for the element that continues a chain looks
// only near its end. Elements are known by a fixed id; their place in the list
// changes as chaining exchanges them.
class EndpointIndex {
public:
    EndpointIndex(const std::vector<tgEntity>& items, double cell) : cell_(cell > 0 ? cell : 1e-3) {
        for (size_t id = 0; id < items.size(); ++id) {
            tgEntity s, f;
            if (!(items[id].IsPoint() || items[id].IsLine() || items[id].IsArc())) continue;
            items[id].StartPoint(s);
            items[id].EndPoint(f);
            Put(s.X(), s.Y(), id);
            Put(f.X(), f.Y(), id);
        }
    }

    // Ids with an end point within one cell of (x, y), with repeats.
    void Near(double x, double y, std::vector<size_t>& out) const {
        out.clear();
        const int64_t cx = Cell(x), cy = Cell(y);
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                const auto it = cells_.find(Key(cx + dx, cy + dy));
                if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
            }
    }

private:
    int64_t Cell(double v) const {
        const double c = std::floor(v / cell_);
        if (!(c > -1e15)) return -1'000'000'000'000'000LL;
        if (c > 1e15) return 1'000'000'000'000'000LL;
        return static_cast<int64_t>(c);
    }
    static uint64_t Key(int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(y);
    }
    void Put(double x, double y, size_t id) { cells_[Key(Cell(x), Cell(y))].push_back(id); }

    double cell_;
    std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

}  // namespace

void Tgboundary::Chain(double x, double y) {
    SetOnTolerance(0.05);
    SetEndPointTolerance(0.01);
    SetLinkTolerance(0.01);
    chainCount_ = 0;
    if (items_.empty()) return;
    const size_t n = items_.size();
    std::vector<size_t> idAt(n), posOf(n);
    for (size_t k = 0; k < n; ++k) idAt[k] = posOf[k] = k;
    auto exchange = [&](size_t a, size_t b) {
        if (a == b) return;
        std::swap(items_[a], items_[b]);
        std::swap(idAt[a], idAt[b]);
        posOf[idAt[a]] = a;
        posOf[idAt[b]] = b;
    };
    const double link = GetLinkTolerance();
    // PointDistance reads distances up to 0.001 as 0: cells are never smaller.
    const EndpointIndex index(items_, std::max(link, 0.001));

    tgEntity c;
    auto startChain = [&](size_t i, double px, double py) {
        ++chainCount_;
        tgEntity p;
        p.SetPoint(px, py, 0);
        for (size_t k = i; k < n; ++k) {
            if (items_[k].IsOn(p)) {
                exchange(i, k);
                break;
            }
        }
        tgEntity& e = items_[i];
        if (e.IsLine() || e.IsArc()) {
            e.OrientFrom(px, py);
            e.EndPoint(c);
        }
    };
    c.SetPoint(x, y, 0);
    startChain(0, x, y);
    std::vector<size_t> near;
    for (size_t pos = 1; pos < n; ++pos) {
        // The first element from pos on, in list order, whose start (else
        // end) point lies within the link tolerance of the chain's end.
        index.Near(c.X(), c.Y(), near);
        size_t best = n;
        bool byStart = false;
        tgEntity bs, bf;
        for (size_t id : near) {
            const size_t q = posOf[id];
            if (q < pos || q >= best) continue;
            tgEntity s, f;
            items_[q].StartPoint(s);
            items_[q].EndPoint(f);
            if (PointDistance(c.X(), c.Y(), s.X(), s.Y()) < link) {
                best = q;
                byStart = true;
            } else if (PointDistance(c.X(), c.Y(), f.X(), f.Y()) < link) {
                best = q;
                byStart = false;
            } else {
                continue;
            }
            bs = s;
            bf = f;
        }
        if (best == n) {
            startChain(pos, c.X(), c.Y());
            continue;
        }
        exchange(pos, best);
        if (byStart) {
            c = bf;
        } else {
            // Reversing an arc swaps its angles and toggles its direction, so
            // it keeps the same points and runs the other way.
            if (items_[pos].IsLine() || items_[pos].IsArc()) items_[pos].SwapEnds();
            c = bs;
        }
    }
}

bool Tgboundary::CloseChain() {
    if (chainCount_ != 1) return false;
    for (auto& e : items_) {
        if (e.IsArc()) e.MakeCCW();
    }
    tgEntity p;
    items_.back().PointAtFraction(p, 0.9);
    Chain(p.X(), p.Y());
    return true;
}

}  // namespace nv
