#include "workshop/core/workshop_constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/curve_fit.h"
#include "geometry/tg_intersection.h"
#include "shell/maths/plane_geometry.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

TWorkshopMessage Error(const std::string& text) { return {TWorkshopMessage::Error, text}; }
TWorkshopMessage Info(const std::string& text) { return {TWorkshopMessage::Information, text}; }

tgEntity Line(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}

tgEntity Circle(double cx, double cy, double r) {
    tgEntity e;
    e.SetArc(cx, cy, 0, r, 0, kTwoPi);
    e.SetCCW(true);
    return e;
}

double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The entities one construction adds, as its drawn group.
TWorkshopMessage AddGroup(TWorkshopModel& m, const std::vector<tgEntity>& entities) {
    m.BeginDrawGroup();
    for (const tgEntity& e : entities) m.AppendDrawn(e);
    m.EndDrawGroup();
    return {};
}

const tgEntity& First(const TWorkshopModel& m) { return m.Entity(m.Selected(0)); }
const tgEntity& Second(const TWorkshopModel& m) { return m.Entity(m.Selected(1)); }

bool SizeOk(double v) { return v > 0 && std::isfinite(v); }

}  // namespace

// ---- Line and arc constructions ----------------------------------------------

TWorkshopMessage CheckExtendLine(const TWorkshopModel& m) {
    if (m.SelectedCount() != 1 || !First(m).IsLine()) return Info("First Select a Single Line Entity");
    return {};
}

bool ExtendMovesStart(const tgEntity& l, double x, double y) {
    return !(Dist(l.XE(), l.YE(), x, y) < Dist(l.X(), l.Y(), x, y));
}

void ExtendLine(TWorkshopModel& m, bool movesStart, double rx, double ry) {
    const int i = m.Selected(0);
    const tgEntity& l = m.Entity(i);
    const double mx = movesStart ? l.X() : l.XE(), my = movesStart ? l.Y() : l.YE();
    const double length = l.Length() + Dist(mx, my, rx, ry);
    const double a = l.LineAngle() + (movesStart ? kPi : 0);
    const double bx = movesStart ? l.XE() : l.X(), by = movesStart ? l.YE() : l.Y();
    m.Replace(i, Line(bx, by, bx + length * std::cos(a), by + length * std::sin(a)));
    m.SetModified(true);
}

TWorkshopMessage AddPerpendicular(TWorkshopModel& m) {
    m.BeginDrawGroup();
    if (m.SelectedCount() != 2) return Error("Select One Line and One Point First");
    const tgEntity *p = &First(m), *l = &Second(m);
    if (p->IsLine()) std::swap(p, l);
    if (!p->IsPoint() || !l->IsLine()) return Error("Select One Line and One Point First");
    const double a = l->LineAngle() + kPi / 2;
    tgEntity across = Line(p->X(), p->Y(), p->X() + std::cos(a), p->Y() + std::sin(a));
    tgIntersection in;
    if (!in.IntersectUnbounded(across, *l) || in.Count < 1) return Error("No Intersection Found");
    return AddGroup(m, {Line(p->X(), p->Y(), in.X1, in.Y1)});
}

TWorkshopMessage AddPolarLine(TWorkshopModel& m, double sx, double sy, double degrees, double distance) {
    const double a = degrees * DegToRad;
    return AddGroup(m, {Line(sx, sy, sx + distance * std::cos(a), sy + distance * std::sin(a))});
}

TWorkshopMessage CheckTangentToOne(const TWorkshopModel& m) {
    if (m.SelectedCount() != 1 || !(First(m).IsPoint() || First(m).IsArc())) return Error("Select an Arc or Point First");
    return {};
}

bool TangentToOneNeedsLocation(const TWorkshopModel& m) { return m.SelectedCount() == 1 && First(m).IsArc(); }

TWorkshopMessage AddTangentToOne(TWorkshopModel& m, double degrees, double cx, double cy) {
    m.BeginDrawGroup();
    if (TWorkshopMessage c = CheckTangentToOne(m); c.IsError()) return c;
    const tgEntity& e = First(m);
    const double a = degrees * DegToRad;
    double tx = e.X(), ty = e.Y();
    if (e.IsArc()) {
        const double ux = e.X() + e.R() * std::cos(a + kPi / 2), uy = e.Y() + e.R() * std::sin(a + kPi / 2);
        const double vx = e.X() + e.R() * std::cos(a - kPi / 2), vy = e.Y() + e.R() * std::sin(a - kPi / 2);
        const bool other = Dist(vx, vy, cx, cy) < Dist(ux, uy, cx, cy);
        tx = other ? vx : ux;
        ty = other ? vy : uy;
    }
    const double dx = 2 * std::cos(a), dy = 2 * std::sin(a);
    return AddGroup(m, {Line(tx + dx, ty + dy, tx - dx, ty - dy)});
}

TWorkshopMessage CheckCenterAndRadius(const TWorkshopModel& m) {
    if (m.SelectedCount() != 1 || !First(m).IsPoint()) return Info("First Select a Single Point Entity");
    return {};
}

TWorkshopMessage AddCenterAndRadius(TWorkshopModel& m, double radius) {
    m.BeginDrawGroup();
    if (TWorkshopMessage c = CheckCenterAndRadius(m); c.Kind != TWorkshopMessage::None) return c;
    if (!SizeOk(radius)) return Error("The Radius must be greater than 0");
    return AddGroup(m, {Circle(First(m).X(), First(m).Y(), radius)});
}

