#include "controls/table/selection_list.h"

#include <algorithm>
#include <utility>

namespace nv {

namespace {
constexpr size_t kRangeStep = 16;
}

TUiSelectionList::TUiSelectionList(int rowCount, int colCount) {
    SetRowCount(rowCount);
    SetColCount(colCount);
}

void TUiSelectionList::SetRowCount(int n) {
    if (n >= 0) rowCount_ = n;
}

void TUiSelectionList::SetColCount(int n) {
    if (n < 0) return;
    for (size_t c = static_cast<size_t>(n); c < cols_.size(); ++c) listed_ -= cols_[c] != nullptr;
    cols_.resize(static_cast<size_t>(n));
}

void TUiSelectionList::Clear() {
    for (auto& c : cols_) c.reset();
    listed_ = 0;
    pending_ = false;
}

void TUiSelectionList::AddRows(int col, int from, int to) {
    auto& list = cols_[static_cast<size_t>(col)];
    if (!list) {
        list = std::make_unique<std::vector<Range>>();
        list->reserve(kRangeStep);
        ++listed_;
    }
    auto& r = *list;
    if (r.size() == r.capacity()) r.reserve(r.capacity() + kRangeStep);
    // Ranges that overlap or touch the new one are absorbed into it.
    auto first = std::lower_bound(r.begin(), r.end(), from, [](const Range& x, int v) { return x.rowTo + 1 < v; });
    auto last = first;
    Range merged{from, to};
    while (last != r.end() && last->rowFrom <= to + 1) {
        merged.rowFrom = std::min(merged.rowFrom, last->rowFrom);
        merged.rowTo = std::max(merged.rowTo, last->rowTo);
        ++last;
    }
    first = r.erase(first, last);
    r.insert(first, merged);
}

void TUiSelectionList::RemoveRows(int col, int from, int to) {
    auto& list = cols_[static_cast<size_t>(col)];
    if (!list) return;
    std::vector<Range> kept;
    kept.reserve(list->capacity() + kRangeStep);
    for (const Range& x : *list) {
        if (x.rowTo < from || x.rowFrom > to) {
            kept.push_back(x);
            continue;
        }
        if (x.rowFrom < from) kept.push_back({x.rowFrom, from - 1});
        if (x.rowTo > to) kept.push_back({to + 1, x.rowTo});
    }
    if (kept.empty()) {
        list.reset();
        --listed_;
        return;
    }
    *list = std::move(kept);
}

void TUiSelectionList::SelectRange(int rowFrom, int colFrom, int rowTo, int colTo) {
    if (rowFrom > rowTo) std::swap(rowFrom, rowTo);
    if (colFrom > colTo) std::swap(colFrom, colTo);
    if (!Valid(rowFrom, colFrom) || !Valid(rowTo, colTo)) return;
    for (int c = colFrom; c <= colTo; ++c) AddRows(c, rowFrom, rowTo);
}

void TUiSelectionList::DeselectRange(int rowFrom, int colFrom, int rowTo, int colTo) {
    if (rowFrom > rowTo) std::swap(rowFrom, rowTo);
    if (colFrom > colTo) std::swap(colFrom, colTo);
    if (!Valid(rowFrom, colFrom) || !Valid(rowTo, colTo)) return;
    for (int c = colFrom; c <= colTo; ++c) RemoveRows(c, rowFrom, rowTo);
}

void TUiSelectionList::Commit() {
    if (!pending_) return;
    pending_ = false;
    if (action_) SelectRange(anchorRow_, anchorCol_, extentRow_, extentCol_);
    else DeselectRange(anchorRow_, anchorCol_, extentRow_, extentCol_);
}

void TUiSelectionList::SetAnchor(int row, int col, bool keep) {
    if (!Valid(row, col)) return;
    if (!keep) Clear();
    else Commit();
    anchorRow_ = extentRow_ = row;
    anchorCol_ = extentCol_ = col;
    pending_ = false;
}

void TUiSelectionList::SetExtent(int row, int col, bool select) {
    if (!Valid(row, col)) return;
    action_ = select;
    extentRow_ = row;
    extentCol_ = col;
    pending_ = row != anchorRow_ || col != anchorCol_;
}

bool TUiSelectionList::HasSelection() const { return pending_ || listed_ > 0; }

bool TUiSelectionList::IsSelected(int row, int col) const {
    if (!Valid(row, col)) return false;
    if (pending_ && row >= std::min(anchorRow_, extentRow_) && row <= std::max(anchorRow_, extentRow_) &&
        col >= std::min(anchorCol_, extentCol_) && col <= std::max(anchorCol_, extentCol_))
        return action_;
    const auto& list = cols_[static_cast<size_t>(col)];
    if (!list) return false;
    const auto it = std::lower_bound(list->begin(), list->end(), row, [](const Range& x, int v) { return x.rowTo < v; });
    return it != list->end() && it->rowFrom <= row;
}

void TUiSelectionList::SelectAll() {
    for (auto& c : cols_) {
        if (!c) c = std::make_unique<std::vector<Range>>();
        c->assign(1, Range{0, rowCount_ - 1});
    }
    listed_ = ColCount();
}

void TUiSelectionList::Iterate(const TCellRangeAction& action, void* extraData) {
    Commit();
    for (int c = 0; c < ColCount(); ++c) {
        if (!cols_[static_cast<size_t>(c)]) continue;
        // A copy, so that an action may change the selection.
        const std::vector<Range> ranges = *cols_[static_cast<size_t>(c)];
        for (const Range& r : ranges)
            if (!action(r.rowFrom, c, r.rowTo, c, extraData)) return;
    }
}

std::vector<TUiSelectionList::Range> TUiSelectionList::Ranges(int col) const {
    if (col < 0 || col >= ColCount() || !cols_[static_cast<size_t>(col)]) return {};
    return *cols_[static_cast<size_t>(col)];
}

}  // namespace nv
