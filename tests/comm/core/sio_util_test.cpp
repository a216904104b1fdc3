// Tick conversions, event timers on a fake clock, delays and path routines.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "comm/core/sio_util.h"

namespace nv {
namespace {

TEST(SioUtil, TickConversions) {
    struct {
        int32_t in, out;
    } toSecs[] = {{18, 1}, {9, 0}, {10, 1}, {0, 0}, {1092, 60}}, toTicks[] = {{1, 18}, {60, 1092}, {20, 364}, {120, 2184}};
    for (auto c : toSecs) EXPECT_EQ(TicksToSecs(c.in), c.out) << c.in;
    for (auto c : toTicks) EXPECT_EQ(SecsToTicks(c.in), c.out) << c.in;
}

TEST(SioUtil, TimersOnAFakeClockIncludingTheWrap) {
    std::atomic<uint32_t> ms{55 * 100};
    SetMsClockForTesting([&] { return ms.load(); });
    EventTimer t;
    NewTimer(t, 0);
    EXPECT_FALSE(TimerExpired(t));  // now equals the expire tick
    ms += 55;
    EXPECT_TRUE(TimerExpired(t));

    NewTimer(t, 10);
    ms += 4 * 55;
    EXPECT_EQ(ElapsedTicks(t), 4);
    EXPECT_EQ(RemainingTicks(t), 6);
    ms += 20 * 55;
    EXPECT_EQ(RemainingTicks(t), 0);
    EXPECT_TRUE(TimerExpired(t));

    NewTimer(t, kMaxTicks + 5);  // clamped
    EXPECT_EQ(t.ExpireTicks - t.StartTicks, kMaxTicks);

    // A timer started just before the clock wrapped below its start.
    t.StartTicks = kMaxTicks - 5;
    t.ExpireTicks = kMaxTicks + 5;
    ms = 2 * 55;
    EXPECT_EQ(ElapsedTicks(t), 7);
    EXPECT_FALSE(TimerExpired(t));
    EXPECT_EQ(RemainingTicks(t), 3);
    ms = 8 * 55;
    EXPECT_TRUE(TimerExpired(t));
    SetMsClockForTesting(nullptr);
}

TEST(SioUtil, DelaysSleepForTheirTime) {
    EXPECT_EQ(DelayTicks(0, false), 0u);
    EXPECT_EQ(DelayTicks(-5, true), 0u);
    auto t0 = std::chrono::steady_clock::now();
    DelayMs(30);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(30));
    t0 = std::chrono::steady_clock::now();
    DelayTicks(2, false);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(55));
    SetQuitRequested(true);  // a quit request ends a yielding delay at once
    EXPECT_EQ(DelayTicks(1000, true), 18u);
    SetQuitRequested(false);
}

TEST(SioUtil, PathRoutines) {
    struct {
        const char *path, *dir, *file;
    } cases[] = {
        {"C:\\DATA\\FILE.TXT", "C:\\DATA", "FILE.TXT"}, {"C:\\FILE.TXT", "C:\\", "FILE.TXT"},
        {"FILE.TXT", "", "FILE.TXT"},                    {"\\FILE", "\\", "FILE"},
        {"C:FILE", "C:", "FILE"},                        {"/tmp/x/part1.tap", "/tmp/x", "part1.tap"},
    };
    for (auto c : cases) {
        char buf[300];
        EXPECT_STREQ(DirectoryOfZ(buf, c.path), c.dir) << c.path;
        EXPECT_STREQ(JustFilenameZ(buf, c.path), c.file) << c.path;
    }
    char buf[64];
    EXPECT_STREQ(AddBackSlashZ(buf, "C:"), "C:");
    EXPECT_STREQ(AddBackSlashZ(buf, "C:\\DATA"), "C:\\DATA\\");
    EXPECT_STREQ(AddBackSlashZ(buf, ""), "");
    EXPECT_STREQ(SubStrZ(buf, "ABCDEF", 2, 3), "CDE");
    EXPECT_STREQ(SubStrZ(buf, "ABC", 5, 3), "");
    EXPECT_STREQ(LongToStrZ(buf, -42), "-42");
    uint32_t f = 0;
    SetFlag(f, 5);
    EXPECT_TRUE(FlagIsSet(f, 4));
    ClearFlag(f, 4);
    EXPECT_EQ(f, 1u);
    EXPECT_EQ(TSioBaseComponent().SioVersion(), "v2.58");
}

}  // namespace
}  // namespace nv
