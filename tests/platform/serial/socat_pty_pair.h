#pragma once
// A pair of pseudo-terminals joined by socat, for tests and measurements:
// bytes written to one link come out of the other. The links live in the
// folder given; socat is started with an argument vector and killed at the
// end.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nv::test {

class SocatPtyPair {
public:
    explicit SocatPtyPair(const std::string& dir) : a_(dir + "/ttyA"), b_(dir + "/ttyB") {
        std::vector<std::string> args = {"socat", "PTY,raw,echo=0,link=" + a_, "PTY,raw,echo=0,link=" + b_};
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "socat", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        // Wait for both links, at most 30 s (socat starts late on a busy machine).
        for (int i = 0; i < 1500 && !Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~SocatPtyPair() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // socat acts on the signal only once a write it is blocked in ends:
        // bytes for a side nobody reads any more would hold it for good.
        int st;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &st, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &st, 0);
    }
    SocatPtyPair(const SocatPtyPair&) = delete;
    SocatPtyPair& operator=(const SocatPtyPair&) = delete;

    bool Ready() const {
        struct stat st;
        return pid_ > 0 && lstat(a_.c_str(), &st) == 0 && lstat(b_.c_str(), &st) == 0;
    }
    const std::string& A() const { return a_; }
    const std::string& B() const { return b_; }
    pid_t Pid() const { return pid_; }

private:
    std::string a_, b_;
    pid_t pid_ = -1;
};

}  // namespace nv::test
