// Grabbed pictures of the workshop compared with their geometry: a hatched
// square and the selection marks.
#include <cmath>

#include "shell/core/shared_vars.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::Ln;
using test::WorkshopWindow;

TEST(WorkshopPicture, AHatchedSquareShowsItsHatchLines) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(0, 0, 1, 0));
    m.Add(Ln(1, 0, 1, 1));
    m.Add(Ln(1, 1, 0, 1));
    m.Add(Ln(0, 1, 0, 0));
    f.w->View().SetZoom(-0.25, -0.25, 1.25, 1.25);
    m.SelectAll();
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Cross Hatch Angle"), "0");
        d.SetControlText(d.FindControl("Cross Hatch Distance"), "0.1");
        d.Close(platform::mrOk);
    });
    f.w->RunCommand("draw.cross_hatch");
    ASSERT_EQ(m.Count(), 4 + 11);
    m.DeselectAll();
    f.w->ApplyView();
    f.Pump();
    const platform::TColor green = platform::TColor(GColor);
    // Down the middle of the square: a lit row at every hatch height, dark
    // rows half-way between them.
    const int X = f.At(0.5, 0).x();
    for (int k = -5; k <= 5; ++k) {
        const double y = 0.5 + 0.1 * k;
        EXPECT_EQ(f.w->Surface().Pixel(X, f.At(0.5, y).y()), green) << y;
        if (k < 5) {
            EXPECT_NE(f.w->Surface().Pixel(X, f.At(0.5, y + 0.05).y()), green) << y + 0.05;
        }
    }
    // Each hatch line ends at the sides: lit just inside, dark just outside.
    const int Y = f.At(0.5, 0.3).y();
    const int left = f.At(0, 0).x(), right = f.At(1, 0).x();
    EXPECT_EQ(f.w->Surface().Pixel(left + 2, Y), green);
    EXPECT_EQ(f.w->Surface().Pixel(right - 2, Y), green);
    EXPECT_EQ(f.w->Surface().Pixel(left - 3, Y), f.Background());
    EXPECT_EQ(f.w->Surface().Pixel(right + 3, Y), f.Background());
}

TEST(WorkshopPicture, SelectedEntitiesCarryBlueSquaresAtTheirEnds) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(-4, -2, 4, 3));
    f.w->Redraw();
    const QPoint a = f.At(-4, -2), b = f.At(4, 3), mid = f.At(0, 0.5);
    const platform::TColor blue = platform::TColor(0xFF0000);
    EXPECT_NE(f.w->Surface().Pixel(a.x() + 2, a.y() - 1), blue);
    m.SelectAll();
    f.w->Redraw();
    // The square's inside is blue, its outline drawn with the pen, nothing beyond.
    for (QPoint p : {a, b}) {
        EXPECT_EQ(f.w->Surface().Pixel(p.x() + 2, p.y() - 1), blue);
        EXPECT_EQ(f.w->Surface().Pixel(p.x() - 2, p.y() + 2), blue);
        EXPECT_EQ(f.w->Surface().Pixel(p.x() + 3, p.y() - 3), platform::TColor(GColor));
        EXPECT_EQ(f.w->Surface().Pixel(p.x() + 5, p.y() + 5), f.Background());
    }
    EXPECT_NE(f.w->Surface().Pixel(mid.x() + 2, mid.y() + 2), blue);
}

}  // namespace
}  // namespace nv
