#include <gtest/gtest.h>

#include "platform/gui/canvas.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv::platform {
namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { testing::GuiApp(); }
};

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen().Color = clBlack;
    c.MoveTo(1, 1);
    c.LineTo(5, 1);  // horizontal
    c.MoveTo(1, 3);
    c.LineTo(1, 7);  // vertical
    c.MoveTo(3, 3);
    c.LineTo(6, 6);  // diagonal
    for (int x = 1; x < 5; ++x) EXPECT_EQ(b.Pixel(x, 1), clBlack) << x;
    EXPECT_EQ(b.Pixel(5, 1), clWhite);
    EXPECT_EQ(b.Pixel(1, 6), clBlack);
    EXPECT_EQ(b.Pixel(1, 7), clWhite);
    EXPECT_EQ(b.Pixel(5, 5), clBlack);
    EXPECT_EQ(b.Pixel(6, 6), clWhite);
    EXPECT_EQ(c.PenPos(), (TPoint{6, 6}));
}

TEST_F(CanvasTest, RectangleExcludesRightAndBottomAndFillsWithBrush) {
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen().Color = clBlack;
    c.Brush().Color = clRed;
    c.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(b.Pixel(1, 1), clBlack);
    EXPECT_EQ(b.Pixel(5, 4), clBlack);   // last column and row of the outline
    EXPECT_EQ(b.Pixel(6, 4), clWhite);
    EXPECT_EQ(b.Pixel(5, 5), clWhite);
    EXPECT_EQ(b.Pixel(3, 3), clRed);
    // Without a pen the fill stops one pixel short.
    TBitmap n(10, 10);
    n.Canvas().Pen().Style = TPenStyle::psClear;
    n.Canvas().Brush().Color = clBlue;
    n.Canvas().Rectangle(0, 0, 4, 4);
    EXPECT_EQ(n.Pixel(2, 2), clBlue);
    EXPECT_EQ(n.Pixel(3, 3), clWhite);
    // FillRect covers right-exclusive.
    n.Canvas().FillRect(Rect(5, 5, 7, 7), clGreen);
    EXPECT_EQ(n.Pixel(6, 6), clGreen);
    EXPECT_EQ(n.Pixel(7, 6), clWhite);
}

TEST_F(CanvasTest, XorPenTwiceRestoresAndFocusRectToggles) {
    TBitmap b(20, 20);
    TCanvas& c = b.Canvas();
    c.FillRect(Rect(0, 0, 20, 20), RGB(10, 200, 30));
    c.Pen().Mode = TPenMode::pmXor;
    c.Pen().Color = clWhite;
    c.MoveTo(0, 5);
    c.LineTo(10, 5);
    EXPECT_EQ(b.Pixel(3, 5), RGB(245, 55, 225));
    c.MoveTo(0, 5);
    c.LineTo(10, 5);
    EXPECT_EQ(b.Pixel(3, 5), RGB(10, 200, 30));
    // A frame in XOR touches every outline pixel exactly once (corners too).
    c.Rectangle(2, 8, 8, 14);
    EXPECT_EQ(b.Pixel(2, 8), RGB(245, 55, 225));
    EXPECT_EQ(b.Pixel(7, 13), RGB(245, 55, 225));
    EXPECT_EQ(b.Pixel(7, 8), RGB(245, 55, 225));
    c.DrawFocusRect(Rect(10, 10, 16, 16));
    EXPECT_EQ(b.Pixel(10, 10), RGB(245, 55, 225));
    EXPECT_EQ(b.Pixel(11, 10), RGB(10, 200, 30));  // dotted
    c.DrawFocusRect(Rect(10, 10, 16, 16));
    EXPECT_EQ(b.Pixel(10, 10), RGB(10, 200, 30));
}

TEST_F(CanvasTest, DottedPenFillsGapsOnlyWithASolidBrush) {
    TBitmap b(20, 4);
    TCanvas& c = b.Canvas();
    c.Pen().Style = TPenStyle::psDot;
    c.Brush().Style = TBrushStyle::bsClear;
    c.MoveTo(0, 0);
    c.LineTo(12, 0);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(2, 0), clBlack);
    EXPECT_EQ(b.Pixel(3, 0), clWhite);
    EXPECT_EQ(b.Pixel(6, 0), clBlack);
    c.Brush().Style = TBrushStyle::bsSolid;
    c.Brush().Color = clYellow;
    c.MoveTo(0, 2);
    c.LineTo(12, 2);
    EXPECT_EQ(b.Pixel(3, 2), clYellow);
    EXPECT_EQ(b.Pixel(0, 2), clBlack);
}

TEST_F(CanvasTest, ClipRectLimitsEveryDrawing) {
    TBitmap b(20, 20);
    TCanvas& c = b.Canvas();
    c.SetClipRect(Rect(5, 5, 10, 10));
    c.FillRect(Rect(0, 0, 20, 20), clRed);
    c.MoveTo(0, 7);
    c.LineTo(20, 7);
    EXPECT_EQ(b.Pixel(4, 4), clWhite);
    EXPECT_EQ(b.Pixel(5, 5), clRed);
    EXPECT_EQ(b.Pixel(10, 10), clWhite);
    EXPECT_EQ(b.Pixel(3, 7), clWhite);
    EXPECT_EQ(b.Pixel(6, 7), clBlack);
    EXPECT_EQ(c.ClipRect(), Rect(5, 5, 10, 10));
    c.ResetClip();
    c.FillRect(Rect(0, 0, 2, 2), clBlue);
    EXPECT_EQ(b.Pixel(0, 0), clBlue);
}

