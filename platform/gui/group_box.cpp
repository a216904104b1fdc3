#include "platform/gui/group_box.h"

#include <QGroupBox>

#include "platform/gui/native_control.h"

namespace nv::platform {

TGroupBox::TGroupBox(TComponent* owner, TWinControl* parent, const std::string& caption)
    : TPanel(owner, parent, new QGroupBox) {
    SetCaption(caption);
}

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(const std::string& text) {
    TWinControl::SetCaption(text);
    NativeOf<QGroupBox>(*this)->setTitle(QText(text));
}

}  // namespace nv::platform
