#pragma once
// The shapes the notebook paints for one tab on each edge: the tab polygon
// and its bevel lines, the page frame joined to the active tab, the label
// rectangle, the corner cuts, the enlarged active tab, the focus rectangle
// and the background strips. Lines are polylines drawn without their last
// point.
#include <vector>

#include "controls/misc/misc_types.h"
#include "controls/misc/notebook_layout.h"

namespace nv::misc {

enum TabLineColor { tlHighlight, tlBlack, tlShadow, tlNotebook };

struct TabPolyline {
    TabLineColor color;
    std::vector<Point> points;
};

struct TabPixel {
    TabLineColor color;
    Point at;
};

struct TabOutline {
    std::vector<Point> polygon;  // filled and framed in the tab colour
    std::vector<TabPolyline> lines;
};
// `firstOrActive`: left-edge tabs draw their lower lines differently for the
// first tab of a row and the active tab.
TabOutline TabOutlineFor(TUiTabOrientation o, const Rect& tab, bool firstOrActive);

struct ActiveFrame {
    Rect wiped;  // drawn with the notebook colour as pen, the tab colour inside
    std::vector<TabPolyline> lines;
    std::vector<TabPixel> pixels;
};
ActiveFrame ActiveFrameFor(TUiTabOrientation o, const Rect& tab, int width, int height);

// The label rectangle with the offset b across the tab.
Rect TabLabelRect(TUiTabOrientation o, const Rect& tab, int b, int width, int height);
// b before the tabs are painted (h the height of the sample text).
int TabLabelOffset(TUiTabOrientation o, int tabHeight, int sampleHeight);

struct CornerCut {
    std::vector<Point> triangle;
    Point sample;  // the pixel just outside the corner, in the row behind
};
// The corner cuts after a tab: the trailing one always, the leading one
// when `leading`.
std::vector<CornerCut> CornerCuts(TUiTabOrientation o, const Rect& tab, bool leading);
// Whether a tab gets its leading corner cut.
bool CutLeadingCorner(TUiTabOrientation o, bool firstRowPainted, bool firstInRow);

Rect ActiveTabRect(TUiTabOrientation o, const Rect& tab);
Rect TabFocusRect(TUiTabOrientation o, const Rect& textRect);

// The background strips in the parent's colour (right and bottom exclusive).
std::vector<Rect> TabBandBackground(TUiTabOrientation o, bool oldStyle, int rows, int tabHeight, int width,
                                    int height);

}  // namespace nv::misc
