// XMODEM, YMODEM and ZMODEM against lrzsz, Kermit against C-Kermit and B+
// between our own two ends, through ptyrelay flipping bits at a rate of
// 1e-4 in both directions (and, for Kermit and B+, dropping bursts). A
// transfer reported as done has the file byte-exact; one that could not
// recover says so and ends (a peer may give up after its own error limit,
// sooner on a busy machine), and of up to four runs, each with other damage,
// one recovers.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unistd.h>

#include "platform/base/files.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::TransferLine;

using test::RandomBytes;

class NoiseLine : public TransferLine {
protected:
    void SetUp() override {
        TransferLine::SetUp();
        for (const char* d : {"out", "peer", "in"}) platform::ForceDirectories(dir.File(d));
    }
    // A peer that gives up is not waited for at length.
    void ShortWaits() { proto.SetHandshakeWait(91); }
    // Up to four runs, each through a fresh relay with the bit errors and
    // `damage`, until one is reported done. `run` makes one, bounded in
    // time, and says whether it was reported done; `check` sees the copy of
    // that run. False when none recovered.
    bool Recovers(uint32_t seed, const std::vector<std::string>& damage, const std::function<void()>& prepare,
                  const std::function<bool()>& run, const std::function<void()>& check) {
        for (uint32_t k = 0; k < 4; ++k) {
            prepare();
            std::vector<std::string> options = {"--seed", std::to_string(seed * 10 + k), "--ber", "1e-4"};
            options.insert(options.end(), damage.begin(), damage.end());
            UseRelay(options);
            bool done = run();
            relay->Stop();
            auto stats = relay->Stats();
            if (done) {
                EXPECT_GT(stats["ab.flips"] + stats["ba.flips"], 0) << seed;
                check();
                return true;
            }
        }
        return false;
    }
    // A run against an lrzsz program: reported done, or else a failure.
    std::function<bool()> Lrzsz(const std::vector<std::string>& args, bool transmit, const std::string& cwd) {
        return [this, args, transmit, cwd] {
            port.SetOpen(true);
            RunWith(args, transmit, 240000, cwd);
            if (finished && result == 0) return true;
            EXPECT_LT(result, 0);
            return false;
        };
    }
};

TEST_F(NoiseLine, XmodemAndYmodemRecoverBothWays) {
    std::string data = RandomBytes(30000, 11);
    test::WriteFile(dir.File("out/PROG.NC"), data);
    test::WriteFile(dir.File("peer/prog.nc"), data);
    struct {
        TProtocolType type;
        bool transmit;
        std::vector<std::string> args;
        std::string cwd;     // the peer's folder
        std::string result;  // where the copy lands
    } cases[] = {
        {ptXmodemCRC, true, {"rx", "-q", "-b", "-c", "x1.nc"}, "peer", "peer/x1.nc"},
        {ptXmodemCRC, false, {"sx", "-q", "-b", "prog.nc"}, "peer", "in/X2.NC"},
        {ptYmodem, true, {"rb", "-q"}, "peer2", "peer2/prog.nc"},
        {ptYmodem, false, {"sb", "-q", "prog.nc"}, "peer", "in/PROG.NC"},
    };
    platform::ForceDirectories(dir.File("peer2"));
    uint32_t seed = 1;
    for (auto& c : cases) {
        proto.SetProtocolType(c.type);
        ShortWaits();
        proto.SetFileMask(dir.File("out/PROG.NC"));
        proto.SetDestinationDirectory(dir.File("in"));
        auto prepare = [&] {
            ::unlink(dir.File(c.result).c_str());
            if (c.type != ptYmodem && !c.transmit) proto.SetFileName(dir.File(c.result));
        };
        auto check = [&] {
            std::string got = test::ReadFile(dir.File(c.result));
            // XMODEM pads to its block length.
            ASSERT_GE(got.size(), data.size()) << seed;
            EXPECT_EQ(got.substr(0, data.size()), data) << seed;
            if (c.type == ptYmodem) {
                EXPECT_EQ(got.size(), data.size()) << seed;
            }
        };
        EXPECT_TRUE(Recovers(seed, {}, prepare, Lrzsz(c.args, c.transmit, dir.File(c.cwd)), check)) << seed;
        ++seed;
    }
}

TEST_F(NoiseLine, ZmodemRecoversBothWays) {
    std::string data = RandomBytes(300000, 12);
    test::WriteFile(dir.File("out/BIG.BIN"), data);
    test::WriteFile(dir.File("peer/big.bin"), data);
    proto.SetProtocolType(ptZmodem);
    ShortWaits();
    proto.SetDestinationDirectory(dir.File("in"));
    proto.SetFileMask(dir.File("out/BIG.BIN"));
    platform::ForceDirectories(dir.File("peer2"));
    EXPECT_TRUE(Recovers(
        21, {}, [&] { ::unlink(dir.File("peer2/big.bin").c_str()); },
        Lrzsz({"rz", "-q"}, true, dir.File("peer2")),
        [&] { EXPECT_TRUE(test::ReadFile(dir.File("peer2/big.bin")) == data); }));
    EXPECT_TRUE(Recovers(
        22, {}, [&] { ::unlink(dir.File("in/BIG.BIN").c_str()); },
        Lrzsz({"sz", "-q", "big.bin"}, false, dir.File("peer")),
        [&] { EXPECT_TRUE(test::ReadFile(dir.File("in/BIG.BIN")) == data); }));
}

