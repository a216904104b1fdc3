#include "controls/misc/meter.h"

#include "controls/misc/misc_paint.h"

namespace nv {

using namespace platform;

TUiCustomMeter::TUiCustomMeter(TComponent* owner) : TUiGraphicControl(owner) {
    model_.OnRepaint = [this] { Repaint(); };
    model_.OnInvalidate = [this] { Invalidate(); };
    SetBounds(Left(), Top(), 200, 24);
}

TUiCustomMeter::~TUiCustomMeter() = default;

void TUiCustomMeter::SetOrientation(TMeterOrientation v) {
    if (model_.SetOrientation(v, Loading(), !usedImage_.Empty())) SetBounds(Left(), Top(), Height(), Width());
}

void TUiCustomMeter::SetUsedColor(TColor c) {
    if (c == usedColor_) return;
    usedColor_ = c;
    Invalidate();
}

void TUiCustomMeter::SetUnusedColor(TColor c) {
    if (c == unusedColor_) return;
    unusedColor_ = c;
    Invalidate();
}

void TUiCustomMeter::SetUsedImage(const TBitmap& image) {
    usedImage_ = image;
    Invalidate();
}

void TUiCustomMeter::SetUnusedImage(const TBitmap& image) {
    unusedImage_ = image;
    Invalidate();
}

void TUiCustomMeter::SetFont(const TFont& f) {
    font_ = f;
    Invalidate();
}

void TUiCustomMeter::WndProc(Msg& msg) {
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;  // the paint covers everything
        case WM_PAINT: PaintTo(PaintCanvas()); return;
        default: TUiGraphicControl::WndProc(msg);
    }
}

void TUiCustomMeter::PaintTo(TCanvas& canvas) {
    ++paints_;
    const int w = ClientWidth();
    const int h = ClientHeight();
    if (w <= 0 || h <= 0) return;
    TCanvas& c = misc::OffscreenCanvas(frame_, w, h);
    c.SetCopyMode(cmSrcCopy);
    c.SetFont(font_);
    const std::string& text = model_.PercentText();
    const int tw = model_.ShowPercent() ? c.TextWidth(text) : 0;
    const int th = model_.ShowPercent() ? c.TextHeight(text) : 0;
    misc::MeterPicture pic = model_.Picture(w, h, {usedImage_.Width(), usedImage_.Height()},
                                            {unusedImage_.Width(), unusedImage_.Height()}, tw, th);
    for (const misc::MeterRing& ring : pic.Rings) misc::DrawRing(c, ring.Rect, ring.TopLeft, ring.BottomRight);

    auto drawPart = [&](const misc::MeterPart& part, TColor color, const TBitmap& image) {
        if (!part.Present) return;
        if (part.Image)
            c.CopyRect(part.Dest, image, part.Source);
        else
            c.FillRect(part.Dest, color);
    };
    if (model_.Orientation() == moHorizontal) {
        drawPart(pic.UnusedPart, unusedColor_, unusedImage_);
        drawPart(pic.UsedPart, usedColor_, usedImage_);
    } else {
        drawPart(pic.UsedPart, usedColor_, usedImage_);
        drawPart(pic.UnusedPart, unusedColor_, unusedImage_);
    }

    if (model_.ShowPercent()) {
        if (model_.InvertPercent()) {
            // White letters on black, XORed on: every pixel under a letter is
            // inverted, the black leaves the bar as it is.
            TCanvas& t = misc::OffscreenCanvas(text_, w, h);
            t.FillRect(TRect{0, 0, w, h}, clBlack);
            TFont f = font_;
            f.SetColor(clWhite);
            t.SetFont(f);
            t.Brush().Style = TBrushStyle::bsClear;
            t.TextOut(pic.Text.x, pic.Text.y, text);
            c.SetCopyMode(cmSrcInvert);
            c.Draw(0, 0, *text_);
            c.SetCopyMode(cmSrcCopy);
        } else {
            c.Brush().Style = TBrushStyle::bsClear;
            c.TextOut(pic.Text.x, pic.Text.y, text);
            c.Brush().Style = TBrushStyle::bsSolid;
        }
    }
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, *frame_);
}

}  // namespace nv
