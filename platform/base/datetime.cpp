#include "platform/base/datetime.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

#include "platform/base/exception.h"
#include "platform/base/locale.h"
#include "platform/base/strings.h"

namespace nv::platform {

namespace {
TDateTime g_fixedNow = 0;

// Days from 0001-01-01 (day 1) for a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const int64_t kEpochOffset = 25569;  // 1970-01-01 as a TDateTime

const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kLongMonths[] = {"January", "February", "March", "April", "May", "June",
                             "July", "August", "September", "October", "November", "December"};
const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
    result = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / 86400000.0;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r)) throw EConvertError("Invalid argument to time encode");
    return r;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    CivilFromDays(static_cast<int64_t>(std::floor(dt)) - kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    double f = std::fabs(dt - std::trunc(dt));
    int64_t ms = static_cast<int64_t>(std::llround(f * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime dt) {
    int64_t days = static_cast<int64_t>(std::floor(dt));
    // 1899-12-30 was a Saturday (7).
    int64_t w = ((days + 6) % 7 + 7) % 7;  // 0 = Sunday
    return static_cast<int>(w) + 1;
}

TDateTime Now() {
    if (g_fixedNow != 0) return g_fixedNow;
    timeval tv;
    gettimeofday(&tv, nullptr);
    time_t t = tv.tv_sec;
    tm lt;
    localtime_r(&t, &lt);
    TDateTime d = EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    TDateTime tm_;
    TryEncodeTime(lt.tm_hour, lt.tm_min, lt.tm_sec > 59 ? 59 : lt.tm_sec, static_cast<int>(tv.tv_usec / 1000), tm_);
    return d + tm_;
}

void SetNowForTesting(TDateTime dt) { g_fixedNow = dt; }
TDateTime Date() { return std::floor(Now()); }
TDateTime Time() { double n = Now(); return n - std::floor(n); }

std::string FormatDateTime(const std::string& format, TDateTime dt) {
    const FormatSettings& fs = DefaultFormatSettings();
    int y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    std::string out;
    bool ampm = false;
    {
        std::string up = UpperCase(format);
        ampm = up.find("AMPM") != std::string::npos || up.find("AM/PM") != std::string::npos ||
               up.find("A/P") != std::string::npos;
    }
    auto two = [](int v) { return StringPrintf("%02d", v); };
    bool lastWasHour = false;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        char uc = UpCase(c);
        auto run = [&](char ch) {
            size_t n = 0;
            while (i + n < format.size() && UpCase(format[i + n]) == ch) ++n;
            return n;
        };
        if (c == '"' || c == '\'') {
            size_t j = format.find(c, i + 1);
            if (j == std::string::npos) j = format.size();
            out += format.substr(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (uc == 'C') {
            out += FormatDateTime(fs.ShortDateFormat, dt);
            if (dt - std::floor(dt) != 0) out += " " + FormatDateTime(fs.LongTimeFormat, dt);
            ++i;
            continue;
        }
        if (uc == 'Y') {
            size_t n = run('Y');
            out += n <= 2 ? two(y % 100) : StringPrintf("%04d", y);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (uc == 'M') {
            size_t n = run('M');
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(mi) : two(mi);
            } else if (n == 1) out += std::to_string(mo);
            else if (n == 2) out += two(mo);
            else if (n == 3) out += kShortMonths[mo - 1];
            else out += kLongMonths[mo - 1];
            i += n;
            lastWasHour = false;
            continue;
        }
        if (uc == 'D') {
            size_t n = run('D');
            int w = DayOfWeek(dt) - 1;
            if (n == 1) out += std::to_string(d);
            else if (n == 2) out += two(d);
            else if (n == 3) out += kShortDays[w];
            else if (n == 4) out += kLongDays[w];
            else if (n == 5) out += FormatDateTime(fs.ShortDateFormat, dt);
            else out += FormatDateTime(fs.LongDateFormat, dt);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (uc == 'H') {
            size_t n = run('H');
            int hh = h;
            if (ampm) { hh = h % 12; if (hh == 0) hh = 12; }
            out += n == 1 ? std::to_string(hh) : two(hh);
            i += n;
            lastWasHour = true;
            continue;
        }
        if (uc == 'N') {
            size_t n = run('N');
            out += n == 1 ? std::to_string(mi) : two(mi);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (uc == 'S') {
            size_t n = run('S');
            out += n == 1 ? std::to_string(s) : two(s);
            i += n;
            continue;
        }
        if (uc == 'Z') {
            size_t n = run('Z');
            out += n == 1 ? std::to_string(ms) : StringPrintf("%03d", ms);
            i += n;
            continue;
        }
        if (uc == 'A') {
            std::string rest = UpperCase(format.substr(i, 5));
            if (rest.rfind("AMPM", 0) == 0) { out += h < 12 ? fs.TimeAMString : fs.TimePMString; i += 4; continue; }
            if (rest.rfind("AM/PM", 0) == 0) { out += h < 12 ? format.substr(i, 2) : (format[i] == 'a' ? "pm" : "PM"); i += 5; continue; }
            if (rest.rfind("A/P", 0) == 0) { out += h < 12 ? format.substr(i, 1) : (format[i] == 'a' ? "p" : "P"); i += 3; continue; }
        }
        if (c == '/') { out += fs.DateSeparator; ++i; continue; }
        if (c == ':') { out += fs.TimeSeparator; ++i; continue; }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace nv::platform
