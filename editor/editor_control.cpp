#include "editor/editor_control.h"

#include <algorithm>
#include <climits>

#include "controls/base/ui_resources.h"
#include "editor/base/ui_text.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

namespace {

constexpr uintptr_t kTrackTimer = 0x4E56;

}  // namespace

template <typename Model>
TUiEditorView<Model>::TUiEditorView(TComponent* owner)
    : TUiEditBase(owner, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE), highlight_(MakeHighlightColors()) {
    carets_ = std::make_unique<TUiCaretPair>(this);
    fixedFont_.SetColor(clWindowText);
    fixedFont_.OnChange = [this]() {
        RecalcGeometry();
        if (this->Focused()) PlaceCaret();
        InvalidateAll();
    };
    highlight_->OnChange = [this]() { InvalidateAll(); };
    borders_.SetOnChange([this]() {
        if (borders_.AnyEnabled() && borderStyle_ != TBorderStyle::bsNone) SetBorderStyle(TBorderStyle::bsNone);
        InvalidateAll();
    });
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetWantsDoubleClicks(true);
    TWinControl::SetBounds(0, 0, 200, 150);
    RecalcGeometry();
}

template <typename Model>
TUiEditorView<Model>::~TUiEditorView() {
    KillTimer(kTrackTimer);
    carets_.reset();
}

// ---- properties --------------------------------------------------------------------

