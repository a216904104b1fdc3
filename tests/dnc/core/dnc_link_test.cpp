// The DNC terminal's roads over real pseudo-terminals: our port on one end of
// a socat pair, a peer (socat copying to or from a file, or the test holding
// the other end) on the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "../../comm/core/fake_port.h"
#include "../../comm/core/spawned_peer.h"
#include "line_reader.h"
#include "../../platform/serial/socat_pty_pair.h"
#include "comm/base/sio_errors.h"
#include "comm/core/sio_util.h"
#include "dnc/core/direct_transfer.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/tape_code.h"
#include "dnc/core/send_file.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::SocatPtyPair;
using test::SpawnedPeer;
using test::TempDir;
using test::UiScope;

struct RecordingHost : TDncHost {
    std::vector<std::string> errors, infos, log;
    std::string verbose;
    bool stop = false;
    void ShowError(const std::string& t) override { errors.push_back(t); }
    void ShowInfo(const std::string& t) override { infos.push_back(t); }
    void LogActivity(const std::string& t) override { log.push_back(t); }
    void Verbose(const std::string& t) override { verbose += t; }
    bool StopWaiting() override { return stop || (stopWhen && stopWhen()); }
    std::function<bool()> stopWhen;
    void ShowLine(const std::string& t) override { screen += t; }
    bool Confirm(const std::string& q) override {
        questions.push_back(q);
        return yes;
    }
    std::string screen;
    std::vector<std::string> questions;
    bool yes = false;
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

std::string Hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) h += std::string{d[c >> 4], d[c & 15], ' '};
    return h;
}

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
        link = std::make_unique<TDncLink>(host, port, proto);
        TDncSharedSettings s;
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
        ui.ui.RunUntil([&] { return !proto.InProgress(); }, 30000);
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        if (hold >= 0) ::close(hold);
        if (holdA >= 0) ::close(holdA);
        platform::SetSerialCommonFolder("");
    }
    // The peer reads on its own thread, as a machine on its own line would.
    void StartReader() { reader.Start(hold); }
    void StopReader() { reader.Stop(); }
    std::string Take() { return reader.Take(); }
    // The bytes a receive has in its file (read under the lock the
    // protocol's steps hold).
    int64_t Written() {
        std::lock_guard<std::recursive_mutex> lock(proto.Record().Lock);
        return proto.Record().BytesDone;
    }
    // Runs the user-interface queue for ms and returns what the peer read.
    std::string Drain(int ms) {
        bool own = !reader.Running();
        if (own) StartReader();
        ui.ui.RunUntil([] { return false; }, ms);
        if (own) StopReader();
        return Take();
    }

    UiScope ui;
    TempDir dir;
    std::unique_ptr<SocatPtyPair> pair;
    int hold = -1, holdA = -1;
    test::LineReader reader;
    TSioComPort port;
    TSioProtocol proto;
    RecordingHost host;
    std::unique_ptr<TDncLink> link;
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

// The program as an EIA tape reads back: where characters share a code the
// receiver reads ':' for '(' and '~' for ')'.
std::string AsEiaReadsIt(std::string s) {
    std::replace(s.begin(), s.end(), '(', ':');
    std::replace(s.begin(), s.end(), ')', '~');
    return s;
}

TEST_F(DncLine, AReceivedTapeComesBackAsTheProgram) {
    // The comment's '(' is 0x1A in EIA: data, not the end of the tape.
    const std::string source = Program(300);
    for (int tcode : {0, 1, 2}) {
        std::string prog = tcode == 0 ? AsEiaReadsIt(source) : source;
        test::WriteFile(dir.File("R.TAP"), "OLD");
        SCOPED_TRACE(tcode);
        rec.TapeCode = tcode;
        link->SetCurrentRecord(rec);
        TSendBodyOptions o;
        o.TapeCode = tcode;
        std::string tape = std::string(21, '\0') + ConvertSendBody(source, o).Body;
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
    const std::string prog = source;

    // Cancelled halfway: reported, and the old program stays.
    finished = false;
    ASSERT_TRUE(link->StartReceive(dir.File("R.TAP")));
    ASSERT_EQ(::write(hold, "N10", 3), 3);
    ui.ui.RunUntil([] { return false; }, 200);
    link->Cancel();
    ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 30000));
    EXPECT_NE(result, 0);
    EXPECT_EQ(host.errors.back(), "Cancel Pressed, Data May Have Been Lost !!");
    EXPECT_EQ(test::ReadFile(dir.File("R.TAP")), prog);
    EXPECT_FALSE(platform::FileExists(dir.File("R.TAP.part")));
}

