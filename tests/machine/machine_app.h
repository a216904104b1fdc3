#pragma once
// The application object of the machine tests' windows, made once.
#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"

namespace nv::test {

inline platform::TApplication& MachineApp() {
    static int argc = 1;
    static char name[] = "test_machine";
    static char* argv[] = {name, nullptr};
    static platform::TApplication* app = new platform::TApplication(argc, argv);
    return *app;
}

}  // namespace nv::test
