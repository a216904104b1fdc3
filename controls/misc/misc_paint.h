#pragma once
// Small drawing helpers the notebook, spinners, slider and meter share on
// the platform canvas.
#include <memory>
#include <string>
#include <vector>

#include "controls/misc/misc_types.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

namespace nv::misc {


// A one-pixel ring along the edges of r: top row and left column in
// topLeft, right column and bottom row in bottomRight (the two corners
// where they meet take bottomRight).
void DrawRing(platform::TCanvas& c, const TRect& r, TColor topLeft, TColor bottomRight);
// A push-button face with a one-pixel bevel of three-dimensional edges.
void DrawButtonFace(platform::TCanvas& c, const TRect& r, bool sunken);
// A polyline without its last point, in a colour.
void DrawPolyline(platform::TCanvas& c, const std::vector<TPoint>& points, TColor color);
// A line from a to b with b itself set too.
void DrawLineInclusive(platform::TCanvas& c, TPoint a, TPoint b, TColor color);
// A filled and outlined polygon in one colour.
void FillPolygon(platform::TCanvas& c, const std::vector<TPoint>& points, TColor color);
// The canvas of an off-screen picture of w x h pixels kept between paints;
// a missing picture, or one of another size, is made anew.
platform::TCanvas& OffscreenCanvas(std::unique_ptr<platform::TBitmap>& picture, int w, int h);

}  // namespace nv::misc

namespace nv::misc {

// Text turned by 90 degrees (reads from bottom to top, anchor at the lower
// left of the text cell) or 270 degrees (reads from top to bottom, anchor at
// the upper right), with the anchor P the turned top-left of the cell.
// Drawn through a mask so the letters keep the toolkit's smoothing; with
// `opaque` the turned cell is first filled with `background`. The canvas
// must be one whose pixels can be read (a bitmap's).
void DrawTurnedText(platform::TCanvas& c, TPoint anchor, int angle, const std::string& text,
                    const platform::TFont& font, TColor color, bool opaque, TColor background);

}  // namespace nv::misc
