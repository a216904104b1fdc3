// Cutter offset of a chained contour: every element moves sideways, the
// neighbours are trimmed or extended to meet, sharp outside corners get an
// arc about their old vertex and loops of the offset path are cut out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/plane_math.h"
#include "geometry/tg_boundary.h"

namespace nv {

using namespace nv::plane;

namespace {

// One work record. Lines run from (x, y) to (a, b). An arc covers the angles
// from a counter-clockwise to b; r > 0 travels it counter-clockwise from a to
// b, r < 0 clockwise from b to a.
struct Rec {
    uint8_t kind = 0;  // 0 empty, 2 line, 3 arc
    double x = 0, y = 0, z = 0;
    double a = 0, b = 0;
    double r = 0;
    double ex = 0, ey = 0;  // the vertex shared with the next element before the offset
    double tag = 0;         // place in the original order
    double dir = 0;         // a line's direction before any join
};

bool Empty(const Rec& r) { return r.kind == 0; }
bool IsLineRec(const Rec& r) { return r.kind == tgLine; }
bool IsArcRec(const Rec& r) { return r.kind == tgArc; }

double StartAngle(const Rec& r) { return r.r >= 0 ? r.a : r.b; }
double EndAngle(const Rec& r) { return r.r > 0 ? r.b : r.a; }
void SetStartAngle(Rec& r, double v) { (r.r >= 0 ? r.a : r.b) = v; }
void SetEndAngle(Rec& r, double v) { (r.r >= 0 ? r.b : r.a) = v; }

void ArcPoint(const Rec& r, double angle, double& x, double& y) {
    x = r.x + std::fabs(r.r) * std::cos(angle);
    y = r.y + std::fabs(r.r) * std::sin(angle);
}

void StartOf(const Rec& r, double& x, double& y) {
    if (IsLineRec(r)) { x = r.x; y = r.y; }
    else ArcPoint(r, StartAngle(r), x, y);
}

void EndOf(const Rec& r, double& x, double& y) {
    if (IsLineRec(r)) { x = r.a; y = r.b; }
    else ArcPoint(r, EndAngle(r), x, y);
}

double Dir(const Rec& r) { return VectorAngle(r.a - r.x, r.b - r.y); }

double AngleFromCentre(double cx, double cy, double x, double y) {
    const double a = VectorAngle(x - cx, y - cy);
    return a == kNoValue ? 0.0 : a;
}

bool InArcRange(const Rec& r, double x, double y) {
    double th = VectorAngle(x - r.x, y - r.y);
    double hi = r.b;
    if (r.a > r.b) {
        hi = r.b + kTwoPi;
        if (th < r.a) th += kTwoPi;
    }
    return r.a < th && th < hi;
}

// Inside the line's extents. The tiny margin keeps points on horizontal and
// vertical lines from being lost to rounding.
bool InLineExtents(const Rec& r, double x, double y) {
    const double m = 1e-9 * (1.0 + std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.a) + std::fabs(r.b));
    return std::min(r.x, r.a) - m <= x && x <= std::max(r.x, r.a) + m && std::min(r.y, r.b) - m <= y &&
           y <= std::max(r.y, r.b) + m;
}

SolverResult LineCircle(const Rec& line, double cx, double cy, double radius) {
    return LineCircleIntersection(line.x, line.y, line.a, line.b, cx, cy, radius);
}

SolverResult CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2) {
    return CircleCircleIntersection(cx1, cy1, r1, cx2, cy2, r2);
}

bool RecordsIntersect(const Rec& i, const Rec& j) {
    if (Empty(i) || Empty(j)) return false;
    if (IsLineRec(i) && IsLineRec(j)) {
        const auto s = LineLineIntersection(i.x, i.y, i.a, i.b, j.x, j.y, j.a, j.b);
        return s.Found() && InLineExtents(i, s.x1, s.y1) && InLineExtents(j, s.x1, s.y1);
    }
    if (IsArcRec(i) && IsArcRec(j)) {
        const auto s = CircleCircle(i.x, i.y, std::fabs(i.r), j.x, j.y, std::fabs(j.r));
        if (!s.Found()) return false;
        if (InArcRange(i, s.x1, s.y1) && InArcRange(j, s.x1, s.y1)) return true;
        return !s.single && InArcRange(i, s.x2, s.y2) && InArcRange(j, s.x2, s.y2);
    }
    const Rec& line = IsLineRec(i) ? i : j;
    const Rec& arc = IsLineRec(i) ? j : i;
    const auto s = LineCircle(line, arc.x, arc.y, std::fabs(arc.r));
    if (!s.Found()) return false;
    if (InLineExtents(line, s.x1, s.y1) && InArcRange(arc, s.x1, s.y1)) return true;
    return !s.single && InLineExtents(line, s.x2, s.y2) && InArcRange(arc, s.x2, s.y2);
}

