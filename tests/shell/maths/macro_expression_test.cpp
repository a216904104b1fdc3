// The B-macro language's evaluator: degrees, ROUND, FIX and FUP, and the
// shared grammar's errors with the macro table.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/maths/expression_evaluator.h"

namespace nv {
namespace {

TEST(MacroExpression, ValuesAndErrors) {
    struct Case {
        const char* text;
        double value;
        int code;
    };
    const Case cases[] = {
        {"[SIN[30]]", 0.5, 0},      {"[COS[60]]", 0.5, 0},    {"[ATAN[1]]", 45, 0},      {"[ACOS[-1]]", 180, 0},
        {"[ACOS[0]]", 90, 0},       {"[SEC[60]]", 2, 0},      {"[COT[45]]", 1, 0},       {"[ROUND[2.5]]", 2, 0},
        {"[ROUND[3.5]]", 4, 0},     {"[ROUND[-3.5]]", -4, 0}, {"[ROUND[-2.5]]", -2, 0},  {"[ROUND[2.6]]", 3, 0},
        {"[FIX[-2.7]]", -2, 0},     {"[FUP[2.1]]", 3, 0},     {"[FUP[4]]", 4, 0},        {"[FUP[-2.1]]", -3, 0},
        {"[2*[3+4]]", 14, 0},       {"[ASIN[2]]", 0, 8},      {"[1/0]", 0, 9},           {"[2#]", 0, 1},
        {"[1..2]", 0, 1},           {"[sin[30]]", 0, 1},      {"[SQRT[9]]", 3, 0},       {"ABS-2", 0, 2},
    };
    for (const Case& c : cases) {
        int code = -1, pos = -1;
        double v = EvaluateMacroExpression(c.text, code, pos);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
    int code, pos;
    EXPECT_NEAR(EvaluateMacroExpression("[25.4%]", code, pos), 1.0, 1e-6);
    // The plain language keeps radians and has no ROUND.
    EXPECT_NEAR(EvaluateExpression("SIN(PI/6)", code, pos), 0.5, 1e-12);
    EvaluateExpression("ROUND(2.5)", code, pos);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(MacroEvalErrorText(9), "Division by zero");
    EXPECT_EQ(MacroEvalErrorText(42), "Undefined");
}

}  // namespace
}  // namespace nv
