#include "cam/core/basic_motion.h"

#include <cmath>

#include "geometry/ncpost.h"
#include "shell/maths/wmathlib.h"

namespace nv {

void PolarFromXY(double x, double y, bool lathe, double& distance, double& angle) {
    if (lathe) std::swap(x, y);
    distance = std::hypot(x, y);
    angle = NearZero(distance) ? 0 : VectorAngle(x, y) * RadToDeg;
}

void XYFromPolar(double distance, double angle, bool lathe, double& x, double& y) {
    x = distance * std::cos(angle * DegToRad);
    y = distance * std::sin(angle * DegToRad);
    if (lathe) std::swap(x, y);
}

std::string SolveArcFields(TArcFields& f, int code) {
    auto angle = [](double dx, double dy) {
        const double a = VectorAngle(dx, dy);
        return a == NoValue ? 0 : a * RadToDeg;
    };
    if (code == 1 || code == 2) f.StartAngle = angle(f.StartX - f.CentreX, f.StartY - f.CentreY);
    else if (code == 3 || code == 4) f.EndAngle = angle(f.EndX - f.CentreX, f.EndY - f.CentreY);
    else if (code >= 5 && code <= 9) {
        f.StartX = f.CentreX + f.Radius * std::cos(f.StartAngle * DegToRad);
        f.StartY = f.CentreY + f.Radius * std::sin(f.StartAngle * DegToRad);
        f.EndX = f.CentreX + f.Radius * std::cos(f.EndAngle * DegToRad);
        f.EndY = f.CentreY + f.Radius * std::sin(f.EndAngle * DegToRad);
    }
    const double rs = std::hypot(f.StartX - f.CentreX, f.StartY - f.CentreY);
    const double re = std::hypot(f.EndX - f.CentreX, f.EndY - f.CentreY);
    if (NearZero(rs - re) && NearZero(rs - f.Radius) && NearZero(re - f.Radius)) return {};
    std::string a, b;
    FormatReal(false, a, rs);
    FormatReal(false, b, re);
    return "Warning,Bad Circular: Start Radius =" + a + " End Radius =" + b;
}

TBasicMotion::TBasicMotion(tncpost& post, const std::string& machine, bool lathe) : post_(post), lathe_(lathe) {
    post_.SetMachine(machine);
    post_.BeginProgram();
}

void TBasicMotion::Step(const std::function<void(tncpost&)>& moves) {
    const bool firstOffset = firstOffset_;
    try {
        tncpost trial(post_);
        moves(trial);
    } catch (...) {
        firstOffset_ = firstOffset;
        throw;
    }
    firstOffset_ = firstOffset;
    moves(post_);
}

void TBasicMotion::Linear(bool rapid, double a, double b, double c, double feed) {
    Step([&](tncpost& post) {
        if (lathe_) post.LinearMove(rapid, b, a, 0, feed);
        else post.LinearMove(rapid, a, b, c, feed);
    });
}

void TBasicMotion::Circular(bool ccw, const TArcFields& f, double feed) {
    Step([&](tncpost& post) {
        const double z = lathe_ ? post.GetY() : post.GetZ();
        post.LinearMove(false, f.StartX, f.StartY, z, feed);
        post.ArcMove(ccw, f.EndX, f.EndY, lathe_ ? post.GetY() : post.GetZ(), f.CentreX, f.CentreY, feed);
    });
}

void TBasicMotion::Drill(int mode, double x, double y, double rapidPlane, double depth, double peck, double feed) {
    if (mode == 3) {
        // The writer's cancel also makes the next cycle block complete; a
        // DXF machine gets the plain line the writer would leave out.
        const size_t before = post_.Lines().size();
        post_.CancelCycle();
        if (post_.Lines().size() == before) post_.AddLine("G80");
        return;
    }
    const int cycle = mode == 1 ? 83 : mode == 2 ? 84 : 81;
    if (lathe_) x = y = 0;
    Step([&](tncpost& post) { post.DrillPoint(cycle, x, y, depth, rapidPlane, peck, feed); });
}

TCamResult TBasicMotion::Offset(const TOffsetStep& s) {
    const double r = lathe_ ? s.Tool : s.Tool / 2;
    const double side = s.Right ? 1 : -1;
    double ax1 = s.SX, ay1 = s.SY, ax2 = s.MX, ay2 = s.MY;
    double bx1 = s.MX, by1 = s.MY, bx2 = s.EX, by2 = s.EY;
    OffsetLine(ax1, ay1, ax2, ay2, r * side);
    OffsetLine(bx1, by1, bx2, by2, r * side);
    static const char* const kStraight = "Points form a Straight Line";
    // Everything is worked out before the first move, so that an error adds nothing.
    double endX = 0, endY = 0;
    TRealPoint t1{ax1, ay1}, t2{ax2, ay2}, u1{bx1, by1}, u2{bx2, by2};
    double cx = 0, cy = 0, sweep = 0;
    if (s.Fillet) {
        double interior = 0;
        const int turn = VertexAngle(interior, ax1, ay1, ax2, ay2, bx2, by2);
        if (turn == 0) return {kStraight};
        const bool inside = (turn == 1 && !s.Right) || (turn == -1 && s.Right);
        const double fr = inside ? s.FilletRadius - r : s.FilletRadius + r;
        if (fr <= 0) return {"Tool To Big for Specified Fillet"};
        double start = 0;
        if (!FilletLines(t1, t2, u1, u2, std::abs(fr), cx, cy, start, sweep)) return {kStraight};
    } else {
        int code = 0;
        LineLineIntersection(code, ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        if (code != 0) return {kStraight};
        endX = IntersectX1;
        endY = IntersectY1;
    }
    Step([&](tncpost& post) {
        if (firstOffset_) {
            firstOffset_ = false;
            post.LinearMove(false, ax1, ay1, 0, s.Feed);
        }
        if (s.Fillet) {
            post.LinearMove(false, t2.X, t2.Y, 0, s.Feed);
            post.ArcMove(sweep > 0, u1.X, u1.Y, 0, cx, cy, s.Feed);
        } else {
            post.LinearMove(false, endX, endY, 0, s.Feed);
        }
        if (s.DoneEntering) post.LinearMove(false, bx2, by2, 0, s.Feed);
    });
    return {};
}

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

}  // namespace

std::string TBasicMotion::Text() const { return Join(post_.Lines()); }

std::string TBasicMotion::Finish() {
    post_.EndProgram();
    return Join(post_.Lines());
}

}  // namespace nv
