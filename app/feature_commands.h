#pragma once
// The commands of the workbench's features, registered into the main
// window's command table. A feature folder offers one function,
// `void Register<Feature>Commands(TCommandRegistry&, TWorkbench&)`, and
// RegisterFeatureCommands calls it; its commands then replace the
// placeholders of the same ids (which keep their menu places) and add
// their own. Until then a feature's commands show as disabled placeholders.
#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

void RegisterFeatureCommands(TCommandRegistry& registry, TWorkbench& bench);

}  // namespace nv