TWorkshopMessage AddCenterAndTangentTo(TWorkshopModel& m) {
    m.BeginDrawGroup();
    if (m.SelectedCount() != 2) return Error("Select One Arc/Line and One Point First");
    const tgEntity *c = &First(m), *t = &Second(m);
    if (!c->IsPoint()) std::swap(c, t);
    if (!c->IsPoint()) return Error("Select One Line and One Point First");
    double r = 0;
    if (t->IsLine()) r = std::fabs(SignedLineDistance(c->X(), c->Y(), t->X(), t->Y(), t->XE(), t->YE()));
    else if (t->IsArc()) r = std::fabs(Dist(c->X(), c->Y(), t->X(), t->Y()) - t->R());
    else r = Dist(c->X(), c->Y(), t->X(), t->Y());
    // A centre on the target itself has no circle to draw.
    if (!(r > 5e-5)) return Error("The Point lies on the Entity: no Circle to draw");
    return AddGroup(m, {Circle(c->X(), c->Y(), r)});
}

TWorkshopMessage CheckFillet(const TWorkshopModel& m) {
    if (m.SelectedCount() != 2 || !First(m).IsLine() || !Second(m).IsLine()) return Error("Select Two Lines First");
    return {};
}

TWorkshopMessage FilletSelected(TWorkshopModel& m, double size, bool chamfer) {
    m.BeginDrawGroup();
    if (TWorkshopMessage c = CheckFillet(m); c.IsError()) return c;
    if (!SizeOk(size)) return Error("The Fillet/Chamfer Size must be greater than 0");
    const int i1 = m.Selected(0), i2 = m.Selected(1);
    tgEntity e1 = m.Entity(i1), e2 = m.Entity(i2);
    tgIntersection corner;
    if (!corner.IntersectUnbounded(e1, e2) || corner.Count < 1) return Error("Lines Do Not Intersect");
    tgEntity end1, start2;
    e1.EndPoint(end1);
    e2.StartPoint(start2);
    if (!end1.SameAs(start2)) {
        const double ix = corner.X1, iy = corner.Y1;
        // Both lines meet at the corner, each from its far end.
        if (Dist(e1.XE(), e1.YE(), ix, iy) < Dist(e1.X(), e1.Y(), ix, iy)) e1.SwapEnds();
        e1 = Line(e1.XE(), e1.YE(), ix, iy);
        if (Dist(e2.XE(), e2.YE(), ix, iy) < Dist(e2.X(), e2.Y(), ix, iy)) e2.SwapEnds();
        e2 = Line(ix, iy, e2.XE(), e2.YE());
    }
    tgEntity arc;
    tgBuilder b;
    if (!b.Fillet(arc, e1, e2, size)) return Error("The Fillet/Chamfer does not fit between the Lines");
    tgIntersection t1, t2;
    if (!t1.IntersectUnbounded(e1, arc) || t1.Count < 1 || !t2.IntersectUnbounded(arc, e2) || t2.Count < 1)
        return Error("The Fillet/Chamfer does not fit between the Lines");
    e1 = Line(e1.X(), e1.Y(), t1.X1, t1.Y1);
    e2 = Line(t2.X1, t2.Y1, e2.XE(), e2.YE());
    const tgEntity corner2 = chamfer ? Line(e1.XE(), e1.YE(), e2.X(), e2.Y()) : arc;
    m.Add(corner2);
    m.Replace(i1, e1);
    m.Replace(i2, e2);
    // The drawing changed: the close query and New must ask.
    m.SetModified(true);
    return {};
}

// ---- Trim to cutting edges ------------------------------------------------------

TWorkshopMessage CheckTrim(const TWorkshopModel& m) {
    if (m.SelectedCount() < 1 || m.SelectedCount() > 2) return Error("Select One or Two Cutting Edges First");
    return {};
}

namespace {

struct Candidate {
    double X, Y, A;
};

// The counter-clockwise span of an arc, unwrapped: lo <= hi <= lo + 2 pi.
void ArcSpan(const tgEntity& a, double& lo, double& hi) {
    lo = a.CCW() ? a.SA() : a.FA();
    hi = a.CCW() ? a.FA() : a.SA();
    lo = std::fmod(lo, kTwoPi);
    if (lo < 0) lo += kTwoPi;
    hi = std::fmod(hi, kTwoPi);
    if (hi < 0) hi += kTwoPi;
    if (hi <= lo) hi += kTwoPi;
    // A full circle keeps its whole turn.
    if (a.Fullcircle()) hi = lo + kTwoPi;
}

// The angle of (x, y) about the centre, unwrapped from lo.
double AngleFrom(double cx, double cy, double x, double y, double lo) {
    double a = VectorAngle(x - cx, y - cy);
    while (a < lo) a += kTwoPi;
    while (a >= lo + kTwoPi) a -= kTwoPi;
    return a;
}

bool InBox(double x, double y, double x1, double y1, double x2, double y2, double grow) {
    return x >= std::min(x1, x2) - grow && x <= std::max(x1, x2) + grow && y >= std::min(y1, y2) - grow &&
           y <= std::max(y1, y2) + grow;
}

// P between two candidates of a line target.
bool Between(double px, double py, double ax, double ay, double bx, double by) {
    if (Dist(ax, ay, bx, by) < 5e-5) return false;
    const bool x = px >= std::min(ax, bx) && px <= std::max(ax, bx);
    const bool y = py >= std::min(ay, by) && py <= std::max(ay, by);
    if (std::fabs(ay - by) < 5e-5) return x;
    if (std::fabs(ax - bx) < 5e-5) return y;
    return x && y;
}

// The crossings of a line (through the two points) with an edge, unbounded on the edge.
void LineCrossings(double x1, double y1, double x2, double y2, const tgEntity& edge, std::vector<Candidate>& out) {
    int code = 0;
    if (edge.IsLine()) {
        LineLineIntersection(code, x1, y1, x2, y2, edge.X(), edge.Y(), edge.XE(), edge.YE());
        if (code == 0) out.push_back({IntersectX1, IntersectY1, 0});
    } else if (edge.IsArc()) {
        LineCircleIntersection(code, x1, y1, x2, y2, edge.X(), edge.Y(), edge.R());
        if (code != 0) return;
        out.push_back({IntersectX1, IntersectY1, 0});
        if (!IntersectTangent) out.push_back({IntersectX2, IntersectY2, 0});
    }
}

tgEntity CcwArc(const tgEntity& t, double a0, double a1) {
    tgEntity e;
    e.SetArc(t.X(), t.Y(), t.Z(), t.R(), a0, a1);
    e.SetCCW(true);
    return e;
}

}  // namespace

