#include "controls/table/glyph_cells.h"

#include <algorithm>
#include <cstring>

#include "controls/table/table_grid.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/gui_types.h"
#include "platform/gui/window.h"

namespace nv {

using namespace platform;

namespace {

bool ReadInt(TUiCellData d, int& v) {
    if (!d.Holds(sizeof(int))) return false;
    std::memcpy(&v, d.data, sizeof v);
    return true;
}

}  // namespace

void TUiTCBaseBitMap::PaintBitmap(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& attr,
                                  TBitmapCellData& data) {
    if (!data.Bitmap || data.Index == -1 || attr.Access == otxInvisible) return;
    const TBitmap& strip = *data.Bitmap;
    int pw = strip.Width();
    if (data.GlyphCount > 1) {
        pw /= data.GlyphCount;
        if (data.Index >= data.GlyphCount) data.Index = 0;
    } else {
        data.Index = 0;
    }
    if (data.Index < 0) data.Index = 0;
    const int ph = strip.Height();
    const int w = cellRect.Width(), h = cellRect.Bottom - cellRect.Top;
    const int dw = std::min(pw, w - 2 * Margin()), dh = std::min(ph, h - 2 * Margin());
    if (dw <= 0 || dh <= 0) return;
    const TUiTblAdjust j = attr.Adjust;
    const bool left = j == otaTopLeft || j == otaCenterLeft || j == otaBottomLeft;
    const bool right = j == otaTopRight || j == otaCenterRight || j == otaBottomRight;
    const bool top = j >= otaTopLeft && j <= otaTopRight;
    const bool bottom = j >= otaBottomLeft;
    const int x = left ? Margin() : right ? w - dw - Margin() : (w - dw) / 2;
    const int y = top ? Margin() : bottom ? h - dh - Margin() : (h - dh) / 2;
    // The picture's bottom-left pixel is the colour that lets the cell show through.
    const TColor transparent = strip.Pixel(pw * data.Index, ph - 1);
    TBitmap part(dw, dh);
    part.Canvas().CopyRect(TRect{0, 0, dw, dh}, strip, TRect{pw * data.Index, 0, pw * data.Index + dw, dh});
    canvas.DrawTransparent(cellRect.Left + x, cellRect.Top + y, part, transparent);
}

TUiTCCustomGlyph::TUiTCCustomGlyph(TComponent* owner) : TUiEditingCell(owner) {
    SetAcceptActivationClick(true);
    glyphs_.OnChange = [this](void*) { Changed(); };
}

void TUiTCCustomGlyph::SetCellGlyphs(const TUiCellGlyphs* glyphs) {
    if (AcceptsGlyphs(glyphs)) glyphs_.Assign(glyphs);
}

void TUiTCCustomGlyph::PaintGlyph(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& attr, int index) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, 0, 0, attr, {});
    TBitmapCellData d{&glyphs_.BitMap(), glyphs_.GlyphCount(), glyphs_.ActiveGlyphCount(), index};
    if (d.Index >= d.ActiveCount) d.Index = d.ActiveCount - 1;
    PaintBitmap(canvas, cellRect, attr, d);
}

void TUiTCCustomGlyph::PaintCell(TCanvas& canvas, const TRect& cellRect, int, int, const TUiCellAttributes& attr,
                                 TUiCellData data) {
    int index = -1;
    ReadInt(data, index);
    PaintGlyph(canvas, cellRect, attr, index);
}

void TUiTCCustomGlyph::SaveEditedData(TUiCellData data) {
    if (editor_ && data.Holds(sizeof(int))) {
        const int v = editor_->Glyph();
        std::memcpy(data.data, &v, sizeof v);
    }
}

void TUiTCCustomGlyph::StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& attr,
                                    TUiTblEditorStyle, TUiCellData data) {
    OpenEditor(new TUiTCGlyphEdit(Table(), this, rowNum, colNum, attr), cellRect);
    int v = 0;
    ReadInt(data, v);
    editor_->SetGlyph(v);
    editor_->Show();
}

void TUiTCCustomGlyph::StopEditing(bool saveValue, TUiCellData data) {
    if (saveValue) SaveEditedData(data);
    CloseEditor();
}

TUiTCGlyphEdit::TUiTCGlyphEdit(TComponent* owner, TUiTCCustomGlyph* cell, int row, int col,
                               const TUiCellAttributes& attr)
    : TWinControl(owner), cell_(cell), row_(row), col_(col), attr_(attr) {
    SetWantsDoubleClicks(false);
    SetColor(attr.Color);
}

