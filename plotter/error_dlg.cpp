#include "plotter/error_dlg.h"

#include <cmath>

#include "platform/base/message_box.h"
#include "controls/misc/bound_dialog.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::function<void(TErrorDlg&)> gShownHook;
const char* const kLabels[9] = {"X=", "Y=", "Z=", "OX=", "OY=", "OZ=", "F=", "S=", "Mode="};

}  // namespace

TErrorDlg::TErrorDlg() : d_(std::make_unique<TBoundDialog>("NC-Code Error")) {
    int page = d_->AddPage("Error");
    // The message on a line of its own, and under it the whole block across
    // the dialog: the interpreter reads lines of any length, and a Retry
    // writes the field back over the program's line.
    messageId_ = d_->AddLabel(page, "");
    lineId_ = d_->AddText(page, "", &line_);
    int positions = d_->AddGroup(page, "Position");
    for (int i = 0; i < 9; ++i) {
        fieldIds_[i] = d_->AddText(positions, kLabels[i], &fields_[i]);
        d_->SetControlEnabled(fieldIds_[i], false);
    }
    d_->HideStandardButtons();
    auto choose = [this](TErrorChoice c) {
        choice_ = c;
        d_->Close(platform::mrOk);
    };
    d_->AddBottomButton("&Abort", [choose] { choose(TErrorChoice::Abort); });
    d_->AddBottomButton("&Retry", [choose] { choose(TErrorChoice::Retry); });
    d_->AddBottomButton("&Ignore", [choose] { choose(TErrorChoice::Ignore); });
    d_->AddBottomButton("&Help", [] { ShowHelpTopic(ErrorDlgHelpTopic); });
}

TErrorDlg::~TErrorDlg() = default;

TErrorDlg& ErrorDlg() {
    static TErrorDlg* dialog = new TErrorDlg;  // lives for the run, as the program's dialogs do
    return *dialog;
}

void TErrorDlg::SetShownHookForTesting(std::function<void(TErrorDlg&)> hook) { gShownHook = std::move(hook); }

TErrorChoice TErrorDlg::ShowError(TErrorDialogData& data) {
    message_ = data.Message;
    line_ = data.Line;
    const double values[6] = {data.NewX, data.NewY, data.NewZ, data.OldX, data.OldY, data.OldZ};
    for (int i = 0; i < 6; ++i) FormatReal(false, fields_[i], values[i]);
    FormatReal(false, fields_[6], data.Feed);
    fields_[7] = std::to_string(std::llround(data.Speed));
    fields_[8] = ModeName(data.Mode);
    d_->SetControlCaption(messageId_, message_);
    d_->Load();
    choice_ = TErrorChoice::Closed;
    if (gShownHook) {
        auto hook = gShownHook;
        TBoundDialog::SetShownHookForTesting([this, hook](TBoundDialog&) { hook(*this); });
    }
    d_->Exec();
    if (gShownHook) TBoundDialog::SetShownHookForTesting(nullptr);
    if (choice_ == TErrorChoice::Retry) data.Line = line_;
    return choice_;
}

std::string TErrorDlg::PositionText(const std::string& label) const {
    for (int i = 0; i < 9; ++i)
        if (label == kLabels[i]) return fields_[i];
    return "";
}

void TErrorDlg::ClickButton(const std::string& caption) {
    int id = d_->FindControl(caption);
    if (id) d_->ClickButton(id);
}

void TErrorDlg::SetLineText(const std::string& text) { d_->SetControlText(lineId_, text); }

void TErrorDlg::CloseWithoutButton() { d_->Close(platform::mrCancel); }

platform::TWinControl* TErrorDlg::LineControl() const { return d_->Control(lineId_); }

}  // namespace nv
