#pragma once
// The utilities' progress box: the run's caption, a percent meter and
// Cancel. The window's messages run each time the meter moves, so that a
// click on Cancel reaches the run between two lines.
#include <memory>
#include <string>

#include "controls/misc/progress_window.h"
#include "ncutil/core/nc_utility.h"

namespace nv {

class TProcessDlg : public TNcProgress {
public:
    TProcessDlg();
    ~TProcessDlg() override;

    void Start(const std::string& caption) override;
    bool Step(int percent) override;
    void Finish() override;

    std::string Caption() const { return window_.Caption(); }
    bool Visible() const { return window_.Visible(); }
    int Percent() const;
    void ClickCancel() { window_.ClickCancel(); }

private:
    TProgressWindow window_;
    bool cancelled_ = false;
    int shown_ = -1;
};

// The one box every utility shows.
TProcessDlg& ProcessDlg();

}  // namespace nv
