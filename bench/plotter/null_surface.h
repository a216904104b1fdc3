#pragma once
// A surface that draws nothing, so the benchmarks time the plot core alone.
#include <string>

#include "plotter/core/plot_canvas.h"

namespace nv::bench {

class NullSurface : public TPlotCanvas {
public:
    platform::TRect ClipRect() const override { return {0, 0, 800, 600}; }
    int PixelsPerInch() const override { return 96; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++lines; }
    void SetPenColor(platform::TColor c) override { color = c; }
    platform::TColor PenColor() const override { return color; }
    void SetPenWidth(int) override {}
    int PenWidth() const override { return 1; }
    void SetPenStyle(TPlotPenStyle s) override { style = s; }
    TPlotPenStyle PenStyle() const override { return style; }
    void SetPenMode(TPlotPenMode) override {}
    void FillRect(const platform::TRect&, platform::TColor) override {}
    void FillEllipse(const platform::TRect&, platform::TColor) override {}
    void TextOut(int, int, const std::string&, const std::string&, int, platform::TColor) override {}
    int TextWidth(const std::string&, const std::string&, int) override { return 0; }
    long lines = 0;
    platform::TColor color = 0;
    TPlotPenStyle style = TPlotPenStyle::Solid;
};

}  // namespace nv::bench
