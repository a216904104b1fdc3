#pragma once
// The segmented bar meter of the protocol status window: whole segments of
// Step pixels in the bar colour, a narrower last one where the bar ends
// inside the frame, and an optional bevel.
#include <functional>

#include "comm/core/sio_status_model.h"
#include "controls/base/ui_base.h"
#include "platform/gui/canvas.h"

namespace nv {

enum class TBevelStyle { bsLowered, bsRaised, bsNone };

class TSioMeter : public TUiGraphicControl {
public:
    explicit TSioMeter(platform::TComponent* owner);

    platform::TColor BarColor() const { return barColor_; }
    void SetBarColor(platform::TColor c);
    platform::TColor BevelColor1() const { return bevel1_; }
    void SetBevelColor1(platform::TColor c);
    platform::TColor BevelColor2() const { return bevel2_; }
    void SetBevelColor2(platform::TColor c);
    TBevelStyle BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TBevelStyle s);
    int Max() const { return max_; }
    void SetMax(int v);
    int Min() const { return min_; }
    void SetMin(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v);
    const TSioMeterSegments& Segments() const { return segments_; }

    std::function<void()> OnPosChange;

    void WndProc(platform::Msg& msg) override;
    void BoundsChanged() override;
    void PaintTo(platform::TCanvas& canvas);

private:
    void Recompute(bool repaint);

    platform::TColor barColor_ = platform::clHighlight;
    platform::TColor bevel1_ = platform::clBtnHighlight;
    platform::TColor bevel2_ = platform::clBtnShadow;
    TBevelStyle bevelStyle_ = TBevelStyle::bsLowered;
    int max_ = 100, min_ = 0, position_ = 0, step_ = 8;
    TSioMeterSegments segments_;
};

}  // namespace nv
