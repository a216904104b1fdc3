#include <gtest/gtest.h>

#include "controls/table/table_cells.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

TEST(TableCells, EmptyMapAndEntriesThatFollowRowsAndColumns) {
    misc::testing::App();
    TUiTableCells map(nullptr);
    TTableCellEntry e;
    map.GetAttributes(3, 4, e);
    EXPECT_EQ(e.Access, otxDefault);
    EXPECT_EQ(e.Adjust, otaDefault);
    EXPECT_EQ(e.Color, kNoCellColor);
    EXPECT_FALSE(e.Font);
    EXPECT_EQ(e.Cell, nullptr);
    int changes = 0;
    map.OnChange = [&](void* s) { EXPECT_EQ(s, &map); ++changes; };
    map.InsertRow(0);  // nothing held: nothing to do, no notice
    EXPECT_EQ(changes, 0);

    TUiBaseTableCell cell(nullptr);
    TTableCellEntry put;
    put.Color = clRed;
    put.Cell = &cell;
    map.SetEntry(2, 3, put);
    EXPECT_EQ(cell.ReferenceCount(), 1);
    map.InsertRow(1);
    EXPECT_EQ(map.GetCell(3, 3), &cell);
    map.InsertCol(0);
    EXPECT_EQ(map.GetCell(3, 4), &cell);
    map.ExchangeCols(4, 7);
    map.GetAttributes(3, 7, e);
    EXPECT_EQ(e.Color, clRed);
    map.ExchangeRows(3, 0);
    EXPECT_EQ(map.GetCell(0, 7), &cell);
    map.DeleteCol(7);
    EXPECT_EQ(map.EntryCount(), 0);
    EXPECT_EQ(cell.ReferenceCount(), 0);
    EXPECT_EQ(changes, 6);

    map.SetEntry(5, 5, put);
    map.RemoveCell(&cell);  // the entry stays, without its cell
    EXPECT_EQ(map.GetCell(5, 5), nullptr);
    EXPECT_EQ(map.EntryCount(), 1);
    map.DeleteRow(5);
    EXPECT_EQ(map.EntryCount(), 0);
}

TEST(CellGlyphs, DefaultStripPrivateCopiesAndSharing) {
    misc::testing::App();
    auto& m = TGlyphResourceManager::Instance();
    const int records = m.RecordCount();
    TUiCellGlyphs a;
    EXPECT_TRUE(a.IsDefault());
    EXPECT_EQ(a.GlyphCount(), 3);
    EXPECT_EQ(a.ActiveGlyphCount(), 3);
    a.SetActiveGlyphCount(4);
    a.SetActiveGlyphCount(0);
    EXPECT_EQ(a.ActiveGlyphCount(), 3);
    a.SetActiveGlyphCount(2);
    EXPECT_EQ(a.ActiveGlyphCount(), 2);

    struct Size {
        int w, h, glyphs;
    };
    for (const Size s : {Size{40, 20, 2}, Size{45, 20, 1}, Size{0, 0, 1}}) {
        TBitmap b(s.w, s.h);
        a.SetBitMap(&b);
        EXPECT_EQ(a.GlyphCount(), s.glyphs) << s.w << "x" << s.h;
        EXPECT_FALSE(a.IsDefault());
    }
    EXPECT_EQ(m.RecordCount(), records + 1);  // earlier private copies are gone

    {
        TUiCellGlyphs b;
        b.Assign(&a);
        EXPECT_FALSE(b.IsDefault());
        EXPECT_EQ(a.SharedCount(), 2);
        a.SetIsDefault(true);
        EXPECT_TRUE(a.IsDefault());
        EXPECT_EQ(b.BitMap().Width(), 0);  // b keeps the strip it shares
        EXPECT_EQ(b.SharedCount(), 1);
    }
    EXPECT_EQ(m.RecordCount(), records);  // freed with its last user
}

}  // namespace
}  // namespace nv
