#include "cam/core/g76_cycle.h"

#include <cmath>

#include "shell/maths/wmathlib.h"

namespace nv {

const char* const kThreadDialectNames[kThreadDialectCount] = {"Fanuc Double Line", "Fanuc Single Line",
                                                              "Haas Single Line", "Mach 3 Single Line",
                                                              "Okuma Single Line"};

const char* const kG76Labels[15] = {"",
                                    "Major Diameter at Face:",
                                    "Thread Pitch (1/TPI):",
                                    "Taper Angle:",
                                    "Thread Depth:",
                                    "Start -Z-:",
                                    "End -Z-:",
                                    "Lead in Distance:",
                                    "Lead Out Distance:",
                                    "-X- Clearance:",
                                    "Infeed Angle:",
                                    "First Pass Depth:",
                                    "Last Pass Depth:",
                                    "Minimum Pass Depth:",
                                    "# of Spring Passes:"};

std::string StrippedReal(double x) {
    std::string s;
    FormatReal(true, s, x);
    return s;
}

std::string FixedReal(double x) {
    std::string s;
    FormatReal(false, s, x);
    return s;
}

namespace {

// The whole part of a value taken at the fields' five decimals, so that a
// depth of 0.0383 gives 383 ten-thousandths, not 382.
std::string Int(double x) {
    std::string s;
    IntegerToText(int(std::trunc(std::round(x * 1e5) / 1e5)), s);
    return s;
}

}  // namespace

std::string TwoDigitCode(int n) {
    if (n == 0) return "00";
    if (n >= 100) return "";
    std::string s;
    IntegerToText(n, s);
    return s.size() < 2 ? "0" + s : s;
}

int ThreadDialectLines(TThreadDialect d) { return d == TThreadDialect::FanucDouble ? 2 : 1; }

namespace {

bool Known(TThreadDialect d) { return int(d) >= 0 && int(d) < kThreadDialectCount; }
const char* const kNoDialect = "Select the dialect of the thread cycle";

}  // namespace

TG76Output GenerateThreadCycle(const TG76Fields& f, TThreadDialect d) {
    TG76Output out;
    if (!Known(d)) return {{}, kNoDialect};
    double p[15] = {};
    for (int i = 1; i <= 14; ++i)
        if (!TryEvaluateText(f.P[i], p[i], false)) {
            out.Message = std::string("Invalid number in ") + kG76Labels[i] + " \"" + f.P[i] + "\"";
            return out;
        }
    p[14] = std::trunc(p[14]);
    if (d == TThreadDialect::FanucDouble && (p[14] < 0 || p[14] > 99 || p[10] < 0 || p[10] >= 100))
        return {{}, "The Fanuc double-line cycle takes 0 to 99 spring passes and an infeed angle below 100"};
    const std::string reg = f.PitchRegister.empty() ? "F" : f.PitchRegister;
    const double taper = p[3] * DegToRad;
    const double m = f.RadiusMode ? 1 : 2;
    const double zs = p[5] + p[7], ze = p[6] - p[8];
    double xe = f.Internal ? p[1] + p[4] * m : p[1] - p[4] * m;
    double xs = xe;
    const double xc = f.Internal ? p[1] - p[9] * m : p[1] + p[9] * m;
    double t = 0;
    if (!NearZero(p[3])) {
        // X follows the taper from the face (Z at p5): a negative angle makes
        // the diameter grow towards -Z.
        const double slope = std::tan(taper) * m;
        xs += slope * (zs - p[5]);
        xe += slope * (ze - p[5]);
        t = (xe - xs) / m;
    }
    const bool hasT = !NearZero(t);
    const auto F = StrippedReal;
    if (f.RapidToStart) out.Lines.push_back("G00 X" + F(xc) + " Z" + F(zs));
    switch (d) {
        case TThreadDialect::FanucDouble:
            out.Lines.push_back("G76 P" + TwoDigitCode(int(p[14])) + "00" + TwoDigitCode(int(std::trunc(p[10]))) +
                                " Q" + Int(p[11] * 10000) + " R" + F(p[12]));
            out.Lines.push_back("G76 X" + F(xe) + " Z" + F(ze) + " P" + Int(p[4] * 10000) + " Q" +
                                Int(p[11] * 10000) + " " + reg + F(p[2]) + (hasT ? " R" + F(t) : ""));
            break;
        case TThreadDialect::FanucSingle:
        case TThreadDialect::HaasSingle:
            out.Lines.push_back("G76 X" + F(xe) + " Z" + F(ze) + (hasT ? " I" + F(t) : "") + " K" + F(p[4]) +
                                " D" + F(p[11]) + " A" + Int(p[10]) + " P" +
                                std::to_string(f.SingleLineOption + 1) + " " + reg + F(p[2]));
            break;
        case TThreadDialect::Mach3Single:
            out.Lines.push_back("G76 X" + F(xe) + " Z" + F(ze) + (NearZero(p[14]) ? "" : " Q" + F(p[14])) + " " +
                                reg + F(p[2]) + " H" + F(p[11]) + " I" + Int(p[10]) + " C" + F(p[9]) + " B" +
                                F(p[12]) + (hasT ? " T" + F(t) : "") + " J" + F(p[13]));
            break;
        case TThreadDialect::OkumaSingle:
            out.Lines.push_back("G71 X" + F(xe) + " Z" + F(ze) + (hasT ? " I" + F(t) : "") + " D" + F(p[4]) +
                                " H" + F(p[11]) + " U" + F(p[12]) + " B" + Int(p[10] * 2) + " " + reg + F(p[2]));
            break;
    }
    return out;
}

bool GetWordValue(const std::string& line, char letter, double& value) {
    const size_t at = line.find(letter);
    if (at == std::string::npos || at + 1 >= line.size()) return false;
    auto numeric = [](char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); };
    size_t end = at + 1;
    while (end < line.size() && numeric(line[end])) ++end;
    if (end == at + 1) return false;
    const std::string text = line.substr(at + 1, end - at - 1);
    // An unreadable word counts as 0, as a field does.
    if (!TryEvaluateText(text, value, false)) value = 0;
    if (text.find('.') == std::string::npos) value *= 0.0001;
    return true;
}

