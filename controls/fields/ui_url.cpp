#include "controls/fields/ui_url.h"

#include "platform/base/message_box.h"
#include "platform/gui/url_opener.h"

namespace nv {

using namespace platform;

TUiURL::TUiURL(TComponent* owner, TWinControl* parent) : TStaticText(owner, parent) {
    // An address is shown as it is: its "&" is no mnemonic.
    SetShowAccelChar(false);
    SetUnderline(true);
    SetHandCursor(true);
    OnMouseEnter = [this] { MouseEntered(); };
    OnMouseLeave = [this] { MouseLeft(); };
    OnMouseClick = [this] { Click(); };
}

void TUiURL::ShowText() { SetCaption(caption_.empty() ? url_ : caption_); }

void TUiURL::SetLinkCaption(const std::string& caption) {
    caption_ = caption;
    ShowText();
}

void TUiURL::SetURL(const std::string& url) {
    url_ = url;
    ShowText();
}

void TUiURL::SetHighlightColor(TColor c) {
    highlightColor_ = c == clNone ? TextColor() : c;
    normalColor_ = kNotTaken;
}

void TUiURL::SetVisitedColor(TColor c) {
    visitedColor_ = c == clNone ? TextColor() : c;
    normalColor_ = kNotTaken;
}

void TUiURL::MouseEntered() {
    if (hot_) return;
    hot_ = true;
    if (normalColor_ == kNotTaken) normalColor_ = TextColor();
    SetTextColor(highlightColor_);
}

void TUiURL::MouseLeft() {
    if (!hot_) return;
    hot_ = false;
    if (normalColor_ != kNotTaken) SetTextColor(normalColor_);
}

void TUiURL::Click() {
    if (!url_.empty()) {
        std::string error;
        if (!OpenWebAddress(url_, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
    }
    if (OnClick) OnClick();
    if (useVisitedColor_) {
        normalColor_ = visitedColor_;
        if (!hot_) SetTextColor(normalColor_);
    }
}

}  // namespace nv
