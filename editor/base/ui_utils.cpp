#include "editor/base/ui_utils.h"

#include "platform/base/exception.h"
#include "platform/base/input_state.h"
#include "platform/base/virtual_keys.h"

namespace nv {

using namespace platform;

TCharSet MakeCharSet(const std::string& chars) {
    TCharSet set;
    for (unsigned char c : chars) set.set(c);
    return set;
}

uint8_t PrimaryMouseButton() { return MouseButtonsSwapped() ? VK_RBUTTON : VK_LBUTTON; }

uint8_t GetShiftFlags() {
    uint8_t s = 0;
    if (IsKeyDown(VK_SHIFT)) s |= KeyShiftByteShift;
    if (IsKeyDown(VK_CONTROL)) s |= KeyShiftByteCtrl;
    if (IsKeyDown(VK_MENU)) s |= KeyShiftByteAlt;
    return s;
}

}  // namespace nv

namespace nv {

namespace {

void TrimBlanks(std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    s = s.substr(b, e - b);
}

bool IsIdent(const std::string& s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

}  // namespace

void NormalizeNumberText(std::string& s, char decimalChar) {
    TrimBlanks(s);
    if (s.empty()) {
        s = "0";
        return;
    }
    if (s.back() == decimalChar) {
        s.pop_back();
        TrimBlanks(s);
        if (s.empty()) {
            s = "0";
            return;
        }
    }
    size_t point = s.find(decimalChar);
    if (point != std::string::npos && point > 0)
        s[point] = '.';
    else
        point = s.find('.');
    if (point != std::string::npos) {
        if (point == s.size() - 1) s += '0';
        if (point == 0) {
            s.insert(0, 1, '0');
            ++point;
        }
        if (s.size() > 1 && s[0] == '-' && s[1] == '.') {
            s.insert(1, 1, '0');
            ++point;
        }
    }
    const size_t e = s.find('E');
    if (e != std::string::npos && e > 0) {
        size_t at = e;
        if (point == std::string::npos) {
            s.insert(at, 1, '.');
            point = at++;
        }
        if (point < at && at - point < 12) s.insert(at, "00000");
    }
    if (point != std::string::npos) {
        while (point > 0 && s[point - 1] == ' ') s.erase(--point, 1);
        while (point + 1 < s.size() && s[point + 1] == ' ') s.erase(point + 1, 1);
    }
}

int CalcTextTopMargin(const TUiTextMetrics& font, int screenFontHeight, bool hasBorder, int controlHeight,
                      bool ctl3D, bool newStyleLook) {
    const int h = controlHeight;
    const int m = screenFontHeight < font.textHeight ? screenFontHeight : font.textHeight;
    if (newStyleLook) {
        if (!hasBorder) return h - 2 <= m ? (h - m - 2) / 2 - ((h - m) % 2) : 0;
        if (ctl3D) return h - 4 <= m ? (h - m - 4) / 2 - 1 : 1;
        return h - 4 <= m ? (h - m - 4) / 2 - ((h - m) % 2) : 1;
    }
    int top = (h - font.fontHeight - 1) / 2;
    if (h - 2 < m) top -= 2;
    if (!hasBorder) top += 1;
    return top;
}

int CountWords(const std::string& s, const TCharSet& delimiters) {
    int count = 0;
    bool inWord = false;
    for (unsigned char c : s) {
        const bool delim = delimiters.test(c);
        if (!delim && !inWord) ++count;
        inWord = !delim;
    }
    return count;
}

int WordPosition(int n, const std::string& s, const TCharSet& delimiters) {
    if (n < 1) return 0;
    int count = 0;
    bool inWord = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool delim = delimiters.test(static_cast<unsigned char>(s[i]));
        if (!delim && !inWord && ++count == n) return static_cast<int>(i) + 1;
        inWord = !delim;
    }
    return 0;
}

std::string ExtractNthWord(int n, const std::string& s, const TCharSet& delimiters) {
    const int pos = WordPosition(n, s, delimiters);
    if (pos == 0) return {};
    size_t end = static_cast<size_t>(pos - 1);
    while (end < s.size() && !delimiters.test(static_cast<unsigned char>(s[end]))) ++end;
    return s.substr(static_cast<size_t>(pos - 1), end - static_cast<size_t>(pos - 1));
}

std::string MakeUniqueComponentName(const std::function<bool(const std::string&)>& exists,
                                    const std::string& baseName) {
    if (!IsIdent(baseName)) throw Exception("''" + baseName + "'' is not a valid component name");
    for (long i = 1;; ++i) {
        std::string name = baseName + std::to_string(i);
        if (!exists(name)) return name;
    }
}

TUiLogFont CreateRotatedFont(const TUiFontDesc& font, int angleDegrees) {
    TUiLogFont lf;
    lf.Height = font.Height;
    lf.Escapement = angleDegrees * 10;
    lf.Weight = font.Bold ? 700 : 400;
    lf.Italic = font.Italic;
    lf.Underline = font.Underline;
    lf.StrikeOut = font.StrikeOut;
    lf.PitchAndFamily = font.Pitch == TUiFontPitch::fpFixed ? 1 : font.Pitch == TUiFontPitch::fpVariable ? 2 : 0;
    lf.FaceName = font.Name;
    return lf;
}

std::string ShortenPathToWidth(const std::string& path, int width,
                               const std::function<int(const std::string&)>& measure) {
    if (width == 0 || measure(path) <= width) return path;
    // Stored paths use '\'; the program's own ones '/'.
    const char sep = path.find('\\') != std::string::npos && path.find('/') == std::string::npos ? '\\' : '/';
    const size_t lastSep = path.rfind(sep);
    std::string candidate = path;
    if (lastSep != std::string::npos) {
        std::string folder = path.substr(0, lastSep);
        const std::string name = path.substr(lastSep + 1);
        const std::string dots = std::string(1, sep) + "..." + sep;
        for (;;) {
            candidate = folder + dots + name;
            if (measure(candidate) <= width || folder.size() <= 2) break;
            const size_t cut = folder.rfind(sep);
            if (cut == std::string::npos) break;
            folder.resize(cut);
        }
    }
    if (measure(candidate) <= width) return candidate;
    // Cut at the end with an ellipsis, the way single-line text with an end
    // ellipsis is drawn; the result holds at most 260 characters.
    std::string text = candidate.substr(0, 260);
    if (measure(text) <= width) return text;
    for (size_t keep = text.size() > 3 ? text.size() - 3 : 0;; --keep) {
        std::string cut = text.substr(0, keep) + "...";
        if (measure(cut) <= width || keep == 0) return cut.substr(0, 260);
    }
}

}  // namespace nv
