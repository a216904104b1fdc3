// The transfer engine's tables (file blocks, masks, names, checks, text and
// time routines), the ASCII protocol on a scripted port, the protocol
// component and the history lines.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/resource.h>

#include "comm/core/sio_ascii.h"
#include "comm/core/sio_protocol.h"
#include "comm/core/sio_protocol_component.h"
#include "comm/core/sio_protocol_log.h"
#include "comm/core/sio_xmodem.h"
#include "fake_port.h"
#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::FakePort;
using test::TempDir;
using test::UiScope;

std::unique_ptr<TProtocolRecord> NewRecord() {
    std::unique_ptr<TProtocolRecord> p;
    EXPECT_EQ(InitProtocolData(p, nullptr, 0), 0);
    p->StatusProc = [](TProtocolRecord&, int) {};
    return p;
}

// ---------------------------------------------------------------------------
// Checks and text routines

TEST(ProtocolChecks, CrcsOfTheStandardVectorAgreeWithPython) {
    const std::string v = "123456789";
    uint16_t x = Crc16Of(reinterpret_cast<const uint8_t*>(v.data()), v.size());
    uint16_t k = 0;
    for (char c : v) k = UpdateCrcKermit(static_cast<uint8_t>(c), k);
    uint32_t c32 = 0xFFFFFFFFu;
    for (char c : v) c32 = UpdateCrc32(static_cast<uint8_t>(c), c32);
    std::string out;
    ASSERT_EQ(test::RunPython("import crcmod.predefined as p\n"
                              "d=b'123456789'\n"
                              "print('%04x %04x %08x'%(p.mkCrcFun('xmodem')(d),p.mkCrcFun('kermit')(d),"
                              "p.mkCrcFun('crc-32')(d)))\n",
                              {}, out),
              0);
    char mine[32];
    std::snprintf(mine, sizeof mine, "%04x %04x %08x\n", x, k, ~c32);
    EXPECT_EQ(out, mine);
    EXPECT_EQ(x, 0x31C3);
    EXPECT_EQ(~c32, 0xCBF43926u);
    EXPECT_EQ(UpdateChecksum(0xFF, 0x01) & 0xFF, 0u);
}

TEST(ProtocolChecks, OctalAndZeroTrimming) {
    EXPECT_EQ(OctalStr(0), "000000000000");
    EXPECT_EQ(OctalStr(0xFFFFFFFFu), "037777777777");
    EXPECT_EQ(OctalStr(8), "000000000010");
    struct {
        const char* in;
        const char* trimmed;
        int32_t value;
    } cases[] = {{"  0017 ", "17", 15}, {"000", "0", 0}, {"", "", 0}, {"12345670", "12345670", 012345670},
                 {"128", "128", 0}, {"777777777777", "777777777777", 0}};
    for (auto& c : cases) {
        EXPECT_EQ(TrimZeros(c.in), c.trimmed) << c.in;
        EXPECT_EQ(OctalStrToLong(c.in), c.value) << c.in;
    }
}

TEST(ProtocolChecks, TimeStampsAndStatusTexts) {
    // 2020-02-29 13:45:10, packed.
    uint32_t packed = (40u << 25) | (2u << 21) | (29u << 16) | (13u << 11) | (45u << 5) | 5u;
    int32_t ts = PackToTimeStamp(packed);
    EXPECT_EQ(ts, 1582983910);
    EXPECT_EQ(TimeStampToPack(ts), packed);
    EXPECT_EQ(PackToTimeStamp(0), 0);  // day 0 is not a date
    EXPECT_EQ(StatusText(0), "OK");
    EXPECT_EQ(StatusText(13), "Cancel requested");
    EXPECT_EQ(StatusText(23), "B+ host is resuming");
    EXPECT_EQ(StatusText(24), "");
}

TEST(ProtocolChecks, EstimateFollowsBlockOverheadAndTurnDelay) {
    auto p = NewRecord();
    p->CharsPerSecond = 960;
    p->BlockSize = 128;
    p->BlockOverhead = 5;
    p->TurnDelayMs = 100;
    // efficiency 128*100 div (96+128+5) = 55 %, rate 528 cps
    EXPECT_EQ(EstimateSeconds(*p, 52800), 100);
    EXPECT_EQ(EstimateSeconds(*p, 0), 0);
    p->CharsPerSecond = 0;
    EXPECT_EQ(EstimateSeconds(*p, 1000), 0);
}

// ---------------------------------------------------------------------------
// File routines