int TrimEntity(const tgEntity& edge1, const tgEntity& edge2, tgEntity& target, double px, double py, tgEntity& extra) {
    extra.Clear();
    std::vector<Candidate> c;
    if (target.IsLine()) {
        const tgEntity t = target;
        const double a = t.LineAngle() + kPi / 2;
        int code = 0;
        LineLineIntersection(code, t.X(), t.Y(), t.XE(), t.YE(), px, py, px + std::cos(a), py + std::sin(a));
        if (code != 0) return 1;
        const double fx = IntersectX1, fy = IntersectY1;
        for (const tgEntity* e : {&edge1, &edge2}) {
            std::vector<Candidate> found;
            LineCrossings(t.X(), t.Y(), t.XE(), t.YE(), *e, found);
            for (const Candidate& k : found)
                if (InBox(k.X, k.Y, t.X(), t.Y(), t.XE(), t.YE(), 0.01)) c.push_back(k);
        }
        if (c.empty()) return 1;
        // Farthest from the start first.
        std::stable_sort(c.begin(), c.end(), [&](const Candidate& p, const Candidate& q) {
            return Dist(t.X(), t.Y(), p.X, p.Y) > Dist(t.X(), t.Y(), q.X, q.Y);
        });
        const size_t n = c.size();
        for (size_t k = n - 1; k >= 1; --k) {
            if (!Between(fx, fy, c[k - 1].X, c[k - 1].Y, c[k].X, c[k].Y)) continue;
            // c[k] is the nearer to the start.
            target.SetLine(t.X(), t.Y(), t.Z(), c[k].X, c[k].Y, t.ZE());
            extra.SetLine(t.XE(), t.YE(), t.ZE(), c[k - 1].X, c[k - 1].Y, t.ZE());
            return 0;
        }
        if (Between(fx, fy, t.X(), t.Y(), c[n - 1].X, c[n - 1].Y))
            target.SetLine(c[n - 1].X, c[n - 1].Y, t.Z(), t.XE(), t.YE(), t.ZE());
        else
            target.SetLine(c[0].X, c[0].Y, t.Z(), t.X(), t.Y(), t.ZE());
        return 0;
    }
    if (!target.IsArc() || !(target.R() > 0)) return 1;
    const tgEntity t = target;
    double lo, hi;
    ArcSpan(t, lo, hi);
    for (const tgEntity* e : {&edge1, &edge2}) {
        std::vector<Candidate> found;
        int code = 0;
        if (e->IsLine()) {
            LineCircleIntersection(code, e->X(), e->Y(), e->XE(), e->YE(), t.X(), t.Y(), t.R());
        } else if (e->IsArc()) {
            CircleCircleIntersection(code, t.X(), t.Y(), t.R(), e->X(), e->Y(), e->R());
        } else {
            continue;
        }
        if (code != 0) continue;
        found.push_back({IntersectX1, IntersectY1, 0});
        if (!IntersectTangent) found.push_back({IntersectX2, IntersectY2, 0});
        for (Candidate& k : found) {
            // Only crossings on the cutting edge itself count.
            if (e->IsLine() && !InBox(k.X, k.Y, e->X(), e->Y(), e->XE(), e->YE(), 0.001)) continue;
            if (e->IsArc()) {
                double elo, ehi;
                ArcSpan(*e, elo, ehi);
                if (AngleFrom(e->X(), e->Y(), k.X, k.Y, elo) > ehi + 5e-5 &&
                    AngleFrom(e->X(), e->Y(), k.X, k.Y, elo - 5e-5) > ehi + 5e-5)
                    continue;
            }
            // Angles are unwrapped from the arc's start, so an arc that runs
            // past 0 keeps its pieces in order; a crossing off the arc cuts nothing.
            k.A = AngleFrom(t.X(), t.Y(), k.X, k.Y, lo);
            if (k.A > hi + 5e-5) continue;
            c.push_back(k);
        }
    }
    if (c.empty()) return 1;
    std::stable_sort(c.begin(), c.end(), [](const Candidate& p, const Candidate& q) { return p.A < q.A; });
    const double ap = AngleFrom(t.X(), t.Y(), t.X() + (px - t.X()), t.Y() + (py - t.Y()), lo);
    const size_t n = c.size();
    for (size_t k = n - 1; k >= 1; --k) {
        if (!(c[k - 1].A <= ap && ap <= c[k].A)) continue;
        target = CcwArc(t, lo, c[k - 1].A);
        extra = CcwArc(t, c[k].A, hi);
        return 0;
    }
    if (t.Fullcircle()) {
        // A circle has no ends: the section around 0 goes, from the last
        // crossing round to the first.
        if (n < 2) return 1;
        target = CcwArc(t, c[0].A, c[n - 1].A);
        return 0;
    }
    if (lo <= ap && ap <= c[0].A) target = CcwArc(t, c[0].A, hi);
    else target = CcwArc(t, lo, c[n - 1].A);
    return 0;
}

