#include "platform/gui/spin_edit.h"

#include <QSpinBox>

#include "platform/gui/native_control.h"

namespace nv::platform {

TSpinEdit::TSpinEdit(TComponent* owner, TWinControl* parent, int minValue, int maxValue)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* s = new QSpinBox;
    s->setRange(minValue, maxValue);
    AttachNative(s);
    QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), s, [this] { Fire(OnChange); });
    Place(*this, parent);
}

TSpinEdit::~TSpinEdit() = default;

int TSpinEdit::Value() const { return NativeOf<QSpinBox>(*this)->value(); }
void TSpinEdit::SetValue(int value) {
    auto* s = NativeOf<QSpinBox>(*this);
    QSignalBlocker block(s);
    s->setValue(value);
}
void TSpinEdit::SetRange(int minValue, int maxValue) { NativeOf<QSpinBox>(*this)->setRange(minValue, maxValue); }
int TSpinEdit::MinValue() const { return NativeOf<QSpinBox>(*this)->minimum(); }
int TSpinEdit::MaxValue() const { return NativeOf<QSpinBox>(*this)->maximum(); }
void TSpinEdit::Type(int value) {
    auto* s = NativeOf<QSpinBox>(*this);
    int before = s->value();
    SetValue(value);
    if (s->value() != before) Fire(OnChange);
}

}  // namespace nv::platform
