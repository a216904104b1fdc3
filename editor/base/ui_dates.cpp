#include "editor/base/ui_dates.h"

#include "platform/base/datetime.h"

namespace nv {

namespace {

constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kDaysPer4Years = 1461;
constexpr int32_t kDaysPer5Months = 153;

int32_t LastDayNumber() {
    static const int32_t last = DayNumberFromDMY(31, 12, kMaxDateYear, 0);
    return last;
}

struct YearMonth {
    int year, month;
};

const YearMonth& StartYearMonth() {
    static const YearMonth ym = [] {
        int y = 0, m = 0, d = 0;
        platform::DecodeDate(platform::Date(), y, m, d);
        return YearMonth{y, m};
    }();
    return ym;
}

}  // namespace

bool IsLeapYearNumber(int year) {
    return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

int ResolveTwoDigitYear(int year, int epoch) {
    if (year < 0 || year > 99) return year;
    int resolved = (epoch / 100) * 100 + year;
    if (year < epoch % 100) resolved += 100;
    return resolved;
}

int DaysInMonthOf(int month, int year, int epoch) {
    year = ResolveTwoDigitYear(year, epoch);
    if (year < kMinDateYear || year > kMaxDateYear || month < 1 || month > 12) return 0;
    switch (month) {
        case 2: return IsLeapYearNumber(year) ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

bool IsValidDate(int day, int month, int year, int epoch) {
    return day >= 1 && day <= DaysInMonthOf(month, year, epoch);
}

int32_t DayNumberFromDMY(int day, int month, int year, int epoch) {
    year = ResolveTwoDigitYear(year, epoch);
    if (!IsValidDate(day, month, year, 0)) return kBadDate;
    if (year == kMinDateYear && month == 1) return day - 1;
    if (year == kMinDateYear && month == 2) return day + 30;
    int32_t y = year - kMinDateYear;
    int32_t m = month;
    if (m <= 2) {
        --y;
        m += 12;
    }
    return (y / 100) * kDaysPer400Years / 4 + (y % 100) * kDaysPer4Years / 4 + (kDaysPer5Months * m - 457) / 5 +
           day + 59;
}

void DMYFromDayNumber(int32_t dayNumber, int& day, int& month, int& year) {
    day = month = year = 0;
    if (dayNumber < 0 || dayNumber > LastDayNumber()) return;
    if (dayNumber <= 59) {  // January and February 1600
        year = kMinDateYear;
        if (dayNumber <= 30) {
            month = 1;
            day = dayNumber + 1;
        } else {
            month = 2;
            day = dayNumber - 30;
        }
        return;
    }
    // Counting from 1 March 1600 (day 60), with the constants of the forward step.
    int32_t j = 4 * (dayNumber - 59) - 1;
    const int32_t centuries = j / kDaysPer400Years;
    j = (j - kDaysPer400Years * centuries) / 4;
    j = 4 * j + 3;
    const int32_t years = j / kDaysPer4Years;
    j = (j - kDaysPer4Years * years + 4) / 4;
    j = 5 * j - 3;
    int32_t m = j / kDaysPer5Months;
    day = (j - kDaysPer5Months * m + 5) / 5;
    int32_t y = 100 * centuries + years;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    month = m;
    year = y + kMinDateYear;
}

int32_t TodayDayNumber() {
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(platform::Date(), y, m, d);
    return DayNumberFromDMY(d, m, y, 0);
}

int32_t AddMonthsYears(int32_t dayNumber, int months, int years) {
    int day = 0, month = 0, year = 0;
    DMYFromDayNumber(dayNumber, day, month, year);
    if (year == 0) return kBadDate;
    int excess = 0;
    if (day > 28) {
        excess = day - 28;
        day = 28;
    }
    year += years + months / 12;
    month += months % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    int32_t n = DayNumberFromDMY(day, month, year, 0);
    if (n == kBadDate) return kBadDate;
    const int room = DaysInMonthOf(month, year, 0) - day;
    return n + (excess < room ? excess : room);
}

int WeekdayOfDayNumber(int32_t dayNumber) {
    if (dayNumber < 0) return 7;
    return (dayNumber + 6) % 7;
}

int WeekdayOfDMY(int day, int month, int year, int epoch) {
    return WeekdayOfDayNumber(DayNumberFromDMY(day, month, year, epoch));
}

void SecondsToHMS(int32_t seconds, uint8_t& hours, uint8_t& minutes, uint8_t& secs) {
    if (seconds < 0) {
        hours = minutes = secs = 0;
        return;
    }
    hours = static_cast<uint8_t>(seconds / 3600);
    const int32_t rest = seconds % 3600;
    minutes = static_cast<uint8_t>(rest / 60);
    secs = static_cast<uint8_t>(rest % 60);
}

int32_t HMSToSeconds(uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return ((hours % 24) * 3600 + minutes * 60 + seconds) % 86400;
}

bool IsValidTime(int hours, int minutes, int seconds) {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

int32_t NowSeconds() {
    int h = 0, m = 0, s = 0, ms = 0;
    platform::DecodeTime(platform::Now(), h, m, s, ms);
    return h * 3600 + m * 60 + s;
}

int32_t AddHMS(int32_t time, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    return (time + HMSToSeconds(hours, minutes, seconds)) % 86400;
}

int32_t SubtractHMS(int32_t time, uint8_t hours, uint8_t minutes, uint8_t seconds) {
    int32_t t = time - HMSToSeconds(hours, minutes, seconds);
    if (t < 0) t += 86400;
    return t;
}

int CurrentCentury() {
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(platform::Date(), y, m, d);
    return y / 100 * 100;
}

int DefaultYear() { return StartYearMonth().year; }
int DefaultMonth() { return StartYearMonth().month; }

}  // namespace nv