TEST_F(NoiseLine, KermitRecoversBothWaysWithCkermit) {
    // Short packets (80: C-Kermit fills longer ones past the length we
    // accept when the check is three characters) with the strongest check
    // and four windows: at this rate a long packet is damaged too often for
    // either side's error limit.
    std::string data = RandomBytes(150000, 13);
    test::WriteFile(dir.File("out/PROG.BIN"), data);
    test::WriteFile(dir.File("peer/prog.bin"), data);
    proto.SetProtocolType(ptKermit);
    proto.SetKermitMaxLen(80);
    proto.SetKermitMaxWindows(4);
    proto.SetBlockCheckMethod(bcmCrcK);
    proto.SetHandshakeWait(36);
    proto.SetDestinationDirectory(dir.File("in"));
    proto.SetFileMask(dir.File("out/PROG.BIN"));
    platform::ForceDirectories(dir.File("peer2"));
    auto ckermit = [&](bool transmit, const std::string& commands, const std::string& cwd) {
        return [this, transmit, commands, cwd] {
            port.SetOpen(true);
            finished = false;
            result = 1;
            if (transmit) proto.StartTransmit();
            else proto.StartReceive();
            test::SpawnedPeer peer({"kermit", "-Y", "-H", "-B", "-C",
                                    "set line " + PeerLink() +
                                        ",set carrier-watch off,set speed 115200,set flow none,"
                                        "set file type binary,set file names literal,set file collision overwrite,"
                                        "set window 4,set block-check 3,"
                                        "set receive timeout 2,set send timeout 2," +
                                        commands + ",exit"},
                                   cwd);
            RunPeer(peer, 240000);
            if (finished && result == 0) return true;
            EXPECT_LT(result, 0);
            return false;
        };
    };
    const std::vector<std::string> drops = {"--drop", "0.00005:8"};
    EXPECT_TRUE(Recovers(
        31, drops, [&] { ::unlink(dir.File("peer2/PROG.BIN").c_str()); }, ckermit(true, "receive", dir.File("peer2")),
        [&] { EXPECT_TRUE(test::ReadFile(dir.File("peer2/PROG.BIN")) == data); }));
    EXPECT_TRUE(Recovers(
        32, drops, [&] { ::unlink(dir.File("in/PROG.BIN").c_str()); }, ckermit(false, "send prog.bin", dir.File("peer")),
        [&] { EXPECT_TRUE(test::ReadFile(dir.File("in/PROG.BIN")) == data); }));
}

TEST_F(NoiseLine, BPlusRecoversBothWaysBetweenOurEnds) {
    // 256-byte packets: at this rate most 1024-byte packets would be
    // damaged, and ten errors in a row end a B+ transfer.
    std::string data = RandomBytes(100000, 14);
    test::WriteFile(dir.File("out/PROG.BIN"), data);
    proto.SetProtocolType(ptBPlus);
    proto.SetHandshakeWait(91);
    proto.SetDestinationDirectory(dir.File("in"));
    const std::vector<std::string> drops = {"--drop", "0.00005:8"};
    // First COM5 sends to COM6, then the other way round.
    for (bool nearSends : {true, false}) {
        EXPECT_TRUE(Recovers(
            nearSends ? 41 : 42, drops, [&] { ::unlink(dir.File("in/PROG.BIN").c_str()); },
            [&] {
                port.SetOpen(false);
                ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
                far.reset();
                FarEnd& other = OpenFarEnd(ptBPlus);
                port.SetOpen(true);
                TSioProtocol& tx = nearSends ? proto : other.proto;
                TSioProtocol& rx = nearSends ? other.proto : proto;
                for (TSioProtocol* e : {&tx, &rx}) e->SetHandshakeWait(91);
                tx.SetBP2KTransmit(true);
                tx.Record().BlockSize = 256;
                tx.SetFileMask(dir.File("out/PROG.BIN"));
                rx.SetDestinationDirectory(dir.File("in"));
                EXPECT_TRUE(RunToFarEnd(150000, nearSends));
                int sent = nearSends ? result : other.result;
                int received = nearSends ? other.result : result;
                // The receiver's word decides; the sender never says done
                // for a file the receiver did not take whole.
                if (sent == 0) {
                    EXPECT_EQ(received, 0);
                }
                if (received == 0) return true;
                EXPECT_LT(received, 0);
                return false;
            },
            [&] { EXPECT_TRUE(test::ReadFile(dir.File("in/PROG.BIN")) == data); }))
            << nearSends;
    }
}

}  // namespace
}  // namespace nv