TEST(ProtocolFiles, BlocksOfAFileArePaddedAndRereadAfterGoingBack) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 9000; ++i) data += static_cast<char>(i * 7);
    test::WriteFile(dir.File("f.bin"), data);
    auto p = NewRecord();
    p->FileName = dir.File("f.bin");
    PrepareReading(*p);
    ASSERT_EQ(p->ErrorCode, 0);
    EXPECT_EQ(p->FileSize, 9000);
    uint8_t block[1024];
    std::string got;
    bool last = false;
    while (!last) {
        int len = 1024;
        last = ReadFileBlock(*p, block, len);
        got.append(reinterpret_cast<char*>(block), len);
        if (last) {
            EXPECT_EQ(len, 9000 % 1024);
            EXPECT_EQ(block[len], 26);  // the tail of a short block is Ctrl-Z
            EXPECT_EQ(block[1023], 26);
        }
        p->Position += len;
    }
    EXPECT_EQ(got, data);
    int len = 128;
    EXPECT_TRUE(ReadFileBlock(*p, block, len));
    EXPECT_EQ(len, 0);  // at the end: nothing, and last
    // Back to the start: the bytes come from the file again.
    p->Position = 100;
    len = 128;
    EXPECT_FALSE(ReadFileBlock(*p, block, len));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 128), data.substr(100, 128));
    FinishReading(*p);
    EXPECT_FALSE(p->FileIsOpen);

    p->FileName = dir.File("missing");
    PrepareReading(*p);
    EXPECT_EQ(p->ErrorCode, -2);
}

TEST(ProtocolFiles, ExistingFilesFollowTheWriteFailAction) {
    TempDir dir;
    auto receive = [&](int action, const std::string& bytes) {
        auto p = NewRecord();
        p->WriteFailAction = action;
        p->FileName = dir.File("PART1.TAP");
        PrepareWriting(*p);
        if (p->ErrorCode == 0 && p->Status == 0) {
            p->Position = 0;
            WriteFileBlock(*p, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
            p->Position += static_cast<int64_t>(bytes.size());
            FinishWriting(*p);
        }
        return std::make_pair(p->Status, p->FileName);
    };
    test::WriteFile(dir.File("PART1.TAP"), "old");
    auto [st, name] = receive(wfWriteFail, "new");
    EXPECT_EQ(st, psCantWriteFile);
    EXPECT_EQ(test::ReadFile(dir.File("PART1.TAP")), "old");

    std::tie(st, name) = receive(wfWriteRename, "one");
    EXPECT_EQ(name, dir.File("$ART1.TAP"));
    std::tie(st, name) = receive(wfWriteRename, "two");  // never over the first "$" file
    EXPECT_EQ(name, dir.File("$$RT1.TAP"));
    EXPECT_EQ(test::ReadFile(dir.File("$ART1.TAP")), "one");
    EXPECT_EQ(test::ReadFile(dir.File("$$RT1.TAP")), "two");

    receive(wfWriteResume, "+more");
    EXPECT_EQ(test::ReadFile(dir.File("PART1.TAP")), "old+more");
    receive(wfWriteAnyway, "x");
    EXPECT_EQ(test::ReadFile(dir.File("PART1.TAP")), "x");
}

TEST(ProtocolFiles, WritesBackAndForthLandAtTheirOffsets) {
    TempDir dir;
    auto p = NewRecord();
    p->FileName = dir.File("w.bin");
    PrepareWriting(*p);
    ASSERT_TRUE(p->FileIsOpen);
    std::string a(6000, 'a'), b(6000, 'b'), c(100, 'c');
    auto put = [&](int64_t pos, const std::string& s) {
        p->Position = pos;
        EXPECT_FALSE(WriteFileBlock(*p, reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size())));
    };
    put(0, a);
    put(6000, b);  // past the buffer: the first part is written
    put(3000, c);  // back again
    put(3100, std::string(8900, 'd'));
    FinishWriting(*p);
    std::string want = a.substr(0, 3000) + c + std::string(8900, 'd');
    EXPECT_EQ(test::ReadFile(dir.File("w.bin")), want);
    EXPECT_EQ(p->FileSize, 12000);
}

