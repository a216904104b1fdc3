#include "controls/fields/picture_mask.h"

#include <algorithm>
#include <cstring>

#include "controls/base/ui_colors.h"
#include "controls/fields/intl_sup.h"
#include "editor/base/ui_text.h"

namespace nv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSubstCode(char c) { return uint8_t(c) >= 241 && uint8_t(c) <= 248; }

}  // namespace

std::string TrimmedBlanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool IsPictureDataChar(char c) { return c && std::strchr("!#123456789ABDEHKLMNOSXYabdhilmnstxy", c); }

void ForcePictureCase(char mask, char& ch, char prev) {
    uint8_t rule = 0;  // 1 upper, 2 lower, 3 upper after a blank or '-'
    switch (mask) {
        case '!': case 'A': case 'B': case 'E': case 'K': case 'N': case 'Y': rule = 1; break;
        case 'L': case 'l': rule = 2; break;
        case 'x': rule = 3; break;
        default:
            if (mask >= '1' && mask <= '8') rule = UserData().GetForceCase(mask);
    }
    if (rule == 1 || (rule == 3 && (prev == ' ' || prev == '-'))) ch = UpperChar(ch);
    else if (rule == 2) ch = LowerChar(ch);
}

bool PictureCharFits(char mask, char& ch, bool fix, char prev, const TUiIntlSup& intl) {
    if (ch == 0) return false;
    if (fix) ForcePictureCase(mask, ch, prev);
    const char c = ch;
    switch (mask) {
        case '!': case 'L': case 't': case 'X': case 'x': return true;
        case '#': return IsDigit(c) || c == ' ' || c == '-' || c == '.';
        case '9': case 'D': case 'd': case 'H': case 'h': case 'M': case 'm': case 'S': case 's': case 'y':
            return IsDigit(c) || c == ' ';
        case 'A': case 'a': case 'l': case 'N': case 'n': return AlphaCharSet().test(uint8_t(c));
        case 'B': return c == intl.TrueChar() || c == intl.FalseChar();
        case 'Y': return c == intl.YesChar() || c == intl.NoChar();
        case 'b': return c == '0' || c == '1' || c == ' ';
        case 'E': return IsDigit(c) || c == '+' || c == 'E' || c == ' ' || c == '-' || c == '.';
        case 'i': return IsDigit(c) || c == ' ' || c == '-';
        case 'K': return IsDigit(c) || (c >= 'A' && c <= 'F') || c == ' ';
        case 'O': return (c >= '0' && c <= '7') || c == ' ';
        default:
            if (mask >= '1' && mask <= '8') {
                TCharSet set;
                UserData().GetUserCharSet(mask, set);
                return set.test(uint8_t(c));
            }
            return false;
    }
}

TUiPictureMask::TUiPictureMask(const TUiIntlSup* intl) : intl_(intl) { Analyse(); }

const TUiIntlSup& TUiPictureMask::Intl() const { return intl_ ? *intl_ : TUiIntlSup::Shared(); }

void TUiPictureMask::SetMask(const std::string& mask, int maxLength) {
    mask_ = mask.substr(0, 255);
    if (mask_.empty()) mask_ = "X";
    maxLength_ = std::clamp(maxLength, 1, 255);
    Analyse();
}

char TUiPictureMask::MaskAt(int p) const {
    if (p < 0) return mask_[0];
    return p < int(mask_.size()) ? mask_[size_t(p)] : mask_.back();
}

void TUiPictureMask::Analyse() {
    kinds_.assign(size_t(maxLength_) + 1, kLiteral);
    semiCount_ = 0;
    withoutLiterals_ = true;
    for (int p = 0; p < maxLength_; ++p) {
        const char m = MaskAt(p);
        kinds_[size_t(p)] = IsPictureDataChar(m) ? kData : (m == '$' || m == ',') ? kSemi : kLiteral;
        if (kinds_[size_t(p)] != kData) withoutLiterals_ = false;
        if (kinds_[size_t(p)] == kSemi) ++semiCount_;
    }
}

char TUiPictureMask::Subst(char c) const { return IsSubstCode(c) ? UserData().GetSubstChar(c) : c; }

