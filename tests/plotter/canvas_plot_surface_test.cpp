// Display lists replayed onto off-screen bitmaps: the same picture as the
// first drawing, and the pixels where the geometry puts them.
#include "plotter/canvas_plot_surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot_test_app.h"
#include "plotter/core/rwindow.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using platform::TBitmap;

// 400 x 300 pixels at 100 per inch showing x 0..4, y 0..3: one unit, 100 pixels.
void Prepare(Trwindow& w, TCanvasPlotSurface& s, bool black) {
    w.Reset(s);
    w.SetAspect(400, 300);
    w.SetWindow(0, 0, 4, 3);
    w.SetViewport(s);
    w.SetArcTolerance(0.005);
    w.SetBlackBackground(black);
}

void DrawPart(Trwindow& w, TCanvasPlotSurface& s) {
    w.SetColorIndex(s, 12);
    w.MoveTo(s, 0.5, 0.5, 0);
    w.LineTo(s, 3.5, 0.5, 0);
    w.LineTo(s, 3.5, 2.5, 0);
    w.SetColorIndex(s, 10);
    w.DrawArc(s, true, 2, 1.5, 1, 0, 0, 0, 0);
    w.SetLineStyle(s, 3);
    w.SetColorIndex(s, 9);
    w.MoveTo(s, 0.5, 2.5, 0);
    w.LineTo(s, 0.5, 1, 0);
    w.SetLineStyle(s, 0);
    w.DrawDisc(s, 3.5, 2.5, 0, 0.05);
}

int Differences(const TBitmap& a, const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST(CanvasPlotSurface, ReplayDrawsTheSamePicture) {
    test::PlotApp();
    test::TempDir dir;
    TBitmap first(400, 300), second(400, 300);
    TCanvasPlotSurface s1(first.Canvas(), 100), s2(second.Canvas(), 100);
    Trwindow w;
    w.SetDisplayListName(dir.File("part.dis"));
    Prepare(w, s1, true);
    w.CreateDisplayList();
    w.Clear(s1);
    DrawPart(w, s1);

    // A second object on another bitmap opens the same list by name and replays it.
    Trwindow clone;
    Prepare(clone, s2, true);
    clone.Clear(s2);
    w.ReopenDisplayList();
    clone.SetDisplayListName(w.GetDisplayListName());
    clone.OpenDisplayList();
    clone.SetRecording(false);
    clone.ReplayDisplayList(s2);
    EXPECT_EQ(Differences(first, second), 0);

    // The picture is where the geometry puts it: end points of the lines lit,
    // the arc within a pixel of its circle, the background black elsewhere.
    const platform::TColor red = ColorOfIndex(12), lime = ColorOfIndex(10);
    EXPECT_EQ(second.Pixel(50, 250), red);   // (0.5, 0.5)
    EXPECT_EQ(second.Pixel(350, 250), red);  // (3.5, 0.5)
    EXPECT_EQ(second.Pixel(100, 250), red);
    EXPECT_EQ(second.Pixel(200, 200), 0);
    int arcPixels = 0, strays = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (second.Pixel(x, y) == lime) {
                ++arcPixels;
                double r = std::hypot(x - 200.0, y - 150.0);
                strays += std::fabs(r - 100) > 1.5;
            }
    EXPECT_GT(arcPixels, 500);
    EXPECT_EQ(strays, 0);
    // The dashed line has gaps; the disc is filled.
    int blue = 0;
    for (int y = 150; y <= 250; ++y) blue += second.Pixel(50, y) == ColorOfIndex(9);
    EXPECT_GT(blue, 20);
    EXPECT_LT(blue, 95);
    EXPECT_EQ(second.Pixel(352, 50), ColorOfIndex(9));
}

TEST(CanvasPlotSurface, ZoomedReplayShowsTheSameGeometryLarger) {
    test::PlotApp();
    test::TempDir dir;
    TBitmap full(400, 300), zoomed(400, 300);
    TCanvasPlotSurface s1(full.Canvas(), 100), s2(zoomed.Canvas(), 100);
    Trwindow w;
    w.SetDisplayListName(dir.File("zoom.dis"));
    Prepare(w, s1, false);
    w.CreateDisplayList();
    w.Clear(s1);
    w.SetColorIndex(s1, 1);
    w.MoveTo(s1, 1, 1, 0);
    w.LineTo(s1, 3, 2, 0);
    // Zoom on the lower left quarter: every length doubles and the line is clipped.
    w.SetWindow(0, 0, 2, 1.5);
    w.SetViewport(s2);
    w.SetBlackBackground(false);
    w.SetRecording(false);
    w.Clear(s2);
    w.ReplayDisplayList(s2);
    EXPECT_EQ(w.DisplayListRecords(), 3);  // colour, move, line: replaying added nothing
    const platform::TColor navy = ColorOfIndex(1);
    EXPECT_EQ(zoomed.Pixel(200, 100), navy);  // (1, 1)
    EXPECT_EQ(zoomed.Pixel(300, 50), navy);   // (1.5, 1.25)
    EXPECT_EQ(zoomed.Pixel(100, 250), platform::clWhite);
    EXPECT_EQ(full.Pixel(100, 200), navy);    // (1, 1) before the zoom
}

}  // namespace
}  // namespace nv
