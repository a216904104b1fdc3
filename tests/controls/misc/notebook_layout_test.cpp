#include <gtest/gtest.h>

#include <map>

#include "tests/controls/misc/misc_print.h"
#include "controls/misc/notebook_layout.h"

namespace nv::misc {
namespace {

class Measurer : public TabTextMeasurer {
public:
    std::map<std::string, int> widths;
    std::map<int, int> heights;
    std::vector<int> fonts;  // fonts measured, in order
    int TextWidth(int font, const std::string& text) override {
        fonts.push_back(font);
        auto it = widths.find(text);
        return it != widths.end() ? it->second : 7 * static_cast<int>(text.size());
    }
    int TextHeight(int font, const std::string&) override {
        fonts.push_back(font);
        auto it = heights.find(font);
        return it != heights.end() ? it->second : 13;
    }
};

std::vector<TabLayoutPage> Pages(std::initializer_list<const char*> captions) {
    std::vector<TabLayoutPage> pages;
    for (const char* c : captions) pages.push_back({c});
    return pages;
}

std::vector<int> Rows(const std::vector<TabLayoutPage>& pages) {
    std::vector<int> rows;
    for (const auto& p : pages) rows.push_back(p.TabRow);
    return rows;
}

TEST(TabLayout, OldStyleAddsTwelvePerTabThenFillsEachRow) {
    Measurer m;
    m.widths = {{"First", 150}, {"B", 40}, {"C", 60}, {"D", 30}, {"E", 20}};
    auto pages = Pages({"First", "B", "C", "D", "E"});
    TabLayoutOptions o;
    o.OldStyle = true;
    TabLayoutState s;
    // One row: the common width first comes to 162 + 4 x 12 = 210 ...
    o.Width = 1100;  // 5 x 210 = 1050 fits in 1096
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.RowsInUse, 1);
    int sum = 0;
    for (const auto& p : pages) sum += p.TabWidth;
    EXPECT_EQ(sum, 1096);  // ... and is stretched to fill the row exactly
    EXPECT_EQ(pages[0].TabWidth, 1096 / 5 + 1);
    EXPECT_EQ(pages[4].TabWidth, 1096 / 5);

    // On 600 pixels (596 available) rows of 2, 2 and 1 tabs of 210.
    o.Width = 600;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.RowsInUse, 3);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(pages[0].TabWidth, 298);
    EXPECT_EQ(pages[4].TabWidth, 596);

    // A row shrinks as well: 3 fixed rows of 5 tabs on 300 pixels.
    o.Width = 300;
    o.TabRowCount = 2;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(pages[0].TabWidth + pages[1].TabWidth + pages[4].TabWidth, 296);
}

TEST(TabLayout, FixedRowCounts) {
    struct Case { int pages, rows; std::vector<int> expected; };
    const Case cases[] = {
        {5, 2, {0, 0, 1, 1, 0}},
        {7, 3, {0, 0, 1, 1, 2, 2, 0}},
        {6, 3, {0, 0, 1, 1, 2, 2}},
        {2, 3, {0, 0}},  // more rows than pages (stored while loading): all in row 0
    };
    for (const Case& c : cases) {
        Measurer m;
        std::vector<TabLayoutPage> pages(c.pages, TabLayoutPage{"Tab"});
        TabLayoutOptions o;
        o.TabRowCount = c.rows;
        TabLayoutState s;
        LayoutTabs(o, pages, s, m);
        EXPECT_EQ(Rows(pages), c.expected) << c.pages << "/" << c.rows;
        EXPECT_EQ(s.RowsInUse, c.rows);
        EXPECT_EQ(s.LastRow, c.rows - 1);
    }
}

TEST(TabLayout, AutomaticRows) {
    Measurer m;
    m.widths = {{"Huge", 400}};
    auto pages = Pages({"aaaaaaaaaaaa", "bbbbbbbbbbbb", "Huge", "cccc", "hidden", "dddd"});
    pages[4].PageVisible = false;
    pages[4].TabRow = 7;
    TabLayoutOptions o;  // 220 wide: 216 available
    o.PageIndex = 3;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    // 96 + 96 fit, the wide tab has a row of its own, then 40 + 40.
    EXPECT_EQ(pages[0].TabWidth, 96);
    EXPECT_EQ(pages[2].TabWidth, 412);
    EXPECT_EQ(pages[4].TabWidth, 0);
    EXPECT_EQ(s.RowsInUse, 3);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 2, 7, 2}));  // the hidden page keeps its row
    EXPECT_EQ(s.ActiveRow, 2);

    // Short captions still get 20 pixels; design mode gives hidden pages tabs.
    auto tiny = Pages({"", "x"});
    tiny[1].PageVisible = false;
    o.DesignMode = true;
    LayoutTabs(o, tiny, s, m);
    EXPECT_EQ(tiny[0].TabWidth, 20);
    EXPECT_EQ(tiny[1].TabWidth, 20);
}

TEST(TabLayout, OldStyleDropsRowsWithoutTabs) {
    Measurer m;
    auto pages = Pages({"a", "b", "c", "d"});
    pages[2].PageVisible = false;
    pages[3].PageVisible = false;
    TabLayoutOptions o;
    o.OldStyle = true;
    o.TabRowCount = 2;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.RowsInUse, 1);
    EXPECT_EQ(s.LastRow, 0);
}

