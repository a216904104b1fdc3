#pragma once
// A protocol component on the fake port with the clock moved by hand: each
// turn is one pass of the dispatcher and one tick of time, so that a test
// plays the other side of a transfer byte by byte.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "comm/core/sio_protocol_component.h"
#include "fake_port.h"
#include "support/test_support.h"

namespace nv::test {

class ScriptedLine : public ::testing::Test {
protected:
    void Select(TProtocolType type) {
        SetMsClockForTesting([this] { return ms.load(); });
        port.SetOpen(true);
        proto.SetComPort(&port);
        proto.SetProtocolType(type);
        proto.SetDestinationDirectory(dir.Path());
        proto.OnProtocolFinish = [this](TSioCustomProtocol&, int code) {
            result = code;
            finished = true;
        };
        proto.OnProtocolLog = [this](TSioCustomProtocol&, uint16_t l) { logs.push_back(l); };
    }
    void TearDown() override {
        port.SetOpen(false);
        SetMsClockForTesting(nullptr);
    }
    void Turn() {
        port.Fake()->Drain();
        port.Fake()->ProcessTimeouts();
        ui.ui.ProcessMessages();
        ms += 55;
    }
    // Feeds bytes from the other side; what our side sent in answer.
    std::string FeedBytes(const std::string& bytes) {
        size_t before = port.Fake()->deviceOutput.size();
        port.Fake()->Receive(bytes);
        Turn();
        Turn();
        return port.Fake()->deviceOutput.substr(before);
    }
    // Lets time pass until the transfer has ended.
    void RunToEnd(int turns = 2000) {
        for (int i = 0; i < turns && !finished; ++i) Turn();
        ASSERT_TRUE(finished);
    }
    std::atomic<uint32_t> ms{1000000};
    UiScope ui;
    TempDir dir;
    FakePort port;
    TSioProtocol proto;
    bool finished = false;
    int result = 1;
    std::vector<int> logs;
};

}  // namespace nv::test
