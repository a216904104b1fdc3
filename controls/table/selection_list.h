#pragma once
// The grid's multi-cell selection: per column, the sorted ranges of selected
// rows (tables have few columns and very many rows), plus one pending
// rectangle between an anchor cell and an extent cell that follows the mouse
// or the keys until it is committed.
#include <functional>
#include <memory>
#include <vector>

namespace nv {

// Called for each selected range of one column; false stops the walk.
using TCellRangeAction = std::function<bool(int rowFrom, int colFrom, int rowTo, int colTo, void* extraData)>;

class TUiSelectionList {
public:
    struct Range {
        int rowFrom, rowTo;
        bool operator==(const Range&) const = default;
    };

    TUiSelectionList(int rowCount, int colCount);

    // Negative counts are ignored. Ranges beyond a lowered row count stay.
    void SetRowCount(int n);
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    int ColCount() const { return static_cast<int>(cols_.size()); }
    void Clear();
    // A rectangle with any corner outside the table changes nothing.
    void SelectRange(int rowFrom, int colFrom, int rowTo, int colTo);
    void DeselectRange(int rowFrom, int colFrom, int rowTo, int colTo);
    // Starts a gesture at a cell: afresh (keep false) or added to what is
    // selected, committing a pending rectangle first.
    void SetAnchor(int row, int col, bool keep);
    void SetExtent(int row, int col, bool select);
    bool HasSelection() const;
    bool IsSelected(int row, int col) const;
    void SelectAll();
    // Commits the pending rectangle, then walks the ranges column by column.
    void Iterate(const TCellRangeAction& action, void* extraData);

    // The committed ranges of one column (empty when it holds none).
    std::vector<Range> Ranges(int col) const;
    int ColumnsWithRanges() const { return listed_; }
    bool HasPending() const { return pending_; }

private:
    void AddRows(int col, int from, int to);
    void RemoveRows(int col, int from, int to);
    void Commit();
    bool Valid(int row, int col) const { return row >= 0 && row < rowCount_ && col >= 0 && col < ColCount(); }

    int rowCount_ = 0;
    std::vector<std::unique_ptr<std::vector<Range>>> cols_;  // null: nothing selected in the column
    int listed_ = 0;
    int anchorRow_ = 0, anchorCol_ = 0, extentRow_ = 0, extentCol_ = 0;
    bool pending_ = false;
    bool action_ = true;
};

}  // namespace nv
