#include <gtest/gtest.h>

#include "controls/misc/slider.h"
#include "platform/base/virtual_keys.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::Rgb;

TEST(SliderControl, PaintsThumbGripAndMarks) {
    misc::testing::App();
    TUiSlider s(nullptr);
    ASSERT_EQ(s.ClientWidth(), 148);  // 150 with a one-pixel border
    ASSERT_EQ(s.ClientHeight(), 18);
    TBitmap p = Picture(s);
    // T 11; marks for 0..10 at Round(k x 13.6) + 5, in the top quarter.
    for (int x : {5, 19, 32, 141}) {
        EXPECT_EQ(p.Pixel(x, 0), Rgb(clBtnText)) << x;
        EXPECT_EQ(p.Pixel(x, 3), Rgb(clBtnText)) << x;
        EXPECT_EQ(p.Pixel(x, 4), Rgb(clWindow)) << x;
    }
    EXPECT_EQ(p.Pixel(6, 0), Rgb(clWindow));
    // The thumb fills the lower half at offset 0: a raised face with its grip line.
    EXPECT_EQ(p.Pixel(0, 9), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(10, 17), Rgb(clWindowFrame));
    EXPECT_EQ(p.Pixel(6, 14), Rgb(clBtnFace));
    EXPECT_EQ(p.Pixel(4, 10), Rgb(clBtnText));
    EXPECT_EQ(p.Pixel(4, 12), Rgb(clBtnText));
    EXPECT_EQ(p.Pixel(4, 13), Rgb(clBtnFace));
    EXPECT_EQ(p.Pixel(20, 14), Rgb(clWindow));

    s.SetPosition(10);
    p = Picture(s);
    EXPECT_EQ(p.Pixel(136, 9), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(6, 14), Rgb(clWindow));
}

TEST(SliderControl, MessagesMoveThePosition) {
    misc::testing::App();
    TUiSlider s(nullptr);
    int changes = 0;
    s.OnChange = [&](TUiCustomSlider&) { ++changes; };
    s.Perform(WM_KEYDOWN, VK_RIGHT);
    EXPECT_DOUBLE_EQ(s.Position(), 1);
    s.Perform(WM_CHAR, '+');
    EXPECT_DOUBLE_EQ(s.Position(), 2);
    s.Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
    EXPECT_DOUBLE_EQ(s.Position(), 1);
    s.Perform(WM_KEYDOWN, VK_END);
    EXPECT_DOUBLE_EQ(s.Position(), 10);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(s.Perform(WM_GETDLGCODE) & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);

    // A press on the track left of the thumb (after a paint placed it).
    Picture(s);
    s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 14));
    s.Perform(WM_LBUTTONUP, 0, MakeLParam(20, 14));
    EXPECT_DOUBLE_EQ(s.Position(), 9);

    s.SetOrientation(soVertical);
    EXPECT_EQ(s.Width(), 20);
    EXPECT_EQ(s.Height(), 150);
}

}  // namespace
}  // namespace nv
