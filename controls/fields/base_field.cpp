#include "controls/fields/base_field.h"

#include <cstdio>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_utils.h"
#include "platform/base/clipboard.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "platform/gui/window.h"

namespace nv {

using O = TUiEntryFieldOption;
using platform::TCanvas;
using platform::TRect;
using namespace platform;  // message, key and dialog-code constants

namespace {

// One pixel of the system's border (SM_CYBORDER).
constexpr int kBorderPixel = 1;

std::string BytesText(const TRangeValue& v) {
    std::string s = "{";
    char hex[3];
    for (uint8_t b : v) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        s += hex;
    }
    return s + "}";
}

bool ReadBytesText(const std::string& text, TRangeValue& v) {
    std::string digits;
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || text[i] != '{') return false;
    const size_t end = text.find('}', i);
    if (end == std::string::npos || text.find_first_not_of(" \t\r\n", end + 1) != std::string::npos) return false;
    for (size_t k = i + 1; k < end; ++k) {
        const char c = text[k];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        digits += c;
    }
    if (digits.size() != 2 * v.size()) return false;
    for (size_t k = 0; k < v.size(); ++k) v[k] = uint8_t(std::stoi(digits.substr(2 * k, 2), nullptr, 16));
    return true;
}

}  // namespace

TUiEfColors::TUiEfColors()
    : disabled_(MakeDisabledFieldColors()), error_(MakeErrorFieldColors()), highlight_(MakeHighlightColors()) {
    for (TUiColors* c : {disabled_.get(), error_.get(), highlight_.get()})
        c->OnChange = [this] {
            if (OnChange) OnChange();
        };
}

void TUiEfColors::Assign(const TUiEfColors& other) {
    disabled_->Assign(*other.disabled_);
    error_->Assign(*other.error_);
    highlight_->Assign(*other.highlight_);
}

TUiBaseEntryField::TUiBaseEntryField(TComponent* owner, std::unique_ptr<TUiBaseEntryFieldModel> model)
    : TUiCustomControlEx(owner), model_(std::move(model)) {
    caret_ = std::make_unique<TUiCaretPair>(this);
    borders_ = std::make_unique<TUiBorders>();
    borders_->SetOnChange([this] { BordersChanged(); });
    efColors_ = std::make_unique<TUiEfColors>();
    efColors_->OnChange = [this] { Invalidate(); };
    SetColor(platform::clWindow);
    SetCursor(crIBeam);
    TUiEntryFieldHost& h = model_->host;
    h.entryOptions = [this] { return Controller() ? Controller()->EntryOptions() : TUiBaseEFOptions{}; };
    h.beep = [] { platform::Beep(); };
    h.changed = [this] {
        if (OnChange) OnChange(this);
    };
    h.invalidate = [this] { Invalidate(); };
    h.positionCaret = [this](bool scroll) { PositionCaret(scroll); };
    h.moveToField = [this](bool next) {
        if (next) MoveToNextField();
        else MoveToPrevField();
    };
    // A password never reaches the clipboard, neither as text nor as its mask.
    h.copyText = [this](const std::string& s) {
        if (!model_->Has(O::efoPasswordMode)) platform::SetClipboardText(s);
    };
    h.positionFromX = [this](int x) { return PositionFromX(x); };
    h.userValidation = [this](uint16_t& code) {
        if (OnUserValidation) OnUserValidation(this, code);
    };
    h.userCommand = [this](uint16_t c) {
        if (OnUserCommand) OnUserCommand(this, c);
    };
    h.epoch = [this] { return Epoch(); };
    h.loading = [this] { return Loading(); };
    settingBounds_ = true;
    TWinControl::SetBounds(0, 0, 130, 25);
    settingBounds_ = false;
    height_ = Height();
}

TUiBaseEntryField::~TUiBaseEntryField() = default;

void TUiBaseEntryField::Assign(const TUiBaseEntryField& s) {
    SetAutoSize(s.AutoSize());
    SetBorderStyle(s.BorderStyle());
    SetColor(s.Color());
    SetControlCharColor(s.ControlCharColor());
    SetDecimalPlaces(s.DecimalPlaces());
    // The disabled pair is each field's own.
    efColors_->Error().Assign(s.EFColors().Error());
    efColors_->Highlight().Assign(s.EFColors().Highlight());
    SetMaxLength(s.MaxLength());
    SetOptions(s.Options());
    SetPadChar(s.PadChar());
    SetPasswordChar(s.PasswordChar());
    SetTextMargin(s.TextMargin());
    SetUninitialized(s.Uninitialized());
    SetZeroDisplay(s.ZeroDisplay());
    SetZeroDisplayValue(s.ZeroDisplayValue());
}

