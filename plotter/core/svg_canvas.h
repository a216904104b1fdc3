#pragma once
// A drawing surface that writes an SVG drawing: the plot's vector copy for
// the clipboard ("Copy Metafile"), line by line as the drawing object drew
// it, so that a program pasting it can scale it without losing detail.
#include <string>

#include "plotter/core/plot_canvas.h"

namespace nv {

class TSvgPlotCanvas : public TPlotCanvas {
public:
    TSvgPlotCanvas(int width, int height, int pixelsPerInch = 96);

    platform::TRect ClipRect() const override { return {0, 0, width_, height_}; }
    int PixelsPerInch() const override { return ppi_; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPenColor(platform::TColor color) override;
    platform::TColor PenColor() const override { return color_; }
    void SetPenWidth(int pixels) override;
    int PenWidth() const override { return width_px_; }
    void SetPenStyle(TPlotPenStyle style) override;
    TPlotPenStyle PenStyle() const override { return style_; }
    // Raster operations have no vector form: everything is drawn in copy mode.
    void SetPenMode(TPlotPenMode) override {}
    void FillRect(const platform::TRect& r, platform::TColor color) override;
    void FillEllipse(const platform::TRect& r, platform::TColor color) override;
    void TextOut(int x, int y, const std::string& text, const std::string& fontName, int heightPixels,
                 platform::TColor color) override;
    int TextWidth(const std::string& text, const std::string& fontName, int heightPixels) override;

    // The finished document.
    std::string Svg();

private:
    void EndPath();
    std::string Stroke() const;

    int width_, height_, ppi_;
    platform::TColor color_ = 0;
    int width_px_ = 1;
    TPlotPenStyle style_ = TPlotPenStyle::Solid;
    int x_ = 0, y_ = 0;
    std::string body_, path_;
};

// "#RRGGBB" of a 0x00BBGGRR colour.
std::string SvgColor(platform::TColor color);
// Text with the XML special characters escaped.
std::string XmlEscape(const std::string& text);

}  // namespace nv
