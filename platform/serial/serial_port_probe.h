#pragma once
// Whether a port number maps to a device, found without opening it: opening
// a real line raises DTR and RTS, which a machine control may take as a call.
namespace nv::platform {

bool SerialPortDeviceExists(int number);

}  // namespace nv::platform
