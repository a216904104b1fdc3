#pragma once
// A temporary common folder for the machine tests: XDG_CONFIG_HOME in a fresh
// folder, the shared variables started afresh with "WPOSTS.INI" there, and
// message boxes recorded and answered.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "support/test_support.h"

namespace nv::test {

class MachineEnv {
public:
    MachineEnv() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        InitSharedVariables();
        MachinesFolder = CommonFolder;
        MachinesIniPath = MachinesFolder + "WPOSTS.INI";
    }
    ~MachineEnv() {
        platform::SetMessageHandler(previous_);
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        CurrentMachine.clear();
    }
    std::string File(const std::string& n) const { return dir_.File(n); }

    std::vector<std::string> boxes;
    int answer = platform::mrYes;

private:
    TempDir dir_;
    bool hadOld_ = false;
    std::string old_;
    platform::MessageHandler previous_;
};

// Python's view of one section: "key=value" lines (keys lower-cased), in order.
inline std::string PythonSection(const std::string& file, const std::string& section) {
    std::string out;
    RunPython(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "s=[x for x in c.sections() if x.lower()==sys.argv[2].lower()]\n"
        "for k,v in (c[s[0]].items() if s else []): print(k+'='+v)\n",
        {file, section}, out);
    return out;
}

}  // namespace nv::test
