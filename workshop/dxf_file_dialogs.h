#pragma once
// The dialogs of the workshop's DXF commands: "DXF - Import" (cutting
// tolerance, arc fitting, replacing the drawing) and "Symbol Placement"
// (insertion point, rotation, scale). Each keeps its entries between uses;
// number fields are evaluated as expressions when they are left.
#include <array>
#include <string>

#include "workshop/core/workshop_files.h"

namespace nv {

class TDXFSET {
public:
    // Modal; true for OK, which stores the entries into `settings`.
    bool Execute(TDxfImportSettings& settings);
};

class TTMGinDlg {
public:
    // Modal; true for OK.
    bool Execute();
    // X, Y, the scale and the angle of the entries.
    TSymbolPlacement GetPlacement() const;

private:
    std::array<std::string, 4> fields_{"0.0000", "0.0000", "0.0000", "1.0000"};
};

}  // namespace nv
