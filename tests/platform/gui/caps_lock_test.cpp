#include "platform/gui/caps_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/platform/gui/gui_test_app.h"

extern char** environ;

namespace nv::platform {
namespace {

// A private X server for the test; it picks a free display number itself
// and writes it to a pipe (-displayfd), so parallel runs never share one.
class XvfbServer {
public:
    XvfbServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                         "320x240x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (pid_ > 0) {
            // The number arrives once the server is ready (at most 10 s).
            std::string number;
            pollfd p{fds[0], POLLIN, 0};
            for (int i = 0; i < 100 && number.find('\n') == std::string::npos; ++i) {
                if (poll(&p, 1, 100) <= 0) continue;
                char c[16];
                ssize_t n = read(fds[0], c, sizeof c);
                if (n <= 0) break;
                number.append(c, static_cast<size_t>(n));
            }
            if (number.find('\n') != std::string::npos) {
                std::string n = number.substr(0, number.find('\n'));
                name_ = ":" + n;
                std::string sock = "/tmp/.X11-unix/X" + n;
                struct stat st;
                for (int i = 0; i < 250 && stat(sock.c_str(), &st) != 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ready_ = stat(sock.c_str(), &st) == 0;
            }
        }
        close(fds[0]);
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st;
            waitpid(pid_, &st, 0);
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string name_;
};

// The server takes key events on a thread of its own: wait (at most 2 s)
// for the lock state to become what is expected.
bool CapsLockBecomes(const std::string& display, bool on) {
    for (int i = 0; i < 100; ++i) {
        if (CapsLockOnDisplay(display) == on) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(CapsLockTest, PressingTogglesTheLockOnAnXServer) {
    XvfbServer x;
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    bool before = CapsLockOnDisplay(x.Name());
    // A server that has just come up may still be loading its keyboard map;
    // a refused press presses nothing, so asking again is safe.
    bool pressed = false;
    for (int i = 0; i < 100 && !pressed; ++i) {
        pressed = ToggleCapsLockOnDisplay(x.Name());
        if (!pressed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(CapsLockBecomes(x.Name(), !before));
    ASSERT_TRUE(ToggleCapsLockOnDisplay(x.Name()));
    EXPECT_TRUE(CapsLockBecomes(x.Name(), before));
}

TEST(CapsLockTest, DisplaysWithoutKeyPressingSayNo) {
    testing::GuiApp();  // offscreen: no X server behind the application
    EXPECT_FALSE(ToggleCapsLock());
    EXPECT_FALSE(ToggleCapsLockOnDisplay(":12345"));
}

}  // namespace
}  // namespace nv::platform
