#pragma once
// Whether a port number maps to a device, found without opening it: opening
// a real line raises DTR and RTS, which a machine control may take as a call.
// Also the serial devices a machine may be given, and the port map written.
#include <string>
#include <vector>

namespace nv::platform {

bool SerialPortDeviceExists(int number);
// Whether a path names a character device (following links), without opening it.
bool SerialDeviceExists(const std::string& path);

// The serial devices there are, found by name without opening them: the
// ttyS lines with a UART behind them (their "type" under sysTtyRoot is not
// 0), every ttyUSB and ttyACM line, and the links of serial/by-id; ordered
// by kind, then by number (ttyS2 before ttyS10), the links by name.
// devRoot and sysTtyRoot stand for /dev and /sys/class/tty.
std::vector<std::string> ListSerialDevices(const std::string& devRoot = "/dev",
                                           const std::string& sysTtyRoot = "/sys/class/tty");

// Why a typed device path cannot be stored in the port map, empty when it
// can: it must be a full path of at most 255 characters without control
// characters. The device need not be there yet (an adapter not plugged in).
std::string SerialDevicePathProblem(const std::string& path);
// Maps port number n to the device in the port map ("PORTS.INI" of the
// serial common folder): the file is replaced whole, never half-written.
// False (the map unchanged) for n < 1 or a path SerialDevicePathProblem
// refuses; a file that cannot be written raises the INI layer's error.
bool SetSerialPortPath(int number, const std::string& path);

}  // namespace nv::platform
