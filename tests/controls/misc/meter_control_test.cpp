#include <gtest/gtest.h>


#include "controls/misc/meter.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::Rgb;

TEST(MeterControl, PaintsFrameAndParts) {
    misc::testing::App();
    TUiMeter m(nullptr);
    m.SetPercent(50);
    TBitmap p = Picture(m);
    ASSERT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Pixel(0, 0), Rgb(clBtnShadow));
    EXPECT_EQ(p.Pixel(0, 23), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(199, 10), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(1, 1), Rgb(clBlack));
    EXPECT_EQ(p.Pixel(198, 22), Rgb(clBtnHighlight));
    for (int x : {2, 50, 98, 99}) EXPECT_EQ(p.Pixel(x, 10), Rgb(clLime)) << x;
    for (int x : {100, 150, 197}) EXPECT_EQ(p.Pixel(x, 10), Rgb(clWindow)) << x;
    for (int y : {2, 21}) EXPECT_EQ(p.Pixel(50, y), Rgb(clLime)) << y;

    struct Case { int percent; int lastUsed; };
    for (Case c : {Case{0, -1}, Case{1, -1}, Case{-5, -1}, Case{100, 197}, Case{150, 197}, Case{99, 195}}) {
        m.SetPercent(c.percent);
        p = Picture(m);
        EXPECT_EQ(p.Pixel(2, 10), c.lastUsed < 0 ? Rgb(clWindow) : Rgb(clLime)) << c.percent;
        if (c.lastUsed > 0) {
            EXPECT_EQ(p.Pixel(c.lastUsed, 10), Rgb(clLime)) << c.percent;
        }
        if (c.lastUsed > 0 && c.lastUsed < 197) {
            EXPECT_EQ(p.Pixel(c.lastUsed + 1, 10), Rgb(clWindow)) << c.percent;
        }
    }
}

TEST(MeterControl, PercentTextInvertsWhatLiesBeneath) {
    misc::testing::App();
    TUiMeter m(nullptr);
    m.SetShowPercent(true);
    m.SetPercent(50);
    TBitmap p = Picture(m);
    // The text straddles the split: it changes pixels of both parts (the
    // toolkit smooths its letters, so the changes are not all pure inversions).
    int onUsed = 0, onUnused = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 198; ++x) {
            const TColor c = p.Pixel(x, y);
            if (x < 100) onUsed += c != Rgb(clLime);
            if (x >= 100) onUnused += c != Rgb(clWindow);
        }
    EXPECT_GT(onUsed, 5);
    EXPECT_GT(onUnused, 5);
    // Without inversion the text takes the font colour and leaves the rest.
    m.SetInvertPercent(false);
    p = Picture(m);
    int dark = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 198; ++x) {
            const TColor c = p.Pixel(x, y);
            dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 240;
        }
    EXPECT_GT(dark, 5);
    EXPECT_EQ(m.PercentText(), "50%");
}

TEST(MeterControl, PercentRepaintsBeforeReturning) {
    misc::testing::App();
    TUiMeter m(nullptr);
    m.Show();
    misc::testing::App().ProcessMessages();
    const int before = m.PaintCount();
    m.SetPercent(60);
    EXPECT_EQ(m.PaintCount(), before + 1);
    m.SetPercent(60);
    EXPECT_EQ(m.PaintCount(), before + 1);

    m.SetOrientation(moVertical);
    EXPECT_EQ(m.Width(), 24);
    EXPECT_EQ(m.Height(), 200);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(MeterControl, PicturesInsteadOfColours) {
    using namespace platform;
    misc::testing::App();
    TUiMeter m(nullptr);
    TBitmap used(100, 20);
    used.Canvas().FillRect(TRect{0, 0, 50, 20}, clRed);
    used.Canvas().FillRect(TRect{50, 0, 100, 20}, clBlue);
    TBitmap unused(10, 10);
    unused.Canvas().FillRect(TRect{0, 0, 10, 10}, clYellow);
    m.SetUsedImage(used);
    m.SetUnusedImage(unused);
    used.Canvas().FillRect(TRect{0, 0, 100, 20}, clBlack);  // the meter keeps its own copy
    m.SetPercent(50);
    TBitmap p = misc::testing::Picture(m);
    // The left part of the used picture (about half of it, all red) and the
    // unused picture stretched over the rest.
    EXPECT_EQ(p.Pixel(3, 10), misc::testing::Rgb(clRed));
    EXPECT_EQ(p.Pixel(97, 10), misc::testing::Rgb(clRed));
    EXPECT_EQ(p.Pixel(150, 10), misc::testing::Rgb(clYellow));
    // With a used picture the size stays when the orientation turns.
    m.SetOrientation(moVertical);
    EXPECT_EQ(m.Width(), 200);
}

}  // namespace
}  // namespace nv
