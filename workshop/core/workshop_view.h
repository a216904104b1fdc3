#pragma once
// The workshop's view without its window: the world window shown, the one
// before the last zoom, and the scroll-bar positions the next pan counts
// from. The window hands the results to its drawing object and repaints.
#include "workshop/core/workshop_model.h"

namespace nv {

struct TWorldWindow {
    double XMin = -10, YMin = -7, XMax = 10, YMax = 7;
    bool operator==(const TWorldWindow& o) const {
        return XMin == o.XMin && YMin == o.YMin && XMax == o.XMax && YMax == o.YMax;
    }
};

class TWorkshopView {
public:
    const TWorldWindow& Window() const { return current_; }
    const TWorldWindow& PreviousWindow() const { return previous_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }

    // Every view command puts both scroll bars back to the middle.
    void Default();
    // The drawing's extents widened by a tenth on every side; false (view
    // unchanged) when the drawing is empty. Tool-path extents join them.
    bool Extents(const TWorkshopModel& drawing, const TWorkshopExtents& toolPath = {});
    // Zoom window: BeginZoom keeps the current window as the previous one
    // (also when the drag is then cancelled); SetZoom takes the dragged corners.
    void BeginZoom() { previous_ = current_; }
    void SetZoom(double x1, double y1, double x2, double y2);
    // Each axis grows by a quarter of its size on both sides.
    void ZoomOut();
    void Previous();
    // The scroll bars stand at (h, v): the window moves by a hundredth of its
    // size per step from the positions last handled; down moves the view down.
    void Pan(int h, int v);
    void SetWindow(const TWorldWindow& w);

private:
    void Centre() { scrollX_ = scrollY_ = 0; }
    TWorldWindow current_;
    TWorldWindow previous_;
    int scrollX_ = 0, scrollY_ = 0;
};

}  // namespace nv
