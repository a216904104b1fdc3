#include "workshop/core/workshop_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/tg_intersection.h"
#include "shell/maths/plane_geometry.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

std::string Real(double v, bool strip = false) {
    std::string s;
    FormatReal(strip, s, v);
    return s;
}

TWorkshopMessage Error(const std::string& text) { return {TWorkshopMessage::Error, text}; }
TWorkshopMessage Info(const std::string& text) { return {TWorkshopMessage::Information, text}; }

}  // namespace

void TWorkshopModel::Add(const tgEntity& e) {
    entities_.push_back(e);
    entities_.back().SetSelected(false);
    ids_.push_back(nextId_++);
}

void TWorkshopModel::Clear() {
    entities_.clear();
    ids_.clear();
    group_.clear();
    groupOpen_ = false;
    modified_ = false;
}

void TWorkshopModel::Replace(int i, const tgEntity& e) {
    tgEntity& target = entities_.at(static_cast<size_t>(i));
    const bool selected = target.Selected();
    target = e;
    target.SetSelected(selected);
    modified_ = true;
}

TWorkshopExtents TWorkshopModel::Extents(bool selectedOnly) const {
    TWorkshopExtents x;
    for (const tgEntity& e : entities_) {
        if (!e.IsDefined() || (selectedOnly && !e.Selected())) continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        e.Extents(x1, y1, x2, y2);
        if (x.Empty) {
            x = {false, x1, y1, x2, y2};
        } else {
            x.XMin = std::min(x.XMin, x1);
            x.YMin = std::min(x.YMin, y1);
            x.XMax = std::max(x.XMax, x2);
            x.YMax = std::max(x.YMax, y2);
        }
    }
    return x;
}

int TWorkshopModel::SelectedCount() const {
    return static_cast<int>(std::count_if(entities_.begin(), entities_.end(), [](const tgEntity& e) { return e.Selected(); }));
}

int TWorkshopModel::Selected(int n) const {
    for (int i = 0; i < Count(); ++i)
        if (entities_[static_cast<size_t>(i)].Selected() && n-- == 0) return i;
    return -1;
}

void TWorkshopModel::SelectAll() {
    for (tgEntity& e : entities_) e.SetSelected(true);
}

void TWorkshopModel::DeselectAll() {
    for (tgEntity& e : entities_) e.SetSelected(false);
}

void TWorkshopModel::InvertSelection() {
    for (tgEntity& e : entities_) e.SetSelected(!e.Selected());
}

void TWorkshopModel::SelectAllPoints() {
    for (tgEntity& e : entities_)
        if (e.IsPoint()) e.SetSelected(true);
}

void TWorkshopModel::SelectWindow(double x1, double y1, double x2, double y2) {
    const double xl = std::min(x1, x2), xh = std::max(x1, x2), yl = std::min(y1, y2), yh = std::max(y1, y2);
    for (tgEntity& e : entities_) {
        if (!e.IsDefined()) continue;
        double a = 0, b = 0, c = 0, d = 0;
        e.Extents(a, b, c, d);
        if (a >= xl && c <= xh && b >= yl && d <= yh) e.SetSelected(true);
    }
}

void TWorkshopModel::Pick(int i, bool toggle) {
    if (toggle) {
        SetSelected(i, !IsSelected(i));
        return;
    }
    DeselectAll();
    SetSelected(i, true);
}

