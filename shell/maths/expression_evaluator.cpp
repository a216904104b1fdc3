#include "shell/maths/expression_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

bool ExprDefined = true;
bool ExprDivByZero = false;
bool ExprTooLarge = false;
bool ExprComplex = false;
bool ExprPercent = false;

const std::array<const char*, 28> ExprFunctionNames = {
    "PI",   "ABS",  "SQRT", "SQR", "LN",  "LOG", "EXP", "FACT", "DR",  "SINH", "COSH", "TANH", "SECH", "CSCH",
    "COTH", "RD",   "D",    "FT",  "INT", "SIN", "COS", "TAN",  "SEC", "CSC",  "COT",  "ASIN", "ACOS", "ATAN",
};

namespace {

enum FunctionIndex {
    fnPI, fnABS, fnSQRT, fnSQR, fnLN, fnLOG, fnEXP, fnFACT, fnDR, fnSINH, fnCOSH, fnTANH, fnSECH, fnCSCH,
    fnCOTH, fnRD, fnD, fnFT, fnINT, fnSIN, fnCOS, fnTAN, fnSEC, fnCSC, fnCOT, fnASIN, fnACOS, fnATAN,
    fnROUND, fnFIX, fnFUP,  // the macro language's own
};

// A language's names in the order they are tried, each with its function.
struct NameEntry {
    const char* name;
    int index;
};
const std::array<NameEntry, 28> kPlainNames = [] {
    std::array<NameEntry, 28> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = {ExprFunctionNames[i], static_cast<int>(i)};
    return t;
}();
// The macro language: ROUND, FIX and FUP after INT.
const std::array<NameEntry, 31> kMacroNames = {{
    {"PI", fnPI},     {"ABS", fnABS},     {"SQRT", fnSQRT}, {"SQR", fnSQR},   {"LN", fnLN},     {"LOG", fnLOG},
    {"EXP", fnEXP},   {"FACT", fnFACT},   {"DR", fnDR},     {"SINH", fnSINH}, {"COSH", fnCOSH}, {"TANH", fnTANH},
    {"SECH", fnSECH}, {"CSCH", fnCSCH},   {"COTH", fnCOTH}, {"RD", fnRD},     {"D", fnD},       {"FT", fnFT},
    {"INT", fnINT},   {"ROUND", fnROUND}, {"FIX", fnFIX},   {"FUP", fnFUP},   {"SIN", fnSIN},   {"COS", fnCOS},
    {"TAN", fnTAN},   {"SEC", fnSEC},     {"CSC", fnCSC},   {"COT", fnCOT},   {"ASIN", fnASIN}, {"ACOS", fnACOS},
    {"ATAN", fnATAN},
}};

constexpr char CR = '\r';
constexpr double Limit = 1e37;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }
bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }
bool IsLegal(char c) {
    return IsDigit(c) || IsLetter(c) || IsOperator(c) || IsOpening(c) || IsClosing(c) || c == CR || c == ' ' ||
           c == '!' || c == '.';
}

bool TakesArgument(int index) {
    return index != fnPI && index != fnDR && index != fnRD && index != fnD && index != fnFT;
}

// Raises ExprTooLarge when the step would leave -1e37..1e37; never clears it.
void CheckOverflow(char op, double a, double b) {
    bool over = false;
    switch (op) {
    case '+': over = (b > 0 && a > Limit - b) || (b <= 0 && a < -Limit - b); break;
    case '-': over = (b >= 0 && a < -Limit + b) || (b < 0 && a > Limit + b); break;
    case '*': over = std::fabs(a) > 1 && std::fabs(b) > Limit / std::fabs(a); break;
    case '/': over = b == 0 || (std::fabs(a) > 1 && std::fabs(1 / b) > Limit / std::fabs(a)); break;
    default: over = true; break;
    }
    if (over) ExprTooLarge = true;
}

// A value that is no longer a finite number is reported as too large rather
// than handed to the caller as a result.
double Finite(double v) {
    if (std::isfinite(v)) return v;
    ExprTooLarge = true;
    return 0;
}

double Factorial(double x) {
    if (x < 0 || x != std::trunc(x) || x > 32767) {
        ExprDefined = false;
        return 0;
    }
    int n = static_cast<int>(x);
    if (n >= 33) {
        ExprTooLarge = true;
        return 0;
    }
    double r = 1;
    for (int i = 2; i <= n; ++i) r *= i;
    return r;
}

double HypSin(double x) {
    if (std::fabs(x) > 85) {
        ExprTooLarge = true;
        return 0;
    }
    return (std::exp(x) - std::exp(-x)) / 2;
}

