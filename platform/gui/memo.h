#pragma once
// A multi-line plain text box. Text is CP1252; lines end at CR LF or LF.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TMemo : public TWinControl {
public:
    TMemo(TComponent* owner, TWinControl* parent);
    ~TMemo() override;
    std::string Text() const;  // lines joined with CR LF
    void SetText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetWordWrap(bool on);
    // A fixed-pitch font, as for program text.
    void SetFixedFont(bool on);
    // Shows the last line, as a terminal does after it writes, and keeps it
    // in view through later layout until the user scrolls.
    void ScrollToEnd();
    // Selects the next match of text at or after the cursor (wrapping to the
    // start); false when there is none.
    bool FindNext(const std::string& text, bool matchCase);
    std::string SelText() const;
    void CopyAllToClipboard();
    std::function<void()> OnChange;

private:
    bool followEnd_ = false;
};

}  // namespace nv::platform
