#pragma once
// How worker threads reach the user-interface thread: work posted behind the
// messages already queued, or sent and waited for with a time-out. The GUI
// layer installs a dispatcher on its message loop; headless runs and tests
// use QueueUiDispatcher, drained by the thread that owns it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nv::platform {

class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    // Queues fn to run on the UI thread after everything queued before it.
    virtual void Post(std::function<void()> fn) = 0;
    // Runs fn on the UI thread and waits for it. On the UI thread itself fn
    // runs at once. Returns false when fn has not started within timeoutMs;
    // it is then cancelled and never runs.
    virtual bool Send(std::function<void()> fn, int timeoutMs) = 0;
    virtual bool IsUiThread() const = 0;
    // Runs what is queued (a nested message loop's "process messages").
    virtual void ProcessMessages() = 0;
};

// The dispatcher in force; a QueueUiDispatcher owned by the first thread that
// asks when nothing was installed.
UiDispatcher& CurrentUiDispatcher();
void SetUiDispatcher(UiDispatcher* dispatcher);  // nullptr restores the default

class QueueUiDispatcher : public UiDispatcher {
public:
    QueueUiDispatcher();  // the calling thread becomes the UI thread
    void Post(std::function<void()> fn) override;
    bool Send(std::function<void()> fn, int timeoutMs) override;
    bool IsUiThread() const override;
    void ProcessMessages() override;
    // Waits up to timeoutMs for work, runs what is queued; returns the number run.
    int WaitAndProcess(int timeoutMs);
    // Processes until pred() holds or timeoutMs passes; returns pred().
    bool RunUntil(const std::function<bool()>& pred, int timeoutMs);
    void SetUiThread(std::thread::id id);

private:
    struct Item {
        std::function<void()> fn;
        std::shared_ptr<struct SendState> send;
    };
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item> queue_;
    std::thread::id uiThread_;
};

}  // namespace nv::platform
