#pragma once
// Any number of timed triggers on one window timer. Intervals are in
// milliseconds, timed with the tick count; triggers fire on the UI thread
// from the timer's tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/timer_service.h"

namespace nv {

class TUiTimerPool;

// (Sender: the pool, Handle, Interval, ElapsedTime since the last firing).
using TTriggerEvent = std::function<void(TUiTimerPool* sender, int handle, uint32_t interval, int elapsedTime)>;

class TUiTimerPool {
public:
    // Triggers are timed by `service` (the current timer service when null).
    explicit TUiTimerPool(platform::TimerService* service = nullptr);
    ~TUiTimerPool();
    TUiTimerPool(const TUiTimerPool&) = delete;
    TUiTimerPool& operator=(const TUiTimerPool&) = delete;

    // A repeating trigger; intervals below 55 become 55. Returns the handle,
    // or -1 when no record can be allocated. ENoTimersAvailable when the
    // platform refuses the timer (the trigger stays in the pool).
    int Add(uint32_t interval, TTriggerEvent callback);
    // A trigger that fires once and is removed before its callback runs.
    int AddOneShot(uint32_t interval, TTriggerEvent callback);
    // A handle that no trigger has is ignored.
    void Remove(int handle);

    // Fired for every trigger that fires, after the trigger's own callback.
    void SetOnAllTriggers(TTriggerEvent handler) { onAllTriggers_ = std::move(handler); }
    const TTriggerEvent& OnAllTriggers() const { return onAllTriggers_; }

    std::string About() const { return "v3.06"; }
    void SetAbout(const std::string&) {}

    // The window timer's step in milliseconds; 0 while it is off.
    uint32_t TimerInterval() const { return timerInterval_; }
    int TriggerCount() const { return static_cast<int>(triggers_.size()); }
    int ActiveCount() const { return activeCount_; }
    // The interval a trigger was given (after raising to 55), or 0.
    uint32_t TriggerInterval(int handle) const;

    // The window timer's tick: fires every due trigger.
    void HandleTimer();

private:
    struct Trigger {
        int handle = 0;
        uint32_t lastTick = 0;
        uint32_t interval = 0;
        TTriggerEvent callback;
        bool active = true;
        bool repeat = true;
    };

    int AddTrigger(uint32_t interval, TTriggerEvent callback, bool repeat);
    static uint32_t TimeSince(uint32_t now, uint32_t last);
    void RemoveAt(size_t index);
    void RecalcTimer();

    platform::TimerService* service_;
    std::unique_ptr<platform::WindowTimer> timer_;
    std::vector<std::unique_ptr<Trigger>> triggers_;
    uint32_t timerInterval_ = 0;
    int activeCount_ = 0;
    TTriggerEvent onAllTriggers_;
};

}  // namespace nv