bool TUiPictureMask::IsNumberMask() const {
    return semiCount_ != 0 || numericKind || HexOctBinMask() || MaskHas('.') || MaskHas('c') || MaskHas('C');
}

int TUiPictureMask::DotPos() const {
    const size_t d = mask_.find('.');
    return d == std::string::npos || int(d) >= maxLength_ ? -1 : int(d);
}

void TUiPictureMask::GetDigitLayout(int& width, int& decimals) const {
    const int dot = DotPos();
    decimals = 0;
    if (MaskHas('.')) {
        for (int p = dot + 1; dot >= 0 && p < maxLength_ && KindAt(p) == kData; ++p) ++decimals;
    } else {
        decimals = std::clamp(decimalPlaces, 0, 255);  // a byte, however it was set
    }
    // Integer digits start at the first data position before the point: a
    // mask that begins with its point has none.
    int p = 0;
    while (p < maxLength_ && KindAt(p) != kData && p != dot) ++p;
    width = 0;
    for (; p < maxLength_ && (KindAt(p) == kData || MaskAt(p) == ','); ++p)
        if (KindAt(p) == kData) ++width;
    if (decimals != 0) width += decimals + 1;
}

bool TUiPictureMask::MergeIntoMask(std::string& dest, const std::string& src) const {
    const TUiIntlSup& intl = Intl();
    std::string t = src;
    const int n = maxLength_;
    std::string d(size_t(n), ' ');
    for (int p = 0; p < n; ++p) d[size_t(p)] = MaskAt(p);
    auto runFrom = [&](char c, int& start, int& end) {
        const size_t f = mask_.find(c);
        if (f == std::string::npos || int(f) >= n) return false;
        start = end = int(f);
        while (end + 1 < n && MaskAt(end + 1) == c) ++end;
        return true;
    };
    int rs, re;
    if (runFrom('c', rs, re)) {
        const std::string& cur = intl.CurrencyLeft();
        int k = int(cur.size());
        for (int p = re; p >= rs; --p) d[size_t(p)] = k > 0 ? cur[size_t(--k)] : ' ';
    }
    if (runFrom('C', rs, re)) {
        const std::string& cur = intl.CurrencyRight();
        for (int p = rs, k = 0; p <= re; ++p, ++k) d[size_t(p)] = k < int(cur.size()) ? cur[size_t(k)] : ' ';
    }
    bool fits = true;
    if (IsNumberMask()) {
        int j = -1;
        int curLen = 0;
        if (runFrom('$', rs, re)) {
            j = re;
            curLen = std::min(int(intl.CurrencyLeft().size()), re - rs + 1);
        }
        t = TrimmedBlanks(t);
        bool negative = false;
        if (!t.empty() && t[0] == '-') {
            negative = true;
            t.erase(0, 1);
        }
        const int len = int(t.size());
        bool currencyPending = len > 0 && curLen > 0;
        int curNext = curLen;  // the next currency character to place, counted from 1
        const size_t dotT = t.find('.');
        const int iDot = dotT == std::string::npos ? len : int(dotT);
        const int maskDot = DotPos();
        // Fraction digits from the point rightwards, then zeros.
        int w = maskDot >= 0 ? maskDot + 1 : n;
        int k = iDot + 1;
        while (k < len && w < n && !IsLiteralPos(w)) d[size_t(w++)] = t[size_t(k++)];
        while (w < n && !IsLiteralPos(w)) d[size_t(w++)] = '0';
        while (w < n && IsLiteralPos(w)) {
            d[size_t(w)] = Subst(d[size_t(w)]);
            ++w;
        }
        const char fillChar = HexOctBinMask() ? '0' : ' ';
        auto fill = [&]() -> char {
            if (currencyPending) {
                const char c = intl.CurrencyLeft()[size_t(curNext - 1)];
                if (--curNext == 0) currencyPending = false;
                return c;
            }
            if (negative) {
                negative = false;
                return '-';
            }
            return fillChar;
        };
        int digits = iDot;  // integer digits still to place, taken from the right
        for (w = maskDot >= 0 ? maskDot : n - 1; w >= 0; --w) {
            const char m = MaskAt(w);
            const int kind = KindAt(w);
            if (kind == kLiteral) {
                if (m == '.') d[size_t(w)] = intl.DecimalChar();
                else d[size_t(w)] = Subst(d[size_t(w)]);
            } else if (m == ',') {
                d[size_t(w)] = digits > 0 ? intl.ThousandsChar() : fill();
            } else if (digits > 0 && w > j) {
                d[size_t(w)] = t[size_t(--digits)];
            } else {
                d[size_t(w)] = fill();
            }
        }
        // Digits or a sign left over: the value is wider than the mask
        // (leading zeros lose nothing).
        if (negative || t.substr(0, size_t(digits)).find_first_not_of("0 ") != std::string::npos) fits = false;
        if (maskDot > 0 && d[size_t(maskDot - 1)] == ' ') d[size_t(maskDot - 1)] = '0';
    } else {
        if (realType && int(t.size()) > n && t.find('.') != std::string::npos) {
            while (!t.empty() && t.back() == '0') t.pop_back();
            if (!t.empty() && t.back() == '.') t.pop_back();
            t = TrimmedBlanks(t);
        }
        std::vector<int> slots;
        for (int p = 0; p < n; ++p)
            if (IsLiteralPos(p)) d[size_t(p)] = Subst(d[size_t(p)]);
            else slots.push_back(p);
        const int ts = int(t.size()), ns = int(slots.size());
        for (int i = 0; i < ns; ++i) {
            const int from = rightJustify ? ts - ns + i : i;
            char c = from >= 0 && from < ts ? t[size_t(from)] : ' ';
            ForcePictureCase(MaskAt(slots[size_t(i)]), c, char(255));
            d[size_t(slots[size_t(i)])] = c;
        }
        if (ts > ns) {
            const std::string dropped = rightJustify ? t.substr(0, size_t(ts - ns)) : t.substr(size_t(ns));
            if (dropped.find_first_not_of(' ') != std::string::npos) fits = false;
        }
        if (realType) DotToDecimalChar(d);
    }
    dest = d;
    return fits;
}

