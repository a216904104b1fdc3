// The port component's properties, open and close, events and saved
// triggers, on a scripted device.
#include <gtest/gtest.h>

#include "comm/core/com_select.h"
#include "comm/core/sio_port.h"
#include "fake_port.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::FakePort;
using test::UiScope;

TEST(SioPort, DefaultsAndNoPortSelected) {
    TSioComPort p;
    EXPECT_EQ(p.ComNumber(), 0);
    EXPECT_EQ(p.Baud(), 19200);
    EXPECT_EQ(p.Parity(), TParity::pNone);
    EXPECT_EQ(p.DataBits(), 8);
    EXPECT_EQ(p.StopBits(), 1);
    EXPECT_EQ(p.InSize(), 4096);
    EXPECT_EQ(p.OutSize(), 4096);
    EXPECT_TRUE(p.PromptForPort());
    EXPECT_TRUE(p.AutoOpen());
    EXPECT_EQ(p.TraceName(), "SIO.TRC");
    EXPECT_EQ(p.LogName(), "SIO.LOG");
    EXPECT_EQ(p.LengthTrigger(), 1);
    EXPECT_EQ(ComName(3), "COM3");
    EXPECT_EQ(p.OutBuffFree(), 4096);  // closed: the size
    p.SetPromptForPort(false);
    EXPECT_THROW(p.SetOpen(true), ENoPortSelected);
    EXPECT_FALSE(p.Open());
    // Prompting without a selector (no GUI) or with a cancelled one: no port.
    p.SetPromptForPort(true);
    EXPECT_THROW(p.SetOpen(true), ENoPortSelected);
    SetPortSelector([](int&) { return false; });
    EXPECT_THROW(p.SetOpen(true), ENoPortSelected);
    SetPortSelector(nullptr);
    p.SetAutoOpen(false);
    EXPECT_THROW(p.PutChar('x'), ECommNotOpen);
}

TEST(SioPort, OpenFailuresMapToTheirOwnMessages) {
    struct {
        int systemError;
        bool permission;
        const char* message;
    } cases[] = {
        {2, false, "ie_BadId - Specified comport doesn't exist"},
        {3, false, "ie_BadId - Specified comport doesn't exist"},
        {5, false, "ie_Open - device already open"},  // held by another program
        {5, true, "File access denied"},             // no permission for the device
        {6, false, "Invalid file handle"},
    };
    for (auto c : cases) {
        FakePort p;
        p.failOpenWith = c.systemError;
        p.failByPermission = c.permission;
        try {
            p.SetOpen(true);
            ADD_FAILURE() << c.systemError;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_FALSE(p.Open());
        EXPECT_EQ(p.CurrentDispatcher(), nullptr);
    }
}

TEST(SioPort, FlowControlDefaultsAndRs485) {
    FakePort p;
    p.SetInSize(8192);
    p.SetSWFlowOptions(TSWFlowOptions::swfBoth);
    EXPECT_EQ(p.BufferFull(), 6144);
    EXPECT_EQ(p.BufferResume(), 2048);
    p.SetBufferFull(9000);
    EXPECT_EQ(p.BufferFull(), 8100);
    p.SetBufferResume(9000);
    EXPECT_EQ(p.BufferResume(), 810);

    FakePort h;
    h.SetRS485Mode(true);
    h.SetHWFlowOptions({THWFlowOptions::hwfUseRTS});
    EXPECT_FALSE(h.RS485Mode());
    EXPECT_EQ(h.BufferFull(), static_cast<uint16_t>(4096 * 0.9));
    EXPECT_EQ(h.BufferResume(), static_cast<uint16_t>(4096 * 0.1));
    h.SetHWFlowOptions({THWFlowOptions::hwfUseRTS, THWFlowOptions::hwfRequireCTS, THWFlowOptions::hwfUseDTR});
    h.SetRS485Mode(true);
    EXPECT_FALSE(h.HWFlowOptions().Contains(THWFlowOptions::hwfUseRTS));
    EXPECT_FALSE(h.HWFlowOptions().Contains(THWFlowOptions::hwfRequireCTS));
    EXPECT_TRUE(h.HWFlowOptions().Contains(THWFlowOptions::hwfUseDTR));
    EXPECT_FALSE(h.RTS());
}

TEST(SioPort, TracingOnAClosedPortStoresOnlyOffOrOn) {
    FakePort p;
    p.SetTracing(TTraceLogState::tlDump);
    EXPECT_EQ(p.Tracing(), TTraceLogState::tlOff);
    p.SetTracing(TTraceLogState::tlOn);
    EXPECT_EQ(p.Tracing(), TTraceLogState::tlOn);
    p.SetLogging(TTraceLogState::tlPause);
    EXPECT_EQ(p.Logging(), TTraceLogState::tlOff);
}

TEST(SioPort, TraceStartsAtOpenAndIsWrittenAtClose) {
    test::TempDir dir;
    FakePort p;
    p.SetTraceName(dir.File("SIO.TRC"));
    p.SetTracing(TTraceLogState::tlOn);
    p.SetOpen(true);
    p.PutString("OK");
    p.SetOpen(false);
    EXPECT_EQ(test::ReadFile(dir.File("SIO.TRC")), "Transmit: \r\nOK");
    EXPECT_EQ(p.Tracing(), TTraceLogState::tlOff);
}

TEST(SioPort, ATraceThatCannotBeWrittenIsReportedAfterTheClose) {
    test::TempDir dir;
    FakePort p;
    p.SetTraceName(dir.File("missing/SIO.TRC"));
    p.SetOpen(true);
    p.SetTracing(TTraceLogState::tlOn);
    p.PutString("OK");
    try {
        p.SetOpen(false);
        FAIL();
    } catch (const platform::EInOutError& e) {
        EXPECT_GT(e.Code(), 0);
    }
    EXPECT_FALSE(p.Open());
    EXPECT_EQ(p.CurrentDispatcher(), nullptr);
    EXPECT_NO_THROW(p.SetOpen(true));
}

TEST(SioPort, TriggersSurviveACloseAndReopenWithTheirHandles) {
    FakePort p;
    p.SetOpen(true);
    int t = p.AddTimerTrigger();
    int s = p.AddStatusTrigger(stOutBuffFree);
    p.SetLengthTrigger(7);
    p.SetOpen(false);
    EXPECT_EQ(p.InBuffUsed(), 0);
    p.SetOpen(true);
    EXPECT_EQ(p.dispatchersMade, 2);
    EXPECT_NO_THROW(p.SetTimerTrigger(t, 5, true));
    EXPECT_NO_THROW(p.SetStatusTrigger(s, 1, true));
    EXPECT_EQ(p.CurrentDispatcher()->LengthTrigger(), 7);
    EXPECT_THROW(p.RemoveTrigger(t + 8 * 100), EBadTriggerHandle);
}

TEST(SioPort, EventsComeThroughTheTriggerWindow) {
    UiScope ui;
    FakePort p;
    std::vector<std::string> seen;
    p.SetOnTrigger([&](TSioCustomComPort&, uint16_t m, uint16_t h, uint16_t d) {
        seen.push_back("T" + std::to_string(m) + ":" + std::to_string(d));
    });
    p.SetOnTriggerAvail([&](TSioCustomComPort& cp, uint16_t n) {
        seen.push_back("A" + std::to_string(n));
        for (int i = 0; i < n; ++i) cp.GetChar();
    });
    p.SetOnTriggerOutbuffFree([&](TSioCustomComPort&) { seen.push_back("F"); });
    p.SetOpen(true);
    int h = p.AddStatusTrigger(stOutBuffFree);
    p.SetStatusTrigger(h, 100, true);
    p.Fake()->Receive("abc");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "T32260:4096");
    EXPECT_EQ(seen[1], "F");
    EXPECT_EQ(seen[2], "T32257:3");
    EXPECT_EQ(seen[3], "A3");
    EXPECT_EQ(p.InBuffUsed(), 0);
}

