#pragma once
// One application object for the whole test program.
#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"

namespace nv::test {

inline platform::TApplication& App() {
    static int argc = 1;
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    static platform::TApplication* app = new platform::TApplication(argc, argv);
    return *app;
}

}  // namespace nv::test
