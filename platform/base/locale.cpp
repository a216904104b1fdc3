#include "platform/base/locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "platform/base/strings.h"

namespace nv::platform {

FormatSettings& DefaultFormatSettings() {
    static FormatSettings settings;
    return settings;
}

void LoadSystemFormatSettings() {
    FormatSettings& fs = DefaultFormatSettings();
    std::string saved = std::setlocale(LC_ALL, nullptr) ? std::setlocale(LC_ALL, nullptr) : "C";
    if (std::setlocale(LC_ALL, "")) {
        const lconv* lc = std::localeconv();
        if (lc && lc->decimal_point && std::strlen(lc->decimal_point) == 1) fs.DecimalSeparator = lc->decimal_point[0];
        if (lc && lc->thousands_sep && std::strlen(lc->thousands_sep) == 1) fs.ThousandSeparator = lc->thousands_sep[0];
        const char* tf = nl_langinfo(T_FMT);
        if (tf && std::strstr(tf, "%H")) {
            fs.Clock24 = true;
            fs.TimeLeadingZero = true;
            fs.LongTimeFormat = "hh:mm:ss";
            fs.ShortTimeFormat = "hh:mm";
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
}

std::string GetIntlValue(const std::string& key) {
    const FormatSettings& fs = DefaultFormatSettings();
    if (SameText(key, "sDecimal")) return std::string(1, fs.DecimalSeparator);
    if (SameText(key, "sThousand")) return std::string(1, fs.ThousandSeparator);
    if (SameText(key, "sDate")) return std::string(1, fs.DateSeparator);
    if (SameText(key, "sTime")) return std::string(1, fs.TimeSeparator);
    if (SameText(key, "sShortDate")) return fs.ShortDateFormat;
    if (SameText(key, "sLongDate")) return fs.LongDateFormat;
    if (SameText(key, "sTimeFormat")) return fs.LongTimeFormat;
    if (SameText(key, "s1159")) return fs.TimeAMString;
    if (SameText(key, "s2359")) return fs.TimePMString;
    if (SameText(key, "iTLZero")) return fs.TimeLeadingZero ? "1" : "0";
    if (SameText(key, "iTime")) return fs.Clock24 ? "1" : "0";
    return {};
}

}  // namespace nv::platform
