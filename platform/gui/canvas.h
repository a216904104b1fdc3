#pragma once
// A drawing surface with the rules the controls were written for: lines
// leave out their last point, rectangles leave out their right and bottom
// edges, pens draw in copy, XOR or invert mode with solid, dashed and dotted
// styles (gaps filled with the background colour when the background is
// opaque), text is drawn opaque or transparent and may be clipped to a
// rectangle, and pixels can be read back. A canvas draws either on a window
// during its paint message or on an off-screen bitmap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/gui_types.h"

namespace nv::platform {

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode { pmCopy, pmXor, pmNot, pmBlack, pmWhite, pmNotXor };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// Raster operations of CopyRect/Draw (the platform's values).
enum TCopyMode : uint32_t {
    cmSrcCopy = 0x00CC0020, cmSrcPaint = 0x00EE0086, cmSrcAnd = 0x008800C6, cmSrcInvert = 0x00660046,
    cmSrcErase = 0x00440328, cmNotSrcCopy = 0x00330008, cmDstInvert = 0x00550009, cmBlackness = 0x00000042,
    cmWhiteness = 0x00FF0062,
};

// ExtTextOut options.
enum : uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
// Text alignment of TextOut.
enum : uint32_t { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24 };

// DrawText flags.
enum : uint32_t {
    DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
};

class TBitmap;

class TCanvas {
public:
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas();

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    void SetFont(const TFont& f) { font_ = f; }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode m) { copyMode_ = m; }

    // The background of text and of the gaps of broken pen styles follows the
    // brush, as the class library sets it: solid = opaque in the brush
    // colour, clear = transparent.
    uint32_t TextAlign() const { return textAlign_; }
    void SetTextAlign(uint32_t a) { textAlign_ = a; }

    // Lines: the end point is not drawn.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }
    void Polyline(const std::vector<TPoint>& points);
    // Outline with the pen, interior with the brush; right and bottom excluded.
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);                       // with the brush
    void FillRect(const TRect& r, TColor color);         // with a solid colour
    void FrameRect(const TRect& r);                      // one-pixel frame in the brush colour
    void InvertRect(const TRect& r);
    void DrawFocusRect(const TRect& r);                  // dotted, XOR: twice removes it
    void Polygon(const std::vector<TPoint>& points);     // filled (alternate) and outlined
    void Ellipse(int l, int t, int r, int b);
    // A sunken or raised frame of the given colours (top-left, bottom-right), width pixels wide.
    void Frame3D(TRect& r, TColor topLeft, TColor bottomRight, int width);

    TColor Pixel(int x, int y) const;  // -1 outside the surface or on a window
    void SetPixel(int x, int y, TColor c);

    // Text of CP1252 bytes. TextOut uses the brush: solid = opaque on the
    // brush colour, clear = transparent (the class library's rule).
    void TextOut(int x, int y, const std::string& text);
    // Opaque in the brush colour inside r (unless the brush is clear), clipped to r.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    // The platform call: ETO_OPAQUE fills r with the brush colour, ETO_CLIPPED clips to r.
    void ExtTextOut(int x, int y, uint32_t options, const TRect* r, const std::string& text);
    int DrawText(const std::string& text, TRect& r, uint32_t flags);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TPoint TextExtent(const std::string& text) const;
    TTextMetric TextMetrics() const { return font_.Metrics(); }

    // Clipping (device units of this canvas, right and bottom excluded).
    TRect ClipRect() const;
    void SetClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    void ExcludeClipRect(const TRect& r);
    void ResetClip();

    // Copies from a bitmap with CopyMode (or the given raster operation).
    void CopyRect(const TRect& dest, const TBitmap& source, const TRect& src);
    void Draw(int x, int y, const TBitmap& source);
    void StretchDraw(const TRect& dest, const TBitmap& source);
    // Draws the bitmap, leaving out pixels of the transparent colour.
    void DrawTransparent(int x, int y, const TBitmap& source, TColor transparent);

    // The surface size (the window's client area or the bitmap).
    int SurfaceWidth() const;
    int SurfaceHeight() const;

    struct Impl;
    explicit TCanvas(std::unique_ptr<Impl> impl);
    Impl* impl() const { return impl_.get(); }

private:
    void StyledLine(int x0, int y0, int x1, int y1);
    std::unique_ptr<Impl> impl_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TCopyMode copyMode_ = cmSrcCopy;
    uint32_t textAlign_ = TA_LEFT | TA_TOP;
    TPoint penPos_;
};

// An off-screen bitmap with its own canvas.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const;
    int Height() const;
    void SetSize(int width, int height);  // new pixels are white
    bool Empty() const { return Width() == 0 || Height() == 0; }
    TCanvas& Canvas();
    TColor Pixel(int x, int y) const;

    // Opaque access for the layer (a QImage*).
    void* NativeImage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv::platform
