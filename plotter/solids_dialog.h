#pragma once
// "Solids Verification": the stock of the solids verifier (a box for
// milling, a cylinder for turning), with its size computed from the motion
// file on request; the values are kept in section "TA" of the settings.
#include <string>
#include <vector>

#include "plotter/core/solids_export.h"

namespace nv {

// Reads and writes "MTYPE" and "EDIT1".."EDIT7" of section "TA".
void LoadStockSettings(const std::string& iniFile, TSolidStock& stock);
void SaveStockSettings(const std::string& iniFile, const TSolidStock& stock);
// The dialog; true on OK (the stock then holds the values shown).
bool ShowSolidsVerification(TSolidStock& stock, const std::vector<TMotionRecord>& records);

}  // namespace nv