TEST(ProtocolFiles, AFullDiskReportsDiskFullAndKeepsWhatWasWritten) {
    TempDir dir;
    auto p = NewRecord();
    p->FileName = dir.File("big.bin");
    PrepareWriting(*p);
    ASSERT_TRUE(p->FileIsOpen);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = 10000;
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string s(4096, 'z');
    bool failed = false;
    for (int i = 0; i < 8 && !failed; ++i) {
        p->Position = i * 4096;
        failed = WriteFileBlock(*p, reinterpret_cast<const uint8_t*>(s.data()), 4096);
    }
    if (!failed) {
        p->Position = 8 * 4096;
        FinishWriting(*p);
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(p->ErrorCode, -101);
    FinishWriting(*p);
    EXPECT_GE(platform::FileSize(dir.File("big.bin")), 8192);
}

TEST(ProtocolFiles, MasksFindFilesOrSayWhyNot) {
    TempDir dir;
    platform::ForceDirectories(dir.File("nc"));
    test::WriteFile(dir.File("nc/A.TAP"), "a");
    test::WriteFile(dir.File("nc/b.tap"), "b");
    test::WriteFile(dir.File("nc/c.txt"), "c");
    auto p = NewRecord();
    std::string name;
    struct {
        std::string mask;
        int error;
        std::vector<std::string> names;
    } cases[] = {
        {"", ecNoSearchMask, {}},
        {dir.File("nc/*.NC"), ecNoMatchingFiles, {}},
        {dir.File("none/*.TAP"), ecDirNotFound, {}},
        {dir.File("nc/*.TAP"), 0, {dir.File("nc/A.TAP"), dir.File("nc/b.tap")}},
        {dir.File("nc/*.*"), 0, {dir.File("nc/A.TAP"), dir.File("nc/b.tap"), dir.File("nc/c.txt")}},
    };
    for (auto& c : cases) {
        p->FileMask = c.mask;
        p->SearchStartPending = true;
        p->ErrorCode = 0;
        std::vector<std::string> got;
        for (int i = 0; i < 10 && NextFileFromMask(*p, name); ++i) got.push_back(name);
        EXPECT_EQ(p->ErrorCode, c.error) << c.mask;
        EXPECT_EQ(got, c.names) << c.mask;
    }
}

TEST(ProtocolFiles, NamesFromOutsideStayInTheDestinationFolder) {
    TempDir dir;
    auto p = NewRecord();
    p->DestinationDirectory = dir.Path();
    struct {
        const char* name;
        bool honor;
        const char* stored;  // "" refused
    } cases[] = {
        {"PROG.TAP", false, "PROG.TAP"},
        {"../../etc/passwd", false, "passwd"},
        {"/etc/passwd", false, "passwd"},
        {"C:\\NC\\P1.NC", false, "P1.NC"},
        {"..", false, ""},
        {"-rf", false, ""},
        {"a\x01" "b", false, ""},
        {"sub/dir/P2.NC", true, "sub/dir/P2.NC"},
        {"sub\\P3.NC", true, "sub/P3.NC"},
        {"../P4.NC", true, "P4.NC"},
        {"/abs/P5.NC", true, "P5.NC"},
    };
    for (auto& c : cases) {
        p->Options = c.honor ? uint32_t{apHonorDirectory} : 0u;
        p->FileName = "unchanged";
        bool ok = SetPeerReceiveName(*p, c.name);
        EXPECT_EQ(ok, *c.stored != 0) << c.name;
        EXPECT_EQ(p->FileName, *c.stored ? dir.Path() + "/" + c.stored : std::string("unchanged")) << c.name;
    }
    // A received path is created below the folder, and never through a link.
    p->Options = apHonorDirectory;
    ASSERT_TRUE(SetPeerReceiveName(*p, "sub/new.nc"));
    PrepareWriting(*p);
    EXPECT_EQ(p->ErrorCode, 0);
    FinishWriting(*p);
    EXPECT_TRUE(platform::FileExists(dir.File("sub/new.nc")));
    ASSERT_EQ(symlink("/tmp", dir.File("link").c_str()), 0);
    ASSERT_TRUE(SetPeerReceiveName(*p, "link/x.nc"));
    PrepareWriting(*p);
    EXPECT_EQ(p->ErrorCode, -5);
    EXPECT_FALSE(platform::FileExists("/tmp/x.nc") && platform::FileSize("/tmp/x.nc") == 0 &&
                 !platform::FileExists(dir.File("link/x.nc")));
}

// ---------------------------------------------------------------------------
// The history

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetNowForTesting(platform::EncodeDate(2026, 3, 4) + platform::EncodeTime(13, 5, 9, 0));
        proto.SetProtocolType(ptAscii);
        log.SetHistoryName(dir.File("SIO.HIS"));
        proto.SetProtocolLog(&log);
    }
    void TearDown() override { platform::SetNowForTesting(0); }
    UiScope ui;
    TempDir dir;
    TSioProtocol proto;
    TSioProtocolLog log;
};