double HypCos(double x) {
    if (std::fabs(x) > 85) {
        ExprTooLarge = true;
        return 0;
    }
    return (std::exp(x) + std::exp(-x)) / 2;
}

double HypTan(double x) {
    double s = HypSin(x), c = HypCos(x);
    if (c == 0) {
        ExprDivByZero = true;
        return 0;
    }
    CheckOverflow('/', s, c);
    return ExprTooLarge ? 0 : s / c;
}

double HypSec(double x) {
    double c = HypCos(x);
    return c == 0 ? 0 : 1 / c;  // a zero only comes with the overflow already raised
}

// num / den; a zero den raises the division by zero and gives 0.
double Quotient(double num, double den) {
    if (den == 0) {
        ExprDivByZero = true;
        return 0;
    }
    return num / den;
}

double HypCsc(double x) { return Quotient(1, HypSin(x)); }
// Both parts are taken: a zero sine only comes at 0, where the cosine raises
// nothing, or with the overflow the cosine would raise already raised.
double HypCot(double x) { return Quotient(HypCos(x), HypSin(x)); }
double SecChecked(double x) { return Quotient(1, std::cos(x)); }
double CscChecked(double x) { return Quotient(1, std::sin(x)); }
double CotChecked(double x) { return Quotient(std::cos(x), std::sin(x)); }

