#include "ncutil/forms/process_dlg.h"

#include <algorithm>

#include "controls/misc/meter.h"
#include "platform/gui/application.h"

namespace nv {

namespace {
void Pump() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}
}  // namespace

TProcessDlg::TProcessDlg() : meter_(std::make_unique<TUiMeter>(nullptr)) {
    meter_->HandleNeeded();
    meter_->SetShowPercent(true);
    meter_->SetUsedColor(0x00FF00);  // lime
    frame_.SetContent(meter_.get());
    meter_->SetVisible(true);
    frame_.OnCancel = [this] { cancelled_ = true; };
}

TProcessDlg::~TProcessDlg() = default;

int TProcessDlg::Percent() const { return meter_->Percent(); }

void TProcessDlg::Start(const std::string& caption) {
    cancelled_ = false;
    shown_ = 0;
    meter_->SetPercent(0);
    frame_.SetCaption(caption);
    frame_.Show();
    Pump();
}

bool TProcessDlg::Step(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent != shown_) {
        shown_ = percent;
        meter_->SetPercent(percent);
        Pump();
    }
    return !cancelled_;
}

void TProcessDlg::Finish() { frame_.Hide(); }

TProcessDlg& ProcessDlg() {
    static TProcessDlg dlg;
    return dlg;
}

}  // namespace nv
