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
