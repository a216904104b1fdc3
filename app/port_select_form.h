#pragma once
// The port selection dialog: the view of the port list model, shown when a
// port without a number is opened. OK is refused while nothing is selected
// (an empty list), so that no port is taken from outside the list.
namespace nv {

class TComSelectModel;

// Shows the model's dialog modally; true with the chosen port number, false
// when cancelled or nothing was chosen. The model is filled by FormCreate.
bool ShowPortSelectDialog(TComSelectModel& model, int& port);
// The port component's selector: a fresh model each time.
bool SelectPortInteractively(int& port);
// Installs SelectPortInteractively as the port component's selector.
void InstallPortSelector();

}  // namespace nv
