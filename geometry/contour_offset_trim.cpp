#include "geometry/contour_offset_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <unordered_map>
#include <tuple>
#include <utility>

#include "geometry/geometry_error.h"

namespace nv::offset {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double Wrap(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

Curve Curve::Line(double x0, double y0, double x1, double y1) {
    Curve c;
    c.x0 = x0; c.y0 = y0; c.x1 = x1; c.y1 = y1;
    return c;
}

Curve Curve::Arc(double cx, double cy, double r, double start, double sweep) {
    Curve c;
    c.arc = true;
    c.cx = cx; c.cy = cy; c.r = r; c.start = start; c.sweep = sweep;
    c.PointAt(0, c.x0, c.y0);
    c.PointAt(1, c.x1, c.y1);
    return c;
}

void Curve::PointAt(double t, double& x, double& y) const {
    if (!arc) {
        x = x0 + t * (x1 - x0);
        y = y0 + t * (y1 - y0);
        return;
    }
    const double a = start + sweep * t;
    x = cx + r * std::cos(a);
    y = cy + r * std::sin(a);
}

void Curve::TangentAt(double t, double& dx, double& dy) const {
    if (!arc) {
        dx = x1 - x0;
        dy = y1 - y0;
    } else {
        const double a = start + sweep * t;
        const double s = sweep > 0 ? 1.0 : -1.0;
        dx = -s * std::sin(a);
        dy = s * std::cos(a);
    }
    const double n = Norm(dx, dy);
    if (n > 0) { dx /= n; dy /= n; }
}

double Curve::Length() const { return arc ? r * std::fabs(sweep) : Norm(x1 - x0, y1 - y0); }

double Side::SignedDistance(double px, double py, double nx, double ny) const {
    if (!arc) return (px - x) * nx + (py - y) * ny;
    const double rho = Norm(px - x, py - y);
    return outward ? rho - r : r - rho;
}

namespace {

struct Box {
    double x1, y1, x2, y2;
};

Box BoxOf(const Curve& c) {
    if (!c.arc) return {std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::max(c.x0, c.x1), std::max(c.y0, c.y1)};
    Box b{std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::max(c.x0, c.x1), std::max(c.y0, c.y1)};
    // The quadrant points the sweep passes.
    const double lo = c.sweep > 0 ? c.start : c.start + c.sweep;
    const double span = std::fabs(c.sweep);
    for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2;
        if (Wrap(a - lo) <= span) {
            const double x = c.cx + c.r * std::cos(a), y = c.cy + c.r * std::sin(a);
            b.x1 = std::min(b.x1, x); b.x2 = std::max(b.x2, x);
            b.y1 = std::min(b.y1, y); b.y2 = std::max(b.y2, y);
        }
    }
    return b;
}

Box Grow(Box b, double m) { return {b.x1 - m, b.y1 - m, b.x2 + m, b.y2 + m}; }

// Every pair of boxes that meet, each pair once with its lower index first.
// The boxes are filed in horizontal slabs about as tall as they are, and
// each slab is swept from left to right: every box is met with those that
// start within its width. An outline's boxes are small and spread along a
// band, so each meets a few others and this costs a few counting passes; the
// slabs keep the sweep from meeting every box that shares an x with one,
// which on a fine circle are all those near its left and right ends. A pair
// is reported in the slab of the lower side of its overlap only. When the
// sweep would test far more pairs than there are boxes (many long boxes
// across one slab), nothing is reported and false says a grid has to do it.
template <class F>
bool SweepPairs(const std::vector<Box>& boxes, F meet) {
    const size_t n = boxes.size();
    if (n == 0) return true;
    if (n > (size_t{1} << 28)) return false;
    double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0, heights = 0;
    for (const Box& b : boxes) {
        if (!std::isfinite(b.x1) || !std::isfinite(b.x2) || !std::isfinite(b.y1) || !std::isfinite(b.y2)) return false;
        x0 = std::min(x0, b.x1);
        x1 = std::max(x1, b.x2);
        y0 = std::min(y0, b.y1);
        y1 = std::max(y1, b.y2);
        heights += b.y2 - b.y1;
    }
    // Coordinates as 32-bit keys that keep their order (equal keys may hold
    // different values, so the boxes are still compared exactly).
    const double xs = x1 > x0 ? 4294967040.0 / (x1 - x0) : 0.0;
    auto key = [&](double v) { return static_cast<uint32_t>(std::clamp((v - x0) * xs, 0.0, 4294967040.0)); };
    // Slabs about twice the mean height, at most 2n of them, and fewer
    // while boxes spanning many would be filed too often.
    double h = std::max(2 * heights / static_cast<double>(n), (y1 - y0) / (2.0 * static_cast<double>(n)));
    if (!(h > 0) || !std::isfinite(h)) h = 1;
    uint32_t slabs = 0;
    auto slabOf = [&](double y) {
        return static_cast<uint32_t>(std::min(std::max((y - y0) / h, 0.0), static_cast<double>(slabs - 1)));
    };
    size_t filed = 0;
    for (int grow = 0; grow < 64; ++grow, h *= 2) {
        slabs = static_cast<uint32_t>(std::min((y1 - y0) / h, 2.0 * static_cast<double>(n))) + 1;
        filed = 0;
        for (const Box& b : boxes) filed += slabOf(b.y2) - slabOf(b.y1) + 1;
        if (filed <= 4 * n) break;
    }
    if (filed > 4 * n) return false;
    struct Entry {
        uint32_t slab, low, item;
    };
    std::vector<Entry> entries, tmp(filed);
    entries.reserve(filed);
    for (size_t k = 0; k < n; ++k) {
        const Box& b = boxes[k];
        const uint32_t low = key(b.x1);
        for (uint32_t sl = slabOf(b.y1), last = slabOf(b.y2); sl <= last; ++sl)
            entries.push_back({sl, low, static_cast<uint32_t>(k)});
    }
    // By slab, and within a slab by left side: counting passes over the low
    // and high half of the key, then over the slab.
    std::vector<uint32_t> count;
    auto pass = [&](size_t buckets, auto digit) {
        count.assign(buckets + 1, 0);
        for (const Entry& e : entries) ++count[digit(e) + 1];
        for (size_t k = 1; k <= buckets; ++k) count[k] += count[k - 1];
        for (const Entry& e : entries) tmp[count[digit(e)]++] = e;
        entries.swap(tmp);
    };
    pass(size_t{1} << 16, [](const Entry& e) { return e.low & 0xffff; });
    pass(size_t{1} << 16, [](const Entry& e) { return e.low >> 16; });
    pass(slabs, [](const Entry& e) { return e.slab; });
    // The pairs the sweep would test, counted before any is.
    const size_t budget = 32 * n + 1024;
    size_t tests = 0;
    for (size_t from = 0; from < filed && tests <= budget;) {
        size_t to = from;
        while (to < filed && entries[to].slab == entries[from].slab) ++to;
        for (size_t k = from; k < to && tests <= budget; ++k) {
            const uint32_t end = key(boxes[entries[k].item].x2);
            tests += static_cast<size_t>(
                std::upper_bound(entries.begin() + static_cast<long>(k) + 1, entries.begin() + static_cast<long>(to), end,
                                 [](uint32_t v, const Entry& e) { return v < e.low; }) -
                (entries.begin() + static_cast<long>(k) + 1));
        }
        from = to;
    }
    if (tests > budget) return false;
    for (size_t k = 0; k < filed; ++k) {
        const uint32_t slab = entries[k].slab;
        const Box& a = boxes[entries[k].item];
        const uint32_t end = key(a.x2);
        for (size_t m = k + 1; m < filed && entries[m].slab == slab && entries[m].low <= end; ++m) {
            const Box& b = boxes[entries[m].item];
            if (b.x1 <= a.x2 && a.x1 <= b.x2 && b.y1 <= a.y2 && a.y1 <= b.y2 && slabOf(std::max(a.y1, b.y1)) == slab)
                meet(std::min(entries[k].item, entries[m].item), std::max(entries[k].item, entries[m].item));
        }
    }
    return true;
}

// Every (box, point) pair where the point lies in the box, each once. The
// points are filed in horizontal slabs about as tall as the boxes and sorted
// along each; a box then finds the points of each slab it spans between two
// binary searches, so the cost is the pairs themselves and a few searches a
// box. False (nothing reported) when a coordinate is not finite.
template <class F>
bool StabPairs(const std::vector<Box>& boxes, const std::vector<double>& px, const std::vector<double>& py, F meet) {
    const size_t n = boxes.size(), m = px.size();
    if (n == 0 || m == 0) return true;
    if (m > (size_t{1} << 31)) return false;
    double y0 = std::numeric_limits<double>::max(), y1 = -y0, heights = 0;
    for (const Box& b : boxes) {
        if (!std::isfinite(b.x1) || !std::isfinite(b.x2) || !std::isfinite(b.y1) || !std::isfinite(b.y2)) return false;
        heights += b.y2 - b.y1;
    }
    for (size_t q = 0; q < m; ++q) {
        if (!std::isfinite(px[q]) || !std::isfinite(py[q])) return false;
        y0 = std::min(y0, py[q]);
        y1 = std::max(y1, py[q]);
    }
    const double total = static_cast<double>(n + m);
    double h = std::max(2 * heights / static_cast<double>(n), (y1 - y0) / (2.0 * total));
    if (!(h > 0) || !std::isfinite(h)) h = 1;
    const uint32_t slabs = static_cast<uint32_t>(std::min((y1 - y0) / h, 2.0 * total)) + 1;
    auto slabOf = [&](double y) {
        return static_cast<uint32_t>(std::min(std::max((y - y0) / h, 0.0), static_cast<double>(slabs - 1)));
    };
    // The points by slab, and along each slab by x.
    std::vector<uint32_t> order(m);
    std::iota(order.begin(), order.end(), uint32_t{0});
    std::vector<uint32_t> start(slabs + 1, 0);
    for (size_t q = 0; q < m; ++q) ++start[slabOf(py[q]) + 1];
    for (size_t k = 1; k <= slabs; ++k) start[k] += start[k - 1];
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t q = 0; q < m; ++q) order[fill[slabOf(py[q])]++] = static_cast<uint32_t>(q);
    }
    std::vector<double> xs(m);
    for (uint32_t k = 0; k < slabs; ++k) {
        std::sort(order.begin() + start[k], order.begin() + start[k + 1],
                  [&](uint32_t a, uint32_t b) { return px[a] != px[b] ? px[a] < px[b] : a < b; });
        for (uint32_t i = start[k]; i < start[k + 1]; ++i) xs[i] = px[order[i]];
    }
    for (size_t k = 0; k < n; ++k) {
        const Box& b = boxes[k];
        if (b.y2 < y0 || b.y1 > y1) continue;
        for (uint32_t sl = slabOf(b.y1), last = slabOf(b.y2); sl <= last; ++sl) {
            const auto from = std::lower_bound(xs.begin() + start[sl], xs.begin() + start[sl + 1], b.x1);
            for (auto at = from; at != xs.begin() + start[sl + 1] && *at <= b.x2; ++at) {
                const uint32_t q = order[static_cast<size_t>(at - xs.begin())];
                if (py[q] >= b.y1 && py[q] <= b.y2) meet(k, q);
            }
        }
    }
    return true;
}

