// The DNC terminal's roads over real pseudo-terminals: our port on one end of
// a socat pair, a peer (socat copying to or from a file, or the test holding
// the other end) on the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "../../comm/fake_port.h"
#include "../../comm/spawned_peer.h"
#include "../../platform/serial/socat_pty_pair.h"
#include "comm/sio_util.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/send_file.h"
#include "platform/base/files.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::SocatPtyPair;
using test::SpawnedPeer;
using test::TempDir;
using test::UiScope;

struct RecordingHost : DncHost {
    std::vector<std::string> errors, infos, log;
    std::string verbose;
    bool stop = false;
    void ShowError(const std::string& t) override { errors.push_back(t); }
    void ShowInfo(const std::string& t) override { infos.push_back(t); }
    void LogActivity(const std::string& t) override { log.push_back(t); }
    void Verbose(const std::string& t) override { verbose += t; }
    bool StopWaiting() override { return stop; }
};

// The tape an independent script makes of a program (its own EIA table).
const char* kOracle = R"PY(
import sys
eia = {'0':0x20,'1':0x01,'2':0x02,'3':0x13,'4':0x04,'5':0x15,'6':0x16,'7':0x07,'8':0x08,'9':0x19,
'A':0x61,'B':0x62,'C':0x73,'D':0x64,'E':0x75,'F':0x76,'G':0x67,'H':0x68,'I':0x79,'J':0x51,'K':0x52,
'L':0x43,'M':0x54,'N':0x45,'O':0x46,'P':0x57,'Q':0x58,'R':0x49,'S':0x32,'T':0x23,'U':0x34,'V':0x25,
'W':0x26,'X':0x37,'Y':0x38,'Z':0x29,' ':0x10,'%':0x0B,'(':0x1A,')':0x4A,'.':0x6B,'-':0x40,'/':0x31,'+':0x70}
code, src, out = int(sys.argv[1]), open(sys.argv[2],'rb').read(), bytearray()
for line in src.decode().replace('\r\n','\n').split('\n')[:-1]:
    if code == 0:
        out += bytes(eia[c.upper()] for c in line) + b'\x80'
    elif code == 1:
        out += bytes(b | 0x80 if bin(b).count('1') % 2 else b for b in (line + '\r').encode()) + b'\x0a'
    else:
        out += (line + '\r\n').encode()
sys.stdout.buffer.write(out)
)PY";

std::string Program(int lines) {
    std::string s = "%\r\nO1000 (DNC TEST)\r\n";
    for (int i = 1; i <= lines; ++i)
        s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 97) + ".5 Y-" + std::to_string(i % 31) +
             " F200\r\n";
    return s + "M30\r\n%\r\n";
}

