#include "controls/table/combo_cell.h"

#include <algorithm>

#include "controls/table/table_grid.h"
#include "controls/base/ui_resources.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/gui_types.h"

namespace nv {

using namespace platform;

namespace {

// One arrow picture for every combo cell, alive while any cell is.
std::shared_ptr<const TBitmap> SharedArrow() {
    static std::weak_ptr<const TBitmap> shared;
    std::shared_ptr<const TBitmap> a = shared.lock();
    if (!a) {
        a = std::make_shared<const TBitmap>(LoadLibraryBitmap("UITCCOMBOARROW"));
        shared = a;
    }
    return a;
}

std::string Counted(const uint8_t* value) {
    return value ? std::string(reinterpret_cast<const char*>(value) + 1, value[0]) : std::string();
}

void SetCounted(uint8_t* value, const std::string& text, size_t maxLength) {
    size_t n = std::min<size_t>(text.size(), 255);
    if (maxLength > 0) n = std::min(n, maxLength);
    value[0] = static_cast<uint8_t>(n);
    std::copy_n(text.data(), n, reinterpret_cast<char*>(value) + 1);
}

}  // namespace

TUiTCCustomComboBox::TUiTCCustomComboBox(TComponent* owner) : TUiEditingCell(owner), arrow_(SharedArrow()) {
    SetAcceptActivationClick(true);
}

TUiTCCustomComboBox::~TUiTCCustomComboBox() = default;

void TUiTCCustomComboBox::SetItems(const std::vector<std::string>& items) {
    items_ = items;
    if (sorted_) std::sort(items_.begin(), items_.end());
    Changed();
}

void TUiTCCustomComboBox::SetSorted(bool v) {
    if (v == sorted_) return;
    sorted_ = v;
    if (v) std::sort(items_.begin(), items_.end());
    Changed();
}

void TUiTCCustomComboBox::SetShowArrow(bool v) {
    if (v == showArrow_) return;
    showArrow_ = v;
    Changed();
}

int TUiTCCustomComboBox::ButtonWidth() const { return arrow_->Width() + 11; }

int32_t* TUiTCCustomComboBox::IndexOf(TUiCellData data) const {
    const size_t need = useRunTimeItems_ ? sizeof(TUiComboRunTimeCellData) : sizeof(TUiComboCellData);
    if (!data.data || data.capacity < need) return nullptr;
    return useRunTimeItems_ ? &static_cast<TUiComboRunTimeCellData*>(data.data)->Index
                            : &static_cast<TUiComboCellData*>(data.data)->Index;
}

uint8_t* TUiTCCustomComboBox::ValueOf(TUiCellData data) const {
    if (!IndexOf(data)) return nullptr;
    return useRunTimeItems_ ? static_cast<TUiComboRunTimeCellData*>(data.data)->Value
                            : static_cast<TUiComboCellData*>(data.data)->Value;
}

const std::vector<std::string>& TUiTCCustomComboBox::ListOf(TUiCellData data) const {
    if (useRunTimeItems_ && IndexOf(data)) return static_cast<TUiComboRunTimeCellData*>(data.data)->Items;
    return items_;
}

std::string TUiTCCustomComboBox::DisplayText(TUiCellData data) const {
    const int32_t* index = IndexOf(data);
    if (!index) return {};
    const auto& list = ListOf(data);
    if (*index >= 0 && static_cast<size_t>(*index) < list.size()) return list[static_cast<size_t>(*index)].substr(0, 255);
    // An index outside the list shows what was typed, where typing is possible.
    return Editable() ? Counted(ValueOf(data)) : std::string();
}

void TUiTCCustomComboBox::PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum,
                                    const TUiCellAttributes& cellAttr, TUiCellData data) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, rowNum, colNum, cellAttr, data);
    if (cellAttr.Access == otxInvisible) return;
    const std::string text = DisplayText(data);
    const int w = ButtonWidth();
    const TRect narrow{cellRect.Left, cellRect.Top, cellRect.Right - w, cellRect.Bottom};
    const bool active = Table() && rowNum == TableActiveRow() && colNum == TableActiveCol();
    TRect textRect = cellRect;
    if (active && !hideButton_) {
        textRect = narrow;
        DrawButton(canvas, cellRect);
    } else if (!active && showArrow_) {
        textRect = narrow;
        DrawSmallArrow(canvas, cellRect, cellAttr);
    }
    if (!text.empty()) DrawCellText(canvas, textRect, text, cellAttr);
}

