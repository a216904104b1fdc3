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
        EXPECT_EQ(p.inside, (TRect{2, 2, 198, 22}));
        EXPECT_EQ(p.length, 197);
        EXPECT_EQ(p.used, c.used) << c.percent;
        EXPECT_EQ(p.unused, c.unused) << c.percent;
        EXPECT_EQ(p.usedPart.present, c.used > 0);
        if (p.usedPart.present) {
            EXPECT_EQ(p.usedPart.dest, c.usedDest) << c.percent;
        }
        EXPECT_EQ(p.unusedPart.present, c.unused > 0);
        if (p.unusedPart.present) {
            EXPECT_EQ(p.unusedPart.dest, c.unusedDest) << c.percent;
        }
    }
}

TEST(MeterPicture, FramesTextAndImages) {
    MeterModel m;
    MeterPicture p = m.Picture(200, 24, {}, {}, 20, 13);
    ASSERT_EQ(p.rings.size(), 2u);
    EXPECT_EQ(p.rings[0].rect, (TRect{0, 0, 200, 24}));
    EXPECT_EQ(p.rings[0].topLeft, clBtnShadow);
    EXPECT_EQ(p.rings[1].rect, (TRect{1, 1, 199, 23}));
    EXPECT_EQ(p.rings[1].topLeft, clBlack);
    EXPECT_EQ(p.rings[1].bottomRight, clBtnHighlight);
    EXPECT_EQ(p.text, (TPoint{2 + (197 - 20) / 2, 2 + (21 - 13) / 2}));

    m.SetCtl3D(false);
    p = m.Picture(200, 24, {}, {}, 0, 0);
    ASSERT_EQ(p.rings.size(), 1u);
    EXPECT_EQ(p.rings[0].bottomRight, clBlack);
    m.SetBorderStyle(bsNone);
    p = m.Picture(200, 24, {}, {}, 0, 0);
    EXPECT_TRUE(p.rings.empty());
    EXPECT_EQ(p.length, 201);

    // A used image shows its left part in proportion.
    MeterModel im;
    im.SetPercent(50);
    p = im.Picture(200, 24, {100, 10}, {50, 10}, 0, 0);
    EXPECT_TRUE(p.usedPart.image);
    EXPECT_EQ(p.usedPart.source, (TRect{0, 0, 49, 9}));  // nearest(100 x 98 / 197) - 1
    EXPECT_EQ(p.usedPart.dest, (TRect{2, 2, 100, 22}));
    EXPECT_EQ(p.unusedPart.source, (TRect{0, 0, 49, 9}));
}

TEST(MeterPicture, VerticalSplitMeasuredFromTheInsideEdge) {
    // A flat frame: inside (1, 1, 23, 99), H = 99.
    MeterModel m;
    m.SetCtl3D(false);
    m.SetOrientation(moVertical, false, false);
    m.SetPercent(50);
    MeterPicture p = m.Picture(24, 100, {}, {}, 0, 0);
    EXPECT_EQ(p.used, 49);
    EXPECT_EQ(p.unused, 49);
    EXPECT_EQ(p.unusedPart.dest, (TRect{1, 1, 23, 49}));
    EXPECT_EQ(p.usedPart.dest, (TRect{1, 49, 23, 99}));
    m.SetPercent(100);
    p = m.Picture(24, 100, {}, {}, 0, 0);
    EXPECT_EQ(p.usedPart.dest, (TRect{1, 1, 23, 99}));  // not into the frame

    MeterModel s;
    EXPECT_TRUE(s.SetOrientation(moVertical, false, false));
    EXPECT_FALSE(s.SetOrientation(moHorizontal, false, true));
    EXPECT_FALSE(s.SetOrientation(moVertical, true, false));
}

}  // namespace
}  // namespace nv::misc
