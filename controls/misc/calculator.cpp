#include "controls/misc/calculator.h"

#include <algorithm>

#include "controls/misc/misc_paint.h"
#include "editor/base/ui_string_resource.h"
#include "platform/base/clipboard.h"
#include "platform/base/locale.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

namespace {

const TColor kSchemes[4][8] = {
    {clGray, clWindow, clWindowText, clMaroon, clNavy, clRed, clBlue, clRed},   // cscalcWindows
    {clGray, clBlack, clAqua, clBlack, clTeal, clNavy, clMaroon, clBlue},       // cscalcDark
    {clGray, clAqua, clBlack, clPurple, clNavy, clNavy, clAqua, clBlue},        // cscalcOcean
    {clGray, clWhite, clNavy, clBlack, clNavy, clNavy, clBlue, clBlue},         // cscalcPlain
};

// The caption colour's index in the colour set.
int CaptionColorIndex(TUiCalculatorButton b, bool memoryZero) {
    switch (b) {
        case cbMemClear:
        case cbMemRecall: return memoryZero ? 0 : 5;
        case cbMemStore:
        case cbMemAdd:
        case cbMemSub: return 5;
        case cbClearTape:
        case cbBack:
        case cbClearEntry:
        case cbClear: return 3;
        case cbAdd:
        case cbSub:
        case cbMul:
        case cbDiv:
        case cbEqual: return 7;
        case cbInvert:
        case cbChangeSign:
        case cbPercent:
        case cbSqrt: return 4;
        default: return 6;
    }
}

}  // namespace

TUiCalcColors::TUiCalcColors() { std::copy(std::begin(kSchemes[0]), std::end(kSchemes[0]), colors_); }

void TUiCalcColors::SetColor(int index, TColor c) {
    if (index < 0 || index > 7 || colors_[index] == c) return;
    colors_[index] = c;
    scheme_ = cscalcCustom;
    if (OnChange) OnChange();
}

void TUiCalcColors::SetColorScheme(TUiCalcColorScheme s) {
    if (s == scheme_) return;
    if (s != cscalcCustom) {
        std::copy(std::begin(kSchemes[s - 1]), std::end(kSchemes[s - 1]), colors_);
        scheme_ = s;
        if (OnChange) OnChange();
        return;
    }
    scheme_ = s;
}

void TUiCalcColors::Assign(const TUiCalcColors& other) {
    std::copy(std::begin(other.colors_), std::end(other.colors_), colors_);
    scheme_ = other.scheme_;
}

TUiCustomCalculator::TUiCustomCalculator(TComponent* owner) : TUiCustomControl(owner) {
    SetColor(clBtnFace);
    SetWantsDoubleClicks(true);
    tapeFont_.SetName("Courier New");
    tapeFont_.SetSize(10);
    model_.SetDecimalSeparator(DefaultFormatSettings().DecimalSeparator);
    model_.OnBeep = [] { Beep(); };
    model_.OnDisplayChanged = [this] { Invalidate(); };
    model_.OnTapeChanged = [this] {
        ScrollTape();
        Invalidate();
    };
    model_.OnMemoryChanged = [this] { Invalidate(); };
    model_.OnButtonPressed = [this](TUiCalculatorButton b) {
        if (OnButtonPressed) OnButtonPressed(*this, b);
    };
    colors_.OnChange = [this] { ColorsChanged(); };
    TWinControl::SetBounds(Left(), Top(), 200, 140);
    tapeHeight_ = Height() / 3;
    lastHeight_ = Height();
    lastTop_ = Top();
    HandleNeeded();
}

TUiCustomCalculator::~TUiCustomCalculator() = default;

void TUiCustomCalculator::CreateWnd() {
    TUiCustomControl::CreateWnd();
    DoLayout();
    model_.ClearAll();
    ScrollTape();
}

