#include "controls/table/table_layout.h"

#include <algorithm>

namespace nv {

void TUiTableLayout::Clamp() {
    lockedRows_ = std::clamp(lockedRows_, 0, std::max(0, rows_.Limit() - 1));
    lockedCols_ = std::clamp(lockedCols_, 0, std::max(0, columns_.Count() - 1));
}

bool TUiTableLayout::RowHidden(int row) const { return row < 0 || row >= rows_.Limit() || rows_.IsHidden(row); }

bool TUiTableLayout::ColumnHidden(int col) const {
    const TUiTableColumn* c = columns_.Column(col);
    return !c || c->Hidden();
}

int TUiTableLayout::RowHeight(int row) const { return rows_.GetRow(row).Height; }

int TUiTableLayout::ColumnWidth(int col) const { return columns_.Column(col)->Width(); }

namespace {

template <class Hidden>
int Adjust(int n, int direction, int locked, int limit, Hidden hidden) {
    if (n < locked || n >= limit) n = locked;
    if (direction > 0) {
        for (int k = n + 1; k < limit; ++k)
            if (!hidden(k)) return k;
        return n;
    }
    if (direction < 0) {
        for (int k = n - 1; k >= locked; --k)
            if (!hidden(k)) return k;
        return n;
    }
    if (!hidden(n)) return n;
    for (int k = n + 1; k < limit; ++k)
        if (!hidden(k)) return k;
    for (int k = n - 1; k >= locked; --k)
        if (!hidden(k)) return k;
    return n;
}

template <class Hidden, class Size>
void Build(int locked, int first, int limit, int client, Hidden hidden, Size size, TUiTableLayout::List& out) {
    out.clear();
    int sum = 0;
    for (int k = 0; k < locked && k < limit && sum < client; ++k)
        if (!hidden(k)) {
            out.push_back({k, sum});
            sum += size(k);
        }
    for (int k = std::max(first, locked); k < limit && sum < client; ++k)
        if (!hidden(k)) {
            out.push_back({k, sum});
            sum += size(k);
        }
    out.push_back({-1, sum});
}

}  // namespace

int TUiTableLayout::AdjustRow(int row, int direction) const {
    return Adjust(row, direction, lockedRows_, rows_.Limit(), [&](int r) { return RowHidden(r); });
}

int TUiTableLayout::AdjustColumn(int col, int direction) const {
    return Adjust(col, direction, lockedCols_, columns_.Count(), [&](int c) { return ColumnHidden(c); });
}

void TUiTableLayout::BuildRows(int first, List& out) const {
    Build(lockedRows_, first, rows_.Limit(), height_, [&](int r) { return RowHidden(r); },
          [&](int r) { return RowHeight(r); }, out);
}

void TUiTableLayout::BuildColumns(int first, List& out) const {
    Build(lockedCols_, first, columns_.Count(), width_, [&](int c) { return ColumnHidden(c); },
          [&](int c) { return ColumnWidth(c); }, out);
}

void TUiTableLayout::Rebuild() {
    BuildRows(topRow_, rows_list_);
    BuildColumns(leftCol_, cols_list_);
}

int TUiTableLayout::Position(const List& list, int number) {
    if (list.size() < 2) return -1;
    // Listed numbers ascend (locked ones first, then the scrollable ones).
    const auto end = list.end() - 1;
    const auto it = std::lower_bound(list.begin(), end, number, [](const Entry& e, int n) { return e.number < n; });
    return it != end && it->number == number ? static_cast<int>(it - list.begin()) : -1;
}

namespace {

// From the last usable row (column) back while the earlier ones still fit.
template <class Adjust, class BuildFrom>
int FurthestFirst(int last, int client, bool partlyShownIsEnough, Adjust adjust, BuildFrom build) {
    TUiTableLayout::List scratch;
    int n = adjust(last, 0);
    build(n, scratch);
    const int end = scratch.back().start;
    if (partlyShownIsEnough ? end >= client : client < end) return n;
    int prev;
    do {
        prev = n;
        n = adjust(n, -1);
        if (n == prev) break;
        build(n, scratch);
    } while (scratch.back().start < client);
    return prev;
}

}  // namespace

void TUiTableLayout::UpdateMaxLeftCol() {
    if (lockedCols_ >= columns_.Count()) return;
    maxLeftCol_ = FurthestFirst(
        columns_.Count() - 1, width_, false, [&](int c, int d) { return AdjustColumn(c, d); },
        [&](int c, List& l) { BuildColumns(c, l); });
    if (leftCol_ > maxLeftCol_) SetTopLeft(topRow_, maxLeftCol_);
}

void TUiTableLayout::UpdateMaxTopRow() {
    if (lockedRows_ >= rows_.Limit()) return;
    maxTopRow_ = FurthestFirst(
        rows_.Limit() - 1, height_, true, [&](int r, int d) { return AdjustRow(r, d); },
        [&](int r, List& l) { BuildRows(r, l); });
    if (topRow_ > maxTopRow_) SetTopLeft(maxTopRow_, leftCol_);
}

void TUiTableLayout::Normalize(int& row, int& col) const {
    col = AdjustColumn(std::min(col, maxLeftCol_), 0);
    row = AdjustRow(std::min(row, maxTopRow_), 0);
}

void TUiTableLayout::SetTopLeft(int row, int col) {
    Normalize(row, col);
    topRow_ = row;
    leftCol_ = col;
    Rebuild();
}

int TUiTableLayout::CellAtPoint(int x, int y, int& row, int& col) const {
    row = col = -1;
    auto find = [](const List& list, int v, int client) {
        const int limit = std::min(client, list.empty() ? 0 : list.back().start);
        if (v < 0 || v >= limit) return -1;
        auto it = std::upper_bound(list.begin(), list.end() - 1, v, [](int p, const Entry& e) { return p < e.start; });
        return (it - 1)->number;
    };
    const bool outside = x < 0 || y < 0 || x >= width_ || y >= height_;
    row = find(rows_list_, y, height_);
    col = find(cols_list_, x, width_);
    const int region = outside ? 3 : (row == -1 || col == -1) ? 2 : (row < lockedRows_ || col < lockedCols_) ? 1 : 0;
    if (region >= 2) {
        if (y < 0) row = -2;
        if (x < 0) col = -2;
    }
    return region;
}

namespace {

// The first scrollable entry that must lead so that the entry at list
// position p ends inside `client`.
template <class Size>
int ShowWhole(const TUiTableLayout::List& list, int first, int p, int client, int current, Size size) {
    if (list[static_cast<size_t>(p) + 1].start <= client) return current;
    int i = first;
    int a = list[static_cast<size_t>(p) + 1].start - size(list[static_cast<size_t>(i)].number);
    ++i;
    while (i < p && a > client) {
        a -= size(list[static_cast<size_t>(i)].number);
        ++i;
    }
    return i < static_cast<int>(list.size()) - 1 ? list[static_cast<size_t>(i)].number : current;
}

}  // namespace

int TUiTableLayout::TopRowShowing(int row) const {
    const int p = RowPosition(row);
    if (p == -1) return row;
    const int first = RowPosition(topRow_);
    if (first == -1 || row < lockedRows_) return topRow_;
    return ShowWhole(rows_list_, first, p, height_, topRow_, [&](int r) { return RowHeight(r); });
}

int TUiTableLayout::LeftColShowing(int col) const {
    const int p = ColumnPosition(col);
    if (p == -1) return col;
    const int first = ColumnPosition(leftCol_);
    if (first == -1 || col < lockedCols_) return leftCol_;
    return ShowWhole(cols_list_, first, p, width_, leftCol_, [&](int c) { return ColumnWidth(c); });
}

int TUiTableLayout::PageDownRow() const {
    const int last = rows_list_.size() >= 2 ? rows_list_[rows_list_.size() - 2].number : topRow_;
    return last == topRow_ || last < lockedRows_ ? AdjustRow(topRow_, +1) : last;
}

int TUiTableLayout::PageRightCol() const {
    const int last = cols_list_.size() >= 2 ? cols_list_[cols_list_.size() - 2].number : leftCol_;
    return last == leftCol_ || last < lockedCols_ ? AdjustColumn(leftCol_, +1) : last;
}

int TUiTableLayout::PageBack(bool rows) const {
    const int current = rows ? topRow_ : leftCol_;
    int s = rows ? AdjustRow(current, -1) : AdjustColumn(current, -1);
    if (s == current) return current;
    const int client = rows ? height_ : width_;
    List scratch;
    for (;;) {
        if (rows) BuildRows(s, scratch);
        else BuildColumns(s, scratch);
        const int lastListed = scratch.size() >= 2 ? scratch[scratch.size() - 2].number : s;
        if (scratch.back().start >= client && current >= lastListed) break;
        const int p = rows ? AdjustRow(s, -1) : AdjustColumn(s, -1);
        if (p == s) break;
        s = p;
    }
    return s;
}

int TUiTableLayout::PageUpRow() const { return PageBack(true); }
int TUiTableLayout::PageLeftCol() const { return PageBack(false); }

int TUiTableLayout::VerticalScale() const {
    if (maxTopRow_ < kScaledRows) return 1;
    if (maxTopRow_ == kScaledRows) return maxTopRow_ / 64 + 1;
    return maxTopRow_ / 1024 + 1;
}

void TUiTableLayout::VerticalRange(int& lo, int& hi) const {
    lo = lockedRows_;
    const int k = VerticalScale();
    if (k == 1) {
        bool any = false;
        for (int r = lockedRows_; r < maxTopRow_ && !any; ++r) any = !RowHidden(r);
        hi = any ? maxTopRow_ : lockedRows_;
        return;
    }
    hi = std::max(lo, maxTopRow_ / k);
}

int TUiTableLayout::VerticalPosition() const {
    const int k = VerticalScale();
    return k == 1 ? topRow_ : std::max(lockedRows_, topRow_ / k);
}

int TUiTableLayout::TopRowFromThumb(int position) const {
    const int k = VerticalScale();
    if (k == 1) return position;
    int lo, hi;
    VerticalRange(lo, hi);
    if (position <= lo) return lockedRows_;
    if (position >= hi) return maxTopRow_;  // the thumb's end shows the last page
    return std::min(maxTopRow_, position * k);
}

void TUiTableLayout::HorizontalRange(int& lo, int& hi) const {
    int n = 0;
    for (int c = lockedCols_; c <= maxLeftCol_; ++c) n += !ColumnHidden(c);
    lo = 0;
    hi = n - 1;
}

int TUiTableLayout::HorizontalPosition() const {
    int n = 0;
    for (int c = lockedCols_; c < leftCol_; ++c) n += !ColumnHidden(c);
    return n;
}

int TUiTableLayout::LeftColFromThumb(int position) const {
    // The first usable column, then one step per thumb position.
    int c = AdjustColumn(lockedCols_, 0);
    for (int k = 0; k < position; ++k) c = AdjustColumn(c, +1);
    return c;
}

}  // namespace nv
