// 10 MB of mixed text and ANSI sequences through the terminal's parser and
// screen buffer, headless, against python3 pyte fed the same bytes: prints
// the throughput of each and their ratio.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "dnc/core/terminal_buffer.h"
#include "support/test_support.h"

namespace {

std::string MixedStream(size_t size) {
    std::mt19937 rng(28);
    std::string s;
    s.reserve(size + 64);
    const char* sequences[] = {"\x1b[K", "\x1b[2K", "\x1b[1;31m", "\x1b[0m", "\x1b[7m", "\x1b[32;44m", "\x1b[3A",
                               "\x1b[2B", "\x1b[5C", "\x1b[4D", "\x1b[J", "\x1b[2@", "\x1b[3P", "\x1b[2L", "\x1b[M"};
    while (s.size() < size) {
        uint32_t k = rng() % 100;
        if (k < 60) {
            int n = 1 + rng() % 40;
            for (int i = 0; i < n; ++i) s += static_cast<char>(32 + rng() % 95);
        } else if (k < 75) {
            s += "\r\n";
        } else if (k < 80) {
            s += "\x1b[" + std::to_string(1 + rng() % 25) + ";" + std::to_string(1 + rng() % 80) + "H";
        } else {
            s += sequences[rng() % (sizeof sequences / sizeof *sequences)];
        }
    }
    return s;
}

const char* kPyte = R"(
import sys, time, pyte
data = open(sys.argv[1], "rb").read()
screen = pyte.Screen(80, 25)
stream = pyte.ByteStream(screen)
start = time.perf_counter()
stream.feed(data)
print(time.perf_counter() - start)
)";

}  // namespace

int main() {
    const std::string stream = MixedStream(10 << 20);
    const double mb = stream.size() / 1e6;

    nv::TBuffer buffer(80, 200);
    nv::PEmulatorState state = nv::InitEmulatorState(nv::TEmulatorType::etANSI);
    buffer.OnEmulate = [state](char c, nv::TEmuCommand& cmd) { nv::ParseEmulatorChar(state, c, cmd); };
    const auto start = std::chrono::steady_clock::now();
    buffer.ProcessString(stream);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nv::DoneEmulatorState(state);

    nv::test::TempDir dir;
    nv::test::WriteFile(dir.File("stream.bin"), stream);
    std::string out;
    if (nv::test::RunPython(kPyte, {dir.File("stream.bin")}, out) != 0) {
        std::fprintf(stderr, "python3 with pyte did not run\n");
        return 1;
    }
    double theirs = 0;
    std::from_chars(out.data(), out.data() + out.size(), theirs);
    if (theirs <= 0) return 1;
    std::printf("terminal buffer: %.1f MB in %.3f s, %.1f MB/s\n", mb, ours, mb / ours);
    std::printf("pyte:            %.1f MB in %.3f s, %.1f MB/s\n", mb, theirs, mb / theirs);
    std::printf("ratio (ours / pyte): %.1f\n", theirs / ours);
    return 0;
}
