#pragma once
// A port of the line tests and benchmarks: the numbered port of PORTS.INI,
// 115200 baud, no prompt, opened.
#include "comm/core/sio_port.h"

namespace nv::test {

inline void OpenLinePort(TSioComPort& port, int com) {
    port.SetComNumber(com);
    port.SetPromptForPort(false);
    port.SetBaud(115200);
    port.SetOpen(true);
}

}  // namespace nv::test
