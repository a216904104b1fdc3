// Kermit against G-Kermit and C-Kermit over a pseudo-terminal pair, both
// directions and in every negotiated variant; and the packet coding itself.
#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include "comm/core/sio_kermit.h"
#include "platform/base/files.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::SpawnedPeer;
using test::TransferLine;

std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    // Runs, so that repeat counts are used too.
    for (size_t i = 0; i + 200 < n; i += 5000) std::fill(s.begin() + i, s.begin() + i + 7 + (i / 5000) % 190, 'A');
    return s;
}

// ---------------------------------------------------------------------------
// The coding

TEST(KermitCoding, TheCrcCheckIsTheKermitCrcInThreeCharacters) {
    // CRC-16/KERMIT of "123456789" is 0x2189: 2, 6, 9 in 4 + 6 + 6 bits.
    const std::string nine = "123456789";
    EXPECT_EQ(KermitBlockCheck(reinterpret_cast<const uint8_t*>(nine.data()), 9, '3'),
              std::string({static_cast<char>(32 + 0x2), static_cast<char>(32 + 0x06), static_cast<char>(32 + 0x09)}));
}

TEST(KermitCoding, PrefixingAndRepeatCountsRoundTrip) {
    struct Case {
        TKermitCoding coding;
        std::string in, wire;
    } cases[] = {
        // Control characters and the prefix itself.
        {{'#', 0, 0}, std::string("A\r\n#\x7f", 5), "A#M#J###?"},
        // Without eighth-bit prefixing, 128..159 go as they are.
        {{'#', 0, 0}, "\x81\xa3", "\x81#\xa3"},
        // With it: the prefix, then the low seven bits coded further.
        {{'#', '&', 0}, "\x81&\xc1", "&#A#&&A"},
        // A run of 5 is a repeat count, a run of 4 is not.
        {{'#', 0, '~'}, "xxxxx", "~%x"},
        {{'#', 0, '~'}, "yyyy", "yyyy"},
        {{'#', 0, '~'}, "~", "#~"},
        {{'#', '&', '~'}, std::string(6, '\x8d'), "~&&#M"},
    };
    int n = 0;
    for (auto& c : cases) {
        std::string out;
        size_t took = KermitEncode(c.coding, reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size(), 1000, out);
        EXPECT_EQ(took, c.in.size()) << n;
        EXPECT_EQ(out, c.wire) << n;
        std::vector<uint8_t> back;
        ASSERT_TRUE(KermitDecode(c.coding, reinterpret_cast<const uint8_t*>(out.data()), out.size(), back)) << n;
        EXPECT_EQ(std::string(back.begin(), back.end()), c.in) << n;
        ++n;
    }
    // Runs longer than 94 are split; a packet never takes more than its room.
    TKermitCoding rep{'#', 0, '~'};
    std::string run(200, 'z'), out;
    size_t took = KermitEncode(rep, reinterpret_cast<const uint8_t*>(run.data()), run.size(), 1000, out);
    EXPECT_EQ(took, 200u);
    EXPECT_EQ(out, "~~z~~z~,z");
    std::string ctl(50, '\x01');
    out.clear();
    TKermitCoding plain{'#', 0, 0};
    took = KermitEncode(plain, reinterpret_cast<const uint8_t*>(ctl.data()), ctl.size(), 11, out);
    EXPECT_EQ(took, 5u);
    EXPECT_EQ(out.size(), 10u);
    // A data field that ends inside a prefix is refused.
    std::vector<uint8_t> back;
    EXPECT_FALSE(KermitDecode(plain, reinterpret_cast<const uint8_t*>("ab#"), 3, back));
}

// ---------------------------------------------------------------------------
// On the line