bool TrimPicked(TWorkshopModel& m, const tgEntity& edge1, const tgEntity& edge2, int index, double px, double py) {
    tgEntity target = m.Entity(index), extra;
    const bool selected = target.Selected();
    if (TrimEntity(edge1, edge2, target, px, py, extra) != 0) return false;
    m.Replace(index, target);
    m.SetSelected(index, selected);
    if (extra.IsDefined()) m.Add(extra);
    m.SetModified(true);
    return true;
}

// ---- Box, polygon and copy patterns -------------------------------------------

TWorkshopMessage AddBox(TWorkshopModel& m, const TBoxSpec& s) {
    m.BeginDrawGroup();
    const double r = s.Corner == TBoxSpec::Sharp ? 0 : s.Size;
    double w = s.Width, h = s.Height, x0 = s.BaseX, y0 = s.BaseY;
    if (NearZero(w) || NearZero(h)) return Error("Height/Width Cannot be Zero");
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(r) || r < 0) return Error("Radius/Chamfer Too Large");
    if (std::fabs(w) < 2 * r || std::fabs(h) < 2 * r) return Error("Radius/Chamfer Too Large");
    double rx = x0, ry = y0;
    if (s.CentreBase) {
        // About its centre: a negative size changes nothing of the placing.
        w = std::fabs(w);
        h = std::fabs(h);
        x0 -= w / 2;
        y0 -= h / 2;
    } else {
        if (w < 0) x0 += w, w = -w;
        if (h < 0) y0 += h, h = -h;
        rx = x0;
        ry = y0;
    }
    const double a = s.Angle * DegToRad;
    auto at = [&](double x, double y) {
        RotatePoint(x, y, rx, ry, a);
        return std::pair<double, double>{x, y};
    };
    std::vector<tgEntity> out;
    auto side = [&](double x1, double y1, double x2, double y2) {
        auto [ax, ay] = at(x1, y1);
        auto [bx, by] = at(x2, y2);
        if (!NearZero(Dist(ax, ay, bx, by))) out.push_back(Line(ax, ay, bx, by));
    };
    const bool ch = s.Corner == TBoxSpec::Chamfer;
    side(x0, y0 + h - r, x0, y0 + r);
    side(x0 + w - r, y0 + h, x0 + r, y0 + h);
    if (ch) side(x0, y0 + h - r, x0 + r, y0 + h);
    side(x0 + w, y0 + r, x0 + w, y0 + h - r);
    if (ch) side(x0 + w - r, y0 + h, x0 + w, y0 + h - r);
    side(x0 + r, y0, x0 + w - r, y0);
    if (ch) {
        side(x0 + w - r, y0, x0 + w, y0 + r);
        side(x0 + r, y0, x0, y0 + r);
    }
    if (s.Corner == TBoxSpec::Radius && r > 0) {
        const double cx[4] = {x0 + r, x0 + w - r, x0 + w - r, x0 + r};
        const double cy[4] = {y0 + h - r, y0 + h - r, y0 + r, y0 + r};
        const double a0[4] = {kPi / 2, 0, 3 * kPi / 2, kPi};
        for (int i = 0; i < 4; ++i) {
            auto [x, y] = at(cx[i], cy[i]);
            tgEntity arc;
            arc.SetArc(x, y, 0, r, a0[i] + a, a0[i] + kPi / 2 + a);
            arc.SetCCW(true);
            out.push_back(arc);
        }
    }
    return AddGroup(m, out);
}

TWorkshopMessage AddPolygon(TWorkshopModel& m, const TPolygonSpec& s) {
    m.BeginDrawGroup();
    if (s.Sides <= 2) return Error("Polygon must have more than 2 sides");
    if (s.Sides > MaxPolygonSides) return Error("A Polygon has at most 1000 sides");
    const int n = s.Sides;
    const double size = s.FlatLength ? s.Flat : s.BaseRadius;
    if (!SizeOk(size)) return Error("The Polygon Size must be greater than 0");
    double R;
    if (s.FlatLength) R = s.Flat / (2 * std::sin(kPi / n));
    else R = s.Circumscribed ? s.BaseRadius : s.BaseRadius / std::cos(kPi / n);
    const double step = kTwoPi / n;
    std::vector<tgEntity> out;
    for (int i = 1; i <= n; ++i) {
        const double a0 = i * step - step / 2, a1 = (i + 1) * step - step / 2;
        tgEntity l = Line(s.CX + R * std::cos(a0), s.CY + R * std::sin(a0), s.CX + R * std::cos(a1),
                          s.CY + R * std::sin(a1));
        if (!NearZero(l.Length())) out.push_back(l);
    }
    return AddGroup(m, out);
}

