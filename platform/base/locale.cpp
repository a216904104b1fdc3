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

namespace nv::platform {

namespace {

// Date conversions of strftime and their picture; time conversions (and the
// text that follows them up to the next date conversion) are dropped.
bool IsTimeConversion(char c) { return std::strchr("HIklMSpPrRTXZzsGgUVWjuw", c) != nullptr; }

const char* DatePictureOf(char c) {
    switch (c) {
        case 'd': return "dd";
        case 'e': return "d";
        case 'm': return "MM";
        case 'y': return "yy";
        case 'Y': return "yyyy";
        case 'C': return "";
        case 'A': return "dddd";
        case 'a': return "ddd";
        case 'B': return "MMMM";
        case 'b':
        case 'h': return "MMM";
        case 'D': return "MM/dd/yy";
        case 'F': return "yyyy-MM-dd";
        default: return nullptr;
    }
}

bool IsPictureLetter(char c) { return std::strchr("dDmMnNyYwWfgh", c) != nullptr; }

std::string Item(locale_t loc, nl_item item) {
    const char* s = nl_langinfo_l(item, loc);
    return s ? std::string(s) : std::string();
}

int ItemByte(locale_t loc, nl_item item) {
    const char* s = nl_langinfo_l(item, loc);
    return s ? static_cast<unsigned char>(*s) : 127;
}

// One CP1252 character for a locale's separator text; 0 when it has none.
char SingleChar(const std::string& utf8) {
    const std::string b = Utf8ToCp1252(utf8);
    if (b.size() != 1) {
        // A narrow no-break space (U+202F) and the no-break space group digits
        // in several locales: both are a blank to a one-byte field.
        if (utf8 == "\xE2\x80\xAF" || utf8 == "\xC2\xA0") return ' ';
        return 0;
    }
    return b[0];
}

// iNegCurr from the placement of sign and symbol for negative amounts.
int NegativeCurrencyFormat(int precedes, int space, int signPosition) {
    const bool pre = precedes == 1;
    const bool sp = space == 1;
    switch (signPosition) {
        case 0: return pre ? (sp ? 14 : 0) : (sp ? 15 : 4);
        case 1: return pre ? (sp ? 9 : 1) : (sp ? 8 : 5);
        case 2: return pre ? (sp ? 11 : 3) : (sp ? 10 : 7);
        case 3: return pre ? (sp ? 9 : 1) : (sp ? 13 : 6);
        case 4: return pre ? (sp ? 12 : 2) : (sp ? 10 : 7);
        default: return pre ? 1 : 5;
    }
}

}  // namespace

std::string StrftimeToDatePicture(const std::string& pattern, const std::string& datePattern) {
    std::string out;
    bool inTime = false;
    auto literal = [&](const std::string& text) {
        if (inTime) return;
        bool letters = false;
        for (char c : text) letters = letters || IsPictureLetter(c);
        out += letters ? "'" + text + "'" : text;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            size_t j = i;
            while (j < pattern.size() && pattern[j] != '%') ++j;
            literal(Utf8ToCp1252(pattern.substr(i, j - i)));
            i = j - 1;
            continue;
        }
        char conv = pattern[++i];
        bool unpadded = false;
        while ((conv == '-' || conv == '_' || conv == '0' || conv == '^' || conv == '#' || conv == 'E' ||
                conv == 'O') && i + 1 < pattern.size()) {
            unpadded = unpadded || conv == '-' || conv == '_';
            conv = pattern[++i];
        }
        if (conv == '%') {
            literal("%");
        } else if (conv == 'n' || conv == 't') {
            literal(" ");
        } else if (conv == 'x') {
            if (inTime && !out.empty() && out.back() != ' ') out += ' ';
            inTime = false;
            out += datePattern.empty() ? "MM/dd/yy" : StrftimeToDatePicture(datePattern);
        } else if (IsTimeConversion(conv)) {
            while (!out.empty() && out.back() == ' ' && !inTime) out.pop_back();
            inTime = true;
        } else if (const char* pic = DatePictureOf(conv)) {
            if (inTime && !out.empty() && out.back() != ' ') out += ' ';
            inTime = false;
            std::string p = pic;
            if (unpadded && p.size() == 2 && p[0] != 'y') p.resize(1);
            out += p;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    size_t lead = 0;
    while (lead < out.size() && out[lead] == ' ') ++lead;
    return out.substr(lead);
}

bool ReadLocaleConventions(const std::string& name, LocaleConventions& out) {
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    LocaleConventions lc = out;
    if (char c = SingleChar(Item(loc, RADIXCHAR))) lc.decimal = c;
    if (char c = SingleChar(Item(loc, THOUSEP))) lc.thousands = c;

    const std::string crncy = Item(loc, CRNCYSTR);
    if (crncy.size() > 1 && (crncy[0] == '-' || crncy[0] == '+')) lc.currency = Utf8ToCp1252(crncy.substr(1));
    const int precedes = ItemByte(loc, P_CS_PRECEDES);
    const int space = ItemByte(loc, P_SEP_BY_SPACE);
    if (precedes != 127) lc.currencyFormat = (precedes == 1 ? 0 : 1) + (space == 1 ? 2 : 0);
    const int nPrecedes = ItemByte(loc, N_CS_PRECEDES);
    if (nPrecedes != 127)
        lc.negCurrencyFormat = NegativeCurrencyFormat(nPrecedes, ItemByte(loc, N_SEP_BY_SPACE), ItemByte(loc, N_SIGN_POSN));
    const int digits = ItemByte(loc, FRAC_DIGITS);
    if (digits != 127) lc.currencyDigits = digits;
    // Lists are separated by ';' where the comma is the decimal mark.
    lc.list = lc.decimal == ',' ? ';' : ',';

    const std::string dFmt = Item(loc, D_FMT);
    if (!dFmt.empty()) {
        lc.shortDate = StrftimeToDatePicture(dFmt);
        for (char c : lc.shortDate)
            if (c != ' ' && !IsPictureLetter(c) && c != '\'') {
                lc.dateSeparator = c;
                break;
            }
    }
    const std::string longFmt = Item(loc, _DATE_FMT);
    if (!longFmt.empty()) {
        const std::string pic = StrftimeToDatePicture(longFmt, dFmt);
        if (!pic.empty()) lc.longDate = pic;
    }

    std::string tFmt = Item(loc, T_FMT);
    const std::string ampmFmt = Item(loc, T_FMT_AMPM);
    for (size_t p; (p = tFmt.find("%r")) != std::string::npos;) tFmt.replace(p, 2, ampmFmt);
    for (size_t p; (p = tFmt.find("%T")) != std::string::npos;) tFmt.replace(p, 2, "%H:%M:%S");
    for (size_t p; (p = tFmt.find("%R")) != std::string::npos;) tFmt.replace(p, 2, "%H:%M");
    if (!tFmt.empty()) {
        const size_t h = tFmt.find_first_of("HIkl", tFmt.find('%'));
        if (h != std::string::npos) {
            const char hc = tFmt[h];
            lc.clock12 = hc == 'I' || hc == 'l';
            lc.hourLeadingZero = (hc == 'H' || hc == 'I') && tFmt[h - 1] == '%';
            if (h + 1 < tFmt.size() && tFmt[h + 1] != '%') lc.timeSeparator = tFmt[h + 1];
        }
    }
    const std::string am = Utf8ToCp1252(Item(loc, AM_STR));
    const std::string pm = Utf8ToCp1252(Item(loc, PM_STR));
    if (!am.empty() || !pm.empty() || !lc.clock12) {
        lc.am = am;
        lc.pm = pm;
    }
    for (int i = 0; i < 12; ++i) {
        const std::string m = Utf8ToCp1252(Item(loc, static_cast<nl_item>(MON_1 + i)));
        if (!m.empty()) lc.monthNames[i] = m;
    }
    for (int i = 0; i < 7; ++i) {
        const std::string d = Utf8ToCp1252(Item(loc, static_cast<nl_item>(DAY_1 + i)));
        if (!d.empty()) lc.dayNames[i] = d;
    }
    lc.country = Utf8ToCp1252(Item(loc, _NL_ADDRESS_COUNTRY_NAME));
    freelocale(loc);
    out = lc;
    return true;
}

}  // namespace nv::platform
