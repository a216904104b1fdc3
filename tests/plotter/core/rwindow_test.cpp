#include "plotter/core/rwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/files.h"
#include "recording_canvas.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using test::RecordingCanvas;

struct WindowCase {
    int w, h;
    double xmin, ymin, xmax, ymax;
};

TEST(Trwindow, SetWindowWidensOneAxisToTheAspect) {
    const WindowCase cases[] = {
        {200, 100, -14, -7, 14, 7},   // aspect 2: x widens by 4 on each side
        {100, 100, -10, -10, 10, 10}, // aspect 1: y widens by 3 on each side
        {100, 200, -10, -20, 10, 20}, // aspect 0.5: y grows
    };
    for (const auto& c : cases) {
        Trwindow w;
        w.SetAspect(c.w, c.h);
        w.SetWindow(-10, -7, 10, 7);
        double a, b, cc, d;
        w.GetWindow(a, b, cc, d);
        EXPECT_NEAR(a, c.xmin, 1e-12) << c.w << "x" << c.h;
        EXPECT_NEAR(b, c.ymin, 1e-12);
        EXPECT_NEAR(cc, c.xmax, 1e-12);
        EXPECT_NEAR(d, c.ymax, 1e-12);
    }
}

// A surface of 800 x 600 pixels at 100 pixels per inch showing x 0..8, y 0..6.
struct Fixture {
    RecordingCanvas c{800, 600, 100};
    Trwindow w;
    Fixture() {
        w.Reset(c);
        w.SetAspect(800, 600);
        w.SetWindow(0, 0, 8, 6);
        w.SetViewport(c);
        w.SetArcTolerance(0.005);
        w.ResetExtents();
    }
};

TEST(Trwindow, MappingAndScale) {
    Fixture f;
    int X, Y;
    f.w.WorldToDevice(1, 1, X, Y);
    EXPECT_EQ(X, 100);
    EXPECT_EQ(Y, 500);  // y grows upwards
    double x, y;
    f.w.DeviceToWorld(400, 300, x, y);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_DOUBLE_EQ(f.w.GetScale(), 1.0);  // one display inch per unit
}

TEST(Trwindow, RejectedSegmentWidensExtentsAndMovesTheCurrentPoint) {
    Fixture f;
    EXPECT_TRUE(f.w.ExtentsEmpty());
    f.w.MoveTo(f.c, 20, 1, 0);
    f.w.LineTo(f.c, 30, 2, 0);  // wholly right of the window
    EXPECT_TRUE(f.c.lines.empty());
    double x, y, z;
    f.w.CurrentPoint(x, y, z);
    EXPECT_EQ(x, 30);
    double a, b, c, d;
    f.w.GetExtentsWindow(0, a, b, c, d);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 30);
    EXPECT_EQ(d, 2);
    // Back inside from outside: the clipped part is drawn from the stored point.
    f.w.LineTo(f.c, 4, 2, 0);
    ASSERT_EQ(f.c.lines.size(), 1u);
    const auto& l = f.c.lines[0];  // clipping may have exchanged the ends
    EXPECT_EQ(std::min(l.x1, l.x2), 400);
    EXPECT_EQ(std::max(l.x1, l.x2), 800);
}

TEST(Trwindow, ExtentsOfLargeMetricWorkAreTheirOwn) {
    // Work beyond 10000 units keeps its true extents.
    Fixture f;
    f.w.MoveTo(f.c, 12000, 15000, 0);
    f.w.LineTo(f.c, 14000, 16000, 0);
    double a, b, c, d;
    f.w.GetExtentsWindow(0.05, a, b, c, d);
    EXPECT_DOUBLE_EQ(a, 11900);
    EXPECT_DOUBLE_EQ(b, 14950);
    EXPECT_DOUBLE_EQ(c, 14100);
    EXPECT_DOUBLE_EQ(d, 16050);
}

TEST(Trwindow, ArcWithEqualAnglesIsAFullCircleInItsDirection) {
    for (bool ccw : {true, false}) {
        Fixture f;
        f.w.DrawArc(f.c, ccw, 4, 3, 2, 0, 0, 0, 0);
        ASSERT_GT(f.c.lines.size(), 20u);
        // The walk starts with a chord of no length at the start angle.
        const auto first = RecordingCanvas::Forward(f.c.lines[1]);
        const auto last = RecordingCanvas::Forward(f.c.lines.back());
        EXPECT_EQ(first.x1, 600);
        EXPECT_EQ(first.y1, 300);
        EXPECT_EQ(last.x2, 600);
        EXPECT_EQ(last.y2, 300);
        // The first chord goes up for counter-clockwise, down for clockwise.
        if (ccw) EXPECT_LT(first.y2, 300);
        else EXPECT_GT(first.y2, 300);
        for (const auto& l : f.c.lines) {
            double r = std::hypot(l.x1 - 400.0, l.y1 - 300.0);
            EXPECT_NEAR(r, 200, 1.0);
        }
    }
}