int TWorkshopModel::PickCandidate(double x, double y, double zone) const {
    int best = -1;
    double bestD = 0;
    for (int i = 0; i < Count(); ++i) {
        const tgEntity& e = entities_[static_cast<size_t>(i)];
        if (!e.IsDefined() || !e.InsideExtents(x, y, zone)) continue;
        const double d = std::fabs(e.DistanceToPoint(x, y, 0));
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

int TWorkshopModel::EntityNear(double x, double y, double tol) const {
    int best = -1;
    double bestD = tol;
    for (int i = 0; i < Count(); ++i) {
        const tgEntity& e = entities_[static_cast<size_t>(i)];
        if (!e.IsDefined()) continue;
        const double d = std::fabs(e.DistanceToPoint(x, y, 0));
        if (d <= bestD) {
            if (best >= 0 && d == bestD) continue;
            best = i;
            bestD = d;
        }
    }
    return best;
}

template <class F>
bool TWorkshopModel::ForSelected(F f) {
    if (SelectedCount() == 0) return false;
    for (tgEntity& e : entities_)
        if (e.Selected()) f(e);
    modified_ = true;
    return true;
}

bool TWorkshopModel::MoveSelected(double dx, double dy, double dz) {
    return ForSelected([&](tgEntity& e) { e.Move(dx, dy, dz); });
}

bool TWorkshopModel::RotateSelected(double cx, double cy, double degrees) {
    return ForSelected([&](tgEntity& e) { e.Rotate(cx, cy, degrees * kDegToRad); });
}

bool TWorkshopModel::ScaleSelected(double cx, double cy, double factor) {
    return ForSelected([&](tgEntity& e) { e.Scale(cx, cy, factor); });
}

bool TWorkshopModel::MirrorSelected(const tgEntity& mirror) {
    // The mirror line is copied first: it may itself be in the list.
    const tgEntity line = mirror;
    return ForSelected([&](tgEntity& e) { e.MirrorLine(line); });
}

bool TWorkshopModel::SetAllArcsCCW() {
    if (SelectedCount() == 0) return false;
    for (tgEntity& e : entities_)
        if (e.IsArc()) e.MakeCCW();
    modified_ = true;
    return true;
}

void TWorkshopModel::Erase(const std::vector<bool>& gone) {
    size_t w = 0;
    for (size_t r = 0; r < entities_.size(); ++r) {
        if (gone[r]) continue;
        entities_[w] = entities_[r];
        ids_[w] = ids_[r];
        ++w;
    }
    entities_.resize(w);
    ids_.resize(w);
}

int TWorkshopModel::DeleteSelected() {
    std::vector<bool> gone(entities_.size());
    int n = 0;
    for (size_t i = 0; i < entities_.size(); ++i)
        if (entities_[i].Selected()) gone[i] = true, ++n;
    if (n == 0) return 0;
    Erase(gone);
    // Deleting changes the drawing like any other edit: closing must ask.
    modified_ = true;
    return n;
}

void TWorkshopModel::Paste(const std::vector<tgEntity>& entities, double ox, double oy) {
    for (tgEntity e : entities) {
        if (e.IsDefined()) e.Move(ox, oy, 0);
        Add(e);
    }
    if (!entities.empty()) modified_ = true;
}

void TWorkshopModel::RemoveAt(int i) {
    if (i < 0 || i >= Count()) return;
    entities_.erase(entities_.begin() + i);
    ids_.erase(ids_.begin() + i);
}

void TWorkshopModel::RemoveFrom(int first) {
    if (first < 0 || first >= Count()) return;
    entities_.resize(static_cast<size_t>(first));
    ids_.resize(static_cast<size_t>(first));
}

void TWorkshopModel::BeginDrawGroup() {
    group_.clear();
    groupStart_ = nextId_;
    groupOpen_ = true;
}

void TWorkshopModel::EndDrawGroup() {
    if (!groupOpen_) return;
    groupOpen_ = false;
    group_.clear();
    for (uint64_t id : ids_)
        if (id >= groupStart_) group_.push_back(id);
}

bool TWorkshopModel::RemoveLastDrawGroup() {
    if (group_.empty()) return false;
    std::vector<bool> gone(entities_.size());
    bool any = false;
    for (size_t i = 0; i < ids_.size(); ++i)
        if (std::find(group_.begin(), group_.end(), ids_[i]) != group_.end()) gone[i] = true, any = true;
    group_.clear();
    if (!any) return false;
    Erase(gone);
    modified_ = true;
    return true;
}

int TWorkshopModel::SnapToEndPoint(double& x, double& y, bool& atStart) const {
    double best = 99999.99, bx = 0, by = 0;
    int index = -1;
    atStart = true;
    for (int i = 0; i < Count(); ++i) {
        const tgEntity& e = entities_[static_cast<size_t>(i)];
        if (!e.IsDefined()) continue;
        double px[2], py[2], z = 0;
        e.StartpointXYZ(px[0], py[0], z);
        e.EndpointXYZ(px[1], py[1], z);
        for (int k = 0; k < 2; ++k) {
            const double d = std::hypot(px[k] - x, py[k] - y);
            if (d < best) {
                best = d;
                bx = px[k];
                by = py[k];
                index = i;
                atStart = k == 0;
            }
        }
    }
    x = bx;
    y = by;
    return index;
}

TWorkshopMessage TWorkshopModel::AddConstructed(const tgEntity& e) {
    Add(e);
    modified_ = true;
    EndDrawGroup();
    return {};
}

TWorkshopMessage TWorkshopModel::CheckSingleArc() const {
    if (SelectedCount() != 1 || !Entity(Selected()).IsArc()) return Error("Select A Single Arc First");
    return {};
}

TWorkshopMessage TWorkshopModel::AddArcCenter() {
    BeginDrawGroup();
    if (auto m = CheckSingleArc(); m.IsError()) return m;
    const tgEntity& a = Entity(Selected());
    tgEntity p;
    p.SetPoint(a.X(), a.Y(), 0);
    return AddConstructed(p);
}

TWorkshopMessage TWorkshopModel::AddCursorPoint(bool clicked, double x, double y) {
    BeginDrawGroup();
    if (clicked) {
        tgEntity p;
        p.SetPoint(x, y, 0);
        return AddConstructed(p);
    }
    EndDrawGroup();
    return {};
}

TWorkshopMessage TWorkshopModel::AddEndOfPoint(bool clicked, double x, double y) {
    if (clicked) {
        bool atStart = false;
        SnapToEndPoint(x, y, atStart);
    }
    return AddCursorPoint(clicked, x, y);
}

bool TWorkshopModel::IntersectionNeedsLocation() const {
    if (SelectedCount() != 2) return false;
    return Entity(Selected(0)).IsArc() || Entity(Selected(1)).IsArc();
}

TWorkshopMessage TWorkshopModel::AddIntersection(double nearX, double nearY) {
    BeginDrawGroup();
    if (SelectedCount() != 2) return Error("Select Two Arcs and/or Lines First");
    const bool arc = IntersectionNeedsLocation();
    tgIntersection in;
    TWorkshopMessage m;
    if (!in.IntersectUnbounded(Entity(Selected(0)), Entity(Selected(1))) || in.Count < 1) {
        m = Error("No Intersection Found");
    } else {
        if (arc) in.NearestFirstXY(nearX, nearY);
        tgEntity p;
        in.Point1(p);
        Add(p);
    }
    // Finding an intersection leaves the modified state as it was.
    EndDrawGroup();
    return m;
}

TWorkshopMessage TWorkshopModel::AddMidPoint() {
    BeginDrawGroup();
    if (SelectedCount() != 1 || !Entity(Selected()).IsLine()) return Info("First Select a Single Line Entity");
    tgEntity p;
    Entity(Selected()).PointAtFraction(p, 0.5);
    return AddConstructed(p);
}

TWorkshopMessage TWorkshopModel::AddPointOnArc(double degrees) {
    BeginDrawGroup();
    if (auto m = CheckSingleArc(); m.IsError()) return m;
    tgEntity p;
    Entity(Selected()).PointOnArc(p, degrees * kDegToRad);
    p.SetPoint(p.X(), p.Y(), 0);
    return AddConstructed(p);
}

TWorkshopMessage TWorkshopModel::AddPolarPoint(double sx, double sy, double degrees, double distance) {
    BeginDrawGroup();
    const double a = degrees * kDegToRad;
    tgEntity p;
    p.SetPoint(sx + distance * std::cos(a), sy + distance * std::sin(a), 0);
    return AddConstructed(p);
}

TWorkshopMessage TWorkshopModel::AddTypedEntity(const tgEntity& e) {
    BeginDrawGroup();
    return AddConstructed(e);
}

TWorkshopMessage TWorkshopModel::AngleOfLine() const {
    if (SelectedCount() == 0) return Error("Select Entity to List First");
    for (const tgEntity& e : entities_) {
        if (!e.Selected() || !e.IsLine()) continue;
        double a = e.LineAngle();
        if (a >= std::numbers::pi || NearZero(a - std::numbers::pi)) a -= std::numbers::pi;
        return Info("Line Angle = " + Real(a * kRadToDeg));
    }
    return Error("No Line Has Been Selected");
}

TWorkshopMessage TWorkshopModel::DistanceBetween() const {
    if (SelectedCount() != 2) return Error("Select Two Entities First");
    return Info("Distance = " + Real(Entity(Selected(1)).Distance(Entity(Selected(0)))));
}

TWorkshopMessage TWorkshopModel::InfoOnEntity() const {
    if (SelectedCount() == 0) return Error("Select Entity to List First");
    const tgEntity& e = Entity(Selected());
    std::string text = e.Description();
    if (e.IsLine() || e.IsArc()) text += "\r\nLength = " + Real(e.Length(), true);
    return Info(text);
}

TWorkshopMessage TWorkshopModel::EndPointNear(double x, double y) const {
    bool atStart = false;
    SnapToEndPoint(x, y, atStart);
    return Info("X = " + Real(x) + " Y = " + Real(y));
}

}  // namespace nv

namespace nv {

void TWorkshopModel::AppendDrawn(const tgEntity& e) {
    Add(e);
    modified_ = true;
}

void TWorkshopModel::AppendBox(double ax, double ay, double bx, double by) {
    const double xs[5] = {ax, ax, bx, bx, ax}, ys[5] = {ay, by, by, ay, ay};
    for (int i = 0; i < 4; ++i) {
        tgEntity l;
        l.SetLine(xs[i], ys[i], 0, xs[i + 1], ys[i + 1], 0);
        AppendDrawn(l);
    }
}

void TWorkshopModel::AppendConnectLine(double x1, double y1, double x2, double y2) {
    bool atStart = false;
    SnapToEndPoint(x1, y1, atStart);
    SnapToEndPoint(x2, y2, atStart);
    tgEntity l;
    l.SetLine(x1, y1, 0, x2, y2, 0);
    AppendDrawn(l);
}

TWorkshopMessage TWorkshopModel::AppendArcThrough(double sx, double sy, double ex, double ey, double mx, double my) {
    bool atStart = false;
    SnapToEndPoint(sx, sy, atStart);
    SnapToEndPoint(ex, ey, atStart);
    SnapToEndPoint(mx, my, atStart);
    tgEntity s, m, e, arc;
    s.SetPoint(sx, sy, 0);
    m.SetPoint(mx, my, 0);
    e.SetPoint(ex, ey, 0);
    tgBuilder b;
    if (!b.ArcThrough3Points(s, m, e, arc)) return Error("Could Not Find That Arc");
    // The arc runs from the start through the mid point: its direction is
    // the turn the three points make.
    arc.SetCCW((mx - sx) * (ey - sy) - (my - sy) * (ex - sx) > 0);
    AppendDrawn(arc);
    return {};
}

namespace {

// Restores a kernel tolerance when the hatching ends, however it ends.
struct TToleranceGuard {
    double (*get)();
    void (*set)(double);
    double saved;
    TToleranceGuard(double (*g)(), void (*s)(double), double value) : get(g), set(s), saved(g()) { s(value); }
    ~TToleranceGuard() { set(saved); }
    TToleranceGuard(const TToleranceGuard&) = delete;
    TToleranceGuard& operator=(const TToleranceGuard&) = delete;
};

// Hatching stops here rather than fill the drawing with lines.
constexpr double kMaxHatchLines = 1e6;

}  // namespace

TWorkshopMessage TWorkshopModel::CrossHatch(double degrees, double distance, double tolerance) {
    BeginDrawGroup();
    if (SelectedCount() < 3) return {};
    if (!(distance > 0) || !std::isfinite(distance) || !std::isfinite(degrees))
        return Error("The Cross Hatch Distance must be greater than 0");
    double a = std::fmod(degrees, 360.0) * kDegToRad;
    if (a < 0) a += 2 * std::numbers::pi;
    if (a > std::numbers::pi) a -= std::numbers::pi;

    std::vector<tgEntity> work;
    for (const tgEntity& e : entities_)
        if (e.Selected() && (e.IsLine() || e.IsArc())) {
            work.push_back(e);
            work.back().SetSelected(false);
        }
    if (work.empty()) return {};
    auto extents = [&work] {
        TWorkshopModel box;
        for (const tgEntity& e : work) box.Add(e);
        return box.Extents();
    };
    TWorkshopExtents x = extents();
    const double cx = (x.XMin + x.XMax) / 2, cy = (x.YMin + x.YMax) / 2;
    for (tgEntity& e : work) e.Rotate(cx, cy, -a);
    x = extents();
    if ((x.YMax - x.YMin) / distance > kMaxHatchLines)
        return Error("Too many Cross Hatch lines: choose a larger distance");

    TToleranceGuard endTol(GetEndPointTolerance, SetEndPointTolerance, tolerance);
    TToleranceGuard onTol(GetOnTolerance, SetOnTolerance, 0.02);
    tgEntity hatch;
    const double x1 = x.XMin - std::fabs(x.XMin) - 1, x2 = x.XMax + std::fabs(x.XMax) + 1;
    auto hatchAt = [&](double y) {
        hatch.SetLine(x1, y, 0, x2, y, 0);
        std::vector<std::pair<double, double>> crossings;
        tgIntersection in;
        for (const tgEntity& e : work) {
            if (!in.IntersectBounded(hatch, e)) continue;
            if (in.Count >= 1) crossings.emplace_back(in.X1, in.Y1);
            if (in.Count >= 2) crossings.emplace_back(in.X2, in.Y2);
        }
        std::stable_sort(crossings.begin(), crossings.end(), [](const auto& p, const auto& q) { return p.first > q.first; });
        // A hatch line through a vertex meets both of its entities there:
        // that is one crossing, not a zero-length hatch line.
        const double same = GetEndPointTolerance();
        crossings.erase(std::unique(crossings.begin(), crossings.end(),
                                    [same](const auto& p, const auto& q) {
                                        return std::hypot(p.first - q.first, p.second - q.second) <= same;
                                    }),
                        crossings.end());
        if (crossings.size() % 2) crossings.pop_back();
        for (auto& c : crossings) RotatePoint(c.first, c.second, cx, cy, a);
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            tgEntity l;
            l.SetLine(crossings[i].first, crossings[i].second, 0, crossings[i + 1].first, crossings[i + 1].second, 0);
            AppendDrawn(l);
        }
    };
    for (int k = 0; k == 0 || cy + k * distance <= x.YMax; ++k) hatchAt(cy + k * distance);
    for (int k = 1; k == 1 || cy - k * distance >= x.YMin; ++k) hatchAt(cy - k * distance);
    modified_ = true;
    EndDrawGroup();
    return {};
}

TWorkshopModel::TDrawingInformation TWorkshopModel::DrawingInformation() const {
    TDrawingInformation info;
    info.Extents = Extents();
    double lineSum = 0;
    for (const tgEntity& e : entities_) {
        if (e.IsArc()) {
            info.LargestRadius = info.Arcs ? std::max(info.LargestRadius, e.R()) : e.R();
            info.SmallestRadius = info.Arcs ? std::min(info.SmallestRadius, e.R()) : e.R();
            ++info.Arcs;
        } else if (e.IsLine()) {
            const double l = e.Length();
            info.LongestLine = info.Lines ? std::max(info.LongestLine, l) : l;
            info.ShortestLine = info.Lines ? std::min(info.ShortestLine, l) : l;
            lineSum += l;
            ++info.Lines;
        }
        if (e.IsLine() || e.IsArc()) info.TotalLength += e.Length();
    }
    info.AverageLine = info.Lines ? lineSum / info.Lines : 0;
    return info;
}

std::vector<std::string> TWorkshopModel::InformationTexts(const TDrawingInformation& info) {
    auto v = [](bool has, double value) { return has ? Real(value) : std::string("-"); };
    const TWorkshopExtents& x = info.Extents;
    const bool box = !x.Empty;
    return {v(box, x.XMin),
            v(box, x.YMin),
            v(box, x.XMax),
            v(box, x.YMax),
            v(box, (x.XMin + x.XMax) / 2),
            v(box, (x.YMin + x.YMax) / 2),
            std::to_string(info.Lines),
            std::to_string(info.Arcs),
            std::to_string(info.Lines + info.Arcs),
            Real(info.TotalLength),
            v(info.Lines > 0, info.LongestLine),
            v(info.Lines > 0, info.ShortestLine),
            v(info.Lines > 0, info.AverageLine),
            v(info.Arcs > 0, info.LargestRadius),
            v(info.Arcs > 0, info.SmallestRadius)};
}

}  // namespace nv