class DncLine : public ::testing::Test {
protected:
    void SetUp() override {
        pair = std::make_unique<SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\n");
        platform::SetSerialCommonFolder(dir.Path());
        hold = ::open(pair->B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(hold, 0);
        // A real line stays up while our port is closed; a pty pair only
        // while someone holds each end.
        holdA = ::open(pair->A().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(holdA, 0);
        link = std::make_unique<DncLink>(host, port, proto);
        DncSharedSettings s;
        s.DtrDelay = 2;
        s.CurrentMachine = "MILL";
        link->SetShared(s);
        rec.Port = 4;      // COM5
        rec.Baud = 10;     // 115200
        rec.DataBits = 4;  // 8
        rec.Parity = 0;
        rec.StopBits = 0;
        rec.XonXoff = 1;
        rec.EofTimeout = 1;
        rec.SendInit.clear();
        link->OnFinished = [this](int code, bool, const std::string&) {
            result = code;
            finished = true;
        };
    }
    void TearDown() override {
        StopReader();
        if (proto.InProgress()) proto.CancelProtocol();
        ui.ui.RunUntil([&] { return !proto.InProgress(); }, 5000);
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 5000);
        if (hold >= 0) ::close(hold);
        if (holdA >= 0) ::close(holdA);
        platform::SetSerialCommonFolder("");
    }
    // The peer reads on its own thread, as a machine on its own line would.
    void StartReader() {
        reader = std::thread([this] {
            char buf[4096];
            while (!stopReader) {
                ssize_t n = ::read(hold, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> l(mu);
                    captured.append(buf, size_t(n));
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
    }
    void StopReader() {
        stopReader = true;
        if (reader.joinable()) reader.join();
    }
    std::string Take() {
        std::lock_guard<std::mutex> l(mu);
        return std::exchange(captured, std::string());
    }
    // Runs the user-interface queue for ms and returns what the peer read.
    std::string Drain(int ms) {
        bool own = !reader.joinable();
        if (own) StartReader();
        ui.ui.RunUntil([] { return false; }, ms);
        if (own) StopReader(), stopReader = false;
        return Take();
    }

    UiScope ui;
    TempDir dir;
    std::unique_ptr<SocatPtyPair> pair;
    int hold = -1, holdA = -1;
    std::thread reader;
    std::atomic<bool> stopReader{false};
    std::mutex mu;
    std::string captured;
    TSioComPort port;
    TSioProtocol proto;
    RecordingHost host;
    std::unique_ptr<DncLink> link;
    MachComRec rec;
    bool finished = false;
    int result = 1;
};

TEST_F(DncLine, AProgramGoesOutInEveryTapeCodeAsTheOracleComputesIt) {
    std::string prog = Program(2000);
    test::WriteFile(dir.File("P.NC"), prog);
    for (int tcode : {0, 1, 2}) {
        SCOPED_TRACE(tcode);
        rec.TapeCode = tcode;
        rec.LeaderLength = 1;
        rec.SendStart = "/037";
        rec.SendEnd = "/004";
        link->SetCurrentRecord(rec);
        ASSERT_TRUE(BuildSendFiles(rec, {}, prog, dir.File("send.tmp"), dir.File("body.tmp")).Ok);
        std::string expect;
        ASSERT_EQ(test::RunPython(kOracle, {std::to_string(tcode), dir.File("P.NC")}, expect), 0);
        expect = std::string("\x25") + std::string(11, '\0') + expect + std::string(11, '\0') + "\x04";
        finished = false;
        ASSERT_TRUE(link->StartSend(dir.File("send.tmp"), dir.File("P.NC")));
        StartReader();
        ui.ui.RunUntil([&] { return finished; }, 30000);
        ASSERT_TRUE(finished);
        std::string got;
        for (int i = 0; i < 200 && got.size() < expect.size(); ++i) got += Drain(10);
        StopReader();
        stopReader = false;
        EXPECT_EQ(result, 0);
        ASSERT_EQ(got.size(), expect.size());
        EXPECT_TRUE(got == expect);
        if (tcode == 0)
            for (char c : got) {
                uint8_t b = static_cast<uint8_t>(c);
                if (b != 0 && b != 0x80 && b != 0x25 && b != 0x04) {
                    ASSERT_EQ(__builtin_popcount(b) & 1, 1) << int(b);
                }
            }
    }
    EXPECT_EQ(host.log.front(), "DNC Send File [" + dir.File("P.NC") + "]");
    EXPECT_EQ(host.infos.back(), "Down/Up Load Successful");
}

TEST_F(DncLine, AReceivedTapeComesBackAsTheProgram) {
    // EIA reads 0x1A back as ':', so this program has no comment.
    std::string prog = Program(300);
    prog.replace(prog.find(" (DNC TEST)"), 11, "");
    for (int tcode : {0, 1, 2}) {
        test::WriteFile(dir.File("R.TAP"), "OLD");
        SCOPED_TRACE(tcode);
        rec.TapeCode = tcode;
        link->SetCurrentRecord(rec);
        SendBodyOptions o;
        o.TapeCode = tcode;
        std::string tape = std::string(21, '\0') + ConvertSendBody(prog, o).Body;
        finished = false;
        ASSERT_TRUE(link->StartReceive(dir.File("R.TAP")));
        ASSERT_EQ(::write(hold, tape.data(), tape.size()), ssize_t(tape.size()));
        ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 20000));
        EXPECT_EQ(result, 0);
        std::string got = test::ReadFile(dir.File("R.TAP"));
        // The leader is blank tape: NULs that the conversion keeps for EIA.
        if (tcode == 0) got.erase(0, got.find_first_not_of('\0'));
        else if (tcode == 1) got.erase(0, got.find_first_not_of('\0'));
        EXPECT_EQ(got.size(), prog.size());
        EXPECT_TRUE(got == prog) << got.substr(0, 80);
    }
    EXPECT_EQ(host.log.back(), "DNC Receive File [" + dir.File("R.TAP") + "]");

    // Cancelled halfway: reported, and the old program stays.
    finished = false;
    ASSERT_TRUE(link->StartReceive(dir.File("R.TAP")));
    ASSERT_EQ(::write(hold, "N10", 3), 3);
    ui.ui.RunUntil([] { return false; }, 200);
    link->Cancel();
    ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 10000));
    EXPECT_NE(result, 0);
    EXPECT_EQ(host.errors.back(), "Cancel Pressed, Data May Have Been Lost !!");
    EXPECT_EQ(test::ReadFile(dir.File("R.TAP")), prog);
    EXPECT_FALSE(platform::FileExists(dir.File("R.TAP.part")));
}

TEST_F(DncLine, AHubMachineSwitchesTheHubFirst) {
    MachComRec hub = rec;
    hub.SendInit.clear();
    link->SetHubRecord(2, hub);  // hub 2 sits on COM5
    rec.Hub = 2;
    rec.Port = 2;  // hub port 3
    rec.SendInit = "G/-50H";
    rec.TapeCode = 2;
    link->SetCurrentRecord(rec);
    ASSERT_TRUE(link->OpenDncPort(rec, false));
    EXPECT_EQ(port.ComNumber(), 5);
    link->SendControlString(rec.SendInit);
    EXPECT_EQ(Drain(300), "2GH");
    EXPECT_NE(host.verbose.find("Selecting HUB#2 Port#3"), std::string::npos);
    EXPECT_EQ(link->PortStatus(), " COM5 8N1 115200");

    rec.Hub = 3;  // not defined
    EXPECT_FALSE(link->OpenDncPort(rec, false));
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back(), "HUB #3 Has not been Defined!");
}

