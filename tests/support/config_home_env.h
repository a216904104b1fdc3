#pragma once
// A temporary configuration home for tests of the settings that live there:
// XDG_CONFIG_HOME and HOME point into a fresh folder (so that no test finds
// what another run or the user's own home left), the shared variables start
// afresh, and message boxes are recorded and answered with `answer`.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "support/test_support.h"

namespace nv::test {

class ConfigHomeEnv {
public:
    ConfigHomeEnv() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        const char* home = std::getenv("HOME");
        hadHome_ = home != nullptr;
        if (home) oldHome_ = home;
        const std::string newHome = dir_.File("home");
        platform::ForceDirectories(newHome);
        setenv("HOME", newHome.c_str(), 1);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        InitSharedVariables();
    }
    ~ConfigHomeEnv() {
        platform::SetMessageHandler(previous_);
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        if (hadHome_) setenv("HOME", oldHome_.c_str(), 1);
        else unsetenv("HOME");
    }
    ConfigHomeEnv(const ConfigHomeEnv&) = delete;
    ConfigHomeEnv& operator=(const ConfigHomeEnv&) = delete;

    std::string Path() const { return dir_.Path(); }
    std::string File(const std::string& n) const { return dir_.File(n); }

    std::vector<std::string> boxes;
    int answer = platform::mrYes;

private:
    TempDir dir_;
    bool hadOld_ = false, hadHome_ = false;
    std::string old_, oldHome_;
    platform::MessageHandler previous_;
};

}  // namespace nv::test
