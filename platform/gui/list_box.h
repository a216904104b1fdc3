#pragma once
// The list box: one selected item (or none). OnClick runs when the user
// selects an item, OnDblClick on a double click on one. Text is CP1252.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/component.h"

namespace nv::platform {

class TListBox : public TWinControl {
public:
    TListBox(TComponent* owner, TWinControl* parent);
    ~TListBox() override;

    void SetItems(const std::vector<std::string>& items);
    std::vector<std::string> Items() const;
    int Count() const;
    std::string Item(int index) const;
    int ItemIndex() const;  // -1: none
    void SetItemIndex(int index);
    // As the user clicking (and double clicking) an item.
    void ClickItem(int index);
    void DoubleClickItem(int index);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
};

}  // namespace nv::platform
