// The pictures that follow a generator: the tool path as the writer puts it
// out, read back from the program, over the outline of the work; and the
// calculators' pictures drawn from their results.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "cam/core/circular_pocket.h"
#include "cam/core/drill_depth.h"
#include "cam/core/g76_cycle.h"
#include "cam/core/mill_facing.h"
#include "cam/core/rectangle_pocket.h"
#include "cam/core/text_engraving.h"
#include "cam/core/thread_milling.h"
#include "cam/core/triangle_solver.h"
#include "cam/core/wizard_sketch.h"
#include "geometry/ncpost.h"
#include "platform/base/number_format.h"

namespace nv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

struct TXY {
    double X, Y;
};

TXY Turned(TXY p, TXY about, double deg) {
    const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
    const double dx = p.X - about.X, dy = p.Y - about.Y;
    return {about.X + dx * c - dy * s, about.Y + dx * s + dy * c};
}

void Polyline(TSketch& s, const std::vector<TXY>& points, bool dashed = false) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (dashed)
            s.Dashed(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
        else
            s.Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
    }
}

// The points of an arc from a to b degrees (counter-clockwise when b > a).
void ArcPoints(std::vector<TXY>& out, TXY c, double r, double a, double b) {
    const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(b - a) / 5)));
    for (int i = 0; i <= steps; ++i) {
        const double t = (a + (b - a) * i / steps) * kRad;
        out.push_back({c.X + r * std::cos(t), c.Y + r * std::sin(t)});
    }
}

void DashedCircle(TSketch& s, TXY c, double r) {
    std::vector<TXY> p;
    ArcPoints(p, c, r, 0, 360);
    Polyline(s, p, true);
}

// A cross marking a point, its arms a share of the picture's size.
void Cross(TSketch& s, TXY p, double arm) {
    s.Line(p.X - arm, p.Y, p.X + arm, p.Y);
    s.Line(p.X, p.Y - arm, p.X, p.Y + arm);
}

// Four decimals and no trailing zeros: short enough for a label.
std::string Short(double v) {
    std::string t = platform::ExactFixed(std::round(v * 1e4) / 1e4 + 0.0, 4);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t == "-0" ? "0" : t;
}

// The words of one block: letter and value, comments left out.
struct TWord {
    char Letter;
    double Value;
};
std::vector<TWord> Words(const std::string& line) {
    std::vector<TWord> out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '(') {
            const size_t e = line.find(')', i);
            i = e == std::string::npos ? line.size() : e + 1;
            continue;
        }
        if (c < 'A' || c > 'Z') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (j < line.size() && line[j] == '+') ++j;
        double v = 0;
        const auto r = std::from_chars(line.data() + j, line.data() + line.size(), v);
        if (r.ec != std::errc()) {
            ++i;
            continue;
        }
        out.push_back({c, v});
        i = static_cast<size_t>(r.ptr - line.data());
    }
    return out;
}

}  // namespace

