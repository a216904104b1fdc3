#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/misc/flat_spinner.h"
#include "controls/misc/spinner.h"
#include "platform/gui/edit.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::PointsNotOf;
using misc::testing::Rgb;

const std::vector<std::string> kNoPoints;

// The mouse as the press loop polls it: the button is up again at once,
// the pointer rests on a client point of the control.
struct ShortClick {
    ShortClick(TWindow& w, int x, int y) {
        const TPoint screen = w.ClientToScreen({x, y});
        SetInputStateForTesting([] { return false; }, [screen] { return screen; });
    }
    ~ShortClick() { SetInputStateForTesting(nullptr, nullptr); }
};

TEST(SpinnerControl, NormalVerticalFacesAndArrows) {
    misc::testing::App();
    TUiSpinner s(nullptr);
    s.SetBounds(0, 0, 14, 19);
    TBitmap p = Picture(s);
    // Faces (0, 0, 14, 10) and (0, 10, 14, 19), raised.
    EXPECT_EQ(p.Pixel(0, 0), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(13, 9), Rgb(clWindowFrame));
    EXPECT_EQ(p.Pixel(0, 10), Rgb(clBtnHighlight));
    EXPECT_EQ(p.Pixel(13, 18), Rgb(clWindowFrame));
    EXPECT_EQ(p.Pixel(2, 7), Rgb(clBtnFace));
    // Arrows 5 wide and 3 high: up with its tip at (6, 3), down with its tip at (6, 15).
    EXPECT_EQ(PointsNotOf(p, {{6, 3}, {4, 5}, {8, 5}, {6, 5}, {6, 13}, {4, 13}, {6, 15}}, clBtnText), kNoPoints);
    EXPECT_EQ(PointsNotOf(p, {{6, 2}, {3, 5}, {9, 5}, {5, 3}, {6, 16}, {3, 13}}, clBtnFace), kNoPoints);

    s.SetShowArrows(false);
    p = Picture(s);
    EXPECT_EQ(p.Pixel(6, 3), Rgb(clBtnFace));
}

TEST(SpinnerControl, APressedButtonIsDrawnSunken) {
    misc::testing::App();
    TUiSpinner s(nullptr);
    s.SetBounds(0, 0, 14, 19);
    TBitmap during;
    s.OnClick = [&](TUiSpinner& sender, TUiSpinState, double, bool) { during = Picture(sender); };
    {
        ShortClick click(s, 5, 3);
        s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 3));
    }
    ASSERT_EQ(during.Width(), 14);
    EXPECT_EQ(during.Pixel(0, 0), Rgb(clWindowFrame));    // the up face sunken
    EXPECT_EQ(during.Pixel(0, 10), Rgb(clBtnHighlight));  // the down face raised
    EXPECT_EQ(during.Pixel(7, 4), Rgb(clBtnText));        // the arrow one pixel right and down
    EXPECT_EQ(during.Pixel(6, 3), Rgb(clBtnFace));
    TBitmap after = Picture(s);
    EXPECT_EQ(after.Pixel(0, 0), Rgb(clBtnHighlight));
}

