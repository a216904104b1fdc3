#include "plotter/core/rwindow.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr platform::TColor kColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr platform::TColor kSilver = 0xC0C0C0;
// Residuals below this are not worth an extra record: 20 nm in millimetre
// work, half a micrometre in inch work. Single precision holds every value
// below 512 units this closely, so only large work pays for the extra records.
constexpr double kPrecisionLimit = 2e-5;
constexpr size_t kReplayChunk = 4096;

[[noreturn]] void ThrowIo(const std::string& what, const std::string& name) {
    int code = platform::ErrnoToIoCode(errno);
    throw platform::EInOutError(what + " \"" + name + "\": " + platform::IoCodeText(code), code);
}

void PutU32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
uint32_t GetU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

double Residual(double v) { return v - double(float(v)); }

TPlotPenStyle StyleOfCode(int code) {
    switch (code) {
        case 1: return TPlotPenStyle::Dot;
        case 2: return TPlotPenStyle::DashDotDot;
        case 3: return TPlotPenStyle::Dash;
        default: return TPlotPenStyle::Solid;
    }
}

// The most chords of one drawn arc.
constexpr double kMaxArcChords = 20000;

int RoundInt(double v) {
    if (!(v > -2e9 && v < 2e9)) return v < 0 ? -2000000000 : 2000000000;
    return int(platform::RoundHalfEven(v));
}

}  // namespace

platform::TColor ColorOfIndex(int index) {
    if (index < 1 || index > 15) return 0;
    return kColors[index];
}

void EncodeDisplayListRecord(const TDisplayListRecord& r, unsigned char out[DisplayListRecordSize]) {
    PutU32(out, uint32_t(r.Opcode));
    for (int i = 0; i < 4; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &r.Arg[i], 4);
        PutU32(out + 4 + 4 * i, bits);
    }
}

TDisplayListRecord DecodeDisplayListRecord(const unsigned char in[DisplayListRecordSize]) {
    TDisplayListRecord r;
    r.Opcode = int32_t(GetU32(in));
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = GetU32(in + 4 + 4 * i);
        std::memcpy(&r.Arg[i], &bits, 4);
    }
    return r;
}

Trwindow::Trwindow() = default;

Trwindow::~Trwindow() {
    if (list_) std::fclose(list_);
}

// ---- Display list --------------------------------------------------------

void Trwindow::CloseList() {
    if (!list_) return;
    std::FILE* f = list_;
    list_ = nullptr;
    ++listGeneration_;
    if (std::fclose(f) != 0) ThrowIo("Cannot write the display list", listName_);
}

void Trwindow::OpenList(bool truncate) {
    CloseList();
    std::FILE* f = std::fopen(listName_.c_str(), truncate ? "w+b" : "r+b");
    if (!f && !truncate && errno == ENOENT) f = std::fopen(listName_.c_str(), "w+b");
    if (!f) ThrowIo("Cannot open the display list", listName_);
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    list_ = f;
    ++listGeneration_;
    listRecords_ = 0;
    listColour_ = -1;
    if (!truncate) {
        int64_t size = platform::FileSize(listName_);
        // A truncated last record is never read: it is overwritten by the next append.
        listRecords_ = size > 0 ? size / DisplayListRecordSize : 0;
    }
    atEnd_ = listRecords_ == 0;
}

void Trwindow::CreateDisplayList() {
    OpenList(true);
    recording_ = true;
}

void Trwindow::OpenDisplayList() {
    OpenList(false);
    recording_ = true;
}

void Trwindow::RestartDisplayList() {
    if (!recording_ || listName_.empty()) return;
    CloseList();
    OpenList(true);
}

void Trwindow::ReopenDisplayList() {
    if (!recording_ || listName_.empty()) return;
    OpenList(false);
}

void Trwindow::DeleteDisplayList() {
    CloseList();
    if (!listName_.empty() && platform::FileExists(listName_) && !platform::DeleteFile(listName_))
        ThrowIo("Cannot delete the display list", listName_);
    recording_ = false;
    listRecords_ = 0;
}

bool Trwindow::DisplayListEmpty() const { return listRecords_ == 0; }
int64_t Trwindow::DisplayListRecords() const { return listRecords_; }

