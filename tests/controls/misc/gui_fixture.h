#pragma once
// One application object for the offscreen tests of the controls, and a
// picture of a control painted into a bitmap as its paint message would.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"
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

// The points of a picture that are not of colour c, as "x,y" (none when all are).
inline std::vector<std::string> PointsNotOf(const platform::TBitmap& picture,
                                            std::initializer_list<platform::TPoint> points, platform::TColor c) {
    std::vector<std::string> out;
    for (const platform::TPoint& q : points)
        if (picture.Pixel(q.x, q.y) != Rgb(c)) out.push_back(std::to_string(q.x) + "," + std::to_string(q.y));
    return out;
}

}  // namespace nv::misc::testing
