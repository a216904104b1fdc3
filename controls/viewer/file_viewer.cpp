#include "controls/viewer/file_viewer.h"

#include <algorithm>

#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_string_resource.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

namespace {
constexpr uintptr_t kDragTimer = 1;
constexpr int kDragInterval = 50;  // ms between steps while a held mouse is outside the text
}  // namespace

TUiFileViewer::TUiFileViewer(TComponent* owner)
    : TUiCustomControlEx(owner, WS_BORDER | WS_HSCROLL | WS_VSCROLL),
      highlight_(clHighlightText, clHighlight),
      marginColor_(clWindow) {
    SetColor(clWindow);
    SetWantsDoubleClicks(true);
    caretShape_ = new TUiCaret();
    caret_ = std::make_unique<TUiSingleCaret>(this);
    caret_->SetCaretType(caretShape_);
    font_.OnChange = [this] { RecalcMetrics(); };
    highlight_.OnChange = [this] {
        if (model_.HasSelection()) Invalidate();
    };
    model_.OnInvalidate = [this] { Invalidate(); };
    model_.OnInvalidateRow = [this](int row) {
        const TRect r{0, row * model_.LineHeight(), ClientWidth(), (row + 1) * model_.LineHeight()};
        Invalidate(&r);
    };
    model_.OnScrollPixels = [this](int dx, int dy) {
        const int lh = model_.LineHeight();
        const TRect text{kViewerMargin, 0, model_.VisibleCols() * model_.CharWidth() + kViewerMargin,
                         model_.VisibleRows() * lh};
        ScrollWindow(dx, dy, &text);
        if (dy != 0) {
            const TRect margin{0, 0, kViewerMargin, model_.VisibleRows() * lh};
            ScrollWindow(0, dy, &margin);
        }
        Update();
    };
    model_.OnScrollBarsChanged = [this] { UpdateScrollBars(); };
    model_.OnCaretMoved = [this](int x, int y) { caret_->SetPosition(x, y); };
    model_.OnBusy = [this](bool on) {
        if (on == busy_) return;
        busy_ = on;
        if (on) {
            savedCursor_ = Cursor();
            SetCursor(crHourGlass);
        } else {
            SetCursor(savedCursor_);
        }
    };
    SetBounds(Left(), Top(), 200, 150);
}

TUiFileViewer::~TUiFileViewer() {
    caret_->SetLinked(false);
    caret_.reset();
}

void TUiFileViewer::SetMarginColor(TColor c) {
    if (c == marginColor_) return;
    marginColor_ = c;
    Invalidate();
}

void TUiFileViewer::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    RecalcMetrics();
}

void TUiFileViewer::BoundsChanged() {
    TUiCustomControlEx::BoundsChanged();
    const int64_t oldRows = model_.VisibleRows();
    RecalcMetrics();
    if (model_.LineCount() > oldRows && model_.LineCount() <= model_.VisibleRows()) model_.SetTopLine(0);
}

void TUiFileViewer::RecalcMetrics() {
    const TFont& f = font_.Font();
    const std::string letters = GetUiString(30281);
    TBitmap probe(1, 1);
    TCanvas& c = probe.Canvas();
    c.SetFont(f);
    const int lineHeight = std::max(c.TextHeight(GetUiString(30282)) + 2, 12);
    const int charWidth = letters.empty() ? 8 : std::max(c.TextWidth(letters) / static_cast<int>(letters.size()), 1);
    const TTextMetric tm = f.Metrics();
    model_.SetFontRange(tm.tmFirstChar, tm.tmLastChar, static_cast<char>(tm.tmDefaultChar));
    model_.SetMetrics(lineHeight, charWidth, ClientWidth(), ClientHeight());
    caret_->SetCellHeight(lineHeight);
    caret_->SetCellWidth(charWidth);
    Invalidate();
}

void TUiFileViewer::UpdateScrollBars() {
    TScrollInfo v;
    v.nMin = 0;
    v.nMax = model_.ScrollRangeMax();
    v.nPage = model_.VisibleRows();
    v.nPos = model_.ScrollPos();
    SetScrollInfo(SB_VERT, v);
    TScrollInfo h;
    h.nMin = 0;
    h.nMax = model_.LineCount() > 0 ? model_.MaxLeftCol() + model_.VisibleCols() - 1 : 0;
    h.nPage = model_.VisibleCols();
    h.nPos = model_.LeftCol();
    SetScrollInfo(SB_HORZ, h);
}

void TUiFileViewer::DoOnMouseWheel(TShiftState shift, int16_t delta, int16_t x, int16_t y) {
    TUiCustomControlEx::DoOnMouseWheel(shift, delta, x, y);
    model_.MouseWheel(delta);
}

void TUiFileViewer::PaintGlyph(TCanvas& canvas, int n, int x, int y) {
    // A raised 12-by-12 square with the marker's digit.
    TRect r{x, y, x + 12, y + 12};
    canvas.FillRect(r, clBtnFace);
    canvas.Frame3D(r, clBtnHighlight, clBtnShadow, 1);
    TFont small;
    small.SetName("DejaVu Sans Mono");
    small.SetHeight(-9);
    small.SetColor(clBtnText);
    canvas.SetFont(small);
    canvas.Brush().Style = TBrushStyle::bsClear;
    const std::string digit(1, static_cast<char>('0' + n));
    canvas.TextOut(x + (12 - canvas.TextWidth(digit)) / 2, y + (12 - canvas.TextHeight(digit)) / 2, digit);
    canvas.Brush().Style = TBrushStyle::bsSolid;
}