void Trwindow::Append(int32_t opcode, double a1, double a2, double a3, double a4) {
    if (!recording_ || !list_) return;
    if (!atEnd_) {
        if (std::fseek(list_, long(listRecords_ * DisplayListRecordSize), SEEK_SET) != 0)
            ThrowIo("Cannot write the display list", listName_);
        atEnd_ = true;
    }
    unsigned char buf[2 * DisplayListRecordSize];
    size_t n = 0;
    double r1 = Residual(a1), r2 = Residual(a2), r3 = Residual(a3), r4 = Residual(a4);
    if (std::fabs(r1) > kPrecisionLimit || std::fabs(r2) > kPrecisionLimit || std::fabs(r3) > kPrecisionLimit ||
        std::fabs(r4) > kPrecisionLimit) {
        TDisplayListRecord p{DlPrecision, {float(r1), float(r2), float(r3), float(r4)}};
        EncodeDisplayListRecord(p, buf);
        n += DisplayListRecordSize;
    }
    TDisplayListRecord r{opcode, {float(a1), float(a2), float(a3), float(a4)}};
    EncodeDisplayListRecord(r, buf + n);
    n += DisplayListRecordSize;
    if (std::fwrite(buf, 1, n, list_) != n) ThrowIo("Cannot write the display list", listName_);
    listRecords_ += int64_t(n / DisplayListRecordSize);
}

void Trwindow::ReplayDisplayList(TPlotCanvas& c) {
    recording_ = false;
    if (!list_) {
        recording_ = true;
        return;
    }
    if (std::fflush(list_) != 0) ThrowIo("Cannot write the display list", listName_);
    const uint64_t generation = listGeneration_;
    const int64_t total = listRecords_;
    std::vector<unsigned char> buf(kReplayChunk * DisplayListRecordSize);
    int64_t done = 0;
    double pending[4] = {0, 0, 0, 0};
    bool havePending = false;
    auto lastIdle = std::chrono::steady_clock::now();
    while (done < total) {
        if (OnIdle) {
            auto now = std::chrono::steady_clock::now();
            if (now - lastIdle >= std::chrono::milliseconds(5)) {
                OnIdle();
                lastIdle = std::chrono::steady_clock::now();
                if (listGeneration_ != generation || !list_) return;  // emptied or closed meanwhile
            }
        }
        size_t want = size_t(std::min<int64_t>(int64_t(kReplayChunk), total - done));
        if (std::fseek(list_, long(done * DisplayListRecordSize), SEEK_SET) != 0)
            ThrowIo("Cannot read the display list", listName_);
        atEnd_ = false;
        size_t got = std::fread(buf.data(), DisplayListRecordSize, want, list_);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            TDisplayListRecord r = DecodeDisplayListRecord(buf.data() + i * DisplayListRecordSize);
            double a[4] = {r.Arg[0], r.Arg[1], r.Arg[2], r.Arg[3]};
            if (r.Opcode == DlPrecision) {
                std::copy(a, a + 4, pending);
                havePending = true;
                continue;
            }
            if (havePending) {
                for (int k = 0; k < 4; ++k) a[k] += pending[k];
                havePending = false;
            }
            switch (r.Opcode) {
                case DlMoveTo: MoveTo(c, a[0], a[1], a[2]); break;
                case DlLineTo: LineTo(c, a[0], a[1], a[2]); break;
                case DlColorIndex: SetColorIndex(c, RoundInt(a[0])); break;
                case DlLineStyle: SetLineStyle(c, RoundInt(a[0])); break;
                case DlPenWidth: SetPenWidthWorld(c, a[0]); break;
                case DlDisc: DrawDisc(c, a[0], a[1], a[2], a[3]); break;
                default: break;
            }
        }
        done += int64_t(got);
        if (got < want) break;
    }
    recording_ = true;
}

// ---- View and mapping ----------------------------------------------------

void Trwindow::Reset(TPlotCanvas& c) {
    c.Refresh();
    SetLineStyle(c, 0);
    SetColorIndex(c, 1);
    c.SetPenWidth(1);
    curX_ = curY_ = curZ_ = 0;
    hScale_ = vScale_ = 1.0;
    aspect_ = 1.0;
    perspective_ = false;
    recording_ = false;
}

void Trwindow::SetAspect(int width, int height) { aspect_ = height != 0 ? double(width) / double(height) : 1.0; }

void Trwindow::SetWindow(double xmin, double ymin, double xmax, double ymax) {
    double a = NearZero(aspect_) ? 1.0 : aspect_;
    double w = xmax - xmin;
    double h = (ymax - ymin) * a;
    if (w > h) {
        double e = (w - h) / 2 / a;
        xmin_ = xmin;
        xmax_ = xmax;
        ymin_ = ymin - e;
        ymax_ = ymax + e;
    } else {
        double e = (h - w) / 2;
        xmin_ = xmin - e;
        xmax_ = xmax + e;
        ymin_ = ymin;
        ymax_ = ymin + h / a;
    }
}