// The line goes away halfway through a tape (socat killed: both masters of
// the pair close, so our end reads the hang-up as a pseudo-terminal reports
// it). The end-of-file time-out is far off: only the hang-up ends it.
TEST_F(DncLine, AHangUpDuringAReceiveFailsItAndTheOldProgramStays) {
    rec.TapeCode = tcEia;
    rec.EofTimeout = 120;
    link->SetCurrentRecord(rec);
    test::WriteFile(dir.File("R.TAP"), "OLD");
    TSendBodyOptions o;
    o.TapeCode = tcEia;
    const std::string tape = ConvertSendBody(Program(60), o).Body;
    const std::string half = tape.substr(0, tape.size() / 2);
    ASSERT_GT(half.size(), 600u);
    ASSERT_TRUE(link->StartReceive(dir.File("R.TAP")));
    ASSERT_EQ(::write(hold, half.data(), half.size()), ssize_t(half.size()));
    // Two whole blocks of 256 are in the file before the line goes.
    ASSERT_TRUE(ui.ui.RunUntil([&] { return Written() >= 512; }, 20000));
    ASSERT_FALSE(finished);
    ::kill(pair->Pid(), SIGKILL);
    ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 30000)) << "the receive did not see the hang-up";
    EXPECT_EQ(result, ecAbortNoCarrier);
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back(), "Protocol Error:  " + ErrorMsg(ecAbortNoCarrier));
    EXPECT_EQ(test::ReadFile(dir.File("R.TAP")), "OLD");
    EXPECT_FALSE(platform::FileExists(dir.File("R.TAP.part")));
    EXPECT_EQ(host.log.back(), "DNC Receive Failed [" + dir.File("R.TAP") + "]");
    // What came is offered as text, and it is what the machine sent.
    const std::string got = link->PartialText();
    EXPECT_GE(got.size(), 400u);
    EXPECT_EQ(got, AsEiaReadsIt(Program(60)).substr(0, got.size()));
}

// The port closed under a receive (the operator closes it, its window
// goes) ends the receive as failed: the link is free, says why, the old
// program stays, and the finish does not open the port again.
TEST_F(DncLine, APortClosedDuringAReceiveFailsItAndTheOldProgramStays) {
    rec.TapeCode = 2;
    rec.EofTimeout = 120;
    link->SetCurrentRecord(rec);
    test::WriteFile(dir.File("R.TAP"), "OLD");
    ASSERT_TRUE(link->StartReceive(dir.File("R.TAP")));
    const std::string half = Program(60).substr(0, 700);
    ASSERT_EQ(::write(hold, half.data(), half.size()), ssize_t(half.size()));
    ASSERT_TRUE(ui.ui.RunUntil([&] { return Written() >= 512; }, 20000));
    ASSERT_FALSE(finished);
    port.SetOpen(false);
    ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 30000)) << "the receive did not end with its port";
    EXPECT_EQ(result, ecCommNotOpen);
    EXPECT_FALSE(proto.InProgress());
    EXPECT_FALSE(link->Busy());
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back(), "Protocol Error:  " + ErrorMsg(ecCommNotOpen));
    EXPECT_EQ(test::ReadFile(dir.File("R.TAP")), "OLD");
    EXPECT_FALSE(platform::FileExists(dir.File("R.TAP.part")));
    EXPECT_FALSE(port.Open());
}

