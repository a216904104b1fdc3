#include "controls/fields/simple_field.h"

#include "controls/fields/intl_sup.h"
#include "platform/base/clipboard.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "platform/gui/window.h"
#include "editor/base/ui_string_resource.h"

namespace nv {

using O = TUiEntryFieldOption;
using platform::TCanvas;
using platform::TRect;
using namespace platform;  // message, key and dialog-code constants

TUiSimpleField::TUiSimpleField(TComponent* owner, const TUiIntlSup* intl) : TUiCustomControlEx(owner), model_(intl) {
    caret_ = std::make_unique<TUiCaretPair>(this);
    SetColor(platform::clWindow);
    TUiSimpleFieldHost& h = model_.host;
    h.entryOptions = [this] { return Controller() ? Controller()->EntryOptions() : TUiBaseEFOptions{}; };
    h.beep = [] { platform::Beep(); };
    h.changed = [this] {
        if (OnChange) OnChange(this);
    };
    h.invalidate = [this] { Invalidate(); };
    h.positionCaret = [this](bool scroll) { PositionCaret(scroll); };
    h.moveToField = [this](bool next) { MoveToField(next); };
    // A password never reaches the clipboard, neither as text nor as its mask.
    h.copyText = [this](const std::string& s) {
        if (!model_.Has(O::efoPasswordMode)) platform::SetClipboardText(s);
    };
    h.positionFromX = [this](int x) { return PositionFromX(x); };
    h.userValidation = [this](uint16_t& code) {
        if (OnUserValidation) OnUserValidation(this, code);
    };
    h.userCommand = [this](uint16_t c) {
        if (OnUserCommand) OnUserCommand(this, c);
    };
    SetBounds(0, 0, 130, 25);
}

TUiSimpleField::~TUiSimpleField() = default;

void TUiSimpleField::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    scroll_ = 0;
    model_.WindowCreated();
    if (model_.Has(O::efoInputRequired) && model_.TypeCode() >= 1 && model_.TypeCode() <= 13)
        model_.SetUninitialized(true);
}

void TUiSimpleField::SetDataType(TSimpleDataType t) {
    model_.SetDataType(t);
    Invalidate();
}

void TUiSimpleField::SetValue(const void* buffer) {
    HandleNeeded();
    leftForm_ = false;
    model_.SetValue(buffer);
}

uint16_t TUiSimpleField::ValidateAndGetValue(void* buffer) { return model_.ValidateAndGetValue(buffer); }

void TUiSimpleField::SetAsString(const std::string& s) {
    HandleNeeded();
    leftForm_ = false;
    model_.SetAsString(s);
}

uint16_t TUiSimpleField::RunValidation() {
    uint16_t code = 0;
    if (model_.Has(O::efoInputRequired) && !model_.IsReadOnly() &&
        (model_.IsEmpty() || (model_.Uninitialized() && !model_.modified)))
        code = kErrRequired;
    if (code == 0) {
        validating_ = true;
        try {
            code = model_.ValidateValue();
        } catch (...) {
            validating_ = false;
            throw;
        }
        validating_ = false;
    }
    lastError_ = code;
    return code;
}

bool TUiSimpleField::ValidateSelf(bool allowSoft) {
    if (!Visible() || !Enabled()) return true;
    HandleNeeded();
    const uint16_t code = RunValidation();
    if (model_.Caret() > int(model_.Text().size())) model_.SetCaret(int(model_.Text().size()));
    if (code == 0) {
        if (model_.errorShown) Invalidate();
        model_.errorShown = false;
        return true;
    }
    if (allowSoft && model_.Has(O::efoSoftValidation)) {
        model_.errorShown = true;
        Invalidate();
        return true;
    }
    if (model_.Has(O::efoSoftValidation)) model_.errorShown = true;
    errorPending_ = true;
    if (model_.focused) leftForm_ = true;
    if (TUiController* c = Controller()) {
        platform::PostMessage(c->GetHandle(), UIM_SHOWCONTROL, 0, intptr_t(Handle()));
        if (!c->ErrorPending()) platform::PostMessage(Handle(), UIM_ERRORREPORT, code, 0);
        c->SetErrorPending(true);
    }
    return false;
}

