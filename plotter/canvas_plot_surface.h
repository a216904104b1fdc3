#pragma once
// The drawing object's surface on a canvas of the windowing layer: the plot
// window's drawing area, an off-screen bitmap or a printer page.
#include "platform/gui/canvas.h"
#include "plotter/core/plot_canvas.h"

namespace nv {

class TCanvasPlotSurface : public TPlotCanvas {
public:
    // clip: the rectangle drawn on; empty means the whole surface.
    explicit TCanvasPlotSurface(platform::TCanvas& canvas, int pixelsPerInch = 96, platform::TRect clip = {});

    platform::TRect ClipRect() const override;
    int PixelsPerInch() const override { return ppi_; }
    void MoveTo(int x, int y) override { c_.MoveTo(x, y); }
    void LineTo(int x, int y) override;
    void SetPenColor(platform::TColor color) override { c_.Pen().Color = color; }
    platform::TColor PenColor() const override { return c_.Pen().Color; }
    void SetPenWidth(int pixels) override { c_.Pen().Width = pixels < 1 ? 1 : pixels; }
    int PenWidth() const override { return c_.Pen().Width; }
    void SetPenStyle(TPlotPenStyle style) override;
    TPlotPenStyle PenStyle() const override { return style_; }
    void SetPenMode(TPlotPenMode mode) override;
    void FillRect(const platform::TRect& r, platform::TColor color) override { c_.FillRect(r, color); }
    void FillEllipse(const platform::TRect& r, platform::TColor color) override;
    void TextOut(int x, int y, const std::string& text, const std::string& fontName, int heightPixels,
                 platform::TColor color) override;
    int TextWidth(const std::string& text, const std::string& fontName, int heightPixels) override;

private:
    void UseFont(const std::string& fontName, int heightPixels);
    platform::TCanvas& c_;
    int ppi_;
    platform::TRect clip_;
    TPlotPenStyle style_ = TPlotPenStyle::Solid;
};

}  // namespace nv
