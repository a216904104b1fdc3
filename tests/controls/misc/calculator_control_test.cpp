#include <gtest/gtest.h>

#include "controls/misc/calculator.h"
#include "platform/base/clipboard.h"
#include "platform/base/virtual_keys.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;
using misc::testing::Picture;
using misc::testing::Rgb;

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

void Click(TUiCalculator& c, TUiCalculatorButton b) {
    TPoint p = Centre(c.Layout().Buttons[b]);
    c.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(p.x, p.y));
    c.Perform(WM_LBUTTONUP, 0, MakeLParam(p.x, p.y));
}

// The program's calculator: 328 by 338, tape, memory and clear-tape keys.
void ProgramSettings(TUiCalculator& c) {
    TFont f;
    f.SetName("MS Sans Serif");
    f.SetHeight(-16);
    f.SetStyle(fsBold);
    c.SetFont(f);
    TFont t;
    t.SetName("Courier New");
    t.SetHeight(-16);
    c.SetTapeFont(t);
    c.SetDecimals(4);
    c.SetTapeHeight(100);
    c.SetOptions({coShowItemCount, coShowMemoryButtons, coShowClearTapeButton, coShowTape});
    c.SetBounds(0, 0, 328, 338);
}

TEST(CalculatorControl, GapAndMarginFollowTheWidth) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    EXPECT_EQ(c.Width(), 200);
    EXPECT_EQ(c.Layout().Gap, 2);
    EXPECT_EQ(c.Layout().Margin, 4);
    c.SetBounds(0, 0, 201, 140);
    EXPECT_EQ(c.Layout().Gap, 4);
    EXPECT_EQ(c.Layout().Margin, 6);
}

TEST(CalculatorControl, ProgramLayoutShowsEveryButtonUnderTheTape) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    ProgramSettings(c);
    const TUiCalcLayout& l = c.Layout();
    for (int b = cbClearTape; b < kCalcButtonCount; ++b) {
        EXPECT_TRUE(l.Visible[b]) << b;
        EXPECT_FALSE(l.Buttons[b].IsEmpty()) << b;
        EXPECT_LE(l.Buttons[b].Right, c.ClientWidth()) << b;
        EXPECT_LE(l.Buttons[b].Bottom, c.ClientHeight()) << b;
        for (int o = b + 1; o < kCalcButtonCount; ++o) {
            const TRect& a = l.Buttons[b];
            const TRect& d = l.Buttons[o];
            bool overlap = a.Left < d.Right && d.Left < a.Right && a.Top < d.Bottom && d.Top < a.Bottom;
            EXPECT_FALSE(overlap) << b << " and " << o;
        }
    }
    EXPECT_EQ(l.Tape.Top, l.Margin);
    EXPECT_EQ(l.Tape.Bottom - l.Tape.Top, 100);
    EXPECT_GT(l.Display.Top, l.Tape.Bottom);
    EXPECT_LT(l.Display.Bottom, l.Buttons[cbBack].Top);
    EXPECT_GT(l.TapeCharWidth, 10);
    // The memory column stands left of the digits.
    EXPECT_LT(l.Buttons[cbMemClear].Right, l.Buttons[cb7].Left);
    // The top row's wide buttons fill the width of five buttons.
    EXPECT_EQ(l.Buttons[cbClearTape].Left, l.Buttons[cb7].Left);
    EXPECT_NEAR(l.Buttons[cbClear].Right, l.Buttons[cbSqrt].Right, 1);
}

TEST(CalculatorControl, OptionsHideAndWidenButtons) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    ProgramSettings(c);
    const int digitWidth = c.Layout().Buttons[cb7].Right - c.Layout().Buttons[cb7].Left;
    c.SetOptions({coShowItemCount, coShowClearTapeButton, coShowTape});
    for (TUiCalculatorButton b : {cbMemClear, cbMemRecall, cbMemStore, cbMemAdd, cbMemSub})
        EXPECT_FALSE(c.Layout().Visible[b]) << b;
    EXPECT_GT(c.Layout().Buttons[cb7].Right - c.Layout().Buttons[cb7].Left, digitWidth);

    c.SetOptions({coShowItemCount, coShowMemoryButtons, coShowTape});
    const TUiCalcLayout& l = c.Layout();
    EXPECT_FALSE(l.Visible[cbClearTape]);
    // Back, CE and C fill the width of the four buttons 8, 9, / and Sqrt.
    EXPECT_EQ(l.Buttons[cbBack].Left, l.Buttons[cb8].Left);
    EXPECT_NEAR(l.Buttons[cbClear].Right, l.Buttons[cbSqrt].Right, 1);
}

