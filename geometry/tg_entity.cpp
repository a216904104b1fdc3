#include "geometry/tg_entity.h"

#include <algorithm>
#include <cmath>

#include "geometry/plane_math.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"

namespace nv {

using namespace nv::plane;

namespace {
double g_onTolerance = 0.05;
double g_linkTolerance = 0.001;
double g_endPointTolerance = 0.0001;

bool Equal(double a, double b) { return NearZero(a - b); }

// Brings an angle that is off by whole turns back by whole turns without a
// loop that a huge value could keep going for ever.
double WholeTurnsToRemove(double value) { return std::ceil((value - kTwoPi) / kTwoPi); }
}  // namespace

double GetOnTolerance() { return g_onTolerance; }
void SetOnTolerance(double value) { g_onTolerance = value; }
double GetLinkTolerance() { return g_linkTolerance; }
void SetLinkTolerance(double value) { g_linkTolerance = value; }
double GetEndPointTolerance() { return g_endPointTolerance; }
void SetEndPointTolerance(double value) { g_endPointTolerance = value; }

std::string FormatCoord(double value) {
    if (value == 0) value = 0;  // no "-0.00000" for a negative zero
    std::string s = platform::FloatToStrF(value, platform::FloatFormat::ffFixed, 18, 5, '.');
    if (s == "-0.00000") s = "0.00000";
    return s;
}

void tgEntity::EntityError(const std::string& operation) const {
    platform::MessageDlg(operation + " called with " + KindName(), platform::MsgDlgType::mtError,
                         platform::mbOK);
}

void tgEntity::SetPoint(double x, double y, double z) {
    kind_ = tgPoint;
    x_ = x; y_ = y; z_ = z;
}

void tgEntity::SetLine(double x, double y, double z, double xe, double ye, double ze) {
    kind_ = tgLine;
    x_ = x; y_ = y; z_ = z; xe_ = xe; ye_ = ye; ze_ = ze;
}

void tgEntity::SetLineFromPoints(const tgEntity& p1, const tgEntity& p2) {
    SetLine(p1.x_, p1.y_, p1.z_, p2.x_, p2.y_, p2.z_);
}

void tgEntity::SetArc(double x, double y, double z, double r, double sa, double fa) {
    kind_ = tgArc;
    x_ = x; y_ = y; z_ = z; xe_ = r; ye_ = sa; ze_ = fa;
    ccw_ = 1;
}

bool tgEntity::SetMovePoint(uint8_t b, double x, double y, double z, double a1, double a2, double a3) {
    kind_ = tgPoint;
    x_ = x; y_ = y; z_ = z;
    ze_ = a1; xe_ = a2; ye_ = a3;
    flags_ |= 2;
    ccw_ = b;
    return true;
}

bool tgEntity::GetMovePoint(double& x, double& y, double& z, double& a1, double& a2, double& a3,
                            uint8_t& b) const {
    if (!IsMovePoint()) return false;
    x = x_; y = y_; z = z_;
    a1 = ze_; a2 = xe_; a3 = ye_;
    b = ccw_;
    return true;
}

bool tgEntity::SetDrillPoint(double x, double y, double z, double d1, double d2, double d3) {
    kind_ = tgPoint;
    x_ = x; y_ = y; z_ = z;
    ye_ = d1; xe_ = d2; ze_ = d3;
    flags_ |= 4;
    return true;
}

void tgEntity::ArcRange(double& lo, double& hi) const {
    if (ccw_) { lo = ye_; hi = ze_; }
    else { lo = ze_; hi = ye_; }
}

void tgEntity::StartpointXYZ(double& x, double& y, double& z) const {
    switch (kind_) {
        case tgPoint:
        case tgLine: x = x_; y = y_; z = z_; return;
        case tgArc: x = x_ + xe_ * std::cos(ye_); y = y_ + xe_ * std::sin(ye_); z = z_; return;
        default: EntityError("StartpointXYZ");
    }
}

void tgEntity::EndpointXYZ(double& x, double& y, double& z) const {
    switch (kind_) {
        case tgPoint: x = x_; y = y_; z = z_; return;
        case tgLine: x = xe_; y = ye_; z = ze_; return;
        case tgArc: x = x_ + xe_ * std::cos(ze_); y = y_ + xe_ * std::sin(ze_); z = z_; return;
        default: EntityError("EndpointXYZ");
    }
}

void tgEntity::MidpointXYZ(double& x, double& y, double& z) const {
    z = 0;
    if (kind_ == tgLine) {
        x = (x_ + xe_) / 2;
        y = (y_ + ye_) / 2;
    } else if (kind_ == tgArc) {
        double lo, hi;
        ArcRange(lo, hi);
        const double a = lo + ArcAngle() / 2;
        x = x_ + xe_ * std::cos(a);
        y = y_ + xe_ * std::sin(a);
    } else {
        EntityError("MidpointXYZ");
    }
}

void tgEntity::StartPoint(tgEntity& e) const {
    double x = e.x_, y = e.y_, z = e.z_;
    StartpointXYZ(x, y, z);
    e.SetPoint(x, y, z);
}

void tgEntity::EndPoint(tgEntity& e) const {
    double x = e.x_, y = e.y_, z = e.z_;
    EndpointXYZ(x, y, z);
    e.SetPoint(x, y, z);
}

void tgEntity::MiddlePoint(tgEntity& e) const {
    double x = e.x_, y = e.y_, z = 0;
    MidpointXYZ(x, y, z);
    e.SetPoint(x, y, z_);
}

void tgEntity::PtonArcXyz(double& x, double& y, double& z, double angle) const {
    if (kind_ != tgArc) {
        EntityError("PtonArcXyz");
        return;
    }
    x = x_ + xe_ * std::cos(angle);
    y = y_ + xe_ * std::sin(angle);
    z = z_;
}

void tgEntity::PointOnArc(tgEntity& e, double angle) const {
    double x = e.x_, y = e.y_, z = e.z_;
    PtonArcXyz(x, y, z, angle);
    e.SetPoint(x, y, z);
}

bool tgEntity::PointAtFraction(tgEntity& e, double t) const {
    t = std::min(std::fabs(t), 1.0);
    if (kind_ == tgPoint) {
        e.SetPoint(x_, y_, z_);
    } else if (kind_ == tgLine) {
        const double a = LineAngle(), len = Length();
        e.SetPoint(x_ + t * len * std::cos(a), y_ + t * len * std::sin(a), 0);
    } else if (kind_ == tgArc) {
        const double phi = t * ArcAngle();
        const double th = ccw_ ? ye_ + phi : ye_ - phi;
        e.SetPoint(x_ + xe_ * std::cos(th), y_ + xe_ * std::sin(th), 0);
    }
    return true;
}

double tgEntity::LineAngle() const {
    if (kind_ != tgLine) {
        EntityError("LineAngle");
        return 0;
    }
    return VectorAngle(xe_ - x_, ye_ - y_);
}

double tgEntity::ArcAngle() const {
    if (kind_ != tgArc) {
        EntityError("ArcAngle");
        return 1.0;
    }
    double s, f;
    ArcRange(s, f);
    if (f < s) f += kTwoPi;
    double sweep = f - s;
    if (Equal(sweep, 0)) sweep = kTwoPi;
    return std::fabs(sweep);
}

double tgEntity::Length() const {
    if (kind_ == tgLine) return PointDistance(x_, y_, xe_, ye_);
    if (kind_ == tgArc) return std::fabs(xe_) * ArcAngle();
    EntityError("Length");
    return 0;
}

bool tgEntity::Fullcircle() const {
    if (kind_ != tgArc) {
        EntityError("Fullcircle");
        return false;
    }
    return Equal(xe_ * std::cos(ye_), xe_ * std::cos(ze_)) && Equal(xe_ * std::sin(ye_), xe_ * std::sin(ze_));
}

void tgEntity::Extents(double& xmin, double& ymin, double& xmax, double& ymax) const {
    switch (kind_) {
        case tgPoint:
            xmin = xmax = x_;
            ymin = ymax = y_;
            return;
        case tgLine:
            xmin = std::min(x_, xe_); xmax = std::max(x_, xe_);
            ymin = std::min(y_, ye_); ymax = std::max(y_, ye_);
            return;
        case tgArc: {
            double lo, hi, x1, y1, x2, y2;
            ArcRange(lo, hi);
            if (Fullcircle()) hi = lo + kTwoPi;
            ArcExtents(x_, y_, xe_, lo, hi, x1, y1, x2, y2);
            xmin = std::min(x1, x2); xmax = std::max(x1, x2);
            ymin = std::min(y1, y2); ymax = std::max(y1, y2);
            return;
        }
        default: EntityError("Extents");
    }
}

bool tgEntity::InsideExtents(double x, double y, double tol) const {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    Extents(xmin, ymin, xmax, ymax);
    return xmin - tol <= x && x <= xmax + tol && ymin - tol <= y && y <= ymax + tol;
}

double tgEntity::Distance(const tgEntity& e) const {
    const uint8_t a = kind_, b = e.kind_;
    if (a == tgPoint && b == tgPoint) return PointDistance(x_, y_, e.x_, e.y_);
    if (a == tgLine && b == tgLine) return ParallelLineDistance(x_, y_, xe_, ye_, e.x_, e.y_, e.xe_, e.ye_);
    if (a == tgArc && b == tgArc) return CircleGap(x_, y_, xe_, e.x_, e.y_, e.xe_);
    if (a == tgPoint && b == tgLine) return SignedLineDistance(x_, y_, e.x_, e.y_, e.xe_, e.ye_);
    if (a == tgLine && b == tgPoint) return SignedLineDistance(e.x_, e.y_, x_, y_, xe_, ye_);
    if (a == tgArc && b == tgPoint) return xe_ - PointDistance(x_, y_, e.x_, e.y_);
    if (a == tgPoint && b == tgArc) return e.xe_ - PointDistance(x_, y_, e.x_, e.y_);
    if (a == tgLine && b == tgArc) return e.xe_ - std::fabs(SignedLineDistance(e.x_, e.y_, x_, y_, xe_, ye_));
    if (a == tgArc && b == tgLine) return xe_ - std::fabs(SignedLineDistance(x_, y_, e.x_, e.y_, e.xe_, e.ye_));
    return 0;
}

double tgEntity::DistanceToPoint(double x, double y, double z) const {
    tgEntity p;
    p.SetPoint(x, y, z);
    return Distance(p);
}

double tgEntity::AngleFrom(const tgEntity& e) const { return VectorAngle(x_ - e.x_, y_ - e.y_); }

bool tgEntity::SameAs(const tgEntity& e) const {
    if (kind_ != tgPoint && kind_ != tgLine && kind_ != tgArc) {
        EntityError("Same As");
        return false;
    }
    if (kind_ != e.kind_) return false;
    if (kind_ == tgPoint) return Equal(x_, e.x_) && Equal(y_, e.y_);
    if (kind_ == tgLine) {
        const bool same = Equal(x_, e.x_) && Equal(y_, e.y_) && Equal(xe_, e.xe_) && Equal(ye_, e.ye_);
        const bool reversed = Equal(x_, e.xe_) && Equal(y_, e.ye_) && Equal(xe_, e.x_) && Equal(ye_, e.y_);
        return same || reversed;
    }
    if (!(Equal(x_, e.x_) && Equal(y_, e.y_) && Equal(xe_, e.xe_))) return false;
    return (Equal(ye_, e.ze_) && Equal(ze_, e.ye_)) || (Equal(ye_, e.ye_) && Equal(ze_, e.ze_));
}

bool tgEntity::IsOn(const tgEntity& p) const {
    switch (kind_) {
        case tgPoint: return SameAs(p);
        case tgLine: {
            // Distance from the segment as drawn, not merely inside its box.
            const double dx = xe_ - x_, dy = ye_ - y_;
            const double l2 = dx * dx + dy * dy;
            double t = l2 > 0 ? ((p.x_ - x_) * dx + (p.y_ - y_) * dy) / l2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double qx = x_ + t * dx, qy = y_ + t * dy;
            return std::hypot(p.x_ - qx, p.y_ - qy) <= g_onTolerance;
        }
        case tgArc: {
            double th = VectorAngle(p.x_ - x_, p.y_ - y_);
            double lo, hi;
            ArcRange(lo, hi);
            if (hi < lo) hi += kTwoPi;
            if (th < lo) th += kTwoPi;
            if ((th < lo || th > hi) && !Fullcircle()) return false;
            return std::fabs(Distance(p)) <= g_onTolerance;
        }
        default: return false;
    }
}

bool tgEntity::IsOnXY(double x, double y) const {
    tgEntity p;
    p.SetPoint(x, y, 0);
    return IsOn(p);
}

bool tgEntity::IsPointNear(const tgEntity& p) const {
    if (p.kind_ != tgPoint) return false;
    return InsideExtents(p.x_, p.y_, g_onTolerance);
}

std::string tgEntity::KindName() const {
    switch (kind_) {
        case tgBlank: return "Blank";
        case tgPoint: return "Point";
        case tgLine: return "Line";
        case tgArc: return "Arc";
        default: return "Undefined";
    }
}

std::string tgEntity::Description() const {
    const auto f = FormatCoord;
    switch (kind_) {
        case tgBlank: return "Blank Entity";
        case tgPoint: return "Point  X" + f(x_) + " Y" + f(y_) + " Z" + f(z_);
        case tgLine:
            return "Line   X" + f(x_) + " Y" + f(y_) + " Z" + f(z_) + " XE" + f(xe_) + " YE" + f(ye_) + " ZE" + f(ze_);
        case tgArc:
            return std::string(ccw_ ? "ArcCCW X" : "ArcCw  X") + f(x_) + " Y" + f(y_) + " Z" + f(z_) + " R" + f(xe_) +
                   " SA" + f(ye_ * kRadToDeg) + " FA" + f(ze_ * kRadToDeg);
        default: return "Undefined Type";
    }
}

void tgEntity::Move(double dx, double dy, double dz) {
    switch (kind_) {
        case tgPoint:
        case tgArc: x_ += dx; y_ += dy; z_ += dz; return;
        case tgLine: x_ += dx; y_ += dy; z_ += dz; xe_ += dx; ye_ += dy; ze_ += dz; return;
        default: EntityError("Move");
    }
}

void tgEntity::Rotate(double cx, double cy, double angle) {
    switch (kind_) {
        case tgPoint: RotatePoint(x_, y_, cx, cy, angle); return;
        case tgLine: RotatePoint(x_, y_, cx, cy, angle); RotatePoint(xe_, ye_, cx, cy, angle); return;
        case tgArc:
            RotatePoint(x_, y_, cx, cy, angle);
            if (!Fullcircle()) {
                ye_ += angle;
                ze_ += angle;
                if (ye_ < 0) ye_ += kTwoPi;
                if (ze_ < 0) ze_ += kTwoPi;
            }
            return;
        default: EntityError("Rotate");
    }
}

void tgEntity::Mirror(double px, double py, double angle) {
    switch (kind_) {
        case tgPoint: MirrorPoint(x_, y_, px, py, angle); return;
        case tgLine: MirrorPoint(x_, y_, px, py, angle); MirrorPoint(xe_, ye_, px, py, angle); return;
        case tgArc:
            MirrorPoint(x_, y_, px, py, angle);
            if (!Fullcircle()) {
                const double sa = ye_, fa = ze_;
                ye_ = kTwoPi - fa + 2 * angle;
                ze_ = 2 * angle + kTwoPi - sa;
                if (ye_ > kTwoPi) ye_ -= kTwoPi;
                if (ze_ > kTwoPi) ze_ -= kTwoPi;
            }
            return;
        default: EntityError("mirror");
    }
}

void tgEntity::MirrorLine(const tgEntity& l) {
    if (l.kind_ != tgLine) {
        l.EntityError("MirrorLine,line is an");
        return;
    }
    Mirror(l.x_, l.y_, l.LineAngle());
}

void tgEntity::Scale(double cx, double cy, double factor) {
    auto sc = [&](double& x, double& y) {
        x = cx + factor * (x - cx);
        y = cy + factor * (y - cy);
    };
    switch (kind_) {
        case tgPoint: sc(x_, y_); return;
        case tgLine: sc(x_, y_); sc(xe_, ye_); return;
        case tgArc:
            sc(x_, y_);
            // A negative factor is a point reflection: the radius stays positive
            // and the angles turn by half a circle.
            xe_ *= std::fabs(factor);
            if (factor < 0) {
                ye_ = std::fmod(ye_ + kPi, kTwoPi);
                ze_ = std::fmod(ze_ + kPi, kTwoPi);
            }
            return;
        default: EntityError("Scale");
    }
}

bool tgEntity::Offset(int side, double d) {
    if (kind_ == tgLine) {
        const double a = side == 1 ? LineAngle() + kHalfPi : LineAngle() - kHalfPi;
        const double ox = d * std::cos(a), oy = d * std::sin(a);
        x_ += ox; y_ += oy; xe_ += ox; ye_ += oy;
        return true;
    }
    if (kind_ == tgArc) {
        if ((ccw_ && side == 1) || (!ccw_ && side == -1)) xe_ -= d;
        else xe_ += d;
        return xe_ > 0;
    }
    EntityError("Offset");
    return true;
}

void tgEntity::SwapEnds() {
    if (kind_ == tgLine) {
        std::swap(x_, xe_);
        std::swap(y_, ye_);
        std::swap(z_, ze_);
    } else if (kind_ == tgArc) {
        std::swap(ye_, ze_);
        ccw_ = ccw_ ? 0 : 1;
    } else {
        EntityError("SwapEnds");
    }
}

void tgEntity::OrientFrom(double x, double y) {
    if (kind_ != tgLine && kind_ != tgArc) return;
    double sx = 0, sy = 0, sz = 0, ex = 0, ey = 0, ez = 0;
    StartpointXYZ(sx, sy, sz);
    EndpointXYZ(ex, ey, ez);
    if (PointDistance(ex, ey, x, y) < PointDistance(sx, sy, x, y)) SwapEnds();
}

bool tgEntity::MakeCCW() {
    if (kind_ != tgArc || ccw_) return false;
    std::swap(ye_, ze_);
    ccw_ = 1;
    return true;
}

void tgEntity::SwapArcAngles() {
    if (kind_ == tgArc) std::swap(ye_, ze_);
}

bool tgEntity::Valid() {
    switch (kind_) {
        case tgPoint: return true;
        case tgLine: return !Equal(Length(), 0);
        case tgArc: {
            if (!std::isfinite(ye_) || !std::isfinite(ze_) || !std::isfinite(xe_)) return false;
            if (Fullcircle()) {
                ye_ = 0;
                ze_ = kTwoPi;
            } else {
                const double top = std::max(ye_, ze_);
                if (top > kTwoPi) {
                    const double n = WholeTurnsToRemove(top);
                    ye_ -= n * kTwoPi;
                    ze_ -= n * kTwoPi;
                }
                if (ye_ < 0) ye_ += std::ceil(-ye_ / kTwoPi) * kTwoPi;
                if (ze_ < 0) ze_ += std::ceil(-ze_ / kTwoPi) * kTwoPi;
            }
            return xe_ > 0;
        }
        default: EntityError("Valid"); return false;
    }
}

bool tgEntity::Merge(const tgEntity& e) {
    if (kind_ != e.kind_ || kind_ == tgArc) return false;
    if (kind_ == tgPoint) return SameAs(e);
    if (kind_ != tgLine) return false;
    if (!Equal(Distance(e), 0)) return false;
    if (SameAs(e)) return true;
    tgEntity s, f, es, ef;
    StartPoint(s);
    EndPoint(f);
    e.StartPoint(es);
    e.EndPoint(ef);
    if (!(e.IsPointNear(s) || e.IsPointNear(f) || IsPointNear(es) || IsPointNear(ef))) return false;
    // The merged line runs the way this one ran, from the end point that
    // lies farthest back along it to the one farthest ahead. (The corners of
    // the box round both are right only for lines exactly in line: for lines
    // in line within the tolerance they can pick the wrong diagonal.)
    const double dx = xe_ - x_, dy = ye_ - y_;
    const double ex[4] = {x_, xe_, e.x_, e.xe_}, ey[4] = {y_, ye_, e.y_, e.ye_};
    int lo = 0, hi = 0;
    for (int k = 1; k < 4; ++k) {
        const double t = (ex[k] - x_) * dx + (ey[k] - y_) * dy;
        if (t < (ex[lo] - x_) * dx + (ey[lo] - y_) * dy) lo = k;
        if (t > (ex[hi] - x_) * dx + (ey[hi] - y_) * dy) hi = k;
    }
    x_ = ex[lo]; y_ = ey[lo];  // Z and ZE stay
    xe_ = ex[hi]; ye_ = ey[hi];
    return true;
}

}  // namespace nv
