#pragma once
// The main window offscreen with one mill machine set up, the message boxes
// collected, and the Calculators menu's items clicked as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "controls/misc/bound_dialog.h"
#include "main_form_driving.h"
#include "platform/base/message_box.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv::test {

struct CamMenuTest : ::testing::Test {
    CamMenuTest() {
        App();
        env = std::make_unique<WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\nFORMAT=1\r\nDIGR=4\r\n");
        CurrentMachine = "Haas";
        form = std::make_unique<TMainForm>();
    }
    ~CamMenuTest() override {
        TBoundDialog::SetShownHookForTesting(nullptr);
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    // The menu item, as a click on it.
    void Click(const char* id) {
        const int item = form->Item(id);
        ASSERT_NE(item, 0) << id;
        ASSERT_TRUE(form->Frame().ItemEnabled(item)) << id;
        ASSERT_TRUE(form->Frame().TriggerItem(item)) << id;
        App().ProcessMessages();
    }
    std::string ActiveText() {
        TEditorWindowModel* w = form->Workbench().ActiveWindow();
        return w ? ParaTexts(w->Editor()) : "(no window)";
    }

    std::unique_ptr<WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
};

}  // namespace nv::test
