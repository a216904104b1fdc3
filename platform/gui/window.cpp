#include "platform/gui/window.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/exception.h"
#include "platform/base/strings.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/caret.h"
#include "platform/gui/application.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

// ---- Handles ------------------------------------------------------------------

std::mutex gHandleMutex;
std::unordered_map<WindowHandle, TWindow*> gWindows;
WindowHandle gNextHandle = 0x100;
WindowHandle gLastLostFocus = 0;

const char* const kWindowProperty = "nvWindow";

// ---- Posted messages ----------------------------------------------------------

const QEvent::Type kPostedMessage = QEvent::Type(QEvent::User + 0x4E56);
const QEvent::Type kPostedCall = QEvent::Type(QEvent::User + 0x4E57);

struct PostedMessageEvent : QEvent {
    PostedMessageEvent(WindowHandle h, const Msg& m) : QEvent(kPostedMessage), handle(h), msg(m) {}
    WindowHandle handle;
    Msg msg;
};

struct PostedCallEvent : QEvent {
    explicit PostedCallEvent(std::function<void()> f) : QEvent(kPostedCall), fn(std::move(f)) {}
    std::function<void()> fn;
};

// One receiver for everything posted, so that messages to different windows
// and posted calls keep one order, as one thread's message queue does.
class MessagePoster : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kPostedMessage) {
            auto* pm = static_cast<PostedMessageEvent*>(e);
            if (TWindow* w = TWindow::FromHandle(pm->handle)) {
                Msg m = pm->msg;
                w->Dispatch(m);
            }
            return true;
        }
        if (e->type() == kPostedCall) {
            auto* pc = static_cast<PostedCallEvent*>(e);
            GuardedCall(pc->fn);
            return true;
        }
        return QObject::event(e);
    }
};

std::atomic<MessagePoster*> gPoster{nullptr};

class NvWidget : public QWidget {
public:
    NvWidget(TWindow* w, QWidget* parent) : QWidget(parent), window_(w) {}
    void Detach() { window_ = nullptr; }
    bool BaseEvent(QEvent* e) { return QWidget::event(e); }

protected:
    bool event(QEvent* e) override {
        if (!window_) return QWidget::event(e);
        return RouteWidgetEvent(*window_, e);
    }

private:
    TWindow* window_;
};

// Scroll bars of a window report the end of a mouse action.
class BarFilter : public QObject {
public:
    BarFilter(TWindow* w, int bar, QObject* parent) : QObject(parent), window_(w), bar_(bar) {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TWindow* window_;
    int bar_;
};

uint32_t MouseKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    uint32_t f = 0;
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

Qt::CursorShape CursorShapeOf(int c) {
    switch (c) {
    case crArrow: return Qt::ArrowCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crNone: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
    }
}

// The arrow that points right into a line (the editor's margin).
QCursor LineCursor() {
    static const QCursor cursor = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QPolygon arrow;
        arrow << QPoint(14, 1) << QPoint(14, 15) << QPoint(10, 11) << QPoint(7, 15) << QPoint(5, 14) << QPoint(8, 10)
              << QPoint(3, 10);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        return QCursor(pm, 14, 1);
    }();
    return cursor;
}

QCursor CursorOf(int c) {
    switch (c) {
    case crUiLineCursor: return LineCursor();
    case crUiColumnMoveCursor: return QCursor(Qt::SizeHorCursor);
    case crUiRowMoveCursor: return QCursor(Qt::SizeVerCursor);
    case crUiTabCursor: return QCursor(Qt::PointingHandCursor);
    default: return QCursor(CursorShapeOf(c));
    }
}

bool InDialog(QWidget* w) { return w && qobject_cast<QDialog*>(w->window()) != nullptr; }

// The upper half of the OEM code page (437) that Alt plus a number without
// a leading zero names, as Unicode.
const uint16_t kOem437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// The character Alt plus a number typed on the keypad produces: with a
// leading zero the code itself, else the OEM character of that code in the
// program's code page ('?' where it has none).
int AltNumpadChar(int code, bool oem) {
    code &= 0xFF;
    if (!oem || code < 128) return code;
    const int b = UnicodeToCp1252(kOem437High[code - 128]);
    return b < 0 ? '?' : b;
}

// The character a key produces, as the platform's key translation gives it; -1 for none.
int CharOfKey(QKeyEvent* k) {
    Qt::KeyboardModifiers m = k->modifiers();
    bool ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
    int key = k->key();
    switch (key) {
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return ctrl ? -1 : 9;
    case Qt::Key_Return: case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
        if (key == Qt::Key_BracketLeft) return 27;
        if (key == Qt::Key_Backslash) return 28;
        if (key == Qt::Key_BracketRight) return 29;
        return -1;
    }
    QString t = k->text();
    if (t.isEmpty()) return -1;
    uint32_t cp = t.at(0).unicode();
    if (cp < 32 || cp == 127) return -1;
    int b = UnicodeToCp1252(cp);
    return b < 0 ? -1 : b;
}

}  // namespace

void EnsureMessagePoster() {
    if (gPoster.load()) return;
    if (!QCoreApplication::instance()) return;
    auto* p = new MessagePoster;
    p->moveToThread(QCoreApplication::instance()->thread());
    MessagePoster* expected = nullptr;
    if (!gPoster.compare_exchange_strong(expected, p)) delete p;
}

void PostToUi(std::function<void()> fn) {
    EnsureMessagePoster();
    if (MessagePoster* p = gPoster.load()) QCoreApplication::postEvent(p, new PostedCallEvent(std::move(fn)));
}

QWidget* WidgetOf(const TWindow& w) { return w.impl()->widget.data(); }

