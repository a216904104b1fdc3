#pragma once
// The slider's value rules and track geometry: Position rounded to the Step
// grid and clamped to Min..Max, the thumb size and place for a track length,
// tick marks, and the mouse, key and wheel steps. The control paints from
// SliderGeometry; everything here runs without a window.
#include <functional>
#include <vector>

#include "controls/misc/misc_types.h"

namespace nv {

enum TUiSliderOrientation { soHorizontal, soVertical };

namespace misc {

// What a paint of the slider draws, worked out for a client size.
struct SliderGeometry {
    int Length = 0;        // L: client width (horizontal) or height (vertical)
    int ThumbSize = 7;     // T: odd, at least 7
    int ThumbOffset = 0;   // p: 0 at the left or bottom end
    platform::TRect Thumb;            // the face as drawn
    platform::TRect Inner;            // the stored thumb rectangle (hit tests, focus)
    bool Sunken = false;   // while dragging
    platform::TPoint GripFrom, GripTo;  // the grip line, end point excluded
    std::vector<int> Marks;  // x (horizontal) or y (vertical) of each tick mark
    int MarkExtent = 0;      // marks run from 0 to this y (horizontal) or x (vertical), excluded
    platform::TRect Focus;              // the focus rectangle around the thumb
};

class SliderModel {
public:
    std::function<void()> OnChange;
    std::function<void()> OnInvalidate;

    double Position() const { return position_; }
    void SetPosition(double x);
    double Min() const { return min_; }
    void SetMin(double value);  // EUiException unless below Max (outside loading)
    double Max() const { return max_; }
    void SetMax(double value);  // EUiException unless above Min (outside loading)
    double Step() const { return step_; }
    void SetStep(double value);  // 0 becomes 1
    TUiSliderOrientation Orientation() const { return orientation_; }
    // True when the control swaps its width and height (not while loading).
    bool SetOrientation(TUiSliderOrientation value);
    bool DrawMarks() const { return drawMarks_; }
    void SetDrawMarks(bool v);
    bool Loading() const { return loading_; }
    void SetLoading(bool v) { loading_ = v; }
    bool Dragging() const { return dragging_; }

    static int ThumbSize(int length);
    // The geometry of a paint; also stores the thumb rectangle the mouse uses.
    SliderGeometry Layout(int clientWidth, int clientHeight, bool focused);
    const platform::TRect& ThumbRect() const { return thumbRect_; }

    // Mouse press at a client point (any button), move and release.
    void MouseDown(platform::TPoint p, int clientWidth, int clientHeight);
    void MouseMove(platform::TPoint p, int clientWidth, int clientHeight);
    void MouseUp();
    void EndDrag();  // the control lost the focus
    // Virtual keys: 35 End, 36 Home, 37 Left, 38 Up, 39 Right, 40 Down.
    void KeyDown(int key, bool shift, bool ctrl, bool alt);
    void KeyPress(char ch);
    void MouseWheel(int delta);

private:
    void Invalidate() {
        if (OnInvalidate) OnInvalidate();
    }
    int Span(int length, int thumb) const;
    int OffsetFor(double value, int length, int thumb) const;

    double position_ = 0.0;
    double min_ = 0.0;
    double max_ = 10.0;
    double step_ = 1.0;
    TUiSliderOrientation orientation_ = soHorizontal;
    bool drawMarks_ = true;
    bool loading_ = false;
    bool dragging_ = false;
    int grab_ = 0;
    platform::TRect thumbRect_;
    static constexpr int kMarkSpacing = 5;
};

}  // namespace misc
}  // namespace nv
