#include "controls/table/table_grid.h"

#include "controls/table/drag_show.h"
#include "controls/table/text_cells.h"

#include <algorithm>

#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_utils.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/application.h"
#include "platform/gui/gui_types.h"
#include "platform/gui/window.h"

namespace nv {

using namespace platform;

std::string ColumnLetters(int n) {
    std::string s;
    while (n > 0) {
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return s;
}

namespace {

// Everything one change invalidates is painted once, when the lock goes.
class Lock {
public:
    explicit Lock(TUiCustomTable& t) : t_(t) { t_.AllowRedraw(false); }
    ~Lock() { t_.AllowRedraw(true); }

private:
    TUiCustomTable& t_;
};

TRect Shrunk(TRect r, TGridEffect e) {
    if (e == geVertical || e == geBoth || e == ge3D) --r.Right;
    if (e == geHorizontal || e == geBoth || e == ge3D) --r.Bottom;
    if (e == ge3D) {
        ++r.Left;
        ++r.Top;
    }
    return r;
}

}  // namespace

TUiCustomTable::TUiCustomTable(TComponent* owner)
    : TUiTableAncestor(owner),
      rows_(std::make_unique<TUiTableRows>()),
      columns_(std::make_unique<TUiTableColumns>(this, ColumnClassOf<TUiTableColumn>(), 10)),
      cellMap_(std::make_unique<TUiTableCells>(this)),
      layout_(std::make_unique<TUiTableLayout>(*rows_, *columns_)),
      commandTable_(GetUiString(uistr::GridTableName)) {
    TUiTableAncestor::SetColor(clBtnFace);
    SetStyle(Style() | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_BORDER, ExStyle());
    rows_->OnRowsChanged = [this](void*, int a, int b, TUiTblActions x) { RowsChanged(a, b, x); };
    columns_->SetOnColumnsChanged([this](void*, int a, int b, TUiTblActions x) { ColumnsChanged(a, b, x); });
    cellMap_->OnChange = [this](void*) { CellChanged(nullptr); };
    colors_.OnChange = [this](void*) {
        if (!HasWindow() || Loading() || Destroying()) return;
        Lock l(*this);
        InvalidateTable();
    };
    pens_.SetOnChange(colors_.OnChange);
    TUiCustomControlEx::SetBounds(0, 0, 300, 100);
}

TUiCustomTable::~TUiCustomTable() {
    MarkDestroying();
    if (lockedRowsCell_) lockedRowsCell_->ReleaseReference();
    rows_->OnRowsChanged = nullptr;
    columns_->SetOnColumnsChanged(nullptr);
    cellMap_->OnChange = nullptr;
    layout_.reset();
    cellMap_.reset();
    columns_.reset();
}

// ---- properties -------------------------------------------------------------

void TUiCustomTable::SetLockedRows(int v) {
    if (!HasWindow()) {
        layout_->SetLocked(v, layout_->LockedCols());
        return;
    }
    if (v == LockedRows() || v < 0 || v >= RowLimit()) return;
    {
        Lock l(*this);
        layout_->SetLocked(v, LockedCols());
        layout_->UpdateMaxTopRow();
        if (TopRow() < v) SetTopLeftCell(v, LeftCol());
        if (activeRow_ < v) SetActiveRow(v);
        layout_->Rebuild();
        InvalidateTable();
    }
    UpdateVertical();
}

void TUiCustomTable::SetLockedCols(int v) {
    if (!HasWindow()) {
        layout_->SetLocked(layout_->LockedRows(), v);
        return;
    }
    if (v == LockedCols() || v < 0 || v >= ColCount()) return;
    {
        Lock l(*this);
        layout_->SetLocked(LockedRows(), v);
        layout_->UpdateMaxLeftCol();
        if (LeftCol() < v) SetTopLeftCell(TopRow(), v);
        if (activeCol_ < v) SetActiveCol(LeftCol());
        layout_->Rebuild();
        InvalidateTable();
    }
    UpdateHorizontal();
}

void TUiCustomTable::SetRowLimit(int v) {
    if (v == RowLimit() || LockedRows() >= v) return;
    {
        Lock l(*this);
        rows_->SetLimit(v);
        selection_.SetRowCount(RowLimit());
        if (activeRow_ >= RowLimit()) activeRow_ = AdjustRow(RowLimit() - 1, 0);
        if (anchorRow_ >= RowLimit()) anchorRow_ = RowLimit() - 1;
        layout_->UpdateMaxTopRow();
        if (TopRow() >= RowLimit()) SetTopLeftCell(RowLimit() - 1, LeftCol());
    }
    UpdateVertical();
}

void TUiCustomTable::SetColCount(int v) {
    if (v == ColCount() || LockedCols() >= v) return;
    {
        Lock l(*this);
        columns_->SetCount(v);
        selection_.SetColCount(ColCount());
        if (activeCol_ >= ColCount()) activeCol_ = AdjustColumn(ColCount() - 1, 0);
        if (anchorCol_ >= ColCount()) anchorCol_ = ColCount() - 1;
        layout_->UpdateMaxLeftCol();
        if (LeftCol() >= ColCount()) SetTopLeftCell(TopRow(), ColCount() - 1);
    }
    UpdateHorizontal();
}

void TUiCustomTable::SetColorUnused(TColor c) {
    if (c == colorUnused_) return;
    Lock l(*this);
    colorUnused_ = c;
    invalid_.MarkUnusedArea();
}

void TUiCustomTable::SetAccess(TUiTblAccess v) {
    if (v == otxDefault) v = otxNormal;
    if (v == access_) return;
    Lock l(*this);
    const bool repaint = v == otxInvisible || access_ == otxInvisible;
    access_ = v;
    if (repaint) InvalidateTable();
}

void TUiCustomTable::SetAdjust(TUiTblAdjust v) {
    if (v == otaDefault) v = otaCenterLeft;
    if (v == adjust_) return;
    Lock l(*this);
    adjust_ = v;
    InvalidateTable();
}

void TUiCustomTable::SetOptions(TUiTblOptionSet v) {
    Lock l(*this);
    options_ = v;
    if (selection_.HasSelection()) {
        addMode_ = removeMode_ = false;
        StartSelection(activeRow_, activeCol_, false);
    }
    const TUiTblOptionSet dragSel{otoMouseDragSelect, otoRowSelection, otoColSelection};
    if (options_.Contains(otoBrowseRow) || options_.Contains(otoAlwaysEditing)) {
        options_ += TUiTblOptionSet{otoNoRowResizing, otoNoColResizing, otoNoSelection};
        options_ -= dragSel;
    } else if (options_.Contains(otoNoSelection)) {
        options_ -= dragSel;
    }
    if (options_.Contains(otoRowSelection)) options_.Exclude(otoAllowRowMoves);
    if (options_.Contains(otoColSelection)) options_.Exclude(otoAllowColMoves);
    InvalidateTable();
}

void TUiCustomTable::SetScrollBars(TScrollStyle v) {
    if (v == scrollBars_) return;
    scrollBars_ = v;
    uint32_t s = Style() & ~static_cast<uint32_t>(WS_HSCROLL | WS_VSCROLL);
    if (v == ssHorizontal || v == ssBoth) s |= WS_HSCROLL;
    if (v == ssVertical || v == ssBoth) s |= WS_VSCROLL;
    SetStyle(s, ExStyle());
    if (HasWindow()) {
        ShowScrollBar(SB_HORZ, (s & WS_HSCROLL) != 0);
        ShowScrollBar(SB_VERT, (s & WS_VSCROLL) != 0);
        BoundsChanged();
    }
}

void TUiCustomTable::SetLockedRowsCell(TUiBaseTableCell* cell) {
    if (cell == lockedRowsCell_) return;
    if (cell && cell->ReferenceCount() > 0 && cell->Table() != this) return;
    if (lockedRowsCell_) lockedRowsCell_->ReleaseReference();
    lockedRowsCell_ = cell;
    if (cell) {
        if (cell->ReferenceCount() == 0) cell->SetTable(this);
        cell->AddReference();
    }
    CellChanged(cell);
}

void TUiCustomTable::Notification(TComponent* c, TOperation op) {
    TUiTableAncestor::Notification(c, op);
    if (op != TOperation::opRemove || Destroying()) return;
    auto* cell = dynamic_cast<TUiBaseTableCell*>(c);
    if (!cell) return;
    if (cell == editing_) {
        // A cell freed while it edits takes its editor with it.
        editing_ = nullptr;
        editorShown_ = false;
    }
    if (cell == lockedRowsCell_) {
        Lock l(*this);
        lockedRowsCell_ = nullptr;
        InvalidateTable();
    }
    if (columns_) columns_->RemoveCell(cell);
    if (cellMap_) cellMap_->RemoveCell(cell);
}

void TUiCustomTable::SetFont(const TFont& f) {
    font_ = f;
    Lock l(*this);
    RefreshCells();
    InvalidateTable();
}

void TUiCustomTable::SetColor(TColor c) {
    TUiTableAncestor::SetColor(c);
    Lock l(*this);
    RefreshCells();
    InvalidateTable();
}

// ---- window and layout ------------------------------------------------------

void TUiCustomTable::CreateWnd() {
    TUiTableAncestor::CreateWnd();
    lock_ = 0;
    // Locked rows or columns stored beyond the table are brought inside it.
    layout_->Clamp();
    const TRect c = ClientRect();
    layout_->SetClientSize(c.Right, c.Bottom);
    layout_->UpdateMaxTopRow();
    layout_->UpdateMaxLeftCol();
    layout_->SetTopLeft(layout_->TopRow(), layout_->LeftCol());
    activeRow_ = AdjustRow(activeRow_, 0);
    activeCol_ = AdjustColumn(activeCol_, 0);
    anchorRow_ = activeRow_;
    anchorCol_ = activeCol_;
    selection_.SetRowCount(RowLimit());
    selection_.SetColCount(ColCount());
    ResolveCellData();
    UpdateHorizontal();
    UpdateVertical();
    if (OnTopLeftCellChanged) OnTopLeftCellChanged(this, TopRow(), LeftCol());
    if (OnActiveCellChanged) OnActiveCellChanged(this, activeRow_, activeCol_);
    if (options_.Contains(otoAlwaysEditing)) PostMessage(Handle(), TBLM_STARTEDITING);
}

void TUiCustomTable::BoundsChanged() {
    TUiTableAncestor::BoundsChanged();
    if (!HasWindow() || !layout_) return;
    const TRect c = ClientRect();
    if (c.Right == layout_->ClientWidth() && c.Bottom == layout_->ClientHeight()) return;
    Lock l(*this);
    layout_->SetClientSize(c.Right, c.Bottom);
    layout_->UpdateMaxTopRow();
    layout_->UpdateMaxLeftCol();
    layout_->Rebuild();
    UpdateVertical();
    UpdateHorizontal();
    InvalidateTable();
}

void TUiCustomTable::UpdateVertical() {
    if (!HasWindow() || !(Style() & WS_VSCROLL)) return;
    int lo, hi;
    layout_->VerticalRange(lo, hi);
    SetScrollRange(SB_VERT, lo, hi, false);
    if (lock_ == 0) SetScrollPos(SB_VERT, layout_->VerticalPosition());
}

void TUiCustomTable::UpdateHorizontal() {
    if (!HasWindow() || !(Style() & WS_HSCROLL)) return;
    int lo, hi;
    layout_->HorizontalRange(lo, hi);
    SetScrollRange(SB_HORZ, lo, std::max(lo, hi), false);
    if (lock_ == 0) SetScrollPos(SB_HORZ, layout_->HorizontalPosition());
}

void TUiCustomTable::SetTopLeftCell(int row, int col) {
    layout_->Normalize(row, col);
    if (OnTopLeftCellChanging) OnTopLeftCellChanging(this, row, col);
    if (!HasWindow()) {
        layout_->SetTopLeft(row, col);
        return;
    }
    layout_->Normalize(row, col);
    if (row == TopRow() && col == LeftCol()) return;
    {
        Lock l(*this);
        ScrollTo(row, col);
    }
    UpdateVertical();
    UpdateHorizontal();
    if (OnTopLeftCellChanged) OnTopLeftCellChanged(this, TopRow(), LeftCol());
}

// Moves the pixels of what stays on screen and queues what comes into view.
void TUiCustomTable::ScrollTo(int row, int col) {
    const auto before = layout_->VisibleRows();
    const auto beforeCols = layout_->VisibleCols();
    const int oldTop = TopRow(), oldLeft = LeftCol();
    layout_->SetTopLeft(row, col);
    const int h = ClientHeight(), w = ClientWidth();
    if (oldTop != TopRow()) {
        const int oldPos = layout_->RowPosition(oldTop);
        const auto oldEntry = std::find_if(before.begin(), before.end(), [&](const auto& e) { return e.number == TopRow(); });
        int dy = 0;
        if (TopRow() > oldTop && oldEntry != before.end()) {
            const int oldY = std::find_if(before.begin(), before.end(), [&](const auto& e) { return e.number == oldTop; })->start;
            dy = oldY - oldEntry->start;
            TRect r{0, oldY, w, h};
            ScrollWindow(0, dy, &r);
        } else if (TopRow() < oldTop && oldPos != -1) {
            const int y0 = std::find_if(before.begin(), before.end(), [&](const auto& e) { return e.number == oldTop; })->start;
            dy = layout_->VisibleRows()[static_cast<size_t>(oldPos)].start - y0;
            TRect r{0, y0, w, h};
            ScrollWindow(0, dy, &r);
        }
        if (dy == 0) {
            InvalidateScrollableRows();
        } else {
            // The rows that were not on screen before.
            for (size_t k = 0; k + 1 < layout_->VisibleRows().size(); ++k) {
                const int n = layout_->VisibleRows()[k].number;
                if (n < LockedRows()) continue;
                const bool was = std::any_of(before.begin(), before.end() - 1, [&](const auto& e) {
                    return e.number == n && layout_->VisibleRows()[k].start + layout_->RowHeight(n) <= (before.back().start + dy);
                });
                if (!was) InvalidateRow(n);
            }
            invalid_.MarkUnusedArea();
        }
    }
    if (oldLeft != LeftCol()) {
        const auto& now = layout_->VisibleCols();
        auto startIn = [](const TUiTableLayout::List& l, int n) {
            for (size_t k = 0; k + 1 < l.size(); ++k)
                if (l[k].number == n) return l[k].start;
            return -1;
        };
        int dx = 0;
        if (LeftCol() > oldLeft && startIn(beforeCols, LeftCol()) >= 0) {
            const int oldX = startIn(beforeCols, oldLeft);
            dx = oldX - startIn(beforeCols, LeftCol());
            TRect r{oldX, 0, w, h};
            ScrollWindow(dx, 0, &r);
        } else if (LeftCol() < oldLeft && startIn(now, oldLeft) >= 0) {
            const int x0 = startIn(beforeCols, oldLeft);
            dx = startIn(now, oldLeft) - x0;
            TRect r{x0, 0, w, h};
            ScrollWindow(dx, 0, &r);
        }
        if (dx == 0) {
            InvalidateScrollableColumns();
        } else {
            for (size_t k = 0; k + 1 < now.size(); ++k) {
                const int n = now[k].number;
                if (n < LockedCols()) continue;
                const int s = startIn(beforeCols, n);
                const bool wholeBefore = s >= 0 && s + layout_->ColumnWidth(n) <= beforeCols.back().start &&
                                         s + layout_->ColumnWidth(n) <= w;
                if (!wholeBefore) InvalidateColumn(n);
            }
            invalid_.MarkUnusedArea();
        }
    }
}

void TUiCustomTable::ScrollRowIntoView(int row) {
    const int top = layout_->TopRowShowing(row);
    if (top != TopRow()) SetTopLeftCell(top, LeftCol());
}

void TUiCustomTable::ScrollColumnIntoView(int col) {
    const int left = layout_->LeftColShowing(col);
    if (left != LeftCol()) SetTopLeftCell(TopRow(), left);
}

void TUiCustomTable::ScrollBarAction(bool horizontal, int action) {
    if (!horizontal) {
        switch (action) {
            case 0: SetTopRow(AdjustRow(TopRow(), -1)); break;
            case 1: SetTopRow(AdjustRow(TopRow(), +1)); break;
            case 2: SetTopRow(layout_->PageUpRow()); break;
            case 3: SetTopRow(layout_->PageDownRow()); break;
        }
        return;
    }
    switch (action) {
        case 0: SetLeftCol(AdjustColumn(LeftCol(), -1)); break;
        case 1: SetLeftCol(AdjustColumn(LeftCol(), +1)); break;
        case 2: SetLeftCol(layout_->PageLeftCol()); break;
        case 3: SetLeftCol(layout_->PageRightCol()); break;
    }
}

// ---- rows and columns change ------------------------------------------------

void TUiCustomTable::RowsChanged(int r1, int r2, TUiTblActions action) {
    if (Loading() || Destroying()) return;
    selection_.SetRowCount(RowLimit());
    if (!HasWindow()) return;
    {
        Lock l(*this);
        if (action == tcaInsert) cellMap_->InsertRow(r1);
        if (action == tcaDelete) cellMap_->DeleteRow(r1);
        if (action == tcaExchange) cellMap_->ExchangeRows(r1, r2);
        if (action != tcaLimit && action != tcaAll && OnRowsChanged) OnRowsChanged(this, r1, action == tcaExchange ? r2 : -1, action);
        layout_->UpdateMaxTopRow();
        layout_->Rebuild();
        InvalidateTable();
        if ((action == tcaOne || action == tcaDelete) && r1 == activeRow_) {
            const int r = AdjustRow(activeRow_, 0);
            if (r != activeRow_) MoveActiveCell(r, activeCol_);
        }
    }
    UpdateVertical();
}

void TUiCustomTable::ColumnsChanged(int c1, int c2, TUiTblActions action) {
    if (Loading() || Destroying()) return;
    // The column headings' lines move with their columns, before anyone hears of the change.
    if (action == tcaInsert || action == tcaDelete || action == tcaExchange)
        for (TUiTableCellAncestor* cell : std::vector<TUiTableCellAncestor*>(RegisteredCells()))
            if (auto* head = dynamic_cast<TUiTCColHead*>(cell)) head->ColumnsChanged(c1, c2, action);
    selection_.SetColCount(ColCount());
    if (!HasWindow()) return;
    {
        Lock l(*this);
        if (action == tcaInsert) cellMap_->InsertCol(c1);
        if (action == tcaDelete) cellMap_->DeleteCol(c1);
        if (action == tcaExchange) cellMap_->ExchangeCols(c1, c2);
        if (action != tcaLimit && action != tcaAll && OnColumnsChanged)
            OnColumnsChanged(this, c1, action == tcaExchange ? c2 : -1, action);
        layout_->UpdateMaxLeftCol();
        layout_->Rebuild();
        InvalidateTable();
        if ((action == tcaOne || action == tcaDelete) && c1 == activeCol_) {
            const int c = AdjustColumn(activeCol_, 0);
            if (c != activeCol_) MoveActiveCell(activeRow_, c);
        }
    }
    UpdateHorizontal();
}

// ---- invalidation and painting ------------------------------------------------

TRect TUiCustomTable::CellRect(int row, int col) const {
    const int rp = layout_->RowPosition(row), cp = layout_->ColumnPosition(col);
    if (rp < 0 || cp < 0) return {};
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    return {cl[static_cast<size_t>(cp)].start, rl[static_cast<size_t>(rp)].start,
            cl[static_cast<size_t>(cp)].start + layout_->ColumnWidth(col),
            rl[static_cast<size_t>(rp)].start + layout_->RowHeight(row)};
}

void TUiCustomTable::InvalidateCell(int row, int col) {
    if (layout_->RowPosition(row) >= 0 && layout_->ColumnPosition(col) >= 0) invalid_.AddCell(row, col);
}

void TUiCustomTable::InvalidateRow(int row) {
    if (layout_->RowPosition(row) < 0) return;
    const auto& cl = layout_->VisibleCols();
    for (size_t k = 0; k + 1 < cl.size(); ++k) invalid_.AddCell(row, cl[k].number);
}

void TUiCustomTable::InvalidateColumn(int col) {
    if (layout_->ColumnPosition(col) < 0) return;
    const auto& rl = layout_->VisibleRows();
    for (size_t k = 0; k + 1 < rl.size(); ++k) invalid_.AddCell(rl[k].number, col);
}

void TUiCustomTable::InvalidateTable() {
    const auto& rl = layout_->VisibleRows();
    for (size_t k = 0; k + 1 < rl.size(); ++k) InvalidateRow(rl[k].number);
    invalid_.MarkUnusedArea();
}

void TUiCustomTable::InvalidateScrollableRows() {
    const auto& rl = layout_->VisibleRows();
    for (size_t k = 0; k + 1 < rl.size(); ++k)
        if (rl[k].number >= LockedRows()) InvalidateRow(rl[k].number);
    invalid_.MarkUnusedArea();
}

void TUiCustomTable::InvalidateScrollableColumns() {
    const auto& cl = layout_->VisibleCols();
    for (size_t k = 0; k + 1 < cl.size(); ++k)
        if (cl[k].number >= LockedCols()) InvalidateColumn(cl[k].number);
    invalid_.MarkUnusedArea();
}

void TUiCustomTable::AllowRedraw(bool allow) {
    if (!allow) {
        if (++lock_ != 1 || !HasWindow()) return;
        if (options_.Contains(otoBrowseRow)) InvalidateRow(activeRow_);
        if (editing_ && editorShown_) {
            // The editor hides while the sheet changes under it.
            const bool hadFocus = Focused() || (editing_->GetEditorControl() && editing_->GetEditorControl()->Focused());
            InvalidateCell(activeRow_, activeCol_);
            editing_->HideEditor();
            editorShown_ = false;
            if (hadFocus) SetFocus();
        } else if (!options_.Contains(otoBrowseRow)) {
            InvalidateCell(activeRow_, activeCol_);  // its frame is drawn again
        }
        return;
    }
    if (lock_ > 0) --lock_;
    if (lock_ > 0) return;
    if (!HasWindow()) return;
    if (options_.Contains(otoBrowseRow)) InvalidateRow(activeRow_);
    SetScrollPos(SB_VERT, layout_->VerticalPosition());
    SetScrollPos(SB_HORZ, layout_->HorizontalPosition());
    Flush();
    if (editing_ && !editorShown_) PlaceEditor();
}

TRect TUiCustomTable::EditorRect() {
    return Shrunk(CellRect(activeRow_, activeCol_), pens_.NormalGrid().Effect());
}

void TUiCustomTable::PlaceEditor() {
    if (layout_->RowPosition(activeRow_) < 0 || layout_->ColumnPosition(activeCol_) < 0) return;
    TRect rect = EditorRect();
    TUiTblEditorStyle style = esPlain;
    if (OnSizeCellEditor) OnSizeCellEditor(this, activeRow_, activeCol_, rect, style);
    const bool hadFocus = Focused();
    editing_->ShowEditorAt(rect);
    editorShown_ = true;
    if (hadFocus)
        if (TWinControl* e = editing_->GetEditorControl()) e->SetFocus();
}

bool TUiCustomTable::StartEditing() {
    if (editing_) return true;
    bool allow = !Loading() && !Destroying();
    if (OnBeginEdit && allow) OnBeginEdit(this, activeRow_, activeCol_, allow);
    if (!allow) return false;
    Lock l(*this);
    ScrollRowIntoView(activeRow_);
    ScrollColumnIntoView(activeCol_);
    TUiBaseTableCell* cell = CellFor(activeRow_, activeCol_);
    if (!cell) return false;
    TUiCellAttributes attr;
    attr.Font = Font();
    cell->ResolveAttributes(activeRow_, activeCol_, attr);
    if (attr.Access != otxNormal) return false;
    TRect rect = EditorRect();
    TUiTblEditorStyle style = esPlain;
    if (OnSizeCellEditor) OnSizeCellEditor(this, activeRow_, activeCol_, rect, style);
    if (OnEnteringColumn) OnEnteringColumn(this, activeCol_);
    if (OnEnteringRow) OnEnteringRow(this, activeRow_);
    const TUiCellData data = DoGetCellData(activeRow_, activeCol_, dpEdit);
    attr.Color = colors_.Editing();
    attr.FontColor = colors_.EditingText();
    editing_ = cell;
    editorShown_ = false;
    cell->StartEditing(activeRow_, activeCol_, rect, attr, style, data);
    if (cell->GetEditorWindow() == 0) {
        editing_ = nullptr;
        return false;
    }
    if (TWinControl* e = cell->GetEditorControl()) {
        // Esc and Enter end the cell's edit, not the dialog the table is on.
        e->SetWantsDialogKeys(true);
        e->Hide();
    }
    return true;
}

bool TUiCustomTable::StopEditing(bool saveValue) {
    if (!editing_) return true;
    if (!editing_->CanStopEditing(saveValue)) return false;
    bool allow = !Loading() && !Destroying();
    if (OnEndEdit && allow) OnEndEdit(this, editing_, activeRow_, activeCol_, allow);
    if (!allow) return false;
    Lock l(*this);
    const bool hadFocus = Focused() || (editing_->GetEditorControl() && editing_->GetEditorControl()->Focused());
    if (OnEnteringColumn) OnEnteringColumn(this, activeCol_);
    if (OnEnteringRow) OnEnteringRow(this, activeRow_);
    const TUiCellData data = DoGetCellData(activeRow_, activeCol_, dpSave);
    TUiBaseTableCell* cell = editing_;
    editing_ = nullptr;
    editorShown_ = false;
    cell->StopEditing(saveValue, data);
    if (OnDoneEdit) OnDoneEdit(this, activeRow_, activeCol_);
    // An always-editing cell keeps the editing colours; it is not repainted.
    if (!options_.Contains(otoAlwaysEditing)) InvalidateCell(activeRow_, activeCol_);
    if (hadFocus) SetFocus();
    return true;
}

void TUiCustomTable::DoActiveCellMoving(uint16_t command, int& row, int& col) {
    if (OnActiveCellMoving) OnActiveCellMoving(this, command, row, col);
    if (editing_ && (row != activeRow_ || col != activeCol_) && !StopEditing(true)) {
        row = activeRow_;
        col = activeCol_;
    }
}

// The queued cells and the unused area become the window's invalid region
// and are painted now.
void TUiCustomTable::Flush() {
    if (invalid_.IsEmpty()) return;
    for (int k = 0; k < invalid_.Count(); ++k) {
        int r, c;
        invalid_.GetCellAddr(k, r, c);
        const TRect rect = CellRect(r, c);
        if (rect.Right > rect.Left) Invalidate(&rect);
    }
    if (invalid_.UnusedAreaMarked()) {
        const int w = ClientWidth(), h = ClientHeight();
        const int endX = layout_->VisibleCols().empty() ? 0 : layout_->VisibleCols().back().start;
        const int endY = layout_->VisibleRows().empty() ? 0 : layout_->VisibleRows().back().start;
        if (endX < w) {
            const TRect r{endX, 0, w, h};
            Invalidate(&r);
        }
        if (endY < h) {
            const TRect r{0, endY, std::min(endX, w), h};
            Invalidate(&r);
        }
    }
    invalid_.Clear();
    Update();
}

TUiBaseTableCell* TUiCustomTable::CellFor(int row, int col) const {
    if (TUiBaseTableCell* c = cellMap_->GetCell(row, col)) return c;
    if (row < LockedRows() && lockedRowsCell_) return lockedRowsCell_;
    return columns_->DefaultCell(col);
}

TUiCellData TUiCustomTable::DoGetCellData(int row, int col, TUiCellDataPurpose purpose) {
    TUiCellData data;
    if (HasWindow() && OnGetCellData) OnGetCellData(this, row, col, purpose, data);
    return data;
}

void TUiCustomTable::Paint(TCanvas& canvas) {
    if (lock_ > 0) return;  // what changes under the lock is painted when it goes
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    for (size_t rp = 0; rp + 1 < rl.size(); ++rp) {
        const TRect band{0, rl[rp].start, cl.back().start, rl[rp + 1].start};
        if (!PaintRectVisible(band)) continue;
        int first = -1, last = -1;
        for (size_t cp = 0; cp + 1 < cl.size(); ++cp) {
            const TRect r{cl[cp].start, rl[rp].start, cl[cp + 1].start, rl[rp + 1].start};
            if (!PaintRectVisible(r)) continue;
            if (first < 0) first = static_cast<int>(cp);
            last = static_cast<int>(cp);
        }
        if (first >= 0) PaintRow(canvas, static_cast<int>(rp), first, last);
    }
    PaintUnused(canvas);
    PaintActiveFrame(canvas);
}

void TUiCustomTable::PaintRow(TCanvas& canvas, int rowPos, int firstColPos, int lastColPos) {
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    const int row = rl[static_cast<size_t>(rowPos)].number;
    const int top = rl[static_cast<size_t>(rowPos)].start;
    const int bottom = top + layout_->RowHeight(row);
    if (OnEnteringRow) OnEnteringRow(this, row);
    for (int cp = lastColPos; cp >= firstColPos; --cp) {
        const int col = cl[static_cast<size_t>(cp)].number;
        const TRect full{cl[static_cast<size_t>(cp)].start, top, cl[static_cast<size_t>(cp)].start + layout_->ColumnWidth(col),
                         bottom};
        // Cells whose parts show in other pieces of the region are still painted whole.
        if (!PaintRectVisible(full)) continue;
        if (OnEnteringColumn) OnEnteringColumn(this, col);
        TUiGridPen& pen = LockedCell(row, col) ? pens_.LockedGrid() : pens_.NormalGrid();
        const TRect rect = Shrunk(full, pen.Effect());
        // The active cell's editor covers it while it is being edited.
        const bool edited = editing_ && row == activeRow_ && col == activeCol_;
        TUiBaseTableCell* cell = edited ? nullptr : CellFor(row, col);
        if (cell) {
            const TUiCellData data = DoGetCellData(row, col, dpPaint);
            TUiCellAttributes attr;
            attr.Font = Font();
            cell->ResolveAttributes(row, col, attr);
            cell->DrawCell(canvas, rect, row, col, attr, data);
        } else {
            TUiCellAttributes attr;
            attr.Access = otxDefault;
            attr.Adjust = otaDefault;
            attr.Color = Color();
            attr.Font = Font();
            attr.FontColor = Font().Color();
            GetCellAttributes(row, col, attr);
            canvas.FillRect(rect, attr.Color);
        }
        if (pen.Effect() == geNone) continue;
        canvas.Pen().Width = 1;
        canvas.Pen().Style = pen.Style();
        canvas.Brush() = TBrush{Color(), TBrushStyle::bsSolid};
        if (pen.Effect() == ge3D) {
            canvas.Pen().Color = pen.SecondColor();
            canvas.MoveTo(full.Left, full.Bottom - 1);
            canvas.LineTo(full.Left, full.Top);
            canvas.LineTo(full.Right, full.Top);
        }
        canvas.Pen().Color = pen.NormalColor();
        if (pen.Effect() != geHorizontal) {
            canvas.MoveTo(full.Right - 1, full.Top);
            canvas.LineTo(full.Right - 1, full.Bottom);
        }
        if (pen.Effect() != geVertical) {
            canvas.MoveTo(full.Left, full.Bottom - 1);
            canvas.LineTo(full.Right, full.Bottom - 1);
        }
    }
}

void TUiCustomTable::PaintUnused(TCanvas& canvas) {
    const int w = ClientWidth(), h = ClientHeight();
    const int endX = layout_->VisibleCols().empty() ? 0 : layout_->VisibleCols().back().start;
    const int endY = layout_->VisibleRows().empty() ? 0 : layout_->VisibleRows().back().start;
    if (OnPaintUnusedArea) {
        if (endX < w || endY < h) OnPaintUnusedArea(this, canvas, TRect{0, 0, w, h});
        return;
    }
    if (endX < w) canvas.FillRect(TRect{endX, 0, w, h}, colorUnused_);
    if (endY < h) canvas.FillRect(TRect{0, endY, std::min(endX, w), h}, colorUnused_);
}

void TUiCustomTable::PaintActiveFrame(TCanvas& canvas) {
    const TRect full = CellRect(activeRow_, activeCol_);
    if (full.Right <= full.Left) return;
    TUiGridPen& pen = Focused() ? pens_.CellWhenFocused() : pens_.CellWhenUnfocused();
    if (pen.Effect() == geNone) return;
    const TGridEffect grid = pens_.NormalGrid().Effect();
    int left = full.Left, top = full.Top;
    int x2 = full.Right - 1, y2 = full.Bottom - 1;
    if (grid == geVertical || grid == geBoth || grid == ge3D) x2 = full.Right - 2;
    if (grid == geHorizontal || grid == geBoth || grid == ge3D) y2 = full.Bottom - 2;
    if (grid == ge3D) {
        ++left;
        ++top;
    }
    canvas.Brush() = TBrush{Focused() ? colors_.ActiveFocused() : colors_.ActiveUnfocused(), TBrushStyle::bsSolid};
    canvas.Pen().Width = 1;
    canvas.Pen().Style = pen.Style();
    canvas.Pen().Color = pen.NormalColor();
    const TGridEffect e = pen.Effect();
    const bool vertical = e == geVertical || e == geBoth || e == ge3D;
    const bool horizontal = e == geHorizontal || e == geBoth || e == ge3D;
    if (vertical) {
        canvas.MoveTo(x2, top);
        canvas.LineTo(x2, y2 + 1);
    }
    if (horizontal) {
        canvas.MoveTo(left, y2);
        canvas.LineTo(x2 + 1, y2);
    }
    if (e == ge3D) canvas.Pen().Color = pen.SecondColor();
    if (vertical) {
        canvas.MoveTo(left, top);
        canvas.LineTo(left, y2 + 1);
    }
    if (horizontal) {
        canvas.MoveTo(left, top);
        canvas.LineTo(x2 + 1, top);
    }
}

void TUiCustomTable::GetCellAttributes(int row, int col, TUiCellAttributes& attr) {
    TTableCellEntry map;
    cellMap_->GetAttributes(row, col, map);
    attr.Access = map.Access != otxDefault ? map.Access : attr.Access != otxDefault ? attr.Access : access_;
    attr.Adjust = map.Adjust != otaDefault ? map.Adjust : attr.Adjust != otaDefault ? attr.Adjust : adjust_;
    if (map.Font) attr.Font = *map.Font;
    const bool focused = Focused();
    if (row == activeRow_ && col == activeCol_) {
        if (focused && options_.Contains(otoAlwaysEditing) && attr.Access == otxNormal) {
            attr.Color = colors_.Editing();
            attr.FontColor = colors_.EditingText();
        } else if (focused) {
            attr.Color = colors_.ActiveFocused();
            attr.FontColor = colors_.ActiveFocusedText();
        } else {
            attr.Color = colors_.ActiveUnfocused();
            attr.FontColor = colors_.ActiveUnfocusedText();
        }
    } else if (row == activeRow_ && options_.Contains(otoBrowseRow)) {
        attr.Color = focused ? colors_.ActiveFocused() : colors_.ActiveUnfocused();
        attr.FontColor = focused ? colors_.ActiveFocusedText() : colors_.ActiveUnfocusedText();
    } else if (IsSelected(row, col)) {
        attr.Color = colors_.Selected();
        attr.FontColor = colors_.SelectedText();
    } else {
        const bool locked = LockedCell(row, col);
        if (map.Font) attr.FontColor = map.Font->Color();
        else if (locked) attr.FontColor = colors_.LockedText();
        if (map.Color != kNoCellColor) attr.Color = map.Color;
        else if (locked) attr.Color = colors_.Locked();
    }
    if (OnGetCellAttributes) OnGetCellAttributes(this, row, col, attr);
}

void TUiCustomTable::CellChanged(TComponent*) {
    if (Loading() || Destroying() || !HasWindow()) return;
    Lock l(*this);
    InvalidateTable();
}

uint8_t TUiCustomTable::FilterKey(TWMKey& msg) {
    switch (msg.CharCode) {
        case VK_ESCAPE: return kaTable;
        case VK_TAB: return options_.Contains(otoTabToArrow) ? kaTable : kaEditor;
        case VK_RETURN: return options_.Contains(otoEnterToArrow) ? kaTable : kaEditor;
        case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
            return kaNavigation;
        default: return kaEditor;
    }
}

intptr_t TUiCustomTable::AnswerQuery(uint32_t msg) {
    switch (msg) {
        case TBLM_GETOPTIONS: return static_cast<intptr_t>(options_.Bits());
        case TBLM_GETLOCKEDCOLS: return LockedCols();
        case TBLM_GETLOCKEDROWS: return LockedRows();
        case TBLM_GETACTIVECOL: return activeCol_;
        case TBLM_GETACTIVEROW: return activeRow_;
        default: return 0;
    }
}

// ---- active cell and selection -------------------------------------------------

void TUiCustomTable::SetActiveCell(int row, int col) {
    if (!Loading()) DoActiveCellMoving(0, row, col);
    SelectAndMove(row, col);
}

void TUiCustomTable::SelectAndMove(int row, int col) {
    if (extend_) ExtendSelection(row, col, false);
    else StartSelection(row, col, false);
    MoveActiveCell(row, col);
}

void TUiCustomTable::MoveActiveCell(int row, int col) {
    row = AdjustRow(row, 0);
    col = AdjustColumn(col, 0);
    if (row == activeRow_ && col == activeCol_) return;
    if (!HasWindow() || layout_->VisibleRows().size() < 2 || layout_->VisibleCols().size() < 2) {
        activeRow_ = row;
        activeCol_ = col;
        return;
    }
    {
        Lock l(*this);
        if (row != activeRow_) {
            for (int c = 0; c < LockedCols(); ++c) {
                InvalidateCell(activeRow_, c);
                InvalidateCell(row, c);
            }
            if (OnLeavingRow) OnLeavingRow(this, activeRow_);
        }
        if (col != activeCol_) {
            for (int r = 0; r < LockedRows(); ++r) {
                InvalidateCell(r, activeCol_);
                InvalidateCell(r, col);
            }
            if (OnLeavingColumn) OnLeavingColumn(this, activeCol_);
        }
        if (options_.Contains(otoBrowseRow) && row != activeRow_) InvalidateRow(activeRow_);
        InvalidateCell(activeRow_, activeCol_);
        activeRow_ = row;
        activeCol_ = col;
        ScrollRowIntoView(row);
        ScrollColumnIntoView(col);
        // An always-editing table opens the editor of every cell it moves to.
        if (options_.Contains(otoAlwaysEditing)) PostMessage(Handle(), TBLM_STARTEDITING);
        else InvalidateCell(row, col);
    }
    if (OnActiveCellChanged) OnActiveCellChanged(this, row, col);
}

void TUiCustomTable::StartSelection(int row, int col, bool keep) {
    if (!keep) {
        const auto& rl = layout_->VisibleRows();
        const auto& cl = layout_->VisibleCols();
        if (selection_.HasSelection())
            for (size_t r = 0; r + 1 < rl.size(); ++r)
                for (size_t c = 0; c + 1 < cl.size(); ++c)
                    if (selection_.IsSelected(rl[r].number, cl[c].number)) InvalidateCell(rl[r].number, cl[c].number);
    }
    anchorCol_ = std::clamp(col, LockedCols(), std::max(LockedCols(), ColCount() - 1));
    anchorRow_ = std::clamp(row, LockedRows(), std::max(LockedRows(), RowLimit() - 1));
    selection_.SetAnchor(anchorRow_, anchorCol_, keep);
    addMode_ = removeMode_ = false;
    if (keep) (selection_.IsSelected(anchorRow_, anchorCol_) ? removeMode_ : addMode_) = true;
}

void TUiCustomTable::ExtendSelection(int row, int col, bool keep) {
    auto span = [&](int r, int c, int& r1, int& r2, int& c1, int& c2) {
        r1 = std::min(r, anchorRow_);
        r2 = std::max(r, anchorRow_);
        c1 = std::min(c, anchorCol_);
        c2 = std::max(c, anchorCol_);
        if (options_.Contains(otoBrowseRow)) {
            c1 = LockedCols();
            c2 = ColCount() - 1;
        }
    };
    int a1, a2, b1, b2;
    span(activeRow_, activeCol_, a1, a2, b1, b2);
    int n1, n2, m1, m2;
    span(row, col, n1, n2, m1, m2);
    if (!keep) {
        // What was selected outside both rectangles is repainted as it goes.
        const auto& rl = layout_->VisibleRows();
        const auto& cl = layout_->VisibleCols();
        for (size_t r = 0; r + 1 < rl.size(); ++r)
            for (size_t c = 0; c + 1 < cl.size(); ++c)
                if (selection_.IsSelected(rl[r].number, cl[c].number)) InvalidateCell(rl[r].number, cl[c].number);
        const int ar = anchorRow_, ac = anchorCol_;
        selection_.SetAnchor(ar, ac, false);
    }
    selection_.SetExtent(row, col, addMode_ || extend_ || !removeMode_);
    for (int r = std::min(a1, n1); r <= std::max(a2, n2); ++r)
        for (int c = std::min(b1, m1); c <= std::max(b2, m2); ++c) {
            const bool inOld = r >= a1 && r <= a2 && c >= b1 && c <= b2;
            const bool inNew = r >= n1 && r <= n2 && c >= m1 && c <= m2;
            if (inOld != inNew) InvalidateCell(r, c);
        }
    InvalidateCell(activeRow_, activeCol_);
}

void TUiCustomTable::SelectRow(int row) {
    selection_.SelectRange(row, LockedCols(), row, ColCount() - 1);
    Lock l(*this);
    InvalidateRow(row);
}

void TUiCustomTable::SelectColumn(int col) {
    selection_.SelectRange(LockedRows(), col, RowLimit() - 1, col);
    Lock l(*this);
    InvalidateColumn(col);
}

void TUiCustomTable::SelectAll() {
    selection_.SelectAll();
    Lock l(*this);
    InvalidateTable();
}

bool TUiCustomTable::IsSelected(int row, int col) const {
    return selection_.HasSelection() && selection_.IsSelected(row, col);
}

// ---- commands and keys --------------------------------------------------------

void TUiCustomTable::ProcessCommand(uint16_t command) {
    if (options_.Contains(otoNoSelection)) extend_ = false;
    int row = activeRow_, col = activeCol_;
    switch (command) {
        case gcLeft: col = AdjustColumn(activeCol_, -1); break;
        case gcRight: col = AdjustColumn(activeCol_, +1); break;
        case gcUp: row = AdjustRow(activeRow_, -1); break;
        case gcDown: row = AdjustRow(activeRow_, +1); break;
        case gcHome: col = AdjustColumn(LockedCols(), 0); break;
        case gcEnd: col = AdjustColumn(ColCount() - 1, 0); break;
        case gcCtrlHome: row = AdjustRow(LockedRows(), 0); break;
        case gcCtrlEnd: row = AdjustRow(RowLimit() - 1, 0); break;
        case gcCtrlUp:
            row = AdjustRow(LockedRows(), 0);
            col = AdjustColumn(LockedCols(), 0);
            break;
        case gcCtrlDown:
            row = AdjustRow(RowLimit() - 1, 0);
            col = AdjustColumn(ColCount() - 1, 0);
            break;
        case gcCtrlPgUp: row = AdjustRow(TopRow(), 0); break;
        case gcCtrlPgDn: {
            const auto& rl = layout_->VisibleRows();
            int r = TopRow();
            if (rl.size() >= 2) {
                r = rl[rl.size() - 2].number;
                if (rl.back().start > ClientHeight() && rl.size() >= 3) r = rl[rl.size() - 3].number;
            }
            if (r < LockedRows()) r = TopRow();
            row = AdjustRow(r, 0);
            break;
        }
        case gcPgDn: Page(true, true); return;
        case gcPgUp: Page(true, false); return;
        case gcCtrlRight: Page(false, true); return;
        case gcCtrlLeft: Page(false, false); return;
        default: return;
    }
    DoActiveCellMoving(command, row, col);
    const bool differs = command == gcCtrlHome ? row != activeRow_ : (row != activeRow_ || col != activeCol_);
    if (!differs) return;
    // Down (Right) from a last row (column) that ends exactly at the edge
    // scrolls by one, so that the new row comes in at the bottom.
    if (command == gcDown && row > activeRow_) {
        const auto& rl = layout_->VisibleRows();
        if (rl.size() >= 2 && rl[rl.size() - 2].number == activeRow_ && rl.back().start == ClientHeight()) {
            const int r = AdjustRow(TopRow(), +1);
            if (r < row) {
                Lock l(*this);
                SetTopRow(r);
                SelectAndMove(row, col);
                return;
            }
        }
    }
    if (command == gcRight && col > activeCol_) {
        const auto& cl = layout_->VisibleCols();
        if (cl.size() >= 2 && cl[cl.size() - 2].number == activeCol_ && cl.back().start == ClientWidth()) {
            const int c = AdjustColumn(LeftCol(), +1);
            if (c < col) {
                Lock l(*this);
                SetLeftCol(c);
                SelectAndMove(row, col);
                return;
            }
        }
    }
    SelectAndMove(row, col);
}

// PgDn, PgUp, Ctrl+Right and Ctrl+Left: a page on, keeping the active
// cell's place on the screen.
void TUiCustomTable::Page(bool rows, bool forward) {
    const int active = rows ? activeRow_ : activeCol_;
    auto first = [&] { return rows ? TopRow() : LeftCol(); };
    auto adjust = [&](int n, int d) { return rows ? AdjustRow(n, d) : AdjustColumn(n, d); };
    auto list = [&]() -> const TUiTableLayout::List& { return rows ? layout_->VisibleRows() : layout_->VisibleCols(); };
    auto lastOf = [&](const TUiTableLayout::List& l) { return l.size() >= 2 ? l[l.size() - 2].number : first(); };
    auto setFirst = [&](int n) {
        if (rows) SetTopRow(n);
        else SetLeftCol(n);
    };
    if (!forward && active == first() && adjust(first(), -1) == first()) return;
    Lock l(*this);
    const int i = rows ? layout_->RowPosition(active) : layout_->ColumnPosition(active);
    const int old = first();
    if (forward) {
        const int last = lastOf(list());
        setFirst(active == last ? adjust(last, +1) : last);
    } else {
        setFirst(rows ? layout_->PageUpRow() : layout_->PageLeftCol());
    }
    const auto& now = list();
    int target;
    if (i < 0 || (!forward && first() == old)) target = adjust(first(), 0);
    else if (static_cast<size_t>(i) + 1 < now.size()) target = forward ? adjust(now[static_cast<size_t>(i)].number, 0)
                                                                         : now[static_cast<size_t>(i)].number;
    else target = lastOf(now);
    int row = rows ? target : activeRow_, col = rows ? activeCol_ : target;
    const uint16_t command = rows ? (forward ? gcPgDn : gcPgUp) : (forward ? gcCtrlRight : gcCtrlLeft);
    DoActiveCellMoving(command, row, col);
    SelectAndMove(row, col);
}

void TUiCustomTable::KeyDown(uint16_t key, int32_t keyData) {
    const uint8_t mods = GetShiftFlags();
    uint16_t command;
    if (options_.Contains(otoTabToArrow) && key == VK_TAB) {
        command = mods == 0 ? gcRight : mods == 2 ? gcLeft : 0;
    } else if (options_.Contains(otoEnterToArrow) && key == VK_RETURN) {
        command = mods == 0 ? gcRight : 0;
    } else {
        TUiCommandProcessor* p = Controller() ? &Controller()->EntryCommands() : nullptr;
        command = p ? p->TranslateUsing({commandTable_}, TWMKey{key, keyData}) : 0;
    }
    if (editing_) {
        if (!options_.Contains(otoAlwaysEditing) && (command == gcStartEdit || key == VK_ESCAPE)) {
            StopEditing(key != VK_ESCAPE);
            return;
        }
    } else if (command == gcStartEdit) {
        PostMessage(Handle(), TBLM_STARTEDITING);
        return;
    } else if ((command == 0 || (command >= 76 && command <= 255)) &&
               (key == VK_SPACE || (key >= 0x30 && key <= 0x6F) || key >= 0xBA) && !(mods & 4) && !(mods & 8)) {
        // A character: the editor opens and gets it as its first keystroke.
        startPending_ = true;
        pendingChar_ = 0;
        PostMessage(Handle(), TBLM_STARTEDITING);
        PostMessage(Handle(), TBLM_PASSKEYDOWN, key, keyData);
        return;
    }
    extend_ = false;
    switch (command) {
        case gcLeft: case gcRight: case gcUp: case gcDown: case gcHome: case gcEnd: case gcCtrlHome: case gcCtrlEnd:
        case gcCtrlUp: case gcCtrlDown: case gcCtrlPgUp: case gcCtrlPgDn: case gcPgDn: case gcPgUp:
        case gcCtrlRight: case gcCtrlLeft:
            ProcessCommand(command);
            return;
        case gcCopy: if (OnClipboardCopy) OnClipboardCopy(this); return;
        case gcCut: if (OnClipboardCut) OnClipboardCut(this); return;
        case gcPaste: if (OnClipboardPaste) OnClipboardPaste(this); return;
        default: break;
    }
    static constexpr uint16_t kShifted[][2] = {{17, gcDown}, {18, gcEnd}, {19, gcHome}, {20, gcLeft}, {21, gcPgDn},
                                               {22, gcPgUp}, {23, gcRight}, {24, gcUp}, {25, gcCtrlPgDn},
                                               {26, gcCtrlHome}, {27, gcCtrlEnd}, {28, gcCtrlPgUp}, {29, 74}, {30, 75}};
    for (const auto& s : kShifted)
        if (command == s[0]) {
            extend_ = true;
            ProcessCommand(s[1]);
            return;
        }
    if (command >= 256 && OnUserCommand) OnUserCommand(this, command);
}

// ---- mouse ------------------------------------------------------------------------

namespace {
// Rows and columns cannot be dragged smaller than this.
constexpr int kMinDragSize = 6;
// Listed entries of a layout list (the last entry only closes the list).
size_t ListedCount(const TUiTableLayout::List& l) { return l.empty() ? 0 : l.size() - 1; }
}  // namespace

// The right edge of the last listed locked column, -1 when none is listed.
int TUiCustomTable::HeadingEdgeX() const {
    const auto& cl = layout_->VisibleCols();
    size_t k = 0;
    while (k < ListedCount(cl) && cl[k].number < LockedCols()) ++k;
    return k == 0 ? -1 : cl[k].start;
}

int TUiCustomTable::HeadingEdgeY() const {
    const auto& rl = layout_->VisibleRows();
    size_t k = 0;
    while (k < ListedCount(rl) && rl[k].number < LockedRows()) ++k;
    return k == 0 ? -1 : rl[k].start;
}

TUiTblZone TUiCustomTable::ResizeZoneAt(int x, int y, int& listPos) const {
    const int cx = HeadingEdgeX(), cy = HeadingEdgeY();
    if (x >= cx && y >= cy) return tzNone;
    if (x < cx) {
        const auto& rl = layout_->VisibleRows();
        for (size_t i = 0; i < ListedCount(rl); ++i) {
            const int e = rl[i + 1].start;
            if (e - 2 <= y && y <= e + 2) {
                listPos = static_cast<int>(i);
                return tzRows;
            }
        }
    }
    if (y < cy) {
        const auto& cl = layout_->VisibleCols();
        for (size_t i = 0; i < ListedCount(cl); ++i) {
            const int e = cl[i + 1].start;
            if (e - 2 <= x && x <= e + 2) {
                listPos = static_cast<int>(i);
                return tzColumns;
            }
        }
    }
    return tzNone;
}

TUiTblZone TUiCustomTable::MoveZoneAt(int x, int y) const {
    const int cx = HeadingEdgeX(), cy = HeadingEdgeY();
    if (x >= cx && y >= cy) return tzNone;
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    if (x >= cx && y < cy && !cl.empty() && x < cl.back().start) return tzColumns;
    if (x < cx && y >= cy && !rl.empty() && y < rl.back().start) return tzRows;
    return tzNone;
}

// Over a line that may be dragged the split cursor shows, over a heading
// that may be dragged the move cursor; elsewhere the table's own cursor.
void TUiCustomTable::SetCursorAt(int x, int y) {
    const bool over = mode_ == tmOverRowLine || mode_ == tmOverColLine || mode_ == tmOverRowMove ||
                      mode_ == tmOverColMove;
    if (mode_ != tmBrowsing && !over) return;
    if (!over) browseCursor_ = Cursor();
    TUiTblMouseMode next = tmBrowsing;
    if (Focused() && !editing_) {
        int pos = 0;
        TUiTblZone line = ResizeZoneAt(x, y, pos);
        if ((line == tzRows && options_.Contains(otoNoRowResizing)) ||
            (line == tzColumns && options_.Contains(otoNoColResizing)))
            line = tzNone;
        if (line != tzNone) {
            resizePos_ = pos;
            next = line == tzRows ? tmOverRowLine : tmOverColLine;
        } else if (options_.Contains(otoAllowColMoves) || options_.Contains(otoAllowRowMoves)) {
            const TUiTblZone zone = MoveZoneAt(x, y);
            if (zone == tzColumns && options_.Contains(otoAllowColMoves)) next = tmOverColMove;
            if (zone == tzRows && options_.Contains(otoAllowRowMoves)) next = tmOverRowMove;
        }
    }
    mode_ = next;
    switch (next) {
        case tmOverColMove: TWindow::SetCursor(crUiColumnMoveCursor); break;
        case tmOverRowMove: TWindow::SetCursor(crUiRowMoveCursor); break;
        case tmOverColLine: TWindow::SetCursor(crHSplit); break;
        case tmOverRowLine: TWindow::SetCursor(crVSplit); break;
        default: TWindow::SetCursor(browseCursor_); break;
    }
}

// The resize line and the move indicator are XOR figures: toggling one
// twice removes it.
void TUiCustomTable::ToggleResizeLine() {
    XorFigure f;
    f.style = TPenStyle::psDot;
    if (mode_ == tmResizingRow) f.rect = {0, linePos_, ClientWidth(), linePos_};
    else f.rect = {linePos_, 0, linePos_, ClientHeight()};
    ToggleXorFigure(f);
}

void TUiCustomTable::ToggleMoveIndicator() {
    if (drag_) drag_->HideImage();
    const int k = moveSource_ < moveTarget_ ? moveTarget_ + 1 : moveTarget_;
    const auto& list = mode_ == tmMovingRow ? layout_->VisibleRows() : layout_->VisibleCols();
    const int at = list[static_cast<size_t>(std::min<int>(k, static_cast<int>(list.size()) - 1))].start;
    XorFigure f;
    f.width = 3;
    if (mode_ == tmMovingRow) f.rect = {0, at, ClientWidth(), at};
    else f.rect = {at, 0, at, ClientHeight()};
    ToggleXorFigure(f);
    if (drag_) drag_->ShowImage();
}

void TUiCustomTable::CancelMouseMode() {
    drag_.reset();
    if (mode_ == tmResizingRow || mode_ == tmResizingCol) ToggleResizeLine();
    if (mode_ == tmMovingRow || mode_ == tmMovingCol) ToggleMoveIndicator();
    mode_ = tmBrowsing;
}

// A press: on a line between headings it starts resizing, on a heading that
// may move it starts moving; on a cell it moves there (a click on the active
// cell opens its editor and hands it the click), on a locked cell it selects
// a row or column where the options say so, below or right of the sheet it
// goes to the last row or column.
void TUiCustomTable::MouseDown(uintptr_t keys, intptr_t position) {
    const int x = LoSigned(static_cast<uintptr_t>(position)), y = HiSigned(static_cast<uintptr_t>(position));
    const bool tookFocus = !Focused();
    if (tookFocus) SetFocus();
    SetCursorAt(x, y);  // as the cursor's own message would have before the press
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    if (mode_ == tmOverRowLine || mode_ == tmOverColLine) {
        const bool rows = mode_ == tmOverRowLine;
        mode_ = rows ? tmResizingRow : tmResizingCol;
        const int start = (rows ? rl : cl)[static_cast<size_t>(resizePos_)].start;
        linePos_ = std::max(rows ? y : x, start + kMinDragSize);
        ToggleResizeLine();
        return;
    }
    int row, col;
    const int region = CellAtPoint(x, y, row, col);
    if (mode_ == tmOverRowMove || mode_ == tmOverColMove) {
        const bool rows = mode_ == tmOverRowMove;
        mode_ = rows ? tmMovingRow : tmMovingCol;
        moveSource_ = rows ? layout_->RowPosition(row) : layout_->ColumnPosition(col);
        moveTarget_ = moveSource_;
        TRect r;
        if (rows) {
            const int top = rl[static_cast<size_t>(moveSource_)].start;
            r = {cl.front().start, top, cl.size() > 1 ? cl[1].start : cl.front().start,
                 std::min(ClientHeight(), top + layout_->RowHeight(row))};
        } else {
            const int left = cl[static_cast<size_t>(moveSource_)].start;
            r = {left, rl.front().start, std::min(ClientWidth(), left + layout_->ColumnWidth(col)),
                 rl.size() > 1 ? rl[1].start : rl.front().start};
        }
        const TPoint tl = ClientToScreen({r.Left, r.Top}), br = ClientToScreen({r.Right, r.Bottom});
        const TPoint m = ClientToScreen({x, y});
        if (br.x > tl.x && br.y > tl.y)
            drag_ = std::make_unique<TUiDragShow>(m.x, m.y, TRect{tl.x, tl.y, br.x - 1, br.y - 1}, clBtnFace);
        ToggleMoveIndicator();
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    const bool always = options_.Contains(otoAlwaysEditing);
    switch (region) {
        case 0: {
            bool passPosted = false;
            bool drag = false;
            {
                Lock l(*this);
                DoActiveCellMoving(250, row, col);
                if (options_.Contains(otoNoSelection)) {
                    if (!always && row == activeRow_ && col == activeCol_ && !tookFocus) {
                        PostMessage(Handle(), TBLM_STARTEDITING);
                        PostMessage(Handle(), TBLM_PASSMOUSEDOWN, keys, position);
                        passPosted = true;
                    }
                } else if (shift) {
                    drag = true;
                    if (!ctrl) addMode_ = true;
                    ExtendSelection(row, col, ctrl);
                } else {
                    drag = true;
                    if (!ctrl && row == activeRow_ && col == activeCol_ && !tookFocus) {
                        PostMessage(Handle(), TBLM_STARTEDITING);
                        PostMessage(Handle(), TBLM_PASSMOUSEDOWN, keys, position);
                        passPosted = true;
                        drag = false;
                    }
                    StartSelection(row, col, ctrl);
                }
                MoveActiveCell(row, col);
            }
            // With an editor that opens on every move the click follows it there.
            if (always && !passPosted) PostMessage(Handle(), TBLM_PASSMOUSEDOWN, keys, position);
            if (drag && options_.Contains(otoMouseDragSelect)) mode_ = tmDragSelecting;
            return;
        }
        case 1: {
            if (editing_ && !StopEditing(true)) return;
            {
                Lock l(*this);
                if (options_.Contains(otoRowSelection) && row >= LockedRows()) SelectRow(row);
                if (options_.Contains(otoColSelection) && col >= LockedCols()) SelectColumn(col);
                if (options_.Contains(otoRowSelection) && options_.Contains(otoColSelection) && row < LockedRows() &&
                    col < LockedCols())
                    SelectAll();
            }
            if (!editing_ && OnLockedCellClick) OnLockedCellClick(this, row, col);
            return;
        }
        case 2: {
            if (editing_ && !editing_->CanStopEditing(true)) return;
            if (row < 0) row = AdjustRow(RowLimit() - 1, 0);
            if (col < 0) col = AdjustColumn(ColCount() - 1, 0);
            if (row == activeRow_ && col == activeCol_) return;
            DoActiveCellMoving(0, row, col);
            StartSelection(row, col, false);
            MoveActiveCell(row, col);
            return;
        }
        default: return;
    }
}

void TUiCustomTable::MouseMove(uintptr_t keys, intptr_t position) {
    const int x = LoSigned(static_cast<uintptr_t>(position)), y = HiSigned(static_cast<uintptr_t>(position));
    if (drag_) {
        const TPoint s = ClientToScreen({x, y});
        drag_->MoveTo(s.x, s.y);
    }
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    int row, col;
    switch (mode_) {
        case tmDragSelecting: {
            const int region = CellAtPoint(x, y, row, col);
            if (region >= 2) {
                if (row == -2) row = AdjustRow(activeRow_, -1);
                else if (row == -1) row = std::min(RowLimit() - 1, rl[ListedCount(rl) - 1].number + 1);
                if (col == -2) col = AdjustColumn(activeCol_, -1);
                else if (col == -1) col = std::min(ColCount() - 1, cl[ListedCount(cl) - 1].number + 1);
            } else if (region == 1) {
                if (row < LockedRows()) row = AdjustRow(activeRow_, -1);
                if (col < LockedCols()) col = AdjustColumn(activeCol_, -1);
            }
            DoActiveCellMoving(250, row, col);
            if (row == activeRow_ && col == activeCol_) return;
            const bool keep = (keys & MK_CONTROL) != 0;
            if (!keep) addMode_ = true;
            Lock l(*this);
            ExtendSelection(row, col, keep);
            MoveActiveCell(row, col);
            return;
        }
        case tmResizingRow:
        case tmResizingCol: {
            const bool rows = mode_ == tmResizingRow;
            const int start = (rows ? rl : cl)[static_cast<size_t>(resizePos_)].start;
            // The line stops short of the start: a drag never makes a row or column smaller.
            const int at = std::max(rows ? y : x, start + kMinDragSize);
            if (at == linePos_) return;
            ToggleResizeLine();
            linePos_ = at;
            ToggleResizeLine();
            return;
        }
        case tmMovingRow:
        case tmMovingCol: {
            CellAtPoint(x, y, row, col);
            const bool rows = mode_ == tmMovingRow;
            if (rows ? row < LockedRows() : col < LockedCols()) return;
            const int pos = rows ? layout_->RowPosition(row) : layout_->ColumnPosition(col);
            if (pos < 0 || pos == moveTarget_) return;
            ToggleMoveIndicator();
            moveTarget_ = pos;
            ToggleMoveIndicator();
            return;
        }
        default:
            // No button held: what the cursor shows over this point.
            if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) SetCursorAt(x, y);
            return;
    }
}

void TUiCustomTable::MouseUp() {
    drag_.reset();
    const auto& rl = layout_->VisibleRows();
    const auto& cl = layout_->VisibleCols();
    switch (mode_) {
        case tmDragSelecting: mode_ = tmBrowsing; return;
        case tmResizingRow:
        case tmResizingCol: {
            ToggleResizeLine();
            const bool rows = mode_ == tmResizingRow;
            const auto& entry = (rows ? rl : cl)[static_cast<size_t>(resizePos_)];
            const int size = std::max(linePos_, entry.start + kMinDragSize) - entry.start;
            mode_ = tmBrowsing;
            Lock l(*this);
            if (rows) rows_->SetRowHeight(entry.number, size);
            else if (TUiTableColumn* c = columns_->Column(entry.number)) c->SetWidth(size);
            InvalidateTable();
            return;
        }
        case tmMovingRow:
        case tmMovingCol: {
            ToggleMoveIndicator();
            const bool rows = mode_ == tmMovingRow;
            mode_ = tmBrowsing;
            if (moveSource_ == moveTarget_) return;
            const auto& list = rows ? rl : cl;
            const int s = list[static_cast<size_t>(moveSource_)].number;
            const int t = list[static_cast<size_t>(moveTarget_)].number;
            Lock l(*this);
            // The moved row or column travels one place at a time.
            if (s > t)
                for (int b = s - 1; b >= t; --b) rows ? rows_->Exchange(b, b + 1) : columns_->Exchange(b, b + 1);
            else
                for (int b = s; b < t; ++b) rows ? rows_->Exchange(b, b + 1) : columns_->Exchange(b, b + 1);
            int& active = rows ? activeRow_ : activeCol_;
            auto adjust = [&](int v, int d) { return rows ? AdjustRow(v, d) : AdjustColumn(v, d); };
            int moved = active;
            if (active == s) moved = t;
            else if (s < t && s < active && active <= t) moved = adjust(active, -1);
            else if (s > t && t <= active && active < s) moved = adjust(active, +1);
            if (moved != active) {
                active = moved;
                if (rows) anchorRow_ = moved;
                else anchorCol_ = moved;
                InvalidateTable();
            }
            return;
        }
        default: return;
    }
}

void TUiCustomTable::DoOnMouseWheel(TShiftState shift, int16_t delta, int16_t x, int16_t y) {
    TUiTableAncestor::DoOnMouseWheel(shift, delta, x, y);
    if (shift.Contains(TShiftStateValue::ssCtrl)) {
        Page(true, delta <= 0);
    } else {
        ProcessCommand(delta < 0 ? gcDown : gcUp);
    }
}

void TUiCustomTable::WndProc(Msg& msg) {
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: Paint(PaintCanvas()); return;
        case WM_GETDLGCODE:
            msg.result = DLGC_WANTARROWS | DLGC_WANTCHARS | (options_.Contains(otoTabToArrow) ? DLGC_WANTTAB : 0);
            return;
        case WM_KEYDOWN:
            TUiTableAncestor::WndProc(msg);
            KeyDown(static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam));
            return;
        case WM_CHAR:
            // The character of a key that opens the editor follows it there.
            if (startPending_ && !pendingChar_) pendingChar_ = msg.wParam;
            return;
        case TBLM_STARTEDITING:
            startPending_ = false;
            if (!StartEditing()) {
                Lock l(*this);
                InvalidateCell(activeRow_, activeCol_);
            }
            msg.result = 1;
            return;
        case TBLM_PASSKEYDOWN:
            if (editing_ && editing_->GetEditorWindow()) {
                if (TWinControl* e = editing_->GetEditorControl()) e->SetFocus();
                // The key itself (a check box toggles on Space), then its character.
                PostMessage(editing_->GetEditorWindow(), WM_KEYDOWN, msg.wParam & 0xFFFF, msg.lParam);
                if (pendingChar_) PostMessage(editing_->GetEditorWindow(), WM_CHAR, pendingChar_, msg.lParam);
            }
            pendingChar_ = 0;
            msg.result = 1;
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            TUiTableAncestor::WndProc(msg);
            if (editing_ && editorShown_) {
                // The focus belongs in the open editor.
                TWinControl* e = editing_->GetEditorControl();
                if (msg.id == WM_SETFOCUS && e && msg.wParam != e->Handle()) e->SetFocus();
                return;
            }
            focused_ = msg.id == WM_SETFOCUS;
            Lock l(*this);
            InvalidateCell(activeRow_, activeCol_);
            if (options_.Contains(otoBrowseRow)) InvalidateRow(activeRow_);
            return;
        }
        case WM_VSCROLL:
        case WM_HSCROLL: {
            const int code = LoWord(msg.wParam);
            const bool horizontal = msg.id == WM_HSCROLL;
            if (code == SB_ENDSCROLL || (code == SB_THUMBTRACK && !options_.Contains(otoThumbTrack))) {
                TUiTableAncestor::WndProc(msg);
                return;
            }
            SetFocus();
            if (editing_ && !editing_->CanStopEditing(true)) return;
            if (code <= SB_PAGEDOWN) ScrollBarAction(horizontal, code);
            else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
                const int p = HiSigned(msg.wParam);
                if (horizontal) {
                    const int c = layout_->LeftColFromThumb(p);
                    if (c != LeftCol()) SetLeftCol(c);
                } else if (p != layout_->VerticalPosition()) {
                    SetTopRow(layout_->TopRowFromThumb(p));
                }
            }
            msg.result = 0;
            return;
        }
        case WM_LBUTTONDOWN:
            TUiTableAncestor::WndProc(msg);
            MouseDown(msg.wParam, msg.lParam);
            return;
        case WM_MOUSEMOVE:
            TUiTableAncestor::WndProc(msg);
            MouseMove(msg.wParam, msg.lParam);
            return;
        case WM_LBUTTONUP:
            TUiTableAncestor::WndProc(msg);
            MouseUp();
            return;
        case WM_SETCURSOR:
            if (LoWord(static_cast<uintptr_t>(msg.lParam)) != HTCLIENT) {
                if (mode_ != tmDragSelecting && mode_ != tmResizingRow && mode_ != tmResizingCol &&
                    mode_ != tmMovingRow && mode_ != tmMovingCol)
                    mode_ = tmBrowsing;
                TUiTableAncestor::WndProc(msg);
                return;
            } else {
                const TPoint p = ScreenToClient(GetCursorPos());
                SetCursorAt(p.x, p.y);
                msg.result = 1;
                return;
            }
        case WM_CANCELMODE:
            TUiTableAncestor::WndProc(msg);
            // A drag that loses the mouse ends without changing anything.
            CancelMouseMode();
            return;
        case WM_LBUTTONDBLCLK: {
            TUiTableAncestor::WndProc(msg);
            int row, col;
            if (CellAtPoint(LoSigned(static_cast<uintptr_t>(msg.lParam)), HiSigned(static_cast<uintptr_t>(msg.lParam)),
                            row, col) == 0) {
                if (OnDblClick) OnDblClick(this);
                PostMessage(Handle(), TBLM_STARTEDITING);
                PostMessage(Handle(), TBLM_PASSMOUSEDOWN, msg.wParam, msg.lParam);
            }
            return;
        }
        case TBLM_PASSMOUSEDOWN:
            if (editing_ && editing_->AcceptActivationClick() && editing_->GetEditorWindow()) {
                if (TWinControl* e = editing_->GetEditorControl()) e->SetFocus();
                PostMessage(editing_->GetEditorWindow(), WM_LBUTTONDOWN, msg.wParam, msg.lParam);
            }
            msg.result = 1;
            return;
        default: TUiTableAncestor::WndProc(msg);
    }
}

}  // namespace nv
