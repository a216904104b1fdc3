#pragma once
// A window with a message procedure. The toolkit's events arrive as the
// messages the controls were written for: WM_PAINT with the exposed
// rectangle and a canvas, WM_KEYDOWN (WM_SYSKEYDOWN with Alt) followed by
// WM_CHAR for keys that produce a character, mouse messages with MK_* flags
// in client coordinates and an implicit capture while a button is down,
// WM_KILLFOCUS naming the window that gains the focus before WM_SETFOCUS
// naming the one that lost it, WM_MOUSEWHEEL (delta in the high word of
// wParam), WM_SIZE, WM_TIMER, and WM_HSCROLL/WM_VSCROLL from the window's
// scroll bars. Messages sent run at once; messages posted run after those
// posted before them. Every dispatch catches exceptions and hands them to
// the application object.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/canvas.h"
#include "platform/gui/gui_types.h"

namespace nv::platform {

// Window styles that change the layout of the client area.
enum : uint32_t {
    WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_TABSTOP = 0x00010000,
};
enum : uint32_t { WS_EX_CLIENTEDGE = 0x00000200 };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
constexpr int kScrollBarSize = 16;
// A window procedure that handled a key as a command sets this result on
// WM_KEYDOWN/WM_SYSKEYDOWN: the key then produces no WM_CHAR (the key was
// consumed before translation, as a control's key preview does).
constexpr intptr_t kKeyConsumed = 0x4B43;  // width of a vertical, height of a horizontal scroll bar

struct TScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// An XOR figure that the layer keeps on top of the window's own painting.
// Drawing the same figure again removes it, as drawing it twice in XOR
// would; the window repaints under it, so it never leaves trails.
struct XorFigure {
    enum Kind { Line, Frame, FocusRect, Invert } kind = Line;
    TRect rect;  // Line: from (Left,Top) to (Right,Bottom), end point excluded
    int width = 1;
    TPenStyle style = TPenStyle::psSolid;
    bool operator==(const XorFigure& o) const {
        return kind == o.kind && rect == o.rect && width == o.width && style == o.style;
    }
};

class TWindow {
public:
    explicit TWindow(TWindow* parent = nullptr, uint32_t style = 0, uint32_t exStyle = 0);
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    WindowHandle Handle() const { return handle_; }
    static TWindow* FromHandle(WindowHandle h);  // nullptr for a window that no longer exists

    // The message procedure; the default passes the message to DefWindowProc.
    virtual void WndProc(Msg& msg);
    // Default handling: the toolkit's own behaviour for the message that came from it.
    void DefWindowProc(Msg& msg);

    // Runs msg through WndProc at once, exceptions caught and shown.
    intptr_t Perform(uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0);
    bool Dispatch(Msg& msg);  // false when WndProc raised

    TWindow* Parent() const { return parent_; }
    void SetParent(TWindow* parent);

    uint32_t Style() const { return style_; }
    uint32_t ExStyle() const { return exStyle_; }
    void SetStyle(uint32_t style, uint32_t exStyle);
    // Double clicks arrive as WM_xBUTTONDBLCLK only when true; else as a second press.
    bool WantsDoubleClicks() const { return dblClicks_; }
    void SetWantsDoubleClicks(bool on) { dblClicks_ = on; }

