#pragma once
// A peer program started with an argument vector in a folder of its own
// (lrzsz, socat, the Kermits): waited for with a limit, or stopped.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nv::test {

class SpawnedPeer {
public:
    // stdin and stdout of the program can be a device (a pty link) or a file.
    SpawnedPeer(const std::vector<std::string>& args, const std::string& cwd = "", const std::string& in = "",
                const std::string& out = "") {
        std::vector<std::string> a = args;
        std::vector<char*> argv;
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
        if (!in.empty()) posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDWR | O_NOCTTY, 0);
        if (!out.empty()) posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_RDWR | O_NOCTTY, 0);
        int devnull = 2;
        posix_spawn_file_actions_addopen(&fa, devnull, "/dev/null", O_WRONLY, 0);
        // The peer gets the default signal actions even when this test runs
        // with SIGINT ignored (a background job), so that an interrupt
        // reaches the peer's own handler.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        if (posix_spawnp(&pid_, argv[0], &fa, &attr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&fa);
    }
    ~SpawnedPeer() { Stop(); }
    SpawnedPeer(const SpawnedPeer&) = delete;
    SpawnedPeer& operator=(const SpawnedPeer&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit status, or -1 when it did not end within the limit.
    int Wait(int timeoutMs) {
        if (pid_ <= 0) return status_;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int st;
            pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                return status_;
            }
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void Signal(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (Wait(2000) < 0) {
            kill(pid_, SIGKILL);
            Wait(2000);
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace nv::test
