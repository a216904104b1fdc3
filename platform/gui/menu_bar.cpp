#include "platform/gui/menu_bar.h"

#include <QMenuBar>

#include "platform/gui/native_control.h"

namespace nv::platform {

TMenuBar::TMenuBar(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, NativeTag{}, 0, 0), menu_(std::make_unique<TMainMenu>()) {
    QMenuBar* bar = MenuBarOf(*menu_);
    bar->setNativeMenuBar(false);  // inside the form, never the desktop's global menu
    AttachNative(bar);
    Place(*this, parent);
}

// The menu frees its bar (the window's widget pointer follows it).
TMenuBar::~TMenuBar() { menu_.reset(); }

}  // namespace nv::platform
