#include "editor/base/ui_timer_pool.h"

#include <gtest/gtest.h>

#include "editor/base/ui_exceptions.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {
namespace {

using platform::FakeTimerService;

struct Fired {
    int handle;
    uint32_t tick;
    int elapsed;
};

TEST(TimerPool, IntervalsBelowTheResolutionAreRaised) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 55}, {10, 55}, {54, 55}, {55, 55}, {56, 56}, {1000, 1000}};
    for (auto [asked, stored] : cases) EXPECT_EQ(pool.TriggerInterval(pool.Add(asked, nullptr)), stored) << asked;
}

TEST(TimerPool, TimerStepIsACommonStepOfTheIntervals) {
    const std::pair<std::vector<uint32_t>, uint32_t> cases[] = {
        {{100}, 100},       {{100, 150}, 55},  {{110, 220}, 110}, {{55}, 55},
        {{300, 450}, 150},  {{250, 1000}, 250}, {{10}, 55},        {{97, 200}, 55},
    };
    for (const auto& [intervals, step] : cases) {
        FakeTimerService clock;
        TUiTimerPool pool(&clock);
        for (uint32_t i : intervals) pool.Add(i, nullptr);
        EXPECT_EQ(pool.TimerInterval(), step) << intervals.size() << " " << intervals[0];
        EXPECT_EQ(clock.IntervalOf(0), step);
    }
}

TEST(TimerPool, RepeatingTriggersFireOnTheCommonStep) {
    FakeTimerService clock(1000);
    TUiTimerPool pool(&clock);
    std::vector<Fired> fired;
    std::vector<std::string> order;
    auto record = [&](TUiTimerPool* sender, int h, uint32_t interval, int elapsed) {
        EXPECT_EQ(sender, &pool);
        fired.push_back({h, clock.TickCount() - 1000, elapsed});
        order.push_back("own");
    };
    pool.SetOnAllTriggers([&](TUiTimerPool*, int, uint32_t, int) { order.push_back("all"); });
    const int h100 = pool.Add(100, record);
    const int h150 = pool.Add(150, record);
    clock.Advance(560);
    // Ticks every 55 ms; a trigger is due 27 ms before its interval is up.
    const std::vector<std::pair<int, uint32_t>> expected = {
        {h100, 110}, {h150, 165}, {h100, 220}, {h100, 330}, {h150, 330}, {h100, 440}, {h150, 495}, {h100, 550}};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].handle, expected[i].first) << i;
        EXPECT_EQ(fired[i].tick, expected[i].second) << i;
    }
    EXPECT_EQ(fired[0].elapsed, 110);
    EXPECT_EQ(fired[1].elapsed, 165);
    EXPECT_EQ(fired[4].elapsed, 165);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "own");
    EXPECT_EQ(order[1], "all");
}

TEST(TimerPool, OneShotFiresOnceAndIsGoneBeforeItsCallback) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    int calls = 0;
    const int h = pool.AddOneShot(100, [&](TUiTimerPool* p, int handle, uint32_t interval, int elapsed) {
        ++calls;
        EXPECT_EQ(handle, 0);
        EXPECT_EQ(interval, 100u);
        EXPECT_EQ(elapsed, 100);
        EXPECT_EQ(p->TriggerCount(), 0);
        EXPECT_EQ(p->TimerInterval(), 0u);
    });
    EXPECT_EQ(h, 0);
    clock.Advance(72);
    EXPECT_EQ(calls, 0);
    clock.Advance(1000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock.RunningTimers(), 0);
}

TEST(TimerPool, RemovalStopsTheTimerAndHandlesAreReused) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    EXPECT_EQ(pool.Add(100, nullptr), 0);
    EXPECT_EQ(pool.Add(200, nullptr), 1);
    EXPECT_EQ(pool.Add(300, nullptr), 2);
    pool.Remove(2);
    EXPECT_EQ(pool.Add(50, nullptr), 2);  // the largest handle comes back
    pool.Remove(0);
    EXPECT_EQ(pool.Add(50, nullptr), 3);  // one more than the largest in use
    pool.Remove(99);                      // unknown: ignored
    EXPECT_EQ(pool.TriggerCount(), 3);
    for (int h : {1, 2, 3}) pool.Remove(h);
    EXPECT_EQ(pool.TimerInterval(), 0u);
    EXPECT_EQ(clock.RunningTimers(), 0);
    EXPECT_EQ(pool.Add(100, nullptr), 0);
    EXPECT_EQ(clock.RunningTimers(), 1);
}