// ---- Properties ----------------------------------------------------------------

void TUiBaseEntryField::SetAutoSize(bool on) {
    if (on == autoSize_) return;
    autoSize_ = on;
    if (!Loading()) AdjustHeight();
}

void TUiBaseEntryField::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    RecreateWnd();
}

void TUiBaseEntryField::SetCtl3D(bool on) {
    if (on == ctl3D_) return;
    ctl3D_ = on;
    Ctl3DChanged();
}

void TUiBaseEntryField::SetTextMargin(int m) {
    if (m < 2 || m == textMargin_) return;
    textMargin_ = m;
    Invalidate();
}

void TUiBaseEntryField::SetControlCharColor(platform::TColor c) {
    if (c == controlCharColor_) return;
    controlCharColor_ = c;
    Invalidate();
}

void TUiBaseEntryField::SetFont(const platform::TFont& f) {
    font_ = f;
    FontChanged();
}

TUiCaret* TUiBaseEntryField::CaretIns() const { return caret_->InsCaretType(); }
TUiCaret* TUiBaseEntryField::CaretOvr() const { return caret_->OvrCaretType(); }
void TUiBaseEntryField::SetCaretIns(TUiCaret* c) { caret_->SetInsCaretType(c); }
void TUiBaseEntryField::SetCaretOvr(TUiCaret* c) { caret_->SetOvrCaretType(c); }

void TUiBaseEntryField::SetMaxLength(int n) {
    const int before = model_->MaxLength();
    model_->SetMaxLength(n);
    if (model_->MaxLength() != before && !Loading()) RecreateWnd();
}

void TUiBaseEntryField::SetDecimalPlaces(int n) {
    if (n == model_->DecimalPlaces()) return;
    model_->SetDecimalPlaces(n);
    if (!Loading()) RecreateWnd();
}

void TUiBaseEntryField::SetOptions(TUiEntryFieldOptions o) {
    const bool alignChanged = o.Contains(O::efoRightAlign) != model_->Has(O::efoRightAlign);
    model_->SetOptions(o);
    if (alignChanged && model_->focused) PositionCaret(true);
    Repaint();
}

void TUiBaseEntryField::SetPadChar(char c) {
    if (c == model_->PadChar()) return;
    model_->SetPadChar(c);
    Repaint();
}

void TUiBaseEntryField::SetPasswordChar(char c) {
    if (c == model_->PasswordChar()) return;
    model_->SetPasswordChar(c);
    Repaint();
}

void TUiBaseEntryField::SetZeroDisplay(TZeroDisplay z) {
    if (z == model_->ZeroDisplay()) return;
    model_->SetZeroDisplay(z);
    Repaint();
}

void TUiBaseEntryField::SetZeroDisplayValue(double v) {
    if (v == model_->ZeroDisplayValue()) return;
    model_->SetZeroDisplayValue(v);
    Repaint();
}

int TUiBaseEntryField::Epoch() const {
    int e = model_->StoredEpoch();
    if (OnGetEpoch) OnGetEpoch(const_cast<TUiBaseEntryField*>(this), e);
    if (e == 0 && Controller()) e = Controller()->Epoch();
    return e;
}

void TUiBaseEntryField::SetEpoch(int e) { model_->SetEpoch(e, Controller() ? Controller()->Epoch() : 0); }

std::string TUiBaseEntryField::WriteRangeHigh() const { return BytesText(model_->RangeHiValue()); }
std::string TUiBaseEntryField::WriteRangeLow() const { return BytesText(model_->RangeLoValue()); }

void TUiBaseEntryField::ReadRangeHigh(const std::string& text) {
    TRangeValue v{};
    if (!ReadBytesText(text, v)) throw EInvalidRangeValue(-1);
    model_->SetRangeHiValue(v);
}

void TUiBaseEntryField::ReadRangeLow(const std::string& text) {
    TRangeValue v{};
    if (!ReadBytesText(text, v)) throw EInvalidRangeValue(-1);
    model_->SetRangeLoValue(v);
}

void TUiBaseEntryField::Loaded() {
    TUiCustomControlEx::Loaded();
    model_->AdjustOptions();
}

// ---- Value ---------------------------------------------------------------------

void TUiBaseEntryField::SetValue(const void* buffer) {
    if (model_->inUserValidation) return;
    HandleNeeded();
    leftForm_ = false;
    model_->SetValue(buffer);
}

uint16_t TUiBaseEntryField::ValidateAndGetValue(void* buffer) { return model_->ValidateAndGetValue(buffer); }

