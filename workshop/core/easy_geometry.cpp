#include "workshop/core/easy_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "geometry/plane_math.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"
#include "workshop/core/workshop_files.h"

namespace nv {

namespace pm = plane;
using plane::kHalfPi;
using plane::kNoValue;
using plane::kTwoPi;
using plane::kDegToRad;
using plane::TSolverResult;

namespace {

// An ".EZG" file is fifty short lines; anything much larger is no such file.
constexpr int64_t kMaxFileBytes = 64 * 1024;

std::string RowText(int row) { return "Row " + std::to_string(row) + ": "; }

double Normalized(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    // Just below a full turn is the direction 0.
    return kTwoPi - a < 1e-12 ? 0 : a;
}

// The foot of the perpendicular from (px, py) on the line through A, and
// where it lies along A (0 at its start, 1 at its end).
void Foot(const tgEntity& a, double px, double py, double& fx, double& fy, double& t) {
    const double dx = a.XE() - a.X(), dy = a.YE() - a.Y();
    const double len2 = dx * dx + dy * dy;
    t = len2 > 0 ? ((px - a.X()) * dx + (py - a.Y()) * dy) / len2 : 0;
    fx = a.X() + t * dx;
    fy = a.Y() + t * dy;
}

bool Degenerate(const tgEntity& line) {
    return std::hypot(line.XE() - line.X(), line.YE() - line.Y()) < 1e-9;
}

// The list's last two elements A and B joined at their common corner again,
// with the corner elements between them; degenerate remains of A or B left out.
void Rejoin(std::vector<tgEntity>& list, const tgEntity& a, const std::vector<tgEntity>& corner, const tgEntity& b) {
    list.pop_back();
    list.pop_back();
    if (!Degenerate(a)) list.push_back(a);
    for (const tgEntity& e : corner) list.push_back(e);
    if (!Degenerate(b)) list.push_back(b);
}

// Rounds the corner between the last two lines of the list with radius r.
// Returns an error text when the radius cannot fit the corner.
std::string Fillet(std::vector<tgEntity>& list, double r) {
    if (pm::NearZero(r)) return {};
    tgEntity a = list[list.size() - 2], b = list.back();
    const double a1 = pm::VectorAngle(a.XE() - a.X(), a.YE() - a.Y());
    const double a2 = pm::VectorAngle(b.XE() - b.X(), b.YE() - b.Y());
    if (a1 == kNoValue || a2 == kNoValue) return {};
    const double sx = std::cos(a1) + std::cos(a2), sy = std::sin(a1) + std::sin(a2);
    if (pm::NearZero(sx) && pm::NearZero(sy)) return "the path turns back on itself, there is no corner to round";
    double angle = 0;
    const int turn = pm::VertexAngle(a.X(), a.Y(), a.XE(), a.YE(), b.XE(), b.YE(), angle);
    if (turn == 0) return {};  // straight on: nothing to round
    const double s = turn < 0 ? -1.0 : 1.0;
    const double m = std::atan2(sy, sx);
    const double c = std::cos(m - a1);
    const double d = pm::NearZero(c) ? r : r / c;
    const double cx = a.XE() + d * std::cos(m + s * kHalfPi), cy = a.YE() + d * std::sin(m + s * kHalfPi);
    double ax, ay, ta, bx, by, tb;
    Foot(a, cx, cy, ax, ay, ta);
    Foot(b, cx, cy, bx, by, tb);
    constexpr double slack = 1e-9;
    if (ta < -slack || tb > 1 + slack) return "the fillet radius " + EzValueText(r) + " does not fit its corner";
    a.SetLine(a.X(), a.Y(), 0, ax, ay, 0);
    b.SetLine(bx, by, 0, b.XE(), b.YE(), 0);
    const double atA = Normalized(std::atan2(ay - cy, ax - cx)), atB = Normalized(std::atan2(by - cy, bx - cx));
    tgEntity arc;
    // Counter-clockwise from its start to its end whichever way the path turns.
    if (s > 0) arc.SetArc(cx, cy, 0, r, atA, atB);
    else arc.SetArc(cx, cy, 0, r, atB, atA);
    Rejoin(list, a, {arc}, b);
    return {};
}

// Cuts the corner between the last two lines of the list by c along each.
std::string Chamfer(std::vector<tgEntity>& list, double c) {
    if (pm::NearZero(c)) return {};
    tgEntity a = list[list.size() - 2], b = list.back();
    const double la = std::hypot(a.XE() - a.X(), a.YE() - a.Y()), lb = std::hypot(b.XE() - b.X(), b.YE() - b.Y());
    if (c > la + 1e-9 || c > lb + 1e-9) return "the chamfer distance " + EzValueText(c) + " is longer than its lines";
    const double ax = a.XE() - c * (a.XE() - a.X()) / la, ay = a.YE() - c * (a.YE() - a.Y()) / la;
    const double bx = b.X() + c * (b.XE() - b.X()) / lb, by = b.Y() + c * (b.YE() - b.Y()) / lb;
    a.SetLine(a.X(), a.Y(), 0, ax, ay, 0);
    b.SetLine(bx, by, 0, b.XE(), b.YE(), 0);
    tgEntity cut;
    cut.SetLine(ax, ay, 0, bx, by, 0);
    Rejoin(list, a, {cut}, b);
    return {};
}

bool ParseRowLine(std::string_view line, TEzRow& row) {
    auto skip = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skip();
    int type = 0;
    auto r = std::from_chars(line.data(), line.data() + line.size(), type);
    if (r.ec != std::errc() || r.ptr == line.data()) return false;
    line.remove_prefix(static_cast<size_t>(r.ptr - line.data()));
    if (line.empty() || (line.front() != ' ' && line.front() != '\t')) return false;
    skip();
    double value = 0;
    auto v = std::from_chars(line.data(), line.data() + line.size(), value, std::chars_format::general);
    if (v.ec != std::errc() || v.ptr == line.data() || !EzValueFits(value)) return false;
    if (type < ezSecond || type > ezNone) return false;
    row.Type = type;
    row.Value = value;
    row.Text = EzValueText(value);
    return true;
}

}  // namespace

bool EzValueFits(double v) { return std::isfinite(v) && EzValueText(v).size() <= EzMaxTextLength; }

std::string EzValueText(double v) {
    std::string s = platform::ExactFixed(v, 5);
    if (s == "-0.00000") s = "0.00000";
    return s;
}

const std::vector<std::string>& TEasyGeometry::FeatureItems(bool lathe) {
    static const std::vector<std::string> latheItems{"Diameter  -X-",      "Shoulder  -Z-",  "Fillet -Radius-",
                                                     "Chamfer -Distance-", "Taper -Angle-", "None"};
    static const std::vector<std::string> millItems{"Horizontal  -Y-",    "Vertical -X-",  "Fillet -Radius-",
                                                    "Chamfer -Distance-", "Taper -Angle-", "None"};
    return lathe ? latheItems : millItems;
}

const std::vector<std::string>& TEasyGeometry::FeatureItems() const { return FeatureItems(lathe_); }

std::string TEasyGeometry::Caption() const {
    return lathe_ ? "Easy Geometry (Lathe Mode)" : "Easy Geometry (Mill Mode)";
}

std::string TEasyGeometry::FirstStartCaption() const { return "-X- Start"; }

std::string TEasyGeometry::SecondStartCaption() const { return lathe_ ? "-Z- Start" : "-Y- Start"; }

std::string TEasyGeometry::SecondRuleText() const {
    return lathe_ ? "Cannot do Diameter to Diameter" : "Cannot do (Y-COORD) Horizontal to Horizontal Lines";
}

std::string TEasyGeometry::FirstRuleText() const {
    return lathe_ ? "Cannot do a Shoulder into a Shoulder" : "Cannot do a (X-COORD) Vertical to Vertical Lines";
}

void TEasyGeometry::SetRow(int row, int32_t type, const std::string& text) {
    TEzRow& r = Row(row);
    r.Type = std::clamp<int32_t>(type, ezSecond, ezNone);
    r.Text = text.substr(0, EzMaxTextLength);
}

void TEasyGeometry::InsertRow(int row) {
    if (row < 1 || row > EzRowCount) return;
    std::move_backward(rows_.begin() + (row - 1), rows_.end() - 1, rows_.end());
    Row(row) = TEzRow{};
}

void TEasyGeometry::DeleteRow(int row) {
    if (row < 1 || row > EzRowCount) return;
    std::move(rows_.begin() + row, rows_.end(), rows_.begin() + (row - 1));
    rows_.back() = TEzRow{};
}

void TEasyGeometry::ClearAll() { rows_.fill(TEzRow{}); }

std::vector<std::string> TEasyGeometry::EvaluateRows() {
    std::vector<std::string> errors;
    for (int k = 1; k <= EzRowCount; ++k) {
        TEzRow& r = Row(k);
        std::string text = r.Text;
        UpperCaseInPlace(text);
        double v = 0;
        const bool number = TryEvaluateText(text, v, false) && std::isfinite(v);
        if (number && EzValueFits(v)) {
            r.Value = v;
            r.Text = EzValueText(v);
        } else {
            r.Value = 0;
            r.Text = text.substr(0, EzMaxTextLength);
            if (r.Type != ezNone)
                errors.push_back(RowText(k) + "\"" + r.Text + (number ? "\" is too large for a feature" : "\" is no number"));
        }
    }
    return errors;
}

TEzBuild TEasyGeometry::Build(double firstStart, double secondStart) const {
    TEzBuild out;
    const double q = lathe_ ? 2.0 : 1.0;
    double fillet = 0.125, chamfer = 0.0625, taper = -30.0;
    // The second coordinate is kept as typed (a diameter on the lathe) and
    // halved only where a point is drawn.
    double first = firstStart, second = secondStart * q;
    int prev = -1;          // the previous row's type; -1 before the first row
    int beforeTaper = -1;   // the type of the row before the pending taper
    int cornerRow = 0, taperRow = 0;
    auto stop = [&out](int row, const std::string& why) {
        out.StoppedAt = row;
        out.Error = RowText(row) + why;
    };
    for (int k = 1; k <= EzRowCount && out.StoppedAt == 0; ++k) {
        const TEzRow& row = Row(k);
        const int type = row.Type;
        const double v = row.Value;
        if (prev == ezTaper && type != ezSecond && type != ezFirst)
            out.Notes.push_back(RowText(taperRow) + "the taper is not followed by a step and draws nothing");
        if (type == ezNone) break;
        switch (type) {
            case ezSecond:
            case ezFirst: {
                const bool secondStep = type == ezSecond;
                int p = prev < 0 ? (secondStep ? ezFirst : ezSecond) : prev;
                if (p == type) {
                    stop(k, secondStep ? SecondRuleText() : FirstRuleText());
                    break;
                }
                const double x0 = first, y0 = second / q;
                double x1 = secondStep ? x0 : v, y1 = secondStep ? v / q : y0;
                bool drawn = true;
                if (p == ezTaper) {
                    const double a = taper * kDegToRad;
                    const TSolverResult hit =
                        secondStep ? pm::LineLineIntersection(x0, y0, x0 + std::cos(a), y0 + std::sin(a), 0, y1, 1, y1)
                                   : pm::LineLineIntersection(x0, y0, x0 + std::cos(a), y0 + std::sin(a), x1, 0, x1, 1);
                    if (hit.Found()) {
                        x1 = hit.X1;
                        y1 = hit.Y1;
                    } else {
                        drawn = false;
                        out.Notes.push_back(RowText(taperRow) + "the taper never meets the line of row " +
                                            std::to_string(k));
                    }
                    p = beforeTaper;
                }
                if (drawn && pm::PointDistance(x0, y0, x1, y1) == 0) {
                    drawn = false;
                    out.Notes.push_back(RowText(k) + "the step does not move and draws nothing");
                }
                if (drawn) {
                    tgEntity line;
                    line.SetLine(x0, y0, 0, x1, y1, 0);
                    out.Elements.push_back(line);
                    first = x1;
                    second = y1 * q;
                    if ((p == ezFillet || p == ezChamfer) && out.Elements.size() >= 2 &&
                        out.Elements[out.Elements.size() - 2].IsLine()) {
                        const std::string why =
                            p == ezFillet ? Fillet(out.Elements, fillet) : Chamfer(out.Elements, chamfer);
                        if (!why.empty()) stop(cornerRow, why);
                    } else if (p == ezFillet || p == ezChamfer) {
                        out.Notes.push_back(RowText(cornerRow) + "there is no corner before row " +
                                            std::to_string(k) + " to " +
                                            (p == ezFillet ? "round" : "chamfer"));
                    }
                }
                break;
            }
            case ezFillet:
            case ezChamfer:
                if (prev == ezFillet || prev == ezChamfer) {
                    stop(k, "Cannot do a Fillet or Chamfer after a Fillet or Chamfer");
                    break;
                }
                (type == ezFillet ? fillet : chamfer) = v;
                cornerRow = k;
                break;
            case ezTaper:
                if (prev == ezTaper) {
                    stop(k, "Cannot do a Taper into a Taper");
                    break;
                }
                taper = v;
                beforeTaper = prev;
                taperRow = k;
                break;
            default: break;
        }
        prev = type;
    }
    return out;
}

TEzWindow TEasyGeometry::PreviewWindow(const std::vector<tgEntity>& elements) {
    TEzWindow w;
    bool any = false;
    for (const tgEntity& e : elements) {
        if (!e.IsDefined()) continue;
        double x1, y1, x2, y2;
        e.Extents(x1, y1, x2, y2);
        if (!any) {
            w = {x1, y1, x2, y2};
            any = true;
        } else {
            w.XMin = std::min(w.XMin, x1), w.YMin = std::min(w.YMin, y1);
            w.XMax = std::max(w.XMax, x2), w.YMax = std::max(w.YMax, y2);
        }
    }
    if (!any) return TEzWindow{};
    // A tenth of the larger span around the profile, at least 0.1, so that
    // a profile far from the origin is shown whole and a flat one has height.
    const double margin = std::max(0.1, 0.05 * std::max(w.XMax - w.XMin, w.YMax - w.YMin));
    w.XMin -= margin, w.YMin -= margin, w.XMax += margin, w.YMax += margin;
    return w;
}

std::string TEasyGeometry::SaveText() const {
    std::string out;
    for (const TEzRow& r : rows_) out += std::to_string(r.Type) + " " + EzValueText(r.Value) + "\r\n";
    return out;
}

bool TEasyGeometry::LoadText(const std::string& text, std::string& error) {
    std::array<TEzRow, EzRowCount> rows;
    size_t pos = 0;
    int k = 0;
    while (k < EzRowCount) {
        if (pos >= text.size()) {
            if (k == 0) {
                error = "The file holds no rows";
                return false;
            }
            break;  // a short file: the rows after the last one stay empty
        }
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (!ParseRowLine(line, rows[static_cast<size_t>(k)])) {
            error = "Line " + std::to_string(k + 1) + " is no feature row (a type 0 to 5 and a value)";
            return false;
        }
        if (rows[static_cast<size_t>(k++)].Type == ezNone) break;
    }
    rows_ = rows;
    return true;
}

bool TEasyGeometry::SaveFile(const std::string& path, std::string& error) const {
    // Only what the file can give back is written.
    for (int k = 1; k <= EzRowCount; ++k) {
        if (!EzValueFits(Row(k).Value)) {
            error = RowText(k) + "the value cannot be written to an easy-geometry file";
            return false;
        }
    }
    int code = 0;
    if (platform::WriteFileAtomic(path, SaveText(), &code)) return true;
    error = "Cannot write " + path + " (error " + std::to_string(code) + ")";
    return false;
}

bool TEasyGeometry::LoadFile(const std::string& path, std::string& error) {
    const int64_t size = platform::FileSize(path);
    if (size > kMaxFileBytes) {
        error = path + " is too large for an easy-geometry file";
        return false;
    }
    std::string bytes;
    int code = 0;
    if (size < 0 || !platform::ReadFileBytes(path, bytes, &code)) {
        error = "Cannot open file " + path;
        return false;
    }
    if (!LoadText(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string EzDxfText(const std::vector<tgEntity>& elements) {
    TWorkshopModel m;
    for (const tgEntity& e : elements) m.Add(e);
    return WorkshopDxfText(m);
}

}  // namespace nv
