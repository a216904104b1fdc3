#include "controls/base/ui_base.h"

#include <algorithm>

#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "editor/base/ui_utils.h"
#include "platform/base/datetime.h"
#include "platform/base/message_box.h"

namespace nv {

using platform::PostMessage;
using platform::SendMessage;
using platform::TWindow;

namespace {

[[noreturn]] void RaiseText(uint16_t id) { throw platform::Exception(GetUiString(id)); }

TUiCollectionStreamer* StreamerOf(TComponent* c, bool create) {
    if (auto* u = dynamic_cast<TUiComponent*>(c)) return u->Streamer(create);
    if (auto* k = dynamic_cast<TUiCustomControl*>(c)) return k->Streamer(create);
    return nullptr;
}

std::vector<TComponent*> ChildrenOf(const TUiCollectionStreamer* s) {
    std::vector<TComponent*> out;
    if (!s) return out;
    for (const TUiCollection* c : s->Collections()) {
        if (!c->Stored()) continue;
        for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetItem(i));
    }
    return out;
}

void RunLoadedChanges(TUiCollectionStreamer* s) {
    if (!s) return;
    for (TUiCollection* c : s->Collections()) c->RunLoadedChange();
}

}  // namespace

// ---- TUiComponent -----------------------------------------------------------------

TUiComponent::TUiComponent(TComponent* owner) : TComponent(owner) {}
TUiComponent::~TUiComponent() = default;

TUiCollectionStreamer* TUiComponent::Streamer(bool create) {
    if (!streamer_ && create) streamer_ = std::make_unique<TUiCollectionStreamer>(this);
    return streamer_.get();
}

void TUiComponent::Loaded() {
    TComponent::Loaded();
    RunLoadedChanges(streamer_.get());
}

std::vector<TComponent*> TUiComponent::StreamedChildren() const { return ChildrenOf(streamer_.get()); }

// ---- TUiController ----------------------------------------------------------------

class TUiController::MessageWindow : public TWindow {
public:
    explicit MessageWindow(TUiController* c) : controller_(c) {}
    void WndProc(Msg& m) override { controller_->HandleMessage(m); }
    void Default(Msg& m) { TWindow::WndProc(m); }

private:
    TUiController* controller_;
};

TUiController::TUiController(TComponent* owner)
    : TUiComponent(owner),
      entryOptions_{TUiBaseEFOption::efoAutoSelect, TUiBaseEFOption::efoBeepOnError, TUiBaseEFOption::efoInsertPushes},
      entryCommands_(std::make_unique<TUiCommandProcessor>()),
      timerPool_(std::make_unique<TUiTimerPool>()) {
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(platform::Now(), y, m, d);
    epoch_ = (y / 100) * 100;
    timerPool_->SetOnAllTriggers([this](TUiTimerPool* pool, int handle, uint32_t interval, int elapsed) {
        if (OnTimerTrigger) OnTimerTrigger(pool, handle, interval, elapsed);
    });
    AnnounceInsert();
}

TUiController::~TUiController() {
    window_.reset();
    timerPool_.reset();
    entryCommands_.reset();
}

int TUiController::Epoch() const {
    int e = epoch_;
    if (OnGetEpoch) OnGetEpoch(const_cast<TUiController*>(this), e);
    return e;
}

void TUiController::SetEpoch(int epoch) {
    if (epoch >= 1600 && epoch <= 3999) epoch_ = epoch;
}

WindowHandle TUiController::GetHandle() {
    if (!window_) window_ = std::make_unique<MessageWindow>(this);
    return window_->Handle();
}

void TUiController::DoOnError(TComponent* field, uint16_t errorCode, const std::string& message) {
    if (OnError) {
        OnError(field, errorCode, message);
        return;
    }
    platform::MessageDlg(message, platform::MsgDlgType::mtError, platform::mbOK);
}

void TUiController::DoOnPreEdit(TComponent* field, TWinControl* losingControl) {
    auto* f = dynamic_cast<TWindow*>(field);
    PostMessage(GetHandle(), UIM_PREEDIT, losingControl ? losingControl->Handle() : 0, intptr_t(f ? f->Handle() : 0));
}

void TUiController::DoOnPostEdit(TComponent* field, TWinControl* gainingControl) {
    auto* f = dynamic_cast<TWindow*>(field);
    PostMessage(GetHandle(), UIM_POSTEDIT, gainingControl ? gainingControl->Handle() : 0,
                intptr_t(f ? f->Handle() : 0));
}

bool TUiController::IsSpecialControl(WindowHandle h) {
    bool special = false;
    if (OnIsSpecialControl) OnIsSpecialControl(this, FindControlOfHandle(h), special);
    return special;
}

