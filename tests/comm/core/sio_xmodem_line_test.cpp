// XMODEM against lrzsz's sx and rx over a pseudo-terminal pair.
#include <dirent.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>

#include "comm/core/sio_xmodem.h"
#include "platform/base/transfer_file.h"
#include "platform/base/files.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::SpawnedPeer;
using test::TransferLine;

using test::RandomBytes;

class XmodemLineBase : public TransferLine {};
class XmodemLine : public XmodemLineBase {};

TEST_F(XmodemLine, SendingToRxInEachVariant) {
    std::string data = RandomBytes(20000, 1);
    test::WriteFile(dir.File("src.bin"), data);
    struct {
        TProtocolType type;
        bool crcPeer;
        TProtocolType shown;
    } cases[] = {{ptXmodem, false, ptXmodem}, {ptXmodem, true, ptXmodemCRC}, {ptXmodemCRC, true, ptXmodemCRC},
                 {ptXmodem1K, true, ptXmodem1K}};
    port.SetOpen(true);
    int n = 0;
    for (auto& c : cases) {
        finished = false;
        std::string out = "out" + std::to_string(n++);
        proto.SetProtocolType(c.type);
        proto.SetFileMask(dir.File("src.bin"));
        std::vector<std::string> args = {"rx", "-q", "-b"};
        if (c.crcPeer) args.push_back("-c");
        args.push_back(out);
        EXPECT_EQ(RunWith(args, true), 0) << n;
        EXPECT_EQ(result, 0) << n;
        EXPECT_EQ(proto.Record().ProtocolKind, c.shown) << n;
        std::string got = test::ReadFile(dir.File(out));
        size_t padded = (data.size() + 127) / 128 * 128;
        ASSERT_GE(got.size(), padded) << n;
        EXPECT_EQ(got.substr(0, data.size()), data) << n;
        EXPECT_EQ(got.substr(data.size()), std::string(got.size() - data.size(), '\x1A')) << n;
    }
}

TEST_F(XmodemLine, ReceivingFromSxWithSmallAndLargeBlocks) {
    std::string data = RandomBytes(200000, 2);
    test::WriteFile(dir.File("f.bin"), data);
    port.SetOpen(true);
    proto.SetProtocolType(ptXmodemCRC);
    int n = 0;
    for (const char* opt : {"-b", "-k"}) {
        finished = false;
        std::string in = dir.File("IN" + std::to_string(n++) + ".BIN");
        proto.SetFileName(in);
        EXPECT_EQ(RunWith({"sx", "-q", "-b", opt, "f.bin"}, false), 0) << opt;
        EXPECT_EQ(result, 0) << opt;
        std::string got = test::ReadFile(in);
        EXPECT_EQ(got.size(), 200064u) << opt;
        EXPECT_EQ(got.substr(0, data.size()), data) << opt;
    }
}

TEST_F(XmodemLine, ASilentPeerEndsWithTheTimeOutInEveryDirection) {
    test::WriteFile(dir.File("s.bin"), "some data");
    port.SetOpen(true);
    proto.SetProtocolType(ptXmodemCRC);
    proto.SetHandshakeWait(4);
    proto.SetHandshakeRetry(3);
    proto.SetFileMask(dir.File("s.bin"));
    proto.StartTransmit();
    ASSERT_TRUE(WaitFinish(20000));
    EXPECT_EQ(result, ecTimeout);

    finished = false;
    proto.SetXYmodemBlockWait(4);
    proto.SetFileName(dir.File("NOTHING.BIN"));
    proto.StartReceive();
    ASSERT_TRUE(WaitFinish(30000));
    EXPECT_EQ(result, ecTimeout);
}

// A child process of `parent`, found by the parent field of every
// process's stat line (the per-task children lists are best-effort only);
// 0 when none.
pid_t ChildOf(pid_t parent) {
    DIR* d = ::opendir("/proc");
    if (!d) return 0;
    pid_t found = 0;
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        const std::string stat = test::ReadFile(std::string("/proc/") + e->d_name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // After the name: the state, then the parent's id.
        const size_t p = stat.find(' ', close + 2);
        if (p != std::string::npos && std::atol(stat.c_str() + p + 1) == parent) {
            found = static_cast<pid_t>(std::atol(e->d_name));
            break;
        }
    }
    ::closedir(d);
    return found;
}

