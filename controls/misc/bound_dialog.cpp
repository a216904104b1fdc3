#include "controls/misc/bound_dialog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "controls/misc/slider.h"
#include "editor/base/window_messages.h"
#include "platform/base/number_format.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/edit.h"
#include "platform/gui/group_box.h"
#include "platform/gui/memo.h"
#include "platform/gui/page_control.h"
#include "platform/gui/panel.h"
#include "platform/gui/spin_edit.h"
#include "platform/gui/static_text.h"

namespace nv {

using namespace platform;

namespace {

std::function<void(TBoundDialog&)> gShownHook;

constexpr int kLabelWidth = 170;
// The smallest a dialog gets when its controls ask for less.
constexpr int kMinWidth = 460, kMinHeight = 140;  // wide enough for a field of 30 characters
// A dialog with a text area or a pane of its own starts at this size.
constexpr int kRoomyWidth = 780, kRoomyHeight = 560;
constexpr int kMaxFieldWidth = 900;

// A text field that tells of leaving it for another control of its form
// (not for a message box, a menu or a closing dialog).
class TBoundEdit : public TEdit {
public:
    explicit TBoundEdit(TComponent* owner) : TEdit(owner, nullptr, true) {}
    std::function<void()> OnLeave;
    void WndProc(Msg& m) override {
        if (m.id == kMsgTakeFocus) {
            SetFocus();
            return;
        }
        TEdit::WndProc(m);
        if (m.id == WM_KILLFOCUS && m.wParam != 0 && OnLeave) {
            auto* gaining = dynamic_cast<TWinControl*>(TWindow::FromHandle(WindowHandle(m.wParam)));
            TWinControl* form = GetParentForm();
            if (gaining && form && gaining->GetParentForm() == form && form->Visible()) GuardedCall(OnLeave);
        }
    }
};

}  // namespace

struct TBoundDialog::Impl {
    enum class Kind { Text, Combo, EditCombo, Check, Radio, Spin, Button, TopCombo, Memo, Slider, Label, Custom };
    struct Control {
        Kind kind;
        TWinControl* control = nullptr;
        TStaticText* label = nullptr;
        int page = -1;
    };
    struct Page {
        TPanel* panel = nullptr;     // the tab sheet or the group box
        TTabSheet* sheet = nullptr;  // nullptr for a group
        TPageControl* sub = nullptr; // its notebook of sub-pages
        TPageControl* notebook = nullptr;  // the notebook it is a page of
    };
    TBoundDialog* owner = nullptr;
    TForm form;
    TPanel* top = nullptr;
    TPageControl* pages = nullptr;
    TPanel* bottomLeft = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    std::vector<Page> pageList;
    std::map<int, Control> controls;
    std::vector<std::function<void()>> loaders, storers;
    std::map<int, std::function<void()>> exits;
    int nextId = 1;
    bool loading = false;
    bool modeless = false;
    bool shownBefore = false;
    bool roomy = false;  // a text area or a pane of its own: the dialog opens at the larger size
    // Fitted to the controls; text fields as wide as what they hold.
    void Fit() {
        for (auto& [id, c] : controls)
            if (c.kind == Kind::Text) static_cast<TEdit*>(c.control)->WidenToText(kMaxFieldWidth);
        if (roomy) form.FitToContents(kRoomyWidth, kRoomyHeight);
        else form.FitToContents(kMinWidth, kMinHeight);
    }  // a modeless dialog opens again where it was
    int focusRequested = 0;

