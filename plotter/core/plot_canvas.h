#pragma once
// The surface the drawing object draws on: the plot window's drawing area, an
// off-screen bitmap or a printer page. Device pixels, y growing downwards,
// colours in the 0x00BBGGRR layout of the windowing layer. The plot core
// draws only through this interface, so it runs and is tested without a
// window; the windowing side implements it over its own canvas.
#include <cstdint>
#include <string>

#include "platform/base/drawing_types.h"

namespace nv {

enum class TPlotPenStyle { Solid, Dot, DashDotDot, Dash };
enum class TPlotPenMode { Copy, Xor, NotXor };

class TPlotCanvas {
public:
    virtual ~TPlotCanvas() = default;

    // The rectangle drawn on (right and bottom exclusive) and the device's
    // horizontal resolution.
    virtual platform::TRect ClipRect() const = 0;
    virtual int PixelsPerInch() const = 0;
    // Brings pending changes of the surface up to date before the mapping is read.
    virtual void Refresh() {}

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    virtual void SetPenColor(platform::TColor color) = 0;
    virtual platform::TColor PenColor() const = 0;
    virtual void SetPenWidth(int pixels) = 0;
    virtual int PenWidth() const = 0;
    virtual void SetPenStyle(TPlotPenStyle style) = 0;
    virtual TPlotPenStyle PenStyle() const = 0;
    virtual void SetPenMode(TPlotPenMode mode) = 0;

    virtual void FillRect(const platform::TRect& r, platform::TColor color) = 0;
    // A filled ellipse in the bounding box, outline and interior in one colour.
    virtual void FillEllipse(const platform::TRect& r, platform::TColor color) = 0;

    // Text with its top-left corner at (x, y), in a font of the given name and
    // character height in pixels.
    virtual void TextOut(int x, int y, const std::string& text, const std::string& fontName, int heightPixels,
                         platform::TColor color) = 0;
    virtual int TextWidth(const std::string& text, const std::string& fontName, int heightPixels) = 0;
};

}  // namespace nv