void TUiController::HandleMessage(Msg& m) {
    switch (m.id) {
    case UIM_SHOWCONTROL:
        if (TWinControl* c = FindControlOfHandle(WindowHandle(m.lParam))) {
            c->SetVisible(true);
            if (c->CanFocus()) c->SetFocus();
        }
        return;
    case UIM_PREEDIT:
        if (OnPreEdit) OnPreEdit(FindControlOfHandle(WindowHandle(m.lParam)), FindControlOfHandle(m.wParam));
        return;
    case UIM_POSTEDIT:
        if (OnPostEdit) OnPostEdit(FindControlOfHandle(WindowHandle(m.lParam)), FindControlOfHandle(m.wParam));
        return;
    case UIM_DELAYNOTIFY:
        if (OnDelayNotify) OnDelayNotify(FindControlOfHandle(WindowHandle(m.lParam)), uint16_t(m.wParam & 0xFFFF));
        return;
    default:
        window_->Default(m);
    }
}

TWinControl* FindControlOfHandle(WindowHandle h) { return dynamic_cast<TWinControl*>(TWindow::FromHandle(h)); }

// ---- Labels -------------------------------------------------------------------------

void TUiLabelInfo::SetOffsetX(int x) {
    if (x == offsetX_) return;
    offsetX_ = x;
    if (positionChanged_) positionChanged_();
}

void TUiLabelInfo::SetOffsetY(int y) {
    if (y == offsetY_) return;
    offsetY_ = y;
    if (positionChanged_) positionChanged_();
}

void TUiLabelInfo::SetOffsets(int x, int y) {
    if (x == offsetX_ && y == offsetY_) return;
    offsetX_ = x;
    offsetY_ = y;
    if (positionChanged_) positionChanged_();
}

void TUiLabelInfo::SetVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    if (visibilityChanged_) visibilityChanged_();
}

TUiAttachedLabel::TUiAttachedLabel(TComponent* owner) : TLabel(owner) {
    SetAutoSize(true);
    SetParentFont(true);
    SetTransparent(false);
}

TUiAttachedLabel::TUiAttachedLabel(TComponent* owner, TWinControl* control) : TUiAttachedLabel(owner) {
    control_ = control;
    SetFocusControl(control);
}

void TUiAttachedLabel::Loaded() {
    TLabel::Loaded();
    TellControl();
}

void TUiAttachedLabel::BoundsChanged() {
    TLabel::BoundsChanged();
    if (!Loading() && !Destroying() && !placing_) TellControl();
}

void TUiAttachedLabel::PlaceFromControl(int left, int top) {
    // Reporting this move back would arrive after later moves of the control
    // and turn them into wrong offsets.
    placing_ = true;
    SetBounds(left, top, Width(), Height());
    placing_ = false;
}

void TUiAttachedLabel::TellControl() {
    if (!control_) return;
    TComponent* form = GetImmediateParentForm(this);
    if (!form) return;
    bool found = false;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (form->Components(i) == control_) found = true;
    if (!found) return;
    SendMessage(control_->Handle(), UIM_ASSIGNLABEL, 0, intptr_t(Handle()));
    PostMessage(control_->Handle(), UIM_LABELMOVED, 0, 0);
}

TUiLabelHost::TUiLabelHost(TWinControl& self, bool labelAutoSize)
    : self_(self),
      labelAutoSize_(labelAutoSize),
      labelInfo_(std::make_unique<TUiLabelInfo>(
          [this]() {
              if (!self_.Loading()) PlaceLabel();
          },
          [this]() { LabelVisibilityChanged(); })) {}

TUiLabelHost::~TUiLabelHost() { FreeLabel(); }

void TUiLabelHost::FreeLabel() {
    if (TUiAttachedLabel* l = labelInfo_->Label()) {
        labelInfo_->SetLabel(nullptr);
        delete l;
    }
}

void TUiLabelHost::LabelVisibilityChanged() {
    if (self_.Loading()) return;
    if (!labelInfo_->Visible()) {
        FreeLabel();
        return;
    }
    TComponent* form = GetImmediateParentForm(&self_);
    if (!form) return;
    FreeLabel();
    auto* label = new TUiAttachedLabel(form, &self_);
    self_.FreeNotification(label);
    label->SetAutoSize(labelAutoSize_);
    label->SetParentControl(self_.ParentControl());
    std::string name = MakeUniqueComponentName(
        [form](const std::string& n) { return form->FindComponent(n) != nullptr; }, self_.Name() + "Label");
    label->SetName(name);
    labelInfo_->SetLabel(label);
    label->SetCaption(name);
    labelInfo_->SetOffsets(0, 0);
    PlaceLabel();
    label->SetVisible(true);
}