std::string TUiPictureMask::StripMask(const std::string& src) const {
    if (int(src.size()) != maxLength_) return src;
    const TUiIntlSup& intl = Intl();
    const int dot = DotPos();
    std::string d;
    for (int p = 0; p < maxLength_; ++p)
        if (!IsLiteralPos(p) || p == dot) d += src[size_t(p)];
    int rs = -1, re = -1;
    const size_t f = mask_.find('$');
    if (f != std::string::npos && int(f) < maxLength_) {
        rs = re = int(f);
        while (re + 1 < maxLength_ && MaskAt(re + 1) == '$') ++re;
        const std::string cur = intl.CurrencyLeft().substr(0, size_t(re - rs + 1));
        const size_t at = cur.empty() ? std::string::npos : d.find(cur);
        if (at != std::string::npos) d.erase(at, cur.size());
    }
    if (MaskHas(',')) d.erase(std::remove(d.begin(), d.end(), intl.ThousandsChar()), d.end());
    if (MaskHas('.')) {
        const size_t at = d.find(intl.DecimalChar());
        if (at != std::string::npos) d[at] = '.';
    }
    return d;
}

std::string TUiPictureMask::CopyDataChars(const std::string& src) const {
    std::string d;
    for (int p = 0; p < maxLength_ && p < int(src.size()); ++p)
        if (!IsLiteralPos(p)) d += src[size_t(p)];
    return d;
}

void TUiPictureMask::DotToDecimalChar(std::string& s) const {
    const size_t at = s.find('.');
    if (at != std::string::npos) s[at] = Intl().DecimalChar();
}

bool TUiPictureMask::PrepareEditText(std::string& text) const {
    if (semiCount_ == 0 || numericKind) return HexOctBinMask();
    text.resize(size_t(maxLength_), ' ');
    const TUiIntlSup& intl = Intl();
    const int last = LastDataPosition();
    int p = FirstEditPosition() - semiCount_;
    const std::string& cur = intl.CurrencyLeft();
    if (MaskHas('$') && !cur.empty()) {
        const size_t at = text.find(cur);
        if (at != std::string::npos) {
            text.erase(at, cur.size());
            text.insert(size_t(p), cur.size(), ' ');
            p += int(cur.size());
        }
    }
    if (MaskHas(',')) {
        const int from = p;
        for (int i = from; i <= last; ++i)
            if (text[size_t(i)] == intl.ThousandsChar()) {
                text.erase(size_t(i), 1);
                text.insert(size_t(p), 1, ' ');
                ++p;
            }
    }
    return true;
}

