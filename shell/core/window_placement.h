#pragma once
// Where the main window opens: the size and place the user left it at,
// brought back inside the screen's work area (a smaller screen than last
// time, a monitor gone), or on the first start the default size when it
// fits the screen with its frame, else the whole work area. The placement
// is the user's and the screen's, not the shop's: it is kept in the
// registry beside the common folder's entry, never in the shared settings.
#include <optional>

#include "platform/base/drawing_types.h"

namespace nv {

struct TWindowPlacement {
    platform::TRect Bounds;  // the window's inside, in screen pixels, when it is not maximised
    platform::TRect Frame;   // the widths of its frame round that: left, top, right, bottom
    bool Maximized = false;
};

// The main window's size before the user chose one.
constexpr int kMainWindowWidth = 1400;
constexpr int kMainWindowHeight = 900;

// The placement a window takes in the work area. A saved one keeps its
// size and place as far as the area allows: moved, then shrunk, until it
// lies inside with its frame. Without one (or with an empty one) the window
// takes width x height centred when that fits with room for a frame, and
// otherwise opens maximised over the area, its normal size the area less
// that room.
TWindowPlacement FitWindowPlacement(const std::optional<TWindowPlacement>& saved, const platform::TRect& workArea,
                                    int width, int height);

// The main window's placement as it was last closed; nothing before the first close.
std::optional<TWindowPlacement> LoadMainWindowPlacement();
void SaveMainWindowPlacement(const TWindowPlacement& placement);

}  // namespace nv
