#include "platform/serial/serial_device.h"

// termios2 (arbitrary rates through BOTHER) lives in the kernel's headers,
// which cannot be mixed with glibc's <termios.h>; this file uses only the
// kernel's definitions and ioctl().
#include <asm/termbits.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"

namespace nv::platform {

namespace {
std::mutex g_folderMutex;
std::string g_commonFolder;

speed_t StandardSpeed(uint32_t baud) {
    switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return 0;
    }
}
}  // namespace

void SetSerialCommonFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_commonFolder = folder;
}

std::string SerialCommonFolder() {
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_commonFolder.empty()) return g_commonFolder;
    }
    return ConfigFolder();
}

std::string SerialPortPath(int number) {
    if (number < 1) return "";
    std::string ini = IncludeTrailingPathDelimiter(SerialCommonFolder()) + "PORTS.INI";
    std::string path = GetPrivateProfileString("PORTS", "COM" + std::to_string(number), "", ini);
    if (path.empty()) path = "/dev/ttyS" + std::to_string(number - 1);
    return path;
}

SerialOpenError ClassifySerialOpenErrno(int err) {
    switch (err) {
    case 0: return SerialOpenError::None;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR: return SerialOpenError::Missing;
    case EBUSY:
    case EWOULDBLOCK: return SerialOpenError::InUse;
    case EACCES:
    case EPERM:
    case EROFS: return SerialOpenError::NoPermission;
    default: return SerialOpenError::Other;
    }
}

WakeupEvent::WakeupEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeupEvent::~WakeupEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void WakeupEvent::Signal() {
    uint64_t one = 1;
    if (fd_ >= 0) (void)!::write(fd_, &one, sizeof one);
}

bool WakeupEvent::Consume() {
    uint64_t v = 0;
    return fd_ >= 0 && ::read(fd_, &v, sizeof v) == sizeof v && v != 0;
}

int64_t ThreadCpuNanoseconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::string OperatingSystemDescription() {
    utsname u{};
    std::string s = "Unknown";
    if (uname(&u) == 0) s = std::string(u.sysname) + " " + u.release + " " + u.machine;
    return s.substr(0, 80);
}

bool SerialDevice::Wait(const SerialWaitSet& set, int timeoutMs, SerialWaitResult& result) {
    return WaitMicroseconds(set, timeoutMs < 0 ? -1 : int64_t{timeoutMs} * 1000, result);
}

