#include "controls/table/text_cells.h"

#include <algorithm>
#include <cstring>

#include "controls/table/table_grid.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/gui_types.h"
#include "platform/gui/window.h"

namespace nv {

using namespace platform;

void TUiTCBaseString::SetUseASCIIZStrings(bool v) {
    if (v == asciiz_) return;
    asciiz_ = v;
    Changed();
}

void TUiTCBaseString::SetUseWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Changed();
}

std::string TUiTCBaseString::ReadText(TUiCellData data) const {
    if (!data.data || data.capacity == 0) return {};
    const auto* p = static_cast<const char*>(data.data);
    if (asciiz_) return std::string(p, strnlen(p, data.capacity));
    const size_t n = std::min<size_t>(static_cast<uint8_t>(p[0]), data.capacity - 1);
    return std::string(p + 1, n);
}

bool TUiTCBaseString::WriteText(TUiCellData data, const std::string& text, size_t maxLength) const {
    if (!data.data || data.capacity == 0) return false;
    size_t n = text.size();
    if (maxLength > 0) n = std::min(n, maxLength);
    auto* p = static_cast<char*>(data.data);
    if (asciiz_) {
        n = std::min(n, data.capacity - 1);
        std::memcpy(p, text.data(), n);
        p[n] = '\0';
    } else {
        n = std::min({n, size_t{255}, data.capacity - 1});
        p[0] = static_cast<char>(n);
        std::memcpy(p + 1, text.data(), n);
    }
    return true;
}

void TUiTCBaseString::PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum,
                                const TUiCellAttributes& cellAttr, TUiCellData data) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, rowNum, colNum, cellAttr, data);
    if (cellAttr.Access == otxInvisible || !data.data) return;
    const std::string text = ReadText(data);
    if (!text.empty()) DrawCellText(canvas, cellRect, text, cellAttr);
}

