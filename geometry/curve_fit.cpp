#include "geometry/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "geometry/plane_math.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv {

using namespace nv::plane;

double Factorial(int n) {
    static const double table[14] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800,
                                     479001600, 6227020800.0};
    if (n < 0) return 1;
    if (n <= 13) return table[n];
    double f = table[13];
    for (int k = 14; k <= n; ++k) f *= k;
    return f;
}

std::vector<double> BinomialRow(int n) {
    std::vector<double> row(static_cast<size_t>(std::max(n, 0)) + 1, 1.0);
    for (int k = 1; k <= n; ++k) row[static_cast<size_t>(k)] = row[static_cast<size_t>(k - 1)] * (n - k + 1) / k;
    return row;
}

double SafeReciprocal(double x) { return std::fabs(x) >= CurveEpsilon ? 1.0 / x : 0.0; }

int CurveSign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

namespace {

double RaiseToPower(double base, double exponent) {
    if (NearZero(base)) return 0;
    if (NearZero(exponent)) return 1;
    if (NearZero(exponent - 1)) return base;
    return std::exp(exponent * std::log(base));
}

}  // namespace

bool BezierCurve(const std::vector<TGeoPoint>& control, int m, std::vector<TGeoPoint>& out) {
    const int count = static_cast<int>(control.size());
    if (count < 3 || count > 125 || m < 1) return false;
    if (static_cast<size_t>(m) > kMaxCurveSamples) throw EGeometryError("Too many curve points requested");
    const int n = count - 1;
    const std::vector<double> c = BinomialRow(n);
    const double step = SafeReciprocal(m - 1);
    if (out.size() < static_cast<size_t>(m)) out.resize(static_cast<size_t>(m));
    for (int i = 1; i <= m; ++i) {
        const double t = (i - 1) * step;
        double f, q, x, y;
        if (t > 0.5) {
            f = RaiseToPower(t, n);
            q = (1 - t) / t;
            x = control[0].X;
            y = control[0].Y;
            for (int k = 1; k <= n; ++k) {
                x = q * x + c[static_cast<size_t>(k)] * control[static_cast<size_t>(k)].X;
                y = q * y + c[static_cast<size_t>(k)] * control[static_cast<size_t>(k)].Y;
            }
        } else {
            const double w = 1 - t;
            f = RaiseToPower(w, n);
            q = t / w;
            x = control[static_cast<size_t>(n)].X;
            y = control[static_cast<size_t>(n)].Y;
            for (int k = 1; k <= n; ++k) {
                const size_t idx = static_cast<size_t>(n - k);
                x = q * x + c[idx] * control[idx].X;
                y = q * y + c[idx] * control[idx].Y;
            }
        }
        out[static_cast<size_t>(i - 1)].X = x * f;
        out[static_cast<size_t>(i - 1)].Y = y * f;
    }
    return true;
}

namespace {

// Second derivatives of the not-a-knot cubic spline at the knots.
std::vector<double> SplineSecondDerivatives(const std::vector<double>& y, const std::vector<double>& t) {
    const size_t n = y.size();
    std::vector<double> m(n, 0.0);
    if (n < 3) return m;
    std::vector<double> h(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) h[i] = t[i + 1] - t[i];
    if (n == 3) {
        // Not-a-knot on three points is the parabola through them.
        const double s0 = (y[1] - y[0]) / h[0], s1 = (y[2] - y[1]) / h[1];
        const double m0 = 2 * (s1 - s0) / (h[0] + h[1]);
        return {m0, m0, m0};
    }
    // Unknowns m[1..n-2]; the end values follow from the not-a-knot conditions.
    const size_t k = n - 2;
    std::vector<double> sub(k, 0), diag(k, 0), sup(k, 0), rhs(k, 0);
    for (size_t r = 0; r < k; ++r) {
        const size_t i = r + 1;
        const double hl = h[i - 1], hr = h[i];
        sub[r] = hl;
        diag[r] = 2 * (hl + hr);
        sup[r] = hr;
        rhs[r] = 6 * ((y[i + 1] - y[i]) / hr - (y[i] - y[i - 1]) / hl);
    }
    // m0 = ((h0 + h1) m1 - h0 m2) / h1
    diag[0] += h[0] * (h[0] + h[1]) / h[1];
    sup[0] -= h[0] * h[0] / h[1];
    // m[n-1] = ((h[n-3] + h[n-2]) m[n-2] - h[n-2] m[n-3]) / h[n-3]
    const double ha = h[n - 3], hb = h[n - 2];
    diag[k - 1] += hb * (ha + hb) / ha;
    if (k >= 2) sub[k - 1] -= hb * hb / ha;
    else diag[0] -= hb * hb / ha;  // k == 1: m[n-3] is m1 itself
    // Thomas algorithm (the system is diagonally dominant enough for knots
    // that increase).
    for (size_t r = 1; r < k; ++r) {
        const double w = sub[r] / diag[r - 1];
        diag[r] -= w * sup[r - 1];
        rhs[r] -= w * rhs[r - 1];
    }
    std::vector<double> x(k);
    x[k - 1] = rhs[k - 1] / diag[k - 1];
    for (size_t r = k - 1; r-- > 0;) x[r] = (rhs[r] - sup[r] * x[r + 1]) / diag[r];
    for (size_t r = 0; r < k; ++r) m[r + 1] = x[r];
    m[0] = ((h[0] + h[1]) * m[1] - h[0] * m[2]) / h[1];
    m[n - 1] = ((ha + hb) * m[n - 2] - hb * m[n - 3]) / ha;
    return m;
}

}  // namespace

