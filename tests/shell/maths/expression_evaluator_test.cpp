#include "shell/maths/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

TEST(EvaluateExpression, ValuesOfTheLanguage) {
    const ValueCase cases[] = {
        {"1/8", 0.125},
        {"2^3^2", 64},  // '^' groups from the left
        {"-2^2", -4},   // the leading sign applies to the whole term
        {"2^-1", 0.5},
        {"(-2)^3", -8},
        {"(-2)^2", 4},
        {"2+3*4", 14},
        {"2*3^2", 18},
        {"2-3-4", -5},
        {"24/4/2", 3},
        {"2--3", 5},
        {"+3", 3},
        {"2*-3", -6},
        {"23DR", 0.4014257279586958},
        {"SIN(30DR)", 0.5},
        {"2FT", 24},
        {"10D", 5},
        {"2PI", 6.283185307179586},
        {"PIRD", 180},
        {"2(3+4)", 14},
        {"(2)3", 6},
        {"(2)(3)", 6},
        {"3(4)", 12},
        {"[2+3}*2", 10},  // bracket kinds need not match
        {"12.7%", 12.7 * 0.039370078},
        {"5!", 120},
        {"0!", 1},
        {"SQRT 9!", 6},  // the factorial applies to the function's value
        {"SQRT(9!)", std::sqrt(362880.0)},
        {"1.5E+3", 1500},
        {"2E-2", 0.02},
        {"1 2", 12},  // blanks are skipped inside numbers too
        {" 2 * 3 ", 6},
        {".5", 0.5},
        {"1.", 1},
        {"2EXP(1)", 2 * std::exp(1.0)},
        {"SIN 0.5+1", std::sin(0.5) + 1},
        {"SQR 3", 9},
        {"INT(-2.7)", -2},
        {"ABS(-3)", 3},
        {"ACOS(-1)", 3.141592653589793},
        {"ACOS(0.5)", std::acos(0.5)},
        {"ASIN(1)", 1.5707963267948966},
        {"ASIN(-0.5)", std::asin(-0.5)},
        {"ATAN(1)", std::atan(1.0)},
        {"LOG(1000)", 3},
        {"LN(EXP(2))", 2},
        {"EXP(-100)", 0},  // underflow is no error
        {"SINH(1)", std::sinh(1.0)},
        {"COSH(1)", std::cosh(1.0)},
        {"TANH(1)", std::tanh(1.0)},
        {"SECH(1)", 1 / std::cosh(1.0)},
        {"CSCH(1)", 1 / std::sinh(1.0)},
        {"COTH(1)", 1 / std::tanh(1.0)},
        {"TAN(1)", std::tan(1.0)},
        {"SEC(1)", 1 / std::cos(1.0)},
        {"CSC(1)", 1 / std::sin(1.0)},
        {"COT(1)", 1 / std::tan(1.0)},
        {"FACT(6)", 720},
        {"1E37", 1e37},
    };
    for (const ValueCase& c : cases) {
        int code = -1, position = -1;
        double v = EvaluateExpression(c.text, code, position);
        EXPECT_EQ(code, 0) << c.text;
        EXPECT_EQ(position, 0) << c.text;
        EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.text;
    }
}

struct ErrorCase {
    std::string text;
    int code;
    int position;  // -1: not checked
};

