#include "machine/core/setup_test_port.h"

#include "comm/core/sio_port.h"
#include "platform/base/exception.h"
#include "platform/base/message_box.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/serial_port_probe.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

bool TestSetupPort(int n) {
    SetSerialCommonFolder(CommonFolder);
    TSioComPort port;
    port.SetOpen(false);
    port.SetComNumber(static_cast<uint16_t>(n < 0 ? 0 : n));
    try {
        port.SetOpen(true);
    } catch (const Exception&) {
        port.SetOpen(false);
    }
    bool ok = port.Open();
    port.SetOpen(false);
    return ok;
}

std::string SetupPortListItem(int n) { return SetupPortListItem(n, SetupPortDevice(n)); }

std::string SetupPortListItem(int n, const std::string& device) {
    return "Port #" + std::to_string(n) + " (" + device + ")" + (SerialDeviceExists(device) ? " [OK]" : " [N/A]");
}

void UseCommonFolderPortMap() { SetSerialCommonFolder(CommonFolder); }

std::string SetupPortDevice(int n) {
    UseCommonFolderPortMap();
    return platform::SerialPortPath(n);
}

std::vector<std::string> SetupDeviceChoices() { return ListSerialDevices(); }

std::string SaveSetupPortDevice(int n, const std::string& device) {
    if (n < 1) return "No port is selected for the device";
    if (std::string why = SerialDevicePathProblem(device); !why.empty()) return why;
    UseCommonFolderPortMap();
    SetSerialPortPath(n, device);
    return "";
}

namespace {

// Whether the device opens, as the port would open it, without the port.
bool TestSetupDevice(const std::string& device) {
    SerialDevice line;
    if (line.Open(device) != 0) return false;
    line.Close();
    return true;
}

}  // namespace

std::vector<std::string> SetupPortListItems() {
    std::vector<std::string> items;
    items.reserve(256);
    for (int n = 1; n <= 256; ++n) items.push_back(SetupPortListItem(n));
    return items;
}

bool RunTestPortCommand(int portItemIndex, const std::string& device) {
    bool ok = device.empty() ? TestSetupPort(portItemIndex + 1) : TestSetupDevice(device);
    if (ok) MessageDlg("Port Sucessfully Opened", MsgDlgType::mtInformation, mbOK);
    else MessageDlg("Port Does Not Appear to Exist", MsgDlgType::mtError, mbOK);
    return ok;
}

}  // namespace nv