void TUiTCGlyphEdit::SetGlyph(int v) {
    const int active = cell_ ? cell_->CellGlyphs().ActiveGlyphCount() : 1;
    v = std::clamp(v, 0, std::max(0, active - 1));
    if (v == glyph_) return;
    glyph_ = v;
    if (HandleAllocated()) Repaint();
}

void TUiTCGlyphEdit::WndProc(Msg& msg) {
    const int active = cell_ ? std::max(1, cell_->CellGlyphs().ActiveGlyphCount()) : 1;
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: {
            int v = glyph_;
            cell_->DrawCell(PaintCanvas(), ClientRect(), row_, col_, attr_, {&v, sizeof v});
            return;
        }
        case WM_GETDLGCODE: {
            auto* t = cell_ ? dynamic_cast<TUiCustomTable*>(cell_->Table()) : nullptr;
            msg.result = DLGC_WANTARROWS;
            if (t && t->Options().Contains(otoTabToArrow)) msg.result |= DLGC_WANTTAB;
            if (t && t->Options().Contains(otoEnterToArrow)) msg.result |= DLGC_WANTALLKEYS;
            return;
        }
        case WM_KEYDOWN: {
            TWMKey key{static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam)};
            const uint8_t answer = cell_ ? cell_->FilterTableKey(key) : uint8_t{kaEditor};
            if ((answer == kaNavigation && key.CharCode != VK_SPACE) || answer == kaTable) {
                cell_->PassKeyToTable(key);
                return;
            }
            TWinControl::WndProc(msg);
            if (key.CharCode == VK_SPACE) SetGlyph(glyph_ + 1 >= active ? 0 : glyph_ + 1);
            else if (key.CharCode == VK_BACK) SetGlyph(glyph_ == 0 ? active - 1 : glyph_ - 1);
            return;
        }
        case WM_LBUTTONDOWN:
            SetGlyph(glyph_ + 1 >= active ? 0 : glyph_ + 1);
            TWinControl::WndProc(msg);
            return;
        default: TWinControl::WndProc(msg);
    }
}

TUiTCCustomCheckBox::TUiTCCustomCheckBox(TComponent* owner) : TUiTCCustomGlyph(owner) {
    glyphs_.OnChange = nullptr;
    if (glyphs_.ActiveGlyphCount() == 3) glyphs_.SetActiveGlyphCount(2);
    glyphs_.OnChange = [this](void*) {
        FitActiveCount();
        Changed();
    };
}

void TUiTCCustomCheckBox::FitActiveCount() {
    auto hook = std::move(glyphs_.OnChange);
    glyphs_.OnChange = nullptr;
    glyphs_.SetActiveGlyphCount(allowGrayed_ ? 3 : 2);
    glyphs_.OnChange = std::move(hook);
}

void TUiTCCustomCheckBox::SetAllowGrayed(bool v) {
    if (v == allowGrayed_) return;
    allowGrayed_ = v;
    FitActiveCount();
    Changed();
}

void TUiTCCustomCheckBox::PaintCell(TCanvas& canvas, const TRect& cellRect, int, int, const TUiCellAttributes& attr,
                                    TUiCellData data) {
    PaintGlyph(canvas, cellRect, attr, data.Holds(1) ? *static_cast<const uint8_t*>(data.data) : -1);
}

void TUiTCCustomCheckBox::SaveEditedData(TUiCellData data) {
    if (!editor_ || !data.Holds(1)) return;
    state_ = editor_->Glyph();
    *static_cast<uint8_t*>(data.data) = static_cast<uint8_t>(state_ & 0xFF);
}

void TUiTCCustomCheckBox::StartEditing(int rowNum, int colNum, const TRect& cellRect, const TUiCellAttributes& attr,
                                       TUiTblEditorStyle style, TUiCellData data) {
    if (!data.Holds(1)) {
        TUiTCCustomGlyph::StartEditing(rowNum, colNum, cellRect, attr, style, {});
        return;
    }
    state_ = *static_cast<const uint8_t*>(data.data);
    TUiTCCustomGlyph::StartEditing(rowNum, colNum, cellRect, attr, style, {&state_, sizeof state_});
}

void TUiTCCustomCheckBox::StopEditing(bool saveValue, TUiCellData data) {
    TUiTCCustomGlyph::StopEditing(saveValue, {&state_, sizeof state_});
    if (saveValue && data.Holds(1)) *static_cast<uint8_t*>(data.data) = static_cast<uint8_t>(state_ & 0xFF);
}

}  // namespace nv
