#include "controls/misc/slider_model.h"

#include <algorithm>
#include <cmath>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "platform/base/number_format.h"

namespace nv::misc {

namespace {
double RoundToGrid(double x, double step) {
    return static_cast<double>(platform::RoundHalfEven(x / step)) * step;
}
}  // namespace

void SliderModel::SetPosition(double x) {
    if (x == position_) return;
    double v = RoundToGrid(x, step_);
    if (v > max_) v = max_;
    if (!(v >= min_)) v = min_;
    position_ = v;
    Invalidate();
    if (OnChange) OnChange();
}

void SliderModel::SetMax(double value) {
    if (value == max_) return;
    if (!loading_ && !(value > min_)) throw EUiException(GetUiString(uistr::MaxNotAboveMin));
    max_ = value;
    Invalidate();
}

void SliderModel::SetMin(double value) {
    if (value == min_) return;
    if (!loading_ && !(value < max_)) throw EUiException(GetUiString(uistr::MaxNotAboveMin));
    min_ = value;
    Invalidate();
}

void SliderModel::SetStep(double value) {
    if (value == step_) return;
    step_ = value == 0.0 ? 1.0 : value;
    Invalidate();
}

bool SliderModel::SetOrientation(TUiSliderOrientation value) {
    if (value == orientation_) return false;
    orientation_ = value;
    Invalidate();
    return !loading_;
}

void SliderModel::SetDrawMarks(bool v) {
    if (v == drawMarks_) return;
    drawMarks_ = v;
    Invalidate();
}

int SliderModel::ThumbSize(int length) {
    int t = static_cast<int>(length * 0.08);
    if (t % 2 == 0) ++t;
    return std::max(t, 7);
}

// The pixels the thumb can travel. A range that is empty or reversed (only
// possible from stored properties) or a track no longer than the thumb
// leaves the thumb at the start instead of dividing by zero.
int SliderModel::Span(int length, int thumb) const {
    if (!(max_ > min_)) return 0;
    return std::max(length - 1 - thumb, 0);
}

int SliderModel::OffsetFor(double value, int length, int thumb) const {
    const int span = Span(length, thumb);
    if (span == 0) return 0;
    // A Position left outside a narrowed range keeps its value, but its
    // thumb stays on the track.
    const int64_t p = platform::RoundHalfEven((value - min_) / (max_ - min_) * span);
    return static_cast<int>(std::clamp<int64_t>(p, 0, span));
}

SliderGeometry SliderModel::Layout(int w, int h, bool focused) {
    SliderGeometry g;
    const bool horizontal = orientation_ == soHorizontal;
    const int length = horizontal ? w : h;
    g.Length = length;
    g.ThumbSize = ThumbSize(length);
    const int t = g.ThumbSize;
    g.ThumbOffset = OffsetFor(position_, length, t);
    const int p = g.ThumbOffset;
    g.Thumb = horizontal ? TRect{p, h / 2, p + t, h} : TRect{w / 2, h - p - t, w, h - p};
    g.Sunken = dragging_;
    g.Inner = {g.Thumb.Left + 1, g.Thumb.Top + 1, g.Thumb.Right - 2, g.Thumb.Bottom - 2};
    if (g.Sunken) g.Inner = {g.Inner.Left + 1, g.Inner.Top + 1, g.Inner.Right + 1, g.Inner.Bottom + 1};
    thumbRect_ = g.Inner;

    const int iw = g.Inner.Width();
    const int ih = g.Inner.Height();
    if (horizontal) {
        const int x = p + iw / 2;
        g.GripFrom = {x, g.Inner.Top};
        g.GripTo = {x, g.Inner.Top + ih / 2};
    } else {
        const int y = h - p - 1 - ih / 2;
        g.GripFrom = {w / 2, y};
        g.GripTo = {w / 2 + iw / 2, y};
    }

    if (drawMarks_) {
        g.MarkExtent = horizontal ? h / 4 : w / 4;
        const int room = (length - t / 2) / kMarkSpacing;
        const bool usable = max_ > min_ && step_ > 0.0;
        const double steps = usable ? std::trunc((max_ - min_) / step_) : 0.0;
        auto place = [&](int along) { return horizontal ? along : h - along; };
        if (usable && room < steps) {
            for (int k = 0; k < room; ++k) g.Marks.push_back(place(t / 2 + k * kMarkSpacing));
        } else if (usable) {
            // One mark per value; the count is bounded by the room on the track.
            double v = min_;
            for (int k = 0; k <= room && v <= max_; ++k, v += step_)
                g.Marks.push_back(place(OffsetFor(v, length, t) + t / 2));
        }
    }
    g.Focus = focused ? TRect{thumbRect_.Left - 3, thumbRect_.Top - 3, thumbRect_.Right + 3, thumbRect_.Bottom + 3}
                      : TRect{};
    return g;
}

void SliderModel::MouseDown(TPoint pt, int w, int h) {
    if (thumbRect_.Contains(pt)) {
        grab_ = orientation_ == soHorizontal ? pt.x - thumbRect_.Left : thumbRect_.Bottom - pt.y;
        dragging_ = true;
    } else if (TRect{0, 0, w, h}.Contains(pt)) {
        if (orientation_ == soHorizontal) {
            if (pt.x >= thumbRect_.Right)
                SetPosition(position_ + step_);
            else if (pt.x < thumbRect_.Left)
                SetPosition(position_ - step_);
        } else {
            if (pt.y < thumbRect_.Top)
                SetPosition(position_ + step_);
            else if (pt.y >= thumbRect_.Bottom)
                SetPosition(position_ - step_);
        }
    }
    Invalidate();
}

void SliderModel::MouseMove(TPoint pt, int w, int h) {
    if (!dragging_) return;
    const bool horizontal = orientation_ == soHorizontal;
    const int length = horizontal ? w : h;
    const int t = ThumbSize(length);
    int d = horizontal ? pt.x - grab_ : h - pt.y - grab_;
    d = std::clamp(d, 0, std::max(length - t, 0));
    const int span = length - t - 1;
    double v = min_;
    if (span > 0 && max_ > min_) v = min_ + (max_ - min_) / span * d;
    SetPosition(RoundToGrid(v, step_));
    Invalidate();
}

void SliderModel::MouseUp() {
    dragging_ = false;
    Invalidate();
}

void SliderModel::EndDrag() {
    dragging_ = false;
    Invalidate();
}

void SliderModel::KeyDown(int key, bool shift, bool ctrl, bool alt) {
    if (shift || ctrl || alt) return;
    const bool horizontal = orientation_ == soHorizontal;
    switch (key) {
        case 35: SetPosition(max_); break;
        case 36: SetPosition(min_); break;
        case 37:
            if (horizontal) SetPosition(position_ - step_);
            break;
        case 39:
            if (horizontal) SetPosition(position_ + step_);
            break;
        case 38:
            if (!horizontal) SetPosition(position_ + step_);
            break;
        case 40:
            if (!horizontal) SetPosition(position_ - step_);
            break;
        default: break;
    }
}

void SliderModel::KeyPress(char ch) {
    if (ch == '+') SetPosition(position_ + step_);
    if (ch == '-') SetPosition(position_ - step_);
}

void SliderModel::MouseWheel(int delta) {
    const bool horizontal = orientation_ == soHorizontal;
    if (delta < 0)
        KeyDown(horizontal ? 37 : 40, false, false, false);
    else
        KeyDown(horizontal ? 39 : 38, false, false, false);
}

}  // namespace nv::misc
