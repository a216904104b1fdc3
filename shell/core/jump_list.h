#pragma once
// The jump lists of the active program: the tool-change lines for "Jump to
// Tool" and the sub-program lines for "Jump to Sub-Program", each with its
// line number, built in one pass over the lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

class TUiCustomEditor;

enum class TJumpKind { Tool, SubProgram };

struct TJumpRules {
    std::string CommentStart = "(";  // the machine's comment start (CmtStart)
    std::string ProgramLetter = "O"; // the machine's program letter (ProgID)
    std::string LineComment = "<";   // a line starting with it is never a tool line
};

struct TJumpList {
    std::vector<std::string> Texts;
    std::vector<int> Lines;  // the editor line of each entry, 1-based
};

// Whether the line is listed (case-sensitive). Tools: not a line comment,
// holds "T", and its first "T" comes before the first comment start.
// Sub-programs: holds the program letter before the first comment start.
bool JumpLineListed(std::string_view line, TJumpKind kind, const TJumpRules& rules);
// Reads lines 1..lineCount through lineAt (printable text of at most 1024
// characters) and lists the matching ones.
TJumpList BuildJumpList(int lineCount, const std::function<std::string_view(int line)>& lineAt, TJumpKind kind,
                        const TJumpRules& rules);
// The same over an editor's lines, read in place (a line with tabs as it
// prints).
TJumpList BuildJumpList(const TUiCustomEditor& editor, TJumpKind kind, const TJumpRules& rules);
// The lines of entry k: from its line to the line before the next entry, or
// to the last line for the last entry. False when k is no entry.
bool JumpRange(const TJumpList& list, int k, int lineCount, int& startLine, int& endLine);

}  // namespace nv
