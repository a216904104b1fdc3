#pragma once
// Tab layout of the notebook: tab height from the fonts, tab widths, rows
// (fixed count or as many as needed), equal-width stretching, the page
// bounds and the rectangles of the tabs in painting order. Plain logic that
// measures text through an interface, so it runs without a window.
#include <string>
#include <vector>

#include "controls/misc/misc_types.h"

namespace nv {

enum TUiTabOrientation { toTop, toRight, toBottom, toLeft };

namespace misc {

// Font keys given to the measurer: the notebook's Font, its ActiveTabFont,
// and a page's Font by the page index (0 and up).
constexpr int kNotebookFont = -1;
constexpr int kActiveTabFont = -2;

class TabTextMeasurer {
public:
    virtual ~TabTextMeasurer() = default;
    virtual int TextWidth(int font, const std::string& text) = 0;
    virtual int TextHeight(int font, const std::string& text) = 0;
};

// What the layout reads and writes of a page.
struct TabLayoutPage {
    std::string Caption;
    bool PageVisible = true;
    int TabRow = 0;
    int TabWidth = 65;
    platform::TRect TabRect;  // set by the painting, read by the hit tests
};

struct TabLayoutOptions {
    TUiTabOrientation Orientation = toTop;
    int TabHeight = 20;  // written back while TabAutoHeight is set
    bool TabAutoHeight = true;
    int TabRowCount = 0;
    bool OldStyle = false;
    bool UseActiveTabFont = true;
    bool Visible = true;
    bool DesignMode = false;
    int Width = 220;
    int Height = 185;
    int PageIndex = 0;
};

struct TabLayoutState {
    int RowsInUse = 0;
    int ActiveRow = 0;
    int LastRow = -1;
    int LastMeasureFont = kNotebookFont;  // the font the canvas holds after the layout
};

// The sample text whose height gives the tab height and the label offset.
inline const char* const kTabHeightSample = "Wy";

bool PageHasTab(const TabLayoutPage& page, bool designMode);

// Recomputes rows, widths, the rows in use and (automatic) the tab height.
void LayoutTabs(TabLayoutOptions& options, std::vector<TabLayoutPage>& pages, TabLayoutState& state,
                TabTextMeasurer& measurer);

// Page bounds as left, top, width, height.
struct PageBounds {
    int Left, Top, Width, Height;
    friend bool operator==(const PageBounds&, const PageBounds&) = default;
};
PageBounds PositionPages(const TabLayoutOptions& options, const TabLayoutState& state);

// The rectangle a label is laid out in (also given to OnDrawTab).
platform::TRect GetTabTextRect(TUiTabOrientation orientation, int tabHeight, const platform::TRect& tabRect);

// The tab rectangle grown by 5 pixels toward the page area (what a focus
// change repaints).
platform::TRect TabInvalidateRect(TUiTabOrientation orientation, const platform::TRect& tabRect);

// Rows from the back to the front: the active row is painted last, next to
// the page area.
std::vector<int> RowPaintOrder(int rowsInUse, int activeRow);

struct PlacedTab {
    int Page = 0;
    int Row = 0;
    int PositionInPaintOrder = 0;  // 0 for the first row painted (the outer edge)
    bool FirstInRow = false;
    platform::TRect Rect;
};

// The tabs in painting order with their rectangles (painting step of the
// notebook; the caller stores each rectangle in its page).
std::vector<PlacedTab> PlaceTabs(const TabLayoutOptions& options, const std::vector<TabLayoutPage>& pages,
                                 const TabLayoutState& state);

// The class library's accelerator test: the caption's first single "&"
// marks the character ("&&" is a literal ampersand), compared without case.
bool IsAccelerator(char ch, const std::string& caption);

}  // namespace misc
}  // namespace nv
