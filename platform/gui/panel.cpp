#include "platform/gui/panel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPalette>
#include <algorithm>
#include <vector>

#include "platform/gui/native_control.h"

namespace nv::platform {

namespace {

// Children at their natural sizes in rows: a child that would pass the
// right edge starts the next row. The rows' height follows the width.
class WrapLayout : public QLayout {
public:
    WrapLayout(QWidget* parent, int spacing) : QLayout(parent) { setSpacing(spacing); }
    ~WrapLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? items_[size_t(i)] : nullptr; }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* item = items_[size_t(i)];
        items_.erase(items_.begin() + i);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override {
        // One row of everything.
        int w = 0, h = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const QSize s = Natural(item);
            w += s.width() + (w ? spacing() : 0);
            h = std::max(h, s.height());
        }
        const QMargins m = contentsMargins();
        return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
    }
    QSize minimumSize() const override {
        QSize s;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) s = s.expandedTo(Natural(item));
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        Arrange(r, true);
    }

private:
    static QSize Natural(QLayoutItem* item) { return item->sizeHint().expandedTo(item->minimumSize()); }
    // The height the rows take in the rectangle's width; places the items when asked.
    int Arrange(const QRect& rect, bool place) const {
        const QMargins m = contentsMargins();
        const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
        int x = area.x(), y = area.y(), rowHeight = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty() || item->spacerItem()) continue;
            const QSize s = Natural(item);
            if (x > area.x() && x + s.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (place) item->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + spacing();
            rowHeight = std::max(rowHeight, s.height());
        }
        return y + rowHeight - rect.y() + m.bottom();
    }
    std::vector<QLayoutItem*> items_;
};

}  // namespace

TPanel::TPanel(TComponent* owner, TWinControl* parent) : TPanel(owner, parent, new QFrame) {}

TPanel::TPanel(TComponent* owner, TWinControl* parent, void* widget) : TWinControl(owner, NativeTag{}, 0, 0) {
    AttachNative(widget);
    Place(*this, parent);
}

TPanel::~TPanel() = default;

void TPanel::SetBevel(TBevel bevel) {
    auto* f = qobject_cast<QFrame*>(NativeOf<QWidget>(*this));
    if (!f) return;
    f->setFrameShape(bevel == TBevel::bvNone ? QFrame::NoFrame : QFrame::StyledPanel);
    f->setFrameShadow(bevel == TBevel::bvLowered ? QFrame::Sunken : QFrame::Raised);
}

void TPanel::SetPanelColor(TColor color) {
    auto* f = NativeOf<QWidget>(*this);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    f->setPalette(pal);
}

void TPanel::SetFlow(TFlowStyle style, int spacing) {
    auto* f = NativeOf<QWidget>(*this);
    delete f->layout();
    f->setProperty("nvWrapFlow", style == TFlowStyle::fsLeftToRightWrap);
    if (style == TFlowStyle::fsNone) return;
    if (style == TFlowStyle::fsLeftToRightWrap) {
        auto* wrap = new WrapLayout(f, spacing);
        wrap->setContentsMargins(2, 2, 2, 2);
        return;
    }
    auto* l = new QBoxLayout(style == TFlowStyle::fsLeftToRight ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, f);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(spacing);
    l->addStretch(1);
}

void TPanel::AddFlowSpace() {
    // Rows that wrap keep no flexible space.
    if (auto* l = qobject_cast<QBoxLayout*>(NativeOf<QWidget>(*this)->layout())) l->insertStretch(l->count() - 1, 1);
}

void TPanel::FlowChild(TWinControl& child, int stretch) {
    QLayout* layout = NativeOf<QWidget>(*this)->layout();
    if (!layout) return;
    if (child.ParentControl() != this) child.SetParentControl(this);
    QWidget* w = WidgetOf(child);
    // A child given a size keeps it at least.
    if (w->property("nvExplicitSize").toBool()) w->setMinimumSize(w->size());
    if (auto* l = qobject_cast<QBoxLayout*>(layout)) l->insertWidget(l->count() - 1, w, stretch);
    else layout->addWidget(w);
    child.SetVisible(true);
}

}  // namespace nv::platform