class KermitLine : public TransferLine {
protected:
    void SetUp() override {
        TransferLine::SetUp();
        for (const char* f : {"out", "peer", "in"}) platform::ForceDirectories(dir.File(f));
        proto.SetProtocolType(ptKermit);
        proto.SetDestinationDirectory(dir.File("in"));
        port.SetOpen(true);
    }
    // Runs our side and the peer to their ends (each bounded); the peer's exit status.
    int RunWith(SpawnedPeer peer, int ms = 120000) { return RunPeer(peer, ms); }
    // G-Kermit talks through socat on pipes.
    SpawnedPeer Gkermit(const std::vector<std::string>& args) {
        std::string cmd = "gkermit";
        for (auto& a : args) cmd += " " + a;
        return SpawnedPeer({"socat", pair->B() + ",raw,echo=0", "EXEC:" + cmd}, dir.File("peer"));
    }
    // C-Kermit opens the far end of the pair itself.
    SpawnedPeer Ckermit(const std::string& commands) {
        std::string c = "set line " + pair->B() +
                        ",set carrier-watch off,set speed 115200,set flow none,set file type binary,"
                        "set file names literal,set file collision overwrite," +
                        commands + ",exit";
        return SpawnedPeer({"kermit", "-Y", "-H", "-B", "-C", c}, dir.File("peer"));
    }
    void Batch() {
        big = RandomBytes(200000, 11);
        small = RandomBytes(3000, 12);
        test::WriteFile(dir.File("out/PART1.TAP"), big);
        test::WriteFile(dir.File("out/PART2.TAP"), small);
        test::WriteFile(dir.File("out/EMPTY.TAP"), "");
        test::WriteFile(dir.File("peer/PART1.TAP"), big);
        test::WriteFile(dir.File("peer/PART2.TAP"), small);
        test::WriteFile(dir.File("peer/EMPTY.TAP"), "");
        proto.SetFileMask(dir.File("out/*.TAP"));
    }
    void ExpectBatchIn(const std::string& folder, const std::string& what) {
        std::string got1 = test::ReadFile(dir.File(folder + "/PART1.TAP"));
        std::string got2 = test::ReadFile(dir.File(folder + "/PART2.TAP"));
        EXPECT_EQ(got1.size(), big.size()) << what;
        EXPECT_TRUE(got1 == big) << what;
        EXPECT_EQ(got2.size(), small.size()) << what;
        EXPECT_TRUE(got2 == small) << what;
        EXPECT_TRUE(platform::FileExists(dir.File(folder + "/EMPTY.TAP"))) << what;
        EXPECT_EQ(platform::FileSize(dir.File(folder + "/EMPTY.TAP")), 0) << what;
    }
    void Clear(const std::string& folder) {
        for (const char* f : {"/PART1.TAP", "/PART2.TAP", "/EMPTY.TAP"}) platform::DeleteFile(dir.File(folder + f));
        finished = false;
        result = 1;
    }
    std::string big, small;
};

TEST_F(KermitLine, ABatchToGkermitAndBackWithShortAndLongPackets) {
    for (int maxLen : {80, 1000}) {
        std::string what = " with " + std::to_string(maxLen);
        proto.SetKermitMaxLen(maxLen);
        proto.SetBlockCheckMethod(maxLen > 94 ? bcmChecksum2 : bcmChecksum);
        Batch();
        Clear("peer");
        proto.StartTransmit();
        EXPECT_EQ(RunWith(Gkermit({"-q", "-i", "-P", "-w", "-e", "1000", "-r"})), 0) << what;
        EXPECT_EQ(result, 0) << what;
        ExpectBatchIn("peer", "to gkermit" + what);
        EXPECT_EQ(KermitTail(proto.Record())->LongPackets, maxLen > 94) << what;

        Clear("in");
        Batch();
        proto.StartReceive();
        EXPECT_EQ(RunWith(Gkermit({"-q", "-i", "-P", "-e", "1000", "-s", "PART1.TAP", "PART2.TAP", "EMPTY.TAP"})), 0)
            << what;
        EXPECT_EQ(result, 0) << what;
        ExpectBatchIn("in", "from gkermit" + what);
    }
}

TEST_F(KermitLine, OurCancelStopsThePeerAtOnce) {
    std::string data = RandomBytes(3000000, 6);
    test::WriteFile(dir.File("out/BIG.BIN"), data);
    proto.SetFileMask(dir.File("out/BIG.BIN"));
    int64_t seen = 0;
    proto.OnProtocolStatus = [&](TSioCustomProtocol& cp, uint16_t) { seen = cp.BytesTransferred(); };
    proto.StartTransmit();
    SpawnedPeer peer = Ckermit("receive");
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(ui.ui.RunUntil([&] { return seen > 50000; }, 30000));
    proto.CancelProtocol();
    ASSERT_TRUE(WaitFinish(10000));
    EXPECT_EQ(result, ecCancelRequested);
    // The error packet ends the peer's side too, as a failure.
    int st = peer.Wait(15000);
    EXPECT_GT(st, 0);
}

