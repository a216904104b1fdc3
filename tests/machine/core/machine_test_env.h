#pragma once
// A temporary common folder for the machine tests: XDG_CONFIG_HOME in a fresh
// folder, the shared variables started afresh with "WPOSTS.INI" there, and
// message boxes recorded and answered.
#include <string>

#include "support/config_home_env.h"
#include "support/test_support.h"

namespace nv::test {

class MachineEnv : public ConfigHomeEnv {
public:
    MachineEnv() {
        MachinesFolder = CommonFolder;
        MachinesIniPath = MachinesFolder + "WPOSTS.INI";
    }
    ~MachineEnv() { CurrentMachine.clear(); }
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
