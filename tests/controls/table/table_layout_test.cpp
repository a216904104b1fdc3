#include <gtest/gtest.h>

#include <vector>

#include "controls/table/table_layout.h"

namespace nv {
namespace {

// A grid's rows and columns without its window: 30-pixel rows, 150-pixel
// columns, one locked row and column.
struct Sheet {
    TUiTableRows rows;
    TUiTableColumns cols{nullptr, ColumnClassOf<TUiTableColumn>(), 5};
    TUiTableLayout layout{rows, cols};
    Sheet(int rowLimit, int width, int height) {
        rows.SetLimit(rowLimit);
        layout.SetClientSize(width, height);
        layout.UpdateMaxTopRow();
        layout.UpdateMaxLeftCol();
        layout.SetTopLeft(1, 1);
    }
    std::vector<int> Numbers(const TUiTableLayout::List& l) const {
        std::vector<int> out;
        for (const auto& e : l) out.push_back(e.number);
        return out;
    }
};

TEST(TableLayout, AdjustSkipsHiddenAndLockedRows) {
    Sheet s(10, 300, 200);
    for (int r : {3, 4, 9}) s.rows.SetRow(r, {0, true});
    struct Case {
        int row, direction, expected;
    };
    const Case cases[] = {
        {2, 0, 2}, {3, 0, 5}, {9, 0, 8}, {0, 0, 1}, {10, 0, 1},  // locked or beyond: the first scrollable row
        {2, +1, 5}, {8, +1, 8}, {5, -1, 2}, {1, -1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(s.layout.AdjustRow(c.row, c.direction), c.expected) << c.row << "," << c.direction;
    // Everything after row 0 hidden: nothing usable, the row stays.
    for (int r = 1; r < 10; ++r) s.rows.SetRow(r, {0, true});
    EXPECT_EQ(s.layout.AdjustRow(4, 0), 4);
}

TEST(TableLayout, VisibleListsAndScrollLimits) {
    Sheet s(20, 300, 200);
    EXPECT_EQ(s.Numbers(s.layout.VisibleRows()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1}));
    EXPECT_EQ(s.layout.VisibleRows().back().start, 210);  // the last row reaches past the bottom
    EXPECT_EQ(s.Numbers(s.layout.VisibleCols()), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(s.layout.MaxTopRow(), 15);  // rows 15..19 end at 180, inside 200
    EXPECT_EQ(s.layout.MaxLeftCol(), 4);

    s.layout.SetTopLeft(18, 9);
    EXPECT_EQ(s.layout.TopRow(), 15);
    EXPECT_EQ(s.layout.LeftCol(), 4);
    EXPECT_EQ(s.layout.RowPosition(17), 3);
    EXPECT_EQ(s.layout.RowPosition(5), -1);
    s.rows.SetRow(12, {0, true});
    s.layout.SetTopLeft(12, 1);
    EXPECT_EQ(s.layout.TopRow(), 13);  // a hidden row: the next one

    // Columns that all fit cannot scroll.
    Sheet wide(20, 1000, 200);
    EXPECT_EQ(wide.layout.MaxLeftCol(), 1);
    int lo, hi;
    wide.layout.HorizontalRange(lo, hi);
    EXPECT_EQ(hi, 0);
    s.layout.HorizontalRange(lo, hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 3));
    s.layout.SetTopLeft(1, s.layout.LeftColFromThumb(2));
    EXPECT_EQ(s.layout.LeftCol(), 3);
    EXPECT_EQ(s.layout.HorizontalPosition(), 2);
}

TEST(TableLayout, LockedRowsAndColumnsAreClampedToTheTable) {
    Sheet s(10, 300, 200);
    s.layout.SetLocked(10, 7);
    s.layout.Clamp();
    EXPECT_EQ(s.layout.LockedRows(), 9);
    EXPECT_EQ(s.layout.LockedCols(), 4);
    // With them clamped, every row number the layout hands out is a row.
    s.layout.UpdateMaxTopRow();
    s.layout.SetTopLeft(1, 1);
    EXPECT_LT(s.layout.TopRow(), s.rows.Limit());
    EXPECT_NO_THROW(s.layout.Rebuild());
}

TEST(TableLayout, HitTest) {
    Sheet s(20, 300, 200);
    for (int c = 0; c < 5; ++c) s.cols.Column(c)->SetWidth(60);  // 300 wide: room beyond the last column
    s.layout.SetClientSize(400, 200);
    s.layout.UpdateMaxLeftCol();
    s.layout.SetTopLeft(1, 1);
    int row, col;
    struct Case {
        int x, y, region, row, col;
    };
    const Case cases[] = {
        {70, 40, 0, 1, 1}, {10, 40, 1, 1, 0}, {70, 10, 1, 0, 1}, {350, 40, 2, 1, -1},
        {-1, 40, 3, 1, -2}, {70, 200, 3, -1, 1}, {70, -5, 3, -2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.layout.CellAtPoint(c.x, c.y, row, col), c.region) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
}

TEST(TableLayout, PagesAndShowingARow) {
    Sheet s(20, 300, 200);
    EXPECT_EQ(s.layout.PageDownRow(), 6);  // the last listed row, partly shown
    s.layout.SetTopLeft(6, 1);
    EXPECT_EQ(s.layout.PageUpRow(), 1);     // the old top row ends the new page
    EXPECT_EQ(s.layout.TopRowShowing(11), 7);  // row 11 ends at 210: one row up
    EXPECT_EQ(s.layout.TopRowShowing(8), 6);   // already whole
    EXPECT_EQ(s.layout.TopRowShowing(2), 2);   // not on screen: scroll to it
}

TEST(TableLayout, ScaledThumbRoundTripsAndReachesTheEnd) {
    Sheet s(20000, 300, 200);
    EXPECT_EQ(s.layout.MaxTopRow(), 19995);
    int lo, hi;
    s.layout.VerticalRange(lo, hi);
    const int k = 19995 / 1024 + 1;
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 19995 / k);
    for (int p = lo; p <= hi; ++p) {
        s.layout.SetTopLeft(s.layout.TopRowFromThumb(p), 1);
        ASSERT_EQ(s.layout.VerticalPosition(), p) << p;
    }
    EXPECT_EQ(s.layout.TopRow(), 19995);  // the end of the bar shows the last page
    s.layout.SetTopLeft(s.layout.TopRowFromThumb(lo), 1);
    EXPECT_EQ(s.layout.TopRow(), 1);

    // Below the scaled size the thumb is the row itself.
    Sheet small(100, 300, 200);
    small.layout.VerticalRange(lo, hi);
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(1, 95));
    EXPECT_EQ(small.layout.TopRowFromThumb(40), 40);
}

}  // namespace
}  // namespace nv