TEST_F(HistoryTest, LinesOfEachEvent) {
    auto& r = proto.Record();
    r.FileName = "/nc/PART1.TAP";
    r.FileSize = 5000;
    r.TicksElapsed = 182;  // 10 s
    log.UpdateHistory(lfReceiveStart);
    log.UpdateHistory(lfReceiveOk);
    r.TicksElapsed = 10;  // under a second: the rate is the size
    log.UpdateHistory(lfTransmitOk);
    r.Status = psCancelRequested;
    log.UpdateHistory(lfTransmitFail);
    r.Status = psFileRejected;
    log.UpdateHistory(lfReceiveSkip);
    log.UpdateHistory(8);
    EXPECT_EQ(test::ReadFile(dir.File("SIO.HIS")),
              "Ascii receive started on  3/4/2026 1:05:09 PM : /nc/PART1.TAP\r\n"
              "Ascii receive finished OK 3/4/2026 1:05:09 PM : /nc/PART1.TAP\r\n"
              "   Elapsed time:   0:10   CPS: 500   Size: 5000\r\n\r\n"
              "Ascii transmit finished OK 3/4/2026 1:05:09 PM : /nc/PART1.TAP\r\n"
              "   Elapsed time:   0:01   CPS: 5000   Size: 5000\r\n\r\n"
              "Ascii transmit failed /nc/PART1.TAP Cancel requested\r\n\r\n"
              "Ascii receive skipped /nc/PART1.TAP File rejected\r\n\r\n");
    EXPECT_EQ(FormatElapsed(65), "  1:05");
    EXPECT_EQ(FormatElapsed(750), " 12:30");
    EXPECT_EQ(FormatElapsed(600000), "10000:00");
}

TEST_F(HistoryTest, AFailedReceiveDeletesOnlyWhatCannotBeResumed) {
    auto& r = proto.Record();
    r.FileName = dir.File("part.nc");
    struct {
        TDeleteFailed mode;
        int error;
        bool kept;
    } cases[] = {{dfNonRecoverable, ecTimeout, true},  // an ASCII receive keeps its file
                 {dfAlways, ecTimeout, false},
                 {dfAlways, ecCantWriteFile, true},
                 {dfNever, ecTimeout, true}};
    for (auto& c : cases) {
        test::WriteFile(r.FileName, "partial");
        log.SetDeleteFailed(c.mode);
        r.ErrorCode = c.error;
        log.UpdateHistory(lfReceiveFail);
        EXPECT_EQ(platform::FileExists(r.FileName), c.kept) << c.mode << " " << c.error;
    }
}

TEST_F(HistoryTest, ABareHistoryNameGoesToThePrivateDataFolder) {
    TempDir data;
    const char* old = getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    log.SetHistoryName("SIO.HIS");
    proto.Record().FileName = "x";
    log.UpdateHistory(lfTransmitStart);
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(platform::FileExists(data.File("norvane/SIO.HIS")));
    struct stat st;
    ASSERT_EQ(stat(data.File("norvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// ---------------------------------------------------------------------------
// The component and ASCII on a scripted port

class AsciiTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        SetMsClockForTesting([this] { return ms.load(); });
        port.SetOpen(true);
        proto.SetComPort(&port);
        proto.SetProtocolType(ptAscii);
        proto.OnProtocolFinish = [this](TSioCustomProtocol&, int code) {
            result = code;
            finished = true;
        };
        proto.OnProtocolLog = [this](TSioCustomProtocol&, uint16_t l) { logs.push_back(l); };
    }
    void TearDown() override {
        port.SetOpen(false);
        SetMsClockForTesting(nullptr);
    }
    // Runs the dispatcher's passes until the finish arrives; time moves a
    // tick per turn.
    void Run(int turns = 2000) {
        for (int i = 0; i < turns && !finished; ++i) {
            port.Fake()->Drain();
            port.Fake()->ProcessTimeouts();
            ui.ui.ProcessMessages();
            ms += 55;
        }
        ASSERT_TRUE(finished);
    }
    std::string Sent() {
        port.Fake()->Drain();
        return port.Fake()->deviceOutput;
    }
    // Starts sending a new file of that content; earlier output is cleared.
    void StartSending(const std::string& name, const std::string& content) {
        finished = false;
        port.Fake()->deviceOutput.clear();
        test::WriteFile(dir.File(name), content);
        proto.SetFileMask(dir.File(name));
        proto.StartTransmit();
    }
    // One pass of the dispatcher with a tick of time.
    void Turn() {
        port.Fake()->Drain();
        port.Fake()->ProcessTimeouts();
        ui.ui.ProcessMessages();
        ms += 55;
    }
    std::atomic<uint32_t> ms{1000000};
    UiScope ui;
    TempDir dir;
    FakePort port;
    TSioProtocol proto;
    bool finished = false;
    int result = 1;
    std::vector<int> logs;
};
class AsciiTest : public AsciiTestBase {};

TEST_F(AsciiTest, AFileGoesOutInBlocksAndFinishesWhenDrained) {
    std::string data;
    for (int i = 0; i < 600; ++i) data += static_cast<char>('A' + i % 26);
    test::WriteFile(dir.File("P.NC"), data);
    proto.SetFileMask(dir.File("P.NC"));
    proto.StartTransmit();
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sent(), data);
    EXPECT_EQ(proto.Record().BlockNumber, 3);  // 256 + 256 + 88
    EXPECT_EQ(logs, (std::vector<int>{lfTransmitStart, lfTransmitOk}));
}

TEST_F(AsciiTest, AnEmptyFileFinishesAtOnce) {
    test::WriteFile(dir.File("E.NC"), "");
    proto.SetFileMask(dir.File("E.NC"));
    proto.StartTransmit();
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sent(), "");
}

