#include "controls/table/table_rows.h"

#include <cstdint>
#include <cstdlib>

#include "controls/table/table_errors.h"

namespace nv {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

TUiTableRows::TUiTableRows() = default;

TUiTableRows::~TUiTableRows() {
    OnRowsChanged = nullptr;
    FreeEntries();
}

void TUiTableRows::FreeEntries() {
    entries_.Iterate([](int, void* item, void*) { delete static_cast<TTableRowEntry*>(item); return true; }, false,
                     nullptr);
    entries_.Clear();
    entryCount_ = 0;
}

void TUiTableRows::Notify(int r1, int r2, TUiTblActions a) {
    if (OnRowsChanged) OnRowsChanged(this, r1, r2, a);
}

void TUiTableRows::Check(int rowNum) const {
    if (rowNum < 0 || rowNum >= limit_) throw EUiTable::RowOutOfRange(rowNum, limit_);
}

TTableRowEntry* TUiTableRows::Entry(int rowNum) const {
    if (rowNum >= TUiSparseArray::kSize) return nullptr;
    return static_cast<TTableRowEntry*>(entries_.Get(rowNum));
}

void TUiTableRows::Clear() {
    FreeEntries();
    Notify(0, 0, tcaAll);
}

TTableRowEntry TUiTableRows::GetRow(int rowNum) const {
    Check(rowNum);
    const TTableRowEntry* e = Entry(rowNum);
    if (!e) return {defaultHeight_, false};
    return {e->Height == -1 ? defaultHeight_ : e->Height, e->Hidden};
}

bool TUiTableRows::IsHidden(int rowNum) const {
    Check(rowNum);
    const TTableRowEntry* e = Entry(rowNum);
    return e && e->Hidden;
}

bool TUiTableRows::HasEntry(int rowNum) const {
    Check(rowNum);
    return Entry(rowNum) != nullptr;
}

void TUiTableRows::SetRow(int rowNum, const TTableRowEntry& entry) {
    Check(rowNum);
    if (rowNum >= TUiSparseArray::kSize) return;
    const int height = entry.Height <= 0 || entry.Height == defaultHeight_ ? -1 : entry.Height;
    if (!entry.Hidden && height == -1) {
        ResetRow(rowNum);
        return;
    }
    if (TTableRowEntry* e = Entry(rowNum)) {
        *e = {height, entry.Hidden};
    } else {
        entries_.Put(rowNum, new TTableRowEntry{height, entry.Hidden});
        ++entryCount_;
    }
    Notify(rowNum, 0, tcaOne);
}

void TUiTableRows::SetRowHeight(int rowNum, int height) {
    Check(rowNum);
    if (rowNum >= TUiSparseArray::kSize) return;
    if (height <= 0 || height == defaultHeight_) height = -1;
    if (TTableRowEntry* e = Entry(rowNum)) {
        if (e->Height == height) return;
        if (height != -1 || e->Hidden) {
            e->Height = height;
        } else {
            entries_.Put(rowNum, nullptr);
            delete e;
            --entryCount_;
        }
    } else {
        if (height == -1) return;
        entries_.Put(rowNum, new TTableRowEntry{height, false});
        ++entryCount_;
    }
    Notify(rowNum, 0, tcaOne);
}

void TUiTableRows::ResetRow(int rowNum) {
    Check(rowNum);
    TTableRowEntry* e = Entry(rowNum);
    if (!e) return;
    entries_.Put(rowNum, nullptr);
    delete e;
    --entryCount_;
    Notify(rowNum, 0, tcaOne);
}

void TUiTableRows::Exchange(int rowNum1, int rowNum2) {
    Check(rowNum1);
    Check(rowNum2);
    if (rowNum1 == rowNum2 || rowNum1 >= TUiSparseArray::kSize || rowNum2 >= TUiSparseArray::kSize) return;
    entries_.Exchange(rowNum1, rowNum2);
    Notify(rowNum1, rowNum2, tcaExchange);
}

void TUiTableRows::SetDefaultHeight(int height) {
    if (height <= 0 || height == defaultHeight_) return;
    defaultHeight_ = height;
    Notify(0, 0, tcaAll);
}

void TUiTableRows::SetLimit(int count) {
    if (count <= 0) count = 1;
    if (count == limit_) return;
    limit_ = count;
    Notify(-2, 0, tcaLimit);
}

void TUiTableRows::Rescale(int m, int d) {
    defaultHeight_ = MulDiv(defaultHeight_, m, d);
    entries_.Iterate(
        [&](int, void* item, void*) {
            auto* e = static_cast<TTableRowEntry*>(item);
            if (e->Height != -1) e->Height = MulDiv(e->Height, m, d);
            return true;
        },
        false, nullptr);
}

}  // namespace nv