std::string UnIsoThreadDepth(const TG76Fields& f) {
    double pitch = 0;
    TryEvaluateText(f.P[2], pitch, false);
    return FixedReal(pitch * (f.Internal ? 0.54127 : 0.61343));
}

namespace {

// Reads one word into a field: missing, the field gets Default (when one
// is given) or keeps its text.
bool ReadWord(const std::string& line, char letter, std::string& field, const char* missing = nullptr,
              bool angle = false) {
    double v = 0;
    if (!GetWordValue(line, letter, v)) {
        if (missing) field = missing;
        return false;
    }
    // An angle word written without a point: undo the implied-decimal scaling.
    if (angle && v < 1) v *= 10000;
    field = FixedReal(v);
    return true;
}

double Value(const std::string& text) {
    double v = 0;
    TryEvaluateText(text, v, false);
    return v;
}

// The taper angle in degrees from a taper word (X change over the Z extent,
// per side) read from an imported cycle.
void TaperFromWord(const std::string& line, char letter, TG76Fields& f) {
    double t = 0;
    if (!GetWordValue(line, letter, t)) {
        f.P[3] = "0.0000";
        return;
    }
    const double extent = Value(f.P[6]) - Value(f.P[5]) - Value(f.P[7]) - Value(f.P[8]);
    f.P[3] = FixedReal(NearZero(extent) ? 0 : std::atan(t / extent) * RadToDeg);
}

// p1 from an X word: the thread depth back, and the taper back to the face.
void DiameterFromX(const std::string& line, TG76Fields& f) {
    double x = 0;
    if (!GetWordValue(line, 'X', x)) {
        f.P[1] = "1.0000";
        return;
    }
    const double m = f.RadiusMode ? 1 : 2;
    const double d = Value(f.P[4]) * m;
    const double taper = Value(f.P[3]);
    if (!NearZero(taper)) x -= std::tan(taper * DegToRad) * m * (Value(f.P[6]) - Value(f.P[8]) - Value(f.P[5]));
    f.P[1] = FixedReal(f.Internal ? x - d : x + d);
}

}  // namespace

