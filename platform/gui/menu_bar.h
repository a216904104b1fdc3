#pragma once
// A menu bar as a control of a form: its own main menu's drop-down menus
// in a strip that the form aligns like any other control (at the top).
#include <memory>

#include "platform/gui/component.h"
#include "platform/gui/menu.h"

namespace nv::platform {

class TMenuBar : public TWinControl {
public:
    TMenuBar(TComponent* owner, TWinControl* parent);
    ~TMenuBar() override;
    TMainMenu& Menu() { return *menu_; }

private:
    std::unique_ptr<TMainMenu> menu_;
};

}  // namespace nv::platform