void TUiTCBaseString::DrawCellText(TCanvas& canvas, const TRect& cellRect, const std::string& text,
                                   const TUiCellAttributes& cellAttr) {
    canvas.SetFont(cellAttr.Font);
    canvas.Font().SetColor(cellAttr.FontColor);
    TRect r{cellRect.Left + Margin() / 2, cellRect.Top + Margin() / 2, cellRect.Right - Margin() / 2,
            cellRect.Bottom - Margin() / 2};
    TUiTblAdjust adjust = cellAttr.Adjust;
    auto right = [](TUiTblAdjust a) { return a == otaTopRight || a == otaCenterRight || a == otaBottomRight; };
    auto left = [](TUiTblAdjust a) { return a == otaTopLeft || a == otaCenterLeft || a == otaBottomLeft; };
    uint32_t flags;
    if (UseWordWrap()) {
        flags = DT_WORDBREAK | DT_NOPREFIX;
    } else {
        flags = DT_SINGLELINE | DT_NOPREFIX;
        // A text wider than the cell keeps its start in view.
        if (canvas.TextWidth(text) > r.Width() && !left(adjust)) {
            adjust = adjust <= otaTopRight ? otaTopLeft : adjust <= otaCenterRight ? otaCenterLeft : otaBottomLeft;
        }
        if (adjust >= otaBottomLeft) flags |= DT_BOTTOM;
        else if (adjust >= otaCenterLeft) flags |= DT_VCENTER;
    }
    if (right(adjust)) flags |= DT_RIGHT;
    else if (!left(adjust)) flags |= DT_CENTER;
    canvas.Brush().Style = TBrushStyle::bsClear;
    auto draw = [&](int dx, int dy, TColor color) {
        TRect q{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
        canvas.Font().SetColor(color);
        canvas.DrawText(text, q, flags);
    };
    if (TextStyle() == tsRaised) draw(-1, -1, cellAttr.TextHiColor);
    if (TextStyle() == tsLowered) draw(1, 1, cellAttr.TextHiColor);
    draw(0, 0, cellAttr.FontColor);
    canvas.Brush().Style = TBrushStyle::bsSolid;
}

namespace {

void Marker(TCanvas& canvas, const TRect& cell, const TUiCellAttributes& attr, int margin, bool column) {
    const int w = cell.Width(), h = cell.Bottom - cell.Top;
    const int a = column ? std::min(w, h) / 3 : std::min(w - 8, h / 3);
    if (a <= 0) return;
    const TUiTblAdjust j = attr.Adjust;
    const bool left = j == otaTopLeft || j == otaCenterLeft || j == otaBottomLeft;
    const bool right = j == otaTopRight || j == otaCenterRight || j == otaBottomRight;
    const bool top = j >= otaTopLeft && j <= otaTopRight;
    const bool bottom = j >= otaBottomLeft;
    const int x = cell.Left + (left ? margin : right ? w - margin - a : (w - a) / 2);
    const int y = cell.Top + (top ? margin : bottom ? h - margin - a : (h - a) / 2);
    canvas.Pen().Color = attr.Font.Color();
    canvas.Brush() = TBrush{attr.Font.Color(), TBrushStyle::bsSolid};
    if (column) canvas.Polygon({{x, y}, {x + a, y}, {x + a / 2, y + a}});
    else canvas.Polygon({{x + a, y + a / 2}, {x, y}, {x, y + a}});
}

}  // namespace

TUiTCColHead::TUiTCColHead(TComponent* owner) : TUiTCBaseString(owner) { SetAccess(otxReadOnly); }

void TUiTCColHead::SetHeadings(const std::vector<std::string>& lines) {
    headings_ = lines;
    Changed();
}

void TUiTCColHead::SetShowActiveCol(bool v) {
    if (v == showActive_) return;
    showActive_ = v;
    Changed();
}

void TUiTCColHead::SetShowLetters(bool v) {
    if (v == showLetters_) return;
    showLetters_ = v;
    Changed();
}

void TUiTCColHead::ColumnsChanged(int c1, int c2, TUiTblActions action) {
    const int n = static_cast<int>(headings_.size());
    switch (action) {
        case tcaInsert:
            if (c1 >= 0 && c1 <= n) headings_.insert(headings_.begin() + c1, std::string());
            break;
        case tcaDelete:
            if (c1 >= 0 && c1 < n) headings_.erase(headings_.begin() + c1);
            break;
        case tcaExchange:
            if (headings_.empty() || c1 < 0 || c2 < 0) break;
            while (static_cast<int>(headings_.size()) <= std::max(c1, c2)) headings_.emplace_back();
            std::swap(headings_[static_cast<size_t>(c1)], headings_[static_cast<size_t>(c2)]);
            break;
        default: break;
    }
}

std::string TUiTCColHead::HeadingText(int colNum, TUiCellData data) const {
    if (showLetters_) return ColumnLetters(colNum - (Table() ? TableLockedCols() : 0) + 1);
    if (data.data) return ReadText(data);
    if (colNum >= 0 && colNum < static_cast<int>(headings_.size()))
        return headings_[static_cast<size_t>(colNum)].substr(0, 255);
    return {};
}

void TUiTCColHead::PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum,
                             const TUiCellAttributes& cellAttr, TUiCellData data) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, rowNum, colNum, cellAttr, data);
    if (cellAttr.Access == otxInvisible) return;
    if (showActive_ && Table() && colNum == TableActiveCol()) {
        Marker(canvas, cellRect, cellAttr, Margin(), true);
        return;
    }
    const std::string text = HeadingText(colNum, data);
    if (!text.empty()) DrawCellText(canvas, cellRect, text, cellAttr);
}

TUiTCRowHead::TUiTCRowHead(TComponent* owner) : TUiTCBaseString(owner) { SetAccess(otxReadOnly); }

void TUiTCRowHead::SetShowActiveRow(bool v) {
    if (v == showActive_) return;
    showActive_ = v;
    Changed();
}

