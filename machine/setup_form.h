#pragma once
// The machine / DNC setup dialog: the view of the settings store with its
// machine management buttons and reports.
#include <functional>
#include <string>

#include "machine/core/setup_store.h"

namespace nv {

// Shows the dialog modally on the store; mrOk or mrCancel. showReport gets
// the path of a printed report (the main window loads it into its results
// window). Cancel drops the edits that were not saved, so no reader works
// with settings the user turned down.
inline constexpr unsigned SetupHelpContext = 113;
inline constexpr unsigned ArithmeticHelpContext = 105;

// The options of the Arithmetic utility that the machine stores: the
// registers, the amount (an expression, evaluated when the box is left) and
// the operation. However the dialog closes, the controls as the user left
// them are kept.
void ShowArithmeticOptions(TNcUtilityOptions& options);

int ShowSetupDialog(TZVXSetupDlg& store, std::function<void(const std::string&)> showReport = nullptr);

}  // namespace nv
