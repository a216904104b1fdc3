// ZMODEM against lrzsz's sz and rz over a pseudo-terminal pair, and through
// the line-noise relay.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <random>

#include "comm/core/sio_zmodem.h"
#include "platform/base/files.h"
#include "platform/base/transfer_file.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::SpawnedPeer;
using test::TransferLine;

using test::RandomBytes;

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int64_t ModifiedUnix(const std::string& path) {
    platform::TransferFile f;
    return f.OpenRead(path) == 0 ? f.ModifiedUnix() : -1;
}

class ZmodemLine : public TransferLine {
protected:
    void SetUp() override {
        TransferLine::SetUp();
        for (const char* d : {"out", "peer", "in"}) platform::ForceDirectories(dir.File(d));
        proto.SetProtocolType(ptZmodem);
        proto.SetDestinationDirectory(dir.File("in"));
    }
    // A file in the sending folder with a fixed date.
    std::string Source(const std::string& folder, const std::string& name, const std::string& data,
                       int64_t when = 1600000000) {
        std::string path = dir.File(folder + "/" + name);
        test::WriteFile(path, data);
        platform::SetFileModifiedUnix(path, when);
        return path;
    }
};

TEST_F(ZmodemLine, ABatchToRzWithAnEmptyAndALargeFile) {
    // Several runs in a row: whether rz's ZRINIT at its start or the one
    // for our ZRQINIT comes first depends on timing, and a late one taken
    // for a request of the file frame failed some runs only.
    std::string big = RandomBytes(5 * 1024 * 1024, 1), small = RandomBytes(3000, 2);
    Source("out", "BIG.BIN", big);
    Source("out", "SMALL.NC", small, 1500000000);
    Source("out", "EMPTY.NC", "");
    port.SetOpen(true);
    proto.SetFileMask(dir.File("out/*.*"));
    for (int run = 0; run < 10 && !HasFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        for (const char* f : {"peer/big.bin", "peer/small.nc", "peer/empty.nc"}) ::unlink(dir.File(f).c_str());
        EXPECT_EQ(RunWith({"rz", "-q", "-y"}, true, 180000, dir.File("peer")), 0);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(test::ReadFile(dir.File("peer/big.bin")) == big);
        EXPECT_EQ(test::ReadFile(dir.File("peer/small.nc")), small);
        EXPECT_TRUE(platform::FileExists(dir.File("peer/empty.nc")));
        EXPECT_EQ(platform::FileSize(dir.File("peer/empty.nc")), 0);
        EXPECT_EQ(ModifiedUnix(dir.File("peer/small.nc")), 1500000000);
    }
}

TEST_F(ZmodemLine, SendingToRzThatEscapesControlsOrMakesCrcErrors) {
    // Every byte value, so that each escape is exercised.
    std::string data;
    for (int i = 0; i < 60000; ++i) data += static_cast<char>(i * 7 + i / 256);
    Source("out", "ALL.BIN", data);
    port.SetOpen(true);
    proto.SetFileMask(dir.File("out/ALL.BIN"));
    struct {
        std::vector<std::string> args;
        bool errors;
    } cases[] = {{{"rz", "-q", "-y", "-e"}, false}, {{"rz", "-q", "-y", "--errors", "4096"}, true}};
    for (auto& c : cases) {
        ::unlink(dir.File("peer/all.bin").c_str());
        EXPECT_EQ(RunWith(c.args, true, 120000, dir.File("peer")), 0) << c.args.back();
        EXPECT_EQ(result, 0) << c.args.back();
        EXPECT_EQ(test::ReadFile(dir.File("peer/all.bin")), data) << c.args.back();
        // Each error is a reposition (the subpacket halved, then restored).
        if (c.errors) {
            EXPECT_GT(proto.TotalErrors(), 0);
        }
    }
}