void AddProgramPath(TSketch& s, const std::function<TCamResult(tncpost&)>& write, bool front) {
    // A plain mill: absolute, centre words from the start, six decimals.
    TNcPostSettings plain;
    plain.ArcType = 1;
    plain.TrailingDigits = "6";
    TFixedNcPostSettings source(plain);
    tncpost post(source);
    const TCamResult r = write(post);
    if (!r.Ok()) {
        s.Items.clear();
        s.Note = r.Message;
        return;
    }
    const std::vector<std::string>& lines = post.Lines();
    if (lines.size() > kSketchMaxMoves) {
        s.Note = std::to_string(lines.size()) + " blocks: the path is not drawn";
        return;
    }
    auto view = [front](double x, double y, double z) { return front ? TXY{x, z} : TXY{x, y}; };
    int mode = -1;
    double pos[3] = {0, 0, 0};
    bool known[3] = {false, false, false};
    for (const std::string& line : lines) {
        // Drawn only from a known point: the first move starts wherever the tool was.
        const bool from = std::all_of(known, known + 3, [](bool k) { return k; });
        double to[3] = {pos[0], pos[1], pos[2]}, i = 0, j = 0;
        bool moved = false, centre = false;
        for (const TWord& w : Words(line)) {
            switch (w.Letter) {
                case 'G':
                    if (w.Value >= 0 && w.Value <= 3 && w.Value == std::floor(w.Value)) mode = static_cast<int>(w.Value);
                    break;
                case 'X': to[0] = w.Value, moved = true, known[0] = true; break;
                case 'Y': to[1] = w.Value, moved = true, known[1] = true; break;
                case 'Z': to[2] = w.Value, moved = true, known[2] = true; break;
                case 'I': i = w.Value, centre = true; break;
                case 'J': j = w.Value, centre = true; break;
                default: break;
            }
        }
        // A full circle carries only its centre words.
        if (mode < 0 || !(moved || (centre && mode >= 2))) continue;
        const TXY a = view(pos[0], pos[1], pos[2]), b = view(to[0], to[1], to[2]);
        if (from && (mode == 2 || mode == 3) && centre) {
            const double cx = pos[0] + i, cy = pos[1] + j;
            const double r0 = std::hypot(pos[0] - cx, pos[1] - cy), r1 = std::hypot(to[0] - cx, to[1] - cy);
            const double a0 = std::atan2(pos[1] - cy, pos[0] - cx), a1 = std::atan2(to[1] - cy, to[0] - cx);
            double sweep = mode == 3 ? a1 - a0 : a0 - a1;
            while (sweep <= 1e-9) sweep += 2 * kPi;
            if (std::hypot(to[0] - pos[0], to[1] - pos[1]) < 1e-9) sweep = 2 * kPi;
            const int steps = std::max(8, static_cast<int>(std::ceil(sweep / (5 * kRad))));
            TXY p = a;
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps;
                const double ang = a0 + (mode == 3 ? sweep : -sweep) * t, rr = r0 + (r1 - r0) * t;
                const TXY q = k == steps ? b
                                         : view(cx + rr * std::cos(ang), cy + rr * std::sin(ang),
                                                pos[2] + (to[2] - pos[2]) * t);
                s.Line(p.X, p.Y, q.X, q.Y);
                p = q;
            }
        } else if (from && std::hypot(b.X - a.X, b.Y - a.Y) > 1e-12) {
            if (mode == 0)
                s.Dashed(a.X, a.Y, b.X, b.Y);
            else
                s.Line(a.X, a.Y, b.X, b.Y);
        }
        std::copy(to, to + 3, pos);
    }
}

// ---- milling ----------------------------------------------------------------------------------

TSketch MillFacingSketch(const TMillFacingInput& in) {
    TSketch s;
    if (const std::string m = CheckMillFacingInput(in); !m.empty()) {
        s.Note = m;
        return s;
    }
    const TXY base{in.BaseX, in.BaseY};
    if (in.Circle) {
        s.Circle(base.X, base.Y, in.Width / 2);
        Cross(s, base, in.Width / 20);
        s.Label(base.X, base.Y, "Center");
    } else {
        std::vector<TXY> face;
        for (TXY c : {TXY{0, 0}, TXY{in.Width, 0}, TXY{in.Width, in.Height}, TXY{0, in.Height}, TXY{0, 0}})
            face.push_back(Turned({base.X + c.X, base.Y + c.Y}, base, in.BaseAngle));
        Polyline(s, face);
        s.Label(base.X, base.Y, "Base");
    }
    AddProgramPath(s, [&in](tncpost& post) { return WriteMillFacingProgram(in, "", post); });
    return s;
}

