#pragma once
// Window timers and the tick count behind them. A window timer fires its
// callback on the user-interface thread every interval until stopped; the GUI
// layer installs a service on its toolkit's timers. Headless runs get timers
// that post their ticks to the current UiDispatcher; tests use
// FakeTimerService, whose clock moves only when the test advances it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace nv::platform {

class WindowTimer {
public:
    virtual ~WindowTimer() = default;
    // (Re)starts the timer with the interval; false when the platform has no
    // timer to give.
    virtual bool Start(uint32_t intervalMs) = 0;
    virtual void Stop() = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // Milliseconds, wrapping at 2^32 like the system tick count.
    virtual uint32_t TickCount() = 0;
    // A stopped timer whose ticks call onTimer on the UI thread; an
    // exception that escapes onTimer is reported as the application reports
    // exceptions (an error box). Ticks do not queue up: a tick due while the previous one is still waiting to be
    // handled is dropped, as timer messages are.
    virtual std::unique_ptr<WindowTimer> CreateTimer(std::function<void()> onTimer) = 0;
};

// The service in force (the headless one until another is installed).
TimerService& CurrentTimerService();
void SetTimerService(TimerService* service);  // nullptr restores the default

// A clock and timers driven by the test: Advance moves the clock and fires
// every timer tick that falls due on the way, in time order. An exception
// from a tick leaves Advance at once, so tests see it.
class FakeTimerService : public TimerService {
public:
    explicit FakeTimerService(uint32_t startTick = 0) : now_(startTick) {}
    ~FakeTimerService() override;
    uint32_t TickCount() override { return now_; }
    std::unique_ptr<WindowTimer> CreateTimer(std::function<void()> onTimer) override;

    void Advance(uint32_t ms);
    // Moves the clock without firing anything (a busy UI thread).
    void Jump(uint32_t ms) {
        now_ += ms;
        elapsed_ += ms;
    }
    // Makes Start fail from now on, as a platform out of timers does.
    void SetRefuseTimers(bool refuse) { refuse_ = refuse; }
    int RunningTimers() const;
    // The interval of the running timer with that creation number (0 when stopped).
    uint32_t IntervalOf(int timerNumber) const;
    int TimersCreated() const { return nextId_; }

private:
    friend class FakeWindowTimer;
    struct Running {
        uint32_t interval;
        uint64_t due;
        std::function<void()>* onTimer;
    };
    uint32_t now_;
    uint64_t elapsed_ = 0;  // the clock without wrapping, for ordering ticks
    bool refuse_ = false;
    int nextId_ = 0;
    std::map<int, Running> running_;
};

}  // namespace nv::platform
