#pragma once
// The Caps Lock key, pressed by the program. Only an X server lets a program
// press keys (through its test extension); on other displays (Wayland,
// offscreen) nothing happens and the calls say so.
#include <string>

namespace nv::platform {

// Presses and releases Caps Lock once on the application's display, which
// toggles the keyboard's Caps Lock state. False when the display does not
// allow it.
bool ToggleCapsLock();

// The same on a named X display (":99"); for tests and for callers that
// hold no toolkit application.
bool ToggleCapsLockOnDisplay(const std::string& displayName);
// Whether Caps Lock is locked on a named X display; false when it cannot be read.
bool CapsLockOnDisplay(const std::string& displayName);

}  // namespace nv::platform
