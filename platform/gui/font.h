#pragma once
// Fonts and text metrics. Family names of the original desktop map to the
// fonts installed here ("Courier New" and the other fixed-pitch names to
// Liberation Mono or DejaVu Sans Mono); sizes are worked out at 96 pixels
// per inch whatever the screen reports, so metrics are the same everywhere.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nv::platform {

enum TFontStyleBit : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint32_t;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };

struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 400;
    uint8_t tmFirstChar = 32;
    uint8_t tmLastChar = 255;
    uint8_t tmDefaultChar = '?';
    uint8_t tmBreakChar = ' ';
    bool tmFixedPitch = false;  // true when every character has the same advance
};

constexpr int kScreenPixelsPerInch = 96;

class TFont {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);
    ~TFont();

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Size in points; setting it makes Height negative (pixel height of the characters).
    int Size() const;
    void SetSize(int points);
    // Negative: character height in pixels; positive: cell height in pixels.
    int Height() const { return height_; }
    void SetHeight(int h);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s);
    int32_t Color() const { return color_; }
    void SetColor(int32_t c) { color_ = c; }
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch p);
    // Angle of the text's base line in tenths of a degree, counter-clockwise
    // (900: text running upwards); text turns about its starting point.
    int Orientation() const { return orientation_; }
    void SetOrientation(int tenths) { orientation_ = tenths; }

    TTextMetric Metrics() const;
    // Width of a CP1252 text in pixels.
    int TextWidth(const std::string& text) const;
    int TextHeight() const { return Metrics().tmHeight; }
    // The installed family the name resolves to.
    std::string ResolvedFamily() const;
    bool IsTrueType() const;  // scalable (outline) font

    // Opaque access for the canvas.
    const void* NativeFont() const;
    const void* NativeRawFont() const;

private:
    void Changed();
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_ = 0;
    int32_t color_ = 0x80000008;  // clWindowText
    TFontPitch pitch_ = TFontPitch::fpDefault;
    int orientation_ = 0;
    struct Cache;
    mutable std::unique_ptr<Cache> cache_;
};

// The installed family a requested family name maps to.
std::string MapFontFamily(const std::string& requested, TFontPitch pitch = TFontPitch::fpDefault);
// The fixed-pitch families offered to the user: the installed fixed-pitch
// families plus the names of the original desktop that map to one.
std::vector<std::string> FixedPitchFontNames();
bool IsFixedPitchFamily(const std::string& name);

}  // namespace nv::platform
