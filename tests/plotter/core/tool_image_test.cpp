#include "plotter/core/tool_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"
#include "recording_canvas.h"

namespace nv {
namespace {

int Count(const TToolImage& t, uint8_t type) {
    int n = 0;
    for (int i = 1; i < t.NextEntity(); ++i) n += t.Entity(i).EntityType == type;
    return n;
}

TEST(ToolImage, TheTableHoldsTwoHundredElements) {
    TToolImage t;
    for (int i = 0; i < 201; ++i) t.AddEntity(TiLine, i, 0, 0, i, 1, 0);
    EXPECT_EQ(t.NextEntity(), 201);
    EXPECT_EQ(t.Entity(200).P1, 199);
    test::RecordingCanvas c;
    Trwindow w;
    w.Reset(c);
    w.SetAspect(800, 600);
    w.SetWindow(-10, -10, 300, 10);
    w.SetViewport(c);
    t.DrawToolImage(w, c, 0, 0, 0);
    EXPECT_EQ(c.lines.size(), 200u);
}

TEST(ToolImage, Extents) {
    TToolImage t;
    double a, b, c, d;
    t.ToolImageExtents(a, b, c, d);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(d, 5);
    t.AddEntity(TiLine, -2, 1, 0, 3, 4, 0);
    t.AddEntity(TiPoint, 100, 100, 0, 0, 0, 0);  // points do not count
    t.ToolImageExtents(a, b, c, d);
    EXPECT_DOUBLE_EQ(a, -1.8);
    EXPECT_DOUBLE_EQ(b, 0.9);
    EXPECT_DOUBLE_EQ(c, 3.3);
    EXPECT_NEAR(d, 4.4, 1e-12);
}

TEST(ToolImage, TransformsMoveEveryElementInThePlane) {
    TToolImage t;
    t.AddEntity(TiLine, 1, 0, 5, 2, 0, 6);
    t.AddEntity(TiArc, 1, 0, 0, 0.5, 0, HalfPi);
    t.RotateToolImage(90, 0, 0);
    EXPECT_NEAR(t.Entity(1).P1, 0, 1e-12);
    EXPECT_NEAR(t.Entity(1).P2, 1, 1e-12);
    EXPECT_NEAR(t.Entity(1).P5, 2, 1e-12);
    EXPECT_EQ(t.Entity(1).P3, 5);  // z unchanged
    EXPECT_NEAR(t.Entity(2).P4, HalfPi, 1e-12);  // the arc turns with its centre
    t.MirrorToolImage(1, 0, 0, 0);  // about the x axis
    EXPECT_NEAR(t.Entity(1).P2, -1, 1e-12);
    EXPECT_NEAR(t.Entity(2).P2, -1, 1e-12);
    EXPECT_EQ(t.Entity(2).P6, 0.5);
    t.TranslateToolImage(1, 2);
    EXPECT_NEAR(t.Entity(1).P1, 1, 1e-12);
    EXPECT_NEAR(t.Entity(1).P5, 0, 1e-12);
}

TEST(ToolImage, MillTools) {
    TToolImage t;
    t.BuildMillToolImage(0, 1.0, 0, 2.0, 0);
    EXPECT_EQ(Count(t, TiLine), 4);
    EXPECT_EQ(Count(t, TiArc), 2);  // top and bottom circle, no flat bottom
    t.ResetToolImage();
    t.BuildMillToolImage(0, 1.0, 0.5, 2.0, 0);  // corner radius = radius
    EXPECT_EQ(Count(t, TiArc), 2);
    EXPECT_EQ(Count(t, TiLine), 4 + 40);
    t.ResetToolImage();
    t.BuildMillToolImage(1, 1.0, 0, 0, 118);
    EXPECT_EQ(t.NextEntity(), 1);  // a drill of length 0 draws nothing
    TToolImage a, b;
    a.BuildMillToolImage(1, 1.0, 0, 3, 0);
    b.BuildMillToolImage(1, 1.0, 0, 3, 118);
    ASSERT_EQ(a.NextEntity(), b.NextEntity());
    for (int i = 1; i < a.NextEntity(); ++i) EXPECT_DOUBLE_EQ(a.Entity(i).P6, b.Entity(i).P6);
    EXPECT_NEAR(b.Entity(1).P3, 0.5 / std::tan(59 * DegToRad), 1e-12);
}

TEST(ToolImage, LatheTools) {
    const double groove[7] = {0.2, 0, 0.3, 0.1, 2, 1, 0};  // 2R = W: no bottom line
    TToolImage t;
    t.BuildLatheToolImage(5, 0, groove);
    EXPECT_EQ(Count(t, TiArc), 2);
    EXPECT_EQ(Count(t, TiLine), 5);
    const double thread0[7] = {0.2, 0, 0.3, 0.05, 2, 1, 0};
    const double thread60[7] = {0.2, 60, 0.3, 0.05, 2, 1, 0};
    TToolImage u, v;
    u.BuildLatheToolImage(4, 0, thread0);
    v.BuildLatheToolImage(4, 0, thread60);
    ASSERT_EQ(u.NextEntity(), 8);
    EXPECT_DOUBLE_EQ(u.Entity(1).P2, v.Entity(1).P2);
    const double diamond[7] = {55, 5, 0.5, 0.03, 2, 1, 0.5};
    TToolImage d;
    d.BuildLatheToolImage(0, 1, diamond);
    EXPECT_GE(Count(d, TiLine), 5);
    EXPECT_EQ(Count(d, TiArc), 2);  // nose and inscribed circle
    TToolImage none;
    none.BuildLatheToolImage(7, 0, diamond);
    EXPECT_EQ(none.NextEntity(), 1);
}

}  // namespace
}  // namespace nv
