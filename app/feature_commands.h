#pragma once
// The commands of the workbench's features, registered into the main
// window's command table. A feature folder offers one function,
// `void Register<Feature>Commands(TCommandRegistry&, TWorkbench&)`, and
// RegisterFeatureCommands calls it; its commands then take the places
// reserved for their ids (which keep the menus' order), with the caption
// written in the feature's registration, and add their own. A command
// whose feature is not built yet shows as a disabled placeholder.
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

namespace platform {
class TPrintSpooler;
}

// spooler: the main window's; the windows the commands open print through it.
void RegisterFeatureCommands(TCommandRegistry& registry, TWorkbench& bench, platform::TPrintSpooler& spooler);

// The "Edit/Search/Insert" and "Calculators" tool pages gather commands of
// several features: their buttons are placed here, in the pages' order, on
// commands already registered (an unknown id is a fault of the table and
// throws std::logic_error).
void PlaceToolPageButtons(TCommandRegistry& registry);

}  // namespace nv