double CopyAngle(const TCopySpec& s) {
    return s.EquallySpaced ? 360.0 / (std::max(1, s.Copies) + 1) : s.AngleDegrees;
}

TWorkshopMessage CopyPattern(std::vector<tgEntity>& list, bool selectedOnly, const TCopySpec& s, int& appended) {
    appended = 0;
    std::vector<tgEntity> source;
    for (const tgEntity& e : list)
        if (!selectedOnly || e.Selected()) source.push_back(e);
    long long sets = 1;
    if (s.Type == TCopySpec::Circular) sets = s.Copies;
    if (s.Type == TCopySpec::Grid) sets = static_cast<long long>(s.Columns) * s.Rows - 1;
    if ((s.Type == TCopySpec::Circular && s.Copies < 1) || (s.Type == TCopySpec::Grid && (s.Columns < 1 || s.Rows < 1)))
        return Error("The Number of Copies, Columns and Rows must be at least 1");
    if (sets * static_cast<long long>(source.size()) > MaxCopiedEntities)
        return Error("Too many copies: one copy makes at most 1000000 entities");
    auto put = [&](tgEntity e) {
        list.push_back(e);
        ++appended;
    };
    switch (s.Type) {
        case TCopySpec::Single:
            for (tgEntity e : source) e.Move(s.X, s.Y, 0), put(e);
            break;
        case TCopySpec::Circular: {
            const double a = CopyAngle(s) * DegToRad;
            for (int k = 1; k <= s.Copies; ++k)
                for (tgEntity e : source) e.Rotate(s.X, s.Y, k * a), put(e);
            break;
        }
        case TCopySpec::Grid:
            for (int i = 0; i < s.Rows; ++i)
                for (int j = 0; j < s.Columns; ++j) {
                    if (i == 0 && j == 0) continue;
                    for (tgEntity e : source) e.Move(j * s.X, i * s.Y, 0), put(e);
                }
            break;
    }
    return {};
}

// ---- Deskew, origin, offset, linearize and curves -------------------------------

void DeskewFactors(const TDeskewSpec& s, double ox, double oy, double kx, double ky, double& sx, double& sy) {
    sx = sy = 1;
    switch (s.Scale) {
        case TDeskewSpec::KnownPoint:
            if (!NearZero(kx - ox) && !NearZero(Dist(ox, oy, kx, ky))) sx = s.E1 / std::fabs(kx - ox);
            if (!NearZero(ky - oy) && !NearZero(Dist(ox, oy, kx, ky))) sy = s.E2 / std::fabs(ky - oy);
            break;
        case TDeskewSpec::KnownDistance: {
            // Known over measured: the known distance is what the point must be at.
            const double measured = Dist(ox, oy, kx, ky);
            if (!NearZero(measured)) sx = sy = s.E1 / measured;
            break;
        }
        case TDeskewSpec::KnownScale: sx = sy = s.E1; break;
        default: break;
    }
}

namespace {

// x and y scaled apart about (ox, oy): lines and points exactly; an arc
// takes the mean factor for its radius (a circle stays a circle).
void ScaleApart(tgEntity& e, double ox, double oy, double sx, double sy) {
    if (e.IsLine()) {
        e.SetLine(ox + (e.X() - ox) * sx, oy + (e.Y() - oy) * sy, e.Z(), ox + (e.XE() - ox) * sx,
                  oy + (e.YE() - oy) * sy, e.ZE());
    } else if (e.IsPoint()) {
        e.SetPoint(ox + (e.X() - ox) * sx, oy + (e.Y() - oy) * sy, e.Z());
    } else if (e.IsArc()) {
        const bool ccw = e.CCW();
        e.SetArc(ox + (e.X() - ox) * sx, oy + (e.Y() - oy) * sy, e.Z(), e.R() * (std::fabs(sx) + std::fabs(sy)) / 2,
                 e.SA(), e.FA());
        e.SetCCW(ccw);
    }
}

}  // namespace

void DeskewSelected(TWorkshopModel& m, std::vector<tgEntity>& toolPath, double ox, double oy, double theta, double sx,
                    double sy) {
    auto apply = [&](tgEntity& e) {
        const bool selected = e.Selected();
        e.Rotate(ox, oy, -theta);
        ScaleApart(e, ox, oy, sx, sy);
        e.Move(-ox, -oy, 0);
        e.SetSelected(selected);
    };
    for (int i = 0; i < m.Count(); ++i) {
        if (!m.IsSelected(i)) continue;
        tgEntity e = m.Entity(i);
        apply(e);
        m.Replace(i, e);
    }
    for (tgEntity& e : toolPath) apply(e);
    m.SetModified(true);
}

void MoveOrigin(TWorkshopModel& m, std::vector<tgEntity>& toolPath, double x, double y) {
    for (int i = 0; i < m.Count(); ++i) {
        tgEntity e = m.Entity(i);
        e.Move(-x, -y, 0);
        m.Replace(i, e);
    }
    for (tgEntity& e : toolPath) e.Move(-x, -y, 0);
    m.SetModified(true);
}

TWorkshopMessage CheckOffset(const TWorkshopModel& m) {
    if (m.SelectedCount() != 1 || !(First(m).IsLine() || First(m).IsArc())) return Error("Select A Single Line or Arc First");
    return {};
}

