#include "plotter/core/fixture_dxf.h"

#include <cmath>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double Tiny = 5e-5;
constexpr int StoreSlots = 1999;

std::string Squeeze(std::string_view s) {
    std::string r;
    for (char ch : s)
        if (ch != ' ' && ch != '\t') r += ch;
    return r;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

double NumberOf(std::string_view s) {
    double v = 0;
    return platform::TryStrToFloat(Squeeze(s), v, '.') && std::isfinite(v) ? v : 0.0;
}

// The file's lines without their line ends.
class TLines {
public:
    explicit TLines(std::string_view text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    bool AtEnd() const { return next_ >= lines_.size(); }
    std::string_view Next() { return AtEnd() ? std::string_view() : lines_[next_++]; }

private:
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
};

// One entity's groups.
struct TGroups {
    int Layer = 0;
    double X[4] = {}, Y[4] = {}, Z[4] = {};
    double Height = 0.25, Bulge = 0, Width = 0, Start = 0, End = 0;
    std::string Text;
};

// Reads code and value pairs up to the code 0 line (consumed). The colour
// of group 62 (0..16) stays the current colour for the rest of the import.
TGroups ReadGroups(TLines& in, int& colour) {
    TGroups g;
    while (!in.AtEnd()) {
        int code = 0;
        if (!platform::TryStrToInt(Squeeze(in.Next()), code)) code = -1;
        if (code == 0) break;
        std::string_view value = in.Next();
        if (code == 1) {
            g.Text.assign(value);
            continue;
        }
        const double v = NumberOf(value);
        if (code == 8) g.Layer = int(std::clamp(std::trunc(v), -1e9, 1e9));
        else if (code >= 10 && code <= 13) g.X[code - 10] = v;
        else if (code >= 20 && code <= 23) g.Y[code - 20] = v;
        else if (code >= 30 && code <= 33) g.Z[code - 30] = v;
        else if (code == 40) g.Height = v;
        else if (code == 42) g.Bulge = v;
        else if (code == 43) g.Width = v;
        else if (code == 50) g.Start = v * DegToRad;
        else if (code == 51) g.End = v * DegToRad;
        else if (code == 62 && v >= 0 && v <= 16) colour = int(v);
    }
    return g;
}

}  // namespace

int TFixtureModel::Count() const {
    int n = 0;
    for (const TPlotEntity& e : table_.Model) n += e.Kind != PeFree;
    return n;
}

void TFixtureModel::StoreFixtureEntity(uint8_t kind, int16_t number, uint8_t color, uint8_t layer, double p1,
                                       double p2, double p3, double p4, double p5, double p6, bool lathe) {
    TPlotEntity* slot = nullptr;
    for (int n = 0; n < StoreSlots && n < int(table_.Model.size()); ++n) {
        TPlotEntity& e = table_.Model[size_t(n)];
        if (e.Kind == PeFree || (e.Kind == kind && e.Number == number)) {
            slot = &e;
            break;
        }
    }
    if (!slot) {
        full_ = true;
        return;
    }
    TPlotEntity e;
    e.Kind = kind, e.Number = number, e.Color = color, e.Layer = layer, e.Mark = 0;
    e.P1 = p1, e.P2 = p2, e.P3 = p3, e.P4 = p4, e.P5 = p5, e.P6 = p6;
    // A lathe shows the drawing in its ZX plane: the drawing's X along Z, its Y along X.
    if (lathe && kind != PeText) {
        e.P1 = p2, e.P2 = 0, e.P3 = p1;
        if (kind == PeLine) e.P4 = p5, e.P5 = 0, e.P6 = p4;
    }
    if (kind == PeText) {
        e.Text = CurrentText;
        const size_t deg = e.Text.find("%%127");
        if (deg != std::string::npos) e.Text.replace(deg, 5, " Deg");
        if (e.Text.size() > 80) e.Text.resize(80);
    }
    *slot = e;
}

const TPlotEntity* TFixtureModel::FetchFixtureEntity(uint8_t kind, int number) const {
    for (int n = 0; n < StoreSlots && n < int(table_.Model.size()); ++n) {
        const TPlotEntity& e = table_.Model[size_t(n)];
        if (e.Kind == kind && e.Number == number) return &e;
    }
    return nullptr;
}

bool TFixtureModel::LoadFixtureDXF(const std::string& fileName, const TFixtureDxfOptions& options, bool lathe,
                                   std::string& error) {
    if (!platform::FileExists(fileName)) return true;
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName, bytes, &code)) {
        error = "Cannot read \"" + fileName + "\": " + platform::IoCodeText(code);
        return false;
    }
    LoadFixtureText(bytes, options, lathe);
    return true;
}

