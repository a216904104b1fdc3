#pragma once
// Cells that show a picture from a strip of equal pictures: the bitmap
// base, the glyph cell whose value is the picture's number (its editor steps
// through the pictures on a click, Space or Backspace), and the check box,
// whose value is a check-box state shown with the shared check-box strip.
#include <cstdint>

#include "controls/table/editing_cell.h"
#include "controls/table/table_cell.h"
#include "controls/table/table_cells.h"

namespace nv {

struct TBitmapCellData {
    const TBitmap* Bitmap = nullptr;
    int GlyphCount = 1;
    int ActiveCount = 1;
    int Index = -1;  // -1 draws nothing
};

class TUiTCBaseBitMap : public TUiBaseTableCell {
public:
    explicit TUiTCBaseBitMap(TComponent* owner) : TUiBaseTableCell(owner) {}
    // Paints the picture a TBitmapCellData names (the data's own layout).
    void PaintBitmap(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& cellAttr, TBitmapCellData& data);
};

class TUiTCCustomGlyph;

// The glyph cell's in-place editor.
class TUiTCGlyphEdit : public TWinControl {
public:
    TUiTCGlyphEdit(TComponent* owner, TUiTCCustomGlyph* cell, int row, int col, const TUiCellAttributes& attr);
    int Glyph() const { return glyph_; }
    void SetGlyph(int v);
    void WndProc(Msg& msg) override;

private:
    TUiTCCustomGlyph* cell_;
    int row_, col_;
    TUiCellAttributes attr_;
    int glyph_ = 0;
};

class TUiTCCustomGlyph : public TUiEditingCell<TUiTCBaseBitMap, TUiTCGlyphEdit> {
public:
    explicit TUiTCCustomGlyph(TComponent* owner);
    TUiCellGlyphs& CellGlyphs() { return glyphs_; }
    void SetCellGlyphs(const TUiCellGlyphs* glyphs);
    virtual bool AcceptsGlyphs(const TUiCellGlyphs* glyphs) const { return true; }

    // The cell's data is an int, the picture's number.
    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;
    void SaveEditedData(TUiCellData data) override;
    void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                      TUiTblEditorStyle cellStyle, TUiCellData data) override;
    void StopEditing(bool saveValue, TUiCellData data) override;
    // Paints picture `index` (clamped to the active pictures) as the cell shows it.
    void PaintGlyph(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& cellAttr, int index);

protected:
    TUiCellGlyphs glyphs_;
};

class TUiTCGlyph : public TUiTCCustomGlyph {
public:
    using TUiTCCustomGlyph::TUiTCCustomGlyph;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TUiTCCustomCheckBox : public TUiTCCustomGlyph {
public:
    explicit TUiTCCustomCheckBox(TComponent* owner);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    // Only strips of three pictures (unchecked, checked, grayed).
    bool AcceptsGlyphs(const TUiCellGlyphs* glyphs) const override { return glyphs && glyphs->GlyphCount() == 3; }

    // The cell's data is one byte, a TCheckBoxState.
    void PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum, const TUiCellAttributes& cellAttr,
                   TUiCellData data) override;
    void SaveEditedData(TUiCellData data) override;
    void StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                      TUiTblEditorStyle cellStyle, TUiCellData data) override;
    void StopEditing(bool saveValue, TUiCellData data) override;

private:
    void FitActiveCount();
    bool allowGrayed_ = false;
    int state_ = 0;
};

class TUiTCCheckBox : public TUiTCCustomCheckBox {
public:
    using TUiTCCustomCheckBox::TUiTCCustomCheckBox;
};

}  // namespace nv
