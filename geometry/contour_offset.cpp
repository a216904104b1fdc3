// Cutter offset of a chained contour: every element moves sideways, the
// neighbours are trimmed or extended to meet, sharp outside corners get an
// arc about their old vertex and loops of the offset path are cut out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "geometry/contour_offset_trim.h"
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
    double x = 0, y = 0;
    double a = 0, b = 0;
    double r = 0;
    double ex = 0, ey = 0;  // the vertex shared with the next element before the offset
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

// Exact, unlike VectorAngle, which rounds directions within 5e-5 of an axis
// onto it: on a small arc (a corner arc of a fine outline) that rounding
// moves a point by more than the outline's own chords are long.
double AngleFromCentre(double cx, double cy, double x, double y) {
    if (x == cx && y == cy) return 0.0;
    double a = std::atan2(y - cy, x - cx);
    if (a < 0) a += kTwoPi;
    return a;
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
TSolverResult LineCircle(const Rec& line, double cx, double cy, double radius) {
    return LineCircleIntersection(line.x, line.y, line.a, line.b, cx, cy, radius);
}

TSolverResult CircleCircle(double cx1, double cy1, double r1, double cx2, double cy2, double r2) {
    return CircleCircleIntersection(cx1, cy1, r1, cx2, cy2, r2);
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
            return true;
        }
        const auto s = LineLineIntersection(ri.x, ri.y, ri.a, ri.b, rj.x, rj.y, rj.a, rj.b);
        if (!s.Found()) {
            if (s.Code != 4) return false;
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
        const double px = s.X1, py = s.Y1;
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
            n.a = AngleFromCentre(vx, vy, t1.X1, t1.Y1);
            ri.a = t1.X1; ri.b = t1.Y1;
            n.b = AngleFromCentre(vx, vy, t2.X1, t2.Y1);
            rj.x = t2.X1; rj.y = t2.Y1;
            n.ex = t2.X1; n.ey = t2.Y1;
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
            if (!s.Single && std::hypot(s.X2 - sx, s.Y2 - sy) < std::hypot(s.X1 - sx, s.Y1 - sy)) {
                std::swap(s.X1, s.X2);
                std::swap(s.Y1, s.Y2);
            }
            ri.a = s.X1; ri.b = s.Y1;
            SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.X1, s.Y1));
            if (!s.Single && InArcRange(rj, s.X2, s.Y2) &&
                std::hypot(s.X2 - ri.x, s.Y2 - ri.y) < std::hypot(s.X1 - ri.x, s.Y1 - ri.y)) {
                ri.a = s.X2; ri.b = s.Y2;
                SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.X2, s.Y2));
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
        const double at = AngleFromCentre(vx, vy, t.X1, t.Y1), aq = AngleFromCentre(vx, vy, q.X1, q.Y1);
        if (n.r > 0) { n.a = at; n.b = aq; }
        else { n.b = at; n.a = aq; }
        n.ex = q.X1; n.ey = q.Y1;
        if (NearZero(n.a - n.b)) n.kind = 0;
        return true;
    }
    if (IsArcRec(ri) && IsLineRec(rj)) {
        auto s = LineCircle(rj, ri.x, ri.y, std::fabs(ri.r));
        if (s.Found()) {
            double ex, ey;
            EndOf(ri, ex, ey);
            if (!s.Single && std::hypot(s.X2 - ex, s.Y2 - ey) < std::hypot(s.X1 - ex, s.Y1 - ey)) {
                std::swap(s.X1, s.X2);
                std::swap(s.Y1, s.Y2);
            }
            rj.x = s.X1; rj.y = s.Y1;
            SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.X1, s.Y1));
            if (!s.Single && InArcRange(ri, s.X2, s.Y2) &&
                std::hypot(s.X2 - rj.a, s.Y2 - rj.b) < std::hypot(s.X1 - rj.a, s.Y1 - rj.b)) {
                rj.x = s.X2; rj.y = s.Y2;
                SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.X2, s.Y2));
            }
            return false;
        }
        const auto t = LineCircle(rj, vx, vy, ad);
        const auto q = CircleCircle(vx, vy, ad, ri.x, ri.y, std::fabs(ri.r));
        if (!t.Found() || !q.Found()) return false;
        n.kind = tgArc;
        n.x = vx; n.y = vy; n.r = d;
        const double at = AngleFromCentre(vx, vy, t.X1, t.Y1), aq = AngleFromCentre(vx, vy, q.X1, q.Y1);
        if (n.r > 0) { n.a = aq; n.b = at; }
        else { n.b = aq; n.a = at; }
        n.ex = t.X1; n.ey = t.Y1;
        if (NearZero(n.a - n.b)) n.kind = 0;
        return true;
    }
    // Two arcs.
    auto s = CircleCircle(ri.x, ri.y, std::fabs(ri.r), rj.x, rj.y, std::fabs(rj.r));
    if (s.Code == 2) return false;
    if (s.Found()) {
        double sx, sy;
        StartOf(rj, sx, sy);
        if (!s.Single && std::hypot(s.X2 - sx, s.Y2 - sy) < std::hypot(s.X1 - sx, s.Y1 - sy)) {
            std::swap(s.X1, s.X2);
            std::swap(s.Y1, s.Y2);
        }
        SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.X1, s.Y1));
        SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.X1, s.Y1));
        if (!s.Single && InArcRange(ri, s.X2, s.Y2) && InArcRange(rj, s.X2, s.Y2)) {
            SetStartAngle(rj, AngleFromCentre(rj.x, rj.y, s.X2, s.Y2));
            SetEndAngle(ri, AngleFromCentre(ri.x, ri.y, s.X2, s.Y2));
        }
        return false;
    }
    const auto p = CircleCircle(ri.x, ri.y, std::fabs(ri.r), vx, vy, ad);
    const auto q = CircleCircle(rj.x, rj.y, std::fabs(rj.r), vx, vy, ad);
    if (!p.Found() || !q.Found()) return false;
    n.kind = tgArc;
    n.x = vx; n.y = vy; n.r = d;
    n.a = AngleFromCentre(vx, vy, p.X1, p.Y1);
    n.b = AngleFromCentre(vx, vy, q.X1, q.Y1);
    n.ex = q.X1; n.ey = q.Y1;
    if (n.r < 0) std::swap(n.a, n.b);
    return true;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return NearZeroLoose(x1 - x2) && NearZeroLoose(y1 - y2);
}

