#pragma once
// The main window's search and insert commands on the active program: find,
// replace, find next, the NC searches for T, S, F and comments, find and
// add/delete lines, the read-only switch, and the insert dialogs (comment,
// expression, NC-code macro, special character, date and time). Inserted
// text goes straight into the editor at the caret, as one undo step; the
// clipboard keeps what the user put there.
#include <functional>
#include <string>

#include "shell/core/command_registry.h"
#include "shell/core/workbench.h"

namespace nv {

// What the search commands keep between searches.
struct TSearchState {
    std::string FindText, ReplaceText;
    bool MatchCase = false, WholeWord = false, Up = false;
    uint8_t Options = 0;  // the editor's search bits of the last search
};
TSearchState& SearchState();

// Find and Replace are modeless: they stay open beside the program (the
// find dialog closes itself after a search).
void RegisterEditSearchInsertCommands(TCommandRegistry& registry, TWorkbench& bench);
class TBoundDialog;
// The find or replace dialog shown last, while it exists (tests).
TBoundDialog* ShownSearchDialogForTesting();
// "Work Offsets": the six work-offset blocks that blocks() builds from the
// active window's plotter options go in at the caret.
void RegisterWorkOffsetsCommand(TCommandRegistry& registry, TWorkbench& bench, std::function<std::string()> blocks);

// Pieces of text the insert dialogs build (exposed for the tests).
std::string CommentText(const std::string& start, const std::string& comment, const std::string& end);
// The expression's value in the machine's number format; false (and
// nothing) when the text is no number and no expression.
bool ExpressionText(const std::string& expression, std::string& out);
// The character of a code 1..255 ("" for 0).
std::string SpecialCharacterText(int code);
// The current date and time in the locale's short date and long time.
std::string DateTimeText();

}  // namespace nv
