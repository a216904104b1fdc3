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

std::string SetupPortListItem(int n) {
    SetSerialCommonFolder(CommonFolder);
    return "Port #" + std::to_string(n) + " (" + platform::SerialPortPath(n) + ")" +
           (SerialPortDeviceExists(n) ? " [OK]" : " [N/A]");
}

std::vector<std::string> SetupPortListItems() {
    std::vector<std::string> items;
    items.reserve(256);
    for (int n = 1; n <= 256; ++n) items.push_back(SetupPortListItem(n));
    return items;
}

bool RunTestPortCommand(int portItemIndex) {
    bool ok = TestSetupPort(portItemIndex + 1);
    if (ok) MessageDlg("Port Sucessfully Opened", MsgDlgType::mtInformation, mbOK);
    else MessageDlg("Port Does Not Appear to Exist", MsgDlgType::mtError, mbOK);
    return ok;
}

}  // namespace nv