// Joins record i (which ends) with record j (which starts). Returns true when
// a record has to be inserted between them (`n`, which may itself be empty).
bool JoinRecords(Rec& ri, Rec& rj, double d, Rec& n, bool forward) {
    if (Empty(ri) || Empty(rj)) return false;
    const double vx = ri.ex, vy = ri.ey;
    const double ad = std::fabs(d);
    n = Rec{};
    if (IsLineRec(ri) && IsLineRec(rj)) {
        const double ai = Dir(ri), aj = Dir(rj);
        if (SameAngle(ai, aj)) {
            if (NearZero(ri.a - rj.x) && NearZero(ri.b - rj.y)) {
                rj.x = ri.x;
                rj.y = ri.y;
                ri.kind = 0;
                return false;
            }
            n.kind = tgLine;
            n.x = ri.a; n.y = ri.b; n.a = rj.x; n.b = rj.y;
            n.ex = rj.x; n.ey = rj.y;
            n.dir = std::atan2(n.b - n.y, n.a - n.x);
            return true;
        }
        const auto s = LineLineIntersection(ri.x, ri.y, ri.a, ri.b, rj.x, rj.y, rj.a, rj.b);
        if (!s.Found()) {
            if (s.code != 4) return false;
            // The path doubles back on itself: a half circle about the turning
            // point leads round to the other side.
            n.kind = tgArc;
            n.x = vx; n.y = vy; n.r = d;
            n.a = AngleFromCentre(vx, vy, ri.a, ri.b);
            n.b = AngleFromCentre(vx, vy, rj.x, rj.y);
            n.ex = rj.x; n.ey = rj.y;
            if (n.r < 0) std::swap(n.a, n.b);
            return true;
        }
        const double px = s.x1, py = s.y1;
        ri.a = px; ri.b = py;
        rj.x = px; rj.y = py;
        const double nd = VectorAngle(rj.a - px, rj.b - py);
        // A line whose far end is still its own (the forward pass) keeps its
        // direction from the new start; an end that an earlier join set stays.
        if (forward && (nd == kNoValue || !SameAngle(nd, aj))) RotatePoint(rj.a, rj.b, px, py, kPi);
        double theta = 0;
        const int turn = VertexAngle(ri.x, ri.y, px, py, rj.a, rj.b, theta);
        if (SignOf(d) == turn && theta <= kHalfPi + 5e-5) {
            n.kind = tgArc;
            n.x = vx; n.y = vy; n.r = turn * ad;
            const auto t1 = LineCircle(ri, vx, vy, ad);
            const auto t2 = LineCircle(rj, vx, vy, ad);
            if (!t1.Found() || !t2.Found()) {
                n.kind = 0;
                return true;
            }
            n.a = AngleFromCentre(vx, vy, t1.x1, t1.y1);
            ri.a = t1.x1; ri.b = t1.y1;
            n.b = AngleFromCentre(vx, vy, t2.x1, t2.y1);
            rj.x = t2.x1; rj.y = t2.y1;
            n.ex = t2.x1; n.ey = t2.y1;
            if (n.r < 0) std::swap(n.a, n.b);
            const double na = VectorAngle(ri.a - ri.x, ri.b - ri.y);
            if (false && (na == kNoValue || !SameAngle(na, ai))) {
                n.kind = 0;
                ri.a = px; ri.b = py;
                rj.x = px; rj.y = py;
            }
            return true;
        }
        return false;
    }
    if (IsLineRec(ri) && IsArcRec(rj)) {
        auto s = LineCircle(ri, rj.x, rj.y, std::fabs(rj.r));
        if (s.Found()) {
            double sx, sy;
            StartOf(rj, sx, sy);
            if (!s.single && std::hypot(s.x2 - sx, s.y2 - sy) < std::hypot(s.x1 - sx, s.y1 - sy)) {
                std::swap(s.x1, s.x2);
                std::swap(s.y1, s.y2);
            }
            ri.a = s.x1; ri.b = s.y1;
            SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.x1, s.y1));
            if (!s.single && InArcRange(rj, s.x2, s.y2) &&
                std::hypot(s.x2 - ri.x, s.y2 - ri.y) < std::hypot(s.x1 - ri.x, s.y1 - ri.y)) {
                ri.a = s.x2; ri.b = s.y2;
                SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.x2, s.y2));
            }
            return false;
        }
        // The offset line and circle do not meet: a corner arc about the old vertex,
        // turning the way the offset side demands.
        const auto t = LineCircle(ri, vx, vy, ad);
        const auto q = CircleCircle(rj.x, rj.y, std::fabs(rj.r), vx, vy, ad);
        if (!t.Found() || !q.Found()) return false;
        n.kind = tgArc;
        n.x = vx; n.y = vy; n.r = d;
        const double at = AngleFromCentre(vx, vy, t.x1, t.y1), aq = AngleFromCentre(vx, vy, q.x1, q.y1);
        if (n.r > 0) { n.a = at; n.b = aq; }
        else { n.b = at; n.a = aq; }
        n.ex = q.x1; n.ey = q.y1;
        if (NearZero(n.a - n.b)) n.kind = 0;
        return true;
    }
    if (IsArcRec(ri) && IsLineRec(rj)) {
        auto s = LineCircle(rj, ri.x, ri.y, std::fabs(ri.r));
        if (s.Found()) {
            double ex, ey;
            EndOf(ri, ex, ey);
            if (!s.single && std::hypot(s.x2 - ex, s.y2 - ey) < std::hypot(s.x1 - ex, s.y1 - ey)) {
                std::swap(s.x1, s.x2);
                std::swap(s.y1, s.y2);
            }
            rj.x = s.x1; rj.y = s.y1;
            SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.x1, s.y1));
            if (!s.single && InArcRange(ri, s.x2, s.y2) &&
                std::hypot(s.x2 - rj.a, s.y2 - rj.b) < std::hypot(s.x1 - rj.a, s.y1 - rj.b)) {
                rj.x = s.x2; rj.y = s.y2;
                SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.x2, s.y2));
            }
            return false;
        }
        const auto t = LineCircle(rj, vx, vy, ad);
        const auto q = CircleCircle(vx, vy, ad, ri.x, ri.y, std::fabs(ri.r));
        if (!t.Found() || !q.Found()) return false;
        n.kind = tgArc;
        n.x = vx; n.y = vy; n.r = d;
        const double at = AngleFromCentre(vx, vy, t.x1, t.y1), aq = AngleFromCentre(vx, vy, q.x1, q.y1);
        if (n.r > 0) { n.a = aq; n.b = at; }
        else { n.b = aq; n.a = at; }
        n.ex = t.x1; n.ey = t.y1;
        if (NearZero(n.a - n.b)) n.kind = 0;
        return true;
    }
    // Two arcs.
    auto s = CircleCircle(ri.x, ri.y, std::fabs(ri.r), rj.x, rj.y, std::fabs(rj.r));
    if (s.code == 2) return false;
    if (s.Found()) {
        double sx, sy;
        StartOf(rj, sx, sy);
        if (!s.single && std::hypot(s.x2 - sx, s.y2 - sy) < std::hypot(s.x1 - sx, s.y1 - sy)) {
            std::swap(s.x1, s.x2);
            std::swap(s.y1, s.y2);
        }
        SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.x1, s.y1));
        SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.x1, s.y1));
        if (!s.single && InArcRange(ri, s.x2, s.y2) && InArcRange(rj, s.x2, s.y2)) {
            SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.x2, s.y2));
            SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.x2, s.y2));
        }
        return false;
    }
    const auto p = CircleCircle(ri.x, ri.y, std::fabs(ri.r), vx, vy, ad);
    const auto q = CircleCircle(rj.x, rj.y, std::fabs(rj.r), vx, vy, ad);
    if (!p.Found() || !q.Found()) return false;
    n.kind = tgArc;
    n.x = vx; n.y = vy; n.r = d;
    n.a = AngleFromCentre(vx, vy, p.x1, p.y1);
    n.b = AngleFromCentre(vx, vy, q.x1, q.y1);
    n.ex = q.x1; n.ey = q.y1;
    if (n.r < 0) std::swap(n.a, n.b);
    return true;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return NearZeroLoose(x1 - x2) && NearZeroLoose(y1 - y2);
}