TEST(SioPort, CloseFromATimerHandlerIsDeferredAndReopensWhenAsked) {
    UiScope ui;
    std::atomic<uint32_t> ms{1000 * 55};
    SetMsClockForTesting([&] { return ms.load(); });
    FakePort p;
    int timer = 0;
    bool handlerReturned = false;
    p.SetOnTriggerTimer([&](TSioCustomComPort& cp, uint16_t h) {
        EXPECT_EQ(h, timer);
        cp.SetOpen(false);
        EXPECT_TRUE(cp.IsClosing());
        cp.SetOpen(true);  // asks for a reopen after the close
        handlerReturned = true;
    });
    p.SetOpen(true);
    timer = p.AddTimerTrigger();
    p.SetTimerTrigger(timer, 1, true);
    TSioBaseDispatcher* first = p.CurrentDispatcher();
    int firstHandle = first->Handle();
    ms += 2 * 55;
    p.Fake()->ProcessTimeouts();
    EXPECT_TRUE(handlerReturned);
    EXPECT_TRUE(p.IsClosing());
    EXPECT_TRUE(first->ClosePending());
    ASSERT_TRUE(ui.ui.RunUntil([&] { return p.Open() && !p.IsClosing(); }, 30000));
    EXPECT_EQ(p.dispatchersMade, 2);
    EXPECT_NE(p.CurrentDispatcher(), nullptr);
    EXPECT_NO_THROW(p.SetTimerTrigger(timer, 1, true));  // the trigger came back
    EXPECT_TRUE(DispatcherByHandle(firstHandle) == p.CurrentDispatcher() || DispatcherByHandle(firstHandle) == nullptr);
    SetMsClockForTesting(nullptr);
}

TEST(SioPort, PortSelectionModelRefusesOkWithAnEmptyList) {
    TComSelectModel m;
    EXPECT_FALSE(m.CanAccept());
    EXPECT_EQ(m.SelectedPort(), 0);
    m.SetItemIndex(0);  // nothing there to select
    EXPECT_EQ(m.ItemIndex(), -1);
    EXPECT_EQ(m.SelectedPort(), 0);
}

}  // namespace
}  // namespace nv
