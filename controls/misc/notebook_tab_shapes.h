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
    TabLineColor Color;
    std::vector<TPoint> Points;
};

struct TabPixel {
    TabLineColor Color;
    TPoint At;
};

struct TabOutline {
    std::vector<TPoint> Polygon;  // filled and framed in the tab colour
    std::vector<TabPolyline> Lines;
};
// `firstOrActive`: left-edge tabs draw their lower lines differently for the
// first tab of a row and the active tab.
TabOutline TabOutlineFor(TUiTabOrientation o, const TRect& tab, bool firstOrActive);

struct ActiveFrame {
    TRect Wiped;  // drawn with the notebook colour as pen, the tab colour inside
    std::vector<TabPolyline> Lines;
    std::vector<TabPixel> Pixels;
};
ActiveFrame ActiveFrameFor(TUiTabOrientation o, const TRect& tab, int width, int height);

// The label rectangle with the offset b across the tab.
TRect TabLabelRect(TUiTabOrientation o, const TRect& tab, int b, int width, int height);
// b before the tabs are painted (h the height of the sample text).
int TabLabelOffset(TUiTabOrientation o, int tabHeight, int sampleHeight);

struct CornerCut {
    std::vector<TPoint> Triangle;
    TPoint Sample;  // the pixel just outside the corner, in the row behind
};
// The corner cuts after a tab: the trailing one always, the leading one
// when `leading`.
std::vector<CornerCut> CornerCuts(TUiTabOrientation o, const TRect& tab, bool leading);
// Whether a tab gets its leading corner cut.
bool CutLeadingCorner(TUiTabOrientation o, bool firstRowPainted, bool firstInRow);

TRect ActiveTabRect(TUiTabOrientation o, const TRect& tab);
TRect TabFocusRect(TUiTabOrientation o, const TRect& textRect);

// The background strips in the parent's colour (right and bottom exclusive).
std::vector<TRect> TabBandBackground(TUiTabOrientation o, bool oldStyle, int rows, int tabHeight, int width,
                                    int height);

}  // namespace nv::misc