TSketch ThreadMillingSketch(const TThreadMillingInput& in, bool fromAbove) {
    TSketch s;
    if (const std::string m = CheckThreadMillingInput(in); !m.empty()) {
        s.Note = m;
        return s;
    }
    const double r = in.MajorDiameter / 2;
    if (fromAbove) {
        s.Circle(in.OriginX, in.OriginY, r);
        Cross(s, {in.OriginX, in.OriginY}, r / 8);
        s.Label(in.OriginX, in.OriginY, "Origin");
        // The start and finish of the path lie on this ray.
        const TXY on = Turned({in.OriginX + 1.4 * r, in.OriginY}, {in.OriginX, in.OriginY}, in.StartAngle);
        s.Dashed(in.OriginX, in.OriginY, on.X, on.Y);
        s.Label(on.X, on.Y, "Start / Finish Angle");
    } else {
        // The thread's flanks from the front, over its length.
        const double end = in.TopZ - in.Threads * in.Pitch;
        for (double x : {in.OriginX - r, in.OriginX + r}) s.Line(x, in.TopZ, x, end);
        s.Dashed(in.OriginX - 1.3 * r, in.TopZ, in.OriginX + 1.3 * r, in.TopZ);
        s.Label(in.OriginX + r, in.TopZ, in.Clockwise ? "-Z- at Top of Thread" : "-Z- at Bottom of Thread");
        s.Label(in.OriginX + r, (in.TopZ + end) / 2, "Threads x Pitch");
        s.Label(in.OriginX - r, in.Clearance, "Clearance");
    }
    AddProgramPath(s, [&in](tncpost& post) { return WriteThreadMillingProgram(in, "", post); }, !fromAbove);
    return s;
}

TSketch CircularPocketSketch(const TCircularPocketInput& in) {
    TSketch s;
    if (const std::string m = CheckCircularPocketInput(in); !m.empty()) {
        s.Note = m;
        return s;
    }
    const TXY c{in.CentreX, in.CentreY};
    s.Circle(c.X, c.Y, in.Radius);
    s.Label(c.X + in.Radius, c.Y, "Radius");
    if (in.Procedure != 1 && in.PilotRadius > 0) {
        DashedCircle(s, c, in.PilotRadius);
        s.Label(c.X, c.Y + in.PilotRadius, "Pilot Hole");
    }
    Cross(s, c, in.Radius / 10);
    AddProgramPath(s, [&in](tncpost& post) { return WriteCircularPocketProgram(in, "", post); });
    return s;
}

TSketch RectanglePocketSketch(const TRectanglePocketInput& in) {
    TSketch s;
    if (const std::string m = CheckRectanglePocketInput(in); !m.empty()) {
        s.Note = m;
        return s;
    }
    const TXY c{in.CentreX, in.CentreY};
    const double w = in.Width / 2, h = in.Height / 2;
    const double r = std::clamp(in.Slot ? h : in.CornerRadius, 0.0, std::min(w, h));
    // The wall from the corner arcs, counter-clockwise from the right side.
    std::vector<TXY> wall;
    const TXY corners[4] = {{w - r, h - r}, {-w + r, h - r}, {-w + r, -h + r}, {w - r, -h + r}};
    for (int k = 0; k < 4; ++k) ArcPoints(wall, {c.X + corners[k].X, c.Y + corners[k].Y}, r, 90.0 * k, 90.0 * (k + 1));
    wall.push_back(wall.front());
    for (TXY& p : wall) p = Turned(p, c, in.BaseAngle);
    Polyline(s, wall);
    Cross(s, c, std::min(w, h) / 5);
    s.Label(c.X, c.Y, "Center");
    const TXY label = Turned({c.X + w, c.Y + h}, c, in.BaseAngle);
    s.Label(label.X, label.Y, in.Slot ? "Slot" : "Corner Radius");
    AddProgramPath(s, [&in](tncpost& post) { return WriteRectanglePocketProgram(in, "", post); });
    return s;
}

// ---- engraving --------------------------------------------------------------------------------

namespace {

// The strokes as lines; pen-up moves are not drawn.
void AddStrokes(TSketch& s, const std::vector<TEngraveStroke>& strokes) {
    for (size_t k = 1; k < strokes.size(); ++k)
        if (strokes[k].Draw) s.Line(strokes[k - 1].X, strokes[k - 1].Y, strokes[k].X, strokes[k].Y);
}

}  // namespace