TEST_F(DncLine, APortThatCannotBeOpenedIsRefused) {
    rec.Port = 6;  // COM7 is not mapped to anything that exists here
    test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\nCOM7=" + dir.File("none") + "\r\n");
    link->SetCurrentRecord(rec);
    EXPECT_FALSE(link->StartSend(dir.File("x"), "x"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0],
              "The Selected Port Number (7) Cannot Be Opened\r\nEither the Port Does Not Exist or it is Already in Use");
}

TEST_F(DncLine, TheXonWaitEndsOnXonOrStop) {
    link->SetCurrentRecord(rec);
    ASSERT_TRUE(link->OpenDncPort(rec, false));
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(::write(hold, "ab\x11", 3), 3);
    });
    EXPECT_TRUE(link->WaitForXon());
    peer.join();
    host.stop = true;
    EXPECT_FALSE(link->WaitForXon());
}

TEST_F(DncLine, APeerHoldingXoffDoesNotHangTheClose) {
    rec.XonXoff = 3;  // we obey XON/XOFF
    rec.XoffTimeout = 0;
    rec.TapeCode = 2;
    link->SetCurrentRecord(rec);
    ASSERT_TRUE(link->OpenDncPort(rec, false));
    ASSERT_EQ(::write(hold, "\x13", 1), 1);
    DelayMs(100);
    PumpOneMessage();
    port.PutString(std::string(2000, 'X'));
    auto t0 = std::chrono::steady_clock::now();
    link->SetPortOpen(false);
    EXPECT_FALSE(port.Open());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

}  // namespace
}  // namespace nv
