#pragma once
// Virtual-key codes as the key tables and key messages store them (the
// values of the original platform); the GUI layer maps toolkit keys to them.
// Letters are their upper-case ASCII codes, digits '0'..'9'.
#include <cstdint>

#include "platform/base/set.h"

namespace nv::platform {

enum : uint8_t {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
    VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
};

// The modifier byte of the key tables.
inline constexpr uint8_t KeyShiftByteShift = 2, KeyShiftByteCtrl = 4, KeyShiftByteAlt = 8;

// The class library's shift state of key and mouse events.
enum class TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateValue>;
inline constexpr TShiftState ShiftStateShift{TShiftStateValue::ssShift}, ShiftStateAlt{TShiftStateValue::ssAlt},
    ShiftStateCtrl{TShiftStateValue::ssCtrl}, ShiftStateLeft{TShiftStateValue::ssLeft},
    ShiftStateRight{TShiftStateValue::ssRight}, ShiftStateMiddle{TShiftStateValue::ssMiddle},
    ShiftStateDouble{TShiftStateValue::ssDouble};

}  // namespace nv::platform
