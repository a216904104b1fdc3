#pragma once
// The DNC terminal's debugging tools that work on the line: the test
// program of a chosen size, a send of a file as it is stored with no
// protocol, and the capture of every received byte into a file. They run on
// the user-interface thread and pump messages while they wait.
#include <cstdint>
#include <string>

#include "comm/core/sio_port.h"
#include "dnc/core/dnc_link.h"

namespace nv {

// The name the test program is written under (in the private temporary
// folder: a name of its own, never the current folder).
constexpr const char* kTestPatternName = "TSTPATT.TAP";
// The largest test program asked for, in K bytes.
constexpr int kMaxTestPatternK = 65536;

// "File Size (in K bytes) ?": a whole number from 1 to kMaxTestPatternK,
// blanks around it allowed; false for anything else.
bool ParseTestPatternSize(const std::string& text, int& kbytes);
// "%", "O7777", kbytes x 1024 div 15 lines "G01X1.5Y2.5Z3.5", "M30", "%",
// each ended by CR LF.
std::string TestPatternProgram(int kbytes);

struct TRawSendResult {
    bool Ok = false;
    int64_t Bytes = 0;   // put to the port
    int Blocks = 0;
    std::string Error;   // why it stopped early
};
// Sends a file as it is stored, in blocks of at most 256 bytes: before each
// block it waits (pumping messages) until the port's output has room for
// it, at most holdTicks for one block; each block put shows "." on the
// screen. Stops when the file is read, the port closes, the wait runs out or
// the host's wait is stopped.
TRawSendResult SendFileRaw(TSioComPort& port, const std::string& file, TDncHost& host, int holdTicks);

struct TBinaryReceiveResult {
    bool Ok = false;
    int64_t Bytes = 0;
    std::string Error;
};
// Writes every byte the port receives into file, as it comes (flow-control
// characters included: software flow control is switched off and left so),
// until the host's wait is stopped or the port closes. The file replaces an
// old one only once it is complete.
TBinaryReceiveResult ReceiveBinary(TSioComPort& port, const std::string& file, TDncHost& host);

}  // namespace nv