// (key, item) pairs in order of key, those of one key in the order given:
// a radix sort, 11 bits a pass, passing over the digits that are the same
// in every key (cell numbers are small, most of the key's bits are zero).
void SortByKey(std::vector<std::pair<uint64_t, uint32_t>>& entries) {
    if (entries.size() < 2) return;
    uint64_t all1 = ~0ULL, any1 = 0;
    for (const auto& e : entries) {
        all1 &= e.first;
        any1 |= e.first;
    }
    const uint64_t varying = all1 ^ any1;
    std::vector<std::pair<uint64_t, uint32_t>> tmp(entries.size());
    constexpr int kBits = 11;
    constexpr uint64_t kMask = (1u << kBits) - 1;
    std::vector<size_t> count(size_t{1} << kBits);
    for (int shift = 0; shift < 64; shift += kBits) {
        if (((varying >> shift) & kMask) == 0) continue;
        std::fill(count.begin(), count.end(), 0);
        for (const auto& e : entries) ++count[(e.first >> shift) & kMask];
        size_t sum = 0;
        for (size_t& c : count) {
            const size_t n = c;
            c = sum;
            sum += n;
        }
        for (const auto& e : entries) tmp[count[(e.first >> shift) & kMask]++] = e;
        entries.swap(tmp);
    }
}

// Items filed under 64-bit cell keys, built once and then asked for the
// items of one cell: one sorted array and an open-addressed table of where
// each key's run starts, so a lookup costs a probe or two and no allocation.
class CellIndex {
public:
    // Takes (key, item) pairs in any order.
    void Build(std::vector<std::pair<uint64_t, uint32_t>>& entries) {
        SortByKey(entries);
        items_.resize(entries.size());
        for (size_t k = 0; k < entries.size(); ++k) items_[k] = entries[k].second;
        size_t distinct = 0;
        for (size_t k = 0; k < entries.size(); ++k)
            if (k == 0 || entries[k].first != entries[k - 1].first) ++distinct;
        size_t cap = 16;
        while (cap < 2 * distinct) cap *= 2;
        mask_ = cap - 1;
        keys_.assign(cap, 0);
        from_.assign(cap, 0);
        to_.assign(cap, 0);
        for (size_t k = 0; k < entries.size();) {
            size_t e = k;
            while (e < entries.size() && entries[e].first == entries[k].first) ++e;
            size_t slot = Slot(entries[k].first);
            while (to_[slot] != from_[slot]) slot = (slot + 1) & mask_;
            keys_[slot] = entries[k].first;
            from_[slot] = static_cast<uint32_t>(k);
            to_[slot] = static_cast<uint32_t>(e);
            k = e;
        }
    }
    template <class F>
    void ForEach(uint64_t key, F f) const {
        if (keys_.empty()) return;
        for (size_t slot = Slot(key); to_[slot] != from_[slot]; slot = (slot + 1) & mask_)
            if (keys_[slot] == key) {
                for (uint32_t k = from_[slot]; k < to_[slot]; ++k) f(items_[k]);
                return;
            }
    }
    size_t Size() const { return items_.size(); }
    template <class F>
    void ForAll(F f) const {
        for (uint32_t item : items_) f(item);
    }

private:
    // Every bit of both cell numbers stirred into the slot: a product alone
    // leaves the low slot bits to one of them, and cells in a row then
    // share runs of slots that every miss has to walk through.
    size_t Slot(uint64_t key) const {
        key ^= key >> 30;
        key *= 0xBF58476D1CE4E5B9ULL;
        key ^= key >> 27;
        key *= 0x94D049BB133111EBULL;
        key ^= key >> 31;
        return static_cast<size_t>(key) & mask_;
    }
    std::vector<uint32_t> items_;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> from_, to_;
    size_t mask_ = 0;
};

uint64_t CellKey(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint64_t>(cy & 0xffffffff);
}

// A uniform grid over boxes, so that a search for what meets a box looks at
// its neighbourhood only. The cells are sized from the boxes themselves (not
// from the area they spread over): an outline puts all its pieces along a
// thin band, and cells sized for a filled area would each hold many. Width
// and height are sized apart: the long thin boxes of a comb's teeth, sized
// by their longer side, would put whole rows of teeth in every cell. Only
// the cells that hold something exist. Boxes spanning many cells go to a
// list every query sees; the cell size keeps that list short.
class BoxGrid {
public:
    explicit BoxGrid(const std::vector<Box>& boxes) : boxes_(boxes), mark_(boxes.size(), 0) {
        if (boxes.empty()) return;
        std::vector<double> widths, heights;
        widths.reserve(boxes.size());
        heights.reserve(boxes.size());
        for (const auto& b : boxes) {
            ox_ = std::min(ox_, b.x1);
            oy_ = std::min(oy_, b.y1);
            widths.push_back(b.x2 - b.x1);
            heights.push_back(b.y2 - b.y1);
        }
        const size_t n = boxes.size();
        // At most about sqrt(n) boxes may be wider (taller) than eight cells.
        const size_t few = std::min(n - 1, n - static_cast<size_t>(std::sqrt(static_cast<double>(n))));
        auto size = [&](std::vector<double>& sizes) {
            auto quantile = [&](size_t k) {
                std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(k), sizes.end());
                return sizes[k];
            };
            const double median = quantile(n / 2);
            const double wide = quantile(few);
            const double c = std::max({median, wide / 8, 1e-12});
            return std::isfinite(c) ? c : 1.0;
        };
        cellX_ = size(widths);
        cellY_ = size(heights);
        // Neither side far below the other: a grid of slivers would file
        // every box of the other direction in many cells.
        cellX_ = std::max(cellX_, cellY_ / 64);
        cellY_ = std::max(cellY_, cellX_ / 64);
        std::vector<std::pair<uint64_t, uint32_t>> entries;
        entries.reserve(2 * boxes.size());
        for (size_t k = 0; k < boxes.size(); ++k) {
            int64_t a, b, c, d;
            if (!Range(boxes[k], a, b, c, d) || (c - a + 1) * (d - b + 1) > 64) {
                big_.push_back(k);
                continue;
            }
            for (int64_t cy = b; cy <= d; ++cy)
                for (int64_t cx = a; cx <= c; ++cx) entries.emplace_back(CellKey(cx, cy), static_cast<uint32_t>(k));
        }
        cells_.Build(entries);
    }

    // Every box that meets `q`, each once.
    void Query(const Box& q, std::vector<size_t>& out) {
        out.clear();
        if (boxes_.empty()) return;
        ++stamp_;
        auto take = [&](size_t k) {
            if (mark_[k] == stamp_) return;
            mark_[k] = stamp_;
            const Box& b = boxes_[k];
            if (b.x1 <= q.x2 && q.x1 <= b.x2 && b.y1 <= q.y2 && q.y1 <= b.y2) out.push_back(k);
        };
        for (size_t k : big_) take(k);
        int64_t a, b, c, d;
        if (!Range(q, a, b, c, d) || (c - a + 1) * (d - b + 1) > static_cast<int64_t>(cells_.Size() + 64)) {
            cells_.ForAll(take);  // a query wider than what is filed: look at everything
            return;
        }
        for (int64_t cy = b; cy <= d; ++cy)
            for (int64_t cx = a; cx <= c; ++cx) cells_.ForEach(CellKey(cx, cy), take);
    }

