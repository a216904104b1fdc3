#pragma once
// Toolkit side of the windowing layer: shared by the layer's sources and by
// tests that drive windows with real toolkit events. Never included above
// the platform layer.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/gui/canvas.h"
#include "platform/gui/window.h"

namespace nv::platform {

QColor ToQColor(TColor c);
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);
QFont ToQFont(const TFont& font);
const QRawFont& RawFontOf(const TFont& font);
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The widget property of a window that takes Esc and Enter itself
// (TWindow::SetWantsDialogKeys).
inline constexpr const char* kWantsDialogKeys = "nvWantsDialogKeys";
// True when w or a widget between it and its window takes those keys.
inline bool WantsDialogKeys(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kWantsDialogKeys).toBool()) return true;
    return false;
}

// The widget behind a window.
QWidget* WidgetOf(const TWindow& w);
TWindow* WindowOfWidget(const QWidget* w);  // walks up to the nearest window

// Virtual-key code of a toolkit key (0 when it has none).
int QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers mods, quint32 nativeVirtualKey);
uint8_t ShiftByteOf(Qt::KeyboardModifiers mods);
TShiftState ShiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);

// A canvas drawing on an image (window buffers and bitmaps).
std::unique_ptr<TCanvas::Impl> MakeImageCanvasImpl(QImage* image);
std::unique_ptr<TCanvas> MakeImageCanvas(QImage* image);
void SetCanvasClip(TCanvas& canvas, const QRegion& region);
void SetCanvasPainter(TCanvas& canvas, class QPainter* painter);

// XOR figures and the caret applied to a copy of the window's picture.
void ApplyXorFigure(QImage& image, const XorFigure& f, const QRect& clip);
void ApplyInvert(QImage& image, const QRect& r, bool grey);

// The caret service's hook into a window's paint pass.
void PaintCaretOverlay(const TWindow& w, QImage& image, const QRect& clip);
void CaretWindowDestroyed(const TWindow& w);
// Window scrolling carries a caret inside the scrolled area along with the pixels.
void CaretWindowScrolled(const TWindow& w, const QRect& area, int dx, int dy);

}  // namespace nv::platform

#include <QPointer>
#include <QScrollBar>
#include <functional>
#include <map>
#include <vector>

class QTimer;

namespace nv::platform {

struct TWindow::Impl {
    TWindow* owner = nullptr;
    QPointer<QWidget> widget;
    bool ownsPicture = true;   // false for toolkit controls that paint themselves
    bool shownBefore = false;  // a top-level window has been placed and shown once
    QImage picture;            // the window's own painting, client area sized
    QImage scratch;            // the picture with the overlays, as shown
    QRegion dirty;             // client areas whose painting is out of date
    QRegion painting;          // the area the running WM_PAINT paints
    std::vector<XorFigure> figures;
    std::map<uintptr_t, QTimer*> timers;
    QPointer<QScrollBar> bars[2];
    TScrollInfo info[2];
    bool barShown[2] = {false, false};
    bool barEnabled[2] = {true, true};
    bool draggingThumb[2] = {false, false};
    bool explicitCapture = false;
    bool implicitCapture = false;
    // The last press, to tell a double click the way the platform does.
    quint64 lastPressTime = 0;
    int lastPressButton = 0;
    QPoint lastPressPos;
    bool lastPressWasDouble = false;
    // Alt plus keypad digits being composed: the code so far (-1: none) and
    // whether it names an OEM character (no leading zero).
    int altCode = -1;
    bool altOem = false;
    // The toolkit event being turned into messages, and the widget class's own handler.
    QEvent* current = nullptr;
    bool defaultCalled = false;
    std::function<bool(QEvent*)> base;
    // Default handling of messages for widgets with behaviour of their own (edit).
    std::function<bool(Msg&, QEvent*)> customDefault;

    int BorderWidth() const;
    QPoint ClientOrigin() const { int b = BorderWidth(); return QPoint(b, b); }
    QRect ClientQRect() const;  // in widget coordinates
    void Layout();
    void UpdateBar(int bar);
    void Paint(QPaintEvent* e);
    void UpdateOverlay(const QRect& clientRect);
};

// The event handler of every window's widget; returns what event() returns.
bool RouteWidgetEvent(TWindow& w, QEvent* e);
// Makes sure the object that carries posted messages exists (UI thread).
void EnsureMessagePoster();
void PostToUi(std::function<void()> fn);

// Held around a modal window's showing: when the modal closes and no window
// has taken the keyboard, the window that was active before gets it back
// with its focused control, so that its menu keys work at once (a window
// system without a window manager, or one that does not hand the focus
// back, otherwise leaves no window active).
class TKeepActiveWindow {
public:
    TKeepActiveWindow();
    ~TKeepActiveWindow();
    TKeepActiveWindow(const TKeepActiveWindow&) = delete;
    TKeepActiveWindow& operator=(const TKeepActiveWindow&) = delete;
    // The modal window, once it exists (it is hidden when this ends).
    void SetModal(QWidget* modal) { modal_ = modal; }

private:
    QPointer<QWidget> window_, focus_, modal_;
};

}  // namespace nv::platform