uint16_t TUiSimpleField::ValidateContents(bool postError) {
    if (!Enabled()) return 0;
    const uint16_t code = RunValidation();
    if (postError && code != 0) platform::PostMessage(Handle(), UIM_ERRORREPORT, code, 0);
    const bool was = model_.errorShown;
    if (code == 0) model_.errorShown = false;
    else if (model_.Has(O::efoSoftValidation)) model_.errorShown = true;
    if (was != model_.errorShown) Invalidate();
    return code;
}

bool TUiSimpleField::CheckValid() { return ValidateContents(!model_.Has(O::efoSoftValidation)) == 0; }

void TUiSimpleField::ErrorReport(uint16_t code) {
    if (code == 0) return;
    TUiController* c = Controller();
    static std::string noText;
    const std::string text = ErrorCodeText(code, c ? c->ErrorText() : noText);
    if (c && text != c->ErrorText()) c->SetErrorText(text);
    if (OnError) OnError(this, code, text);
    else if (c) c->DoOnError(this, code, text);
}

bool TUiSimpleField::IsSiblingWindow(WindowHandle w) const {
    if (!w || w == Handle()) return false;
    TWinControl* c = FindControlOfHandle(w);
    if (!c) {
        platform::TWindow* win = platform::TWindow::FromHandle(w);
        if (win && win->Parent()) c = FindControlOfHandle(win->Parent()->Handle());
    }
    return c && GetImmediateParentForm(c) == GetImmediateParentForm(const_cast<TUiSimpleField*>(this));
}

void TUiSimpleField::WMKillFocus(WindowHandle gaining) {
    const bool sibling = IsSiblingWindow(gaining);
    leftForm_ = !sibling;
    caret_->SetLinked(false);
    if (!model_.Has(O::efoForceInsert) && !model_.Has(O::efoForceOvertype) && Controller())
        Controller()->SetInsertMode(model_.insertMode);
    if (!errorPending_ && !transient_) {
        exitFailed_ = true;
        if (sibling) {
            if (model_.modified) model_.SetUninitialized(false);
            TWinControl* w = FindControlOfHandle(gaining);
            if (Controller() && Controller()->IsSpecialControl(gaining)) {
                // Toward a special control the value is looked at but nothing is reported.
                const bool wasModified = model_.modified;
                model_.ValidateValue();
                model_.modified = wasModified;
                exitFailed_ = false;
            } else {
                ValidateSelf(true);
                exitFailed_ = errorPending_;
            }
            (void)w;
        }
    } else {
        exitFailed_ = errorPending_;
    }
    model_.focused = false;
    if (sibling && !leftForm_ && !transient_ && Controller())
        Controller()->DoOnPostEdit(this, FindControlOfHandle(gaining));
    transient_ = false;
    if (!leftForm_) {
        model_.SetCaret(0);
        scroll_ = 0;
    }
    Invalidate();
}