TEST_F(AsciiTest, SendingTranslatesLineEndsAndHoldsBackOnlyTheCtrlZ) {
    struct {
        TAsciiEOLTranslation cr, lf;
        bool suppress, data;
        std::string in, out;
    } cases[] = {
        {aetNone, aetAddCRBefore, false, false, "G1\nG2\n", "G1\r\nG2\r\n"},
        {aetAddLFAfter, aetNone, false, false, "G1\rG2\r", "G1\r\nG2\r\n"},
        {aetStrip, aetNone, false, false, "G1\r\nG2\r\n", "G1\nG2\n"},
        {aetNone, aetStrip, false, false, "G1\r\nG2\r\n", "G1\rG2\r"},
        {aetNone, aetNone, true, false, "(A)\x1A(B)\x1A", "(A)(B)"},
        {aetStrip, aetAddCRBefore, true, false, "G1\r\nG2\x1A\n\x1A", "G1\r\nG2\r\n"},
        {aetNone, aetNone, false, false, "A\x1A" "B", "A\x1A" "B"},
        // Ctrl-Z as data goes out even when suppression is asked for too.
        {aetNone, aetNone, true, true, "\x1A" "A\x1A", "\x1A" "A\x1A"},
    };
    int n = 0;
    for (auto& c : cases) {
        proto.SetAsciiCRTranslation(c.cr);
        proto.SetAsciiLFTranslation(c.lf);
        proto.SetAsciiSuppressCtrlZ(c.suppress);
        AsciiSetCtrlZIsData(proto.Record(), c.data);
        StartSending("T" + std::to_string(n++) + ".NC", c.in);
        Run();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Sent(), c.out) << n;
        EXPECT_EQ(proto.Record().BytesDone, static_cast<int64_t>(c.out.size())) << n;
    }
}

TEST_F(AsciiTest, CharacterDelaysPauseOnATimerAfterTheBurst) {
    std::string data(30, 'X');
    test::WriteFile(dir.File("D.NC"), data);
    proto.SetFileMask(dir.File("D.NC"));
    proto.SetAsciiCharDelay(10);
    EXPECT_EQ(AsciiTail(proto.Record())->CharDelayTicks, 1u);
    proto.StartTransmit();
    // The first step sleeps 24 characters' delays, then waits a tick.
    EXPECT_EQ(Sent().size() + port.Fake()->OutBuffUsed(), 25u);
    EXPECT_EQ(AsciiTail(proto.Record())->AsciiState, taSendDelay);
    Run();
    EXPECT_EQ(Sent(), data);
    proto.SetAsciiLineDelay(300);
    EXPECT_EQ(AsciiTail(proto.Record())->LineDelayTicks, 6u);
    proto.SetAsciiLineDelay(56);
    EXPECT_EQ(AsciiTail(proto.Record())->LineDelayTicks, 2u);
}

TEST_F(AsciiTest, ALineDelayPausesAfterEachLineEndOfTheTranslatedBlock) {
    struct {
        char eol;
        TAsciiEOLTranslation lf;
        std::string in, first, out;
    } cases[] = {
        {'\r', aetNone, "G1\rG2\rG3", "G1\r", "G1\rG2\rG3"},
        {'\n', aetAddCRBefore, "G1\nG2\n", "G1\r\n", "G1\r\nG2\r\n"},
    };
    int n = 0;
    for (auto& c : cases) {
        proto.SetAsciiEOLChar(c.eol);
        proto.SetAsciiLFTranslation(c.lf);
        proto.SetAsciiLineDelay(300);  // beyond the burst: a timer pause
        StartSending("L" + std::to_string(n++) + ".NC", c.in);
        EXPECT_EQ(Sent(), c.first) << n;
        EXPECT_EQ(AsciiTail(proto.Record())->AsciiState, taSendDelay) << n;
        Run();
        EXPECT_EQ(Sent(), c.out) << n;
        EXPECT_EQ(proto.Record().BytesDone, static_cast<int64_t>(c.out.size())) << n;
    }
}

