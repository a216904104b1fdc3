#pragma once
// A captioned group of radio buttons, one per item, at most one chosen.
// OnClick runs when the user chooses an item. Text is CP1252.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/component.h"

namespace nv::platform {

class TRadioGroup : public TWinControl {
public:
    TRadioGroup(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    ~TRadioGroup() override;
    void SetCaption(const std::string& text) override;
    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    int ItemIndex() const;  // -1: none
    void SetItemIndex(int index);
    void SetItemEnabled(int index, bool on);
    bool ItemEnabled(int index) const;
    // The items side by side (true) or one below the other.
    void SetHorizontal(bool on);
    // As the user choosing an item (nothing when it is disabled).
    void ClickItem(int index);
    std::function<void()> OnClick;

private:
    bool horizontal_ = false;
};

}  // namespace nv::platform