bool SerialDevice::WaitMicroseconds(const SerialWaitSet& set, int64_t timeoutUs, SerialWaitResult& result) {
    result = {};
    const bool wantRead = set.read, wantWrite = set.write;
    WakeupEvent* wake0 = set.wake[0];
    WakeupEvent* wake1 = set.wake[1];
    pollfd fds[3];
    int n = 0, devAt = -1, w0 = -1, w1 = -1;
    if (fd_ >= 0 && (wantRead || wantWrite)) {
        devAt = n;
        fds[n++] = {fd_, static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0)), 0};
    }
    if (wake0 && wake0->Valid()) {
        w0 = n;
        fds[n++] = {wake0->fd_, POLLIN, 0};
    }
    if (wake1 && wake1->Valid()) {
        w1 = n;
        fds[n++] = {wake1->fd_, POLLIN, 0};
    }
    timespec limit{};
    if (timeoutUs >= 0) {
        limit.tv_sec = static_cast<time_t>(timeoutUs / 1000000);
        limit.tv_nsec = static_cast<long>(timeoutUs % 1000000) * 1000;
    }
    int r;
    do {
        r = ::ppoll(fds, static_cast<nfds_t>(n), timeoutUs >= 0 ? &limit : nullptr, nullptr);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return false;
    if (devAt >= 0) {
        short re = fds[devAt].revents;
        result.readable = (re & POLLIN) != 0;
        result.writable = (re & POLLOUT) != 0;
        result.hangUp = (re & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    if (w0 >= 0) result.woken[0] = (fds[w0].revents & POLLIN) != 0;
    if (w1 >= 0) result.woken[1] = (fds[w1].revents & POLLIN) != 0;
    return true;
}

SerialDevice::~SerialDevice() { Close(); }

int SerialDevice::Open(const std::string& path) {
    Close();
    lastOpenError_ = SerialOpenError::None;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        termios2 t;
        if (ioctl(fd, TCGETS2, &t) != 0) {
            err = errno == ENOTTY ? ENODEV : errno;  // not a terminal: no such port
        } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            err = errno;
        } else if (ioctl(fd, TIOCEXCL) != 0) {
            err = errno;
        }
        if (err != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        lastOpenError_ = ClassifySerialOpenErrno(err);
        const int code = ErrnoToIoCode(err);
        lastIoCode_ = code;
        return code ? code : 162;
    }
    fd_ = fd;
    static std::atomic<int> openings{0};
    handle_ = ++openings;
    if (handle_ <= 0) handle_ = openings = 1;
    uint32_t bits = 0;
    hasLines_ = true;
    GetModemLines(bits);
    return 0;
}

void SerialDevice::Close() {
    if (fd_ < 0) return;
    // The exclusive mode belongs to the tty, not to this descriptor: clear it
    // so that a peer still holding the line lets the next open in.
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

SerialSetResult SerialDevice::SetLine(const SerialLineSettings& s) {
    if (fd_ < 0) {
        lastIoCode_ = 6;
        return SerialSetResult::IoError;
    }
    if (s.baud == 0) return SerialSetResult::BadBaud;
    tcflag_t size;
    switch (s.dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return SerialSetResult::BadByteSize;
    }
    if (s.parity < 0 || s.parity > 4) return SerialSetResult::BadParameter;
    termios2 t;
    if (ioctl(fd_, TCGETS2, &t) != 0) {
        lastIoCode_ = ErrnoToIoCode(errno);
        return SerialSetResult::IoError;
    }
    t.c_iflag = 0;
    if (s.kernelIxon) t.c_iflag |= IXON;
    if (s.kernelIxoff) t.c_iflag |= IXOFF;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CREAD | CLOCAL | HUPCL | size;
    switch (s.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (s.stopBits >= 2) t.c_cflag |= CSTOPB;
    if (s.rtsCts) t.c_cflag |= CRTSCTS;
    speed_t code = StandardSpeed(s.baud);
    if (code != 0) {
        t.c_cflag |= code;
        t.c_ispeed = t.c_ospeed = s.baud;
    } else {
        t.c_cflag |= BOTHER;
        t.c_ispeed = t.c_ospeed = s.baud;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = s.xonChar;
    t.c_cc[VSTOP] = s.xoffChar;
    if (ioctl(fd_, TCSETS2, &t) != 0) {
        if (errno == EINVAL) return SerialSetResult::BadBaud;
        lastIoCode_ = ErrnoToIoCode(errno);
        return SerialSetResult::IoError;
    }
    line_ = s;
    if (line_.stopBits > 2 || line_.stopBits < 1) line_.stopBits = line_.stopBits < 1 ? 1 : 2;
    return SerialSetResult::Ok;
}

uint32_t SerialDevice::KernelBaud() {
    termios2 t;
    if (fd_ < 0 || ioctl(fd_, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}

bool SerialDevice::GetModemLines(uint32_t& bits) {
    bits = 0;
    if (fd_ < 0 || !hasLines_) return false;
    int m = 0;
    if (ioctl(fd_, TIOCMGET, &m) != 0) {
        if (errno == ENOTTY || errno == EINVAL) hasLines_ = false;
        return false;
    }
    if (m & TIOCM_CTS) bits |= kLineCTS;
    if (m & TIOCM_DSR) bits |= kLineDSR;
    if (m & TIOCM_RI) bits |= kLineRI;
    if (m & TIOCM_CD) bits |= kLineDCD;
    if (m & TIOCM_DTR) bits |= kLineDTR;
    if (m & TIOCM_RTS) bits |= kLineRTS;
    return true;
}

namespace {
bool SetLineBit(int fd, bool& hasLines, int bit, bool on) {
    if (fd < 0) return false;
    if (!hasLines) return true;
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0) return true;
    if (errno == ENOTTY || errno == EINVAL) {
        hasLines = false;
        return true;
    }
    return false;
}
}  // namespace

bool SerialDevice::SetDTR(bool on) { return SetLineBit(fd_, hasLines_, TIOCM_DTR, on); }
bool SerialDevice::SetRTS(bool on) { return SetLineBit(fd_, hasLines_, TIOCM_RTS, on); }

bool SerialDevice::SetBreak(bool on) {
    if (fd_ < 0) return false;
    if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0) return true;
    return errno == ENOTTY || errno == EINVAL;  // a pseudo-terminal has no break
}

bool SerialDevice::GetErrorCounts(SerialErrorCounts& c) {
    c = {};
    if (fd_ < 0) return false;
    serial_icounter_struct ic{};
    if (ioctl(fd_, TIOCGICOUNT, &ic) != 0) return false;
    c.frame = static_cast<uint32_t>(ic.frame);
    c.overrun = static_cast<uint32_t>(ic.overrun);
    c.parity = static_cast<uint32_t>(ic.parity);
    c.brk = static_cast<uint32_t>(ic.brk);
    c.bufOverrun = static_cast<uint32_t>(ic.buf_overrun);
    return true;
}

bool SerialDevice::SetRS485(bool on) {
    if (fd_ < 0) return false;
    serial_rs485 rs{};
    if (on) rs.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    return ioctl(fd_, TIOCSRS485, &rs) == 0;
}

SerialIoResult SerialDevice::IoResult(long r) {
    SerialIoResult out;
    if (r >= 0) {
        out.count = static_cast<size_t>(r);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        out.status = SerialIoStatus::WouldBlock;
    } else if (errno == EIO) {
        // A tty whose other end hung up fails its reads and writes with EIO.
        out.status = SerialIoStatus::Closed;
        out.ioCode = ErrnoToIoCode(errno);
    } else {
        out.status = SerialIoStatus::Failed;
        out.ioCode = ErrnoToIoCode(errno);
        if (out.ioCode == 0) out.ioCode = 162;
    }
    if (out.ioCode) lastIoCode_ = out.ioCode;
    return out;
}

SerialIoResult SerialDevice::Read(void* buf, size_t n) {
    if (fd_ < 0) return {SerialIoStatus::Failed, 0, lastIoCode_ = 6};
    if (n == 0) return {};
    for (;;) {
        ssize_t r = ::read(fd_, buf, n);
        if (r < 0 && errno == EINTR) continue;
        return IoResult(r);
    }
}

SerialIoResult SerialDevice::Write(const void* buf, size_t n) {
    if (fd_ < 0) return {SerialIoStatus::Failed, 0, lastIoCode_ = 6};
    if (n == 0) return {};
    for (;;) {
        ssize_t r = ::write(fd_, buf, n);
        if (r < 0 && errno == EINTR) continue;
        return IoResult(r);
    }
}

SerialIoResult SerialDevice::Write(const void* first, size_t n1, const void* second, size_t n2) {
    if (n2 == 0) return Write(first, n1);
    if (n1 == 0) return Write(second, n2);
    if (fd_ < 0) return {SerialIoStatus::Failed, 0, lastIoCode_ = 6};
    iovec parts[2] = {{const_cast<void*>(first), n1}, {const_cast<void*>(second), n2}};
    for (;;) {
        ssize_t r = ::writev(fd_, parts, 2);
        if (r < 0 && errno == EINTR) continue;
        return IoResult(r);
    }
}

int SerialDevice::InQueue() {
    int n = 0;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0) return 0;
    return n;
}

int SerialDevice::OutQueue() {
    int n = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCOUTQ, &n) != 0) return 0;
    return n;
}

bool SerialDevice::FlushInput() { return fd_ >= 0 && ioctl(fd_, TCFLSH, TCIFLUSH) == 0; }
bool SerialDevice::FlushOutput() { return fd_ >= 0 && ioctl(fd_, TCFLSH, TCOFLUSH) == 0; }

}  // namespace nv::platform
