#pragma once
// The machine's end of a pseudo-terminal pair read on a thread of its own,
// as a machine on its own line would read it.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace nv::test {

class LineReader {
public:
    ~LineReader() { Stop(); }
    void Start(int fd) {
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this, fd] {
            char buf[4096];
            while (!stop_) {
                ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> l(mu_);
                    captured_.append(buf, size_t(n));
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    bool Running() const { return thread_.joinable(); }
    std::string Captured() {
        std::lock_guard<std::mutex> l(mu_);
        return captured_;
    }
    std::string Take() {
        std::lock_guard<std::mutex> l(mu_);
        return std::exchange(captured_, std::string());
    }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mu_;
    std::string captured_;
};

}  // namespace nv::test