std::vector<double> SplineSample(const std::vector<double>& y, const std::vector<double>& t, double tolerance) {
    if (!std::isfinite(tolerance) || !(tolerance > 0))
        throw EGeometryError("Spline tolerance must be a positive number");
    const size_t n = y.size();
    if (n < 2 || t.size() != n) throw EGeometryError("A spline needs at least two values with their parameters");
    for (size_t i = 0; i + 1 < n; ++i)
        if (!(t[i + 1] > t[i])) throw EGeometryError("Spline parameters must increase");
    const double len = t[n - 1];
    if (!(len > 0) || !std::isfinite(len)) throw EGeometryError("Spline parameters must increase");
    const std::vector<double> m = SplineSecondDerivatives(y, t);
    // Coefficients at the start of each interval: value, slope, second and
    // third derivative.
    std::vector<double> c1(n - 1), c2(n - 1), c3(n - 1), c4(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        c1[i] = y[i];
        c2[i] = (y[i + 1] - y[i]) / h - h * (2 * m[i] + m[i + 1]) / 6;
        c3[i] = m[i];
        c4[i] = (m[i + 1] - m[i]) / h;
    }
    double step = len > tolerance ? tolerance : 0.01;
    double kk = std::round(len / step);
    if (kk < 1) kk = 1;
    size_t count;
    if (kk + 1 > 250) {
        step = len / 249;
        count = 250;
    } else {
        step = len / kk;
        count = static_cast<size_t>(kk) + 1;
    }
    std::vector<double> out(count);
    size_t i = 0;
    for (size_t j = 0; j < count; ++j) {
        const double x = static_cast<double>(j) * step;
        while (i + 2 < n && t[i + 1] < x) ++i;
        const double d = x - t[i];
        out[j] = c1[i] + d * (c2[i] + d / 2 * (c3[i] + d / 3 * c4[i]));
    }
    return out;
}

namespace {

class ArcFitter {
public:
    ArcFitter(const std::vector<double>& xs, const std::vector<double>& ys, double tol)
        : n_(xs.size()), tol_(tol), px_(n_ + 1), py_(n_ + 1), t_(n_ + 2) {
        for (size_t k = 1; k <= n_; ++k) {
            px_[k] = xs[k - 1];
            py_[k] = ys[k - 1];
        }
        double x1 = px_[1], x2 = px_[1], y1 = py_[1], y2 = py_[1];
        for (size_t k = 1; k <= n_; ++k) {
            x1 = std::min(x1, px_[k]); x2 = std::max(x2, px_[k]);
            y1 = std::min(y1, py_[k]); y2 = std::max(y2, py_[k]);
        }
        // Centres are admissible within a hundred times the points' extent
        // of their middle, wherever the points lie in the drawing.
        midX_ = (x1 + x2) / 2;
        midY_ = (y1 + y2) / 2;
        limit_ = 100.0 * std::max({x2 - x1, y2 - y1, 1e-3});
    }

    std::vector<ArcFitRecord> Run();

private:
    double ChordAngle(size_t j, size_t k) const {
        const double dx = px_[k] - px_[j], dy = py_[k] - py_[j];
        if (std::fabs(dx) < 5e-5 && std::fabs(dy) < 5e-5) return 0;
        double a;
        if (dx == 0) a = dy > 0 ? kHalfPi : -kHalfPi;
        else if (dy == 0) a = dx > 0 ? 0 : kPi;
        else a = std::atan(dy / dx);
        if (a < 0) a += kTwoPi;
        return a;
    }

    // Intersection of the lines through (x1, y1) at angle a1 and (x2, y2) at a2.
    static bool LineMeet(double x1, double y1, double a1, double x2, double y2, double a2, double& cx,
                         double& cy) {
        if (a1 == a2) return false;
        const double u1 = std::cos(a1), v1 = std::sin(a1), u2 = std::cos(a2), v2 = std::sin(a2);
        const double det = u1 * v2 - v1 * u2;
        if (std::fabs(det) < 1e-12) return false;
        const double s = ((x2 - x1) * v2 - (y2 - y1) * u2) / det;
        cx = x1 + s * u1;
        cy = y1 + s * v1;
        return true;
    }