void TUiSimpleField::WMSetFocus(WindowHandle lost) {
    model_.focused = true;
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
    if (!model_.Has(O::efoForceInsert) && !model_.Has(O::efoForceOvertype) && c) model_.insertMode = c->InsertMode();
    bool selectAll = false;
    bool transient = false;
    // A field that failed its validation was marked as having left the form
    // so that its caret stays put; its return is still a full arrival (a
    // pre-edit notification and a restore copy of the text it returns with).
    if (!leftForm_ || errorPending_) {
        transient = c && c->ErrorPending() && lastError_ == 0;
        if (!transient) {
            if (!exitFailed_) model_.modified = false;
            if (c) c->DoOnPreEdit(this, lost ? FindControlOfHandle(lost) : nullptr);
            model_.SaveRestoreText();
        }
        if (!byMouse_) {
            model_.PlaceCaret();
            selectAll = !transient && c && c->EntryOptions().Contains(TUiBaseEFOption::efoAutoSelect);
        }
    }
    transient_ = transient && !model_.Has(O::efoSoftValidation);
    errorPending_ = leftForm_ = byMouse_ = exitFailed_ = false;
    if (!transient && c) c->SetErrorPending(false);
    if (model_.Has(O::efoForceInsert)) model_.insertMode = true;
    if (model_.Has(O::efoForceOvertype)) model_.insertMode = false;
    caret_->SetLinked(true);
    caret_->SetInsertMode(model_.insertMode);
    caret_->SetVisible(true);
    if (selectAll) model_.SetSelection(0, 255);
    PositionCaret(true);
    Invalidate();
}

void TUiSimpleField::MoveToField(bool next) { FocusNextInTabOrder(next); }

int TUiSimpleField::TextLeft() const {
    // Right-aligned text that does not fit is shown, and scrolls, as left-aligned text.
    if (model_.Has(O::efoRightAlign)) {
        const int width = font_.TextWidth(model_.DisplayText());
        const int room = ClientWidth() - TextMargin - 1;
        if (width < room) return ClientWidth() - width - TextMargin - 1;
    }
    return TextMargin - 1;
}

void TUiSimpleField::PositionCaret(bool adjust) {
    if (!model_.focused) return;
    const platform::TFont& canvas = font_;
    const int avail = ClientWidth() - TextMargin - 1;
    const std::string t = model_.DisplayText();
    const int caret = model_.Caret();
    if (adjust) {
        if (caret <= 1 && scroll_ != 0) scroll_ = 0;
        else if (caret < scroll_) scroll_ = caret;
        while (scroll_ < caret &&
               canvas.TextWidth(t.substr(size_t(scroll_), size_t(std::max(0, caret - scroll_)))) >= avail)
            ++scroll_;
    }
    const int w = canvas.TextWidth(t.substr(size_t(std::min<int>(scroll_, int(t.size()))),
                                            size_t(std::max(0, std::min<int>(caret, int(t.size())) - scroll_))));
    const platform::TTextMetric tm = canvas.Metrics();
    caret_->SetCellHeight(std::max(1, tm.tmHeight));
    if (TextLeft() != TextMargin - 1) scroll_ = 0;
    caret_->SetPosition(w + TextLeft(), std::max(0, (ClientHeight() - tm.tmHeight) / 2));
}

int TUiSimpleField::PositionFromX(int x) {
    const platform::TFont& canvas = font_;
    const std::string t = model_.DisplayText();
    const int x0 = x - TextLeft();
    int acc = 0;
    for (int i = scroll_; i < int(t.size()); ++i) {
        const int cw = canvas.TextWidth(std::string(1, t[size_t(i)]));
        if (acc + cw - cw / 2 > x0) return i;
        acc += cw;
    }
    return int(t.size());
}

void TUiSimpleField::Paint(TCanvas& canvas) {
    canvas.SetFont(font_);
    const TRect r = ClientRect();
    const bool enabled = Enabled();
    platform::TColor back = !enabled ? DisabledColors.back : model_.errorShown ? ErrorColors.back : Color();
    platform::TColor text = !enabled ? DisabledColors.text : model_.errorShown ? ErrorColors.text : platform::clWindowText;
    canvas.FillRect(r, back);
    const std::string shown = model_.DisplayText();
    const std::string& raw = model_.Text();
    const int y = std::max(0, (ClientHeight() - canvas.TextMetrics().tmHeight) / 2);
    int x = TextLeft();
    int selA = model_.focused && enabled ? model_.SelStart() : 0, selB = model_.focused && enabled ? model_.SelEnd() : 0;
    for (int i = scroll_; i < int(shown.size()) && x < r.Right; ++i) {
        const bool selected = i >= selA && i < selB;
        const bool control = i < int(raw.size()) && uint8_t(raw[size_t(i)]) < 32;
        canvas.Brush().Color = selected ? HighlightColors.back : back;
        canvas.Font().SetColor(control ? ControlCharColor : selected ? HighlightColors.text : text);
        const std::string ch(1, shown[size_t(i)]);
        canvas.TextOut(x, y, ch);
        x += canvas.TextWidth(ch);
    }
}

