#include "workshop/core/workshop_view.h"

#include <algorithm>
#include <utility>

namespace nv {

void TWorkshopView::Default() {
    current_ = TWorldWindow{};
    Centre();
}

bool TWorkshopView::Extents(const TWorkshopModel& drawing, const TWorkshopExtents& toolPath) {
    TWorkshopExtents e = drawing.Extents();
    if (e.Empty) return false;
    Centre();
    if (!toolPath.Empty) {
        e.XMin = std::min(e.XMin, toolPath.XMin);
        e.YMin = std::min(e.YMin, toolPath.YMin);
        e.XMax = std::max(e.XMax, toolPath.XMax);
        e.YMax = std::max(e.YMax, toolPath.YMax);
    }
    const double dx = (e.XMax - e.XMin) / 10, dy = (e.YMax - e.YMin) / 10;
    current_ = {e.XMin - dx, e.YMin - dy, e.XMax + dx, e.YMax + dy};
    return true;
}

void TWorkshopView::SetZoom(double x1, double y1, double x2, double y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    current_ = {x1, y1, x2, y2};
    Centre();
}

void TWorkshopView::ZoomOut() {
    const double dx = (current_.XMax - current_.XMin) / 4, dy = (current_.YMax - current_.YMin) / 4;
    current_ = {current_.XMin - dx, current_.YMin - dy, current_.XMax + dx, current_.YMax + dy};
    Centre();
}

void TWorkshopView::Previous() {
    std::swap(current_, previous_);
    Centre();
}

void TWorkshopView::Pan(int h, int v) {
    const double dx = (current_.XMax - current_.XMin) * (h - scrollX_) / 100;
    const double dy = -(current_.YMax - current_.YMin) * (v - scrollY_) / 100;
    current_.XMin += dx;
    current_.XMax += dx;
    current_.YMin += dy;
    current_.YMax += dy;
    scrollX_ = h;
    scrollY_ = v;
}

void TWorkshopView::SetWindow(const TWorldWindow& w) {
    current_ = w;
    Centre();
}

}  // namespace nv