// A line that the joins turned round was swallowed by its neighbours'
// offsets: it goes, and its neighbours are joined directly.
void RemoveConsumedLines(std::vector<Rec>& recs, double d, bool closed) {
    auto reversed = [](const Rec& r) {
        return IsLineRec(r) && (r.a - r.x) * std::cos(r.dir) + (r.b - r.y) * std::sin(r.dir) < 0;
    };
    size_t guard = 0;
    for (size_t k = 1; k < recs.size(); ++k) {
        if (!reversed(recs[k])) continue;
        if (++guard > 4 * recs.size()) break;
        recs[k].kind = 0;
        const size_t count = recs.size() - 1;
        size_t p = k, n = k;
        do { p = p > 1 ? p - 1 : (closed ? count : 0); } while (p != 0 && p != k && Empty(recs[p]));
        do { n = n < count ? n + 1 : (closed ? 1 : 0); } while (n != 0 && n != k && Empty(recs[n]));
        if (p == 0 || n == 0 || p == k || n == k || p == n) continue;
        Rec ins;
        if (JoinRecords(recs[p], recs[n], d, ins, false) && !Empty(ins)) {
            ins.tag = recs[p].tag + 0.25;
            recs.insert(recs.begin() + static_cast<long>(p) + 1, ins);
        }
        k = std::min(p, n) > 1 ? std::min(p, n) - 1 : 0;  // look again from before the join
    }
}

