#include "controls/fields/intl_sup.h"

#include <cctype>
#include <cstring>

#include "editor/base/ui_dates.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_text.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

constexpr size_t kShortStringCap = 5;
constexpr size_t kLongDateCap = 39;
constexpr size_t kShortDateCap = 29;

bool SameLetter(char a, char letter) { return LowerChar(a) == LowerChar(letter); }

bool HasLetter(const std::string& picture, char letter) {
    for (char c : picture)
        if (SameLetter(c, letter)) return true;
    return false;
}

// The first run of the letter (either case): start and length, length 0 when absent.
void FindRun(const std::string& picture, char letter, size_t& start, size_t& length) {
    start = 0;
    length = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        if (SameLetter(picture[i], letter)) {
            start = i;
            while (i < picture.size() && SameLetter(picture[i], letter)) ++i;
            length = i - start;
            return;
        }
}

std::string Fit(const std::string& s, size_t width) {
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

char OneCharString(uint16_t id, char def) {
    const std::string s = GetUiString(id);
    return s.size() == 1 ? s[0] : def;
}

}  // namespace

TUiIntlSup::TUiIntlSup(const platform::LocaleConventions& lc) {
    decimal_ = lc.decimal;
    thousands_ = lc.thousands;
    // A locale without grouping still gets a separator: masks with ','
    // slots keep their length and their texts stay readable numbers.
    if (uint8_t(thousands_) < ' ') thousands_ = decimal_ == ',' ? '.' : ',';
    if (decimal_ == thousands_) {
        decimal_ = '.';
        thousands_ = ',';
    }
    currDigits_ = uint8_t(lc.currencyDigits);
    negCurrFormat_ = uint8_t(lc.negCurrencyFormat);
    list_ = lc.list ? lc.list : ',';
    country_ = lc.country;
    if (!lc.currency.empty()) currLeft_ = currRight_ = lc.currency.substr(0, kShortStringCap);
    currFormat_ = uint8_t(lc.currencyFormat);
    if (currFormat_ == 2) currLeft_ = (currLeft_ + " ").substr(0, kShortStringCap);
    if (currFormat_ == 3) currRight_ = (" " + currRight_).substr(0, kShortStringCap);
    hourLeadingZero_ = lc.hourLeadingZero;
    clock12_ = lc.clock12;
    if (lc.timeSeparator) timeSep_ = lc.timeSeparator;
    if (lc.dateSeparator) dateSep_ = lc.dateSeparator;
    am_ = lc.am.substr(0, kShortStringCap);
    pm_ = lc.pm.substr(0, kShortStringCap);
    if (!lc.shortDate.empty()) {
        shortDate_ = lc.shortDate.substr(0, kShortDateCap);
        for (char& c : shortDate_)
            if (c == dateSep_) c = '/';
    }
    RewriteLongDate(lc.longDate.empty() ? "dddd, MMMM dd, yyyy" : lc.longDate);
    for (int i = 0; i < 12; ++i) months_[i] = lc.monthNames[i];
    for (int i = 0; i < 7; ++i) days_[i] = lc.dayNames[i];
    yesChar_ = OneCharString(30368, 'Y');
    noChar_ = OneCharString(30369, 'N');
    trueChar_ = OneCharString(30370, 'T');
    falseChar_ = OneCharString(30371, 'F');
}

const TUiIntlSup& TUiIntlSup::Shared() {
    static const TUiIntlSup* shared = [] {
        platform::LocaleConventions lc;
        platform::ReadLocaleConventions("", lc);
        auto* s = new TUiIntlSup(lc);
        // The range messages of date and time fields name these pictures.
        SetUiRangePictures({[s] { return s->BuildDatePicture(true); }, [s] { return s->BuildTimePicture(false); }});
        return s;
    }();
    return *shared;
}

void TUiIntlSup::RewriteLongDate(std::string p) {
    // Quoted literals become slot letters f, g, h holding up to 5 characters.
    static const char kSlotLetters[3] = {'f', 'g', 'h'};
    for (int slot = 0; slot < 3; ++slot) {
        const size_t open = p.find('\'');
        if (open == std::string::npos) break;
        size_t close = p.find('\'', open + 1);
        if (close == std::string::npos) close = p.size();
        const std::string literal = p.substr(open + 1, close - open - 1);
        slots_[slot] = literal.substr(0, kShortStringCap);
        const std::string letters(std::min(literal.size(), kShortStringCap), kSlotLetters[slot]);
        p.replace(open, std::min(close + 1, p.size()) - open, letters);
    }
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        size_t j = i;
        while (j < p.size() && p[j] == c) ++j;
        if ((c == 'd' || c == 'M') && j - i >= 3) p.replace(i, j - i, std::string(j - i, c == 'd' ? 'w' : 'n'));
        i = j;
    }
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if ((p[i] == ',' || p[i] == '.') && p[i + 1] != ' ') p.insert(i + 1, " ");
    longDate_ = p.substr(0, kLongDateCap);
}