void TUiLabelHost::PlaceLabel() {
    TUiAttachedLabel* l = labelInfo_->Label();
    if (!l) return;
    l->PlaceFromControl(self_.Left() + labelInfo_->OffsetX(), self_.Top() + labelInfo_->OffsetY() - l->Height());
}

void TUiLabelHost::ControlMoved() {
    if (self_.HandleAllocated()) PostMessage(self_.Handle(), UIM_POSITIONCHANGED, 0, 0);
}

void TUiLabelHost::ControlVisibilityChanged() {
    if (self_.Loading() || !labelInfo_->Visible()) return;
    TUiAttachedLabel* l = labelInfo_->Label();
    if (!l) throw EUiException(GetUiString(uistr::LabelNotAttached));
    l->SetVisible(self_.ControlVisible());
}

void TUiLabelHost::LabelDestroyed(TComponent* c) {
    if (!c || c != labelInfo_->Label()) return;
    TComponent* form = GetImmediateParentForm(&self_);
    labelInfo_->SetLabel(nullptr);
    if (!form || !form->Destroying()) labelInfo_->MarkVisible(false);
}

bool TUiLabelHost::HandleLabelMessage(Msg& m) {
    switch (m.id) {
    case UIM_POSITIONCHANGED:
        if (TUiAttachedLabel* l = labelInfo_->Label()) {
            if (l->Left() != self_.Left() + labelInfo_->OffsetX() ||
                l->Top() != self_.Top() + labelInfo_->OffsetY() - l->Height())
                PlaceLabel();
        }
        return true;
    case UIM_LABELMOVED:
        if (TUiAttachedLabel* l = labelInfo_->Label()) {
            labelInfo_->MarkVisible(true);
            labelInfo_->SetOffsets(l->Left() - self_.Left(), l->Top() + l->Height() - self_.Top());
        }
        return true;
    case UIM_ASSIGNLABEL:
        if (auto* l = dynamic_cast<TUiAttachedLabel*>(TWindow::FromHandle(WindowHandle(m.lParam)))) {
            labelInfo_->SetLabel(l);
            self_.FreeNotification(l);
        }
        return true;
    default: return false;
    }
}

// ---- TUiCustomControl -------------------------------------------------------------------

TUiCustomControl::TUiCustomControl(TComponent* owner, uint32_t style, uint32_t exStyle)
    : TWinControl(owner, style, exStyle), TUiLabelHost(*this, true) {}

TUiCustomControl::~TUiCustomControl() {
    MarkDestroying();
    LabelInfo().SetVisible(false);
    FreeLabel();
}

TUiCollectionStreamer* TUiCustomControl::Streamer(bool create) {
    if (!streamer_ && create) streamer_ = std::make_unique<TUiCollectionStreamer>(this);
    return streamer_.get();
}

std::vector<TComponent*> TUiCustomControl::StreamedChildren() const { return ChildrenOf(streamer_.get()); }

void TUiCustomControl::Loaded() {
    TWinControl::Loaded();
    RunLoadedChanges(streamer_.get());
}

void TUiCustomControl::BoundsChanged() {
    TWinControl::BoundsChanged();
    ControlMoved();
}

void TUiCustomControl::VisibleChanged() {
    TWinControl::VisibleChanged();
    ControlVisibilityChanged();
}

void TUiCustomControl::Notification(TComponent* c, TOperation op) {
    TWinControl::Notification(c, op);
    if (op == TOperation::opRemove) LabelDestroyed(c);
}

void TUiCustomControl::DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y) {
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, x, y);
}

void TUiCustomControl::WndProc(Msg& m) {
    switch (m.id) {
    case platform::WM_SETFOCUS:
        TWinControl::WndProc(m);
        if (OnEnter) OnEnter();
        PostMessage(Handle(), UIM_AFTERENTER, 0, 0);
        return;
    case platform::WM_KILLFOCUS:
        TWinControl::WndProc(m);
        if (OnExit) OnExit();
        PostMessage(Handle(), UIM_AFTEREXIT, 0, 0);
        return;
    case platform::WM_MOUSEWHEEL: {
        const platform::TShiftState s = platform::ShiftStateOfMouseKeys(uint32_t(platform::LoWord(m.wParam)));
        DoOnMouseWheel(s, int16_t(platform::HiSigned(m.wParam)), int16_t(platform::LoSigned(uintptr_t(m.lParam))),
                       int16_t(platform::HiSigned(uintptr_t(m.lParam))));
        return;
    }
    case UIM_AFTERENTER:
        if (AfterEnter) AfterEnter();
        return;
    case UIM_AFTEREXIT:
        if (AfterExit) AfterExit();
        return;
    default:
        if (HandleLabelMessage(m)) return;
        TWinControl::WndProc(m);
    }
}

