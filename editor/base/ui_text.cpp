#include "editor/base/ui_text.h"

#include <cstring>
#include <string>

#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

int Len(const char* s) { return static_cast<int>(std::strlen(s)); }

// One of the code page's case mappings as a table, built once from the
// string routine so that a byte's case costs one look-up.
std::array<char, 256> CaseTable(std::string (*convert)(std::string_view)) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<char>(i);
    const std::string mapped = convert(all);
    std::array<char, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = mapped[i];
    return t;
}

const std::array<char, 256>& LowerCaseTable() {
    static const std::array<char, 256> table = CaseTable(platform::AnsiLowerCase);
    return table;
}

// A byte as the search compares it: upper-cased through the table or as it is.
template <bool Upper>
inline char Folded(const std::array<char, 256>& up, char c) {
    if constexpr (Upper) return up[static_cast<unsigned char>(c)];
    return c;
}

// A plain scan, for one-character patterns and those too long for a table.
template <bool Upper>
bool PlainSearch(const char* buffer, uint32_t length, const char* pattern, uint32_t n, uint32_t& position) {
    if (n > length) return false;
    const std::array<char, 256>& up = UpperCaseTable();
    for (uint32_t p = 0; p + n <= length; ++p) {
        uint32_t k = 0;
        while (k < n && Folded<Upper>(up, buffer[p + k]) == pattern[k]) ++k;
        if (k == n) {
            position = p;
            return true;
        }
    }
    return false;
}

template <bool Upper>
bool Search(const char* buffer, uint32_t length, const TBMTable table, uint32_t& position, const char* pattern) {
    const uint32_t n = static_cast<uint32_t>(std::strlen(pattern));
    if (n == 0) return false;
    if (n == 1 || n > static_cast<uint32_t>(kMaxBMPattern)) return PlainSearch<Upper>(buffer, length, pattern, n, position);
    const std::array<char, 256>& up = UpperCaseTable();
    const char last = pattern[n - 1];
    for (uint32_t p = n - 1; p < length;) {
        const char c = Folded<Upper>(up, buffer[p]);
        if (c == last) {
            uint32_t k = 1;
            while (k < n && Folded<Upper>(up, buffer[p - k]) == pattern[n - 1 - k]) ++k;
            if (k == n) {
                position = p - n + 1;
                return true;
            }
        }
        p += table[static_cast<unsigned char>(c)];
    }
    return false;
}

}  // namespace

void BuildBMTable(const char* pattern, TBMTable table) {
    int n = Len(pattern);
    if (n > kMaxBMPattern) n = kMaxBMPattern;
    std::memset(table, n, 256);
    for (int i = 0; i < n - 1; ++i) table[static_cast<unsigned char>(pattern[i])] = static_cast<uint8_t>(n - 1 - i);
}

bool BMSearchBuffer(const char* buffer, uint32_t length, const TBMTable table, uint32_t& position,
                    const char* pattern) {
    return Search<false>(buffer, length, table, position, pattern);
}

bool BMSearchBufferUpper(const char* buffer, uint32_t length, const TBMTable table, uint32_t& position,
                         const char* pattern) {
    return Search<true>(buffer, length, table, position, pattern);
}

char* FillCharText(char* buffer, char c, int n) {
    if (n < 0) n = 0;
    std::memset(buffer, c, static_cast<size_t>(n));
    buffer[n] = '\0';
    return buffer;
}

std::string ExpandTabs(const std::string& source, uint8_t tabSize) {
    std::string out;
    if (tabSize == 0) return out;
    for (char c : source) {
        if (c == '\t')
            out.append(tabSize - out.size() % tabSize, ' ');
        else
            out += c;
    }
    return out;
}

char* ExpandTabsText(char* dest, const char* source, uint8_t tabSize) {
    const std::string out = ExpandTabs(source, tabSize);
    std::memcpy(dest, out.c_str(), out.size() + 1);
    return dest;
}

char* LongToBinaryText(char* buffer, uint32_t value) {
    for (int i = 0; i < 32; ++i) buffer[i] = (value >> (31 - i)) & 1 ? '1' : '0';
    buffer[32] = '\0';
    return buffer;
}

char* WordToHexText(char* buffer, uint16_t value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i) buffer[i] = digits[(value >> (12 - 4 * i)) & 0xF];
    buffer[4] = '\0';
    return buffer;
}

char* LongToHexText(char* buffer, uint32_t value) {
    WordToHexText(buffer, static_cast<uint16_t>(value >> 16));
    WordToHexText(buffer + 4, static_cast<uint16_t>(value & 0xFFFF));
    return buffer;
}

char* LongToOctalText(char* buffer, uint32_t value) {
    for (int i = 0; i < 12; ++i) buffer[i] = static_cast<char>('0' + ((uint64_t(value) >> (3 * (11 - i))) & 7));
    buffer[12] = '\0';
    return buffer;
}

const std::array<char, 256>& UpperCaseTable() {
    static const std::array<char, 256> table = CaseTable(platform::AnsiUpperCase);
    return table;
}

