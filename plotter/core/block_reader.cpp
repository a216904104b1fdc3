#include "plotter/core/block_reader.h"

#include <charconv>

namespace nv {

TAddressValue GetAddressValue(std::string_view block, std::string_view letter, int format, int left, int right,
                              bool mixedFormat) {
    TAddressValue r;
    if (letter.size() > 80) letter = letter.substr(0, 80);
    if (letter.empty()) return r;
    size_t at = block.find(letter);
    if (at == std::string_view::npos) return r;
    r.Found = true;
    size_t i = at + 1, end = i;
    while (end < block.size()) {
        char ch = block[end];
        if (ch == ' ' || ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9')) ++end;
        else break;
    }
    std::string digits;
    digits.reserve(end - i);
    bool plusRemoved = false;
    for (size_t k = i; k < end; ++k) {
        char ch = block[k];
        if (ch == ' ' || ch == '\t') continue;
        if (ch == '+' && !plusRemoved) {
            plusRemoved = true;
            continue;
        }
        digits += ch;
    }
    const char first = letter[0];
    if (mixedFormat && format == 0 && std::string_view("DGHMNST").find(first) == std::string_view::npos &&
        digits.find('.') == std::string::npos)
        format = 2;
    if (format >= 1 && format <= 3) {
        size_t dot = digits.find('.');
        if (dot != std::string::npos) {
            r.BadFormat = true;
            digits.erase(dot, 1);
        }
    }
    bool negative = false;
    if (size_t m = digits.find('-'); m != std::string::npos) {
        negative = true;
        digits.erase(m, 1);
    }
    if (digits.empty()) {
        r.Value = 0;
        return r;
    }
    if (left < 0) left = 0;
    if (right < 0) right = 0;
    if (left > 30) left = 30;
    if (right > 30) right = 30;
    if (format == 1) {
        while (digits.size() < size_t(left) + 1) digits += '0';
        digits.insert(size_t(left), ".");
    } else if (format == 2 || format == 3) {
        while (digits.size() < size_t(right) + 1) digits.insert(0, "0");
        digits.insert(digits.size() - size_t(right), ".");
    }
    if (digits.front() == '.') digits.insert(0, "0");
    if (digits.back() == '.') digits += '0';
    double v = 0;
    // What does not read in full reads as far as it goes (two signs, two points).
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    r.Value = negative ? -v : v;
    return r;
}

void MarkIncrementalAxes(std::string& text) {
    for (size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/')) {
        text.erase(slash, 1);
        for (size_t i = slash; i-- > 0;) {
            const char c = text[i];
            const char up = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            if (up == 'X' || up == 'Y' || up == 'Z') {
                text[i] = char('U' + (up - 'X'));
                break;
            }
        }
    }
}

}  // namespace nv
