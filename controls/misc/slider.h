#pragma once
// The flat slider for a floating-point value: a raised thumb on a track,
// tick marks, dragging, track clicks, keys, "+" and "-" and the wheel.
// Painted through a kept off-screen bitmap in one copy.
#include <functional>
#include <memory>

#include "controls/misc/slider_model.h"
#include "platform/gui/canvas.h"
#include "controls/base/ui_base.h"

namespace nv {

class TUiCustomSlider : public TUiCustomControl {
public:
    explicit TUiCustomSlider(platform::TComponent* owner);
    // The pop-up form: the slider lives in a window of its own and takes no focus on a press.
    TUiCustomSlider(platform::TComponent* owner, bool popup);
    ~TUiCustomSlider() override;

    std::function<void(TUiCustomSlider& sender)> OnChange;
    std::function<void(TUiCustomSlider& sender, int button, platform::TShiftState shift, int x, int y)> OnMouseDown;

    double Position() const { return model_.Position(); }
    void SetPosition(double v) { model_.SetPosition(v); }
    double Min() const { return model_.Min(); }
    void SetMin(double v) { model_.SetMin(v); }
    double Max() const { return model_.Max(); }
    void SetMax(double v) { model_.SetMax(v); }
    double Step() const { return model_.Step(); }
    void SetStep(double v) { model_.SetStep(v); }
    TUiSliderOrientation Orientation() const { return model_.Orientation(); }
    void SetOrientation(TUiSliderOrientation v);
    bool DrawMarks() const { return model_.DrawMarks(); }
    void SetDrawMarks(bool v) { model_.SetDrawMarks(v); }
    platform::TColor MarkColor() const { return markColor_; }
    void SetMarkColor(platform::TColor c);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    void Loaded() override;

    misc::SliderModel& Model() { return model_; }
    void WndProc(platform::Msg& msg) override;
    void PaintTo(platform::TCanvas& canvas);

protected:
    void DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y) override;

private:
    void Init();
    misc::SliderModel model_;
    platform::TColor markColor_ = platform::clBtnText;
    TBorderStyle borderStyle_ = bsSingle;
    bool popup_ = false;
    std::unique_ptr<platform::TBitmap> bitmap_;
};

class TUiSlider : public TUiCustomSlider {
public:
    using TUiCustomSlider::TUiCustomSlider;
};

}  // namespace nv
