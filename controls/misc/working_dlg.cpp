#include "controls/misc/working_dlg.h"

#include <algorithm>

#include "controls/misc/meter.h"
#include "platform/gui/application.h"

namespace nv {

namespace {
void Pump() {
    if (platform::TApplication* app = platform::TApplication::Instance()) app->ProcessMessages();
}
}  // namespace

TWorkingDlg::TWorkingDlg() {
    window_.OnCancel = [this] { cancelRequested_ = true; };
}

TWorkingDlg::~TWorkingDlg() = default;

int TWorkingDlg::Percent() const { return window_.Meter().Percent(); }

void TWorkingDlg::Start(const std::string& msg) {
    cancelRequested_ = false;
    window_.Meter().SetPercent(0);
    window_.SetCaption(msg);
    Pump();
}

void TWorkingDlg::SetProgress(int percent) {
    window_.Meter().SetPercent(std::clamp(percent, 0, 100));
    Pump();
}

}  // namespace nv
