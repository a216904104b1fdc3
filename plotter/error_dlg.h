#pragma once
// "NC-Code Error": the message, the offending line for correction, the old
// and new position, feed, speed and mode, and Abort, Retry, Ignore and Help.
// One instance serves every plot window.
#include <functional>
#include <memory>
#include <string>

#include "plotter/core/nc_errors.h"

namespace nv {

class TBoundDialog;
namespace platform {
class TWinControl;
}  // namespace platform

inline constexpr const char* ErrorDlgHelpTopic = "Using_the_interactive_editor";

class TErrorDlg : public TErrorDialogHost {
public:
    TErrorDlg();
    ~TErrorDlg() override;
    TErrorDlg(const TErrorDlg&) = delete;
    TErrorDlg& operator=(const TErrorDlg&) = delete;

    TErrorChoice ShowError(TErrorDialogData& data) override;
    // The plot window sets this to write a corrected line into its editor.
    std::function<void(int line, const std::string& text)> OnReplaceLine;
    void ReplaceEditorLine(int line, const std::string& text) override {
        if (OnReplaceLine) OnReplaceLine(line, text);
    }

    // The texts shown (tests).
    std::string MessageText() const { return message_; }
    std::string PositionText(const std::string& label) const;
    // Tests: runs once the dialog is shown, to inspect and close it.
    static void SetShownHookForTesting(std::function<void(TErrorDlg&)> hook);
    void ClickButton(const std::string& caption);
    void SetLineText(const std::string& text);
    void CloseWithoutButton();
    platform::TWinControl* LineControl() const;

private:
    std::unique_ptr<TBoundDialog> d_;
    std::string message_, line_;
    std::string fields_[9];
    int messageId_ = 0, lineId_ = 0;
    int fieldIds_[9] = {};
    TErrorChoice choice_ = TErrorChoice::Closed;
};

// The one error dialog every plot window uses.
TErrorDlg& ErrorDlg();

}  // namespace nv
