#pragma once
// The table grid: a sheet of RowLimit rows by ColCount columns whose first
// LockedRows rows and LockedCols columns stay on screen while the rest
// scrolls. It stores no values: each cell is painted by a cell component
// (the cell map's, the locked rows' cell, or the column's), with the value
// the program hands out through OnGetCellData. Invalidations are collected
// under a nested redraw lock and painted once when it is released; keys move
// the active cell through the controller's "Grid" command table.
#include <functional>
#include <memory>
#include <string>

#include "controls/table/selection_list.h"
#include "controls/table/sparse_array.h"
#include "controls/table/table_cell.h"
#include "controls/table/table_cells.h"
#include "controls/table/table_colors.h"
#include "controls/table/table_columns.h"
#include "controls/table/table_layout.h"
#include "controls/table/table_rows.h"
#include "controls/base/ui_scroll_style.h"
#include "editor/base/window_messages.h"

namespace nv {
class TUiDragShow;
}

namespace nv {

// The grid's commands (the "Grid" command table's numbers).
enum : uint16_t {
    gcCtrlPgDn = 2, gcCtrlDown = 3, gcCopy = 6, gcCut = 8, gcDown = 15, gcEnd = 16, gcCtrlHome = 31,
    gcHome = 42, gcCtrlEnd = 45, gcLeft = 46, gcPgDn = 48, gcCtrlLeft = 49, gcCtrlRight = 50, gcPaste = 51,
    gcPgUp = 52, gcRight = 55, gcStartEdit = 69, gcCtrlUp = 70, gcCtrlPgUp = 71, gcUp = 73,
};

// What the mouse is doing with the table.
enum TUiTblMouseMode {
    tmBrowsing, tmDragSelecting, tmOverRowLine, tmOverColLine, tmResizingRow, tmResizingCol, tmOverRowMove,
    tmOverColMove, tmMovingRow, tmMovingCol,
};
// A hit test's answer: nothing, the rows' heading side, the columns' heading side.
enum TUiTblZone { tzNone, tzRows, tzColumns };

class TUiCustomTable : public TUiTableAncestor {
public:
    explicit TUiCustomTable(TComponent* owner);
    ~TUiCustomTable() override;

    // Parts.
    TUiTableRows& Rows() { return *rows_; }
    TUiTableColumns& Columns() { return *columns_; }
    TUiTableCells& CellMap() { return *cellMap_; }
    TUiTableColors& Colors() { return colors_; }
    TUiGridPenSet& GridPenSet() { return pens_; }
    const TUiTableLayout& Layout() const { return *layout_; }

    int ActiveRow() const { return activeRow_; }
    int ActiveCol() const { return activeCol_; }
    void SetActiveRow(int v) { SetActiveCell(v, activeCol_); }
    void SetActiveCol(int v) { SetActiveCell(activeRow_, v); }
    int TopRow() const { return layout_->TopRow(); }
    int LeftCol() const { return layout_->LeftCol(); }
    void SetTopRow(int v) { SetTopLeftCell(v, LeftCol()); }
    void SetLeftCol(int v) { SetTopLeftCell(TopRow(), v); }
    int LockedRows() const { return layout_->LockedRows(); }
    int LockedCols() const { return layout_->LockedCols(); }
    void SetLockedRows(int v);
    void SetLockedCols(int v);
    int RowLimit() const { return rows_->Limit(); }
    void SetRowLimit(int v);
    int ColCount() const { return columns_->Count(); }
    void SetColCount(int v);
    TColor ColorUnused() const { return colorUnused_; }
    void SetColorUnused(TColor c);
    TUiTblAccess Access() const { return access_; }
    void SetAccess(TUiTblAccess v);
    TUiTblAdjust Adjust() const { return adjust_; }
    void SetAdjust(TUiTblAdjust v);
    TUiTblOptionSet Options() const { return options_; }
    void SetOptions(TUiTblOptionSet v);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v);
    TUiBaseTableCell* LockedRowsCell() const { return lockedRowsCell_; }
    void SetLockedRowsCell(TUiBaseTableCell* cell);

