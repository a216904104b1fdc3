#pragma once
// The NC syntax colouring of the editor windows, as runs of one kind over
// the visible part of a line: address letters and other text, numbers
// (digits, '+', '-', '.'), comments (from the comment start or the line
// comment character to the comment end) and tool words ('T' and its number).
#include <string>
#include <string_view>
#include <vector>

namespace nv {

enum class TNcSyntaxKind { Address, Number, Comment, Tool };

struct TNcSyntaxRun {
    int Start = 0;
    int Length = 0;
    TNcSyntaxKind Kind = TNcSyntaxKind::Address;
    bool operator==(const TNcSyntaxRun&) const = default;
};

// visible: the characters shown; line: the whole line (the comment end only
// closes a comment when it occurs in the line). An empty comment start
// counts as "{", an empty end as "|".
std::vector<TNcSyntaxRun> NcSyntaxRuns(std::string_view visible, std::string_view line, std::string commentStart,
                                       std::string commentEnd, const std::string& lineCommentChar,
                                       bool highlightTools);

}  // namespace nv