TEST(TimerPool, CallbacksMayAddAndRemoveTriggers) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    std::vector<int> fired;
    int second = -1;
    const int first = pool.Add(110, [&](TUiTimerPool* p, int h, uint32_t, int) {
        fired.push_back(h);
        p->Remove(h);
        second = p->AddOneShot(110, [&](TUiTimerPool*, int h2, uint32_t, int) { fired.push_back(h2); });
    });
    clock.Advance(500);
    EXPECT_EQ(fired, (std::vector<int>{first, second}));
    EXPECT_EQ(second, 0);  // the handle of the removed trigger
    EXPECT_EQ(pool.TriggerCount(), 0);
}

TEST(TimerPool, TriggersFireAcrossTheTickCountWrap) {
    FakeTimerService clock(0xFFFFFFD0u);  // 48 ms before the wrap
    TUiTimerPool pool(&clock);
    std::vector<int> elapsed;
    pool.Add(100, [&](TUiTimerPool*, int, uint32_t, int e) { elapsed.push_back(e); });
    clock.Advance(200);
    // The wrapped count loses one millisecond, as the pool's formula always has.
    EXPECT_EQ(elapsed, (std::vector<int>{99, 100}));
}

TEST(TimerPool, RefusedTimerRaisesAndKeepsTheTrigger) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    clock.SetRefuseTimers(true);
    try {
        pool.Add(100, nullptr);
        FAIL();
    } catch (const ENoTimersAvailable& e) {
        EXPECT_EQ(e.Message(), "No Window's timers are available");
    }
    EXPECT_EQ(pool.TriggerCount(), 1);
    EXPECT_THROW(pool.AddOneShot(100, nullptr), ENoTimersAvailable);
    EXPECT_EQ(pool.TriggerCount(), 2);
    clock.SetRefuseTimers(false);
    pool.Remove(1);
    EXPECT_EQ(pool.TimerInterval(), 100u);
}

TEST(TimerPool, OverdueTriggerAfterABusySpell) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    std::vector<int> elapsed;
    pool.Add(100, [&](TUiTimerPool*, int, uint32_t, int e) { elapsed.push_back(e); });
    clock.Jump(1000);  // no ticks handled meanwhile: one tick, not ten
    clock.Advance(0);
    EXPECT_EQ(elapsed, (std::vector<int>{1000}));
}

// The headless timers post their ticks to the UI dispatcher.
TEST(TimerPool, HeadlessTimersFireOnTheDispatcherLoop) {
    platform::QueueUiDispatcher dispatcher;
    platform::SetUiDispatcher(&dispatcher);
    int calls = 0, seen = 0;
    {
        TUiTimerPool pool;
        pool.Add(55, [&](TUiTimerPool*, int, uint32_t, int) { ++calls; });
        EXPECT_TRUE(dispatcher.RunUntil([&] { return calls >= 2; }, 30000));
        seen = calls;
    }
    dispatcher.ProcessMessages();  // a tick queued after the pool went does nothing
    EXPECT_EQ(calls, seen);
    platform::SetUiDispatcher(nullptr);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(TimerPool, ExceptionFromACallbackEndsThePass) {
    FakeTimerService clock;
    TUiTimerPool pool(&clock);
    std::vector<int> fired;
    pool.Add(110, [&](TUiTimerPool*, int h, uint32_t, int) {
        fired.push_back(h);
        throw EUiException("failed");
    });
    pool.Add(110, [&](TUiTimerPool*, int h, uint32_t, int) { fired.push_back(h); });
    EXPECT_THROW(clock.Advance(110), EUiException);
    EXPECT_EQ(fired, (std::vector<int>{0}));
    EXPECT_EQ(pool.TriggerCount(), 2);
}

}  // namespace
}  // namespace nv

#include "platform/base/message_box.h"

namespace nv {
namespace {

TEST(TimerPool, HeadlessTimersReportEscapingExceptions) {
    platform::QueueUiDispatcher dispatcher;
    platform::SetUiDispatcher(&dispatcher);
    std::vector<std::string> boxes;
    auto old = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        boxes.push_back(r.text);
        EXPECT_EQ(r.type, platform::MsgDlgType::mtError);
        return int(platform::mrOk);
    });
    {
        TUiTimerPool pool;
        pool.AddOneShot(55, [](TUiTimerPool*, int, uint32_t, int) { throw ESAEOutOfBounds(); });
        EXPECT_TRUE(dispatcher.RunUntil([&] { return !boxes.empty(); }, 30000));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Index is out of bounds for sparse array");
    platform::SetMessageHandler(old);
    platform::SetUiDispatcher(nullptr);
}

}  // namespace
}  // namespace nv
