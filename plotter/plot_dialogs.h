#pragma once
// The plot window's dialogs: "Plotter Options" (general and display switches,
// the rapid colour, the work offsets), "3D View Setup", the "Standard Colors"
// picker.
#include <string>
#include <vector>

#include "plotter/core/fixture_dxf.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/plot_view.h"

namespace nv {

// Edits the settings and work offsets of the state; true on OK (the state
// changes only then).
bool ShowPlotOptions(TPlotState& state);
// Edits the eye; true on OK.
bool Show3DViewSetup(TEyeSetup& eye);
// "DXF Import": layer, offsets, rotation about a base point and the default
// colour of a fixture drawing; true on OK with valid numbers (a layer that is
// no whole number, with "All Layers" off, is refused with a message).
bool ShowDxfImportOptions(TFixtureDxfOptions& options);
// A colour index 0..15; true on OK.
bool ChooseStandardColor(int& index);
// "Error": the plotter was never set up for this machine. OK, Setup and Help;
// true when the user chose Setup.
bool ShowPlotConfigWarning(const std::string& text);

}  // namespace nv
