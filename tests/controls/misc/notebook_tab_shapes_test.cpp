#include <gtest/gtest.h>

#include "tests/controls/misc/misc_print.h"
#include "controls/misc/notebook_tab_shapes.h"

namespace nv::misc {
namespace {

TEST(TabShapes, LabelPlaceAndClipping) {
    EXPECT_EQ(TabLabelOffset(toTop, 20, 13), 3);
    EXPECT_EQ(TabLabelOffset(toLeft, 20, 13), 2);
    EXPECT_EQ(TabLabelOffset(toBottom, 10, 13), -1);  // truncating toward zero
    EXPECT_EQ(TabLabelRect(toTop, {2, 2, 60, 22}, 3, 220, 185), (TRect{8, 5, 54, 19}));
    // A label running past the control is cut to W - 14 (H - 14 on the sides).
    EXPECT_EQ(TabLabelRect(toBottom, {180, 150, 230, 170}, 3, 220, 185).Right, 206);
    EXPECT_EQ(TabLabelRect(toRight, {198, 2, 218, 60}, 2, 220, 185), (TRect{200, 8, 216, 54}));
    EXPECT_EQ(TabLabelRect(toLeft, {2, 120, 22, 190}, 2, 220, 185).Bottom, 171);
}

TEST(TabShapes, WhichCornersAreCut) {
    struct Case { TUiTabOrientation o; bool firstRow, firstInRow, leading; };
    for (Case c : {Case{toTop, true, true, true}, Case{toTop, false, true, false}, Case{toTop, false, false, true},
                   Case{toBottom, false, false, true}, Case{toLeft, false, true, true},
                   Case{toLeft, false, false, false}, Case{toRight, false, false, false},
                   Case{toRight, true, false, true}})
        EXPECT_EQ(CutLeadingCorner(c.o, c.firstRow, c.firstInRow), c.leading) << c.o;
    EXPECT_EQ(CornerCuts(toTop, {2, 2, 60, 22}, false).size(), 1u);
    EXPECT_EQ(CornerCuts(toRight, {198, 2, 218, 60}, true)[0].Sample, (TPoint{219, 2}));
}

TEST(TabShapes, BackgroundStrips) {
    // Top tabs, 2 rows of 20 on 220 x 185: the whole band, or its end strips only.
    EXPECT_EQ(TabBandBackground(toTop, false, 2, 20, 220, 185),
              (std::vector<TRect>{{0, 2, 220, 42}, {0, 0, 220, 2}}));
    EXPECT_EQ(TabBandBackground(toTop, true, 2, 20, 220, 185),
              (std::vector<TRect>{{0, 0, 2, 42}, {218, 0, 220, 42}, {0, 0, 220, 2}}));
    // Right tabs paint the end strips in both cases.
    EXPECT_EQ(TabBandBackground(toRight, false, 2, 20, 220, 185).size(), 4u);
    EXPECT_EQ(TabBandBackground(toRight, true, 2, 20, 220, 185)[2], (TRect{218, 0, 220, 185}));
}

}  // namespace
}  // namespace nv::misc
