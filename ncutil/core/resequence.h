#pragma once
// Renumbering the blocks of a program (the N word at the start of a line),
// or removing every number, and afterwards pointing the program's jumps
// (GOTO, the P and Q of G70..G75, the P of M97) at their blocks' new numbers.
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

struct TResequenceOptions {
    int Number = 10;       // the first new number
    int Increment = 10;    // the step, and where numbering restarts past MaxDigits
    int MaxDigits = 4;
    std::string Seqchrs = "N/";  // characters that begin an existing sequence word
    std::string SkipChars = "<(%=$#OE\\^@:";
    bool LeadingZeros = false;
    bool ToolsOnly = false;  // only lines that hold a "T"
    bool Recalc = false;     // rewrite the jump targets
    bool Remove = false;     // remove every sequence number
};
// Reads the dialog's texts; a start, increment or digit count that is no
// whole number raises the conversion error before anything is changed.
TResequenceOptions ResequenceOptionsFrom(const std::string& snum, const std::string& nincr, const std::string& maxdig,
                                         const std::string& seqchrs, const std::string& skpchrs, bool lzeros,
                                         bool toolsOnly, bool recalc, bool remove);

TNcRunResult ResequenceProgram(TUiCustomEditor& editor, TNcProgress* progress, const TResequenceOptions& options,
                               const TNcConventions& conv = {});

}  // namespace nv
