#include "platform/gui/button.h"

#include <QPushButton>

#include "platform/gui/native_control.h"

namespace nv::platform {

TButton::TButton(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TWinControl(owner, NativeTag{}, WS_TABSTOP, 0) {
    auto* b = new QPushButton;
    b->setAutoDefault(false);
    AttachNative(b);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (modalResult_ != mrNone)
            if (auto* form = dynamic_cast<TForm*>(GetParentForm())) form->SetModalResult(modalResult_);
        Fire(OnClick);
    });
    SetCaption(caption);
    Place(*this, parent);
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    // A caption of two lines ("Send" CR "Select") shows as two lines.
    QString shown = QText(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    NativeOf<QPushButton>(*this)->setText(shown);
}
bool TButton::Default() const { return NativeOf<QPushButton>(*this)->isDefault(); }
void TButton::SetDefault(bool on) { NativeOf<QPushButton>(*this)->setDefault(on); }
void TButton::SetHint(const std::string& hint) {
    // The hint shows as a tip and, in a frame window, on its status bar.
    NativeOf<QPushButton>(*this)->setToolTip(QText(hint));
    NativeOf<QPushButton>(*this)->setStatusTip(QText(hint));
}
std::string TButton::Hint() const { return SText(NativeOf<QPushButton>(*this)->toolTip()); }
void TButton::SetFlat(bool on) { NativeOf<QPushButton>(*this)->setFlat(on); }
void TButton::Click() {
    if (Enabled()) NativeOf<QPushButton>(*this)->click();
}

}  // namespace nv::platform