TEST_F(XmodemLine, APeerCancellingMidTransferIsNotADone) {
    std::string data = RandomBytes(3000000, 3);
    test::WriteFile(dir.File("big.bin"), data);
    port.SetOpen(true);
    proto.SetProtocolType(ptXmodem1K);
    proto.SetXYmodemBlockWait(18);
    proto.SetFileName(dir.File("BIG.BIN"));
    int64_t seen = 0;
    pid_t carrier = 0;
    std::string kids;
    // The peer program itself is interrupted (socat only carries it), from
    // the status report that first passes 100,000 bytes: the receiver has
    // then taken little more than that, so the sender cannot have finished
    // (waiting longer, a loaded machine let it send the whole file first).
    // Reports every tick: at the default interval the whole file can pass
    // between two of them.
    proto.SetStatusInterval(1);
    proto.OnProtocolStatus = [&](TSioCustomProtocol& cp, uint16_t) {
        seen = cp.BytesTransferred();
        if (seen <= 100000 || !kids.empty() || carrier == 0) return;
        const pid_t child = ChildOf(carrier);
        if (child > 0) {
            kids = std::to_string(child);
            ::kill(child, SIGINT);
        }
    };
    proto.StartReceive();
    SpawnedPeer peer = Peer({"sx", "-q", "-k", "big.bin"});
    ASSERT_TRUE(peer.Started());
    carrier = peer.Pid();
    ASSERT_TRUE(ui.ui.RunUntil([&] { return !kids.empty(); }, 30000))
        << "seen " << seen << " finished " << finished << " result " << result << " peer " << peer.Wait(0)
        << " child " << ChildOf(carrier);
    ASSERT_TRUE(WaitFinish(60000));
    EXPECT_NE(result, 0);
    EXPECT_LT(platform::FileSize(dir.File("BIG.BIN")), static_cast<int64_t>(data.size()));
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

using test::SpawnedPeer;

class YmodemLine : public XmodemLineBase {};

TEST_F(YmodemLine, ABatchToRbAndFromSbWithNamesSizesAndDates) {
    platform::ForceDirectories(dir.File("out"));
    platform::ForceDirectories(dir.File("peer"));
    platform::ForceDirectories(dir.File("in"));
    std::string big = RandomBytes(300000, 7), small = RandomBytes(1000, 8);
    test::WriteFile(dir.File("out/PART1.TAP"), big);
    test::WriteFile(dir.File("out/PART2.TAP"), small);
    test::WriteFile(dir.File("out/EMPTY.TAP"), "");
    platform::SetFileModifiedUnix(dir.File("out/PART1.TAP"), 1600000000);
    port.SetOpen(true);
    proto.SetProtocolType(ptYmodem);
    proto.SetFileMask(dir.File("out/*.TAP"));
    RunWith({"rb", "-q"}, true, 120000, dir.File("peer"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("peer/part1.tap")), big);
    EXPECT_EQ(test::ReadFile(dir.File("peer/part2.tap")), small);
    EXPECT_TRUE(platform::FileExists(dir.File("peer/empty.tap")));
    EXPECT_EQ(platform::FileSize(dir.File("peer/empty.tap")), 0);
    platform::TransferFile f;
    ASSERT_EQ(f.OpenRead(dir.File("peer/part1.tap")), 0);
    EXPECT_EQ(f.ModifiedUnix(), 1600000000);  // UTC seconds, whatever the zone
    f.Close();

    // And back: upper-case names, cut to their sizes, dated.
    finished = false;
    proto.SetDestinationDirectory(dir.File("in"));
    RunWith({"sb", "-q", "part1.tap", "part2.tap", "empty.tap"}, false, 120000, dir.File("peer"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("in/PART1.TAP")), big);
    EXPECT_EQ(test::ReadFile(dir.File("in/PART2.TAP")), small);
    EXPECT_EQ(platform::FileSize(dir.File("in/EMPTY.TAP")), 0);
    ASSERT_EQ(f.OpenRead(dir.File("in/PART1.TAP")), 0);
    EXPECT_EQ(f.ModifiedUnix(), 1600000000);
}

TEST_F(YmodemLine, ACallerThatClosesThePortOnTheFinishLosesNoTail) {
    // YMODEM's last bytes are the empty block 0 that ends the batch, sent
    // when rb asks for the next file: the finish comes only once they have
    // left, so that rb gets them. A few runs: the close raced with the
    // program that reads the far end of the line.
    platform::ForceDirectories(dir.File("peer"));
    std::string data = RandomBytes(3000, 9);
    test::WriteFile(dir.File("PROG.TAP"), data);
    proto.SetProtocolType(ptYmodem);
    proto.SetFileMask(dir.File("PROG.TAP"));
    proto.OnProtocolFinish = [this](TSioCustomProtocol&, int code) {
        result = code;
        finished = true;
        port.SetOpen(false);
    };
    for (int run = 0; run < 3 && !HasFailure(); ++run) {
        SCOPED_TRACE(run);
        ::unlink(dir.File("peer/prog.tap").c_str());
        port.SetOpen(true);
        EXPECT_EQ(RunWith({"rb", "-q"}, true, 30000, dir.File("peer")), 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(test::ReadFile(dir.File("peer/prog.tap")), data);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
    }
}

}  // namespace
}  // namespace nv