void TUiBaseEntryField::SetAsString(const std::string& s) {
    if (model_->inUserValidation) return;
    HandleNeeded();
    leftForm_ = false;
    model_->SetAsString(s);
}

void TUiBaseEntryField::SetAsDate(int32_t day) {
    HandleNeeded();
    leftForm_ = false;
    model_->SetAsDate(day);
}

void TUiBaseEntryField::SetAsTime(int32_t seconds) {
    HandleNeeded();
    leftForm_ = false;
    model_->SetAsTime(seconds);
}

void TUiBaseEntryField::SetEditText(const std::string& text) {
    model_->SetEditText(text);
    model_->SetCaret(model_->Caret());
    Invalidate();
}

// ---- Validation and focus --------------------------------------------------------

uint16_t TUiBaseEntryField::RunValidation() {
    uint16_t code = 0;
    if (model_->Has(O::efoInputRequired) && !model_->IsReadOnly() &&
        (model_->IsEmpty() || (model_->Uninitialized() && !model_->modified)))
        code = kErrRequired;
    if (code == 0) {
        validating_ = true;
        try {
            code = model_->ValidateValue();
        } catch (...) {
            validating_ = false;
            throw;
        }
        validating_ = false;
    }
    lastError_ = code;
    return code;
}

bool TUiBaseEntryField::ValidateSelf(bool allowSoft) {
    if (!Visible() || !Enabled()) return true;
    HandleNeeded();
    const uint16_t code = RunValidation();
    if (model_->Caret() > int(model_->Text().size())) model_->SetCaret(int(model_->Text().size()));
    if (code == 0) {
        if (model_->errorShown) Invalidate();
        model_->errorShown = false;
        return true;
    }
    if (allowSoft && model_->Has(O::efoSoftValidation)) {
        model_->errorShown = true;
        Invalidate();
        return true;
    }
    if (model_->Has(O::efoSoftValidation)) model_->errorShown = true;
    errorPending_ = true;
    if (model_->focused) leftForm_ = true;
    if (TUiController* c = Controller()) {
        platform::PostMessage(c->GetHandle(), UIM_SHOWCONTROL, 0, intptr_t(Handle()));
        if (!c->ErrorPending()) platform::PostMessage(Handle(), UIM_ERRORREPORT, code, 0);
        c->SetErrorPending(true);
    }
    return false;
}

uint16_t TUiBaseEntryField::ValidateContents(bool postError) {
    if (!Enabled()) return 0;
    const uint16_t code = RunValidation();
    if (postError && code != 0) platform::PostMessage(Handle(), UIM_ERRORREPORT, code, 0);
    const bool was = model_->errorShown;
    if (code == 0) model_->errorShown = false;
    else if (model_->Has(O::efoSoftValidation)) model_->errorShown = true;
    if (was != model_->errorShown) Invalidate();
    return code;
}

bool TUiBaseEntryField::CheckValid() { return ValidateContents(!model_->Has(O::efoSoftValidation)) == 0; }

void TUiBaseEntryField::ErrorReport(uint16_t code) {
    if (code == 0) return;
    TUiController* c = Controller();
    static const std::string noText;
    const std::string text = ErrorCodeText(code, c ? c->ErrorText() : noText);
    if (c && text != c->ErrorText()) c->SetErrorText(text);
    if (OnError) OnError(this, code, text);
    else if (c) c->DoOnError(this, code, text);
}

bool TUiBaseEntryField::IsSiblingWindow(WindowHandle w) const {
    if (!w || w == Handle()) return false;
    TWinControl* c = FindControlOfHandle(w);
    if (!c) {
        platform::TWindow* win = platform::TWindow::FromHandle(w);
        if (win && win->Parent()) c = FindControlOfHandle(win->Parent()->Handle());
    }
    return c && GetImmediateParentForm(c) == GetImmediateParentForm(const_cast<TUiBaseEntryField*>(this));
}

void TUiBaseEntryField::WMKillFocus(WindowHandle gaining) {
    const bool sibling = IsSiblingWindow(gaining);
    leftForm_ = !sibling;
    caret_->SetLinked(false);
    if (HasCapture()) ReleaseCapture();
    if (!model_->Has(O::efoForceInsert) && !model_->Has(O::efoForceOvertype) && Controller())
        Controller()->SetInsertMode(model_->insertMode);
    if (!errorPending_ && !transient_) {
        exitFailed_ = true;
        if (sibling) {
            if (model_->modified) model_->SetUninitialized(false);
            if (Controller() && Controller()->IsSpecialControl(gaining)) {
                // Toward a special control the value is looked at but nothing is reported.
                const bool wasModified = model_->modified;
                model_->ValidateValue();
                model_->modified = wasModified;
                exitFailed_ = false;
            } else {
                ValidateSelf(true);
                exitFailed_ = errorPending_;
            }
        }
    } else {
        exitFailed_ = errorPending_;
    }
    model_->focused = false;
    model_->FocusLeft(leftForm_);
    if (sibling && !leftForm_ && !transient_ && Controller())
        Controller()->DoOnPostEdit(this, FindControlOfHandle(gaining));
    transient_ = false;
    if (!leftForm_) {
        model_->CaretToHome();
        scroll_ = 0;
    }
    Invalidate();
}

