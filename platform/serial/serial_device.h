#pragma once
// A serial line on a Linux tty: exclusive open by port number through the
// port map, line settings, modem lines, break, queue counts and error
// counters. Devices without modem lines (pseudo-terminals) report "no lines"
// and accept DTR/RTS changes without effect.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nv::platform {

// The folder holding "PORTS.INI"; "" (the default) means ConfigFolder().
void SetSerialCommonFolder(const std::string& folder);
std::string SerialCommonFolder();
// The device path of port number n: key "COM<n>" of section "PORTS" in
// "PORTS.INI" of the common folder, else /dev/ttyS<n-1>. "" for n < 1.
std::string SerialPortPath(int number);

// Why an open failed.
enum class SerialOpenError { None, Missing, InUse, NoPermission, Other };
// Classifies an errno value of open/flock/ioctl.
SerialOpenError ClassifySerialOpenErrno(int err);

enum class SerialSetResult { Ok, BadBaud, BadByteSize, BadParameter, IoError };

// Modem-line bits as GetModemLines reports them.
enum : uint32_t { kLineCTS = 1, kLineDSR = 2, kLineRI = 4, kLineDCD = 8, kLineDTR = 16, kLineRTS = 32 };

struct SerialErrorCounts {
    uint32_t frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
};

struct SerialLineSettings {
    uint32_t baud = 19200;
    int dataBits = 8;   // 5..8
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 1;   // 1 or 2 (a request for 1.5 is given 2: the line has no 1.5)
    bool rtsCts = false;
    bool kernelIxon = false;   // kernel XON/XOFF on output (real UARTs)
    bool kernelIxoff = false;  // kernel XON/XOFF on input
    uint8_t xonChar = 17, xoffChar = 19;
};

// A wake-up signal a waiting thread can wait for together with a device.
class WakeupEvent {
public:
    WakeupEvent();
    ~WakeupEvent();
    WakeupEvent(const WakeupEvent&) = delete;
    WakeupEvent& operator=(const WakeupEvent&) = delete;
    bool Valid() const { return fd_ >= 0; }
    void Signal();
    bool Consume();  // true when it was signalled

private:
    friend class SerialDevice;
    int fd_ = -1;
};

// What a wait waits for: the device readable and/or writable (neither
// leaves the device out), and up to two wake-up events.
struct SerialWaitSet {
    bool read = false;
    bool write = false;
    WakeupEvent* wake[2] = {nullptr, nullptr};
};

struct SerialWaitResult {
    bool readable = false, writable = false, hangUp = false;
    bool woken[2] = {false, false};
};

// The outcome of a read or a write.
enum class SerialIoStatus {
    Ok,          // `count` bytes moved; a raw line may read 0 when it holds
                 // nothing (0 right after a wait said readable: the other
                 // end has gone)
    WouldBlock,  // nothing to read yet, or the line is full
    Closed,      // the other end hung up (the line reports an I/O error)
    Failed,      // the device failed; `ioCode` says how
};
struct SerialIoResult {
    SerialIoStatus status = SerialIoStatus::Ok;
    size_t count = 0;
    int ioCode = 0;  // Failed: the run-time error number (154 device error, 6 not open...)
};

// CPU time the calling thread has used, in nanoseconds.
int64_t ThreadCpuNanoseconds();
// One line naming the operating system, at most 80 characters.
std::string OperatingSystemDescription();

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens path read/write, non-blocking, without becoming the controlling
    // terminal, exclusively (TIOCEXCL and an flock that other processes see).
    // Returns 0 or the run-time error number (2 no such port, 5 denied...);
    // LastOpenError() classifies the failure.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // A positive number naming this opening of the device, 0 while closed.
    int Handle() const { return fd_ >= 0 ? handle_ : 0; }
    // The run-time error number of the last failed operation, from any
    // thread: a read and a write may fail at once on two threads.
    int LastIoCode() const { return lastIoCode_.load(std::memory_order_relaxed); }
    SerialOpenError LastOpenError() const { return lastOpenError_; }

    // Raw mode with the given settings; 4 data bits and unknown rates are refused.
    SerialSetResult SetLine(const SerialLineSettings& s);
    const SerialLineSettings& Line() const { return line_; }
    // The output rate the kernel holds for the line (0 when unknown).
    uint32_t KernelBaud();

    // false when the device has no modem lines (pseudo-terminal): bits then 0.
    bool GetModemLines(uint32_t& bits);
    bool HasModemLines() const { return hasLines_; }
    bool SetDTR(bool on);  // true on success or when there are no lines
    bool SetRTS(bool on);
    bool SetBreak(bool on);
    bool GetErrorCounts(SerialErrorCounts& c);  // false when the device keeps none
    bool SetRS485(bool on);                     // false when the driver lacks it

    SerialIoResult Read(void* buf, size_t n);
    SerialIoResult Write(const void* buf, size_t n);
    // Writes two stretches (the halves of a ring that wraps) in one call: a
    // partial write counts from the start of the first.
    SerialIoResult Write(const void* first, size_t n1, const void* second, size_t n2);
    int InQueue();   // bytes the kernel holds for reading
    int OutQueue();  // bytes the kernel has not sent yet
    bool FlushInput();
    bool FlushOutput();

    // Waits until the device is readable or writable as the set asks, one of
    // its wake-up events is signalled, or timeoutMs passes (-1 = no limit).
    // Returns false on a failure of the wait itself.
    bool Wait(const SerialWaitSet& set, int timeoutMs, SerialWaitResult& result);
    // The same with the limit in microseconds (-1 = no limit).
    bool WaitMicroseconds(const SerialWaitSet& set, int64_t timeoutUs, SerialWaitResult& result);

private:
    SerialIoResult IoResult(long r);
    int fd_ = -1;
    int handle_ = 0;
    std::atomic<int> lastIoCode_{0};
    bool hasLines_ = true;
    SerialOpenError lastOpenError_ = SerialOpenError::None;
    SerialLineSettings line_;
};

}  // namespace nv::platform
