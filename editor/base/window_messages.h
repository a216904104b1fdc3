#pragma once
// The window messages the program defines itself, in one table, so that no
// two share a number (the platform's own, WM_ and CM_, stay in
// platform/gui). Windows answer them by number; none is stored in a file or
// sent to another program. A new message takes a number here.
#include <cstdint>

namespace nv {

// The control family's messages, posted to a control or to the
// controller's hidden window.
enum : uint32_t {
    UIM_ERRORREPORT = 0x7F00,
    UIM_SHOWCONTROL = 0x7F01,
    UIM_SHOWSTATUS = 0x7F02,
    UIM_DATASIZE = 0x7F03,
    UIM_PREEDIT = 0x7F06,
    UIM_POSTEDIT = 0x7F07,
    UIM_AFTERENTER = 0x7F08,
    UIM_AFTEREXIT = 0x7F09,
    UIM_DELAYNOTIFY = 0x7F0A,
    UIM_POSITIONCHANGED = 0x7F0B,
    UIM_LABELMOVED = 0x7F0C,
    UIM_ASSIGNLABEL = 0x7F0D,
    UIM_COLLECTIONCHANGED = 0x7F10,
};

// The table's query messages, sent by a cell to its table's window.
enum : uint32_t {
    TBLM_GETOPTIONS = 0x4945,
    TBLM_GETCOLOR = 0x4946,
    TBLM_GETFONT = 0x4947,
    TBLM_GETLOCKEDCOLS = 0x4948,
    TBLM_GETLOCKEDROWS = 0x4949,
    TBLM_GETACTIVECOL = 0x494A,
    TBLM_GETACTIVEROW = 0x494B,
    TBLM_REMOVECELL = 0x494F,
};

// The table's own posted messages.
enum : uint32_t { TBLM_STARTEDITING = 0x4950, TBLM_PASSMOUSEDOWN = 0x4951, TBLM_PASSKEYDOWN = 0x4952 };

// A bound dialog's text field asks for the focus back (posted to itself).
enum : uint32_t { kMsgTakeFocus = 0x044E };

// The serial engine's trigger and port messages.
enum : uint32_t {
    kMsgTriggerAvail = 32257,
    kMsgTriggerData = 32258,
    kMsgTriggerTimer = 32259,
    kMsgTriggerStatus = 32260,
    kMsgPortOpen = 32264,
    kMsgPortClosing = 32265,
    kMsgDeferredClose = 32266,
};

// Messages to the protocol component's window.
enum : uint32_t {
    kMsgProtocolCancel = 32276, kMsgProtocolStatus = 32277, kMsgProtocolLog = 32278,
    kMsgProtocolNextFile = 32279, kMsgProtocolAcceptFile = 32280, kMsgProtocolFinish = 32281,
    kMsgProtocolResume = 32282, kMsgProtocolError = 32283,
};

// Messages the terminal window posts to itself and its component hears of.
enum : uint32_t { kMsgTerminalStatus = 32336, kMsgTerminalError = 32338, kMsgTerminalPosReport = 32339 };

// The pan requests the plot window and the geometry workshop post to
// themselves when a scroll bar is let go.
enum : uint32_t { WM_PLOT_PAN = 2000, WM_WORKSHOP_PAN = 2001 };

// Every number above once: the build fails when two of them meet.
namespace window_messages {
inline constexpr uint32_t kAll[] = {
    UIM_ERRORREPORT, UIM_SHOWCONTROL, UIM_SHOWSTATUS, UIM_DATASIZE, UIM_PREEDIT, UIM_POSTEDIT, UIM_AFTERENTER,
    UIM_AFTEREXIT, UIM_DELAYNOTIFY, UIM_POSITIONCHANGED, UIM_LABELMOVED, UIM_ASSIGNLABEL, UIM_COLLECTIONCHANGED,
    TBLM_GETOPTIONS, TBLM_GETCOLOR, TBLM_GETFONT, TBLM_GETLOCKEDCOLS, TBLM_GETLOCKEDROWS, TBLM_GETACTIVECOL,
    TBLM_GETACTIVEROW, TBLM_REMOVECELL, TBLM_STARTEDITING, TBLM_PASSMOUSEDOWN, TBLM_PASSKEYDOWN,
    kMsgTakeFocus,
    kMsgTriggerAvail, kMsgTriggerData, kMsgTriggerTimer, kMsgTriggerStatus, kMsgPortOpen, kMsgPortClosing,
    kMsgDeferredClose,
    kMsgProtocolCancel, kMsgProtocolStatus, kMsgProtocolLog, kMsgProtocolNextFile, kMsgProtocolAcceptFile,
    kMsgProtocolFinish, kMsgProtocolResume, kMsgProtocolError,
    kMsgTerminalStatus, kMsgTerminalError, kMsgTerminalPosReport,
    WM_PLOT_PAN, WM_WORKSHOP_PAN,
};
constexpr bool AllDistinct() {
    for (uint32_t a : kAll) {
        int same = 0;
        for (uint32_t b : kAll) same += a == b;
        if (same != 1) return false;
    }
    return true;
}
static_assert(AllDistinct(), "two window messages share a number");
}  // namespace window_messages

}  // namespace nv
