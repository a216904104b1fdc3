#pragma once
// The vocabulary of the windowing layer: the drawing values of
// platform/base (points, rectangles, colours), the system-colour table, and
// the messages a window procedure receives. Plain C++: no toolkit type shows here.
#include <algorithm>
#include <cstdint>

#include "platform/base/drawing_types.h"
#include "platform/base/virtual_keys.h"

namespace nv::platform {

// The system-colour table is fixed (the classic values), so that pictures
// are the same on every desktop; tests may replace an entry.
TColor GetSysColor(int index);
void SetSysColorForTesting(int index, TColor rgb);
void ResetSysColors();
// A system colour resolved to its RGB value; other colours unchanged.
TColor ColorToRGB(TColor c);

// ---- Messages --------------------------------------------------------------
using WindowHandle = uintptr_t;  // 0 = no window

struct Msg {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    intptr_t result = 0;
};

constexpr intptr_t MakeLParam(int lo, int hi) {
    return intptr_t(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16));
}
constexpr uintptr_t MakeWParam(int lo, int hi) { return uintptr_t(MakeLParam(lo, hi)) & 0xFFFFFFFFu; }
constexpr int LoWord(uintptr_t v) { return int(v & 0xFFFF); }
constexpr int HiWord(uintptr_t v) { return int((v >> 16) & 0xFFFF); }
// Signed halves, as mouse coordinates and wheel deltas are read.
constexpr int LoSigned(uintptr_t v) { return int(int16_t(v & 0xFFFF)); }
constexpr int HiSigned(uintptr_t v) { return int(int16_t((v >> 16) & 0xFFFF)); }

enum : uint32_t {
    WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B,
    WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018, WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_GETDLGCODE = 0x0087,
    WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_CAPTURECHANGED = 0x0215,
    WM_MOUSELEAVE = 0x02A3, WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303,
    WM_USER = 0x0400,
    EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_GETMODIFY = 0x00B8, EM_SETMODIFY = 0x00B9,
};

// WM_SIZE kinds.
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Mouse key flags of the mouse messages.
// Hit-test answers (WM_SETCURSOR carries one in the low word of lParam).
enum : uint32_t { HTCLIENT = 1 };
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// Scroll bars and their notification codes (low word of wParam of WM_HSCROLL/WM_VSCROLL).
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3 };
enum : int {
    SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
    SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8,
};

// Dialog codes answered to WM_GETDLGCODE.
enum : int {
    DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
    DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100,
};

// WM_MOUSEACTIVATE answers.
enum : int { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4 };

// The shift byte of the key tables: Shift 2, Ctrl 4, Alt 8.
inline constexpr uint8_t ssShiftKey = KeyShiftByteShift, ssCtrlKey = KeyShiftByteCtrl, ssAltKey = KeyShiftByteAlt;

// The class library's shift state of key and mouse events.
inline constexpr TShiftState ssShift = ShiftStateShift, ssAlt = ShiftStateAlt, ssCtrl = ShiftStateCtrl,
                          ssLeft = ShiftStateLeft, ssRight = ShiftStateRight, ssMiddle = ShiftStateMiddle,
                          ssDouble = ShiftStateDouble;

// The shift state that the mouse key flags of a mouse message (MK_*) stand for.
inline TShiftState ShiftStateOfMouseKeys(uint32_t keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s += ssShift;
    if (keys & MK_CONTROL) s += ssCtrl;
    if (keys & MK_LBUTTON) s += ssLeft;
    if (keys & MK_RBUTTON) s += ssRight;
    if (keys & MK_MBUTTON) s += ssMiddle;
    return s;
}

// Standard cursors; crDefault lets the parent's cursor show.
enum TCursor : int {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
    crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
    crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
    crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22,
    // The control family's own cursors, drawn by the layer.
    crUiLineCursor = 1001, crUiColumnMoveCursor = 1002, crUiRowMoveCursor = 1003, crUiTabCursor = 1004,
};

}  // namespace nv::platform
