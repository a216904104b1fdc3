// Records a display list of N segments (a zigzag of short moves in an
// 800 x 600 view), then replays and paints it into an 800 x 600 bitmap
// through the drawing object, and copies one exposed strip as the window's
// paint does. Prints milliseconds per full repaint and per strip.
//
//   bench_repaint [segments, default 1000000] [repaints, default 5]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/rwindow.h"
#include "support/test_support.h"

using namespace nv;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int repaints = argc > 2 ? std::atoi(argv[2]) : 5;
    int qargc = 1;
    char name[] = "bench_repaint";
    char* qargv[] = {name, nullptr};
    platform::TApplication app(qargc, qargv);
    test::TempDir dir;
    platform::TBitmap bitmap(800, 600), window(800, 600);
    TCanvasPlotSurface s(bitmap.Canvas(), 96);
    Trwindow w;
    w.Reset(s);
    w.SetAspect(800, 600);
    w.SetWindow(0, 0, 100, 75);
    w.SetViewport(s);
    w.SetDisplayListName(dir.File("bench.dis"));
    w.CreateDisplayList();
    w.SetColorIndex(s, 9);
    w.MoveTo(s, 0, 0, 0);
    for (long i = 0; i < n; ++i) {
        double x = double(i % 1000) * 0.1, y = double(i / 1000 % 750) * 0.1;
        w.LineTo(s, x, y + ((i & 1) ? 0.05 : 0), 0);
    }
    w.ReopenDisplayList();
    double total = 0;
    for (int r = 0; r < repaints; ++r) {
        auto t0 = Clock::now();
        w.SetRecording(false);
        w.Clear(s);
        w.ReplayDisplayList(s);
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    auto t1 = Clock::now();
    const int strips = 100;
    for (int i = 0; i < strips; ++i) {
        platform::TRect strip{0, (i * 6) % 580, 800, (i * 6) % 580 + 20};
        window.Canvas().CopyRect(strip, bitmap, strip);
    }
    const double stripMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count() / strips;
    std::printf("display list: %ld segments, %lld records\n", n, (long long)w.DisplayListRecords());
    std::printf("full repaint (replay into 800 x 600): %.1f ms\n", total / repaints);
    std::printf("exposed strip 800 x 20 (copied from the drawn picture): %.3f ms\n", stripMs);
    return 0;
}
