// The serial device layer on real pseudo-terminals joined by socat.
#include <gtest/gtest.h>

#include <cerrno>
#include <atomic>
#include <chrono>
#include <functional>
#include <spawn.h>
#include <thread>
#include <vector>

#include "platform/serial/serial_device.h"
#include "socat_pty_pair.h"
#include "support/test_support.h"

namespace nv::platform {
namespace {

using test::SocatPtyPair;
using test::TempDir;

// Reads until n bytes came or twenty seconds passed.
std::string ReadSome(SerialDevice& d, size_t n) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
        char buf[256];
        SerialIoResult r = d.Read(buf, sizeof buf);
        if (r.status == SerialIoStatus::Ok) got.append(buf, r.count);
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

TEST(SerialDevice, PortMapComesFromPortsIniWithTtySDefaults) {
    TempDir dir;
    SetSerialCommonFolder(dir.Path());
    test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM3=/dev/ttyUSB0\r\ncom7 = /tmp/link\r\n");
    EXPECT_EQ(SerialPortPath(3), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPortPath(7), "/tmp/link");
    EXPECT_EQ(SerialPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialPortPath(12), "/dev/ttyS11");
    EXPECT_EQ(SerialPortPath(0), "");
    SetSerialCommonFolder("");
}

TEST(SerialDevice, OpenErrorsAreClassified) {
    struct {
        int err;
        SerialOpenError kind;
    } cases[] = {
        {ENOENT, SerialOpenError::Missing}, {ENXIO, SerialOpenError::Missing},  {ENODEV, SerialOpenError::Missing},
        {EBUSY, SerialOpenError::InUse},    {EWOULDBLOCK, SerialOpenError::InUse}, {EACCES, SerialOpenError::NoPermission},
        {EPERM, SerialOpenError::NoPermission}, {EIO, SerialOpenError::Other},
    };
    for (auto c : cases) EXPECT_EQ(ClassifySerialOpenErrno(c.err), c.kind) << c.err;

    TempDir dir;
    SerialDevice d;
    EXPECT_EQ(d.Open(dir.File("missing")), 2);  // the run-time error number
    EXPECT_EQ(d.LastOpenError(), SerialOpenError::Missing);
    test::WriteFile(dir.File("plain"), "x");
    EXPECT_NE(d.Open(dir.File("plain")), 0);  // a plain file is no port
    EXPECT_EQ(d.LastOpenError(), SerialOpenError::Missing);
}

TEST(SerialDevice, ExclusiveOpenAgainstThisAndAnotherProcess) {
    TempDir dir;
    SocatPtyPair pair(dir.Path());
    ASSERT_TRUE(pair.Ready());
    SerialDevice a, b;
    ASSERT_EQ(a.Open(pair.A()), 0);
    EXPECT_NE(b.Open(pair.A()), 0);
    EXPECT_EQ(b.LastOpenError(), SerialOpenError::InUse);
    a.Close();
    ASSERT_EQ(b.Open(pair.A()), 0);  // free again once closed
    b.Close();

    // Another process takes the line's lock and holds it.
    std::vector<std::string> args = {test::Python3(), "-c",
                                     "import fcntl,os,sys,time\n"
                                     "fd=os.open(sys.argv[1],os.O_RDWR|os.O_NOCTTY)\n"
                                     "fcntl.flock(fd,fcntl.LOCK_EX)\n"
                                     "time.sleep(20)\n",
                                     pair.A()};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    bool held = false;
    for (int i = 0; i < 1500 && !held; ++i) {
        if (a.Open(pair.A()) == 0) {
            a.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else {
            held = a.LastOpenError() == SerialOpenError::InUse;
        }
    }
    kill(pid, SIGTERM);
    int st;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(held);
}

TEST(SerialDevice, LineSettingsOnAPseudoTerminal) {
    TempDir dir;
    SocatPtyPair pair(dir.Path());
    ASSERT_TRUE(pair.Ready());
    SerialDevice d;
    ASSERT_EQ(d.Open(pair.A()), 0);
    struct {
        uint32_t baud;
        int bits, parity, stop;
        SerialSetResult result;
    } cases[] = {
        {19200, 8, 0, 1, SerialSetResult::Ok},   {14400, 7, 2, 1, SerialSetResult::Ok},
        {56000, 8, 3, 2, SerialSetResult::Ok},   {128000, 5, 4, 2, SerialSetResult::Ok},
        {256000, 6, 1, 1, SerialSetResult::Ok},  {115200, 4, 0, 1, SerialSetResult::BadByteSize},
        {9600, 9, 0, 1, SerialSetResult::BadByteSize}, {0, 8, 0, 1, SerialSetResult::BadBaud},
        {9600, 8, 7, 1, SerialSetResult::BadParameter},
    };
    for (auto c : cases) {
        SerialLineSettings s;
        s.baud = c.baud;
        s.dataBits = c.bits;
        s.parity = c.parity;
        s.stopBits = c.stop;
        EXPECT_EQ(d.SetLine(s), c.result) << c.baud << " " << c.bits;
        // Odd rates go through BOTHER. (A pseudo-terminal keeps 8 data bits
        // and no parity whatever is set, so only the rate can be read back.)
        if (c.result == SerialSetResult::Ok) {
            EXPECT_EQ(d.KernelBaud(), c.baud);
        }
    }
}

TEST(SerialDevice, PseudoTerminalHasNoModemLinesButCarriesData) {
    TempDir dir;
    SocatPtyPair pair(dir.Path());
    ASSERT_TRUE(pair.Ready());
    SerialDevice a, b;
    ASSERT_EQ(a.Open(pair.A()), 0);
    ASSERT_EQ(b.Open(pair.B()), 0);
    ASSERT_EQ(a.SetLine({}), SerialSetResult::Ok);
    ASSERT_EQ(b.SetLine({}), SerialSetResult::Ok);
    uint32_t lines = 99;
    EXPECT_FALSE(a.GetModemLines(lines));
    EXPECT_EQ(lines, 0u);
    EXPECT_FALSE(a.HasModemLines());
    EXPECT_TRUE(a.SetDTR(false));
    EXPECT_TRUE(a.SetRTS(true));
    EXPECT_TRUE(a.SetBreak(true));
    EXPECT_TRUE(a.SetBreak(false));

    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    ASSERT_EQ(a.Write(bytes.data(), bytes.size()).count, 256u);
    EXPECT_EQ(ReadSome(b, 256), bytes);  // raw: every byte value passes untouched
    // Two stretches (a ring's halves) go out in one write, in order.
    EXPECT_EQ(a.Write("ab", 2, "cde", 3).count, 5u);
    EXPECT_EQ(a.Write("", 0, "f", 1).count, 1u);
    EXPECT_EQ(a.Write("g", 1, "", 0).count, 1u);
    EXPECT_EQ(ReadSome(b, 7), "abcdefg");
    char c;
    SerialIoResult none = b.Read(&c, 1);  // nothing more came
    EXPECT_EQ(none.count, 0u);
    EXPECT_NE(none.status, SerialIoStatus::Failed);
    SerialDevice closed;
    SerialIoResult r = closed.Write("x", 1);
    EXPECT_EQ(r.status, SerialIoStatus::Failed);
    EXPECT_EQ(r.ioCode, 6);  // not open
    EXPECT_EQ(closed.Handle(), 0);
    EXPECT_GT(a.Handle(), 0);
    EXPECT_NE(a.Handle(), b.Handle());

    SerialWaitResult w;
    WakeupEvent wake;
    wake.Signal();
    ASSERT_TRUE(a.Wait({true, false, {&wake, nullptr}}, 1000, w));
    EXPECT_TRUE(w.woken[0]);
    EXPECT_FALSE(w.readable);
    EXPECT_TRUE(wake.Consume());
    EXPECT_FALSE(wake.Consume());
    ASSERT_TRUE(a.Wait({false, true}, 1000, w));
    EXPECT_TRUE(w.writable);
}

// Runs `threads` loops of `failing` at once while the calling thread asks for
// the last error code; returns the codes it saw (0 before the first failure).
std::vector<int> CodesSeenWhileFailing(SerialDevice& d, const std::vector<std::function<void()>>& failing) {
    std::atomic<int> started{0}, done{0};
    std::vector<std::thread> threads;
    for (const auto& f : failing)
        threads.emplace_back([&, f] {
            ++started;
            while (started < static_cast<int>(failing.size())) {
            }
            for (int i = 0; i < 20000; ++i) f();
            ++done;
        });
    std::vector<int> seen;
    while (done < static_cast<int>(failing.size())) {
        int c = d.LastIoCode();
        if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
    for (auto& t : threads) t.join();
    seen.push_back(d.LastIoCode());
    return seen;
}

// The line's error code is kept by whichever thread failed last: a read on
// the input thread and a write on the output thread may fail at the same
// moment (the far end went away), and the code is read from any thread.
TEST(SerialDevice, ReadsAndWritesFailingAtOnceOnSeveralThreads) {
    char c;
    SerialDevice closed;
    auto read = [&] { closed.Read(&c, 1); };
    auto write = [&] { closed.Write("x", 1); };
    for (int code : CodesSeenWhileFailing(closed, {read, write})) EXPECT_TRUE(code == 0 || code == 6) << code;
    EXPECT_EQ(closed.LastIoCode(), 6);

    // A line whose other end has gone: both writers fail with the device
    // error, and the reader finds nothing.
    TempDir dir;
    SerialDevice d;
    {
        SocatPtyPair pair(dir.Path());
        ASSERT_TRUE(pair.Ready());
        ASSERT_EQ(d.Open(pair.A()), 0);
        ASSERT_EQ(d.SetLine({}), SerialSetResult::Ok);
    }
    SerialWaitResult w;
    ASSERT_TRUE(d.Wait({true, false}, 20000, w));
    ASSERT_TRUE(w.hangUp);
    auto readOpen = [&] { d.Read(&c, 1); };
    auto writeOpen = [&] { d.Write("x", 1); };
    for (int code : CodesSeenWhileFailing(d, {readOpen, writeOpen, writeOpen}))
        EXPECT_TRUE(code == 0 || code == 154) << code;
    EXPECT_EQ(d.LastIoCode(), 154);
}

}  // namespace
}  // namespace nv::platform
