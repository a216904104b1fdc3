// XMODEM, YMODEM and ZMODEM against lrzsz through ptyrelay flipping bits at
// a rate of 1e-4 in both directions. A transfer reported as done has the
// file byte-exact; one that could not recover says so (a peer may give up
// after its own error limit), and of two runs with other damage at least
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
    // Runs one transfer through a fresh relay; the relay's bit flips.
    long long Noisy(uint32_t seed, const std::vector<std::string>& args, bool transmit, const std::string& cwd) {
        UseRelay({"--seed", std::to_string(seed), "--ber", "1e-4"});
        port.SetOpen(true);
        RunWith(args, transmit, 240000, cwd);
        relay->Stop();
        auto s = relay->Stats();
        return s["ab.flips"] + s["ba.flips"];
    }
    // Up to two noisy runs until one is done; `check` sees every run that
    // was reported as done. False when neither recovered.
    bool Recovers(uint32_t seed, const std::vector<std::string>& args, bool transmit, const std::string& cwd,
                  const std::function<void()>& prepare, const std::function<void()>& check) {
        for (uint32_t k = 0; k < 2; ++k) {
            prepare();
            long long flips = Noisy(seed * 10 + k, args, transmit, cwd);
            if (finished && result == 0) {
                EXPECT_GT(flips, 0) << seed;
                check();
                return true;
            }
            EXPECT_LT(result, 0) << seed;
        }
        return false;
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
        EXPECT_TRUE(Recovers(seed, c.args, c.transmit, dir.File(c.cwd), prepare, check)) << seed;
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
    EXPECT_TRUE(Recovers(21, {"rz", "-q"}, true, dir.File("peer2"),
                         [&] { ::unlink(dir.File("peer2/big.bin").c_str()); },
                         [&] { EXPECT_EQ(test::ReadFile(dir.File("peer2/big.bin")), data); }));
    EXPECT_TRUE(Recovers(22, {"sz", "-q", "big.bin"}, false, dir.File("peer"),
                         [&] { ::unlink(dir.File("in/BIG.BIN").c_str()); },
                         [&] { EXPECT_EQ(test::ReadFile(dir.File("in/BIG.BIN")), data); }));
}

}  // namespace
}  // namespace nv