// The work record of a contour element; empty for anything but a line or arc.
Rec RecOf(const tgEntity& e) {
    Rec r;
    if (e.IsLine()) {
        r.kind = tgLine;
        r.x = e.X(); r.y = e.Y(); r.a = e.XE(); r.b = e.YE();
        r.ex = r.a; r.ey = r.b;
    } else if (e.IsArc()) {
        r.kind = tgArc;
        r.x = e.X(); r.y = e.Y();
        if (e.CCW()) { r.r = std::fabs(e.R()); r.a = e.SA(); r.b = e.FA(); }
        else { r.r = -std::fabs(e.R()); r.a = e.FA(); r.b = e.SA(); }
        EndOf(r, r.ex, r.ey);
    }
    return r;
}

// Whether the contour's last line or arc ends where its first begins.
bool IsClosedContour(const std::vector<tgEntity>& items) {
    size_t f = 0, l = items.size();
    while (f < items.size() && !items[f].IsLine() && !items[f].IsArc()) ++f;
    while (l > f && !items[l - 1].IsLine() && !items[l - 1].IsArc()) --l;
    if (f == items.size()) return false;
    const Rec rf = RecOf(items[f]);
    const Rec rl = RecOf(items[l - 1]);
    if (f == l - 1) {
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
    if (s.Code == 1 || s.Code == 3) return false;
    return SamePoint(fx, fy, lx, ly);
}

double Wrap(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a;
}

// One element of the contour before and after its sideways move.
struct Elem {
    Rec before, after;
    bool vanished = false;  // an arc that shrank to nothing
    size_t source = 0;      // its index in the contour
};

// Contour element k moved sideways by d over its whole length; how the
// offsets of neighbours meet is settled later. False for an element that
// takes no part (a point, a line of no length).
bool MoveElement(const tgEntity& item, size_t k, double d, double scale, Elem& e) {
    e.before = e.after = RecOf(item);
    e.source = k;
    e.vanished = false;
    Rec& r = e.after;
    if (IsLineRec(r)) {
        const double dx = r.a - r.x, dy = r.b - r.y, len = offset::Norm(dx, dy);
        if (len <= 1e-12 * scale) return false;
        // Along the exact normal: a direction rounded onto an axis would
        // tilt the offset of a short line and part it from its neighbours.
        const double ox = d * dy / len, oy = -d * dx / len;
        r.x += ox; r.y += oy; r.a += ox; r.b += oy;
        return true;
    }
    if (!IsArcRec(r)) return false;
    if (r.r >= 0) {
        r.r += d;
        e.vanished = !(r.r > 0);
    } else {
        const double nr = std::fabs(r.r) - d;
        e.vanished = !(nr > 0);
        r.r = -nr;
    }
    return true;
}

// The direction of travel of an element at the point (x, y) on it.
void TangentAt(const Rec& r, double x, double y, double& tx, double& ty) {
    if (IsLineRec(r)) {
        const double len = offset::Norm(r.a - r.x, r.b - r.y);
        tx = len > 0 ? (r.a - r.x) / len : 1;
        ty = len > 0 ? (r.b - r.y) / len : 0;
        return;
    }
    const double ux = x - r.x, uy = y - r.y, len = offset::Norm(ux, uy);
    const double s = r.r > 0 ? 1.0 : -1.0;
    tx = len > 0 ? -s * uy / len : 1;
    ty = len > 0 ? s * ux / len : 0;
}

// The offset side of an element near (x, y): its distance from the old line
// or circle, and the unit normal there toward the offset.
// (tx, ty) is the direction of travel there.
offset::Side SideAt(const Elem& e, double d, double x, double y, double tx, double ty, double& nx, double& ny) {
    offset::Side side;
    const Rec& r = e.before;
    if (IsLineRec(r)) {
        // d < 0 moves to the left of travel.
        nx = d < 0 ? -ty : ty;
        ny = d < 0 ? tx : -tx;
        side.x = r.x; side.y = r.y;
        return side;
    }
    const double ux = x - r.x, uy = y - r.y, len = offset::Norm(ux, uy);
    side.arc = true;
    side.x = r.x; side.y = r.y; side.r = std::fabs(r.r);
    // A counter-clockwise arc has its centre on its left.
    side.outward = (r.r > 0) == (d > 0);
    const double s = side.outward ? 1.0 : -1.0;
    nx = len > 0 ? s * ux / len : 1;
    ny = len > 0 ? s * uy / len : 0;
    return side;
}

// How two elements of the path meet at their shared vertex after the move.
struct Joint {
    enum Kind { kNone, kRound, kSharp } kind = kNone;
    double vx = 0, vy = 0;        // the vertex
    double px = 0, py = 0;        // where a sharp corner's offsets meet
    double n1x = 0, n1y = 0, n2x = 0, n2y = 0;
    offset::Side s1, s2;
};

Joint MakeJoint(const Elem& ei, const Elem& ej, double d) {
    Joint jt;
    jt.vx = ei.before.ex; jt.vy = ei.before.ey;
    double t1x, t1y, t2x, t2y;
    TangentAt(ei.before, jt.vx, jt.vy, t1x, t1y);
    TangentAt(ej.before, jt.vx, jt.vy, t2x, t2y);
    jt.s1 = SideAt(ei, d, jt.vx, jt.vy, t1x, t1y, jt.n1x, jt.n1y);
    jt.s2 = SideAt(ej, d, jt.vx, jt.vy, t2x, t2y, jt.n2x, jt.n2y);
    const double cross = t1x * t2y - t1y * t2x, dot = t1x * t2x + t1y * t2y;
    if (std::fabs(cross) <= 1e-12) {
        // Straight on, or a path that doubles back: round its turning point.
        if (dot < 0) jt.kind = Joint::kRound;
        return jt;
    }
    // The offsets of an inside corner cross each other; the crossing is found
    // with all the others.
    if (SignOf(cross) != SignOf(d)) return jt;
    jt.kind = Joint::kRound;
    if (ei.vanished || ej.vanished) return jt;
    if (IsLineRec(ei.before) && IsLineRec(ej.before)) {
        // Corners of 90 degrees and sharper get an arc; wider ones stay sharp.
        if (dot < 5e-5) return jt;
        const double k = std::fabs(d) / (1 + jt.n1x * jt.n2x + jt.n1y * jt.n2y);
        jt.px = jt.vx + k * (jt.n1x + jt.n2x);
        jt.py = jt.vy + k * (jt.n1y + jt.n2y);
        jt.kind = Joint::kSharp;
        return jt;
    }
    // With an arc, the offsets stay sharp where they meet near the vertex.
    Rec ri = ei.after, rj = ej.after, n;
    if (JoinRecords(ri, rj, d, n, true) || Empty(ri) || Empty(rj)) return jt;
    double x1, y1, x2, y2;
    EndOf(ri, x1, y1);
    StartOf(rj, x2, y2);
    if (offset::Norm(x1 - x2, y1 - y2) > 1e-9 * (1 + std::fabs(x1) + std::fabs(y1)) ||
        offset::Norm(x1 - jt.vx, y1 - jt.vy) > 2 * std::fabs(d))
        return jt;
    jt.px = x1; jt.py = y1;
    jt.kind = Joint::kSharp;
    return jt;
}

double SignedTurn(double from, double to, double sign) {
    double a = std::remainder(to - from, kTwoPi);
    if (sign > 0 && a < 0) a += kTwoPi;
    if (sign < 0 && a > 0) a -= kTwoPi;
    return a;
}

// Two lines in a row along one line are one line (in place).
void MergeCollinear(std::vector<tgEntity>& path) {
    size_t out = 0;
    for (size_t k = 0; k < path.size(); ++k) {
        const tgEntity& e = path[k];
        if (out > 0 && e.IsLine() && path[out - 1].IsLine()) {
            tgEntity& p = path[out - 1];
            const double ax = p.XE() - p.X(), ay = p.YE() - p.Y(), bx = e.XE() - e.X(), by = e.YE() - e.Y();
            const double la = offset::Norm(ax, ay), lb = offset::Norm(bx, by);
            if (la > 0 && lb > 0 && std::fabs(ax * by - ay * bx) <= 1e-9 * la * lb && ax * bx + ay * by > 0) {
                p.SetLine(p.X(), p.Y(), 0, e.XE(), e.YE(), 0);
                continue;
            }
        }
        if (out != k) path[out] = e;
        ++out;
    }
    path.resize(out);
}

}  // namespace