TEST(EvaluateExpression, ErrorCodesAndPositions) {
    const ErrorCase cases[] = {
        {"5/0", 9, 3},
        {"2+", 2, 3},
        {"2)", 2, 2},
        {"(2+3", 3, 5},
        {"2*+3", 2, 3},
        {"SINX(1)", 5, 4},
        {"X", 5, 1},
        {"sin(1)", 1, 1},  // lower case is not the language
        {"1,5", 1, 2},
        {"1\r+5", 1, 2},  // a CR inside the text does not end it
        {"2%%", 1, 2},  // only the first '%' is taken
        {"1..2", 1, 5},
        {"1E", 4, 3},
        {"1E+", 4, 4},
        {"2*SQR(1E20)", 7, -1},  // a later passing overflow test keeps the flag
        {"3.5!", 6, 4},
        {"33!", 7, 3},
        {"5!!", 2, 3},
        {"FACT(40000)", 6, -1},
        {"(-8)^(1/3)", 8, -1},
        {"0^2", 8, -1},
        {"SQRT(-1)", 8, -1},
        {"ACOS(2)", 8, -1},
        {"ASIN(-1.5)", 8, -1},
        {"LN(0)", 7, -1},
        {"LOG(-1)", 8, -1},
        {"EXP(85)", 7, -1},
        {"COT(0)", 9, -1},
        {"CSC(0)", 9, -1},
        {"CSCH(0)", 9, -1},
        {"COTH(0)", 9, -1},
        {"COTH(86)", 7, -1},  // the overflow wins over the zero it leaves
        {"TANH(100)", 7, -1},
        {"SINH(86)", 7, -1},
        {"10^37", 7, -1},
        {"1E37+1E37", 7, -1},
        {"-1E37-1E37", 7, -1},
        {"1E20*1E20", 7, -1},
        {"1E30/1E-30", 7, -1},
        {"1/1E-320", 7, 8},  // no infinity reaches the caller
        {"SIN -1", 2, 5},
        {"", 2, 1},
        {"()", 3, -1},
        {"LN(", 3, -1},  // the missing bracket, not LN's own check of 0
        {"2 3)", 2, 4},
    };
    for (const ErrorCase& c : cases) {
        int code = -1, position = -1;
        double v = EvaluateExpression(c.text, code, position);
        EXPECT_EQ(code, c.code) << c.text;
        if (c.position >= 0) {
            EXPECT_EQ(position, c.position) << c.text;
        }
        EXPECT_EQ(v, 0) << c.text;
    }
}

TEST(EvaluateExpression, FlagsDescribeTheLastEvaluation) {
    int code, position;
    EvaluateExpression("SQRT(-1)", code, position);
    EXPECT_TRUE(ExprComplex);
    EvaluateExpression("12.7%", code, position);
    EXPECT_FALSE(ExprComplex);
    EXPECT_TRUE(ExprPercent);
    EXPECT_TRUE(ExprDefined);
    // Called from outside an evaluation the checked functions only raise flags.
    ExprComplex = false;
    EXPECT_EQ(ArcCosChecked(1.5), 0);
    EXPECT_TRUE(ExprComplex);
    EXPECT_DOUBLE_EQ(ArcCosChecked(-0.5), std::acos(-0.5));
    EXPECT_DOUBLE_EQ(TanChecked(0.5), std::tan(0.5));
}

TEST(EvaluateExpression, NestingIsBounded) {
    int code, position;
    std::string ok = std::string(ExprNestingLimit, '(') + "1" + std::string(ExprNestingLimit, ')');
    EXPECT_EQ(EvaluateExpression(ok, code, position), 1);
    EXPECT_EQ(code, 0);

    std::string deeper = std::string(ExprNestingLimit + 1, '(') + "1" + std::string(ExprNestingLimit + 1, ')');
    EvaluateExpression(deeper, code, position);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(position, ExprNestingLimit + 1);  // the first bracket too many

    EvaluateExpression(std::string(1000000, '('), code, position);
    EXPECT_EQ(code, 3);

    std::string names;
    for (int i = 0; i < 200000; ++i) names += "SIN ";
    EvaluateExpression(names + "1", code, position);
    EXPECT_EQ(code, 7);
}

// Any byte string evaluates to a code in range, a finite value and a position
// near the text (a bad number inside an unclosed bracket reports one beyond
// the place past its end).
TEST(EvaluateExpression, AnyBytesAreSafe) {
    const std::string alphabet = "0123456789.E+-*/^()[]{}! %PISQRTDFXLNAB,ex\t\r\x80\xff";
    uint64_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(seed >> 33);
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        int len = static_cast<int>(next() % 24);
        for (int k = 0; k < len; ++k) {
            uint32_t r = next();
            text += (r & 7) == 0 ? static_cast<char>(r >> 8) : alphabet[(r >> 8) % alphabet.size()];
        }
        int code = -1, position = -1;
        double v = EvaluateExpression(text, code, position);
        ASSERT_GE(code, 0) << text;
        ASSERT_LE(code, 9) << text;
        ASSERT_TRUE(std::isfinite(v)) << text;
        if (code == 0) {
            ASSERT_EQ(position, 0) << text;
        } else {
            ASSERT_EQ(v, 0) << text;
            ASSERT_GE(position, 0) << text;
            ASSERT_LE(position, static_cast<int>(text.size()) + 2) << text;
        }
    }
}

// Generated expressions, written once in the field language and once for
// python3, whose arithmetic is the reference.
class Generator {
public:
    struct Pair {
        std::string ours, python;
    };
    explicit Generator(uint64_t seed) : seed_(seed) {}

