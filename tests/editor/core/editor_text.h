#pragma once
// Filling an editor with paragraphs and reading them back, typing, and the
// caret's column: what the editor tests do around every command.
#include <bitset>
#include <string>
#include <vector>

#include "editor/core/custom_editor.h"
#include "editor/base/ui_command_processor.h"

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

// The NC windows' control-character filter: bytes 1 to 32 kept, only NUL blanked.
inline void KeepControlChars(TUiCustomEditor& e) {
    e.SetControlCharFilter(true);
    std::bitset<256> allowed;
    for (int i = 1; i <= 32; ++i) allowed.set(static_cast<size_t>(i));
    e.SetAllowedControlChars(allowed);
}

inline int CaretCol(const TUiCustomEditor& e) {
    int col;
    e.GetCaretPosition(col);
    return col;
}

}  // namespace nv::test