char UpperChar(char c) { return UpperCaseTable()[static_cast<unsigned char>(c)]; }

char LowerChar(char c) { return LowerCaseTable()[static_cast<unsigned char>(c)]; }

char* StrDeleteOneChar(char* s, int pos) {
    const int n = Len(s);
    if (pos >= 0 && pos < n) std::memmove(s + pos, s + pos + 1, static_cast<size_t>(n - pos));
    return s;
}

char* StrDeleteChars(char* s, int pos, int count) {
    const int n = Len(s);
    if (pos < 0 || pos >= n || count <= 0) return s;
    if (n - pos < count)
        s[pos] = '\0';
    else
        std::memmove(s + pos, s + pos + count, static_cast<size_t>(n - pos - count + 1));
    return s;
}

char* StrInsertChars(char* s, char c, int pos, int count) {
    const int n = Len(s);
    if (count <= 0) return s;
    if (pos < 0) pos = 0;
    if (pos > n) pos = n;
    std::memmove(s + pos + count, s + pos, static_cast<size_t>(n - pos + 1));
    std::memset(s + pos, c, static_cast<size_t>(count));
    return s;
}

char* StrInsertChar(char* s, char c, int pos) { return StrInsertChars(s, c, pos, 1); }

char* StrInsertText(char* s, const char* text, int pos) {
    const int n = Len(s), k = Len(text);
    if (k == 0) return s;
    if (pos < 0) pos = 0;
    if (pos > n) pos = n;
    std::memmove(s + pos + k, s + pos, static_cast<size_t>(n - pos + 1));
    std::memcpy(s + pos, text, static_cast<size_t>(k));
    return s;
}

char* StrCopySub(char* dest, const char* s, int pos, int count) {
    const int n = Len(s);
    if (pos < 0 || pos >= n || count <= 0) {
        dest[0] = '\0';
        return dest;
    }
    if (count > n - pos) count = n - pos;
    std::memmove(dest, s + pos, static_cast<size_t>(count));
    dest[count] = '\0';
    return dest;
}

bool StrFindChar(const char* s, char c, int& pos) {
    const char* p = std::strchr(s, c);
    if (!p || c == '\0') return false;
    pos = static_cast<int>(p - s);
    return true;
}

bool StrFindText(const char* s, const char* text, int& pos) {
    if (!*text) return false;
    const char* p = std::strstr(s, text);
    if (!p) return false;
    pos = static_cast<int>(p - s);
    return true;
}

bool TextToLong(const char* s, int32_t& value, int& errorPos) {
    if (std::strlen(s) > 255) {
        errorPos = -1;
        return false;
    }
    std::string t = s;
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
    const size_t hex = t.find("0x");
    if (hex != std::string::npos) t.replace(hex, 2, "$");
    int v = 0, code = 0;
    platform::Val(t, v, code);
    if (code != 0) {
        errorPos = code - 1;
        return false;
    }
    value = v;
    return true;
}

bool TextToLong(const char* s, int32_t& value) {
    int pos = 0;
    return TextToLong(s, value, pos);
}

char* TrimBlanksText(char* s) {
    int n = Len(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    s[n] = '\0';
    int start = 0;
    while (s[start] == ' ') ++start;
    if (start) std::memmove(s, s + start, static_cast<size_t>(n - start + 1));
    return s;
}

char* TrimTrailingCtl(char* s) {
    int n = Len(s);
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    s[n] = '\0';
    return s;
}

char* TrimTrailingZeros(char* s) {
    // Only a number with a decimal point has zeros that mean nothing; "100"
    // keeps its zeros.
    if (std::strchr(s, '.')) {
        int n = Len(s);
        while (n > 0 && s[n - 1] == ' ') --n;
        while (n > 0 && s[n - 1] == '0') --n;
        if (n > 0 && s[n - 1] == '.') --n;
        s[n] = '\0';
    }
    return TrimBlanksText(s);
}

char* TrimExponentZeros(char* s) {
    char* e = std::strchr(s, 'E');
    if (!e) return s;
    int at = static_cast<int>(e - s);
    // Zeros of the mantissa just before the 'E', then a bare point.
    int keep = at;
    if (std::memchr(s, '.', static_cast<size_t>(at))) {
        while (keep > 0 && s[keep - 1] == '0') --keep;
        if (keep > 0 && s[keep - 1] == '.') --keep;
    }
    if (keep < at) {
        std::memmove(s + keep, s + at, std::strlen(s + at) + 1);
        at = keep;
    }
    // Leading zeros of the exponent, after its sign.
    int digits = at + 1;
    if (s[digits] == '+' || s[digits] == '-') ++digits;
    int first = digits;
    while (s[first] == '0') ++first;
    if (s[first] == '\0') {
        s[at] = '\0';  // an exponent of only zeros goes with its 'E'
        return s;
    }
    if (first > digits) std::memmove(s + digits, s + first, std::strlen(s + first) + 1);
    return s;
}

}  // namespace nv
