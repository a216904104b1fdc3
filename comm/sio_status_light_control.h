#pragma once
// A status lamp: a glyph of two images side by side (lit on the left, unlit
// on the right) or, without one, a raised square in the lit or unlit colour.
#include "comm/core/sio_lamp.h"
#include "comm/core/sio_util.h"
#include "controls/base/ui_base.h"
#include "platform/gui/canvas.h"

namespace nv {

class TSioCustomStatusLight : public TUiGraphicControl, public TSioLamp {
public:
    explicit TSioCustomStatusLight(platform::TComponent* owner);

    const platform::TBitmap& Glyph() const { return glyph_; }
    // Copies the picture; the lamp takes half its width by its height.
    void SetGlyph(const platform::TBitmap& glyph);
    bool Lit() const override { return lit_; }
    void SetLit(bool on) override;
    platform::TColor LitColor() const { return litColor_; }
    void SetLitColor(platform::TColor c);
    platform::TColor NotLitColor() const { return notLitColor_; }
    void SetNotLitColor(platform::TColor c);
    std::string SioVersion() const { return kSioVersion; }
    void SetSioVersion(const std::string&) {}
    bool HasGlyph() const { return hasGlyph_; }
    // Any size asked for keeps the glyph's size.
    void SetBounds(int left, int top, int width, int height);

    void WndProc(platform::Msg& msg) override;
    void PaintTo(platform::TCanvas& canvas);

private:
    platform::TBitmap glyph_;
    bool hasGlyph_ = false;
    bool lit_ = false;
    platform::TColor litColor_ = 255;
    platform::TColor notLitColor_ = 0x8000;
};

class TSioStatusLight : public TSioCustomStatusLight {
public:
    using TSioCustomStatusLight::TSioCustomStatusLight;
};

}  // namespace nv