    // Scrolling and moving.
    void SetTopLeftCell(int row, int col);
    int AdjustRow(int row, int direction) const { return layout_->AdjustRow(row, direction); }
    int AdjustColumn(int col, int direction) const { return layout_->AdjustColumn(col, direction); }
    void ScrollRowIntoView(int row);
    void ScrollColumnIntoView(int col);
    int CellAtPoint(int x, int y, int& row, int& col) const { return layout_->CellAtPoint(x, y, row, col); }
    virtual void ScrollBarAction(bool horizontal, int action);
    void SetActiveCell(int row, int col);
    void SelectAndMove(int row, int col);
    void MoveActiveCell(int row, int col);
    virtual void ProcessCommand(uint16_t command);

    // In-place editing of the active cell: false when it did not open (or
    // would not close).
    bool StartEditing();
    bool StopEditing(bool saveValue);
    TUiBaseTableCell* EditingCell() const { return editing_; }

    // Selection.
    void StartSelection(int row, int col, bool keep);
    void ExtendSelection(int row, int col, bool keep);
    void SelectRow(int row);
    void SelectColumn(int col);
    void SelectAll();
    bool IsSelected(int row, int col) const;
    const TUiSelectionList& Selection() const { return selection_; }

    // The mouse: a line between two row headings (tzRows) or column headings
    // (tzColumns) within 2 pixels, with the list position of the row or
    // column it ends; a heading that can be dragged to move its row or column.
    TUiTblZone ResizeZoneAt(int x, int y, int& listPos) const;
    TUiTblZone MoveZoneAt(int x, int y) const;
    TUiTblMouseMode MouseMode() const { return mode_; }
    // Where the resize line is, in client pixels along its axis.
    int ResizeLinePosition() const { return linePos_; }
    // The picture of the heading being dragged (null unless a move is on).
    const TUiDragShow* DragImage() const { return drag_.get(); }

    // Painting.
    void AllowRedraw(bool allow);
    int RedrawLockCount() const { return lock_; }
    void InvalidateCell(int row, int col);
    void InvalidateRow(int row);
    void InvalidateColumn(int col);
    void InvalidateTable();
    void InvalidateScrollableRows();
    void InvalidateScrollableColumns();
    // The cell's rectangle on screen (empty when it is not listed).
    TRect CellRect(int row, int col) const;

    // The table's side of the cell protocol.
    void CellChanged(TComponent* sender) override;
    uint8_t FilterKey(TWMKey& msg) override;
    void GetCellAttributes(int rowNum, int colNum, TUiCellAttributes& cellAttr) override;
    TColor TableColorValue() const override { return Color(); }
    const TFont& TableFontValue() const override { return font_; }

    // The table's own colour and font, which cells follow unless told otherwise.
    TFont& Font() { return font_; }
    void SetFont(const TFont& f);
    void SetColor(TColor c);
    void Notification(TComponent* c, TOperation op) override;

    // Events.
    std::function<void(TComponent* sender, int row, int col)> OnActiveCellChanged;
    std::function<void(TComponent* sender, uint16_t command, int& row, int& col)> OnActiveCellMoving;
    std::function<void(TComponent* sender)> OnClipboardCopy, OnClipboardCut, OnClipboardPaste;
    std::function<void(TComponent* sender, int col1, int col2, TUiTblActions action)> OnColumnsChanged;
    std::function<void(TComponent* sender, int row1, int row2, TUiTblActions action)> OnRowsChanged;
    std::function<void(TComponent* sender, int col)> OnEnteringColumn, OnLeavingColumn;
    std::function<void(TComponent* sender, int row)> OnEnteringRow, OnLeavingRow;
    std::function<void(TComponent* sender, int row, int col, TUiCellAttributes& attr)> OnGetCellAttributes;
    // Where the value of a cell is and how large it is; leave it empty for none.
    std::function<void(TComponent* sender, int row, int col, TUiCellDataPurpose purpose, TUiCellData& data)>
        OnGetCellData;
    std::function<void(TComponent* sender, TCanvas& canvas, const TRect& unusedRect)> OnPaintUnusedArea;
    std::function<void(TComponent* sender, int& row, int& col)> OnTopLeftCellChanging;
    std::function<void(TComponent* sender, int row, int col)> OnTopLeftCellChanged;
    std::function<void(TComponent* sender, uint16_t command)> OnUserCommand;
    std::function<void(TComponent* sender, int row, int col, bool& allowIt)> OnBeginEdit;
    std::function<void(TComponent* sender, TUiTableCellAncestor* cell, int row, int col, bool& allowIt)> OnEndEdit;
    std::function<void(TComponent* sender, int row, int col)> OnDoneEdit;
    std::function<void(TComponent* sender, int row, int col)> OnLockedCellClick;
    // A double click on a cell, before the cell's editor is asked to open.
    std::function<void(TComponent* sender)> OnDblClick;
    std::function<void(TComponent* sender, int row, int col, TRect& cellRect, TUiTblEditorStyle& cellStyle)>
        OnSizeCellEditor;

protected:
    void CreateWnd() override;
    void WndProc(Msg& msg) override;
    void BoundsChanged() override;
    intptr_t AnswerQuery(uint32_t msg) override;
    void DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y) override;
    virtual TUiCellData DoGetCellData(int row, int col, TUiCellDataPurpose purpose);

