#include "platform/gui/caps_lock.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <map>
#include <mutex>

namespace nv::platform {

namespace {

std::mutex g_mutex;

// The X server undoes the keys a client pressed when that client goes, so
// the connection that pressed Caps Lock stays open for the rest of the run.
Display* PressingConnection(const std::string& name) {
    static std::map<std::string, Display*> connections;
    auto it = connections.find(name);
    if (it != connections.end()) return it->second;
    Display* d = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (d) connections[name] = d;
    return d;
}

}  // namespace

bool ToggleCapsLockOnDisplay(const std::string& displayName) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Display* d = PressingConnection(displayName);
    if (!d) return false;
    int ev, err, major, minor;
    if (!XTestQueryExtension(d, &ev, &err, &major, &minor)) return false;
    KeyCode code = XKeysymToKeycode(d, XK_Caps_Lock);
    if (code == 0) return false;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    return true;
}

bool CapsLockOnDisplay(const std::string& displayName) {
    Display* d = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!d) return false;
    XkbStateRec state;
    bool on = XkbGetState(d, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask) != 0;
    XCloseDisplay(d);
    return on;
}

bool ToggleCapsLock() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const char* name = std::getenv("DISPLAY");
    return ToggleCapsLockOnDisplay(name ? name : "");
}

}  // namespace nv::platform
