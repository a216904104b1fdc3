// The bar meter and the status lamps, painted offscreen.
#include <gtest/gtest.h>

#include "comm/sio_meter.h"
#include "comm/sio_status_light_control.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::Rgb;

TEST(SioMeter, SegmentsAndBevelAsPainted) {
    misc::testing::App();
    TSioMeter m(nullptr);
    m.SetBounds(0, 0, 377, 20);
    m.SetStep(10);
    int changes = 0;
    m.OnPosChange = [&] { ++changes; };
    m.SetPosition(50);
    EXPECT_EQ(m.Segments(), (TSioMeterSegments{19, false, 0}));
    EXPECT_EQ(changes, 1);
    m.SetPosition(50);
    EXPECT_EQ(changes, 1);
    TBitmap p = Picture(m);
    EXPECT_EQ(p.Pixel(0, 5), Rgb(clBtnShadow));    // lowered: dark left and top
    EXPECT_EQ(p.Pixel(5, 0), Rgb(clBtnShadow));
    EXPECT_EQ(p.Pixel(376, 5), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(5, 19), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(2, 10), Rgb(clHighlight));   // first segment
    EXPECT_EQ(p.Pixel(10, 10), Rgb(Rgb(m.Color())));  // the gap between segments
    EXPECT_EQ(p.Pixel(182 + 7, 10), Rgb(clHighlight));  // the 19th
    EXPECT_NE(p.Pixel(192 + 2, 10), Rgb(clHighlight));  // no 20th

    m.SetPosition(100);
    EXPECT_EQ(m.Segments(), (TSioMeterSegments{37, true, 3}));
    p = Picture(m);
    EXPECT_EQ(p.Pixel(372, 10), Rgb(clHighlight));  // the partial segment, 3 pixels
    EXPECT_EQ(p.Pixel(374, 10), Rgb(clHighlight));
    EXPECT_NE(p.Pixel(375, 10), Rgb(clHighlight));
    m.SetBevelStyle(TBevelStyle::bsRaised);
    p = Picture(m);
    EXPECT_EQ(p.Pixel(0, 5), Rgb(clBtnHighlight));
}

TEST(SioStatusLight, ColouredSquareOrGlyphHalves) {
    misc::testing::App();
    TSioStatusLight l(nullptr);
    EXPECT_EQ(l.Width(), 13);
    EXPECT_EQ(l.Height(), 13);
    TBitmap p = Picture(l);
    EXPECT_EQ(p.Pixel(6, 6), Rgb(0x8000));  // unlit: green
    l.SetLit(true);
    p = Picture(l);
    EXPECT_EQ(p.Pixel(6, 6), Rgb(clRed));
    EXPECT_EQ(p.Pixel(0, 6), Rgb(clWhite));
    EXPECT_EQ(p.Pixel(6, 0), Rgb(clWhite));
    EXPECT_EQ(p.Pixel(12, 6), Rgb(0x808080));
    EXPECT_EQ(p.Pixel(6, 12), Rgb(0x808080));

    TBitmap glyph(32, 16);
    glyph.Canvas().FillRect(TRect{0, 0, 32, 16}, clFuchsia);
    glyph.Canvas().FillRect(TRect{4, 4, 12, 12}, clYellow);  // lit
    glyph.Canvas().FillRect(TRect{20, 4, 28, 12}, clBlue);   // unlit
    l.SetGlyph(glyph);
    l.SetBounds(0, 0, 50, 50);
    EXPECT_EQ(l.Width(), 16);
    EXPECT_EQ(l.Height(), 16);
    p = Picture(l);
    EXPECT_EQ(p.Pixel(8, 8), Rgb(clYellow));
    EXPECT_NE(p.Pixel(1, 1), Rgb(clFuchsia));  // the transparent colour is not drawn
    l.SetLit(false);
    p = Picture(l);
    EXPECT_EQ(p.Pixel(8, 8), Rgb(clBlue));
}

}  // namespace
}  // namespace nv
