#include "shell/core/jump_list.h"

#include "editor/core/custom_editor.h"

namespace nv {

namespace {

// Whether what occurs before the first comment start (anywhere without one).
bool BeforeComment(std::string_view line, std::string_view what, std::string_view commentStart) {
    if (what.empty()) return false;
    size_t at = line.find(what);
    if (at == std::string_view::npos) return false;
    if (commentStart.empty()) return true;
    size_t comment = line.find(commentStart);
    return comment == std::string_view::npos || at < comment;
}

}  // namespace

bool JumpLineListed(std::string_view line, TJumpKind kind, const TJumpRules& rules) {
    if (kind == TJumpKind::Tool) {
        if (!rules.LineComment.empty() && !line.empty() && line.front() == rules.LineComment.front()) return false;
        return BeforeComment(line, "T", rules.CommentStart);
    }
    return BeforeComment(line, rules.ProgramLetter, rules.CommentStart);
}

TJumpList BuildJumpList(int lineCount, const std::function<std::string_view(int line)>& lineAt, TJumpKind kind,
                        const TJumpRules& rules) {
    TJumpList list;
    for (int l = 1; l <= lineCount; ++l) {
        std::string_view text = lineAt(l);
        if (text.size() > 1024) text = text.substr(0, 1024);
        if (!JumpLineListed(text, kind, rules)) continue;
        list.Texts.emplace_back(text);
        list.Lines.push_back(l);
    }
    return list;
}

TJumpList BuildJumpList(const TUiCustomEditor& e, TJumpKind kind, const TJumpRules& rules) {
    TJumpList list;
    std::string buffer;
    e.ScanLines([&](int l, std::string_view text) {
        if (text.size() > 1024 || text.find('\t') != std::string_view::npos) text = e.PrintableLineView(l, buffer, 1024);
        if (JumpLineListed(text, kind, rules)) {
            list.Texts.emplace_back(text);
            list.Lines.push_back(l);
        }
        return true;
    });
    return list;
}

bool JumpRange(const TJumpList& list, int k, int lineCount, int& startLine, int& endLine) {
    if (k < 0 || k >= static_cast<int>(list.Lines.size())) return false;
    startLine = list.Lines[static_cast<size_t>(k)];
    endLine = k + 1 < static_cast<int>(list.Lines.size()) ? list.Lines[static_cast<size_t>(k) + 1] - 1 : lineCount;
    return true;
}

}  // namespace nv
