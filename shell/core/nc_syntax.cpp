#include "shell/core/nc_syntax.h"

namespace nv {

namespace {
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }
}  // namespace

std::vector<TNcSyntaxRun> NcSyntaxRuns(std::string_view v, std::string_view line, std::string c1, std::string c2,
                                       const std::string& lineComment, bool highlightTools) {
    if (c1.empty()) c1 = "{";
    if (c2.empty()) c2 = "|";
    bool endInLine = line.find(c2) != std::string_view::npos;
    std::vector<TNcSyntaxRun> runs;
    auto add = [&](int start, int length, TNcSyntaxKind kind) {
        if (!runs.empty() && runs.back().Kind == kind && kind != TNcSyntaxKind::Tool &&
            runs.back().Start + runs.back().Length == start) {
            runs.back().Length += length;
            return;
        }
        runs.push_back({start, length, kind});
    };
    bool comment = false;
    int n = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        char ch = v[i];
        if (ch == c1[0] || (!lineComment.empty() && ch == lineComment[0])) comment = true;
        if (comment) {
            add(i, 1, TNcSyntaxKind::Comment);
        } else if (ch == 'T' && highlightTools) {
            int j = i + 1;
            while (j < n && IsNumberChar(v[j])) ++j;
            add(i, j - i, TNcSyntaxKind::Tool);
            i = j - 1;
            continue;
        } else {
            add(i, 1, IsNumberChar(ch) ? TNcSyntaxKind::Number : TNcSyntaxKind::Address);
        }
        if (endInLine && ch == c2[0]) comment = false;
    }
    return runs;
}

}  // namespace nv
