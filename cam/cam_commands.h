#pragma once
// The CAM wizards of the main window's Calculators menu: each shows its
// dialog and hands the program it wrote over to the editor.
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

void RegisterCamCommands(TCommandRegistry& registry, TWorkbench& bench);

class TBrevoCalcWindow;
// The small calculator window once a command has made it (tests).
TBrevoCalcWindow* BrevoCalcWindowForTesting();

}  // namespace nv