TEST(CalculatorControl, HeightChangesGoToTheTape) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    ProgramSettings(c);
    const int buttonHeight = c.Layout().Buttons[cb7].Bottom - c.Layout().Buttons[cb7].Top;
    c.SetBounds(0, 20, 328, 318);
    EXPECT_EQ(c.TapeHeight(), 80);
    EXPECT_EQ(c.Layout().Buttons[cb7].Bottom - c.Layout().Buttons[cb7].Top, buttonHeight);
    c.SetBounds(0, 138, 328, 200);
    EXPECT_EQ(c.TapeHeight(), 30);
    // From the bottom edge the buttons take the change.
    const int shortHeight = c.Layout().Buttons[cb7].Bottom - c.Layout().Buttons[cb7].Top;
    c.SetBounds(0, 138, 328, 260);
    EXPECT_EQ(c.TapeHeight(), 30);
    EXPECT_EQ(c.Layout().Buttons[cb7].Bottom - c.Layout().Buttons[cb7].Top, shortHeight + 12);
}

TEST(CalculatorControl, MouseKeysAndText) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    ProgramSettings(c);
    std::vector<TUiCalculatorButton> reported;
    c.OnButtonPressed = [&](TUiCustomCalculator&, TUiCalculatorButton b) { reported.push_back(b); };

    Click(c, cb2);
    Click(c, cbAdd);
    c.Perform(WM_CHAR, '3');
    c.Perform(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Trimmed(c.Text()), "5.0000");
    EXPECT_EQ(reported, (std::vector<TUiCalculatorButton>{cb2, cbAdd, cb3, cbEqual}));
    EXPECT_EQ(c.PressedButton(), cbNone);

    // A press released outside its button does nothing.
    TPoint p = Centre(c.Layout().Buttons[cb9]);
    c.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(p.x, p.y));
    EXPECT_EQ(c.PressedButton(), cb9);
    c.Perform(WM_LBUTTONUP, 0, MakeLParam(1, 1));
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(c.PressedButton(), cbNone);

    // MC while memory is zero takes no press at all.
    Click(c, cbMemClear);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(c.PressedButton(), cbNone);

    c.Perform(WM_SETTEXT, 0, reinterpret_cast<intptr_t>("12+3="));
    EXPECT_EQ(Trimmed(c.Text()), "15.0000");
    SetClipboardText("7*6=");
    c.Perform(WM_CHAR, 0x16);
    EXPECT_EQ(Trimmed(c.Text()), "42.0000");
    c.Perform(WM_CHAR, 0x03);
    EXPECT_EQ(GetClipboardText(), c.Text());
    SetClipboardText("abc");
    c.PasteFromClipboard();
    EXPECT_EQ(Trimmed(c.Text()), "0");

    c.Perform(WM_CHAR, '4');
    c.Perform(WM_KEYDOWN, VK_F9);
    EXPECT_EQ(Trimmed(c.Text()), "-4.0000");
    c.Perform(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Trimmed(c.Text()), "0.0000");
    c.Perform(WM_CHAR, 0x1B);  // Esc
    EXPECT_EQ(Trimmed(c.Text()), "0");
}

TEST(CalculatorControl, TapeShowsTheLatestLinesAndRecallsOnDoubleClick) {
    misc::testing::App();
    TUiCalculator c(nullptr);
    ProgramSettings(c);
    c.SetText("4-9=");  // -5 is the total, drawn in red
    const TUiCalcTape& tape = c.Model().Tape();
    const int visible = c.TapeVisibleLines();
    ASSERT_GE(visible, 3);
    EXPECT_EQ(c.TapeTopIndex(), tape.LineCount() - visible);
    // The last line shown is the rule; the total is three lines above it.
    int total = -1;
    for (int i = 0; i < tape.LineCount(); ++i)
        if (Trimmed(tape.Lines()[static_cast<size_t>(i)]) == "-5.0000 *") total = i;
    ASSERT_GE(total, c.TapeTopIndex());
    TBitmap pic = Picture(c);
    const TRect& t = c.Layout().Tape;
    const int lineHeight = (t.Bottom - t.Top - 2) / visible;
    const int rowTop = t.Top + 1 + (total - c.TapeTopIndex()) * lineHeight;
    bool red = false;
    for (int y = rowTop; y < rowTop + lineHeight && !red; ++y)
        for (int x = t.Left; x < t.Right && !red; ++x) red = pic.Pixel(x, y) == Rgb(clRed);
    EXPECT_TRUE(red);

    c.SetText("10+");
    // The lines moved up by the one printed since.
    int line = -1;
    for (int i = 0; i < tape.LineCount(); ++i)
        if (Trimmed(tape.Lines()[static_cast<size_t>(i)]) == "-5.0000 *") line = i;
    const int yLine = t.Top + 1 + (line - c.TapeTopIndex()) * lineHeight + lineHeight / 2;
    c.Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(t.Left + 20, yLine));
    EXPECT_EQ(Trimmed(c.Text()), "-5.0000");
    c.Perform(WM_CHAR, '=');
    EXPECT_EQ(Trimmed(c.Text()), "5.0000");
}

}  // namespace
}  // namespace nv
