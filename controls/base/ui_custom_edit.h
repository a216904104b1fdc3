#pragma once
// The platform's edit control with the family's controller link and an
// attached caption label (base of the incremental-search edit).
#include "controls/base/ui_base.h"
#include "platform/gui/edit.h"

namespace nv {

class TUiCustomEdit : public platform::TEdit, public TUiLabelHost {
public:
    explicit TUiCustomEdit(TComponent* owner, platform::TWindow* parent = nullptr);
    ~TUiCustomEdit() override;

    TUiController* Controller() const { return controller_; }
    void SetController(TUiController* c);
    bool ControllerAssigned() const { return controller_ != nullptr; }

    void WndProc(Msg& msg) override;
    void Notification(TComponent* c, TOperation op) override;
    void BoundsChanged() override;
    void VisibleChanged() override;

protected:
    // Finds the controller as the control base does (ENoControllerAssigned).
    void CreateWnd() override;

private:
    TUiController* controller_ = nullptr;
};

}  // namespace nv