void Trwindow::GetWindow(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = xmin_;
    ymin = ymin_;
    xmax = xmax_;
    ymax = ymax_;
}

void Trwindow::SetViewport(TPlotCanvas& c) {
    c.Refresh();
    platform::TRect r = c.ClipRect();
    if (NearZero(xmax_ - xmin_)) xmax_ = xmin_ + 1;
    if (NearZero(ymax_ - ymin_)) ymax_ = ymin_ + 1;
    hScale_ = double(r.Right - r.Left) / (xmax_ - xmin_);
    hOffset_ = r.Left - hScale_ * xmin_;
    vScale_ = double(r.Top - r.Bottom) / (ymax_ - ymin_);
    vOffset_ = r.Bottom - vScale_ * ymin_;
    ppi_ = c.PixelsPerInch() > 0 ? c.PixelsPerInch() : 96;
    widthInches_ = double(r.Right - r.Left) / ppi_;
    if (NearZero(hScale_)) hScale_ = 1.0;
    if (NearZero(vScale_)) vScale_ = 1.0;
}

void Trwindow::WorldToDevice(double x, double y, int& X, int& Y) const {
    X = RoundInt(hScale_ * x + hOffset_);
    Y = RoundInt(vScale_ * y + vOffset_);
}

void Trwindow::DeviceToWorld(int X, int Y, double& x, double& y) const {
    x = (X - hOffset_) / hScale_;
    y = (Y - vOffset_) / vScale_;
}

double Trwindow::GetScale() const {
    double d = xmax_ - xmin_;
    if (NearZero(d)) return 1.0;
    double s = widthInches_ / d;
    return NearZero(s) ? 1.0 : s;
}

void Trwindow::SetPerspective(bool on, double x, double y, double z) {
    if (!on) {
        perspective_ = false;
        return;
    }
    double d = std::sqrt(x * x + y * y + z * z);
    if (NearZero(d)) {
        x = -50;
        y = -50;
        z = 50;
        d = std::sqrt(7500.0);
    }
    double theta = std::atan2(x, y);
    double phi = ArcCosChecked(z / d);
    s1_ = std::sin(theta);
    c1_ = std::cos(theta);
    s2_ = std::sin(phi);
    c2_ = std::cos(phi);
    eyeDist_ = d;
    eyeX_ = x;
    eyeY_ = y;
    eyeZ_ = z;
    perspective_ = true;
}

void Trwindow::GetEye(double& x, double& y, double& z) const {
    x = eyeX_;
    y = eyeY_;
    z = eyeZ_;
}

void Trwindow::SetAxisSwap(bool on) {
    axisSwap_ = on;
    if (on) perspective_ = false;
}

void Trwindow::RotatePoint(double& x, double& y, double& z, double azimuthChange, double polarChange) {
    double r = std::sqrt(x * x + y * y + z * z);
    if (NearZero(r)) return;
    double az = VectorAngle(x, y);
    if (az == NoValue) az = 0;
    double polar = ArcCosChecked(z / r);
    if (!NearZero(azimuthChange)) az += azimuthChange * DegToRad;
    if (!NearZero(polarChange)) polar += polarChange * DegToRad;
    x = r * std::sin(polar) * std::cos(az);
    y = r * std::sin(polar) * std::sin(az);
    z = r * std::cos(polar);
}

bool Trwindow::Project(double& x, double& y, double z) const {
    if (!perspective_) return true;
    double u = -x * s1_ + y * c1_;
    double v = -x * c1_ * c2_ - y * s1_ * c2_ + z * s2_;
    double depth = eyeDist_ - x * s2_ * c1_ - y * s1_ * s2_ - z * c2_;
    // A point at or behind the eye has no image: refused before the division.
    if (!(depth > 1e-9)) return false;
    x = eyeDist_ * u / depth;
    y = eyeDist_ * v / depth;
    return true;
}

void Trwindow::Swap(double& x, double& y, double& z) const {
    if (!axisSwap_) return;
    double ox = x, oy = y, oz = z;
    x = oz;
    y = ox;
    z = oy;
}

void Trwindow::ResetExtents() {
    extMinX_ = extMinY_ = std::numeric_limits<double>::infinity();
    extMaxX_ = extMaxY_ = -std::numeric_limits<double>::infinity();
}

