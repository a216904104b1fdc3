#include "controls/table/sparse_array.h"

#include <algorithm>

#include "controls/table/table_errors.h"

namespace nv {

void TUiSparseArray::Check(int index) {
    if (index < 0 || index >= kSize) throw ESAEOutOfBounds();
}

size_t TUiSparseArray::Find(uint16_t page) const {
    return static_cast<size_t>(std::lower_bound(pages_.begin(), pages_.end(), page,
                                                [](const Page& p, uint16_t n) { return p.number < n; }) -
                               pages_.begin());
}

TUiSparseArray::Page* TUiSparseArray::PageOf(uint16_t page) {
    const size_t k = Find(page);
    return k < pages_.size() && pages_[k].number == page ? &pages_[k] : nullptr;
}

TUiSparseArray::Page& TUiSparseArray::MakePage(uint16_t page) {
    const size_t k = Find(page);
    if (k < pages_.size() && pages_[k].number == page) return pages_[k];
    Page p;
    p.number = page;
    return *pages_.insert(pages_.begin() + static_cast<long>(k), p);
}

void TUiSparseArray::DropEmptyPages() {
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [](const Page& p) {
                                    return std::all_of(p.entries.begin(), p.entries.end(),
                                                       [](void* s) { return s == nullptr; });
                                }),
                 pages_.end());
}

void TUiSparseArray::Recount() {
    for (auto p = pages_.rbegin(); p != pages_.rend(); ++p)
        for (int s = kPageSize - 1; s >= 0; --s)
            if (p->entries[static_cast<size_t>(s)]) {
                count_ = p->number * kPageSize + s + 1;
                return;
            }
    count_ = 0;
}

void* TUiSparseArray::Get(int index) const {
    Check(index);
    const size_t k = Find(static_cast<uint16_t>(index / kPageSize));
    if (k >= pages_.size() || pages_[k].number != index / kPageSize) return nullptr;
    return pages_[k].entries[static_cast<size_t>(index % kPageSize)];
}

void TUiSparseArray::Put(int index, void* item) {
    Check(index);
    const auto page = static_cast<uint16_t>(index / kPageSize);
    const auto slot = static_cast<size_t>(index % kPageSize);
    if (!item) {
        Page* p = PageOf(page);
        if (!p) return;
        p->entries[slot] = nullptr;
        DropEmptyPages();
    } else {
        MakePage(page).entries[slot] = item;
    }
    Recount();
}

std::vector<std::pair<int, void*>> TUiSparseArray::TakeFrom(int from) {
    std::vector<std::pair<int, void*>> taken;
    for (size_t k = Find(static_cast<uint16_t>(from / kPageSize)); k < pages_.size(); ++k)
        for (int s = 0; s < kPageSize; ++s) {
            const int index = pages_[k].number * kPageSize + s;
            void*& slot = pages_[k].entries[static_cast<size_t>(s)];
            if (index >= from && slot) {
                taken.emplace_back(index, slot);
                slot = nullptr;
            }
        }
    return taken;
}

void TUiSparseArray::Delete(int index) {
    Check(index);
    if (index >= count_) return;
    auto taken = TakeFrom(index);
    for (const auto& [i, item] : taken)
        if (i > index) MakePage(static_cast<uint16_t>((i - 1) / kPageSize)).entries[static_cast<size_t>((i - 1) % kPageSize)] = item;
    DropEmptyPages();
    Recount();
}

void TUiSparseArray::Insert(int index, void* item) {
    Check(index);
    if (count_ == kSize) throw ESAEAtMaxSize();
    if (index >= count_) {
        Put(index, item);
        return;
    }
    auto taken = TakeFrom(index);
    for (const auto& [i, moved] : taken)
        MakePage(static_cast<uint16_t>((i + 1) / kPageSize)).entries[static_cast<size_t>((i + 1) % kPageSize)] = moved;
    if (item) MakePage(static_cast<uint16_t>(index / kPageSize)).entries[static_cast<size_t>(index % kPageSize)] = item;
    DropEmptyPages();
    Recount();
}

void TUiSparseArray::Exchange(int index1, int index2) {
    Check(index1);
    Check(index2);
    if (index1 == index2) return;
    void* a = Get(index1);
    void* b = Get(index2);
    Put(index1, b);
    Put(index2, a);
}

int TUiSparseArray::Iterate(const TSparseArrayAction& action, bool backwards, void* extraData) const {
    auto visit = [&](const Page& p, int s) {
        void* item = p.entries[static_cast<size_t>(s)];
        return !item || action(p.number * kPageSize + s, item, extraData);
    };
    if (!backwards) {
        for (const auto& p : pages_)
            for (int s = 0; s < kPageSize; ++s)
                if (!visit(p, s)) return p.number * kPageSize + s;
    } else {
        for (auto p = pages_.rbegin(); p != pages_.rend(); ++p)
            for (int s = kPageSize - 1; s >= 0; --s)
                if (!visit(*p, s)) return p->number * kPageSize + s;
    }
    return -1;
}

void TUiSparseArray::Clear() {
    pages_.clear();
    count_ = 0;
}

int TUiSparseArray::ItemCount() const {
    int n = 0;
    for (const auto& p : pages_)
        for (void* s : p.entries) n += s != nullptr;
    return n;
}

namespace {
constexpr size_t kCellStep = 128;
}

void TUiCellArray::AddCell(int row, int col) {
    const std::pair<int, int> c{row, col};
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), c);
    if (it != cells_.end() && *it == c) return;
    if (cells_.size() == cells_.capacity()) {
        const auto at = it - cells_.begin();
        cells_.reserve(cells_.capacity() + kCellStep);
        cells_.insert(cells_.begin() + at, c);
        return;
    }
    cells_.insert(it, c);
}

bool TUiCellArray::DeleteCell(int row, int col) {
    const std::pair<int, int> c{row, col};
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), c);
    if (it == cells_.end() || *it != c) return false;
    cells_.erase(it);
    return true;
}

void TUiCellArray::GetCellAddr(int position, int& row, int& col) const {
    if (position < 0 || position >= Count()) {
        row = col = 0;
        return;
    }
    row = cells_[static_cast<size_t>(position)].first;
    col = cells_[static_cast<size_t>(position)].second;
}

void TUiCellArray::Merge(const TUiCellArray& other) {
    std::vector<std::pair<int, int>> merged;
    const size_t want = cells_.size() + other.cells_.size();
    merged.reserve((want + kCellStep - 1) / kCellStep * kCellStep);
    std::set_union(cells_.begin(), cells_.end(), other.cells_.begin(), other.cells_.end(), std::back_inserter(merged));
    cells_.swap(merged);
}

void TUiCellArray::Clear() {
    cells_.clear();
    unusedArea_ = false;
}

void ResizePositionList(std::unique_ptr<TUiPositionList>& list, uint16_t newCapacity) {
    if (newCapacity == 0) {
        list.reset();
        return;
    }
    auto fresh = std::make_unique<TUiPositionList>();
    fresh->capacity = newCapacity;
    fresh->entries.resize(newCapacity);
    if (list) {
        fresh->count = std::min(newCapacity, list->count);
        std::copy_n(list->entries.begin(), fresh->count, fresh->entries.begin());
    }
    list = std::move(fresh);
}

}  // namespace nv
