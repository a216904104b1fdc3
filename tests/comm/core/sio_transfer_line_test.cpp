// Transfers over real pseudo-terminals: our port on one end of a socat
// pair, the peer (socat copying to or from a file) on the other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "comm/core/sio_ascii.h"
#include "platform/base/files.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

using test::NcProgram;
using test::SpawnedPeer;
using test::TransferLine;

TEST_F(TransferLine, AProgramGoesOutAndComesBackByteExact) {
    std::string prog = NcProgram(300000);
    test::WriteFile(dir.File("O1000.NC"), prog);
    port.SetOpen(true);
    // The far end is raw from the start and socat does not flush it as it
    // sets it up: what we send before it reads waits on the line for it.
    SpawnedPeer capture({"socat", "-u", Raw(pair->B()), "CREATE:" + dir.File("got.bin")});
    ASSERT_TRUE(capture.Started());
    proto.SetFileMask(dir.File("O1000.NC"));
    proto.StartTransmit();
    ASSERT_TRUE(WaitFinish(60000));
    EXPECT_EQ(result, 0);
    ui.ui.RunUntil([&] { return platform::FileSize(dir.File("got.bin")) >= static_cast<int64_t>(prog.size()); },
                   20000);
    capture.Stop();
    EXPECT_EQ(test::ReadFile(dir.File("got.bin")), prog);

    // And back: the peer feeds the file, the receive ends after the quiet time.
    finished = false;
    proto.SetAsciiEOFTimeout(36);
    proto.SetFileName(dir.File("BACK.NC"));
    // The receive starts once the first bytes wait in our port: a peer slow
    // to start on a busy machine is then never taken for the end of the tape.
    SpawnedPeer feed({"socat", "-u", "FILE:" + dir.File("got.bin"), Raw(pair->B())});
    ASSERT_TRUE(feed.Started());
    ASSERT_TRUE(ui.ui.RunUntil([&] { return port.InBuffUsed() > 0; }, 60000));
    proto.StartReceive();
    ui.ui.RunUntil([&] { return feed.Wait(0) >= 0; }, 60000);
    ASSERT_TRUE(WaitFinish(60000));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("BACK.NC")), prog);
}

TEST_F(TransferLine, XoffFromThePeerHoldsTheSendUntilXon) {
    std::string prog = NcProgram(200000);
    test::WriteFile(dir.File("O2000.NC"), prog);
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    SpawnedPeer capture({"socat", "-u", Raw(pair->B()), "CREATE:" + dir.File("got.bin")});
    ASSERT_TRUE(capture.Started());
    auto size = [&] { return platform::FileSize(dir.File("got.bin")); };
    PeerWrite('\x13');
    ASSERT_TRUE(ui.ui.RunUntil([&] { return port.FlowState() == 5; }, 30000));
    proto.SetFileMask(dir.File("O2000.NC"));
    proto.StartTransmit();
    // Held: the transfer waits with its output queued, and nothing passes.
    ui.ui.RunUntil([] { return false; }, 800);
    EXPECT_LE(size(), 0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(proto.InProgress());
    PeerWrite('\x11');
    ASSERT_TRUE(WaitFinish(60000));
    EXPECT_EQ(result, 0);
    ui.ui.RunUntil([&] { return size() >= static_cast<int64_t>(prog.size()); }, 20000);
    capture.Stop();
    EXPECT_EQ(test::ReadFile(dir.File("got.bin")), prog);
}

TEST_F(TransferLine, APeerThatHangsUpEndsTheTransferWithCarrierLoss) {
    std::string prog = NcProgram(2000000);
    test::WriteFile(dir.File("O3000.NC"), prog);
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    proto.SetAbortNoCarrier(true);
    proto.SetFileMask(dir.File("O3000.NC"));
    PeerWrite('\x13');  // held, so the send is still running when the line goes
    proto.StartTransmit();
    ASSERT_FALSE(finished) << result;
    ui.ui.RunUntil([] { return false; }, 300);
    std::vector<int> logs;
    proto.OnProtocolLog = [&](TSioCustomProtocol&, uint16_t l) { logs.push_back(l); };
    ::close(hold);
    hold = -1;
    pair.reset();  // the far end goes away
    ASSERT_TRUE(WaitFinish(20000));
    EXPECT_EQ(result, ecAbortNoCarrier);
    EXPECT_EQ(logs, std::vector<int>{lfTransmitFail});
}

}  // namespace
}  // namespace nv
