// The line-noise relay the protocol tests stand on: what it passes, damages,
// throttles and hangs up, and that a seed repeats the same damage.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/pty_relay.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::PtyRelay;
using Clock = std::chrono::steady_clock;

std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Writes `data` into one end while reading the other, until `want` bytes
// came, the line hung up, nothing came for `quietMs` or `limitMs` passed.
std::string Pass(const std::string& from, const std::string& to, const std::string& data, size_t want,
                 int quietMs = 1500, bool* hungUp = nullptr, int limitMs = 30000) {
    int w = ::open(from.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    int r = ::open(to.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    std::string got;
    size_t sent = 0;
    auto last = Clock::now(), end = last + std::chrono::milliseconds(limitMs);
    if (hungUp) *hungUp = false;
    while (w >= 0 && r >= 0 && got.size() < want) {
        if (sent < data.size()) {
            ssize_t n = ::write(w, data.data() + sent, std::min<size_t>(512, data.size() - sent));
            if (n > 0) sent += static_cast<size_t>(n);
        }
        pollfd p{r, POLLIN, 0};
        ::poll(&p, 1, 5);
        char buf[4096];
        ssize_t n = ::read(r, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<size_t>(n));
            last = Clock::now();
        } else if ((n == 0 || (n < 0 && errno == EIO)) || (p.revents & POLLHUP)) {
            if (hungUp) *hungUp = true;
            break;
        }
        if (Clock::now() - last > std::chrono::milliseconds(quietMs) || Clock::now() > end) break;
    }
    if (w >= 0) ::close(w);
    if (r >= 0) ::close(r);
    return got;
}

TEST(PtyRelay, ACleanLinePassesBothWaysByteExact) {
    test::TempDir dir;
    PtyRelay relay(dir.Path(), {});
    ASSERT_TRUE(relay.Ready());
    std::string data = RandomBytes(100000, 1);
    EXPECT_EQ(Pass(relay.A(), relay.B(), data, data.size()), data);
    EXPECT_EQ(Pass(relay.B(), relay.A(), data, data.size()), data);
    relay.Stop();
    auto s = relay.Stats();
    EXPECT_EQ(s["ab.bytes"], 100000);
    EXPECT_EQ(s["ba.bytes"], 100000);
    EXPECT_EQ(s["ab.flips"], 0);
}

TEST(PtyRelay, BitErrorsAreFlipsOnlyAndASeedRepeatsThem) {
    const std::string data = RandomBytes(50000, 2);
    std::string runs[2];
    for (auto& got : runs) {
        test::TempDir dir;
        PtyRelay relay(dir.Path(), {"--seed", "7", "--ber", "1e-3", "--dir", "ab", "--after", "1000"});
        ASSERT_TRUE(relay.Ready());
        got = Pass(relay.A(), relay.B(), data, data.size());
        // The other direction is left alone.
        EXPECT_EQ(Pass(relay.B(), relay.A(), data, data.size()), data);
        relay.Stop();
        auto s = relay.Stats();
        // 49000 bytes at 1e-3 per bit: about 392 flips.
        EXPECT_GT(s["ab.flips"], 250);
        EXPECT_LT(s["ab.flips"], 550);
        ASSERT_EQ(got.size(), data.size());
        EXPECT_EQ(got.substr(0, 1000), data.substr(0, 1000));
        long long bits = 0;
        for (size_t i = 0; i < data.size(); ++i) bits += __builtin_popcount(static_cast<uint8_t>(got[i] ^ data[i]));
        EXPECT_EQ(bits, s["ab.flips"]);
        EXPECT_EQ(s["ba.flips"], 0);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(PtyRelay, DropsDuplicatesAndGarbageChangeTheStreamAndAreCounted) {
    const std::string data = RandomBytes(20000, 3);
    struct {
        const char* option;
        const char* counter;
        bool shorter;
    } cases[] = {{"--drop", "ab.drops", true}, {"--dup", "ab.dups", false}, {"--garbage", "ab.garbage", false}};
    for (auto& c : cases) {
        test::TempDir dir;
        PtyRelay relay(dir.Path(), {"--seed", "3", c.option, "0.002:4"});
        ASSERT_TRUE(relay.Ready());
        // A longer stream shows once it is a byte past the data; a shorter
        // one only when the line has gone quiet.
        std::string got = Pass(relay.A(), relay.B(), data, c.shorter ? data.size() : data.size() + 1, 3000);
        relay.Stop();
        auto s = relay.Stats();
        EXPECT_GT(s[c.counter], 10) << c.option;
        if (c.shorter) EXPECT_LT(got.size(), data.size()) << c.option;
        else EXPECT_GT(got.size(), data.size()) << c.option;
    }
}

TEST(PtyRelay, HangsUpAtTheOffsetGiven) {
    test::TempDir dir;
    PtyRelay relay(dir.Path(), {"--hangup", "3000"});
    ASSERT_TRUE(relay.Ready());
    int holdA = ::open(relay.A().c_str(), O_RDWR | O_NOCTTY);
    bool hungUp = false;
    std::string got = Pass(relay.A(), relay.B(), RandomBytes(10000, 4), 10000, 3000, &hungUp);
    EXPECT_TRUE(hungUp);
    // What the far end read before the line dropped: the relay passes
    // 3000 bytes and waits for them to be read, within what a reader
    // racing the hang-up can see.
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), 10000u);
    pollfd p{holdA, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 30000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    ::close(holdA);
    for (int i = 0; i < 1500 && !relay.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(relay.Ended());
    auto s = relay.Stats();
    EXPECT_EQ(s["hangup"], 1);
    EXPECT_GE(s["ab.bytes"], 3000);
}

TEST(PtyRelay, ThrottlesToTheCharacterRate) {
    test::TempDir dir;
    PtyRelay relay(dir.Path(), {"--cps", "1000"});
    ASSERT_TRUE(relay.Ready());
    // At 1000 characters per second, 3000 cannot all pass in the first second.
    std::string first = Pass(relay.A(), relay.B(), RandomBytes(3000, 5), 3000, 1000, nullptr, 1000);
    EXPECT_GT(first.size(), 300u);
    EXPECT_LT(first.size(), 2000u);
}

}  // namespace
}  // namespace nv