private:
    // The cells a box covers; false when it lies beyond what cells can number.
    bool Range(const Box& b, int64_t& a, int64_t& c, int64_t& e, int64_t& f) const {
        const double lim = 2e9;
        const double ca = std::floor((b.x1 - ox_) / cellX_), cc = std::floor((b.y1 - oy_) / cellY_);
        const double ce = std::floor((b.x2 - ox_) / cellX_), cf = std::floor((b.y2 - oy_) / cellY_);
        if (!(ca >= -lim && ce <= lim && cc >= -lim && cf <= lim)) return false;
        a = static_cast<int64_t>(ca); c = static_cast<int64_t>(cc);
        e = static_cast<int64_t>(ce); f = static_cast<int64_t>(cf);
        return true;
    }

    const std::vector<Box>& boxes_;
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    CellIndex cells_;
    std::vector<size_t> big_;
    double cellX_ = 1, cellY_ = 1;
    double ox_ = std::numeric_limits<double>::max(), oy_ = std::numeric_limits<double>::max();
};

// Where on the curve (0 at its start, 1 at its end) the point lies, allowing
// `slack` in length beyond either end; false when it is not on the curve's
// extent. The point is known to lie on the curve's line or circle.
bool ParamOf(const Curve& c, double x, double y, double slack, double& t) {
    if (!c.arc) {
        const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        const double len2 = dx * dx + dy * dy;
        if (len2 == 0) return false;
        t = ((x - c.x0) * dx + (y - c.y0) * dy) / len2;
        const double m = slack / std::sqrt(len2);
        return t >= -m && t <= 1 + m;
    }
    const double span = std::fabs(c.sweep);
    if (span == 0 || c.r == 0) return false;
    const double phi = std::atan2(y - c.cy, x - c.cx);
    double rel = Wrap(c.sweep > 0 ? phi - c.start : c.start - phi);
    const double m = slack / c.r;
    if (rel > span + m && rel > kTwoPi - m) rel -= kTwoPi;  // just before the start
    t = rel / span;
    return rel >= -m && rel <= span + m;
}

struct Hit {
    double x, y;
};

// Crossing points of the lines or circles of two curves (at most two).
int Crossings(const Curve& a, const Curve& b, Hit out[2]) {
    if (!a.arc && !b.arc) {
        const double rx = a.x1 - a.x0, ry = a.y1 - a.y0, sx = b.x1 - b.x0, sy = b.y1 - b.y0;
        const double den = Cross(rx, ry, sx, sy);
        if (std::fabs(den) <= 1e-14 * Norm(rx, ry) * Norm(sx, sy) || den == 0) return 0;
        const double t = Cross(b.x0 - a.x0, b.y0 - a.y0, sx, sy) / den;
        out[0] = {a.x0 + t * rx, a.y0 + t * ry};
        return 1;
    }
    if (a.arc != b.arc) {
        const Curve& l = a.arc ? b : a;
        const Curve& c = a.arc ? a : b;
        const double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
        const double len = Norm(dx, dy);
        if (len == 0) return 0;
        const double ux = dx / len, uy = dy / len;
        // Foot of the centre on the line, then along the line both ways.
        const double s = (c.cx - l.x0) * ux + (c.cy - l.y0) * uy;
        const double fx = l.x0 + s * ux, fy = l.y0 + s * uy;
        const double h = Cross(ux, uy, c.cx - l.x0, c.cy - l.y0);
        const double q = c.r * c.r - h * h;
        if (q < 0) return 0;
        const double w = std::sqrt(q);
        out[0] = {fx - w * ux, fy - w * uy};
        if (w == 0) return 1;
        out[1] = {fx + w * ux, fy + w * uy};
        return 2;
    }
    const double dx = b.cx - a.cx, dy = b.cy - a.cy;
    const double dd = Norm(dx, dy);
    if (dd == 0 || dd > a.r + b.r || dd < std::fabs(a.r - b.r)) return 0;
    const double along = (dd * dd + a.r * a.r - b.r * b.r) / (2 * dd);
    const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
    const double mx = a.cx + along * dx / dd, my = a.cy + along * dy / dd;
    out[0] = {mx - h * dy / dd, my + h * dx / dd};
    if (h == 0) return 1;
    out[1] = {mx + h * dy / dd, my - h * dx / dd};
    return 2;
}

// Whether two curves lie on one line or one circle (within `slack`): they
// then meet along a stretch, not at crossing points.
bool SameCarrier(const Curve& a, const Curve& b, double slack) {
    if (a.arc != b.arc) return false;
    if (a.arc) return Norm(a.cx - b.cx, a.cy - b.cy) <= slack && std::fabs(a.r - b.r) <= slack;
    const double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    const double len = Norm(dx, dy);
    if (len == 0) return false;
    return std::fabs(Cross(dx, dy, b.x0 - a.x0, b.y0 - a.y0)) <= slack * len &&
           std::fabs(Cross(dx, dy, b.x1 - a.x0, b.y1 - a.y0)) <= slack * len;
}

double DistanceTo(const Curve& c, double x, double y) {
    if (!c.arc) {
        const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - c.x0) * dx + (y - c.y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return Norm(x - (c.x0 + t * dx), y - (c.y0 + t * dy));
    }
    double t;
    if (Norm(x - c.cx, y - c.cy) > 0 && ParamOf(c, x, y, 0, t))
        return std::fabs(Norm(x - c.cx, y - c.cy) - c.r);
    return std::min(Norm(x - c.x0, y - c.y0), Norm(x - c.x1, y - c.y1));
}

// A stretch of one raw curve between two cuts.
// Kept small: a crowded outline cuts its path into several pieces a curve.
constexpr uint32_t kNoPiece = UINT32_MAX;
struct Piece {
    double t0, t1;
    double x0, y0, x1, y1;  // the end points as cut (shared exactly with the crossing curve)
    uint32_t curve;
    uint32_t next = kNoPiece, prev = kNoPiece;
    bool keep = false;
};

struct Cut {
    double t, x, y;
};

class UnionFind {
public:
    explicit UnionFind(size_t n) : p_(n) { std::iota(p_.begin(), p_.end(), size_t{0}); }
    size_t Find(size_t k) {
        while (p_[k] != k) k = p_[k] = p_[p_[k]];
        return k;
    }
    void Join(size_t a, size_t b) { p_[Find(a)] = Find(b); }

private:
    std::vector<size_t> p_;
};

tgEntity ToEntity(const Curve& c, const Piece& p) {
    tgEntity e;
    if (!c.arc) {
        e.SetLine(p.x0, p.y0, 0, p.x1, p.y1, 0);
        return e;
    }
    const double sa = Wrap(c.start + c.sweep * p.t0);
    // A whole turn keeps equal angles, which the kernel reads as a full circle.
    const double fa = std::fabs(c.sweep * (p.t1 - p.t0)) >= kTwoPi - 1e-12 ? sa : Wrap(c.start + c.sweep * p.t1);
    e.SetArc(c.cx, c.cy, 0, c.r, sa, fa);
    e.SetCCW(c.sweep > 0);
    return e;
}

// An outline element (a line or an arc) as a curve.
Curve EdgeCurve(const tgEntity& e) {
    if (e.IsLine()) return Curve::Line(e.X(), e.Y(), e.XE(), e.YE());
    double sweep = e.CCW() ? Wrap(e.FA() - e.SA()) : -Wrap(e.SA() - e.FA());
    if (sweep == 0) sweep = e.CCW() ? kTwoPi : -kTwoPi;
    return Curve::Arc(e.X(), e.Y(), std::fabs(e.R()), e.SA(), sweep);
}

// The stretch of line c, as parameters lo < hi within [0, 1], that lies
// within r of the segment f: the distance to a segment is convex along a
// line, so it is one stretch, the union of what lies within the two end
// discs and within the band along f. False when no part does.
bool LineStretchWithin(const Curve& c, const Curve& f, double r, double& lo, double& hi) {
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0, dd = dx * dx + dy * dy;
    lo = std::numeric_limits<double>::max();
    hi = -lo;
    if (!(dd > 0)) return false;
    {
        // Both ends beyond reach of f's line on one side: all of c is.
        const double fx = f.x1 - f.x0, fy = f.y1 - f.y0, fl = Norm(fx, fy);
        if (fl > 0) {
            const double a0 = Cross(fx, fy, c.x0 - f.x0, c.y0 - f.y0), a1 = Cross(fx, fy, c.x1 - f.x0, c.y1 - f.y0);
            const double reach = r * fl;
            if ((a0 >= reach && a1 >= reach) || (a0 <= -reach && a1 <= -reach)) return false;
        }
    }
    auto disc = [&](double px, double py) {
        const double ox = c.x0 - px, oy = c.y0 - py;
        const double b = ox * dx + oy * dy, k = ox * ox + oy * oy - r * r;
        const double q = b * b - dd * k;
        if (!(q > 0)) return;
        const double w = std::sqrt(q);
        lo = std::min(lo, (-b - w) / dd);
        hi = std::max(hi, (-b + w) / dd);
    };
    disc(f.x0, f.y0);
    disc(f.x1, f.y1);
    const double fx = f.x1 - f.x0, fy = f.y1 - f.y0, fl = Norm(fx, fy);
    if (fl > 0) {
        const double ux = fx / fl, uy = fy / fl;
        double blo = -std::numeric_limits<double>::max(), bhi = -blo;
        // a < v0 + t dv < b
        auto clip = [&](double v0, double dv, double a, double b) {
            if (dv == 0) {
                if (!(v0 > a && v0 < b)) bhi = blo;
                return;
            }
            double t1 = (a - v0) / dv, t2 = (b - v0) / dv;
            if (t1 > t2) std::swap(t1, t2);
            blo = std::max(blo, t1);
            bhi = std::min(bhi, t2);
        };
        const double ox = c.x0 - f.x0, oy = c.y0 - f.y0;
        clip(ox * ux + oy * uy, dx * ux + dy * uy, 0, fl);
        clip(Cross(ux, uy, ox, oy), Cross(ux, uy, dx, dy), -r, r);
        if (blo < bhi) {
            lo = std::min(lo, blo);
            hi = std::max(hi, bhi);
        }
    }
    lo = std::max(lo, 0.0);
    hi = std::min(hi, 1.0);
    return lo < hi;
}

