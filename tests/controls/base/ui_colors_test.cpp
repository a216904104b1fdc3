#include <gtest/gtest.h>

#include "controls/base/ui_colors.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv {
namespace {

using namespace platform;

TEST(UiColorsTest, DefaultsComeBackWithUseDefault) {
    TUiColors c(clBlack, clRed);
    int changes = 0;
    c.OnChange = [&] { ++changes; };
    EXPECT_TRUE(c.UseDefault());
    EXPECT_EQ(c.TextColor(), clBlack);
    EXPECT_EQ(c.BackColor(), clRed);
    c.SetTextColor(clBlue);
    EXPECT_FALSE(c.UseDefault());
    c.SetTextColor(clBlack);  // back to the default: the flag stays off
    EXPECT_FALSE(c.UseDefault());
    c.SetTextColor(clBlue);
    c.SetUseDefault(true);
    EXPECT_EQ(c.TextColor(), clBlack);
    EXPECT_EQ(c.BackColor(), clRed);
    EXPECT_EQ(changes, 4);
    c.SetBackColor(clRed);  // equal: nothing
    EXPECT_EQ(changes, 4);
    auto h = MakeHighlightColors();
    EXPECT_EQ(h->TextColor(), clHighlightText);
    EXPECT_EQ(h->BackColor(), clHighlight);
    EXPECT_EQ(MakeErrorFieldColors()->BackColor(), clRed);
}

TEST(UiColorsTest, BordersFireOnlyOnRealChangesAndDrawTheirSides) {
    testing::GuiApp();
    TUiBorders b;
    int changes = 0;
    b.SetOnChange([&] { ++changes; });
    b.TopBorder().SetEnabled(false);
    b.TopBorder().SetPenWidth(0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(b.TopBorder().PenWidth(), 2);
    b.TopBorder().SetEnabled(true);
    b.LeftBorder().SetPenColor(clRed);
    EXPECT_EQ(changes, 2);
    TUiBorders copy;
    copy.Assign(b);
    EXPECT_TRUE(copy.TopBorder().Enabled());
    EXPECT_EQ(copy.LeftBorder().PenColor(), clRed);
    EXPECT_FALSE(copy.BottomBorder().Enabled());

    TBitmap bmp(10, 10);
    copy.Draw(bmp.Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(bmp.Pixel(5, 0), clBlack);
    EXPECT_EQ(bmp.Pixel(5, 1), clBlack);  // two pixels wide
    EXPECT_EQ(bmp.Pixel(5, 2), clWhite);
    EXPECT_EQ(bmp.Pixel(0, 5), clWhite);  // left side not enabled
}

TEST(UiColorsTest, UserDataAndAlphabeticSet) {
    TUiUserData& d = UserData();
    EXPECT_EQ(static_cast<unsigned char>(d.GetSubstChar(char(245))), 245);
    EXPECT_EQ(d.GetSubstChar('A'), 0);
    EXPECT_EQ(d.GetForceCase('9'), 0);
    EXPECT_EQ(d.GetForceCase('3'), 0);
    TCharSet set;
    d.GetUserCharSet('1', set);
    EXPECT_FALSE(set.test(0));
    EXPECT_TRUE(set.test(1));
    EXPECT_TRUE(set.test(255));
    TCharSet untouched;
    untouched.set(7);
    d.GetUserCharSet('x', untouched);
    EXPECT_EQ(untouched.count(), 1u);
    const TCharSet& a = AlphaCharSet();
    for (int c : {int('Z'), int(' '), int('a'), int(','), int('-'), int('.'), 0xC9}) EXPECT_TRUE(a.test(size_t(c))) << c;
    for (int c : {int('0'), int('_'), int('#'), 0xD7}) EXPECT_FALSE(a.test(size_t(c))) << c;
}

}  // namespace
}  // namespace nv