// A character that EIA cannot carry refuses the string as it refuses a
// program: nothing reaches the machine, and the user is told which setting.
TEST_F(DncLine, AStringWithoutEiaCodesIsRefusedBeforeAnythingGoesOut) {
    test::WriteFile(dir.File("S.TAP"), "\x45\x80");
    struct {
        std::string MachComRec::*field;
        const char* text;
        bool receive;
        const char* label;
    } cases[] = {
        {&MachComRec::SendInit, "G<H", false, "Send Init"},
        {&MachComRec::RecvStart, "/017_", true, "Start Recv"},
        {&MachComRec::RecvEnd, "{", true, "End Recv"},
    };
    StartReader();
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        MachComRec r = rec;
        r.TapeCode = tcEia;
        r.*c.field = c.text;
        link->SetCurrentRecord(r);
        host.errors.clear();
        EXPECT_FALSE(c.receive ? link->StartReceive(dir.File("IN.TAP")) : link->StartSend(dir.File("S.TAP"), "S.NC"));
        EXPECT_FALSE(link->Busy());
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_NE(host.errors[0].find(std::string("of the ") + c.label + " string has no EIA code"), std::string::npos)
            << host.errors[0];
        EXPECT_FALSE(platform::FileExists(dir.File("IN.TAP")));
    }
    EXPECT_EQ(Drain(300), "");
    // A number is a byte in every tape code: '/060' sends the '<' byte.
    MachComRec r = rec;
    r.TapeCode = tcEia;
    r.SendInit = "/060G";
    link->SetCurrentRecord(r);
    ASSERT_TRUE(link->OpenDncPort(r, false));
    EXPECT_TRUE(link->SendControlString(r.SendInit, "Send Init"));
    std::string got;
    for (int i = 0; i < 300 && got.size() < 2; ++i) got += Drain(10);
    EXPECT_EQ(got, "<\x67");
}

// The CR/LF options act on the CR and LF bytes of what goes out: in ISO the
// LF of each block end, in EIA nothing (0x0D is the code of '*' there).
TEST_F(DncLine, LineEndOptionsActOnIsoBlockEndsAndLeaveEiaTapesAlone) {
    const std::string prog = "N10 X1*2\r\nM30\r\n";
    struct {
        int tcode, crOut, lfOut;
        const char* from;
        const char* to;
    } cases[] = {
        {tcIso, 2, 3, "\x8D\x0A", "\x8D"},          // Strip: the block end is 0x8D alone
        {tcIso, 2, 0, "\x8D\x0A", "\x8D\r\n"},      // Add<Cr>Before: a CR before the LF
        {tcIso, 3, 2, "", ""},                       // no CR byte in an ISO tape
        {tcEia, 3, 3, "", ""},                       // '*' (0x0D) is not stripped
        {tcEia, 1, 0, "", ""},                       // nor given an LF
    };
    // A minute for the output to drain: a busy machine may take longer than
    // the one tick that an XOFF time-out of 0 leaves.
    rec.XoffTimeout = 1;
    StartReader();
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tcode) + " " + std::to_string(c.crOut) + " " + std::to_string(c.lfOut));
        rec.TapeCode = c.tcode;
        rec.CrOut = c.crOut;
        rec.LfOut = c.lfOut;
        rec.LeaderLength = 0;
        rec.SendStart.clear();
        rec.SendEnd.clear();
        link->SetCurrentRecord(rec);
        ASSERT_TRUE(BuildSendFiles(rec, {}, prog, dir.File("send.tmp"), dir.File("body.tmp")).Ok);
        std::string expect = test::ReadFile(dir.File("send.tmp"));
        if (*c.from)
            for (size_t at = 0; (at = expect.find(c.from, at)) != std::string::npos; at += std::strlen(c.to))
                expect.replace(at, std::strlen(c.from), c.to);
        finished = false;
        ASSERT_TRUE(link->StartSend(dir.File("send.tmp"), dir.File("P.NC")));
        ASSERT_TRUE(ui.ui.RunUntil([&] { return finished; }, 30000));
        EXPECT_EQ(result, 0);
        std::string got;
        for (int i = 0; i < 300 && got.size() < expect.size(); ++i) got += Drain(10);
        EXPECT_EQ(Hex(got), Hex(expect));
    }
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
    link->SendControlString(rec.SendInit, "Send Init");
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
    // The message names the device the port stands for.
    EXPECT_EQ(host.errors[0],
              "The Selected Port Number (7) Cannot Be Opened\r\nEither the Port Does Not Exist or it is Already in "
              "Use\r\nDevice: " + dir.File("none"));
}

