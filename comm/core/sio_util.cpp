#include "comm/core/sio_util.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {

namespace {
std::mutex g_clockMutex;
std::function<uint32_t()> g_clock;
std::atomic<bool> g_hasClock{false};
std::atomic<bool> g_quit{false};

bool IsSeparator(char c) { return c == ':' || c == '\\' || c == '/'; }
}  // namespace

void SetMsClockForTesting(std::function<uint32_t()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = std::move(clock);
    g_hasClock = static_cast<bool>(g_clock);
}

uint32_t MsClock() {
    if (g_hasClock) {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_clock) return g_clock();
    }
    return platform::GetTickCount();
}

uint32_t TickNow() { return MsClock() / 55; }

int32_t TicksToSecs(int32_t ticks) { return static_cast<int32_t>((int64_t(ticks) + 9) * 92 / 1675); }
int32_t SecsToTicks(int32_t secs) { return static_cast<int32_t>(int64_t(secs) * 1675 / 92); }

void NewTimer(EventTimer& timer, int32_t ticks) {
    if (ticks > kMaxTicks) ticks = kMaxTicks;
    timer.StartTicks = static_cast<int32_t>(TickNow());
    timer.ExpireTicks = timer.StartTicks + ticks;
}

bool TimerExpired(const EventTimer& timer) {
    int32_t now = static_cast<int32_t>(TickNow());
    if (now > timer.ExpireTicks) return true;
    return now < timer.StartTicks && now + kMaxTicks > timer.ExpireTicks;
}

int32_t ElapsedTicks(const EventTimer& timer) {
    int32_t now = static_cast<int32_t>(TickNow());
    if (now >= timer.StartTicks) return now - timer.StartTicks;
    return kMaxTicks - timer.StartTicks + now;
}

int32_t ElapsedSecs(const EventTimer& timer) { return TicksToSecs(ElapsedTicks(timer)); }

int32_t RemainingTicks(const EventTimer& timer) {
    int32_t now = static_cast<int32_t>(TickNow());
    int32_t r = now >= timer.StartTicks ? timer.ExpireTicks - now : timer.ExpireTicks - kMaxTicks - now;
    return r < 0 ? 0 : r;
}

void SetQuitRequested(bool quit) { g_quit = quit; }
bool QuitRequested() { return g_quit; }

uint32_t PumpOneMessage() {
    auto& ui = platform::CurrentUiDispatcher();
    if (ui.IsUiThread()) ui.ProcessMessages();
    return g_quit ? 18 : 0;
}

uint32_t DelayTicks(int32_t ticks, bool yield) {
    if (ticks <= 0) return 0;
    EventTimer t;
    NewTimer(t, ticks);
    uint32_t result = 0;
    // Sleeps in short steps: the wait keeps the tick timing without spinning.
    while (!TimerExpired(t)) {
        if (yield) {
            result = PumpOneMessage();
            if (result == 18) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(yield ? 5 : 2));
    }
    return result;
}

void DelayMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

char* LongToStrZ(char* dest, int32_t value) {
    std::string s = std::to_string(value);
    std::memcpy(dest, s.c_str(), s.size() + 1);
    return dest;
}

char* SubStrZ(char* dest, const char* source, uint32_t start, uint32_t count) {
    size_t len = std::strlen(source);
    if (start >= len) {
        dest[0] = 0;
        return dest;
    }
    size_t n = std::min<size_t>(count, len - start);
    std::memmove(dest, source + start, n);
    dest[n] = 0;
    return dest;
}

std::string JustFilename(const std::string& path) {
    size_t p = path.size();
    while (p > 0 && !IsSeparator(path[p - 1])) --p;
    return path.substr(p, 255);
}

std::string DirectoryOf(const std::string& path) {
    size_t p = path.size();
    while (p > 0 && !IsSeparator(path[p - 1])) --p;
    if (p == 0) return "";
    size_t sep = p - 1;
    if (sep == 0) return path.substr(0, 1);
    if (path[sep] == ':') return path.substr(0, sep + 1);
    if (path[sep - 1] == ':') return path.substr(0, sep + 1);  // a drive root keeps its separator
    return path.substr(0, sep);
}

std::string AddBackSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == ':' || dir.back() == '\\') return dir;
    return dir + "\\";
}

char* JustFilenameZ(char* dest, const char* path) {
    std::string s = JustFilename(path);
    std::memcpy(dest, s.c_str(), s.size() + 1);
    return dest;
}

char* DirectoryOfZ(char* dest, const char* path) {
    std::string s = DirectoryOf(path);
    std::memcpy(dest, s.c_str(), s.size() + 1);
    return dest;
}

char* AddBackSlashZ(char* dest, const char* dir) {
    std::string s = AddBackSlash(dir);
    std::memcpy(dest, s.c_str(), s.size() + 1);
    return dest;
}

bool FileExistsZ(const char* name) { return platform::FileExists(name); }

}  // namespace nv
