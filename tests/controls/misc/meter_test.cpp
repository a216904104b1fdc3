#include <gtest/gtest.h>

#include "tests/controls/misc/misc_print.h"
#include "controls/misc/meter_model.h"

namespace nv::misc {
namespace {

TEST(MeterPercent, StoredRawShownClampedRepaintedAtOnce) {
    MeterModel m;
    int repaints = 0, invalidations = 0;
    m.OnRepaint = [&] { ++repaints; };
    m.OnInvalidate = [&] { ++invalidations; };
    EXPECT_EQ(m.PercentText(), "33%");
    struct Case { int value; const char* text; };
    for (Case c : {Case{-5, "0%"}, Case{150, "100%"}, Case{0, "0%"}, Case{42, "42%"}}) {
        m.SetPercent(c.value);
        EXPECT_EQ(m.Percent(), c.value);
        EXPECT_EQ(m.PercentText(), c.text);
    }
    EXPECT_EQ(repaints, 4);
    m.SetPercent(42);
    EXPECT_EQ(repaints, 4);
    m.SetInvertPercent(false);  // no text shown: stored only
    EXPECT_EQ(invalidations, 0);
    m.SetShowPercent(true);
    m.SetInvertPercent(true);
    EXPECT_EQ(invalidations, 2);
}

TEST(MeterPicture, HorizontalSplitOnA3DFrame) {
    // 200 x 24: inside (2, 2, 198, 22), L = 197.
    struct Case { int percent, used, unused; TRect usedDest, unusedDest; };
    const Case cases[] = {
        {0, 0, 197, {}, {2, 2, 198, 22}},
        {1, 0, 197, {}, {2, 2, 198, 22}},
        {50, 98, 98, {2, 2, 100, 22}, {100, 2, 198, 22}},
        {99, 194, 2, {2, 2, 196, 22}, {196, 2, 198, 22}},
        {100, 197, 0, {2, 2, 198, 22}, {}},
        {-5, 0, 197, {}, {2, 2, 198, 22}},
        {150, 197, 0, {2, 2, 198, 22}, {}},
    };
    for (const Case& c : cases) {
        MeterModel m;
        m.SetPercent(c.percent);
        MeterPicture p = m.Picture(200, 24, {}, {}, 0, 0);
        EXPECT_EQ(p.Inside, (TRect{2, 2, 198, 22}));
        EXPECT_EQ(p.Length, 197);
        EXPECT_EQ(p.Used, c.used) << c.percent;
        EXPECT_EQ(p.Unused, c.unused) << c.percent;
        EXPECT_EQ(p.UsedPart.Present, c.used > 0);
        if (p.UsedPart.Present) {
            EXPECT_EQ(p.UsedPart.Dest, c.usedDest) << c.percent;
        }
        EXPECT_EQ(p.UnusedPart.Present, c.unused > 0);
        if (p.UnusedPart.Present) {
            EXPECT_EQ(p.UnusedPart.Dest, c.unusedDest) << c.percent;
        }
    }
}

TEST(MeterPicture, FramesTextAndImages) {
    MeterModel m;
    MeterPicture p = m.Picture(200, 24, {}, {}, 20, 13);
    ASSERT_EQ(p.Rings.size(), 2u);
    EXPECT_EQ(p.Rings[0].Rect, (TRect{0, 0, 200, 24}));
    EXPECT_EQ(p.Rings[0].TopLeft, clBtnShadow);
    EXPECT_EQ(p.Rings[1].Rect, (TRect{1, 1, 199, 23}));
    EXPECT_EQ(p.Rings[1].TopLeft, clBlack);
    EXPECT_EQ(p.Rings[1].BottomRight, clBtnHighlight);
    EXPECT_EQ(p.Text, (TPoint{2 + (197 - 20) / 2, 2 + (21 - 13) / 2}));

    m.SetCtl3D(false);
    p = m.Picture(200, 24, {}, {}, 0, 0);
    ASSERT_EQ(p.Rings.size(), 1u);
    EXPECT_EQ(p.Rings[0].BottomRight, clBlack);
    m.SetBorderStyle(bsNone);
    p = m.Picture(200, 24, {}, {}, 0, 0);
    EXPECT_TRUE(p.Rings.empty());
    EXPECT_EQ(p.Length, 201);

    // A used image shows its left part in proportion.
    MeterModel im;
    im.SetPercent(50);
    p = im.Picture(200, 24, {100, 10}, {50, 10}, 0, 0);
    EXPECT_TRUE(p.UsedPart.Image);
    EXPECT_EQ(p.UsedPart.Source, (TRect{0, 0, 49, 9}));  // nearest(100 x 98 / 197) - 1
    EXPECT_EQ(p.UsedPart.Dest, (TRect{2, 2, 100, 22}));
    EXPECT_EQ(p.UnusedPart.Source, (TRect{0, 0, 49, 9}));
}

TEST(MeterPicture, VerticalSplitMeasuredFromTheInsideEdge) {
    // A flat frame: inside (1, 1, 23, 99), H = 99.
    MeterModel m;
    m.SetCtl3D(false);
    m.SetOrientation(moVertical, false, false);
    m.SetPercent(50);
    MeterPicture p = m.Picture(24, 100, {}, {}, 0, 0);
    EXPECT_EQ(p.Used, 49);
    EXPECT_EQ(p.Unused, 49);
    EXPECT_EQ(p.UnusedPart.Dest, (TRect{1, 1, 23, 49}));
    EXPECT_EQ(p.UsedPart.Dest, (TRect{1, 49, 23, 99}));
    m.SetPercent(100);
    p = m.Picture(24, 100, {}, {}, 0, 0);
    EXPECT_EQ(p.UsedPart.Dest, (TRect{1, 1, 23, 99}));  // not into the frame

    MeterModel s;
    EXPECT_TRUE(s.SetOrientation(moVertical, false, false));
    EXPECT_FALSE(s.SetOrientation(moHorizontal, false, true));
    EXPECT_FALSE(s.SetOrientation(moVertical, true, false));
}

}  // namespace
}  // namespace nv::misc
