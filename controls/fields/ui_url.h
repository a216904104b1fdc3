#pragma once
// The hyperlink label: an underlined text with the hand cursor that takes
// its highlight colour while the mouse is over it and, when clicked, opens
// its URL with the desktop's handler; afterwards it may show a colour for
// visited links. Only web and mail addresses (http, https, mailto) are
// opened; any other target, and an address no program takes, is reported
// in a message box.
#include <functional>
#include <string>

#include "platform/gui/static_text.h"

namespace nv {

class TUiURL : public platform::TStaticText {
public:
    TUiURL(TComponent* owner, platform::TWinControl* parent);

    std::string About() const { return "v3.06"; }
    void SetAbout(const std::string&) {}
    // The text shown; empty shows the URL.
    const std::string& LinkCaption() const { return caption_; }
    void SetLinkCaption(const std::string& caption);
    const std::string& URL() const { return url_; }
    void SetURL(const std::string& url);
    // clNone stands for the text's current colour.
    platform::TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(platform::TColor c);
    platform::TColor VisitedColor() const { return visitedColor_; }
    void SetVisitedColor(platform::TColor c);
    bool UseVisitedColor() const { return useVisitedColor_; }
    void SetUseVisitedColor(bool on) { useVisitedColor_ = on; }

    // The mouse over the label and away from it.
    void MouseEntered();
    void MouseLeft();
    // Opens the URL (when there is one), then OnClick, then the visited colour.
    void Click();

    std::function<void()> OnClick;

private:
    void ShowText();
    static constexpr platform::TColor kNotTaken = 0x02000000;
    std::string caption_, url_;
    platform::TColor highlightColor_ = platform::clRed;
    platform::TColor visitedColor_ = platform::clBlack;
    bool useVisitedColor_ = false;
    platform::TColor normalColor_ = kNotTaken;
    bool hot_ = false;
};

}  // namespace nv