TEST_F(ZmodemLine, ReceivingFromSzInEachVariant) {
    std::string a = RandomBytes(300000, 3), b = RandomBytes(20000, 4);
    Source("peer", "part1.tap", a);
    Source("peer", "part2.tap", b, 1400000000);
    Source("peer", "empty.tap", "");
    port.SetOutSize(32768);
    port.SetOpen(true);
    struct {
        std::vector<std::string> args;
        bool use8k;
    } cases[] = {
        {{"sz", "-q", "part1.tap", "part2.tap", "empty.tap"}, false},
        {{"sz", "-q", "-e", "part1.tap"}, false},
        {{"sz", "-q", "-o", "part1.tap"}, false},  // CRC-16
        {{"sz", "-q", "-w", "2048", "part1.tap"}, false},
        {{"sz", "-q", "-8", "part1.tap"}, true},
        {{"sz", "-q", "-8", "part1.tap"}, false},  // 8K subpackets refused as too long
    };
    int n = 0;
    for (auto& c : cases) {
        std::string in = dir.File("in" + std::to_string(n++));
        platform::ForceDirectories(in);
        proto.SetDestinationDirectory(in);
        proto.SetZmodem8K(c.use8k);
        EXPECT_EQ(RunWith(c.args, false, 120000, dir.File("peer")), 0) << n;
        EXPECT_EQ(result, 0) << n;
        EXPECT_EQ(test::ReadFile(in + "/PART1.TAP"), a) << n;
        EXPECT_EQ(ModifiedUnix(in + "/PART1.TAP"), 1600000000) << n;
        if (n == 1) {
            EXPECT_EQ(test::ReadFile(in + "/PART2.TAP"), b);
            EXPECT_EQ(ModifiedUnix(in + "/PART2.TAP"), 1400000000);
            EXPECT_TRUE(platform::FileExists(in + "/EMPTY.TAP"));
        }
    }
}

TEST_F(ZmodemLine, CrashRecoveryResumesFromThePartialFileBothWays) {
    std::string data = RandomBytes(400000, 5);
    // The partial copies differ from the original in their first byte: a
    // resumed transfer keeps it, a fresh one would not.
    std::string partial = data.substr(0, 150000);
    partial[0] = static_cast<char>(partial[0] ^ 0x55);
    std::string resumed = partial + data.substr(150000);
    Source("peer", "job.nc", data);
    Source("out", "JOB.NC", data);
    test::WriteFile(dir.File("in/JOB.NC"), partial);
    port.SetOpen(true);
    proto.SetZmodemRecover(true);
    EXPECT_EQ(RunWith({"sz", "-q", "-r", "job.nc"}, false, 60000, dir.File("peer")), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("in/JOB.NC")), resumed);

    platform::ForceDirectories(dir.File("peer2"));
    test::WriteFile(dir.File("peer2/job.nc"), partial);
    proto.SetFileMask(dir.File("out/JOB.NC"));
    EXPECT_EQ(RunWith({"rz", "-q", "-r"}, true, 60000, dir.File("peer2")), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("peer2/job.nc")), resumed);
}

TEST_F(ZmodemLine, FileManagementAgainstExistingFilesFollowsTheLocalSetting) {
    const std::string remote = "remote data\r\n", local = "local data that is longer\r\n";
    struct Case {
        const char* flag;           // sz's management option ("" for none)
        TZmodemFileOptions option;  // ours
        bool override;
        bool remoteNewer;
        bool exists;
        const char* expect;  // "local", "remote", "append", "absent"
    } cases[] = {
        {"", zfoWriteNewer, false, true, true, "local"},            // no option keeps the file
        {"-y", zfoWriteNewer, false, false, true, "local"},         // no clobber on the sender's word
        {"-y", zfoWriteClobber, false, false, true, "remote"},
        {"-n", zfoWriteClobber, false, false, true, "local"},       // the sender may be stricter
        {"-n", zfoWriteNewer, false, true, true, "remote"},
        {"-+", zfoWriteNewer, false, false, true, "local"},         // no append on the sender's word
        {"-+", zfoWriteAppend, false, false, true, "append"},
        {"-p", zfoWriteClobber, true, false, true, "remote"},       // our option overrides
        {"-N", zfoWriteNewerLonger, false, false, true, "local"},   // older and shorter
        {"-Y", zfoWriteClobber, false, false, false, "absent"},     // skip when absent here
    };
    port.SetOpen(true);
    int n = 0;
    for (auto& c : cases) {
        std::string name = "m" + std::to_string(n++) + ".nc";
        Source("peer", name, remote, c.remoteNewer ? 1700000000 : 1400000000);
        std::string mine = dir.File("in/" + Upper(name));
        ::unlink(mine.c_str());
        if (c.exists) Source("in", Upper(name), local, 1600000000);
        proto.SetZmodemFileOption(c.option);
        proto.SetZmodemOptionOverride(c.override);
        std::vector<std::string> args = {"sz", "-q"};
        if (*c.flag) args.push_back(c.flag);
        args.push_back(name);
        RunWith(args, false, 60000, dir.File("peer"));
        EXPECT_EQ(result, 0) << n;
        std::string want = std::string(c.expect) == "local"    ? local
                           : std::string(c.expect) == "remote" ? remote
                           : std::string(c.expect) == "append" ? local + remote
                                                               : "";
        if (std::string(c.expect) == "absent") {
            EXPECT_FALSE(platform::FileExists(mine)) << n;
        } else {
            EXPECT_EQ(test::ReadFile(mine), want) << n << " " << c.flag;
        }
    }
}

