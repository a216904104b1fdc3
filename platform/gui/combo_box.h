#pragma once
// The combo box: a drop-down list (csDropDownList) or an edit with a list
// (csDropDown). OnChange runs when the user picks an item or edits the
// text; setting the items or the index from code runs nothing. Text is CP1252.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/component.h"

namespace nv::platform {

enum class TComboBoxStyle { csDropDown, csDropDownList };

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
    // As the user picking an item (runs OnChange).
    void Pick(int index);

    std::function<void()> OnChange;
};

}  // namespace nv::platform
