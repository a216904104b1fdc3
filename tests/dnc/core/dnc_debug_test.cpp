// The debugging tools' line work: the test program, a send of a file as it
// is stored, and the capture of raw received bytes, on a real
// pseudo-terminal with the test as the machine control.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "../../comm/core/fake_port.h"
#include "../../platform/serial/socat_pty_pair.h"
#include "comm/core/sio_util.h"
#include "dnc/core/dnc_debug.h"
#include "dnc/core/dnc_link.h"
#include "line_reader.h"
#include "machine_line.h"
#include "platform/base/files.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv {
namespace {

TEST(TestPattern, SizesAndTheProgram) {
    struct {
        const char* text;
        int kbytes;  // 0 = refused
    } sizes[] = {{"1", 1}, {" 16 ", 16}, {"65536", 65536}, {"0", 0},    {"-3", 0},    {"1.5", 0},
                 {"abc", 0}, {"", 0},     {"65537", 0},     {"99999999999", 0}, {"4K", 0}};
    for (auto& s : sizes) {
        int k = -1;
        EXPECT_EQ(ParseTestPatternSize(s.text, k), s.kbytes != 0) << s.text;
        if (s.kbytes) {
            EXPECT_EQ(k, s.kbytes) << s.text;
        }
    }
    const std::string line = "G01X1.5Y2.5Z3.5\r\n";
    std::string one;
    for (int i = 0; i < 68; ++i) one += line;  // 1024 div 15
    EXPECT_EQ(TestPatternProgram(1), "%\r\nO7777\r\n" + one + "M30\r\n%\r\n");
    EXPECT_EQ(TestPatternProgram(15).size(), 10 + 1024 * line.size() + 8);
}

struct Host : TDncHost {
    std::string screen;
    std::function<bool()> stop = [] { return false; };
    std::vector<std::string> errors;
    void ShowError(const std::string& t) override { errors.push_back(t); }
    void ShowInfo(const std::string&) override {}
    void LogActivity(const std::string&) override {}
    void ShowLine(const std::string& t) override { screen += t; }
    bool StopWaiting() override { return stop(); }
};

class DebugLine : public ::testing::Test {
protected:
    void SetUp() override {
        pair = std::make_unique<test::SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        machine = test::OpenMachineEnd(*pair, dir.Path());
        ASSERT_GE(machine, 0);
        link = std::make_unique<TDncLink>(host, port, proto);
        link->SetShared(test::MachineLineShared());
        link->SetCurrentRecord(rec);
        ASSERT_TRUE(link->OpenDncPort(rec, false));
    }
    void TearDown() override {
        reader.Stop();
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        if (machine >= 0) ::close(machine);
        platform::SetSerialCommonFolder("");
    }
    static std::string AllBytes(int times) {
        std::string s;
        for (int t = 0; t < times; ++t)
            for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
        return s;
    }

    test::UiScope ui;
    test::TempDir dir;
    std::unique_ptr<test::SocatPtyPair> pair;
    int machine = -1;
    test::LineReader reader;
    TSioComPort port;
    TSioProtocol proto;
    Host host;
    std::unique_ptr<TDncLink> link;
    MachComRec rec = test::MachineLineRecord();
};

TEST_F(DebugLine, AFileGoesOutAsStoredInBlocksWithADotEach) {
    const std::string bytes = AllBytes(3) + "END";  // 771 bytes: four blocks
    test::WriteFile(dir.File("RAW.BIN"), bytes);
    reader.Start(machine);
    TRawSendResult r = SendFileRaw(port, dir.File("RAW.BIN"), host, SecsToTicks(10));
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Bytes, int64_t(bytes.size()));
    EXPECT_EQ(r.Blocks, 4);
    EXPECT_EQ(host.screen, "....");
    ui.ui.RunUntil([&] { return reader.Captured().size() >= bytes.size(); }, 30000);
    EXPECT_EQ(reader.Captured(), bytes);

    TRawSendResult missing = SendFileRaw(port, dir.File("NONE.BIN"), host, SecsToTicks(10));
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Bytes, 0);
    EXPECT_NE(missing.Error.find("cannot be read"), std::string::npos);
}

// A machine that holds the line with XOFF and never lets go: the send stops
// after the hold time instead of waiting for ever.
TEST_F(DebugLine, AHeldLineStopsTheSendAfterTheHoldTime) {
    test::WriteFile(dir.File("BIG.BIN"), std::string(64 * 1024, 'G'));
    ASSERT_EQ(::write(machine, "\x13", 1), 1);
    ui.ui.RunUntil([&] { return port.FlowState() > 0; }, 30000);
    auto start = std::chrono::steady_clock::now();
    TRawSendResult r = SendFileRaw(port, dir.File("BIG.BIN"), host, SecsToTicks(1));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "The machine does not take the data: stopped");
    EXPECT_LT(r.Bytes, int64_t(64 * 1024));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ASSERT_EQ(::write(machine, "\x11", 1), 1);
}

// Every byte the machine sends lands in the file, XON and XOFF included;
// the file replaces the old one once the capture is stopped. The capture is
// stopped when every byte was offered to it: a handler of the test's own,
// behind the capture's, counts what each delivery offered.
TEST_F(DebugLine, ReceivedBytesAreCapturedExactlyUntilStopped) {
    test::WriteFile(dir.File("CAP.BIN"), "OLD");
    const std::string bytes = AllBytes(4);
    auto offered = std::make_shared<std::atomic<size_t>>(0);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    ASSERT_NE(d, nullptr);
    std::mutex m;
    std::condition_variable cv;
    bool counting = false;
    std::thread machineSends([&] {
        {
            std::unique_lock<std::mutex> l(m);
            if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return counting; })) return;
        }
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(machine, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += size_t(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    host.stop = [&] {
        EXPECT_EQ(test::ReadFile(dir.File("CAP.BIN")), "OLD");  // kept until the capture is whole
        if (!counting) {
            // The capture's own handler is in place by its first look at the stop box.
            d->RegisterEventTriggerHandler(offered.get(), [offered](uint32_t msg, uint32_t n, int32_t) {
                if (msg == kMsgTriggerAvail) *offered += n;
            });
            std::lock_guard<std::mutex> l(m);
            counting = true;
            cv.notify_all();
        }
        return offered->load() >= bytes.size() || std::chrono::steady_clock::now() > limit;
    };
    TBinaryReceiveResult r = ReceiveBinary(port, dir.File("CAP.BIN"), host);
    d->DeregisterEventTriggerHandler(offered.get());
    machineSends.join();
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Bytes, int64_t(bytes.size()));
    EXPECT_EQ(test::ReadFile(dir.File("CAP.BIN")), bytes);
    EXPECT_EQ(port.SWFlowOptions(), TSWFlowOptions::swfNone);
    for (const std::string& n : platform::ListDirectory(dir.Path()))  // no part file left beside it
        EXPECT_TRUE(n == "PORTS.INI" || n == "CAP.BIN" || n == "ttyA" || n == "ttyB") << n;
}

}  // namespace
}  // namespace nv
