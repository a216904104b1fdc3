#include "platform/serial/serial_port_probe.h"

#include <sys/stat.h>

#include "platform/serial/serial_device.h"

namespace nv::platform {

bool SerialPortDeviceExists(int number) {
    std::string path = SerialPortPath(number);
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace nv::platform