    void Edited() {
        if (!loading && owner->OnEdited) owner->OnEdited();
    }
    // A control on a page, beside its label when it has one.
    int Add(Kind kind, TWinControl* c, int page, const std::string& label, bool stretch = false) {
        if (stretch || kind == Kind::Memo) roomy = true;
        int id = nextId++;
        TPanel* p = pageList.at(static_cast<size_t>(page)).panel;
        Control entry{kind, c, nullptr, page};
        if (label.empty()) {
            p->FlowChild(*c, stretch ? 1 : 0);
        } else {
            auto* row = new TPanel(p, nullptr);
            row->SetFlow(TFlowStyle::fsLeftToRight, 6);
            entry.label = new TStaticText(row, nullptr, label);
            entry.label->SetBounds(0, 0, kLabelWidth, 20);
            row->FlowChild(*entry.label);
            row->FlowChild(*c, 1);
            entry.label->SetFocusControl(c);
            p->FlowChild(*row, stretch ? 1 : 0);
        }
        controls[id] = entry;
        return id;
    }
    // An id the dialog never gave out is a caller's mistake: said plainly,
    // with the dialog it was asked of.
    Control& At(int id) {
        auto it = controls.find(id);
        if (it == controls.end())
            throw std::out_of_range("The dialog \"" + form.Caption() + "\" has no control " + std::to_string(id));
        return it->second;
    }
};

TBoundDialog::TBoundDialog(const std::string& caption) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    TForm& f = impl_->form;
    f.SetCaption(caption);
    f.SetAlignMargin(6);
    impl_->top = new TPanel(&f, &f);
    impl_->top->SetFlow(TFlowStyle::fsLeftToRight, 4);
    impl_->top->SetAlign(TAlign::alTop);
    auto* bottom = new TPanel(&f, &f);
    bottom->SetFlow(TFlowStyle::fsLeftToRight, 4);
    bottom->SetAlign(TAlign::alBottom);
    impl_->bottomLeft = new TPanel(bottom, nullptr);
    impl_->bottomLeft->SetFlow(TFlowStyle::fsLeftToRight, 4);
    bottom->FlowChild(*impl_->bottomLeft);
    bottom->AddFlowSpace();
    auto* ok = new TButton(bottom, nullptr, "OK");
    ok->SetDefault(true);
    ok->OnClick = [this] { Close(mrOk); };
    bottom->FlowChild(*ok);
    auto* cancel = new TButton(bottom, nullptr, "Cancel");
    cancel->OnClick = [this] { Close(mrCancel); };
    bottom->FlowChild(*cancel);
    impl_->ok = ok;
    impl_->cancel = cancel;
    impl_->pages = new TPageControl(&f, &f);
    impl_->pages->SetAlign(TAlign::alClient);
    impl_->pages->OnChange = [this] {
        if (OnPageChange) OnPageChange();
    };
    f.OnCloseQuery = [this](int) { return true; };
}

TBoundDialog::~TBoundDialog() {
    // The notebooks report their pages going as page changes: nobody hears them now.
    impl_->pages->OnChange = nullptr;
    for (Impl::Page& p : impl_->pageList)
        if (p.sub) p.sub->OnChange = nullptr;
}

int TBoundDialog::AddPage(const std::string& caption, int parentPage) {
    TPageControl* owner = impl_->pages;
    if (parentPage >= 0) {
        Impl::Page& parent = impl_->pageList.at(static_cast<size_t>(parentPage));
        if (!parent.sub) {
            parent.sub = new TPageControl(parent.panel, nullptr);
            parent.sub->OnChange = [this] {
                if (OnPageChange) OnPageChange();
            };
            parent.panel->FlowChild(*parent.sub, 1);
        }
        owner = parent.sub;
    }
    TTabSheet& sheet = owner->AddPage(caption);
    sheet.SetFlow(TFlowStyle::fsTopToBottom, 2);
    impl_->pageList.push_back({&sheet, &sheet, nullptr, owner});
    return static_cast<int>(impl_->pageList.size()) - 1;
}

int TBoundDialog::AddGroup(int page, const std::string& caption) {
    TPanel* p = impl_->pageList.at(static_cast<size_t>(page)).panel;
    auto* g = new TGroupBox(p, nullptr, caption);
    g->SetFlow(TFlowStyle::fsTopToBottom, 2);
    p->FlowChild(*g);
    impl_->pageList.push_back({g, nullptr, nullptr});
    return static_cast<int>(impl_->pageList.size()) - 1;
}