void TFixtureModel::LoadFixtureText(std::string_view text, const TFixtureDxfOptions& o, bool lathe) {
    if (full_) return;
    ShowModel = true;
    TLines in(text);
    while (!in.AtEnd() && Trim(in.Next()) != "ENTITIES") {
    }
    const double a = o.Rotation * DegToRad, ca = std::cos(a), sa = std::sin(a);
    auto move = [&](double& x, double& y, double& z) {
        const double dx = x - o.XBase, dy = y - o.YBase;
        x = ca * dx - sa * dy + o.XBase + o.XOffset;
        y = sa * dx + ca * dy + o.YBase + o.YOffset;
        z += o.ZOffset;
    };
    int colour = o.Color;
    double lastZ = 0;  // a light-weight polyline lies at the height of the entity before it
    while (!full_ && !in.AtEnd()) {
        const std::string_view name = Trim(in.Next());
        if (name == "LWPOLYLINE") {
            bool closed = false, bulgePending = false, haveFirst = false;
            double bulge = 0, fx = 0, fy = 0, px = 0, py = 0, x = 0;
            uint8_t width = 1;
            auto segment = [&](double qx, double qy) {
                TPlotEntity e;
                e.PenWidth = width;
                if (bulgePending) {
                    bulgePending = false;
                    const double d = std::hypot(qx - px, qy - py) / 2;
                    if (NearZero(d)) return;
                    const double included = std::fabs(4 * std::atan(bulge));
                    const double R = d / std::sin(included / 2);
                    const double turn = (bulge > 0 ? 1 : -1) * (PiValue - included) / 2;
                    const double ux = (qx - px) / (2 * d), uy = (qy - py) / (2 * d);
                    const double cx = px + R * (ux * std::cos(turn) - uy * std::sin(turn));
                    const double cy = py + R * (ux * std::sin(turn) + uy * std::cos(turn));
                    double s0 = VectorAngle(px - cx, py - cy), s1 = VectorAngle(qx - cx, qy - cy);
                    if (s0 == NoValue) s0 = 0;
                    if (s1 == NoValue) s1 = 0;
                    if (bulge < 0) std::swap(s0, s1);
                    e.Kind = PeArc;
                    e.P1 = cx, e.P2 = cy, e.P3 = lastZ, e.P4 = s0, e.P5 = s1, e.P6 = R;
                } else {
                    if (NearZero(qx - px) && NearZero(qy - py)) return;
                    e.Kind = PeLine;
                    e.P1 = px, e.P2 = py, e.P3 = lastZ, e.P4 = qx, e.P5 = qy, e.P6 = lastZ;
                }
                table_.AddModelEntity(e);
            };
            while (!in.AtEnd()) {
                const std::string codeText = Squeeze(in.Next());
                if (codeText == "0") break;
                const std::string_view value = in.Next();
                int code = -1;
                if (!platform::TryStrToInt(codeText, code)) continue;
                if (code == 70) closed = Squeeze(value) == "1";
                else if (code == 43) {
                    const double wv = NumberOf(value);
                    width = wv < Tiny ? 1 : uint8_t(std::clamp(std::lround(wv / 0.015625), 1L, 255L));
                } else if (code == 42) {
                    bulge = NumberOf(value);
                    bulgePending = !NearZero(bulge);
                } else if (code == 10) {
                    x = NumberOf(value);
                } else if (code == 20) {
                    const double y = NumberOf(value);
                    if (!haveFirst) {
                        fx = x, fy = y, haveFirst = true;
                    } else {
                        segment(x, y);
                    }
                    px = x, py = y;
                }
            }
            if (closed && haveFirst) segment(fx, fy);
            continue;
        }
        const bool known = name == "POINT" || name == "TEXT" || name == "LINE" || name == "3DLINE" ||
                           name == "3DFACE" || name == "ARC" || name == "CIRCLE";
        if (!known) continue;  // any other line: the scan goes on
        TGroups g = ReadGroups(in, colour);
        lastZ = g.Z[0];
        if (!o.AllLayers && g.Layer != o.Layer) continue;
        const uint8_t layer = uint8_t(g.Layer & 0xff), col = uint8_t(colour);
        if (name == "POINT") {
            move(g.X[0], g.Y[0], g.Z[0]);
            StoreFixtureEntity(PePoint, points_++, col, layer, g.X[0], g.Y[0], g.Z[0], 0, 0, 0, lathe);
        } else if (name == "TEXT") {
            CurrentText = g.Text;
            move(g.X[0], g.Y[0], g.Z[0]);
            StoreFixtureEntity(PeText, texts_++, col, layer, g.X[0], g.Y[0], g.Z[0], g.Height, g.Start, 0, lathe);
        } else if (name == "LINE" || name == "3DLINE") {
            move(g.X[0], g.Y[0], g.Z[0]);
            move(g.X[1], g.Y[1], g.Z[1]);
            StoreFixtureEntity(PeLine, lines_++, col, layer, g.X[0], g.Y[0], g.Z[0], g.X[1], g.Y[1], g.Z[1], lathe);
        } else if (name == "3DFACE") {
            for (int k = 0; k < 4; ++k) move(g.X[k], g.Y[k], g.Z[k]);
            for (int k = 0; k < 4 && !full_; ++k) {
                const int m = (k + 1) % 4;
                StoreFixtureEntity(PeLine, lines_++, col, layer, g.X[k], g.Y[k], g.Z[k], g.X[m], g.Y[m], g.Z[m], lathe);
            }
        } else {
            move(g.X[0], g.Y[0], g.Z[0]);
            if (std::fabs(g.End - g.Start) < Tiny) g.End = g.Start + TwoPi;
            StoreFixtureEntity(PeArc, arcs_++, col, layer, g.X[0], g.Y[0], g.Z[0], g.Start + a, g.End + a, g.Height,
                               lathe);
        }
    }
}