void TUiFileViewer::Paint(TCanvas& canvas) {
    const TRect clip = PaintRect();
    const int lh = model_.LineHeight();
    const int cw = model_.CharWidth();
    const int rows = model_.VisibleRows();
    const int textRight = model_.VisibleCols() * cw + kViewerMargin;
    int first = clip.Top / lh;
    int last = (clip.Bottom + lh - 1) / lh;
    bool partial = false;
    if (last > rows - 1) {
        last = rows - 1;
        partial = true;
    }
    if (clip.Left < kViewerMargin) {
        for (int row = first; row <= last + (partial ? 1 : 0); ++row) {
            const int y = row * lh;
            canvas.FillRect(TRect{0, y, kViewerMargin, y + lh}, marginColor_);
            if (row > last || !model_.ShowBookmarks()) continue;
            const int n = model_.MarkerOnLine(model_.TopLine() + row);
            if (n >= 0) PaintGlyph(canvas, n, 2, y + (lh > 13 ? (lh - 12) / 2 : 0));
        }
    }
    canvas.SetFont(font_.Font());
    for (int row = first; row <= last; ++row) {
        const int y = row * lh;
        if (textRight < clip.Right) canvas.FillRect(TRect{textRight, y, ClientWidth(), y + lh}, Color());
        const int bottom = std::min(y + lh, clip.Bottom);
        for (const TViewerRun& run : model_.RowRuns(row)) {
            const int x0 = kViewerMargin + run.From * cw;
            const int x1 = run.To >= model_.VisibleCols() ? textRight : kViewerMargin + run.To * cw;
            const TRect r{x0, y, x1, bottom};
            canvas.Brush().Color = run.Highlighted ? highlight_.BackColor() : Color();
            canvas.Font().SetColor(run.Highlighted ? highlight_.TextColor() : font_.Color());
            canvas.ExtTextOut(x0, y + 1, ETO_OPAQUE | ETO_CLIPPED, &r, run.Text);
        }
    }
    canvas.Brush().Color = Color();
    canvas.Font().SetColor(font_.Color());
    if (partial) {
        const int y = rows * lh;
        canvas.FillRect(TRect{std::max(clip.Left, kViewerMargin), y, clip.Right, std::max(clip.Bottom, y)}, Color());
    }
}

void TUiFileViewer::KeyDown(Msg& msg) {
    TUiCommandProcessor* p = Controller() ? &Controller()->EntryCommands() : nullptr;
    const uint16_t command =
        p ? p->TranslateKeyMessage(TWMKey{static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam)}) : 0;
    // The plain word moves are not the viewer's.
    if (command != ccWordLeft && command != ccWordRight && command != 0 && command < ccNoCommand &&
        model_.ProcessCommand(command)) {
        msg.result = kKeyConsumed;
        return;
    }
    if (command >= 256 && model_.ProcessCommand(command)) {
        msg.result = kKeyConsumed;
        return;
    }
    TUiCustomControlEx::WndProc(msg);
}

void TUiFileViewer::WndProc(Msg& msg) {
    const int x = LoSigned(static_cast<uintptr_t>(msg.lParam));
    const int y = HiSigned(static_cast<uintptr_t>(msg.lParam));
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: Paint(PaintCanvas()); return;
        case WM_GETDLGCODE: msg.result = DLGC_WANTARROWS; return;
        case WM_KEYDOWN: KeyDown(msg); return;
        case WM_MOUSEACTIVATE:
            if (Focused()) break;
            // While an entry field of the form reports an error, a click
            // here neither takes the focus from it nor acts.
            msg.result = Controller() && Controller()->ErrorPending() ? MA_NOACTIVATEANDEAT : MA_ACTIVATE;
            return;
        case WM_SETFOCUS:
            caret_->SetLinked(true);
            caret_->SetVisible(model_.ShowCaret());
            model_.RefreshCaret();
            TUiCustomControlEx::WndProc(msg);
            return;
        case WM_KILLFOCUS:
            caret_->SetLinked(false);
            TUiCustomControlEx::WndProc(msg);
            return;
        case WM_LBUTTONDOWN:
            TUiCustomControlEx::WndProc(msg);
            if (!Focused() && CanFocus()) SetFocus();
            dragX_ = x;
            dragY_ = y;
            model_.MouseDown(x, y, (msg.wParam & MK_SHIFT) != 0);
            SetTimer(kDragTimer, kDragInterval);
            return;
        case WM_MOUSEMOVE:
            TUiCustomControlEx::WndProc(msg);
            if (model_.Dragging()) {
                dragX_ = x;
                dragY_ = y;
                model_.MouseMove(x, y);
            }
            return;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            TUiCustomControlEx::WndProc(msg);
            model_.MouseUp();
            KillTimer(kDragTimer);
            return;
        case WM_TIMER:
            if (msg.wParam != kDragTimer) break;
            // A mouse held outside the text keeps extending and scrolling.
            if (model_.Dragging() && (dragX_ < kViewerMargin || dragY_ < 0 || dragX_ >= ClientWidth() ||
                                      dragY_ >= model_.VisibleRows() * model_.LineHeight()))
                model_.MouseMove(dragX_, dragY_);
            if (!model_.Dragging()) KillTimer(kDragTimer);
            return;
        case WM_LBUTTONDBLCLK:
            TUiCustomControlEx::WndProc(msg);
            model_.DoubleClick(x, y);
            return;
        case WM_VSCROLL:
        case WM_HSCROLL: {
            const int code = LoWord(msg.wParam);
            if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK || code <= SB_PAGEDOWN) {
                const int pos = HiSigned(msg.wParam) & 0xFFFF;
                if (msg.id == WM_VSCROLL)
                    model_.VScroll(code, pos);
                else
                    model_.HScroll(code, pos);
            }
            msg.result = 0;
            return;
        }
        default: break;
    }
    TUiCustomControlEx::WndProc(msg);
}

}  // namespace nv
