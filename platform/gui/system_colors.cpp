#include <array>
#include <mutex>

#include "platform/base/strings.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

// The classic desktop scheme, as RGB triples in index order.
constexpr std::array<TColor, COLOR_SYSTEM_COUNT> kClassic = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
};

std::array<TColor, COLOR_SYSTEM_COUNT>& Table() {
    static std::array<TColor, COLOR_SYSTEM_COUNT> table = kClassic;
    return table;
}

}  // namespace

TColor GetSysColor(int index) {
    if (index < 0 || index >= COLOR_SYSTEM_COUNT) return 0;
    return Table()[size_t(index)];
}

void SetSysColorForTesting(int index, TColor rgb) {
    if (index >= 0 && index < COLOR_SYSTEM_COUNT) Table()[size_t(index)] = rgb & 0xFFFFFF;
}

void ResetSysColors() { Table() = kClassic; }

TColor ColorToRGB(TColor c) {
    if (uint32_t(c) & 0x80000000u) return GetSysColor(int(uint32_t(c) & 0xFF));
    return c & 0xFFFFFF;
}

QColor ToQColor(TColor c) {
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QString FromCp1252(const std::string& bytes) {
    QString s;
    s.reserve(int(bytes.size()));
    for (unsigned char ch : bytes) s.append(QChar(char16_t(Cp1252ToUnicode(ch))));
    return s;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        uint32_t cp = text.at(i).unicode();
        if (QChar::isHighSurrogate(char16_t(cp)) && i + 1 < text.size()) {
            cp = QChar::surrogateToUcs4(char16_t(cp), text.at(i + 1).unicode());
            ++i;
        }
        int b = UnicodeToCp1252(cp);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

}  // namespace nv::platform
