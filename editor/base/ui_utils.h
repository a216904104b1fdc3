#pragma once
// Small utilities the family's controls share: number-text clean-up, key and
// mouse state, text margins, word routines, unique names and path shortening.
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

namespace nv {

// A character set of 256 bits, one per character code.
using TCharSet = std::bitset<256>;
TCharSet MakeCharSet(const std::string& chars);

// Prepares typed numeric text for conversion: blanks trimmed, "" -> "0", the
// decimal char made '.', missing zeros around the point added, a short
// mantissa before 'E' padded.
void NormalizeNumberText(std::string& s, char decimalChar);

// The virtual key of the primary mouse button: VK_LBUTTON, or VK_RBUTTON when
// the buttons are swapped.
uint8_t PrimaryMouseButton();
// The modifier keys held now as the key tables' modifier byte (Shift 2, Ctrl 4, Alt 8).
uint8_t GetShiftFlags();

// Text metrics the top-margin calculation needs.
struct TUiTextMetrics {
    int textHeight = 0;  // the height of text in the font
    int fontHeight = 0;  // the font's own height
};
// The vertical offset of text inside a one-line field; `screenFontHeight` is
// the text height of the screen's default font. `newStyleLook` selects the
// platform's newer control look.
int CalcTextTopMargin(const TUiTextMetrics& font, int screenFontHeight, bool hasBorder, int controlHeight,
                      bool ctl3D, bool newStyleLook = true);

inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }
inline int CompareWordValues(uint16_t a, uint16_t b) { return int(a) - int(b); }
inline void IncByWord(uint32_t& variable, uint16_t n) { variable += n; }
inline void DecByWord(uint32_t& variable, uint16_t n) { variable -= n; }

int CountWords(const std::string& s, const TCharSet& delimiters);
int WordPosition(int n, const std::string& s, const TCharSet& delimiters);
std::string ExtractNthWord(int n, const std::string& s, const TCharSet& delimiters);

// baseName + 1, 2, ... until `exists` says no component has that name.
// platform::Exception "''%s'' is not a valid component name" when baseName
// is not an identifier.
std::string MakeUniqueComponentName(const std::function<bool(const std::string&)>& exists,
                                    const std::string& baseName);

// A font as the family describes it, and the platform font description a
// rotated copy of it gets (the GUI layer turns it into a font).
enum class TUiFontPitch { fpDefault, fpFixed, fpVariable };
struct TUiFontDesc {
    std::string Name;
    int Height = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    TUiFontPitch Pitch = TUiFontPitch::fpDefault;
};
struct TUiLogFont {
    int Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    uint8_t CharSet = 1;  // DEFAULT_CHARSET
    uint8_t OutPrecision = 0, ClipPrecision = 0, Quality = 0;  // the defaults
    uint8_t PitchAndFamily = 0;  // 0 default, 1 fixed, 2 variable pitch
    std::string FaceName;
};
// Escapement = angle x 10, weight 700 for bold else 400.
TUiLogFont CreateRotatedFont(const TUiFontDesc& font, int angleDegrees);

// The path fitted to `width` pixels as `measure` gives widths: folders are
// dropped before the file name behind "\...\" until it fits or only the
// drive is left, then the text is cut with an end ellipsis. Width 0 returns
// the path unchanged.
std::string ShortenPathToWidth(const std::string& path, int width,
                               const std::function<int(const std::string&)>& measure);

}  // namespace nv