// Records are 1-based: recs[0] is unused; count is recs.size() - 1.
bool IsClosedContour(std::vector<Rec>& recs) {
    size_t count = recs.size() - 1;
    size_t f = 1;
    while (f <= count && Empty(recs[f])) ++f;
    while (count > 0 && Empty(recs[count])) {
        recs.pop_back();
        --count;
    }
    if (count == 0) return false;
    const size_t l = count;
    const Rec& rf = recs[f];
    const Rec& rl = recs[l];
    if (f == l) {
        if (!IsArcRec(rf)) return false;
        return NearZero(rf.r * std::cos(rf.a) - rf.r * std::cos(rf.b)) &&
               NearZero(rf.r * std::sin(rf.a) - rf.r * std::sin(rf.b));
    }
    double fx, fy, lx, ly;
    StartOf(rf, fx, fy);
    EndOf(rl, lx, ly);
    auto arcEnds = [](const Rec& r, double x, double y) {
        double ax, ay, bx, by;
        ArcPoint(r, r.a, ax, ay);
        ArcPoint(r, r.b, bx, by);
        return SamePoint(ax, ay, x, y) || SamePoint(bx, by, x, y);
    };
    if (IsLineRec(rf) && IsLineRec(rl)) return SamePoint(fx, fy, lx, ly);
    if (IsLineRec(rf)) return arcEnds(rl, fx, fy);
    if (IsLineRec(rl)) return arcEnds(rf, lx, ly);
    const auto s = CircleCircle(rf.x, rf.y, std::fabs(rf.r), rl.x, rl.y, std::fabs(rl.r));
    if (s.code == 1 || s.code == 3) return false;
    return SamePoint(fx, fy, lx, ly);
}

void Box(const Rec& r, double& x1, double& y1, double& x2, double& y2) {
    if (IsLineRec(r)) {
        x1 = std::min(r.x, r.a); x2 = std::max(r.x, r.a);
        y1 = std::min(r.y, r.b); y2 = std::max(r.y, r.b);
    } else {
        double b = r.b;
        if (b <= r.a) b += kTwoPi;
        ArcExtents(r.x, r.y, std::fabs(r.r), r.a, b, x1, y1, x2, y2);
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
    }
}

