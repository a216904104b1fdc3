#include "platform/gui/caps_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

// A private X server for the test, on a display number no one uses.
class XvfbServer {
public:
    XvfbServer() {
        for (int n = 97; n < 140 && pid_ <= 0; ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            name_ = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb", name_, "-screen", "0", "320x240x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) {
                pid_ = -1;
                return;
            }
            for (int i = 0; i < 250 && stat(sock.c_str(), &st) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ready_ = stat(sock.c_str(), &st) == 0;
        }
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
    ASSERT_TRUE(ToggleCapsLockOnDisplay(x.Name()));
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