TWindow* WindowOfWidget(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        QVariant v = p->property(kWindowProperty);
        if (v.isValid()) return TWindow::FromHandle(WindowHandle(v.toULongLong()));
    }
    return nullptr;
}

// ---- Impl ---------------------------------------------------------------------

int TWindow::Impl::BorderWidth() const {
    int b = 0;
    if (owner->ExStyle() & WS_EX_CLIENTEDGE) b += 2;
    if (owner->Style() & WS_BORDER) b += 1;
    return b;
}

QRect TWindow::Impl::ClientQRect() const {
    if (!widget) return QRect();
    int b = BorderWidth();
    int w = widget->width() - 2 * b - (barShown[SB_VERT] ? kScrollBarSize : 0);
    int h = widget->height() - 2 * b - (barShown[SB_HORZ] ? kScrollBarSize : 0);
    return QRect(b, b, std::max(0, w), std::max(0, h));
}

void TWindow::Impl::Layout() {
    if (!widget) return;
    QRect c = ClientQRect();
    for (int bar = 0; bar < 2; ++bar) {
        if (!barShown[bar]) {
            if (bars[bar]) bars[bar]->hide();
            continue;
        }
        if (!bars[bar]) {
            auto* sb = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, widget);
            sb->setFocusPolicy(Qt::NoFocus);
            sb->installEventFilter(new BarFilter(owner, bar, sb));
            TWindow* o = owner;
            QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [o, bar, sb](int action) {
                int code = -1;
                switch (action) {
                case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
                case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
                case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
                case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
                case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
                case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
                case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
                default: return;
                }
                WindowHandle h = o->Handle();
                int pos = sb->sliderPosition();
                if (code == SB_THUMBTRACK) {
                    o->impl()->draggingThumb[bar] = true;
                    o->impl()->info[bar].nTrackPos = pos;
                }
                o->Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MakeWParam(code, pos), 0);
                // The bar shows what the window set, not what the toolkit computed.
                if (TWindow::FromHandle(h) == o && code != SB_THUMBTRACK)
                    sb->setSliderPosition(o->impl()->info[bar].nPos);
            });
            bars[bar] = sb;
            UpdateBar(bar);
        }
        int b = BorderWidth();
        if (bar == SB_VERT)
            bars[bar]->setGeometry(c.right() + 1, b, kScrollBarSize, c.height());
        else
            bars[bar]->setGeometry(b, c.bottom() + 1, c.width(), kScrollBarSize);
        bars[bar]->show();
    }
    if (ownsPicture && picture.size() != c.size()) {
        QImage next(c.size(), QImage::Format_RGB32);
        next.fill(ToQColor(owner->Color()));
        if (!picture.isNull() && !next.isNull()) {
            QPainter p(&next);
            p.drawImage(0, 0, picture);
        }
        // Newly uncovered parts need painting.
        QRegion added = QRegion(QRect(QPoint(0, 0), c.size())).subtracted(QRegion(picture.rect()));
        dirty += added;
        picture = next;
    }
}

void TWindow::Impl::UpdateBar(int bar) {
    QScrollBar* sb = bars[bar];
    if (!sb) return;
    const TScrollInfo& i = info[bar];
    int maxPos = i.nMax - std::max(i.nPage - 1, 0);
    if (maxPos < i.nMin) maxPos = i.nMin;
    QSignalBlocker block(sb);
    sb->setRange(i.nMin, maxPos);
    sb->setPageStep(std::max(i.nPage, 1));
    sb->setSingleStep(1);
    if (!draggingThumb[bar]) sb->setSliderPosition(i.nPos);
    sb->setValue(i.nPos);
    sb->setEnabled(barEnabled[bar] && owner->Enabled());
}

bool BarFilter::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        TWindow* w = window_;
        WindowHandle h = w->Handle();
        auto* sb = static_cast<QScrollBar*>(o);
        uint32_t id = bar_ == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        int bar = bar_;
        // After the toolkit has finished with the release.
        QTimer::singleShot(0, sb, [w, h, sb, id, bar]() {
            if (TWindow::FromHandle(h) != w) return;
            if (w->impl()->draggingThumb[bar]) {
                w->impl()->draggingThumb[bar] = false;
                w->Perform(id, MakeWParam(SB_THUMBPOSITION, w->impl()->info[bar].nTrackPos), 0);
                if (TWindow::FromHandle(h) != w) return;
            }
            w->Perform(id, MakeWParam(SB_ENDSCROLL, 0), 0);
            if (TWindow::FromHandle(h) == w) sb->setSliderPosition(w->impl()->info[bar].nPos);
        });
    }
    return false;
}

void TWindow::Impl::UpdateOverlay(const QRect& r) {
    if (widget) widget->update(r.translated(ClientOrigin()));
}