// Halves to the even neighbour.
double RoundHalfEven(double x) {
    double f = std::floor(x);
    double d = x - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double ApplyFunction(int index, double x, bool degrees) {
    if (degrees) {
        switch (index) {
        case fnSIN: case fnCOS: case fnTAN: case fnSEC: case fnCSC: case fnCOT: x *= DegToRad; break;
        case fnASIN: case fnACOS: case fnATAN: return ApplyFunction(index, x, false) * RadToDeg;
        default: break;
        }
    }
    switch (index) {
    case fnROUND: return RoundHalfEven(x);
    case fnFIX: return std::trunc(x);
    // The next whole number away from zero for a number with a fraction.
    case fnFUP: return x == std::trunc(x) ? x : std::trunc(x) + (x > 0 ? 1 : -1);
    case fnPI: return PiValue;
    case fnABS: return std::fabs(x);
    case fnSQRT:
        if (x < 0) {
            ExprComplex = true;
            return 0;
        }
        return std::sqrt(x);
    case fnSQR:
        if (x >= 1e19) {
            ExprTooLarge = true;
            return 0;
        }
        return x * x;
    case fnLN:
    case fnLOG:
        if (x < 0) {
            ExprComplex = true;
            return 0;
        }
        if (x == 0) {
            ExprTooLarge = true;
            return 0;
        }
        return index == fnLN ? std::log(x) : std::log(x) / std::log(10.0);
    case fnEXP:
        if (std::fabs(x) < 85) return std::exp(x);
        if (x < 0) return 0;
        ExprTooLarge = true;
        return 0;
    case fnFACT: return Factorial(x);
    case fnDR: return DegToRad;
    case fnSINH: return HypSin(x);
    case fnCOSH: return HypCos(x);
    case fnTANH: return HypTan(x);
    case fnSECH: return HypSec(x);
    case fnCSCH: return HypCsc(x);
    case fnCOTH: return HypCot(x);
    case fnRD: return RadToDeg;
    case fnD: return 0.5;
    case fnFT: return 12.0;
    case fnINT: return std::trunc(x);
    case fnSIN: return std::sin(x);
    case fnCOS: return std::cos(x);
    case fnTAN: return TanChecked(x);
    case fnSEC: return SecChecked(x);
    case fnCSC: return CscChecked(x);
    case fnCOT: return CotChecked(x);
    case fnASIN: return ArcSinChecked(x);
    case fnACOS: return ArcCosChecked(x);
    case fnATAN: return std::atan(x);
    default: return 0;
    }
}

// One evaluation: the recursive-descent parser over a copy of the text. Pos
// is the caller's Position variable and Code the caller's Code variable.
class Evaluator {
public:
    Evaluator(const std::string& text, int& code, int& pos, bool macro)
        : text_(text), code_(code), pos_(pos), macro_(macro) {}

    bool OK() const { return ExprDefined && !ExprDivByZero && !ExprTooLarge && !ExprComplex && code_ == 0; }
    char Ch() const { return ch_; }

    // Moves to the next character that is not a blank; an illegal character
    // sets code 1. Past the end the character is CR. A CR inside the text is
    // illegal: taken for the end it would drop the rest of the text unseen.
    void NextChar() {
        do {
            ++pos_;
            bool inside = pos_ >= 1 && pos_ <= static_cast<int>(text_.size());
            ch_ = inside ? text_[static_cast<size_t>(pos_ - 1)] : CR;
            if (!IsLegal(ch_) || (inside && ch_ == CR)) code_ = 1;
        } while (ch_ == ' ');
    }

    double ParseExpression() {
        if (!OK()) return 0;
        bool outerArgument = argument_;
        argument_ = false;
        bool negative = ch_ == '-';
        if (ch_ == '+' || ch_ == '-') NextChar();
        double value = ParseTerm();
        if (negative) value = -value;
        while (ch_ == '+' || ch_ == '-') {
            if (!OK()) {
                value = 0;
                break;
            }
            char op = ch_;
            NextChar();
            double t = ParseTerm();
            CheckOverflow(op, value, t);
            value = ExprTooLarge ? 0 : (op == '+' ? value + t : value - t);
        }
        argument_ = outerArgument;
        return value;
    }

private:
    // A number, a name or an opening bracket right after a factor multiplies:
    // the character is read again as the start of the next factor.
    void ImpliedProduct() {
        if (OK() && (IsDigit(ch_) || ch_ == '.' || IsLetter(ch_) || IsOpening(ch_))) {
            ch_ = '*';
            --pos_;
        }
    }

    double ParseTerm() {
        if (!OK()) return 0;
        double value = ParsePower();
        ImpliedProduct();
        while (ch_ == '*' || ch_ == '/') {
            if (!OK()) {
                value = 0;
                break;
            }
            char op = ch_;
            NextChar();
            double f = ParsePower();
            if (op == '*') {
                CheckOverflow('*', value, f);
                value = ExprTooLarge ? 0 : Finite(value * f);
            } else if (f == 0) {
                ExprDivByZero = true;
                value = 0;
            } else {
                CheckOverflow('/', value, f);
                value = ExprTooLarge ? 0 : Finite(value / f);
            }
            ImpliedProduct();
        }
        return value;
    }

    // '^' groups from the left: 2^3^2 is (2^3)^2.
    double ParsePower() {
        if (!OK()) return 0;
        double value = ParseSigned();
        while (ch_ == '^') {
            if (!OK()) {
                value = 0;
                break;
            }
            NextChar();
            double e = ParseSigned();
            if (value == 0 || (value < 0 && e != std::trunc(e))) {
                ExprComplex = true;
                value = 0;
                continue;
            }
            bool negative = value < 0;
            double l = std::log(std::fabs(value));
            CheckOverflow('*', l, e);
            if (!OK()) {
                value = 0;
            } else if (l * e > 85) {
                ExprTooLarge = true;
                value = 0;
            } else {
                value = std::exp(l * e);
                if (negative && std::fmod(std::trunc(std::fabs(e)), 2.0) == 1.0) value = -value;
            }
        }
        return value;
    }

    double ParseSigned() {
        if (ch_ == '-') {
            NextChar();
            return -ParseFactor();
        }
        return ParseFactor();
    }

    double ParseNumber() {
        int start = pos_;
        while (IsDigit(ch_)) NextChar();
        if (ch_ == '.') {
            do NextChar();
            while (IsDigit(ch_));
        }
        if (ch_ == 'E') {
            NextChar();
            if (ch_ == 'X') {
                --pos_;  // the E begins the name EXP
            } else if (IsDigit(ch_) || ch_ == '+' || ch_ == '-') {
                do NextChar();
                while (IsDigit(ch_));
            } else {
                code_ = 4;
            }
        }
        std::string number;
        int last = std::min(pos_ - 1, static_cast<int>(text_.size()));
        for (int i = start; i <= last; ++i)
            if (text_[static_cast<size_t>(i - 1)] != ' ') number += text_[static_cast<size_t>(i - 1)];
        if (!number.empty() && number.front() == '.') number.insert(number.begin(), '0');
        if (!number.empty() && number.back() == '.') number += '0';
        double value = 0;
        int stop = 0;
        platform::Val(number, value, stop);
        if (stop != 0) {
            pos_ = start + stop;
            code_ = 4;
            return 0;
        }
        return value;
    }

    double ParseFactor() {
        if (!OK()) return 0;
        double value = 0;
        if (IsDigit(ch_) || ch_ == '.') {
            value = ParseNumber();
        } else if (IsOpening(ch_)) {
            if (depth_ >= ExprNestingLimit) {
                code_ = 3;
                return 0;
            }
            NextChar();
            ++depth_;
            value = ParseExpression();
            --depth_;
            if (OK() && IsClosing(ch_)) {
                NextChar();
                if (!(ch_ == CR || ch_ == '!' || IsClosing(ch_) || IsOperator(ch_) || IsOpening(ch_))) {
                    ch_ = '*';
                    --pos_;
                }
            } else if (code_ != 1) {
                code_ = 3;  // an illegal character inside the brackets keeps its own code
            }
        } else {
            int length = 0;
            int index = MatchName(length);
            if (index < 0) {
                code_ = IsLetter(ch_) ? 5 : 2;
                return 0;
            }
            pos_ += length - 1;
            NextChar();
            double argument = 0;
            if (TakesArgument(index)) {
                if (depth_ >= ExprNestingLimit) {
                    ExprTooLarge = true;
                    return 0;
                }
                argument_ = true;
                ++depth_;
                argument = ParseFactor();
                --depth_;
            }
            // A function of a failed argument is not applied, so that its own
            // checks cannot replace the code of the real error.
            value = OK() ? Finite(ApplyFunction(index, argument, macro_)) : 0;
            argument_ = false;
            if (ch_ == '!') {
                value = Factorial(value);
                NextChar();
            }
        }
        if (OK() && !argument_ && ch_ == '!') {
            value = Factorial(value);
            NextChar();
        }
        return value;
    }

    int MatchName(int& length) const {
        if (pos_ < 1 || pos_ > static_cast<int>(text_.size())) return -1;
        size_t at = static_cast<size_t>(pos_ - 1);
        auto find = [&](const auto& table) {
            for (const NameEntry& e : table) {
                size_t len = std::strlen(e.name);
                if (text_.compare(at, len, e.name) == 0) {
                    length = static_cast<int>(len);
                    return e.index;
                }
            }
            return -1;
        };
        return macro_ ? find(kMacroNames) : find(kPlainNames);
    }

    const std::string& text_;
    int& code_;
    int& pos_;
    char ch_ = CR;
    bool argument_ = false;
    int depth_ = 0;
    bool macro_ = false;
};

}  // namespace

