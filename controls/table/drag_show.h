#pragma once
// A picked-up piece of the screen that follows the mouse: the picture of the
// heading being dragged while a row or column moves. It floats above every
// window in an overlay of its own (the platform has no screen device to draw
// into), so hiding it or freeing it leaves the screen as it was beneath.
// It knows nothing about tables.
#include <memory>

#include "platform/gui/screen_overlay.h"

namespace nv {

using platform::TBitmap;
using platform::TColor;
using platform::TPoint;
using platform::TRect;

class TUiDragShow {
public:
    // x, y: the mouse in screen coordinates; rect: the screen area to pick up,
    // right and bottom included. Shown at once where it was picked up; pixels
    // of `transparentColor` are left out of the picture.
    TUiDragShow(int x, int y, const TRect& rect, TColor transparentColor);
    ~TUiDragShow();
    TUiDragShow(const TUiDragShow&) = delete;
    TUiDragShow& operator=(const TUiDragShow&) = delete;

    // Moves the picture so that the point first under the mouse stays under it.
    void MoveTo(int x, int y);
    void HideImage();
    void ShowImage();

    bool Shown() const { return shown_; }
    // Where the picture is (right and bottom included).
    TRect ImageRect() const { return rect_; }
    const TBitmap& Image() const { return image_; }
    // The overlay window (for tests).
    const platform::TScreenOverlay& Overlay() const { return *overlay_; }

private:
    TPoint hotSpot_;
    TRect rect_;
    TBitmap image_;
    std::unique_ptr<platform::TScreenOverlay> overlay_;
    bool shown_ = false;
};

}  // namespace nv