void TUiTCRowHead::SetShowNumbers(bool v) {
    if (v == showNumbers_) return;
    showNumbers_ = v;
    Changed();
}

std::string TUiTCRowHead::HeadingText(int rowNum) const {
    if (!showNumbers_) return {};
    return std::to_string(rowNum - (Table() ? TableLockedRows() : 0) + 1);
}

void TUiTCRowHead::PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum,
                             const TUiCellAttributes& cellAttr, TUiCellData data) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, rowNum, colNum, cellAttr, data);
    if (cellAttr.Access == otxInvisible) return;
    if (showActive_ && Table() && rowNum == TableActiveRow()) {
        Marker(canvas, cellRect, cellAttr, Margin(), false);
        return;
    }
    const std::string text = HeadingText(rowNum);
    if (!text.empty()) DrawCellText(canvas, cellRect, text, cellAttr);
}

TUiTCStringEdit* TUiTCCustomString::CreateEditControl(TComponent* owner) { return new TUiTCStringEdit(owner, Table()); }

void TUiTCCustomString::EditorShown() {
    if (selectOnShow_) editor_->SelectAll();  // the first key typed replaces the value
    selectOnShow_ = false;
}

void TUiTCCustomString::SaveEditedData(TUiCellData data) {
    if (editor_) WriteText(data, editor_->Text(), maxLength_);
}

void TUiTCCustomString::StartEditing(int, int, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                                     TUiTblEditorStyle cellStyle, TUiCellData data) {
    OpenEditor(CreateEditControl(Table()), cellRect);
    editor_->Cell = this;
    editor_->SetText(ReadText(data));
    selectOnShow_ = true;
    editor_->SetColor(cellAttr.Color);
    editor_->SetMaxLength(maxLength_);
    editor_->SetBorder(cellStyle == esBordered || cellStyle == es3D);
    editor_->Show();
}

void TUiTCCustomString::StopEditing(bool saveValue, TUiCellData data) {
    if (saveValue) SaveEditedData(data);
    CloseEditor();
}

void TUiTCStringEdit::WndProc(Msg& msg) {
    auto* table = Cell ? dynamic_cast<TUiCustomTable*>(Cell->Table()) : nullptr;
    switch (msg.id) {
        case WM_GETDLGCODE:
            TEdit::WndProc(msg);
            if (table && table->Options().Contains(otoTabToArrow)) msg.result |= DLGC_WANTTAB;
            if (table && table->Options().Contains(otoEnterToArrow)) msg.result |= DLGC_WANTALLKEYS;
            return;
        case WM_CHAR:
            if (msg.wParam == 13 || msg.wParam == 9 || msg.wParam == 27) return;
            TEdit::WndProc(msg);
            if (Cell && Cell->AutoAdvanceChar() && Cell->MaxLength() > 0 && Text().size() >= Cell->MaxLength())
                Cell->PassKeyToTable(TWMKey{VK_RIGHT, 0});
            return;
        case WM_KEYDOWN: {
            TWMKey key{static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam)};
            const uint8_t answer = Cell ? Cell->FilterTableKey(key) : uint8_t{kaEditor};
            bool toTable = answer == kaTable;
            if (answer == kaNavigation) {
                switch (key.CharCode) {
                    case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: toTable = true; break;
                    case VK_LEFT:
                        toTable = Cell->AutoAdvanceLeftRight() && SelLength() == 0 && SelStart() == 0;
                        break;
                    case VK_RIGHT:
                        toTable = Cell->AutoAdvanceLeftRight() &&
                                  SelStart() + SelLength() == static_cast<int>(Text().size()) &&
                                  (SelLength() == 0 || SelStart() == 0);
                        break;
                    default: break;
                }
            }
            if (toTable) {
                Cell->PassKeyToTable(key);
                return;
            }
            TEdit::WndProc(msg);
            return;
        }
        default: TEdit::WndProc(msg);
    }
}

}  // namespace nv
