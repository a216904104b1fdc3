#include "dnc/xon_wait_form.h"

#include "platform/gui/check_box.h"
#include "platform/gui/static_text.h"

namespace nv {

using namespace platform;

TXonWaitForm::TXonWaitForm(TComponent* owner) : TForm(owner) {
    SetCaption("NORVANE DNC");
    SetClientSize(375, 101);
    label_ = new TStaticText(this, this, "Waiting ");
    label_->SetShowAccelChar(false);
    label_->SetBounds(12, 16, 351, 20);
    stop_ = new TCheckBox(this, this, "Stop Waiting");
    stop_->SetBounds(136, 56, 120, 22);
}

void TXonWaitForm::StartWaiting(const std::string& text, bool minimized) {
    label_->SetCaption(text);
    stop_->SetChecked(false);
    SetWindowState(minimized ? TWindowState::wsMinimized : TWindowState::wsNormal);
    Show();
}

void TXonWaitForm::StopWaiting() { Hide(); }

bool TXonWaitForm::Stopped() const { return stop_->Checked(); }

std::string TXonWaitForm::Text() const { return label_->Caption(); }

}  // namespace nv
