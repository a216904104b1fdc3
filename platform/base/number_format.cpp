#include "platform/base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/base/exception.h"
#include "platform/base/locale.h"

namespace nv::platform {

namespace {

char Sep(char s) { return s ? s : DefaultFormatSettings().DecimalSeparator; }

// Keeps `keep` leading digits of the expansion, rounding half up on the next
// digit. A carry out of the first digit adds a digit and raises the exponent.
void RoundExpansion(DecimalExpansion& d, int keep) {
    if (keep < 0) {
        d.digits = "0";
        d.exponent = 0;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.digits = "0";
        d.exponent = 0;
    }
}

bool IsZero(const DecimalExpansion& d) { return d.digits == "0"; }

char DigitAt(const DecimalExpansion& d, int pos) {  // pos 0 = first significant digit
    if (pos < 0 || pos >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<size_t>(pos)];
}

std::string GroupThousands(const std::string& intPart, char thousand) {
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        out += intPart[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += thousand;
    }
    return out;
}

std::string IntPartOf(const DecimalExpansion& d) {
    if (IsZero(d) || d.exponent <= 0) return "0";
    std::string s;
    for (int i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    return s;
}

std::string FracPartOf(const DecimalExpansion& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) s += IsZero(d) ? '0' : DigitAt(d, d.exponent + i);
    return s;
}

std::string Scientific(const DecimalExpansion& d, int mantissaDigits, bool stripZeros, int minExpDigits,
                       bool alwaysSign, char sep) {
    std::string m;
    m += DigitAt(d, 0);
    std::string rest;
    for (int i = 1; i < mantissaDigits; ++i) rest += DigitAt(d, i);
    if (stripZeros)
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
    if (!rest.empty()) {
        m += sep;
        m += rest;
    }
    int e = IsZero(d) ? 0 : d.exponent - 1;
    std::string es = std::to_string(std::abs(e));
    while (static_cast<int>(es.size()) < minExpDigits) es.insert(es.begin(), '0');
    m += 'E';
    if (e < 0) m += '-';
    else if (alwaysSign) m += '+';
    return m + es;
}

}  // namespace

DecimalExpansion ToDecimal(double value) {
    DecimalExpansion d;
    d.negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) {
        d.digits = "0";
        d.exponent = 0;
        return d;
    }
    // The C locale's decimal mark must not reach the digits, so no printf.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 17);
    *res.ptr = '\0';
    // buf: d.ddddddddddddddddde[+-]xx
    d.digits += buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e') d.digits += *p++;
    int e = 0;
    const char* q = p + 1;
    if (*q == '+') ++q;
    std::from_chars(q, res.ptr, e);
    d.exponent = e + 1;
    return d;
}

namespace {
// A whole double as a 64-bit integer, held at the type's ends beyond them (a
// conversion out of range would be undefined); NaN gives 0.
int64_t Saturated(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 9223372036854775807.0) return INT64_MAX;
    if (whole <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(whole);
}
}  // namespace

int64_t RoundHalfEven(double x) {
    return Saturated(std::nearbyint(x));  // default rounding mode: to nearest, ties to even
}

int64_t Trunc(double x) { return Saturated(std::trunc(x)); }
double Int(double x) { return std::trunc(x); }
double Frac(double x) { return x - std::trunc(x); }

std::string FloatToStrF(double value, FloatFormat format, int precision, int digits, char decimalSeparator) {
    char sep = Sep(decimalSeparator);
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (digits < 0) digits = 0;
    if (digits > 18) digits = 18;
    DecimalExpansion d = ToDecimal(value);
    switch (format) {
    case FloatFormat::ffFixed:
    case FloatFormat::ffNumber: {
        if (!IsZero(d) && d.exponent > precision) return FloatToStrF(value, FloatFormat::ffGeneral, precision, 0, sep);
        int keep = d.exponent + digits;
        if (keep > precision) keep = precision;
        RoundExpansion(d, keep);
        std::string ip = IntPartOf(d);
        if (format == FloatFormat::ffNumber) ip = GroupThousands(ip, DefaultFormatSettings().ThousandSeparator);
        std::string s = (d.negative && !IsZero(d)) ? "-" + ip : ip;
        if (digits > 0) s += sep + FracPartOf(d, digits);
        return s;
    }
    case FloatFormat::ffExponent: {
        RoundExpansion(d, precision);
        std::string s = Scientific(d, precision, false, digits > 4 ? 4 : digits, true, sep);
        return (d.negative && !IsZero(d)) ? "-" + s : s;
    }
    case FloatFormat::ffGeneral:
    default: {
        RoundExpansion(d, precision);
        if (IsZero(d)) return "0";
        std::string s;
        if (d.exponent > precision || d.exponent < -3) {
            // Digits is the exponent's least width here, four at most as in
            // ffExponent: no double has an exponent of more.
            s = Scientific(d, precision, true, digits > 4 ? 4 : digits, false, sep);
        } else {
            s = IntPartOf(d);
            int fracDigits = static_cast<int>(d.digits.size()) - d.exponent;
            if (fracDigits > 0) s += sep + FracPartOf(d, fracDigits);
        }
        return d.negative ? "-" + s : s;
    }
    }
}