    bool Centre(size_t k, size_t m) {
        if (m == 0 || m >= k) return hasCentre_ = false;
        hasCentre_ = LineMeet(px_[k], py_[k], t_[k], px_[k - m], py_[k - m], t_[k - m], cx_, cy_);
        return hasCentre_;
    }

    int TurnSign(size_t k) const {
        if (k < 2) return 0;
        double d = t_[k] - t_[k - 1];
        if (std::fabs(d) > kPi) d -= CurveSign(d) * kTwoPi;
        if (std::fabs(d) > kHalfPi) d -= CurveSign(d) * kPi;
        return CurveSign(d);
    }

    bool Admissible() const { return std::fabs(cx_ - midX_) < limit_ && std::fabs(cy_ - midY_) < limit_; }
    size_t Next(size_t k) const { return std::min(k + 1, n_); }
    double Dist(size_t k) const { return std::hypot(px_[k] - cx_, py_[k] - cy_); }

    void Write(int g, double x, double y, double qx, double qy) {
        if (last_ && NearZero(x - last_->first) && NearZero(y - last_->second)) return;
        ArcFitRecord r;
        r.X = x;
        r.Y = y;
        if (g == 0) {
            r.Kind = 4;
        } else {
            r.Kind = g < 0 ? 5 : 6;
            r.Radius = std::hypot(x - qx, y - qy);
            r.CX = qx;
            r.CY = qy;
        }
        out_.push_back(r);
        last_ = std::make_pair(x, y);
    }
    void WriteLine(size_t k) { Write(0, px_[k], py_[k], 0, 0); }

    // The arc through P_s, the middle point and P_e; false when those three
    // points give no circle.
    bool EmitArc(size_t s, size_t e) {
        const size_t m = s + (e - s) / 2;
        const double b1 = ChordAngle(s, m) + kHalfPi, b2 = ChordAngle(m, e) + kHalfPi;
        double qx, qy;
        if (m == s || m == e ||
            !LineMeet((px_[s] + px_[m]) / 2, (py_[s] + py_[m]) / 2, b1, (px_[m] + px_[e]) / 2,
                      (py_[m] + py_[e]) / 2, b2, qx, qy)) {
            // No circle: the points are written as they are, so nothing of the
            // outline is lost.
            if (s == 1) WriteLine(1);
            for (size_t k = s + 1; k <= e; ++k) WriteLine(k);
            return false;
        }
        if (s == 1) WriteLine(1);
        double ang = 0;
        const int g = VertexAngle(px_[s], py_[s], px_[m], py_[m], px_[e], py_[e], ang);
        Write(g, px_[e], py_[e], qx, qy);
        return true;
    }

