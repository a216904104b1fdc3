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
    // As the user picking an item (runs OnChange).
    void Pick(int index);

    std::function<void()> OnChange;
};

}  // namespace nv::platform
