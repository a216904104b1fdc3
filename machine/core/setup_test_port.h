#pragma once
// The setup dialog's port tests: the Port list and the Test Port button.
#include <string>
#include <vector>

namespace nv {

// Opens port n through the port component and closes it again; true when it
// could be opened. No message. The port map is read from the common folder.
bool TestSetupPort(int n);
// The 256 entries of the Port list, "Port #n [OK]" or "Port #n [N/A]". A port
// is [OK] when its device exists; the list does not open the ports, so that
// filling it never raises the modem lines of connected machines.
std::vector<std::string> SetupPortListItems();
// Entry n (1..256) of that list.
std::string SetupPortListItem(int n);
// The entry for port n standing for the given device (a choice not stored yet).
std::string SetupPortListItem(int n, const std::string& device);
// The device port n stands for in the common folder's port map.
std::string SetupPortDevice(int n);
// The devices offered for a port: those there are (ttyS lines with a UART,
// USB and ACM adapters, the links of /dev/serial/by-id).
std::vector<std::string> SetupDeviceChoices();
// Stores the device of port n in the common folder's port map; the reason
// it cannot be stored (a path that is no full path...), else empty.
std::string SaveSetupPortDevice(int n, const std::string& device);
// The serial layer reads the port map of the common folder (at start-up,
// and when the common folder changes).
void UseCommonFolderPortMap();
// The Test Port command for the list's item index (-1: nothing selected, which
// tests port 0 and so lets the port component ask for a port): shows "Port
// Sucessfully Opened" or "Port Does Not Appear to Exist".
// With a device chosen but not stored yet, that device is tried instead.
bool RunTestPortCommand(int portItemIndex, const std::string& device = "");

}  // namespace nv
