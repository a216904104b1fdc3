#include "shell/working_dlg.h"

#include <algorithm>

#include "controls/misc/meter.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/panel.h"

namespace nv {

namespace {
void Pump() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}
}  // namespace

TWorkingDlg::TWorkingDlg() : meter_(std::make_unique<TUiMeter>(nullptr)) {
    form_.SetStayOnTop(true);
    form_.SetCaption("Working ...");
    form_.SetAlignMargin(6);
    auto* row = new platform::TPanel(&form_, &form_);
    row->SetFlow(platform::TFlowStyle::fsLeftToRight, 4);
    row->SetAlign(platform::TAlign::alBottom);
    row->AddFlowSpace();
    auto* cancel = new platform::TButton(row, nullptr, "Cancel");
    cancel->OnClick = [this] { ClickCancel(); };
    row->FlowChild(*cancel);
    row->AddFlowSpace();
    meter_->HandleNeeded();
    meter_->SetParentControl(&form_);
    meter_->SetAlign(platform::TAlign::alClient);
    meter_->SetVisible(true);
    form_.SetBounds(0, 0, 320, 110);
    form_.SetVisible(false);
}

TWorkingDlg::~TWorkingDlg() {
    // The meter is the dialog's own: it leaves the window first.
    meter_->SetParentControl(nullptr);
}

void TWorkingDlg::ClickCancel() {
    cancelRequested_ = true;
    Hide();
}

int TWorkingDlg::Percent() const { return meter_->Percent(); }

void TWorkingDlg::Start(const std::string& msg) {
    cancelRequested_ = false;
    meter_->SetPercent(0);
    form_.SetCaption(msg);
    Pump();
}

void TWorkingDlg::SetProgress(int percent) {
    meter_->SetPercent(std::clamp(percent, 0, 100));
    Pump();
}

}  // namespace nv
