#include "platform/gui/track_bar.h"

#include <QSlider>

#include "platform/gui/native_control.h"

namespace nv::platform {

TTrackBar::TTrackBar(TComponent* owner, TWinControl* parent, int minValue, int maxValue)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(minValue, maxValue);
    s->setPageStep(10);
    AttachNative(s);
    QObject::connect(s, &QSlider::valueChanged, s, [this] { Fire(OnChange); });
    Place(*this, parent);
}

TTrackBar::~TTrackBar() = default;

int TTrackBar::Position() const { return NativeOf<QSlider>(*this)->value(); }
void TTrackBar::SetPosition(int value) {
    auto* s = NativeOf<QSlider>(*this);
    QSignalBlocker block(s);
    s->setValue(value);
}
void TTrackBar::SetHint(const std::string& hint) { NativeOf<QSlider>(*this)->setToolTip(QText(hint)); }
void TTrackBar::Move(int value) {
    auto* s = NativeOf<QSlider>(*this);
    const int before = s->value();
    SetPosition(value);
    if (s->value() != before) Fire(OnChange);
}

}  // namespace nv::platform