TWorkshopMessage AddOffset(TWorkshopModel& m, double d) {
    m.BeginDrawGroup();
    if (TWorkshopMessage c = CheckOffset(m); c.IsError()) return c;
    tgEntity e = First(m);
    e.SetSelected(false);
    if (d != 0) {
        // A line to its right for a positive distance; an arc by the sign.
        const int side = e.IsLine() ? -SignOf(d) : SignOf(d);
        if (e.IsArc() && ((e.CCW() && d > 0) || (!e.CCW() && d < 0)) && !(std::fabs(d) < e.R()))
            return Error("The Offset Distance is larger than the Radius");
        e.Offset(side, std::fabs(d));
    }
    return AddGroup(m, {e});
}

double LinearizeStep(double r, double t) {
    double a = 0;
    if (r > 0 && t > 0 && t <= 2 * r) a = 2 * std::acos(1 - t / r);
    return a > 0 ? a : DegToRad;
}

TWorkshopMessage LinearizeArcs(TWorkshopModel& m, double t) {
    if (!std::isfinite(t)) return Error("The Tolerance must be a number");
    std::vector<tgEntity> lines;
    long long total = 0;
    for (const tgEntity& e : m.Entities()) {
        if (!e.IsArc()) continue;
        double lo, hi;
        ArcSpan(e, lo, hi);
        total += static_cast<long long>((hi - lo) / LinearizeStep(e.R(), t)) + 1;
    }
    if (total > MaxCopiedEntities) return Error("Too many lines: choose a larger Tolerance");
    for (int i = 0; i < m.Count();) {
        if (!m.Entity(i).IsArc()) {
            ++i;
            continue;
        }
        const tgEntity e = m.Entity(i);
        // Removed at its index; the walk goes on there.
        m.RemoveAt(i);
        double lo, hi;
        ArcSpan(e, lo, hi);
        const double a = LinearizeStep(e.R(), t);
        auto pt = [&](double ang) {
            return std::pair<double, double>{e.X() + e.R() * std::cos(ang), e.Y() + e.R() * std::sin(ang)};
        };
        auto [px, py] = pt(lo);
        double ang = lo + a;
        for (; ang <= hi + 1e-12; ang += a) {
            auto [qx, qy] = pt(ang);
            lines.push_back(Line(px, py, qx, qy));
            px = qx, py = qy;
        }
        if (ang - a < hi - 1e-12) {
            auto [qx, qy] = pt(hi);
            lines.push_back(Line(px, py, qx, qy));
        }
    }
    for (const tgEntity& l : lines) m.Add(l);
    m.SetModified(true);
    return {};
}

TWorkshopMessage AddCurve(TWorkshopModel& m, const std::vector<std::pair<double, double>>& points) {
    m.BeginDrawGroup();
    if (points.size() < 3 || points.size() > static_cast<size_t>(MaxCurvePoints)) return {};
    std::vector<TGeoPoint> control, curve;
    for (auto [x, y] : points) control.push_back({x, y, 0});
    if (!BezierCurve(control, 50, curve) || curve.size() < 2) return {};
    std::vector<tgEntity> out;
    for (size_t i = 0; i + 1 < curve.size(); ++i) out.push_back(Line(curve[i].X, curve[i].Y, curve[i + 1].X, curve[i + 1].Y));
    return AddGroup(m, out);
}

TWorkshopMessage SelectChain(TWorkshopModel& m) {
    if (m.SelectedCount() != 1) return Info("First Select a Single Starting Entity");
    const tgEntity& s = First(m);
    tgEntity s0, e0, a, b;
    s.StartPoint(s0);
    s.EndPoint(e0);
    tgEntity free;
    bool linked = false;
    for (int i = 0; i < m.Count() && !linked; ++i) {
        const tgEntity& e = m.Entity(i);
        if (e.Selected() || !e.IsDefined() || e.IsPoint()) continue;
        e.StartPoint(a);
        e.EndPoint(b);
        if (a.SameAs(s0) || a.SameAs(e0)) free = b, linked = true;
        else if (b.SameAs(s0) || b.SameAs(e0)) free = a, linked = true;
        if (linked) m.SetSelected(i, true);
    }
    while (linked) {
        linked = false;
        for (int i = 0; i < m.Count() && !linked; ++i) {
            const tgEntity& e = m.Entity(i);
            if (e.Selected() || !e.IsDefined() || e.IsPoint()) continue;
            e.StartPoint(a);
            e.EndPoint(b);
            if (a.SameAs(free)) free = b, linked = true;
            else if (b.SameAs(free)) free = a, linked = true;
            if (linked) m.SetSelected(i, true);
        }
    }
    return {};
}

void SelectAllArcs(TWorkshopModel& m) {
    for (int i = 0; i < m.Count(); ++i)
        if (m.Entity(i).IsArc()) m.SetSelected(i, true);
}

void SelectAllLines(TWorkshopModel& m) {
    for (int i = 0; i < m.Count(); ++i)
        if (m.Entity(i).IsLine()) m.SetSelected(i, true);
}

// ---- Tangents -----------------------------------------------------------------------

namespace {

// The tangent line's entities: A the point (or the first arc), B an arc.
bool TangentLinePair(const TWorkshopModel& m, const tgEntity*& a, const tgEntity*& b) {
    if (m.SelectedCount() != 2) return false;
    a = &First(m);
    b = &Second(m);
    if (a->IsArc() && b->IsPoint()) std::swap(a, b);
    return (a->IsPoint() || a->IsArc()) && b->IsArc();
}

void NearerSecond(double cx, double cy, double& x, double& y, double x2, double y2) {
    if (Dist(x2, y2, cx, cy) < Dist(x, y, cx, cy)) x = x2, y = y2;
}

}  // namespace

