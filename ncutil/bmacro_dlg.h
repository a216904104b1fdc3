#pragma once
// The B-macro interpreter's dialog: the output file, the stop code, keep
// comments and sequence numbers, the predefined variables and the sub-file
// name format. OK runs the active program and opens the output.
#include <string>
#include <vector>

#include "ncutil/core/bmacro.h"

namespace nv {

inline constexpr unsigned BMacroHelpContext = 120;

struct TBMacroDialogValues {
    std::string Ofilename;
    std::string Estopcode = "M30";
    bool KeepComments = true, KeepSequence = false;
    std::string Variables = "(Define Variables Here)";
    std::string Prefix = "O", Ext = "TAP";
};

// The GENERAL keys and "BMACROVARS.TXT" of the common folder.
TBMacroDialogValues LoadBMacroValues(const std::string& outputFile);
void SaveBMacroValues(const TBMacroDialogValues& v);

// Shows the dialog for the program; on OK runs it and writes the output
// file (after asking before overwriting). The output's path, or "" when
// nothing was written.
// The progress box's caption while a run's error is shown: the line and its text.
std::string BMacroErrorLineCaption(const TBMacroResult& r);
std::string ShowBMacroDialog(const std::vector<std::string>& program, const std::string& outputFile);

// Runs the program with the dialog's values and writes the output file
// whole; the result carries the error of the run.
TBMacroResult RunBMacro(const TBMacroDialogValues& v, const std::vector<std::string>& program, TBMacroHost host);

}  // namespace nv
