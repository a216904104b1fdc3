#include "comm/sio_meter.h"

namespace nv {

using namespace platform;

TSioMeter::TSioMeter(TComponent* owner) : TUiGraphicControl(owner) { SetBounds(Left(), Top(), 150, 16); }

void TSioMeter::SetBarColor(TColor c) {
    barColor_ = c;
    Invalidate();
}
void TSioMeter::SetBevelColor1(TColor c) {
    bevel1_ = c;
    Invalidate();
}
void TSioMeter::SetBevelColor2(TColor c) {
    bevel2_ = c;
    Invalidate();
}
void TSioMeter::SetBevelStyle(TBevelStyle s) {
    bevelStyle_ = s;
    Invalidate();
}
void TSioMeter::SetMax(int v) {
    max_ = v;
    Recompute(false);
}
void TSioMeter::SetMin(int v) {
    min_ = v;
    Recompute(false);
}
void TSioMeter::SetPosition(int v) {
    position_ = v;
    Recompute(false);
}
void TSioMeter::SetStep(int v) {
    step_ = v;
    Recompute(true);
}

void TSioMeter::BoundsChanged() { Recompute(true); }

void TSioMeter::Recompute(bool repaint) {
    TSioMeterSegments s = MeterSegments(Width(), position_, min_, max_, step_);
    bool changed = s.count != segments_.count || s.partial != segments_.partial;
    segments_ = s;
    if (changed) {
        Invalidate();
        if (OnPosChange) OnPosChange();
    } else if (repaint) {
        Invalidate();
    }
}

void TSioMeter::WndProc(Msg& msg) {
    if (msg.id == WM_PAINT) {
        PaintTo(PaintCanvas());
        return;
    }
    TUiGraphicControl::WndProc(msg);
}

void TSioMeter::PaintTo(TCanvas& c) {
    const int w = Width(), h = Height();
    c.FillRect(TRect{0, 0, w, h}, Color());
    c.Pen().Width = 1;
    if (bevelStyle_ != TBevelStyle::bsNone) {
        TColor topLeft = bevelStyle_ == TBevelStyle::bsLowered ? bevel2_ : bevel1_;
        TColor bottomRight = bevelStyle_ == TBevelStyle::bsLowered ? bevel1_ : bevel2_;
        c.Pen().Color = topLeft;
        c.MoveTo(0, h - 1);
        c.LineTo(0, 0);
        c.LineTo(w - 1, 0);
        c.Pen().Color = bottomRight;
        c.MoveTo(w - 1, 0);
        c.LineTo(w - 1, h - 1);
        c.LineTo(0, h - 1);
    }
    for (int i = 1; i <= segments_.count; ++i) {
        int x = (i - 1) * step_ + 2;
        c.FillRect(TRect{x, 2, x + step_ - 2, h - 2}, barColor_);
    }
    if (segments_.partial && segments_.partialWidth > 0) {
        int x = segments_.count * step_ + 2;
        c.FillRect(TRect{x, 2, x + segments_.partialWidth, h - 2}, barColor_);
    }
}

}  // namespace nv
