#pragma once
// The drawing values the notebook, spinners, slider and meter share are the
// platform's own (rectangles left and top inclusive, right and bottom
// exclusive, as the canvas draws them); this header names them in the
// family's namespace.
#include "controls/base/ui_border_style.h"
#include "platform/base/drawing_types.h"

namespace nv::misc {

using platform::TColor;
using platform::TPoint;
using platform::TRect;
using platform::SystemColor;
using platform::clBlack, platform::clWhite, platform::clLime, platform::clSilver, platform::clGray,
    platform::clTeal, platform::clWindow, platform::clWindowFrame, platform::clWindowText, platform::clBtnFace,
    platform::clBtnShadow, platform::clBtnText, platform::clBtnHighlight;

}  // namespace nv::misc
