#pragma once
// Text utilities that read no numbers: blanks between the words, a text at
// the start and end of each line, and exchanging two texts.
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

// Adding puts one blank before every capital letter that starts a word
// (never before the line's first character, nor inside a comment, nor
// inside a keyword such as GOTO); removing deletes the blanks and tabs
// outside comments.
std::string AddRemoveSpacesLine(std::string_view line, bool adding, const TNcConventions& conv);
TNcRunResult AddRemoveSpaces(TUiCustomEditor& editor, TNcProgress* progress, bool adding, const TNcConventions& conv);

struct TLineBeginEndOptions {
    std::string Bfrom, Bto, Efrom, Eto;
};
// Every non-empty line becomes Bto + the line without a leading Bfrom and
// without a trailing Efrom + Eto.
std::string ChangeBeginEndLine(std::string_view line, const TLineBeginEndOptions& options);
TNcRunResult ChangeLineBeginEnd(TUiCustomEditor& editor, TNcProgress* progress, const TLineBeginEndOptions& options);

struct TSwapOptions {
    std::string A, B;
    bool MatchCase = true;
};
// The refusal of the swap dialog: empty when the texts can be swapped.
std::string SwapOptionsError(const TSwapOptions& options);
// Both texts exchanged in one pass over s (each occurrence of one becomes
// the other; where both match, the longer wins).
std::string SwapInText(std::string_view s, const TSwapOptions& options);
// In the selection, or from the caret to the end of the text.
TNcRunResult SwapText(TUiCustomEditor& editor, const TSwapOptions& options);

}  // namespace nv
