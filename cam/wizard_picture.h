#pragma once
// A wizard's explanatory picture: a sketch scaled to fit the control, with
// +Y up, its labels in the control's font.
#include "cam/core/wizard_sketch.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"

namespace nv {

class TWizardPicture : public platform::TWinControl {
public:
    explicit TWizardPicture(platform::TComponent* owner, int width = 260, int height = 170);
    void SetSketch(TSketch sketch);
    const TSketch& Sketch() const { return sketch_; }
    // Where a point of the sketch lands in the control (tests).
    platform::TPoint Map(double x, double y) const;
    void WndProc(platform::Msg& m) override;
    // Paints the picture as its paint message does.
    void PaintTo(platform::TCanvas& canvas);

private:
    TSketch sketch_;
    double scale_ = 1, left_ = 0, top_ = 0;
    int marginX_ = 0, marginY_ = 0;
    void Fit();
};

}  // namespace nv
