// Moves the same random bytes both ways at once over a socat pty pair, once
// with our port on one end and once with plain descriptors on both ends (so
// that only socat copies), and prints the throughputs, their ratio and the
// CPU time of the port's three threads per megabyte.
//
//   bench_comm [megabytes each way, default 16] [InSize OutSize, default 4096 4096]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "comm/core/sio_port.h"
#include "comm/core/sio_serial_dispatcher.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

void WriteAll(platform::SerialDevice& d, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        size_t n = d.Write(s.data() + done, s.size() - done).count;
        if (n > 0) {
            done += n;
        } else {
            platform::SerialWaitResult w;
            d.Wait({false, true}, 50, w);
        }
    }
}

size_t ReadAll(platform::SerialDevice& d, size_t n, std::string& out, Clock::time_point deadline) {
    std::string buf(65536, '\0');
    while (out.size() < n && Clock::now() < deadline) {
        size_t r = d.Read(buf.data(), buf.size()).count;
        if (r > 0) {
            out.append(buf.data(), r);
        } else {
            platform::SerialWaitResult w;
            d.Wait({true, false}, 50, w);
        }
    }
    return out.size();
}

// Plain descriptors on both ends: the reference.
double RunPlain(const std::string& a, const std::string& b) {
    nv::test::TempDir dir;
    nv::test::SocatPtyPair pair(dir.Path());
    if (!pair.Ready()) return -1;
    platform::SerialDevice da, db;
    if (da.Open(pair.A()) || db.Open(pair.B())) return -1;
    da.SetLine({});
    db.SetLine({});
    std::string gotA, gotB;
    gotA.reserve(b.size());
    gotB.reserve(a.size());
    auto deadline = Clock::now() + std::chrono::seconds(120);
    auto t0 = Clock::now();
    std::thread wa([&] { WriteAll(da, a); }), wb([&] { WriteAll(db, b); });
    std::thread rb([&] { ReadAll(db, a.size(), gotB, deadline); });
    ReadAll(da, b.size(), gotA, deadline);
    wa.join();
    wb.join();
    rb.join();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (gotA != b || gotB != a) std::fprintf(stderr, "reference: bytes differ\n");
    return s;
}

// Our port on one end, a plain descriptor on the other.
int g_inSize = 4096, g_outSize = 4096;

double RunPort(const std::string& ours, const std::string& theirs, int64_t& cpuNs) {
    nv::test::TempDir dir;
    nv::test::SocatPtyPair pair(dir.Path());
    if (!pair.Ready()) return -1;
    nv::test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM1=" + pair.A() + "\r\n");
    platform::SetSerialCommonFolder(dir.Path());
    platform::SerialDevice peer;
    if (peer.Open(pair.B())) return -1;
    peer.SetLine({});
    double s = -1;
    int64_t cpuBefore = TSioWin32Dispatcher::TotalThreadCpuNanoseconds();
    {
        TSioComPort port;
        port.SetComNumber(1);
        port.SetBaud(115200);
        port.SetInSize(static_cast<uint16_t>(g_inSize));
        port.SetOutSize(static_cast<uint16_t>(g_outSize));
        port.SetOpen(true);
        auto* d = static_cast<TSioWin32Dispatcher*>(port.CurrentDispatcher());
        std::string got, peerGot;
        got.reserve(theirs.size());
        peerGot.reserve(ours.size());
        auto deadline = Clock::now() + std::chrono::seconds(120);
        auto t0 = Clock::now();
        std::thread writer([&] {
            size_t done = 0;
            while (done < ours.size() && Clock::now() < deadline) {
                int n = static_cast<int>(std::min<size_t>(d->OutBuffFree(), ours.size() - done));
                if (n <= 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                    continue;
                }
                d->PutBlock(ours.data() + done, n);
                done += n;
            }
        });
        std::thread reader([&] {
            std::string buf(8192, '\0');
            while (got.size() < theirs.size() && Clock::now() < deadline) {
                int n = d->InBuffUsed();
                if (n <= 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                    continue;
                }
                d->GetBlock(buf.data(), n);
                got.append(buf.data(), n);
            }
        });
        std::thread peerWriter([&] { WriteAll(peer, theirs); });
        ReadAll(peer, ours.size(), peerGot, deadline);
        writer.join();
        reader.join();
        peerWriter.join();
        s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (got != theirs || peerGot != ours) std::fprintf(stderr, "port: bytes differ\n");
        port.SetOpen(false);
        // The dispatcher is gone now; its threads added their CPU time on the way out.
    }
    cpuNs = TSioWin32Dispatcher::TotalThreadCpuNanoseconds() - cpuBefore;
    platform::SetSerialCommonFolder("");
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
    if (mb == 0) mb = 16;
    if (argc > 3) {
        g_inSize = std::atoi(argv[2]);
        g_outSize = std::atoi(argv[3]);
    }
    size_t n = mb << 20;
    std::string a = RandomBytes(n, 11), b = RandomBytes(n, 12);
    double plain = RunPlain(a, b);
    int64_t cpuNs = 0;
    double port = RunPort(a, b, cpuNs);
    if (plain <= 0 || port <= 0) {
        std::fprintf(stderr, "socat pty pair could not be set up\n");
        return 1;
    }
    double total = 2.0 * mb;  // megabytes moved, both directions
    std::printf("bytes each way        : %zu MB (InSize %d, OutSize %d)\n", mb, g_inSize, g_outSize);
    std::printf("socat, plain ends     : %.3f s  %.1f MB/s\n", plain, total / plain);
    std::printf("our port on one end   : %.3f s  %.1f MB/s\n", port, total / port);
    std::printf("throughput ratio      : %.2f (port / socat)\n", plain / port);
    std::printf("port threads CPU      : %.2f ms per MB (%.1f ms for %.0f MB)\n", cpuNs / 1e6 / total, cpuNs / 1e6,
                total);
    return 0;
}
