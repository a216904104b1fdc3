#pragma once
// A machine control on a socat pseudo-terminal pair: "COM5" is mapped to the
// terminal's end and the test holds the machine's end.
#include <fcntl.h>
#include <string>

#include "../../platform/serial/socat_pty_pair.h"
#include "dnc/core/dnc_link.h"
#include "machine/core/mach_com_rec.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv::test {

// Maps COM5 to the pair's first end (PORTS.INI in dir) and opens the second
// for the test; -1 when it cannot.
inline int OpenMachineEnd(const SocatPtyPair& pair, const std::string& dir) {
    WriteFile(dir + "/PORTS.INI", "[PORTS]\r\nCOM5=" + pair.A() + "\r\n");
    platform::SetSerialCommonFolder(dir);
    return ::open(pair.B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

// The machine "MILL" on COM5 at 9600 baud, 8N1, XON/XOFF, no start string.
inline MachComRec MachineLineRecord() {
    MachComRec rec = DefaultMachComRec();
    rec.Port = 4;
    rec.Baud = 10;
    rec.DataBits = 4;
    rec.Parity = 0;
    rec.StopBits = 0;
    rec.XonXoff = 1;
    rec.SendInit.clear();
    return rec;
}

inline TDncSharedSettings MachineLineShared() {
    TDncSharedSettings s;
    s.CurrentMachine = "MILL";
    s.DncAlert = false;
    return s;
}

}  // namespace nv::test
