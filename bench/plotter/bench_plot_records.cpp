// Records a display list of N segments through the drawing object (recording
// on, a surface that draws nothing), replays it, writes N motion records, and
// writes the same bytes once more in one plain write. Prints records per
// second, bytes per record and the ratio to the plain write.
//
//   bench_plot_records [segments, default 1000000]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "plotter/core/motion_file.h"
#include "plotter/core/rwindow.h"
#include "bench/plotter/null_surface.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double PlainWrite(const std::string& path, size_t bytes) {
    std::string data(bytes, '\x5a');
    auto t0 = Clock::now();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    return Seconds(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
    test::TempDir dir;
    bench::NullSurface s;
    Trwindow w;
    w.Reset(s);
    w.SetAspect(800, 600);
    w.SetWindow(0, 0, 100, 75);
    w.SetViewport(s);
    w.SetDisplayListName(dir.File("bench.dis"));
    w.CreateDisplayList();

    auto t0 = Clock::now();
    w.MoveTo(s, 0, 0, 0);
    for (long i = 0; i < n; ++i) {
        // A zigzag of short moves in a 100-unit field, as a surfacing program gives.
        double x = double(i % 1000) * 0.1, y = double(i / 1000 % 750) * 0.1;
        w.LineTo(s, x, y + ((i & 1) ? 0.05 : 0), -0.01 * double(i % 7));
    }
    w.ReopenDisplayList();
    auto t1 = Clock::now();
    const int64_t records = w.DisplayListRecords();
    const int64_t listBytes = platform::FileSize(w.GetDisplayListName());
    s.lines = 0;
    w.SetRecording(false);
    auto t2 = Clock::now();
    w.ReplayDisplayList(s);
    auto t3 = Clock::now();

    TMotionFile m;
    m.Create(dir.Path());
    TMotionRecord r = MotionRecordTemplate;
    r.OperationNumber = 1;
    auto t4 = Clock::now();
    for (long i = 0; i < n; ++i) {
        r.End1 = double(i) * 0.001;
        m.Append(r);
    }
    m.Close();
    auto t5 = Clock::now();

    const double recordS = Seconds(t0, t1), replayS = Seconds(t2, t3), motionS = Seconds(t4, t5);
    const double rawList = PlainWrite(dir.File("raw.dis"), size_t(listBytes));
    const double rawMotion = PlainWrite(dir.File("raw.mot"), size_t(n) * MotionRecordSize);
    std::printf("display list: %ld segments, %lld records, %.2f bytes per segment\n", n, (long long)records,
                double(listBytes) / double(n));
    std::printf("  record  %.0f segments/s (%.3f s); plain write of the same bytes %.3f s, ratio %.1f\n",
                double(n) / recordS, recordS, rawList, rawList > 0 ? recordS / rawList : 0.0);
    std::printf("  replay  %.0f records/s (%.3f s, %ld lines drawn)\n", double(records) / replayS, replayS, s.lines);
    std::printf("motion file: %ld records of %d bytes\n", n, MotionRecordSize);
    std::printf("  write   %.0f records/s (%.3f s); plain write of the same bytes %.3f s, ratio %.1f\n",
                double(n) / motionS, motionS, rawMotion, rawMotion > 0 ? motionS / rawMotion : 0.0);
    return 0;
}