TSketch EngravingSketch(const TEngraveInput& in, const std::string& fontFolder) {
    TSketch s;
    std::vector<TEngraveStroke> strokes;
    if (const TCamResult r = EngraveStrokes(in, fontFolder, strokes); !r.Ok()) {
        s.Note = r.Message;
        return s;
    }
    AddStrokes(s, strokes);
    const TXY start{in.StartX, in.StartY};
    if (in.Layout == elLinear) {
        // The base line under the text, from the start as far as the text reaches along it.
        const double c = std::cos(in.Angle * kRad), n = std::sin(in.Angle * kRad);
        double lo = 0, hi = 0;
        for (const TEngraveStroke& p : strokes) {
            const double along = (p.X - start.X) * c + (p.Y - start.Y) * n;
            lo = std::min(lo, along), hi = std::max(hi, along);
        }
        s.Dashed(start.X + lo * c, start.Y + lo * n, start.X + hi * c, start.Y + hi * n);
        s.Hole(start.X, start.Y);
        s.Label(start.X, start.Y, "Start");
    } else {
        const double r = std::fabs(in.Radius);
        DashedCircle(s, start, r);
        const TXY at = Turned({start.X + r, start.Y}, start, in.Angle);
        s.Dashed(start.X, start.Y, at.X, at.Y);
        s.Hole(start.X, start.Y);
        s.Label(start.X, start.Y, "Center");
        s.Label(at.X, at.Y, "Start Angle");
    }
    return s;
}

TSketch FontSampleSketch(const TEngraveInput& in, const std::string& fontFolder) {
    TEngraveInput sample;
    sample.Font = in.Font;
    sample.Text = "ABC abc 123";
    sample.Height = 1;
    TSketch s;
    std::vector<TEngraveStroke> strokes;
    if (const TCamResult r = EngraveStrokes(sample, fontFolder, strokes); !r.Ok()) {
        s.Note = r.Message;
        return s;
    }
    AddStrokes(s, strokes);
    double right = 0;
    for (const TEngraveStroke& p : strokes) right = std::max(right, p.X);
    s.Dashed(0, 0, right, 0);
    s.Label(0, 1.6, kEngraveFonts[in.Font].Caption);
    return s;
}

// ---- drill depth ------------------------------------------------------------------------------

TSketch DrillDepthSketch(const TDrillDepthInput& in) {
    TSketch s;
    double z = 0;
    if (const std::string m = ComputeDrillDepth(in, z); !m.empty()) {
        s.Note = m;
        return s;
    }
    const double top = in.Top;
    double width = std::fabs(in.ToolDiameter);  // of the tool drawn
    std::vector<TXY> left, right;               // its outline from the point up
    if (in.Type == ddCenterDrill) {
        const TCenterDrill& d = CenterDrill(in.Drill);
        const double cone = (d.Body - d.Tip) / 2 / std::tan(30 * kRad);
        left = {{-d.Tip / 2, z}, {-d.Tip / 2, z + d.PilotLength}, {-d.Body / 2, z + d.PilotLength + cone},
                {-d.Body / 2, z + d.PilotLength + cone + d.Body}};
        width = d.Body;
        s.Line(-d.Tip / 2, z, d.Tip / 2, z);
        s.Label(d.Body / 2, z + d.PilotLength + cone + d.Body, d.Number < 0 ? "#00" : "#" + std::to_string(d.Number));
    } else {
        const double half = in.TipAngle / 2;
        const double point = half > 0 && half < 90 ? (width / 2) / std::tan(half * kRad) : 0;
        left = {{0, z}, {-width / 2, z + point}, {-width / 2, std::max(top, z + point) + width}};
        if (point > 0) s.Label(width / 2, z + point / 2, Short(in.TipAngle) + " Deg");
    }
    for (TXY p : left) right.push_back({-p.X, p.Y});
    Polyline(s, left);
    Polyline(s, right);
    s.Line(left.back().X, left.back().Y, right.back().X, right.back().Y);
    // The part's top, and where the depth was given from.
    const double reach = std::max({width, std::fabs(in.Value), 0.1}) * 1.5;
    // The top is cut where the tool crosses it: the chamfer or the hole the centre drill leaves.
    const double gap = in.Type == ddChamfer || in.Type == ddCenterDrill ? std::fabs(in.Value) : width;
    s.Line(-reach, top, -gap / 2, top);
    s.Line(gap / 2, top, reach, top);
    s.LabelLeft(-reach, top, "-Z- Top of Part");
    switch (in.Type) {
        case ddChamfer:
        case ddCenterDrill:
            s.Dashed(-in.Value / 2, top, -in.Value / 2, top + width / 2);
            s.Dashed(in.Value / 2, top, in.Value / 2, top + width / 2);
            s.Label(in.Value / 2, top + width / 2, in.Type == ddChamfer ? "Chamfer Diameter" : "Hole Diameter");
            break;
        case ddFullDepth:
            s.Dashed(-reach, top - std::fabs(in.Value), reach, top - std::fabs(in.Value));
            s.Label(reach, top - std::fabs(in.Value), "Full Diameter");
            break;
        case ddThrough:
            s.Line(-reach, top - std::fabs(in.Value), -width / 2, top - std::fabs(in.Value));
            s.Line(width / 2, top - std::fabs(in.Value), reach, top - std::fabs(in.Value));
            s.Label(reach, top - std::fabs(in.Value), "Bottom of Part");
            break;
        default: break;
    }
    s.Dashed(-reach, z, 0, z);
    s.LabelLeft(-reach, z, "Z" + FixedReal(z));
    return s;
}

