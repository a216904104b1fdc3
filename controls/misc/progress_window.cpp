#include "controls/misc/progress_window.h"

#include "controls/misc/meter.h"
#include "platform/gui/button.h"
#include "platform/gui/panel.h"

namespace nv {

using namespace platform;

TProgressWindow::TProgressWindow() : meter_(std::make_unique<TUiMeter>(nullptr)) {
    form_.SetStayOnTop(true);
    form_.SetCaption("Working ...");
    form_.SetAlignMargin(6);
    auto* row = new TPanel(&form_, &form_);
    row->SetFlow(TFlowStyle::fsLeftToRight, 4);
    row->SetAlign(TAlign::alBottom);
    row->AddFlowSpace();
    auto* cancel = new TButton(row, nullptr, "Cancel");
    cancel->OnClick = [this] { ClickCancel(); };
    row->FlowChild(*cancel);
    row->AddFlowSpace();
    meter_->HandleNeeded();
    meter_->SetParentControl(&form_);
    meter_->SetAlign(TAlign::alClient);
    meter_->SetVisible(true);
    form_.SetBounds(0, 0, 320, 110);
    form_.SetVisible(false);
}

TProgressWindow::~TProgressWindow() {
    // The meter is the window's own: it leaves the form first.
    meter_->SetParentControl(nullptr);
}

void TProgressWindow::ClickCancel() {
    if (OnCancel) OnCancel();
    Hide();
}

}  // namespace nv
