#include "controls/misc/spin_button_window.h"

#include "platform/base/files.h"
#include "platform/gui/application.h"
#include "platform/gui/edit.h"

namespace nv::misc {

using namespace platform;

namespace {
std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}
}  // namespace

void SpinButtonWindow::SetTickSourceForTesting(std::function<uint32_t()> ticks) { TickSource() = std::move(ticks); }

class SpinWindowHost : public SpinnerHost {
public:
    explicit SpinWindowHost(SpinButtonWindow& w) : w_(w) {}
    uint32_t TickCount() override { return TickSource() ? TickSource()() : platform::GetTickCount(); }
    bool MouseButtonDown() override { return IsPrimaryButtonDown(); }
    TPoint CursorClientPos() override {
        TPoint p = w_.ScreenToClient(GetCursorPos());
        return {p.x, p.y};
    }
    bool Clicked() override { return w_.clicked_; }
    void WaitForMessages(uint32_t ms) override {
        if (TApplication* app = TApplication::Instance())
            app->ProcessUntil([] { return !IsPrimaryButtonDown(); }, static_cast<int>(ms));
    }
    void InvalidateButton(TUiSpinState state) override {
        const int region = StateRegion(w_.core_.Style(), state);
        if (region < 0) return;
        const SpinRegion& r = w_.core_.Regions().Region[region];
        if (r.Empty()) return;
        TRect b = r.Bounds();
        TRect t{b.Left, b.Top, b.Right + 1, b.Bottom + 1};
        w_.Invalidate(&t);
    }
    void PaintButtons(bool) override { w_.Update(); }

private:
    SpinButtonWindow& w_;
};

SpinButtonWindow::SpinButtonWindow(TComponent* owner) : TUiCustomControl(owner) {
    SetWantsDoubleClicks(false);  // a fast second click is an ordinary press
    core_.Step = [this](TUiSpinState s) { Step(s); };
    core_.HasTarget = [this] { return HasTarget(); };
    SetBounds(Left(), Top(), 16, 25);
    core_.SetSize(Width(), Height());
}

SpinButtonWindow::~SpinButtonWindow() = default;

void SpinButtonWindow::SetShowArrows(bool v) {
    if (v == core_.showArrows) return;
    core_.showArrows = v;
    Invalidate();
}

void SpinButtonWindow::SetStyle(TUiSpinnerStyle s) {
    if (s == core_.Style()) return;
    core_.SetStyle(s);
    Invalidate();
}

TWindow* SpinButtonWindow::FocusedControl() const { return focused_ ? TWindow::FromHandle(focused_) : nullptr; }

void SpinButtonWindow::SetFocusedControl(TWindow* w) { focused_ = w ? w->Handle() : 0; }

TUiSpinState SpinButtonWindow::HitTest() {
    TPoint p = ScreenToClient(GetCursorPos());
    return core_.HitTest({p.x, p.y}, clicked_);
}

TColor SpinButtonWindow::SurroundColor() const {
    // The form's (or frame's) colour shows in the star styles' corners.
    TWinControl* parent = ParentControl();
    return parent && parent->IsFormOrFrame() ? parent->Color() : Color();
}

void SpinButtonWindow::BoundsChanged() {
    TUiCustomControl::BoundsChanged();
    SyncSize();
    Invalidate();
}

bool SpinButtonWindow::HasTarget() const {
    if (HasClickHandler()) return true;
    TWindow* f = FocusedControl();
    return f && (dynamic_cast<SpinSteppable*>(f) || dynamic_cast<TEdit*>(f));
}

void SpinButtonWindow::Step(TUiSpinState state) {
    TWindow* f = FocusedControl();
    if (auto* field = dynamic_cast<SpinSteppable*>(f)) {
        switch (state) {
            case spUp: field->IncrementValue(core_.wrapMode, core_.delta); break;
            case spDown: field->DecrementValue(core_.wrapMode, core_.delta); break;
            case spLeft: field->MoveCaretBy(-1); break;
            case spRight: field->MoveCaretBy(1); break;
            default: break;
        }
    } else if (auto* edit = dynamic_cast<TEdit*>(f)) {
        if (auto text = StepEditText(edit->Text(), state, core_.delta)) edit->SetText(*text);
    }
    FireClick(state);
}

void SpinButtonWindow::WndProc(Msg& msg) {
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: PaintTo(PaintCanvas()); return;
        case WM_GETDLGCODE: msg.result = DLGC_STATIC; return;
        case WM_LBUTTONDOWN: {
            TUiCustomControl::WndProc(msg);
            SyncSize();
            clicked_ = true;
            if (TWindow* f = FocusedControl(); f && !f->Focused()) {
                SetFocus();
                if (TApplication* app = TApplication::Instance()) app->ProcessMessages();
                if (!Focused()) {  // the focused control refused to let the focus go
                    clicked_ = false;
                    return;
                }
                f = FocusedControl();
                if (f && !f->Focused() && f->CanFocus()) f->SetFocus();
            }
            SpinWindowHost host(*this);
            try {
                core_.ButtonPressed(host);  // releases the buttons itself when a step fails
            } catch (...) {
                clicked_ = false;
                throw;
            }
            clicked_ = false;  // the loop ends when the button is up
            return;
        }
        case WM_LBUTTONUP: {
            TUiCustomControl::WndProc(msg);
            clicked_ = false;
            SpinWindowHost host(*this);
            core_.ButtonReleased(host);
            return;
        }
        default: TUiCustomControl::WndProc(msg);
    }
}

}  // namespace nv::misc
