#include "shell/maths/wmathlib.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <utility>

#include "platform/base/datetime.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

using platform::FloatFormat;

// The fixed-point text the library writes numbers with: the class library's
// rounding (half up on an 18-digit expansion) and always a '.' so that the
// text reads back in any locale. Magnitudes beyond 18 digits keep every
// integer digit instead of turning into an exponent form.
std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    if (std::fabs(value) < 1e18) return platform::FloatToStrF(value, FloatFormat::ffFixed, 18, decimals, '.');
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, 60));
    return std::string(buf, res.ptr);
}

// Whole-number digits of a non-negative integral value.
std::string WholeDigits(double value) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

void PadLeft(std::string& s, int width) {
    if (width > 20) width = 20;
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
}

void StripTrailingZeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

double ReadNumber(const std::string& text) {
    double value = 0;
    int stop = 0;
    platform::Val(text, value, stop);
    return stop == 0 ? value : 0;
}

double PowerOfTen(int n) {
    double p = 1;
    for (int i = 0; i < n && i < 400; ++i) p *= 10;
    return p;
}

}  // namespace

std::string FormatNCNumber(int Mode, int IntDigits, int DecDigits, double Value) {
    if (!std::isfinite(Value)) Value = 0;
    if (DecDigits < 0) DecDigits = 0;
    if (DecDigits > 18) DecDigits = 18;
    bool negative = Value < 0;
    double a = std::fabs(Value);
    if (ReadNumber(FixedText(platform::Frac(a), DecDigits)) == 1) a = platform::Int(a) + 1;
    std::string intText = WholeDigits(platform::Int(a));
    std::string decText;
    if (DecDigits > 0) {
        std::string frac = FixedText(platform::Frac(a), DecDigits);  // "0.dddd"
        decText = frac.size() > 2 ? frac.substr(2) : std::string();
    }
    switch (Mode) {
    case 1:
        decText = "." + decText;
        StripTrailingZeros(decText);
        if (intText == "0") intText.clear();
        if (intText.empty() && decText == ".") decText = "0";
        break;
    case 2:
        StripTrailingZeros(decText);
        PadLeft(intText, IntDigits);
        break;
    case 3:
        if (intText == "0") intText.clear();
        break;
    case 4:
    case 5: PadLeft(intText, IntDigits); break;
    default: break;
    }
    if (negative) intText.insert(intText.begin(), '-');
    if (Mode == 5) {
        decText.clear();
        if (DecDigits == 0) intText = WholeDigits(platform::Int(a));
    }
    return intText + decText;
}

double ParseNCNumber(const std::string& Text, int Mode, int IntDigits, int DecDigits) {
    std::string s = Text;
    if (!s.empty()) {
        char c = platform::UpCase(s[0]);
        if (c >= 'A' && c <= 'Z') s.erase(0, 1);
    }
    // A decimal point says where the units are, whatever the machine's format:
    // X12.5 is 12.5 on every machine.
    if (Mode < 2 || Mode > 4 || s.find('.') != std::string::npos) return ReadNumber(s);
    if (Mode == 2) {
        IntDigits = std::clamp(IntDigits, 0, 64);
        size_t sign = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
        size_t point = sign + static_cast<size_t>(IntDigits);
        while (s.size() <= point) s += '0';
        s.insert(point, 1, '.');
        return ReadNumber(s);
    }
    double value = ReadNumber(s);
    if (DecDigits > 0) value /= PowerOfTen(DecDigits);
    return value;
}

bool TryEvaluateText(const std::string& Text, double& Value, bool Warn) {
    double plain = 0;
    int stop = 0;
    platform::Val(Text, plain, stop);
    if (stop == 0) {
        Value = plain;
        return true;
    }
    int code = 0, position = 0;
    double value = EvaluateExpression(Text, code, position);
    if (code == 0) {
        Value = ReadNumber(FixedText(value, 5));
        return true;
    }
    if (Warn)
        platform::MessageDlg("Integer/Double String Conversion Error\r\nS = [" + Text + "]\r\nEr = " +
                                 std::to_string(stop),
                             platform::MsgDlgType::mtWarning, platform::mbOK);
    Value = 0;
    return false;
}

double EvaluateText(const std::string& Text) {
    double value = 0;
    TryEvaluateText(Text, value);
    return value;
}

std::string ExpressionErrorMessage(int Code) {
    switch (Code) {
    case 2: return "Incorrect syntax";
    case 3: return "Illegal or missing parentheses";
    case 4: return "Incorrect Double format";
    case 5: return "Illegal function";
    case 6: return "Result is undefined";
    case 7: return "Result is too large";
    case 8: return "Result is complex";
    case 9: return "Division by zero";
    default: return "Illegal character";
    }
}

TEditFieldEvaluation EvaluateEditFieldText(const std::string& Text) {
    TEditFieldEvaluation r;
    std::string s = Text.empty() ? "0.0" : Text;
    UpperCaseInPlace(s);
    double value = EvaluateExpression(s, r.Code, r.Position);
    if (r.Code == 0) {
        r.Value = value;
        r.Text = FixedText(value, 5);
        return r;
    }
    r.Value = 0;
    r.Text = Text;
    int at = std::max(1, std::min(r.Position, static_cast<int>(s.size()) + 1));
    s.insert(static_cast<size_t>(at - 1), " >>");
    r.Message = "Error in Expression      \r\r" + ExpressionErrorMessage(r.Code) + "\r\r" + s;
    return r;
}

void ShowEditFieldError(const TEditFieldEvaluation& Evaluation) {
    if (Evaluation.Code == 0) return;
    platform::MessageDlg(Evaluation.Message, platform::MsgDlgType::mtWarning, platform::mbOK | platform::mbHelp,
                         EditFieldHelpContext);
}

bool NearZero(double X) { return std::fabs(X) < ZeroTolerance; }
bool NearZeroLoose(double X) { return std::fabs(X) <= 0.001; }
int SignOf(double X) { return X > 0 ? 1 : (X < 0 ? -1 : 0); }
double MinReal(double A, double B) { return A < B ? A : B; }
double MaxReal(double A, double B) { return A > B ? A : B; }
int MinInteger(int A, int B) { return A < B ? A : B; }
int MaxInteger(int A, int B) { return A > B ? A : B; }

double RaiseToPower(double Base, double Exponent) {
    if (NearZero(Base)) return 0;
    if (NearZero(Exponent)) return 1;
    if (NearZero(Exponent - 1)) return Base;
    return std::exp(Exponent * std::log(Base));
}

void FormatReal(bool StripZeros, std::string& S, double X) {
    S = FixedText(X, RealTextDecimals);
    if (StripZeros) StripTrailingZeros(S);
    if (S.size() > 80) S.resize(80);
}

void IntegerToText(int N, std::string& S) { S = std::to_string(N); }

void DateTimeStamp(std::string& S) { S = platform::FormatDateTime("hh:nn:ss  mm/dd/yyyy", platform::Now()); }

void UpperCaseInPlace(std::string& S) {
    for (char& c : S)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void StripBlanks(std::string& S) {
    std::string out;
    out.reserve(S.size());
    for (char c : S)
        if (c != ' ' && c != '\t') out += c;
    S = out;
}

void SwapReals(double& A, double& B) { std::swap(A, B); }
void SwapSmallInts(int16_t& A, int16_t& B) { std::swap(A, B); }

}  // namespace nv
