#pragma once
// The check box, and the radio button (the radio buttons of one parent
// exclude each other when clicked). OnClick runs after the user changed the
// state; SetChecked from code runs nothing. Text is CP1252.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TCheckBox : public TWinControl {
public:
    TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    ~TCheckBox() override;
    void SetCaption(const std::string& text) override;
    bool Checked() const;
    void SetChecked(bool on);
    // As a click of the user.
    void Click();
    std::function<void()> OnClick;

protected:
    struct RadioTag {};
    TCheckBox(RadioTag, TComponent* owner, TWinControl* parent, const std::string& caption);
};

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    // Whether a click clears the other radio buttons of the parent (default
    // true); a form that keeps its own groups turns it off.
    void SetAutoExclusive(bool on);
};

}  // namespace nv::platform
