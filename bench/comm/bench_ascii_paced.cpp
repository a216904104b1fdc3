// Sends one short NC program with a character delay by the ASCII protocol on
// 1, 4, 8 and 16 socat pseudo-terminal pairs at once (a reader thread on each
// far end), and prints each count's slowest line against a single line: a
// line's pacing waits on its own, so the ratio stays near 1.
//
//   bench_ascii_paced [character delay ms, default 10] [bytes, default 300]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "comm/core/line_port.h"
#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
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
    for (int i = 1; s.size() < n; ++i) s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 500) + ".5\r\n";
    return s + "M30\r\n%\r\n";
}

struct Line {
    std::unique_ptr<test::SocatPtyPair> pair;
    int far = -1;
    std::thread reader;
    std::atomic<size_t> got{0};
    std::string bytes;
    std::mutex mu;
    TSioComPort port;
    TSioProtocol proto;
    int result = 1;
    double seconds = 0;
};

// Sends the program on n lines at once; the slowest line's time, or a
// negative value when a line failed.
double Round(int n, const test::TempDir& dir, const std::string& prog, int delayMs, platform::QueueUiDispatcher& ui) {
    std::vector<std::unique_ptr<Line>> lines;
    std::string ini = "[PORTS]\r\n";
    for (int i = 0; i < n; ++i) {
        auto l = std::make_unique<Line>();
        const std::string sub = dir.File("line" + std::to_string(n) + "-" + std::to_string(i));
        platform::ForceDirectories(sub);
        l->pair = std::make_unique<test::SocatPtyPair>(sub);
        if (!l->pair->Ready()) return -1;
        ini += "COM" + std::to_string(10 + i) + "=" + l->pair->A() + "\r\n";
        lines.push_back(std::move(l));
    }
    test::WriteFile(dir.File("PORTS.INI"), ini);
    platform::SetSerialCommonFolder(dir.Path());
    std::atomic<bool> stop{false};
    for (int i = 0; i < n; ++i) {
        Line& l = *lines[i];
        l.far = ::open(l.pair->B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        l.reader = std::thread([&l, &stop] {
            char buf[4096];
            while (!stop) {
                ssize_t k = ::read(l.far, buf, sizeof buf);
                if (k > 0) {
                    std::lock_guard<std::mutex> g(l.mu);
                    l.bytes.append(buf, size_t(k));
                    l.got = l.bytes.size();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
        test::OpenLinePort(l.port, 10 + i);
        l.proto.SetComPort(&l.port);
        l.proto.SetProtocolType(ptAscii);
        l.proto.SetAsciiCharDelay(static_cast<uint32_t>(delayMs));
        l.proto.SetFileMask(dir.File("prog.nc"));
    }
    auto t0 = Clock::now();
    for (auto& l : lines) {
        Line* p = l.get();
        p->proto.OnProtocolFinish = [p, t0](TSioCustomProtocol&, int code) {
            p->result = code;
            p->seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        p->proto.StartTransmit();
    }
    ui.RunUntil([&] {
        for (auto& l : lines)
            if (l->result == 1) return false;
        return true;
    }, 600000);
    double slowest = 0;
    bool ok = true;
    for (auto& l : lines) {
        ui.RunUntil([&] { return l->got >= prog.size(); }, 10000);
        ok = ok && l->result == 0 && l->bytes == prog;
        slowest = std::max(slowest, l->seconds);
    }
    stop = true;
    for (auto& l : lines) {
        l->reader.join();
        l->port.SetOpen(false);
        ui.RunUntil([&] { return !l->port.IsClosing(); }, 5000);
        ::close(l->far);
    }
    platform::SetSerialCommonFolder("");
    return ok ? slowest : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int delay = argc > 1 ? std::atoi(argv[1]) : 10;
    size_t bytes = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 300;
    test::TempDir dir;
    std::string prog = NcProgram(bytes);
    test::WriteFile(dir.File("prog.nc"), prog);
    platform::QueueUiDispatcher ui;
    platform::SetUiDispatcher(&ui);
    double one = 0;
    int failures = 0;
    for (int n : {1, 4, 8, 16}) {
        double t = Round(n, dir, prog, delay, ui);
        if (t < 0) {
            std::printf("%2d lines: a line failed or its bytes differ\n", n);
            ++failures;
            continue;
        }
        if (n == 1) one = t;
        std::printf("%2d lines, %zu bytes each at %d ms a character: slowest line %.3f s, ratio to one line %.2f\n", n,
                    prog.size(), delay, t, one > 0 ? t / one : 0.0);
    }
    platform::SetUiDispatcher(nullptr);
    return failures ? 1 : 0;
}
