// ptyrelay: two pseudo-terminals joined by a relay that can damage the line
// the way a noisy serial cable does, reproducibly (a seeded generator).
//
//   ptyrelay --link-a PATH --link-b PATH [options]
//
//   --seed N            generator seed (default 1)
//   --ber X             probability that any one bit is flipped
//   --drop P[:N]        per byte, probability of dropping a burst of 1..N bytes (N default 8)
//   --dup P[:N]         per byte, probability of sending a burst of 1..N bytes twice
//   --garbage P[:N]     per byte, probability of inserting 1..N random bytes
//   --stall P:MS        per byte, probability of holding the direction for MS milliseconds
//   --cps N             at most N characters per second in each direction (960 = 9600 baud)
//   --hangup N          hang up both lines once N bytes have passed (both directions together)
//   --dir ab|ba|both    which direction the faults apply to (default both)
//   --after N           the first N bytes of each direction pass undamaged
//   --stats FILE        counts of what was done, written at the end
//
// The slave ends are made raw and held open by the relay, so that programs
// can open and close them in turn; the links appear once both are ready.
// SIGTERM or SIGINT ends the relay (the stats are written, the links removed).
#include <pty.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <random>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

struct Rate {
    double p = 0;
    int n = 8;
};

struct Options {
    std::string linkA, linkB, stats;
    uint64_t seed = 1;
    double ber = 0;
    Rate drop, dup, garbage, stall;
    int cps = 0;
    long long hangup = -1;
    bool faultAB = true, faultBA = true;
    long long after = 0;
};

struct Counts {
    long long bytes = 0, flips = 0, drops = 0, dups = 0, garbage = 0, stalls = 0;
};

// One direction of the line: bytes read from `from` wait in `queue` until
// the rate allows them out to `to`.
struct Direction {
    int from = -1, to = -1;
    bool faults = true;
    std::deque<unsigned char> queue;
    Clock::time_point stallUntil{};
    Clock::time_point lastRefill = Clock::now();
    double allowance = 0;
    long long seen = 0;       // bytes read from the source
    long long nextFlip = -1;  // bit index of the next flip
    int dropLeft = 0;         // bytes still to drop of the current burst
    Counts counts;
};

bool ParseRate(const char* s, Rate& r, bool needCount) {
    char* end = nullptr;
    r.p = std::strtod(s, &end);
    if (end == s || r.p < 0 || r.p > 1) return false;
    if (*end == ':') {
        r.n = std::atoi(end + 1);
        if (r.n < 1) return false;
    } else if (needCount || *end != '\0') {
        return false;
    }
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--link-a") o.linkA = v;
        else if (a == "--link-b") o.linkB = v;
        else if (a == "--stats") o.stats = v;
        else if (a == "--seed") o.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--ber") o.ber = std::strtod(v, nullptr);
        else if (a == "--drop") { if (!ParseRate(v, o.drop, false)) return false; }
        else if (a == "--dup") { if (!ParseRate(v, o.dup, false)) return false; }
        else if (a == "--garbage") { if (!ParseRate(v, o.garbage, false)) return false; }
        else if (a == "--stall") { if (!ParseRate(v, o.stall, true)) return false; }
        else if (a == "--cps") o.cps = std::atoi(v);
        else if (a == "--hangup") o.hangup = std::atoll(v);
        else if (a == "--after") o.after = std::atoll(v);
        else if (a == "--dir") {
            std::string d = v;
            if (d != "ab" && d != "ba" && d != "both") return false;
            o.faultAB = d != "ba";
            o.faultBA = d != "ab";
        } else {
            return false;
        }
    }
    return !o.linkA.empty() && !o.linkB.empty() && o.ber >= 0 && o.ber < 1 && o.cps >= 0;
}

