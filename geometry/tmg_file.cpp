#include "geometry/tmg_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace nv {

const char* const kTmgEndLine = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";

TTmgRecord TTmgRecord::Point(int colour, int layer, double x, double y) {
    TTmgRecord r;
    r.Type = 1;
    r.Colour = colour;
    r.Layer = layer;
    r.R[0] = x;
    r.R[1] = y;
    return r;
}

TTmgRecord TTmgRecord::Line(int colour, int layer, double x1, double y1, double x2, double y2) {
    TTmgRecord r;
    r.Type = 2;
    r.Colour = colour;
    r.Layer = layer;
    r.R[0] = x1;
    r.R[1] = y1;
    r.R[3] = x2;
    r.R[4] = y2;
    return r;
}

TTmgRecord TTmgRecord::Arc(int colour, int layer, double cx, double cy, double rad, double startDeg, double endDeg) {
    TTmgRecord r;
    r.Type = 3;
    r.Colour = colour;
    r.Layer = layer;
    r.R[0] = cx;
    r.R[1] = cy;
    r.R[2] = rad;
    r.R[5] = startDeg;
    r.R[6] = endDeg;
    return r;
}

namespace {

void AppendFixed6(std::string& out, double v) {
    // Every finite double fits: 309 digits before the point, 6 after, a sign.
    if (!std::isfinite(v)) throw EGeometryError("A value that is no number cannot be written to a geometry file");
    char buf[330];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (res.ec != std::errc()) throw EGeometryError("A value too large for a geometry file");
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    if (s == "-0.000000") s = "0.000000";
    out += s;
}

void AppendInt(std::string& out, int v) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

std::string TmgLine(const TTmgRecord& r) {
    // Which reals a type uses; the others are the literal "0.0".
    static constexpr bool kUsed[4][7] = {
        {false, false, false, false, false, false, false},
        {true, true, false, false, false, false, false},
        {true, true, false, true, true, false, false},
        {true, true, true, false, false, true, true},
    };
    std::string out;
    AppendInt(out, r.Type);
    out += ' ';
    AppendInt(out, r.Colour);
    out += ' ';
    AppendInt(out, r.Layer);
    out += " 0";
    const int t = r.Type >= 1 && r.Type <= 3 ? r.Type : 0;
    for (int k = 0; k < 7; ++k) {
        out += ' ';
        if (kUsed[t][k]) AppendFixed6(out, r.R[k]);
        else out += "0.0";
    }
    return out;
}

std::string TmgText(const std::vector<TTmgRecord>& records) {
    std::string out;
    out.reserve(records.size() * 80 + 48);
    for (const TTmgRecord& r : records) {
        out += TmgLine(r);
        out += "\r\n";
    }
    out += kTmgEndLine;
    out += "\r\n";
    return out;
}

namespace {

class TmgScanner {
public:
    explicit TmgScanner(std::string_view t) : t_(t) {}
    bool AtEnd() {
        SkipSpace();
        return p_ >= t_.size();
    }
    template <class T>
    T Number() {
        SkipSpace();
        const size_t start = p_;
        while (p_ < t_.size() && !IsSpace(t_[p_])) ++p_;
        std::string_view word = t_.substr(start, p_ - start);
        T v{};
        const char* b = word.data();
        const char* e = b + word.size();
        if (!word.empty() && *b == '+') ++b;
        auto res = std::from_chars(b, e, v);
        if (word.empty() || res.ec != std::errc() || res.ptr != e)
            throw EGeometryError("Invalid numeric input in line " + std::to_string(line_));
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(v)) throw EGeometryError("Invalid numeric input in line " + std::to_string(line_));
        return v;
    }
    void SkipLine() {
        while (p_ < t_.size() && t_[p_] != '\n' && t_[p_] != '\r') ++p_;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
    void SkipSpace() {
        while (p_ < t_.size() && IsSpace(t_[p_])) {
            // A CR LF pair is one line end, as is a lone CR or LF.
            if (t_[p_] == '\n' || (t_[p_] == '\r' && (p_ + 1 >= t_.size() || t_[p_ + 1] != '\n'))) ++line_;
            ++p_;
        }
    }
    std::string_view t_;
    size_t p_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<TTmgRecord> ReadTmg(std::string_view text) {
    std::vector<TTmgRecord> out;
    TmgScanner s(text);
    while (!s.AtEnd()) {
        TTmgRecord r;
        r.Type = s.Number<int>();
        r.Colour = s.Number<int>();
        r.Layer = s.Number<int>();
        (void)s.Number<int>();
        for (double& v : r.R) v = s.Number<double>();
        s.SkipLine();
        if (r.Type == -999) break;
        if (r.Type >= 1 && r.Type <= 3) out.push_back(r);
    }
    return out;
}

}  // namespace nv