void TUiSimpleField::CopySelection() {
    if (model_.SelStart() == model_.SelEnd()) return;
    model_.host.copyText(model_.SelectedText());
}

void TUiSimpleField::RouteCommand(Msg& msg, uint16_t command) {
    switch (command) {
        case 6: Perform(WM_COPY); break;
        case 8: Perform(WM_CUT); break;
        case 51: Perform(WM_PASTE); break;
        default: model_.DoEditCommand(command); break;
    }
    // A key that was a command produces no typed character.
    if (command != 252) msg.result = platform::kKeyConsumed;
}

void TUiSimpleField::KeyDown(Msg& msg, bool alt) {
    TUiController* c = Controller();
    const uint16_t key = uint16_t(msg.wParam);
    if (!c || key == 0) return;
    if (!alt && key == VK_SHIFT) return;
    if (alt && (key == VK_TAB || key == VK_MENU)) return;
    uint16_t command = alt ? c->EntryCommands().TranslateKey(key, platform::ssAlt)
                           : c->EntryCommands().TranslateKeyMessage(TWMKey{key, int32_t(msg.lParam)});
    if (command == 72) command = 54;
    if (command == 0) return;
    if (!alt && command == 44 && (model_.Has(O::efoForceInsert) || model_.Has(O::efoForceOvertype))) return;
    RouteCommand(msg, command);
    if (command == 44) caret_->SetInsertMode(model_.insertMode);
    if (alt && key >= VK_NUMPAD0 && key <= VK_NUMPAD9) model_.charExpected = model_.charAccepted = true;
}

void TUiSimpleField::IncrementValue(bool wrap, double delta) {
    SetRedraw(false);
    model_.IncrementValue(wrap, delta);
    model_.SetSelection(0, 0);
    SetRedraw(true);
    Repaint();
}

void TUiSimpleField::DecrementValue(bool wrap, double delta) {
    SetRedraw(false);
    model_.DecrementValue(wrap, delta);
    model_.SetSelection(0, 0);
    SetRedraw(true);
    Repaint();
}

void TUiSimpleField::MoveCaretBy(int n) {
    if (!model_.focused) return;
    for (int i = 0; i < std::abs(n); ++i) model_.DoEditCommand(n > 0 ? 55 : 46);
}

void TUiSimpleField::SelectAll() { Perform(EM_SETSEL, 0, platform::MakeLParam(0, 0xFFFF)); }

const std::vector<TMenuItem*>& TUiSimpleField::OwnMenu(int x, int y, bool show) {
    if (!menuItems_) {
        menuItems_ = std::make_unique<TMainMenu>();
        TMenuItem& m = menuItems_->AddMenu("Edit");
        menuList_ = {
            &m.Add(GetUiString(30287), [this] {
                model_.Restore();
                PositionCaret(true);
            }),
            nullptr,
            &m.Add(GetUiString(30288), [this] { Perform(WM_CUT); }),
            &m.Add(GetUiString(30289), [this] { Perform(WM_COPY); }),
            &m.Add(GetUiString(30290), [this] { Perform(WM_PASTE); }),
            &m.Add(GetUiString(30291), [this] { Perform(WM_CLEAR); }),
            nullptr,
            &m.Add(GetUiString(30292), [this] { SelectAll(); }),
        };
        menu_ = std::make_unique<TPopupMenu>();
        menu_->SetItems(menuList_);
    }
    const int selLength = model_.SelEnd() - model_.SelStart();
    const bool readOnly = model_.IsReadOnly();
    menuList_[0]->SetEnabled(model_.modified);
    menuList_[2]->SetEnabled(selLength > 0 && !readOnly);
    menuList_[3]->SetEnabled(selLength > 0);
    menuList_[4]->SetEnabled(!readOnly && ClipboardHasText());
    menuList_[5]->SetEnabled(selLength > 0 && !readOnly);
    menuList_[7]->SetEnabled(selLength < int(model_.Text().size()));
    if (show) menu_->Popup(*this, x, y);
    return menuList_;
}