TEST_F(ZmodemLine, ACommandFromTheSenderIsRefusedAndNothingRuns) {
    port.SetOpen(true);
    proto.SetHandshakeWait(18);
    proto.SetHandshakeRetry(2);
    // A tab, not a space: socat's EXEC splits its command line at spaces,
    // while a shell on the receiving side would split at either.
    std::string pwn = dir.File("pwn");
    int st = RunWith({"sz", "-q", "-c", "touch\t" + pwn}, false, 60000, dir.File("peer"));
    EXPECT_NE(st, 0);  // the command was refused
    EXPECT_FALSE(platform::FileExists(pwn));
}

TEST_F(ZmodemLine, APeerCancellingMidTransferGivesTheCancelError) {
    Source("peer", "big.bin", RandomBytes(5000000, 6));
    // About 1 MB/s, so that the transfer is surely still running.
    UseRelay({"--cps", "1000000"});
    port.SetOpen(true);
    int64_t seen = 0;
    proto.OnProtocolStatus = [&](TSioCustomProtocol& cp, uint16_t) { seen = cp.BytesTransferred(); };
    finished = false;
    proto.StartReceive();
    SpawnedPeer peer = Peer({"sz", "-q", "big.bin"}, dir.File("peer"));
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(ui.ui.RunUntil([&] { return seen > 100000; }, 30000));
    // sz finishes its file when interrupted in the data phase, so the
    // peer's cancel sequence is put on its side of the line here, in one
    // write so that the peer's own data does not come between.
    const char cancel[] = "\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b";
    int fd = ::open(PeerLink().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, cancel, 16), 16);
    ::close(fd);
    ASSERT_TRUE(WaitFinish(30000));
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_LT(platform::FileSize(dir.File("in/BIG.BIN")), 5000000);
}

TEST_F(ZmodemLine, AStreamThatFillsTheInputRingComesWhole) {
    // sz streams faster than the file is written: whole rings of input
    // arrive between two reads.
    std::string data = RandomBytes(3000000, 7);
    Source("peer", "big.bin", data);
    port.SetOpen(true);
    EXPECT_EQ(RunWith({"sz", "-q", "big.bin"}, false, 60000, dir.File("peer")), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("in/BIG.BIN")), data);
}

TEST_F(ZmodemLine, ASilentPeerEndsWithTheTimeOutInEveryDirection) {
    Source("out", "S.NC", "some data");
    port.SetOpen(true);
    proto.SetHandshakeWait(4);
    proto.SetHandshakeRetry(3);
    proto.SetFileMask(dir.File("out/S.NC"));
    proto.StartTransmit();
    ASSERT_TRUE(WaitFinish(20000));
    EXPECT_EQ(result, ecTimeout);

    finished = false;
    proto.StartReceive();
    ASSERT_TRUE(WaitFinish(20000));
    EXPECT_EQ(result, ecTimeout);
}

}  // namespace
}  // namespace nv
