#include "controls/misc/misc_paint.h"

#include <algorithm>

namespace nv::misc {

namespace {

// A solid pen of one pixel that paints its colour over what is there.
void SolidPen(platform::TCanvas& c, TColor color) {
    c.Pen().Color = color;
    c.Pen().Style = platform::TPenStyle::psSolid;
    c.Pen().Mode = platform::TPenMode::pmCopy;
    c.Pen().Width = 1;
}

}  // namespace

void DrawRing(platform::TCanvas& c, const TRect& r, TColor topLeft, TColor bottomRight) {
    if (r.IsEmpty()) return;
    const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
    SolidPen(c, topLeft);
    c.Polyline({{l, b}, {l, t}, {rr, t}});
    c.Pen().Color = bottomRight;
    c.Polyline({{rr, t}, {rr, b}, {l - 1, b}});
}

void DrawButtonFace(platform::TCanvas& c, const TRect& r, bool sunken) {
    if (r.IsEmpty()) return;
    c.FillRect(r, platform::clBtnFace);
    if (sunken) {
        DrawRing(c, r, platform::clWindowFrame, platform::clBtnHighlight);
        DrawRing(c, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, platform::clBtnShadow, platform::clBtnFace);
    } else {
        DrawRing(c, r, platform::clBtnHighlight, platform::clWindowFrame);
        DrawRing(c, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, platform::clBtnFace, platform::clBtnShadow);
    }
}

void DrawPolyline(platform::TCanvas& c, const std::vector<TPoint>& points, TColor color) {
    SolidPen(c, color);
    c.Polyline(points);
}

void DrawLineInclusive(platform::TCanvas& c, TPoint a, TPoint b, TColor color) {
    DrawPolyline(c, {a, b}, color);
    c.SetPixel(b.x, b.y, color);
}

void FillPolygon(platform::TCanvas& c, const std::vector<TPoint>& points, TColor color) {
    SolidPen(c, color);
    c.Brush().Color = color;
    c.Brush().Style = platform::TBrushStyle::bsSolid;
    c.Polygon(points);
}

}  // namespace nv::misc

namespace nv::misc {

void DrawTurnedText(platform::TCanvas& c, TPoint p, int angle, const std::string& text, const platform::TFont& font,
                    TColor color, bool opaque, TColor background) {
    using namespace platform;
    const int w = font.TextWidth(text);
    const int h = font.Metrics().tmHeight;
    if (w <= 0 || h <= 0) return;
    // Text cell (mx, my) goes to the canvas turned about the anchor.
    auto place = [&](int mx, int my) -> TPoint {
        return angle == 90 ? TPoint{p.x + my, p.y - mx} : TPoint{p.x - my, p.y + mx};
    };
    if (opaque) {
        const TPoint a = place(0, 0);
        const TPoint b = place(w - 1, h - 1);
        c.FillRect(TRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1},
                   background);
    }
    TBitmap mask(w, h);
    TCanvas& m = mask.Canvas();
    m.FillRect(TRect{0, 0, w, h}, clBlack);
    TFont white = font;
    white.SetColor(clWhite);
    m.SetFont(white);
    m.Brush().Style = TBrushStyle::bsClear;
    m.TextOut(0, 0, text);
    const TColor fg = ColorToRGB(color);
    for (int my = 0; my < h; ++my)
        for (int mx = 0; mx < w; ++mx) {
            const int cover = GetRValue(mask.Pixel(mx, my));
            if (cover == 0) continue;
            const TPoint d = place(mx, my);
            if (d.x < 0 || d.y < 0 || d.x >= c.SurfaceWidth() || d.y >= c.SurfaceHeight()) continue;
            TColor out = fg;
            if (cover < 255) {
                const TColor under = c.Pixel(d.x, d.y);
                if (under < 0) continue;
                auto mix = [&](int f, int u) { return (f * cover + u * (255 - cover) + 127) / 255; };
                out = RGB(mix(GetRValue(fg), GetRValue(under)), mix(GetGValue(fg), GetGValue(under)),
                          mix(GetBValue(fg), GetBValue(under)));
            }
            c.SetPixel(d.x, d.y, out);
        }
}

platform::TCanvas& OffscreenCanvas(std::unique_ptr<platform::TBitmap>& picture, int w, int h) {
    if (picture && (picture->Width() != w || picture->Height() != h)) picture.reset();
    if (!picture) picture = std::make_unique<platform::TBitmap>(w, h);
    return picture->Canvas();
}

}  // namespace nv::misc
