#include "platform/gui/caret.h"

#include <QApplication>
#include <QTimer>
#include <climits>

#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

struct Caret {
    WindowHandle owner = 0;
    int width = 0, height = 0;
    bool grey = false;
    bool exists = false;
    TBitmap bitmap;
    bool hasBitmap = false;
    TPoint pos;
    int hideCount = 1;  // created hidden
    bool phaseOn = true;
    uint32_t blinkMs = 530;
    bool blinking = true;
    QTimer* timer = nullptr;
};

Caret& C() {
    static Caret c;
    return c;
}

bool Inside(const Caret& c) { return c.pos.x != INT_MAX && c.pos.y != INT_MAX; }

void Refresh() {
    Caret& c = C();
    TWindow* w = TWindow::FromHandle(c.owner);
    if (!w || !c.exists || !Inside(c)) return;
    w->impl()->UpdateOverlay(QRect(c.pos.x, c.pos.y, c.width, c.height));
}

void Restart() {
    Caret& c = C();
    c.phaseOn = true;
    if (!QCoreApplication::instance()) return;
    if (!c.timer) {
        c.timer = new QTimer;
        QObject::connect(c.timer, &QTimer::timeout, []() {
            Caret& k = C();
            if (!k.blinking || !k.exists || k.hideCount > 0) return;
            k.phaseOn = !k.phaseOn;
            Refresh();
        });
    }
    if (c.blinking && c.blinkMs > 0) c.timer->start(int(c.blinkMs));
    else c.timer->stop();
}

}  // namespace

bool CreateCaret(TWindow* owner, const TBitmap* bitmap, int width, int height, bool grey) {
    if (!owner) return false;
    DestroyCaret();
    Caret& c = C();
    c.owner = owner->Handle();
    c.hasBitmap = bitmap && !bitmap->Empty();
    if (c.hasBitmap) {
        c.bitmap = *bitmap;
        width = bitmap->Width();
        height = bitmap->Height();
    }
    c.width = width > 0 ? width : 1;
    c.height = height > 0 ? height : 1;
    c.grey = grey;
    c.exists = true;
    c.hideCount = 1;
    c.pos = {0, 0};
    Restart();
    return true;
}

bool DestroyCaret() {
    Caret& c = C();
    if (!c.exists) return false;
    Refresh();
    c.exists = false;
    c.owner = 0;
    c.hideCount = 1;
    if (c.timer) c.timer->stop();
    return true;
}

bool SetCaretPos(int x, int y) {
    Caret& c = C();
    if (!c.exists) return false;
    if (c.pos.x == x && c.pos.y == y) return true;
    Refresh();
    c.pos = {x, y};
    Restart();
    Refresh();
    return true;
}

TPoint GetCaretPos() { return C().pos; }

bool ShowCaret(TWindow* owner) {
    Caret& c = C();
    if (!c.exists || (owner && owner->Handle() != c.owner)) return false;
    if (c.hideCount > 0) --c.hideCount;
    if (c.hideCount == 0) {
        Restart();
        Refresh();
    }
    return true;
}

bool HideCaret(TWindow* owner) {
    Caret& c = C();
    if (!c.exists || (owner && owner->Handle() != c.owner)) return false;
    if (c.hideCount == 0) Refresh();
    ++c.hideCount;
    return true;
}

uint32_t GetCaretBlinkTime() { return C().blinkMs; }

bool SetCaretBlinkTime(uint32_t ms) {
    if (ms == 0) return false;
    C().blinkMs = ms;
    if (C().exists) Restart();
    return true;
}

CaretState GetCaretState() {
    const Caret& c = C();
    CaretState s;
    s.owner = c.exists ? c.owner : 0;
    s.width = c.width;
    s.height = c.height;
    s.grey = c.grey;
    s.bitmap = c.hasBitmap;
    s.pos = c.pos;
    s.visible = c.exists && c.hideCount == 0 && Inside(c);
    s.blinkOn = c.phaseOn;
    return s;
}

void SetCaretBlinking(bool on) {
    C().blinking = on;
    Restart();
    Refresh();
}

void PaintCaretOverlay(const TWindow& w, QImage& image, const QRect& clip) {
    const Caret& c = C();
    if (!c.exists || c.owner != w.Handle() || c.hideCount > 0 || !Inside(c) || !c.phaseOn) return;
    QRect r(c.pos.x, c.pos.y, c.width, c.height);
    r &= clip;
    if (c.hasBitmap) {
        // Bitmap carets invert where the bitmap is white.
        const QImage& b = *static_cast<const QImage*>(c.bitmap.NativeImage());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                QRgb p = b.pixel(x - c.pos.x, y - c.pos.y);
                if ((p & 0xFFFFFF) == 0) continue;
                QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
                *d = 0xFF000000u | ((*d ^ p) & 0xFFFFFFu);
            }
        return;
    }
    ApplyInvert(image, r, c.grey);
}

void CaretWindowScrolled(const TWindow& w, const QRect& area, int dx, int dy) {
    Caret& c = C();
    if (!c.exists || c.owner != w.Handle() || !Inside(c) || (dx == 0 && dy == 0)) return;
    if (!area.contains(QPoint(c.pos.x, c.pos.y))) return;
    Refresh();
    c.pos = {c.pos.x + dx, c.pos.y + dy};
    Refresh();
}

void CaretWindowDestroyed(const TWindow& w) {
    if (C().exists && C().owner == w.Handle()) DestroyCaret();
}

}  // namespace nv::platform
