#pragma once
// The push button. A click runs OnClick; a button with a modal result
// closes its modal form with it. Captions take '&' mnemonics. Text is CP1252.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TButton : public TWinControl {
public:
    TButton(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    ~TButton() override;

    void SetCaption(const std::string& text) override;
    // Enter presses the default button of a dialog.
    bool Default() const;
    void SetDefault(bool on);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    void SetHint(const std::string& hint);
    std::string Hint() const;
    // Flat, as on a tool bar.
    void SetFlat(bool on);
    // As a click of the user (nothing while disabled).
    void Click();

    std::function<void()> OnClick;

private:
    int modalResult_ = 0;
};

}  // namespace nv::platform
