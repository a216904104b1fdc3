#include "platform/base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/base/exception.h"
#include "support/test_support.h"

using namespace nv::platform;

TEST(NumberFormat, RoundHalfEven) {
    struct { double in; int64_t out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}};
    for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Beyond the 64-bit range the integer conversions hold at its ends (a
// plain conversion would be undefined); NaN gives 0.
TEST(NumberFormat, TruncAndRoundHoldAtTheIntegerLimits) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct { double in; int64_t out; } cases[] = {
        {1e300, INT64_MAX}, {-1e300, INT64_MIN}, {inf, INT64_MAX}, {-inf, INT64_MIN}, {nan, 0},
        {9.3e18, INT64_MAX}, {-9.3e18, INT64_MIN}, {-9223372036854775808.0, INT64_MIN}, {-2.9, -2}, {2.9, 2}};
    for (auto c : cases) {
        EXPECT_EQ(Trunc(c.in), c.out) << c.in;
        if (std::fabs(c.in) > 3) { EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in; }
    }
}

TEST(NumberFormat, FloatToStrF) {
    struct { double v; FloatFormat f; int p, d; const char* out; } cases[] = {
        {2.5, FloatFormat::ffFixed, 15, 5, "2.50000"},
        {-0.125, FloatFormat::ffFixed, 15, 2, "-0.13"},   // half up on the decimal expansion
        {0.125, FloatFormat::ffFixed, 15, 2, "0.13"},
        {-0.001, FloatFormat::ffFixed, 15, 2, "0.00"},
        {1234567.891, FloatFormat::ffNumber, 15, 2, "1,234,567.89"},
        {1e20, FloatFormat::ffFixed, 15, 2, "1E20"},
        {1234.5, FloatFormat::ffExponent, 4, 2, "1.235E+03"},
        {0.00012, FloatFormat::ffExponent, 3, 0, "1.20E-4"},
        {0.1, FloatFormat::ffGeneral, 15, 0, "0.1"},
        {1.0 / 3, FloatFormat::ffGeneral, 15, 0, "0.333333333333333"},
        {100, FloatFormat::ffGeneral, 15, 0, "100"},
        {0.0001, FloatFormat::ffGeneral, 15, 0, "0.0001"},
        {0.00001, FloatFormat::ffGeneral, 15, 0, "1E-5"},
        {-1.5e-7, FloatFormat::ffGeneral, 15, 0, "-1.5E-7"},
        {0, FloatFormat::ffGeneral, 15, 0, "0"},
        {2.99996, FloatFormat::ffFixed, 15, 4, "3.0000"},
    };
    for (auto c : cases) EXPECT_EQ(FloatToStrF(c.v, c.f, c.p, c.d, '.'), c.out) << c.v;
    EXPECT_EQ(FloatToStrF(2.5, FloatFormat::ffFixed, 15, 1, ','), "2,5");
}

// Fixed point as the binary value rounds, for every finite double however
// large: the texts a file keeps are never cut short.
TEST(NumberFormat, ExactFixedWritesEveryFiniteValue) {
    const struct {
        double v;
        int decimals;
        std::string want;
    } cases[] = {
        {1.5, 5, "1.50000"},
        {0.125, 2, "0.12"},  // the binary value is exact: the tie goes to even
        {-2.25, 1, "-2.2"},
        {1e58, 5, "9999999999999999438119489974413630815797154428513196965888.00000"},
        {-1.7976931348623157e308, 60, ""},  // only its length is checked
        {std::nan(""), 5, "NAN"},
        {-HUGE_VAL, 5, "-INF"},
    };
    for (const auto& c : cases) {
        const std::string s = ExactFixed(c.v, c.decimals);
        if (c.want.empty()) {
            EXPECT_EQ(s.size(), 1 + 309 + 1 + 60u);
            EXPECT_EQ(s.substr(0, 6), "-17976");
        } else {
            EXPECT_EQ(s, c.want);
        }
    }
}

// Precision and digits at the ends of their type are held to what a double
// can show: no overflow in the digit arithmetic, no text of billions of zeros,
// an exponent never wider than four digits.
TEST(NumberFormat, FloatToStrFExtremeDigitsAndPrecision) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const double big = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
    struct { double v; FloatFormat f; int p, d; const char* out; } cases[] = {
        {1.5, FloatFormat::ffFixed, kMax, kMax, "1.500000000000000000"},
        {1.5, FloatFormat::ffFixed, kMin, kMin, "2"},
        {-1.5, FloatFormat::ffNumber, 15, kMax, "-1.500000000000000000"},
        {1e15, FloatFormat::ffNumber, kMax, kMax, "1,000,000,000,000,000.000000000000000000"},
        {big, FloatFormat::ffFixed, 15, kMax, "1.79769313486232E308"},
        {tiny, FloatFormat::ffFixed, 15, kMax, "0.000000000000000000"},
        {big, FloatFormat::ffGeneral, kMax, kMax, "1.79769313486231571E0308"},
        {big, FloatFormat::ffGeneral, 15, kMin, "1.79769313486232E308"},
        {tiny, FloatFormat::ffGeneral, kMin, kMax, "5E-0324"},
        {1e20, FloatFormat::ffGeneral, 15, 5, "1E0020"},
        {-big, FloatFormat::ffExponent, kMax, kMax, "-1.79769313486231571E+0308"},
        {tiny, FloatFormat::ffExponent, kMin, kMin, "5E-324"},
        {0, FloatFormat::ffExponent, kMax, kMax, "0.00000000000000000E+0000"},
    };
    for (auto c : cases)
        EXPECT_EQ(FloatToStrF(c.v, c.f, c.p, c.d, '.'), c.out) << c.v << " " << int(c.f) << " " << c.p << " " << c.d;
}

