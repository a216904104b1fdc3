#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/table/selection_list.h"
#include "controls/table/sparse_array.h"
#include "controls/table/table_errors.h"

namespace nv {
namespace {

// Distinct non-null items that say which index they were put at.
void* Item(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n + 1)); }
int Which(void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)) - 1; }

std::vector<std::pair<int, int>> Contents(const TUiSparseArray& a) {
    std::vector<std::pair<int, int>> out;
    a.Iterate([&](int i, void* item, void*) { out.emplace_back(i, Which(item)); return true; }, false, nullptr);
    return out;
}

TEST(SparseArray, EmptyArrayAndBounds) {
    TUiSparseArray a;
    EXPECT_EQ(a.Get(0), nullptr);
    EXPECT_EQ(a.Get(319999), nullptr);
    for (int bad : {-1, 320000}) {
        EXPECT_THROW(a.Get(bad), ESAEOutOfBounds);
        EXPECT_THROW(a.Put(bad, Item(1)), ESAEOutOfBounds);
        EXPECT_THROW(a.Delete(bad), ESAEOutOfBounds);
        EXPECT_THROW(a.Insert(bad, Item(1)), ESAEOutOfBounds);
        EXPECT_THROW(a.Exchange(0, bad), ESAEOutOfBounds);
    }
    try {
        a.Get(-1);
    } catch (const ESAEOutOfBounds& e) {
        EXPECT_EQ(e.Message(), "Index is out of bounds for sparse array");
    }
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.ItemCount(), 0);
    bool called = false;
    EXPECT_EQ(a.Iterate([&](int, void*, void*) { return called = true; }, false, nullptr), -1);
    EXPECT_FALSE(called);
}

TEST(SparseArray, PutDeleteInsertExchange) {
    struct Step {
        const char* name;
        std::vector<int> before;  // indexes holding an item (the item names its index)
        void (*op)(TUiSparseArray&);
        std::vector<std::pair<int, int>> after;  // (index, item)
        int count;
    };
    const Step steps[] = {
        {"put on empty", {}, [](TUiSparseArray& a) { a.Put(5, Item(5)); }, {{5, 5}}, 6},
        {"put nil clears", {5}, [](TUiSparseArray& a) { a.Put(5, nullptr); }, {}, 0},
        {"put nil on a missing page", {1}, [](TUiSparseArray& a) { a.Put(100, nullptr); }, {{1, 1}}, 2},
        {"delete closes the gap across pages", {0, 96}, [](TUiSparseArray& a) { a.Delete(0); }, {{95, 96}}, 96},
        {"delete in a run", {3, 4, 40, 64}, [](TUiSparseArray& a) { a.Delete(4); }, {{3, 3}, {39, 40}, {63, 64}}, 64},
        {"delete beyond count", {3}, [](TUiSparseArray& a) { a.Delete(10); }, {{3, 3}}, 4},
        {"insert opens a page", {30, 31}, [](TUiSparseArray& a) { a.Insert(0, Item(99)); },
         {{0, 99}, {31, 30}, {32, 31}}, 33},
        {"insert at count", {2}, [](TUiSparseArray& a) { a.Insert(7, Item(7)); }, {{2, 2}, {7, 7}}, 8},
        {"exchange with itself", {7}, [](TUiSparseArray& a) { a.Exchange(7, 7); }, {{7, 7}}, 8},
        {"exchange with an empty slot", {7}, [](TUiSparseArray& a) { a.Exchange(7, 9); }, {{9, 7}}, 10},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        TUiSparseArray a;
        for (int i : s.before) a.Put(i, Item(i));
        s.op(a);
        EXPECT_EQ(Contents(a), s.after);
        EXPECT_EQ(a.Count(), s.count);
        EXPECT_EQ(a.ItemCount(), static_cast<int>(s.after.size()));
    }
    // No page is kept for nothing: pages 0 and 3 become page 2 alone.
    TUiSparseArray a;
    a.Put(0, Item(0));
    a.Put(96, Item(96));
    a.Delete(0);
    EXPECT_EQ(a.PageCount(), 1);
    a.Put(95, nullptr);
    EXPECT_EQ(a.PageCount(), 0);
}

