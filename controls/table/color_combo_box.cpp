#include "controls/table/color_combo_box.h"

#include <algorithm>

#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"

namespace nv {

using namespace platform;

namespace {

// Blue in the high byte: 0x0000FF is red.
constexpr TColor kColours[TUiCustomColorComboBox::kColourCount] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

}  // namespace

TColor TUiCustomColorComboBox::StandardColour(int index) {
    return index >= 0 && index < kColourCount ? kColours[index] : clBlack;
}

TUiCustomColorComboBox::TUiCustomColorComboBox(TComponent* owner, TWinControl* parent)
    : TUiBaseComboBox(owner, nullptr, TComboBoxStyle::csDropDownList) {
    MRUList().SetLimit(0);
    // The list is there before the window, so that a form may set the colour at once.
    FillList();
    if (parent) {
        SetParentControl(parent);
        SetVisible(true);
    }
}

void TUiCustomColorComboBox::FillList() {
    const int keep = ItemIndex();
    ClearItems();
    for (int i = 0; i < kColourCount; ++i) AddItem(GetUiString(uint16_t(uistr::FirstColourName + i)), kColours[i]);
    SetItemIndex(keep >= 0 && keep < kColourCount ? keep : 0);
}

TColor TUiCustomColorComboBox::SelectedColor() const {
    const int i = ItemIndex();
    return i < 0 ? clBlack : TColor(Object(i));
}

void TUiCustomColorComboBox::SetSelectedColor(TColor colour) {
    for (int i = 0; i < Count(); ++i)
        if (TColor(Object(i)) == colour) {
            SetItemIndex(i);
            if (OnChange) OnChange();
            return;
        }
}

void TUiCustomColorComboBox::SetShowColorNames(bool on) {
    if (on == showColorNames_) return;
    showColorNames_ = on;
    ItemsChanged();
}

int TUiCustomColorComboBox::SwatchWidth(int itemWidth) {
    if (!showColorNames_) return itemWidth - 1;
    int widest = 0;
    for (int i = 0; i < Count(); ++i) widest = std::max(widest, Font().TextWidth(Item(i) + "X"));
    return std::max(25, itemWidth - widest);
}

void TUiCustomColorComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    const std::string name = index < 0 ? GetUiString(uistr::FirstColourName) : Item(index);
    const TColor colour = index < 0 ? clBlack : TColor(Object(index));
    const int width = rect.Width();
    const int swatch = SwatchWidth(width);
    canvas.SetFont(Font());
    const bool marked = state.Contains(TOwnerDrawStateItem::odSelected) || state.Contains(TOwnerDrawStateItem::odFocused);
    canvas.Font().SetColor(marked ? clHighlightText : Font().Color());
    canvas.Brush().Color = marked ? clHighlight : ItemColor();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    if (showColorNames_) {
        canvas.Pen().Color = canvas.Brush().Color;
        canvas.Rectangle(rect);
        TRect r = rect;
        r.Left += 1;
        canvas.Brush().Style = TBrushStyle::bsClear;
        canvas.DrawText(name, r, DT_SINGLELINE | DT_VCENTER);
        canvas.Brush().Style = TBrushStyle::bsSolid;
    }
    canvas.Pen().Color = Font().Color();
    canvas.Brush().Color = colour;
    canvas.Rectangle(rect.Left + width - swatch, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
}

}  // namespace nv
