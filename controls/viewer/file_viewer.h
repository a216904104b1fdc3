#pragma once
// The file viewer control: a file of any size shown as text lines or as a
// hex dump in a fixed-pitch font beside a 16-pixel margin of marker glyphs,
// with a caret, mouse and keyboard selection, copy, search and scroll bars
// that stay usable for any line count. The rules live in
// TUiFileViewerModel; this window measures, paints and passes keys, mouse
// and scroll bars on to it.
#include <memory>
#include <string>

#include "controls/base/ui_base.h"
#include "controls/base/ui_caret.h"
#include "controls/base/ui_colors.h"
#include "controls/base/ui_fixed_font.h"
#include "controls/viewer/file_viewer_model.h"

namespace nv {

class TUiFileViewer : public TUiCustomControlEx {
public:
    explicit TUiFileViewer(TComponent* owner);
    ~TUiFileViewer() override;

    TUiFileViewerModel& Model() { return model_; }
    const TUiFileViewerModel& Model() const { return model_; }

    const std::string& FileName() const { return model_.FileName(); }
    void SetFileName(const std::string& name) { model_.SetFileName(name); }
    bool IsOpen() const { return model_.IsOpen(); }
    void SetIsOpen(bool on) { model_.SetIsOpen(on); }
    bool InHexMode() const { return model_.InHexMode(); }
    void SetInHexMode(bool on) { model_.SetInHexMode(on); }

    TUiFixedFont& FixedFont() { return font_; }
    TUiColors& HighlightColors() { return highlight_; }
    TColor MarginColor() const { return marginColor_; }
    void SetMarginColor(TColor c);
    // The caret's look (its height, say); the viewer keeps one reference.
    TUiCaret& CaretShape() { return *caretShape_; }

    bool SearchText(const std::string& text, uint8_t options) { return model_.SearchText(text, options); }
    void CopyToClipboard() { model_.CopyToClipboard(); }

    void WndProc(Msg& msg) override;
    void BoundsChanged() override;

protected:
    void CreateWnd() override;
    void DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y) override;

private:
    void RecalcMetrics();
    void UpdateScrollBars();
    void Paint(platform::TCanvas& canvas);
    void PaintGlyph(platform::TCanvas& canvas, int n, int x, int y);
    void KeyDown(Msg& msg);

    TUiFileViewerModel model_;
    TUiFixedFont font_;
    TUiColors highlight_;
    TColor marginColor_;
    TUiCaret* caretShape_ = nullptr;
    std::unique_ptr<TUiSingleCaret> caret_;
    int savedCursor_ = 0;
    bool busy_ = false;
    int dragX_ = 0, dragY_ = 0;
};

}  // namespace nv