std::string FloatToStr(double value, char decimalSeparator) {
    return FloatToStrF(value, FloatFormat::ffGeneral, 15, 0, decimalSeparator);
}

std::string FormatFloat(std::string_view format, double value, char decimalSeparator) {
    char sep = Sep(decimalSeparator);
    // Split into sections, ignoring ';' inside quotes.
    std::string sections[3];
    int count = 0;
    {
        std::string cur;
        char quote = 0;
        for (char c : format) {
            if (quote) {
                if (c == quote) quote = 0;
                cur += c;
            } else if (c == '"' || c == '\'') {
                quote = c;
                cur += c;
            } else if (c == ';' && count < 2) {
                sections[count++] = cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        sections[count++] = cur;
    }
    std::string sec = sections[0];
    bool addMinus = value < 0;
    if (value < 0 && count >= 2 && !sections[1].empty()) {
        sec = sections[1];
        addMinus = false;
    }
    // Parse the placeholders of the section.
    std::string prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracHashes = 0, expDigits = 0;
    bool seenPlaceholder = false, seenPoint = false, thousands = false, expSign = false;
    char quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        char c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            else (seenPlaceholder ? suffix : prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '0' || c == '#') {
            seenPlaceholder = true;
            if (seenPoint) {
                if (c == '0') fracZeros = fracZeros + fracHashes + 1, fracHashes = 0;
                else ++fracHashes;
            } else if (c == '0') {
                ++intZeros;
            }
        } else if (c == '.') {
            seenPoint = true;
            seenPlaceholder = true;
        } else if (c == ',') {
            thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < sec.size() && (sec[i + 1] == '+' || sec[i + 1] == '-')) {
            expSign = sec[i + 1] == '+';
            ++i;
            while (i + 1 < sec.size() && sec[i + 1] == '0') {
                ++expDigits;
                ++i;
            }
            if (expDigits == 0) expDigits = 1;
            if (intZeros == 0) intZeros = 1;
            thousands = false;
        } else {
            (seenPlaceholder ? suffix : prefix) += c;
        }
    }
    int maxFrac = fracZeros + fracHashes;
    std::string body;
    DecimalExpansion d = ToDecimal(value);
    if (expDigits > 0) {
        int mant = (intZeros > 0 ? intZeros : 1) + maxFrac;
        RoundExpansion(d, mant);
        int e = IsZero(d) ? 0 : d.exponent - intZeros;
        std::string ip, fp;
        for (int k = 0; k < intZeros; ++k) ip += DigitAt(d, k);
        for (int k = 0; k < maxFrac; ++k) fp += DigitAt(d, intZeros + k);
        while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
        body = ip;
        if (!fp.empty()) body += sep + fp;
        std::string es = std::to_string(std::abs(e));
        while (static_cast<int>(es.size()) < expDigits) es.insert(es.begin(), '0');
        body += 'E';
        body += e < 0 ? "-" : (expSign ? "+" : "");
        body += es;
    } else {
        RoundExpansion(d, d.exponent + maxFrac);
        if (IsZero(d) && count >= 3 && !sections[2].empty()) return FormatFloat(sections[2], 0.0, sep);
        std::string ip = IntPartOf(d);
        if (ip == "0" && intZeros == 0) ip.clear();
        while (static_cast<int>(ip.size()) < intZeros) ip.insert(ip.begin(), '0');
        if (thousands && !ip.empty()) ip = GroupThousands(ip, DefaultFormatSettings().ThousandSeparator);
        std::string fp = FracPartOf(d, maxFrac);
        while (static_cast<int>(fp.size()) > fracZeros && fp.back() == '0') fp.pop_back();
        body = ip;
        if (!fp.empty()) body += sep + fp;
        if (body.empty() && seenPlaceholder) body = "0";
        if (IsZero(d)) addMinus = false;
    }
    return (addMinus ? "-" : "") + prefix + body + suffix;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string ExactFixed(double value, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // A sign, 309 integer digits, the point and the decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) throw EConvertError("A number too long to write");
    return std::string(buf, res.ptr);
}

std::string IntToHex(uint64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
    return buf;
}

namespace {

// Reads the text ScanDecimal built ('.' and 'e', whatever LC_NUMERIC says).
double ReadScanned(const std::string& buf) {
    const char* b = buf.data();
    const char* e = b + buf.size();
    bool neg = false;
    if (b < e && (*b == '+' || *b == '-')) neg = *b++ == '-';
    double v = 0;
    auto res = std::from_chars(b, e, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no finite number.
        bool tiny = buf.find("e-") != std::string::npos;
        v = tiny ? 0.0 : HUGE_VAL;
    }
    return neg ? -v : v;
}

// Scans a decimal number from s[i] on: a sign, digits, the separator with
// more digits, an exponent with its digits. The text goes to buf with '.' and
// 'e', as ReadScanned reads it. Returns where the scan stopped: at a character that
// does not belong, at the end, or where digits were wanted and none came
// (then `number` stays false; it is true once the scan has a whole number).
size_t ScanDecimal(std::string_view s, size_t i, char sep, std::string& buf, bool& number) {
    const size_t n = s.size();
    auto digits = [&] {
        bool any = false;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            buf += s[i++];
            any = true;
        }
        return any;
    };
    number = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) buf += s[i++];
    bool mantissa = digits();
    if (i < n && s[i] == sep) {
        buf += '.';
        ++i;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        buf += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) buf += s[i++];
        if (!digits()) return i;
    }
    number = true;
    return i;
}

}  // namespace