    // Bounds in the parent's client coordinates.
    void SetBounds(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    TRect BoundsRect() const;
    TRect ClientRect() const;  // (0,0) .. client size, borders and scroll bars removed
    int ClientWidth() const { return ClientRect().Right; }
    int ClientHeight() const { return ClientRect().Bottom; }
    void SetClientSize(int width, int height);
    // The largest size the window takes (the user's sizing included); 0 in
    // a direction: no limit.
    void SetMaximumSize(int width, int height);
    TPoint MaximumSize() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    void Show();
    void Hide();
    bool Visible() const;
    // A top-level window minimised, maximised or normal; a hidden window
    // keeps the state and shows in it.
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // A top-level window raised above the others and activated.
    void BringToFront();
    void SetEnabled(bool on);
    bool Enabled() const;
    // The tip shown while the pointer rests on the window.
    void SetHint(const std::string& hint);
    std::string Hint() const;
    // The background the default erase fills with.
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    std::string Caption() const { return caption_; }
    virtual void SetCaption(const std::string& text);  // CP1252

    // Focus.
    void SetFocus();
    // A window that takes Esc and Enter itself while it has the focus (an
    // in-place cell editor): a modal form then neither cancels on Esc nor
    // presses its default button on Enter.
    void SetWantsDialogKeys(bool on);
    // Gives the focus to the next (or previous) window of the tab order in
    // the same top-level window, as the dialog's Tab key would.
    void FocusNextInTabOrder(bool forward);
    bool Focused() const;
    bool CanFocus() const;
    static WindowHandle FocusedHandle();

    // Painting. Invalidate marks an area for the next paint message (whole
    // client area for nullptr); Update paints what is invalid now; Repaint
    // invalidates and paints before returning.
    void Invalidate(const TRect* r = nullptr);
    void Update();
    void Repaint();
    void SetRedraw(bool on);
    // Moves the pixels of r by (dx,dy) and invalidates the uncovered strip.
    void ScrollWindow(int dx, int dy, const TRect* r = nullptr);
    // During WM_PAINT: the canvas and the rectangle to paint.
    TCanvas& PaintCanvas();
    TRect PaintRect() const { return paintRect_; }
    // During WM_PAINT: whether any part of r is to be painted (the area to
    // paint may be several pieces inside PaintRect).
    bool PaintRectVisible(const TRect& r) const;

    // XOR figures outside the paint message (rubber bands, move lines).
    void ToggleXorFigure(const XorFigure& figure);
    void ClearXorFigures();
    int XorFigureCount() const;

    // Mouse capture: taken implicitly while a button is held.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    static WindowHandle CaptureHandle();
    void SetCursor(int cursor);
    int Cursor() const { return cursor_; }

    // Window timers: WM_TIMER with wParam = id.
    void SetTimer(uintptr_t id, int milliseconds);
    void KillTimer(uintptr_t id);

    // Scroll bars (SB_HORZ, SB_VERT); they appear when the style has them.
    void ShowScrollBar(int bar, bool show);
    bool ScrollBarVisible(int bar) const;
    void SetScrollRange(int bar, int min, int max, bool redraw = true);
    void SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollPos(int bar) const;
    void GetScrollRange(int bar, int& min, int& max) const;
    void SetScrollInfo(int bar, const TScrollInfo& info, bool redraw = true);
    TScrollInfo GetScrollInfo(int bar) const;
    void EnableScrollBar(int bar, bool on);

    // A window transparent to the mouse lets clicks through to the window
    // below it (the platform's "transparent" hit-test answer).
    void SetMouseTransparent(bool on);

    // The toolkit object behind the window (a QWidget*), for the layer and tests.
    void* NativeWidget() const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

protected:
    // For windows built on a toolkit control of their own (the edit control).
    struct NativeTag {};
    TWindow(NativeTag, TWindow* parent, uint32_t style, uint32_t exStyle);
    void AttachNative(void* widget);
    // A top-level window is about to be shown for the first time while
    // still at the screen's corner, where nobody placed it.
    virtual void PlaceForFirstShow() {}

private:
    friend struct WindowAccess;
    void Register();
    std::unique_ptr<Impl> impl_;
    WindowHandle handle_ = 0;
    TWindow* parent_ = nullptr;
    uint32_t style_ = 0;
    uint32_t exStyle_ = 0;
    bool dblClicks_ = true;
    int cursor_ = crDefault;
    TColor color_ = clBtnFace;
    std::string caption_;
    TRect paintRect_;
    TCanvas* paintCanvas_ = nullptr;
};

// Messages to windows by handle. SendMessage runs the window procedure at
// once on the UI thread (from another thread it waits for the UI thread);
// PostMessage queues it behind the messages posted before. Both do nothing
// for a window that no longer exists (SendMessage then returns 0,
// PostMessage false).
intptr_t SendMessage(WindowHandle h, uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0);
bool PostMessage(WindowHandle h, uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0);

// A pan by scroll bars that takes effect when the user lets go of a bar: for
// a WM_HSCROLL or WM_VSCROLL message of w, a line or page step or the thumb
// moves the bar within its range, and the end of the scroll action posts
// panMessage to w once (panPosted stays set until its handler clears it).
void PanScrollMessage(TWindow& w, const Msg& msg, int lineStep, int pageStep, uint32_t panMessage, bool& panPosted);

}  // namespace nv::platform
