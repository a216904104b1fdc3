#pragma once
// Locale values in the vocabulary of the Windows "intl" settings, frozen at
// start-up from the environment's locale; tests set their own.
#include <string>

namespace nv::platform {

struct FormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    bool TimeLeadingZero = false;  // iTLZero
    bool Clock24 = false;          // iTime
};

// The process-wide settings the conversions use by default.
FormatSettings& DefaultFormatSettings();
// Reads decimal and thousands separators, and the 24-hour clock, from the
// environment's locale (LC_ALL / LC_NUMERIC / LC_TIME). Called once at start.
void LoadSystemFormatSettings();

// Windows "intl" keys: sDecimal, sThousand, sDate, sTime, sShortDate,
// sLongDate, sTimeFormat, s1159, s2359, iTLZero, iTime. Unknown keys give "".
std::string GetIntlValue(const std::string& key);

}  // namespace nv::platform

namespace nv::platform {

// The regional conventions of a locale in the vocabulary of the Windows
// "intl" settings: number and currency characters from LC_NUMERIC and
// LC_MONETARY, date and time patterns (as d/M/y/h/m/s pictures) and names
// from LC_TIME. Characters and names are CP1252 bytes.
struct LocaleConventions {
    char decimal = '.';
    char thousands = ',';
    std::string currency = "$";
    int currencyFormat = 0;     // iCurrency: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrencyFormat = 0;  // iNegCurr, 0..15
    int currencyDigits = 2;
    char list = ',';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDate = "MM/dd/yy";
    std::string longDate = "dddd, MMMM dd, yyyy";
    bool hourLeadingZero = false;
    bool clock12 = true;
    std::string am = "AM";
    std::string pm = "PM";
    std::string monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    std::string dayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::string country;
};

// Reads the conventions of the named locale; "" is the process
// environment's (LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME, LANG), as the
// program runs with it. False, with `out` untouched, when the locale cannot
// be loaded. Values the locale leaves empty keep their defaults.
bool ReadLocaleConventions(const std::string& name, LocaleConventions& out);

// A strftime date pattern as a d/M/y picture ("%d.%m.%Y" -> "dd.MM.yyyy");
// time conversions and the text joined to them are left out. Exposed for tests.
std::string StrftimeToDatePicture(const std::string& pattern, const std::string& longPattern = {});

}  // namespace nv::platform
