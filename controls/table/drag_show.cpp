#include "controls/table/drag_show.h"

namespace nv {

TUiDragShow::TUiDragShow(int x, int y, const TRect& rect, TColor transparentColor)
    : hotSpot_{x - rect.Left, y - rect.Top} {
    const TRect area{rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1};
    image_ = platform::GrabScreen(area);
    overlay_ = std::make_unique<platform::TScreenOverlay>(image_, transparentColor);
    rect_ = {rect.Left, rect.Top, rect.Left + image_.Width() - 1, rect.Top + image_.Height() - 1};
    ShowImage();
}

TUiDragShow::~TUiDragShow() { HideImage(); }

void TUiDragShow::MoveTo(int x, int y) {
    const int left = x - hotSpot_.x, top = y - hotSpot_.y;
    if (left == rect_.Left && top == rect_.Top) return;
    rect_ = {left, top, left + image_.Width() - 1, top + image_.Height() - 1};
    if (shown_) overlay_->MoveTo(left, top);
}

void TUiDragShow::HideImage() {
    if (!shown_) return;
    overlay_->Hide();
    shown_ = false;
}

void TUiDragShow::ShowImage() {
    if (shown_) return;
    overlay_->MoveTo(rect_.Left, rect_.Top);
    overlay_->Show();
    shown_ = true;
}

}  // namespace nv
