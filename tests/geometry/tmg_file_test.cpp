#include "geometry/tmg_file.h"

#include <gtest/gtest.h>

#include <limits>

namespace nv {
namespace {

TEST(TmgFile, LinesAsWritten) {
    struct Case {
        TTmgRecord r;
        const char* line;
    } cases[] = {
        {TTmgRecord::Point(7, 3, 1, 2), "1 7 3 0 1.000000 2.000000 0.0 0.0 0.0 0.0 0.0"},
        {TTmgRecord::Line(12, 1, 0, 0, 3, 4), "2 12 1 0 0.000000 0.000000 0.0 3.000000 4.000000 0.0 0.0"},
        {TTmgRecord::Arc(7, 1, 1, 1, 0.5, 0, 90), "3 7 1 0 1.000000 1.000000 0.500000 0.0 0.0 0.000000 90.000000"},
        {TTmgRecord::Arc(7, 0, 1, 1, 2, 0, 360), "3 7 0 0 1.000000 1.000000 2.000000 0.0 0.0 0.000000 360.000000"},
        {TTmgRecord::Line(1, 0, 12.5, -0.03125, -1e-9, 1234567.25),
         "2 1 0 0 12.500000 -0.031250 0.0 0.000000 1234567.250000 0.0 0.0"},
    };
    for (const Case& k : cases) EXPECT_EQ(TmgLine(k.r), k.line);
    EXPECT_EQ(TmgText({}), "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
}

TEST(TmgFile, ReadingRules) {
    // Only the end line: nothing.
    EXPECT_TRUE(ReadTmg("-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n").empty());
    // Any blanks or line breaks between the numbers; unknown types consumed;
    // the rest of a record's line skipped; nothing after the end line read.
    const auto r = ReadTmg(
        "3 7 0 0 0.000000 0.000000 1.000000 0.0 0.0 0.000000 360.000000 extra words\r\n"
        "4 1 0 0 9 9 9 9 9 9 9\n"
        "2   12\t1 0\n0 0 0.0 3 4\r 0.0 0.0\r"
        "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n"
        "1 1 1 0 5 5 0 0 0 0 0\r\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Type, 3);
    EXPECT_EQ(r[0].R[2], 1.0);
    EXPECT_EQ(r[0].R[6], 360.0);
    EXPECT_EQ(r[1].Type, 2);
    EXPECT_EQ(r[1].Colour, 12);
    EXPECT_EQ(r[1].R[3], 3.0);
    EXPECT_EQ(r[1].R[4], 4.0);
    // Without the end line the file is read to its end.
    EXPECT_EQ(ReadTmg("1 7 3 0 1 2 0 0 0 0 0").size(), 1u);
    // A field that is no number stops the load with an error.
    EXPECT_THROW(ReadTmg("1 7 3 0 1 2 0 0 0 0 0\r\n2 1 0 0 x 0 0 0 0 0 0\r\n"), EGeometryError);
    EXPECT_THROW(ReadTmg("2 1 0 0 1 2 3"), EGeometryError);  // cut short
    EXPECT_THROW(ReadTmg("2 1 0 0 nan 0 0 0 0 0 0"), EGeometryError);
}

// Values of any size are written in full and read back as they were; a
// value that is no number is refused rather than written as bytes no reader
// takes.
TEST(TmgFile, HugeValuesRoundTripAndNonNumbersAreRefused) {
    for (double v : {1e57, -1e57, 1.7976931348623157e308, -4.9e-324, 123456789012345678901234567890.0}) {
        const TTmgRecord line = TTmgRecord::Line(1, 0, v, 0, 0, v);
        const std::vector<TTmgRecord> back = ReadTmg(TmgText({line}));
        ASSERT_EQ(back.size(), 1u) << v;
        EXPECT_EQ(back[0].R[0], v == -4.9e-324 ? 0.0 : v);
        EXPECT_EQ(back[0].R[4], v == -4.9e-324 ? 0.0 : v);
    }
    for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(TmgText({TTmgRecord::Point(1, 0, v, 0)}), EGeometryError);
}

}  // namespace
}  // namespace nv
