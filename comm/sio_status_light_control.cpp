#include "comm/sio_status_light_control.h"

namespace nv {

using namespace platform;

TSioCustomStatusLight::TSioCustomStatusLight(TComponent* owner) : TUiGraphicControl(owner) {
    SetBounds(Left(), Top(), 13, 13);
}

void TSioCustomStatusLight::SetBounds(int left, int top, int width, int height) {
    if (hasGlyph_) {
        width = glyph_.Width() / 2;
        height = glyph_.Height();
    } else {
        width = height = 13;
    }
    TUiGraphicControl::SetBounds(left, top, width, height);
}

void TSioCustomStatusLight::SetGlyph(const TBitmap& glyph) {
    glyph_ = glyph;
    hasGlyph_ = !glyph_.Empty();
    SetBounds(Left(), Top(), 0, 0);
    Invalidate();
}

void TSioCustomStatusLight::SetLit(bool on) {
    if (on == lit_) return;
    lit_ = on;
    Invalidate();
}

void TSioCustomStatusLight::SetLitColor(TColor c) {
    litColor_ = c;
    if (!hasGlyph_ && lit_) Invalidate();
}

void TSioCustomStatusLight::SetNotLitColor(TColor c) {
    notLitColor_ = c;
    if (!hasGlyph_ && !lit_) Invalidate();
}

void TSioCustomStatusLight::WndProc(Msg& msg) {
    if (msg.id == WM_PAINT) {
        PaintTo(PaintCanvas());
        return;
    }
    TUiGraphicControl::WndProc(msg);
}

void TSioCustomStatusLight::PaintTo(TCanvas& c) {
    const int w = Width(), h = Height();
    if (hasGlyph_) {
        // The glyph's top-left pixel is transparent: the parent's colour shows.
        TColor back = ParentControl() ? ParentControl()->Color() : Color();
        TColor clear = glyph_.Pixel(0, 0);
        int x0 = lit_ ? 0 : w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                TColor p = glyph_.Pixel(x0 + x, y);
                c.SetPixel(x, y, p == clear ? ColorToRGB(back) : p);
            }
        return;
    }
    c.FillRect(TRect{0, 0, w, h}, lit_ ? litColor_ : notLitColor_);
    c.Pen().Width = 1;
    c.Pen().Color = clWhite;
    c.MoveTo(0, h - 1);
    c.LineTo(0, 0);
    c.LineTo(w, 0);
    c.Pen().Color = static_cast<TColor>(8421504);
    c.MoveTo(w - 1, 1);
    c.LineTo(w - 1, h);
    c.MoveTo(1, h - 1);
    c.LineTo(w, h - 1);
}

}  // namespace nv