// A uniform grid over the records' boxes, so that the search for a record
// that crosses a given one looks at its neighbourhood only.
class RecordGrid {
public:
    explicit RecordGrid(const std::vector<Rec>& recs) : recs_(recs) { Build(); }

    void Build() {
        cells_.clear();
        big_.clear();
        double x1 = std::numeric_limits<double>::max(), y1 = x1, x2 = -x1, y2 = -x1;
        size_t n = 0;
        for (size_t k = 1; k < recs_.size(); ++k) {
            if (Empty(recs_[k])) continue;
            double a, b, c, d;
            Box(recs_[k], a, b, c, d);
            x1 = std::min(x1, a); y1 = std::min(y1, b); x2 = std::max(x2, c); y2 = std::max(y2, d);
            ++n;
        }
        if (n == 0) {
            nx_ = ny_ = 0;
            return;
        }
        const double w = std::max(x2 - x1, 1e-9), h = std::max(y2 - y1, 1e-9);
        // About one record per cell, whatever the shape's proportions.
        const double nn = static_cast<double>(n);
        cell_ = std::max(std::sqrt(w * h / nn), std::max(w, h) / (4 * nn));
        ox_ = x1 - cell_; oy_ = y1 - cell_;
        nx_ = static_cast<size_t>(w / cell_) + 3;
        ny_ = static_cast<size_t>(h / cell_) + 3;
        cells_.assign(nx_ * ny_, {});
        for (size_t k = 1; k < recs_.size(); ++k) Insert(k);
    }

    void Insert(size_t k) {
        if (Empty(recs_[k]) || nx_ == 0) return;
        size_t cx1, cy1, cx2, cy2;
        if (!Range(recs_[k], cx1, cy1, cx2, cy2) || (cx2 - cx1 + 1) * (cy2 - cy1 + 1) > 64) {
            big_.push_back(k);
            return;
        }
        for (size_t cy = cy1; cy <= cy2; ++cy)
            for (size_t cx = cx1; cx <= cx2; ++cx) cells_[cy * nx_ + cx].push_back(k);
    }

    // Every record whose box may meet record k's box (with repeats).
    void Candidates(size_t k, std::vector<size_t>& out) const {
        out.clear();
        out.insert(out.end(), big_.begin(), big_.end());
        size_t cx1, cy1, cx2, cy2;
        if (!Range(recs_[k], cx1, cy1, cx2, cy2)) {
            for (size_t j = 1; j < recs_.size(); ++j) out.push_back(j);
            return;
        }
        for (size_t cy = cy1; cy <= cy2; ++cy)
            for (size_t cx = cx1; cx <= cx2; ++cx) {
                const auto& c = cells_[cy * nx_ + cx];
                out.insert(out.end(), c.begin(), c.end());
            }
    }

private:
    bool Range(const Rec& r, size_t& cx1, size_t& cy1, size_t& cx2, size_t& cy2) const {
        double a, b, c, d;
        Box(r, a, b, c, d);
        const double m = 1e-9 * (1.0 + std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d));
        auto cell = [&](double v, double o, size_t n, size_t& out) {
            const double f = std::floor((v - o) / cell_);
            if (!(f >= 0) || f >= static_cast<double>(n)) return false;
            out = static_cast<size_t>(f);
            return true;
        };
        return cell(a - m, ox_, nx_, cx1) && cell(b - m, oy_, ny_, cy1) && cell(c + m, ox_, nx_, cx2) &&
               cell(d + m, oy_, ny_, cy2);
    }

    const std::vector<Rec>& recs_;
    std::vector<std::vector<size_t>> cells_;
    std::vector<size_t> big_;
    double cell_ = 1, ox_ = 0, oy_ = 0;
    size_t nx_ = 0, ny_ = 0;
};

size_t NextNonEmpty(const std::vector<Rec>& recs, size_t i) {
    size_t k = i + 1;
    while (k < recs.size() && Empty(recs[k])) ++k;
    return k;
}

