#pragma once
// A label that is a toolkit control of its own (it takes part in the
// layout of flow panels). '&' marks the mnemonic, shown underlined, and
// "&&" shows one ampersand, as the class library draws them; with a focus
// control, Alt and the mnemonic focus that control. Text is CP1252.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TStaticText : public TWinControl {
public:
    TStaticText(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    ~TStaticText() override;
    void SetCaption(const std::string& text) override;
    void SetFocusControl(TWinControl* control);
    // False: '&' is shown as it stands (file names, figures).
    void SetShowAccelChar(bool on);
    // The text as shown (mnemonic marks removed).
    std::string ShownText() const;
    // The text's font (by name, falling back to a fixed-pitch face when the
    // name is not installed), character height in pixels and colour.
    void SetTextFont(const std::string& fontName, int heightPixels, TColor color);
    TColor TextColor() const;
    void SetTextColor(TColor color);
    void SetUnderline(bool on);
    bool Underline() const;
    // The hand cursor over the text (a link).
    void SetHandCursor(bool on);

    // A left click on the text; the mouse coming over it and leaving it.
    std::function<void()> OnMouseClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

private:
    TWinControl* focusControl_ = nullptr;
    bool showAccelChar_ = true;
};

}  // namespace nv::platform
