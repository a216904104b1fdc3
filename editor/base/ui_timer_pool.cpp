#include "editor/base/ui_timer_pool.h"

#include <algorithm>
#include <limits>
#include <new>

#include "editor/base/ui_exceptions.h"

namespace nv {

namespace {
constexpr uint32_t kMinInterval = 55;  // the system timer's resolution
constexpr uint32_t kDueSlack = 27;     // half a timer step early still counts as due
}  // namespace

TUiTimerPool::TUiTimerPool(platform::TimerService* service)
    : service_(service ? service : &platform::CurrentTimerService()) {
    timer_ = service_->CreateTimer([this] { HandleTimer(); });
}

TUiTimerPool::~TUiTimerPool() {
    if (timer_) timer_->Stop();
    timer_.reset();
    triggers_.clear();
}

// The time since the last firing. When the tick count has wrapped the pool
// counts from the top of the signed range, as it always has: (2^31 - 1 - last)
// + (now - 2^31) in 32-bit arithmetic.
uint32_t TUiTimerPool::TimeSince(uint32_t now, uint32_t last) {
    if (now >= last) return now - last;
    return (0x7FFFFFFFu - last) + (now - 0x80000000u);
}

int TUiTimerPool::Add(uint32_t interval, TTriggerEvent callback) {
    return AddTrigger(interval, std::move(callback), true);
}

int TUiTimerPool::AddOneShot(uint32_t interval, TTriggerEvent callback) {
    return AddTrigger(interval, std::move(callback), false);
}

int TUiTimerPool::AddTrigger(uint32_t interval, TTriggerEvent callback, bool repeat) {
    int handle = 0;
    try {
        auto t = std::make_unique<Trigger>();
        for (const auto& x : triggers_) handle = std::max(handle, x->handle + 1);
        t->handle = handle;
        t->lastTick = service_->TickCount();
        t->interval = std::max(interval, kMinInterval);
        t->callback = std::move(callback);
        t->repeat = repeat;
        triggers_.push_back(std::move(t));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::stable_sort(triggers_.begin(), triggers_.end(),
                     [](const auto& a, const auto& b) { return a->interval < b->interval; });
    RecalcTimer();
    return handle;
}

void TUiTimerPool::Remove(int handle) {
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i]->handle == handle) {
            RemoveAt(i);
            return;
        }
}

void TUiTimerPool::RemoveAt(size_t index) {
    triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(index));
    RecalcTimer();
}

uint32_t TUiTimerPool::TriggerInterval(int handle) const {
    for (const auto& t : triggers_)
        if (t->handle == handle) return t->interval;
    return 0;
}

void TUiTimerPool::RecalcTimer() {
    const uint32_t now = service_->TickCount();
    int64_t step = std::numeric_limits<int64_t>::max();
    activeCount_ = 0;
    for (const auto& t : triggers_) {
        if (!t->active) continue;
        ++activeCount_;
        step = std::min<int64_t>(step, t->interval);
        const int64_t since = now >= t->lastTick ? int64_t(now - t->lastTick) : int64_t(0x7FFFFFFF);
        step = std::min<int64_t>(step, int64_t(t->interval) - since);
    }
    if (activeCount_ == 0) {
        step = 0;
    } else {
        if (step < kMinInterval) step = kMinInterval;
        // A common step of all intervals, so that each comes due on a tick.
        bool changed = true;
        while (changed && step > kMinInterval) {
            changed = false;
            for (const auto& t : triggers_) {
                const int64_t rest = int64_t(t->interval) % step;
                if (rest != 0) {
                    step -= rest;
                    changed = true;
                    break;
                }
            }
        }
        if (step < kMinInterval) step = kMinInterval;
    }
    timer_->Stop();
    timerInterval_ = 0;
    if (step != 0 && activeCount_ > 0) {
        if (!timer_->Start(static_cast<uint32_t>(step))) throw ENoTimersAvailable();
        timerInterval_ = static_cast<uint32_t>(step);
    }
}

void TUiTimerPool::HandleTimer() {
    const uint32_t now = service_->TickCount();
    // The list is read afresh at every step: callbacks may add and remove
    // triggers.
    size_t i = 0;
    while (i < triggers_.size()) {
        Trigger& t = *triggers_[i];
        if (!t.active) {
            ++i;
            continue;
        }
        const uint32_t since = TimeSince(now, t.lastTick);
        if (since < t.interval - kDueSlack) {
            ++i;
            continue;
        }
        t.lastTick = now;
        const int handle = t.handle;
        const uint32_t interval = t.interval;
        TTriggerEvent callback = t.callback;
        if (!t.repeat)
            RemoveAt(i);  // the next trigger moves into this position
        else
            ++i;
        const int elapsed = static_cast<int>(std::min<uint32_t>(since, 0x7FFFFFFFu));
        if (callback) callback(this, handle, interval, elapsed);
        if (onAllTriggers_) onAllTriggers_(this, handle, interval, elapsed);
    }
}

}  // namespace nv