TEST(Trwindow, PointsAtOrBehindTheEyeAreNotDrawn) {
    Fixture f;
    f.w.SetPerspective(true, 0, -10, 0);
    f.w.SetWindow(-5, -5, 5, 5);
    f.w.SetViewport(f.c);
    f.w.MoveTo(f.c, 0, 0, 0);
    // This eye looks along +x from x = -10: depth is 10 + x.
    f.w.LineTo(f.c, -20, 0, 0);  // ends behind the eye
    EXPECT_TRUE(f.c.lines.empty());
    f.w.LineTo(f.c, 1, 0, 1);
    f.w.LineTo(f.c, 1, 1, 1);
    EXPECT_EQ(f.c.lines.size(), 1u);
}

TEST(Trwindow, DiscsInPerspectiveAreNeitherDrawnNorRecorded) {
    test::TempDir dir;
    Fixture f;
    f.w.SetDisplayListName(dir.File("list.dis"));
    f.w.CreateDisplayList();
    f.w.DrawDisc(f.c, 1, 1, 0, 0.1);
    EXPECT_EQ(f.c.ellipses.size(), 1u);
    EXPECT_EQ(f.w.DisplayListRecords(), 2);  // the disc and its move
    f.w.SetPerspective(true, -50, -50, 50);
    f.w.DrawDisc(f.c, 1, 1, 0, 0.1);
    f.w.DrawDisc(f.c, 1, 1, 0, 0);
    EXPECT_EQ(f.c.ellipses.size(), 1u);
    EXPECT_EQ(f.w.DisplayListRecords(), 2);
}

// Discs from a display list with the largest floats for place and radius
// (a damaged or hostile list): the rectangle stays ordered, no corner wraps.
TEST(Trwindow, DiscsFarOutKeepTheirRectangle) {
    const double big = 3.4e38;
    const double cases[][4] = {{big, 0, 0, big}, {-big, -big, 0, big}, {0, big, 0, 1}, {4, 3, 0, big}, {-big, 0, 0, 1e-30}};
    for (const auto& d : cases) {
        Fixture f;
        f.w.DrawDisc(f.c, d[0], d[1], d[2], d[3]);
        ASSERT_EQ(f.c.ellipses.size(), 1u);
        const platform::TRect r = f.c.ellipses[0];
        EXPECT_LE(r.Left, r.Right) << d[0] << " " << d[3];
        EXPECT_LE(r.Top, r.Bottom) << d[1] << " " << d[3];
    }
}

// Arcs of many turns, of angles that are no numbers or ends the wrong way
// round by far, and threads of millions of teeth (values from a damaged
// display list or a hostile program): each is drawn with a bounded number of
// segments, in moments.
TEST(Trwindow, ArcsAndThreadsOfHostileSizesAreBounded) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        bool ccw;
        double r, a0, a1;
        int style;
    } arcs[] = {{true, 1, 0, 1e30, 0}, {false, 1, 1e30, -1e30, 0}, {true, 1, 0, inf, 0}, {true, 1, -9.7e39, 0, 0},
                {true, 1, 0, 1e30, 1}, {true, 1, 0, 1e9, 1}, {false, 2, 0, 1e12, 3}, {true, 1, 0, 1e12, 0}, {true, 1e12, 0, 6.2, 0}};
    for (const auto& a : arcs) {
        const int status = test::RunBounded(
            [&] {
                Fixture f;
                f.w.SetLineStyle(f.c, a.style);
                f.w.DrawArc(f.c, a.ccw, 4, 3, a.r, a.a0, a.a1, 0, 0.5);
                if (f.c.lines.size() > 20004 * (a.style ? 4 : 1)) throw 1;
            },
            size_t{1} << 30, 30);
        EXPECT_EQ(status, 0) << a.a0 << " " << a.a1 << " " << a.style;
    }
    const int status = test::RunBounded(
        [&] {
            Fixture f;
            f.w.DrawThread(f.c, true, 0, 1, -1e12, 1, 1e-6);
            f.w.DrawThread(f.c, false, 0, 1, -inf, 1, 0.1);
            const size_t straight = f.c.lines.size();
            if (straight > 2) throw 1;
            f.w.DrawThread(f.c, true, 0, 1, -1, 1, 0.1);  // an ordinary one: a tooth a pitch
            if (f.c.lines.size() < straight + 20) throw 2;
        },
        size_t{1} << 30, 30);
    EXPECT_EQ(status, 0);
}

