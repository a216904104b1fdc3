#pragma once
// The clipboard as CP1252 text. Without a GUI it is a process-wide buffer;
// the GUI layer installs the system clipboard.
#include <functional>
#include <string>

namespace nv::platform {

struct ClipboardProvider {
    std::function<void(const std::string&)> setText;
    std::function<std::string()> getText;
    std::function<bool()> hasText;
};

void SetClipboardProvider(ClipboardProvider provider);  // empty members restore the buffer
void SetClipboardText(const std::string& text);
std::string GetClipboardText();
bool ClipboardHasText();

}  // namespace nv::platform
