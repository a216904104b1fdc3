#include "platform/gui/check_box.h"

#include <QCheckBox>
#include <QRadioButton>

#include "platform/gui/native_control.h"

namespace nv::platform {

namespace {
void Wire(TCheckBox* self, QAbstractButton* b) {
    QObject::connect(b, &QAbstractButton::clicked, b, [self] { Fire(self->OnClick); });
}
}  // namespace

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* b = new QCheckBox;
    AttachNative(b);
    Wire(this, b);
    SetCaption(caption);
    Place(*this, parent);
}

TCheckBox::TCheckBox(RadioTag, TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* b = new QRadioButton;
    AttachNative(b);
    Wire(this, b);
    SetCaption(caption);
    Place(*this, parent);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    NativeOf<QAbstractButton>(*this)->setText(QText(text));
}
bool TCheckBox::Checked() const { return NativeOf<QAbstractButton>(*this)->isChecked(); }
void TCheckBox::SetChecked(bool on) {
    auto* b = NativeOf<QAbstractButton>(*this);
    // A radio button that excludes its siblings cannot be cleared directly.
    bool exclusive = b->autoExclusive();
    if (!on && exclusive) b->setAutoExclusive(false);
    b->setChecked(on);
    if (!on && exclusive) b->setAutoExclusive(true);
}
void TCheckBox::Click() {
    if (Enabled()) NativeOf<QAbstractButton>(*this)->click();
}

TRadioButton::TRadioButton(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TCheckBox(RadioTag{}, owner, parent, caption) {}

void TRadioButton::SetAutoExclusive(bool on) { NativeOf<QAbstractButton>(*this)->setAutoExclusive(on); }

}  // namespace nv::platform
