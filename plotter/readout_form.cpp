#include "plotter/readout_form.h"

#include "platform/gui/component.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"

namespace nv {

using namespace platform;

TReadoutForm::TReadoutForm() : form_(std::make_unique<TForm>()) {
    form_->SetCaption("Coordinate Readout");
    form_->SetStayOnTop(true);
    auto* panel = new TPanel(form_.get(), form_.get());
    panel->SetAlign(TAlign::alClient);
    panel->SetPanelColor(clBlack);
    panel->SetFlow(TFlowStyle::fsTopToBottom, 2);
    const char* initial[10] = {"X   0.0000", "Y   0.0000", "Z   0.0000", "T   0.0000", "TT  0.0000",
                               "A   0.0000", "B   0.0000", "C   0.0000", "F   0.0000", "Tool :"};
    for (int i = 0; i < 10; ++i) {
        labels_[i] = new TStaticText(form_.get(), nullptr, initial[i]);
        labels_[i]->SetShowAccelChar(false);
        // Lime figures on black, as a machine's position display shows them.
        labels_[i]->SetTextFont("LEDFont", 53, clLime);
        panel->FlowChild(*labels_[i]);
    }
    // Sized for the widest figure a line shows ("TT -99999.9999"), within the screen.
    for (TStaticText* l : labels_) l->SetCaption("TT -99999.9999");
    form_->FitToContents(340, 200);
    for (int i = 0; i < 10; ++i) labels_[i]->SetCaption(initial[i]);
}

TReadoutForm::~TReadoutForm() = default;

void TReadoutForm::SetShown(bool on) {
    shown_ = on;
    form_->SetVisible(on);
}

void TReadoutForm::Update(const TReadoutTexts& t) {
    const std::string* texts[10] = {&t.X, &t.Y, &t.Z, &t.T, &t.TT, &t.A, &t.B, &t.C, &t.F, &t.Tool};
    for (int i = 0; i < 10; ++i) labels_[i]->SetCaption(*texts[i]);
}

TColor TReadoutForm::LabelColor(int index) const {
    return index >= 0 && index < 10 ? labels_[index]->TextColor() : clNone;
}

std::string TReadoutForm::LabelText(int index) const {
    return index >= 0 && index < 10 ? labels_[index]->Caption() : std::string();
}

}  // namespace nv