std::string TUiIntlSup::BuildDatePicture(bool fourDigitYear) const {
    std::string p = shortDate_;
    for (char letter : {'d', 'm', 'y'}) {
        char found = letter;
        size_t start = p.find(letter);
        if (start == std::string::npos) {
            found = UpperChar(letter);
            start = p.find(found);
        }
        if (start == std::string::npos) continue;
        size_t end = start;
        while (end < p.size() && p[end] == found) ++end;
        const size_t was = end - start;
        const size_t width = letter == 'y' ? (fourDigitYear ? 4 : 2) : 2;
        p.replace(start, was, std::string(width, found));
        if (letter == 'y') continue;
        if (was == 1 && found == letter) {
            for (char& c : p)
                if (c == letter) c = UpperChar(letter);
        } else if (was == 2 && found != letter) {
            for (char& c : p)
                if (c == found) c = letter;
        }
    }
    return p;
}

std::string TUiIntlSup::BuildTimePicture(bool showSeconds) const {
    std::string p = showSeconds ? "hh:mm:ss" : "hh:mm";
    if (!hourLeadingZero_) p[0] = 'H';
    if (clock12_) p += " " + std::string(std::max(am_.size(), pm_.size()), 't');
    return p;
}

int TUiIntlSup::ExtractFromPicture(const std::string& picture, const std::string& text, int def, int empty,
                                   char letter) const {
    if (!HasLetter(picture, letter) || picture.size() != text.size()) return def;
    size_t start, length;
    FindRun(picture, letter, start, length);
    std::string got;
    for (size_t i = start; i < start + length; ++i)
        if (text[i] != ' ') got += text[i];
    if (got.empty()) return empty;
    if (LowerChar(letter) == 'n') {
        const std::string want = Fit(platform::AnsiUpperCase(got), length);
        for (int m = 0; m < 12; ++m)
            if (Fit(platform::AnsiUpperCase(months_[m]), length) == want) return m + 1;
        return -1;
    }
    int value = 0;
    for (char c : got) {
        if (c < '0' || c > '9' || value > 100000) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool TUiIntlSup::DateStringToDMY(const std::string& picture, const std::string& text, int epoch, int& day,
                                 int& month, int& year) const {
    if (picture.size() != text.size()) return false;
    month = ExtractFromPicture(picture, text, 0, -1, 'n');
    if (month == 0) month = ExtractFromPicture(picture, text, DefaultMonth(), -1, 'm');
    day = ExtractFromPicture(picture, text, 1, -1, 'd');
    year = ExtractFromPicture(picture, text, DefaultYear(), -1, 'y');
    return IsValidDate(day, month, year, epoch);
}

int32_t TUiIntlSup::DateStringToDate(const std::string& picture, const std::string& text, int epoch) const {
    int d, m, y;
    if (!DateStringToDMY(picture, text, epoch, d, m, y)) return kBadDate;
    return DayNumberFromDMY(d, m, y, epoch);
}

bool TUiIntlSup::DateStringIsBlank(const std::string& picture, const std::string& text) const {
    int month = ExtractFromPicture(picture, text, 0, -2, 'n');
    if (month == 0) month = ExtractFromPicture(picture, text, -2, -2, 'm');
    const int day = ExtractFromPicture(picture, text, -2, -2, 'd');
    const int year = ExtractFromPicture(picture, text, -2, -2, 'y');
    return month == -2 && day == -2 && year == -2;
}

void TUiIntlSup::MergeIntoPicture(const std::string& picture, std::string& out, char letter, int value) const {
    size_t start, length;
    FindRun(picture, letter, start, length);
    if (length == 0) return;
    std::string text;
    const bool name = letter == 'w' || letter == 'n';
    if (letter == 'w') text = Fit(value >= 0 && value <= 6 ? days_[value] : std::string(), length);
    else if (letter == 'n') text = Fit(value >= 1 && value <= 12 ? months_[value - 1] : std::string(), length);
    else {
        text = std::to_string(value);
        if (text.size() < 40) text.insert(0, 40 - text.size(), ' ');
    }
    size_t t = text.size();
    for (size_t i = start + length; i > start && t > 0;) {
        --i;
        char c = text[--t];
        const bool upper = picture[i] != LowerChar(picture[i]);
        if (name && upper) c = UpperChar(c);
        if (!name && c == ' ' && !upper) c = '0';
        out[i] = c;
    }
}

std::string TUiIntlSup::PackResult(const std::string& picture, const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char p = i < picture.size() ? picture[i] : ' ';
        if (text[i] == ' ' && std::strchr("DHMNSWnw", p) && p) continue;
        if (text[i] == ' ' && p == 't') {
            if (i > 0 && picture[i - 1] == ' ' && !out.empty() && out.back() == ' ') out.pop_back();
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string TUiIntlSup::DMYToDateString(const std::string& picture, int day, int month, int year, int epoch,
                                        bool pack) const {
    std::string p = picture;
    if (year < 100) year = ResolveTwoDigitYear(year, epoch);
    MergeIntoPicture(picture, p, 'm', month);
    MergeIntoPicture(picture, p, 'd', day);
    MergeIntoPicture(picture, p, 'y', year);
    MergeIntoPicture(picture, p, 'n', month);
    MergeIntoPicture(picture, p, 'w', WeekdayOfDMY(day, month, year, epoch));
    for (char& c : p)
        if (c == '/') c = dateSep_;
    for (int s = 0; s < 3; ++s) {
        size_t start, length;
        FindRun(picture, "fgh"[s], start, length);
        if (length) p.replace(start, length, Fit(slots_[s], length));
    }
    return pack ? PackResult(picture, p) : p;
}

std::string TUiIntlSup::DateToDateString(const std::string& picture, int32_t value, bool pack) const {
    if (value == kBadDate) {
        std::string p = picture;
        for (char& c : p)
            if (std::strchr("mndywMNDYW", c) && c) c = ' ';
            else if (c == '/') c = dateSep_;
        for (int s = 0; s < 3; ++s) {
            size_t start, length;
            FindRun(p, "fgh"[s], start, length);
            if (length) p.replace(start, length, Fit(slots_[s], length));
        }
        return p;
    }
    int d, m, y;
    DMYFromDayNumber(value, d, m, y);
    return DMYToDateString(picture, d, m, y, 0, pack);
}

bool TUiIntlSup::TimeStringToHMS(const std::string& picture, const std::string& text, int& hours, int& minutes,
                                 int& seconds) const {
    if (picture.size() != text.size()) return false;
    hours = ExtractFromPicture(picture, text, 0, -1, 'h');
    minutes = ExtractFromPicture(picture, text, 0, -1, 'm');
    seconds = ExtractFromPicture(picture, text, 0, -1, 's');
    if (hours < 0 || minutes < 0 || seconds < 0) return false;
    if (picture.find('t') != std::string::npos && !am_.empty() && !pm_.empty()) {
        size_t start, length;
        FindRun(picture, 't', start, length);
        std::string under = text.substr(start, length);
        while (!under.empty() && static_cast<unsigned char>(under.back()) <= ' ') under.pop_back();
        under = platform::AnsiUpperCase(under);
        if (!under.empty() && under == platform::AnsiUpperCase(pm_.substr(0, length))) {
            if (hours < 12) hours += 12;
            else if (hours != 12) return false;
        } else if (!under.empty() && under == platform::AnsiUpperCase(am_.substr(0, length))) {
            if (hours == 12) hours = 0;
            else if (hours < 1 || hours > 11) return false;
        } else {
            return false;
        }
    }
    return IsValidTime(hours, minutes, seconds);
}

int32_t TUiIntlSup::TimeStringToTime(const std::string& picture, const std::string& text) const {
    int h, m, s;
    if (!TimeStringToHMS(picture, text, h, m, s)) return kBadTime;
    return HMSToSeconds(uint8_t(h), uint8_t(m), uint8_t(s));
}

std::string TUiIntlSup::TimeToTimeString(const std::string& picture, int32_t value, bool pack) const {
    std::string p = picture;
    uint8_t h8 = 0, m8 = 0, s8 = 0;
    SecondsToHMS(value, h8, m8, s8);
    int h = h8;
    const bool hasT = p.find('t') != std::string::npos;
    std::string ampm;
    if (hasT) {
        ampm = h < 12 ? am_ : pm_;
        if (!am_.empty() && !pm_.empty()) {
            if (h == 0) h = 12;
            else if (h > 12) h -= 12;
        }
    }
    if (value == kBadTime) {
        for (char& c : p)
            if (std::strchr("hmsHMS", c) && c) c = ' ';
    } else {
        MergeIntoPicture(picture, p, 'h', h);
        MergeIntoPicture(picture, p, 'm', m8);
        MergeIntoPicture(picture, p, 's', s8);
    }
    for (char& c : p)
        if (c == ':') c = timeSep_;
    if (hasT) {
        size_t start, length;
        FindRun(picture, 't', start, length);
        const bool blank = (am_.empty() && pm_.empty()) || (value == kBadTime && am_.empty());
        p.replace(start, length, blank ? std::string(length, ' ') : Fit(ampm, length));
    }
    return pack && value != kBadTime ? PackResult(picture, p) : p;
}

int TUiIntlSup::MonthStringToMonth(const std::string& text, int width) const {
    if (width <= 0) return 0;
    const std::string want = Fit(platform::AnsiUpperCase(text), size_t(width));
    for (int m = 0; m < 12; ++m)
        if (Fit(platform::AnsiUpperCase(months_[m]), size_t(width)) == want) return m + 1;
    return 0;
}

}  // namespace nv