TWorkshopMessage CheckTangentLine(const TWorkshopModel& m) {
    const tgEntity *a, *b;
    if (!TangentLinePair(m, a, b)) return Error("Select Two Arcs or One Point and One Arc First");
    return {};
}

bool TangentLineNeedsFirstLocation(const TWorkshopModel& m) {
    const tgEntity *a, *b;
    return TangentLinePair(m, a, b) && a->IsArc();
}

TWorkshopMessage AddTangentLine(TWorkshopModel& m, double c1x, double c1y, double c2x, double c2y) {
    m.BeginDrawGroup();
    const tgEntity *ap, *bp;
    if (!TangentLinePair(m, ap, bp)) return Error("Select Two Arcs or One Point and One Arc First");
    tgEntity A = *ap, B = *bp;
    if (A.IsPoint()) c1x = A.X(), c1y = A.Y();
    if (A.DistanceToPoint(c2x, c2y, 0) < A.DistanceToPoint(c1x, c1y, 0)) std::swap(c1x, c2x), std::swap(c1y, c2y);
    const TWorkshopMessage none = Error("No Tangent Line Found");
    int code = 0;
    if (A.IsPoint()) {
        double mx, my;
        MidPoint(mx, my, A.X(), A.Y(), B.X(), B.Y());
        CircleCircleIntersection(code, B.X(), B.Y(), B.R(), mx, my, Dist(mx, my, B.X(), B.Y()));
        if (code != 0) return none;
        double tx = IntersectX1, ty = IntersectY1;
        if (!IntersectTangent) NearerSecond(c2x, c2y, tx, ty, IntersectX2, IntersectY2);
        if (NearZero(Dist(A.X(), A.Y(), tx, ty))) return none;
        return AddGroup(m, {Line(A.X(), A.Y(), tx, ty)});
    }
    double c1 = A.X(), c1y_ = A.Y(), r1 = A.R(), c2 = B.X(), c2y_ = B.Y(), r2 = B.R();
    int s1 = SignOf(SignedLineDistance(c1x, c1y, c1, c1y_, c2, c2y_));
    int s2 = SignOf(SignedLineDistance(c2x, c2y, c1, c1y_, c2, c2y_));
    if (r2 > r1) {
        std::swap(c1, c2), std::swap(c1y_, c2y_), std::swap(r1, r2);
        std::swap(c1x, c2x), std::swap(c1y, c2y), std::swap(s1, s2);
    }
    const bool crossing = s1 != s2;
    double px, py;
    if (NearZero(r1 - r2) && !crossing) {
        px = c1, py = c1y_;
    } else {
        double mx, my;
        MidPoint(mx, my, c1, c1y_, c2, c2y_);
        CircleCircleIntersection(code, c1, c1y_, crossing ? r1 + r2 : r1 - r2, mx, my, Dist(mx, my, c1, c1y_));
        if (code != 0) return none;
        px = IntersectX1, py = IntersectY1;
        if (!IntersectTangent) NearerSecond(c2x, c2y, px, py, IntersectX2, IntersectY2);
    }
    double qx = c2, qy = c2y_;
    if (NearZero(Dist(px, py, qx, qy))) return none;
    OffsetLineTowardPoint(px, py, qx, qy, r2, c1x, c1y);
    return AddGroup(m, {Line(px, py, qx, qy)});
}

TWorkshopMessage CheckTangentArc(const TWorkshopModel& m) {
    if (m.SelectedCount() != 2) return Error("Select Two Entities First");
    if (!First(m).IsDefined() || !Second(m).IsDefined()) return Error("Select Two Entities First");
    return {};
}

namespace {

// The pair ordered point before line before arc.
void TangentArcPair(const TWorkshopModel& m, tgEntity& e1, tgEntity& e2) {
    e1 = First(m);
    e2 = Second(m);
    if (e1.IsArc() && e2.IsPoint()) std::swap(e1, e2);
    if (e1.IsLine() && e2.IsPoint()) std::swap(e1, e2);
    if (e1.IsArc() && e2.IsLine()) std::swap(e1, e2);
}

// The line moved by d toward (px, py).
tgEntity MovedLine(const tgEntity& l, double d, double px, double py) {
    double x1 = l.X(), y1 = l.Y(), x2 = l.XE(), y2 = l.YE();
    OffsetLineTowardPoint(x1, y1, x2, y2, d, px, py);
    return Line(x1, y1, x2, y2);
}

}  // namespace

TTangentArcClicks TangentArcClicks(const TWorkshopModel& m) {
    TTangentArcClicks c;
    if (CheckTangentArc(m).IsError()) return c;
    tgEntity e1, e2;
    TangentArcPair(m, e1, e2);
    c.NearFirst = e1.IsArc();
    c.NearSecond = e2.IsArc();
    c.Centre = e2.IsLine() || (e1.IsPoint() && e2.IsPoint()) || (e1.IsArc() && e2.IsArc());
    return c;
}

