#include "platform/gui/tool_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "platform/gui/menu.h"
#include "platform/gui/native_control.h"

namespace nv::platform {

TToolButton::TToolButton(TComponent* owner, TWinControl* parent, const std::string& caption, const std::string& hint,
                         TMenuItem* item)
    : TWinControl(owner, NativeTag{}, 0, 0), item_(item) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setToolTip(QText(hint));
    b->setStatusTip(QText(hint));  // shown on the frame's status bar while hovered
    AttachNative(b);
    SetCaption(caption);
    QObject::connect(b, &QToolButton::clicked, b, [this] {
        if (item_) item_->Click();
        Fire(OnClick);
    });
    if (item_) {
        // The item may outlive the button.
        auto follow = [this, alive = QPointer<QToolButton>(b)] {
            if (!alive) return;
            alive->setEnabled(item_->Enabled());
            alive->setVisible(item_->Visible() && ControlVisible());
        };
        item_->AddStateListener(follow);
        SetEnabled(item_->Enabled());
    }
    Place(*this, parent);
    if (item_ && !item_->Visible()) NativeOf<QToolButton>(*this)->hide();
}

TToolButton::~TToolButton() = default;

void TToolButton::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    NativeOf<QToolButton>(*this)->setText(QText(text));
}
std::string TToolButton::Hint() const { return SText(NativeOf<QToolButton>(*this)->toolTip()); }
void TToolButton::SetArrow(TArrow arrow) {
    static const Qt::ArrowType kinds[] = {Qt::NoArrow, Qt::LeftArrow, Qt::RightArrow, Qt::UpArrow, Qt::DownArrow};
    NativeOf<QToolButton>(*this)->setArrowType(kinds[static_cast<int>(arrow)]);
}
void TToolButton::Click() {
    if (Enabled()) NativeOf<QToolButton>(*this)->click();
}

namespace {

// The row of a scrolling bar: as tall as its controls, plus the scroll bar
// while the row is wider than the bar; as narrow as its holder wants.
class ScrollingRow : public QScrollArea {
public:
    explicit ScrollingRow(QWidget* row) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidgetResizable(true);
        setWidget(row);
        row->setAutoFillBackground(false);
    }
    QSize sizeHint() const override {
        const QSize row = widget()->sizeHint();
        return {row.width(), row.height() + (Narrow() ? horizontalScrollBar()->sizeHint().height() : 0)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    // Whether the row fits is looked at again whenever the bar's size
    // changes; the holder then gives the scroll bar's line or takes it back.
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        const bool narrow = Narrow();
        if (narrow == narrow_) return;
        narrow_ = narrow;
        updateGeometry();
    }
    // The wheel turned over the row moves it sideways.
    void wheelEvent(QWheelEvent* e) override {
        const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() - delta * bar->singleStep() / 40);
        e->accept();
    }

private:
    bool Narrow() const { return widget()->sizeHint().width() > width(); }
    bool narrow_ = false;
};

QHBoxLayout* RowOf(const TToolBar& bar) {
    QWidget* w = WidgetOf(bar);
    if (auto* area = qobject_cast<QScrollArea*>(w)) w = area->widget();
    return static_cast<QHBoxLayout*>(w->layout());
}

void Append(TToolBar& bar, QWidget* w) {
    QHBoxLayout* l = RowOf(bar);
    l->insertWidget(l->count() - 1, w);
}

}  // namespace

TToolBar::TToolBar(TComponent* owner, TWinControl* parent, bool scrollWhenNarrow)
    : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addStretch(1);
    if (scrollWhenNarrow) AttachNative(new ScrollingRow(w));
    else AttachNative(w);
    Place(*this, parent);
}

TToolBar::~TToolBar() = default;

TToolButton& TToolBar::AddButton(const std::string& caption, const std::string& hint, TMenuItem* item) {
    auto* b = new TToolButton(this, this, caption, hint, item);
    Append(*this, WidgetOf(*b));
    return *b;
}

void TToolBar::AddControl(TWinControl& control) {
    control.SetParentControl(this);
    // A control given a size keeps it at least, as in a flowing panel.
    QWidget* w = WidgetOf(control);
    if (w->property("nvExplicitSize").toBool()) w->setMinimumSize(w->size());
    Append(*this, w);
    control.SetVisible(true);
}

void TToolBar::AddLabel(const std::string& caption) { Append(*this, new QLabel(QText(caption))); }

int TToolBar::ButtonCount() const { return static_cast<int>(WidgetOf(*this)->findChildren<QToolButton*>().size()); }

}  // namespace nv::platform
