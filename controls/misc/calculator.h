#pragma once
// The desk calculator as a control: a display row, an optional paper tape
// above it and a grid of owner-drawn buttons with a column of memory keys,
// driven by mouse, keyboard, pasted or assigned text. The key logic and the
// tape's lines are TUiCalculatorModel's; this class lays them out, paints
// them into one off-screen picture and turns messages into button presses.
#include <functional>
#include <memory>
#include <string>

#include "controls/base/ui_base.h"
#include "controls/base/ui_border_style.h"
#include "controls/misc/calculator_model.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

namespace nv {

enum TUiCalcColorScheme { cscalcCustom, cscalcWindows, cscalcDark, cscalcOcean, cscalcPlain };

// The eight colours of display and button captions, by index:
// 0 DisabledMemoryButtons, 1 Display, 2 DisplayTextColor, 3 EditButtons,
// 4 FunctionButtons, 5 MemoryButtons, 6 NumberButtons, 7 OperatorButtons.
class TUiCalcColors {
public:
    TUiCalcColors();
    std::function<void()> OnChange;

    platform::TColor Color(int index) const { return colors_[index]; }
    // A changed colour makes the scheme custom.
    void SetColor(int index, platform::TColor c);
    TUiCalcColorScheme ColorScheme() const { return scheme_; }
    // A scheme other than custom copies its eight colours.
    void SetColorScheme(TUiCalcColorScheme s);
    void Assign(const TUiCalcColors& other);

private:
    platform::TColor colors_[8];
    TUiCalcColorScheme scheme_ = cscalcCustom;
};

class TUiCustomCalculator : public TUiCustomControl {
public:
    explicit TUiCustomCalculator(platform::TComponent* owner);
    ~TUiCustomCalculator() override;

    std::function<void(TUiCustomCalculator& sender, TUiCalculatorButton button)> OnButtonPressed;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    TUiCalcColors& Colors() { return colors_; }
    int Decimals() const { return model_.Decimals(); }
    void SetDecimals(int d);
    platform::TFont& Font() { return font_; }
    void SetFont(const platform::TFont& f);
    int MaxPaperCount() const { return model_.Tape().PaperLimit(); }
    void SetMaxPaperCount(int n);
    TUiCalculatorOptions Options() const { return model_.Options(); }
    void SetOptions(TUiCalculatorOptions o);
    platform::TFont& TapeFont() { return tapeFont_; }
    void SetTapeFont(const platform::TFont& f);
    int TapeHeight() const { return tapeHeight_; }
    void SetTapeHeight(int h);
    char TapeSeparatorChar() const { return model_.TapeSeparatorChar(); }
    void SetTapeSeparatorChar(char c) { model_.SetTapeSeparatorChar(c); }

    long double DisplayValue() const { return model_.DisplayValue(); }
    void SetMemory(long double m) { model_.SetMemory(m); }
    void PressButton(TUiCalculatorButton button);
    // The control's text: the display caption as shown, blanks included.
    std::string Text() const { return model_.DisplayText(); }
    // Clears, then takes every character of text as a typed one.
    void SetText(const std::string& text);
    void CopyToClipboard();
    void PasteFromClipboard();

    TUiCalculatorModel& Model() { return model_; }
    const TUiCalcLayout& Layout() const { return layout_; }
    TUiCalculatorButton PressedButton() const { return pressed_; }
    // The first tape line shown.
    int TapeTopIndex() const { return tapeTop_; }
    int TapeVisibleLines() const;

    void WndProc(platform::Msg& msg) override;
    void PaintTo(platform::TCanvas& canvas);
    void BoundsChanged() override;

protected:
    void CreateWnd() override;

private:
    void DoLayout();
    void SizeChanged();
    void ScrollTape();
    void ColorsChanged();
    TUiCalculatorButton ButtonAt(int x, int y) const;
    int TapeLineAt(int x, int y) const;
    int CharWidth() const;
    int DisplayHeight() const;
    void PaintButton(platform::TCanvas& c, TUiCalculatorButton b);
    void PaintTape(platform::TCanvas& c);
    void PaintDisplay(platform::TCanvas& c);
    std::string Caption(TUiCalculatorButton b) const;

    TUiCalculatorModel model_;
    TUiCalcColors colors_;
    TUiCalcLayout layout_;
    platform::TFont font_;
    platform::TFont tapeFont_;
    TBorderStyle borderStyle_ = bsNone;
    int tapeHeight_ = 46;
    int tapeTop_ = 0;
    int lastHeight_ = 0;
    int lastTop_ = 0;
    TUiCalculatorButton pressed_ = cbNone;
    bool mouseDown_ = false;
    std::unique_ptr<platform::TBitmap> picture_;
};

class TUiCalculator : public TUiCustomCalculator {
public:
    using TUiCustomCalculator::TUiCustomCalculator;
};

}  // namespace nv
