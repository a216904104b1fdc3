// Encodes an NC program of N lines (default 1,000,000) in EIA and in ISO and
// sends it through TDncLink with pacing off over a socat pseudo-terminal pair
// (socat capturing the far end into a file); then socat copies the tape that
// an independent script computed over a fresh pair. Prints the encoding
// time, both transfer times and their ratio, and whether the bytes agree.
//
//   bench_dnc [lines, default 1000000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "comm/core/spawned_peer.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/send_file.h"
#include "platform/base/files.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

// The tape of a program by a script with its own tables.
const char* kOracle = R"PY(
import sys
eia = {'0':0x20,'1':0x01,'2':0x02,'3':0x13,'4':0x04,'5':0x15,'6':0x16,'7':0x07,'8':0x08,'9':0x19,
'A':0x61,'B':0x62,'C':0x73,'D':0x64,'E':0x75,'F':0x76,'G':0x67,'H':0x68,'I':0x79,'J':0x51,'K':0x52,
'L':0x43,'M':0x54,'N':0x45,'O':0x46,'P':0x57,'Q':0x58,'R':0x49,'S':0x32,'T':0x23,'U':0x34,'V':0x25,
'W':0x26,'X':0x37,'Y':0x38,'Z':0x29,' ':0x10,'%':0x0B,'(':0x1A,')':0x4A,'.':0x6B,'-':0x40,'/':0x31,'+':0x70}
par = bytes((b | 0x80 if bin(b).count('1') % 2 else b) if b < 128 else b for b in range(256))
code, src, dst = int(sys.argv[1]), open(sys.argv[2],'rb').read(), open(sys.argv[3],'wb')
out = bytearray()
for line in src.decode().split('\r\n')[:-1]:
    if code == 0:
        out += bytes(eia[c] for c in line) + b'\x80'
    else:
        out += (line + '\r').encode().translate(par) + b'\x0a'
dst.write(out)
)PY";

struct NullHost : TDncHost {
    void ShowError(const std::string& t) override { std::printf("error: %s\n", t.c_str()); }
    void ShowInfo(const std::string&) override {}
    void LogActivity(const std::string&) override {}
};

std::string Program(long lines) {
    std::string s;
    s.reserve(static_cast<size_t>(lines) * 28);
    s += "%\r\nO1000\r\n";
    for (long i = 1; i <= lines; ++i)
        s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 500) + ".5 Y-" +
             std::to_string((i * 7) % 300) + ".25 F" + std::to_string(100 + i % 900) + "\r\n";
    return s + "M30\r\n%\r\n";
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
    long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    test::TempDir dir;
    std::string prog = Program(lines);
    test::WriteFile(dir.File("prog.nc"), prog);
    int failures = 0;
    for (int tcode : {0, 1}) {
        const char* name = tcode == 0 ? "EIA" : "ISO";
        std::string tapeFile = dir.File(std::string(name) + ".oracle");
        std::string out;
        if (test::RunPython(kOracle, {std::to_string(tcode), dir.File("prog.nc"), tapeFile}, out) != 0) {
            std::printf("%s: the oracle script failed\n", name);
            return 1;
        }
        MachComRec rec = DefaultMachComRec();
        rec.Port = 4;
        rec.Baud = 10;
        rec.DataBits = 4;
        rec.Parity = 0;
        rec.StopBits = 0;
        rec.XonXoff = 1;
        rec.TapeCode = tcode;
        rec.LeaderLength = 0;
        rec.SendStart.clear();
        rec.SendEnd.clear();
        rec.SendInit.clear();
        rec.CharDelay = 0;
        rec.LineDelay = 0;
        rec.EofTimeout = 1;
        TSendBodyOptions o;
        o.TapeCode = tcode;
        auto e0 = Clock::now();
        TSendBodyResult body = BuildSendFiles(rec, o, prog, dir.File("send.tmp"), dir.File("body.tmp"));
        double encode = std::chrono::duration<double>(Clock::now() - e0).count();
        if (!body.Ok) {
            std::printf("%s: %s\n", name, body.Message.c_str());
            return 1;
        }
        const int64_t size = platform::FileSize(dir.File("send.tmp"));
        std::string ours = dir.File(std::string(name) + ".ours");
        double ourTime;
        {
            platform::QueueUiDispatcher ui;
            platform::SetUiDispatcher(&ui);
            test::SocatPtyPair pair(dir.Path());
            test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair.A() + "\r\n");
            platform::SetSerialCommonFolder(dir.Path());
            int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
            test::SpawnedPeer capture({"socat", "-u", pair.B() + ",raw,echo=0", "CREATE:" + ours});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            {
                TSioComPort port;
                TSioProtocol proto;
                NullHost host;
                TDncLink link(host, port, proto);
                TDncSharedSettings s;
                s.DtrDelay = 0;
                s.DncAlert = false;
                link.SetShared(s);
                link.SetCurrentRecord(rec);
                bool done = false;
                link.OnFinished = [&](int, bool, const std::string&) { done = true; };
                auto t0 = Clock::now();
                if (!link.StartSend(dir.File("send.tmp"), "prog.nc")) return 1;
                bool ok = WaitSize(ours, size, 900, &ui);
                ourTime = std::chrono::duration<double>(Clock::now() - t0).count();
                ui.RunUntil([&] { return done; }, 20000);
                if (!ok || link.LastResult() != 0) {
                    std::printf("%s: our send failed (result %d, %lld of %lld bytes)\n", name, link.LastResult(),
                                static_cast<long long>(platform::FileSize(ours)), static_cast<long long>(size));
                    return 1;
                }
            }
            capture.Stop();
            ::close(hold);
            platform::SetSerialCommonFolder("");
            platform::SetUiDispatcher(nullptr);
        }
        std::string theirs = dir.File(std::string(name) + ".socat");
        double peerTime;
        {
            test::TempDir d2;
            test::SocatPtyPair pair(d2.Path());
            int hold = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY);
            test::SpawnedPeer capture({"socat", "-u", pair.B() + ",raw,echo=0", "CREATE:" + theirs});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            auto t0 = Clock::now();
            test::SpawnedPeer feed({"socat", "-u", "FILE:" + tapeFile, pair.A() + ",raw,echo=0"});
            bool ok = WaitSize(theirs, size, 900, nullptr);
            peerTime = std::chrono::duration<double>(Clock::now() - t0).count();
            capture.Stop();
            ::close(hold);
            if (!ok) {
                std::printf("%s: socat copy incomplete\n", name);
                return 1;
            }
        }
        std::string oracle = test::ReadFile(tapeFile);
        bool same = test::ReadFile(ours) == oracle && test::ReadFile(theirs) == oracle;
        failures += same ? 0 : 1;
        double mb = size / 1048576.0;
        std::printf("%s, %ld lines (%.2f MB of tape): encoding %.3f s; sent: ours %.3f s (%.0f KB/s), socat %.3f s "
                    "(%.0f KB/s), ratio ours/socat %.2f%s\n",
                    name, lines, mb, encode, ourTime, size / 1024.0 / ourTime, peerTime, size / 1024.0 / peerTime,
                    ourTime / peerTime, same ? "" : " (CONTENT DIFFERS)");
    }
    return failures ? 1 : 0;
}
