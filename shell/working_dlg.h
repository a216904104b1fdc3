#pragma once
// The modeless progress window of long computations: a small stay-on-top
// window with a percent meter above a "Cancel" button whose click the
// caller sees by polling Cancelled.
#include <memory>
#include <string>

#include "platform/gui/component.h"

namespace nv {

class TUiMeter;

class TWorkingDlg {
public:
    TWorkingDlg();
    ~TWorkingDlg();
    // Clears the Cancel flag, sets the meter to 0 and the caption to msg,
    // and lets waiting messages run.
    void Start(const std::string& msg);
    // The meter shows the percentage (kept within 0..100); waiting messages
    // run, so that a click on Cancel is seen.
    void SetProgress(int percent);
    bool Cancelled() const { return cancelRequested_; }
    void Show() { form_.SetVisible(true); }
    void Hide() { form_.SetVisible(false); }
    bool Visible() const { return form_.Visible(); }
    std::string Caption() const { return form_.Caption(); }
    int Percent() const;
    // What the Cancel button does: the flag is set and the window hides.
    void ClickCancel();

private:
    // The meter's family has names of its own that clash with the editor's,
    // so it stays out of this header.
    std::unique_ptr<TUiMeter> meter_;
    platform::TForm form_;
    bool cancelRequested_ = false;
};

}  // namespace nv
