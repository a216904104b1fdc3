#pragma once
// One application object for the whole test program.
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"
#include "plotter/core/nc_interpreter.h"

namespace nv::test {

inline platform::TApplication& PlotApp() {
    static int argc = 1;
    static char name[] = "test_plotter";
    static char* argv[] = {name, nullptr};
    static platform::TApplication* app = new platform::TApplication(argc, argv);
    return *app;
}

// A program held as lines, one block each.
class ProgramText : public TProgramSource {
public:
    std::vector<std::string> lines;
    int LineCount() const override { return int(lines.size()); }
    std::string_view Line(int n) const override { return lines[size_t(n - 1)]; }
};

}  // namespace nv::test
