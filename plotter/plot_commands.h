#pragma once
// The main window's plot commands: the "&Plotting" menu items and the
// "Plotting" tool page, each acting on the plot window of the active editor
// window, which must be in Plot mode.
#include <functional>

#include "shell/core/command_registry.h"

namespace nv {

class TPlotWindow;

// activePlot gives the active editor window's plot window when that window
// shows it, else nullptr.
void RegisterPlotCommands(TCommandRegistry& registry, std::function<TPlotWindow*()> activePlot);

}  // namespace nv
