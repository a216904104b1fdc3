#pragma once
// The setup dialog's "&Print" report: the settings of the machine shown (as
// the controls stand, saved or not) and a DNC summary of the general DNC
// settings and of every defined machine's line settings as saved.
#include <string>

#include "machine/core/setup_store.h"

namespace nv {

// The report's text, lines ending CR LF. machineShown is the text of the
// dialog's machine list.
std::string SetupReportText(const TSetupControls& controls, const std::string& machineShown,
                            const std::string& machinesIniPath);
// The DNC summary part alone.
std::string DncSummaryText(const std::string& machinesIniPath);

// Writes the report into a new private temporary file "SETUP*.TMP" (made
// with O_EXCL, mode 0600, in the program's own temporary folder) and gives
// its path; false with the reason when it cannot be written.
bool WriteSetupReport(const TZVXSetupDlg& dlg, const std::string& machineShown, std::string& path,
                      std::string& error);

}  // namespace nv