void TWindow::Impl::Paint(QPaintEvent* e) {
    QWidget* wd = widget;
    QRect client = ClientQRect();
    QPoint origin = client.topLeft();
    QRegion exposed = e->region().translated(-origin) & QRect(QPoint(0, 0), client.size());
    QRegion toPaint = exposed & dirty;
    if (!toPaint.isEmpty() && !picture.isNull()) {
        dirty -= toPaint;
        std::unique_ptr<TCanvas> canvasOwner = MakeImageCanvas(&picture);
        TCanvas& canvas = *canvasOwner;
        SetCanvasClip(canvas, toPaint);
        QPainter held(&picture);
        SetCanvasPainter(canvas, &held);
        canvas.Brush().Color = owner->Color();
        TCanvas* savedCanvas = owner->paintCanvas_;
        TRect savedRect = owner->paintRect_;
        owner->paintCanvas_ = &canvas;
        owner->paintRect_ = FromQRect(toPaint.boundingRect());
        QRegion savedPainting = painting;
        painting = toPaint;
        WindowHandle h = owner->Handle();
        TWindow* self = owner;
        if (self->Perform(WM_ERASEBKGND) == 0) {
            held.save();
            held.setClipRegion(toPaint);
            held.fillRect(picture.rect(), ToQColor(self->Color()));
            held.restore();
        }
        if (TWindow::FromHandle(h) != self) return;
        self->Perform(WM_PAINT);
        if (TWindow::FromHandle(h) != self) return;
        self->paintCanvas_ = savedCanvas;
        self->paintRect_ = savedRect;
        painting = savedPainting;
    }
    QPainter wp(wd);
    QRect area = exposed.boundingRect();
    if (picture.isNull()) area = QRect();
    bool overlays = !figures.empty();
    CaretState caret = GetCaretState();
    if (caret.owner == owner->Handle() && caret.visible) overlays = true;
    if (overlays && !area.isEmpty()) {
        // Only the exposed part is copied; the overlays are clipped to it.
        if (scratch.size() != picture.size()) scratch = QImage(picture.size(), QImage::Format_RGB32);
        const int bytes = area.width() * 4;
        for (int y = area.top(); y <= area.bottom(); ++y)
            memcpy(scratch.scanLine(y) + area.left() * 4, picture.constScanLine(y) + area.left() * 4, size_t(bytes));
        for (const XorFigure& f : figures) ApplyXorFigure(scratch, f, area);
        PaintCaretOverlay(*owner, scratch, area);
        wp.drawImage(origin + area.topLeft(), scratch, area);
    } else {
        wp.drawImage(origin + area.topLeft(), picture, area);
    }
    // The frame outside the client area.
    int b = BorderWidth();
    if (b > 0) {
        QRect all = wd->rect();
        int inset = 0;
        if (owner->ExStyle() & WS_EX_CLIENTEDGE) {
            auto line = [&](int x0, int y0, int x1, int y1, TColor c) { wp.setPen(ToQColor(c)); wp.drawLine(x0, y0, x1, y1); };
            QRect o = all;
            line(o.left(), o.top(), o.right(), o.top(), clBtnShadow);
            line(o.left(), o.top(), o.left(), o.bottom(), clBtnShadow);
            line(o.left(), o.bottom(), o.right(), o.bottom(), clBtnHighlight);
            line(o.right(), o.top(), o.right(), o.bottom(), clBtnHighlight);
            QRect i = o.adjusted(1, 1, -1, -1);
            line(i.left(), i.top(), i.right(), i.top(), cl3DDkShadow);
            line(i.left(), i.top(), i.left(), i.bottom(), cl3DDkShadow);
            line(i.left(), i.bottom(), i.right(), i.bottom(), cl3DLight);
            line(i.right(), i.top(), i.right(), i.bottom(), cl3DLight);
            inset = 2;
        }
        if (owner->Style() & WS_BORDER) {
            wp.setPen(ToQColor(clWindowFrame));
            wp.drawRect(all.adjusted(inset, inset, -inset - 1, -inset - 1));
        }
    }
    if (barShown[SB_VERT] && barShown[SB_HORZ]) {
        // The corner between two scroll bars.
        wp.fillRect(QRect(client.right() + 1, client.bottom() + 1, kScrollBarSize, kScrollBarSize), ToQColor(clBtnFace));
    }
}

// ---- Event routing --------------------------------------------------------------

namespace {
// Widgets inside their own event handler: a window destroyed from there lets
// its widget go once the handler has returned.
std::vector<QWidget*> gInEvent;
struct InEvent {
    explicit InEvent(QWidget* w) { gInEvent.push_back(w); }
    ~InEvent() { gInEvent.pop_back(); }
};
}  // namespace