void Trwindow::GetExtentsWindow(double f, double& xmin, double& ymin, double& xmax, double& ymax) const {
    if (ExtentsEmpty()) {
        xmin = ymin = -1;
        xmax = ymax = 1;
        return;
    }
    double w = extMaxX_ - extMinX_, h = extMaxY_ - extMinY_;
    xmin = extMinX_ - f * w;
    ymin = extMinY_ - f * h;
    xmax = extMaxX_ + f * w;
    ymax = extMaxY_ + f * h;
}

void Trwindow::ZoomToExtents(double margin) {
    double a, b, c, d;
    GetExtentsWindow(margin, a, b, c, d);
    SetWindow(a, b, c, d);
}

void Trwindow::WidenExtents(double x1, double y1, double x2, double y2) {
    extMinX_ = std::min({extMinX_, x1, x2});
    extMaxX_ = std::max({extMaxX_, x1, x2});
    extMinY_ = std::min({extMinY_, y1, y2});
    extMaxY_ = std::max({extMaxY_, y1, y2});
}

// ---- Pen and background --------------------------------------------------

void Trwindow::SetColorIndex(TPlotCanvas& c, int index) {
    if (recording_ && list_) {
        if (index != listColour_) Append(DlColorIndex, index, 0, 0, 0);
        listColour_ = index;
    }
    colorIndex_ = index;
    c.SetPenColor(ColorOfIndex(index));
}

void Trwindow::SetLineStyle(TPlotCanvas& c, int code) {
    Append(DlLineStyle, code, 0, 0, 0);
    lineStyle_ = code;
    c.SetPenStyle(StyleOfCode(code));
}

void Trwindow::SetPenWidthWorld(TPlotCanvas& c, double size) {
    int px = 1;
    if (size > 0) {
        int X0, Y0, X1, Y1;
        WorldToDevice(0, 0, X0, Y0);
        WorldToDevice(size, 0, X1, Y1);
        px = std::max(1, std::abs(X1 - X0));
    }
    c.SetPenWidth(px);
    Append(DlPenWidth, size, 0, 0, 0);
}

void Trwindow::Clear(TPlotCanvas& c) {
    if (recording_ && !listName_.empty()) {
        try {
            CloseList();
        } catch (const platform::EInOutError&) {
        }
        OpenList(true);
    }
    c.Refresh();
    c.FillRect(c.ClipRect(), blackBackground_ ? 0x000000 : 0xFFFFFF);
}

// ---- Drawing -------------------------------------------------------------

void Trwindow::CurrentPoint(double& x, double& y, double& z) const {
    x = curX_;
    y = curY_;
    z = curZ_;
}

void Trwindow::MoveTo(TPlotCanvas& c, double x, double y, double z) {
    Append(DlMoveTo, x, y, z, 0);
    Swap(x, y, z);
    curX_ = x;
    curY_ = y;
    curZ_ = z;
    if (!Project(x, y, z)) return;
    if (x >= xmin_ && x <= xmax_ && y >= ymin_ && y <= ymax_) {
        int X, Y;
        WorldToDevice(x, y, X, Y);
        c.MoveTo(X, Y);
    }
}

void Trwindow::LineTo(TPlotCanvas& c, double x, double y, double z) {
    Append(DlLineTo, x, y, z, 0);
    Swap(x, y, z);
    double nx = x, ny = y, nz = z;
    double x1 = x, y1 = y, x2 = curX_, y2 = curY_;
    bool ok = Project(x1, y1, z) && Project(x2, y2, curZ_);
    curX_ = nx;
    curY_ = ny;
    curZ_ = nz;
    if (!ok) return;
    if (!Clip(x1, y1, x2, y2)) return;
    DrawDevice(c, x1, y1, x2, y2);
}