double ArcSinChecked(double X) {
    double a = std::fabs(X);
    if (a < 1) return std::atan(X / std::sqrt(1 - X * X));
    if (a == 1) return X / a * HalfPi;
    ExprComplex = true;
    return 0;
}

double ArcCosChecked(double X) {
    if (X == 0) return HalfPi;
    if (std::fabs(X) < 1) {
        double r = std::atan(std::sqrt(1 - X * X) / X);
        return X < 0 ? r + PiValue : r;
    }
    if (X == 1) return 0;
    if (X == -1) return PiValue;
    ExprComplex = true;
    return 0;
}

double TanChecked(double X) {
    double c = std::cos(X);
    if (c == 0) {
        ExprDivByZero = true;
        return 0;
    }
    return std::sin(X) / c;
}

namespace {

double Evaluate(const std::string& Text, int& Code, int& Position, bool macro) {
    ExprDefined = true;
    ExprDivByZero = false;
    ExprTooLarge = false;
    ExprComplex = false;
    ExprPercent = false;
    std::string text = Text;
    size_t percent = text.find('%');
    if (percent != std::string::npos) {
        ExprPercent = true;
        text.erase(percent, 1);
    }
    Code = 0;
    Position = 0;
    Evaluator evaluator(text, Code, Position, macro);
    evaluator.NextChar();
    double value = evaluator.ParseExpression();
    if (evaluator.OK() && evaluator.Ch() != CR) Code = 2;
    if (Code == 0 && !std::isfinite(value)) ExprTooLarge = true;
    if (!ExprDefined) Code = 6;
    else if (ExprTooLarge) Code = 7;
    else if (ExprComplex) Code = 8;
    else if (ExprDivByZero) Code = 9;
    else if (text.find("..") != std::string::npos) Code = 1;
    if (Code == 4 || (Code >= 6 && Code <= 9)) Position -= 1;
    if (Code == 0) Position = 0;
    else value = 0;
    if (value == 0) value = 0;  // no negative zero
    if (ExprPercent) value *= InchPerMm;
    return value;
}

}  // namespace

double EvaluateExpression(const std::string& Text, int& Code, int& Position) {
    return Evaluate(Text, Code, Position, false);
}

double EvaluateMacroExpression(const std::string& Text, int& Code, int& Position) {
    return Evaluate(Text, Code, Position, true);
}

std::string MacroEvalErrorText(int Code) {
    static const char* const texts[] = {"Illegal character",     "Incorrect syntax",    "Illegal or missing parenthese",
                                        "Incorrect real format", "Illegal function",    "Result is undefined",
                                        "Result is too large",   "Result is complex",   "Division by zero"};
    return Code >= 1 && Code <= 9 ? texts[Code - 1] : "Undefined";
}

}  // namespace nv
