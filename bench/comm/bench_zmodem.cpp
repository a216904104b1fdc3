// ZMODEM throughput against lrzsz: a file through ptyrelay, throttled to a
// character rate (11520 cps is 115,200 baud) and unthrottled, and over a
// plain pseudo-terminal pair joined by socat, three ways: ours sending to
// rz, sz sending to ours, and sz sending to rz over the same line. Prints
// each time, the ratios against sz to rz and the line utilisation (file
// bytes over what the rate could carry in that time).
//
//   bench_zmodem [megabytes, default 5] [cps, default 11520; 0 leaves the
//   throttled line out]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
#include "comm/core/line_port.h"
#include "comm/core/spawned_peer.h"
#include "platform/base/files.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "support/pty_relay.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

struct Run {
    double seconds = 0;
    bool ok = false;
};

// The line: ptyrelay at a character rate (unthrottled at 0), or a plain
// pseudo-terminal pair (cps < 0).
class Line {
public:
    Line(const std::string& dir, int cps) {
        if (cps < 0) pair_ = std::make_unique<test::SocatPtyPair>(dir);
        else relay_ = std::make_unique<test::PtyRelay>(dir, cps > 0 ? std::vector<std::string>{"--cps", std::to_string(cps)}
                                                                    : std::vector<std::string>{});
    }
    bool Ready() const { return pair_ ? pair_->Ready() : relay_->Ready(); }
    const std::string& A() const { return pair_ ? pair_->A() : relay_->A(); }
    const std::string& B() const { return pair_ ? pair_->B() : relay_->B(); }

private:
    std::unique_ptr<test::SocatPtyPair> pair_;
    std::unique_ptr<test::PtyRelay> relay_;
};

test::SpawnedPeer Peer(const std::string& link, const std::string& cmd, const std::string& cwd) {
    return test::SpawnedPeer({"socat", link + ",raw,echo=0", "EXEC:" + cmd}, cwd);
}

// Ours on the relay's A end, the lrzsz program on its B end.
Run Ours(const std::string& dir, const std::string& data, int cps, bool transmit) {
    Run r;
    std::string peerDir = dir + "/peer", inDir = dir + "/in";
    platform::ForceDirectories(peerDir);
    platform::ForceDirectories(inDir);
    Line relay(dir, cps);
    if (!relay.Ready()) return r;
    test::WriteFile(dir + "/PORTS.INI", "[PORTS]\r\nCOM5=" + relay.A() + "\r\n");
    platform::SetSerialCommonFolder(dir);
    platform::QueueUiDispatcher ui;
    platform::SetUiDispatcher(&ui);
    {
        TSioComPort port;
        test::OpenLinePort(port, 5);
        TSioProtocol proto;
        proto.SetComPort(&port);
        proto.SetProtocolType(ptZmodem);
        proto.SetFileMask(dir + "/DATA.BIN");
        proto.SetDestinationDirectory(inDir);
        int result = 1;
        bool done = false;
        proto.OnProtocolFinish = [&](TSioCustomProtocol&, int code) {
            result = code;
            done = true;
        };
        auto t0 = Clock::now();
        if (transmit) proto.StartTransmit();
        else proto.StartReceive();
        test::SpawnedPeer peer = Peer(relay.B(), transmit ? "rz -q -y" : "sz -q data.bin", peerDir);
        int st = -1;
        ui.RunUntil([&] { return done && (st = peer.Wait(0)) >= 0; }, 1800000);
        r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::string got = test::ReadFile(transmit ? peerDir + "/data.bin" : inDir + "/DATA.BIN");
        r.ok = done && result == 0 && st == 0 && got == data;
        port.SetOpen(false);
        ui.RunUntil([&] { return !port.IsClosing(); }, 5000);
    }
    platform::SetUiDispatcher(nullptr);
    platform::SetSerialCommonFolder("");
    return r;
}

Run Peers(const std::string& dir, const std::string& data, int cps) {
    Run r;
    std::string from = dir + "/from", to = dir + "/to";
    platform::ForceDirectories(from);
    platform::ForceDirectories(to);
    test::WriteFile(from + "/data.bin", data);
    Line relay(dir, cps);
    if (!relay.Ready()) return r;
    auto t0 = Clock::now();
    test::SpawnedPeer receiver = Peer(relay.B(), "rz -q -y", to);
    test::SpawnedPeer sender = Peer(relay.A(), "sz -q data.bin", from);
    int a = sender.Wait(1800000), b = receiver.Wait(60000);
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.ok = a == 0 && b == 0 && test::ReadFile(to + "/data.bin") == data;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    double mb = argc > 1 ? std::atof(argv[1]) : 5.0;
    int cps = argc > 2 ? std::atoi(argv[2]) : 11520;
    std::mt19937 rng(5);
    std::string data(static_cast<size_t>(mb * 1048576), '\0');
    for (auto& c : data) c = static_cast<char>(rng());
    int status = 0;
    std::vector<int> rates = {0, -1};
    if (cps > 0) rates.insert(rates.begin(), cps);
    for (int rate : rates) {
        test::TempDir d1, d2, d3;
        test::WriteFile(d1.File("DATA.BIN"), data);
        platform::ForceDirectories(d2.File("peer"));
        test::WriteFile(d2.File("peer/data.bin"), data);
        Run send = Ours(d1.Path(), data, rate, true);
        Run receive = Ours(d2.Path(), data, rate, false);
        Run peers = Peers(d3.Path(), data, rate);
        const char* line = rate > 0    ? "through ptyrelay"
                           : rate == 0 ? "through ptyrelay unthrottled"
                                       : "on a plain pseudo-terminal pair";
        std::printf("ZMODEM %.2f MB %s", mb, line);
        if (rate > 0) std::printf(" at %d cps", rate);
        std::printf(":\n");
        auto show = [&](const char* what, const Run& r) {
            std::printf("  %-14s %8.2f s %s", what, r.seconds, r.ok ? "" : "(FAILED) ");
            if (rate > 0) std::printf(" line use %3.0f %%", 100.0 * data.size() / (r.seconds * rate));
            if (&r != &peers && peers.seconds > 0) std::printf("  time ratio to sz->rz %.2f", r.seconds / peers.seconds);
            std::printf("\n");
            if (!r.ok) status = 1;
        };
        show("ours -> rz", send);
        show("sz -> ours", receive);
        show("sz -> rz", peers);
    }
    return status;
}