TEST_F(KermitLine, ToCkermitInEveryNegotiatedVariant) {
    struct {
        int maxLen, windows;
        TBlockCheckMethod check;
        const char* peer;
        int shownCheck;
    } cases[] = {
        {80, 0, bcmChecksum, "set block-check 1", bcmChecksum},
        {1000, 0, bcmChecksum2, "set block-check 2,set receive packet-length 1000", bcmChecksum2},
        {1000, 4, bcmCrcK, "set block-check 3,set window 4,set receive packet-length 1000", bcmCrcK},
    };
    // C-Kermit does not ask for the send-init when it starts: a send-init
    // sent before it listens is sent again after this wait.
    proto.SetHandshakeWait(36);
    for (auto& c : cases) {
        Batch();
        Clear("peer");
        proto.SetKermitMaxLen(c.maxLen);
        proto.SetKermitMaxWindows(c.windows);
        proto.SetBlockCheckMethod(c.check);
        proto.StartTransmit();
        EXPECT_EQ(RunWith(Ckermit(std::string(c.peer) + ",receive")), 0) << c.peer;
        EXPECT_EQ(result, 0) << c.peer;
        ExpectBatchIn("peer", c.peer);
        auto* t = KermitTail(proto.Record());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->NegotiatedCheckMethod, c.shownCheck) << c.peer;
        EXPECT_EQ(t->LongPackets, c.maxLen > 94) << c.peer;
        EXPECT_EQ(t->WindowSlots, std::max(1, c.windows)) << c.peer;
        EXPECT_EQ(t->PeakWindowsUsed, std::max(1, c.windows)) << c.peer;
    }
}

TEST_F(KermitLine, FromCkermitInEveryNegotiatedVariantIncludingParity) {
    const char* cases[] = {
        "set block-check 1",
        "set block-check 3,set window 4,set send packet-length 1000",
        "set block-check 2,set send packet-length 1000",
        "set parity even,set block-check 3",
    };
    proto.SetKermitMaxLen(1000);
    proto.SetKermitMaxWindows(4);
    for (const char* c : cases) {
        Batch();
        Clear("in");
        proto.StartReceive();
        EXPECT_EQ(RunWith(Ckermit(std::string(c) + ",msend PART1.TAP PART2.TAP EMPTY.TAP")), 0) << c;
        EXPECT_EQ(result, 0) << c;
        ExpectBatchIn("in", c);
    }
    // Parity asked for eighth-bit prefixing.
    EXPECT_NE(KermitTail(proto.Record())->Coding.HighBitPrefix, 0);
}

TEST_F(KermitLine, APeerThatStopsMidTransferIsNeverASuccess) {
    std::string data = RandomBytes(3000000, 5);
    test::WriteFile(dir.File("peer/BIG.BIN"), data);
    int64_t seen = 0;
    proto.OnProtocolStatus = [&](TSioCustomProtocol& cp, uint16_t) { seen = cp.BytesTransferred(); };
    proto.SetHandshakeWait(36);
    proto.SetHandshakeRetry(3);
    proto.StartReceive();
    SpawnedPeer peer = Ckermit("send BIG.BIN");
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(ui.ui.RunUntil([&] { return seen > 50000; }, 30000));
    peer.Signal(SIGINT);
    ASSERT_TRUE(WaitFinish(60000));
    EXPECT_NE(result, 0);
    EXPECT_LT(platform::FileSize(dir.File("in/BIG.BIN")), static_cast<int64_t>(data.size()));
}

TEST_F(KermitLine, ASilentPeerEndsWithTheTimeOut) {
    test::WriteFile(dir.File("out/S.BIN"), "some data");
    proto.SetHandshakeWait(4);
    proto.SetHandshakeRetry(3);
    proto.SetFileMask(dir.File("out/S.BIN"));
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
