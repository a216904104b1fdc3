#include "editor/base/ui_dates.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/datetime.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(UiDates, LeapYearsAndTwoDigitYears) {
    const std::pair<int, bool> leap[] = {{2000, true}, {1900, false}, {2100, false}, {2400, true},
                                         {4000, false}, {1600, true}, {2024, true},  {2023, false}};
    for (auto [y, is] : leap) EXPECT_EQ(IsLeapYearNumber(y), is) << y;
    const std::tuple<int, int, int> years[] = {{5, 1950, 2005}, {60, 1950, 1960}, {49, 2000, 2049}, {0, 2000, 2000},
                                               {99, 1950, 1999}, {49, 1950, 2049}, {5, 0, 5},       {100, 1950, 100},
                                               {1999, 2000, 1999}};
    for (auto [y, epoch, resolved] : years) EXPECT_EQ(ResolveTwoDigitYear(y, epoch), resolved) << y << "/" << epoch;
}

TEST(UiDates, DayNumbersOfValidAndInvalidDates) {
    struct Case {
        int d, m, y, epoch;
        int32_t n;
    } cases[] = {
        {1, 1, 1600, 0, 0},       {31, 1, 1600, 0, 30},   {1, 2, 1600, 0, 31},    {29, 2, 1600, 0, 59},
        {1, 3, 1600, 0, 60},      {1, 1, 1601, 0, 366},   {29, 2, 1900, 0, -1},   {29, 2, 2000, 0, 146156},
        {31, 12, 3999, 0, 876581}, {1, 1, 4000, 0, -1},   {31, 12, 1599, 0, -1},  {0, 1, 2000, 0, -1},
        {32, 1, 2000, 0, -1},     {31, 4, 2000, 0, -1},   {1, 0, 2000, 0, -1},    {1, 13, 2000, 0, -1},
        {1, 1, 26, 0, -1},        {1, 1, 26, 2000, 155594}, {1, 1, 26, 2050, 192118},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumberFromDMY(c.d, c.m, c.y, c.epoch), c.n) << c.d << "." << c.m << "." << c.y;
        EXPECT_EQ(IsValidDate(c.d, c.m, c.y, c.epoch), c.n >= 0);
    }
    EXPECT_EQ(DaysInMonthOf(2, 1900, 0), 28);
    EXPECT_EQ(DaysInMonthOf(2, 2400, 0), 29);
    EXPECT_EQ(DaysInMonthOf(13, 2000, 0), 0);
    EXPECT_EQ(DaysInMonthOf(1, 4000, 0), 0);
    EXPECT_EQ(WeekdayOfDayNumber(0), 6);  // 1 January 1600 was a Saturday
    EXPECT_EQ(WeekdayOfDayNumber(-1), 7);
    EXPECT_EQ(WeekdayOfDMY(26, 12, 2026, 0), 6);
    int d = 9, m = 9, y = 9;
    for (int32_t bad : {-1, -5, 876582}) {
        DMYFromDayNumber(bad, d, m, y);
        EXPECT_EQ(d + m + y, 0) << bad;
    }
}

TEST(UiDates, AddMonthsYearsKeepsTheDayWithinTheMonth) {
    struct Case {
        int d, m, y, months, years;
        int rd, rm, ry;  // 0 for no date
    } cases[] = {
        {31, 1, 2023, 1, 0, 28, 2, 2023},  {31, 1, 2024, 1, 0, 29, 2, 2024},  {31, 3, 2023, -1, 0, 28, 2, 2023},
        {31, 3, 2024, -1, 0, 29, 2, 2024}, {29, 2, 2024, 0, 1, 28, 2, 2025},  {15, 11, 2024, 3, 0, 15, 2, 2025},
        {15, 2, 2024, -14, 0, 15, 12, 2022}, {30, 1, 2024, 25, 0, 28, 2, 2026}, {31, 12, 3999, 1, 0, 0, 0, 0},
        {1, 1, 1600, -1, 0, 0, 0, 0},      {31, 5, 2000, 0, -400, 31, 5, 1600}, {31, 8, 2000, 1, 0, 30, 9, 2000},
    };
    for (const Case& c : cases) {
        int d = 0, m = 0, y = 0;
        DMYFromDayNumber(AddMonthsYears(DayNumberFromDMY(c.d, c.m, c.y, 0), c.months, c.years), d, m, y);
        EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(c.rd, c.rm, c.ry)) << c.d << "." << c.m << "." << c.y;
    }
    EXPECT_EQ(AddMonthsYears(-1, 1, 0), -1);
}

