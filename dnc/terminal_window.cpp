#include "dnc/terminal_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/base/clipboard.h"
#include "platform/base/input_state.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/application.h"
#include "platform/gui/caret.h"

namespace nv {

using namespace platform;

namespace {

constexpr uintptr_t kSelectionTimer = 1, kBlinkTimer = 2;

}  // namespace

TTerminalWindow::TTerminalWindow(TComponent* owner) : TWinControl(owner, WS_TABSTOP), buffer_(80, 200) {
    SetColor(clBlack);
    font_.SetName("DejaVu Sans Mono");
    font_.SetSize(9);
    font_.SetPitch(TFontPitch::fpFixed);
    font_.SetColor(RGB(192, 192, 192));
    SetTerminalFont(font_);
    buffer_.OnCursorPosReport = [this](int col, int row) {
        PostMessage(Handle(), kMsgTerminalPosReport, static_cast<uintptr_t>(col), row);
    };
    buffer_.OnTerminalError = [this](int code, bool notCapture) {
        PostMessage(Handle(), kMsgTerminalError, static_cast<uintptr_t>(code), notCapture ? 1 : 0);
    };
    buffer_.OnReply = [this](const char* data, int count) {
        if (dispatcher_) dispatcher_->PutBlock(data, count);
    };
    SetTimer(kBlinkTimer, blinkTime_);
    SetBounds(0, 0, 80 * charWidth_, 25 * charHeight_);
}

TTerminalWindow::~TTerminalWindow() {
    buffer_.Capture(false, false, "");
    Detach();
    KillTimer(kBlinkTimer);
    KillTimer(kSelectionTimer);
}

// ------------------------------------------------------------------ port

void TTerminalWindow::Attach(TSioBaseDispatcher* dispatcher) {
    if (dispatcher == dispatcher_) return;
    Detach();
    dispatcher_ = dispatcher;
}

void TTerminalWindow::Start() {
    if (!dispatcher_ || registered_) return;
    dispatcher_->RegisterWndTriggerHandler(this);
    dispatcher_->SetLengthTrigger(1);
    registered_ = true;
    // Bytes that came before the window was there are taken now: with a
    // full input buffer no new byte would arrive to announce them.
    if (dispatcher_->CharReady()) ReceiveData(kInputRingSize);
}

void TTerminalWindow::Stop() {
    if (dispatcher_ && registered_) {
        dispatcher_->DeregisterWndTriggerHandler(this);
        // A delivery to this window may already wait on the user-interface
        // thread: it runs now, while the window still exists (the
        // dispatcher gives up on a window after 3000 ms at most).
        // Not from inside a delivery to this window, which is waited for.
        auto& ui = CurrentUiDispatcher();
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowSendTimeoutMs + 500);
        while (triggerDepth_ == 0 && ui.IsUiThread() && dispatcher_->Delivering() &&
               std::chrono::steady_clock::now() < end) {
            ui.ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    registered_ = false;
}

void TTerminalWindow::Detach() {
    Stop();
    dispatcher_ = nullptr;
}

void TTerminalWindow::TriggerMessage(uint32_t msg, uint32_t wParam, int32_t) {
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(triggerDepth_);
    switch (msg) {
    case kMsgTriggerAvail: ReceiveData(static_cast<int>(wParam)); break;
    case kMsgPortOpen: PortOpened(); break;
    case kMsgPortClosing: PortClosing(); break;
    default: break;
    }
}

void TTerminalWindow::ReceiveData(int count) {
    if (!dispatcher_) return;
    if (frozen_) {
        inputWhileFrozen_ = true;
        return;
    }
    for (int i = 0; i < count && dispatcher_->CharReady(); ++i) {
        int c = dispatcher_->GetChar();
        if (c < 0) break;
        buffer_.ProcessChar(static_cast<char>(c));
    }
    UpdateDisplay();
}

void TTerminalWindow::SendBytes(const std::string& bytes) {
    if (!dispatcher_ || bytes.empty()) return;
    if (!halfDuplex_) {
        dispatcher_->PutBlock(bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    for (char c : bytes) {
        dispatcher_->PutChar(c);
        buffer_.ProcessChar(c);
    }
    UpdateDisplay();
}

// ------------------------------------------------------------------ buffer

void TTerminalWindow::SetEmulator(std::function<void(char, TEmuCommand&)> emulate) {
    buffer_.OnEmulate = std::move(emulate);
}

int TTerminalWindow::Reallocate(int pageRows, int rows, int columns) {
    int rc = buffer_.Allocate(rows, columns, pageRows);
    if (rc == 0) {
        frozenTop_ = viewLeft_ = pageOffset_ = 0;
        UpdateScrollBars();
        Invalidate();
    }
    return rc;
}

void TTerminalWindow::NewPage() {
    buffer_.NewPage();
    UpdateDisplay();
}

void TTerminalWindow::ClearAll() {
    buffer_.ClearAll();
    viewLeft_ = pageOffset_ = 0;
    UpdateDisplay();
}

void TTerminalWindow::SetColors(uint8_t fg, uint8_t bg) {
    buffer_.SetColors(fg, bg);
    Invalidate();
}

void TTerminalWindow::SetMarkColors(uint8_t fg, uint8_t bg) {
    buffer_.SetMarkColors(fg, bg);
    Invalidate();
}

void TTerminalWindow::WriteText(const std::string& text) {
    buffer_.ProcessString(text);
    UpdateDisplay();
}

int TTerminalWindow::Capture(bool on, bool append, const std::string& fileName) {
    return buffer_.Capture(on, append, fileName);
}

TColor TTerminalWindow::PaletteColor(int i) const {
    TTerminalRgb c = buffer_.Palette(i);
    return RGB(c.R, c.G, c.B);
}

// ------------------------------------------------------------------ display

int TTerminalWindow::VisibleRows() const {
    return std::max(1, std::min(ClientHeight() / std::max(1, charHeight_), buffer_.PageRows()));
}

int TTerminalWindow::VisibleCols() const {
    return std::max(1, std::min(ClientWidth() / std::max(1, charWidth_), buffer_.Columns()));
}

void TTerminalWindow::InvalidateCells(const TCellRect& r) {
    if (r.Empty()) return;
    int top = DisplayTop();
    TRect px{(r.Left - viewLeft_) * charWidth_, (r.Top - top) * charHeight_, (r.Right - viewLeft_) * charWidth_,
             (r.Bottom - top) * charHeight_};
    if (px.Bottom <= 0 || px.Top >= ClientHeight() || px.Right <= 0 || px.Left >= ClientWidth()) return;
    Invalidate(&px);
}

void TTerminalWindow::FollowCursor() {
    if (frozen_) return;
    int visible = VisibleRows(), sr = buffer_.ScreenRow(), old = pageOffset_;
    pageOffset_ = std::clamp(pageOffset_, 0, std::max(0, buffer_.PageRows() - visible));
    if (sr < pageOffset_) pageOffset_ = sr;
    else if (sr >= pageOffset_ + visible) pageOffset_ = sr - visible + 1;
    if (pageOffset_ != old) Invalidate();
}

void TTerminalWindow::UpdateDisplay() {
    FollowCursor();
    TCellRect invalid = buffer_.TakeInvalid();
    if (buffer_.TakeScroll() != 0) Invalidate();
    else InvalidateCells(invalid);
    // The view follows the cursor across the columns.
    int cols = VisibleCols();
    if (buffer_.CursorCol() < viewLeft_) viewLeft_ = buffer_.CursorCol(), Invalidate();
    else if (buffer_.CursorCol() >= viewLeft_ + cols) viewLeft_ = buffer_.CursorCol() - cols + 1, Invalidate();
    UpdateScrollBars();
    Update();
    PlaceCaret();
    int row = frozen_ ? 0 : buffer_.ScreenRow() + 1, col = frozen_ ? 0 : buffer_.CursorCol() + 1;
    PostMessage(Handle(), kMsgTerminalStatus, static_cast<uintptr_t>(row + col * 256),
                static_cast<intptr_t>((DisplayTop() + 1) + (viewLeft_ + 1) * 65536));
}

void TTerminalWindow::PlaceCaret() {
    if (!focused_) return;
    SetCaretPos((buffer_.CursorCol() - viewLeft_) * charWidth_, (buffer_.CursorRow() - DisplayTop()) * charHeight_);
}

void TTerminalWindow::UpdateScrollBars() {
    int vmax = frozen_ ? std::max(0, buffer_.HighestRow() - VisibleRows() + 1)
                       : std::max(0, buffer_.PageRows() - VisibleRows());
    if (autoBarV_) ShowScrollBar(SB_VERT, vmax > 0);
    if (Style() & WS_VSCROLL) {
        SetScrollRange(SB_VERT, 0, vmax);
        SetScrollPos(SB_VERT, frozen_ ? frozenTop_ : pageOffset_);
    }
    int hmax = std::max(0, buffer_.Columns() - VisibleCols());
    if (autoBarH_) ShowScrollBar(SB_HORZ, hmax > 0);
    if (Style() & WS_HSCROLL) {
        SetScrollRange(SB_HORZ, 0, hmax);
        SetScrollPos(SB_HORZ, viewLeft_);
    }
}

void TTerminalWindow::SetAutoScrollBars(bool horizontal, bool vertical) {
    if (autoBarH_ && !horizontal) ShowScrollBar(SB_HORZ, false);
    if (autoBarV_ && !vertical) ShowScrollBar(SB_VERT, false);
    autoBarH_ = horizontal;
    autoBarV_ = vertical;
    UpdateScrollBars();
    Invalidate();
}

void TTerminalWindow::SetIntegralSize(bool width, bool height) {
    integralW_ = width;
    integralH_ = height;
    FitSize();
}

void TTerminalWindow::FitSize() {
    if (fitting_ || Align() != TAlign::alNone) return;
    int cw = ClientWidth(), ch = ClientHeight();
    int w = std::min(cw, buffer_.Columns() * charWidth_), h = std::min(ch, buffer_.PageRows() * charHeight_);
    if (integralW_) w = std::max(charWidth_, w - w % charWidth_);
    if (integralH_) h = std::max(charHeight_, h - h % charHeight_);
    if (w == cw && h == ch) return;
    fitting_ = true;
    SetClientSize(w, h);
    fitting_ = false;
}

void TTerminalWindow::RestoreSnapshot(const TBuffer::TSnapshot& s) {
    bool capturing = buffer_.Capturing();
    std::string capture = buffer_.CaptureFileName();
    buffer_.Capture(false, false, "");
    buffer_.Restore(s);
    if (capturing) buffer_.Capture(true, true, capture);
    frozenTop_ = viewLeft_ = pageOffset_ = 0;
    Invalidate();
    UpdateDisplay();
}

std::array<TTerminalRgb, 16> TTerminalWindow::PaletteColors() const {
    std::array<TTerminalRgb, 16> p;
    for (int i = 0; i < 16; ++i) p[i] = buffer_.Palette(i);
    return p;
}

void TTerminalWindow::SetPaletteColors(const std::array<TTerminalRgb, 16>& colors) {
    for (int i = 0; i < 16; ++i) buffer_.SetPalette(i, colors[i]);
    Invalidate();
}


void TTerminalWindow::Paint() {
    TCanvas& canvas = PaintCanvas();
    canvas.SetFont(font_);
    TRect r = PaintRect();
    int top = DisplayTop();
    int firstRow = std::max(0, r.Top / charHeight_), lastRow = (r.Bottom - 1) / charHeight_;
    int firstCol = std::max(0, r.Left / charWidth_), lastCol = (r.Right - 1) / charWidth_;
    lastCol = std::min(lastCol, buffer_.Columns() - 1 - viewLeft_);
    canvas.FillRect(r, PaletteColor(buffer_.CurBg()));
    for (int y = firstRow; y <= lastRow; ++y) {
        int row = top + y;
        if (row < 0 || row >= buffer_.Rows()) continue;
        int x = firstCol;
        while (x <= lastCol) {
            // A run of cells with the same colours.
            int col = viewLeft_ + x;
            bool marked = buffer_.Selected(row, col);
            uint8_t color = marked ? static_cast<uint8_t>(buffer_.MarkBg() * 16 + buffer_.MarkFg()) : buffer_.ColorAt(row, col);
            int end = x + 1;
            while (end <= lastCol) {
                int c2 = viewLeft_ + end;
                bool m2 = buffer_.Selected(row, c2);
                uint8_t k2 = m2 ? static_cast<uint8_t>(buffer_.MarkBg() * 16 + buffer_.MarkFg()) : buffer_.ColorAt(row, c2);
                if (k2 != color) break;
                ++end;
            }
            std::string text;
            for (int i = x; i < end; ++i) {
                char ch = buffer_.CharAt(row, viewLeft_ + i);
                text += static_cast<unsigned char>(ch) < 32 ? ' ' : ch;
            }
            TRect cell{x * charWidth_, y * charHeight_, end * charWidth_, (y + 1) * charHeight_};
            canvas.Brush().Color = PaletteColor(color >> 4);
            canvas.Brush().Style = TBrushStyle::bsSolid;
            canvas.Font().SetColor(PaletteColor(color & 15));
            canvas.ExtTextOut(cell.Left, cell.Top, ETO_OPAQUE | ETO_CLIPPED, &cell, text);
            x = end;
        }
    }
}

bool TTerminalWindow::SetTerminalFont(const TFont& font) {
    TTextMetric m = font.Metrics();
    if (m.tmAveCharWidth <= 0 || m.tmHeight <= 0) return false;
    if (font.TextWidth("W") != font.TextWidth("i")) return false;  // proportional
    font_ = font;
    charWidth_ = font.TextWidth("W");
    charHeight_ = m.tmHeight;
    if (focused_) {
        DestroyCaret();
        CreateCaret(this, nullptr, charWidth_, charHeight_);
        ShowCaret(this);
        PlaceCaret();
    }
    UpdateScrollBars();
    Invalidate();
    return true;
}

void TTerminalWindow::ResizeToCells(int columns, int rows) {
    columns = std::clamp(columns, 1, buffer_.Columns());
    rows = std::clamp(rows, 1, buffer_.PageRows());
    SetClientSize(columns * charWidth_, rows * charHeight_);
    buffer_.ResetRegion();
    UpdateScrollBars();
}

void TTerminalWindow::SetBlinkTime(int ms) {
    blinkTime_ = std::max(50, ms);
    KillTimer(kBlinkTimer);
    SetTimer(kBlinkTimer, blinkTime_);
}

void TTerminalWindow::Blink() {
    blinkHidden_ = !blinkHidden_;
    int top = DisplayTop();
    InvalidateCells(buffer_.SetBlinkPhase(blinkHidden_, top, top + VisibleRows()));
}

// ------------------------------------------------------------------ frozen

void TTerminalWindow::ToggleFrozen() {
    frozen_ = !frozen_;
    if (frozen_) {
        frozenTop_ = buffer_.ViewTop();
    } else {
        frozenTop_ = 0;
        if (inputWhileFrozen_) {
            inputWhileFrozen_ = false;
            // What arrived meanwhile waits in the dispatcher: take it now.
            if (dispatcher_) ReceiveData(kInputRingSize);
        }
    }
    UpdateScrollBars();
    Invalidate();
    UpdateDisplay();
}

void TTerminalWindow::ScrollView(int dx, int dy) {
    if (dy != 0 && frozen_) {
        int maxTop = std::max(0, buffer_.HighestRow() - VisibleRows() + 1);
        frozenTop_ = std::clamp(frozenTop_ + dy, 0, maxTop);
    } else if (dy != 0) {
        // Within the page, when the window shows fewer rows than a page.
        pageOffset_ = std::clamp(pageOffset_ + dy, 0, std::max(0, buffer_.PageRows() - VisibleRows()));
    }
    if (dx != 0) viewLeft_ = std::clamp(viewLeft_ + dx, 0, std::max(0, buffer_.Columns() - VisibleCols()));
    UpdateScrollBars();
    Invalidate();
    PlaceCaret();
}

// ------------------------------------------------------------------ selection

TPoint TTerminalWindow::CellAt(int x, int y) const {
    x = std::clamp(x, 0, std::max(0, ClientWidth()));
    y = std::clamp(y, 0, std::max(0, ClientHeight() - 1));
    int col = x / charWidth_ + viewLeft_;
    if (x > 0 && x % charWidth_ == 0) col = std::max(col, 0);
    return {std::min(col, buffer_.Columns()), y / charHeight_ + DisplayTop()};
}

bool TTerminalWindow::CopySelection() {
    if (!buffer_.Selection().Done) return false;
    SetClipboardText(buffer_.SelectedText());
    return true;
}

// ------------------------------------------------------------------ keys

void TTerminalWindow::KeyDown(int vk, Msg& msg) {
    if (frozen_) {
        switch (vk) {
        case VK_PRIOR: ScrollView(0, -VisibleRows()); return;
        case VK_NEXT: ScrollView(0, VisibleRows()); return;
        case VK_HOME: ScrollView(-viewLeft_, 0); return;
        case VK_END: ScrollView(buffer_.Columns(), 0); return;
        case VK_UP: ScrollView(0, -1); return;
        case VK_DOWN: ScrollView(0, 1); return;
        case VK_LEFT: ScrollView(-1, 0); return;
        case VK_RIGHT: ScrollView(1, 0); return;
        default: break;
        }
        TWinControl::WndProc(msg);
        return;
    }
    key_ = {};
    if (PKeyboardEmulatorData keyboard = KeyboardData()) {
        key_.KeyboardState[VK_SHIFT] = IsKeyDown(VK_SHIFT) ? 0x80 : 0;
        key_.KeyboardState[VK_CONTROL] = IsKeyDown(VK_CONTROL) ? 0x80 : 0;
        key_.KeyboardState[VK_MENU] = IsKeyDown(VK_MENU) ? 0x80 : 0;
        MapKey(keyboard, vk, key_);
        if (key_.Extended && key_.Found) {
            SendBytes(key_.Sequence);
            msg.result = kKeyConsumed;
            return;
        }
    } else {
        key_.VirtualKey = static_cast<uint16_t>(vk);
    }
    TWinControl::WndProc(msg);
}

// ------------------------------------------------------------------ messages

void TTerminalWindow::WndProc(Msg& msg) {
    switch (msg.id) {
    case WM_PAINT: Paint(); return;
    case WM_ERASEBKGND: msg.result = 1; return;
    case WM_GETDLGCODE:
        msg.result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS | (wantTabs_ ? DLGC_WANTTAB : 0);
        return;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(this, nullptr, charWidth_, charHeight_);
        ShowCaret(this);
        PlaceCaret();
        break;
    case WM_KILLFOCUS:
        focused_ = false;
        HideCaret(this);
        DestroyCaret();
        break;
    case WM_SIZE:
        FitSize();
        UpdateScrollBars();
        Invalidate();
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: KeyDown(static_cast<int>(msg.wParam), msg); return;
    case WM_CHAR: {
        char c = static_cast<char>(msg.wParam);
        if (OnKeyPress) OnKeyPress(c);
        if (!dispatcher_ || c == 0) return;
        SendBytes(KeyboardData() && key_.Found ? key_.Sequence : std::string(1, c));
        return;
    }
    case WM_TIMER:
        if (msg.wParam == kBlinkTimer) {
            Blink();
        } else if (msg.wParam == kSelectionTimer && autoScroll_ != 0) {
            // Dragging a selection past the window's edge scrolls, and the
            // selection follows the pointer.
            ScrollView(0, autoScroll_);
            TPoint cell = CellAt(lastMouse_.x, lastMouse_.y);
            buffer_.SelectTo(cell.y, cell.x);
            Invalidate();
        }
        return;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        bool vert = msg.id == WM_VSCROLL;
        int page = vert ? VisibleRows() : VisibleCols();
        int d = 0;
        switch (LoWord(msg.wParam)) {
        case SB_LINEUP: d = -1; break;
        case SB_LINEDOWN: d = 1; break;
        case SB_PAGEUP: d = -page; break;
        case SB_PAGEDOWN: d = page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: d = HiWord(msg.wParam) - (!vert ? viewLeft_ : frozen_ ? frozenTop_ : pageOffset_); break;
        case SB_TOP: d = -buffer_.Rows(); break;
        case SB_BOTTOM: d = buffer_.Rows(); break;
        default: break;
        }
        if (vert) ScrollView(0, d);
        else ScrollView(d, 0);
        return;
    }
    case WM_LBUTTONDOWN: {
        SetFocus();
        TPoint cell = CellAt(LoSigned(msg.lParam), HiSigned(msg.lParam));
        if ((msg.wParam & MK_SHIFT) && buffer_.Selection().Active) {
            buffer_.SelectTo(cell.y, cell.x);
        } else {
            buffer_.SelectFrom(cell.y, cell.x);
        }
        buffer_.Selection().Done = false;
        selecting_ = true;
        if (!persistentMark_ || (msg.wParam & MK_SHIFT)) Invalidate();
        SetTimer(kSelectionTimer, 50);
        return;
    }
    case WM_MOUSEMOVE:
        if (selecting_) {
            int y = HiSigned(msg.lParam);
            lastMouse_ = {LoSigned(msg.lParam), y};
            autoScroll_ = y < 0 ? (y < -20 ? -3 : -1) : y >= ClientHeight() ? (y - ClientHeight() > 20 ? 3 : 1) : 0;
            TPoint cell = CellAt(LoSigned(msg.lParam), y);
            buffer_.SelectTo(cell.y, cell.x);
            Invalidate();
        }
        return;
    case WM_LBUTTONUP:
        if (selecting_) {
            selecting_ = false;
            autoScroll_ = 0;
            KillTimer(kSelectionTimer);
            buffer_.Selection().Done = true;
        }
        return;
    case WM_COPY: CopySelection(); return;
    case kMsgTerminalStatus:
        if (OnTerminalStatus)
            OnTerminalStatus(LoWord(msg.wParam) & 0xFF, (LoWord(msg.wParam) >> 8) & 0xFF, LoWord(msg.lParam),
                             HiWord(msg.lParam));
        return;
    case kMsgTerminalError:
        ErrorReceived(static_cast<int>(msg.wParam), msg.lParam != 0);
        return;
    case kMsgTerminalPosReport:
        if (OnCursorPosReport) OnCursorPosReport(static_cast<int>(msg.wParam), static_cast<int>(msg.lParam));
        return;
    default: break;
    }
    TWinControl::WndProc(msg);
}

}  // namespace nv
