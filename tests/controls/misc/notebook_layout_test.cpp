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
    for (const auto& p : pages) rows.push_back(p.tabRow);
    return rows;
}

TEST(TabLayout, OldStyleAddsTwelvePerTabThenFillsEachRow) {
    Measurer m;
    m.widths = {{"First", 150}, {"B", 40}, {"C", 60}, {"D", 30}, {"E", 20}};
    auto pages = Pages({"First", "B", "C", "D", "E"});
    TabLayoutOptions o;
    o.oldStyle = true;
    TabLayoutState s;
    // One row: the common width first comes to 162 + 4 x 12 = 210 ...
    o.width = 1100;  // 5 x 210 = 1050 fits in 1096
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.rowsInUse, 1);
    int sum = 0;
    for (const auto& p : pages) sum += p.tabWidth;
    EXPECT_EQ(sum, 1096);  // ... and is stretched to fill the row exactly
    EXPECT_EQ(pages[0].tabWidth, 1096 / 5 + 1);
    EXPECT_EQ(pages[4].tabWidth, 1096 / 5);

    // On 600 pixels (596 available) rows of 2, 2 and 1 tabs of 210.
    o.width = 600;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.rowsInUse, 3);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(pages[0].tabWidth, 298);
    EXPECT_EQ(pages[4].tabWidth, 596);

    // A row shrinks as well: 3 fixed rows of 5 tabs on 300 pixels.
    o.width = 300;
    o.tabRowCount = 2;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 1, 0}));
    EXPECT_EQ(pages[0].tabWidth + pages[1].tabWidth + pages[4].tabWidth, 296);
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
        o.tabRowCount = c.rows;
        TabLayoutState s;
        LayoutTabs(o, pages, s, m);
        EXPECT_EQ(Rows(pages), c.expected) << c.pages << "/" << c.rows;
        EXPECT_EQ(s.rowsInUse, c.rows);
        EXPECT_EQ(s.lastRow, c.rows - 1);
    }
}

TEST(TabLayout, AutomaticRows) {
    Measurer m;
    m.widths = {{"Huge", 400}};
    auto pages = Pages({"aaaaaaaaaaaa", "bbbbbbbbbbbb", "Huge", "cccc", "hidden", "dddd"});
    pages[4].pageVisible = false;
    pages[4].tabRow = 7;
    TabLayoutOptions o;  // 220 wide: 216 available
    o.pageIndex = 3;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    // 96 + 96 fit, the wide tab has a row of its own, then 40 + 40.
    EXPECT_EQ(pages[0].tabWidth, 96);
    EXPECT_EQ(pages[2].tabWidth, 412);
    EXPECT_EQ(pages[4].tabWidth, 0);
    EXPECT_EQ(s.rowsInUse, 3);
    EXPECT_EQ(Rows(pages), (std::vector<int>{0, 0, 1, 2, 7, 2}));  // the hidden page keeps its row
    EXPECT_EQ(s.activeRow, 2);

    // Short captions still get 20 pixels; design mode gives hidden pages tabs.
    auto tiny = Pages({"", "x"});
    tiny[1].pageVisible = false;
    o.designMode = true;
    LayoutTabs(o, tiny, s, m);
    EXPECT_EQ(tiny[0].tabWidth, 20);
    EXPECT_EQ(tiny[1].tabWidth, 20);
}

TEST(TabLayout, OldStyleDropsRowsWithoutTabs) {
    Measurer m;
    auto pages = Pages({"a", "b", "c", "d"});
    pages[2].pageVisible = false;
    pages[3].pageVisible = false;
    TabLayoutOptions o;
    o.oldStyle = true;
    o.tabRowCount = 2;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(s.rowsInUse, 1);
    EXPECT_EQ(s.lastRow, 0);
}

TEST(TabLayout, AutomaticHeightAndPreconditions) {
    Measurer m;
    m.heights = {{kActiveTabFont, 20}, {kNotebookFont, 13}, {1, 16}};
    auto pages = Pages({"a", "b"});
    TabLayoutOptions o;
    TabLayoutState s;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(o.tabHeight, 24);
    EXPECT_EQ(s.lastMeasureFont, 1);  // the label height is measured in this font later
    o.useActiveTabFont = false;
    LayoutTabs(o, pages, s, m);
    EXPECT_EQ(o.tabHeight, 20);

    // Not visible, or no tabs wanted: nothing is measured.
    m.fonts.clear();
    o.visible = false;
    LayoutTabs(o, pages, s, m);
    o.visible = true;
    o.tabAutoHeight = false;
    o.tabHeight = 0;
    LayoutTabs(o, pages, s, m);
    EXPECT_TRUE(m.fonts.empty());
}

TEST(TabLayout, PageBoundsPerOrientation) {
    TabLayoutOptions o;
    o.width = 300;
    o.height = 200;
    o.tabHeight = 20;
    TabLayoutState s;
    s.rowsInUse = 2;
    struct Case { TUiTabOrientation o; PageBounds b; };
    for (Case c : {Case{toTop, {1, 43, 297, 155}}, Case{toBottom, {1, 1, 297, 155}},
                   Case{toRight, {1, 1, 256, 197}}, Case{toLeft, {43, 1, 255, 197}}}) {
        o.orientation = c.o;
        EXPECT_EQ(PositionPages(o, s), c.b) << c.o;
    }
    o.tabHeight = 0;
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
        pages[i].tabRow = i / 2;
        pages[i].tabWidth = i % 2 ? 40 : 30;
    }
    TabLayoutOptions o;
    o.width = 200;
    o.height = 150;
    o.tabHeight = 20;
    TabLayoutState s;
    s.rowsInUse = 2;
    s.activeRow = 0;
    struct Case { TUiTabOrientation o; TRect first, second, front; };
    const Case cases[] = {
        {toTop, {2, 2, 32, 22}, {32, 2, 72, 22}, {2, 22, 32, 42}},
        {toBottom, {2, 127, 32, 147}, {32, 127, 72, 147}, {2, 107, 32, 127}},
        {toLeft, {2, 118, 22, 148}, {2, 78, 22, 118}, {22, 118, 42, 148}},
        {toRight, {178, 2, 198, 32}, {178, 32, 198, 72}, {158, 2, 178, 32}},
    };
    for (const Case& c : cases) {
        o.orientation = c.o;
        auto placed = PlaceTabs(o, pages, s);
        ASSERT_EQ(placed.size(), 4u);
        EXPECT_EQ(placed[0].page, 2);  // the row behind comes first
        EXPECT_EQ(placed[0].rect, c.first) << c.o;
        EXPECT_EQ(placed[1].rect, c.second) << c.o;
        EXPECT_EQ(placed[2].page, 0);
        EXPECT_EQ(placed[2].rect, c.front) << c.o;
        EXPECT_TRUE(placed[2].firstInRow);
        EXPECT_FALSE(placed[3].firstInRow);
    }
}

}  // namespace
}  // namespace nv::misc