bool RouteWidgetEvent(TWindow& w, QEvent* e) {
    InEvent guard(w.impl()->widget);
    TWindow::Impl* impl = w.impl();
    WindowHandle h = w.Handle();
    auto alive = [&]() { return TWindow::FromHandle(h) == &w; };
    auto base = [&]() { return impl->base ? impl->base(e) : false; };
    // Runs msg from the toolkit event e; returns whether the default handler ran.
    auto send = [&](Msg m) -> bool {
        QEvent* savedEvent = impl->current;
        bool savedDefault = impl->defaultCalled;
        impl->current = e;
        impl->defaultCalled = false;
        w.Dispatch(m);
        bool called = false;
        if (alive()) {
            called = impl->defaultCalled;
            impl->current = savedEvent;
            impl->defaultCalled = savedDefault;
        }
        return called;
    };
    QPoint origin = impl->ClientOrigin();

    switch (e->type()) {
    case QEvent::Paint:
        if (!impl->ownsPicture) return base();
        impl->Paint(static_cast<QPaintEvent*>(e));
        return true;

    case QEvent::ShortcutOverride: return base();

    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        bool press = e->type() == QEvent::KeyPress;
        int key = k->key();
        Qt::KeyboardModifiers mods = k->modifiers();
        bool tabKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        bool dialogKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        if (tabKey || dialogKey) {
            int code = int(w.Perform(WM_GETDLGCODE));
            if (!alive()) return true;
            // Tab moves the focus unless the window asks for tabs; Enter and Esc
            // go to a dialog unless the window asks for all keys.
            bool wants = tabKey ? (code & DLGC_WANTTAB) != 0 : (code & DLGC_WANTALLKEYS) != 0;
            if (dialogKey && !wants && !InDialog(impl->widget)) wants = true;
            if (!wants && !(mods & (Qt::ControlModifier | Qt::AltModifier))) return base();
        }
        int vk = QtKeyToVirtualKey(key, mods, k->nativeVirtualKey());
        bool alt = mods & Qt::AltModifier;
        // Alt held while digits are typed on the keypad composes one character,
        // given when Alt is released; any other key ends the composition.
        const bool altDigit = press && alt && !(mods & Qt::ControlModifier) && vk >= 0x60 && vk <= 0x69;
        int composed = -1;
        if (altDigit) {
            if (impl->altCode < 0) {
                impl->altCode = 0;
                impl->altOem = vk != 0x60;
            }
            impl->altCode = (impl->altCode * 10 + (vk - 0x60)) % 256;
        } else if (key == Qt::Key_Alt || key == Qt::Key_AltGr) {
            if (!press && impl->altCode > 0) composed = AltNumpadChar(impl->altCode, impl->altOem);
            if (!press || !k->isAutoRepeat()) impl->altCode = -1;
        } else if (press) {
            impl->altCode = -1;
        }
        bool handledAll = true;
        bool consumed = false;
        if (vk != 0) {
            intptr_t lp = 1 | (intptr_t(k->nativeScanCode() & 0xFF) << 16);
            if (alt) lp |= intptr_t(1) << 29;
            if (!press) lp |= (intptr_t(1) << 30) | (intptr_t(1) << 31);
            else if (k->isAutoRepeat()) lp |= intptr_t(1) << 30;
            uint32_t id = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
            Msg km{id, uintptr_t(vk), lp, 0};
            QEvent* savedEvent = impl->current;
            bool savedDefault = impl->defaultCalled;
            impl->current = e;
            impl->defaultCalled = false;
            w.Dispatch(km);
            if (!alive()) return true;
            if (impl->defaultCalled) handledAll = false;
            impl->current = savedEvent;
            impl->defaultCalled = savedDefault;
            consumed = press && km.result == kKeyConsumed;
        }
        if (composed >= 0) {
            send(Msg{WM_CHAR, uintptr_t(composed), 1, 0});
            if (!alive()) return true;
        }
        if (press && !consumed && !altDigit) {
            int ch = CharOfKey(k);
            if (ch >= 0) {
                uint32_t id = (alt && !(mods & Qt::ControlModifier)) ? WM_SYSCHAR : WM_CHAR;
                bool def = send(Msg{id, uintptr_t(ch), 1, 0});
                if (!alive()) return true;
                handledAll = handledAll && !def;
            }
        }
        // The default procedure does nothing with keys and passes them to no
        // parent; a toolkit control's own handling decides for itself.
        if (impl->customDefault) return handledAll || e->isAccepted();
        e->accept();
        return true;
    }

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        QPoint p = m->position().toPoint() - origin;
        uint32_t flags = MouseKeyFlags(m->buttons(), m->modifiers());
        intptr_t lp = MakeLParam(p.x(), p.y());
        uint32_t id = WM_MOUSEMOVE;
        if (e->type() != QEvent::MouseMove) {
            // The toolkit sends a press and then a double-click event for a second
            // click; the platform sends one message for it: WM_xBUTTONDBLCLK for
            // windows that take double clicks, else a plain press.
            bool dbl = false;
            if (e->type() == QEvent::MouseButtonPress) {
                quint64 t = m->timestamp();
                dbl = int(m->button()) == impl->lastPressButton && !impl->lastPressWasDouble &&
                      t - impl->lastPressTime <= quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                      (m->position().toPoint() - impl->lastPressPos).manhattanLength() <=
                          QGuiApplication::styleHints()->startDragDistance();
                impl->lastPressTime = t;
                impl->lastPressButton = int(m->button());
                impl->lastPressPos = m->position().toPoint();
                impl->lastPressWasDouble = dbl;
                dbl = dbl && w.WantsDoubleClicks();
            } else if (e->type() == QEvent::MouseButtonDblClick) {
                bool samePress = impl->lastPressTime == m->timestamp() && impl->lastPressButton == int(m->button());
                if (samePress && (impl->lastPressWasDouble || !w.WantsDoubleClicks())) return true;
                // A double click without its press (synthesized input) stands for the press.
                impl->lastPressTime = m->timestamp();
                impl->lastPressButton = int(m->button());
                impl->lastPressWasDouble = true;
                dbl = w.WantsDoubleClicks();
            }
            bool down = e->type() != QEvent::MouseButtonRelease;
            switch (m->button()) {
            case Qt::LeftButton: id = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP; break;
            case Qt::RightButton: id = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP; break;
            case Qt::MiddleButton: id = down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP; break;
            default: return base();
            }
            if (down && w.CanFocus() && impl->widget && impl->widget->focusPolicy() != Qt::NoFocus &&
                !impl->widget->hasFocus()) {
                // A click on a window without the focus asks it first: it may
                // refuse the activation and swallow the click.
                int answer = int(w.Perform(WM_MOUSEACTIVATE, 0, MakeLParam(0, int(id))));
                if (!alive()) return true;
                if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
                    w.SetFocus();
                    if (!alive()) return true;
                }
                if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return true;
            }
            impl->implicitCapture = m->buttons() != Qt::NoButton;
        }
        bool def = send(Msg{id, flags, lp, 0});
        if (!alive()) return true;
        if (e->type() == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton && impl->implicitCapture) {
            impl->implicitCapture = false;
        }
        return def ? e->isAccepted() : true;
    }

    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        int delta = we->angleDelta().y();
        if (delta == 0) return base();
        QPoint g = we->globalPosition().toPoint();
        uint32_t flags = MouseKeyFlags(we->buttons(), we->modifiers());
        bool def = send(Msg{WM_MOUSEWHEEL, uintptr_t(flags) | (uintptr_t(uint16_t(int16_t(delta))) << 16),
                            MakeLParam(g.x(), g.y()), 0});
        if (!alive()) return true;
        if (def) {
            e->ignore();  // on to the parent, as the default procedure does
            return false;
        }
        e->accept();
        return true;
    }

    case QEvent::FocusOut: {
        TWindow* gaining = WindowOfWidget(QApplication::focusWidget());
        WindowHandle g = gaining && gaining != &w ? gaining->Handle() : 0;
        gLastLostFocus = g ? h : 0;
        // A window losing the focus in the middle of a mouse action is told to
        // cancel it first.
        if (w.HasCapture()) {
            send(Msg{WM_CANCELMODE, 0, 0, 0});
            if (!alive()) return true;
            if (impl->explicitCapture || impl->implicitCapture) w.ReleaseCapture();
            if (!alive()) return true;
        }
        send(Msg{WM_KILLFOCUS, uintptr_t(g), 0, 0});
        if (alive() && impl->base && impl->customDefault) impl->base(e);
        return true;
    }
    case QEvent::FocusIn: {
        WindowHandle lost = gLastLostFocus;
        gLastLostFocus = 0;
        if (lost == h) lost = 0;
        send(Msg{WM_SETFOCUS, uintptr_t(lost), 0, 0});
        if (alive() && impl->base && impl->customDefault) impl->base(e);
        return true;
    }

    case QEvent::Resize: {
        bool r = base();
        impl->Layout();
        QRect c = impl->ClientQRect();
        send(Msg{WM_SIZE, SIZE_RESTORED, MakeLParam(c.width(), c.height()), 0});
        return r;
    }
    case QEvent::Move: {
        bool r = base();
        send(Msg{WM_MOVE, 0, MakeLParam(w.Left(), w.Top()), 0});
        return r;
    }
    case QEvent::Show:
    case QEvent::Hide: {
        bool r = base();
        // A window that appears is invalid as a whole, as the platform has it:
        // what it painted while hidden may be out of date.
        if (e->type() == QEvent::Show && impl->ownsPicture)
            impl->dirty += QRect(QPoint(0, 0), impl->ClientQRect().size());
        send(Msg{WM_SHOWWINDOW, uintptr_t(e->type() == QEvent::Show ? 1 : 0), 0, 0});
        return r;
    }
    case QEvent::EnabledChange: {
        bool r = base();
        send(Msg{WM_ENABLE, uintptr_t(w.Enabled() ? 1 : 0), 0, 0});
        if (alive()) {
            impl->UpdateBar(SB_HORZ);
            impl->UpdateBar(SB_VERT);
        }
        return r;
    }
    default: return base();
    }
}