TEST(NumberFormat, FormatFloat) {
    struct { const char* fmt; double v; const char* out; } cases[] = {
        {"0.00000", 14, "14.00000"}, {"0.###", 2.5, "2.5"}, {"#.##", 0.5, ".5"}, {"000", 7, "007"},
        {"#,##0.00", 1234.5, "1,234.50"}, {"0.00;(0.00)", -2, "(2.00)"}, {"0.0;-0.0;zero", 0, "zero"},
        {"0.00E+00", 1234.5, "1.23E+03"}, {"\"X\"0.0", 1.25, "X1.3"}, {"0", -0.4, "0"},
    };
    for (auto c : cases) EXPECT_EQ(FormatFloat(c.fmt, c.v, '.'), c.out) << c.fmt;
}

TEST(NumberFormat, TextToNumbers) {
    EXPECT_DOUBLE_EQ(StrToFloat(" 1.5e3 ", '.'), 1500);
    EXPECT_THROW(StrToFloat("1,5", '.'), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5", ','), 1.5);
    EXPECT_EQ(StrToInt("0x1F"), 31);
    EXPECT_EQ(StrToInt("$ff"), 255);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StrToIntDef("2147483648", -1), -1);
    try {
        StrToInt("12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    struct { const char* s; int code; double v; } vals[] = {
        {"1,5", 2, 0}, {"1E", 3, 0}, {"1..2", 3, 0}, {"  -1.5", 0, -1.5}, {".5", 0, 0.5}, {"1.", 0, 1},
        {"", 1, 0}, {"1.5 ", 4, 0}, {"2e-3", 0, 0.002}, {"+", 2, 0}};
    for (auto c : vals) {
        double v = -1;
        int code = -1;
        Val(c.s, v, code);
        EXPECT_EQ(code, c.code) << c.s;
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.s;
        }
    }
    // The same grammar with blanks around and a chosen separator.
    struct { const char* s; char sep; bool ok; double v; } floats[] = {
        {"", '.', false, 0},      {"+", '.', false, 0},      {".", '.', false, 0},     {"1.", '.', true, 1},
        {" .5\t", '.', true, 0.5}, {"1e", '.', false, 0},     {"1e+", '.', false, 0},   {"1e+2", '.', true, 100},
        {"1.5.", '.', false, 0},  {"1 2", '.', false, 0},    {"-,5e-1", ',', true, -0.05}, {"1.5", ',', false, 0},
        {"e5", '.', false, 0},    {"1e999", '.', false, 0}};
    for (auto c : floats) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.s, v, c.sep), c.ok) << c.s;
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.v) << c.s;
        else EXPECT_EQ(v, -1) << c.s;
    }
}

// Qt sets LC_NUMERIC from the environment; on a German desktop the C
// library's decimal mark is a comma, and program data must not notice.
TEST(NumberFormat, CommaLocaleLeavesNumbersAlone) {
    nv::test::CommaLocale comma;
    ASSERT_TRUE(comma.Ok()) << "localedef could not build " << nv::test::CommaLocale::Name;
    EXPECT_DOUBLE_EQ(StrToFloat("0.5", '.'), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-1.25e-2", '.'), -0.0125);
    EXPECT_DOUBLE_EQ(StrToFloatDef("0.00001", 7, '.'), 0.00001);
    double v = 0;
    int code = -1;
    Val("0.25", v, code);
    EXPECT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_EQ(FloatToStrF(0.5, FloatFormat::ffFixed, 15, 5, '.'), "0.50000");
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::ffExponent, 4, 2, '.'), "1.235E+03");
    EXPECT_EQ(FloatToStrF(1.0 / 3, FloatFormat::ffGeneral, 15, 0, '.'), "0.333333333333333");
    EXPECT_EQ(FormatFloat("0.000", 2.0625, '.'), "2.063");
}

TEST(NumberFormat, HexValAtTheIntegerLimits) {
    struct { const char* in; int out; } cases[] = {
        {"-$80000000", -2147483647 - 1}, {"$80000000", -2147483647 - 1}, {"-$1", -1},
        {"$FFFFFFFF", -1}, {"-$FFFFFFFF", 1}, {"$7FFFFFFF", 2147483647}};
    for (auto c : cases) {
        int v = 0, code = -1;
        Val(c.in, v, code);
        EXPECT_EQ(code, 0) << c.in;
        EXPECT_EQ(v, c.out) << c.in;
    }
}
