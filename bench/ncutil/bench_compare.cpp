// The line comparison of two 1,000,000-line programs with 2,000 scattered
// edits (insertions, deletions, changes), files loaded and walked, against
// GNU diff on the same two files. Prints the times, their ratio and the
// peak memory of both.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "ncutil/core/line_compare.h"
#include "tests/support/test_support.h"

namespace {

void WritePrograms(const std::string& oldPath, const std::string& newPath, int lines, int edits) {
    std::ofstream o(oldPath, std::ios::binary), n(newPath, std::ios::binary);
    std::mt19937 rnd(7);
    const int every = lines / edits;
    char buf[128];
    for (int i = 0; i < lines; ++i) {
        int len = std::snprintf(buf, sizeof buf, "N%d G01 X%d.%03d Y%d.%03d F%d.\r\n", i, i % 997, i % 1000,
                                i % 883, (i * 7) % 1000, 100 + i % 300);
        o.write(buf, len);
        if (i % every == every / 2) {
            switch (rnd() % 3) {
                case 0:  // a line inserted before
                    n << "M08 (COOLANT ON)\r\n";
                    n.write(buf, len);
                    break;
                case 1:  // the line deleted
                    break;
                default:  // the line changed
                    n << "G00 Z5. (RETRACT " << i << ")\r\n";
            }
        } else {
            n.write(buf, len);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    nv::test::TempDir dir;
    const std::string a = dir.File("OLD.NC"), b = dir.File("NEW.NC");
    WritePrograms(a, b, lines, 2000);

    auto start = std::chrono::steady_clock::now();
    nv::TSourceList newer(1), older(2);
    newer.LoadFile(b);
    older.LoadFile(a);
    nv::TCompareResult r = nv::CompareSources(newer, older, {});
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double peak = nv::test::PeakMegabytes();

    const std::string py = R"PY(
import resource, subprocess, sys, time
t = time.monotonic()
subprocess.run(["diff", sys.argv[1], sys.argv[2]], stdout=subprocess.DEVNULL)
print(time.monotonic() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0)
)PY";
    std::string reply;
    double diffSeconds = 0, diffMb = 0;
    if (nv::test::RunPython(py, {a, b}, reply) != 0 || std::sscanf(reply.c_str(), "%lf %lf", &diffSeconds, &diffMb) != 2) {
        std::printf("diff failed\n");
        return 1;
    }
    std::printf("compare %d lines, %d difference blocks: norvane %.3f s, diff %.3f s, ratio %.2f\n", lines,
                r.DifferenceCount, ours, diffSeconds, ours / diffSeconds);
    std::printf("peak memory: norvane %.1f MB, diff %.1f MB\n", peak, diffMb);

    // Files of a few long lines that differ here and there: the time for
    // lines eight times as long, which stays near eight times as much.
    const char* kinds[] = {"26 letters", "one letter", "NC words"};
    for (int kind = 0; kind < 3; ++kind) {
        double seconds[2] = {};
        for (int k = 0; k < 2; ++k) {
            const size_t length = size_t{256} << (10 + 3 * k);  // 256 KB, 2 MB
            std::mt19937 rnd(3);
            std::string line(length, ' ');
            for (size_t i = 0; i < length; ++i)
                line[i] = kind == 0 ? char('A' + rnd() % 26) : kind == 1 ? 'A' : "G01 X1.5 Y-2. "[i % 14];
            std::string changed = line;
            for (size_t i = 0; i < length; i += 1000) changed[i] = 'z';
            const std::string x = dir.File("LONG1.NC"), y = dir.File("LONG2.NC");
            nv::test::WriteFile(x, line + "\r\nN1\r\n" + line + "\r\n");
            nv::test::WriteFile(y, changed + "\r\nN2\r\n" + changed + "\r\n");
            auto t0 = std::chrono::steady_clock::now();
            nv::TSourceList l1(1), l2(2);
            l1.LoadFile(x);
            l2.LoadFile(y);
            nv::CompareSources(l1, l2, {});
            seconds[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        std::printf("long lines (%s): 256 KB %.3f s, 2 MB %.3f s, growth %.1f for 8 x the length\n", kinds[kind],
                    seconds[0], seconds[1], seconds[1] / seconds[0]);
    }
    return 0;
}
