#pragma once
// A temporary configuration home for the settings tests: XDG_CONFIG_HOME
// points into a fresh folder, the shared variables start afresh, and message
// boxes are recorded and answered.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "support/test_support.h"

namespace nv::test {

class SettingsEnv {
public:
    SettingsEnv() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        InitSharedVariables();
    }
    ~SettingsEnv() {
        platform::SetMessageHandler(previous_);
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }
    std::string Path() const { return dir_.Path(); }
    std::string File(const std::string& n) const { return dir_.File(n); }

    std::vector<std::string> boxes;
    int answer = platform::mrYes;

private:
    TempDir dir_;
    bool hadOld_ = false;
    std::string old_;
    platform::MessageHandler previous_;
};

// Reads an INI file with Python's configparser and prints "section/key=value"
// lines (keys lower-cased), one per entry, in file order.
inline std::string PythonDump(const std::string& file) {
    std::string out;
    RunPython(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "for s in c.sections():\n"
        "  for k,v in c[s].items(): print(s+'/'+k+'='+v)\n",
        {file}, out);
    return out;
}

}  // namespace nv::test
