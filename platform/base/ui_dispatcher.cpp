#include "platform/base/ui_dispatcher.h"

#include <chrono>

namespace nv::platform {

struct SendState {
    std::mutex m;
    std::condition_variable cv;
    bool started = false;
    bool done = false;
    bool cancelled = false;
};

namespace {
UiDispatcher* g_dispatcher = nullptr;
std::mutex g_dispatcherMutex;
}  // namespace

UiDispatcher& CurrentUiDispatcher() {
    std::lock_guard<std::mutex> lock(g_dispatcherMutex);
    if (!g_dispatcher) {
        static QueueUiDispatcher fallback;
        return fallback;
    }
    return *g_dispatcher;
}

void SetUiDispatcher(UiDispatcher* dispatcher) {
    std::lock_guard<std::mutex> lock(g_dispatcherMutex);
    g_dispatcher = dispatcher;
}

QueueUiDispatcher::QueueUiDispatcher() : uiThread_(std::this_thread::get_id()) {}

void QueueUiDispatcher::SetUiThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    uiThread_ = id;
}

bool QueueUiDispatcher::IsUiThread() const { return std::this_thread::get_id() == uiThread_; }

void QueueUiDispatcher::Post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({std::move(fn), nullptr});
    }
    cv_.notify_all();
}

bool QueueUiDispatcher::Send(std::function<void()> fn, int timeoutMs) {
    if (IsUiThread()) {
        fn();
        return true;
    }
    auto st = std::make_shared<SendState>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({std::move(fn), st});
    }
    cv_.notify_all();
    std::unique_lock<std::mutex> lock(st->m);
    if (!st->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return st->started; })) {
        st->cancelled = true;
        return false;
    }
    st->cv.wait(lock, [&] { return st->done; });
    return true;
}

void QueueUiDispatcher::ProcessMessages() {
    for (;;) {
        Item item;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        if (item.send) {
            {
                std::lock_guard<std::mutex> lock(item.send->m);
                if (item.send->cancelled) continue;
                item.send->started = true;
            }
            item.send->cv.notify_all();
            item.fn();
            {
                std::lock_guard<std::mutex> lock(item.send->m);
                item.send->done = true;
            }
            item.send->cv.notify_all();
        } else {
            item.fn();
        }
    }
}

int QueueUiDispatcher::WaitAndProcess(int timeoutMs) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !queue_.empty(); });
    }
    int n = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        n = static_cast<int>(queue_.size());
    }
    ProcessMessages();
    return n;
}

bool QueueUiDispatcher::RunUntil(const std::function<bool()>& pred, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= end) return pred();
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
        WaitAndProcess(left < 20 ? left : 20);
    }
    return true;
}

}  // namespace nv::platform
