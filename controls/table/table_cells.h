#pragma once
// Two stores of the table family: the grid's cell map (a cell component and
// attribute overrides for single addresses, kept aligned as rows and columns
// move), and the shared bitmaps of glyph and check-box cells.
#include <functional>
#include <memory>

#include "controls/table/sparse_array.h"
#include "controls/table/table_cell.h"
#include "platform/gui/canvas.h"

namespace nv {

using platform::TBitmap;

struct TTableCellEntry {
    TUiTblAccess Access = otxDefault;
    TUiTblAdjust Adjust = otaDefault;
    TColor Color = kNoCellColor;
    std::unique_ptr<TFont> Font;  // none: not set
    TUiBaseTableCell* Cell = nullptr;
};

class TUiTableCells {
public:
    explicit TUiTableCells(TUiTableAncestor* table) : table_(table) {}
    ~TUiTableCells();
    TUiTableCells(const TUiTableCells&) = delete;
    TUiTableCells& operator=(const TUiTableCells&) = delete;

    TUiBaseTableCell* GetCell(int rowNum, int colNum) const;
    // A copy of the entry's values; the "not set" values without one.
    void GetAttributes(int rowNum, int colNum, TTableCellEntry& entry) const;
    // Places overrides for one address (the cell is refused when another
    // table uses it), taking a reference on its cell.
    void SetEntry(int rowNum, int colNum, const TTableCellEntry& entry);
    void InsertRow(int rowNum);
    void DeleteRow(int rowNum);
    void ExchangeRows(int rowNum1, int rowNum2);
    void InsertCol(int colNum);
    void DeleteCol(int colNum);
    void ExchangeCols(int colNum1, int colNum2);
    void RemoveCell(TUiBaseTableCell* cell);
    int EntryCount() const { return entryCount_; }
    std::function<void(void* sender)> OnChange;

private:
    TUiSparseArray* Row(int rowNum) const { return static_cast<TUiSparseArray*>(rows_.Get(rowNum)); }
    TTableCellEntry* Entry(int rowNum, int colNum) const;
    static void Free(TTableCellEntry* e);
    void FreeRow(TUiSparseArray* row);
    void Changed() {
        if (OnChange) OnChange(this);
    }
    template <class F>
    void EachRow(F f) const;

    TUiTableAncestor* table_;
    TUiSparseArray rows_;
    int entryCount_ = 0;
};

// The bitmaps of glyph cells: a strip of equal square pictures, shared by
// reference count; the default strip ("UITCCHECKGLYPHS": unchecked, checked
// and grayed check boxes) is made once for the whole program.
class TGlyphResourceManager {
public:
    struct Record {
        TBitmap bitmap;
        int count = 0;
    };
    static TGlyphResourceManager& Instance();
    Record* DefaultGlyphs();
    Record* AddGlyphs(const TBitmap& bitmap);
    void ReleaseGlyphs(Record* record);
    Record* ShareGlyphs(Record* newRecord, Record* oldRecord);
    int RecordCount() const { return static_cast<int>(records_.size()); }
    bool IsDefault(const Record* r) const { return r == default_; }

private:
    TGlyphResourceManager();
    bool Holds(const Record* r) const;
    std::vector<std::unique_ptr<Record>> records_;  // newest first; the default is the first made
    Record* default_ = nullptr;
};

class TUiCellGlyphs {
public:
    TUiCellGlyphs();
    ~TUiCellGlyphs();
    TUiCellGlyphs(const TUiCellGlyphs&) = delete;
    TUiCellGlyphs& operator=(const TUiCellGlyphs&) = delete;

    const TBitmap& BitMap() const { return record_->bitmap; }
    // A private copy of the bitmap; null returns to the default strip.
    void SetBitMap(const TBitmap* bitmap);
    bool IsDefault() const;
    void SetIsDefault(bool v);
    int GlyphCount() const { return glyphCount_; }
    void SetGlyphCount(int v);
    int ActiveGlyphCount() const { return activeGlyphCount_; }
    void SetActiveGlyphCount(int v);
    // Shares the other set's strip (null: the default strip).
    void Assign(const TUiCellGlyphs* source);
    int SharedCount() const { return record_->count; }
    std::function<void(void* sender)> OnChange;

private:
    void Recount();
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TGlyphResourceManager::Record* record_;
    int glyphCount_ = 1, activeGlyphCount_ = 1;
};

}  // namespace nv
