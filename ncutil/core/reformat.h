#pragma once
// Moving a program from one machine's conventions to another's: motion
// codes exchanged, register words re-read in the old number format and
// written in the new one, a list of substitutions, comment delimiters.
// Comments stay where they stood.
#include <array>
#include <string>
#include <utility>

#include "ncutil/core/nc_utility.h"

namespace nv {

inline constexpr int ReformatSubstitutionRows = 21;
inline constexpr int ReformatSubstitutionMaxLength = 80;  // characters of an old or a new text

struct TReformatOptions {
    std::string Regs = "XYZIJKRF";
    bool Cbrefreg = true, Cbgcode = true, Cbcmt = true, Cbusesub = true;
    bool CBMixok = true;  // a word without a point in the decimal format carries its decimals
    // Rows 1..21 at [0..20]: old text, new text.
    std::array<std::pair<std::string, std::string>, ReformatSubstitutionRows> Substitutions{};
};

// One block converted (exposed for the tests and the preview).
std::string ReformatLine(std::string_view line, const TReformatOptions& options, const TNcConventions& from,
                         const TNcConventions& to);

TNcRunResult ReformatProgram(TUiCustomEditor& editor, TNcProgress* progress, const TReformatOptions& options,
                             const TNcConventions& from, const TNcConventions& to);

}  // namespace nv
