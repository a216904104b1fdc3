#pragma once
// The workshop window's commands in its command table (menus, captions,
// shortcut keys, enabling rules and tool-bar buttons), and the main window's
// launcher of the workshop.
#include <functional>

#include "shell/core/command_registry.h"

namespace nv {

class TArtWorkshop;

void RegisterWorkshopWindowCommands(TArtWorkshop& window, TCommandRegistry& registry);

// "Geometry Workshop" of the main window's Calculators menu. `workshop`
// gives the one window of the run (made on first use).
void RegisterWorkshopCommands(TCommandRegistry& registry, std::function<TArtWorkshop&()> workshop);

}  // namespace nv
