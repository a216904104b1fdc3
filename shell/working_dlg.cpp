#include "shell/working_dlg.h"

#include <algorithm>

#include "controls/misc/meter.h"
#include "platform/gui/application.h"

namespace nv {

namespace {
void Pump() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}
}  // namespace

TWorkingDlg::TWorkingDlg() : meter_(std::make_unique<TUiMeter>(nullptr)) {
    meter_->HandleNeeded();
    frame_.SetContent(meter_.get());
    meter_->SetVisible(true);
    frame_.OnCancel = [this] { cancelRequested_ = true; };
}

TWorkingDlg::~TWorkingDlg() = default;

int TWorkingDlg::Percent() const { return meter_->Percent(); }

void TWorkingDlg::Start(const std::string& msg) {
    cancelRequested_ = false;
    meter_->SetPercent(0);
    frame_.SetCaption(msg);
    Pump();
}

void TWorkingDlg::SetProgress(int percent) {
    meter_->SetPercent(std::clamp(percent, 0, 100));
    Pump();
}

}  // namespace nv
