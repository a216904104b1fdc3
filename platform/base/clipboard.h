#pragma once
// The clipboard as CP1252 text, and typed data ("image/png" pictures,
// "image/svg+xml" drawings). Without a GUI it is a process-wide buffer; the
// GUI layer installs the system clipboard, where a PNG is offered as a
// picture that other programs paste.
#include <functional>
#include <string>

namespace nv::platform {

struct ClipboardProvider {
    std::function<void(const std::string&)> setText;
    std::function<std::string()> getText;
    std::function<bool()> hasText;
    std::function<void(const std::string& mime, const std::string& bytes)> setData;
    std::function<std::string(const std::string& mime)> getData;
};

void SetClipboardProvider(ClipboardProvider provider);  // empty members restore the buffer
void SetClipboardText(const std::string& text);
std::string GetClipboardText();
bool ClipboardHasText();
// Replaces the clipboard's contents by the bytes of the type; an empty
// result when the clipboard holds no such data.
void SetClipboardData(const std::string& mime, const std::string& bytes);
std::string GetClipboardData(const std::string& mime);

}  // namespace nv::platform