TEST(SparseArray, FullArrayRefusesInsert) {
    TUiSparseArray a;
    a.Put(319999, Item(1));
    EXPECT_EQ(a.Count(), 320000);
    EXPECT_THROW(a.Insert(319999, Item(2)), ESAEAtMaxSize);
    EXPECT_THROW(a.Insert(0, Item(2)), ESAEAtMaxSize);
    EXPECT_EQ(Contents(a), (std::vector<std::pair<int, int>>{{319999, 1}}));
    // The last item cannot be pushed out, so Insert before it is refused too;
    // an item just below it may still be inserted before.
    a.Put(319999, nullptr);
    a.Put(319998, Item(3));
    a.Insert(0, Item(4));
    EXPECT_EQ(Which(a.Get(319999)), 3);
    EXPECT_EQ(a.Count(), 320000);
}

TEST(SparseArray, IterateStopsAndRunsBackwards) {
    TUiSparseArray a;
    for (int i : {3, 40, 1000, 250000}) a.Put(i, Item(i));
    std::vector<int> seen;
    EXPECT_EQ(a.Iterate([&](int i, void*, void*) { seen.push_back(i); return i != 1000; }, false, nullptr), 1000);
    EXPECT_EQ(seen, (std::vector<int>{3, 40, 1000}));
    seen.clear();
    int extra = 0;
    EXPECT_EQ(a.Iterate([&](int i, void*, void* x) { seen.push_back(i); ++*static_cast<int*>(x); return true; }, true,
                        &extra),
              -1);
    EXPECT_EQ(seen, (std::vector<int>{250000, 1000, 40, 3}));
    EXPECT_EQ(extra, 4);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.PageCount(), 0);
}

// Random operations against a plain vector of the same 320,000 places.
TEST(SparseArray, AgreesWithAPlainArray) {
    TUiSparseArray a;
    std::vector<int> model(TUiSparseArray::kSize, -1);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int step = 0; step < 3000; ++step) {
        const int index = static_cast<int>(next() % 2000);
        switch (next() % 4) {
            case 0: a.Put(index, Item(step)); model[static_cast<size_t>(index)] = step; break;
            case 1: a.Put(index, nullptr); model[static_cast<size_t>(index)] = -1; break;
            case 2:
                a.Delete(index);
                model.erase(model.begin() + index);
                model.push_back(-1);
                break;
            default:
                a.Insert(index, Item(step));
                model.insert(model.begin() + index, step);
                model.pop_back();
        }
    }
    int count = 0, items = 0;
    for (int i = 0; i < TUiSparseArray::kSize; ++i) {
        void* p = a.Get(i);
        ASSERT_EQ(p ? Which(p) : -1, model[static_cast<size_t>(i)]) << i;
        if (p) count = i + 1, ++items;
    }
    EXPECT_EQ(a.Count(), count);
    EXPECT_EQ(a.ItemCount(), items);
}

TEST(CellArray, SortedWithoutRepeatsAndMark) {
    TUiCellArray c;
    c.AddCell(2, 3);
    c.AddCell(2, 3);
    c.AddCell(1, 9);
    c.AddCell(2, 0);
    EXPECT_EQ(c.Count(), 3);
    int r, k;
    c.GetCellAddr(0, r, k);
    EXPECT_EQ(std::make_pair(r, k), std::make_pair(1, 9));
    c.GetCellAddr(2, r, k);
    EXPECT_EQ(std::make_pair(r, k), std::make_pair(2, 3));
    c.GetCellAddr(3, r, k);
    EXPECT_EQ(std::make_pair(r, k), std::make_pair(0, 0));
    EXPECT_FALSE(c.DeleteCell(1, 1));
    EXPECT_TRUE(c.DeleteCell(1, 9));

    TUiCellArray other;
    other.AddCell(2, 3);
    other.AddCell(5, 5);
    other.MarkUnusedArea();
    c.Merge(other);
    EXPECT_EQ(c.Count(), 3);  // (2,0) (2,3) (5,5)
    EXPECT_FALSE(c.UnusedAreaMarked());
    EXPECT_EQ(c.Capacity() % 128, 0);
    EXPECT_EQ(other.Count(), 2);

    TUiCellArray empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.MarkUnusedArea();
    EXPECT_FALSE(empty.IsEmpty());
    empty.Clear();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PositionList, Resize) {
    std::unique_ptr<TUiPositionList> list;
    ResizePositionList(list, 8);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count, 0);
    list->count = 5;
    for (int i = 0; i < 5; ++i) list->entries[static_cast<size_t>(i)] = {i, 10 * i};
    ResizePositionList(list, 3);
    EXPECT_EQ(list->capacity, 3);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->entries[2].second, 20);
    ResizePositionList(list, 0);
    EXPECT_FALSE(list);
}