void TUiBaseEntryField::WMSetFocus(WindowHandle lost) {
    model_->focused = true;
    TUiController* c = Controller();
    if (c) c->EntryCommands().ResetState();
    if (exitFailed_ && lost) {
        // The window the focus was taken back from must not keep a button pressed.
        platform::SendMessage(lost, WM_CANCELMODE);
        if (platform::TWindow* w = platform::TWindow::FromHandle(lost)) {
            const platform::TPoint p = w->ScreenToClient(platform::GetCursorPos());
            platform::SendMessage(lost, WM_LBUTTONUP, 0, platform::MakeLParam(p.x, p.y));
        }
    }
    if (!model_->Has(O::efoForceInsert) && !model_->Has(O::efoForceOvertype) && c) model_->insertMode = c->InsertMode();
    bool selectAll = false;
    bool transient = false;
    // A field that failed its validation was marked as having left the form
    // so that its caret stays put; its return is still a full arrival (a
    // pre-edit notification and a restore copy of the text it returns with).
    if (!leftForm_ || errorPending_) {
        transient = c && c->ErrorPending() && lastError_ == 0;
        if (!transient) {
            if (!exitFailed_) model_->modified = false;
            if (c) c->DoOnPreEdit(this, lost ? FindControlOfHandle(lost) : nullptr);
            model_->SaveRestoreText();
        }
        if (!byMouse_) {
            model_->PlaceCaret();
            selectAll = !transient && c && c->EntryOptions().Contains(TUiBaseEFOption::efoAutoSelect);
        }
    }
    transient_ = transient && !model_->Has(O::efoSoftValidation);
    errorPending_ = leftForm_ = byMouse_ = exitFailed_ = false;
    if (!transient && c) c->SetErrorPending(false);
    if (model_->Has(O::efoForceInsert)) model_->insertMode = true;
    if (model_->Has(O::efoForceOvertype)) model_->insertMode = false;
    caret_->SetLinked(true);
    caret_->SetInsertMode(model_->insertMode);
    caret_->SetVisible(true);
    if (selectAll) model_->SetSelection(0, 255);
    model_->FocusArrived();
    PositionCaret(true);
    Invalidate();
}

void TUiBaseEntryField::MoveToNextField() { FocusNextInTabOrder(true); }
void TUiBaseEntryField::MoveToPrevField() { FocusNextInTabOrder(false); }

// ---- Window ----------------------------------------------------------------------

void TUiBaseEntryField::ApplyWindowStyle() {
    uint32_t style = Style() & ~uint32_t(WS_BORDER);
    uint32_t exStyle = ExStyle() & ~uint32_t(WS_EX_CLIENTEDGE);
    if (borderStyle_ == bsSingle) {
        if (ctl3D_) exStyle |= WS_EX_CLIENTEDGE;
        else style |= WS_BORDER;
    }
    SetStyle(style, exStyle);
}

void TUiBaseEntryField::CreateWnd() {
    ApplyWindowStyle();
    if (model_->MaxLength() == 0) model_->SetMaxLength(int(model_->Mask().size()));
    TUiCustomControlEx::CreateWnd();
    model_->ResetEditStates();
    scroll_ = 0;
    model_->designing = Designing();
    if (model_->Has(O::efoInputRequired) && model_->TypeCode() >= 1 && model_->TypeCode() <= 13)
        model_->SetUninitialized(true);
    model_->AdjustOptions();
    AdjustHeight();
    ComputeTextTop();
    rightAligned_ = model_->Has(O::efoRightAlign);
}

void TUiBaseEntryField::AdjustHeight() {
    if (!autoSize_) return;
    const int extra = (ctl3D_ ? 8 : 6) * kBorderPixel;
    settingBounds_ = true;
    TWinControl::SetBounds(Left(), Top(), Width(), font_.Metrics().tmHeight + extra);
    settingBounds_ = false;
    ComputeTextTop();
}

void TUiBaseEntryField::BoundsChanged() {
    TUiCustomControlEx::BoundsChanged();
    // A height given from outside ends the automatic height.
    if (!settingBounds_ && autoSize_ && !Loading() && Height() != height_) autoSize_ = false;
    height_ = Height();
    ComputeTextTop();
    if (model_->focused) PositionCaret(false);
    Invalidate();
}

