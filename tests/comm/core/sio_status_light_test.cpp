// The status-light controller on a scripted port.
#include <gtest/gtest.h>

#include <atomic>

#include "comm/core/sio_status_light.h"
#include "fake_port.h"

namespace nv {
namespace {

using test::FakePort;
using test::UiScope;

struct Lamp : TSioLamp {
    bool lit = false;
    int changes = 0;
    bool Lit() const override { return lit; }
    void SetLit(bool on) override {
        lit = on;
        ++changes;
    }
};

class LightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMsClockForTesting([this] { return ms.load(); });
        TLightSet set;
        set.RXDLight = &rxd;
        set.TXDLight = &txd;
        set.DCDLight = &dcd;
        set.ERRORLight = &err;
        c.SetLights(set);
    }
    void TearDown() override {
        port.SetOpen(false);
        SetMsClockForTesting(nullptr);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ms += 55;
            port.Fake()->ProcessTimeouts();
        }
    }
    std::atomic<uint32_t> ms{5000000};
    UiScope ui;
    FakePort port;
    TSioSLController c;
    Lamp rxd, txd, dcd, err;
};

TEST_F(LightsTest, WithoutAPortMonitoringIsRefused) {
    try {
        c.SetMonitoring(true);
        FAIL();
    } catch (const EPortNotAssigned& e) {
        EXPECT_EQ(e.ErrorCode(), -1005);
    }
}

TEST_F(LightsTest, LampsFollowTrafficLinesAndErrorsAndTheFormsHandlerStillRuns) {
    int formTimers = 0;
    port.SetOnTriggerTimer([&](TSioCustomComPort&, uint16_t) { ++formTimers; });
    c.SetComPort(&port);
    c.SetMonitoring(true);  // the port is closed: starts when it opens
    EXPECT_FALSE(c.Monitoring());
    port.Fake();  // no dispatcher yet
    port.SetOpen(true);
    ASSERT_TRUE(c.Monitoring());
    int formTimer = port.AddTimerTrigger();
    port.SetTimerTrigger(formTimer, 1, true);

    port.Fake()->modemStates = msDCD;
    port.Fake()->ProcessCommEvent(EV_RLSD);
    EXPECT_TRUE(dcd.lit);

    port.Fake()->Receive("abc");
    EXPECT_TRUE(rxd.lit);
    Tick(3);
    EXPECT_TRUE(rxd.lit);  // the bytes are still waiting
    port.Fake()->FlushInBuffer();
    Tick(2);
    EXPECT_FALSE(rxd.lit);

    port.PutString("xyz");
    port.Fake()->Drain();
    Tick();
    EXPECT_TRUE(txd.lit);
    Tick(2);
    EXPECT_FALSE(txd.lit);

    port.Fake()->pendingErrors = CE_FRAME;
    port.Fake()->ProcessCommEvent(EV_ERR);
    EXPECT_TRUE(err.lit);
    Tick(37);
    EXPECT_FALSE(err.lit);
    EXPECT_GE(formTimers, 1);

    port.SetOpen(false);  // closing stops, reopening starts again
    EXPECT_FALSE(c.Monitoring());
    port.SetOpen(true);
    EXPECT_TRUE(c.Monitoring());
    c.SetMonitoring(false);
    EXPECT_FALSE(dcd.lit);
}

}  // namespace
}  // namespace nv
