#pragma once
// A port component whose dispatcher is a FakeDispatcher, so that tests feed
// received bytes and run the passes on the test thread.
#include "comm/core/sio_port.h"
#include "fake_dispatcher.h"
#include "platform/base/ui_dispatcher.h"

namespace nv::test {

class FakePort : public TSioComPort {
public:
    FakePort() {
        SetComNumber(1);
        SetPromptForPort(false);
    }
    FakeDispatcher* Fake() { return static_cast<FakeDispatcher*>(CurrentDispatcher()); }
    int dispatchersMade = 0;
    int failOpenWith = 0;  // system error for the next open
    bool failByPermission = false;

protected:
    std::unique_ptr<TSioBaseDispatcher> MakeDispatcher() override {
        ++dispatchersMade;
        auto d = std::make_unique<FakeDispatcher>(this);
        if (failOpenWith) {
            d->openResult = -1;
            d->openError = failOpenWith;
            d->openRefusedByPermission = failByPermission;
        }
        return d;
    }
};

// Installs a queue dispatcher owned by the test thread for the test's life.
class UiScope {
public:
    UiScope() { platform::SetUiDispatcher(&ui); }
    ~UiScope() {
        ui.ProcessMessages();
        platform::SetUiDispatcher(nullptr);
    }
    platform::QueueUiDispatcher ui;
};

}  // namespace nv::test