void RemoveLoops(std::vector<Rec>& recs, double d, bool closed, bool excludeFirstPair) {
    size_t count = recs.size() - 1;
    if (count > 1) {
        size_t a = 1;
        while (a < count && Empty(recs[a])) ++a;
        size_t b = count - 1;
        while (b > 1 && Empty(recs[b])) --b;
        RecordGrid grid(recs);
        std::vector<size_t> cand;
        size_t i = a;
        size_t upper = b;
        while (i + 2 <= count) {
            if (Empty(recs[i])) {
                i = NextNonEmpty(recs, i);
                continue;
            }
            // Neighbours always touch at their shared point; a loop needs a
            // record beyond the next one.
            const size_t lo = NextNonEmpty(recs, i) + 1;
            size_t found = 0;
            if (lo <= upper) {
                grid.Candidates(i, cand);
                std::sort(cand.begin(), cand.end(), std::greater<size_t>());
                cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
                for (size_t j : cand) {
                    if (j > upper || Empty(recs[j])) continue;
                    if (j < lo) break;
                    if (excludeFirstPair && i == a && j == b) continue;
                    // On a closed path the shorter way round between two
                    // crossing records is the loop.
                    if (closed && j - i > count / 2) continue;
                    if (RecordsIntersect(recs[i], recs[j])) {
                        found = j;
                        break;
                    }
                }
            }
            if (found == 0) {
                i = NextNonEmpty(recs, i);
                upper = recs.size() - 1;
                continue;
            }
            size_t j = found;
            Rec n;
            const bool inserted = JoinRecords(recs[i], recs[j], d, n, false);
            for (size_t k = i + 1; k < j; ++k) recs[k].kind = 0;
            if (inserted) {
                n.tag = recs[j].tag - 0.25;
                recs.insert(recs.begin() + static_cast<long>(j), n);
                ++j;
                if (recs.size() > Tgboundary::kMaxOffsetRecords) throw EGeometryError("Contour has too many elements to offset");
                if (b >= j - 1) ++b;
                grid.Build();
            } else {
                grid.Insert(i);
                grid.Insert(j);
            }
            count = recs.size() - 1;
            i = j;
            upper = count;
        }
    }
}

}  // namespace

