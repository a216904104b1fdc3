// Transfers over real pseudo-terminals: our port on one end of a socat
// pair, the peer (socat copying to or from a file) on the other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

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

// A character delay is waited on the line's own dispatch thread, never on
// the thread that starts the transfer, which starts and serves every other
// line as well. Four paced lines started one after another: each start
// returns having handed its first pause on (the record's lock, held by the
// test meanwhile, keeps the line's own thread from going on), and every
// program arrives whole on its own line.
TEST(PacedLines, EachLineWaitsOutItsPacingOnItsOwnThread) {
    test::UiScope ui;
    test::TempDir dir;
    const std::string prog = NcProgram(100);
    test::WriteFile(dir.File("P.NC"), prog);
    struct Line {
        std::unique_ptr<test::SocatPtyPair> pair;
        int far = -1;
        TSioComPort port;
        TSioProtocol proto;
        bool finished = false;
        int result = 1;
        std::string got;
    };
    std::vector<std::unique_ptr<Line>> lines;
    std::string ini = "[PORTS]\r\n";
    for (int i = 0; i < 4; ++i) {
        auto l = std::make_unique<Line>();
        const std::string sub = dir.File("line" + std::to_string(i));
        ASSERT_TRUE(platform::ForceDirectories(sub));
        l->pair = std::make_unique<test::SocatPtyPair>(sub);
        ASSERT_TRUE(l->pair->Ready());
        l->far = ::open(l->pair->B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(l->far, 0);
        ini += "COM" + std::to_string(5 + i) + "=" + l->pair->A() + "\r\n";
        lines.push_back(std::move(l));
    }
    test::WriteFile(dir.File("PORTS.INI"), ini);
    platform::SetSerialCommonFolder(dir.Path());
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& l = *lines[i];
        test::OpenLinePort(l.port, 5 + static_cast<int>(i));
        ASSERT_TRUE(l.port.Open());
        l.proto.SetComPort(&l.port);
        l.proto.SetProtocolType(ptAscii);
        l.proto.SetAsciiCharDelay(10);  // 24 of them would fit the busy-waited burst
        l.proto.SetFileMask(dir.File("P.NC"));
        l.proto.OnProtocolFinish = [&l](TSioCustomProtocol&, int code) {
            l.result = code;
            l.finished = true;
        };
    }
    for (auto& l : lines) {
        std::lock_guard<std::recursive_mutex> hold(l->proto.Record().Lock);
        l->proto.StartTransmit();
        EXPECT_EQ(l->proto.Record().BytesDone, 1);
        ASSERT_NE(AsciiTail(l->proto.Record()), nullptr);
        EXPECT_EQ(AsciiTail(l->proto.Record())->AsciiState, taSendDelay);
    }
    auto take = [&] {
        bool all = true;
        for (auto& l : lines) {
            char buf[512];
            ssize_t n;
            while ((n = ::read(l->far, buf, sizeof buf)) > 0) l->got.append(buf, size_t(n));
            all = all && l->finished && l->got.size() >= prog.size();
        }
        return all;
    };
    EXPECT_TRUE(ui.ui.RunUntil(take, 60000));
    for (auto& l : lines) {
        EXPECT_EQ(l->result, 0);
        EXPECT_EQ(l->got, prog);
        l->port.SetOpen(false);
        ui.ui.RunUntil([&] { return !l->port.IsClosing(); }, 30000);
        ::close(l->far);
    }
    platform::SetSerialCommonFolder("");
}

}  // namespace
}  // namespace nv