TEST(UiDates, TimesOfDay) {
    EXPECT_EQ(SubtractHMS(10, 0, 0, 20), 86390);
    EXPECT_EQ(SubtractHMS(3600, 25, 0, 0), 0);  // hours count modulo 24
    EXPECT_EQ(AddHMS(86399, 0, 0, 2), 1);
    EXPECT_EQ(HMSToSeconds(23, 59, 59), 86399);
    EXPECT_EQ(HMSToSeconds(24, 0, 0), 0);
    EXPECT_EQ(HMSToSeconds(0, 255, 255), (255 * 60 + 255) % 86400);
    uint8_t h = 9, m = 9, s = 9;
    SecondsToHMS(-1, h, m, s);
    EXPECT_EQ(h + m + s, 0);
    SecondsToHMS(45296, h, m, s);
    EXPECT_EQ(std::make_tuple(h, m, s), std::make_tuple(uint8_t(12), uint8_t(34), uint8_t(56)));
    EXPECT_TRUE(IsValidTime(23, 59, 59));
    EXPECT_FALSE(IsValidTime(24, 0, 0));
    EXPECT_FALSE(IsValidTime(0, 60, 0));
    EXPECT_FALSE(IsValidTime(0, 0, -1));
}

TEST(UiDates, TodayAndNowFollowTheClock) {
    platform::SetNowForTesting(platform::EncodeDate(2026, 12, 26) + (13 * 3600 + 5 * 60 + 7.9) / 86400.0);
    EXPECT_EQ(TodayDayNumber(), DayNumberFromDMY(26, 12, 2026, 0));
    EXPECT_EQ(NowSeconds(), 13 * 3600 + 5 * 60 + 7);
    EXPECT_EQ(CurrentCentury(), 2000);
    platform::SetNowForTesting(platform::EncodeDate(1999, 1, 1));
    EXPECT_EQ(CurrentCentury(), 1900);
    platform::SetNowForTesting(0);
    EXPECT_GE(DefaultYear(), 2000);
    EXPECT_GE(DefaultMonth(), 1);
}

// Every day of the range against Python's datetime: the day number, the
// weekday, the way back to day, month and year, and a month and a year on.
TEST(UiDates, EveryDayOfTheRangeAgreesWithPython) {
    test::TempDir dir;
    std::string bytes;
    int count = 0;
    for (int y = 1600; y <= 3999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= DaysInMonthOf(m, y, 0); ++d) {
                int32_t rec[9];
                rec[0] = y;
                rec[1] = m;
                rec[2] = d;
                rec[3] = DayNumberFromDMY(d, m, y, 0);
                rec[4] = WeekdayOfDayNumber(rec[3]);
                int dd = 0, mm = 0, yy = 0;
                DMYFromDayNumber(rec[3], dd, mm, yy);
                rec[5] = yy * 10000 + mm * 100 + dd;
                rec[6] = AddMonthsYears(rec[3], 1, 0);
                rec[7] = AddMonthsYears(rec[3], -1, 0);
                rec[8] = AddMonthsYears(rec[3], 0, 1);
                bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
                ++count;
            }
    test::WriteFile(dir.File("days.bin"), bytes);
    const char* script = R"(
import struct, sys, datetime, calendar
b = open(sys.argv[1], 'rb').read()
base = datetime.date(1600, 1, 1)
last = datetime.date(3999, 12, 31)
def shifted(day, months):
    m0 = day.month - 1 + months
    y, m = day.year + m0 // 12, m0 % 12 + 1
    if y < 1600 or y > 3999:
        return -1
    return (datetime.date(y, m, min(day.day, calendar.monthrange(y, m)[1])) - base).days
expect = base
n = 0
for rec in struct.iter_unpack('<9i', b):
    y, m, d, num, wd, back, plus1, minus1, year1 = rec
    assert (y, m, d) == (expect.year, expect.month, expect.day), ('order', rec)
    assert num == (expect - base).days, ('number', rec)
    assert wd == expect.isoweekday() % 7, ('weekday', rec)
    assert back == y * 10000 + m * 100 + d, ('back', rec)
    assert plus1 == shifted(expect, 1), ('plus a month', rec)
    assert minus1 == shifted(expect, -1), ('minus a month', rec)
    assert year1 == shifted(expect, 12), ('plus a year', rec)
    n += 1
    expect = expect + datetime.timedelta(days=1) if expect < last else None
assert expect is None, 'range ends at 3999-12-31'
print(n)
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {dir.File("days.bin")}, out), 0) << out;
    EXPECT_EQ(std::stoi(out), count);
    EXPECT_EQ(count, 876582);
}

}  // namespace
}  // namespace nv
