#include "platform/gui/screen_overlay.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "platform/gui/qt_internal.h"

namespace nv::platform {

namespace {

// Marks the overlay's widgets so that a grab leaves them out.
constexpr const char* kOverlayProperty = "nvScreenOverlay";

class OverlayWidget : public QWidget {
public:
    explicit OverlayWidget(QImage image)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          image_(std::move(image)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setProperty(kOverlayProperty, true);
        setFixedSize(image_.size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

}  // namespace

TBitmap GrabScreen(const TRect& r) {
    TBitmap out;
    if (r.Right <= r.Left || r.Bottom <= r.Top) return out;
    out.SetSize(r.Right - r.Left, r.Bottom - r.Top);
    auto* image = static_cast<QImage*>(out.NativeImage());
    const QRect area = ToQRect(r);
    QPainter p(image);
    // Later windows in the toolkit's list lie above earlier ones closely
    // enough for the program's own windows (a form and its dialogs).
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->property(kOverlayProperty).toBool()) continue;
        const QRect g(top->mapToGlobal(QPoint(0, 0)), top->size());
        const QRect hit = g.intersected(area);
        if (hit.isEmpty()) continue;
        const QPixmap px = top->grab(hit.translated(-g.topLeft()));
        p.drawPixmap(hit.topLeft() - area.topLeft(), px);
    }
    return out;
}

struct TScreenOverlay::Impl {
    std::unique_ptr<OverlayWidget> widget;
};

TScreenOverlay::TScreenOverlay(const TBitmap& image, TColor transparent) : impl_(std::make_unique<Impl>()) {
    QImage img = static_cast<const QImage*>(image.NativeImage())->convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    impl_->widget = std::make_unique<OverlayWidget>(std::move(img));
    impl_->widget->move(0, 0);
}

TScreenOverlay::~TScreenOverlay() = default;

void TScreenOverlay::MoveTo(int left, int top) { impl_->widget->move(left, top); }
TPoint TScreenOverlay::Position() const { return {impl_->widget->x(), impl_->widget->y()}; }
void TScreenOverlay::Show() { impl_->widget->show(); }
void TScreenOverlay::Hide() { impl_->widget->hide(); }
bool TScreenOverlay::Visible() const { return impl_->widget->isVisible(); }
int TScreenOverlay::Width() const { return impl_->widget->width(); }
int TScreenOverlay::Height() const { return impl_->widget->height(); }
void* TScreenOverlay::NativeWidget() const { return impl_->widget.get(); }

}  // namespace nv::platform
