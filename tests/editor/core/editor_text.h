#pragma once
// Filling an editor with paragraphs and reading them back, typing, and the
// caret's column: what the editor tests do around every command.
#include <string>
#include <vector>

#include "editor/core/custom_editor.h"
#include "editor/core/ui_command_processor.h"

namespace nv::test {

// Appends one paragraph per line and leaves the text unmodified.
inline void Load(TUiCustomEditor& e, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) e.AppendText(l);
    e.SetModified(false);
}

inline std::vector<std::string> Text(const TUiCustomEditor& e) {
    std::vector<std::string> out;
    for (int p = 1; p <= e.ParaCount(); ++p) out.emplace_back(e.GetPara(p));
    return out;
}

// Types the characters one command at a time, as the keyboard does.
inline void Type(TUiCustomEditor& e, const std::string& s) {
    for (char c : s) e.ProcessCommand(kEditorTypeChar, c);
}

inline int CaretCol(const TUiCustomEditor& e) {
    int col;
    e.GetCaretPosition(col);
    return col;
}

}  // namespace nv::test