// A pty pair whose slave is raw and held open; the master is non-blocking.
bool OpenPair(int& master, int& slave) {
    termios t{};
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    if (openpty(&master, &slave, nullptr, &t, nullptr) != 0) return false;
    tcsetattr(slave, TCSANOW, &t);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

bool MakeLink(int slave, const std::string& link) {
    const char* name = ttyname(slave);
    if (!name) return false;
    std::string tmp = link + ".new";
    ::unlink(tmp.c_str());
    if (::symlink(name, tmp.c_str()) != 0) return false;
    return ::rename(tmp.c_str(), link.c_str()) == 0;
}

class Relay {
public:
    explicit Relay(const Options& o) : o_(o), rng_(o.seed) {}

    // Damages and queues the bytes just read in one direction.
    void Take(Direction& d, const unsigned char* buf, ssize_t n) {
        for (ssize_t i = 0; i < n; ++i) {
            unsigned char c = buf[i];
            long long index = d.seen++;
            d.counts.bytes++;
            if (!d.faults || index < o_.after) {
                d.queue.push_back(c);
                continue;
            }
            if (o_.ber > 0) {
                if (d.nextFlip < 0) d.nextFlip = index * 8 + Gap();
                while (d.nextFlip < (index + 1) * 8) {
                    c ^= static_cast<unsigned char>(1u << (d.nextFlip % 8));
                    d.counts.flips++;
                    d.nextFlip += 1 + Gap();
                }
            }
            if (d.dropLeft > 0) {
                --d.dropLeft;
                continue;
            }
            if (Chance(o_.drop.p)) {
                d.counts.drops++;
                d.dropLeft = Burst(o_.drop.n) - 1;
                continue;
            }
            d.queue.push_back(c);
            if (Chance(o_.dup.p)) {
                d.counts.dups++;
                int k = std::min<int>(Burst(o_.dup.n), static_cast<int>(d.queue.size()));
                std::deque<unsigned char> tail(d.queue.end() - k, d.queue.end());
                d.queue.insert(d.queue.end(), tail.begin(), tail.end());
            }
            if (Chance(o_.garbage.p)) {
                d.counts.garbage++;
                for (int k = Burst(o_.garbage.n); k > 0; --k) d.queue.push_back(static_cast<unsigned char>(rng_()));
            }
            if (Chance(o_.stall.p)) {
                d.counts.stalls++;
                d.stallUntil = Clock::now() + std::chrono::milliseconds(o_.stall.n);
            }
        }
    }

    // Writes what the rate allows; false when the destination is gone.
    bool Give(Direction& d) {
        if (d.queue.empty()) return true;
        auto now = Clock::now();
        if (now < d.stallUntil) return true;
        size_t allowed = d.queue.size();
        if (o_.cps > 0) {
            double secs = std::chrono::duration<double>(now - d.lastRefill).count();
            d.lastRefill = now;
            // A few milliseconds' worth may go at once, never a long burst.
            double cap = std::max(1.0, o_.cps / 250.0);
            d.allowance = std::min(cap, d.allowance + secs * o_.cps);
            allowed = std::min(allowed, static_cast<size_t>(d.allowance));
            if (allowed == 0) return true;
        }
        unsigned char out[4096];
        size_t n = std::min(allowed, sizeof out);
        std::copy(d.queue.begin(), d.queue.begin() + static_cast<long>(n), out);
        ssize_t w = ::write(d.to, out, n);
        if (w < 0) return errno == EAGAIN || errno == EINTR;
        d.queue.erase(d.queue.begin(), d.queue.begin() + w);
        if (o_.cps > 0) d.allowance -= static_cast<double>(w);
        passed_ += w;
        return true;
    }

    bool HangupDue() const { return o_.hangup >= 0 && passed_ >= o_.hangup; }

private:
    long long Gap() {
        std::geometric_distribution<long long> g(o_.ber);
        return g(rng_);
    }
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Burst(int n) { return std::uniform_int_distribution<int>(1, n)(rng_); }

    const Options& o_;
    std::mt19937_64 rng_;
    long long passed_ = 0;
};

void WriteStats(const Options& o, const Direction& ab, const Direction& ba, bool hungUp) {
    if (o.stats.empty()) return;
    FILE* f = std::fopen(o.stats.c_str(), "w");
    if (!f) return;
    for (auto* d : {&ab, &ba}) {
        const Counts& c = d->counts;
        std::fprintf(f, "%s bytes=%lld flips=%lld drops=%lld dups=%lld garbage=%lld stalls=%lld\n",
                     d == &ab ? "ab" : "ba", c.bytes, c.flips, c.drops, c.dups, c.garbage, c.stalls);
    }
    std::fprintf(f, "hangup=%d\n", hungUp ? 1 : 0);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: ptyrelay --link-a PATH --link-b PATH [--seed N] [--ber X] [--drop P[:N]] "
                     "[--dup P[:N]] [--garbage P[:N]] [--stall P:MS] [--cps N] [--hangup N] "
                     "[--dir ab|ba|both] [--after N] [--stats FILE]\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    int ma, sa, mb, sb;
    if (!OpenPair(ma, sa) || !OpenPair(mb, sb)) {
        std::perror("ptyrelay: openpty");
        return 1;
    }
    if (!MakeLink(sa, o.linkA) || !MakeLink(sb, o.linkB)) {
        std::perror("ptyrelay: link");
        return 1;
    }
    Direction ab, ba;
    ab.from = ma;
    ab.to = mb;
    ab.faults = o.faultAB;
    ba.from = mb;
    ba.to = ma;
    ba.faults = o.faultBA;
    Relay relay(o);
    constexpr size_t kQueueMax = 4096;
    bool hungUp = false;
    while (!g_stop) {
        pollfd fds[2] = {{ma, 0, 0}, {mb, 0, 0}};
        bool waiting = false;
        for (Direction* d : {&ab, &ba}) {
            pollfd& src = fds[d == &ab ? 0 : 1];
            pollfd& dst = fds[d == &ab ? 1 : 0];
            if (d->queue.size() < kQueueMax) src.events |= POLLIN;
            if (!d->queue.empty()) {
                // Paced or stalled output is retried by the clock.
                if (o.cps > 0 || Clock::now() < d->stallUntil) waiting = true;
                else dst.events |= POLLOUT;
            }
        }
        int r = ::poll(fds, 2, waiting ? 1 : 50);
        if (r < 0 && errno != EINTR) break;
        unsigned char buf[4096];
        for (Direction* d : {&ab, &ba}) {
            size_t room = kQueueMax > d->queue.size() ? kQueueMax - d->queue.size() : 0;
            if (room == 0) continue;
            ssize_t n = ::read(d->from, buf, std::min(room, sizeof buf));
            if (n > 0) relay.Take(*d, buf, n);
        }
        if (!relay.Give(ab) || !relay.Give(ba)) break;
        if (relay.HangupDue()) {
            hungUp = true;
            break;
        }
    }
    if (hungUp) {
        // What has passed is read by the far ends before the line drops
        // (closing the masters would discard it), for at most ten seconds
        // (a reader on a busy machine may be slow to come round).
        // The kernel hands written bytes to the far end a moment later.
        ::usleep(100000);
        for (int i = 0; i < 2000; ++i) {
            int waitingA = 0, waitingB = 0;
            ::ioctl(sa, FIONREAD, &waitingA);
            ::ioctl(sb, FIONREAD, &waitingB);
            if (waitingA <= 0 && waitingB <= 0) break;
            ::usleep(5000);
        }
    }
    WriteStats(o, ab, ba, hungUp);
    ::unlink(o.linkA.c_str());
    ::unlink(o.linkB.c_str());
    // Closing the masters hangs up whoever holds the slave ends.
    ::close(ma);
    ::close(mb);
    ::close(sa);
    ::close(sb);
    return 0;
}
