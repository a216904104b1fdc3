#include "platform/gui/panel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPalette>

#include "platform/gui/native_control.h"

namespace nv::platform {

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
    if (style == TFlowStyle::fsNone) return;
    auto* l = new QBoxLayout(style == TFlowStyle::fsLeftToRight ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, f);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(spacing);
    l->addStretch(1);
}

void TPanel::AddFlowSpace() {
    if (auto* l = static_cast<QBoxLayout*>(NativeOf<QWidget>(*this)->layout())) l->insertStretch(l->count() - 1, 1);
}

void TPanel::FlowChild(TWinControl& child, int stretch) {
    auto* l = static_cast<QBoxLayout*>(NativeOf<QWidget>(*this)->layout());
    if (!l) return;
    if (child.ParentControl() != this) child.SetParentControl(this);
    QWidget* w = WidgetOf(child);
    // A child given a size keeps it at least.
    if (w->property("nvExplicitSize").toBool()) w->setMinimumSize(w->size());
    l->insertWidget(l->count() - 1, w, stretch);
    child.SetVisible(true);
}

}  // namespace nv::platform