TEST_F(AsciiTest, ReceivingTranslatesDropsNulAndEndsAtCtrlZ) {
    struct {
        TAsciiEOLTranslation cr, lf;
        bool suppress, data;
        std::string in, stored;
    } cases[] = {
        {aetAddLFAfter, aetNone, false, false, "G1\r\nG2\r\n\x1A" "after", "G1\r\n\nG2\r\n\n\x1A"},
        {aetNone, aetNone, false, false, std::string("A\0B\x1A", 4), "AB\x1A"},
        {aetNone, aetAddCRBefore, false, false, "X\nY\n\x1A", "X\r\nY\r\n\x1A"},
        // Ctrl-Z as data is stored, suppressed or not, and the receive runs
        // on to the end-of-file time-out.
        {aetNone, aetNone, false, true, "\x1A" "A\x1A" "B\x1A", "\x1A" "A\x1A" "B\x1A"},
        {aetNone, aetNone, true, true, "A\x1A" "B", "A\x1A" "B"},
    };
    int n = 0;
    for (auto& c : cases) {
        finished = false;
        proto.SetAsciiCRTranslation(c.cr);
        proto.SetAsciiLFTranslation(c.lf);
        proto.SetAsciiSuppressCtrlZ(c.suppress);
        AsciiSetCtrlZIsData(proto.Record(), c.data);
        std::string f = dir.File("R" + std::to_string(n++) + ".NC");
        proto.SetFileName(f);
        proto.StartReceive();
        port.Fake()->Receive(c.in);
        Run();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(test::ReadFile(f), c.stored) << n;
        // What follows the Ctrl-Z that ended the file is no part of it: it
        // stays on the line for whoever reads next.
        if (n == 1) {
            std::string rest;
            while (port.InBuffUsed() > 0 && rest.size() < 16) rest += port.GetChar();
            EXPECT_EQ(rest, "after");
        }
    }
}

TEST_F(AsciiTest, TheEndOfFileTimeOutCountsFromTheLastByte) {
    proto.SetAsciiEOFTimeout(20);
    proto.SetAsciiSuppressCtrlZ(true);
    proto.SetFileName(dir.File("SLOW.NC"));
    proto.StartReceive();
    // A byte every 15 ticks for 40 bytes: far longer than the time-out in
    // all, but never quiet for that long; a suppressed Ctrl-Z drops only itself.
    std::string sent;
    for (int i = 0; i < 40; ++i) {
        std::string b(1, i == 20 ? '\x1A' : static_cast<char>('a' + i % 26));
        port.Fake()->Receive(b);
        if (i != 20) sent += b;
        for (int k = 0; k < 15; ++k) {
            port.Fake()->ProcessTimeouts();
            ms += 55;
        }
        ASSERT_FALSE(finished) << i;
    }
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("SLOW.NC")), sent);
}

TEST_F(AsciiTest, NoDataAtAllGivesAnEmptyFile) {
    proto.SetAsciiEOFTimeout(5);
    proto.SetFileName(dir.File("NONE.NC"));
    proto.StartReceive();
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(platform::FileExists(dir.File("NONE.NC")));
    EXPECT_EQ(platform::FileSize(dir.File("NONE.NC")), 0);
}

TEST_F(AsciiTest, CancelAndRefusalAreFailuresInTheResultAndTheLog) {
    test::WriteFile(dir.File("BIG.NC"), std::string(100000, 'x'));
    proto.SetFileMask(dir.File("BIG.NC"));
    proto.StartTransmit();
    EXPECT_TRUE(proto.InProgress());
    proto.CancelProtocol();
    Run();
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(logs.back(), lfTransmitFail);
    EXPECT_FALSE(proto.InProgress());

    finished = false;
    proto.OnProtocolAccept = [](TSioCustomProtocol&, bool& accept, std::string&) { accept = false; };
    proto.SetFileName(dir.File("NO.NC"));
    proto.StartReceive();
    Run();
    EXPECT_EQ(result, ecFileRejected);
    EXPECT_EQ(logs.back(), lfReceiveSkip);
    EXPECT_FALSE(platform::FileExists(dir.File("NO.NC")));

    // An accept handler's new name keeps to the folder.
    finished = false;
    proto.OnProtocolAccept = [](TSioCustomProtocol&, bool&, std::string& name) { name = "../../OTHER.NC"; };
    proto.SetFileName(dir.File("YES.NC"));
    proto.StartReceive();
    port.Fake()->Receive("abc\x1A");
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("OTHER.NC")), "abc\x1A");
}

TEST_F(AsciiTest, ACancelledReceiveKeepsTheBlockBeingCollected) {
    // A whole block and a part of the next: both are in the file after the
    // cancel, and the receive still ends as cancelled.
    std::string data;
    for (int i = 0; i < 300; ++i) data += static_cast<char>('a' + i % 26);
    proto.SetAsciiEOFTimeout(2000);
    proto.SetFileName(dir.File("CUT.NC"));
    proto.StartReceive();
    port.Fake()->Receive(data);
    for (int i = 0; i < 20; ++i) Turn();
    ASSERT_FALSE(finished);
    proto.CancelProtocol();
    Run();
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(logs.back(), lfReceiveFail);
    EXPECT_EQ(test::ReadFile(dir.File("CUT.NC")), data);
}

