#pragma once
// A picture that floats over every window of the program: a frameless,
// top-level window that the mouse passes through, showing an image whose
// pixels of one colour are left out. It stands in for drawing straight onto
// the screen (a sprite that follows the mouse), which the toolkit has no
// device for. GrabScreen picks up what the program's windows show in an area
// of the screen.
#include <memory>

#include "platform/gui/canvas.h"

namespace nv::platform {

// What the program's visible top-level windows show in the screen area r
// (right and bottom excluded); white where no window is. An empty bitmap for
// an empty area.
TBitmap GrabScreen(const TRect& r);

class TScreenOverlay {
public:
    // Hidden at first, its top-left corner at the screen's origin.
    TScreenOverlay(const TBitmap& image, TColor transparent);
    ~TScreenOverlay();
    TScreenOverlay(const TScreenOverlay&) = delete;
    TScreenOverlay& operator=(const TScreenOverlay&) = delete;

    // The top-left corner in screen coordinates.
    void MoveTo(int left, int top);
    TPoint Position() const;
    void Show();
    void Hide();
    bool Visible() const;
    int Width() const;
    int Height() const;

    // The toolkit object behind it (a QWidget*), for tests.
    void* NativeWidget() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nv::platform
