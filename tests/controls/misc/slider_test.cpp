#include <gtest/gtest.h>

#include "tests/controls/misc/misc_print.h"
#include "editor/base/ui_exceptions.h"
#include "controls/misc/slider_model.h"

namespace nv::misc {
namespace {

TEST(SliderPosition, RoundsToTheStepGridThenClamps) {
    struct Case { double min, max, step, x, expected; };
    const Case cases[] = {
        {-10, 10, 1, 2.5, 2},  {-10, 10, 1, 3.5, 4},  {-10, 10, 1, -2.5, -2}, {-10, 10, 1, 3.2, 3},
        {0, 10, 3, 11, 10},    {0, 10, 3, 10, 9},     {1, 100, 1, 0.4, 1},    {0, 10, 0.5, 7.25, 7},
        {0, 10, 1, -3, 0},     {0, 10, 1, 1e9, 10},
    };
    for (const Case& c : cases) {
        SliderModel s;
        s.SetMax(c.max);
        s.SetMin(c.min);
        s.SetStep(c.step);
        s.SetPosition(c.x);
        EXPECT_DOUBLE_EQ(s.Position(), c.expected) << c.x << " step " << c.step;
    }
}

TEST(SliderPosition, OnChangeFiresForEveryDifferentValue) {
    SliderModel s;
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    s.SetPosition(3);
    EXPECT_EQ(changes, 1);
    s.SetPosition(3);  // the same value: nothing
    EXPECT_EQ(changes, 1);
    s.SetPosition(3.2);  // rounds back to 3, still a change
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(s.Position(), 3);
}

TEST(SliderRange, MaxMustStayAboveMin) {
    SliderModel s;
    EXPECT_THROW(s.SetMax(0), EUiException);
    s.SetMax(5);
    try {
        s.SetMin(5);
        FAIL();
    } catch (const EUiException& e) {
        EXPECT_EQ(e.Message(), "Invalid value - Maximum must always be greater than Minimum");
    }
    EXPECT_DOUBLE_EQ(s.Min(), 0);
    EXPECT_DOUBLE_EQ(s.Max(), 5);

    // Narrowing the range leaves Position outside until it is next set.
    s.SetPosition(5);
    s.SetMax(4);
    EXPECT_DOUBLE_EQ(s.Position(), 5);
    EXPECT_EQ(s.Layout(150, 20, false).ThumbOffset, 136);  // drawn at the end of the track
    s.SetStep(0);
    EXPECT_DOUBLE_EQ(s.Step(), 1.0);

    // While loading anything is taken.
    s.SetLoading(true);
    s.SetMax(-1);
    EXPECT_DOUBLE_EQ(s.Max(), -1);
}

TEST(SliderGeometry, ThumbSizes) {
    for (auto [length, size] : {std::pair{146, 11}, {100, 9}, {50, 7}, {150, 13}, {0, 7}})
        EXPECT_EQ(SliderModel::ThumbSize(length), size) << length;
}

TEST(SliderGeometry, ThumbAndGripPlaces) {
    SliderModel s;  // 0..10
    s.SetPosition(5);
    SliderGeometry g = s.Layout(150, 20, false);
    // T 13, offset Round(0.5 x 136) = 68.
    EXPECT_EQ(g.Thumb, (TRect{68, 10, 81, 20}));
    EXPECT_EQ(g.Inner, (TRect{69, 11, 79, 18}));
    EXPECT_EQ(g.GripFrom, (TPoint{73, 11}));
    EXPECT_EQ(g.GripTo, (TPoint{73, 14}));

    s.SetOrientation(soVertical);
    s.SetPosition(0);
    g = s.Layout(20, 150, true);
    EXPECT_EQ(g.Thumb, (TRect{10, 137, 20, 150}));
    EXPECT_EQ(g.Focus, (TRect{8, 135, 21, 151}));
}

TEST(SliderGeometry, TickMarks) {
    SliderModel s;
    s.SetMax(50);
    s.SetMin(-50);
    SliderGeometry g = s.Layout(365, 38, false);
    EXPECT_EQ(g.ThumbSize, 29);
    ASSERT_EQ(g.Marks.size(), 70u);  // fewer marks than steps: fixed spacing
    EXPECT_EQ(g.Marks[0], 14);
    EXPECT_EQ(g.Marks[1], 19);
    EXPECT_EQ(g.MarkExtent, 9);

    // Enough room: one mark per value at the thumb centre for that value.
    SliderModel t;  // 0..10 on 150: T 13, span 136
    g = t.Layout(150, 20, false);
    ASSERT_EQ(g.Marks.size(), 11u);
    EXPECT_EQ(g.Marks[0], 6);
    EXPECT_EQ(g.Marks[5], 74);
    EXPECT_EQ(g.Marks[10], 142);
}

TEST(SliderGeometry, DegenerateRangesAndTracksNeitherFailNorLoop) {
    SliderModel s;
    s.SetLoading(true);
    s.SetMax(0);  // Max = Min from stored properties
    s.SetLoading(false);
    SliderGeometry g = s.Layout(150, 20, false);
    EXPECT_EQ(g.ThumbOffset, 0);
    EXPECT_TRUE(g.Marks.empty());

    SliderModel tiny;  // a track no longer than the thumb
    tiny.SetPosition(7);
    g = tiny.Layout(8, 20, false);
    EXPECT_EQ(g.ThumbOffset, 0);
    tiny.MouseDown({g.Inner.Left, g.Inner.Top}, 8, 20);
    tiny.MouseMove({5, 15}, 8, 20);
    EXPECT_DOUBLE_EQ(tiny.Position(), 0);

    SliderModel negative;
    negative.SetStep(-1);
    g = negative.Layout(150, 20, false);
    EXPECT_TRUE(g.Marks.empty());
}

TEST(SliderInput, MouseKeysAndWheel) {
    SliderModel s;  // 0..10 on 150 x 20
    s.SetPosition(5);
    SliderGeometry g = s.Layout(150, 20, false);
    s.MouseDown({10, 15}, 150, 20);  // left of the thumb
    EXPECT_DOUBLE_EQ(s.Position(), 4);
    g = s.Layout(150, 20, false);
    s.MouseDown({g.Inner.Left + 2, 2}, 150, 20);  // above the thumb: nothing
    EXPECT_DOUBLE_EQ(s.Position(), 4);
    s.MouseDown({140, 15}, 150, 20);
    EXPECT_DOUBLE_EQ(s.Position(), 5);

    // Drag: grab the thumb and move it to the far end.
    g = s.Layout(150, 20, false);
    s.MouseDown({g.Inner.Left + 2, g.Inner.Top + 1}, 150, 20);
    EXPECT_TRUE(s.Dragging());
    s.MouseMove({500, 15}, 150, 20);
    EXPECT_DOUBLE_EQ(s.Position(), 10);
    s.MouseMove({-500, 15}, 150, 20);
    EXPECT_DOUBLE_EQ(s.Position(), 0);
    s.MouseUp();
    s.MouseMove({500, 15}, 150, 20);
    EXPECT_DOUBLE_EQ(s.Position(), 0);

    s.KeyDown(35, false, false, false);
    EXPECT_DOUBLE_EQ(s.Position(), 10);
    s.KeyDown(36, false, true, false);  // Ctrl+Home: nothing
    EXPECT_DOUBLE_EQ(s.Position(), 10);
    s.KeyDown(37, false, false, false);
    EXPECT_DOUBLE_EQ(s.Position(), 9);
    s.KeyDown(38, false, false, false);  // Up on a horizontal slider: nothing
    EXPECT_DOUBLE_EQ(s.Position(), 9);
    s.KeyPress('-');
    EXPECT_DOUBLE_EQ(s.Position(), 8);
    s.MouseWheel(0);  // a delta of 0 turns upwards
    EXPECT_DOUBLE_EQ(s.Position(), 9);
    s.MouseWheel(-1200);  // one step whatever the delta
    EXPECT_DOUBLE_EQ(s.Position(), 8);

    EXPECT_TRUE(s.SetOrientation(soVertical));
    s.KeyDown(38, false, false, false);
    s.KeyPress('+');
    EXPECT_DOUBLE_EQ(s.Position(), 10);
}

}  // namespace
}  // namespace nv::misc
