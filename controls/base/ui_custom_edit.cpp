#include "controls/base/ui_custom_edit.h"

#include "editor/base/ui_exceptions.h"

namespace nv {

// The label an edit creates does not size itself to its caption.
TUiCustomEdit::TUiCustomEdit(TComponent* owner, platform::TWindow* parent)
    : platform::TEdit(owner, parent, true), TUiLabelHost(*this, false) {}

TUiCustomEdit::~TUiCustomEdit() {
    MarkDestroying();
    LabelInfo().SetVisible(false);
    FreeLabel();
    if (controller_) RemoveFreeNotification(controller_);
}

void TUiCustomEdit::SetController(TUiController* c) {
    if (c == controller_) return;
    if (controller_) RemoveFreeNotification(controller_);
    controller_ = c;
    if (c) FreeNotification(c);
}

void TUiCustomEdit::CreateWnd() {
    if (!controller_ && !Loading()) {
        TUiController* found = FindController(GetImmediateParentForm(this));
        if (!found) throw ENoControllerAssigned();
        SetController(found);
    }
    platform::TEdit::CreateWnd();
}

void TUiCustomEdit::WndProc(Msg& m) {
    if (HandleLabelMessage(m)) return;
    platform::TEdit::WndProc(m);
}

void TUiCustomEdit::Notification(TComponent* c, TOperation op) {
    platform::TEdit::Notification(c, op);
    if (op == TOperation::opRemove) {
        LabelDestroyed(c);
        if (c == controller_) controller_ = nullptr;
    }
    if (op == TOperation::opInsert && !controller_)
        if (auto* k = dynamic_cast<TUiController*>(c)) SetController(k);
}

void TUiCustomEdit::BoundsChanged() {
    platform::TEdit::BoundsChanged();
    ControlMoved();
}

void TUiCustomEdit::VisibleChanged() {
    platform::TEdit::VisibleChanged();
    ControlVisibilityChanged();
}

}  // namespace nv
