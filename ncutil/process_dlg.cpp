#include "ncutil/process_dlg.h"

#include <algorithm>

#include "controls/misc/meter.h"
#include "platform/gui/application.h"

namespace nv {

namespace {
void Pump() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}
}  // namespace

TProcessDlg::TProcessDlg() {
    window_.Meter().SetShowPercent(true);
    window_.Meter().SetUsedColor(0x00FF00);  // lime
    window_.OnCancel = [this] { cancelled_ = true; };
}

TProcessDlg::~TProcessDlg() = default;

int TProcessDlg::Percent() const { return window_.Meter().Percent(); }

void TProcessDlg::Start(const std::string& caption) {
    cancelled_ = false;
    shown_ = 0;
    window_.Meter().SetPercent(0);
    window_.SetCaption(caption);
    window_.Show();
    Pump();
}

bool TProcessDlg::Step(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent != shown_) {
        shown_ = percent;
        window_.Meter().SetPercent(percent);
        Pump();
    }
    return !cancelled_;
}

void TProcessDlg::Finish() { window_.Hide(); }

TProcessDlg& ProcessDlg() {
    static TProcessDlg dlg;
    return dlg;
}

}  // namespace nv
