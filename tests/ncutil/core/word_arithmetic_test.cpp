#include "ncutil/core/word_arithmetic.h"

#include <gtest/gtest.h>

#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

TEST(WordArithmetic, Lines) {
    struct Case {
        const char* in;
        TArithOp op;
        double amount;
        const char* regs;
        const char* out;
    };
    const Case cases[] = {
        {"G01 X1.5 Y-2. F10.", TArithOp::Add, 1.0, "XYZIJKR", "G01 X2.5 Y-1. F10."},
        {"(X1.) X1.", TArithOp::Add, 1.0, "XYZIJKR", "(X1.) X2."},
        {"X1.50", TArithOp::Multiply, 1.0, "XYZIJKR", "X1.5"},
        {"G01 R", TArithOp::Add, 1.0, "XYZIJKR", "G01 R1."},
        {"(ROUGH) JUNK R", TArithOp::Add, 1.0, "XYZIJKR", "(ROUGH) JUNK R1."},
        {"X3. Y-4.", TArithOp::Divide, 2.0, "XY", "X1.5 Y-2."},
        {"X3. Y-4.", TArithOp::Subtract, 0.5, "X", "X2.5 Y-4."},
        {"GOTO10 X1.", TArithOp::Add, 1.0, "OX", "GOTO10 X2."},
        {"X1.Y2.", TArithOp::Multiply, 2.0, "Y", "X1.Y4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        TArithmeticOptions o{c.regs, c.amount, c.op};
        EXPECT_EQ(ArithmeticLine(c.in, o, {}), c.out);
    }
    EXPECT_EQ(ArithmeticOptionsError({"X", 0.00001, TArithOp::Divide}), "Cannot Divide by Zero");
    EXPECT_EQ(ArithmeticOptionsError({"X", 0.00001, TArithOp::Multiply}), "");
}

TEST(FeedSpeedOverride, PercentagesAndWords) {
    EXPECT_EQ(OverridePercent(0), 100);
    EXPECT_EQ(OverridePercent(25), 300);
    EXPECT_EQ(OverridePercent(50), 500);
    EXPECT_EQ(OverridePercent(-50), 50);
    EXPECT_EQ(OverrideLabel(100), "100%");
    EXPECT_EQ(OverrideLabel(50), " 50%");
    TNcConventions conv;
    EXPECT_EQ(OverrideFeedSpeedLine("G01 X1. F10.", 3.0, 1.0, conv), "G01 X1. F30.");
    EXPECT_EQ(OverrideFeedSpeedLine("S1000. M03", 1.0, 1.0, conv), "S1000 M03");
    EXPECT_EQ(OverrideFeedSpeedLine("S1001", 1.0, 1.5, conv), "S1502");
    // Every F and S word of the block, none inside a comment.
    EXPECT_EQ(OverrideFeedSpeedLine("F10. (F5.) S100 F20.", 2.0, 2.0, conv), "F20. (F5.) S200 F40.");
}

TEST(MakeColumns, Lines) {
    TNcConventions conv;
    EXPECT_EQ(MakeColumnsLine("N10 G01 X1.5 Y2. (CUT)", {"NGXYZRFSTHM", 10}, conv),
              "N10" + std::string(7, ' ') + "G01" + std::string(7, ' ') + "X1.5" + std::string(6, ' ') + "Y2.(CUT)");
    EXPECT_EQ(MakeColumnsLine("N10 G01 (A) X1.", {"NGX", 0}, conv), "N10G01X1.(A)");
    // A letter already right of its column stays.
    EXPECT_EQ(MakeColumnsLine("N1234567890123 G01", {"NG", 10}, conv), "N1234567890123G01");
}

TEST(WordArithmetic, ProgramRuns) {
    TUiCustomEditor e;
    test::SetLines(e, {"G01 X1. F10. S1000", "", "(X1.)"});
    ArithmeticOnWords(e, nullptr, {"X", 1.0, TArithOp::Add}, {});
    OverrideFeedSpeed(e, nullptr, 200, 150, {});
    MakeColumns(e, nullptr, {"GXFS", 4}, {});
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"G01 X2. F20.S1500", "", "(X1.)"}));
    e.Undo();
    e.Undo();
    e.Undo();
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"G01 X1. F10. S1000", "", "(X1.)"}));
}

}  // namespace
}  // namespace nv