TWorkshopMessage AddTangentArc(TWorkshopModel& m, double r, double c1x, double c1y, double c2x, double c2y, double ccx,
                               double ccy) {
    m.BeginDrawGroup();
    if (TWorkshopMessage c = CheckTangentArc(m); c.IsError()) return c;
    if (!SizeOk(r)) return Error("The Radius must be greater than 0");
    tgEntity e1, e2;
    TangentArcPair(m, e1, e2);
    if (!e1.IsArc()) c1x = e1.X(), c1y = e1.Y();
    if (e1.IsArc() && e2.IsArc() && e1.DistanceToPoint(c2x, c2y, 0) < e1.DistanceToPoint(c1x, c1y, 0))
        std::swap(c1x, c2x), std::swap(c1y, c2y);
    if (e2.IsLine()) c1x = ccx, c1y = ccy;
    int code = 0;
    double cx = 0, cy = 0;
    // Of two solutions the one nearer (nx, ny); a single touching point as it is.
    auto pick = [&](double nx, double ny) {
        cx = IntersectX1, cy = IntersectY1;
        if (!IntersectTangent) NearerSecond(nx, ny, cx, cy, IntersectX2, IntersectY2);
    };
    const TWorkshopMessage tooSmall = Error("Raduis too small to fit");
    if (e1.IsPoint() && e2.IsPoint()) {
        if (r < Dist(e1.X(), e1.Y(), e2.X(), e2.Y()) / 2) return tooSmall;
        CircleCircleIntersection(code, e1.X(), e1.Y(), r, e2.X(), e2.Y(), r);
        if (code != 0) return tooSmall;
        pick(ccx, ccy);
    } else if (e1.IsPoint() && e2.IsLine()) {
        const tgEntity l = MovedLine(e2, r, c1x, c1y);
        LineCircleIntersection(code, l.X(), l.Y(), l.XE(), l.YE(), e1.X(), e1.Y(), r);
        if (code != 0) return tooSmall;
        pick(c1x, c1y);
    } else if (e1.IsPoint() && e2.IsArc()) {
        const double R = std::fabs(Dist(c2x, c2y, e2.X(), e2.Y()) > e2.R() ? e2.R() + r : e2.R() - r);
        CircleCircleIntersection(code, e2.X(), e2.Y(), R, e1.X(), e1.Y(), r);
        if (code != 0) return tooSmall;
        pick(c2x, c2y);
    } else if (e1.IsLine() && e2.IsLine()) {
        LineLineIntersection(code, e1.X(), e1.Y(), e1.XE(), e1.YE(), e2.X(), e2.Y(), e2.XE(), e2.YE());
        if (code != 0) return Error("Lines do not Intersect");
        const tgEntity a = MovedLine(e1, r, c1x, c1y), b = MovedLine(e2, r, c1x, c1y);
        LineLineIntersection(code, a.X(), a.Y(), a.XE(), a.YE(), b.X(), b.Y(), b.XE(), b.YE());
        if (code != 0) return Error("Lines do not Intersect");
        cx = IntersectX1, cy = IntersectY1;
    } else if (e1.IsLine() && e2.IsArc()) {
        const tgEntity l = MovedLine(e1, r, c2x, c2y);
        double ax = e2.X(), ay = e2.Y(), R = e2.R();
        if (r >= R) R = Dist(e1.X(), e1.Y(), ax, ay) >= Dist(e1.X(), e1.Y(), c2x, c2y) ? r + R : r - R;
        else OffsetCircleTowardPoint(ax, ay, R, r, c2x, c2y);
        LineCircleIntersection(code, l.X(), l.Y(), l.XE(), l.YE(), ax, ay, std::fabs(R));
        if (code != 0) return Error("Line / Arc do not Intersect");
        pick(c2x, c2y);
    } else {
        // Two arcs.
        CircleCircleIntersection(code, e1.X(), e1.Y(), e1.R(), e2.X(), e2.Y(), e2.R());
        const bool touch = code == 0 && IntersectTangent;
        const int s1 = SignOf(SignedLineDistance(c1x, c1y, e1.X(), e1.Y(), e2.X(), e2.Y()));
        const int s2 = SignOf(SignedLineDistance(c2x, c2y, e1.X(), e1.Y(), e2.X(), e2.Y()));
        const int sc = SignOf(SignedLineDistance(ccx, ccy, e1.X(), e1.Y(), e2.X(), e2.Y()));
        const double L = Dist(ccx, ccy, e1.X(), e1.Y());
        double d1 = r, d2 = r;
        if (touch || (s2 == s1 && s1 == sc)) {
            if (!(e1.R() > r - L)) d1 = r - 2 * e1.R(), d2 = r - 2 * e2.R();
        } else if (s2 == s1) {
            d1 = r - 2 * e1.R(), d2 = r - 2 * e2.R();
        } else if (s1 == sc) {
            d1 = r - 2 * e1.R();
        } else {
            d2 = r - 2 * e2.R();
        }
        double x1 = e1.X(), y1 = e1.Y(), R1 = e1.R(), x2 = e2.X(), y2 = e2.Y(), R2 = e2.R();
        OffsetCircleTowardPoint(x1, y1, R1, d1, ccx, ccy);
        OffsetCircleTowardPoint(x2, y2, R2, d2, ccx, ccy);
        CircleCircleIntersection(code, x1, y1, std::fabs(R1), x2, y2, std::fabs(R2));
        if (code != 0) return Error("Arcs do not Intersect");
        pick(ccx, ccy);
    }
    return AddGroup(m, {Circle(cx, cy, r)});
}

}  // namespace nv