// ---- TWindow --------------------------------------------------------------------

TWindow::TWindow(TWindow* parent, uint32_t style, uint32_t exStyle)
    : impl_(std::make_unique<Impl>()), parent_(parent), style_(style), exStyle_(exStyle) {
    impl_->owner = this;
    Register();
    auto* wd = new NvWidget(this, parent ? WidgetOf(*parent) : nullptr);
    wd->setAttribute(Qt::WA_OpaquePaintEvent);
    wd->setAttribute(Qt::WA_NoSystemBackground);
    wd->setMouseTracking(true);
    // Tab focus only: a click focuses the window through WM_MOUSEACTIVATE,
    // which may refuse it.
    wd->setFocusPolicy(Qt::TabFocus);
    impl_->base = [wd](QEvent* e) { return wd->BaseEvent(e); };
    AttachNative(wd);
}

TWindow::TWindow(NativeTag, TWindow* parent, uint32_t style, uint32_t exStyle)
    : impl_(std::make_unique<Impl>()), parent_(parent), style_(style), exStyle_(exStyle) {
    impl_->owner = this;
    impl_->ownsPicture = false;
    Register();
}

void TWindow::AttachNative(void* widget) {
    auto* wd = static_cast<QWidget*>(widget);
    impl_->widget = wd;
    wd->setProperty(kWindowProperty, QVariant::fromValue<qulonglong>(handle_));
    EnsureMessagePoster();
    impl_->barShown[SB_VERT] = style_ & WS_VSCROLL;
    impl_->barShown[SB_HORZ] = style_ & WS_HSCROLL;
    impl_->Layout();
}

void TWindow::Register() {
    std::lock_guard<std::mutex> lock(gHandleMutex);
    handle_ = gNextHandle++;
    gWindows[handle_] = this;
}

TWindow::~TWindow() {
    CaretWindowDestroyed(*this);
    {
        std::lock_guard<std::mutex> lock(gHandleMutex);
        gWindows.erase(handle_);
    }
    if (gLastLostFocus == handle_) gLastLostFocus = 0;
    for (auto& [id, t] : impl_->timers) delete t;
    impl_->timers.clear();
    if (QWidget* wd = impl_->widget) {
        if (auto* nv = dynamic_cast<NvWidget*>(wd)) nv->Detach();
        wd->setProperty(kWindowProperty, QVariant());
        if (impl_->explicitCapture) wd->releaseMouse();
        if (std::find(gInEvent.begin(), gInEvent.end(), wd) != gInEvent.end()) {
            wd->hide();
            wd->deleteLater();
        } else {
            delete wd;
        }
    }
}

TWindow* TWindow::FromHandle(WindowHandle h) {
    std::lock_guard<std::mutex> lock(gHandleMutex);
    auto it = gWindows.find(h);
    return it == gWindows.end() ? nullptr : it->second;
}

void TWindow::WndProc(Msg& msg) { DefWindowProc(msg); }

void TWindow::DefWindowProc(Msg& msg) {
    QEvent* e = impl_->current;
    if (impl_->customDefault && impl_->customDefault(msg, e)) {
        impl_->defaultCalled = false;
        return;
    }
    switch (msg.id) {
    case WM_ERASEBKGND: msg.result = 0; return;
    case WM_GETDLGCODE: msg.result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_MOUSEACTIVATE: msg.result = MA_ACTIVATE; return;
    default: break;
    }
    // Messages from the toolkit get its own handling; the router learns of it.
    if (e) {
        impl_->defaultCalled = true;
        if (impl_->customDefault && impl_->base) impl_->base(e);
    }
}