private:
    bool HasWindow() const { return HandleAllocated(); }
    void Paint(TCanvas& canvas);
    void PaintRow(TCanvas& canvas, int rowPos, int firstColPos, int lastColPos);
    void PaintUnused(TCanvas& canvas);
    void PaintActiveFrame(TCanvas& canvas);
    TUiBaseTableCell* CellFor(int row, int col) const;
    void Flush();
    void RowsChanged(int r1, int r2, TUiTblActions action);
    void ColumnsChanged(int c1, int c2, TUiTblActions action);
    void UpdateVertical();
    void UpdateHorizontal();
    void ScrollTo(int row, int col);
    bool LockedCell(int row, int col) const { return row < LockedRows() || col < LockedCols(); }
    void Page(bool rows, bool forward);
    // Fires OnActiveCellMoving; an open editor must close (saving) before a move.
    void DoActiveCellMoving(uint16_t command, int& row, int& col);
    TRect EditorRect();
    void PlaceEditor();
    void KeyDown(uint16_t key, int32_t keyData);
    void MouseDown(uintptr_t keys, intptr_t position);
    void MouseMove(uintptr_t keys, intptr_t position);
    void MouseUp();
    // The cursor and the over-zone mode for the mouse at (x, y).
    void SetCursorAt(int x, int y);
    void CancelMouseMode();
    void ToggleResizeLine();
    void ToggleMoveIndicator();
    int HeadingEdgeX() const;
    int HeadingEdgeY() const;

    std::unique_ptr<TUiTableRows> rows_;
    std::unique_ptr<TUiTableColumns> columns_;
    std::unique_ptr<TUiTableCells> cellMap_;
    std::unique_ptr<TUiTableLayout> layout_;
    TUiTableColors colors_;
    TUiGridPenSet pens_;
    TUiCellArray invalid_;
    TUiSelectionList selection_{10, 10};
    int activeRow_ = 1, activeCol_ = 1;
    int anchorRow_ = 1, anchorCol_ = 1;
    bool extend_ = false, addMode_ = false, removeMode_ = false;
    int lock_ = 0;
    bool focused_ = false;
    TColor colorUnused_ = platform::clWindow;
    TUiTblAccess access_ = otxNormal;
    TUiTblAdjust adjust_ = otaCenterLeft;
    TUiTblOptionSet options_;
    TScrollStyle scrollBars_ = ssBoth;
    TUiBaseTableCell* lockedRowsCell_ = nullptr;
    std::string commandTable_;
    TUiBaseTableCell* editing_ = nullptr;
    bool editorShown_ = false;
    bool startPending_ = false;
    uintptr_t pendingChar_ = 0;
    TFont font_;
    int lockedRowsStored_ = 1, lockedColsStored_ = 1;
    TUiTblMouseMode mode_ = tmBrowsing;
    int resizePos_ = 0, linePos_ = 0;
    int moveSource_ = 0, moveTarget_ = 0;
    std::unique_ptr<TUiDragShow> drag_;
    int browseCursor_ = 0;
};

// Publishes the grid (nothing of its own).
class TUiTable : public TUiCustomTable {
public:
    using TUiCustomTable::TUiCustomTable;
};

// The letters of the n-th column heading: 1 A, 26 Z, 27 AA, 703 AAA; empty for n <= 0.
std::string ColumnLetters(int n);

}  // namespace nv
