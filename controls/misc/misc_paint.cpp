#include "controls/misc/misc_paint.h"

namespace nv::misc {

std::vector<platform::TPoint> ToTPoints(const std::vector<Point>& points) {
    std::vector<platform::TPoint> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back({p.x, p.y});
    return out;
}

void DrawRing(platform::TCanvas& c, const Rect& r, Color topLeft, Color bottomRight) {
    if (r.IsEmpty()) return;
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    c.Pen().Color = topLeft;
    c.Pen().Style = platform::TPenStyle::psSolid;
    c.Pen().Mode = platform::TPenMode::pmCopy;
    c.Pen().Width = 1;
    c.Polyline({{l, b}, {l, t}, {rr, t}});
    c.Pen().Color = bottomRight;
    c.Polyline({{rr, t}, {rr, b}, {l - 1, b}});
}

void DrawButtonFace(platform::TCanvas& c, const Rect& r, bool sunken) {
    if (r.IsEmpty()) return;
    c.FillRect(ToTRect(r), platform::clBtnFace);
    if (sunken) {
        DrawRing(c, r, platform::clWindowFrame, platform::clBtnHighlight);
        DrawRing(c, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, platform::clBtnShadow, platform::clBtnFace);
    } else {
        DrawRing(c, r, platform::clBtnHighlight, platform::clWindowFrame);
        DrawRing(c, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, platform::clBtnFace, platform::clBtnShadow);
    }
}

void DrawPolyline(platform::TCanvas& c, const std::vector<Point>& points, Color color) {
    c.Pen().Color = color;
    c.Pen().Style = platform::TPenStyle::psSolid;
    c.Pen().Mode = platform::TPenMode::pmCopy;
    c.Pen().Width = 1;
    c.Polyline(ToTPoints(points));
}

void DrawLineInclusive(platform::TCanvas& c, Point a, Point b, Color color) {
    DrawPolyline(c, {a, b}, color);
    c.SetPixel(b.x, b.y, color);
}

void FillPolygon(platform::TCanvas& c, const std::vector<Point>& points, Color color) {
    c.Pen().Color = color;
    c.Pen().Style = platform::TPenStyle::psSolid;
    c.Pen().Mode = platform::TPenMode::pmCopy;
    c.Pen().Width = 1;
    c.Brush().Color = color;
    c.Brush().Style = platform::TBrushStyle::bsSolid;
    c.Polygon(ToTPoints(points));
}

}  // namespace nv::misc
