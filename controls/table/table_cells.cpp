#include "controls/table/table_cells.h"

#include <algorithm>

#include "controls/base/ui_resources.h"

namespace nv {

TUiTableCells::~TUiTableCells() {
    OnChange = nullptr;
    rows_.Iterate([this](int, void* item, void*) { FreeRow(static_cast<TUiSparseArray*>(item)); return true; }, false,
                  nullptr);
}

void TUiTableCells::Free(TTableCellEntry* e) {
    if (e->Cell) e->Cell->ReleaseReference();
    delete e;
}

void TUiTableCells::FreeRow(TUiSparseArray* row) {
    row->Iterate([this](int, void* item, void*) { Free(static_cast<TTableCellEntry*>(item)); --entryCount_; return true; },
                 false, nullptr);
    delete row;
}

template <class F>
void TUiTableCells::EachRow(F f) const {
    rows_.Iterate([&](int, void* item, void*) { f(*static_cast<TUiSparseArray*>(item)); return true; }, false, nullptr);
}

TTableCellEntry* TUiTableCells::Entry(int rowNum, int colNum) const {
    const TUiSparseArray* row = Row(rowNum);
    return row ? static_cast<TTableCellEntry*>(row->Get(colNum)) : nullptr;
}

TUiBaseTableCell* TUiTableCells::GetCell(int rowNum, int colNum) const {
    if (entryCount_ <= 0) return nullptr;
    const TTableCellEntry* e = Entry(rowNum, colNum);
    return e ? e->Cell : nullptr;
}

void TUiTableCells::GetAttributes(int rowNum, int colNum, TTableCellEntry& entry) const {
    entry = TTableCellEntry{};
    if (entryCount_ <= 0) return;
    const TTableCellEntry* e = Entry(rowNum, colNum);
    if (!e) return;
    entry.Access = e->Access;
    entry.Adjust = e->Adjust;
    entry.Color = e->Color;
    if (e->Font) entry.Font = std::make_unique<TFont>(*e->Font);
    entry.Cell = e->Cell;
}

void TUiTableCells::SetEntry(int rowNum, int colNum, const TTableCellEntry& entry) {
    TUiBaseTableCell* cell = entry.Cell;
    if (cell && cell->ReferenceCount() > 0 && cell->Table() != table_) cell = nullptr;
    auto* row = Row(rowNum);
    if (!row) {
        row = new TUiSparseArray;
        rows_.Put(rowNum, row);
    }
    auto* e = static_cast<TTableCellEntry*>(row->Get(colNum));
    if (!e) {
        e = new TTableCellEntry;
        row->Put(colNum, e);
        ++entryCount_;
    }
    e->Access = entry.Access;
    e->Adjust = entry.Adjust;
    e->Color = entry.Color;
    e->Font = entry.Font ? std::make_unique<TFont>(*entry.Font) : nullptr;
    if (cell != e->Cell) {
        if (e->Cell) e->Cell->ReleaseReference();
        e->Cell = cell;
        if (cell) {
            if (cell->ReferenceCount() == 0) cell->SetTable(table_);
            cell->AddReference();
        }
    }
    Changed();
}

void TUiTableCells::InsertRow(int rowNum) {
    if (entryCount_ <= 0) return;
    rows_.Insert(rowNum, nullptr);
    Changed();
}

void TUiTableCells::DeleteRow(int rowNum) {
    if (entryCount_ <= 0) return;
    if (auto* row = Row(rowNum)) {
        rows_.Put(rowNum, nullptr);
        FreeRow(row);
    }
    rows_.Delete(rowNum);
    Changed();
}

void TUiTableCells::ExchangeRows(int rowNum1, int rowNum2) {
    if (entryCount_ <= 0) return;
    rows_.Exchange(rowNum1, rowNum2);
    Changed();
}

void TUiTableCells::InsertCol(int colNum) {
    if (entryCount_ <= 0) return;
    EachRow([&](TUiSparseArray& row) { row.Insert(colNum, nullptr); });
    Changed();
}

void TUiTableCells::DeleteCol(int colNum) {
    if (entryCount_ <= 0) return;
    EachRow([&](TUiSparseArray& row) {
        if (auto* e = static_cast<TTableCellEntry*>(row.Get(colNum))) {
            row.Put(colNum, nullptr);
            Free(e);
            --entryCount_;
        }
        row.Delete(colNum);
    });
    Changed();
}

void TUiTableCells::ExchangeCols(int colNum1, int colNum2) {
    if (entryCount_ <= 0) return;
    EachRow([&](TUiSparseArray& row) { row.Exchange(colNum1, colNum2); });
    Changed();
}

void TUiTableCells::RemoveCell(TUiBaseTableCell* cell) {
    if (entryCount_ <= 0 || !cell) return;
    EachRow([&](TUiSparseArray& row) {
        row.Iterate(
            [&](int, void* item, void*) {
                auto* e = static_cast<TTableCellEntry*>(item);
                if (e->Cell == cell) {
                    cell->ReleaseReference();
                    e->Cell = nullptr;
                }
                return true;
            },
            false, nullptr);
    });
}

TGlyphResourceManager& TGlyphResourceManager::Instance() {
    static TGlyphResourceManager manager;
    return manager;
}

TGlyphResourceManager::TGlyphResourceManager() {
    auto r = std::make_unique<Record>();
    r->bitmap = LoadLibraryBitmap("UITCCHECKGLYPHS");
    r->count = 1;  // the manager's own
    default_ = r.get();
    records_.push_back(std::move(r));
}

bool TGlyphResourceManager::Holds(const Record* r) const {
    return std::any_of(records_.begin(), records_.end(), [r](const auto& p) { return p.get() == r; });
}

TGlyphResourceManager::Record* TGlyphResourceManager::DefaultGlyphs() {
    ++default_->count;
    return default_;
}

TGlyphResourceManager::Record* TGlyphResourceManager::AddGlyphs(const TBitmap& bitmap) {
    auto r = std::make_unique<Record>();
    r->bitmap = bitmap;
    r->count = 1;
    Record* p = r.get();
    records_.insert(records_.begin(), std::move(r));
    return p;
}

void TGlyphResourceManager::ReleaseGlyphs(Record* record) {
    const auto it = std::find_if(records_.begin(), records_.end(), [record](const auto& p) { return p.get() == record; });
    if (it == records_.end()) return;
    if (--(*it)->count > 0) return;
    if (it->get() == default_) default_ = nullptr;
    records_.erase(it);
}

TGlyphResourceManager::Record* TGlyphResourceManager::ShareGlyphs(Record* newRecord, Record* oldRecord) {
    ReleaseGlyphs(oldRecord);
    if (Holds(newRecord)) {
        ++newRecord->count;
        return newRecord;
    }
    return DefaultGlyphs();
}

TUiCellGlyphs::TUiCellGlyphs() : record_(TGlyphResourceManager::Instance().DefaultGlyphs()) { Recount(); }

TUiCellGlyphs::~TUiCellGlyphs() { TGlyphResourceManager::Instance().ReleaseGlyphs(record_); }

void TUiCellGlyphs::Recount() {
    glyphCount_ = activeGlyphCount_ = 1;
    const int w = record_->bitmap.Width(), h = record_->bitmap.Height();
    if (h >= 1 && w % h == 0 && w / h >= 1) glyphCount_ = activeGlyphCount_ = w / h;
}

void TUiCellGlyphs::SetBitMap(const TBitmap* bitmap) {
    auto& m = TGlyphResourceManager::Instance();
    // Copy first: the bitmap may be this set's own.
    TGlyphResourceManager::Record* fresh = bitmap ? m.AddGlyphs(*bitmap) : m.DefaultGlyphs();
    m.ReleaseGlyphs(record_);
    record_ = fresh;
    Recount();
    Changed();
}

bool TUiCellGlyphs::IsDefault() const { return TGlyphResourceManager::Instance().IsDefault(record_); }

void TUiCellGlyphs::SetIsDefault(bool v) {
    if (v == IsDefault()) return;
    if (v) {
        Assign(nullptr);
        return;
    }
    SetBitMap(&record_->bitmap);
}

void TUiCellGlyphs::SetGlyphCount(int v) {
    if (v == glyphCount_) return;
    glyphCount_ = activeGlyphCount_ = v;
    Changed();
}

void TUiCellGlyphs::SetActiveGlyphCount(int v) {
    if (v == activeGlyphCount_ || v <= 0 || v > glyphCount_) return;
    activeGlyphCount_ = v;
    Changed();
}

void TUiCellGlyphs::Assign(const TUiCellGlyphs* source) {
    auto& m = TGlyphResourceManager::Instance();
    if (!source) {
        m.ReleaseGlyphs(record_);
        record_ = m.DefaultGlyphs();
    } else if (source->record_ != record_) {
        record_ = m.ShareGlyphs(source->record_, record_);
    }
    Recount();
    Changed();
}

}  // namespace nv
