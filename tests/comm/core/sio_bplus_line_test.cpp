// B+ over a pseudo-terminal pair: against a small model of the protocol in
// python (both directions), and our sender against our receiver.
#include <gtest/gtest.h>

#include <random>

#include "comm/core/sio_bplus.h"
#include "platform/base/files.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::SpawnedPeer;
using test::TransferLine;

std::string EveryByte(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    for (int i = 0; i < 256; ++i) s[static_cast<size_t>(i)] = static_cast<char>(i);
    return s;
}

class BPlusLine : public TransferLine {
protected:
    void SetUp() override {
        TransferLine::SetUp();
        for (const char* f : {"out", "peer", "in"}) platform::ForceDirectories(dir.File(f));
        proto.SetProtocolType(ptBPlus);
        proto.SetHandshakeWait(91);
        proto.SetDestinationDirectory(dir.File("in"));
        port.SetOpen(true);
    }
    SpawnedPeer Model(const std::string& mode, const std::string& arg) {
        return SpawnedPeer({"socat", pair->B() + ",raw,echo=0",
                            "EXEC:python3 " + std::string(NV_TEST_DIR) + "/bplus_peer.py " + mode + " " + arg},
                           dir.File("peer"));
    }
    int RunWith(SpawnedPeer peer, int ms = 120000) { return RunPeer(peer, ms); }
};

TEST_F(BPlusLine, BothWaysWithTheModel) {
    std::string data = EveryByte(150000, 3);
    test::WriteFile(dir.File("out/PROG.BIN"), data);
    proto.SetFileMask(dir.File("out/PROG.BIN"));
    proto.StartTransmit();
    EXPECT_EQ(RunWith(Model("receive", dir.File("peer"))), 0);
    EXPECT_EQ(result, 0);
    std::string got = test::ReadFile(dir.File("peer/PROG.BIN"));
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);

    finished = false;
    result = 1;
    test::WriteFile(dir.File("peer/BACK.BIN"), data);
    proto.StartReceive();
    EXPECT_EQ(RunWith(Model("send", "BACK.BIN")), 0);
    EXPECT_EQ(result, 0);
    got = test::ReadFile(dir.File("in/BACK.BIN"));
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
    EXPECT_EQ(proto.Record().FileSize, static_cast<int64_t>(data.size()));
}

TEST_F(BPlusLine, OurSenderToOurReceiver) {
    port.SetOpen(false);
    ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
    FarEnd& rx = OpenFarEnd(ptBPlus);
    rx.proto.SetDestinationDirectory(dir.File("in"));
    port.SetOpen(true);
    for (bool crc : {true, false}) {
        std::string data = EveryByte(crc ? 400000 : 60000, crc ? 4 : 5);
        std::string name = crc ? "CRC.BIN" : "SUM.BIN";
        test::WriteFile(dir.File("out/" + name), data);
        proto.Record().CheckMethod = crc ? bcmCrc16 : bcmChecksum;
        proto.SetFileMask(dir.File("out/" + name));
        ASSERT_TRUE(RunToFarEnd(60000)) << name;
        EXPECT_EQ(result, 0) << name;
        EXPECT_EQ(rx.result, 0) << name;
        EXPECT_EQ(rx.proto.Record().CheckMethod, crc ? bcmCrc16 : bcmChecksum) << name;
        std::string got = test::ReadFile(dir.File("in/" + name));
        EXPECT_EQ(got.size(), data.size()) << name;
        EXPECT_TRUE(got == data) << name;
    }
}

TEST_F(BPlusLine, APartlyReceivedFileIsResumedOnlyWhenItIsTheStartOfTheSendersFile) {
    port.SetOpen(false);
    ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
    FarEnd& rx = OpenFarEnd(ptBPlus);
    rx.proto.SetDestinationDirectory(dir.File("in"));
    TWriteFailAction asked = wfWriteNone;
    rx.proto.OnProtocolResume = [&](TSioCustomProtocol&, TWriteFailAction& a) { a = asked; };
    port.SetOpen(true);
    const std::string data = EveryByte(200000, 6);
    test::WriteFile(dir.File("out/RES.BIN"), data);
    proto.SetFileMask(dir.File("out/RES.BIN"));
    std::string changed = data.substr(0, 120000);
    changed[5000] = static_cast<char>(changed[5000] ^ 1);
    struct {
        const char* what;
        std::string local;  // the partial copy on the receiving side
        TWriteFailAction action;
        int64_t from;       // where the sender began
    } cases[] = {
        {"the start of the file", data.substr(0, 120000), wfWriteResume, 120000},
        {"all of it", data, wfWriteResume, 200000},
        {"a byte differs", changed, wfWriteResume, 0},
        {"longer than the sender's", data + "tail", wfWriteResume, 0},
        {"nothing yet", "", wfWriteResume, 0},
        {"overwrite asked", data.substr(0, 120000), wfWriteAnyway, 0},
    };
    for (auto& c : cases) {
        test::WriteFile(dir.File("in/RES.BIN"), c.local);
        asked = c.action;
        ASSERT_TRUE(RunToFarEnd(60000)) << c.what;
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(rx.result, 0) << c.what;
        EXPECT_EQ(proto.Record().StartPosition, c.from) << c.what;
        EXPECT_EQ(rx.proto.Record().StartPosition, c.from) << c.what;
        EXPECT_TRUE(test::ReadFile(dir.File("in/RES.BIN")) == data) << c.what;
    }
}

}  // namespace
}  // namespace nv
