#include "plotter/core/lathe_profile.h"

#include <cmath>

#include "plotter/core/block_reader.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

int FindSequenceLine(const TProgramSource& program, int number) {
    for (int n = 1; n <= program.LineCount(); ++n) {
        std::string_view line = program.Line(n);
        if (line.size() < 2 || line[0] != 'N') continue;
        size_t e = 1;
        while (e < line.size() && line[e] >= '0' && line[e] <= '9' && e < 12) ++e;
        if (e == 1) continue;
        long v = 0;
        for (size_t i = 1; i < e; ++i) v = v * 10 + (line[i] - '0');
        if (v == number) return n;
    }
    return 0;
}

bool ReadAddressValue(std::string_view letter, std::string_view text, double& value, int impliedDecimals) {
    value = 0;
    if (letter.empty()) return false;
    size_t at = text.find(letter);
    if (at == std::string_view::npos) return false;
    std::string digits;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9')) digits += ch;
        else break;
    }
    double v = 0;
    if (!digits.empty() && !TryEvaluateText(digits, v, false)) v = 0;
    if (impliedDecimals > 0 && digits.find('.') == std::string::npos) v /= 10000;
    value = v;
    return true;
}

std::string StripLineComments(const TPlotState& s, std::string_view text) {
    std::string t(text);
    const std::string alt = AltMessageStart(s), start = MessageStart(s), stop = MessageStop(s);
    if (!alt.empty() && alt != "NONE") {
        size_t a = t.find(alt);
        if (a != std::string::npos) t.erase(a);
    }
    if (!start.empty() && start != "NONE") {
        size_t a = t.find(start);
        if (a != std::string::npos) {
            size_t b = stop.empty() || stop == "NONE" ? std::string::npos : t.find(stop, a + start.size());
            if (b == std::string::npos) t.erase(a);
            else t.erase(a, b + stop.size() - a);
        }
    }
    return t;
}

void TLatheProfile::ClearProfile() {
    for (auto& e : Profile) e.Kind = PeFree;
}

void TLatheProfile::ParseProfileBlock(TPlotState& s, int& kind, double& x, double& y, double& z, double& i,
                                      double& j, double& k, double& radius, double& startAngle, double& endAngle,
                                      std::string_view text, int* modal) const {
    std::string block(text);
    StripComments(block, MessageStart(s), MessageStop(s), "");
    if (modal) *modal = kind;
    if (block.find_first_not_of(" \t") == std::string::npos) {
        kind = -1;
        return;
    }
    // Every G word of the line by its number.
    for (int n = 0; n < 32; ++n) {
        TAddressValue g = GetAddressValue(block, "G", 0, 0, 0);
        if (!g.Found) break;
        const double code = g.Value;
        auto is = [&](double c) { return std::fabs(code - c) < 1e-9; };
        // G20 and G21 switch the digits that place an implied point: inch or metric.
        if (is(20) || is(21)) s.Metric = is(21);
        if (is(20) || is(21) || is(27) || is(28) || (code >= 10 && code <= 16 && is(std::floor(code)))) kind = 0;
        else if (is(0)) kind = 0;
        else if (is(1) || (code >= 80 && code < 90 && is(std::floor(code)))) kind = 1;
        else if (is(2)) kind = 2;
        else if (is(3)) kind = 3;
        else if (is(90)) s.Absolute = true;
        else if (is(91)) s.Absolute = false;
        size_t at = block.find('G');
        size_t e = at + 1;
        while (e < block.size() && (block[e] == '+' || block[e] == '-' || block[e] == '.' || (block[e] >= '0' && block[e] <= '9')))
            ++e;
        block.erase(at, e - at);
    }
    if (modal) *modal = kind;
    const int format = WordFormat(s);
    const int left = WordDigitsLeft(s), right = WordDigitsRight(s);
    // Values stay in the program's unit, as the interpreter keeps them.
    const double factor = 1.0;
    double* axes[3] = {&x, &y, &z};
    const double start[3] = {x, y, z};
    const double work[3] = {s.WorkOffsets[0][1], s.WorkOffsets[0][2], s.WorkOffsets[0][3]};
    bool any = false;
    for (int a = 0; a < 3; ++a) {
        TAddressValue v = GetAddressValue(block, AxisLetter(s, a), format, left, right);
        if (v.Found && AxisLetter(s, a) != "NONE") {
            any = true;
            *axes[a] = v.Value * factor * AxisScale(s, a) + work[a] + (s.Absolute ? 0 : start[a]);
        }
        TAddressValue u = GetAddressValue(block, IncrementalLetter(s, a), format, left, right);
        if (u.Found && IncrementalLetter(s, a) != "NONE") {
            any = true;
            *axes[a] = start[a] + u.Value * factor * IncrementalScale(s, a);
        }
    }
    if (!any) {
        kind = -1;
        return;
    }
    if (kind != 2 && kind != 3) return;
    i = j = k = 0;
    double* ijk[3] = {&i, &j, &k};
    for (int a = 0; a < 3; ++a) {
        TAddressValue v = GetAddressValue(block, CentreLetter(s, a), format, left, right);
        if (v.Found && CentreLetter(s, a) != "NONE") *ijk[a] = v.Value * factor * CentreScale(s, a);
    }
    // The plane's horizontal and vertical coordinates.
    auto hv = [&](double px, double py, double pz, double& h, double& vv) {
        if (s.Plane == 0) h = px, vv = py;
        else if (s.Plane == 1) h = pz, vv = px;
        else h = py, vv = pz;
    };
    const int method = ArcCentreMethod(s);
    TAddressValue rw = GetAddressValue(block, ArcRadiusLetter(s), format, left, right);
    if (method == 1 || (method == 5 && !rw.Found)) {
        i += start[0], j += start[1], k += start[2];
    } else if (method == 2) {
        i = start[0] - i, j = start[1] - j, k = start[2] - k;
    } else if (method == 5) {
        double R = rw.Value * factor;
        double sh, sv, eh, ev;
        hv(start[0], start[1], start[2], sh, sv);
        hv(x, y, z, eh, ev);
        double c = std::hypot(eh - sh, ev - sv);
        double a = VectorAngle(eh - sh, ev - sv);
        if (a == NoValue) a = 0;
        if (std::fabs(c - R) < 5e-5) R -= 0.001;
        double q = NearZero(2 * c * R) ? c * c : c / (2 * R);
        double b = NearZero(q) ? HalfPi : std::fabs(q) >= 1 ? 0 : std::atan(std::sqrt(1 - q * q) / q);
        if (q < 0 && std::fabs(q) < 1) b += PiValue;
        double t = kind == 2 ? a - b : a + b;
        double ch = sh + R * std::cos(t), cv = sv + R * std::sin(t);
        if (s.Plane == 0) i = ch, j = cv, k = 0;
        else if (s.Plane == 1) k = ch, i = cv, j = 0;
        else j = ch, k = cv, i = 0;
    }
    double ch, cv, sh, sv, eh, ev;
    hv(i, j, k, ch, cv);
    hv(start[0], start[1], start[2], sh, sv);
    hv(x, y, z, eh, ev);
    radius = std::hypot(eh - ch, ev - cv);
    startAngle = VectorAngle(sh - ch, sv - cv);
    endAngle = VectorAngle(eh - ch, ev - cv);
    if (startAngle == NoValue) startAngle = 0;
    if (endAngle == NoValue) endAngle = 0;
    if (kind == 2) {
        std::swap(startAngle, endAngle);
        if (startAngle > endAngle) endAngle += TwoPi;  // the complementary arc is never measured
    } else if (startAngle > endAngle) {
        endAngle += TwoPi;
    }
}