int TUiBaseEntryField::LeftBorderWidth() const {
    return borders_->LeftBorder().Enabled() ? borders_->LeftBorder().PenWidth() : 0;
}
int TUiBaseEntryField::RightBorderWidth() const {
    return borders_->RightBorder().Enabled() ? borders_->RightBorder().PenWidth() : 0;
}

void TUiBaseEntryField::ComputeTextTop() {
    int top = 0;
    if (HandleAllocated()) {
        const platform::TTextMetric tm = font_.Metrics();
        const int screen = platform::TFont().Metrics().tmHeight;
        top = CalcTextTopMargin({tm.tmHeight, std::abs(font_.Height())}, screen, borderStyle_ == bsSingle, Height(),
                                ctl3D_);
    }
    if (borders_->TopBorder().Enabled()) top += borders_->TopBorder().PenWidth();
    textTop_ = top;
}

void TUiBaseEntryField::BordersChanged() {
    const bool any = borders_->AnyEnabled();
    borderStyle_ = any ? bsNone : bsSingle;
    ctl3D_ = !any;
    RecreateWnd();
    ComputeTextTop();
    Invalidate();
}

void TUiBaseEntryField::FontChanged() {
    if (Loading() || !HandleAllocated()) return;
    AdjustHeight();
    ComputeTextTop();
    if (model_->focused) PositionCaret(false);
    Invalidate();
}

void TUiBaseEntryField::Ctl3DChanged() {
    if (!HandleAllocated()) return;
    if (borderStyle_ == bsSingle) {
        RecreateWnd();
        if (!Loading()) AdjustHeight();
    }
    ComputeTextTop();
    Invalidate();
}

int TUiBaseEntryField::TextLeft(const std::string& shown) {
    // Right-aligned text that does not fit is shown, and scrolls, as left-aligned text.
    rightAligned_ = model_->Has(O::efoRightAlign);
    if (rightAligned_) {
        const int margin = textMargin_ + RightBorderWidth();
        const int width = font_.TextWidth(shown);
        if (width < ClientWidth() - margin - 1) return ClientWidth() - width - margin - 1;
        rightAligned_ = false;
    }
    return textMargin_ + LeftBorderWidth() - 1;
}

void TUiBaseEntryField::PositionCaret(bool adjust) {
    if (!model_->focused) return;
    const int avail = ClientWidth() - textMargin_ - 1;
    const std::string t = model_->DisplayText();
    const int caret = std::min<int>(model_->Caret(), int(t.size()));
    if (adjust) {
        if (caret <= model_->FirstEditPosition() + 1 && scroll_ != 0) scroll_ = 0;
        else if (caret < scroll_) scroll_ = caret;
    }
    TextLeft(t);
    if (rightAligned_) scroll_ = 0;
    const bool numeric = model_->Kind() == TUiFieldKind::fkNumeric;
    auto widthTo = [&] {
        return rightAligned_ ? font_.TextWidth(t.substr(size_t(caret)))
                             : font_.TextWidth(t.substr(size_t(scroll_), size_t(std::max(0, caret - scroll_))));
    };
    if (adjust && !rightAligned_ && !numeric)
        while (scroll_ < caret && widthTo() >= avail) ++scroll_;
    int w = widthTo();
    const platform::TTextMetric tm = font_.Metrics();
    caret_->SetCellHeight(std::max(1, tm.tmHeight));
    const std::string under = caret < int(t.size()) ? t.substr(size_t(caret), 1) : std::string(" ");
    caret_->SetCellWidth(std::max(1, font_.TextWidth(under)));
    if (TUiCaret* ct = caret_->CaretType()) {
        const TUiCaretShape s = ct->Shape();
        if (s == TUiCaretShape::csBlock || s == TUiCaretShape::csHalfBlock || s == TUiCaretShape::csHorzLine ||
            ct->CaretWidth() > 4)
            w += rightAligned_ ? -1 : 1;
    }
    int x;
    if (numeric) x = ClientWidth() - (textMargin_ + RightBorderWidth()) - 1;
    else if (rightAligned_) x = ClientWidth() - w - (textMargin_ + RightBorderWidth()) - 2;
    else x = w + textMargin_ + LeftBorderWidth() - 2;
    caret_->SetPosition(x, std::max(0, textTop_));
}