TEST_F(AsciiTest, NextFileHandlerAndNoFileToSend) {
    int asked = 0;
    proto.OnProtocolNextFile = [&](TSioCustomProtocol&, std::string& name) { ++asked; };
    proto.StartTransmit();
    Run();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sent(), "");

    finished = false;
    proto.OnProtocolNextFile = nullptr;
    proto.SetFileMask(dir.File("*.NONE"));
    int error = 0;
    proto.OnProtocolError = [&](TSioCustomProtocol&, int code) { error = code; };
    proto.StartTransmit();
    Run();
    EXPECT_EQ(error, ecNoMatchingFiles);
    EXPECT_EQ(result, ecNoMatchingFiles);
}

// A fake port whose clock moves a tick with each turn of its dispatcher.
struct FakeClockLine {
    FakeClockLine() {
        SetMsClockForTesting([this] { return ms.load(); });
        port.SetOpen(true);
    }
    ~FakeClockLine() { SetMsClockForTesting(nullptr); }
    void Turns(int n) {
        for (int i = 0; i < n && port.Fake(); ++i) {
            port.Fake()->Drain();
            port.Fake()->ProcessTimeouts();
            ui.ui.ProcessMessages();
            ms += 55;
        }
    }
    std::atomic<uint32_t> ms{1000000};
    UiScope ui;
    TempDir dir;
    FakePort port;
};

// The port closing under a transfer ends it at once, both ways and in every
// protocol (those that wait for the peer's answer to a cancel too): the
// finish says the port is gone, and the component is free for the next.
TEST(ProtocolTeardown, APortClosedUnderTheTransferEndsItAsFailed) {
    for (TProtocolType type : {ptXmodem, ptYmodem, ptZmodem, ptKermit, ptAscii, ptBPlus})
        for (bool sending : {true, false}) {
            SCOPED_TRACE(std::to_string(type) + (sending ? " send" : " receive"));
            FakeClockLine line;
            FakePort& port = line.port;
            TempDir& dir = line.dir;
            UiScope& ui = line.ui;
            TSioProtocol proto;
            int finishes = 0, code = 0;
            proto.OnProtocolFinish = [&](TSioCustomProtocol&, int c) {
                ++finishes;
                code = c;
            };
            proto.SetComPort(&port);
            proto.SetProtocolType(type);
            proto.SetDestinationDirectory(dir.Path());
            test::WriteFile(dir.File("OUT.NC"), std::string(100000, 'G'));
            if (sending) {
                proto.SetFileMask(dir.File("OUT.NC"));
                proto.StartTransmit();
            } else {
                proto.SetFileName(dir.File("IN.NC"));
                proto.StartReceive();
            }
            line.Turns(3);
            ASSERT_TRUE(proto.InProgress());
            port.SetOpen(false);
            ui.ui.ProcessMessages();
            EXPECT_FALSE(proto.InProgress());
            EXPECT_EQ(finishes, 1);
            EXPECT_EQ(code, ecCommNotOpen);
        }
}

// A receive whose port closes under it (with or without a cancel first:
// ZMODEM, Kermit and B+ still wait for the peer's answer after one), then
// the component destroyed: nothing reaches the dispatcher the close freed.
// AddressSanitizer shows the use after free this guards against.
TEST(ProtocolTeardown, AComponentOutlivingItsPortsDispatcherLetsItGo) {
    for (TProtocolType type : {ptXmodem, ptYmodem, ptZmodem, ptKermit, ptAscii, ptBPlus})
        for (bool cancelFirst : {false, true}) {
            FakeClockLine line;
            FakePort& port = line.port;
            TempDir& dir = line.dir;
            UiScope& ui = line.ui;
            auto proto = std::make_unique<TSioProtocol>();
            int finishes = 0;
            proto->OnProtocolFinish = [&](TSioCustomProtocol&, int) { ++finishes; };
            proto->SetComPort(&port);
            proto->SetProtocolType(type);
            proto->SetDestinationDirectory(dir.Path());
            proto->SetFileName(dir.File("IN.NC"));
            proto->StartReceive();
            auto turns = [&](int n) { line.Turns(n); };
            turns(3);
            EXPECT_TRUE(proto->InProgress()) << type;
            if (cancelFirst) {
                proto->CancelProtocol();
                turns(2);
            }
            port.SetOpen(false);
            ui.ui.ProcessMessages();
            proto->CancelProtocol();  // on a closed port: nothing to do
            proto.reset();
            ui.ui.ProcessMessages();
            // The port opens again and serves a new component.
            port.SetOpen(true);
            TSioProtocol next;
            next.SetComPort(&port);
            next.SetProtocolType(ptAscii);
            next.SetFileName(dir.File("NEXT.NC"));
            next.StartReceive();
            EXPECT_TRUE(next.InProgress()) << type;
            next.CancelProtocol();
            turns(20);
            EXPECT_FALSE(next.InProgress()) << type;
            port.SetOpen(false);
        }
}