// ---- Finding the controller ------------------------------------------------------------------

TComponent* GetImmediateParentForm(TComponent* c) {
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        if (TWinControl* f = w->GetParentForm()) return f;
    }
    for (TComponent* o = c ? c->Owner() : nullptr; o; o = o->Owner())
        if (o->IsFormOrFrame()) return o;
    return nullptr;
}

TUiController* FindController(TComponent* form) {
    if (!form) return nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TUiController*>(form->Components(i))) return c;
    return nullptr;
}

TUiCustomControlEx::TUiCustomControlEx(TComponent* owner, uint32_t style, uint32_t exStyle)
    : TUiCustomControl(owner, style, exStyle) {}

TUiCustomControlEx::~TUiCustomControlEx() {
    if (controller_) RemoveFreeNotification(controller_);
}

void TUiCustomControlEx::SetController(TUiController* c) {
    if (c == controller_) return;
    if (controller_) RemoveFreeNotification(controller_);
    controller_ = c;
    if (c) FreeNotification(c);
}

void TUiCustomControlEx::CreateWnd() {
    TComponent* form = GetImmediateParentForm(this);
    if (!controller_ && !Loading()) {
        TUiController* found = FindController(form);
        if (!found) throw ENoControllerAssigned();
        SetController(found);
    }
    TUiCustomControl::CreateWnd();
}

void TUiCustomControlEx::Notification(TComponent* c, TOperation op) {
    TUiCustomControl::Notification(c, op);
    if (op == TOperation::opRemove && c == controller_) controller_ = nullptr;
    if (op == TOperation::opInsert && !controller_)
        if (auto* k = dynamic_cast<TUiController*>(c)) SetController(k);
}

TUiGraphicControl::TUiGraphicControl(TComponent* owner) : TWinControl(owner) {}

// ---- Collections ---------------------------------------------------------------------------

TUiCollection::TUiCollection(TComponent* owner, TUiItemClass itemClass) : owner_(owner), itemClass_(std::move(itemClass)) {
    streamer_ = StreamerOf(owner, true);
    if (!streamer_) RaiseText(30242);
    streamer_->Collections().push_back(this);
}

TUiCollection::~TUiCollection() {
    if (streamer_) {
        auto& v = streamer_->Collections();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    Clear();
}

TUiCollectibleControl* TUiCollection::ItemByName(const std::string& name) const {
    for (TUiCollectibleControl* c : items_)
        if (c->Name() == name) return c;
    return nullptr;
}

void TUiCollection::Changed() {
    if (inChanged_) return;
    inChanged_ = true;
    try {
        if (OnChanged) OnChanged();
    } catch (...) {
        inChanged_ = false;
        throw;
    }
    inChanged_ = false;
}

void TUiCollection::Clear() {
    clearing_ = true;
    while (!items_.empty()) {
        TUiCollectibleControl* item = items_.back();
        items_.pop_back();
        item->collection_ = nullptr;
        delete item;
    }
    clearing_ = false;
}

void TUiCollection::AddItem(TUiCollectibleControl* item) {
    if (!itemClass_ || !itemClass_(item)) RaiseText(30243);
    items_.push_back(item);
    item->collection_ = this;
}

void TUiCollection::RemoveItem(TUiCollectibleControl* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (item->collection_ == this) item->collection_ = nullptr;
}

void TUiCollection::RunLoadedChange() {
    loading_ = true;
    Changed();
    loading_ = false;
    loaded_ = true;
}

TUiCollectibleControl::TUiCollectibleControl(TComponent* owner) : TUiCustomControl(owner) {
    if (dynamic_cast<TUiComponent*>(owner) || dynamic_cast<TUiCustomControl*>(owner)) {
        TUiCollectionStreamer* s = StreamerOf(owner, false);
        if (!s || s->Collections().empty()) RaiseText(30241);
    } else {
        RaiseText(30242);
    }
}

TUiCollectibleControl::~TUiCollectibleControl() {
    if (collection_) collection_->RemoveItem(this);
}

void TUiCollectibleControl::JoinCollection() {
    TUiCollectionStreamer* s = StreamerOf(Owner(), false);
    if (s)
        for (TUiCollection* c : s->Collections())
            if (c->ItemClass() && c->ItemClass()(this)) {
                SetCollection(c);
                return;
            }
    RaiseText(30246);
}

void TUiCollectibleControl::SetCollection(TUiCollection* c) {
    if (c == collection_) return;
    if (collection_) collection_->RemoveItem(this);
    if (c) c->AddItem(this);
}

void TUiCollectibleControl::SetName(const std::string& name) {
    if (name == Name()) return;
    TUiCustomControl::SetName(name);
    if (!Loading() && collection_) collection_->Changed();
}

}  // namespace nv