bool TWindow::Dispatch(Msg& msg) {
    try {
        WndProc(msg);
        return true;
    } catch (...) {
        if (TApplication* app = TApplication::Instance())
            app->HandleException(std::current_exception());
        else
            GuardedCall([e = std::current_exception()]() { std::rethrow_exception(e); });
        return false;
    }
}

intptr_t TWindow::Perform(uint32_t id, uintptr_t wParam, intptr_t lParam) {
    Msg m{id, wParam, lParam, 0};
    QEvent* saved = impl_->current;
    impl_->current = nullptr;
    WindowHandle h = handle_;
    Dispatch(m);
    if (FromHandle(h) == this) impl_->current = saved;
    return m.result;
}

void TWindow::SetParent(TWindow* parent) {
    parent_ = parent;
    if (QWidget* wd = impl_->widget) {
        bool vis = wd->isVisible();
        wd->setParent(parent ? WidgetOf(*parent) : nullptr);
        if (vis) wd->show();
    }
}

void TWindow::SetStyle(uint32_t style, uint32_t exStyle) {
    style_ = style;
    exStyle_ = exStyle;
    impl_->barShown[SB_VERT] = style_ & WS_VSCROLL;
    impl_->barShown[SB_HORZ] = style_ & WS_HSCROLL;
    impl_->Layout();
    Invalidate();
    if (impl_->widget) impl_->widget->update();
}

void TWindow::SetBounds(int left, int top, int width, int height) {
    if (QWidget* wd = impl_->widget) wd->setGeometry(left, top, std::max(0, width), std::max(0, height));
}
int TWindow::Left() const { return impl_->widget ? impl_->widget->x() : 0; }
int TWindow::Top() const { return impl_->widget ? impl_->widget->y() : 0; }
int TWindow::Width() const { return impl_->widget ? impl_->widget->width() : 0; }
int TWindow::Height() const { return impl_->widget ? impl_->widget->height() : 0; }
TRect TWindow::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
TRect TWindow::ClientRect() const {
    QRect c = impl_->ClientQRect();
    return TRect{0, 0, c.width(), c.height()};
}
void TWindow::SetClientSize(int width, int height) {
    int dw = Width() - ClientWidth(), dh = Height() - ClientHeight();
    SetBounds(Left(), Top(), width + dw, height + dh);
}
void TWindow::SetMaximumSize(int width, int height) {
    if (QWidget* wd = impl_->widget)
        wd->setMaximumSize(width > 0 ? width : QWIDGETSIZE_MAX, height > 0 ? height : QWIDGETSIZE_MAX);
}
TPoint TWindow::MaximumSize() const {
    if (!impl_->widget) return {0, 0};
    QSize m = impl_->widget->maximumSize();
    return {m.width() >= QWIDGETSIZE_MAX ? 0 : m.width(), m.height() >= QWIDGETSIZE_MAX ? 0 : m.height()};
}
TPoint TWindow::ClientToScreen(TPoint p) const {
    if (!impl_->widget) return p;
    QPoint g = impl_->widget->mapToGlobal(QPoint(p.x, p.y) + impl_->ClientOrigin());
    return {g.x(), g.y()};
}
TPoint TWindow::ScreenToClient(TPoint p) const {
    if (!impl_->widget) return p;
    QPoint l = impl_->widget->mapFromGlobal(QPoint(p.x, p.y)) - impl_->ClientOrigin();
    return {l.x(), l.y()};
}

void TWindow::Show() {
    if (QWidget* wd = impl_->widget) {
        if (wd->isWindow() && !impl_->shownBefore && wd->pos() == QPoint(0, 0)) PlaceForFirstShow();
        impl_->shownBefore = true;
        impl_->dirty = QRegion(QRect(QPoint(0, 0), impl_->ClientQRect().size()));
        wd->show();
    }
}
void TWindow::Hide() {
    if (QWidget* wd = impl_->widget) wd->hide();
}
bool TWindow::Visible() const { return impl_->widget && impl_->widget->isVisible(); }
TWindowState TWindow::WindowState() const {
    QWidget* wd = impl_->widget;
    if (!wd) return TWindowState::wsNormal;
    Qt::WindowStates st = wd->windowState();
    return st & Qt::WindowMinimized   ? TWindowState::wsMinimized
           : st & Qt::WindowMaximized ? TWindowState::wsMaximized
                                      : TWindowState::wsNormal;
}
void TWindow::SetWindowState(TWindowState state) {
    QWidget* wd = impl_->widget;
    if (!wd) return;
    Qt::WindowStates st = wd->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::wsMinimized) st |= Qt::WindowMinimized;
    if (state == TWindowState::wsMaximized) st |= Qt::WindowMaximized;
    wd->setWindowState(st);
}
void TWindow::BringToFront() {
    if (QWidget* wd = impl_->widget) {
        if (wd->windowState() & Qt::WindowMinimized) wd->setWindowState(wd->windowState() & ~Qt::WindowMinimized);
        Show();
        wd->raise();
        wd->activateWindow();
    }
}
void TWindow::SetEnabled(bool on) {
    if (impl_->widget) impl_->widget->setEnabled(on);
}
bool TWindow::Enabled() const { return !impl_->widget || impl_->widget->isEnabled(); }
void TWindow::SetHint(const std::string& hint) {
    if (impl_->widget) impl_->widget->setToolTip(FromCp1252(hint));
}
std::string TWindow::Hint() const { return impl_->widget ? ToCp1252(impl_->widget->toolTip()) : std::string(); }
void TWindow::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    Invalidate();
}
void TWindow::SetCaption(const std::string& text) {
    caption_ = text;
    if (impl_->widget && impl_->widget->isWindow()) impl_->widget->setWindowTitle(FromCp1252(text));
}

