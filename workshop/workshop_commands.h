#pragma once
// The workshop window's commands in its command table (menus, captions,
// shortcut keys, enabling rules and tool-bar buttons), and the main window's
// launcher of the workshop.
#include <functional>

#include "shell/core/command_registry.h"

namespace nv {

class TArtWorkshop;

void RegisterWorkshopWindowCommands(TArtWorkshop& window, TCommandRegistry& registry);
// The Tool Path menu: generate, optimise, information, clear, and the NC
// program handed over on the clipboard.
void RegisterToolPathCommands(TArtWorkshop& window, TCommandRegistry& registry);
// Insert > EZ Geometry (Mill) and (Lathe): the easy-geometry window, whose
// profile joins the drawing on OK.
void RegisterEasyGeometryCommands(TArtWorkshop& window, TCommandRegistry& registry);
// New, Open DXF, Save DXF, Print, Print To PDF and the recent files (File)
// and DXF Symbol (Insert).
void RegisterWorkshopFileCommands(TArtWorkshop& window, TCommandRegistry& registry);

// "Geometry Workshop" of the main window's Calculators menu. `workshop`
// gives the one window of the run (made on first use); when the workshop
// closes with a program on the clipboard, `handedOver` takes it (the main
// window pastes it into its results editor).
void RegisterWorkshopCommands(TCommandRegistry& registry, std::function<TArtWorkshop&()> workshop,
                              std::function<void()> handedOver = nullptr);

}  // namespace nv