// Where the disc of radius r about (px, py) meets the circle of arc c: the
// angle along the arc's travel from its start to the middle of the stretch
// it covers, and half that stretch's angle (0 when it covers none, pi when
// it covers the whole circle).
void DiscOnArc(const Curve& c, double px, double py, double r, double& middle, double& half) {
    const double dx = px - c.cx, dy = py - c.cy, dd = Norm(dx, dy);
    middle = half = 0;
    if (!(dd > 0) || !(c.r > 0)) return;
    const double k = (c.r * c.r + dd * dd - r * r) / (2 * c.r * dd);
    if (k >= 1) return;
    half = k <= -1 ? kPi : std::acos(k);
    middle = Wrap((c.sweep > 0 ? 1 : -1) * (std::atan2(dy, dx) - c.start));
}

// How far along arc c, from parameter t forward (or back), that disc covers
// it without a break; false when it does not hold the point at t.
bool ArcCoveredByDisc(const Curve& c, double t, bool forward, double middle, double half, double& reach) {
    const double span = std::fabs(c.sweep);
    if (!(half > 0) || !(span > 0)) return false;
    if (half >= kPi) {
        reach = forward ? 1 : 0;
        return true;
    }
    const double at = t * span;
    double off = at - middle;  // within (-2 pi, 2 pi): both lie in [0, 2 pi]
    if (off > kPi) off -= kTwoPi;
    else if (off < -kPi) off += kTwoPi;
    if (!(std::fabs(off) < half)) return false;
    reach = forward ? std::min(1.0, (at + half - off) / span) : std::max(0.0, (at - half - off) / span);
    return true;
}

// The stretch [t0, t1] of a curve as a curve of its own.
Curve SubCurve(const Curve& c, double t0, double t1) {
    Curve s;
    if (c.arc) {
        s = Curve::Arc(c.cx, c.cy, c.r, c.start + c.sweep * t0, c.sweep * (t1 - t0));
    } else {
        double x0, y0, x1, y1;
        c.PointAt(t0, x0, y0);
        c.PointAt(t1, x1, y1);
        s = Curve::Line(t0 == 0 ? c.x0 : x0, t0 == 0 ? c.y0 : y0, t1 == 1 ? c.x1 : x1, t1 == 1 ? c.y1 : y1);
    }
    s.ofFirst = c.ofFirst;
    s.ofSecond = c.ofSecond;
    return s;
}

// The stretch of line c, as parameters lo < hi within [0, 1], that lies
// within a sharp corner's wedge by `margin` at least: between its normals,
// ahead of its vertex and nearer than r to both sides. Where both sides are
// lines that is where five half-planes meet, so it is one stretch. False
// when no part does, or a side is an arc.
bool LineStretchInWedge(const Curve& c, const Wedge& w, double r, double margin, double& lo, double& hi) {
    if (c.arc || w.s1.arc || w.s2.arc) return false;
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    lo = 0;
    hi = 1;
    // Keeps the t where v0 + t dv > 0.
    auto keep = [&](double v0, double dv) {
        if (dv == 0) {
            if (!(v0 > 0)) hi = -1;
            return;
        }
        const double t = -v0 / dv;
        if (dv > 0) lo = std::max(lo, t);
        else hi = std::min(hi, t);
    };
    // The sides first: they leave nothing of most lines tried.
    keep(r - w.s1.SignedDistance(c.x0, c.y0, w.n1x, w.n1y), -(dx * w.n1x + dy * w.n1y));
    if (!(lo < hi)) return false;
    keep(r - w.s2.SignedDistance(c.x0, c.y0, w.n2x, w.n2y), -(dx * w.n2x + dy * w.n2y));
    if (!(lo < hi)) return false;
    const double sigma = Cross(w.n1x, w.n1y, w.n2x, w.n2y) >= 0 ? 1.0 : -1.0;
    const double ox = c.x0 - w.vx, oy = c.y0 - w.vy, sx = w.n1x + w.n2x, sy = w.n1y + w.n2y;
    keep(sigma * Cross(w.n1x, w.n1y, ox, oy) - margin, sigma * Cross(w.n1x, w.n1y, dx, dy));
    keep(sigma * Cross(ox, oy, w.n2x, w.n2y) - margin, sigma * Cross(dx, dy, w.n2x, w.n2y));
    keep(ox * sx + oy * sy - margin, dx * sx + dy * sy);
    return lo < hi;
}

// What of the raw path lies wholly within r (less than the tool radius) of
// one outline element it is no offset of, or well within one sharp corner's
// wedge, would be cut away: every point of it is too near the outline (or
// between a corner and its vertex). Such stretches at the ends of a curve go
// before crossings are searched, and curves that lie within reach all
// along go whole, so that where the tool is much wider than the outline's
// detail (a comb's teeth, a fine star's tips) only what lies near the
// offset is left to cross. Nothing left is changed: the new ends lie
// inside the part cut away, so the stretches next to them are cut away
// anyway. The elements tried are the neighbours along the outline, until
// several in a row reach no part of the curve. False when a sample of the
// curves finds nothing within reach: nothing is changed then.
bool DropCoveredStretches(std::vector<Curve>& path, bool closed, const std::vector<tgEntity>& outline,
                          const std::vector<Wedge>& wedges, double r, double slack, double margin, double sliver) {
    const size_t n = outline.size();
    if (n < 3 || !(r > 0)) return false;
    // The sharp corner after each outline element (filled once the sample
    // below finds the outline crowded): what lies well within its wedge is
    // cut away as surely as what lies within reach of an element. What is
    // left of a curve shorter than `sliver` would make no piece.
    std::vector<uint32_t> wedgeAfter;
    // The outline's lines, each once: every one is tried for several curves.
    struct Segment {
        double x0, y0, x1, y1;
        bool line;
    };
    std::vector<Segment> lines(n);
    for (size_t k = 0; k < n; ++k) {
        const tgEntity& e = outline[k];
        lines[k] = e.IsLine() ? Segment{e.X(), e.Y(), e.XE(), e.YE(), true} : Segment{0, 0, 0, 0, false};
    }
    constexpr int kMisses = 2, kSteps = 32;
    std::vector<std::pair<double, double>> near;  // where discs about elements' end points meet an arc
    std::vector<std::pair<double, double>> stretches;
    // [0, a] and [b, 1] of c lie within reach.
    auto coverOf = [&](const Curve& c, bool withWedges, double& a, double& b) {
        a = 0;
        b = 1;
        const size_t s1 = c.ofFirst, s2 = c.ofSecond;
        if (s1 >= n || s2 >= n || c.Length() <= 2 * slack) return;
        const Box cb = Grow(BoxOf(c), r);
        near.clear();
        stretches.clear();
        // The neighbours before the first source and after the second, for
        // as long as they keep taking more off the curve's ends.
        auto extend = [&](double lo, double hi) {
            if (lo <= a && hi > a) a = hi;
            else if (hi >= b && lo < b) b = lo;
            else return false;
            return true;
        };
        auto extendArc = [&](double middle, double half) {
            double reach;
            bool moved = false;
            if (ArcCoveredByDisc(c, a, true, middle, half, reach) && reach > a) {
                a = reach;
                moved = true;
            }
            if (a < b && ArcCoveredByDisc(c, b, false, middle, half, reach) && reach < b) {
                b = reach;
                moved = true;
            }
            return moved;
        };
        for (int dir = -1; dir <= 1 && a < b; dir += 2) {
            size_t k = dir < 0 ? s1 : s2;
            int misses = 0;
            for (int step = 0; step < kSteps && misses < kMisses && a < b; ++step) {
                if (dir < 0) {
                    if (k == 0 && !closed) break;
                    k = k == 0 ? n - 1 : k - 1;
                } else {
                    if (k + 1 == n && !closed) break;
                    k = k + 1 == n ? 0 : k + 1;
                }
                if (k == s1 || k == s2) break;  // round a short closed outline
                bool hit = false;
                // (The corner where the curve's own element starts has that
                // element for a side: the curve lies on its edge, never within.)
                if (withWedges && !c.arc && wedgeAfter[k] != UINT32_MAX && !(dir < 0 && step == 0)) {
                    double lo, hi;
                    if (LineStretchInWedge(c, wedges[wedgeAfter[k]], r, margin, lo, hi)) {
                        hit = extend(lo, hi);
                        if (!hit) stretches.emplace_back(lo, hi);
                    }
                }
                if (!lines[k].line) {
                    // An arc is not tried: the distance to an arc is not convex.
                    if (hit) misses = 0;
                    else if (outline[k].IsArc()) ++misses;
                    continue;
                }
                const Curve f = Curve::Line(lines[k].x0, lines[k].y0, lines[k].x1, lines[k].y1);
                const Box fb = BoxOf(f);
                if (fb.x1 <= cb.x2 && cb.x1 <= fb.x2 && fb.y1 <= cb.y2 && cb.y1 <= fb.y2) {
                    if (!c.arc) {
                        double lo, hi;
                        if (LineStretchWithin(c, f, r, lo, hi)) {
                            if (extend(lo, hi)) hit = true;
                            else stretches.emplace_back(lo, hi);
                        }
                    } else {
                        // An element's end points are within reach of it; the
                        // one shared with the element before is tried already.
                        for (int end = 0; end < 2; ++end) {
                            const bool nearEnd = (end == 0) == (dir < 0);
                            if (step > 0 && !nearEnd) continue;
                            const double x = end == 0 ? f.x0 : f.x1, y = end == 0 ? f.y0 : f.y1;
                            if (!(Norm(x - c.cx, y - c.cy) < c.r + r)) continue;
                            double middle, half;
                            DiscOnArc(c, x, y, r, middle, half);
                            if (!(half > 0)) continue;
                            if (extendArc(middle, half)) hit = true;
                            else near.emplace_back(middle, half);
                        }
                    }
                }
                misses = hit ? 0 : misses + 1;
            }
        }
        // What reached the curve's middle may join up with the ends now.
        for (bool moved = !stretches.empty() || !near.empty(); moved && a < b;) {
            moved = false;
            for (const auto& [lo, hi] : stretches) moved = extend(lo, hi) || moved;
            for (const auto& [middle, half] : near) moved = extendArc(middle, half) || moved;
        }
        b = std::max(a, b);
        const double len = c.Length();
        if (a * len <= slack) a = 0;
        if ((1 - b) * len <= slack) b = 1;
    };
    // A smooth outline, or a tool that fits its detail, has nothing of the
    // kind: a sample of the curves (every seventh, which meets every curve
    // of a repeating tooth or spike) says whether to look at them all. The
    // sample looks at the elements only: on a smooth outline every curve
    // runs along the edge of its neighbours' corners.
    bool crowded = false;
    for (size_t i = 0; i < path.size() && !crowded; i += 7) {
        double a, b;
        coverOf(path[i], false, a, b);
        crowded = a > 0 || b < 1;
    }
    if (!crowded) return false;
    wedgeAfter.assign(n, UINT32_MAX);
    for (size_t w = 0; w < wedges.size(); ++w)
        if (wedges[w].before < n) wedgeAfter[wedges[w].before] = static_cast<uint32_t>(w);
    size_t out = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        double a, b;
        coverOf(path[i], true, a, b);
        if (a == 0 && b == 1) {
            if (out != i) path[out] = path[i];
            ++out;
            continue;
        }
        const double len = path[i].Length();
        // Within reach all along, or but for a sliver no piece is made of.
        if (b - a <= 0 || (b - a) * len <= sliver) continue;
        path[out++] = SubCurve(path[i], a, b);
    }
    path.resize(out);
    return true;
}