void TUiSimpleField::WndProc(Msg& msg) {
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
            if (model_.charAccepted) model_.DoEditCommand(249, char(msg.wParam));
            return;
        case WM_SYSCHAR:
            // Alt+Backspace restores the text; it is never a dialog accelerator.
            if (msg.wParam == 8) {
                msg.result = 1;
                return;
            }
            break;
        case WM_GETDLGCODE: msg.result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_COPY: model_.DoEditCommand(6); return;
        case WM_SETTEXT:
            // A text set from outside replaces the whole text, as a paste would.
            if (HandleAllocated() && msg.lParam) {
                model_.SetSelection(0, 255);
                model_.DoEditCommand(51, 0, reinterpret_cast<const char*>(msg.lParam));
                msg.result = 1;
            }
            return;
        case WM_CUT:
            // Nothing is deleted that could not be copied (a password).
            if (model_.Has(O::efoPasswordMode)) return;
            CopySelection();
            model_.DoEditCommand(8);
            return;
        case WM_PASTE:
            if (platform::ClipboardHasText()) model_.DoEditCommand(51, 0, platform::GetClipboardText());
            return;
        case WM_CLEAR: model_.DoEditCommand(8); return;
        case EM_GETSEL: msg.result = platform::MakeLParam(model_.SelStart(), model_.SelEnd()); return;
        case EM_SETSEL: model_.SetSelMessage(platform::LoWord(uintptr_t(msg.lParam)), platform::HiWord(uintptr_t(msg.lParam))); return;
        case EM_GETMODIFY: msg.result = model_.modified ? 1 : 0; return;
        case EM_SETMODIFY:
            if (intptr_t(msg.wParam) > 0) model_.modified = model_.everModified = true;
            else model_.modified = false;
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
            if (!model_.focused) {
                byMouse_ = true;
                model_.SetSelection(0, 0);
                SetFocus();
            }
            if (model_.focused)
                model_.DoEditCommand(250, 0, {}, platform::LoWord(uintptr_t(msg.lParam)), (msg.wParam & MK_SHIFT) != 0);
            return;
        case WM_LBUTTONDBLCLK:
            if (model_.focused) model_.DoEditCommand(253, 0, {}, platform::LoWord(uintptr_t(msg.lParam)));
            return;
        case WM_MOUSEMOVE:
            TUiCustomControlEx::WndProc(msg);
            if (model_.focused && HasCapture() && (msg.wParam & MK_LBUTTON))
                model_.DoEditCommand(251, 0, {}, int16_t(platform::LoWord(uintptr_t(msg.lParam))));
            return;
        case WM_RBUTTONUP:
            if (!model_.focused && CanFocus()) SetFocus();
            if (PopupMenu) PopupMenu->Popup(*this, LoWord(uintptr_t(msg.lParam)), HiWord(uintptr_t(msg.lParam)));
            else OwnMenu(int16_t(LoWord(uintptr_t(msg.lParam))), int16_t(HiWord(uintptr_t(msg.lParam))), true);
            return;
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: Paint(PaintCanvas()); return;
        case UIM_ERRORREPORT: ErrorReport(uint16_t(msg.wParam)); return;
        case UIM_DATASIZE: msg.result = model_.DataSize(); return;
        default: break;
    }
    TUiCustomControlEx::WndProc(msg);
}

}  // namespace nv
