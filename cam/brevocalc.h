#pragma once
// "Brevo-Calc": the small calculator window, shown beside the editor
// windows without being modal. Its context menu copies the displayed value.
#include <memory>

#include "platform/gui/component.h"
#include "platform/gui/menu.h"

namespace nv {

class TUiCalculator;

class TBrevocalcform : public platform::TForm {
public:
    explicit TBrevocalcform(platform::TComponent* owner = nullptr);
    ~TBrevocalcform() override;

    TUiCalculator& UiCalculator1() { return *calculator_; }
    platform::TMenuItem& CopyToClipboard1() { return *copy_; }
    platform::TPopupMenu& PopupMenu1() { return popup_; }
    // The displayed value with five decimals and its trailing zeros removed
    // (the point stays) onto the clipboard.
    void CopyToClipboard1Click();

private:
    TUiCalculator* calculator_;
    platform::TMainMenu items_;
    platform::TMenuItem* copy_;
    platform::TPopupMenu popup_;
};

}  // namespace nv