TEST(ProtocolComponent, StartWithoutProtocolOrPortAndOptionsThatStay) {
    UiScope ui;
    TSioProtocol p;
    EXPECT_NO_THROW(p.StartTransmit());  // no protocol: nothing happens
    p.SetProtocolType(ptAscii);
    try {
        p.StartTransmit();
        FAIL();
    } catch (const EPortNotAssigned& e) {
        EXPECT_EQ(e.ErrorCode(), -1005);
    }
    p.SetAsciiCharDelay(20);
    p.SetAsciiEOLChar('\n');
    p.SetProtocolType(ptXmodemCRC);
    EXPECT_EQ(p.BlockCheckMethod(), bcmCrc16);
    p.SetProtocolType(ptAscii);
    EXPECT_EQ(p.AsciiCharDelay(), 20u);
    EXPECT_EQ(AsciiTail(p.Record())->CharDelayMs, 20u);
    EXPECT_EQ(AsciiTail(p.Record())->EOLChar, '\n');
    p.SetProtocolType(ptXmodem);
    p.SetBlockCheckMethod(bcmCrc32);  // not for XMODEM: ignored
    EXPECT_EQ(p.ProtocolType(), ptXmodem);
    p.SetBlockCheckMethod(bcmCrc16);
    EXPECT_EQ(p.ProtocolType(), ptXmodemCRC);
    EXPECT_EQ(p.Record().BlockSize, 128);
    p.SetProtocolType(ptXmodem1K);
    EXPECT_EQ(p.Record().BlockSize, 1024);
    p.SetKermitMaxLen(2000);
    EXPECT_EQ(p.KermitMaxLen(), 1024);
    p.SetKermitMaxWindows(1);
    EXPECT_EQ(p.KermitMaxWindows(), 0);
    EXPECT_EQ(ProtocolName(ptBPlus), "B+");
    EXPECT_EQ(ProtocolName(42), "None");
    EXPECT_EQ(BlockCheckName(bcmCrcK), "CrcKermit");
    EXPECT_EQ(BlockCheckName(0), "No check");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// XMODEM receive on the scripted port: noise is retried, never an end.
class XmodemFake : public AsciiTestBase {};

std::string Block(uint8_t num, const std::string& data128, bool badComplement = false) {
    std::string b;
    b += '\x01';
    b += static_cast<char>(num);
    b += static_cast<char>(badComplement ? num : ~num);
    b += data128;
    uint16_t c = Crc16Of(reinterpret_cast<const uint8_t*>(data128.data()), data128.size());
    b += static_cast<char>(c >> 8);
    b += static_cast<char>(c & 0xFF);
    return b;
}

TEST_F(XmodemFake, DamagedBlocksAreAskedForAgainAndEotNeedsItsSecond) {
    proto.SetProtocolType(ptXmodemCRC);
    proto.SetXYmodemBlockWait(5);
    proto.SetFileName(dir.File("X.BIN"));
    proto.StartReceive();
    EXPECT_EQ(Sent(), "C");
    std::string a(128, 'a'), b(128, 'b');
    port.Fake()->Receive(Block(1, a, true));  // a bad complement: NAK, not cancel
    Turn();
    port.Fake()->Receive(Block(1, a));
    Turn();
    port.Fake()->Receive(Block(1, a));  // a duplicate is acknowledged, not written
    Turn();
    std::string bad = Block(2, b);
    bad[50] ^= 0x10;  // a flipped bit
    port.Fake()->Receive(bad);
    Turn();
    port.Fake()->Receive(Block(2, b));
    Turn();
    port.Fake()->Receive("\x04");
    Turn();
    port.Fake()->Receive("\x04");
    Run();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sent(), "C\x15\x06\x06\x15\x06\x15\x06");
    EXPECT_EQ(test::ReadFile(dir.File("X.BIN")), a + b);
}

TEST_F(XmodemFake, OneEotFollowedBySilenceIsNoSuccess) {
    proto.SetProtocolType(ptXmodemCRC);
    proto.SetXYmodemBlockWait(5);
    proto.SetFileName(dir.File("Y.BIN"));
    proto.StartReceive();
    port.Fake()->Receive(Block(1, std::string(128, 'y')));
    Turn();
    port.Fake()->Receive("\x04");
    Run();
    EXPECT_EQ(result, ecTimeout);
}

}  // namespace
}  // namespace nv