// The machine sends its XON once the wait has begun (the wait's first look
// at the stop box). A reader on the dispatch thread, as the remote server's
// request scanner is, may take the bytes before the wait's own poll does:
// the wait still sees its XON. A lost XON ends the wait by the test's
// deadline, as a failure, never a hang.
TEST_F(DncLine, TheXonWaitEndsOnXonOrStop) {
    link->SetCurrentRecord(rec);
    ASSERT_TRUE(link->OpenDncPort(rec, false));
    for (bool otherReader : {false, true}) {
        SCOPED_TRACE(otherReader);
        std::mutex m;
        std::condition_variable cv;
        bool taken = false, written = false, gaveUp = false;
        const void* key = &m;
        TSioBaseDispatcher* d = port.CurrentDispatcher();
        ASSERT_NE(d, nullptr);
        if (otherReader)
            d->RegisterEventTriggerHandler(key, [&, d](uint32_t msg, uint32_t count, int32_t) {
                std::string bytes(count, '\0');
                if (msg != kMsgTriggerAvail || d->GetBlock(bytes.data(), static_cast<int>(count)) != int(count) ||
                    bytes.find('\x11') == std::string::npos)
                    return;
                std::lock_guard<std::mutex> l(m);
                taken = true;
                cv.notify_all();
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        host.stopWhen = [&] {
            if (!written) {
                written = true;
                EXPECT_EQ(::write(hold, "ab\x11", 3), 3);
                // The other reader has the bytes before the wait looks again.
                std::unique_lock<std::mutex> l(m);
                if (otherReader) {
                    EXPECT_TRUE(cv.wait_for(l, std::chrono::seconds(30), [&] { return taken; }));
                }
            }
            return gaveUp = std::chrono::steady_clock::now() > deadline;
        };
        EXPECT_TRUE(link->WaitForXon());
        EXPECT_FALSE(gaveUp) << "the wait never saw the XON";
        host.stopWhen = nullptr;
        if (otherReader) d->DeregisterEventTriggerHandler(key);
    }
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
    ASSERT_TRUE(ui.ui.RunUntil([&] { return port.FlowState() == 5; }, 30000));  // held
    port.PutString(std::string(2000, 'X'));
    auto t0 = std::chrono::steady_clock::now();
    link->SetPortOpen(false);
    EXPECT_FALSE(port.Open());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

// A peer program on the other end of the line, through socat on pipes (a
// program that resets its terminal as it exits would take its last reply).
SpawnedPeer LinePeer(const std::string& b, const std::vector<std::string>& args, const std::string& cwd) {
    std::string cmd;
    for (auto& a : args) cmd += (cmd.empty() ? "" : " ") + a;
    return SpawnedPeer({"socat", b + ",raw,echo=0", "EXEC:" + cmd}, cwd);
}

std::string WithoutPadding(std::string s) {
    while (!s.empty() && s.back() == '\x1A') s.pop_back();
    return s;
}

// Each protocol the machine settings offer, against its peer program; a
// protocol not built into this program yet is skipped by name.
TEST_F(DncLine, EveryProtocolOfTheSettingsCarriesTheProgramBothWays) {
    ::close(hold);
    hold = -1;
    struct Case {
        int setting, tcode;
        std::vector<std::string> recvPeer;  // receives what we send into peer/
        std::vector<std::string> sendPeer;  // sends peer/PROG.NC to us
        bool padded;                        // the protocol pads its last block
    } cases[] = {
        {1, 0, {"rx", "-q", "-b", "-c", "out.bin"}, {"sx", "-q", "-b", "PROG.NC"}, true},
        {2, 1, {"rb", "-q", "-b"}, {"sb", "-q", "-b", "PROG.NC"}, false},
        {3, 2, {"rz", "-q", "-b"}, {"sz", "-q", "-b", "PROG.NC"}, false},
        {4, 0, {"gkermit", "-q", "-r"}, {"gkermit", "-q", "-s", "PROG.NC"}, false},
    };
    std::string prog = Program(400);
    prog.replace(prog.find(" (DNC TEST)"), 11, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        TProtocolType type;
        ASSERT_TRUE(ProtocolOfSetting(c.setting, type));
        if (!ProtocolRoutines(type)) {
            std::printf("protocol setting %d is not built here yet: skipped\n", c.setting);
            continue;
        }
        std::string peerDir = dir.File("peer" + std::to_string(c.setting));
        ASSERT_TRUE(platform::ForceDirectories(peerDir));
        rec.Protocol = c.setting;
        rec.TapeCode = c.tcode;
        rec.XonXoff = 1;
        link->SetCurrentRecord(rec);

        // Out: the send file arrives byte for byte.
        ASSERT_TRUE(BuildSendFiles(rec, {}, prog, dir.File("send.tmp"), dir.File("body.tmp")).Ok);
        std::string sendFile = test::ReadFile(dir.File("send.tmp"));
        finished = false;
        ASSERT_TRUE(link->StartSend(dir.File("send.tmp"), dir.File("PROG.NC")));
        {
            SpawnedPeer peer = LinePeer(pair->B(), c.recvPeer, peerDir);
            ASSERT_TRUE(peer.Started());
            EXPECT_TRUE(ui.ui.RunUntil([&] { return finished; }, 60000));
            EXPECT_EQ(peer.Wait(10000), 0);
        }
        EXPECT_EQ(result, 0);
        // A protocol that carries the name gives the peer the program's own
        // name (a peer may fold its case), and nothing of the temporary one.
        std::string name = "out.bin";
        if (c.setting != 1) {
            name.clear();
            for (const std::string& n : platform::ListDirectory(peerDir))
                if (platform::SameText(n, "PROG.NC")) name = n;
            EXPECT_FALSE(name.empty()) << "the peer did not receive PROG.NC";
            EXPECT_FALSE(platform::FileExists(peerDir + "/send.tmp"));
        }
        std::string got = test::ReadFile(peerDir + "/" + name);
        if (c.padded) got = WithoutPadding(got);
        EXPECT_EQ(got.size(), sendFile.size());
        EXPECT_TRUE(got == sendFile);

        // Back: the peer's tape becomes the target, whatever the peer named it.
        TSendBodyOptions o;
        o.TapeCode = c.tcode;
        test::WriteFile(peerDir + "/PROG.NC", ConvertSendBody(prog, o).Body);
        test::WriteFile(dir.File("IN.TAP"), "OLD");
        finished = false;
        ASSERT_TRUE(link->StartReceive(dir.File("IN.TAP")));
        {
            SpawnedPeer peer = LinePeer(pair->B(), c.sendPeer, peerDir);
            ASSERT_TRUE(peer.Started());
            EXPECT_TRUE(ui.ui.RunUntil([&] { return finished; }, 60000));
            peer.Wait(10000);
        }
        EXPECT_EQ(result, 0);
        got = test::ReadFile(dir.File("IN.TAP"));
        // XMODEM pads with Ctrl-Z; in ASCII it stays, in EIA it reads ':'.
        if (c.padded) {
            while (!got.empty() && (got.back() == ':' || got.back() == '\x1A')) got.pop_back();
        }
        EXPECT_EQ(got.size(), prog.size());
        EXPECT_TRUE(got == prog) << got.substr(0, 60);
        EXPECT_FALSE(platform::DirectoryExists(dir.File("IN.TAP.part.d")));
        EXPECT_FALSE(platform::FileExists(dir.File("IN.TAP.part")));
    }
}

TEST_F(DncLine, ChosenFilesGoOutOneAfterAnotherAsStored) {
    test::WriteFile(dir.File("A.NC"), "%\r\nO1 (FIRST)\r\nM30\r\n%\r\n");
    test::WriteFile(dir.File("B.NC"), "%\nO2\nM30\n%\n");
    rec.TapeCode = 2;
    rec.SendInit = "/017";  // a byte the machine sees before each file
    rec.MultiFileDelay = 0;
    link->SetCurrentRecord(rec);
    StartReader();
    EXPECT_EQ(link->SendFiles({dir.File("A.NC"), dir.File("B.NC")}), 2);
    std::string got;
    for (int i = 0; i < 100 && got.size() < 42; ++i) got += Drain(10);
    EXPECT_EQ(got, "\x11%\nO2\nM30\n%\n\x11%\r\nO1 (FIRST)\r\nM30\r\n%\r\n");
    EXPECT_EQ(host.log, (std::vector<std::string>{"DNC Send File [" + dir.File("B.NC") + "]",
                                                  "DNC Send File [" + dir.File("A.NC") + "]"}));
    EXPECT_EQ(host.screen, dir.File("B.NC") + "\r\nDone with: " + dir.File("B.NC") + "\r\n" + dir.File("A.NC") +
                               "\r\nDone with: " + dir.File("A.NC") + "\r\n");
    EXPECT_TRUE(host.infos.empty());  // no success box per file
    EXPECT_FALSE(link->Busy());

    // A file that cannot be read stops the loop there and says so.
    host.screen.clear();
    EXPECT_EQ(link->SendFiles({dir.File("A.NC"), dir.File("missing.NC")}), 0);
    EXPECT_NE(host.screen.find("Stopped after 0 of 2 files"), std::string::npos);
    ASSERT_FALSE(host.errors.empty());
    EXPECT_EQ(host.errors.back().rfind("Protocol Error:  ", 0), 0u);
}

// A device that writes down the modem-line changes and the bytes between them.
class RecordingDispatcher : public test::FakeDispatcher {
public:
    using FakeDispatcher::FakeDispatcher;
    std::vector<std::pair<std::string, uint32_t>>* events = nullptr;
    int DeviceEscape(int code) override {
        Drain();
        Flush();
        static const char* names[] = {"", "", "", "RTS+", "RTS-", "DTR+", "DTR-"};
        if (events && code >= 3 && code <= 6) events->push_back({names[code], platform::GetTickCount()});
        return 0;
    }
    int DeviceClose() override {
        Drain();
        Flush();
        return FakeDispatcher::DeviceClose();
    }
    void Flush() {
        if (events && !deviceOutput.empty()) events->push_back({std::exchange(deviceOutput, ""), platform::GetTickCount()});
    }
};

class RecordingPort : public TSioComPort {
public:
    RecordingPort() { SetPromptForPort(false); }
    std::vector<std::pair<std::string, uint32_t>> events;

protected:
    std::unique_ptr<TSioBaseDispatcher> MakeDispatcher() override {
        auto d = std::make_unique<RecordingDispatcher>(this);
        d->events = &events;
        return d;
    }
};

std::vector<std::string> Names(const std::vector<std::pair<std::string, uint32_t>>& ev) {
    std::vector<std::string> v;
    for (auto& e : ev) v.push_back(e.first);
    return v;
}

TEST(DncModemLines, AHubIsSwitchedWithDtrLowAroundThePortCharacter) {
    UiScope ui;
    RecordingPort port;
    TSioProtocol proto;
    RecordingHost host;
    TDncLink link(host, port, proto);
    TDncSharedSettings s;
    s.DtrDelay = 4;  // 220 ms
    link.SetShared(s);
    MachComRec hub = DefaultMachComRec();
    hub.Port = 0;
    link.SetHubRecord(1, hub);
    MachComRec rec = DefaultMachComRec();
    rec.Hub = 1;
    rec.Port = 4;  // hub port 5
    link.SetCurrentRecord(rec);
    ASSERT_TRUE(link.SelectHub(1, 5));
    auto& ev = port.events;
    // Opening raises DTR (and RTS) as any open does; then the switch.
    std::vector<std::string> names = Names(ev);
    auto low = std::find(names.begin(), names.end(), "DTR-");
    ASSERT_NE(low, names.end());
    std::vector<std::string> tail(low, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"DTR-", "4", "DTR+"}));
    size_t i = size_t(low - names.begin());
    // DTR stays low DtrDelay ticks (4 x 55 ms) after the character went.
    EXPECT_GE(ev[i + 2].second - ev[i].second, 4u * 55 - 30);
}

TEST(DncModemLines, TheMachineSettingsHoldAndDropRtsAfterATransfer) {
    UiScope ui;
    test::TempDir dir;
    RecordingPort port;
    TSioProtocol proto;
    RecordingHost host;
    TDncLink link(host, port, proto);
    link.SetEmbedded(false);  // the terminal window keeps its port
    MachComRec rec = DefaultMachComRec();
    rec.Hub = 0;
    rec.Port = 0;
    rec.TapeCode = 2;
    rec.Protocol = 0;
    rec.KeepRtsDelay = 1;
    rec.DropRtsDelay = 1;
    rec.EofTimeout = 1;
    link.SetCurrentRecord(rec);
    test::WriteFile(dir.File("S.TAP"), "N10\r\n");
    bool done = false;
    link.OnFinished = [&](int, bool, const std::string&) { done = true; };
    ASSERT_TRUE(link.StartSend(dir.File("S.TAP"), "S.NC"));
    auto* d = static_cast<RecordingDispatcher*>(port.CurrentDispatcher());
    ASSERT_TRUE(ui.ui.RunUntil([&] {
        d->Drain();
        d->ProcessTimeouts();
        return done;
    }, 20000));
    EXPECT_EQ(host.screen, "Keeping RTS Up\r\nDone Keeping RTS Up\r\nDropping RTS\r\nEnable RTS\r\n");
    std::vector<std::string> names = Names(port.events);
    auto drop = std::find(names.begin(), names.end(), "RTS-");
    ASSERT_NE(drop, names.end());
    ASSERT_NE(drop + 1, names.end());
    EXPECT_EQ(*(drop + 1), "RTS+");
    size_t i = size_t(drop - names.begin());
    EXPECT_GE(port.events[i + 1].second - port.events[i].second, 1000u - 60);
    EXPECT_TRUE(port.Open());
}

TEST(DirectTransfer, FilesAreCopiedIntoTheMachineFolderAndLogged) {
    test::TempDir dir;
    RecordingHost host;
    ASSERT_TRUE(platform::ForceDirectories(dir.File("share")));
    test::WriteFile(dir.File("A.NC"), "A");
    test::WriteFile(dir.File("B.NC"), "B");
    test::WriteFile(dir.File("share/B.NC"), "OLD");
    TDirectCopyResult r = CopyFilesToFolder({dir.File("A.NC"), dir.File("B.NC")}, dir.File("share"),
                                           "DNC Direct File Transfer Send", host);
    EXPECT_EQ(r.Copied, 1);  // B exists and the question was answered No
    EXPECT_EQ(test::ReadFile(dir.File("share/A.NC")), "A");
    EXPECT_EQ(test::ReadFile(dir.File("share/B.NC")), "OLD");
    EXPECT_EQ(host.log, (std::vector<std::string>{"DNC Direct File Transfer Send [" + dir.File("B.NC") + "]",
                                                  "DNC Direct File Transfer Send [" + dir.File("A.NC") + "]"}));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.errors.size(), 1u);
    host.yes = true;
    test::WriteFile(dir.File("send.tmp"), "TAPE");
    r = CopySendFileToFolder(dir.File("send.tmp"), dir.File("B.NC"), dir.File("share"), host);
    EXPECT_EQ(r.Copied, 1);
    EXPECT_EQ(test::ReadFile(dir.File("share/B.NC")), "TAPE");
    EXPECT_EQ(host.log.back(), "DNC Direct File Transfer Send [" + dir.File("B.NC") + "]");
}

}  // namespace
}  // namespace nv