TEST(TabLayout, AutomaticHeightAndPreconditions) {
    Measurer m;
    m.heights = {{kActiveTabFont, 20}, {kNotebookFont, 13}, {1, 16}};
    auto pages = Pages({"a", "b"});
    TabLayoutOptions o;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(o.TabHeight, 24);
    EXPECT_EQ(s.LastMeasureFont, 1);  // the label height is measured in this font later
    o.UseActiveTabFont = false;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(o.TabHeight, 20);

    // Not visible, or no tabs wanted: nothing is measured.
    m.fonts.clear();
    o.Visible = false;
    LayoutTabs(o, pages, s, m);
    o.Visible = true;
    o.TabAutoHeight = false;
    o.TabHeight = 0;
    LayoutTabs(o, pages, s, m);
    EXPECT_TRUE(m.fonts.empty());
}

TEST(TabLayout, PageBoundsPerOrientation) {
    TabLayoutOptions o;
    o.Width = 300;
    o.Height = 200;
    o.TabHeight = 20;
    TabLayoutState s;
    s.RowsInUse = 2;
    struct Case { TUiTabOrientation o; PageBounds b; };
    for (Case c : {Case{toTop, {1, 43, 297, 155}}, Case{toBottom, {1, 1, 297, 155}},
                   Case{toRight, {1, 1, 256, 197}}, Case{toLeft, {43, 1, 255, 197}}}) {
        o.Orientation = c.o;
        EXPECT_EQ(PositionPages(o, s), c.b) << c.o;
    }
    o.TabHeight = 0;
    EXPECT_EQ(PositionPages(o, s), (PageBounds{0, 0, 300, 200}));
}

TEST(TabLayout, TextAndInvalidateRectangles) {
    const TRect r{10, 2, 70, 22};
    EXPECT_EQ(GetTabTextRect(toTop, 20, r), (TRect{15, 5, 64, 22}));
    EXPECT_EQ(GetTabTextRect(toBottom, 20, r), (TRect{15, 2, 64, 25}));
    EXPECT_EQ(GetTabTextRect(toRight, 20, r), (TRect{10, 7, 67, 16}));
    EXPECT_EQ(GetTabTextRect(toLeft, 20, r), (TRect{7, 7, 70, 16}));
    EXPECT_EQ(GetTabTextRect(toTop, 0, r), TRect{});
    EXPECT_EQ(TabInvalidateRect(toTop, r), (TRect{10, 2, 70, 27}));
    EXPECT_EQ(TabInvalidateRect(toRight, r), (TRect{5, 2, 70, 22}));
    EXPECT_EQ(TabInvalidateRect(toBottom, r), (TRect{10, -3, 70, 22}));
    EXPECT_EQ(TabInvalidateRect(toLeft, r), (TRect{10, 2, 75, 22}));
}

TEST(TabPlacement, RowsPaintBackToFront) {
    EXPECT_EQ(RowPaintOrder(3, 0), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(RowPaintOrder(3, 1), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(RowPaintOrder(3, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RowPaintOrder(1, 0), (std::vector<int>{0}));
}

TEST(TabPlacement, RectanglesOnEachEdge) {
    // Two rows of two tabs, widths 30 and 40, active page 0 (row 0 painted last).
    std::vector<TabLayoutPage> pages(4);
    for (int i = 0; i < 4; ++i) {
        pages[i].TabRow = i / 2;
        pages[i].TabWidth = i % 2 ? 40 : 30;
    }
    TabLayoutOptions o;
    o.Width = 200;
    o.Height = 150;
    o.TabHeight = 20;
    TabLayoutState s;
    s.RowsInUse = 2;
    s.ActiveRow = 0;
    struct Case { TUiTabOrientation o; TRect first, second, front; };
    const Case cases[] = {
        {toTop, {2, 2, 32, 22}, {32, 2, 72, 22}, {2, 22, 32, 42}},
        {toBottom, {2, 127, 32, 147}, {32, 127, 72, 147}, {2, 107, 32, 127}},
        {toLeft, {2, 118, 22, 148}, {2, 78, 22, 118}, {22, 118, 42, 148}},
        {toRight, {178, 2, 198, 32}, {178, 32, 198, 72}, {158, 2, 178, 32}},
    };
    for (const Case& c : cases) {
        o.Orientation = c.o;
        auto placed = PlaceTabs(o, pages, s);
        ASSERT_EQ(placed.size(), 4u);
        EXPECT_EQ(placed[0].Page, 2);  // the row behind comes first
        EXPECT_EQ(placed[0].Rect, c.first) << c.o;
        EXPECT_EQ(placed[1].Rect, c.second) << c.o;
        EXPECT_EQ(placed[2].Page, 0);
        EXPECT_EQ(placed[2].Rect, c.front) << c.o;
        EXPECT_TRUE(placed[2].FirstInRow);
        EXPECT_FALSE(placed[3].FirstInRow);
    }
}

}  // namespace
}  // namespace nv::misc