// Where stretches of two moved lines lie along one line and run the same
// way, the tool cuts them once, and the later copy would go when the
// pieces are linked; it goes here instead, before it crosses everything
// the first copy crosses. Only what overlaps at a line's ends is taken off
// it; a line covered all along goes whole.
bool DropRepeatedStretches(std::vector<Curve>& path, double slack) {
    // Lines filed by direction and by their distance from the origin, both
    // rounded: lines along one carrier share a key (a carrier that falls on
    // a rounding boundary only loses the saving).
    std::vector<std::pair<uint64_t, uint32_t>> entries;
    const double step = std::max(slack * 64, 1e-300);
    for (size_t i = 0; i < path.size(); ++i) {
        const Curve& c = path[i];
        if (c.arc) continue;
        const double dx = c.x1 - c.x0, dy = c.y1 - c.y0, len = Norm(dx, dy);
        if (!(len > 4 * slack)) continue;
        // A pseudo-angle, 0 .. 4, that grows with the direction's angle.
        const double p = dy / (std::fabs(dx) + std::fabs(dy));
        const double angle = dx >= 0 ? (dy >= 0 ? p : 4 + p) : 2 - p;
        const double offset = Cross(dx / len, dy / len, c.x0, c.y0) / step;
        if (!(std::fabs(offset) < 2e9)) continue;
        const uint64_t a = static_cast<uint64_t>(angle * double{1 << 30}) & 0xffffffffu;
        const uint64_t o = static_cast<uint64_t>(static_cast<int64_t>(std::floor(offset)) + (int64_t{1} << 31));
        entries.emplace_back(a << 32 | (o & 0xffffffffu), static_cast<uint32_t>(i));
    }
    if (entries.size() < 2) return false;
    {
        // Only keys that come more than once are sorted: an open table
        // of the keys marks them.
        size_t size = 16;
        while (size < 2 * entries.size()) size *= 2;
        std::vector<uint64_t> keys(size, ~uint64_t{0});
        std::vector<uint32_t> first(size, 0);
        std::vector<char> repeated(entries.size(), 0);
        bool any = false;
        for (size_t e = 0; e < entries.size(); ++e) {
            uint64_t h = entries[e].first * 0x9E3779B97F4A7C15ULL;
            for (size_t slot = (h ^ (h >> 29)) & (size - 1);; slot = (slot + 1) & (size - 1)) {
                if (keys[slot] == ~uint64_t{0}) {
                    keys[slot] = entries[e].first;
                    first[slot] = static_cast<uint32_t>(e);
                    break;
                }
                if (keys[slot] == entries[e].first) {
                    repeated[e] = repeated[first[slot]] = 1;
                    any = true;
                    break;
                }
            }
        }
        if (!any) return false;
        size_t kept = 0;
        for (size_t e = 0; e < entries.size(); ++e)
            if (repeated[e]) entries[kept++] = entries[e];
        entries.resize(kept);
    }
    SortByKey(entries);
    std::vector<char> gone(path.size(), 0);
    bool any = false, changed = false;
    std::vector<uint32_t> group;
    std::vector<std::pair<double, double>> covered;  // along the carrier, sorted, disjoint
    for (size_t from = 0; from < entries.size();) {
        size_t to = from + 1;
        while (to < entries.size() && entries[to].first == entries[from].first) ++to;
        if (to - from > 1) {
            group.clear();
            for (size_t k = from; k < to; ++k) group.push_back(entries[k].second);
            std::sort(group.begin(), group.end());  // in path order: the first copy stays
            const Curve& base = path[group.front()];
            const double bl = Norm(base.x1 - base.x0, base.y1 - base.y0);
            const double ux = (base.x1 - base.x0) / bl, uy = (base.y1 - base.y0) / bl;
            covered.clear();
            for (uint32_t i : group) {
                Curve& c = path[i];
                if (!SameCarrier(base, c, slack)) continue;
                const double s0 = c.x0 * ux + c.y0 * uy, s1 = c.x1 * ux + c.y1 * uy;
                double lo = s0, hi = s1;  // what is left of c, along the carrier
                // Covered stretches that reach its start or end.
                auto at = std::upper_bound(covered.begin(), covered.end(), std::make_pair(lo, std::numeric_limits<double>::max()));
                if (at != covered.begin() && std::prev(at)->second >= lo) lo = std::max(lo, std::prev(at)->second);
                auto last = std::upper_bound(covered.begin(), covered.end(), std::make_pair(hi, std::numeric_limits<double>::max()));
                if (last != covered.begin() && std::prev(last)->first <= hi && std::prev(last)->second >= hi)
                    hi = std::min(hi, std::prev(last)->first);
                // Add [s0, s1] to what is covered.
                auto first = std::lower_bound(covered.begin(), covered.end(), std::make_pair(s0, -std::numeric_limits<double>::max()));
                if (first != covered.begin() && std::prev(first)->second >= s0) --first;
                auto end = first;
                double m0 = s0, m1 = s1;
                while (end != covered.end() && end->first <= s1) {
                    m0 = std::min(m0, end->first);
                    m1 = std::max(m1, end->second);
                    ++end;
                }
                const auto pos = covered.erase(first, end);
                covered.insert(pos, {m0, m1});
                if (lo == s0 && hi == s1) continue;
                changed = true;
                const double len = s1 - s0;
                if (hi - lo <= 2 * slack) {
                    gone[i] = 1;
                    any = true;
                    continue;
                }
                c = SubCurve(c, (lo - s0) / len, (hi - s0) / len);
            }
        }
        from = to;
    }
    if (!any) return changed;
    size_t out = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (!gone[i]) path[out++] = path[i];
    path.resize(out);
    return true;
}

}  // namespace

