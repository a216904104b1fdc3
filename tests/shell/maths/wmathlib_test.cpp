#include "shell/maths/wmathlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/base/message_box.h"

namespace nv {
namespace {

using platform::MessageRequest;

// Records every message box and answers OK.
class BoxRecorder {
public:
    BoxRecorder() {
        old_ = platform::SetMessageHandler([this](const MessageRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::mrOk);
        });
    }
    ~BoxRecorder() { platform::SetMessageHandler(old_); }
    std::vector<MessageRequest> boxes;

private:
    platform::MessageHandler old_;
};

struct FormatCase {
    double value;
    int mode, intDigits, decDigits;
    const char* text;
};

TEST(FormatNCNumber, EveryMode) {
    const FormatCase cases[] = {
        {12.5, 1, 3, 4, "12.5"},
        {12.5, 2, 3, 4, "0125"},
        {12.5, 3, 3, 4, "125000"},
        {12.5, 4, 3, 4, "0125000"},
        {12.5, 5, 3, 4, "012"},
        {0, 1, 3, 4, "0"},
        {12, 1, 3, 4, "12."},
        {0.5, 1, 3, 4, ".5"},
        {-0.25, 1, 3, 4, "-.25"},
        {2.99996, 1, 3, 4, "3."},      // the fraction rounds up into the integer part
        {-0.00001, 1, 3, 4, "-0"},     // the sign comes from the unrounded value
        {0.00005, 1, 3, 4, ".0001"},   // half up
        {0.00004, 1, 3, 4, "0"},
        {1.23456, 1, 3, 2, "1.23"},
        {0.5, 2, 3, 4, "0005"},
        {12, 2, 3, 4, "012"},
        {-1.25, 2, 3, 4, "-00125"},
        {1234.5, 2, 3, 4, "12345"},    // a longer integer part is kept whole
        {0, 3, 3, 4, "0000"},
        {0.5, 3, 3, 4, "5000"},
        {-12.5, 3, 3, 4, "-125000"},
        {0.0625, 4, 2, 3, "00063"},
        {1234.5, 5, 4, 0, "1235"},
        {-12, 5, 4, 0, "12"},          // whole numbers carry no sign
        {1234.4, 5, 4, 0, "1234"},
        {12.5, 1, 3, 0, "13."},
        {12.5, 9, 3, 4, "125000"},     // an unknown mode leaves both parts as they are
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNCNumber(c.mode, c.intDigits, c.decDigits, c.value), c.text)
            << c.value << " mode " << c.mode << " (" << c.intDigits << "," << c.decDigits << ")";
}

struct ParseCase {
    const char* text;
    int mode;
    double value;
};

TEST(ParseNCNumber, EveryMode) {
    const ParseCase cases[] = {
        {"X00125", 2, 1.25},
        {"X-00125", 2, -1.25},
        {"X+00125", 2, 1.25},
        {"X001", 2, 1.0},
        {"x00125", 2, 1.25},  // the address letter in either case
        {"X125000", 3, 12.5},
        {"X-125000", 3, -12.5},
        {"X0125000", 4, 12.5},
        {"X5000", 3, 0.5},
        {"XABC", 1, 0},
        {"X", 1, 0},
        {"X12.5", 1, 12.5},
        {"X-.25", 1, -0.25},
        {"X1E2", 1, 100},
        // A word written with a decimal point means what it says on every machine.
        {"X12.5", 3, 12.5},
        {"X12.5", 4, 12.5},
        {"X1.5", 2, 1.5},
        {"X1.2.3", 3, 0},
        {"X12A", 3, 0},
    };
    for (const ParseCase& c : cases) EXPECT_DOUBLE_EQ(ParseNCNumber(c.text, c.mode, 3, 4), c.value) << c.text;
}

TEST(ParseNCNumber, ReadsBackWhatFormatWrites) {
    const double values[] = {0, 1, -1, 0.0005, -0.0005, 12.5, 123.4567, -99.9999, 7.1, 0.25};
    for (int mode = 1; mode <= 4; ++mode)
        for (double v : values) {
            std::string word = "X" + FormatNCNumber(mode, 3, 4, v);
            EXPECT_NEAR(ParseNCNumber(word, mode, 3, 4), v, 1e-12) << word << " mode " << mode;
        }
}

TEST(EvaluateText, NumbersAndExpressions) {
    BoxRecorder rec;
    EXPECT_EQ(EvaluateText("2.5"), 2.5);
    EXPECT_EQ(EvaluateText("0.123456789"), 0.123456789);  // a plain number is not rounded
    EXPECT_EQ(EvaluateText("1/3"), 0.33333);              // an expression is
    EXPECT_EQ(EvaluateText("2(3+4)"), 14);
    EXPECT_EQ(EvaluateText("25.4%"), 1.0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(EvaluateText, FailureWarnsAndGivesZero) {
    BoxRecorder rec;
    EXPECT_EQ(EvaluateText("1,5"), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Integer/Double String Conversion Error\r\nS = [1,5]\r\nEr = 2");
    EXPECT_EQ(rec.boxes[0].type, platform::MsgDlgType::mtWarning);
    EXPECT_EQ(rec.boxes[0].caption, "Warning");
    EXPECT_EQ(rec.boxes[0].buttons, platform::mbOK);

    EXPECT_EQ(EvaluateText("pi"), 0);  // lower case is no expression here
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].text, "Integer/Double String Conversion Error\r\nS = [pi]\r\nEr = 1");
}

TEST(TryEvaluateText, TellsAFailureFromZero) {
    BoxRecorder rec;
    double v = -1;
    EXPECT_TRUE(TryEvaluateText("0", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(TryEvaluateText("3-3", v));
    EXPECT_EQ(v, 0);
    v = -1;
    EXPECT_FALSE(TryEvaluateText("5/0", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(rec.boxes.size(), 1u);
    EXPECT_FALSE(TryEvaluateText("abc", v, false));
    EXPECT_EQ(rec.boxes.size(), 1u);  // quiet
}

TEST(EvaluateEditFieldText, SuccessWritesFiveDecimals) {
    struct Case {
        const char* typed;
        const char* written;
        double value;
    } cases[] = {
        {"", "0.00000", 0},
        {"2(3+4)", "14.00000", 14},
        {"1/8", "0.12500", 0.125},
        {"1/3", "0.33333", 1.0 / 3},  // the value itself is not rounded
        {"2*pi", "6.28319", 6.283185307179586},  // the field's text is upper-cased first
        {"-0.000001", "0.00000", -0.000001},
    };
    for (const Case& c : cases) {
        TEditFieldEvaluation r = EvaluateEditFieldText(c.typed);
        EXPECT_EQ(r.Code, 0) << c.typed;
        EXPECT_EQ(r.Text, c.written) << c.typed;
        EXPECT_DOUBLE_EQ(r.Value, c.value) << c.typed;
        EXPECT_TRUE(r.Message.empty());
    }
}

TEST(EvaluateEditFieldText, FailureMarksThePlace) {
    BoxRecorder rec;
    TEditFieldEvaluation r = EvaluateEditFieldText("5/0");
    EXPECT_EQ(r.Code, 9);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.Text, "5/0");  // the field keeps what was typed
    EXPECT_EQ(r.Message, "Error in Expression      \r\rDivision by zero\r\r5/ >>0");
    ShowEditFieldError(r);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, r.Message);
    EXPECT_EQ(rec.boxes[0].type, platform::MsgDlgType::mtWarning);
    EXPECT_EQ(rec.boxes[0].caption, "Warning");
    EXPECT_EQ(rec.boxes[0].buttons, platform::mbOK | platform::mbHelp);
    EXPECT_EQ(rec.boxes[0].helpContext, 100);

    r = EvaluateEditFieldText("sinx(1)");
    EXPECT_EQ(r.Text, "sinx(1)");
    EXPECT_EQ(r.Message, "Error in Expression      \r\rIllegal function\r\rSIN >>X(1)");
    EXPECT_EQ(EvaluateEditFieldText("(2").Message, "Error in Expression      \r\rIllegal or missing parentheses\r\r(2 >>");
    EXPECT_EQ(EvaluateEditFieldText("1,5").Message, "Error in Expression      \r\rIllegal character\r\r1 >>,5");
}

TEST(ExpressionErrorMessage, EveryCode) {
    const char* messages[] = {"Illegal character",  "Incorrect syntax",    "Illegal or missing parentheses",
                              "Incorrect Double format", "Illegal function", "Result is undefined",
                              "Result is too large", "Result is complex", "Division by zero"};
    for (int code = 1; code <= 9; ++code) EXPECT_EQ(ExpressionErrorMessage(code), messages[code - 1]);
    EXPECT_EQ(ExpressionErrorMessage(12), "Illegal character");
}

TEST(Scalars, TolerancesAndHelpers) {
    EXPECT_FALSE(NearZero(5e-5));
    EXPECT_TRUE(NearZero(4.9e-5));
    EXPECT_TRUE(NearZero(-4.9e-5));
    EXPECT_TRUE(NearZeroLoose(0.001));
    EXPECT_FALSE(NearZeroLoose(0.0011));
    EXPECT_EQ(SignOf(-1e-300), -1);
    EXPECT_EQ(SignOf(0.0), 0);
    EXPECT_EQ(SignOf(2), 1);
    EXPECT_EQ(RaiseToPower(0.00001, 3), 0);
    EXPECT_EQ(RaiseToPower(7, 0.00001), 1);
    EXPECT_EQ(RaiseToPower(7, 1.00001), 7);
    EXPECT_NEAR(RaiseToPower(2, 10), 1024, 1e-9);
    EXPECT_EQ(MinReal(1, 2), 1);
    EXPECT_EQ(MaxReal(1, 2), 2);
    EXPECT_EQ(MinInteger(-1, 2), -1);
    EXPECT_EQ(MaxInteger(-1, 2), 2);
}

TEST(Scalars, Texts) {
    std::string s;
    FormatReal(false, s, 3);
    EXPECT_EQ(s, "3.00000");
    FormatReal(true, s, 3);
    EXPECT_EQ(s, "3.");
    FormatReal(true, s, 2.5);
    EXPECT_EQ(s, "2.5");
    FormatReal(false, s, -0.000004);
    EXPECT_EQ(s, "0.00000");
    FormatReal(true, s, 1e20);  // large values keep their digits: no exponent form to strip
    EXPECT_EQ(s, "100000000000000000000.");
    IntegerToText(-42, s);
    EXPECT_EQ(s, "-42");

    platform::SetNowForTesting(platform::EncodeDate(2026, 3, 4) + platform::EncodeTime(13, 5, 9, 0));
    DateTimeStamp(s);
    platform::SetNowForTesting(0);
    EXPECT_EQ(s, "13:05:09  03/04/2026");

    s = "g1 x\tAbz";
    UpperCaseInPlace(s);
    EXPECT_EQ(s, "G1 X\tABZ");
    StripBlanks(s);
    EXPECT_EQ(s, "G1XABZ");

    double a = 1, b = 2;
    SwapReals(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int16_t i = -3, j = 4;
    SwapSmallInts(i, j);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(j, -3);
}

}  // namespace
}  // namespace nv
