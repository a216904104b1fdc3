#include "controls/fields/field_value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_text.h"
#include "editor/base/ui_utils.h"
#include "platform/base/number_format.h"

namespace nv {

static_assert(LDBL_MANT_DIG == 64, "range values hold x87 extended floats");

std::string ErrorCodeText(uint16_t code, const std::string& userText) {
    if (code >= kErrRange && code <= kErrPartial) return GetUiString(uint16_t(30179 + (code - kErrRange)));
    if (code >= kErrUserBase) return userText;
    return GetUiString(30278);
}

int32_t RangeLong(const TRangeValue& v) {
    int32_t x;
    std::memcpy(&x, v.data(), 4);
    return x;
}
void SetRangeLong(TRangeValue& v, int32_t x) { std::memcpy(v.data(), &x, 4); }
double RangeDouble(const TRangeValue& v) {
    double x;
    std::memcpy(&x, v.data(), 8);
    return x;
}
void SetRangeDouble(TRangeValue& v, double x) { std::memcpy(v.data(), &x, 8); }

std::array<uint8_t, 10> ToExtendedBytes(long double x) {
    std::array<uint8_t, 10> b{};
    std::memcpy(b.data(), &x, 10);
    return b;
}
long double FromExtendedBytes(const uint8_t* bytes) {
    long double x = 0;
    std::memcpy(&x, bytes, 10);
    return x;
}
long double RangeExtended(const TRangeValue& v) { return FromExtendedBytes(v.data()); }
void SetRangeExtended(TRangeValue& v, long double x) {
    const auto b = ToExtendedBytes(x);
    std::memcpy(v.data(), b.data(), 10);
}

bool IsNumberType(uint8_t t) { return t >= 4 && t <= 13; }
bool IsIntegerType(uint8_t t) { return t >= 4 && t <= 8; }
bool IsFloatType(uint8_t t) { return t >= 9 && t <= 13; }

const TUiIntlSup& TUiNumberContext::Intl() const { return intl ? *intl : TUiIntlSup::Shared(); }

int TUiNumberContext::DataSize() const {
    switch (dataType) {
        case 0: return maxLength + 1;
        case 1: case 2: case 3: case 7: case 8: return 1;
        case 5: case 6: return 2;
        case 4: case 12: case 14: case 15: return 4;
        case 9: case 11: case 13: return 8;
        case 10: return 10;
        default: return 0;
    }
}

void SetDefaultRange(uint8_t type, TRangeValue& lo, TRangeValue& hi) {
    lo.fill(0);
    hi.fill(0);
    auto longs = [&](int32_t a, int32_t b) { SetRangeLong(lo, a); SetRangeLong(hi, b); };
    auto exts = [&](long double a) { SetRangeExtended(lo, -a); SetRangeExtended(hi, a); };
    switch (type) {
        case 1: lo[0] = hi[0] = ' '; break;
        case 4: longs(INT32_MIN, INT32_MAX); break;
        case 5: longs(0, 65535); break;
        case 6: longs(-32768, 32767); break;
        case 7: longs(0, 255); break;
        case 8: longs(-128, 127); break;
        case 9: SetRangeDouble(lo, -1.7e38); SetRangeDouble(hi, 1.7e38); break;
        case 10: exts(1.1e4932L); break;
        case 11: exts(1.7e308L); break;
        case 12: exts(3.4e38L); break;
        case 13: exts(9.2e18L); break;
        case 14: longs(0, 876581); break;
        case 15: longs(0, 86399); break;
        default: break;
    }
}

namespace {

std::string Trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// A number in the class library's syntax, independent of the C locale.
bool ParseFloat(std::string s, long double& value) {
    s = Trimmed(s);
    if (s.empty()) return false;
    size_t start = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        start = 1;
    }
    if (start < s.size() && (s[start] == '+' || s[start] == '-')) return false;
    long double v = 0;
    const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

bool ReadNumberText(std::string text, char decimal, long double& value) {
    if (text.size() > 80) text.resize(80);
    NormalizeNumberText(text, decimal);
    return ParseFloat(text, value);
}

bool ReadLongText(const TUiNumberContext& c, const std::string& text, int32_t& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) {
        value = 0;
        return true;
    }
    if (c.BinaryMask()) {
        if (t.size() > 32) return false;
        uint32_t v = 0;
        for (char ch : t) {
            if (ch != '0' && ch != '1') return false;
            v = (v << 1) | uint32_t(ch - '0');
        }
        value = int32_t(v);
        return true;
    }
    if (c.OctalMask()) {
        uint32_t v = 0;
        for (char ch : t) {
            if (v & 0xE0000000u) return false;
            v = (v << 3) | (uint32_t(uint8_t(ch) - '0') & 7u);
        }
        value = int32_t(v);
        return true;
    }
    std::string s = t;
    if (c.HexMask() && s.find('$') == std::string::npos) s.insert(0, "$");
    if (s == "-2147483648") {
        value = INT32_MIN;
        return true;
    }
    return TextToLong(s.c_str(), value);
}

std::string LongToText(const TUiNumberContext& c, int32_t value) {
    char buf[40] = {};
    const int size = c.DataSize();
    auto cut = [&](int digits) {
        std::string s = buf;
        if (size < 4 && int(s.size()) > digits) s = s.substr(s.size() - size_t(digits));
        return s;
    };
    if (c.HexMask()) {
        LongToHexText(buf, uint32_t(value));
        return cut(2 * size);
    }
    if (c.OctalMask()) {
        LongToOctalText(buf, uint32_t(value));
        return cut(4 * size);
    }
    if (c.BinaryMask()) {
        LongToBinaryText(buf, uint32_t(value));
        return cut(8 * size);
    }
    return std::to_string(value);
}

int RangeDecimalCount(const TUiNumberContext& c) {
    const size_t dot = c.mask.find('.');
    if (dot == std::string::npos) return std::clamp(c.decimalPlaces, 0, 255);
    static const char* kData = "!#123456789ABDEHKLMNOSXYabdhilmnstxy";
    int n = 0;
    for (size_t i = dot + 1; i < c.mask.size() && int(i) < c.maxLength - 1 + 1 && std::strchr(kData, c.mask[i]) &&
                             c.mask[i];
         ++i)
        ++n;
    return n;
}

std::string RealToText(long double value, int decimals, int maxLength, bool scientific, char decimal) {
    // A field's decimals are a byte and its length at most 255.
    decimals = std::clamp(decimals, 0, 255);
    maxLength = std::clamp(maxLength, 0, 255);
    std::string s;
    if (!scientific) {
        s = platform::FloatToStrF(double(value), platform::FloatFormat::ffFixed, 18, decimals, '.');
        if (s.find('.') != std::string::npos && s.find('E') == std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        if (s.find('E') != std::string::npos || int(s.size()) > maxLength) s.clear();
    }
    if (s.empty()) {
        const int width = decimals != 0 && decimals < maxLength - 9 ? decimals + 9 : maxLength;
        // A sign or blank, one digit, the point, the digits, E, sign and four exponent digits.
        const int digits = std::max(1, width - 8);
        s = platform::FloatToStrF(double(value), platform::FloatFormat::ffExponent, std::min(digits + 1, 18), 4, '.');
        char buf[64] = {};
        std::strncpy(buf, s.c_str(), sizeof buf - 1);
        TrimBlanksText(buf);
        TrimExponentZeros(buf);
        s = buf;
    }
    const size_t dot = s.find('.');
    if (dot != std::string::npos) s[dot] = decimal;
    return s;
}

bool TextToRange(const TUiNumberContext& c, const std::string& text, TRangeValue& value) {
    value.fill(0);
    const uint8_t t = c.dataType;
    if (t == 1) {
        if (text.empty()) value[0] = ' ';
        else if (text[0] != '#') value[0] = uint8_t(text[0]);
        else {
            int code = 0;
            const std::string digits = text.substr(1, 3);
            if (!digits.empty() && platform::TryStrToInt(digits, code) && code >= 0 && code <= 255) value[0] = uint8_t(code);
            else value[0] = ' ';
        }
        return true;
    }
    if (IsIntegerType(t)) {
        int32_t v;
        if (!ReadLongText(c, text, v)) return false;
        static const int32_t lo[] = {INT32_MIN, 0, -32768, 0, -128};
        static const int32_t hi[] = {INT32_MAX, 65535, 32767, 255, 127};
        if (v < lo[t - 4] || v > hi[t - 4]) return false;
        SetRangeLong(value, v);
        return true;
    }
    if (IsFloatType(t)) {
        long double v = 0;
        if (!text.empty() || t != 9) {
            // The field shows its ranges with the locale's decimal character:
            // read them back in that form as well as with a point.
            std::string s = text;
            const char dec = c.Intl().DecimalChar();
            if (dec != '.') {
                const size_t p = s.find(dec);
                if (p != std::string::npos && s.find('.') == std::string::npos) s[p] = '.';
            }
            if (!ParseFloat(s, v)) return false;
        }
        if (t == 9) {
            if (!std::isfinite(double(v))) return false;
            SetRangeDouble(value, double(v));
            return true;
        }
        const long double bound = t == 11 ? 1.7e308L : t == 12 ? 3.4e38L : t == 13 ? 9.2e18L : LDBL_MAX;
        if (std::fabs(v) > bound) return false;
        SetRangeExtended(value, v);
        return true;
    }
    if (t == 14) {
        const std::string pic = c.Intl().BuildDatePicture(true);
        if (text.size() != pic.size()) return false;
        const int32_t d = c.Intl().DateStringToDate(pic, text, c.epoch);
        if (d < 0) return false;
        SetRangeLong(value, d);
        return true;
    }
    if (t == 15) {
        const std::string pic = c.Intl().BuildTimePicture(false);
        if (text.size() != pic.size()) return false;
        const int32_t s = c.Intl().TimeStringToTime(pic, text);
        if (s < 0) return false;
        SetRangeLong(value, s);
        return true;
    }
    return true;
}

std::string RangeToText(const TUiNumberContext& c, const TRangeValue& value) {
    const uint8_t t = c.dataType;
    if (t == 1) {
        if (value[0] > 32) return std::string(1, char(value[0]));
        return "#" + std::to_string(value[0]);
    }
    if (IsIntegerType(t)) return LongToText(c, RangeLong(value));
    if (IsFloatType(t)) {
        const long double v = t == 9 ? RangeDouble(value) : RangeExtended(value);
        return RealToText(v, RangeDecimalCount(c), c.maxLength, c.mask.find('E') != std::string::npos,
                          c.Intl().DecimalChar());
    }
    if (t == 14) {
        const int32_t d = RangeLong(value);
        return d == -1 ? std::string() : c.Intl().DateToDateString(c.Intl().BuildDatePicture(true), d, false);
    }
    if (t == 15) {
        const int32_t s = RangeLong(value);
        return s == -1 ? std::string() : c.Intl().TimeToTimeString(c.Intl().BuildTimePicture(false), s, false);
    }
    return {};
}

}  // namespace nv
