#include "controls/base/ui_resources.h"

#include "platform/base/strings.h"

namespace nv {

using namespace platform;

namespace {

constexpr int kCheck = 14;
constexpr int kGlyphSize = 12;

// 3 x 5 digit shapes for the marker glyphs, one row per entry, bit 2 = left.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Three check boxes side by side: a black frame round a white square, then
// the same with a cross, then with a grey checker pattern. Row 13 and column
// 13 stay in the transparent colour.
TBitmap CheckGlyphs() {
    TBitmap b(3 * kCheck, kCheck);
    TCanvas& c = b.Canvas();
    c.FillRect(TRect{0, 0, 3 * kCheck, kCheck}, kCheckGlyphTransparent);
    for (int k = 0; k < 3; ++k) {
        int x0 = k * kCheck;
        for (int y = 0; y <= 12; ++y)
            for (int x = 0; x <= 12; ++x) {
                bool frame = x == 0 || y == 0 || x == 12 || y == 12;
                TColor col = frame ? clBlack : clWhite;
                bool onCross = x >= 3 && x <= 9 && y >= 3 && y <= 9 &&
                               (x - y == 0 || x - y == 1 || x + y == 12 || x + y == 13);
                if (!frame && k == 1 && onCross) col = clBlack;
                if (!frame && k == 2 && (x + y) % 2 == 0) col = clGray;
                c.SetPixel(x0 + x, y, col);
            }
    }
    return b;
}

// A 7 x 4 black triangle pointing down on the button face.
TBitmap ComboArrow() {
    TBitmap b(7, 4);
    TCanvas& c = b.Canvas();
    c.FillRect(TRect{0, 0, 7, 4}, clSilver);
    for (int y = 0; y < 4; ++y)
        for (int x = y; x < 7 - y; ++x) c.SetPixel(x, y, clBlack);
    return b;
}

}  // namespace

const TBitmap& MarkerGlyphs() {
    static const TBitmap glyphs = [] {
        TBitmap b(10 * kGlyphSize, kGlyphSize);
        TCanvas& c = b.Canvas();
        c.FillRect(Rect(0, 0, b.Width(), b.Height()), clWhite);
        for (int n = 0; n < 10; ++n) {
            int x0 = n * kGlyphSize;
            c.FillRect(Rect(x0 + 1, 1, x0 + kGlyphSize - 1, kGlyphSize - 1), clNavy);
            // The digit, doubled in width: 6 x 5 pixels centred.
            for (int row = 0; row < 5; ++row)
                for (int bit = 0; bit < 3; ++bit)
                    if (kDigits[n][row] & (4 >> bit)) {
                        int x = x0 + 3 + bit * 2;
                        c.FillRect(Rect(x, 3 + row, x + 2, 4 + row), clWhite);
                    }
        }
        return b;
    }();
    return glyphs;
}

TBitmap LoadLibraryBitmap(const std::string& name) {
    if (SameText(name, "UIMARKERS")) return MarkerGlyphs();
    if (SameText(name, "UITCCHECKGLYPHS")) {
        static const TBitmap glyphs = CheckGlyphs();
        return glyphs;
    }
    if (SameText(name, "UITCCOMBOARROW")) {
        static const TBitmap arrow = ComboArrow();
        return arrow;
    }
    return TBitmap();
}

TFont FontFromLogFont(const TUiLogFont& lf) {
    TFont f;
    f.SetName(lf.FaceName);
    if (lf.Height != 0) f.SetHeight(lf.Height);
    TFontStyles st = 0;
    if (lf.Weight >= 700) st |= fsBold;
    if (lf.Italic) st |= fsItalic;
    if (lf.Underline) st |= fsUnderline;
    if (lf.StrikeOut) st |= fsStrikeOut;
    f.SetStyle(st);
    f.SetPitch(lf.PitchAndFamily == 1 ? TFontPitch::fpFixed
                                      : lf.PitchAndFamily == 2 ? TFontPitch::fpVariable : TFontPitch::fpDefault);
    f.SetOrientation(lf.Escapement);
    return f;
}

TCursor LoadLibraryCursor(const std::string& name) {
    if (SameText(name, "UILINECURSOR")) return crUiLineCursor;
    if (SameText(name, "UICOLUMNMOVECURSOR")) return crUiColumnMoveCursor;
    if (SameText(name, "UIROWMOVECURSOR")) return crUiRowMoveCursor;
    if (SameText(name, "UITABCURSOR")) return crUiTabCursor;
    return crDefault;
}

}  // namespace nv
