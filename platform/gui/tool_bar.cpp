#include "platform/gui/tool_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "platform/gui/menu.h"
#include "platform/gui/native_control.h"

namespace nv::platform {

TToolButton::TToolButton(TComponent* owner, TWinControl* parent, const std::string& caption, const std::string& hint,
                         TMenuItem* item)
    : TWinControl(owner, NativeTag{}, 0, 0), item_(item) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setToolTip(QText(hint));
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

TToolBar::TToolBar(TComponent* owner, TWinControl* parent) : TWinControl(owner, NativeTag{}, 0, 0) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addStretch(1);
    AttachNative(w);
    Place(*this, parent);
}

TToolBar::~TToolBar() = default;

namespace {
void Append(TToolBar& bar, QWidget* w) {
    auto* l = static_cast<QHBoxLayout*>(WidgetOf(bar)->layout());
    l->insertWidget(l->count() - 1, w);
}
}  // namespace

TToolButton& TToolBar::AddButton(const std::string& caption, const std::string& hint, TMenuItem* item) {
    auto* b = new TToolButton(this, this, caption, hint, item);
    Append(*this, WidgetOf(*b));
    return *b;
}

void TToolBar::AddControl(TWinControl& control) {
    control.SetParentControl(this);
    Append(*this, WidgetOf(control));
    control.SetVisible(true);
}

void TToolBar::AddLabel(const std::string& caption) { Append(*this, new QLabel(QText(caption))); }

int TToolBar::ButtonCount() const { return static_cast<int>(WidgetOf(*this)->findChildren<QToolButton*>().size()); }

}  // namespace nv::platform
