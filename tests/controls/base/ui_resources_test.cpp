#include <gtest/gtest.h>

#include "controls/base/ui_resources.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv {
namespace {

using namespace platform;

TEST(UiResourcesTest, CheckGlyphsAreThreeBoxesWithATransparentCorner) {
    TBitmap b = LoadLibraryBitmap("UITCCHECKGLYPHS");
    ASSERT_EQ(b.Width(), 42);
    ASSERT_EQ(b.Height(), 14);
    for (int k = 0; k < 3; ++k) {
        int x0 = 14 * k;
        EXPECT_EQ(b.Pixel(x0, 13), kCheckGlyphTransparent) << k;  // the painter's transparent colour
        EXPECT_EQ(b.Pixel(x0, 0), clBlack) << k;                  // the frame
        EXPECT_EQ(b.Pixel(x0 + 12, 12), clBlack) << k;
    }
    EXPECT_EQ(b.Pixel(6, 6), clWhite);        // unchecked: empty
    EXPECT_EQ(b.Pixel(14 + 6, 6), clBlack);   // checked: crossed
    EXPECT_EQ(b.Pixel(14 + 3, 9), clBlack);
    EXPECT_EQ(b.Pixel(14 + 6, 2), clWhite);
    EXPECT_EQ(b.Pixel(28 + 6, 6), clGray);    // grayed: a checker
    EXPECT_EQ(b.Pixel(28 + 6, 7), clWhite);
}

TEST(UiResourcesTest, NamesFindTheirBitmapsAndCursors) {
    EXPECT_EQ(LoadLibraryBitmap("uimarkers").Width(), MarkerGlyphs().Width());
    TBitmap arrow = LoadLibraryBitmap("UITCCOMBOARROW");
    ASSERT_EQ(arrow.Width(), 7);
    EXPECT_EQ(arrow.Pixel(3, 3), clBlack);
    EXPECT_EQ(arrow.Pixel(0, 3), clSilver);
    EXPECT_TRUE(LoadLibraryBitmap("NOSUCHBITMAP").Empty());
    struct { const char* name; TCursor cursor; } cursors[] = {
        {"UILINECURSOR", crUiLineCursor}, {"UICOLUMNMOVECURSOR", crUiColumnMoveCursor},
        {"UIROWMOVECURSOR", crUiRowMoveCursor}, {"UITABCURSOR", crUiTabCursor}, {"UIOTHER", crDefault}};
    for (const auto& c : cursors) EXPECT_EQ(LoadLibraryCursor(c.name), c.cursor) << c.name;
}

TEST(UiResourcesTest, RotatedFontDescriptionBecomesATurnedFont) {
    TUiFontDesc desc;
    desc.Name = "Arial";
    desc.Height = -13;
    desc.Bold = true;
    desc.Underline = true;
    desc.Pitch = TUiFontPitch::fpVariable;
    TFont f = FontFromLogFont(CreateRotatedFont(desc, 90));
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Style(), TFontStyles(fsBold | fsUnderline));
    EXPECT_EQ(f.Pitch(), TFontPitch::fpVariable);
    EXPECT_EQ(f.Orientation(), 900);
}

}  // namespace
}  // namespace nv
