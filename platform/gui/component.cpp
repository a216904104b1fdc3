#include "platform/gui/component.h"

#include <QWidget>
#include <algorithm>

#include "platform/base/strings.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    DestroyComponents();
    // Everyone who asked hears of the end.
    std::vector<TComponent*> listeners = freeNotifies_;
    freeNotifies_.clear();
    for (TComponent* c : listeners) {
        auto& v = c->freeNotifies_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        c->Notification(this, TOperation::opRemove);
    }
    if (owner_) {
        TComponent* o = owner_;
        o->RemoveComponent(this);
        if (!o->destroying_) o->Notification(this, TOperation::opRemove);
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::SetName(const std::string& name) { name_ = name; }

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c->owner_ == this) return;
    if (c->owner_) c->owner_->RemoveComponent(c);
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    components_.erase(it);
    c->owner_ = nullptr;
}

void TComponent::AnnounceInsert() {
    if (owner_) owner_->Notification(this, TOperation::opInsert);
}

void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) freeNotifies_.push_back(c);
    if (std::find(c->freeNotifies_.begin(), c->freeNotifies_.end(), this) == c->freeNotifies_.end())
        c->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
    if (c) c->freeNotifies_.erase(std::remove(c->freeNotifies_.begin(), c->freeNotifies_.end(), this), c->freeNotifies_.end());
}

void TComponent::Notification(TComponent* c, TOperation op) {
    if (op == TOperation::opRemove && c) RemoveFreeNotification(c);
    std::vector<TComponent*> copy = components_;
    for (TComponent* x : copy)
        if (x != c && std::find(components_.begin(), components_.end(), x) != components_.end())
            x->Notification(c, op);
}

void TComponent::BeginLoading() {
    loading_ = true;
    for (TComponent* c : components_) c->BeginLoading();
}

void TComponent::EndLoading() {
    for (TComponent* c : components_)
        if (c->loading_) c->EndLoading();
    loading_ = false;
    Loaded();
}

// ---- TWinControl ------------------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, uint32_t style, uint32_t exStyle)
    : TComponent(owner), TWindow(nullptr, style, exStyle) {}

TWinControl::TWinControl(TComponent* owner, NativeTag tag, uint32_t style, uint32_t exStyle)
    : TComponent(owner), TWindow(tag, nullptr, style, exStyle) {}

TWinControl::~TWinControl() {
    MarkDestroying();
    DestroyComponents();
    if (handleAllocated_) DestroyWnd();
}

void TWinControl::SetParentControl(TWinControl* parent) {
    if (parent == parentControl_) return;
    parentControl_ = parent;
    SetParent(parent);
    if (parent && visible_) {
        HandleNeeded();
        Show();
    }
}

TWinControl* TWinControl::GetParentForm() const {
    for (const TWinControl* c = this; c; c = c->parentControl_)
        if (c->IsFormOrFrame()) return const_cast<TWinControl*>(c);
    return nullptr;
}

void TWinControl::HandleNeeded() {
    if (handleAllocated_) return;
    handleAllocated_ = true;
    try {
        CreateWnd();
    } catch (...) {
        handleAllocated_ = false;
        throw;
    }
}

void TWinControl::RecreateWnd() {
    if (!handleAllocated_) return;
    bool focused = Focused();
    DestroyWnd();
    handleAllocated_ = false;
    HandleNeeded();
    if (focused) SetFocus();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TRect before = BoundsRect();
    TWindow::SetBounds(left, top, width, height);
    if (BoundsRect() != before) BoundsChanged();
}

void TWinControl::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    if (on) {
        if (parentControl_ || IsFormOrFrame()) HandleNeeded();
        Show();
    } else {
        Hide();
    }
    VisibleChanged();
}

// ---- TForm ------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner) { SetColor(clBtnFace); }
TForm::~TForm() { MarkDestroying(); }

TWinControl* TForm::ActiveControl() const {
    TWindow* w = TWindow::FromHandle(TWindow::FocusedHandle());
    return dynamic_cast<TWinControl*>(w);
}

// ---- TLabel -----------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
    if (QWidget* w = WidgetOf(*this)) w->setFocusPolicy(Qt::NoFocus);
    font_.SetName("MS Sans Serif");
}

void TLabel::SetCaption(const std::string& text) {
    TWindow::SetCaption(text);
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    TBitmap probe(1, 1);
    probe.Canvas().SetFont(font_);
    TRect r = Rect(0, 0, 0, 0);
    probe.Canvas().DrawText(Caption().empty() ? std::string(" ") : Caption(), r, DT_CALCRECT | DT_SINGLELINE);
    TWinControl::SetBounds(Left(), Top(), r.Width(), r.Height());
}

void TLabel::WndProc(Msg& m) {
    if (m.id == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.id == WM_PAINT) {
        TCanvas& c = PaintCanvas();
        c.SetFont(font_);
        c.Brush().Color = Color();
        if (!transparent_) c.FillRect(ClientRect());
        TRect r = ClientRect();
        c.DrawText(Caption(), r, DT_SINGLELINE);
        return;
    }
    TWinControl::WndProc(m);
}

}  // namespace nv::platform
