#pragma once
// The progress window of long runs: a small stay-on-top window with a
// percent meter above a "Cancel" button. The owner polls or hears OnCancel;
// Cancel also hides the window.
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/component.h"

namespace nv {

class TUiMeter;

class TProgressWindow {
public:
    TProgressWindow();
    ~TProgressWindow();
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

    void SetCaption(const std::string& caption) { form_.SetCaption(caption); }
    std::string Caption() const { return form_.Caption(); }
    void Show() { form_.SetVisible(true); }
    void Hide() { form_.SetVisible(false); }
    bool Visible() const { return form_.Visible(); }
    TUiMeter& Meter() { return *meter_; }
    const TUiMeter& Meter() const { return *meter_; }
    // What the Cancel button does.
    void ClickCancel();
    std::function<void()> OnCancel;

private:
    // The meter's family has names of its own that clash with the editor's,
    // so it stays out of this header.
    std::unique_ptr<TUiMeter> meter_;
    platform::TForm form_;
};

}  // namespace nv
