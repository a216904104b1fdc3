#pragma once
// The percent meter: a used and an unused part in colours or pictures, an
// optional frame and the percent text, composed off screen and copied in
// one go. A changed Percent repaints before the setter returns, so a
// working loop shows its progress without running the message loop.
#include <functional>
#include <memory>

#include "controls/misc/meter_model.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "controls/base/ui_base.h"

namespace nv {

class TUiCustomMeter : public TUiGraphicControl {
public:
    explicit TUiCustomMeter(platform::TComponent* owner);
    ~TUiCustomMeter() override;

    int Percent() const { return model_.Percent(); }
    void SetPercent(int value) { model_.SetPercent(value); }
    TBorderStyle BorderStyle() const { return model_.BorderStyle(); }
    void SetBorderStyle(TBorderStyle v) { model_.SetBorderStyle(v); }
    bool Ctl3D() const { return model_.Ctl3D(); }
    void SetCtl3D(bool v) { model_.SetCtl3D(v); }
    bool InvertPercent() const { return model_.InvertPercent(); }
    void SetInvertPercent(bool v) { model_.SetInvertPercent(v); }
    TMeterOrientation Orientation() const { return model_.Orientation(); }
    void SetOrientation(TMeterOrientation v);
    bool ShowPercent() const { return model_.ShowPercent(); }
    void SetShowPercent(bool v) { model_.SetShowPercent(v); }
    platform::TColor UsedColor() const { return usedColor_; }
    void SetUsedColor(platform::TColor c);
    platform::TColor UnusedColor() const { return unusedColor_; }
    void SetUnusedColor(platform::TColor c);
    // The pictures are copied in; the caller keeps its own bitmap.
    const platform::TBitmap& UsedImage() const { return usedImage_; }
    void SetUsedImage(const platform::TBitmap& image);
    const platform::TBitmap& UnusedImage() const { return unusedImage_; }
    void SetUnusedImage(const platform::TBitmap& image);
    platform::TFont& Font() { return font_; }
    void SetFont(const platform::TFont& f);

    const std::string& PercentText() const { return model_.PercentText(); }
    int PaintCount() const { return paints_; }

    void WndProc(platform::Msg& msg) override;
    // Composes the picture in the frame bitmap and copies it to canvas.
    void PaintTo(platform::TCanvas& canvas);

private:
    misc::MeterModel model_;
    platform::TColor usedColor_ = platform::clLime;
    platform::TColor unusedColor_ = platform::clWindow;
    platform::TBitmap usedImage_;
    platform::TBitmap unusedImage_;
    std::unique_ptr<platform::TBitmap> frame_;
    std::unique_ptr<platform::TBitmap> text_;
    platform::TFont font_;
    int paints_ = 0;
};

class TUiMeter : public TUiCustomMeter {
public:
    using TUiCustomMeter::TUiCustomMeter;
};

}  // namespace nv