TEST(SpinnerControl, ShortClickStepsOnceAndStepsAnEdit) {
    misc::testing::App();
    TUiSpinner s(nullptr);
    s.SetBounds(0, 0, 14, 19);
    std::vector<TUiSpinState> states;
    s.OnClick = [&](TUiSpinner&, TUiSpinState st, double delta, bool wrap) {
        states.push_back(st);
        EXPECT_DOUBLE_EQ(delta, 1.0);
        EXPECT_TRUE(wrap);
    };
    {
        ShortClick click(s, 5, 3);
        s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 3));
    }
    EXPECT_EQ(states, (std::vector<TUiSpinState>{spUp}));
    EXPECT_FALSE(s.Core().Active());

    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    TEdit edit(&form);
    edit.SetBounds(20, 0, 80, 20);
    s.SetParentControl(&form);
    form.Show();
    edit.Show();
    s.Show();
    misc::testing::App().ProcessMessages();
    edit.SetText("2.5");
    s.SetFocusedControl(&edit);
    {
        ShortClick click(s, 5, 3);
        s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 3));
    }
    EXPECT_EQ(edit.Text(), "3.5");
    edit.SetText("abc");
    {
        ShortClick click(s, 5, 12);
        s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 12));
    }
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(states.back(), spDown);  // OnClick still fires

    // The focused control going away is forgotten; presses then only fire OnClick.
    auto* gone = new TEdit(&form);
    s.SetFocusedControl(gone);
    delete gone;
    EXPECT_EQ(s.FocusedControl(), nullptr);

    // A failing handler releases the buttons and passes the failure on.
    s.OnClick = [](TUiSpinner&, TUiSpinState, double, bool) { throw std::runtime_error("handler"); };
    s.SetFocusedControl(nullptr);
    {
        ShortClick click(s, 5, 3);
        Msg m{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 3)};
        EXPECT_THROW(s.WndProc(m), std::runtime_error);
    }
    EXPECT_FALSE(s.Core().Active());
    EXPECT_EQ(s.Core().Current(), spNone);
    EXPECT_EQ(s.Perform(WM_GETDLGCODE), DLGC_STATIC);
}

TEST(FlatSpinnerControl, EditorWidthSpinner) {
    misc::testing::App();
    TUiFlatSpinner s(nullptr);
    s.SetStyle(stNormalHorizontal);
    s.SetBounds(0, 0, 22, 13);
    TBitmap p = Picture(s);
    // Right face (10, 0, 21, 13), left face (0, 0, 10, 13), flat lines.
    EXPECT_EQ(p.Pixel(11, 0), Rgb(clWhite));
    EXPECT_EQ(p.Pixel(15, 12), Rgb(clGray));
    EXPECT_EQ(p.Pixel(21, 5), Rgb(clGray));
    EXPECT_EQ(p.Pixel(0, 5), Rgb(clWhite));
    EXPECT_EQ(p.Pixel(5, 12), Rgb(clGray));
    EXPECT_EQ(p.Pixel(12, 3), Rgb(clSilver));
    // Arrows 3 wide and 5 high: right with its tip at (16, 6), left with its tip at (3, 6).
    EXPECT_EQ(PointsNotOf(p, {{14, 4}, {14, 8}, {16, 6}, {15, 6}, {5, 4}, {5, 8}, {3, 6}}, clBlack), kNoPoints);
    EXPECT_EQ(PointsNotOf(p, {{17, 6}, {13, 6}, {2, 6}, {6, 6}}, clSilver), kNoPoints);

    std::vector<TUiFlatSpinState> states;
    s.OnClick = [&](TUiFlatSpinner&, TUiFlatSpinState st, double, bool) { states.push_back(st); };
    for (int x : {15, 3}) {
        ShortClick click(s, x, 6);
        s.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, 6));
    }
    EXPECT_EQ(states, (std::vector<TUiFlatSpinState>{spRight, spLeft}));
}

TEST(SpinnerControl, PlainStarShowsTheSurroundingColourInItsCorners) {
    misc::testing::App();
    TForm form(nullptr);
    form.SetColor(clTeal);
    form.SetBounds(0, 0, 100, 100);
    TUiSpinner s(&form);
    s.SetParentControl(&form);
    s.SetStyle(stPlainStar);
    s.SetBounds(0, 0, 49, 49);
    TBitmap p = Picture(s);
    EXPECT_EQ(p.Pixel(2, 2), Rgb(clTeal));
    EXPECT_EQ(p.Pixel(46, 46), Rgb(clTeal));
    // Outer edges of the up arm: TM to D and TM to A in the highlight colour.
    EXPECT_EQ(p.Pixel(24, 0), Rgb(clBtnHighlight));
    // The arrow of the up arm, in its rectangle (16, 0, 32, 24).
    bool arrow = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 16; x < 32; ++x) arrow |= p.Pixel(x, y) == Rgb(clBtnText);
    EXPECT_TRUE(arrow);
}

}  // namespace
}  // namespace nv