    size_t n_;
    double tol_;
    std::vector<double> px_, py_, t_;
    double midX_ = 0, midY_ = 0, limit_ = 0;
    double cx_ = 0, cy_ = 0;
    bool hasCentre_ = false;
    std::optional<std::pair<double, double>> last_;
    std::vector<ArcFitRecord> out_;
};

std::vector<ArcFitRecord> ArcFitter::Run() {
    if (n_ == 0) return out_;
    if (n_ < 3) {
        for (size_t k = 1; k <= n_; ++k) WriteLine(k);
        return out_;
    }
    for (size_t k = 1; k <= n_; ++k) {
        const double ain0 = k == 1 ? 0 : ChordAngle(k - 1, k);
        const double aout0 = k == n_ ? ain0 : ChordAngle(k, k + 1);
        double ain = ain0, aout = aout0;
        if (ain - aout > kPi) aout += kTwoPi;
        if (aout - ain > kPi) ain += kTwoPi;
        double tk = (ain + aout) / 2 + kHalfPi;
        if (tk > kTwoPi) tk -= kTwoPi;
        t_[k] = tk;
    }
    enum class St { Measure, Scan, Widen, Finish, Emit, Done };
    size_t s = 1, e = 0, k = 2, u = 0, wj = 0;
    long long uu = 0;  // the point a line goes to; negative: none
    int sign0 = TurnSign(2), sign2 = 0;
    double r0 = 0;
    bool shortTail = false;
    St st;
    auto afterArc = [&](size_t end) {
        k = end + 1;
        if (k > n_) return St::Done;
        s = end;
        if (!Centre(k, 1)) {
            uu = static_cast<long long>(Next(k));
            return St::Emit;
        }
        return St::Measure;
    };
    if (!Centre(2, 1)) {
        uu = static_cast<long long>(Next(2));
        st = St::Emit;
    } else {
        st = St::Measure;
    }
    // Each state change makes progress along the points; the bound only
    // guards against a fault turning into an endless loop.
    const size_t maxSteps = 64 * n_ * n_ + 1000;
    for (size_t steps = 0; st != St::Done; ++steps) {
        if (steps > maxSteps) throw EGeometryError("Arc fit does not converge");
        switch (st) {
            case St::Measure:
                r0 = Dist(k);
                if (Admissible()) {
                    st = St::Scan;
                } else {
                    uu = static_cast<long long>(s + 1);
                    sign2 = TurnSign(k);
                    st = St::Emit;
                }
                break;
            case St::Scan: {
                st = St::Finish;
                for (size_t j = s + 1; j <= n_; ++j) {
                    const double r = Dist(j);
                    const int g = TurnSign(j);
                    if (g != sign0) {
                        if (g == 0) {
                            st = St::Finish;
                            break;
                        }
                        sign0 = g;
                        e = j - 1;
                        if (e <= s) {
                            uu = static_cast<long long>(s + 1);
                            sign2 = TurnSign(j);
                            st = St::Emit;
                        } else {
                            EmitArc(s, e);
                            st = afterArc(e);
                        }
                        break;
                    }
                    if (std::fabs(r - r0) > tol_) {
                        wj = j;
                        st = St::Widen;
                        break;
                    }
                }
                break;
            }
            case St::Widen: {
                const size_t j = wj;
                if (e < j) {
                    e = j - 1;
                    k = j;
                    if (!Centre(j, (j - s) / 2)) {
                        uu = static_cast<long long>(Next(j));
                        st = St::Emit;
                    } else {
                        st = St::Measure;
                    }
                } else {
                    EmitArc(s, e);
                    st = afterArc(e);
                }
                break;
            }
            case St::Finish: {
                k = n_;
                e = n_;
                if (n_ - s < 2) {
                    s = n_ - 2;
                    shortTail = true;
                }
                if (!Centre(n_, (n_ - s) / 2)) {
                    uu = static_cast<long long>(n_);
                    st = St::Emit;
                } else if (Admissible()) {
                    EmitArc(s, n_);
                    st = St::Done;
                } else {
                    uu = static_cast<long long>(shortTail ? n_ : s + 1);
                    sign2 = TurnSign(n_);
                    st = St::Emit;
                }
                break;
            }
            case St::Emit: {
                if (uu > static_cast<long long>(n_)) {
                    st = St::Done;
                    break;
                }
                if (uu < 0) {
                    st = St::Finish;
                    break;
                }
                u = static_cast<size_t>(uu);
                WriteLine(u);
                s = u;
                e = u;
                if (s == n_) {
                    st = St::Done;
                    break;
                }
                k = u + 1;
                if (!Centre(k, 1)) {
                    uu = static_cast<long long>(Next(k));
                } else {
                    sign0 = sign2;
                    st = St::Measure;
                }
                break;
            }
            case St::Done: break;
        }
    }
    return out_;
}

void PutLE(std::string& b, size_t at, const void* p, size_t n) {
    // The file is little-endian; this machine is too, so bytes go as they are.
    std::memcpy(&b[at], p, n);
}

}  // namespace

std::vector<ArcFitRecord> ArcFit(const std::vector<double>& xs, const std::vector<double>& ys, double tolerance) {
    if (!std::isfinite(tolerance) || !(tolerance > 0))
        throw EGeometryError("Arc fit tolerance must be a positive number");
    if (xs.size() != ys.size()) throw EGeometryError("Arc fit needs as many X values as Y values");
    if (xs.size() > 100'000) throw EGeometryError("Arc fit takes at most 100000 points");
    ArcFitter f(xs, ys, tolerance);
    return f.Run();
}

std::string ArcFitRecordBytes(const std::vector<ArcFitRecord>& records) {
    static_assert(sizeof(double) == 8);
    std::string bytes(records.size() * 48, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t o = i * 48;
        const ArcFitRecord& r = records[i];
        const int16_t kind = r.Kind;
        const bool line = r.Kind == 4;
        const double vals[5] = {r.X, r.Y, line ? 0.0 : r.Radius, line ? 0.0 : r.CX, line ? 0.0 : r.CY};
        PutLE(bytes, o, &kind, 2);
        for (int k = 0; k < 5; ++k) PutLE(bytes, o + 8 + 8 * static_cast<size_t>(k), &vals[k], 8);
    }
    return bytes;
}

void WriteArcFitFile(const std::string& path, const std::vector<ArcFitRecord>& records) {
    int code = 0;
    if (!platform::WriteFileAtomic(path, ArcFitRecordBytes(records), &code))
        throw platform::EInOutError(platform::IoCodeText(code), code);
}

}  // namespace nv
