#include "plotter/canvas_plot_surface.h"

namespace nv {

using namespace platform;

TCanvasPlotSurface::TCanvasPlotSurface(TCanvas& canvas, int pixelsPerInch, TRect clip)
    : c_(canvas), ppi_(pixelsPerInch > 0 ? pixelsPerInch : 96), clip_(clip) {}

TRect TCanvasPlotSurface::ClipRect() const {
    if (!clip_.IsEmpty()) return clip_;
    return TRect{0, 0, c_.SurfaceWidth(), c_.SurfaceHeight()};
}

void TCanvasPlotSurface::LineTo(int x, int y) {
    // The canvas leaves out a line's last pixel; the plot wants its end points
    // lit (in copy mode only: an exclusive-or pen would undo shared corners).
    TPoint from = c_.PenPos();
    c_.LineTo(x, y);
    if (style_ == TPlotPenStyle::Solid && c_.Pen().Width <= 1 && c_.Pen().Mode == TPenMode::pmCopy &&
        !(from.x == x && from.y == y)) {
        c_.MoveTo(x, y);
        c_.LineTo(x + 1, y);
        c_.MoveTo(x, y);
    }
}

void TCanvasPlotSurface::SetPenStyle(TPlotPenStyle style) {
    style_ = style;
    switch (style) {
        case TPlotPenStyle::Dot: c_.Pen().Style = TPenStyle::psDot; break;
        case TPlotPenStyle::DashDotDot: c_.Pen().Style = TPenStyle::psDashDotDot; break;
        case TPlotPenStyle::Dash: c_.Pen().Style = TPenStyle::psDash; break;
        default: c_.Pen().Style = TPenStyle::psSolid; break;
    }
}

void TCanvasPlotSurface::SetPenMode(TPlotPenMode mode) {
    switch (mode) {
        case TPlotPenMode::Xor: c_.Pen().Mode = TPenMode::pmXor; break;
        case TPlotPenMode::NotXor: c_.Pen().Mode = TPenMode::pmNotXor; break;
        default: c_.Pen().Mode = TPenMode::pmCopy; break;
    }
}

void TCanvasPlotSurface::FillEllipse(const TRect& r, TColor color) {
    TPen pen = c_.Pen();
    TBrush brush = c_.Brush();
    c_.Pen().Color = color;
    c_.Pen().Style = TPenStyle::psSolid;
    c_.Brush().Color = color;
    c_.Brush().Style = TBrushStyle::bsSolid;
    c_.Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    c_.Pen() = pen;
    c_.Brush() = brush;
}

void TCanvasPlotSurface::UseFont(const std::string& fontName, int heightPixels) {
    TFont f = c_.Font();
    f.SetName(fontName);
    f.SetHeight(-(heightPixels < 1 ? 1 : heightPixels));
    c_.SetFont(f);
}

void TCanvasPlotSurface::TextOut(int x, int y, const std::string& text, const std::string& fontName,
                                 int heightPixels, TColor color) {
    UseFont(fontName, heightPixels);
    TFont f = c_.Font();
    f.SetColor(color);
    c_.SetFont(f);
    TBrush brush = c_.Brush();
    c_.Brush().Style = TBrushStyle::bsClear;
    c_.TextOut(x, y, text);
    c_.Brush() = brush;
}

int TCanvasPlotSurface::TextWidth(const std::string& text, const std::string& fontName, int heightPixels) {
    UseFont(fontName, heightPixels);
    return c_.TextWidth(text);
}

}  // namespace nv
