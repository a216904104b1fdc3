#include "controls/base/ui_colors.h"

#include "platform/base/strings.h"

namespace nv {

TUiColors::TUiColors(TColor defaultText, TColor defaultBack)
    : back_(defaultBack), text_(defaultText), defText_(defaultText), defBack_(defaultBack) {}

void TUiColors::SetDefaults() {
    back_ = defBack_;
    text_ = defText_;
}

void TUiColors::SetBackColor(TColor c) {
    if (c == back_) return;
    if (c != defBack_) useDefault_ = false;
    back_ = c;
    DoOnChange();
}

void TUiColors::SetTextColor(TColor c) {
    if (c == text_) return;
    if (c != defText_) useDefault_ = false;
    text_ = c;
    DoOnChange();
}

void TUiColors::SetUseDefault(bool on) {
    useDefault_ = on;
    if (on) {
        SetDefaults();
        DoOnChange();
    }
}

void TUiColors::Assign(const TUiColors& other) {
    SetBackColor(other.BackColor());
    SetTextColor(other.TextColor());
}

std::unique_ptr<TUiColors> MakeHighlightColors() {
    return std::make_unique<TUiColors>(platform::clHighlightText, platform::clHighlight);
}
std::unique_ptr<TUiColors> MakeDisabledFieldColors() {
    return std::make_unique<TUiColors>(platform::clGrayText, platform::clWindow);
}
std::unique_ptr<TUiColors> MakeErrorFieldColors() {
    return std::make_unique<TUiColors>(platform::clBlack, platform::clRed);
}

void TUiBorder::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Changed();
}
void TUiBorder::SetPenColor(TColor c) {
    if (c == penColor_) return;
    penColor_ = c;
    Changed();
}
void TUiBorder::SetPenStyle(platform::TPenStyle s) {
    if (s == penStyle_) return;
    penStyle_ = s;
    Changed();
}
void TUiBorder::SetPenWidth(int w) {
    if (w <= 0 || w == penWidth_) return;
    penWidth_ = w;
    Changed();
}
void TUiBorder::Assign(const TUiBorder& o) {
    SetEnabled(o.Enabled());
    SetPenColor(o.PenColor());
    SetPenStyle(o.PenStyle());
    SetPenWidth(o.PenWidth());
}

TUiBorders::TUiBorders()
    : bottom_(std::make_unique<TUiBorder>()),
      left_(std::make_unique<TUiBorder>()),
      right_(std::make_unique<TUiBorder>()),
      top_(std::make_unique<TUiBorder>()) {}

void TUiBorders::Assign(const TUiBorders& o) {
    bottom_->Assign(*o.bottom_);
    left_->Assign(*o.left_);
    right_->Assign(*o.right_);
    top_->Assign(*o.top_);
}

bool TUiBorders::AnyEnabled() const {
    return bottom_->Enabled() || left_->Enabled() || right_->Enabled() || top_->Enabled();
}

void TUiBorders::SetOnChange(const std::function<void()>& fn) {
    bottom_->OnChange = fn;
    left_->OnChange = fn;
    right_->OnChange = fn;
    top_->OnChange = fn;
}

void TUiBorders::Draw(platform::TCanvas& c, const platform::TRect& r) const {
    auto pen = [&](const TUiBorder& b) {
        c.Pen().Color = b.PenColor();
        c.Pen().Style = b.PenStyle();
        c.Pen().Width = 1;
        c.Pen().Mode = platform::TPenMode::pmCopy;
    };
    // Each side is PenWidth pixel lines, the outermost on the edge itself.
    if (top_->Enabled()) {
        pen(*top_);
        for (int i = 0; i < top_->PenWidth(); ++i) {
            c.MoveTo(r.Left, r.Top + i);
            c.LineTo(r.Right, r.Top + i);
        }
    }
    if (bottom_->Enabled()) {
        pen(*bottom_);
        for (int i = 0; i < bottom_->PenWidth(); ++i) {
            c.MoveTo(r.Left, r.Bottom - 1 - i);
            c.LineTo(r.Right, r.Bottom - 1 - i);
        }
    }
    if (left_->Enabled()) {
        pen(*left_);
        for (int i = 0; i < left_->PenWidth(); ++i) {
            c.MoveTo(r.Left + i, r.Top);
            c.LineTo(r.Left + i, r.Bottom);
        }
    }
    if (right_->Enabled()) {
        pen(*right_);
        for (int i = 0; i < right_->PenWidth(); ++i) {
            c.MoveTo(r.Right - 1 - i, r.Top);
            c.LineTo(r.Right - 1 - i, r.Bottom);
        }
    }
}

TUiUserData::TUiUserData() {
    TCharSet all;
    all.set();
    all.reset(0);
    sets_.fill(all);
    for (int i = 0; i < 8; ++i) subst_[size_t(i)] = char(241 + i);
}

uint8_t TUiUserData::GetForceCase(char c) const {
    return (c >= '1' && c <= '8') ? forceCase_[size_t(c - '1')] : 0;
}

char TUiUserData::GetSubstChar(char c) const {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 241 && u <= 248) ? subst_[size_t(u - 241)] : 0;
}

void TUiUserData::GetUserCharSet(char c, TCharSet& set) const {
    if (c >= '1' && c <= '8') set = sets_[size_t(c - '1')];
}

void TUiUserData::SetUserCharSet(char c, const TCharSet& set) {
    if (c >= '1' && c <= '8') sets_[size_t(c - '1')] = set;
}
void TUiUserData::SetForceCase(char c, uint8_t code) {
    if (c >= '1' && c <= '8') forceCase_[size_t(c - '1')] = code;
}
void TUiUserData::SetSubstChar(char c, char substitute) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 241 && u <= 248) subst_[size_t(u - 241)] = substitute;
}

TUiUserData& UserData() {
    static TUiUserData data;
    return data;
}

const TCharSet& AlphaCharSet() {
    static const TCharSet set = [] {
        TCharSet s = MakeCharSet(" ,-.");
        for (int c = 'A'; c <= 'Z'; ++c) s.set(size_t(c));
        for (int c = 'a'; c <= 'z'; ++c) s.set(size_t(c));
        for (int c = 128; c < 256; ++c)
            if (platform::IsCharAlpha1252(static_cast<unsigned char>(c))) s.set(size_t(c));
        return s;
    }();
    return set;
}

}  // namespace nv
