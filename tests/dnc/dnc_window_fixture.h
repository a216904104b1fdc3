#pragma once
// The main window over a socat pseudo-terminal pair: machine MILL on port 5,
// the pair's A side our line and the test holding the machine's end (B).
// Message boxes are answered OK and their texts kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "comm/core/sio_util.h"
#include "shell/core/workbench_env.h"
#include "dnc/core/line_reader.h"
#include "dnc/dnc_commands.h"
#include "dnc/dnc_terminal.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/common_dialogs.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "shell/core/shared_vars.h"
#include "app/main_form.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv::test {

struct DncWindowOptions {
    // Keys of the machine's section after its line settings.
    std::string machineKeys;
    // The program's data folder (the terminal capture) inside the test's folder.
    bool privateDataHome = false;
    // Also hold our own end open, so a closed port leaves the pair standing.
    bool holdOurEnd = false;
};

struct DncWindowFixture : ::testing::Test {
    explicit DncWindowFixture(const DncWindowOptions& o) {
        App();
        if (o.privateDataHome) {
            if (const char* old = std::getenv("XDG_DATA_HOME")) savedData_ = old;
            privateData_ = true;
            setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
        }
        env = std::make_unique<WorkbenchEnv>();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        pair = std::make_unique<SocatPtyPair>(dir.Path());
        WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\n");
        platform::SetSerialCommonFolder(dir.Path());
        hold = ::open(pair->B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (o.holdOurEnd) holdA = ::open(pair->A().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        WriteFile(MachinesIniPath,
                  "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=MILL\r\n"
                  "[MILL]\r\nPORT=5\r\nBAUD=115200\r\nDATABITS=8\r\nPARITY=N\r\nSTOPBITS=1\r\nFLOW=0\r\n" +
                      o.machineKeys);
        CurrentMachine = "MILL";
        DtrDelay = 1;
        DncAlert = true;
        form = std::make_unique<TMainForm>();
    }
    ~DncWindowFixture() override {
        reader.Stop();
        form.reset();
        platform::SetMessageHandler({});
        platform::SetDialogAnswersForTesting({});
        platform::TForm::SetModalHookForTesting(nullptr);
        if (hold >= 0) ::close(hold);
        if (holdA >= 0) ::close(holdA);
        platform::SetSerialCommonFolder("");
        env.reset();
        if (!privateData_) return;
        if (savedData_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
    }
    // Runs the message loop until done or the time is up.
    bool RunUntil(const std::function<bool()>& done, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            App().ProcessMessages();
            DelayMs(2);
        }
        return true;
    }
    // From a thread playing the machine: waits until done holds, asked on
    // the window's thread while its loop runs, or the time is up.
    static bool UiHolds(const std::function<bool()>& done, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            bool held = false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (platform::CurrentUiDispatcher().Send([&] { held = done(); }, static_cast<int>(left.count())) && held)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The main window's terminal of the DNC command.
    TDncTerminal* GoTerminal() {
        if (!pair->Ready() || !form->Start({})) return nullptr;
        App().ProcessMessages();
        if (!form->Run("dnc.go")) return nullptr;
        return MainDncTerminal();
    }

    TempDir dir;
    std::unique_ptr<WorkbenchEnv> env;
    std::unique_ptr<SocatPtyPair> pair;
    std::unique_ptr<TMainForm> form;
    int hold = -1, holdA = -1;
    LineReader reader;
    std::vector<std::string> boxes;

private:
    bool privateData_ = false;
    std::string savedData_;
};

}  // namespace nv::test
