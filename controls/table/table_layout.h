#pragma once
// Where the grid's rows and columns fall on screen, without the window: the
// locked rows and columns first, then the scrollable ones from TopRow and
// LeftCol while they fit; how far the table may scroll; which cell lies under
// a point; and how the scroll bars map to rows and columns. The grid keeps
// one layout and rebuilds it whenever a size, a row or a column changes.
#include <vector>

#include "controls/table/table_columns.h"
#include "controls/table/table_rows.h"

namespace nv {

class TUiTableLayout {
public:
    // A row or column at least partly on screen and the pixel it starts at;
    // the last entry of a list only closes it (its start is the end of the
    // row or column before).
    struct Entry {
        int number;
        int start;
    };
    using List = std::vector<Entry>;

    // Rows above this many scroll with a scaled thumb.
    static constexpr int kScaledRows = 16384;

    TUiTableLayout(const TUiTableRows& rows, const TUiTableColumns& columns) : rows_(rows), columns_(columns) {}

    int LockedRows() const { return lockedRows_; }
    int LockedCols() const { return lockedCols_; }
    // Kept as given; Clamp brings them inside the table.
    void SetLocked(int rows, int cols) { lockedRows_ = rows; lockedCols_ = cols; }
    // Locked rows or columns at or beyond the table's end become the most
    // the table allows (one scrollable row or column stays).
    void Clamp();
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }
    void SetClientSize(int width, int height) { width_ = width; height_ = height; }

    bool RowHidden(int row) const;
    bool ColumnHidden(int col) const;
    int RowHeight(int row) const;
    int ColumnWidth(int col) const;
    // The nearest usable (scrollable, not hidden) row: direction 0 the row
    // itself or the next or previous usable one, +1 the next, -1 the previous.
    int AdjustRow(int row, int direction) const;
    int AdjustColumn(int col, int direction) const;

    void BuildRows(int firstScrollable, List& out) const;
    void BuildColumns(int firstScrollable, List& out) const;

    // The visible lists from TopRow and LeftCol.
    void Rebuild();
    const List& VisibleRows() const { return rows_list_; }
    const List& VisibleCols() const { return cols_list_; }
    // List position of a row or column, -1 when it is not listed.
    int RowPosition(int row) const { return Position(rows_list_, row); }
    int ColumnPosition(int col) const { return Position(cols_list_, col); }

    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    int MaxTopRow() const { return maxTopRow_; }
    int MaxLeftCol() const { return maxLeftCol_; }
    // The furthest the table may scroll: its last row (column) whole with the
    // earlier ones filling the space before it.
    void UpdateMaxTopRow();
    void UpdateMaxLeftCol();
    // Clamped to the maxima and moved to usable rows and columns; then the
    // visible lists are rebuilt.
    void SetTopLeft(int row, int col);
    // What the grid's setter does before the event that may change it.
    void Normalize(int& row, int& col) const;

    // 0 a cell, 1 a locked cell, 2 the unused area, 3 outside the client.
    int CellAtPoint(int x, int y, int& row, int& col) const;

    // The top row that shows `row` whole with the least scrolling (TopRow
    // when nothing need move).
    int TopRowShowing(int row) const;
    int LeftColShowing(int col) const;
    // Page steps: the new top row (left column).
    int PageDownRow() const;
    int PageUpRow() const;
    int PageRightCol() const;
    int PageLeftCol() const;

    // The vertical bar: one scale for range, position and thumb, so that a
    // thumb position shows where it was dragged and its end the last page.
    int VerticalScale() const;
    void VerticalRange(int& lo, int& hi) const;
    int VerticalPosition() const;
    int TopRowFromThumb(int position) const;
    void HorizontalRange(int& lo, int& hi) const;
    int HorizontalPosition() const;
    int LeftColFromThumb(int position) const;

private:
    static int Position(const List& list, int number);
    int PageBack(bool rows) const;

    const TUiTableRows& rows_;
    const TUiTableColumns& columns_;
    int lockedRows_ = 1, lockedCols_ = 1;
    int width_ = 0, height_ = 0;
    int topRow_ = 1, leftCol_ = 1;
    int maxTopRow_ = 0, maxLeftCol_ = 0;
    List rows_list_, cols_list_;
};

}  // namespace nv