bool TryStrToFloat(std::string_view s, double& value, char decimalSeparator) {
    char sep = Sep(decimalSeparator);
    size_t i = 0, n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
    std::string buf;
    bool number = false;
    if (ScanDecimal(s.substr(0, n), i, sep, buf, number) != n || !number) return false;
    double v = ReadScanned(buf);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(std::string_view s, char decimalSeparator) {
    double v = 0;
    if (!TryStrToFloat(s, v, decimalSeparator))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(std::string_view s, double def, char decimalSeparator) {
    double v = 0;
    return TryStrToFloat(s, v, decimalSeparator) ? v : def;
}

void Val(std::string_view s, int& value, int& code) {
    int64_t v = 0;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') { base = 16; ++i; }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) { base = 16; i += 2; }
    size_t startDigits = i;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int dv;
        if (c >= '0' && c <= '9') dv = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') dv = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') dv = c - 'A' + 10;
        else break;
        v = v * base + dv;
        int64_t limit = base == 16 ? 0xFFFFFFFFLL : (neg ? 2147483648LL : 2147483647LL);
        if (v > limit) { value = 0; code = static_cast<int>(i) + 1; return; }
    }
    if (i == startDigits || i < s.size()) {
        value = 0;
        code = static_cast<int>(i) + 1;
        return;
    }
    // Hexadecimal digits are the 32-bit pattern; the sign negates it modulo 2^32.
    if (base == 16) value = static_cast<int>(static_cast<uint32_t>(neg ? -v : v));
    else value = static_cast<int>(neg ? -v : v);
    code = 0;
}

bool TryStrToInt(std::string_view s, int& value) {
    int code = 0, v = 0;
    Val(s, v, code);
    if (code != 0) return false;
    value = v;
    return true;
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::string t(s.substr(i));
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno || *end || end == t.c_str()) return false;
    value = v;
    return true;
}

int StrToInt(std::string_view s) {
    int v = 0;
    if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

void Val(std::string_view s, double& value, int& code) {
    size_t i = 0, n = s.size();
    value = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::string buf;
    bool number = false;
    i = ScanDecimal(s, i, '.', buf, number);
    if (i < n || !number) {
        code = static_cast<int>(i) + 1;
        return;
    }
    double v = ReadScanned(buf);
    if (!std::isfinite(v)) {
        code = static_cast<int>(n);
        return;
    }
    value = v;
    code = 0;
}

}  // namespace nv::platform