std::vector<std::vector<tgEntity>> TrimOffsetPath(std::vector<Curve> path, bool closed,
                                                  const std::vector<tgEntity>& outline, double distance,
                                                  bool regionLeft, const std::vector<Wedge>& wedges) {
    std::vector<std::vector<tgEntity>> result;
    if (path.empty()) return result;

    // Tolerances scale with the drawing.
    double scale = std::max(1.0, distance);
    for (const auto& c : path)
        scale = std::max({scale, std::fabs(c.x0), std::fabs(c.y0), std::fabs(c.x1), std::fabs(c.y1)});
    const double slack = 1e-10 * scale;  // a crossing this close to an end is that end
    const double snap = 1e-7 * scale;    // end points this close are one node
    // Pieces of the path that belong to the offset lie exactly the distance
    // from the outline elements they come from, and are tested against the
    // others only; what cuts a loop off there can fall short of the distance
    // by as little as distance * (turn angle)^2 / 4 on a finely divided
    // outline, so the margin is kept near the rounding of the coordinates.
    const double keepMargin = 1e-12 * scale;
    const double limit = distance - keepMargin;

    // At an inside corner the moved neighbours run on past each other. Where
    // two moved lines in a row cross and what runs on past the crossing lies
    // within the other one's tool reach, that part would be cut away anyway:
    // both lines end at the crossing instead. A finely divided outline has
    // such a corner at most of its vertices, and each crossing left in would
    // cut the path into stretches that have to be tested apart.
    auto trimCorner = [&](Curve& a, Curve& b) {
        if (a.arc || b.arc || a.ofFirst != a.ofSecond || b.ofFirst != b.ofSecond || a.ofFirst == b.ofFirst ||
            a.ofFirst >= outline.size() || b.ofFirst >= outline.size() || !outline[a.ofFirst].IsLine() ||
            !outline[b.ofFirst].IsLine() || (a.x1 == b.x0 && a.y1 == b.y0))
            return;
        Hit hit[2];
        double ta, tb;
        if (Crossings(a, b, hit) != 1 || !ParamOf(a, hit[0].x, hit[0].y, 0, ta) || !ParamOf(b, hit[0].x, hit[0].y, 0, tb))
            return;
        const double la = a.Length(), lb = b.Length();
        if (!(ta * la > slack && (1 - ta) * la > slack && tb * lb > slack && (1 - tb) * lb > slack)) return;
        // What is cut off each runs from the crossing, at the tool's reach of
        // the other element, to an end strictly within it. The distance to a
        // line segment is convex along a straight line, so the whole part
        // lies within reach.
        const Curve ea = EdgeCurve(outline[a.ofFirst]), eb = EdgeCurve(outline[b.ofFirst]);
        if (!(DistanceTo(eb, a.x1, a.y1) < limit && DistanceTo(ea, b.x0, b.y0) < limit &&
              DistanceTo(eb, hit[0].x, hit[0].y) <= distance + slack && DistanceTo(ea, hit[0].x, hit[0].y) <= distance + slack))
            return;
        a.x1 = b.x0 = hit[0].x;
        a.y1 = b.y0 = hit[0].y;
    };
    for (size_t i = 0; i + 1 < path.size(); ++i) trimCorner(path[i], path[i + 1]);
    if (closed && path.size() > 2) trimCorner(path.back(), path.front());
    // What is dropped leaves ends inside what is cut away, so the path is
    // no longer one unbroken loop or line. Lines overlap along one line only
    // where the tool is wider than the outline's detail, so they are looked
    // for only where something lay within reach.
    const bool dropped =
        DropCoveredStretches(path, closed, outline, wedges, distance - 1e-9 * scale, slack, 1e-9 * scale, snap) &&
        (DropRepeatedStretches(path, slack), true);
    if (path.empty()) return result;

    // The ends of an open contour round its offset off, and those circles
    // cut the path too: they follow the path's curves as cutters.
    size_t firstEdge = outline.size(), lastEdge = outline.size();
    for (size_t k = 0; k < outline.size(); ++k)
        if (outline[k].IsLine() || outline[k].IsArc()) {
            if (firstEdge == outline.size()) firstEdge = k;
            lastEdge = k;
        }
    Curve endCircles[2];
    size_t cutterCount = path.size();
    if (!closed && firstEdge < outline.size()) {
        const Curve a = EdgeCurve(outline[firstEdge]), b = EdgeCurve(outline[lastEdge]);
        endCircles[0] = Curve::Arc(a.x0, a.y0, distance, 0, kTwoPi);
        endCircles[1] = Curve::Arc(b.x1, b.y1, distance, 0, kTwoPi);
        cutterCount += 2;
    }
    auto cutter = [&](size_t i) -> const Curve& { return i < path.size() ? path[i] : endCircles[i - path.size()]; };

    // Every crossing of two curves cuts both, at one shared point.
    // They are gathered as (curve, cut) and then filed by curve.
    std::vector<std::pair<size_t, Cut>> found;
    // Curves met by another one at (or within `slack` of) an end: no cut is
    // made there, but the path may pass from kept to cut away at that end.
    std::vector<char> endCrossed(path.size(), 0);
    {
        std::vector<Box> boxes;
        boxes.reserve(cutterCount);
        for (size_t i = 0; i < cutterCount; ++i) boxes.push_back(Grow(BoxOf(cutter(i)), slack));
        // Curve i of the path against curve j > i of the cutters.
        auto meet = [&](size_t i, size_t j) {
            Hit hits[2];
            if (SameCarrier(cutter(i), cutter(j), slack)) {
                // Curves that overlap along a stretch (the extended
                // corners of neighbouring teeth of equal height run along
                // one line) are cut where the other one ends, so that the
                // shared stretch becomes one piece of each; the second
                // copy goes when the pieces are kept.
                auto cutAtEnds = [&](size_t into, const Curve& other) {
                    if (into >= path.size()) return;
                    const Curve& c = cutter(into);
                    const double len = c.Length();
                    for (const Hit h : {Hit{other.x0, other.y0}, Hit{other.x1, other.y1}}) {
                        double t;
                        if (ParamOf(c, h.x, h.y, 0, t) && t * len > slack && (1 - t) * len > slack)
                            found.push_back({into, {t, h.x, h.y}});
                    }
                };
                cutAtEnds(i, cutter(j));
                cutAtEnds(j, cutter(i));
                return;
            }
            const int n = Crossings(cutter(i), cutter(j), hits);
            for (int k = 0; k < n; ++k) {
                double ti, tj;
                if (!ParamOf(cutter(i), hits[k].x, hits[k].y, slack, ti) ||
                    !ParamOf(cutter(j), hits[k].x, hits[k].y, slack, tj))
                    continue;
                const double li = cutter(i).Length(), lj = cutter(j).Length();
                const bool iInside = ti * li > slack && (1 - ti) * li > slack;
                const bool jInside = tj * lj > slack && (1 - tj) * lj > slack;
                // Neighbours on the path meet where one ends and the next begins.
                const bool joint = !iInside && !jInside && j < path.size() &&
                                   ((j == i + 1 && ti > 0.5 && tj < 0.5) ||
                                    (closed && i == 0 && j + 1 == path.size() && ti < 0.5 && tj > 0.5));
                if (iInside) found.push_back({i, {ti, hits[k].x, hits[k].y}});
                else if (!joint) endCrossed[i] = 1;
                if (j < path.size()) {
                    if (jInside) found.push_back({j, {tj, hits[k].x, hits[k].y}});
                    else if (!joint) endCrossed[j] = 1;
                }
            }
        };
        const bool swept = SweepPairs(boxes, [&](size_t a, size_t b) {
            if (a < path.size()) meet(a, b);  // the end circles of an open path do not cut each other
        });
        if (!swept) {
            BoxGrid grid(boxes);
            std::vector<size_t> near;
            for (size_t i = 0; i < path.size(); ++i) {
                grid.Query(boxes[i], near);
                for (size_t j : near)
                    if (j > i) meet(i, j);
            }
        }
    }
    // The cuts of curve i are cuts[cutStart[i] .. cutStart[i + 1]).
    std::vector<size_t> cutStart(path.size() + 1, 0);
    std::vector<Cut> cuts(found.size());
    for (const auto& f : found) ++cutStart[f.first + 1];
    for (size_t i = 1; i <= path.size(); ++i) cutStart[i] += cutStart[i - 1];
    {
        std::vector<size_t> fill(cutStart.begin(), cutStart.end() - 1);
        for (const auto& f : found) cuts[fill[f.first]++] = f.second;
        std::vector<std::pair<size_t, Cut>>().swap(found);
    }

    // A piece stays when its middle is at least the distance from the
    // outline (the elements it is no offset of) and outside every sharp
    // corner's wedge. Between two cuts the answer cannot change, so the
    // middle speaks for the piece. The candidates come from the grids, or
    // are every edge and wedge.
    auto wedgeBlocks = [&](const Wedge& w, double x, double y) {
        const double wx = x - w.vx, wy = y - w.vy;
        const double sigma = Cross(w.n1x, w.n1y, w.n2x, w.n2y) >= 0 ? 1.0 : -1.0;
        return sigma * Cross(w.n1x, w.n1y, wx, wy) >= 0 && sigma * Cross(wx, wy, w.n2x, w.n2y) >= 0 &&
               wx * (w.n1x + w.n2x) + wy * (w.n1y + w.n2y) > 0 && w.s1.SignedDistance(x, y, w.n1x, w.n1y) < limit &&
               w.s2.SignedDistance(x, y, w.n2x, w.n2y) < limit;
    };

    // Nothing crosses (a smooth outline, a tool that fits everywhere): the
    // raw path is one loop, or one open path, whose answer cannot change
    // along it. A few of its middles, tested against everything, settle it;
    // no grid of the outline and no index of end points is needed.
    {
        bool crossed = false;
        for (size_t i = 0; i < path.size() && !crossed; ++i) crossed = cutStart[i + 1] > cutStart[i] || endCrossed[i];
        bool joined = true;
        for (size_t i = 0; i + 1 < path.size() && joined; ++i)
            joined = Norm(path[i].x1 - path[i + 1].x0, path[i].y1 - path[i + 1].y0) <= snap;
        if (closed) joined = joined && Norm(path.back().x1 - path.front().x0, path.back().y1 - path.front().y0) <= snap;
        if (!crossed && joined && !dropped) {
            // Three middles against every outline element and wedge, in one
            // pass over the outline.
            const size_t at[3] = {0, path.size() / 3, 2 * path.size() / 3};
            double sx[3], sy[3];
            for (int q = 0; q < 3; ++q) path[at[q]].PointAt(0.5, sx[q], sy[q]);
            bool keep = true;
            for (size_t k = 0; k < outline.size() && keep; ++k) {
                if (!outline[k].IsLine() && !outline[k].IsArc()) continue;
                const Curve edge = EdgeCurve(outline[k]);
                for (int q = 0; q < 3 && keep; ++q)
                    keep = k == path[at[q]].ofFirst || k == path[at[q]].ofSecond || !(DistanceTo(edge, sx[q], sy[q]) < limit);
            }
            for (size_t w = 0; w < wedges.size() && keep; ++w)
                for (int q = 0; q < 3 && keep; ++q) keep = !wedgeBlocks(wedges[w], sx[q], sy[q]);
            if (keep) {
                std::vector<tgEntity> out;
                out.reserve(path.size());
                for (size_t i = 0; i < path.size(); ++i) {
                    if (path[i].Length() <= snap && Norm(path[i].x1 - path[i].x0, path[i].y1 - path[i].y0) <= snap)
                        continue;
                    out.push_back(ToEntity(path[i], Piece{0, 1, path[i].x0, path[i].y0, path[i].x1, path[i].y1, static_cast<uint32_t>(i)}));
                }
                if (!out.empty()) result.push_back(std::move(out));
            }
            return result;
        }
    }

    // The outline as curves, for the distance test.
    std::vector<Curve> edges;
    std::vector<size_t> edgeOf;  // the outline element of each edge
    for (size_t k = 0; k < outline.size(); ++k)
        if (outline[k].IsLine() || outline[k].IsArc()) {
            edgeOf.push_back(k);
            edges.push_back(EdgeCurve(outline[k]));
        }
    auto edgeBlocks = [&](size_t k, const Curve& c, double x, double y) {
        return edgeOf[k] != c.ofFirst && edgeOf[k] != c.ofSecond && DistanceTo(edges[k], x, y) < limit;
    };
    auto clearAt = [&](const Curve& c, double x, double y, const std::vector<size_t>& nearEdges,
                       const std::vector<size_t>& nearWedges) {
        for (size_t k : nearEdges)
            if (edgeBlocks(k, c, x, y)) return false;
        for (size_t w : nearWedges)
            if (wedgeBlocks(wedges[w], x, y)) return false;
        return true;
    };

    std::vector<Piece> pieces;
    pieces.reserve(path.size() + cuts.size());
    for (size_t i = 0; i < path.size(); ++i) {
        const std::span<Cut> cs(cuts.data() + cutStart[i], cutStart[i + 1] - cutStart[i]);
        // Crossings are found in no set order: ties go by the point, so the
        // pieces do not depend on it.
        std::sort(cs.begin(), cs.end(), [](const Cut& a, const Cut& b) { return std::tie(a.t, a.x, a.y) < std::tie(b.t, b.x, b.y); });
        const double len = path[i].Length();
        Piece p{0, 0, path[i].x0, path[i].y0, 0, 0, static_cast<uint32_t>(i)};
        for (const auto& c : cs) {
            if ((c.t - p.t0) * len <= slack) continue;
            p.t1 = c.t; p.x1 = c.x; p.y1 = c.y;
            pieces.push_back(p);
            p = Piece{c.t, 0, c.x, c.y, 0, 0, static_cast<uint32_t>(i)};
        }
        p.t1 = 1; p.x1 = path[i].x1; p.y1 = path[i].y1;
        pieces.push_back(p);
        if (pieces.size() > 50'000'000) throw EGeometryError("Contour has too many elements to offset");
    }

    {
        // The edges' boxes, then the wedges'.
        std::vector<Box> near;
        near.reserve(edges.size() + wedges.size());
        for (const auto& e : edges) near.push_back(Grow(BoxOf(e), distance));
        for (const auto& w : wedges) near.push_back(Grow({w.vx, w.vy, w.vx, w.vy}, w.reach + distance));
        // The answers for a batch of pieces at once: each middle against the
        // edges and wedges whose boxes hold it (found through slabs of the
        // middles, or by grids when a coordinate is beyond them).
        auto answer = [&](const std::vector<size_t>& which, std::vector<char>& clear) {
            const size_t m = which.size(), ne = edges.size();
            std::vector<double> px(m), py(m);
            for (size_t q = 0; q < m; ++q) {
                const Piece& p = pieces[which[q]];
                path[p.curve].PointAt((p.t0 + p.t1) / 2, px[q], py[q]);
            }
            clear.assign(m, 1);
            const bool swept = StabPairs(near, px, py, [&](size_t a, size_t q) {
                if (!clear[q]) return;
                const Curve& c = path[pieces[which[q]].curve];
                if (a < ne ? edgeBlocks(a, c, px[q], py[q]) : wedgeBlocks(wedges[a - ne], px[q], py[q])) clear[q] = 0;
            });
            if (swept) return;
            const std::vector<Box> eboxes(near.begin(), near.begin() + static_cast<long>(ne));
            const std::vector<Box> wboxes(near.begin() + static_cast<long>(ne), near.end());
            BoxGrid egrid(eboxes);
            BoxGrid wgrid(wboxes);
            std::vector<size_t> nearEdges, nearWedges;
            for (size_t q = 0; q < m; ++q) {
                const Box at{px[q], py[q], px[q], py[q]};
                egrid.Query(at, nearEdges);
                wgrid.Query(at, nearWedges);
                clear[q] = clearAt(path[pieces[which[q]].curve], px[q], py[q], nearEdges, nearWedges);
            }
        };
        // Along the raw path the answer can change only where it is cut, is
        // crossed at a curve's end, or jumps: the region it must keep out of is
        // bounded by offset curves, which are all on the path. So a run of
        // pieces between such places shares one answer. The run is sampled
        // (both ends and every 32nd piece) and answered whole when the
        // samples agree; where they do not, every piece is tested.
        struct Run {
            size_t first, last, samples;  // samples: where the run's samples start in `sampled`
        };
        std::vector<Run> runs;
        std::vector<size_t> sampled;
        for (size_t first = 0; first < pieces.size();) {
            size_t last = first;
            while (last + 1 < pieces.size()) {
                const Piece& a = pieces[last];
                const Piece& b = pieces[last + 1];
                if (a.curve == b.curve || endCrossed[a.curve] || endCrossed[b.curve] ||
                    Norm(a.x1 - b.x0, a.y1 - b.y0) > snap)
                    break;
                ++last;
            }
            runs.push_back({first, last, sampled.size()});
            sampled.push_back(first);
            for (size_t k = first + 32; k < last; k += 32) sampled.push_back(k);
            if (last > first) sampled.push_back(last);
            first = last + 1;
        }
        std::vector<char> clear;
        answer(sampled, clear);
        std::vector<size_t> every;  // the pieces of runs whose samples disagree
        for (size_t r = 0; r < runs.size(); ++r) {
            const size_t to = r + 1 < runs.size() ? runs[r + 1].samples : sampled.size();
            const bool first = clear[runs[r].samples] != 0;
            bool agree = true;
            for (size_t k = runs[r].samples + 1; k < to && agree; ++k) agree = (clear[k] != 0) == first;
            for (size_t k = runs[r].first; k <= runs[r].last; ++k) {
                pieces[k].keep = first;
                if (!agree) every.push_back(k);
            }
        }
        if (!every.empty()) {
            answer(every, clear);
            for (size_t q = 0; q < every.size(); ++q) pieces[every[q]].keep = clear[q] != 0;
        }
    }

    // Kept pieces meet at nodes: their end points, gathered within `snap`.
    std::vector<size_t> cand;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        if (!p.keep) continue;
        if (Norm(p.x1 - p.x0, p.y1 - p.y0) <= snap && path[p.curve].Length() * (p.t1 - p.t0) <= snap) continue;
        cand.push_back(k);
    }
    if (cand.empty()) return result;
    // End point 2m is the start of cand[m], 2m + 1 its end.
    UnionFind nodes(2 * cand.size());
    {
        auto px = [&](size_t e) { const Piece& p = pieces[cand[e / 2]]; return e % 2 ? p.x1 : p.x0; };
        auto py = [&](size_t e) { const Piece& p = pieces[cand[e / 2]]; return e % 2 ? p.y1 : p.y0; };
        // The ends filed by cells `snap` wide, column by column (x) and up
        // each column (y): the ends near one lie in its own column and the
        // next, each a stretch of the order a pointer walks up once, so the
        // search is two passes over the sorted ends and no lookups.
        constexpr int64_t kBias = int64_t{1} << 30;
        auto cell = [&](double v) {
            const double c = std::floor(v / snap);
            return static_cast<uint64_t>(c >= -kBias && c < kBias ? static_cast<int64_t>(c) + kBias : 2 * kBias);
        };
        const size_t ends = 2 * cand.size();
        std::vector<std::pair<uint64_t, uint32_t>> entries;
        entries.reserve(ends);
        for (size_t e = 0; e < ends; ++e) entries.emplace_back(cell(px(e)) << 32 | cell(py(e)), static_cast<uint32_t>(e));
        SortByKey(entries);
        auto column = [&](size_t k) { return entries[k].first >> 32; };
        auto row = [&](size_t k) { return entries[k].first & 0xffffffffu; };
        auto near = [&](size_t a, size_t b) {
            const uint32_t e = entries[a].second, f = entries[b].second;
            if (Norm(px(e) - px(f), py(e) - py(f)) <= snap) nodes.Join(std::min(e, f), std::max(e, f));
        };
        for (size_t from = 0; from < ends;) {
            size_t to = from;
            while (to < ends && column(to) == column(from)) ++to;
            size_t next = to;
            while (next < ends && column(next) == column(to)) ++next;
            const bool adjacent = to < ends && column(to) == column(from) + 1;
            size_t low = to;
            for (size_t a = from; a < to; ++a) {
                for (size_t b = a + 1; b < to && row(b) <= row(a) + 1; ++b) near(a, b);
                if (!adjacent) continue;
                while (low < next && row(low) + 1 < row(a)) ++low;
                for (size_t b = low; b < next && row(b) <= row(a) + 1; ++b) near(a, b);
            }
            from = to;
        }
    }
    // Where two overlapping curves left the same stretch twice, running the
    // same way, the tool cuts it once: the later copy goes.
    std::vector<size_t> kept;
    std::vector<size_t> nodeOf;  // node of end 2m and 2m + 1 of kept[m]
    {
        auto sameStretch = [&](const Piece& a, const Piece& b) {
            const Curve& ca = path[a.curve];
            const Curve& cb = path[b.curve];
            if (!SameCarrier(ca, cb, snap)) return false;
            if (!ca.arc) return true;
            double ax, ay, bx, by;
            ca.PointAt((a.t0 + a.t1) / 2, ax, ay);
            cb.PointAt((b.t0 + b.t1) / 2, bx, by);
            return Norm(ax - bx, ay - by) <= snap;
        };
        struct Ends {
            size_t from, to, m;
        };
        std::vector<Ends> order;
        order.reserve(cand.size());
        for (size_t m = 0; m < cand.size(); ++m) order.push_back({nodes.Find(2 * m), nodes.Find(2 * m + 1), m});
        std::sort(order.begin(), order.end(), [](const Ends& a, const Ends& b) {
            return std::tie(a.from, a.to, a.m) < std::tie(b.from, b.to, b.m);
        });
        std::vector<char> twin(cand.size(), 0);
        for (size_t a = 0; a < order.size();) {
            size_t b = a;
            while (b < order.size() && order[b].from == order[a].from && order[b].to == order[a].to) ++b;
            for (size_t i = a + 1; i < b; ++i)
                for (size_t j = a; j < i; ++j)
                    if (!twin[order[j].m] && sameStretch(pieces[cand[order[j].m]], pieces[cand[order[i].m]])) {
                        twin[order[i].m] = 1;
                        break;
                    }
            a = b;
        }
        for (size_t m = 0; m < cand.size(); ++m) {
            if (twin[m]) continue;
            kept.push_back(cand[m]);
            nodeOf.push_back(nodes.Find(2 * m));
            nodeOf.push_back(nodes.Find(2 * m + 1));
        }
    }
    const size_t ends = 2 * kept.size();
    // The ends gathered by node, in order of node and each node's ends in
    // order: one counting pass over the node numbers (the ends' own).
    std::vector<size_t> byNode(ends), nodeStart;
    {
        const size_t nodes = 2 * cand.size();
        std::vector<size_t> count(nodes + 1, 0);
        for (size_t e = 0; e < ends; ++e) ++count[nodeOf[e] + 1];
        for (size_t k = 1; k <= nodes; ++k) {
            if (count[k] > 0) nodeStart.push_back(count[k - 1]);
            count[k] += count[k - 1];
        }
        nodeStart.push_back(ends);
        for (size_t e = 0; e < ends; ++e) byNode[count[nodeOf[e]]++] = e;
    }

    // At each node every arriving piece is linked to a leaving one. Where
    // more than two meet, the links are chosen so that no two pieces cross:
    // going round the node against the side the cutter's space lies on, each
    // leaving piece takes the nearest arriving one before it.
    struct Spoke {
        double angle;
        size_t end;
    };
    std::vector<Spoke> spokes;
    for (size_t node = 0; node + 1 < nodeStart.size(); ++node) {
        const std::span<const size_t> list(byNode.data() + nodeStart[node], nodeStart[node + 1] - nodeStart[node]);
        size_t ins = 0;
        for (size_t e : list) ins += e % 2;
        if (list.size() == 2 && ins == 1) {
            const size_t a = list[0] % 2 ? list[0] : list[1], b = list[0] % 2 ? list[1] : list[0];
            if (a / 2 != b / 2) {
                pieces[kept[a / 2]].next = static_cast<uint32_t>(kept[b / 2]);
                pieces[kept[b / 2]].prev = static_cast<uint32_t>(kept[a / 2]);
            }
            continue;
        }
        spokes.clear();
        for (size_t e : list) {
            const Piece& p = pieces[kept[e / 2]];
            double dx, dy;
            path[p.curve].TangentAt(e % 2 ? p.t1 : p.t0, dx, dy);
            if (e % 2) { dx = -dx; dy = -dy; }  // an arriving piece points back along itself
            double a = std::atan2(dy, dx);
            if (regionLeft) a = -a;  // so that ascending angle goes round against the cutter's side
            spokes.push_back({a, e});
        }
        std::sort(spokes.begin(), spokes.end(), [](const Spoke& a, const Spoke& b) { return a.angle < b.angle; });
        // Start after the point where arriving pieces are fewest, so that
        // every leaving piece finds one before it.
        long run = 0, low = 0;
        size_t from = 0;
        for (size_t k = 0; k < spokes.size(); ++k) {
            run += spokes[k].end % 2 ? 1 : -1;
            if (run < low) { low = run; from = k + 1; }
        }
        std::vector<size_t> open;
        for (size_t n = 0; n < spokes.size(); ++n) {
            const size_t e = spokes[(from + n) % spokes.size()].end;
            if (e % 2) {
                open.push_back(e);
            } else if (!open.empty()) {
                const size_t a = open.back();
                open.pop_back();
                pieces[kept[a / 2]].next = static_cast<uint32_t>(kept[e / 2]);
                pieces[kept[e / 2]].prev = static_cast<uint32_t>(kept[a / 2]);
            }
        }
    }

    // Follow the links: open chains from their first piece, then the loops.
    std::vector<char> used(pieces.size(), 0);
    struct Chain {
        std::vector<size_t> parts;
        double key;
    };
    std::vector<Chain> chains;
    auto keyOf = [&](size_t k) { return static_cast<double>(pieces[k].curve) + pieces[k].t0 * 0.999; };
    auto follow = [&](size_t first) {
        Chain c;
        c.key = std::numeric_limits<double>::max();
        size_t best = 0;
        for (size_t k = first; k != kNoPiece && !used[k]; k = pieces[k].next) {
            used[k] = 1;
            if (keyOf(k) < c.key) { c.key = keyOf(k); best = c.parts.size(); }
            c.parts.push_back(k);
        }
        const bool loop = !c.parts.empty() && pieces[c.parts.back()].next == c.parts.front();
        if (loop) std::rotate(c.parts.begin(), c.parts.begin() + static_cast<long>(best), c.parts.end());
        else c.key = keyOf(c.parts.front());
        chains.push_back(std::move(c));
    };
    for (size_t k : kept)
        if (pieces[k].prev == kNoPiece && !used[k]) follow(k);
    for (size_t k : kept)
        if (!used[k]) follow(k);
    std::sort(chains.begin(), chains.end(), [](const Chain& a, const Chain& b) { return a.key < b.key; });

    for (const auto& c : chains) {
        std::vector<tgEntity> out;
        Piece cur = pieces[c.parts.front()];
        for (size_t n = 1; n <= c.parts.size(); ++n) {
            if (n < c.parts.size()) {
                const Piece& p = pieces[c.parts[n]];
                // Two stretches of one curve in a row were cut by a crossing
                // that left nothing of the other curve: one element again.
                if (p.curve == cur.curve && std::fabs(p.t0 - cur.t1) * path[p.curve].Length() <= snap) {
                    cur.t1 = p.t1; cur.x1 = p.x1; cur.y1 = p.y1;
                    continue;
                }
            }
            out.push_back(ToEntity(path[cur.curve], cur));
            if (n < c.parts.size()) cur = pieces[c.parts[n]];
        }
        result.push_back(std::move(out));
    }
    return result;
}

}  // namespace nv::offset
