#pragma once
// A canvas that keeps what it was asked to draw, for tests without a window.
#include <string>
#include <vector>

#include "plotter/core/plot_canvas.h"

namespace nv::test {

class RecordingCanvas : public TPlotCanvas {
public:
    // Lines as drawn: the drawing object draws each segment from its new end
    // back to the point before.
    struct Line {
        int x1, y1, x2, y2;
        platform::TColor color;
    };
    // The segment in path order: from the earlier point to the later one.
    static Line Forward(const Line& l) { return {l.x2, l.y2, l.x1, l.y1, l.color}; }
    explicit RecordingCanvas(int width = 800, int height = 600, int ppi = 96) : w_(width), h_(height), ppi_(ppi) {}

    platform::TRect ClipRect() const override { return {0, 0, w_, h_}; }
    int PixelsPerInch() const override { return ppi_; }
    void MoveTo(int x, int y) override {
        px_ = x;
        py_ = y;
    }
    void LineTo(int x, int y) override {
        lines.push_back({px_, py_, x, y, color_});
        px_ = x;
        py_ = y;
    }
    void SetPenColor(platform::TColor c) override { color_ = c; }
    platform::TColor PenColor() const override { return color_; }
    void SetPenWidth(int w) override { width_ = w; }
    int PenWidth() const override { return width_; }
    void SetPenStyle(TPlotPenStyle s) override { style_ = s; }
    TPlotPenStyle PenStyle() const override { return style_; }
    void SetPenMode(TPlotPenMode) override {}
    void FillRect(const platform::TRect&, platform::TColor) override { ++fills; }
    void FillEllipse(const platform::TRect& r, platform::TColor) override { ellipses.push_back(r); }
    void TextOut(int x, int y, const std::string& text, const std::string&, int, platform::TColor) override {
        texts.push_back(text);
    }
    int TextWidth(const std::string& text, const std::string&, int h) override { return int(text.size()) * h / 2; }

    std::vector<Line> lines;
    std::vector<platform::TRect> ellipses;
    std::vector<std::string> texts;
    int fills = 0;

private:
    int w_, h_, ppi_;
    int px_ = 0, py_ = 0;
    platform::TColor color_ = 0;
    int width_ = 1;
    TPlotPenStyle style_ = TPlotPenStyle::Solid;
};

}  // namespace nv::test