void TWindow::SetFocus() {
    if (QWidget* wd = impl_->widget) {
        if (wd->window() && !wd->window()->isActiveWindow()) wd->window()->activateWindow();
        wd->setFocus(Qt::OtherFocusReason);
    }
}
void TWindow::SetWantsDialogKeys(bool on) {
    if (QWidget* wd = impl_->widget) wd->setProperty(kWantsDialogKeys, on);
}
void TWindow::FocusNextInTabOrder(bool forward) {
    QWidget* wd = impl_->widget;
    if (!wd) return;
    QWidget* top = wd->window();
    for (QWidget* n = forward ? wd->nextInFocusChain() : wd->previousInFocusChain(); n && n != wd;
         n = forward ? n->nextInFocusChain() : n->previousInFocusChain()) {
        if (n->window() == top && (n->focusPolicy() & Qt::TabFocus) && n->isVisible() && n->isEnabled()) {
            n->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
bool TWindow::Focused() const { return impl_->widget && impl_->widget->hasFocus(); }
bool TWindow::CanFocus() const {
    QWidget* wd = impl_->widget;
    return wd && wd->isEnabled() && wd->isVisible();
}
WindowHandle TWindow::FocusedHandle() {
    TWindow* w = WindowOfWidget(QApplication::focusWidget());
    return w ? w->Handle() : 0;
}

void TWindow::Invalidate(const TRect* r) {
    QRect c(QPoint(0, 0), impl_->ClientQRect().size());
    QRect q = r ? (ToQRect(*r) & c) : c;
    if (q.isEmpty()) return;
    impl_->dirty += q;
    if (impl_->widget) impl_->widget->update(q.translated(impl_->ClientOrigin()));
}

void TWindow::Update() {
    if (!impl_->widget || impl_->dirty.isEmpty()) return;
    impl_->widget->repaint(impl_->dirty.translated(impl_->ClientOrigin()));
}

void TWindow::Repaint() {
    Invalidate();
    Update();
}

void TWindow::SetRedraw(bool on) {
    if (QWidget* wd = impl_->widget) {
        wd->setUpdatesEnabled(on);
        if (on) Invalidate();
    }
}

void TWindow::ScrollWindow(int dx, int dy, const TRect* r) {
    if (!impl_->ownsPicture) return;
    QImage& pic = impl_->picture;
    QRect area = r ? (ToQRect(*r) & pic.rect()) : pic.rect();
    if (area.isEmpty()) return;
    QImage copy = pic.copy(area);
    {
        QPainter p(&pic);
        p.setClipRect(area);
        p.drawImage(area.topLeft() + QPoint(dx, dy), copy);
    }
    // Pending invalid parts travel with the pixels; the uncovered strip is invalid.
    QRegion inside = impl_->dirty & area;
    impl_->dirty -= inside;
    impl_->dirty += inside.translated(dx, dy) & area;
    QRegion uncovered = QRegion(area).subtracted(QRegion(area.translated(dx, dy)));
    impl_->dirty += uncovered;
    CaretWindowScrolled(*this, area, dx, dy);
    if (impl_->widget) impl_->widget->update(area.translated(impl_->ClientOrigin()));
}

bool TWindow::PaintRectVisible(const TRect& r) const {
    return impl_->painting.intersects(ToQRect(r));
}

TCanvas& TWindow::PaintCanvas() {
    if (!paintCanvas_) throw Exception("Canvas does not allow drawing");
    return *paintCanvas_;
}

void TWindow::ToggleXorFigure(const XorFigure& f) {
    auto& v = impl_->figures;
    auto it = std::find(v.begin(), v.end(), f);
    if (it != v.end())
        v.erase(it);
    else
        v.push_back(f);
    QRect area;
    if (f.kind == XorFigure::Line)
        area = QRect(QPoint(std::min(f.rect.Left, f.rect.Right), std::min(f.rect.Top, f.rect.Bottom)),
                     QPoint(std::max(f.rect.Left, f.rect.Right), std::max(f.rect.Top, f.rect.Bottom)));
    else
        area = ToQRect(f.rect);
    impl_->UpdateOverlay(area.adjusted(-f.width, -f.width, f.width, f.width));
}

void TWindow::ClearXorFigures() {
    if (impl_->figures.empty()) return;
    impl_->figures.clear();
    if (impl_->widget) impl_->widget->update();
}

int TWindow::XorFigureCount() const { return int(impl_->figures.size()); }

void TWindow::SetCapture() {
    if (QWidget* wd = impl_->widget) {
        // While a button pressed on the window is held the toolkit already
        // sends it every mouse event.
        if (!(impl_->implicitCapture && QGuiApplication::mouseButtons() != Qt::NoButton)) wd->grabMouse();
        impl_->explicitCapture = true;
    }
}
void TWindow::ReleaseCapture() {
    bool had = impl_->explicitCapture || impl_->implicitCapture;
    if (impl_->explicitCapture && impl_->widget && QWidget::mouseGrabber() == impl_->widget) impl_->widget->releaseMouse();
    impl_->explicitCapture = false;
    impl_->implicitCapture = false;
    if (had) Perform(WM_CAPTURECHANGED, 0, 0);
}
bool TWindow::HasCapture() const {
    return impl_->explicitCapture || (impl_->implicitCapture && QGuiApplication::mouseButtons() != Qt::NoButton);
}
WindowHandle TWindow::CaptureHandle() {
    if (QWidget* g = QWidget::mouseGrabber())
        if (TWindow* w = WindowOfWidget(g)) return w->Handle();
    std::lock_guard<std::mutex> lock(gHandleMutex);
    for (auto& [h, w] : gWindows)
        if (w->impl_->implicitCapture && QGuiApplication::mouseButtons() != Qt::NoButton) return h;
    return 0;
}
void TWindow::SetCursor(int cursor) {
    cursor_ = cursor;
    if (QWidget* wd = impl_->widget) {
        if (cursor == crDefault)
            wd->unsetCursor();
        else
            wd->setCursor(CursorOf(cursor));
    }
}

void TWindow::SetTimer(uintptr_t id, int milliseconds) {
    QTimer*& t = impl_->timers[id];
    if (!t) {
        t = new QTimer;
        WindowHandle h = handle_;
        QObject::connect(t, &QTimer::timeout, [h, id]() {
            if (TWindow* w = TWindow::FromHandle(h)) w->Perform(WM_TIMER, id, 0);
        });
    }
    t->start(std::max(1, milliseconds));
}

void TWindow::KillTimer(uintptr_t id) {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    it->second->stop();
    it->second->deleteLater();
    impl_->timers.erase(it);
}

void TWindow::ShowScrollBar(int bar, bool show) {
    bool changed = false;
    for (int b = 0; b < 2; ++b) {
        if (bar != b && bar != SB_BOTH) continue;
        if (impl_->barShown[b] != show) {
            impl_->barShown[b] = show;
            changed = true;
            if (show) style_ |= (b == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
            else style_ &= ~(b == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
        }
    }
    if (!changed) return;
    impl_->Layout();
    QRect c = impl_->ClientQRect();
    Invalidate();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(c.width(), c.height()));
}
bool TWindow::ScrollBarVisible(int bar) const { return bar >= 0 && bar < 2 && impl_->barShown[bar]; }

void TWindow::SetScrollInfo(int bar, const TScrollInfo& in, bool) {
    if (bar < 0 || bar > 1) return;
    TScrollInfo& i = impl_->info[bar];
    i.nMin = in.nMin;
    i.nMax = std::max(in.nMax, in.nMin);
    i.nPage = std::clamp(in.nPage, 0, i.nMax - i.nMin + 1);
    int maxPos = std::max(i.nMin, i.nMax - std::max(i.nPage - 1, 0));
    i.nPos = std::clamp(in.nPos, i.nMin, maxPos);
    impl_->UpdateBar(bar);
}
TScrollInfo TWindow::GetScrollInfo(int bar) const {
    if (bar < 0 || bar > 1) return {};
    return impl_->info[bar];
}
void TWindow::SetScrollRange(int bar, int min, int max, bool redraw) {
    if (bar < 0 || bar > 1) return;
    TScrollInfo i = impl_->info[bar];
    i.nMin = min;
    i.nMax = max;
    SetScrollInfo(bar, i, redraw);
}
void TWindow::SetScrollPos(int bar, int pos, bool redraw) {
    if (bar < 0 || bar > 1) return;
    TScrollInfo i = impl_->info[bar];
    i.nPos = pos;
    SetScrollInfo(bar, i, redraw);
}
int TWindow::GetScrollPos(int bar) const { return (bar < 0 || bar > 1) ? 0 : impl_->info[bar].nPos; }
void TWindow::GetScrollRange(int bar, int& min, int& max) const {
    min = max = 0;
    if (bar < 0 || bar > 1) return;
    min = impl_->info[bar].nMin;
    max = impl_->info[bar].nMax;
}
void TWindow::EnableScrollBar(int bar, bool on) {
    for (int b = 0; b < 2; ++b)
        if (bar == b || bar == SB_BOTH) {
            impl_->barEnabled[b] = on;
            impl_->UpdateBar(b);
        }
}

void* TWindow::NativeWidget() const { return impl_->widget.data(); }

void TWindow::SetMouseTransparent(bool on) {
    if (QWidget* wd = impl_->widget) wd->setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

// ---- Messages by handle -------------------------------------------------------------

intptr_t SendMessage(WindowHandle h, uint32_t id, uintptr_t wParam, intptr_t lParam) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        intptr_t result = 0;
        CurrentUiDispatcher().Send(
            [&]() {
                if (TWindow* w = TWindow::FromHandle(h)) result = w->Perform(id, wParam, lParam);
            },
            60000);
        return result;
    }
    TWindow* w = TWindow::FromHandle(h);
    return w ? w->Perform(id, wParam, lParam) : 0;
}

void PanScrollMessage(TWindow& w, const Msg& msg, int lineStep, int pageStep, uint32_t panMessage, bool& panPosted) {
    const int bar = msg.id == WM_HSCROLL ? SB_HORZ : SB_VERT;
    const int code = LoWord(msg.wParam);
    if (code == SB_ENDSCROLL) {
        if (!panPosted) {
            panPosted = true;
            PostMessage(w.Handle(), panMessage, 0, 0);
        }
        return;
    }
    int pos = w.GetScrollPos(bar);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) pos = HiSigned(msg.wParam);
    else if (code == SB_LINEUP) pos -= lineStep;
    else if (code == SB_LINEDOWN) pos += lineStep;
    else if (code == SB_PAGEUP) pos -= pageStep;
    else if (code == SB_PAGEDOWN) pos += pageStep;
    int low = 0, high = 0;
    w.GetScrollRange(bar, low, high);
    w.SetScrollPos(bar, std::clamp(pos, low, std::max(low, high)));
}

bool PostMessage(WindowHandle h, uint32_t id, uintptr_t wParam, intptr_t lParam) {
    if (!TWindow::FromHandle(h)) return false;
    EnsureMessagePoster();
    MessagePoster* p = gPoster.load();
    if (!p) return false;
    QCoreApplication::postEvent(p, new PostedMessageEvent(h, Msg{id, wParam, lParam, 0}));
    return true;
}

}  // namespace nv::platform