int TUiBaseEntryField::PositionFromX(int x) {
    const std::string t = model_->DisplayText();
    const int avg = std::max(1, font_.Metrics().tmAveCharWidth);
    if (x < 0 && scroll_ > 0) scroll_ = std::max(0, scroll_ - (std::abs(x) + avg) / avg);
    const int left = TextLeft(t);
    if (rightAligned_) {
        // Counted back from the end: the nearest boundary to the mirrored x.
        const int fromRight = ClientWidth() - textMargin_ - RightBorderWidth() - x - 1;
        if (fromRight <= 0) return int(t.size());
        int acc = 0;
        for (int i = int(t.size()) - 1; i >= 0; --i) {
            const int cw = font_.TextWidth(t.substr(size_t(i), 1));
            if (acc + cw - cw / 2 > fromRight) return i + 1;
            acc += cw;
        }
        return 0;
    }
    const int x0 = x - (left + 1);
    int acc = 0;
    for (int i = scroll_; i < int(t.size()); ++i) {
        const int cw = font_.TextWidth(t.substr(size_t(i), 1));
        if (acc + cw - cw / 2 > x0) return i;
        acc += cw;
    }
    return int(t.size());
}

void TUiBaseEntryField::Paint(TCanvas& canvas) {
    canvas.SetFont(font_);
    const TRect r = ClientRect();
    const bool enabled = Enabled();
    const TUiColors& dis = efColors_->Disabled();
    const TUiColors& err = efColors_->Error();
    const TUiColors& hi = efColors_->Highlight();
    const bool error = model_->errorShown;
    const platform::TColor back = !enabled ? dis.BackColor() : error ? err.BackColor() : Color();
    const platform::TColor text = !enabled ? dis.TextColor() : error ? err.TextColor() : platform::TColor(font_.Color());
    canvas.FillRect(r, back);
    const bool designing = Designing();
    const std::string all = designing ? model_->SampleText() : model_->DisplayText();
    const std::string& raw = model_->Text();
    const int y = textTop_;
    const bool numeric = model_->Kind() == TUiFieldKind::fkNumeric;
    const bool selecting = model_->focused && enabled && !designing;
    const int selA = selecting ? model_->SelStart() : 0, selB = selecting ? model_->SelEnd() : 0;
    if (numeric) {
        // The whole text, trimmed, against the right edge.
        std::string shown = all;
        const size_t a = shown.find_first_not_of(' ');
        shown = a == std::string::npos ? std::string() : shown.substr(a, shown.find_last_not_of(' ') - a + 1);
        const bool sel = selA != selB;
        const int x = ClientWidth() - (textMargin_ + RightBorderWidth()) - 1 - canvas.TextWidth(shown);
        canvas.Brush().Color = sel ? hi.BackColor() : back;
        canvas.Font().SetColor(sel ? hi.TextColor() : text);
        canvas.ExtTextOut(x, y, ETO_CLIPPED, &r, shown);
        PaintBorders(canvas);
        return;
    }
    int x = TextLeft(all);
    const int from = rightAligned_ ? 0 : std::min<int>(scroll_, int(all.size()));
    // Runs of printable and of control characters, each split at the selection.
    int i = from;
    while (i < int(all.size()) && x < r.Right) {
        const bool control = i < int(raw.size()) && uint8_t(raw[size_t(i)]) < 32;
        const bool selected = i >= selA && i < selB;
        int j = i + 1;
        while (j < int(all.size())) {
            const bool c2 = j < int(raw.size()) && uint8_t(raw[size_t(j)]) < 32;
            const bool s2 = j >= selA && j < selB;
            if (c2 != control || s2 != selected) break;
            ++j;
        }
        const std::string piece = all.substr(size_t(i), size_t(j - i));
        canvas.Brush().Color = selected ? hi.BackColor() : back;
        canvas.Font().SetColor(control ? controlCharColor_ : selected ? hi.TextColor() : text);
        canvas.ExtTextOut(x, y, ETO_CLIPPED, &r, piece);
        x += canvas.TextWidth(piece);
        i = j;
    }
    PaintBorders(canvas);
}

void TUiBaseEntryField::PaintBorders(TCanvas& canvas) {
    // Each enabled side is its pen's width of pixels along the edge, drawn
    // left, right, top, bottom.
    const int w = ClientWidth(), h = ClientHeight();
    auto side = [&](const TUiBorder& b, bool vertical, bool far) {
        if (!b.Enabled()) return;
        canvas.Pen().Color = b.PenColor();
        canvas.Pen().Style = b.PenStyle();
        canvas.Pen().Width = 1;
        canvas.Pen().Mode = platform::TPenMode::pmCopy;
        for (int k = 0; k < b.PenWidth(); ++k) {
            if (vertical) {
                const int x = far ? w - 1 - k : k;
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, h);
            } else {
                const int y = far ? h - 1 - k : k;
                canvas.MoveTo(0, y);
                canvas.LineTo(w, y);
            }
        }
    };
    side(borders_->LeftBorder(), true, false);
    side(borders_->RightBorder(), true, true);
    side(borders_->TopBorder(), false, false);
    side(borders_->BottomBorder(), false, true);
}

