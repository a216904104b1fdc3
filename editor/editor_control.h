#pragma once
// The visible NC editor control: the editing model of editor/core on a
// window of the family. It paints the fixed-pitch text with the selection,
// the left margin with the marker glyphs and the optional borders, keeps the
// caret in its cell, maps the scroll bars (scaled to 16-bit positions for
// very long programs), turns keys into commands through the controller's key
// tables and selects with the mouse (characters, words, whole lines).
#include <functional>
#include <memory>
#include <string>

#include "editor/core/custom_editor.h"
#include "editor/core/text_file_editor.h"
#include "controls/base/ui_base.h"
#include "controls/base/ui_caret.h"
#include "controls/base/ui_colors.h"
#include "controls/base/ui_border_style.h"
#include "controls/base/ui_fixed_font.h"
#include "controls/base/ui_scroll_style.h"

namespace nv {

// (Sender, EditorCanvas, Rect, S, Len, Line, Pos, Count, HBLine, HBCol, HELine, HECol, var WasDrawn).
using TEditorDrawLineEvent =
    std::function<void(TComponent* sender, platform::TCanvas& canvas, const platform::TRect& rect, const char* s,
                       int len, int line, int pos, int count, int hbLine, int hbCol, int heLine, int heCol,
                       bool& wasDrawn)>;

// The family's base of editing controls (no members of its own).
class TUiEditBase : public TUiCustomControlEx {
public:
    explicit TUiEditBase(TComponent* owner, uint32_t style = 0, uint32_t exStyle = 0)
        : TUiCustomControlEx(owner, style, exStyle) {}
};

template <typename Model>
class TUiEditorView : public TUiEditBase, public Model {
public:
    explicit TUiEditorView(TComponent* owner);
    ~TUiEditorView() override;

    // ---- display properties
    TUiFixedFont& FixedFont() { return fixedFont_; }
    void SetFixedFont(const TUiFixedFont& f) { fixedFont_.Assign(f); }
    TUiColors& HighlightColors() { return *highlight_; }
    TUiBorders& Borders() { return borders_; }
    TUiCaret* CaretIns() const { return carets_->InsCaretType(); }
    TUiCaret* CaretOvr() const { return carets_->OvrCaretType(); }
    void SetCaretIns(TUiCaret* c) { carets_->SetInsCaretType(c); }
    void SetCaretOvr(TUiCaret* c) { carets_->SetOvrCaretType(c); }
    const TUiCaretPair& Carets() const { return *carets_; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int px);
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int px);
    platform::TColor MarginColor() const { return marginColor_; }
    void SetMarginColor(platform::TColor c);
    bool ShowBookmarks() const { return showBookmarks_; }
    void SetShowBookmarks(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool ScrollBarsAlways() const { return scrollBarsAlways_; }
    void SetScrollBarsAlways(bool on);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b);
    bool WrapToWindow() const { return wrapToWindow_; }
    void SetWrapToWindow(bool on);
    TEditorDrawLineEvent OnDrawLine;

    // ---- geometry (recomputed on creation, resize, font and margin changes)
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int VerticalScale() const { return vScale_; }
    // The text area's right edge in client pixels.
    int TextRight() const { return leftMargin_ + this->VisibleColumns() * charWidth_; }
    void RecalcGeometry();
    // The caret's pixel cell (32767 when it is off the page).
    platform::TPoint CaretPixel() const;
    // A client point as (display line, character column) the way the mouse reads it.
    void PointToLineCol(int x, int y, int& line, int& col) const;

    // Commands end with the caret placed and the view repainted.
    bool ProcessCommand(uint16_t Command, char Char) override;
    void WndProc(Msg& msg) override;

    // Counts paints (tests), the lines painted by the last one and its clip box.
    int PaintCount() const { return paintCount_; }
    int LinesPaintedLast() const { return linesPaintedLast_; }
    platform::TRect LastPaintRect() const { return lastPaintRect_; }

protected:
    void CreateWnd() override;
    void InvalidateLines(int first, int last) override;
    void InvalidateAll() override;
    void UpdateScrollBars() override;
    void Beep() override;
    // The model's status notices join the window's one pending status message.
    void DoOnShowStatus(int line, int col) override;
    void DoOnMouseWheel(platform::TShiftState shift, int16_t delta, int16_t x, int16_t y) override;
    virtual void DoOnDrawLine(platform::TCanvas& canvas, const platform::TRect& rect, const char* s, int len, int line,
                              int pos, int count, int hbLine, int hbCol, int heLine, int heCol, bool& wasDrawn);

private:
    void Paint();
    // Places the caret; a placement also asks for a status notification.
    void PlaceCaret(bool notify = true);
    // One status message at a time: requests while one is pending join it.
    void RequestStatus();
    // Brings the pixels on screen to the model's top line and horizontal
    // offset: the model moves its view silently while the caret moves.
    bool SyncView();  // true when the view had moved
    void ApplyWindowStyle();
    void UpdateVScroll();
    void UpdateHScroll();
    // Scrolls the view, shifting the pixels that stay and painting the uncovered strip.
    void ScrollPixels(int columns, int lines);
    void HandleVScroll(int code, int pos);
    void HandleHScroll(int code, int pos);
    void KeyDown(Msg& msg, bool system);
    void Char(Msg& msg);
    void MouseDown(Msg& msg, bool dbl);
    void MouseMove(Msg& msg);
    void MouseUp(Msg& msg);
    void TrackTo(int x, int y);
    void SelectWordAt(int line, int col, bool shift);
    void SelectParaAt(int line, bool shift);
    bool SelectionShown() const;
    void DisplaySelection(int& l1, int& c1, int& l2, int& c2) const;
    int DisplayColumnOf(int line, int col) const;
    int HorizontalRange() const;

    TUiFixedFont fixedFont_;
    std::unique_ptr<TUiColors> highlight_;
    TUiBorders borders_;
    std::unique_ptr<TUiCaretPair> carets_;
    bool hideSelection_ = true;
    int leftMargin_ = 15;
    int rightMargin_ = 5;
    platform::TColor marginColor_ = platform::clWindow;
    bool showBookmarks_ = true;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    bool scrollBarsAlways_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool wrapToWindow_ = false;

    int charWidth_ = 8;
    int lineHeight_ = 16;
    int vScale_ = 1;
    int vThumbMax_ = 1;
    bool fullRepaintPending_ = false;
    bool suppressInvalidate_ = false;
    bool inGeometry_ = false;

    // Mouse state.
    bool tracking_ = false;
    bool lineMode_ = false;        // the cursor is over the left margin
    bool trackLineMode_ = false;   // the press was in the margin
    bool extendOnMove_ = false;
    int anchorLine_ = 1, anchorCol_ = 1;
    int lastLine_ = 0, lastCol_ = 0;
    int lastX_ = 0, lastY_ = 0;
    bool ignoreNextChar_ = false;
    bool statusPosted_ = false;
    bool deliveringStatus_ = false;
    // A status was asked for since the last invalidation: the paint that
    // follows belongs to the same action and adds no notification.
    bool statusSinceInvalidate_ = false;
    // The top line and horizontal offset that the window's pixels show.
    int shownTop_ = 1;
    int shownOffset_ = 0;

    int paintCount_ = 0;
    int linesPaintedLast_ = 0;
    platform::TRect lastPaintRect_;
};

using TUiEditorControl = TUiEditorView<TUiCustomEditor>;
using TUiTextFileEditorControl = TUiEditorView<TUiTextFileEditor>;

}  // namespace nv
