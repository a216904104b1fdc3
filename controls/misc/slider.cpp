#include "controls/misc/slider.h"

#include "controls/misc/misc_paint.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

TUiCustomSlider::TUiCustomSlider(TComponent* owner) : TUiCustomControl(owner, WS_BORDER) { Init(); }

TUiCustomSlider::TUiCustomSlider(TComponent* owner, bool popup)
    : TUiCustomControl(owner, WS_BORDER), popup_(popup) {
    Init();
}

void TUiCustomSlider::Init() {
    SetWantsDoubleClicks(false);  // a fast second click is an ordinary press
    SetColor(clWindow);
    model_.OnInvalidate = [this] { Invalidate(); };
    model_.OnChange = [this] {
        if (OnChange) OnChange(*this);
    };
    SetBounds(Left(), Top(), 150, 20);
}

TUiCustomSlider::~TUiCustomSlider() = default;

void TUiCustomSlider::Loaded() {
    TUiCustomControl::Loaded();
    model_.SetLoading(false);
}

void TUiCustomSlider::DoOnMouseWheel(TShiftState shift, int16_t delta, int16_t x, int16_t y) {
    TUiCustomControl::DoOnMouseWheel(shift, delta, x, y);
    model_.MouseWheel(delta);  // one step whatever the size of the turn
}

void TUiCustomSlider::SetOrientation(TUiSliderOrientation v) {
    if (model_.SetOrientation(v)) SetBounds(Left(), Top(), Height(), Width());
}

void TUiCustomSlider::SetMarkColor(TColor c) {
    if (c == markColor_) return;
    markColor_ = c;
    Invalidate();
}

void TUiCustomSlider::SetBorderStyle(TBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    SetStyle(v == bsSingle ? (Style() | WS_BORDER) : (Style() & ~WS_BORDER), ExStyle());
    Invalidate();
}

void TUiCustomSlider::WndProc(Msg& msg) {
    const int x = LoSigned(static_cast<uintptr_t>(msg.lParam));
    const int y = HiSigned(static_cast<uintptr_t>(msg.lParam));
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: PaintTo(PaintCanvas()); return;
        case WM_GETDLGCODE:
            TUiCustomControl::WndProc(msg);
            msg.result |= DLGC_WANTCHARS | DLGC_WANTARROWS | (popup_ ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            if (!popup_) {
                SetFocus();
                if (OnMouseDown)
                    OnMouseDown(*this, msg.id == WM_LBUTTONDOWN ? 0 : msg.id == WM_RBUTTONDOWN ? 1 : 2,
                                GetShiftState(), x, y);
            }
            model_.MouseDown({x, y}, ClientWidth(), ClientHeight());
            return;
        }
        case WM_MOUSEMOVE: model_.MouseMove({x, y}, ClientWidth(), ClientHeight()); return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: model_.MouseUp(); return;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            TUiCustomControl::WndProc(msg);
            const TShiftState s = GetShiftState();
            model_.KeyDown(static_cast<int>(msg.wParam), ssShift <= s, ssCtrl <= s, ssAlt <= s);
            return;
        }
        case WM_CHAR:
            TUiCustomControl::WndProc(msg);
            model_.KeyPress(static_cast<char>(msg.wParam));
            return;
        case WM_SETFOCUS:
            Invalidate();
            TUiCustomControl::WndProc(msg);
            return;
        case WM_KILLFOCUS:
            model_.EndDrag();
            TUiCustomControl::WndProc(msg);
            Invalidate();
            return;
        default: TUiCustomControl::WndProc(msg);
    }
}

void TUiCustomSlider::PaintTo(TCanvas& canvas) {
    const int w = ClientWidth();
    const int h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    TCanvas& c = misc::OffscreenCanvas(bitmap_, w, h);
    const misc::SliderGeometry g = model_.Layout(w, h, Focused());
    c.FillRect(TRect{0, 0, w, h}, Color());
    misc::DrawButtonFace(c, g.Thumb, g.Sunken);
    misc::DrawPolyline(c, {g.GripFrom, g.GripTo}, markColor_);
    for (int m : g.Marks) {
        if (model_.Orientation() == soHorizontal)
            misc::DrawPolyline(c, {{m, 0}, {m, g.MarkExtent}}, markColor_);
        else
            misc::DrawPolyline(c, {{0, m}, {g.MarkExtent, m}}, markColor_);
    }
    if (!g.Focus.IsEmpty()) c.DrawFocusRect(g.Focus);
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, *bitmap_);
}

}  // namespace nv
