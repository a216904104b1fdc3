#pragma once
// The window half shared by the spinner and the flat spinner: the press
// with its focus hand-over to FocusedControl, the tracking loop on the
// application's message loop, and one spin step for the focused control.
#include <functional>

#include "controls/misc/spinner_core.h"
#include "platform/gui/canvas.h"
#include "controls/base/ui_base.h"

namespace nv::misc {

// What an entry field offers the spinners (raising, lowering, caret moves).
class SpinSteppable {
public:
    virtual ~SpinSteppable() = default;
    virtual void IncrementValue(bool wrap, double delta) = 0;
    virtual void DecrementValue(bool wrap, double delta) = 0;
    virtual void MoveCaretBy(int n) = 0;
};

class SpinButtonWindow : public TUiCustomControl {
public:
    explicit SpinButtonWindow(platform::TComponent* owner);
    ~SpinButtonWindow() override;

    int Acceleration() const { return core_.Acceleration(); }
    void SetAcceleration(int v) { core_.SetAcceleration(v); }
    bool AutoRepeat() const { return core_.autoRepeat; }
    void SetAutoRepeat(bool v) { core_.autoRepeat = v; }
    int DelayTime() const { return core_.delayTime; }
    void SetDelayTime(int v) { core_.delayTime = v; }
    double Delta() const { return core_.delta; }
    void SetDelta(double v) { core_.delta = v; }
    bool WrapMode() const { return core_.wrapMode; }
    void SetWrapMode(bool v) { core_.wrapMode = v; }
    bool ShowArrows() const { return core_.showArrows; }
    void SetShowArrows(bool v);
    TUiSpinnerStyle Style() const { return core_.Style(); }
    void SetStyle(TUiSpinnerStyle s);
    // The control the spinner steps; forgotten when that window goes away.
    platform::TWindow* FocusedControl() const;
    void SetFocusedControl(platform::TWindow* w);

    const SpinnerCore& Core() const { return core_; }
    TUiSpinState HitTest();  // the state under the mouse pointer

    void WndProc(platform::Msg& msg) override;
    void BoundsChanged() override;
    // Paints every button (a paint message) into canvas.
    void PaintTo(platform::TCanvas& canvas) {
        SyncSize();
        PaintButtons(canvas, true);
    }

    // Tests replace the tick counter of the repeat timing.
    static void SetTickSourceForTesting(std::function<uint32_t()> ticks);

protected:
    virtual void PaintButtons(platform::TCanvas& canvas, bool full) = 0;
    virtual void FireClick(TUiSpinState state) = 0;
    virtual bool HasClickHandler() const = 0;
    bool Clicked() const { return clicked_; }
    // The points and regions follow the window's size.
    void SyncSize() {
        if (core_.Width() != Width() || core_.Height() != Height()) core_.SetSize(Width(), Height());
    }
    // The colour behind the star styles' corners.
    platform::TColor SurroundColor() const;

    SpinnerCore core_;

private:
    friend class SpinWindowHost;
    void Step(TUiSpinState state);
    bool HasTarget() const;
    bool clicked_ = false;
    platform::WindowHandle focused_ = 0;
};

}  // namespace nv::misc