void TUiTCCustomComboBox::DrawButton(TCanvas& canvas, const TRect& cellRect) {
    const int w = ButtonWidth();
    TRect b{cellRect.Right - w, cellRect.Top + 1, cellRect.Right - 1, cellRect.Bottom - 1};
    canvas.Pen().Color = clBlack;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Mode = TPenMode::pmCopy;
    canvas.Brush().Color = clBtnFace;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Rectangle(b);
    b = {b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1};
    canvas.Pen().Color = clBtnHighlight;
    canvas.Polyline({{b.Right - 1, b.Top}, {b.Left, b.Top}, {b.Left, b.Bottom}});
    canvas.Pen().Color = clBtnShadow;
    canvas.Polyline({{b.Left, b.Bottom - 1}, {b.Right - 1, b.Bottom - 1}, {b.Right - 1, b.Top - 1}});
    b = {b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1};
    canvas.Polyline({{b.Left, b.Bottom - 1}, {b.Right - 1, b.Bottom - 1}, {b.Right - 1, b.Top - 1}});
    const int x = cellRect.Left + (cellRect.Right - cellRect.Left - w) + 5;
    const int y = cellRect.Top + (cellRect.Bottom - cellRect.Top - arrow_->Height()) / 2;
    canvas.DrawTransparent(x, y, *arrow_, clSilver);
}

void TUiTCCustomComboBox::DrawSmallArrow(TCanvas& canvas, const TRect& cellRect, const TUiCellAttributes& cellAttr) {
    const int w = ButtonWidth();
    const TRect area{cellRect.Right - w, cellRect.Top, cellRect.Right, cellRect.Bottom};
    canvas.FillRect(area, cellAttr.Color);
    canvas.Pen().Color = cellAttr.FontColor;
    canvas.Pen().Style = TPenStyle::psSolid;
    canvas.Pen().Mode = TPenMode::pmCopy;
    canvas.Pen().Width = 1;
    canvas.Brush().Color = cellAttr.FontColor;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    const int h = cellRect.Bottom - cellRect.Top;
    const int a = std::min(w, h) / 3;
    const int x = area.Left + (w - a) / 2, y = cellRect.Top + (h - a) / 2;
    canvas.Polygon({{x, y}, {x + a, y}, {x + a / 2, y + a}});
}

void TUiTCCustomComboBox::ShowEditorAt(const TRect& r) {
    TUiEditingCell::ShowEditorAt({r.Left, r.Top, r.Right, r.Top + kEditorHeight});
}

TUiTCComboBoxEdit* TUiTCCustomComboBox::CreateEditor() {
    return new TUiTCComboBoxEdit(Table(), nullptr, style_);
}

void TUiTCCustomComboBox::StartEditing(int, int, const TRect& cellRect, const TUiCellAttributes& cellAttr,
                                       TUiTblEditorStyle, TUiCellData data) {
    OpenEditor(CreateEditor(), {cellRect.Left, cellRect.Top, cellRect.Right, cellRect.Top + kEditorHeight});
    editor_->Cell = this;
    editor_->SetColor(cellAttr.Color);
    editor_->SetMaxLength(maxLength_);
    editor_->SetDropDownCount(dropDownCount_);
    std::vector<std::string> list = ListOf(data);
    if (sorted_) std::sort(list.begin(), list.end());
    editor_->SetItems(list);
    if (const int32_t* index = IndexOf(data)) {
        editor_->SetItemIndex(*index);
        if (editor_->ItemIndex() < 0 && Editable()) editor_->SetText(Counted(ValueOf(data)));
    } else {
        editor_->SetItemIndex(-1);
    }
    editor_->OnChange = [this] {
        if (OnChange) OnChange();
    };
    editor_->OnDropDown = [this] {
        if (OnDropDown) OnDropDown();
    };
    editor_->OnDrawItem = OnDrawItem;
    editor_->OnMeasureItem = OnMeasureItem;
    if (OnMeasureItem) editor_->ItemsChanged();
    HandFocusEvents(*editor_, true);
    editor_->OnClick = OnClick;
    editor_->OnDblClick = OnDblClick;
    editor_->OnKeyDown = OnKeyDown;
    editor_->OnKeyPress = OnKeyPress;
    editor_->OnKeyUp = OnKeyUp;
    editor_->OnMouseDown = OnMouseDown;
    editor_->OnMouseMove = OnMouseMove;
    editor_->OnMouseUp = OnMouseUp;
    editor_->Show();
}