void TUiPictureMask::RestoreDisplayText(std::string& text) const {
    std::string plain = StripMask(text);
    const size_t at = plain.find(Intl().DecimalChar());
    if (at != std::string::npos) plain[at] = '.';
    MergeIntoMask(text, plain);
}

int TUiPictureMask::RunStart(int p, int first) const {
    while (p > first && !IsLiteralPos(p - 1)) --p;
    return p;
}

int TUiPictureMask::RunEnd(int p, int last) const {
    while (p < last && !IsLiteralPos(p + 1)) ++p;
    return p;
}

void TUiPictureMask::JustifyDecimalText(std::string& text, int dotPos, int first, bool doFraction, bool doInteger,
                                        int last) const {
    text.resize(size_t(maxLength_), ' ');
    if (doInteger) {
        const int s = dotPos == -1 ? last : dotPos - 1;
        if (s >= first) {
            const int a = RunStart(s, first), e = RunEnd(s, last);
            int i = a;
            while (i <= e && text[size_t(i)] == ' ') ++i;
            for (; i <= e; ++i)
                if (text[size_t(i)] == ' ') {
                    text.erase(size_t(i), 1);
                    text.insert(size_t(a), 1, ' ');
                }
            if (text[size_t(e)] == ' ') text[size_t(e)] = '0';
        }
    }
    if (doFraction && dotPos != -1) {
        const int s = dotPos + 1;
        const int e = RunEnd(s, last);
        if (s <= e && s < maxLength_) {
            const int a = RunStart(s, first);
            int i = e;
            while (i >= a && text[size_t(i)] == ' ') text[size_t(i--)] = '0';
            for (; i >= a; --i)
                if (text[size_t(i)] == ' ') {
                    text.erase(size_t(i), 1);
                    text.insert(size_t(e), 1, '0');
                }
        }
    }
}

int TUiPictureMask::FirstEditPosition() const {
    int p = 0;
    while (p < maxLength_ - 1 && IsLiteralPos(p)) ++p;
    // The calculator-style field never takes the semi-literals out.
    return numericKind ? p : p + semiCount_;
}

int TUiPictureMask::LastDataPosition() const {
    for (int p = maxLength_ - 1; p >= 0; --p)
        if (!IsLiteralPos(p)) return p;
    return 0;
}

int TUiPictureMask::TextEndPosition(const std::string& text) const {
    for (int p = std::min(LastDataPosition(), int(text.size()) - 1); p >= 0; --p)
        if (!IsLiteralPos(p) && text[size_t(p)] != ' ') return p + 1;
    return 0;
}

int TUiPictureMask::CaretPositionFor(int pos) const {
    const int first = FirstEditPosition(), last = LastDataPosition();
    if (pos < first) return first;
    if (pos > last) return last + 1;
    while (pos > first && IsLiteralPos(pos)) --pos;
    return pos;
}

bool TUiPictureMask::IsEmpty(const std::string& text) const {
    for (int p = 0; p < maxLength_ && p < int(text.size()); ++p)
        if (!IsLiteralPos(p) && text[size_t(p)] != ' ') return false;
    return true;
}

std::string TUiPictureMask::DisplayText(const std::string& text, bool blankOut, bool password, char pad,
                                        char passwordChar) const {
    if (blankOut) return std::string(size_t(maxLength_), ' ');
    std::string s = text;
    if (password || pad != ' ')
        for (int p = 0; p < int(s.size()) && p < maxLength_; ++p) {
            if (IsLiteralPos(p)) continue;
            char& c = s[size_t(p)];
            if (c == ' ') c = pad;
            else if (password) c = passwordChar;
        }
    return s;
}

}  // namespace nv
