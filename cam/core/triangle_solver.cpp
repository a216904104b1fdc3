#include "cam/core/triangle_solver.h"

#include <cmath>

#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

// A sine this close to 1 is a right angle that the fields' rounding moved.
constexpr double kRightSine = 0.99999;
constexpr double kBeyondSine = 1.00001;

struct TSolver {
    double S[4] = {0, 0, 0, 0};  // 1-based as the laws below name them
    double A[4] = {0, 0, 0, 0};
    int code = teNone;

    bool LawOfCosines(int k, int i, int j) {
        const double x = (S[i] * S[i] + S[j] * S[j] - S[k] * S[k]) / (2 * S[i] * S[j]);
        if (x == 0) {
            A[k] = 90;
            return true;
        }
        if (std::fabs(x) >= 1) {
            code = teBadSides;
            return false;
        }
        A[k] = std::atan(std::sqrt(1 - x * x) / x) * RadToDeg;
        if (x < 0) A[k] += 180;
        return true;
    }
    bool SolveSSS() { return LawOfCosines(1, 2, 3) && LawOfCosines(2, 1, 3) && LawOfCosines(3, 2, 1); }

    void LawOfSines(int k, int i, int j) {
        if (S[k] != 0) return;
        const int from = S[i] != 0 ? i : j;
        S[k] = std::sin(A[k] * DegToRad) * S[from] / std::sin(A[from] * DegToRad);
    }
    bool SolveAAS(int failure) {
        for (int k = 1; k <= 3; ++k) {
            if (A[k] != 0) continue;
            double s = 0;
            for (int m = 1; m <= 3; ++m)
                if (m != k) s += A[m];
            if (s >= 180) {
                code = failure;
                return false;
            }
            A[k] = 180 - s;
        }
        LawOfSines(1, 2, 3);
        LawOfSines(2, 3, 1);
        LawOfSines(3, 2, 1);
        return true;
    }

    // An angle from a sine: false (no triangle) when the sine exceeds 1.
    bool FromSine(double s, double& angle) {
        if (std::fabs(s) >= kBeyondSine) {
            code = teNoTriangle;
            return false;
        }
        angle = std::fabs(s) < kRightSine ? std::asin(s) * RadToDeg : 90;
        return true;
    }
    // Two sides and the angle at index m.
    bool SolveSSA(int m) {
        const double g = A[m] * DegToRad;
        const int calls[3][3] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}};
        for (const auto& c : calls) {
            const int k = c[0], i = c[1], j = c[2];
            if (S[k] != 0) continue;
            if (m == k) {
                const double d = S[i] - S[j] * std::cos(g);
                A[j] = d == 0 ? 90 : std::atan(S[j] * std::sin(g) / d) * RadToDeg;
                if (A[j] < 0) A[j] += 180;
            } else if (m == i) {
                if (!FromSine(std::sin(g) * S[j] / S[i], A[j])) return false;
                if (S[j] > S[i]) A[j] = 180 - A[j];
            } else {
                if (!FromSine(std::sin(g) * S[i] / S[j], A[i])) return false;
                if (S[i] > S[j]) A[i] = 180 - A[i];
            }
        }
        // An angle sum of 180 or more here means the data admit no triangle.
        return SolveAAS(teNoTriangle);
    }
};

std::string Fixed(double v, int width) {
    std::string s = platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, 6, '.');
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

std::string Whole(double v) {
    std::string s = platform::IntToStr(int64_t(v));
    if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
    return s;
}

std::string AngleLine(char letter, double x) {
    const double d = std::trunc(x + 0.000138889);
    const double m = std::trunc((x - d) * 60 + 0.008333333);
    const double s = std::trunc((x - d - m / 60) * 3600 + 0.5);
    return std::string(" Angle ") + letter + " = " + Fixed(x, 9) + " Deg = " + Whole(d) + " Min = " + Whole(m) +
           " Sec = " + Whole(s);
}

}  // namespace

std::string TriangleErrorMessage(int code) {
    switch (code) {
        case teNoSide: return "Error, At least one side must be given";
        case teTooFewValues: return "Error, Less than 3 numbers entered";
        case teBadSides: return "Error, Bad Sides";
        case teBadAngles: return "Error, Bad Angles";
        case teNoTriangle: return "Error, Data Does Not Form a Valid Triangle";
        default: return {};
    }
}

int SolveTriangle(const TTriangle& given, TTriangle& solved) {
    TSolver t;
    int sides = 0;
    for (int i = 0; i < 3; ++i) {
        t.S[i + 1] = std::fabs(given.Side[i]);
        if (t.S[i + 1] != 0) ++sides;
    }
    if (sides == 0) return teNoSide;
    int angles = 0, angleAt = 0;
    for (int i = 0; i < 3 && sides + angles < 3; ++i) {
        const double a = std::fabs(given.Angle[i]);
        if (a == 0) continue;
        t.A[i + 1] = a;
        angleAt = i + 1;
        ++angles;
    }
    if (sides + angles < 3) return teTooFewValues;
    bool ok = false;
    if (sides == 3)
        ok = t.SolveSSS();
    else if (sides == 1)
        ok = t.SolveAAS(teBadAngles);
    else
        ok = t.SolveSSA(angleAt);
    if (!ok) return t.code;
    for (int i = 0; i < 3; ++i) {
        solved.Side[i] = t.S[i + 1];
        solved.Angle[i] = t.A[i + 1];
    }
    return teNone;
}

std::string TriangleReport(const TTriangle& t) {
    const double s1 = t.Side[0], s2 = t.Side[1], s3 = t.Side[2];
    const double p = s1 + s2 + s3, h = p / 2;
    const double area = std::sqrt(std::fmax(0.0, h * (h - s1) * (h - s2) * (h - s3)));
    const double r = area / h;
    const double big = s1 / (2 * std::sin(t.Angle[0] * DegToRad));
    const std::string nl = "\r\n";
    std::string s = " Triangle results :" + nl;
    s += "                                         Perimeter = " + Fixed(p, 0) + nl;
    s += " Side  A = " + Fixed(s1, 9) + "                          Area = " + Fixed(area, 9) + nl;
    s += " Side  B = " + Fixed(s2, 9) + "              Inscribed Circle = " + Fixed(2 * r, 9) + nl;
    s += " Side  C = " + Fixed(s3, 9) + "          Circumscribed Circle = " + Fixed(2 * big, 9) + nl;
    s += AngleLine('a', t.Angle[0]) + nl;
    s += AngleLine('b', t.Angle[1]) + nl;
    s += AngleLine('c', t.Angle[2]) + nl + nl;
    return s;
}

}  // namespace nv