    Pair Expression(int depth) {
        Pair p;
        bool negative = Below(6) == 0;
        Pair t = Term(depth);
        p.ours = (negative ? "-" : "") + t.ours;
        p.python = negative ? "-(" + t.python + ")" : t.python;
        int more = Below(3);
        for (int i = 0; i < more; ++i) {
            const char* op = Below(2) ? "+" : "-";
            t = Term(depth);
            p.ours += Blank() + op + Blank() + t.ours;
            p.python = "(" + p.python + ")" + op + "(" + t.python + ")";
        }
        return p;
    }

private:
    uint32_t Next() {
        seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(seed_ >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    std::string Blank() { return Below(4) == 0 ? " " : ""; }

    std::string Number() {
        switch (Below(4)) {
        case 0: return std::to_string(1 + Below(999));
        case 1: return std::to_string(Below(100)) + "." + std::to_string(Below(1000));
        case 2: return "." + std::to_string(1 + Below(99));
        default: return std::to_string(1 + Below(50)) + ".";
        }
    }

    // An implied product is one more '*' of the term: 2/4(3) is (2/4)*3.
    Pair Term(int depth) {
        Pair p = Factor(depth);
        int more = Below(3);
        for (int i = 0; i < more; ++i) {
            int kind = Below(depth > 0 ? 5 : 4);
            if (kind == 4) {
                Pair inner = Expression(depth - 1);
                p.ours += "(" + inner.ours + ")";
                p.python = "(" + p.python + ")*(" + inner.python + ")";
                continue;
            }
            const char* op = kind < 2 ? "*" : "/";
            Pair f = Factor(depth);
            p.ours += Blank() + op + Blank() + f.ours;
            p.python = "(" + p.python + ")" + op + "(" + f.python + ")";
        }
        return p;
    }

    Pair Factor(int depth) {
        int kind = Below(depth > 0 ? 9 : 5);
        if (kind < 5) {
            std::string n = Number();
            return {n, n};
        }
        Pair inner = Expression(depth - 1);
        switch (kind) {
        case 5: return {"(" + inner.ours + ")", "(" + inner.python + ")"};
        case 6: {
            static const char* names[][2] = {{"SIN", "math.sin"}, {"COS", "math.cos"}, {"ATAN", "math.atan"},
                                             {"ABS", "abs"}};
            int k = Below(4);
            return {std::string(names[k][0]) + "(" + inner.ours + ")",
                    std::string(names[k][1]) + "(" + inner.python + ")"};
        }
        case 7: return {"SQRT(ABS(" + inner.ours + "))", "math.sqrt(abs(" + inner.python + "))"};
        default: {  // a positive base keeps the power real; exp and ln as the language computes it
            static const char* exponents[] = {"2", "3", "-1", "0.5", "1.5"};
            std::string base = Number(), e = exponents[Below(5)];
            return {base + "^" + e, "math.exp(math.log(" + base + ")*(" + e + "))"};
        }
        }
    }

    uint64_t seed_;
};

TEST(EvaluateExpression, AgreesWithPythonOnGeneratedExpressions) {
    Generator gen(20240601);
    std::vector<Generator::Pair> corpus;
    for (int i = 0; i < 400; ++i) corpus.push_back(gen.Expression(3));
    std::string lines;
    for (const auto& p : corpus) lines += p.python + "\n";
    test::TempDir dir;
    test::WriteFile(dir.File("corpus.txt"), lines);
    const std::string script =
        "import math, sys\n"
        "for line in open(sys.argv[1]):\n"
        "    try:\n"
        "        print(repr(float(eval(line))))\n"
        "    except ZeroDivisionError:\n"
        "        print('DIV')\n";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {dir.File("corpus.txt")}, out), 0);
    std::istringstream results(out);
    int divisions = 0;
    for (const auto& p : corpus) {
        std::string expected;
        ASSERT_TRUE(std::getline(results, expected)) << p.ours;
        int code = -1, position = -1;
        double v = EvaluateExpression(p.ours, code, position);
        if (expected == "DIV") {
            ++divisions;
            EXPECT_EQ(code, 9) << p.ours;
            continue;
        }
        double want = platform::StrToFloat(expected, '.');
        ASSERT_EQ(code, 0) << p.ours << " at " << position;
        EXPECT_LE(std::fabs(v - want), 1e-12 * std::max(std::fabs(v), std::fabs(want))) << p.ours << " = " << want;
    }
    EXPECT_LT(divisions, 40);  // the corpus is mostly values, not errors
}

}  // namespace
}  // namespace nv
