#pragma once
// The combo box: a drop-down list (csDropDownList) or an edit with a list
// (csDropDown). OnChange runs when the user picks an item or edits the
// text; setting the items or the index from code runs nothing. Text is CP1252.
//
// An owner-drawn combo box paints its items itself: the toolkit draws the
// frame and the button, and DrawItem paints each item of the open list and
// the chosen item in the closed box (odComboBoxEdit) on a canvas whose
// origin is the item's top left; MeasureItem gives each item's height.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/set.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"

namespace nv::platform {

enum class TComboBoxStyle { csDropDown, csDropDownList };

enum class TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateItem>;

class TComboBox : public TWinControl {
public:
    TComboBox(TComponent* owner, TWinControl* parent, TComboBoxStyle style = TComboBoxStyle::csDropDownList);
    ~TComboBox() override;

    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    int Count() const;
    int ItemIndex() const;  // -1: none
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetHint(const std::string& hint);
    // The width asked for, in characters of the list's font.
    void SetMinimumChars(int chars);
    // The edit part's selection (csDropDown; 0 for a drop-down list).
    int SelStart() const;
    int SelLength() const;
    // The most items the open list shows before it scrolls.
    void SetDropDownCount(int n);
    // The most characters the edit part takes (0: no limit).
    void SetMaxLength(int n);
    // As the user picking an item (runs Picked).
    void Pick(int index);

    void InsertItem(int index, const std::string& text);  // index past the end appends
    void DeleteItem(int index);
    std::string Item(int index) const;
    // The first item beginning with (FindString) or equal to (FindStringExact)
    // the text, ignoring ASCII case, searched from index after..end; -1 when none.
    int FindString(const std::string& text, int after = -1) const;
    int FindStringExact(const std::string& text, int after = -1) const;
    // The edit part's selection (csDropDown).
    void SetSelection(int start, int length);
    bool DroppedDown() const;
    void SetDroppedDown(bool on);

    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool on);
    // Items are measured again and the box repainted.
    void ItemsChanged();
    virtual void DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state);
    virtual int MeasureItem(int index);

    std::function<void()> OnChange;
    // The list is about to open / has closed.
    std::function<void()> OnDropDown;
    std::function<void()> OnCloseUp;

protected:
    // The user chose an item from the list (also the one already chosen):
    // runs OnChange.
    virtual void Picked();
    // A key pressed in the edit part (csDropDown), before the edit takes it.
    virtual void EditKeyDown(uint16_t) {}

private:
    bool ownerDraw_ = false;
    friend class ComboBoxHooks;
};

}  // namespace nv::platform
