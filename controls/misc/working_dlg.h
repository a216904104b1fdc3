#pragma once
// The modeless progress window of long computations: the percent meter and
// "Cancel", whose click the caller sees by polling Cancelled.
#include <memory>
#include <string>

#include "controls/misc/progress_window.h"

namespace nv {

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
    void Show() { window_.Show(); }
    void Hide() { window_.Hide(); }
    bool Visible() const { return window_.Visible(); }
    std::string Caption() const { return window_.Caption(); }
    int Percent() const;
    void ClickCancel() { window_.ClickCancel(); }

private:
    TProgressWindow window_;
    bool cancelRequested_ = false;
};

}  // namespace nv
