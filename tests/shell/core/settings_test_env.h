#pragma once
// A temporary configuration home for the settings tests: XDG_CONFIG_HOME
// points into a fresh folder, the shared variables start afresh, and message
// boxes are recorded and answered.
#include <string>

#include "support/config_home_env.h"
#include "support/test_support.h"

namespace nv::test {

using SettingsEnv = ConfigHomeEnv;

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