void Tgboundary::OffsetContour(int side, double distance) {
    if (!std::isfinite(distance) || !(distance > 0) || distance > 1e9)
        throw EGeometryError("Offset distance must be a positive number");
    if (items_.size() > kMaxOffsetRecords / 2)
        throw EGeometryError("Contour has too many elements to offset");
    const double d = -(side == 1 ? 1.0 : -1.0) * distance;

    // Fill the work records.
    std::vector<Rec> recs(1);
    recs.reserve(items_.size() * 2 + 2);
    for (const auto& e : items_) {
        Rec r;
        if (e.IsLine()) {
            r.kind = tgLine;
            r.x = e.X(); r.y = e.Y(); r.z = e.Z(); r.a = e.XE(); r.b = e.YE();
            r.ex = r.a; r.ey = r.b;
        } else if (e.IsArc()) {
            r.kind = tgArc;
            r.x = e.X(); r.y = e.Y(); r.z = e.Z();
            if (e.CCW()) { r.r = std::fabs(e.R()); r.a = e.SA(); r.b = e.FA(); }
            else { r.r = -std::fabs(e.R()); r.a = e.FA(); r.b = e.SA(); }
            EndOf(r, r.ex, r.ey);
        }
        r.tag = static_cast<double>(recs.size());
        recs.push_back(r);
    }
    const bool closed = IsClosedContour(recs);

    // Move every element sideways.
    for (size_t k = 1; k < recs.size(); ++k) {
        Rec& r = recs[k];
        if (IsLineRec(r)) {
            const double a = Dir(r);
            if (a == kNoValue) continue;
            const double ox = d * std::cos(a - kHalfPi), oy = d * std::sin(a - kHalfPi);
            r.x += ox; r.y += oy; r.a += ox; r.b += oy;
            r.dir = a;
        } else if (IsArcRec(r)) {
            if (r.r >= 0) {
                r.r += d;
                if (!(r.r > 0)) r.kind = 0;
            } else {
                const double nr = std::fabs(r.r) - d;
                if (nr > 0) r.r = -nr;
                else r.kind = 0;
            }
        }
    }

    // Join neighbours in path order, placing inserted records between them.
    {
        std::vector<Rec> joined(1);
        joined.reserve(recs.size() * 2);
        size_t i = 1;
        while (i < recs.size() - 1 && Empty(recs[i])) {
            joined.push_back(recs[i]);
            ++i;
        }
        if (i < recs.size()) {
            Rec cur = recs[i];
            for (size_t j = i + 1; j < recs.size(); ++j) {
                if (Empty(recs[j])) {
                    // Empty records keep their places; the join goes on past them.
                    continue;
                }
                Rec n;
                Rec next = recs[j];
                const bool inserted = JoinRecords(cur, next, d, n, true);
                joined.push_back(cur);
                if (inserted) {
                    n.tag = cur.tag + 0.5;
                    joined.push_back(n);
                }
                cur = next;
            }
            joined.push_back(cur);
        }
        recs.swap(joined);
    }

    size_t count = recs.size() - 1;
    if (closed && count >= 1) {
        size_t i = count;
        while (i > 1 && Empty(recs[i])) --i;
        size_t j = 1;
        while (j < count && Empty(recs[j])) ++j;
        Rec n;
        if (JoinRecords(recs[i], recs[j], d, n, false)) {
            n.tag = recs[i].tag + 0.5;
            recs.insert(recs.begin() + static_cast<long>(i) + 1, n);
        }
        count = recs.size() - 1;
    }

    RemoveConsumedLines(recs, d, closed);

    // A closed path whose seam no longer closes: cut the loop at the first
    // element from the middle on that crosses the first element.
    if (count > 1 && closed) {
        size_t a = 1;
        while (a < count && Empty(recs[a])) ++a;
        size_t b = count / 2;
        while (b > 1 && Empty(recs[b])) --b;
        if (!IsClosedContour(recs)) {
            count = recs.size() - 1;
            while (b < count && !RecordsIntersect(recs[a], recs[b])) {
                ++b;
                while (b < count && Empty(recs[b])) ++b;
            }
            Rec n;
            const bool inserted = JoinRecords(recs[b], recs[a], d, n, false);
            n.tag = recs[b].tag + 0.5;
            size_t keep = b;
            if (inserted) {
                recs.insert(recs.begin() + static_cast<long>(b) + 1, n);
                keep = b + 1;  // the bridging record stays, so the path has no gap
            }
            for (size_t k = keep + 1; k < recs.size(); ++k) recs[k].kind = 0;
        }
    }

    // Loop removal: from each record, the farthest later record that crosses
    // it ends a loop; everything between them goes. A closed path is also
    // searched with its seam in the middle, so that a loop across the seam
    // goes too, and then turned back to start where it started.
    RemoveLoops(recs, d, closed, true);
    if (closed) {
        const size_t count = recs.size() - 1;
        if (count > 3) {
            std::vector<Rec> turned(1);
            const size_t h = count / 2 + 1;
            turned.insert(turned.end(), recs.begin() + static_cast<long>(h), recs.end());
            turned.insert(turned.end(), recs.begin() + 1, recs.begin() + static_cast<long>(h));
            RemoveLoops(turned, d, closed, false);
            size_t first = 0;
            for (size_t k = 1; k < turned.size(); ++k)
                if (!Empty(turned[k]) && (first == 0 || turned[k].tag < turned[first].tag)) first = k;
            recs.assign(1, Rec{});
            if (first != 0) {
                recs.insert(recs.end(), turned.begin() + static_cast<long>(first), turned.end());
                recs.insert(recs.end(), turned.begin() + 1, turned.begin() + static_cast<long>(first));
            }
        }
    }

    items_.clear();
    for (size_t k = 1; k < recs.size(); ++k) {
        const Rec& r = recs[k];
        tgEntity e;
        if (IsLineRec(r)) {
            e.SetLine(r.x, r.y, 0, r.a, r.b, 0);
        } else if (IsArcRec(r)) {
            if (r.r > 0) {
                e.SetArc(r.x, r.y, 0, std::fabs(r.r), r.a, r.b);
            } else {
                e.SetArc(r.x, r.y, 0, std::fabs(r.r), r.b, r.a);
                e.SetCCW(false);
            }
        } else {
            continue;
        }
        items_.push_back(e);
    }
}

}  // namespace nv
