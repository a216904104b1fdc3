#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/controls/misc/misc_print.h"
#include "controls/misc/spinner_core.h"

namespace nv::misc {
namespace {

TEST(SpinnerHitTest, RegionsOfTheStylesInUse) {
    struct Case { TUiSpinnerStyle style; int w, h; TPoint p; TUiSpinState expected; };
    const Case cases[] = {
        {stNormalVertical, 14, 19, {5, 3}, spUp},       {stNormalVertical, 14, 19, {5, 12}, spDown},
        {stNormalVertical, 14, 19, {0, 8}, spUp},       {stNormalVertical, 14, 19, {0, 9}, spDown},
        {stNormalVertical, 14, 19, {13, 3}, spNone},    {stNormalVertical, 14, 19, {5, 18}, spNone},
        {stNormalHorizontal, 22, 13, {15, 6}, spRight}, {stNormalHorizontal, 22, 13, {3, 6}, spLeft},
        {stNormalHorizontal, 22, 13, {10, 6}, spRight}, {stNormalHorizontal, 22, 13, {9, 6}, spLeft},
        {stNormalHorizontal, 22, 13, {21, 6}, spNone},  {stNormalHorizontal, 22, 13, {3, 12}, spNone},
        {stPlainStar, 49, 49, {0, 0}, spNone},          {stPlainStar, 49, 49, {48, 48}, spNone},
        {stPlainStar, 49, 49, {2, 46}, spNone},         {stPlainStar, 49, 49, {24, 4}, spUp},
        {stPlainStar, 49, 49, {24, 44}, spDown},        {stPlainStar, 49, 49, {4, 24}, spLeft},
        {stPlainStar, 49, 49, {44, 24}, spRight},       {stStar, 49, 49, {24, 24}, spCenter},
        {stStar, 49, 49, {24, 4}, spUp},                {stFourWay, 30, 30, {15, 2}, spUp},
        {stFourWay, 30, 30, {2, 15}, spLeft},           {stDiagonalHorizontal, 30, 30, {3, 3}, spLeft},
        {stDiagonalFourWay, 40, 30, {2, 15}, spLeft},   {stDiagonalFourWay, 40, 30, {15, 3}, spUp},
    };
    for (const Case& c : cases) {
        SpinnerCore core;
        core.SetStyle(c.style);
        core.SetSize(c.w, c.h);
        EXPECT_EQ(core.HitTest(c.p, true), c.expected) << c.style << " at " << c.p.x << "," << c.p.y;
    }
    SpinnerCore core;
    core.SetSize(14, 19);
    EXPECT_EQ(core.HitTest({5, 3}, false), spNone);  // no press in progress
    EXPECT_EQ(core.HitTest({14, 3}, true), spOutside);
    EXPECT_EQ(core.HitTest({-1, 3}, false), spOutside);
}

TEST(SpinnerHitTest, PlainStarArmsMeetAtTheCentreWithoutGaps) {
    SpinnerCore core;
    core.SetStyle(stPlainStar);
    core.SetSize(49, 49);
    // Every pixel of the inner diamond belongs to exactly one arm.
    for (int y = 12; y < 37; ++y)
        for (int x = 12; x < 37; ++x) {
            if (std::abs(x - 24) + std::abs(y - 24) > 6) continue;
            int count = 0;
            for (int i = 0; i < 4; ++i) count += core.Regions().Region[i].Contains({x, y});
            EXPECT_EQ(count, 1) << x << "," << y;
        }
}

// A fake clock and mouse: WaitForMessages lets the time pass.
class FakeSpinHost : public SpinnerHost {
public:
    uint32_t now = 100000;
    uint32_t releaseAt = 0;
    std::function<TPoint(uint32_t elapsed)> cursor = [](uint32_t) { return TPoint{5, 3}; };
    uint32_t start = 100000;
    int waits = 0;
    int paints = 0;
    uint32_t TickCount() override { return now; }
    bool MouseButtonDown() override { return now - start < releaseAt; }
    TPoint CursorClientPos() override { return cursor(now - start); }
    bool Clicked() override { return MouseButtonDown(); }
    void WaitForMessages(uint32_t ms) override {
        ++waits;
        now += ms;
    }
    void InvalidateButton(TUiSpinState) override {}
    void PaintButtons(bool) override { ++paints; }
};

struct Press {
    std::vector<uint32_t> times;
    std::vector<TUiSpinState> states;
    int waits = 0;
};

Press Hold(SpinnerCore& core, uint32_t ms, std::function<TPoint(uint32_t)> cursor = nullptr) {
    FakeSpinHost host;
    host.releaseAt = ms;
    if (cursor) host.cursor = cursor;
    Press p;
    core.HasTarget = [] { return true; };
    core.Step = [&](TUiSpinState s) {
        p.times.push_back(host.now - host.start);
        p.states.push_back(s);
    };
    core.ButtonPressed(host);
    p.waits = host.waits;
    EXPECT_FALSE(core.Active());
    EXPECT_EQ(core.Current(), spNone);
    return p;
}

TEST(SpinnerRepeat, AcceleratingStepsOnAFakeClock) {
    SpinnerCore core;
    core.SetSize(14, 19);
    Press p = Hold(core, 3000);
    // Each step comes one tick after it is due: gaps 500, 450, ... 50, then
    // the gap stays at 50 instead of stepping on every pass of the loop.
    const uint32_t due[] = {0, 500, 950, 1350, 1700, 2000, 2250, 2450, 2600, 2700, 2750, 2800, 2850};
    ASSERT_GE(p.times.size(), 13u);
    for (size_t k = 0; k < 13; ++k) EXPECT_EQ(p.times[k], due[k] + k) << k;
    for (size_t k = 11; k < p.times.size(); ++k) EXPECT_EQ(p.times[k] - p.times[k - 1], 51u);
    EXPECT_LT(p.waits, 150);  // the loop sleeps between steps
    for (TUiSpinState s : p.states) EXPECT_EQ(s, spUp);
}

TEST(SpinnerRepeat, AccelerationSettingsAndSingleSteps) {
    SpinnerCore core;
    core.SetSize(14, 19);
    core.SetAcceleration(11);  // ignored
    EXPECT_EQ(core.Acceleration(), 5);
    core.SetAcceleration(0);
    Press p = Hold(core, 1600);
    EXPECT_EQ(p.times, (std::vector<uint32_t>{0, 501, 1002, 1503}));
    core.SetAcceleration(-5);
    p = Hold(core, 1700);
    EXPECT_EQ(p.times, (std::vector<uint32_t>{0, 501, 1052, 1653}));

    core.SetAcceleration(5);
    core.autoRepeat = false;
    p = Hold(core, 3000);
    EXPECT_EQ(p.times.size(), 1u);
    p = Hold(core, 0);  // a short click
    EXPECT_EQ(p.times.size(), 1u);

    // The centre of a star: one step, no repeat.
    SpinnerCore star;
    star.SetStyle(stStar);
    star.SetSize(49, 49);
    p = Hold(star, 2000, [](uint32_t) { return TPoint{24, 24}; });
    EXPECT_EQ(p.states, (std::vector<TUiSpinState>{spCenter}));
}

TEST(SpinnerRepeat, PointerMovesBetweenButtonsAndAway) {
    SpinnerCore core;
    core.SetSize(14, 19);
    // Up, then down from 700 ms, off the control from 1200 ms, back up at 2000.
    Press p = Hold(core, 2500, [](uint32_t t) {
        if (t < 700) return TPoint{5, 3};
        if (t < 1200) return TPoint{5, 12};
        if (t < 2000) return TPoint{40, 3};
        return TPoint{5, 3};
    });
    EXPECT_EQ(p.states, (std::vector<TUiSpinState>{spUp, spUp, spDown, spUp, spUp}));
    EXPECT_EQ(p.times[2], 952u);
    EXPECT_GE(p.times[3], 2000u);  // paused while the pointer was away

    // A press on a corner of the plain star steps with spNone.
    SpinnerCore star;
    star.SetStyle(stPlainStar);
    star.SetSize(49, 49);
    p = Hold(star, 600, [](uint32_t) { return TPoint{1, 1}; });
    EXPECT_EQ(p.states, (std::vector<TUiSpinState>{spNone, spNone}));
}

TEST(SpinnerRepeat, NoTargetNoStepAndFailuresRelease) {
    SpinnerCore core;
    core.SetSize(14, 19);
    FakeSpinHost host;
    host.releaseAt = 1000;
    int steps = 0;
    core.Step = [&](TUiSpinState) { ++steps; };
    core.HasTarget = [] { return false; };
    core.ButtonPressed(host);
    EXPECT_EQ(steps, 0);

    core.HasTarget = [] { return true; };
    core.Step = [](TUiSpinState) { throw std::runtime_error("handler"); };
    FakeSpinHost host2;
    host2.releaseAt = 1000;
    EXPECT_THROW(core.ButtonPressed(host2), std::runtime_error);
    EXPECT_FALSE(core.Active());
    EXPECT_EQ(host2.paints, 1);
}

TEST(SpinnerStep, EditTextSteps) {
    EXPECT_EQ(StepEditText("2.5", spUp, 1.0).value_or("?"), "3.5");
    EXPECT_EQ(StepEditText("10", spDown, 2.5).value_or("?"), "7.5");
    EXPECT_FALSE(StepEditText("abc", spUp, 1.0));
    EXPECT_FALSE(StepEditText("2.5", spLeft, 1.0));
}

TEST(SpinnerPaintGeometry, FacesAndArrows) {
    TRect a, b;
    NormalFaces(stNormalVertical, 14, 19, a, b);
    EXPECT_EQ(a, (TRect{0, 0, 14, 10}));
    EXPECT_EQ(b, (TRect{0, 10, 14, 19}));
    EXPECT_EQ(ArrowTriangle(a, adUp), (std::vector<TPoint>{{4, 5}, {8, 5}, {6, 3}}));
    EXPECT_EQ(ArrowTriangle(b, adDown), (std::vector<TPoint>{{4, 13}, {8, 13}, {6, 15}}));
    NormalFaces(stNormalHorizontal, 22, 13, a, b);
    EXPECT_EQ(a, (TRect{10, 0, 21, 13}));
    EXPECT_EQ(b, (TRect{0, 0, 10, 13}));
    // 11 x 13: s = 5, t = 3, so 3 wide and 5 high.
    EXPECT_EQ(ArrowTriangle(a, adRight), (std::vector<TPoint>{{14, 4}, {14, 8}, {16, 6}}));
    EXPECT_EQ(ArrowTriangle(b, adLeft), (std::vector<TPoint>{{5, 4}, {5, 8}, {3, 6}}));
}

TEST(SpinnerPaintGeometry, EdgeLines) {
    // Steep edges swap their kind with the partner; a vertical one only
    // when it runs upward.
    EXPECT_EQ(SwapSteepKind(3, {0, 10}, {0, 0}), 4);
    EXPECT_EQ(SwapSteepKind(3, {0, 0}, {0, 10}), 3);
    EXPECT_EQ(SwapSteepKind(13, {0, 0}, {2, 10}), 14);  // y grows downward
    EXPECT_EQ(SwapSteepKind(13, {2, 0}, {0, 10}), 13);
    EXPECT_EQ(SwapSteepKind(1, {0, 10}, {0, 0}), 1);

    auto line = [](const std::vector<EdgeLine>& v, size_t i) { return std::pair{v[i].A, v[i].B}; };
    // Horizontal, two lines: the second one below and one pixel longer each way.
    auto v = EdgeLines({0, 0}, {48, 0}, 1, 49, false);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{0, 0}, TPoint{48, 0}}));
    EXPECT_EQ(line(v, 1), (std::pair{TPoint{-1, 1}, TPoint{49, 1}}));
    // A 45-degree edge of the plain star's up arm, kind 14 with its corner end.
    v = EdgeLines({32, 16}, {24, 24}, 14, 49, false);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{24, 23}, TPoint{29, 18}}));
    EXPECT_EQ(line(v, 1), (std::pair{TPoint{24, 24}, TPoint{32, 16}}));
    // Verticals: downward keeps its kind and shift; upward right of the
    // centre swaps the kind and the shift changes sign.
    v = EdgeLines({40, 0}, {40, 20}, 3, 49, false);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{41, 1}, TPoint{41, 19}}));
    v = EdgeLines({40, 20}, {40, 0}, 3, 49, false);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{41, 19}, TPoint{41, 1}}));
    // Upward left of the centre (kind 4, shift -1): the spinner shortens the
    // line by the size of the shift, the flat spinner moves the ends by the
    // signed shift, which lengthens it.
    v = EdgeLines({10, 20}, {10, 0}, 3, 49, false);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{9, 19}, TPoint{9, 1}}));
    v = EdgeLines({10, 20}, {10, 0}, 3, 49, true);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{9, 21}, TPoint{9, -1}}));
    // Kind 11 moves both ends inward before each line.
    v = EdgeLines({10, 10}, {30, 10}, 11, 49, false);
    EXPECT_EQ(line(v, 0), (std::pair{TPoint{11, 11}, TPoint{29, 11}}));
    EXPECT_EQ(line(v, 1), (std::pair{TPoint{12, 12}, TPoint{28, 12}}));
}

}  // namespace
}  // namespace nv::misc
