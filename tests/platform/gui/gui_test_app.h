#pragma once
// One toolkit application for the whole test program, with the layer's
// services installed and the caret kept still.
#include <QApplication>

#include "platform/gui/application.h"
#include "platform/gui/modal_hook_failures.h"
#include "platform/gui/caret.h"

namespace nv::platform::testing {

inline QApplication& GuiApp() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        InstallGuiServices();
        SetCaretBlinking(false);
        return a;
    }();
    return *app;
}

}  // namespace nv::platform::testing
