#include "shell/core/window_placement.h"

#include <algorithm>

#include "platform/base/registry.h"

namespace nv {

using platform::TRect;

namespace {

const char* const kRegKey = "VKW main window";
const char* const kRegSection = "VKW";

// Room for a frame the desktop has not drawn yet: borders and a title bar.
const TRect kFrameRoom{8, 40, 8, 8};

TRect Inflate(const TRect& r, const TRect& by) {
    return TRect{r.Left - by.Left, r.Top - by.Top, r.Right + by.Right, r.Bottom + by.Bottom};
}
TRect Deflate(const TRect& r, const TRect& by) {
    return TRect{r.Left + by.Left, r.Top + by.Top, r.Right - by.Right, r.Bottom - by.Bottom};
}

// The outer rectangle moved into the area, then cut to it where it is larger.
TRect Confine(TRect outer, const TRect& area) {
    const int width = std::min(outer.Width(), area.Width()), height = std::min(outer.Height(), area.Height());
    const int left = std::clamp(outer.Left, area.Left, area.Right - width);
    const int top = std::clamp(outer.Top, area.Top, area.Bottom - height);
    return platform::Bounds(left, top, width, height);
}

bool PlausibleFrame(const TRect& f) {
    return f.Left >= 0 && f.Top >= 0 && f.Right >= 0 && f.Bottom >= 0 && f.Left + f.Right < 200 &&
           f.Top + f.Bottom < 200;
}

}  // namespace

TWindowPlacement FitWindowPlacement(const std::optional<TWindowPlacement>& saved, const TRect& area, int width,
                                    int height) {
    TWindowPlacement p;
    if (saved && !saved->Bounds.IsEmpty()) {
        p.Frame = PlausibleFrame(saved->Frame) ? saved->Frame : kFrameRoom;
        p.Bounds = Deflate(Confine(Inflate(saved->Bounds, p.Frame), area), p.Frame);
        p.Maximized = saved->Maximized;
        if (!p.Bounds.IsEmpty()) return p;
    }
    p.Frame = kFrameRoom;
    const TRect room = Deflate(area, kFrameRoom);
    if (width <= room.Width() && height <= room.Height()) {
        p.Bounds = platform::Bounds(room.Left + (room.Width() - width) / 2, room.Top + (room.Height() - height) / 2,
                                    width, height);
        p.Maximized = false;
    } else {
        p.Bounds = room;
        p.Maximized = true;
    }
    return p;
}

std::optional<TWindowPlacement> LoadMainWindowPlacement() {
    platform::RegIniFile reg(kRegKey);
    TWindowPlacement p;
    const int width = reg.ReadInteger(kRegSection, "width", 0), height = reg.ReadInteger(kRegSection, "height", 0);
    if (width <= 0 || height <= 0) return std::nullopt;
    p.Bounds = platform::Bounds(reg.ReadInteger(kRegSection, "left", 0), reg.ReadInteger(kRegSection, "top", 0), width,
                                height);
    p.Frame = TRect{reg.ReadInteger(kRegSection, "frameleft", 0), reg.ReadInteger(kRegSection, "frametop", 0),
                    reg.ReadInteger(kRegSection, "frameright", 0), reg.ReadInteger(kRegSection, "framebottom", 0)};
    p.Maximized = reg.ReadBool(kRegSection, "maximized", false);
    return p;
}

void SaveMainWindowPlacement(const TWindowPlacement& p) {
    platform::RegIniFile reg(kRegKey);
    reg.WriteInteger(kRegSection, "left", p.Bounds.Left);
    reg.WriteInteger(kRegSection, "top", p.Bounds.Top);
    reg.WriteInteger(kRegSection, "width", p.Bounds.Width());
    reg.WriteInteger(kRegSection, "height", p.Bounds.Height());
    reg.WriteInteger(kRegSection, "frameleft", p.Frame.Left);
    reg.WriteInteger(kRegSection, "frametop", p.Frame.Top);
    reg.WriteInteger(kRegSection, "frameright", p.Frame.Right);
    reg.WriteInteger(kRegSection, "framebottom", p.Frame.Bottom);
    reg.WriteBool(kRegSection, "maximized", p.Maximized);
}

}  // namespace nv
