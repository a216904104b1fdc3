#include "platform/base/datetime.h"

#include <gtest/gtest.h>

#include "platform/base/strings.h"
#include "support/test_support.h"

using namespace nv::platform;

TEST(DateTime, DayNumbersMatchPythonOverFourCenturies) {
    // python3 prints the ordinal of every 37th day from 1600 to 3999 as
    // "y m d days-since-1899-12-30".
    std::string out;
    const char* script =
        "import datetime\n"
        "d=datetime.date(1600,1,1); e=datetime.date(3999,12,31); base=datetime.date(1899,12,30)\n"
        "while d<=e:\n"
        "  print(d.year,d.month,d.day,(d-base).days,d.isoweekday()%7+1)\n"
        "  d+=datetime.timedelta(days=37)\n";
    ASSERT_EQ(nv::test::RunPython(script, {}, out), 0);
    int lines = 0;
    for (const std::string& line : SplitString(out, '\n')) {
        if (line.empty()) continue;
        int y, m, d, days, dow;
        ASSERT_EQ(sscanf(line.c_str(), "%d %d %d %d %d", &y, &m, &d, &days, &dow), 5);
        ASSERT_EQ(EncodeDate(y, m, d), days) << line;
        int yy, mm, dd;
        DecodeDate(days, yy, mm, dd);
        ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d) << line;
        ASSERT_EQ(DayOfWeek(days), dow) << line;
        ++lines;
    }
    EXPECT_GT(lines, 23000);
}

TEST(DateTime, InvalidDatesAndFormatting) {
    TDateTime t;
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, t));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, t));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
    TDateTime dt = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 0);
    EXPECT_EQ(FormatDateTime("mm/dd/yyyy,hh:nn:ss", dt), "03/07/2024,14:05:09");
    EXPECT_EQ(FormatDateTime("hh:mm:ss  mm/dd/yyyy", dt), "14:05:09  03/07/2024");
    EXPECT_EQ(FormatDateTime("h:nn ampm dddd", dt), "2:05 PM Thursday");
}