template <typename Model>
void TUiEditorView<Model>::SetHideSelection(bool on) {
    if (on == hideSelection_) return;
    hideSelection_ = on;
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::SetLeftMargin(int px) {
    if (px < 0 || px == leftMargin_) return;
    leftMargin_ = px;
    RecalcGeometry();
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::SetRightMargin(int px) {
    if (px < 0 || px == rightMargin_) return;
    rightMargin_ = px;
    RecalcGeometry();
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::SetMarginColor(TColor c) {
    if (c == marginColor_) return;
    marginColor_ = c;
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::SetShowBookmarks(bool on) {
    if (on == showBookmarks_) return;
    showBookmarks_ = on;
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    if (s == TScrollStyle::ssNone) scrollBarsAlways_ = false;
    ApplyWindowStyle();
}

template <typename Model>
void TUiEditorView<Model>::SetScrollBarsAlways(bool on) {
    if (on && scrollBars_ == TScrollStyle::ssNone) return;
    if (on == scrollBarsAlways_) return;
    scrollBarsAlways_ = on;
    ApplyWindowStyle();
}

template <typename Model>
void TUiEditorView<Model>::SetBorderStyle(TBorderStyle b) {
    if (b == borderStyle_) return;
    borderStyle_ = b;
    ApplyWindowStyle();
}

template <typename Model>
void TUiEditorView<Model>::SetWrapToWindow(bool on) {
    if (on == wrapToWindow_) return;
    wrapToWindow_ = on;
    RecalcGeometry();
    InvalidateAll();
}

template <typename Model>
void TUiEditorView<Model>::ApplyWindowStyle() {
    uint32_t style = 0;
    if (scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssHorizontal) style |= WS_HSCROLL;
    if (scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssVertical) style |= WS_VSCROLL;
    uint32_t ex = borderStyle_ == TBorderStyle::bsSingle ? uint32_t(WS_EX_CLIENTEDGE) : 0u;
    SetStyle(style, ex);
    RecreateWnd();
    RecalcGeometry();
    InvalidateAll();
}

// ---- geometry ----------------------------------------------------------------------

template <typename Model>
int TUiEditorView<Model>::HorizontalRange() const {
    int r = this->WordWrap() ? this->WrapColumn() : this->ParaLengthLimit();
    return std::min(r, 512);
}

template <typename Model>
void TUiEditorView<Model>::RecalcGeometry() {
    if (inGeometry_) return;
    inGeometry_ = true;
    TTextMetric m = fixedFont_.Font().Metrics();
    charWidth_ = std::max(1, m.tmAveCharWidth);
    lineHeight_ = m.tmHeight + m.tmExternalLeading + 1;
    carets_->SetCellHeight(lineHeight_);
    carets_->SetCellWidth(charWidth_);
    const bool wantH = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssHorizontal;
    const bool wantV = scrollBars_ == TScrollStyle::ssBoth || scrollBars_ == TScrollStyle::ssVertical;
    // Scroll bars appearing or going change the client area: repeat until stable.
    for (int pass = 0; pass < 4; ++pass) {
        int cols = std::max(1, (ClientWidth() - leftMargin_ - rightMargin_) / charWidth_);
        int lines = std::max(1, ClientHeight() / lineHeight_);
        int oldCols = this->VisibleColumns(), oldLines = this->VisibleLines();
        bool fitBefore = this->LineCount() <= oldLines;
        this->SetViewSize(cols, lines);
        // Wrapping to the window follows its width (and takes effect when switched on).
        if (this->WordWrap() && wrapToWindow_ && this->WrapColumn() != std::max(1, cols - 2))
            this->SetWrapColumn(std::max(1, cols - 2));
        bool showH = wantH && (scrollBarsAlways_ || HorizontalRange() > cols);
        bool showV = wantV && (scrollBarsAlways_ || this->LineCount() > lines);
        bool changed = showH != ScrollBarVisible(SB_HORZ) || showV != ScrollBarVisible(SB_VERT);
        if (changed) {
            ShowScrollBar(SB_HORZ, showH);
            ShowScrollBar(SB_VERT, showV);
        }
        UpdateHScroll();
        UpdateVScroll();
        if (fitBefore != (this->LineCount() <= lines) && this->LineCount() <= lines && this->TopLine() != 1)
            this->SetTopLine(1);
        if (!changed && cols == oldCols && lines == oldLines) break;
    }
    inGeometry_ = false;
}

template <typename Model>
void TUiEditorView<Model>::UpdateVScroll() {
    const int lines = this->VisibleLines();
    const int n = this->LineCount() - lines + 1;
    vScale_ = n <= 32767 ? 1 : 2 * (n / 32768);
    vThumbMax_ = n / vScale_;
    if (vThumbMax_ <= 1 && scrollBarsAlways_) vThumbMax_ = 2;
    TScrollInfo i;
    i.nMin = 1;
    i.nMax = std::max(1, this->LineCount() / vScale_);
    i.nPage = lines;
    i.nPos = this->TopLine() / vScale_;
    SetScrollInfo(SB_VERT, i);
}

template <typename Model>
void TUiEditorView<Model>::UpdateHScroll() {
    int range = HorizontalRange();
    TScrollInfo i;
    i.nMin = 0;
    i.nMax = std::max(scrollBarsAlways_ ? 1 : 0, range);
    i.nPage = this->VisibleColumns();
    i.nPos = this->HorizontalOffset();
    SetScrollInfo(SB_HORZ, i);
}

template <typename Model>
int TUiEditorView<Model>::DisplayColumnOf(int line, int col) const {
    const char* s;
    int len;
    this->ParaList().GetLine(line, s, len);
    return this->ParaList().PosToColumn(s, len, col);
}

template <typename Model>
TPoint TUiEditorView<Model>::CaretPixel() const {
    int col = 0;
    int line = this->GetCaretPosition(col);
    int dcol = DisplayColumnOf(line, col);
    int top = this->TopLine();
    int x = (dcol - this->HorizontalOffset() - 1) * charWidth_ + leftMargin_;
    int y = (line - top) * lineHeight_;
    bool visible = line >= top && line < top + this->VisibleLines() && dcol > this->HorizontalOffset() &&
                   dcol <= this->HorizontalOffset() + this->VisibleColumns() + 1;
    if (!visible) return {32767, 32767};
    return {x, y};
}

template <typename Model>
void TUiEditorView<Model>::PlaceCaret(bool notify) {
    carets_->SetInsertMode(this->InsertMode());
    if (notify) RequestStatus();
    if (!this->Focused()) return;
    if (!carets_->Linked()) carets_->SetLinked(true);
    TPoint p = CaretPixel();
    TUiCaret* c = carets_->CaretType();
    if (p.x != 32767) {
        bool atX = c->Shape() == TUiCaretShape::csBlock || c->Shape() == TUiCaretShape::csHalfBlock ||
                   c->Shape() == TUiCaretShape::csHorzLine || c->CaretWidth() > 4;
        if (!atX) p.x -= 1;
    }
    carets_->SetPosition(p.x, p.y);
    carets_->SetVisible(true);
}

template <typename Model>
void TUiEditorView<Model>::PointToLineCol(int x, int y, int& line, int& col) const {
    int top = this->TopLine();
    if (y < 0)
        line = top - 1;
    else if (y >= this->VisibleLines() * lineHeight_)
        line = top + this->VisibleLines();
    else
        line = top + y / lineHeight_;
    line = std::clamp(line, 1, std::max(1, this->LineCount()));
    // The nearest character boundary, at most the last visible column (a
    // boundary after it would scroll the view under the pointer).
    int rel = std::max(0, x - leftMargin_);
    int dcol = (rel + charWidth_ / 2) / charWidth_ + 1;
    dcol = std::clamp(dcol, 1, this->VisibleColumns()) + this->HorizontalOffset();
    const char* s;
    int len;
    this->ParaList().GetLine(line, s, len);
    int width = this->ParaList().ExpandedWidth(s, len);
    if (!this->ScrollPastEnd()) dcol = std::min(dcol, width + 1);
    col = dcol > width ? len + 1 + (dcol - width - 1) : this->ParaList().ColumnToPos(s, len, dcol);
    if (!this->ScrollPastEnd()) col = std::min(col, len + 1);
}

// ---- repainting ---------------------------------------------------------------------

template <typename Model>
void TUiEditorView<Model>::InvalidateAll() {
    if (suppressInvalidate_) return;
    statusSinceInvalidate_ = false;
    // Everything is painted afresh, at whatever the view shows now.
    if (this->TopLine() != shownTop_ || this->HorizontalOffset() != shownOffset_) {
        shownTop_ = this->TopLine();
        shownOffset_ = this->HorizontalOffset();
        UpdateVScroll();
        UpdateHScroll();
    }
    if (fullRepaintPending_) return;
    fullRepaintPending_ = true;
    Invalidate();
}

template <typename Model>
void TUiEditorView<Model>::InvalidateLines(int first, int last) {
    if (fullRepaintPending_) return;
    // Line numbers are the model's. When a change moved the model's view, the
    // window is painted afresh once: scrolling the pixels for each of the many
    // paragraphs an edit may touch would copy the whole window each time.
    if (!suppressInvalidate_ && (this->TopLine() != shownTop_ || this->HorizontalOffset() != shownOffset_)) {
        InvalidateAll();
        return;
    }
    SyncView();
    if (fullRepaintPending_) return;
    statusSinceInvalidate_ = false;
    int top = this->TopLine();
    int a = std::max(first, top) - top;
    int b = std::min(last, top + this->VisibleLines() - 1) - top;
    if (b < a) return;
    TRect r = Rect(0, a * lineHeight_, ClientWidth(), (b + 1) * lineHeight_);
    if (b == this->VisibleLines() - 1) r.Bottom = ClientHeight();
    Invalidate(&r);
}

template <typename Model>
void TUiEditorView<Model>::UpdateScrollBars() {
    RecalcGeometry();
}

template <typename Model>
void TUiEditorView<Model>::RequestStatus() {
    statusSinceInvalidate_ = true;
    if (statusPosted_) return;
    statusPosted_ = PostMessage(Handle(), UIM_SHOWSTATUS, 0, 0);
}

template <typename Model>
void TUiEditorView<Model>::DoOnShowStatus(int line, int col) {
    if (deliveringStatus_) {
        Model::DoOnShowStatus(line, col);
        return;
    }
    // The model's own notice after it moved the caret (and perhaps its view).
    SyncView();
    RequestStatus();
    if (!statusPosted_) Model::DoOnShowStatus(line, col);  // no window to post to
}

template <typename Model>
void TUiEditorView<Model>::Beep() {
    Model::Beep();
    platform::Beep();
}

template <typename Model>
bool TUiEditorView<Model>::SelectionShown() const {
    if (!Enabled() || !this->HasSelection()) return false;
    return !hideSelection_ || this->Focused();
}

template <typename Model>
void TUiEditorView<Model>::DisplaySelection(int& l1, int& c1, int& l2, int& c2) const {
    l1 = c1 = l2 = c2 = 0;
    if (!SelectionShown()) return;
    int a, b, c, d;
    if (!this->GetSelection(a, b, c, d)) return;
    l1 = a;
    c1 = DisplayColumnOf(a, b);
    l2 = c;
    c2 = DisplayColumnOf(c, d);
}

template <typename Model>
void TUiEditorView<Model>::DoOnDrawLine(TCanvas& canvas, const TRect& rect, const char* s, int len, int line, int pos,
                                        int count, int hbLine, int hbCol, int heLine, int heCol, bool& wasDrawn) {
    if (OnDrawLine) OnDrawLine(this, canvas, rect, s, len, line, pos, count, hbLine, hbCol, heLine, heCol, wasDrawn);
}

template <typename Model>
void TUiEditorView<Model>::Paint() {
    TCanvas& c = PaintCanvas();
    ++paintCount_;
    if (this->TopLine() != shownTop_ || this->HorizontalOffset() != shownOffset_) {
        // The view moved with no chance to shift the pixels: all of them are stale.
        shownTop_ = this->TopLine();
        shownOffset_ = this->HorizontalOffset();
        Invalidate();
    }
    c.SetFont(fixedFont_.Font());
    const TRect clip = PaintRect();
    lastPaintRect_ = clip;
    const int lh = lineHeight_, cw = charWidth_;
    const int firstRow = clip.Top / lh;                   // 0-based rows touched by the clip box
    const int lastRow = (clip.Bottom + lh - 1) / lh - 1;  // including the partial line below
    const int top = this->TopLine();
    const int textRight = TextRight();
    const TColor textColor = Enabled() ? fixedFont_.Color() : clGrayText;
    const TColor back = Color();
    int hbL, hbC, heL, heC;
    DisplaySelection(hbL, hbC, heL, heC);
    const int offset = this->HorizontalOffset();
    const int count = this->VisibleColumns();

    // The strips beside the text area and the margin.
    c.FillRect(Rect(textRight, clip.Top, ClientWidth(), clip.Bottom), back);
    if (clip.Left < leftMargin_) c.FillRect(Rect(0, firstRow * lh, leftMargin_, (lastRow + 1) * lh), marginColor_);

    const TBitmap& glyphs = MarkerGlyphs();
    const int gw = glyphs.Width() / 10, gh = glyphs.Height();
    std::string expanded;
    linesPaintedLast_ = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int line = top + row;
        const int y = row * lh;
        // Rows between the pieces of the area to paint are left alone.
        if (!PaintRectVisible(Rect(0, y, ClientWidth(), y + lh))) continue;
        TRect lineRect = Rect(leftMargin_, y, textRight, y + lh);
        const char* s = "";
        int len = 0;
        if (line <= this->LineCount()) {
            const char* raw;
            int rawLen;
            this->ParaList().GetLine(line, raw, rawLen);
            if (std::find(raw, raw + rawLen, '\t') != raw + rawLen) {
                // Tab expansion needs a buffer only for lines that hold a tab.
                expanded = ExpandTabs(std::string(raw, size_t(rawLen)), uint8_t(this->TabSize()));
                s = expanded.data();
                len = int(expanded.size());
            } else {
                s = raw;
                len = rawLen;
            }
        }
        ++linesPaintedLast_;
        if (showBookmarks_ && gw <= leftMargin_ && line <= this->LineCount() && clip.Left < leftMargin_) {
            for (int n = 0; n <= 9; ++n) {
                auto mk = this->Marker(n);
                if (mk.p <= 0) continue;
                int ml, mc;
                this->ParaList().ParaToLine(mk.p, mk.pos, ml, mc);
                if (ml != line) continue;
                int gy = lh >= gh + 2 ? y + (lh - gh) / 2 : y;
                c.SetCopyMode(cmSrcCopy);
                c.CopyRect(Bounds(1, gy, gw, gh), glyphs, Bounds(n * gw, 0, gw, gh));
                break;
            }
        }
        bool wasDrawn = false;
        DoOnDrawLine(c, lineRect, s, len, line, offset, count, hbL, hbC, heL, heC, wasDrawn);
        if (wasDrawn) continue;
        int visLen = std::clamp(len - offset, 0, count);
        const char* vis = s + std::min(offset, len);
        if (visLen == 0 && !(line >= hbL && line <= heL && hbL > 0)) {
            c.FillRect(lineRect, back);
            continue;
        }
        // Selected display columns of this line, relative to the visible part.
        int selA = INT_MAX, selB = INT_MAX;
        if (hbL > 0 && line >= hbL && line <= heL) {
            int a = line == hbL ? hbC : 1;
            int b = line == heL ? heC : len + 1;
            selA = std::clamp(a - 1 - offset, 0, visLen);
            selB = std::clamp(b - 1 - offset, 0, visLen);
            if (selB <= selA) selA = selB = INT_MAX;
        }
        auto run = [&](int from, int to, bool selected, bool last) {
            TRect r = Rect(leftMargin_ + from * cw, y, last ? textRight : leftMargin_ + to * cw, y + lh);
            if (r.Right > textRight) r.Right = textRight;
            if (r.Right <= r.Left) return;
            c.Brush().Style = TBrushStyle::bsSolid;
            c.Brush().Color = selected ? highlight_->BackColor() : back;
            c.Font().SetColor(selected ? highlight_->TextColor() : textColor);
            c.TextRect(r, r.Left, y + 1, std::string(vis + from, size_t(std::max(0, to - from))));
        };
        if (selA == INT_MAX) {
            run(0, visLen, false, true);
        } else {
            if (selA > 0) run(0, selA, false, false);
            run(selA, selB, true, false);
            run(selB, visLen, false, true);
        }
    }
    fullRepaintPending_ = false;
    if (borders_.AnyEnabled()) borders_.Draw(c, ClientRect());
    // A paint that follows an action's own status request adds none.
    PlaceCaret(false);
    if (!statusSinceInvalidate_) RequestStatus();
}

// ---- scrolling ------------------------------------------------------------------------

template <typename Model>
bool TUiEditorView<Model>::SyncView() {
    const int top = this->TopLine(), offset = this->HorizontalOffset();
    if (top == shownTop_ && offset == shownOffset_) return false;
    const int dx = (shownOffset_ - offset) * charWidth_;
    const int dy = (shownTop_ - top) * lineHeight_;
    shownTop_ = top;
    shownOffset_ = offset;
    UpdateVScroll();
    UpdateHScroll();
    if (fullRepaintPending_) return true;
    const TRect text = Rect(leftMargin_, 0, TextRight(), ClientHeight());
    if (std::abs(dx) >= text.Width() || std::abs(dy) >= text.Height() || (dx != 0 && dy != 0)) {
        InvalidateAll();
        return true;
    }
    statusSinceInvalidate_ = false;
    // Border lines stay where they are: the scrolled areas stop short of them.
    auto width = [](const TUiBorder& b) { return b.Enabled() ? b.PenWidth() : 0; };
    const int bt = width(borders_.TopBorder()), bb = ClientHeight() - width(borders_.BottomBorder());
    const TRect area = Rect(std::max(text.Left, width(borders_.LeftBorder())), bt,
                            std::min(text.Right, ClientWidth() - width(borders_.RightBorder())), bb);
    ScrollWindow(dx, dy, &area);
    if (showBookmarks_ && dy != 0) {
        TRect margin = Rect(0, bt, leftMargin_, bb);
        ScrollWindow(0, dy, &margin);
    }
    return true;
}

template <typename Model>
void TUiEditorView<Model>::ScrollPixels(int columns, int lines) {
    suppressInvalidate_ = true;
    try {
        this->ScrollText(columns, lines);
    } catch (...) {
        suppressInvalidate_ = false;
        throw;
    }
    suppressInvalidate_ = false;
    if (SyncView()) Update();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::HandleVScroll(int code, int pos) {
    const int lines = this->VisibleLines();
    switch (code) {
    case SB_LINEUP: ScrollPixels(0, -1); break;
    case SB_LINEDOWN: ScrollPixels(0, 1); break;
    case SB_PAGEUP: ScrollPixels(0, -lines); break;
    case SB_PAGEDOWN: ScrollPixels(0, lines); break;
    case SB_TOP: ScrollPixels(0, -this->LineCount()); break;
    case SB_BOTTOM: ScrollPixels(0, this->LineCount()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        int lastPage = std::max(1, this->LineCount() - lines + 1);
        // With a scaled range the bar's page is still in lines, so its thumb
        // stops short of the scaled maximum: its end is the last page too.
        const TScrollInfo bar = GetScrollInfo(SB_VERT);
        const int thumbEnd = std::min(vThumbMax_, std::max(bar.nMin, bar.nMax - std::max(1, bar.nPage) + 1));
        int target;
        if (pos <= 1) target = 1;
        else if (pos >= thumbEnd) target = lastPage;
        else target = pos * vScale_;
        target = std::clamp(target, 1, std::max(1, this->LineCount() - 1));
        target = std::min(target, lastPage);
        ScrollPixels(0, target - this->TopLine());
        break;
    }
    default: return;
    }
    UpdateVScroll();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::HandleHScroll(int code, int pos) {
    const int cols = this->VisibleColumns();
    switch (code) {
    case SB_LINELEFT: ScrollPixels(-1, 0); break;
    case SB_LINERIGHT: ScrollPixels(1, 0); break;
    case SB_PAGELEFT: ScrollPixels(-std::max(1, cols - 1), 0); break;
    case SB_PAGERIGHT: ScrollPixels(std::max(1, cols - 1), 0); break;
    case SB_LEFT: ScrollPixels(-this->HorizontalOffset(), 0); break;
    case SB_RIGHT: ScrollPixels(HorizontalRange() - this->HorizontalOffset(), 0); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollPixels(std::max(0, pos) - this->HorizontalOffset(), 0); break;
    default: return;
    }
    UpdateHScroll();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::DoOnMouseWheel(TShiftState shift, int16_t delta, int16_t x, int16_t y) {
    TUiEditBase::DoOnMouseWheel(shift, delta, x, y);
    if (delta == 0) return;
    ProcessCommand(delta > 0 ? ccScrollUp : ccScrollDown, 0);
}

// ---- commands and keys ------------------------------------------------------------------

template <typename Model>
bool TUiEditorView<Model>::ProcessCommand(uint16_t Command, char Char) {
    if (Command == ccScrollDown || Command == ccScrollUp) {
        // Scrolling leaves the caret where it is and moves the pixels that stay.
        ScrollPixels(0, Command == ccScrollDown ? 1 : -1);
        return true;
    }
    int lineCount = this->LineCount();
    bool handled = Model::ProcessCommand(Command, Char);
    if (this->LineCount() != lineCount) RecalcGeometry();
    // A caret that left the page scrolled the model's view: shift the pixels.
    if (SyncView()) Update();
    UpdateVScroll();
    UpdateHScroll();
    PlaceCaret();
    return handled;
}

template <typename Model>
void TUiEditorView<Model>::KeyDown(Msg& m, bool system) {
    int vk = int(m.wParam & 0xFF);
    ignoreNextChar_ = false;
    if (system && (vk == VK_TAB || vk == VK_MENU)) {
        TUiEditBase::WndProc(m);
        return;
    }
    uint16_t cmd = ccNoCommand;
    if (TUiController* ctl = Controller()) cmd = ctl->EntryCommands().TranslateKeyMessage(TWMKey{uint16_t(vk), int32_t(m.lParam)});
    bool handled = false;
    if (cmd != 0 && cmd != ccNoCommand && cmd != ccSequencePending && cmd != ccBadSequence) {
        char ch = (vk >= '0' && vk <= '9') ? char(vk) : 0;
        handled = ProcessCommand(cmd, ch);
    }
    if (!handled && !system) {
        if (vk == VK_TAB && this->WantTab()) handled = ProcessCommand(ccTab, 0);
        else if (vk == VK_RETURN && this->WantEnter()) handled = ProcessCommand(ccNewLine, 0);
    }
    if (handled) {
        m.result = kKeyConsumed;
        return;
    }
    if (cmd == ccSequencePending || vk == VK_BACK) ignoreNextChar_ = true;
    if (cmd == ccSequencePending || cmd == ccBadSequence) m.result = kKeyConsumed;
}

template <typename Model>
void TUiEditorView<Model>::Char(Msg& m) {
    unsigned ch = unsigned(m.wParam & 0xFF);
    if (ignoreNextChar_) {
        ignoreNextChar_ = false;
        return;
    }
    if (ch >= 32) ProcessCommand(kEditorTypeChar, char(ch));
}

// ---- mouse ---------------------------------------------------------------------------------

template <typename Model>
void TUiEditorView<Model>::MouseDown(Msg& m, bool dbl) {
    if (CanFocus() && !Focused()) SetFocus();
    if (this->TextLength() == 0) return;
    int x = LoSigned(uintptr_t(m.lParam)), y = HiSigned(uintptr_t(m.lParam));
    bool shift = m.wParam & MK_SHIFT;
    int line, col;
    PointToLineCol(x, y, line, col);
    trackLineMode_ = x <= leftMargin_;
    if (dbl) {
        if (trackLineMode_) SelectParaAt(line, shift);
        else SelectWordAt(line, col, shift);
        return;
    }
    SetCapture();
    tracking_ = true;
    lastLine_ = line;
    lastCol_ = col;
    lastX_ = x;
    lastY_ = y;
    int l1, c1, l2, c2;
    bool hasSel = this->GetSelection(l1, c1, l2, c2);
    int cc = 0;
    int cl = this->GetCaretPosition(cc);
    if (trackLineMode_) {
        if (shift && hasSel) {
            // The end of the selection farther from the pointer stays.
            if (std::abs(line - l1) > std::abs(line - l2)) {
                anchorLine_ = l1;
                anchorCol_ = c1;
            } else {
                anchorLine_ = l2;
                anchorCol_ = c2;
            }
        } else {
            anchorLine_ = line;
            anchorCol_ = 1;
        }
        TrackTo(x, y);
        return;
    }
    if (shift) {
        if (hasSel) {
            bool caretAtStart = cl == l1 && cc == c1;
            anchorLine_ = caretAtStart ? l2 : l1;
            anchorCol_ = caretAtStart ? c2 : c1;
        } else {
            anchorLine_ = cl;
            anchorCol_ = cc;
        }
        this->SetSelection(anchorLine_, anchorCol_, line, col, true);
    } else {
        anchorLine_ = line;
        anchorCol_ = col;
        this->SetCaretPosition(line, col);
    }
    extendOnMove_ = true;
    if (SyncView()) Update();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::TrackTo(int x, int y) {
    int line, col;
    PointToLineCol(x, y, line, col);
    if (trackLineMode_) {
        const int last = this->LineCount();
        auto endOf = [&](int l, int& el, int& ec) {
            if (l < last) {
                el = l + 1;
                ec = 1;
            } else {
                el = last;
                ec = int(this->ParaList().LineText(last).size()) + 1;
            }
        };
        bool offPage = line < this->TopLine() || line >= this->TopLine() + this->VisibleLines();
        if (offPage) SetRedraw(false);
        int el, ec;
        if (line >= anchorLine_) {
            endOf(line, el, ec);
            this->SetSelection(anchorLine_, anchorCol_ == 1 ? 1 : anchorCol_, el, ec, true);
        } else {
            int al = anchorLine_, ac = anchorCol_;
            if (ac == 1) endOf(anchorLine_, al, ac);
            this->SetSelection(al, ac, line, 1, true);
        }
        if (offPage) {
            SetRedraw(true);
            InvalidateAll();
        }
    } else if (line != lastLine_ || col != lastCol_) {
        this->SetSelection(anchorLine_, anchorCol_, line, col, true);
    }
    lastLine_ = line;
    lastCol_ = col;
    if (SyncView()) Update();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::MouseMove(Msg& m) {
    int x = LoSigned(uintptr_t(m.lParam)), y = HiSigned(uintptr_t(m.lParam));
    bool margin = x <= leftMargin_;
    if (margin != lineMode_ || Cursor() == crDefault) {
        lineMode_ = margin;
        SetCursor(margin ? crUiLineCursor : crIBeam);
    }
    if (!tracking_) return;
    lastX_ = x;
    lastY_ = y;
    TrackTo(x, y);
    // Outside the text area the view keeps scrolling while the button is held.
    bool outside = y < 0 || y >= this->VisibleLines() * lineHeight_ || x < 0 || x > TextRight();
    if (outside) SetTimer(kTrackTimer, 50);
    else KillTimer(kTrackTimer);
}

template <typename Model>
void TUiEditorView<Model>::MouseUp(Msg&) {
    if (!tracking_) return;
    tracking_ = false;
    KillTimer(kTrackTimer);
    ReleaseCapture();
}

template <typename Model>
void TUiEditorView<Model>::SelectWordAt(int line, int col, bool shift) {
    int p, offset;
    this->ParaList().LineToPara(line, p, offset);
    std::string_view t = this->ParaList().ParaText(p);
    const int n = int(t.size());
    int pos = std::clamp(offset + col, 1, n + 1);  // 1-based position in the paragraph
    auto delim = [&](int i) { return this->IsWordDelimiter(t[size_t(i - 1)]); };
    int a = std::min(pos, n);
    while (a > 1 && a <= n && delim(a)) --a;
    while (a > 1 && !delim(a - 1)) --a;
    int b = a;
    while (b <= n && !delim(b)) ++b;
    while (b <= n && t[size_t(b - 1)] == ' ') ++b;
    int l1, c1, l2, c2;
    this->ParaList().ParaToLine(p, a, l1, c1);
    this->ParaList().ParaToLine(p, b, l2, c2);
    int sl1, sc1, sl2, sc2;
    if (shift && this->GetSelection(sl1, sc1, sl2, sc2)) {
        if (l1 < sl1 || (l1 == sl1 && c1 < sc1))
            this->SetSelection(sl2, sc2, l1, c1, true);
        else
            this->SetSelection(sl1, sc1, l2, c2, true);
    } else {
        this->SetSelection(l1, c1, l2, c2, true);
    }
    if (SyncView()) Update();
    PlaceCaret();
}

template <typename Model>
void TUiEditorView<Model>::SelectParaAt(int line, bool shift) {
    int p, offset;
    this->ParaList().LineToPara(line, p, offset);
    int n = this->ParaList().ParaLength(p);
    int l1, c1, l2, c2;
    this->ParaList().ParaToLine(p, 1, l1, c1);
    this->ParaList().ParaToLine(p, n + 1, l2, c2);
    int sl1, sc1, sl2, sc2;
    if (shift && this->GetSelection(sl1, sc1, sl2, sc2) && (sl2 < l1 || sl1 > l2)) {
        if (sl1 < l1)
            this->SetSelection(sl1, sc1, l2, c2, true);
        else
            this->SetSelection(sl2, sc2, l1, c1, false);
    } else {
        this->SetSelection(l1, c1, l2, c2, true);
    }
    if (SyncView()) Update();
    PlaceCaret();
}

// ---- the window procedure --------------------------------------------------------------------

template <typename Model>
void TUiEditorView<Model>::CreateWnd() {
    TUiEditBase::CreateWnd();
    RecalcGeometry();
}

template <typename Model>
void TUiEditorView<Model>::WndProc(Msg& m) {
    switch (m.id) {
    case WM_ERASEBKGND: m.result = 1; return;  // painting covers everything
    case WM_PAINT: Paint(); return;
    case WM_SIZE:
        TUiEditBase::WndProc(m);
        RecalcGeometry();
        InvalidateAll();
        return;
    case WM_GETDLGCODE:
        m.result = DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS | (this->WantTab() ? DLGC_WANTTAB : 0);
        return;
    case WM_KEYDOWN: KeyDown(m, false); return;
    case WM_SYSKEYDOWN: KeyDown(m, true); return;
    case WM_CHAR: Char(m); return;
    case WM_LBUTTONDOWN: MouseDown(m, false); return;
    case WM_LBUTTONDBLCLK: MouseDown(m, true); return;
    case WM_MOUSEMOVE: MouseMove(m); return;
    case WM_LBUTTONUP: MouseUp(m); return;
    case WM_CANCELMODE:
        if (tracking_) {
            tracking_ = false;
            KillTimer(kTrackTimer);
            ReleaseCapture();
        }
        return;
    case WM_CAPTURECHANGED:
        tracking_ = false;
        KillTimer(kTrackTimer);
        return;
    case WM_TIMER:
        if (m.wParam == kTrackTimer && tracking_) TrackTo(lastX_, lastY_);
        return;
    case WM_MOUSEACTIVATE:
        if (TUiController* c = Controller(); c && c->ErrorPending()) {
            m.result = MA_NOACTIVATEANDEAT;
            return;
        }
        TUiEditBase::WndProc(m);
        return;
    case WM_VSCROLL: HandleVScroll(LoWord(m.wParam), HiWord(m.wParam)); return;
    case WM_HSCROLL: HandleHScroll(LoWord(m.wParam), HiWord(m.wParam)); return;
    case WM_SETFOCUS:
        TUiEditBase::WndProc(m);
        if (TUiController* c = Controller()) this->SetInsertMode(c->InsertMode());
        carets_->SetInsertMode(this->InsertMode());
        carets_->SetLinked(true);
        if (hideSelection_) InvalidateAll();
        PlaceCaret();
        return;
    case WM_KILLFOCUS:
        TUiEditBase::WndProc(m);
        carets_->SetVisible(false);
        carets_->SetLinked(false);
        if (hideSelection_) InvalidateAll();
        if (TUiController* c = Controller()) c->SetInsertMode(this->InsertMode());
        return;
    case UIM_SHOWSTATUS: {
        statusPosted_ = false;
        int col = 0;
        int line = this->GetCaretPosition(col);
        deliveringStatus_ = true;
        try {
            this->DoOnShowStatus(line, DisplayColumnOf(line, col));
        } catch (...) {
            deliveringStatus_ = false;
            throw;
        }
        deliveringStatus_ = false;
        return;
    }
    default: TUiEditBase::WndProc(m);
    }
}

template class TUiEditorView<TUiCustomEditor>;
template class TUiEditorView<TUiTextFileEditor>;

}  // namespace nv
