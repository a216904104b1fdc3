#include "platform/base/timer_service.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"

namespace nv::platform {

namespace {

// A timer thread that posts ticks to the UI dispatcher; at most one posted
// tick waits at a time.
class DispatcherTimer : public WindowTimer {
public:
    explicit DispatcherTimer(std::function<void()> onTimer)
        : state_(std::make_shared<State>()) {
        state_->onTimer = std::move(onTimer);
    }
    ~DispatcherTimer() override {
        Stop();
        std::lock_guard<std::mutex> g(state_->mutex);
        state_->onTimer = nullptr;  // a tick still queued does nothing
    }

    bool Start(uint32_t intervalMs) override {
        Stop();
        if (intervalMs == 0) return true;
        std::lock_guard<std::mutex> g(state_->mutex);
        state_->stop = false;
        ++state_->generation;
        const uint64_t generation = state_->generation;
        UiDispatcher* dispatcher = &CurrentUiDispatcher();
        auto state = state_;
        thread_ = std::thread([state, intervalMs, generation, dispatcher] {
            std::unique_lock<std::mutex> lock(state->mutex);
            auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(intervalMs);
            while (!state->cv.wait_until(lock, next, [&] { return state->stop; })) {
                next += std::chrono::milliseconds(intervalMs);
                if (std::chrono::steady_clock::now() > next) next = std::chrono::steady_clock::now();
                if (state->pending) continue;
                state->pending = true;
                dispatcher->Post([state, generation] {
                    std::function<void()> fn;
                    {
                        std::lock_guard<std::mutex> g2(state->mutex);
                        state->pending = false;
                        if (state->generation != generation || state->stop) return;
                        fn = state->onTimer;
                    }
                    if (!fn) return;
                    // What a tick handler lets escape is reported the way
                    // the application reports any exception of a message.
                    try {
                        fn();
                    } catch (const Exception& e) {
                        MessageDlg(e.Message(), MsgDlgType::mtError, mbOK, e.HelpContext());
                    } catch (const std::exception& e) {
                        MessageDlg(e.what(), MsgDlgType::mtError, mbOK);
                    }
                });
            }
        });
        return true;
    }

    void Stop() override {
        {
            std::lock_guard<std::mutex> g(state_->mutex);
            state_->stop = true;
        }
        state_->cv.notify_all();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
        if (thread_.joinable()) thread_.detach();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool stop = true;
        bool pending = false;
        uint64_t generation = 0;
        std::function<void()> onTimer;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

class DispatcherTimerService : public TimerService {
public:
    uint32_t TickCount() override { return GetTickCount(); }
    std::unique_ptr<WindowTimer> CreateTimer(std::function<void()> onTimer) override {
        return std::make_unique<DispatcherTimer>(std::move(onTimer));
    }
};

std::atomic<TimerService*> installed{nullptr};

}  // namespace

TimerService& CurrentTimerService() {
    static DispatcherTimerService headless;
    TimerService* s = installed.load();
    return s ? *s : headless;
}

void SetTimerService(TimerService* service) { installed.store(service); }

// ---- FakeTimerService ----

class FakeWindowTimer : public WindowTimer {
public:
    FakeWindowTimer(FakeTimerService* service, int id, std::function<void()> onTimer)
        : service_(service), id_(id), onTimer_(std::move(onTimer)) {}
    ~FakeWindowTimer() override { Stop(); }
    bool Start(uint32_t intervalMs) override {
        Stop();
        if (service_->refuse_) return false;
        if (intervalMs == 0) return true;
        service_->running_[id_] = {intervalMs, service_->elapsed_ + intervalMs, &onTimer_};
        return true;
    }
    void Stop() override { service_->running_.erase(id_); }

private:
    FakeTimerService* service_;
    int id_;
    std::function<void()> onTimer_;
};

FakeTimerService::~FakeTimerService() = default;

std::unique_ptr<WindowTimer> FakeTimerService::CreateTimer(std::function<void()> onTimer) {
    return std::make_unique<FakeWindowTimer>(this, nextId_++, std::move(onTimer));
}

void FakeTimerService::Advance(uint32_t ms) {
    const uint64_t target = elapsed_ + ms;
    for (;;) {
        // The earliest tick due by the target; equal times go by timer number.
        auto next = running_.end();
        for (auto it = running_.begin(); it != running_.end(); ++it)
            if (it->second.due <= target && (next == running_.end() || it->second.due < next->second.due)) next = it;
        if (next == running_.end()) break;
        // A tick overdue after a Jump fires once, now.
        const uint64_t at = next->second.due > elapsed_ ? next->second.due : elapsed_;
        now_ += static_cast<uint32_t>(at - elapsed_);
        elapsed_ = at;
        next->second.due = at + next->second.interval;
        std::function<void()> fn = *next->second.onTimer;
        fn();  // may start, stop or destroy timers
    }
    now_ += static_cast<uint32_t>(target - elapsed_);
    elapsed_ = target;
}

int FakeTimerService::RunningTimers() const { return static_cast<int>(running_.size()); }

uint32_t FakeTimerService::IntervalOf(int timerNumber) const {
    auto it = running_.find(timerNumber);
    return it == running_.end() ? 0 : it->second.interval;
}

}  // namespace nv::platform