bool Trwindow::Clip(double& x1, double& y1, double& x2, double& y2) {
    WidenExtents(x1, y1, x2, y2);
    auto code = [this](double x, double y) {
        int k = 0;
        if (x < xmin_) k |= 1;
        else if (x > xmax_) k |= 2;
        if (y < ymin_) k |= 4;
        else if (y > ymax_) k |= 8;
        return k;
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    for (int guard = 0; (c1 | c2) != 0 && guard < 8; ++guard) {
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        double ox = x1, oy = y1;
        if (c1 & 8) {
            x1 += (x2 - x1) * (ymax_ - y1) / (y2 - y1);
            y1 = ymax_;
        } else if (c1 & 4) {
            x1 += (x2 - x1) * (ymin_ - y1) / (y2 - y1);
            y1 = ymin_;
        } else if (c1 & 2) {
            y1 += (y2 - y1) * (xmax_ - x1) / (x2 - x1);
            x1 = xmax_;
        } else {
            y1 += (y2 - y1) * (xmin_ - x1) / (x2 - x1);
            x1 = xmin_;
        }
        c1 = code(x1, y1);
        if (c1 & c2) {
            x1 = ox;
            y1 = oy;
            return false;
        }
    }
    return (c1 | c2) == 0;
}

void Trwindow::DrawDevice(TPlotCanvas& c, double x1, double y1, double x2, double y2) {
    int X1, Y1, X2, Y2;
    WorldToDevice(x1, y1, X1, Y1);
    WorldToDevice(x2, y2, X2, Y2);
    if (c.PenStyle() == TPlotPenStyle::Solid || c.PenWidth() < 2) {
        c.MoveTo(X1, Y1);
        c.LineTo(X2, Y2);
        return;
    }
    // The system pen draws no wide styled lines: draw the pieces solid.
    TPlotPenStyle style = c.PenStyle();
    double s = GetScale();
    double d;
    if (style == TPlotPenStyle::Dot) {
        double wx0, wy0, wx1, wy1;
        DeviceToWorld(0, 0, wx0, wy0);
        DeviceToWorld(c.PenWidth(), 0, wx1, wy1);
        d = 1.25 * std::fabs(wx1 - wx0) * s;
    } else {
        d = 0.15 * s;
    }
    c.SetPenStyle(TPlotPenStyle::Solid);
    double L = std::hypot(x2 - x1, y2 - y1);
    double dir = std::atan2(y2 - y1, x2 - x1);
    if (!(d > 1e-12)) d = L > 0 ? L : 1;
    double t = std::min(L, d);
    bool penUp = false;
    int count = 0;
    c.MoveTo(X1, Y1);
    for (int guard = 0; guard < 1000000; ++guard) {
        int X, Y;
        WorldToDevice(x1 + t * std::cos(dir), y1 + t * std::sin(dir), X, Y);
        if (penUp) c.MoveTo(X, Y);
        else c.LineTo(X, Y);
        penUp = !penUp;
        ++count;
        if (!NearZero(L - t) && std::fabs(L - t) < d) {
            t = L;
            continue;
        }
        if (style == TPlotPenStyle::Dot && penUp) t = std::min(L, t + 2 * d);
        else if (style == TPlotPenStyle::DashDotDot && count % 3 == 0 && !penUp) t = std::min(L, t + 2.5 * d);
        else t += d;
        if (t > L) break;
    }
    c.SetPenStyle(style);
}

void Trwindow::DrawArc(TPlotCanvas& c, bool ccw, double cx, double cy, double r, double a0, double a1, double z0,
                       double rise) {
    const double scale = GetScale();
    if (r <= 5e-5 || r * scale < 0.005) return;
    double u = 2 * ArcCosChecked(1 - arcTolerance_ / (r * scale));
    const bool styled = c.PenStyle() != TPlotPenStyle::Solid;
    const TPlotPenStyle style = c.PenStyle();
    if (styled) {
        u = (style == TPlotPenStyle::Dot ? 0.05 : 0.15) / scale / r;
        u = std::clamp(u, DegToRad, 30 * DegToRad);
        c.SetPenStyle(TPlotPenStyle::Solid);
    }
    MoveTo(c, cx + r * std::cos(a0), cy + r * std::sin(a0), z0);
    if (ccw) {
        if (a1 < a0) a1 += TwoPi;
    } else if (a0 < a1) {
        a0 += TwoPi;
    }
    double sweep = ccw ? a1 - a0 : a0 - a1;
    if (NearZero(sweep)) sweep = TwoPi;
    // Angles that are no numbers draw nothing more; a sweep of many turns
    // (or a zoom far in) takes at most kMaxArcChords chords.
    if (!std::isfinite(sweep) || !std::isfinite(a0)) {
        if (styled) c.SetPenStyle(style);
        return;
    }
    // A dashed arc's steps are dashes and gaps of up to 64 chords each.
    const double maxSteps = styled ? kMaxArcChords / 16 : kMaxArcChords;
    if (!(u > 0) || sweep / u > maxSteps) u = std::max(u > 0 ? u : DegToRad, sweep / maxSteps);
    // Ends the wrong way round by more than a turn draw no chords, as by
    // less: the sweep is held at a turn back.
    if (sweep < -TwoPi) sweep = -TwoPi;
    if (styled) {
        long K = std::lround(sweep / u);
        if (K % 2 == 0) K += 1;
        u = sweep / double(K);
    }
    if (!(u > 0)) u = DegToRad;
    double N = 0;
    if (!NearZero(rise)) {
        long k = std::max(1L, long(sweep / u));
        N = rise / double(k);
    }
    if (NearZero(a0 - a1)) a1 = ccw ? a0 + TwoPi : a0 - TwoPi;
    const long steps = long(sweep / u) + 2;
    double prevAngle = a0;
    bool penUp = true;
    for (long i = 0; i <= steps; ++i) {
        double angle = ccw ? a0 + i * u : a0 - i * u;
        if (ccw ? angle > a1 : angle < a1) break;
        double z = z0 + i * N;
        if (!styled) {
            LineTo(c, cx + r * std::cos(angle), cy + r * std::sin(angle), z);
        } else {
            if (i > 0) {
                if (penUp) {
                    MoveTo(c, cx + r * std::cos(angle), cy + r * std::sin(angle), z);
                } else {
                    // A dash follows the arc in steps of one degree (a dash
                    // is at most 45 degrees long; one of an arc of many turns
                    // takes at most 64 steps).
                    double travelled = std::fabs(angle - prevAngle);
                    int pieces = int(std::clamp(std::ceil(travelled / DegToRad - 1e-9), 1.0, 64.0));
                    for (int k = 1; k <= pieces; ++k) {
                        double f = double(k) / pieces;
                        double a = prevAngle + (angle - prevAngle) * f;
                        LineTo(c, cx + r * std::cos(a), cy + r * std::sin(a), z - N + N * f);
                    }
                }
            }
            penUp = !penUp;
            prevAngle = angle;
        }
    }
    if (!styled) LineTo(c, cx + r * std::cos(a1), cy + r * std::sin(a1), z0 + rise);
    else c.SetPenStyle(style);
}

void Trwindow::DrawDisc(TPlotCanvas& c, double x, double y, double z, double radius) {
    if (radius <= 0 || perspective_) return;
    Append(DlDisc, x, y, z, radius);
    MoveTo(c, x, y, z);
    int X0, Y0, X1, Y1;
    WorldToDevice(0, 0, X0, Y0);
    WorldToDevice(radius / GetScale(), 0, X1, Y1);
    // Device coordinates are held within +-2e9 (RoundInt); a radius beyond
    // any screen is held too, so that the corners stay within an int.
    const int rho = int(std::min<int64_t>(std::llabs(int64_t(X1) - int64_t(X0)), 100000000));
    int X, Y;
    WorldToDevice(x, y, X, Y);
    c.FillEllipse(platform::TRect{X - rho, Y - rho, X + rho, Y + rho}, c.PenColor());
}

void Trwindow::DrawCross(TPlotCanvas& c, double x, double y, double z) {
    const double s = 1.0 / 16 / GetScale();
    if (axisSwap_) {
        MoveTo(c, x + s, y, z - s);
        LineTo(c, x - s, y, z + s);
        MoveTo(c, x + s, y, z + s);
        LineTo(c, x - s, y, z - s);
    } else {
        MoveTo(c, x - s, y + s, z);
        LineTo(c, x + s, y - s, z);
        MoveTo(c, x + s, y + s, z);
        LineTo(c, x - s, y - s, z);
    }
    MoveTo(c, x, y, z);
}

void Trwindow::DrawArrowHead(TPlotCanvas& c, double x, double y, double z, double a) {
    if (NearZero(a + 9999)) return;
    SetLineStyle(c, 0);
    const double s = 1.0 / 16 / GetScale();
    const double w1 = a + 190 * DegToRad, w2 = a - 190 * DegToRad;
    if (axisSwap_) {
        LineTo(c, x + s * std::sin(w1), y, z + s * std::cos(w1));
        LineTo(c, x + s * std::sin(w2), y, z + s * std::cos(w2));
    } else {
        LineTo(c, x + s * std::cos(w1), y + s * std::sin(w1), z);
        LineTo(c, x + s * std::cos(w2), y + s * std::sin(w2), z);
    }
    LineTo(c, x, y, z);
}

void Trwindow::DrawThread(TPlotCanvas& c, bool outward, double z0, double x0, double z1, double x1,
                          double pitch) {
    SetLineStyle(c, 0);
    const double h = std::fabs(pitch) / 2;
    if (!(h > 1e-9)) {
        LineTo(c, x1, 0, z1);
        return;
    }
    const double e = h / 0.577350269;
    const double m = NearZero(x1 - x0) ? 0 : h * std::tan(std::atan2(z0 - z1, x0 - x1));
    double z = z0 - h;
    double x = outward ? x0 + e - m : x0 - e - m;
    // Bounded by the number of half pitches in the length; a thread of more
    // teeth than a drawing can show (or of lengths that are no numbers) is
    // its straight line.
    const double halves = std::fabs(z0 - z1) / h;
    if (!(halves < 2 * kMaxArcChords)) {
        LineTo(c, x1, 0, z1);
        return;
    }
    const long limit = long(halves) + 4;
    for (long i = 0; z > z1 && i < limit; ++i) {
        LineTo(c, x, 0, z);
        z -= h;
        x = outward ? x - e - m : x + e - m;
        LineTo(c, x, 0, z);
        z -= h;
        x = outward ? x + e - m : x - e - m;
    }
    LineTo(c, x1, 0, z1);
}

int Trwindow::FontPixels(TPlotCanvas& c, double height) const {
    int size = RoundInt(height * vScale_);
    int ppi = c.PixelsPerInch() > 0 ? c.PixelsPerInch() : 96;
    return std::max(1, RoundInt(std::fabs(double(size)) * ppi / 72.0));
}

void Trwindow::DrawText(TPlotCanvas& c, double x, double y, double z, double height, const std::string& text) {
    if (!(x >= xmin_ && x <= xmax_ && y >= ymin_ && y <= ymax_)) return;
    MoveTo(c, x, y, z);
    int X, Y;
    double px = x, py = y, pz = z;
    Swap(px, py, pz);
    if (!Project(px, py, pz)) return;
    WorldToDevice(px, py, X, Y);
    c.TextOut(X, Y, text, "Arial", FontPixels(c, height), ColorOfIndex(colorIndex_));
}

double Trwindow::TextWidth(TPlotCanvas& c, const std::string& text, double height) {
    int w = c.TextWidth(text, "Arial", FontPixels(c, height));
    if (NearZero(hScale_)) return w;
    return w / hScale_;
}

void Trwindow::DrawAxisTripod(TPlotCanvas& c, bool erase) {
    const double inch = 1.0 / GetScale();
    const double s = inch, a = 0.2 * inch, w = inch / 16, g = inch * 3 / 32;
    SetLineStyle(c, 0);
    c.SetPenWidth(3);
    const int background = blackBackground_ ? 0 : 15;
    auto colour = [&](int index) { SetColorIndex(c, erase ? background : index); };
    colour(12);
    MoveTo(c, 0, 0, 0);
    LineTo(c, s, 0, 0);
    LineTo(c, s - a, a / 3, 0);
    LineTo(c, s - a, -a / 3, 0);
    LineTo(c, s, 0, 0);
    MoveTo(c, 1.2 * s - w, g, 0);
    LineTo(c, 1.2 * s + w, -g, 0);
    MoveTo(c, 1.2 * s + w, g, 0);
    LineTo(c, 1.2 * s - w, -g, 0);
    colour(10);
    MoveTo(c, 0, 0, 0);
    LineTo(c, 0, s, 0);
    LineTo(c, -a / 3, s - a, 0);
    LineTo(c, a / 3, s - a, 0);
    LineTo(c, 0, s, 0);
    const double ly = -0.2 * inch;
    MoveTo(c, ly - w, s + g, 0);
    LineTo(c, ly, s, 0);
    LineTo(c, ly + w, s + g, 0);
    MoveTo(c, ly, s, 0);
    LineTo(c, ly, s - g, 0);
    colour(9);
    MoveTo(c, 0, 0, 0);
    LineTo(c, 0, 0, s);
    if (perspective_) {
        LineTo(c, a / 3, 0, s - a);
        LineTo(c, -a / 3, 0, s - a);
        LineTo(c, 0, 0, s);
        LineTo(c, 0, a / 3, s - a);
        LineTo(c, 0, -a / 3, s - a);
        LineTo(c, 0, 0, s);
    }
    MoveTo(c, -w, g, 1.2 * s);
    LineTo(c, w, g, 1.2 * s);
    LineTo(c, -w, -g, 1.2 * s);
    LineTo(c, w, -g, 1.2 * s);
    c.SetPenWidth(1);
}

void Trwindow::DrawGrid(TPlotCanvas& c) {
    if (axisSwap_) return;
    const int before = colorIndex_;
    SetLineStyle(c, 1);
    c.SetPenColor(kSilver);
    const double sp = 0.5 / GetScale();
    const double XP = 10 * xmax_, XM = -10 * std::fabs(xmin_), YP = 10 * ymax_, YM = -10 * std::fabs(ymin_);
    const long limit = 100000;  // a grid finer than this is no grid
    long n = 0;
    for (double x = 0; x < XP && n < limit; x += sp, ++n) {
        MoveTo(c, x, YP, 0);
        LineTo(c, x, YM, 0);
    }
    for (double x = 0; x > XM && n < 2 * limit; x -= sp, ++n) {
        MoveTo(c, x, YP, 0);
        LineTo(c, x, YM, 0);
    }
    for (double y = 0; y < YP && n < 3 * limit; y += sp, ++n) {
        MoveTo(c, XM, y, 0);
        LineTo(c, XP, y, 0);
    }
    for (double y = 0; y > YM && n < 4 * limit; y -= sp, ++n) {
        MoveTo(c, XM, y, 0);
        LineTo(c, XP, y, 0);
    }
    MoveTo(c, XM, YM, 0);
    LineTo(c, XM, YP, 0);
    LineTo(c, XP, YP, 0);
    LineTo(c, XP, YM, 0);
    LineTo(c, XM, YM, 0);
    MoveTo(c, 0, 0, 0);
    SetColorIndex(c, before);
    SetLineStyle(c, 0);
}

void Trwindow::DrawRuler(TPlotCanvas& c, bool erase) {
    SetLineStyle(c, 0);
    const int before = colorIndex_;
    SetColorIndex(c, erase ? (blackBackground_ ? 0 : 15) : (blackBackground_ ? 15 : 0));
    const double s = GetScale();
    const double Wi = s * (xmax_ - xmin_), Hi = s * (ymax_ - ymin_);
    double yr, xr;
    if (s * ymin_ < -0.1) yr = (Hi - 0.75 < std::fabs(s * ymin_)) ? ymin_ + (Hi - 0.75) / s : 0;
    else yr = ymin_ + 0.1 / s;
    if (s * xmin_ < -0.1) xr = (Wi - 0.375 < std::fabs(s * xmin_)) ? xmin_ + (Wi - 0.375) / s : 0;
    else xr = xmin_ + 0.1 / s;
    double t;
    int n;
    if (s > 100) t = 0.002, n = 5;
    else if (s > 50) t = 0.01, n = 5;
    else if (s > 10) t = 0.2, n = 8;
    else if (s > 0.75) t = 0.25, n = 4;
    else if (s > 0.25) t = 1, n = 2;
    else if (s > 0.125) t = 5, n = 3;
    else if (s > 0.0625) t = 10, n = 6;
    else if (s > 0.03125) t = 50, n = 2;
    else if (s > 0.015625) t = 50, n = 1;
    else t = 100, n = 1;
    auto label = [](double v) {
        std::string text = platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 15, 3, '.');
        if (text.size() > 15) text.resize(15);
        return text;
    };
    // Horizontal ruler.
    const long limit = 200000;
    double x = double(std::llround(xmin_)) - t * n;
    MoveTo(c, x, yr, 0);
    int count = 0;
    for (long i = 0; i < limit; ++i) {
        x += t;
        LineTo(c, x, yr, 0);
        LineTo(c, x, yr - 0.05 / s, 0);
        LineTo(c, x, yr + 0.05 / s, 0);
        if (count == n) {
            std::string text = label(x);
            LineTo(c, x, yr + 0.15 / s, 0);
            DrawText(c, x - TextWidth(c, text, 0.1 / s) / 2, yr + 0.19 / s, 0, 0.1 / s, text);
            MoveTo(c, x, yr + 0.05 / s, 0);
            count = 0;
        }
        LineTo(c, x, yr, 0);
        ++count;
        if (x > xmax_) break;
    }
    // Vertical ruler; its labels sit a fixed display distance above the tick.
    double y = double(std::llround(ymin_)) - t * n;
    MoveTo(c, xr, y, 0);
    count = 0;
    for (long i = 0; i < limit; ++i) {
        y += t;
        LineTo(c, xr, y, 0);
        LineTo(c, xr - 0.05 / s, y, 0);
        LineTo(c, xr + 0.05 / s, y, 0);
        if (count == n) {
            std::string text = label(y);
            LineTo(c, xr + 0.15 / s, y, 0);
            DrawText(c, xr + 0.19 / s, y + 0.075 / s, 0, 0.1 / s, text);
            MoveTo(c, xr + 0.05 / s, y, 0);
            count = 0;
        }
        LineTo(c, xr, y, 0);
        ++count;
        if (y > ymax_) break;
    }
    MoveTo(c, 0, 0, 0);
    SetColorIndex(c, before);
}

}  // namespace nv
