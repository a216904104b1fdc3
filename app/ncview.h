#pragma once
// The "File Viewer" window: any file shown read-only as text or as a hex
// dump, opened from its File menu, switched by its Mode menu. Closing the
// window (or File > Exit) releases the file.
#include <memory>
#include <string>

namespace nv {

namespace platform {
class TForm;
class TMenuItem;
}  // namespace platform

class TUiFileViewer;

class Tncviewer {
public:
    Tncviewer();
    ~Tncviewer();
    Tncviewer(const Tncviewer&) = delete;
    Tncviewer& operator=(const Tncviewer&) = delete;

    void Show();
    // File > Open: the open dialog, then the chosen file shown.
    void Open1Click();
    // Opens a file by name (what Open does after the dialog); false, with the
    // error shown in a box, when it cannot be opened.
    bool OpenFile(const std::string& name);
    // Mode > View as Hex.
    void ViewasHex1Click();
    // File > Exit, and the window's close: the file is released.
    void Exit1Click();

    platform::TForm& Form();
    TUiFileViewer& Viewer1();
    // A menu item by its caption (tests).
    platform::TMenuItem* MenuItem(const std::string& caption) const;

private:
    void Release();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The window the Window menu's "&File Viewer" shows (nullptr before it was made).
Tncviewer* FileViewerWindow();

}  // namespace nv