// ---- triangle ---------------------------------------------------------------------------------

TSketch TriangleSketch(const TTriangle& given) {
    TSketch s;
    TTriangle t;
    const int code = SolveTriangle(given, t);
    const bool solved = code == teNone;
    if (!solved) {
        // The naming on a plain triangle: angle a opposite side A, and so on.
        t.Side[0] = 3, t.Side[1] = 4, t.Side[2] = 4.6;
        t.Angle[0] = std::acos((16 + 4.6 * 4.6 - 9) / (2 * 4 * 4.6)) / kRad;
        s.Note = TriangleErrorMessage(code);
    }
    const double A = t.Side[0], B = t.Side[1], C = t.Side[2];
    // The vertex of angle a at the origin, side C along X.
    const TXY va{0, 0}, vb{C, 0}, vc{B * std::cos(t.Angle[0] * kRad), B * std::sin(t.Angle[0] * kRad)};
    Polyline(s, {va, vb, vc, va});
    const TXY mid{(va.X + vb.X + vc.X) / 3, (va.Y + vb.Y + vc.Y) / 3};
    auto name = [&](const std::string& letter, double value) {
        return solved ? letter + " = " + Short(value) : letter;
    };
    // Each label a little outside its side or vertex.
    // A label stands above its point: one below the triangle goes down by about its height.
    auto outside = [&mid, &A, &B, &C](TXY p, double by) {
        const double dx = p.X - mid.X, dy = p.Y - mid.Y, d = std::max(std::hypot(dx, dy), 1e-12);
        const double drop = dy < 0 ? std::max({A, B, C}) / 8 : 0;
        return TXY{p.X + dx / d * by, p.Y + dy / d * by - drop};
    };
    auto label = [&s, &mid](TXY at, const std::string& text) {
        if (at.X < mid.X)
            s.LabelLeft(at.X, at.Y, text);
        else
            s.Label(at.X, at.Y, text);
    };
    const double gap = std::max({A, B, C}) / 25;
    const TXY sides[3] = {outside({(vb.X + vc.X) / 2, (vb.Y + vc.Y) / 2}, gap),
                          outside({(va.X + vc.X) / 2, (va.Y + vc.Y) / 2}, gap),
                          outside({(va.X + vb.X) / 2, (va.Y + vb.Y) / 2}, gap)};
    const TXY corners[3] = {outside(va, gap), outside(vb, gap), outside(vc, gap)};
    const char* const sideNames[3] = {"A", "B", "C"};
    const char* const angleNames[3] = {"a", "b", "c"};
    for (int k = 0; k < 3; ++k) {
        label(sides[k], name(sideNames[k], t.Side[k]));
        label(corners[k], name(angleNames[k], t.Angle[k]));
    }
    return s;
}

}  // namespace nv