// ---- Editing ---------------------------------------------------------------------

void TUiBaseEntryField::CopySelection() {
    if (model_->SelStart() == model_->SelEnd()) return;
    model_->host.copyText(model_->SelectedText());
}

void TUiBaseEntryField::RouteCommand(Msg& msg, uint16_t command) {
    switch (command) {
        case 6: Perform(WM_COPY); break;
        case 8: Perform(WM_CUT); break;
        case 51: Perform(WM_PASTE); break;
        default: model_->DoEditCommand(command); break;
    }
    // A key that was a command produces no typed character.
    if (command != 252) msg.result = platform::kKeyConsumed;
}

void TUiBaseEntryField::KeyDown(Msg& msg, bool alt) {
    TUiController* c = Controller();
    const uint16_t key = uint16_t(msg.wParam);
    if (!c || key == 0) return;
    if (!alt && key == VK_SHIFT) return;
    if (alt && (key == VK_TAB || key == VK_MENU)) return;
    uint16_t command = alt ? c->EntryCommands().TranslateKey(key, platform::ssAlt)
                           : c->EntryCommands().TranslateKeyMessage(TWMKey{key, int32_t(msg.lParam)});
    if (command == 72) command = 54;
    if (command == 0) return;
    if (!alt && command == 44 && (model_->Has(O::efoForceInsert) || model_->Has(O::efoForceOvertype))) return;
    RouteCommand(msg, command);
    if (command == 44) caret_->SetInsertMode(model_->insertMode);
    if (alt && key >= VK_NUMPAD0 && key <= VK_NUMPAD9) model_->charExpected = model_->charAccepted = true;
}

void TUiBaseEntryField::IncrementValue(bool wrap, double delta) {
    SetRedraw(false);
    model_->IncrementValue(wrap, delta);
    model_->SetSelection(0, 0);
    SetRedraw(true);
    Repaint();
}

void TUiBaseEntryField::DecrementValue(bool wrap, double delta) {
    SetRedraw(false);
    model_->DecrementValue(wrap, delta);
    model_->SetSelection(0, 0);
    SetRedraw(true);
    Repaint();
}

void TUiBaseEntryField::MoveCaretBy(int n) {
    if (!model_->focused) return;
    for (int i = 0; i < std::abs(n); ++i) model_->DoEditCommand(n > 0 ? 55 : 46);
}

void TUiBaseEntryField::SetCaretPosition(int position) {
    if (!model_->focused) return;
    model_->SetCaret(position);
    PositionCaret(true);
}

void TUiBaseEntryField::SelectAll() { Perform(EM_SETSEL, 0, platform::MakeLParam(0, 0xFFFF)); }

void TUiBaseEntryField::Restore() {
    model_->Restore();
    PositionCaret(true);
}

void TUiBaseEntryField::CutToClipboard() {
    if (HandleAllocated()) Perform(WM_CUT);
}
void TUiBaseEntryField::CopyToClipboard() {
    if (HandleAllocated()) Perform(WM_COPY);
}
void TUiBaseEntryField::PasteFromClipboard() {
    if (HandleAllocated()) Perform(WM_PASTE);
}
void TUiBaseEntryField::ClearSelection() {
    if (HandleAllocated()) Perform(WM_CLEAR);
}

const std::vector<TMenuItem*>& TUiBaseEntryField::OwnMenu(int x, int y, bool show) {
    if (!menuItems_) {
        menuItems_ = std::make_unique<TMainMenu>();
        TMenuItem& m = menuItems_->AddMenu("Edit");
        menuList_ = {
            &m.Add(GetUiString(30287), [this] { Restore(); }),
            nullptr,
            &m.Add(GetUiString(30288), [this] { CutToClipboard(); }),
            &m.Add(GetUiString(30289), [this] { CopyToClipboard(); }),
            &m.Add(GetUiString(30290), [this] { PasteFromClipboard(); }),
            &m.Add(GetUiString(30291), [this] { ClearSelection(); }),
            nullptr,
            &m.Add(GetUiString(30292), [this] { SelectAll(); }),
        };
        menu_ = std::make_unique<TPopupMenu>();
        menu_->SetItems(menuList_);
    }
    const int selLength = model_->SelEnd() - model_->SelStart();
    const bool readOnly = model_->IsReadOnly();
    menuList_[0]->SetEnabled(model_->modified);
    menuList_[2]->SetEnabled(selLength > 0 && !readOnly);
    menuList_[3]->SetEnabled(selLength > 0);
    menuList_[4]->SetEnabled(!readOnly && ClipboardHasText());
    menuList_[5]->SetEnabled(selLength > 0 && !readOnly);
    menuList_[7]->SetEnabled(selLength < int(model_->Text().size()));
    if (show) menu_->Popup(*this, x, y);
    return menuList_;
}