void TUiTCCustomComboBox::SaveEditedData(TUiCellData data) {
    int32_t* index = IndexOf(data);
    if (!editor_ || !index) return;
    *index = editor_->ItemIndex();
    if (!Editable() && !saveStringValue_) return;
    const auto& list = ListOf(data);
    std::string text;
    if (*index < 0) text = editor_->Text();
    else if (static_cast<size_t>(*index) < list.size()) text = list[static_cast<size_t>(*index)];
    SetCounted(ValueOf(data), text, maxLength_);
}

void TUiTCCustomComboBox::StopEditing(bool saveValue, TUiCellData data) {
    if (saveValue) SaveEditedData(data);
    // The editor may still be inside one of its own handlers: the window
    // layer frees it once that handler is done.
    CloseEditor();
}

bool TUiTCComboBoxEdit::FilterKey(uint16_t key, int32_t keyData) {
    TWMKey msg{key, keyData};
    const uint8_t answer = Cell ? Cell->FilterTableKey(msg) : uint8_t{kaEditor};
    bool toTable = answer == kaTable;
    if (answer == kaNavigation) {
        const bool list = Cell->ListStyle();
        const int len = static_cast<int>(Text().size());
        switch (msg.CharCode) {
            case VK_LEFT:
                toTable = list || (Cell->AutoAdvanceLeftRight() && SelLength() == 0 && SelStart() == 0);
                break;
            case VK_RIGHT:
                toTable = list || (Cell->AutoAdvanceLeftRight() && (SelLength() == 0 || SelStart() == 0) &&
                                   SelStart() + SelLength() == len);
                break;
            default: break;  // Up, Down, pages, Home and End choose in the list
        }
    }
    if (toTable) Cell->PassKeyToTable(msg);
    return toTable;
}

void TUiTCComboBoxEdit::CharTyped() {
    if (Cell && Cell->AutoAdvanceChar() && Cell->MaxLength() > 0 && Text().size() >= Cell->MaxLength())
        Cell->PassKeyToTable(TWMKey{VK_RIGHT, 0});
}

void TUiTCComboBoxEdit::WndProc(Msg& msg) {
    auto* table = Cell ? dynamic_cast<TUiCustomTable*>(Cell->Table()) : nullptr;
    switch (msg.id) {
        case WM_KEYDOWN:
            if (FilterKey(static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam))) return;
            TComboBox::WndProc(msg);
            return;
        case WM_CHAR:
            if (msg.wParam == 13 || msg.wParam == 9 || msg.wParam == 27) return;
            TComboBox::WndProc(msg);
            CharTyped();
            return;
        // The box itself reports no focus change to its events; the cell's
        // OnEnter and OnExit live there while it edits.
        case WM_SETFOCUS:
            TComboBox::WndProc(msg);
            if (OnEnter) OnEnter();
            return;
        case WM_KILLFOCUS:
            TComboBox::WndProc(msg);
            if (OnExit) OnExit();
            return;
        case WM_GETDLGCODE:
            TComboBox::WndProc(msg);
            if (table && table->Options().Contains(otoTabToArrow)) msg.result |= DLGC_WANTTAB;
            return;
        default: TComboBox::WndProc(msg);
    }
}

}  // namespace nv
