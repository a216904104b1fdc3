#pragma once
// The colour combo box: a drop-down list of the sixteen standard colours,
// each item drawn with its name and a swatch, whose value is SelectedColor.
// A form sets SelectedColor from its settings when it opens and reads it
// back when it is accepted; the choice survives a re-creation of the
// window (a new item height or font).
#include "controls/table/base_combo_box.h"

namespace nv {

class TUiCustomColorComboBox : public TUiBaseComboBox {
public:
    static constexpr int kColourCount = 16;
    // The standard colours in list order (Black .. White).
    static platform::TColor StandardColour(int index);

    TUiCustomColorComboBox(TComponent* owner, platform::TWinControl* parent);

    // The chosen colour; clBlack when nothing is chosen.
    platform::TColor SelectedColor() const;
    // Chooses the first item of exactly that colour and runs OnChange; a
    // colour of no item (a system colour, any other value) changes nothing.
    void SetSelectedColor(platform::TColor colour);
    bool ShowColorNames() const { return showColorNames_; }
    void SetShowColorNames(bool on);
    // The swatch's width for an item of that width.
    int SwatchWidth(int itemWidth);

    void DrawItem(platform::TCanvas& canvas, int index, const platform::TRect& rect,
                  platform::TOwnerDrawState state) override;

protected:
    void FillList() override;

private:
    bool showColorNames_ = true;
};

class TUiColorComboBox : public TUiCustomColorComboBox {
public:
    using TUiCustomColorComboBox::TUiCustomColorComboBox;
};

}  // namespace nv