void TUiCustomCalculator::SetBorderStyle(TBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    SetStyle(v == bsSingle ? (Style() | WS_BORDER) : (Style() & ~WS_BORDER), ExStyle());
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::SetDecimals(int d) {
    if (d == model_.Decimals()) return;
    model_.SetDecimals(d);
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::SetFont(const TFont& f) {
    font_ = f;
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::SetMaxPaperCount(int n) {
    if (n == model_.Tape().PaperLimit()) return;
    model_.Tape().SetPaperLimit(n);
    Invalidate();
}

void TUiCustomCalculator::SetOptions(TUiCalculatorOptions o) {
    if (o.Bits() == model_.Options().Bits()) return;
    model_.SetOptions(o);
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::SetTapeFont(const TFont& f) {
    tapeFont_ = f;
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::SetTapeHeight(int h) {
    if (h == tapeHeight_) return;
    tapeHeight_ = h;
    DoLayout();
    Invalidate();
}

void TUiCustomCalculator::ColorsChanged() {
    font_.SetColor(static_cast<int32_t>(colors_.Color(2)));
    Invalidate();
}

void TUiCustomCalculator::BoundsChanged() {
    TUiCustomControl::BoundsChanged();
    SizeChanged();
}

void TUiCustomCalculator::SizeChanged() {
    // Sizing from the top edge with the tape shown goes to the tape (never
    // below 30 pixels), so the buttons keep their size; sizing from the
    // bottom edge sizes the buttons.
    const int h = Height();
    if (h != lastHeight_ && Top() != lastTop_ && Options().Contains(coShowTape))
        tapeHeight_ = std::max(30, tapeHeight_ + (h - lastHeight_));
    lastHeight_ = h;
    lastTop_ = Top();
    DoLayout();
    Invalidate();
}

int TUiCustomCalculator::CharWidth() const {
    int w = tapeFont_.TextWidth(" 0123456789");
    return std::max(1, static_cast<int>((w * 2 + 11) / 22));
}

int TUiCustomCalculator::DisplayHeight() const { return tapeFont_.Metrics().tmHeight + 8; }

void TUiCustomCalculator::DoLayout() {
    layout_ = LayoutCalculator(Width(), ClientWidth(), ClientHeight(), Options(), DisplayHeight(), tapeHeight_,
                               CharWidth());
    model_.Tape().SetCharWidth(layout_.TapeCharWidth);
    // The display caption follows the new width.
    const std::string shown = model_.DisplayText();
    size_t first = shown.find_first_not_of(' ');
    if (first != std::string::npos) model_.SetDisplayText(shown.substr(first, shown.size() - first - 2));
    ScrollTape();
}

int TUiCustomCalculator::TapeVisibleLines() const {
    const int lineHeight = std::max(1, tapeFont_.Metrics().tmHeight);
    if (layout_.Tape.IsEmpty()) return 0;
    return std::max(3, (layout_.Tape.Bottom - layout_.Tape.Top - 2) / lineHeight);
}

void TUiCustomCalculator::ScrollTape() {
    const int count = model_.Tape().LineCount();
    const int visible = TapeVisibleLines();
    tapeTop_ = std::clamp(count - visible + 2, 0, std::max(0, count - visible));
}

std::string TUiCustomCalculator::Caption(TUiCalculatorButton b) const {
    switch (b) {
        case cbMemClear: return GetUiString(30294);
        case cbMemRecall: return GetUiString(30295);
        case cbMemStore: return GetUiString(30296);
        case cbMemAdd: return GetUiString(30297);
        case cbMemSub: return GetUiString(30298);
        case cbClearTape: return GetUiString(30299);
        case cbBack: return GetUiString(30293);
        case cbClearEntry: return GetUiString(30300);
        case cbClear: return GetUiString(30301);
        case cbSqrt: return GetUiString(30302);
        case cbDecimal: return std::string(1, model_.DecimalSeparator());
        default: return TUiCalculatorModel::ButtonCaption(b);
    }
}

TUiCalculatorButton TUiCustomCalculator::ButtonAt(int x, int y) const {
    for (int b = cbClearTape; b < kCalcButtonCount; ++b)
        if (layout_.Visible[b] && layout_.Buttons[b].Contains({x, y})) return static_cast<TUiCalculatorButton>(b);
    return cbNone;
}

int TUiCustomCalculator::TapeLineAt(int x, int y) const {
    if (layout_.Tape.IsEmpty() || !layout_.Tape.Contains({x, y})) return -1;
    const int lineHeight = std::max(1, tapeFont_.Metrics().tmHeight);
    const int index = tapeTop_ + (y - layout_.Tape.Top - 1) / lineHeight;
    return index < model_.Tape().LineCount() ? index : -1;
}

void TUiCustomCalculator::PressButton(TUiCalculatorButton button) {
    if (pressed_ == cbNone) {
        pressed_ = button;
        Repaint();
    }
    model_.PressButton(button);
    if (!(Focused() && mouseDown_)) {
        pressed_ = cbNone;
        Invalidate();
    }
}

void TUiCustomCalculator::SetText(const std::string& text) {
    model_.ClearAll();
    for (char c : text)
        if (TUiCalculatorButton b = model_.CharButton(c); b != cbNone) PressButton(b);
    Invalidate();
}

void TUiCustomCalculator::CopyToClipboard() { SetClipboardText(Text()); }

void TUiCustomCalculator::PasteFromClipboard() {
    if (!ClipboardHasText()) return;
    model_.TypeText(GetClipboardText());
    Invalidate();
}

void TUiCustomCalculator::WndProc(Msg& msg) {
    const int x = LoSigned(static_cast<uintptr_t>(msg.lParam));
    const int y = HiSigned(static_cast<uintptr_t>(msg.lParam));
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: PaintTo(PaintCanvas()); return;
        case WM_SIZE:
            // An aligned calculator is sized by its parent's layout and by
            // the user's resizing, not only through SetBounds: the keypad
            // follows every size the window takes.
            TUiCustomControl::WndProc(msg);
            SizeChanged();
            return;
        case WM_SETTEXT:
            SetText(msg.lParam ? reinterpret_cast<const char*>(msg.lParam) : "");
            msg.result = 1;
            return;
        case WM_LBUTTONDBLCLK:
            if (int line = TapeLineAt(x, y); line >= 0) {
                SetFocus();
                if (model_.RecallTapeLine(line)) Invalidate();
                return;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN: {
            SetFocus();
            TUiCalculatorButton b = ButtonAt(x, y);
            // MC and MR look disabled while memory is zero and take no press.
            if ((b == cbMemClear || b == cbMemRecall) && model_.Memory() == 0) return;
            if (b != cbNone) {
                mouseDown_ = true;
                pressed_ = b;
                Repaint();
            }
            TUiCustomControl::WndProc(msg);
            return;
        }
        case WM_LBUTTONUP: {
            mouseDown_ = false;
            if (pressed_ == cbNone) return;
            TUiCalculatorButton b = pressed_;
            if (ButtonAt(x, y) == b) PressButton(b);
            pressed_ = cbNone;
            Invalidate();
            TUiCustomControl::WndProc(msg);
            return;
        }
        case WM_MOUSEWHEEL: {
            const int delta = HiSigned(static_cast<uintptr_t>(msg.wParam));
            const int count = model_.Tape().LineCount();
            tapeTop_ = std::clamp(tapeTop_ + (delta > 0 ? -3 : 3), 0, std::max(0, count - TapeVisibleLines()));
            Invalidate();
            return;
        }
        case WM_KEYDOWN: {
            const TShiftState s = GetShiftState();
            const bool ctrl = ssCtrl <= s;
            const bool plain = !(ssCtrl <= s) && !(ssShift <= s) && !(ssAlt <= s);
            if (msg.wParam == VK_RETURN || (ctrl && msg.wParam == 'M')) {
                PressButton(msg.wParam == VK_RETURN ? cbEqual : cbMemStore);
                msg.result = kKeyConsumed;
                return;
            }
            TUiCustomControl::WndProc(msg);
            if (plain && msg.wParam == VK_F9) PressButton(cbChangeSign);
            else if (plain && msg.wParam == VK_DELETE) PressButton(cbClearEntry);
            return;
        }
        case WM_CHAR: {
            TUiCustomControl::WndProc(msg);
            const char c = static_cast<char>(msg.wParam);
            if (c == 0x03) CopyToClipboard();
            else if (c == 0x16) PasteFromClipboard();
            else if (TUiCalculatorButton b = model_.CharButton(c); b != cbNone && c != '\r')
                PressButton(b);
            return;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TUiCustomControl::WndProc(msg);
            Invalidate();
            return;
        default: TUiCustomControl::WndProc(msg);
    }
}

void TUiCustomCalculator::PaintDisplay(TCanvas& c) {
    TRect r = layout_.Display;
    if (r.IsEmpty()) return;
    c.Frame3D(r, clBtnShadow, clBtnHighlight, 2);
    c.FillRect(r, colors_.Color(1));
    c.SetFont(tapeFont_);
    c.Font().SetColor(static_cast<int32_t>(colors_.Color(2)));
    c.Brush().Style = TBrushStyle::bsClear;
    const std::string& text = model_.DisplayText();
    const int tx = r.Right - 1 - c.TextWidth(text);
    const int ty = r.Top + (r.Bottom - r.Top - c.TextHeight(text)) / 2;
    c.TextRect(r, tx, ty, text);
    c.Brush().Style = TBrushStyle::bsSolid;
}

void TUiCustomCalculator::PaintTape(TCanvas& c) {
    TRect r = layout_.Tape;
    if (r.IsEmpty()) return;
    c.Brush().Color = clWindowFrame;
    c.FrameRect(r);
    TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    c.FillRect(inside, colors_.Color(1));
    c.SetFont(tapeFont_);
    const int lineHeight = std::max(1, tapeFont_.Metrics().tmHeight);
    const TUiCalcTape& tape = model_.Tape();
    const int width = tape.CharWidth();
    for (int i = tapeTop_, row = 0; i < tape.LineCount() && inside.Top + row * lineHeight < inside.Bottom; ++i, ++row) {
        std::string line = tape.Lines()[static_cast<size_t>(i)];
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (static_cast<int>(line.size()) < width) line.append(static_cast<size_t>(width - line.size()), ' ');
        const int y = inside.Top + row * lineHeight;
        c.Font().SetColor(static_cast<int32_t>(tape.Negative(i) ? clRed : static_cast<TColor>(tapeFont_.Color())));
        c.Brush().Style = TBrushStyle::bsClear;
        const std::string head = line.substr(0, line.size() - 1);
        c.TextRect(inside, inside.Left + 1, y, head);
        const int lastX = inside.Left + 1 + c.TextWidth(head);
        const std::string last = line.substr(line.size() - 1);
        if (tape.PaperMarked(i)) c.FillRect({lastX, y, lastX + c.TextWidth(last), y + lineHeight}, clRed);
        c.TextRect(inside, lastX, y, last);
        c.Brush().Style = TBrushStyle::bsSolid;
    }
}

void TUiCustomCalculator::PaintButton(TCanvas& c, TUiCalculatorButton b) {
    if (!layout_.Visible[b]) return;
    const TRect& r = layout_.Buttons[b];
    misc::DrawButtonFace(c, r, b == pressed_);
    c.SetFont(font_);
    c.Font().SetColor(static_cast<int32_t>(colors_.Color(CaptionColorIndex(b, model_.Memory() == 0))));
    c.Brush().Style = TBrushStyle::bsClear;
    TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (b == pressed_) inner = {inner.Left + 1, inner.Top + 1, inner.Right + 1, inner.Bottom + 1};
    c.DrawText(Caption(b), inner, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    c.Brush().Style = TBrushStyle::bsSolid;
    if (b == cbEqual && Focused()) c.DrawFocusRect({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
}

void TUiCustomCalculator::PaintTo(TCanvas& canvas) {
    const int w = ClientWidth();
    const int h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    TCanvas& c = misc::OffscreenCanvas(picture_, w, h);
    c.FillRect(TRect{0, 0, w, h}, clBtnFace);
    PaintTape(c);
    PaintDisplay(c);
    for (int b = cbClearTape; b < kCalcButtonCount; ++b) PaintButton(c, static_cast<TUiCalculatorButton>(b));
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, *picture_);
}

}  // namespace nv
