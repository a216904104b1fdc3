// Sends a 1 MB NC program by the ASCII protocol with pacing off over a socat
// pseudo-terminal pair (socat capturing the far end into a file), then has
// socat itself copy the same file over a fresh pair the same way, and prints
// both throughputs, their ratio and our CPU time per megabyte.
//
//   bench_ascii [megabytes, default 1]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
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

std::string NcProgram(size_t n) {
    std::string s = "%\r\nO1000\r\n";
    for (int i = 1; s.size() < n; ++i)
        s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 500) + ".5 Y-" +
             std::to_string((i * 7) % 300) + ".25 F" + std::to_string(100 + i % 900) + "\r\n";
    return s + "M30\r\n%\r\n";
}

double CpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool WaitSize(const std::string& path, int64_t n, int seconds, platform::QueueUiDispatcher* ui) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (platform::FileSize(path) >= n) return true;
        if (ui) ui->WaitAndProcess(5);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double mb = argc > 1 ? std::atof(argv[1]) : 1.0;
    test::TempDir dir;
    std::string prog = NcProgram(static_cast<size_t>(mb * 1048576));
    test::WriteFile(dir.File("prog.nc"), prog);
    const auto size = static_cast<int64_t>(prog.size());

    // Ours.
    double ours, cpu;
    {
        platform::QueueUiDispatcher ui;
        platform::SetUiDispatcher(&ui);
        test::SocatPtyPair pair(dir.Path());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair.A() + "\r\n");
        platform::SetSerialCommonFolder(dir.Path());
        int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
        test::SpawnedPeer capture({"socat", "-u", pair.B() + ",raw,echo=0", "CREATE:" + dir.File("ours.bin")});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            TSioComPort port;
            test::OpenLinePort(port, 5);
            TSioProtocol proto;
            proto.SetComPort(&port);
            proto.SetProtocolType(ptAscii);
            proto.SetFileMask(dir.File("prog.nc"));
            int result = 1;
            proto.OnProtocolFinish = [&](TSioCustomProtocol&, int code) { result = code; };
            double c0 = CpuSeconds();
            auto t0 = Clock::now();
            proto.StartTransmit();
            bool ok = WaitSize(dir.File("ours.bin"), size, 300, &ui);
            ours = std::chrono::duration<double>(Clock::now() - t0).count();
            cpu = CpuSeconds() - c0;
            ui.RunUntil([&] { return result != 1; }, 10000);
            if (!ok || result != 0) {
                std::printf("ours: transfer failed (result %d, %lld of %lld bytes)\n", result,
                            static_cast<long long>(platform::FileSize(dir.File("ours.bin"))),
                            static_cast<long long>(size));
                return 1;
            }
            port.SetOpen(false);
            ui.RunUntil([&] { return !port.IsClosing(); }, 5000);
        }
        capture.Stop();
        ::close(hold);
        platform::SetSerialCommonFolder("");
        platform::SetUiDispatcher(nullptr);
    }
    // socat alone.
    double peer;
    {
        test::TempDir d2;
        test::SocatPtyPair pair(d2.Path());
        int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
        test::SpawnedPeer capture({"socat", "-u", pair.B() + ",raw,echo=0", "CREATE:" + dir.File("peer.bin")});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto t0 = Clock::now();
        test::SpawnedPeer feed({"socat", "-u", "FILE:" + dir.File("prog.nc"), pair.A() + ",raw,echo=0"});
        bool ok = WaitSize(dir.File("peer.bin"), size, 300, nullptr);
        peer = std::chrono::duration<double>(Clock::now() - t0).count();
        capture.Stop();
        ::close(hold);
        if (!ok) {
            std::printf("socat: copy incomplete\n");
            return 1;
        }
    }
    bool same = test::ReadFile(dir.File("ours.bin")) == prog && test::ReadFile(dir.File("peer.bin")) == prog;
    double m = size / 1048576.0;
    std::printf("ASCII send of %.2f MB: ours %.3f s (%.0f KB/s), socat %.3f s (%.0f KB/s), ratio ours/socat %.2f, "
                "CPU %.3f s per MB%s\n",
                m, ours, size / 1024.0 / ours, peer, size / 1024.0 / peer, ours / peer, cpu / m,
                same ? "" : " (CONTENT DIFFERS)");
    return same ? 0 : 1;
}
