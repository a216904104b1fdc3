#pragma once
// The DNC terminal's debugging tools, behind its "D" button: received
// characters in hexadecimal, DTR, XON and XOFF by hand, a test program of a
// chosen size, a send of a file as stored with no protocol, the capture of
// raw received bytes into a file, verbose progress lines and the capture of
// the terminal's screen.
#include <string>

#include "platform/gui/menu.h"

namespace nv {

namespace platform {
class TButton;
}  // namespace platform
class TDncTerminal;

class TDncDebugMenu {
public:
    explicit TDncDebugMenu(TDncTerminal& terminal);
    ~TDncDebugMenu();
    TDncDebugMenu(const TDncDebugMenu&) = delete;
    TDncDebugMenu& operator=(const TDncDebugMenu&) = delete;

    // "D": the menu opens at the window's centre, 100 pixels to the left.
    void ButtonClick();
    platform::TButton& Button() { return *button_; }
    platform::TPopupMenu& Menu() { return popup_; }
    // The item of a caption ("&Hex Mode", "Toggle &DTR" ...), nullptr when none.
    platform::TMenuItem* Item(const std::string& caption) const;

    void HexModeClick();
    void ToggleDtrClick();
    void SendTestPatternClick();
    void SendXonClick();
    void SendXoffClick();
    void ClearScreenClick();
    void NewSendTestClick();
    void ReceiveBinClick();
    void VerboseModeClick();
    void CaptureTerminalClick();
    void TerminalModeClick();

private:
    // The port open for a tool (an embedded terminal keeps it closed between
    // transfers); false when it cannot be opened.
    bool EnsurePortOpen();
    void Ready();

    TDncTerminal& term_;
    platform::TButton* button_;
    platform::TMainMenu items_;
    platform::TPopupMenu popup_;
    bool verbose_ = false, terminalMode_ = false;
};

}  // namespace nv