using Ranges = std::vector<TUiSelectionList::Range>;

TEST(SelectionList, RangesMergeAndSplit) {
    struct Case {
        const char* name;
        Ranges start;
        bool select;
        int from, to;
        Ranges after;
    };
    const Case cases[] = {
        {"touching ranges join", {{1, 3}}, true, 4, 6, {{1, 6}}},
        {"a range between two", {{1, 3}, {8, 9}}, true, 5, 5, {{1, 3}, {5, 5}, {8, 9}}},
        {"a range over several", {{1, 3}, {5, 6}, {8, 9}, {12, 13}}, true, 2, 10, {{1, 10}, {12, 13}}},
        {"a range before the first", {{5, 6}}, true, 0, 3, {{0, 3}, {5, 6}}},
        {"a hole in a range", {{1, 6}}, false, 2, 2, {{1, 1}, {3, 6}}},
        {"the ends of ranges", {{1, 3}, {5, 9}}, false, 3, 6, {{1, 2}, {7, 9}}},
        {"the whole range", {{1, 6}}, false, 1, 6, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUiSelectionList s(20, 3);
        for (const auto& r : c.start) s.SelectRange(r.rowFrom, 1, r.rowTo, 1);
        if (c.select) s.SelectRange(c.from, 1, c.to, 1);
        else s.DeselectRange(c.from, 1, c.to, 1);
        EXPECT_EQ(s.Ranges(1), c.after);
        EXPECT_EQ(s.ColumnsWithRanges(), c.after.empty() ? 0 : 1);
        for (int row = 0; row < 20; ++row) {
            bool in = false;
            for (const auto& r : c.after) in = in || (r.rowFrom <= row && row <= r.rowTo);
            EXPECT_EQ(s.IsSelected(row, 1), in) << row;
        }
    }
}

TEST(SelectionList, RectanglesAndGestures) {
    TUiSelectionList s(10, 10);
    s.SelectRange(5, 0, 2, 1);  // corners in any order
    EXPECT_EQ(s.Ranges(0), (Ranges{{2, 5}}));
    EXPECT_EQ(s.Ranges(1), (Ranges{{2, 5}}));
    EXPECT_TRUE(s.Ranges(2).empty());
    s.SelectRange(0, 3, 10, 3);  // a row equal to the row count: nothing
    EXPECT_TRUE(s.Ranges(3).empty());

    // A pending deselecting rectangle wins over what is committed, and is
    // committed by Iterate.
    s.SelectRange(2, 2, 2, 2);
    s.SetAnchor(1, 1, true);
    s.SetExtent(3, 2, false);
    EXPECT_FALSE(s.IsSelected(2, 2));
    EXPECT_FALSE(s.IsSelected(4, 1) == false);  // outside the rectangle: as committed
    std::vector<int> cols;
    s.Iterate([&](int, int c, int, int c2, void*) { EXPECT_EQ(c, c2); cols.push_back(c); return true; }, nullptr);
    EXPECT_FALSE(s.HasPending());
    EXPECT_EQ(cols, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.Ranges(1), (Ranges{{4, 5}}));
    EXPECT_TRUE(s.Ranges(2).empty());

    s.SetAnchor(0, 0, false);
    EXPECT_FALSE(s.HasSelection());
    s.SetExtent(0, 0, true);  // extent on the anchor: nothing pending
    EXPECT_FALSE(s.HasSelection());

    s.SelectRange(0, 3, 4, 4);
    s.SetColCount(2);
    EXPECT_FALSE(s.HasSelection());
    s.SelectAll();
    EXPECT_EQ(s.ColumnsWithRanges(), 2);
    EXPECT_TRUE(s.IsSelected(9, 1));
    EXPECT_FALSE(s.IsSelected(10, 1));
    EXPECT_FALSE(s.IsSelected(0, 2));
}

}  // namespace
}  // namespace nv