// The display list read by an independent decoder: 20-byte records "<i4f".
TEST(Trwindow, DisplayListRecordsAreTwentyBytesAndTextIsNotRecorded) {
    test::TempDir dir;
    Fixture f;
    f.w.SetDisplayListName(dir.File("list.dis"));
    f.w.CreateDisplayList();
    f.w.SetColorIndex(f.c, 9);
    f.w.SetLineStyle(f.c, 3);
    f.w.MoveTo(f.c, 1, 2, 3);
    f.w.LineTo(f.c, 4.5, 5, -6);
    f.w.DrawText(f.c, 2, 2, 0, 0.2, "HELLO");
    f.w.DrawDisc(f.c, 1, 1, 0, 0.25);
    f.w.SetPenWidthWorld(f.c, 0.5);
    f.w.ReopenDisplayList();
    const std::string script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 20 == 0, len(data)
for i in range(0, len(data), 20):
    op, a, b, c, d = struct.unpack('<i4f', data[i:i+20])
    print(op, '%g %g %g %g' % (a, b, c, d))
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {dir.File("list.dis")}, out), 0) << out;
    EXPECT_EQ(out,
              "10 9 0 0 0\n"
              "11 3 0 0 0\n"
              "0 1 2 3 0\n"
              "1 4.5 5 -6 0\n"
              "0 2 2 0 0\n"      // the text's move; the text itself is not kept
              "13 1 1 0 0.25\n"
              "0 1 1 0 0\n"
              "12 0.5 0 0 0\n");
    EXPECT_EQ(f.c.texts.size(), 1u);
}

TEST(Trwindow, ReplaySkipsUnknownOpcodesAndKeepsDoublePrecision) {
    test::TempDir dir;
    const std::string name = dir.File("list.dis");
    std::string bytes;
    auto add = [&](int32_t op, float a, float b, float c, float d) {
        unsigned char buf[20];
        TDisplayListRecord r{op, {a, b, c, d}};
        EncodeDisplayListRecord(r, buf);
        bytes.append(reinterpret_cast<char*>(buf), 20);
    };
    add(DlMoveTo, 1, 1, 0, 0);
    for (int op : {3, 5, 9, 14, 99, -1}) add(op, 7, 7, 0, 0);  // a line to (7,7) would show
    add(DlLineTo, 2, 1, 0, 0);
    bytes += "\x01\x02\x03";  // a truncated last record is left alone
    test::WriteFile(name, bytes);
    Fixture f;
    f.w.SetDisplayListName(name);
    f.w.OpenDisplayList();
    f.w.ReplayDisplayList(f.c);
    ASSERT_EQ(f.c.lines.size(), 1u);
    auto l = RecordingCanvas::Forward(f.c.lines[0]);
    EXPECT_EQ(l.x1, 100);
    EXPECT_EQ(l.x2, 200);
    EXPECT_TRUE(f.w.Recording());

    // Coordinates beyond 1e4 keep their micrometres through the list.
    Fixture g;
    g.w.SetDisplayListName(dir.File("fine.dis"));
    g.w.CreateDisplayList();
    g.w.MoveTo(g.c, 12345.678901, -23456.000123, 0.001);
    g.w.ReplayDisplayList(g.c);
    double x, y, z;
    g.w.CurrentPoint(x, y, z);
    EXPECT_NEAR(x, 12345.678901, 1e-9);
    EXPECT_NEAR(y, -23456.000123, 1e-9);
    EXPECT_NEAR(z, 0.001, 1e-9);
}

TEST(Trwindow, EmptyListReplaysNothingAndLeavesRecordingOn) {
    test::TempDir dir;
    Fixture f;
    f.w.SetDisplayListName(dir.File("empty.dis"));
    f.w.CreateDisplayList();
    EXPECT_TRUE(f.w.DisplayListEmpty());
    f.w.SetRecording(false);
    f.w.ReplayDisplayList(f.c);
    EXPECT_TRUE(f.c.lines.empty());
    EXPECT_TRUE(f.w.Recording());
    // New calls append after the replay, and Clear empties the list again.
    f.w.LineTo(f.c, 1, 1, 0);
    EXPECT_EQ(f.w.DisplayListRecords(), 1);
    f.w.Clear(f.c);
    EXPECT_TRUE(f.w.DisplayListEmpty());
    EXPECT_TRUE(f.w.Recording());
    f.w.DeleteDisplayList();
    EXPECT_FALSE(platform::FileExists(dir.File("empty.dis")));
    EXPECT_FALSE(f.w.Recording());
}

TEST(Trwindow, AxisSwapDrawsLatheViewAndNoGrid) {
    Fixture f;
    f.w.SetAxisSwap(true);
    f.w.DrawGrid(f.c);
    EXPECT_TRUE(f.c.lines.empty());
    // Program X 1, Z 3 is drawn at horizontal 3, vertical 1.
    f.w.MoveTo(f.c, 0, 0, 0);
    f.w.LineTo(f.c, 1, 0, 3);
    ASSERT_EQ(f.c.lines.size(), 1u);
    auto l = RecordingCanvas::Forward(f.c.lines[0]);
    EXPECT_EQ(l.x2, 300);
    EXPECT_EQ(l.y2, 500);
}

TEST(Trwindow, ColourIndexesFollowTheTable) {
    EXPECT_EQ(ColorOfIndex(0), 0);
    EXPECT_EQ(ColorOfIndex(12), 0x0000FF);  // red in BGR
    EXPECT_EQ(ColorOfIndex(9), 0xFF0000);   // blue
    EXPECT_EQ(ColorOfIndex(16), 0);
}

}  // namespace
}  // namespace nv
