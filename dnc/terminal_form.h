#pragma once
// The terminal window as the user opens it: a terminal on a port, with the
// emulation to choose, capture to a file, scroll-back viewing, copy and
// clear. Opened from the DNC menu on a serial port it owns, or by another
// window (the DNC terminal) on a port that window keeps.
#include <memory>
#include <string>

#include "dnc/terminal_components.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/static_text.h"

namespace nv {

class TTerminalForm {
public:
    // On a port the caller keeps; the port must outlive the form (or be let
    // go first with Terminal().SetComPort(nullptr)).
    explicit TTerminalForm(TSioCustomComPort& port);
    // On a serial port of its own, chosen in the window.
    TTerminalForm();
    ~TTerminalForm();
    TTerminalForm(const TTerminalForm&) = delete;
    TTerminalForm& operator=(const TTerminalForm&) = delete;

    platform::TForm& Form() { return form_; }
    TSioTerminal& Terminal() { return *terminal_; }
    TSioEmulator& Emulator() { return emulator_; }
    TSioCustomComPort* Port() const { return port_; }
    void Show();
    // Opens the own port on the chosen number, device and speed; false (with
    // the reason, naming the device, in the status line) when it cannot be
    // opened. A device other than the port map's is stored in the map first.
    bool Connect();
    // The own port's device: the lines there are, or any path typed.
    platform::TComboBox* DeviceBox() const { return deviceBox_; }
    void Disconnect();
    // Capture to a file (append mode creates a missing file); "" with the
    // reason when it failed.
    std::string StartCapture(const std::string& fileName);
    void StopCapture();
    const std::string& StatusText() const { return status_; }

private:
    void Build(bool ownPort);
    void SetStatus(const std::string& text);
    // The port list names each port's device as the map gives it now.
    void RefillPorts();

    platform::TForm form_;
    TSioEmulator emulator_;
    std::unique_ptr<TSioComPort> ownPort_;
    TSioCustomComPort* port_ = nullptr;
    TSioTerminal* terminal_ = nullptr;
    platform::TComboBox* portBox_ = nullptr;
    platform::TComboBox* deviceBox_ = nullptr;
    platform::TComboBox* baudBox_ = nullptr;
    platform::TComboBox* emulationBox_ = nullptr;
    platform::TButton* connect_ = nullptr;
    platform::TCheckBox* capture_ = nullptr;
    platform::TCheckBox* scrollback_ = nullptr;
    platform::TStaticText* statusLine_ = nullptr;
    std::string status_;
};

// The entry point for other windows: opens (or brings back) the terminal
// window on a port the caller keeps, and returns it. The window lets go of
// the port when CloseTerminalWindow is called for it.
TTerminalForm& OpenTerminalWindow(TSioCustomComPort& port);
void CloseTerminalWindow(TSioCustomComPort& port);
// The DNC menu's terminal: one window with a serial port of its own.
TTerminalForm& OpenOwnTerminalWindow();

}  // namespace nv
