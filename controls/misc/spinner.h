#pragma once
// The spinner: two, four or five push areas in one of eight layouts that
// step FocusedControl and fire OnClick, repeating faster while held.
// Normal styles draw three-dimensional push-button faces; the others a
// flat face with bevelled button outlines in the system colours.
#include <functional>

#include "controls/misc/spin_button_window.h"

namespace nv {

class TUiSpinner : public misc::SpinButtonWindow {
public:
    explicit TUiSpinner(platform::TComponent* owner) : SpinButtonWindow(owner) {}
    std::function<void(TUiSpinner& sender, TUiSpinState state, double delta, bool wrap)> OnClick;

protected:
    void PaintButtons(platform::TCanvas& canvas, bool full) override;
    void FireClick(TUiSpinState state) override {
        if (OnClick) OnClick(*this, state, Delta(), WrapMode());
    }
    bool HasClickHandler() const override { return static_cast<bool>(OnClick); }
};

}  // namespace nv
