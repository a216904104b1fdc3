// The editor's Boyer-Moore find against the C library's memmem on the same
// NC program text: prints the throughput of each and their ratio.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/base/ui_text.h"

namespace {

std::string MakeProgram(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "N%05zu G01 X%.3f Y%.3f Z-%.3f F%zu\r\n", i * 10 % 100000, i * 0.125,
                      i * 0.25, (i % 7) * 0.5, 100 + i % 400);
        text += line;
    }
    text += "N99990 M30\r\n";
    return text;
}

// Keeps the compiler from hoisting a pure search out of the loop.
inline void Clobber(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

template <class F>
double MegabytesPerSecond(const std::string& text, int rounds, F search) {
    const auto start = std::chrono::steady_clock::now();
    size_t sink = 0;
    for (int r = 0; r < rounds; ++r) {
        Clobber(text.data());
        sink += search();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (sink == size_t(-1)) std::puts("");
    return text.size() * double(rounds) / s / 1e6;
}

}  // namespace

int main() {
    const std::string text = MakeProgram(200000);
    const int rounds = 50;
    for (const char* pattern : {"M30", "X24999.875 Y49999.750", "N99990 M30"}) {
        nv::TBMTable table;
        nv::BuildBMTable(pattern, table);
        const double bm = MegabytesPerSecond(text, rounds, [&] {
            uint32_t pos = 0;
            nv::BMSearchBuffer(text.data(), uint32_t(text.size()), table, pos, pattern);
            return size_t(pos);
        });
        const double libc = MegabytesPerSecond(text, rounds, [&] {
            const void* p = memmem(text.data(), text.size(), pattern, std::strlen(pattern));
            return p ? size_t(static_cast<const char*>(p) - text.data()) : 0;
        });
        std::printf("%-22s Boyer-Moore %8.1f MB/s   memmem %8.1f MB/s   ratio %.2f\n", pattern, bm, libc, bm / libc);
    }
    return 0;
}
