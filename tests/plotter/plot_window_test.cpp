// The plot window under the offscreen platform with real toolkit events:
// programs plotted and compared with what their geometry puts on the screen.
#include "plotter/plot_window.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

#include "plot_test_app.h"
#include "platform/base/message_box.h"
#include "platform/gui/application.h"

namespace nv {
namespace {

using test::ProgramText;

struct Window {
    ProgramText program;
    std::unique_ptr<TPlotWindow> w;
    std::vector<std::string> questions;
    platform::MessageHandler before;
    Window() {
        test::PlotApp();
        // "End of Program, Restart?" is answered No.
        before = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            questions.push_back(r.text);
            return int(platform::mrNo);
        });
        w = std::make_unique<TPlotWindow>(nullptr, program);
        w->SetBounds(0, 0, 640, 480);
        w->Show();
        (void)QTest::qWaitForWindowExposed(Widget());
        Pump();
        w->View().State().Params.PVI[141] = 0;  // a machine set up for plotting
        w->View().State().Settings.STool = false;
    }
    ~Window() {
        w.reset();
        platform::SetMessageHandler(before);
    }
    QWidget* Widget() { return static_cast<QWidget*>(w->NativeWidget()); }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void Plot(std::vector<std::string> lines) {
        program.lines = std::move(lines);
        w->View().Run();
        Pump();
    }
    // The device point of a world point.
    std::pair<int, int> At(double x, double y) {
        int X, Y;
        w->View().Drawing().WorldToDevice(x, y, X, Y);
        return {X, Y};
    }
    bool Lit(int X, int Y) {
        platform::TColor c = w->Surface().Pixel(X, Y);
        return c != platform::clWhite && c != -1;
    }
};

TEST(PlotWindow, AMillingProgramShowsItsGeometry) {
    Window f;
    f.w->View().SetWorldWindow(-1, -1, 5, 4);
    f.Plot({"G0 X1 Y1", "G1 X3 Y1 F10", "G1 X3 Y2.5", "G3 X1 Y2.5 I-1 J0", "G1 X1 Y1"});
    // Every end point of the path is lit.
    EXPECT_EQ(f.questions, std::vector<std::string>{"End of Program, Restart?"});
    for (auto [x, y] : std::vector<std::pair<double, double>>{{1, 1}, {3, 1}, {3, 2.5}, {1, 2.5}}) {
        auto [X, Y] = f.At(x, y);
        EXPECT_TRUE(f.Lit(X, Y)) << x << "," << y;
    }
    // The arc's pixels lie within a pixel of the true circle about (2, 2.5),
    // beyond the chords' own tolerance (0.005 display inch).
    double wx0, wy0, wx1, wy1;
    f.w->View().Drawing().DeviceToWorld(0, 0, wx0, wy0);
    f.w->View().Drawing().DeviceToWorld(1000, 1000, wx1, wy1);
    const double hs = 1000 / (wx1 - wx0), vs = 1000 / (wy1 - wy0);
    const double cx = -hs * wx0 + hs * 2, cy = -vs * wy0 + vs * 2.5, r = hs;
    const double chord = 0.005 * 96;
    int onArc = 0, strays = 0;
    for (int Y = 0; Y < cy - 2; ++Y)
        for (int X = 0; X < f.w->Surface().Width(); ++X)
            if (f.Lit(X, Y)) {
                ++onArc;
                const double d = std::hypot(X - cx, Y - cy) - r;
                strays += d > 1.0 || d < -1.0 - chord;
            }
    EXPECT_GT(onArc, int(r * 2));
    EXPECT_EQ(strays, 0);
    // A repaint shows the same picture without running the program again.
    const int blocks = f.w->View().Interpreter().BlockCount();
    f.w->Invalidate();
    f.Pump();
    EXPECT_EQ(f.w->View().Interpreter().BlockCount(), blocks);
}

TEST(PlotWindow, ALatheProgramIsDrawnZAcross) {
    Window f;
    TPlotState& s = f.w->View().State();
    s.Params.PVI[1] = 2;
    s.Lathe = true;
    f.w->View().SelectView(ViewLathe);
    f.w->View().SetWorldWindow(-3, -1, 1, 2);
    f.Plot({"G0 X1 Z0", "G1 Z-2 F.01"});
    // Z runs across, X up: the cut from (Z 0, X 1) to (Z -2, X 1) is a level line.
    auto [x0, y0] = f.At(0, 1);
    auto [x1, y1] = f.At(-2, 1);
    EXPECT_EQ(y0, y1);
    EXPECT_TRUE(f.Lit(x0, y0));
    EXPECT_TRUE(f.Lit(x1, y1));
    EXPECT_TRUE(f.Lit((x0 + x1) / 2, y0));
}

TEST(PlotWindow, ZoomRectanglesDraggedEitherWayAreEqual) {
    double a[4], b[4];
    for (int pass = 0; pass < 2; ++pass) {
        Window f;
        f.w->View().BeginZoomWindow();
        QPoint p1(100, 80), p2(300, 240);
        if (pass == 1) std::swap(p1, p2);
        QTest::mousePress(f.Widget(), Qt::LeftButton, Qt::NoModifier, p1);
        QTest::mouseMove(f.Widget(), (p1 + p2) / 2);
        QTest::mouseMove(f.Widget(), p2);
        QTest::mouseRelease(f.Widget(), Qt::LeftButton, Qt::NoModifier, p2);
        f.Pump();
        double* w = pass == 0 ? a : b;
        f.w->View().GetWindow(w[0], w[1], w[2], w[3]);
        EXPECT_FALSE(f.w->View().ZoomWindowMode());
    }
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-9);
    EXPECT_LT(a[2] - a[0], 20);
}

TEST(PlotWindow, ClosingDuringARunFreesTheWindowAfterTheLoop) {
    Window f;
    for (int i = 0; i < 3000; ++i) f.program.lines.push_back("G1 X" + std::to_string(i % 9) + " F10");
    bool freed = false, asked = false;
    f.w->OnCloseFinished = [&] {
        freed = true;
        f.w.reset();  // the owner frees it now: the loop has unwound
    };
    platform::TApplication* app = platform::TApplication::Instance();
    ASSERT_NE(app, nullptr);
    // A close request arrives while the run pumps its messages.
    QTimer::singleShot(0, [&] {
        asked = true;
        if (f.w && f.w->RequestClose()) f.w.reset();
    });
    f.w->View().Run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(freed);
    EXPECT_EQ(f.w, nullptr);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(PlotWindow, TheReadoutFollowsTheRun) {
    Window f;
    f.w->View().RunPlotCommand(10);
    ASSERT_NE(f.w->Readout(), nullptr);
    EXPECT_TRUE(f.w->Readout()->Shown());
    EXPECT_EQ(f.w->Readout()->LabelText(9), "Tool : 0");
    f.Plot({"G0 X1.5 Y-2", "T3 M6", "G1 X4 F10"});
    EXPECT_EQ(f.w->Readout()->LabelText(0), "X   1.5000");  // stopped at the tool change
    f.w->View().Run();
    EXPECT_EQ(f.w->Readout()->LabelText(0), "X   4.0000");
    EXPECT_EQ(f.w->Readout()->LabelText(1), "Y  -2.0000");
    EXPECT_EQ(f.w->Readout()->LabelText(9), "Tool : 3");
    f.w->View().RunPlotCommand(10);
    EXPECT_FALSE(f.w->Readout()->Shown());
}

}  // namespace
}  // namespace nv