void TFixtureModel::DrawFixtureModel(Trwindow& w, TPlotCanvas& c, bool lathe) const {
    for (const TPlotEntity& e : table_.Model) {
        if (e.Kind < PePoint || e.Kind > PeLine) continue;  // texts are not drawn
        w.SetColorIndex(c, e.Color);
        w.SetLineStyle(c, 0);
        if (e.Kind == PePoint) {
            w.DrawCross(c, e.P1, e.P2, e.P3);
        } else if (e.Kind == PeLine) {
            w.MoveTo(c, e.P1, e.P2, e.P3);
            w.LineTo(c, e.P4, e.P5, e.P6);
        } else if (lathe) {
            // The arc about its centre (X p1, Z p3) in the ZX plane, a degree a chord.
            const double R = e.P6, a0 = e.P4;
            double a1 = NearZero(e.P5) ? TwoPi : e.P5;
            if (a1 < a0) a1 += TwoPi;
            if (a1 - a0 > TwoPi) a1 = a0 + TwoPi;  // angles from a file are bounded to one turn
            w.MoveTo(c, e.P1 + R * std::sin(a0), 0, e.P3 + R * std::cos(a0));
            for (double t = a0 + DegToRad; t < a1; t += DegToRad)
                w.LineTo(c, e.P1 + R * std::sin(t), 0, e.P3 + R * std::cos(t));
            w.LineTo(c, e.P1 + R * std::sin(a1), 0, e.P3 + R * std::cos(a1));
        } else {
            double a1 = e.P5;
            if (a1 < e.P4) a1 += TwoPi;
            if (a1 - e.P4 > TwoPi) a1 = e.P4 + TwoPi;
            w.DrawArc(c, true, e.P1, e.P2, e.P6, e.P4, a1, e.P3, 0);
        }
    }
}

}  // namespace nv
