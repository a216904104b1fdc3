#pragma once
// One application object for the offscreen tests of the controls, and a
// picture of a control painted into a bitmap as its paint message would.
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"

namespace nv::misc::testing {

inline platform::TApplication& App() {
    static int argc = 1;
    static char name[] = "test_controls_misc";
    static char* argv[] = {name, nullptr};
    static platform::TApplication* app = new platform::TApplication(argc, argv);
    return *app;
}

template <class Control>
platform::TBitmap Picture(Control& control) {
    platform::TBitmap bmp(control.ClientWidth(), control.ClientHeight());
    control.PaintTo(bmp.Canvas());
    return bmp;
}

inline platform::TColor Rgb(platform::TColor c) { return platform::ColorToRGB(c); }

}  // namespace nv::misc::testing