int TBoundDialog::AddText(int page, const std::string& label, std::string* field, int maxLength, bool password) {
    auto* e = new TBoundEdit(&impl_->form);
    if (password) e->SetPasswordChar('*');
    if (maxLength > 0) e->SetMaxLength(maxLength);
    int id = impl_->Add(Impl::Kind::Text, e, page, label);
    impl_->loaders.push_back([e, field] { e->SetText(*field); });
    impl_->storers.push_back([e, field] { *field = e->Text(); });
    e->OnChange = [this] { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddCombo(int page, const std::string& label, const std::vector<std::string>& items, int* field) {
    auto* c = new TComboBox(&impl_->form, nullptr);
    c->SetItems(items);
    int id = impl_->Add(Impl::Kind::Combo, c, page, label);
    impl_->loaders.push_back([c, field] { c->SetItemIndex(*field < c->Count() ? *field : -1); });
    impl_->storers.push_back([c, field] { *field = c->ItemIndex(); });
    c->OnChange = [this] { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddEditCombo(int page, const std::string& label, const std::vector<std::string>& items,
                               std::string* field, int maxLength) {
    auto* c = new TComboBox(&impl_->form, nullptr, platform::TComboBoxStyle::csDropDown);
    c->SetItems(items);
    if (maxLength > 0) c->SetMaxLength(maxLength);
    int id = impl_->Add(Impl::Kind::EditCombo, c, page, label);
    impl_->loaders.push_back([c, field] { c->SetText(*field); });
    impl_->storers.push_back([c, field] { *field = c->Text(); });
    c->OnChange = [this] { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddMemo(int page, const std::string& label, std::string* field) {
    auto* m = new platform::TMemo(&impl_->form, nullptr);
    m->SetWordWrap(false);
    int id = impl_->Add(Impl::Kind::Memo, m, page, label);
    impl_->loaders.push_back([m, field] { m->SetText(*field); });
    impl_->storers.push_back([m, field] { *field = m->Text(); });
    m->OnChange = [this] { impl_->Edited(); };
    return id;
}

void TBoundDialog::SetComboItems(int id, const std::vector<std::string>& items, int selected) {
    auto* c = static_cast<TComboBox*>(impl_->At(id).control);
    auto onChange = std::move(c->OnChange);  // a refill is no choice of the user's
    c->SetItems(items);
    c->SetItemIndex(selected < static_cast<int>(items.size()) ? selected : -1);
    c->OnChange = std::move(onChange);
}

int TBoundDialog::AddCheck(int page, const std::string& caption, bool* field) {
    auto* b = new TCheckBox(&impl_->form, nullptr, caption);
    int id = impl_->Add(Impl::Kind::Check, b, page, "");
    impl_->loaders.push_back([b, field] { b->SetChecked(*field); });
    impl_->storers.push_back([b, field] { *field = b->Checked(); });
    b->OnClick = [this] { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddRadio(int page, const std::string& caption, bool* field) {
    auto* r = new TRadioButton(&impl_->form, nullptr, caption);
    // The fields may hold none ticked; a click ticks one of its group.
    r->SetAutoExclusive(false);
    int id = impl_->Add(Impl::Kind::Radio, r, page, "");
    impl_->loaders.push_back([r, field] { r->SetChecked(*field); });
    impl_->storers.push_back([r, field] { *field = r->Checked(); });
    r->OnClick = [this, r, page] {
        for (auto& [other, c] : impl_->controls)
            if (c.kind == Impl::Kind::Radio && c.page == page)
                static_cast<TRadioButton*>(c.control)->SetChecked(c.control == r);
        impl_->Edited();
    };
    return id;
}

int TBoundDialog::AddSpin(int page, const std::string& label, int min, int max, int* field) {
    auto* s = new TSpinEdit(&impl_->form, nullptr, min, max);
    int id = impl_->Add(Impl::Kind::Spin, s, page, label);
    impl_->loaders.push_back([s, field] { s->SetValue(*field); });
    impl_->storers.push_back([s, field] { *field = s->Value(); });
    s->OnChange = [this] { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddButton(int page, const std::string& caption, std::function<void()> onClick) {
    auto* b = new TButton(&impl_->form, nullptr, caption);
    b->OnClick = std::move(onClick);
    return impl_->Add(Impl::Kind::Button, b, page, "");
}

int TBoundDialog::AddSlider(int page, const std::string& label, int min, int max, int* field) {
    auto* s = new TUiSlider(&impl_->form);
    s->SetMax(max);
    s->SetMin(min);
    s->SetStep(1);
    s->SetDrawMarks(true);
    s->SetBounds(0, 0, 200, 28);
    int id = impl_->Add(Impl::Kind::Slider, s, page, label);
    impl_->loaders.push_back([s, field] { s->SetPosition(*field); });
    impl_->storers.push_back([s, field] { *field = static_cast<int>(std::lround(s->Position())); });
    s->OnChange = [this](TUiCustomSlider&) { impl_->Edited(); };
    return id;
}

int TBoundDialog::AddLabel(int page, const std::string& caption) {
    auto* l = new TStaticText(&impl_->form, nullptr, caption);
    return impl_->Add(Impl::Kind::Label, l, page, "");
}

int TBoundDialog::AddCustom(int page, const std::string& label, TWinControl* control, std::function<void()> load,
                            std::function<void()> store, bool stretch) {
    int id = impl_->Add(Impl::Kind::Custom, control, page, label, stretch);
    if (load) impl_->loaders.push_back(std::move(load));
    if (store) impl_->storers.push_back(std::move(store));
    return id;
}

void TBoundDialog::SetCaption(const std::string& caption) { impl_->form.SetCaption(caption); }
std::string TBoundDialog::Caption() const { return impl_->form.Caption(); }

TComponent* TBoundDialog::ControlOwner() { return &impl_->form; }

TWinControl* TBoundDialog::Control(int id) const { return impl_->At(id).control; }

int TBoundDialog::AddTopCombo(const std::string& label, std::function<void(int)> onChange) {
    int id = impl_->nextId++;
    auto* l = new TStaticText(impl_->top, nullptr, label);
    impl_->top->FlowChild(*l);
    auto* c = new TComboBox(impl_->top, nullptr);
    c->SetMinimumChars(18);
    impl_->top->FlowChild(*c);
    l->SetFocusControl(c);
    c->OnChange = [c, fn = std::move(onChange)] {
        if (fn) fn(c->ItemIndex());
    };
    impl_->controls[id] = {Impl::Kind::TopCombo, c, l, -1};
    return id;
}

void TBoundDialog::SetTopComboItems(int id, const std::vector<std::string>& items, int selected) {
    auto* c = static_cast<TComboBox*>(impl_->At(id).control);
    c->SetItems(items);
    c->SetItemIndex(selected);
}

int TBoundDialog::TopComboIndex(int id) const {
    return static_cast<TComboBox*>(impl_->At(id).control)->ItemIndex();
}

int TBoundDialog::AddTopButton(const std::string& caption, std::function<void()> onClick) {
    int id = impl_->nextId++;
    auto* b = new TButton(impl_->top, nullptr, caption);
    b->OnClick = std::move(onClick);
    impl_->top->FlowChild(*b);
    impl_->controls[id] = {Impl::Kind::Button, b, nullptr, -1};
    return id;
}

int TBoundDialog::AddBottomButton(const std::string& caption, std::function<void()> onClick) {
    int id = impl_->nextId++;
    auto* b = new TButton(impl_->bottomLeft, nullptr, caption);
    b->OnClick = std::move(onClick);
    impl_->bottomLeft->FlowChild(*b);
    impl_->controls[id] = {Impl::Kind::Button, b, nullptr, -1};
    return id;
}

void TBoundDialog::HideStandardButtons() {
    impl_->ok->SetVisible(false);
    impl_->cancel->SetVisible(false);
    impl_->ok->SetDefault(false);
}

void TBoundDialog::SetDefaultButton(int id) {
    impl_->ok->SetDefault(false);
    for (auto& [cid, c] : impl_->controls)
        if (auto* b = dynamic_cast<TButton*>(c.control)) b->SetDefault(cid == id);
}

void TBoundDialog::SetControlEnabled(int id, bool on) {
    Impl::Control& c = impl_->At(id);
    c.control->SetEnabled(on);
    if (c.label) c.label->SetEnabled(on);
}

void TBoundDialog::SetControlHint(int id, const std::string& hint) {
    Impl::Control& c = impl_->At(id);
    if (auto* combo = dynamic_cast<TComboBox*>(c.control)) combo->SetHint(hint);
    else if (auto* b = dynamic_cast<TButton*>(c.control)) b->SetHint(hint);
}

void TBoundDialog::SetControlVisible(int id, bool on) {
    Impl::Control& c = impl_->At(id);
    c.control->SetVisible(on);
    if (c.label) c.label->SetVisible(on);
}

void TBoundDialog::SetControlCaption(int id, const std::string& caption) {
    Impl::Control& c = impl_->At(id);
    if (c.label) c.label->SetCaption(caption);
    else c.control->SetCaption(caption);
}

void TBoundDialog::SetPageEnabled(int page, bool on) {
    Impl::Page& p = impl_->pageList.at(static_cast<size_t>(page));
    if (p.sheet) p.sheet->SetTabEnabled(on);
    else p.panel->SetEnabled(on);
}

int TBoundDialog::ActivePage(int parentPage) const {
    const TPageControl* notebook =
        parentPage < 0 ? impl_->pages : impl_->pageList.at(static_cast<size_t>(parentPage)).sub;
    const int shown = notebook ? notebook->ActivePageIndex() : -1;
    if (shown < 0) return -1;
    const TTabSheet* sheet = &notebook->Page(shown);
    for (size_t i = 0; i < impl_->pageList.size(); ++i)
        if (impl_->pageList[i].sheet == sheet) return static_cast<int>(i);
    return -1;
}

void TBoundDialog::SetActivePage(int page) {
    const Impl::Page& p = impl_->pageList.at(static_cast<size_t>(page));
    if (p.notebook) p.notebook->SetActivePageIndex(p.sheet->PageIndex());
}

int TBoundDialog::FindPage(const std::string& caption) const {
    for (size_t i = 0; i < impl_->pageList.size(); ++i)
        if (impl_->pageList[i].sheet && impl_->pageList[i].sheet->Caption() == caption) return static_cast<int>(i);
    return -1;
}

void TBoundDialog::SetOkCaption(const std::string& caption) { impl_->ok->SetCaption(caption); }

void TBoundDialog::SetGroupVisible(int group, bool on) {
    Impl::Page& p = impl_->pageList.at(static_cast<size_t>(group));
    if (!p.sheet) p.panel->SetVisible(on);
}

void TBoundDialog::SetGroupCaption(int group, const std::string& caption) {
    impl_->pageList.at(static_cast<size_t>(group)).panel->SetCaption(caption);
}

std::string TBoundDialog::GroupCaption(int group) const {
    return impl_->pageList.at(static_cast<size_t>(group)).panel->Caption();
}

void TBoundDialog::SetGroupEnabled(int group, bool on) {
    impl_->pageList.at(static_cast<size_t>(group)).panel->SetEnabled(on);
}

void TBoundDialog::Load() {
    impl_->loading = true;
    for (auto& l : impl_->loaders) l();
    impl_->loading = false;
}

void TBoundDialog::Store() {
    for (auto& s : impl_->storers) s();
}

void TBoundDialog::SetShownHookForTesting(std::function<void(TBoundDialog&)> hook) { gShownHook = std::move(hook); }

int TBoundDialog::Exec() {
    TForm& f = impl_->form;
    impl_->modeless = false;
    impl_->Fit();
    f.CentreOnOwner();
    if (gShownHook) {
        auto hook = gShownHook;
        TForm::SetModalHookForTesting([this, hook](TForm&) { hook(*this); });
    }
    int result = f.ShowModal();
    if (gShownHook) TForm::SetModalHookForTesting(nullptr);
    return result == mrOk ? mrOk : mrCancel;
}

void TBoundDialog::Show(int left, int top) {
    TForm& f = impl_->form;
    impl_->modeless = true;
    if (!f.Visible()) {
        impl_->Fit();
        if (left >= 0) f.SetBounds(left, top, f.Width(), f.Height());
        else if (!impl_->shownBefore) f.CentreOnOwner();
    }
    impl_->shownBefore = true;
    f.Show();
}

bool TBoundDialog::Showing() const { return impl_->form.Visible(); }

std::string TBoundDialog::ControlText(int id) const {
    Impl::Control& c = impl_->At(id);
    switch (c.kind) {
    case Impl::Kind::Text: return static_cast<TEdit*>(c.control)->Text();
    case Impl::Kind::Combo:
    case Impl::Kind::EditCombo:
    case Impl::Kind::TopCombo: return static_cast<TComboBox*>(c.control)->Text();
    case Impl::Kind::Spin: return std::to_string(static_cast<TSpinEdit*>(c.control)->Value());
    case Impl::Kind::Check:
    case Impl::Kind::Radio: return static_cast<TCheckBox*>(c.control)->Checked() ? "1" : "0";
    case Impl::Kind::Button: return std::string();
    case Impl::Kind::Memo: return static_cast<platform::TMemo*>(c.control)->Text();
    case Impl::Kind::Slider:
        return std::to_string(std::lround(static_cast<TUiSlider*>(c.control)->Position()));
    case Impl::Kind::Label: return c.control->Caption();
    case Impl::Kind::Custom: return std::string();
    }
    return std::string();
}

void TBoundDialog::ClickButton(int id) {
    Impl::Control& c = impl_->At(id);
    if (auto* b = dynamic_cast<TButton*>(c.control)) b->Click();
    else if (auto* k = dynamic_cast<TCheckBox*>(c.control)) k->Click();
}

std::vector<std::string> TBoundDialog::LabelTexts() const {
    std::vector<std::string> texts;
    for (auto& [id, c] : impl_->controls)
        if (c.kind == Impl::Kind::Label) texts.push_back(c.control->Caption());
    return texts;
}

int TBoundDialog::FindControl(const std::string& label) const {
    for (auto& [id, c] : impl_->controls)
        if (c.label && c.label->Caption() == label) return id;
    for (auto& [id, c] : impl_->controls)
        if ((c.kind == Impl::Kind::Button || c.kind == Impl::Kind::Check || c.kind == Impl::Kind::Radio) &&
            c.control->Caption() == label)
            return id;
    for (auto& [id, c] : impl_->controls)
        if (c.kind == Impl::Kind::Label && c.control->Caption() == label) return id;
    return 0;
}

void TBoundDialog::SetControlText(int id, const std::string& text) {
    Impl::Control& c = impl_->At(id);
    if (c.kind == Impl::Kind::Text) {
        static_cast<TEdit*>(c.control)->SetText(text);
    } else if (c.kind == Impl::Kind::Memo) {
        static_cast<platform::TMemo*>(c.control)->SetText(text);
    } else if (c.kind == Impl::Kind::EditCombo) {
        static_cast<TComboBox*>(c.control)->SetText(text);
        impl_->Edited();
    } else if (c.kind == Impl::Kind::Combo || c.kind == Impl::Kind::TopCombo) {
        auto* combo = static_cast<TComboBox*>(c.control);
        std::vector<std::string> items = combo->Items();
        auto it = std::find(items.begin(), items.end(), text);
        combo->Pick(it == items.end() ? -1 : static_cast<int>(it - items.begin()));
    } else if (c.kind == Impl::Kind::Spin) {
        int v = 0;
        if (platform::TryStrToInt(text, v)) {
            static_cast<TSpinEdit*>(c.control)->SetValue(v);
            impl_->Edited();
        }
    } else if (c.kind == Impl::Kind::Slider) {
        int v = 0;
        if (platform::TryStrToInt(text, v)) static_cast<TUiSlider*>(c.control)->SetPosition(v);
    }
}

void TBoundDialog::SetControlExit(int id, std::function<void()> onExit) {
    impl_->exits[id] = onExit;
    if (auto* e = dynamic_cast<TBoundEdit*>(impl_->At(id).control))
        e->OnLeave = [this, id] {
            auto it = impl_->exits.find(id);
            if (it != impl_->exits.end() && it->second) it->second();
        };
}

void TBoundDialog::FocusControl(int id) {
    impl_->focusRequested = id;
    TWinControl* c = impl_->At(id).control;
    // Back to the field once the focus change that left it is over.
    if (dynamic_cast<TBoundEdit*>(c)) PostMessage(c->Handle(), kMsgTakeFocus);
    else c->SetFocus();
}

int TBoundDialog::FocusRequested() const { return impl_->focusRequested; }

void TBoundDialog::ExitControl(int id) {
    auto it = impl_->exits.find(id);
    if (it != impl_->exits.end() && it->second) GuardedCall(it->second);
}

void TBoundDialog::Close(int result) {
    auto end = [this](int r) {
        if (impl_->modeless) impl_->form.Hide();
        else impl_->form.SetModalResult(r);
    };
    if (result != mrOk) {
        end(mrCancel);
        return;
    }
    Store();
    bool close = true;
    if (OnOk) GuardedCall([&] { close = OnOk(); });
    if (close) end(mrOk);
}

}  // namespace nv
