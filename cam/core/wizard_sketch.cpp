#include "cam/core/wizard_sketch.h"

#include <algorithm>
#include <cmath>

#include "cam/core/drilling_patterns.h"

namespace nv {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void TSketch::Arc(double cx, double cy, double r, double fromDeg, double toDeg) {
    const int steps = std::max(4, static_cast<int>(std::fabs(toDeg - fromDeg) / 5));
    double px = cx + r * std::cos(fromDeg * kPi / 180), py = cy + r * std::sin(fromDeg * kPi / 180);
    for (int i = 1; i <= steps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / steps) * kPi / 180;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        Line(px, py, x, y);
        px = x, py = y;
    }
}

bool TSketch::Extents(double& left, double& bottom, double& right, double& top) const {
    bool any = false;
    auto add = [&](double x, double y) {
        if (!any) left = right = x, bottom = top = y, any = true;
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    };
    for (const TItem& i : Items) {
        switch (i.Kind) {
            case TKind::Line:
            case TKind::Dashed: add(i.X1, i.Y1), add(i.X2, i.Y2); break;
            case TKind::Circle: add(i.X1 - i.R, i.Y1 - i.R), add(i.X1 + i.R, i.Y1 + i.R); break;
            case TKind::Hole:
            case TKind::Label: add(i.X1, i.Y1); break;
        }
    }
    return any;
}

TSketch DrillingSketch(const TDrillingInput& in) {
    TSketch s;
    const std::string refused = CheckDrillingInput(in);
    if (!refused.empty()) {
        s.Note = refused;
        return s;
    }
    const std::vector<TCamPoint> holes = DrillingHoles(in);
    if (holes.size() > kSketchMaxHoles) {
        s.Note = std::to_string(holes.size()) + " holes";
        return s;
    }
    // The base point as a cross, sized by the pattern.
    double l = in.BaseX, b = in.BaseY, r = in.BaseX, t = in.BaseY;
    for (const TCamPoint& p : holes)
        l = std::min(l, p.X), r = std::max(r, p.X), b = std::min(b, p.Y), t = std::max(t, p.Y);
    if (in.Pattern == 0) {
        const double radius = in.BoltDiameter / 2;
        l = std::min(l, in.BaseX - radius), r = std::max(r, in.BaseX + radius);
        b = std::min(b, in.BaseY - radius), t = std::max(t, in.BaseY + radius);
        s.Circle(in.BaseX, in.BaseY, radius);
    }
    const double arm = std::max(std::max(r - l, t - b), 1e-3) / 20;
    s.Line(in.BaseX - arm, in.BaseY, in.BaseX + arm, in.BaseY);
    s.Line(in.BaseX, in.BaseY - arm, in.BaseX, in.BaseY + arm);
    s.Label(in.BaseX, in.BaseY, "Base");
    // The drilling order, then the holes over it.
    for (size_t i = 1; i < holes.size(); ++i) s.Dashed(holes[i - 1].X, holes[i - 1].Y, holes[i].X, holes[i].Y);
    for (const TCamPoint& p : holes) s.Hole(p.X, p.Y);
    if (!holes.empty()) s.Label(holes.front().X, holes.front().Y, "1");
    if (holes.empty()) s.Note = "No holes";
    return s;
}

