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
// The Test Port command for the list's item index (-1: nothing selected, which
// tests port 0 and so lets the port component ask for a port): shows "Port
// Sucessfully Opened" or "Port Does Not Appear to Exist".
bool RunTestPortCommand(int portItemIndex);

}  // namespace nv
