#pragma once
// Date-time values as days since 1899-12-30 with the time of day as fraction,
// as the class library keeps them.
#include <cstdint>
#include <string>

namespace nv::platform {

using TDateTime = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Years 1..9999; false for an invalid date.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError "Invalid argument to date encode"
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime dt);
// The current local date and time; tests may fix the clock.
TDateTime Now();
void SetNowForTesting(TDateTime dt);  // 0 restores the real clock
TDateTime Date();
TDateTime Time();

// Class library format codes: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm ampm a/p / : "literal" 'literal'; 'c' is short date +
// long time. "m" after "h" is minutes.
std::string FormatDateTime(const std::string& format, TDateTime dt);

}  // namespace nv::platform
