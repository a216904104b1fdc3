#pragma once
// The flat spinner: the spinner's buttons and press loop drawn flat in four
// colours of its own (the editor-width spinner of every editor window).
#include <functional>

#include "controls/misc/spin_button_window.h"

namespace nv {

class TUiFlatSpinner : public misc::SpinButtonWindow {
public:
    explicit TUiFlatSpinner(platform::TComponent* owner) : SpinButtonWindow(owner) {}
    std::function<void(TUiFlatSpinner& sender, TUiFlatSpinState state, double delta, bool wrap)> OnClick;

    platform::TColor ArrowColor() const { return arrow_; }
    void SetArrowColor(platform::TColor c) { SetColour(arrow_, c); }
    platform::TColor FaceColor() const { return face_; }
    void SetFaceColor(platform::TColor c) { SetColour(face_, c); }
    platform::TColor HighlightColor() const { return highlight_; }
    void SetHighlightColor(platform::TColor c) { SetColour(highlight_, c); }
    platform::TColor ShadowColor() const { return shadow_; }
    void SetShadowColor(platform::TColor c) { SetColour(shadow_, c); }

protected:
    void PaintButtons(platform::TCanvas& canvas, bool full) override;
    void FireClick(TUiFlatSpinState state) override {
        if (OnClick) OnClick(*this, state, Delta(), WrapMode());
    }
    bool HasClickHandler() const override { return static_cast<bool>(OnClick); }

private:
    void SetColour(platform::TColor& field, platform::TColor c) {
        field = c;
        Repaint();
    }
    platform::TColor arrow_ = platform::clBlack;
    platform::TColor face_ = platform::clSilver;
    platform::TColor highlight_ = platform::clWhite;
    platform::TColor shadow_ = platform::clGray;
};

}  // namespace nv
