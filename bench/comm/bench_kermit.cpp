// Kermit throughput over socat pseudo-terminal pairs with long packets
// (1000) and 4 windows: ours sending to G-Kermit, and C-Kermit sending to
// ours, each against C-Kermit sending to G-Kermit on the same kind of pair
// with the same file; prints the times and the ratios.
//
//   bench_kermit [megabytes, default 5]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
#include "comm/core/line_port.h"
#include "comm/core/spawned_peer.h"
#include "platform/base/files.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

const char* kCkermitSettings =
    ",set carrier-watch off,set speed 115200,set flow none,set file type binary,set file names literal,"
    "set file collision overwrite,set window 4,set send packet-length 1000,set block-check 3";

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One of our transfers on a fresh pair; the peer is started after our side.
double Ours(const test::TempDir& dir, bool transmit, const std::vector<std::string>& peerArgs, const std::string& cwd,
            bool viaSocat) {
    platform::QueueUiDispatcher ui;
    platform::SetUiDispatcher(&ui);
    test::SocatPtyPair pair(dir.Path() + "/" + (transmit ? "tx" : "rx"));
    test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair.A() + "\r\n");
    platform::SetSerialCommonFolder(dir.Path());
    int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
    double t = -1;
    {
        TSioComPort port;
        test::OpenLinePort(port, 5);
        TSioProtocol proto;
        proto.SetComPort(&port);
        proto.SetProtocolType(ptKermit);
        proto.SetKermitMaxLen(1000);
        proto.SetKermitMaxWindows(4);
        proto.SetBlockCheckMethod(bcmCrcK);
        proto.SetFileMask(dir.File("BENCH.BIN"));
        proto.SetDestinationDirectory(dir.File("in"));
        int result = 1;
        proto.OnProtocolFinish = [&](TSioCustomProtocol&, int code) { result = code; };
        auto t0 = Clock::now();
        if (transmit) proto.StartTransmit();
        else proto.StartReceive();
        std::vector<std::string> args = peerArgs;
        if (viaSocat) {
            std::string cmd;
            for (auto& a : peerArgs) cmd += (cmd.empty() ? "" : " ") + a;
            args = {"socat", pair.B() + ",raw,echo=0", "EXEC:" + cmd};
        } else {
            for (auto& a : args) {
                size_t k = a.find("@LINE@");
                if (k != std::string::npos) a.replace(k, 6, pair.B());
            }
        }
        test::SpawnedPeer peer(args, cwd);
        ui.RunUntil([&] { return result != 1; }, 600000);
        t = Seconds(t0);
        peer.Wait(20000);
        if (result != 0) {
            std::printf("ours (%s): transfer failed with %d\n", transmit ? "sending" : "receiving", result);
            t = -1;
        }
        port.SetOpen(false);
        ui.RunUntil([&] { return !port.IsClosing(); }, 5000);
    }
    ::close(hold);
    platform::SetSerialCommonFolder("");
    platform::SetUiDispatcher(nullptr);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    double mb = argc > 1 ? std::atof(argv[1]) : 5.0;
    test::TempDir dir;
    for (const char* f : {"in", "gk", "gk2", "tx", "rx", "pp"}) platform::ForceDirectories(dir.File(f));
    // NC programs and binary files alike: text with a share of every byte value.
    std::mt19937 rng(1);
    std::string data(static_cast<size_t>(mb * 1048576), '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = i % 4 == 0 ? static_cast<char>(rng()) : "G01 X1.5\r\n"[i % 10];
    test::WriteFile(dir.File("BENCH.BIN"), data);
    test::WriteFile(dir.File("gk2/BENCH.BIN"), data);

    double send = Ours(dir, true, {"gkermit", "-q", "-i", "-P", "-w", "-e", "1000", "-r"}, dir.File("gk"), true);
    double recv = Ours(dir, false,
                       {"kermit", "-Y", "-H", "-B", "-C", std::string("set line @LINE@") + kCkermitSettings +
                                                              ",send BENCH.BIN,exit"},
                       dir.Path(), false);
    // C-Kermit to G-Kermit on the same kind of pair.
    double peers;
    {
        test::SocatPtyPair pair(dir.File("pp"));
        int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
        auto t0 = Clock::now();
        test::SpawnedPeer rx({"socat", pair.B() + ",raw,echo=0", "EXEC:gkermit -q -i -P -w -e 1000 -r"},
                             dir.File("gk2"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        test::SpawnedPeer tx({"kermit", "-Y", "-H", "-B", "-C",
                              "set line " + pair.A() + kCkermitSettings + ",send BENCH.BIN,exit"},
                             dir.Path());
        int a = tx.Wait(600000), b = rx.Wait(20000);
        peers = Seconds(t0);
        ::close(hold);
        if (a != 0 || b != 0) {
            std::printf("C-Kermit to G-Kermit failed (%d, %d)\n", a, b);
            return 1;
        }
    }
    bool same = test::ReadFile(dir.File("gk/BENCH.BIN")) == data && test::ReadFile(dir.File("in/BENCH.BIN")) == data;
    double m = data.size() / 1048576.0;
    std::printf("Kermit, %.2f MB, long packets 1000, 4 windows:\n", m);
    std::printf("  ours -> G-Kermit     %7.3f s (%6.0f KB/s)\n", send, data.size() / 1024.0 / send);
    std::printf("  C-Kermit -> ours     %7.3f s (%6.0f KB/s)\n", recv, data.size() / 1024.0 / recv);
    std::printf("  C-Kermit -> G-Kermit %7.3f s (%6.0f KB/s)\n", peers, data.size() / 1024.0 / peers);
    std::printf("  ratio ours sending / peers %.2f, ours receiving / peers %.2f%s\n", send / peers, recv / peers,
                same ? "" : " (CONTENT DIFFERS)");
    return same && send > 0 && recv > 0 ? 0 : 1;
}
