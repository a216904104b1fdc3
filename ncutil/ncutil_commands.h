#pragma once
// The NC utilities' commands of the main window: the "&NC Utilities" menu
// items and the "NC Utilities" tool page, each the road of an editor check,
// the option dialog and the utility on the active program.
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

namespace platform {
class TPrintSpooler;
}  // namespace platform

// The compare window prints through the spooler of the window that shows it.
void RegisterNcUtilityCommands(TCommandRegistry& registry, TWorkbench& bench, platform::TPrintSpooler& spooler);

class TGridForm;
// The compare window once "C&ompare Two Files" has shown it (tests).
TGridForm* CompareFormForTesting();

}  // namespace nv