void Tgboundary::OffsetContour(int side, double distance) {
    if (!std::isfinite(distance) || !(distance > 0) || distance > 1e9)
        throw EGeometryError("Offset distance must be a positive number");
    if (items_.size() > kMaxOffsetRecords / 2)
        throw EGeometryError("Contour has too many elements to offset");
    const double d = -(side == 1 ? 1.0 : -1.0) * distance;
    const double ad = std::fabs(d);

    const bool closed = IsClosedContour(items_);

    double scale = std::max(1.0, ad);
    for (const auto& e : items_)
        scale = std::max({scale, std::fabs(e.X()), std::fabs(e.Y()), std::fabs(e.XE()), std::fabs(e.YE())});

    // The raw path: each element's offset, with a corner arc about the old
    // vertex where neighbours part on the outside of a corner, or both
    // offsets extended to meet where such a corner stays sharp. Where the
    // tool does not fit, this path crosses itself and comes too near the
    // outline; the trimming below cuts that away.
    //
    // The elements are moved as the path goes, each needed by its own curve
    // and the joints on its two sides only, so no copy of the contour is
    // kept; a closed contour's seam joins its last element to its first.
    const size_t count = items_.size();
    auto nextElement = [&](size_t from, Elem& e) {
        while (from < count && !MoveElement(items_[from], from, d, scale, e)) ++from;
        return from;
    };
    Elem first, last, cur, following;
    const size_t firstAt = nextElement(0, first);
    if (firstAt == count) {
        pieces_.clear();
        offsetMessage_ = items_.empty() ? "" : kOffsetLeavesNothing;
        items_.clear();
        return;
    }
    size_t lastAt = count;
    while (lastAt > firstAt && !MoveElement(items_[lastAt - 1], lastAt - 1, d, scale, last)) --lastAt;
    const Joint seam = closed ? MakeJoint(last, first, d) : Joint{};
    Joint previous = seam, next;

    std::vector<offset::Curve> path;
    std::vector<offset::Wedge> wedges;
    path.reserve(2 * (lastAt - firstAt));
    wedges.reserve(lastAt - firstAt);
    cur = first;
    for (size_t at = firstAt, k = 0; at < count; ++k) {
        const size_t followingAt = nextElement(at + 1, following);
        const bool more = followingAt < count;
        const Elem& e = cur;
        const Joint* before = (k > 0 || closed) ? &previous : nullptr;
        if (more) next = MakeJoint(e, following, d);
        else next = closed ? seam : Joint{};
        const Joint& after = next;
        const bool sharpStart = before && before->kind == Joint::kSharp;
        const bool sharpEnd = after.kind == Joint::kSharp;
        if (!e.vanished) {
            const Rec& r = e.after;
            if (IsLineRec(r)) {
                path.push_back(offset::Curve::Line(sharpStart ? before->px : r.x, sharpStart ? before->py : r.y,
                                                   sharpEnd ? after.px : r.a, sharpEnd ? after.py : r.b));
            } else {
                const double rad = std::fabs(r.r);
                double sweep = Wrap(r.b - r.a);
                if (sweep == 0) sweep = kTwoPi;  // equal angles: a whole circle
                const double sgn = r.r > 0 ? 1.0 : -1.0;
                double start = r.r > 0 ? r.a : r.b;
                double span = sgn * sweep;
                if (sharpStart) {
                    const double a = AngleFromCentre(r.x, r.y, before->px, before->py);
                    span -= std::remainder(a - start, kTwoPi);
                    start = a;
                }
                if (sharpEnd) {
                    const double a = AngleFromCentre(r.x, r.y, after.px, after.py);
                    span += std::remainder(a - (start + span), kTwoPi);
                }
                path.push_back(offset::Curve::Arc(r.x, r.y, rad, start, span));
            }
            path.back().ofFirst = path.back().ofSecond = e.source;
        }
        if (after.kind == Joint::kRound) {
            const double a1 = std::atan2(after.n1y, after.n1x), a2 = std::atan2(after.n2y, after.n2x);
            const double sweep = SignedTurn(a1, a2, d > 0 ? 1.0 : -1.0);
            if (std::fabs(sweep) > 1e-12) {
                path.push_back(offset::Curve::Arc(after.vx, after.vy, ad, a1, sweep));
                path.back().ofFirst = e.source;
                path.back().ofSecond = more ? following.source : first.source;
            }
        } else if (after.kind == Joint::kSharp) {
            offset::Wedge w;
            w.vx = after.vx; w.vy = after.vy;
            w.n1x = after.n1x; w.n1y = after.n1y; w.n2x = after.n2x; w.n2y = after.n2y;
            w.s1 = after.s1; w.s2 = after.s2;
            w.reach = offset::Norm(after.px - after.vx, after.py - after.vy);
            w.before = e.source;
            wedges.push_back(w);
        }
        if (path.size() > kMaxOffsetRecords) throw EGeometryError("Contour has too many elements to offset");
        previous = next;
        at = followingAt;
        if (more) std::swap(cur, following);
    }

    // The contour stays as it is until the trimming has succeeded.
    auto pieces = offset::TrimOffsetPath(std::move(path), closed, items_, ad, d < 0, wedges);
    for (auto& p : pieces) MergeCollinear(p);
    const bool none = pieces.empty() && !items_.empty();
    pieces_ = std::move(pieces);
    items_.clear();
    if (!pieces_.empty()) items_ = pieces_.front();
    offsetMessage_ = none ? kOffsetLeavesNothing : "";
}

}  // namespace nv