TEST_F(CanvasTest, TextOpaqueAndTransparentAndClipped) {
    TBitmap b(200, 40);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Courier New");
    c.Font().SetHeight(-13);
    c.Font().SetColor(clBlack);
    TTextMetric m = c.TextMetrics();
    ASSERT_TRUE(m.tmFixedPitch);
    EXPECT_EQ(c.TextWidth("G01 X1"), 6 * m.tmAveCharWidth);
    c.Brush().Color = clAqua;
    c.TextOut(0, 0, "  ");  // opaque blanks paint the brush colour
    EXPECT_EQ(b.Pixel(1, 1), clAqua);
    EXPECT_EQ(b.Pixel(2 * m.tmAveCharWidth, 1), clWhite);
    c.Brush().Style = TBrushStyle::bsClear;
    c.TextOut(0, 20, "  ");
    EXPECT_EQ(b.Pixel(1, 21), clWhite);
    // Text clipped to a rectangle draws nothing outside it.
    c.Brush().Style = TBrushStyle::bsSolid;
    c.Brush().Color = clYellow;
    c.TextRect(Rect(100, 0, 110, 10), 100, 0, "WWWWWW");
    EXPECT_EQ(b.Pixel(115, 5), clWhite);
    int inked = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 100; x < 110; ++x) inked += b.Pixel(x, y) != clYellow;
    EXPECT_GT(inked, 0);
}

TEST_F(CanvasTest, TurnedFontsRunUpwardsFromTheirStart) {
    TBitmap b(80, 80);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Liberation Mono");
    c.Font().SetHeight(-12);
    c.Font().SetOrientation(900);
    c.Brush().Style = TBrushStyle::bsClear;
    c.TextOut(20, 70, "WWWW");
    const int h = c.TextMetrics().tmHeight, w = c.TextWidth("WWWW");
    int above = 0, elsewhere = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            if (b.Pixel(x, y) == clWhite) continue;
            if (x >= 20 && x <= 20 + h && y <= 70 && y >= 70 - w - 1) ++above;
            else ++elsewhere;
        }
    EXPECT_GT(above, 20);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(CanvasTest, CopyModesCombineBitmaps) {
    TBitmap src(4, 4), dst(4, 4);
    src.Canvas().FillRect(Rect(0, 0, 4, 4), RGB(0xF0, 0x0F, 0xFF));
    dst.Canvas().FillRect(Rect(0, 0, 4, 4), RGB(0x0F, 0x0F, 0x00));
    struct Case { TCopyMode mode; TColor expect; } cases[] = {
        {cmSrcInvert, RGB(0xFF, 0x00, 0xFF)},
        {cmSrcAnd, RGB(0x00, 0x0F, 0x00)},
        {cmSrcPaint, RGB(0xFF, 0x0F, 0xFF)},
        {cmSrcCopy, RGB(0xF0, 0x0F, 0xFF)},
    };
    for (const Case& k : cases) {
        TBitmap d = dst;
        d.Canvas().SetCopyMode(k.mode);
        d.Canvas().Draw(0, 0, src);
        EXPECT_EQ(d.Pixel(1, 1), k.expect) << std::hex << k.mode;
    }
    TBitmap t(4, 4);
    TBitmap glyph(2, 1);
    glyph.Canvas().SetPixel(0, 0, clFuchsia);
    glyph.Canvas().SetPixel(1, 0, clNavy);
    t.Canvas().DrawTransparent(0, 0, glyph, clFuchsia);
    EXPECT_EQ(t.Pixel(0, 0), clWhite);
    EXPECT_EQ(t.Pixel(1, 0), clNavy);
}

TEST_F(CanvasTest, SystemColoursAreFixedAndFrame3DFollowsTheLibrary) {
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0, 0, 128));
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    TBitmap b(6, 6);
    TRect r = Rect(0, 0, 6, 6);
    b.Canvas().Frame3D(r, clGray, clBlack, 1);
    EXPECT_EQ(r, Rect(1, 1, 5, 5));
    EXPECT_EQ(b.Pixel(0, 0), clGray);
    EXPECT_EQ(b.Pixel(0, 4), clGray);
    EXPECT_EQ(b.Pixel(0, 5), clBlack);  // the bottom line runs through the corner
    EXPECT_EQ(b.Pixel(5, 5), clBlack);
    EXPECT_EQ(b.Pixel(5, 0), clBlack);
    EXPECT_EQ(b.Pixel(2, 2), clWhite);
}

TEST_F(CanvasTest, FontsMapToInstalledFixedPitchFamilies) {
    EXPECT_EQ(MapFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(MapFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(MapFontFamily("DejaVu Sans Mono"), "DejaVu Sans Mono");
    EXPECT_EQ(MapFontFamily("No Such Font", TFontPitch::fpFixed), "Liberation Mono");
    auto names = FixedPitchFontNames();
    auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has("Liberation Mono"));
    EXPECT_TRUE(has("DejaVu Sans Mono"));
    EXPECT_TRUE(has("Courier New"));
    EXPECT_FALSE(has("Liberation Sans"));
    TFont f;
    f.SetName("MS Sans Serif");
    EXPECT_FALSE(f.IsTrueType());
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Size(), 10);
}

}  // namespace
}  // namespace nv::platform
