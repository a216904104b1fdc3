#include "comm/core/sio_socket_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "comm/core/sio_port.h"
#include "platform/base/ui_dispatcher.h"
#include "fake_port.h"
#include "spawned_peer.h"
#include "support/test_support.h"

namespace nv {
namespace {

using namespace std::chrono_literals;
using platform::SocketAddress;

bool WaitFor(const std::function<bool()>& pred, int ms = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The port's trigger messages run on this thread.
        platform::CurrentUiDispatcher().ProcessMessages();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A plain TCP peer on loopback, made straight on the platform layer so that
// it shares nothing with the connection code under test.
class RawPeer {
public:
    RawPeer() {
        platform::LoadSocketLibrary();
        listen_ = platform::SocketCreateStream();
        platform::SocketBind(listen_, {platform::kLoopbackAddress, 0});
        platform::SocketListen(listen_, 1);
        platform::SocketLocalAddress(listen_, address_);
    }
    ~RawPeer() {
        if (conn_ != platform::kNoSocket) platform::SocketClose(conn_);
        platform::SocketClose(listen_);
    }
    const SocketAddress& Address() const { return address_; }
    bool Accept() {
        return WaitFor([&] {
            SocketAddress peer;
            conn_ = platform::SocketAccept(listen_, peer);
            return conn_ != platform::kNoSocket;
        });
    }
    void Send(const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            int r = platform::SocketSend(conn_, s.data() + done, static_cast<int>(s.size() - done));
            if (r > 0) done += static_cast<size_t>(r);
            else std::this_thread::sleep_for(1ms);
        }
    }
    // What arrives within ms, or until n bytes are there.
    std::string Receive(size_t n, int ms = 30000) {
        std::string out;
        WaitFor(
            [&] {
                char buf[4096];
                int r = platform::SocketRecv(conn_, buf, sizeof buf);
                if (r > 0) out.append(buf, static_cast<size_t>(r));
                return out.size() >= n;
            },
            ms);
        return out;
    }
    void Close() {
        platform::SocketClose(conn_);
        conn_ = platform::kNoSocket;
    }

private:
    SocketHandle listen_ = platform::kNoSocket, conn_ = platform::kNoSocket;
    SocketAddress address_;
};

// A socket port, open and connected to the raw peer as a client.
struct ClientPort {
    explicit ClientPort(RawPeer& peer, bool telnet) {
        port.SetDeviceLayer(TDeviceLayer::dlWinsock);
        port.SetSocketClient(true);
        port.SetSocketPeer(peer.Address());
        port.SetTelnet(telnet);
        port.SetOpen(true);
        EXPECT_TRUE(peer.Accept());
        EXPECT_TRUE(WaitFor([&] { return port.SocketConnected(); }));
    }
    // Everything delivered within ms.
    std::string Take(size_t n, int ms = 30000) {
        std::string out;
        WaitFor(
            [&] {
                while (port.CharReady()) out += port.GetChar();
                return out.size() >= n;
            },
            ms);
        return out;
    }
    test::UiScope ui;
    TSioComPort port;
};

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

TEST(SocketLayer, TelnetInputIsFilteredAndNegotiated) {
    const std::string vt100Answer = B({255, 250, 24, 0}) + "vt100" + B({255, 240});
    struct Case {
        const char* name;
        std::string received;  // what the peer sends
        std::string data;      // what the port delivers
        std::string answer;    // what the peer gets back
    } cases[] = {
        {"IAC IAC is one 255", B({'a', 255, 255, 'b'}), B({'a', 255, 'b'}), ""},
        {"DO terminal type", B({255, 253, 24}), "", B({255, 251, 24})},
        {"terminal type asked", B({255, 250, 24, 1, 255, 240, 'x'}), "x", vt100Answer},
        {"NOP is taken out", B({'a', 255, 241, 'b'}), "ab", ""},
        {"WILL echo", B({255, 251, 1}), "", B({255, 253, 1})},
        {"DO echo refused", B({255, 253, 1}), "", B({255, 252, 1})},
        {"DO suppress go-ahead refused", B({255, 253, 3}), "", B({255, 252, 3})},
        {"WILL other option", B({255, 251, 31}), "", B({255, 254, 31})},
        {"CR NUL is CR", B({'A', 13, 0, 'B', 13, 10}), B({'A', 13, 'B', 13, 10}), ""},
        {"binary keeps CR NUL", B({255, 251, 0, 'A', 13, 0, 'B'}), B({'A', 13, 0, 'B'}), B({255, 253, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer peer;
        ClientPort client(peer, true);
        peer.Send(c.received);
        EXPECT_EQ(client.Take(c.data.size()), c.data);
        EXPECT_EQ(peer.Receive(c.answer.size(), c.answer.empty() ? 200 : 30000), c.answer);
    }
}

TEST(SocketLayer, ACommandSplitAcrossReceivesWaitsForItsLastByte) {
    RawPeer peer;
    ClientPort client(peer, true);
    peer.Send(B({'a', 255}));
    EXPECT_EQ(client.Take(1), "a");
    std::this_thread::sleep_for(100ms);
    peer.Send(B({253, 24, 'b'}));
    EXPECT_EQ(client.Take(1), "b");
    EXPECT_EQ(peer.Receive(3), B({255, 251, 24}));
}

TEST(SocketLayer, TelnetOutputEscapesIacAndCr) {
    struct Case {
        std::string sent, wire;
        bool binary;
    } cases[] = {
        {B({'A', 13, 'B'}), B({'A', 13, 0, 'B'}), false},
        {B({13, 10}), B({13, 10}), false},
        {B({255}), B({255, 255}), false},
        {B({'x', 13}), B({'x', 13, 0}), false},
        {B({'A', 13, 'B', 255}), B({'A', 13, 'B', 255, 255}), true},
    };
    for (const Case& c : cases) {
        RawPeer peer;
        ClientPort client(peer, true);
        if (c.binary) {
            peer.Send(B({255, 253, 0}));
            ASSERT_EQ(peer.Receive(3), B({255, 251, 0}));
        }
        client.port.PutString(c.sent);
        EXPECT_EQ(peer.Receive(c.wire.size()), c.wire);
    }
}

TEST(SocketLayer, WithoutTelnetEveryBytePasses) {
    RawPeer peer;
    ClientPort client(peer, false);
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    peer.Send(all);
    EXPECT_EQ(client.Take(all.size()), all);
    client.port.PutString(all);
    EXPECT_EQ(peer.Receive(all.size()), all);
}

TEST(SocketLayer, APeerThatAnswersEveryAnswerGetsBoundedAnswers) {
    RawPeer peer;
    ClientPort client(peer, true);
    std::string flood;
    for (int i = 0; i < 50; ++i) flood += B({255, 253, 5});
    peer.Send(flood + "z");
    EXPECT_EQ(client.Take(1), "z");
    std::string answers = peer.Receive(3u * kTelnetAnswersPerOption);
    EXPECT_EQ(answers.size(), 3u * kTelnetAnswersPerOption);
    EXPECT_EQ(peer.Receive(1, 300), "");  // and no more
}

TEST(SocketLayer, APeerThatClosesDropsCarrierAndOutputPendingCountsQueuedBytes) {
    RawPeer peer;
    ClientPort client(peer, false);
    EXPECT_TRUE(client.port.DCD());
    client.port.PutString("hello");
    EXPECT_EQ(peer.Receive(5), "hello");
    EXPECT_TRUE(WaitFor([&] { return client.port.OutBuffUsed() == 0; }));
    peer.Close();
    EXPECT_TRUE(WaitFor([&] { return !client.port.SocketConnected(); }));
    EXPECT_TRUE(WaitFor([&] { return !client.port.DCD(); }));
}

TEST(SocketLayer, InputIsReceivedWhileAHandlerKeepsReArmingItsOutputTrigger) {
    // A sender waiting for its peer's answer re-arms its output trigger each
    // time it fires and writes nothing: the trigger's condition keeps holding
    // and the pass keeps firing it. What the peer sends meanwhile must still
    // be received and reach the data trigger and the input. After 30 s
    // without it the handler stops re-arming, as a watchdog, and the test
    // fails in place of a hang.
    struct {
        const char* name;
        int kind;
        bool telnet;
    } cases[] = {
        {"output room", stOutBuffFree, false},
        {"output used, telnet", stOutBuffUsed, true},
    };
    for (const auto& c : cases) {
        RawPeer peer;
        ClientPort client(peer, c.telnet);
        TSioBaseDispatcher* d = client.port.CurrentDispatcher();
        ASSERT_NE(d, nullptr);
        int out = 0, in = 0;
        d->GetBufferSizes(in, out);
        const uint32_t value = c.kind == stOutBuffFree ? 1 : static_cast<uint32_t>(out);
        const int trigger = d->AddStatusTrigger(c.kind);
        const int reposition = d->AddDataTrigger("ZRPOS", false);
        std::atomic<int> firings{0};
        std::atomic<bool> seen{false}, giveUp{false};
        d->RegisterEventTriggerHandler(&firings, [&](uint32_t m, uint32_t w, int32_t) {
            if (m == kMsgTriggerData && w == static_cast<uint32_t>(reposition)) seen = true;
            if (m != kMsgTriggerStatus || w != static_cast<uint32_t>(trigger)) return;
            ++firings;
            if (!seen && !giveUp) d->SetStatusTrigger(trigger, value, true);
        });
        d->SetStatusTrigger(trigger, value, true);
        EXPECT_TRUE(WaitFor([&] { return firings > 100; })) << c.name;
        peer.Send("ZRPOS");
        const bool inTime = WaitFor([&] { return seen.load(); });
        giveUp = true;
        EXPECT_TRUE(inTime) << "input not received while the trigger kept firing: " << c.name;
        EXPECT_EQ(client.Take(5), "ZRPOS") << c.name;
        d->DeregisterEventTriggerHandler(&firings);
        EXPECT_TRUE(WaitFor([&] { return !d->Delivering(); })) << c.name;
    }
}

TEST(SocketLayer, AServerPortKeepsItsPeerAndListensOnLoopback) {
    test::UiScope ui;
    TSioComPort port;
    port.SetDeviceLayer(TDeviceLayer::dlWinsock);
    port.SetSocketClient(false);
    port.SetOpen(true);
    SocketAddress bound = port.SocketBoundAddress();
    EXPECT_EQ(bound.Address, platform::kLoopbackAddress);
    ASSERT_NE(bound.Port, 0);

    std::string reply;
    for (int round = 0; round < 2; ++round) {
        // One peer, then a second one after the first has gone: the listening
        // socket goes on listening.
        SocketHandle s = platform::SocketCreateStream();
        platform::SocketConnect(s, bound);
        ASSERT_TRUE(WaitFor([&] { return port.SocketConnected(); }));
        const char hello[] = "from peer";
        ASSERT_TRUE(WaitFor([&] { return platform::SocketSend(s, hello, 9) == 9; }));
        std::string got;
        ASSERT_TRUE(WaitFor([&] {
            while (port.CharReady()) got += port.GetChar();
            return got.size() >= 9;
        }));
        EXPECT_EQ(got, "from peer");
        port.PutString("back");
        reply.clear();
        WaitFor([&] {
            char buf[16];
            int r = platform::SocketRecv(s, buf, sizeof buf);
            if (r > 0) reply.append(buf, static_cast<size_t>(r));
            return reply.size() >= 4;
        });
        EXPECT_EQ(reply, "back");
        platform::SocketClose(s);
        ASSERT_TRUE(WaitFor([&] { return !port.SocketConnected(); }));
    }
}

TEST(SocketLayer, ABoundPortInUseIsReportedWithItsText) {
    test::UiScope ui;
    TSioComPort first, second;
    for (TSioComPort* p : {&first, &second}) {
        p->SetDeviceLayer(TDeviceLayer::dlWinsock);
        p->SetSocketClient(false);
    }
    first.SetOpen(true);
    second.SetSocketLocal(first.SocketBoundAddress());
    try {
        second.SetOpen(true);
        FAIL() << "the second listener opened";
    } catch (const ESioSocketException& e) {
        EXPECT_EQ(e.ErrorNumber(), 10048);
        EXPECT_EQ(e.Message(), "The address is already in use for this operation");
    }
}

TEST(SocketLayer, AMissingEntryPointTakesTheStartUpErrorPath) {
    platform::SetMissingSocketEntryForTesting("accept4");
    TSioSocket s;
    EXPECT_EQ(s.Handle(), 0u);
    try {
        s.CreateSocket();
        FAIL() << "no exception";
    } catch (const ESioSocketException& e) {
        EXPECT_EQ(e.Message(), "Winsock not initialized - Error loading Winsock DLL");
        EXPECT_EQ(e.ErrorNumber(), kSockErrLoad);
    }
    platform::SetMissingSocketEntryForTesting("");
    TSioSocket ok;
    EXPECT_NE(ok.Handle(), 0u);
}

TEST(SocketLayer, OperationFailuresGoToOnErrorOrRaise) {
    TSioSocket s;
    SocketHandle a = s.CreateSocket(), b = s.CreateSocket();
    ASSERT_EQ(s.Bind(a, {platform::kLoopbackAddress, 0}), 0);
    SocketAddress taken;
    platform::SocketLocalAddress(a, taken);
    ASSERT_EQ(s.Listen(a, 1), 0);
    EXPECT_THROW(s.Bind(b, taken), ESioSocketException);
    std::vector<int> errors;
    s.OnError = [&](TSioSocket&, SocketHandle, int e) { errors.push_back(e); };
    EXPECT_EQ(s.Bind(b, taken), -1);
    EXPECT_EQ(errors, std::vector<int>{10048});
    // A notification with an error word goes to DoError only.
    int connects = 0;
    s.OnConnect = [&](TSioSocket&, SocketHandle) { ++connects; };
    s.Notify(b, kSockEvConnect, 10061);
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(errors.back(), 10061);
    s.CloseSocket(a);
    s.CloseSocket(b);
}

// ---- real peers --------------------------------------------------------------

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

uint16_t FreePort() {
    RawPeer probe;
    return probe.Address().Port;
}

TEST(SocketLayer, FourMegabytesEachWayWithSocatAsServerAndAsClient) {
    test::TempDir dir;
    const std::string in = dir.File("in.bin"), out = dir.File("out.bin");
    const size_t size = std::getenv("NV_SOCK_SIZE") ? std::stoul(std::getenv("NV_SOCK_SIZE")) : (4u << 20);
    const std::string toPeer = RandomBytes(size, 1), fromPeer = RandomBytes(size, 2);
    test::WriteFile(in, fromPeer);
    test::WriteFile(out, "");
    for (bool portIsClient : {true, false}) {
        SCOPED_TRACE(portIsClient ? "port as client" : "port as server");
        test::UiScope ui;
        TSioComPort port;
        port.SetDeviceLayer(TDeviceLayer::dlWinsock);
        port.SetInSize(8192);
        port.SetOutSize(16384);
        std::unique_ptr<test::SpawnedPeer> peer;
        // shut-none: socat does not half-close when its file ends, so the two
        // directions run side by side to their ends.
        std::string dual = "OPEN:" + in + "!!OPEN:" + out + ",trunc";
        if (portIsClient) {
            uint16_t p = FreePort();
            peer = std::make_unique<test::SpawnedPeer>(std::vector<std::string>{
                "socat", "-b65536", "-t30", "TCP-LISTEN:" + std::to_string(p) + ",bind=127.0.0.1,shut-none", dual});
            port.SetSocketClient(true);
            port.SetSocketPeer({platform::kLoopbackAddress, p});
            ASSERT_TRUE(WaitFor([&] {
                try {
                    port.SetOpen(true);
                } catch (const std::exception&) {
                }
                if (port.Open() && !WaitFor([&] { return port.SocketConnected(); }, 200)) port.SetOpen(false);
                return port.SocketConnected();
            }));
        } else {
            port.SetSocketClient(false);
            port.SetOpen(true);
            peer = std::make_unique<test::SpawnedPeer>(std::vector<std::string>{
                "socat", "-b65536", "-t30", "TCP:127.0.0.1:" + std::to_string(port.SocketBoundAddress().Port) + ",shut-none", dual});
            ASSERT_TRUE(WaitFor([&] { return port.SocketConnected(); }));
        }
        ASSERT_TRUE(peer->Started());
        std::string got;
        got.reserve(fromPeer.size());
        size_t sent = 0;
        TSioBaseDispatcher& d = port.ValidDispatcher();
        auto end = std::chrono::steady_clock::now() + 60s;
        char buf[4096];
        while ((got.size() < fromPeer.size() || sent < toPeer.size()) && std::chrono::steady_clock::now() < end) {
            int n = d.GetBlock(buf, std::min(d.InBuffUsed(), int(sizeof buf)));
            if (n > 0) got.append(buf, static_cast<size_t>(n));
            if (sent < toPeer.size()) {
                int room = std::min<int>(d.OutBuffFree(), 4096);
                int chunk = static_cast<int>(std::min<size_t>(static_cast<size_t>(room), toPeer.size() - sent));
                if (chunk > 0 && d.PutBlock(toPeer.data() + sent, chunk) == 0) sent += static_cast<size_t>(chunk);
            }
            ui.ui.ProcessMessages();
            if (n <= 0) std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(got == fromPeer) << got.size() << " bytes of " << fromPeer.size();
        EXPECT_TRUE(WaitFor([&] { return test::ReadFile(out).size() >= toPeer.size(); }, 20000));
        EXPECT_TRUE(test::ReadFile(out) == toPeer);
        port.SetOpen(false);
        peer->Wait(5000);
    }
}

TEST(SocketLayer, TelnetClientNegotiatesWithAServerPort) {
    test::UiScope ui;
    TSioComPort port;
    port.SetDeviceLayer(TDeviceLayer::dlWinsock);
    port.SetSocketClient(false);
    port.SetTelnet(true);
    port.SetOpen(true);
    test::TempDir dir;
    const std::string out = dir.File("telnet.out");
    test::WriteFile(out, "");
    // The server side asks for the terminal type and sends a line.
    // Its input is a FIFO that stays open, so that it does not end at once.
    const std::string in = dir.File("telnet.in");
    ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
    test::SpawnedPeer telnet({"telnet", "-8", "127.0.0.1", std::to_string(port.SocketBoundAddress().Port)}, "", in,
                             out);
    ASSERT_TRUE(telnet.Started());
    ASSERT_TRUE(WaitFor([&] { return port.SocketConnected(); }));
    port.PutString(B({255, 253, 24}) + "ready\r\n");
    EXPECT_TRUE(WaitFor([&] { return test::ReadFile(out).find("ready") != std::string::npos; }));
    // Whatever telnet offers is answered and taken out of the data.
    std::string got;
    WaitFor(
        [&] {
            while (port.CharReady()) got += port.GetChar();
            return false;
        },
        500);
    EXPECT_EQ(got.find('\xff'), std::string::npos) << "telnet commands reached the data";
    telnet.Signal(SIGTERM);
    telnet.Wait(3000);
}

}  // namespace
}  // namespace nv
