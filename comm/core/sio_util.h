#pragma once
// The tick clock (55 ms ticks), event timers, delays and the small flag and
// path routines of the communications core, and the base of its components.
#include <cstdint>
#include <functional>
#include <string>

#include "comm/base/sio_errors.h"

namespace nv {

constexpr int32_t kMaxTicks = 39045157;  // 2^31 div 55: every interval is clamped to it
constexpr const char* kSioVersion = "v2.58";

// The millisecond clock behind the ticks; tests install their own. An empty
// function restores the system clock.
void SetMsClockForTesting(std::function<uint32_t()> clock);
uint32_t MsClock();
uint32_t TickNow();  // MsClock() div 55

struct EventTimer {
    int32_t StartTicks = 0;
    int32_t ExpireTicks = 0;
};

int32_t TicksToSecs(int32_t ticks);
int32_t SecsToTicks(int32_t secs);
void NewTimer(EventTimer& timer, int32_t ticks);
bool TimerExpired(const EventTimer& timer);
int32_t ElapsedTicks(const EventTimer& timer);
int32_t ElapsedSecs(const EventTimer& timer);
int32_t RemainingTicks(const EventTimer& timer);

// Waits `ticks` ticks, sleeping between checks of the clock. With `yield`
// the calling UI thread's pending work runs in each turn, and a quit request
// ends the wait early (result 18).
uint32_t DelayTicks(int32_t ticks, bool yield);
// Waits at least ms milliseconds (sleeping), handling no messages.
void DelayMs(uint32_t ms);
// Runs the UI thread's pending work; 18 when the application is quitting,
// else 0.
uint32_t PumpOneMessage();
// The application's quit request, seen by the waiting loops.
void SetQuitRequested(bool quit);
bool QuitRequested();

inline bool FlagIsSet(uint32_t flags, uint32_t mask) { return (flags & mask) != 0; }
inline void SetFlag(uint32_t& flags, uint32_t mask) { flags |= mask; }
inline void ClearFlag(uint32_t& flags, uint32_t mask) { flags &= ~mask; }
inline bool ByteFlagIsSet(uint8_t flags, uint8_t mask) { return (flags & mask) != 0; }
inline void SetByteFlag(uint8_t& flags, uint8_t mask) { flags |= mask; }
inline void ClearByteFlag(uint8_t& flags, uint8_t mask) { flags &= static_cast<uint8_t>(~mask); }
inline void* AddOffsetToPointer(void* p, uint32_t offset) { return static_cast<char*>(p) + offset; }

// Zero-terminated string and path routines (separators ':' '\' and, on this
// system, '/').
char* LongToStrZ(char* dest, int32_t value);
char* SubStrZ(char* dest, const char* source, uint32_t start, uint32_t count);
char* JustFilenameZ(char* dest, const char* path);
char* DirectoryOfZ(char* dest, const char* path);
char* AddBackSlashZ(char* dest, const char* dir);
bool FileExistsZ(const char* name);
// The same on strings.
std::string JustFilename(const std::string& path);
std::string DirectoryOf(const std::string& path);
std::string AddBackSlash(const std::string& dir);

// Base of the core's components.
class TSioBaseComponent : public TSioComponentState {
public:
    virtual ~TSioBaseComponent() = default;
    std::string SioVersion() const { return kSioVersion; }
    void SetSioVersion(const std::string&) {}
    bool IsLoading() const override { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }

private:
    bool loading_ = false;
    std::string name_;
};

}  // namespace nv
