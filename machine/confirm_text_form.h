#pragma once
// A window that shows a text (an import's preview) and asks Yes or No.
#include <functional>
#include <string>

namespace nv {

bool ConfirmTextDialog(const std::string& caption, const std::string& text);
// Tests answer it (an empty function restores the window).
void SetConfirmTextAnswerForTesting(std::function<bool(const std::string& caption, const std::string& text)> answer);

}  // namespace nv
