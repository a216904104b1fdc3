#pragma once
// The CAM wizards of the main window's Calculators menu: each shows its
// dialog and hands the program it wrote over to the editor; "&Brevo-Calc"
// shows the small calculator window beside the editor windows.
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

class TBrevocalcform;

void RegisterCamCommands(TCommandRegistry& registry, TWorkbench& bench);
// The calculator window once "&Brevo-Calc" made it, else nullptr.
TBrevocalcform* MainBrevocalcForm();

}  // namespace nv