std::string ImportThreadCycle(const std::vector<std::string>& lines, TThreadDialect d, TG76Fields& f) {
    if (!Known(d)) return kNoDialect;
    const int need = ThreadDialectLines(d);
    if (int(lines.size()) != need)
        return "Error: Number of Lines given (" + std::to_string(lines.size()) + ")\r\n" +
               "Does not Match Lines required by selected cycle (" + std::to_string(need) + ")";
    const std::string& l1 = lines[0];
    switch (d) {
        case TThreadDialect::FanucDouble: {
            const size_t p = l1.find('P');
            if (p != std::string::npos && l1.size() - p - 1 > 6) {
                f.P[14] = FixedReal(Value(l1.substr(p + 1, 2)));
                f.P[10] = FixedReal(Value(l1.substr(p + 5, 2)));
            }
            ReadWord(l1, 'Q', f.P[11], "0.0000");
            ReadWord(l1, 'R', f.P[12], "0.0000");
            const std::string& l2 = lines[1];
            ReadWord(l2, 'P', f.P[4], "0.0000");
            ReadWord(l2, 'Z', f.P[6], "-1.0000");
            ReadWord(l2, 'Q', f.P[11], "0.0000");
            ReadWord(l2, f.PitchRegister.empty() ? 'F' : f.PitchRegister[0], f.P[2], "0.0625");
            TaperFromWord(l2, 'R', f);
            DiameterFromX(l2, f);
            break;
        }
        case TThreadDialect::FanucSingle:
        case TThreadDialect::HaasSingle: {
            ReadWord(l1, 'K', f.P[4], "0.0000");
            ReadWord(l1, 'Z', f.P[6], "-1.0000");
            ReadWord(l1, 'D', f.P[11], "0.0100");
            ReadWord(l1, 'A', f.P[10], d == TThreadDialect::FanucSingle ? "0.0000" : nullptr, true);
            TaperFromWord(l1, 'I', f);
            DiameterFromX(l1, f);
            ReadWord(l1, f.PitchRegister.empty() ? 'F' : f.PitchRegister[0], f.P[2], "0.0625");
            for (int i = 0; i < 4; ++i)
                if (l1.find("P" + std::to_string(i + 1)) != std::string::npos) f.SingleLineOption = i;
            break;
        }
        case TThreadDialect::Mach3Single: {
            ReadWord(l1, f.PitchRegister.empty() ? 'F' : f.PitchRegister[0], f.P[2], "0.0625");
            f.P[4] = UnIsoThreadDepth(f);
            ReadWord(l1, 'Z', f.P[6], "-1.0000");
            ReadWord(l1, 'Q', f.P[14]);
            ReadWord(l1, 'H', f.P[11]);
            ReadWord(l1, 'I', f.P[10], nullptr, true);
            ReadWord(l1, 'C', f.P[9]);
            ReadWord(l1, 'B', f.P[12]);
            ReadWord(l1, 'J', f.P[13]);
            TaperFromWord(l1, 'T', f);
            DiameterFromX(l1, f);
            break;
        }
        case TThreadDialect::OkumaSingle: {
            ReadWord(l1, 'D', f.P[4], "0.0000");
            ReadWord(l1, 'Z', f.P[6], "-1.0000");
            ReadWord(l1, 'H', f.P[11], "0.0100");
            ReadWord(l1, 'U', f.P[12], "0.0010");
            std::string b;
            if (ReadWord(l1, 'B', b, nullptr, true)) f.P[10] = FixedReal(Value(b) / 2);
            double i = 0;
            if (GetWordValue(l1, 'I', i))
                f.P[3] = FixedReal(NearZero(i) ? i : (PiValue - VectorAngle(Value(f.P[6]), -i)) * RadToDeg);
            else
                f.P[3] = "0.0000";
            DiameterFromX(l1, f);
            ReadWord(l1, f.PitchRegister.empty() ? 'F' : f.PitchRegister[0], f.P[2], "0.0625");
            break;
        }
    }
    return {};
}

}  // namespace nv
