// Generates an N-block program (a zigzag of G1 moves, 5% G2/G3 arcs and a
// G81 drilling grid), interprets it headless with motion records on, then
// runs `rs274 -g` on the same file, and prints both times, their ratio and
// the peak memory of each.
//
//   bench_interpreter [blocks, default 1000000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "bench/plotter/null_surface.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

// The program's lines in one buffer, addressed by offsets: no allocation per block.
class Buffer : public TProgramSource {
public:
    explicit Buffer(std::string text) : text_(std::move(text)) {
        size_t start = 0;
        for (size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n') {
                starts_.push_back(start);
                ends_.push_back(i);
                start = i + 1;
            }
    }
    int LineCount() const override { return int(starts_.size()); }
    std::string_view Line(int n) const override {
        return std::string_view(text_).substr(starts_[size_t(n - 1)], ends_[size_t(n - 1)] - starts_[size_t(n - 1)]);
    }

private:
    std::string text_;
    std::vector<size_t> starts_, ends_;
};

std::string Program(long blocks) {
    std::string p = "G20 G17 G90\nG0 X0 Y0 Z0.1\nG1 Z-0.1 F20.\n";
    char buf[96];
    long n = 3;
    double x = 0, y = 0;
    for (long i = 0; n < blocks - 12; ++i, ++n) {
        if (i % 20 == 19) {
            // An arc: a half circle up and back to the zigzag line.
            std::snprintf(buf, sizeof buf, "G3 X%.4f Y%.4f I0.0500 J0\n", x + 0.1, y);
            x += 0.1;
        } else {
            x += 0.05;
            y = (i & 1) ? 0.25 : 0;
            std::snprintf(buf, sizeof buf, "G1 X%.4f Y%.4f\n", x, y);
        }
        p += buf;
        if (x > 40) {
            x = 0;
            p += "G0 Z0.1\nG0 X0 Y0\nG1 Z-0.1\n";
            n += 3;
        }
    }
    p += "G0 Z0.5\nG98 G81 X1. Y1. Z-0.5 R0.1 F5.\nX2.\nX3.\nY2.\nX2.\nX1.\nG80\nG0 Z1.\nM2\n";
    return p;
}

class QuietHost : public TInterpreterHost {};

}  // namespace

int main(int argc, char** argv) {
    const long blocks = argc > 1 ? std::atol(argv[1]) : 1000000;
    test::TempDir dir;
    const std::string file = dir.File("bench.nc");
    const std::string text = Program(blocks);
    test::WriteFile(file, text);

    TPlotState s;
    s.Params.PVI[78] = 2;
    s.Settings.Skip = true;
    s.Operations.Slot(1).OpNumber = 1;
    s.Operations.Slot(1).ToolNumber = 0;
    s.Motion.Create(dir.Path());
    bench::NullSurface c;
    Trwindow w;
    w.Reset(c);
    w.SetAspect(800, 600);
    w.SetWindow(-1, -1, 41, 30);
    w.SetViewport(c);
    w.SetDisplayListName(dir.File("bench.dis"));
    w.CreateDisplayList();
    Buffer program(text);
    QuietHost host;
    TNcInterpreter nc(s, w, c, program, host);
    nc.ResetInterpreter();
    auto t0 = Clock::now();
    nc.RunProgram();
    s.Motion.Close();
    const double ours = std::chrono::duration<double>(Clock::now() - t0).count();
    const double ourPeak = test::PeakMegabytes();

    const std::string script = R"(
import resource, subprocess, sys, time
t = time.time()
subprocess.run(['rs274', '-g', sys.argv[1], sys.argv[2]], stdin=subprocess.DEVNULL,
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print('%.6f %d' % (time.time() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
)";
    std::string out;
    int rc = test::RunPython(script, {file, dir.File("rs274.txt")}, out);
    double theirs = 0;
    long theirPeak = 0;
    if (rc == 0) std::sscanf(out.c_str(), "%lf %ld", &theirs, &theirPeak);
    std::printf("program: %d blocks, %lld motion records, %lld display-list records\n", program.LineCount(),
                (long long)s.Motion.Records(), (long long)w.DisplayListRecords());
    std::printf("ours:  %.3f s, %.0f blocks/s, peak %.1f MB (with the program text in memory)\n", ours,
                program.LineCount() / ours, ourPeak);
    if (rc == 0 && theirs > 0)
        std::printf("rs274: %.3f s, peak %.1f MB; ratio rs274/ours %.2f\n", theirs, theirPeak / 1024.0, theirs / ours);
    else
        std::printf("rs274 did not run (linuxcnc-uspace missing?)\n");
    return 0;
}