void TLatheProfile::DrawEntity(Trwindow& w, TPlotCanvas& c, bool lathe, const TPlotEntity& e) {
    w.SetLineStyle(c, 0);
    w.SetColorIndex(c, e.Color);
    if (e.Kind == PePoint) {
        w.DrawCross(c, e.P1, e.P2, e.P3);
    } else if (e.Kind == PeLine) {
        if (lathe) {
            w.MoveTo(c, e.P2, e.P3, e.P1);
            w.LineTo(c, e.P5, e.P6, e.P4);
        } else {
            w.MoveTo(c, e.P1, e.P2, e.P3);
            w.LineTo(c, e.P4, e.P5, e.P6);
        }
    } else if (e.Kind == PeArc) {
        if (!lathe) {
            w.DrawArc(c, true, e.P1, e.P2, e.P6, e.P4, e.P5, e.P3, 0);
            return;
        }
        double a0 = e.P4, a1 = e.P5;
        const double R = e.P6;
        if (a0 > TwoPi) a0 -= TwoPi;
        if (a1 < a0) a1 += TwoPi;
        w.MoveTo(c, e.P2 + R * std::sin(a0), 0, e.P1 + R * std::cos(a0));
        const long steps = long((a1 - a0) * RadToDeg) + 1;
        for (long n = 1; n <= steps && n < 100000; ++n) {
            double t = a0 + double(n) * DegToRad;
            if (t >= a1) break;
            w.LineTo(c, e.P2 + R * std::sin(t), 0, e.P1 + R * std::cos(t));
        }
        w.LineTo(c, e.P2 + R * std::sin(a1), 0, e.P1 + R * std::cos(a1));
    }
}

bool TLatheProfile::DrawProfile(Trwindow& w, TPlotCanvas& c, bool lathe, double dh, double dv) const {
    for (const TPlotEntity& original : Profile) {
        TPlotEntity e = original;
        e.Color = 2;
        e.PenWidth = 4;
        e.Flag = 0;
        if (e.Kind == PeLine) {
            e.P1 += dh, e.P2 += dv, e.P4 += dh, e.P5 += dv;
        } else if (e.Kind == PeArc || e.Kind == PePoint) {
            e.P1 += dh, e.P2 += dv;
        }
        if (e.Kind == PeArc) e.P6 = std::fabs(e.P6);
        DrawEntity(w, c, lathe, e);
    }
    return true;
}

bool TLatheProfile::AddModelEntity(const TPlotEntity& e) {
    for (size_t n = 0; n < Model.size(); ++n)
        if (Model[n].Kind == PeFree) {
            Model[n] = e;
            Model[n].Number = int16_t(n + 1);
            return true;
        }
    return false;
}

}  // namespace nv