TSketch BasicMotionSketch(int page, bool lathe) {
    TSketch s;
    const std::string h = lathe ? "Z" : "X", v = lathe ? "X" : "Y";
    // The axes through the origin.
    s.Dashed(-0.5, 0, 4.5, 0);
    s.Dashed(0, -0.5, 0, 3.5);
    s.Label(4.5, 0, "+" + h);
    s.Label(0, 3.5, "+" + v);
    switch (page) {
        case 0:
            s.Line(0, 0, 3, 2);
            s.Hole(3, 2);
            s.Label(3, 2, "-" + h + "- -" + v + "-");
            s.Label(1.5, 1.0, "Distance");
            s.Arc(0, 0, 0.8, 0, std::atan2(2.0, 3.0) * 180 / kPi);
            s.Label(0.8, 0.1, "Angle");
            break;
        case 1:
            s.Arc(0, 0, 3, 0, 90);
            s.Hole(3, 0);
            s.Hole(0, 3);
            s.Label(3, 0, "Start");
            s.Label(0, 3, "End");
            s.Line(0, 0, 2.1213, 2.1213);
            s.Label(1.1, 1.1, "Radius");
            s.Label(0, 0, "Center");
            s.Label(2.6, 2.4, "CCW");
            break;
        case 2:
            // A section through the part: the rapid plane above its top, the hole to its depth.
            s.Line(-0.5, 2, 4.5, 2);
            s.Dashed(-0.5, 2.5, 4.5, 2.5);
            s.Label(3, 2.5, "Rapid Plane");
            s.Line(1.5, 2, 1.5, 0.3);
            s.Line(2.5, 2, 2.5, 0.3);
            s.Line(1.5, 0.3, 2, 0);
            s.Line(2.5, 0.3, 2, 0);
            s.Dashed(2, 2.5, 2, 0);
            s.Label(2.6, 0.3, "-Z- Depth");
            s.Dashed(1.5, 1.3, 2.5, 1.3);
            s.Label(2.6, 1.3, "Peck Depth");
            break;
        default:
            // The programmed corner and the tool centre's path beside it.
            s.Line(0.5, 0.5, 2, 2.5);
            s.Line(2, 2.5, 4, 0.5);
            s.Dashed(0.2, 0.8, 2, 3.0);
            s.Dashed(2, 3.0, 4.3, 0.8);
            s.Circle(2, 3.0, 0.25);
            s.Hole(0.5, 0.5);
            s.Hole(2, 2.5);
            s.Hole(4, 0.5);
            s.Label(0.5, 0.5, "Start");
            s.Label(2, 2.5, "Mid");
            s.Label(4, 0.5, "End");
            s.Label(2.3, 3.1, lathe ? "Tool Radius" : "Tool");
            break;
    }
    return s;
}

TSketch LatheFacingSketch() {
    TSketch s;
    // The part in Z (across) and X (up): the stock's face right of the part's.
    s.Line(-3, 0, 0, 0);
    s.Line(0, 0, 0, 2);
    s.Line(0, 2, -3, 2);
    s.Dashed(0, 0, 0.6, 0);
    s.Dashed(0.6, 0, 0.6, 2);
    s.Dashed(0.6, 2, 0, 2);
    for (double z : {0.2, 0.4}) s.Dashed(z, 0, z, 2);
    s.Label(0.6, 2.1, "Stock Face");
    s.Label(-0.9, 2.1, "Part Face");
    s.Label(-2.9, 1.0, "Largest Diameter");
    s.Dashed(-3.2, 0, 1.2, 0);
    s.Label(1.2, 0, "Center Line");
    return s;
}

TSketch LatheGroovingSketch(int type) {
    TSketch s;
    if (type == 1) {
        // A groove in the face: the face upright, the groove going into it in -Z.
        s.Line(0, 0, 0, 1);
        s.Line(0, 1, -1, 1);
        s.Line(-1, 1, -1, 1.8);
        s.Line(-1, 1.8, 0, 1.8);
        s.Line(0, 1.8, 0, 3);
        s.Label(0.1, 1.0, "Small Diameter");
        s.Label(0.1, 1.8, "Large Diameter");
        s.Label(-1, 1.4, "Depth");
        s.Dashed(-2, 0, 1, 0);
        return s;
    }
    // On a diameter (a part-off runs to the centre line).
    const double bottom = type == 2 ? 0 : 1.2;
    s.Line(-4, 2, -2.5, 2);
    s.Line(-2.5, 2, -2.5, bottom);
    s.Line(-2.5, bottom, -1.5, bottom);
    s.Line(-1.5, bottom, -1.5, 2);
    s.Line(-1.5, 2, 0, 2);
    s.Line(0, 2, 0, 0);
    s.Dashed(-4.2, 0, 0.5, 0);
    s.Label(-2.5, 2.1, "Left Side");
    s.Label(-1.5, 2.1, "Right Side");
    s.Label(-2.4, (bottom + 2) / 2, type == 2 ? "Part-Off" : "Depth");
    s.Label(0.1, 1.0, "Face");
    return s;
}

TSketch ThreadCycleSketch(bool internal) {
    TSketch s;
    const double major = internal ? 1.0 : 2.0, minor = internal ? 1.4 : 1.6;
    // The thread's teeth from the start in Z to its end.
    double z = 0;
    for (int i = 0; i < 6; ++i, z -= 0.5) {
        s.Line(z, major, z - 0.25, minor);
        s.Line(z - 0.25, minor, z - 0.5, major);
    }
    s.Label(0.1, major, internal ? "Minor Diameter" : "Major Diameter");
    s.Label(0.1, minor, internal ? "Major Diameter" : "Minor Diameter");
    s.Label(-0.5, major + 0.2, "Pitch");
    s.Label(z, major + 0.2, "-Z- End");
    s.Dashed(z - 0.3, 0, 0.5, 0);
    s.Label(0.5, 0, "Center Line");
    return s;
}

}  // namespace nv
