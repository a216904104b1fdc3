#pragma once
// The main window's terminal command: "&DNC" / "&Terminal" opens the
// terminal window on a serial port of its own.
#include "shell/core/command_registry.h"

namespace nv {

void RegisterTerminalCommands(TCommandRegistry& registry);

}  // namespace nv
