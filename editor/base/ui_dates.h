#pragma once
// Date and time arithmetic of the control family. A date is a day number:
// day 0 is 1 January 1600, valid years 1600..3999, -1 no (or an invalid)
// date. A time is whole seconds since midnight, 0..86399, -1 no time. An
// epoch anchors two-digit years; epoch 0 leaves them as they are (invalid).
#include <cstdint>

namespace nv {

constexpr int32_t kBadDate = -1;
constexpr int32_t kBadTime = -1;
constexpr int kMinDateYear = 1600;
constexpr int kMaxDateYear = 3999;

bool IsLeapYearNumber(int year);
int ResolveTwoDigitYear(int year, int epoch);
// 0 for a year outside 1600..3999 or a month outside 1..12.
int DaysInMonthOf(int month, int year, int epoch);
bool IsValidDate(int day, int month, int year, int epoch);
int32_t DayNumberFromDMY(int day, int month, int year, int epoch);
// 0, 0, 0 for -1 and for any number outside the valid range.
void DMYFromDayNumber(int32_t dayNumber, int& day, int& month, int& year);
int32_t TodayDayNumber();
int32_t AddMonthsYears(int32_t dayNumber, int months, int years);
// 0 Sunday .. 6 Saturday; 7 for no date.
int WeekdayOfDayNumber(int32_t dayNumber);
int WeekdayOfDMY(int day, int month, int year, int epoch);

void SecondsToHMS(int32_t seconds, uint8_t& hours, uint8_t& minutes, uint8_t& secs);
int32_t HMSToSeconds(uint8_t hours, uint8_t minutes, uint8_t seconds);
bool IsValidTime(int hours, int minutes, int seconds);
int32_t NowSeconds();
int32_t AddHMS(int32_t time, uint8_t hours, uint8_t minutes, uint8_t seconds);
int32_t SubtractHMS(int32_t time, uint8_t hours, uint8_t minutes, uint8_t seconds);
int CurrentCentury();

// The year and month of the date when the date routines were first used.
int DefaultYear();
int DefaultMonth();

}  // namespace nv