void TUiBaseEntryField::WndProc(Msg& msg) {
    TUiBaseEntryFieldModel& m = *model_;
    switch (msg.id) {
        case WM_KEYDOWN:
            TUiCustomControlEx::WndProc(msg);
            KeyDown(msg, false);
            return;
        case WM_SYSKEYDOWN:
            TUiCustomControlEx::WndProc(msg);
            KeyDown(msg, true);
            return;
        case WM_CHAR:
            if (m.charAccepted) m.DoEditCommand(249, char(msg.wParam));
            return;
        case WM_SYSCHAR:
            // Alt+Backspace restores the text; it is never a dialog accelerator.
            if (msg.wParam == 8) {
                msg.result = 1;
                return;
            }
            break;
        case WM_GETDLGCODE: msg.result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_COPY: m.DoEditCommand(6); return;
        case WM_SETTEXT:
            // A text set from outside replaces the whole text, as a paste would.
            if (HandleAllocated() && msg.lParam) {
                m.SetSelection(0, 255);
                m.DoEditCommand(51, 0, reinterpret_cast<const char*>(msg.lParam));
                msg.result = 1;
            }
            return;
        case WM_CUT:
            // Nothing is deleted that could not be copied (a password).
            if (m.Has(O::efoPasswordMode)) return;
            CopySelection();
            m.DoEditCommand(8);
            return;
        case WM_PASTE:
            if (platform::ClipboardHasText()) m.DoEditCommand(51, 0, platform::GetClipboardText());
            return;
        case WM_CLEAR: m.DoEditCommand(8); return;
        case EM_GETSEL: msg.result = platform::MakeLParam(m.SelStart(), m.SelEnd()); return;
        case EM_SETSEL: m.SetSelMessage(platform::LoWord(uintptr_t(msg.lParam)), platform::HiWord(uintptr_t(msg.lParam))); return;
        case EM_GETMODIFY: msg.result = m.modified ? 1 : 0; return;
        case EM_SETMODIFY:
            if (intptr_t(msg.wParam) > 0) m.modified = m.everModified = true;
            else m.modified = false;
            return;
        case WM_SETFOCUS:
            TUiCustomControlEx::WndProc(msg);
            WMSetFocus(WindowHandle(msg.wParam));
            return;
        case WM_KILLFOCUS:
            WMKillFocus(WindowHandle(msg.wParam));
            TUiCustomControlEx::WndProc(msg);
            return;
        case WM_LBUTTONDOWN:
            if (!m.focused) {
                byMouse_ = true;
                m.SetSelection(0, 0);
                SetFocus();
            }
            if (m.focused)
                m.DoEditCommand(250, 0, {}, platform::LoWord(uintptr_t(msg.lParam)), (msg.wParam & MK_SHIFT) != 0);
            return;
        case WM_LBUTTONDBLCLK:
            if (m.focused) m.DoEditCommand(253, 0, {}, platform::LoWord(uintptr_t(msg.lParam)));
            return;
        case WM_MOUSEMOVE:
            TUiCustomControlEx::WndProc(msg);
            if (m.focused && HasCapture() && (msg.wParam & MK_LBUTTON))
                m.DoEditCommand(251, 0, {}, int16_t(platform::LoWord(uintptr_t(msg.lParam))));
            return;
        case WM_RBUTTONUP:
            if (!m.focused && CanFocus()) SetFocus();
            if (PopupMenu) PopupMenu->Popup(*this, LoWord(uintptr_t(msg.lParam)), HiWord(uintptr_t(msg.lParam)));
            else OwnMenu(int16_t(LoWord(uintptr_t(msg.lParam))), int16_t(HiWord(uintptr_t(msg.lParam))), true);
            return;
        case WM_ENABLE:
            TUiCustomControlEx::WndProc(msg);
            Invalidate();
            return;
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: Paint(PaintCanvas()); return;
        case UIM_ERRORREPORT: ErrorReport(uint16_t(msg.wParam)); return;
        case UIM_DATASIZE: msg.result = m.DataSize(); return;
        default: break;
    }
    TUiCustomControlEx::WndProc(msg);
}

}  // namespace nv
