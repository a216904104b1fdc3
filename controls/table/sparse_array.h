#pragma once
// Table storage without windows: a pointer array over 320,000 positions that
// keeps only the pages of 32 entries that hold something (the row store and
// the cell map keep their few special rows and cells in it), the sorted set
// of cell addresses the grid repaints in one pass, and the list of integer
// pairs its layout uses.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nv {

// Called for each stored item; false stops the walk.
using TSparseArrayAction = std::function<bool(int index, void* item, void* extraData)>;

// The array never owns its items: owners free them, usually through Iterate.
class TUiSparseArray {
public:
    static constexpr int kSize = 320000;
    static constexpr int kPageSize = 32;

    // Each raises ESAEOutOfBounds for an index outside 0..319999 and leaves
    // the array unchanged.
    void* Get(int index) const;
    void Put(int index, void* item);
    // Removes the item at index; every item above moves down one place.
    void Delete(int index);
    // Every item at index or above moves up one place; ESAEAtMaxSize when
    // the last position is taken.
    void Insert(int index, void* item);
    void Exchange(int index1, int index2);
    // The index of the item for which the action returned false, else -1.
    int Iterate(const TSparseArrayAction& action, bool backwards, void* extraData) const;
    void Clear();
    // One more than the highest index holding an item.
    int Count() const { return count_; }
    int ItemCount() const;
    // The pages in use (the array's memory is this many pages).
    int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        uint16_t number;
        std::array<void*, kPageSize> entries{};
    };
    static void Check(int index);
    // The directory position of a page, or of where it would go.
    size_t Find(uint16_t page) const;
    Page* PageOf(uint16_t page);
    Page& MakePage(uint16_t page);
    void DropEmptyPages();
    void Recount();
    // Takes every item at `from` or above out of the array, in index order.
    std::vector<std::pair<int, void*>> TakeFrom(int from);

    std::vector<Page> pages_;  // sorted by page number
    int count_ = 0;
};

// Sorted (row, column) addresses without repeats, and a mark that the area
// outside every cell needs painting too.
class TUiCellArray {
public:
    void AddCell(int row, int col);
    bool DeleteCell(int row, int col);
    // (0, 0) for a position outside 0..Count-1.
    void GetCellAddr(int position, int& row, int& col) const;
    bool IsEmpty() const { return cells_.empty() && !unusedArea_; }
    // The union with `other` (whose mark is not taken over).
    void Merge(const TUiCellArray& other);
    void Clear();
    void MarkUnusedArea() { unusedArea_ = true; }
    bool UnusedAreaMarked() const { return unusedArea_; }
    int Count() const { return static_cast<int>(cells_.size()); }
    int Capacity() const { return static_cast<int>(cells_.capacity()); }

private:
    std::vector<std::pair<int, int>> cells_;
    bool unusedArea_ = false;
};

// A counted list of integer pairs; what the pair means is the layout's.
struct TUiPositionEntry {
    int32_t first = 0, second = 0;
};
struct TUiPositionList {
    uint16_t capacity = 0;
    uint16_t count = 0;
    std::vector<TUiPositionEntry> entries;  // `capacity` entries, the first `count` in use
};

// Capacity 0 frees the list; otherwise a new list keeps the first entries
// that fit.
void ResizePositionList(std::unique_ptr<TUiPositionList>& list, uint16_t newCapacity);

}  // namespace nv
