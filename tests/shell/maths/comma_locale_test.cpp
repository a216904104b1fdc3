// The maths library's number paths under a C locale whose decimal mark is a
// comma, as Qt leaves it on a German desktop.
#include <gtest/gtest.h>

#include "shell/maths/expression_evaluator.h"
#include "shell/maths/wmathlib.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(CommaLocale, ExpressionsAndNcNumbersKeepTheirPoint) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.Ok());
    int code = -1, position = -1;
    EXPECT_DOUBLE_EQ(EvaluateExpression("0.5+0.25", code, position), 0.75);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(EvaluateExpression("SIN(30DR)*2.5E-1", code, position), 0.125);
    EXPECT_DOUBLE_EQ(EvaluateText("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(EvaluateText("1/3"), 0.33333);
    EXPECT_EQ(FormatNCNumber(1, 4, 4, 12.5), "12.5");
    EXPECT_DOUBLE_EQ(ParseNCNumber("12.5", 1, 4, 4), 12.5);
    EXPECT_EQ(FormatNCNumber(2, 4, 4, 1e19 + 0.5).find(','), std::string::npos);
}

}  // namespace
}  // namespace nv
