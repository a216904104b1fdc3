// The dispatcher's rings, triggers, deliveries, trace and log, on a scripted
// device whose passes the tests run themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "comm/core/sio_dispatcher.h"
#include "fake_dispatcher.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::FakeDispatcher;

struct Delivery {
    uint32_t msg, w;
    int32_t l;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(d.OpenPort("\\\\.\\COM1", 19200, 0, 8, 1, 4096, 16, true, true), 0);
    }
    void TearDown() override { SetMsClockForTesting(nullptr); }
    // Records every delivery; reads `reads` bytes from each 32257.
    void Record(int reads = 0) {
        d.RegisterEventTriggerHandler(this, [this, reads](uint32_t m, uint32_t w, int32_t l) {
            got.push_back({m, w, l});
            for (int i = 0; i < reads && m == kMsgTriggerAvail; ++i) d.GetChar();
        });
    }
    FakeDispatcher d;
    std::vector<Delivery> got;
};

TEST_F(DispatcherTest, TriggerHandlesFollowTheCounterAndTellTheirKind) {
    EXPECT_EQ(d.AddTimerTrigger(), 8);
    EXPECT_EQ(d.AddTimerTrigger(), 16);
    EXPECT_EQ(d.AddTimerTrigger(), 24);
    EXPECT_EQ(d.AddStatusTrigger(stModem), 33);
    EXPECT_EQ(d.AddStatusTrigger(6), ecBadArgument);
    EXPECT_EQ(d.RemoveTrigger(32), ecBadTriggerHandle);
    EXPECT_EQ(d.RemoveTrigger(33), 0);
    EXPECT_EQ(d.RemoveTrigger(33), ecBadTriggerHandle);
    EXPECT_EQ(d.SetTimerTrigger(1, 5, true), ecBadTriggerHandle);
    EXPECT_EQ(d.SetStatusTrigger(16, 5, true), ecBadTriggerHandle);  // a timer handle is no status trigger
    d.SetLengthTrigger(4);
    EXPECT_EQ(d.RemoveTrigger(1), 0);
    EXPECT_EQ(d.LengthTrigger(), 0);
    EXPECT_EQ(d.SetDataPointer(nullptr, 4), ecBadArgument);
    EXPECT_EQ(d.AddDataTrigger(std::string(22, 'x'), false), ecTriggerTooLong);
}

TEST_F(DispatcherTest, LengthTriggerFiresOncePerArrival) {
    Record();
    d.SetLengthTrigger(10);
    d.Receive(std::string(12, 'a'));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, kMsgTriggerAvail);
    EXPECT_EQ(got[0].w, 12u);
    EXPECT_EQ(static_cast<uint32_t>(got[0].l) >> 16, static_cast<uint32_t>(d.Handle()));
    d.ProcessCommEvent(EV_RXCHAR);  // nothing new arrived, nothing was read
    EXPECT_EQ(got.size(), 1u);
    d.Receive("b");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].w, 13u);
}

TEST_F(DispatcherTest, HandlersOfOneDeliveryReadTheSameBytesAndTheTailMovesByTheMost) {
    d.SetLengthTrigger(1);
    std::string first, second;
    d.RegisterEventTriggerHandler(&first, [&](uint32_t m, uint32_t w, int32_t) {
        char b[3];
        ASSERT_EQ(d.GetBlock(b, 3), 3);
        first.assign(b, 3);
    });
    d.RegisterEventTriggerHandler(&second, [&](uint32_t m, uint32_t w, int32_t) {
        EXPECT_EQ(d.InBuffUsed(), 5);
        char b[2];
        ASSERT_EQ(d.GetBlock(b, 2), 2);
        second.assign(b, 2);
    });
    d.Receive("12345");
    EXPECT_EQ(first, "123");
    EXPECT_EQ(second, "12");
    EXPECT_EQ(d.InBuffUsed(), 2);
    EXPECT_EQ(d.GetChar(), '4');
}

TEST_F(DispatcherTest, AnotherThreadReadingDuringADeliveryNeverGetsAByteTwice) {
    // Two handlers of one notice; while the first runs, another thread
    // (the user-interface thread waiting for an XON, say) reads two bytes.
    // Before any handler has read, it takes them from the front; once one
    // has, they are the handlers' and it finds nothing until the notice is
    // handled. The second handler reads up to three bytes.
    struct {
        int firstReads;
        const char *other, *second, *after;
    } cases[] = {{0, "12", "345", ""}, {2, "", "123", "45"}};
    d.SetLengthTrigger(1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.firstReads);
        std::string other, second;
        d.RegisterEventTriggerHandler(&other, [&](uint32_t, uint32_t, int32_t) {
            for (int i = 0; i < c.firstReads; ++i) d.GetChar();
            std::thread([&] {
                char b[2];
                if (d.CharReady() && d.GetBlock(b, 2) == 2) other.assign(b, 2);
                EXPECT_EQ(d.InBuffUsed(), c.firstReads == 0 ? 3 : 0);
            }).join();
        });
        d.RegisterEventTriggerHandler(&second, [&](uint32_t, uint32_t, int32_t) {
            for (int i = 0; i < 3 && d.CharReady(); ++i) second += static_cast<char>(d.GetChar());
        });
        d.Receive("12345");
        d.DeregisterEventTriggerHandler(&other);
        d.DeregisterEventTriggerHandler(&second);
        std::string after;
        std::thread([&] {
            while (d.CharReady()) after += static_cast<char>(d.GetChar());
        }).join();
        EXPECT_EQ(other, c.other);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(DispatcherTest, ReadsAreAllOrNothing) {
    d.deviceInput = "abcd";
    d.FillInputRing();
    char b[5];
    EXPECT_EQ(d.GetBlock(b, 5), ecBufferIsEmpty);
    EXPECT_EQ(d.InBuffUsed(), 4);
    EXPECT_EQ(d.PeekChar(4), 'd');
    EXPECT_EQ(d.PeekChar(5), ecBufferIsEmpty);
    EXPECT_EQ(d.GetBlock(b, 4), 4);
    EXPECT_EQ(d.GetChar(), ecBufferIsEmpty);
}

TEST_F(DispatcherTest, InputRingWrapsAndStopsWhenFull) {
    std::string data;
    for (int i = 0; i < 10000; ++i) data.push_back(static_cast<char>(i * 7));
    d.deviceInput = data.substr(0, 6000);
    d.FillInputRing();
    std::string out(5000, '\0');
    ASSERT_EQ(d.GetBlock(out.data(), 5000), 5000);
    d.deviceInput += data.substr(6000);  // 4000 more: the ring takes them across its end
    d.FillInputRing();
    EXPECT_EQ(d.InBuffUsed(), 5000);
    d.deviceInput += std::string(4000, 'z');
    d.FillInputRing();
    EXPECT_EQ(d.InBuffUsed(), kInputRingSize);
    EXPECT_EQ(d.InBuffFree(), 0);
    EXPECT_TRUE(d.MoreInputWaiting());
    EXPECT_EQ(d.deviceInput.size(), 4000u - (kInputRingSize - 5000));
    std::string rest(kInputRingSize, '\0');
    ASSERT_EQ(d.GetBlock(rest.data(), kInputRingSize), kInputRingSize);
    EXPECT_EQ(rest.substr(0, 5000), data.substr(5000));
    EXPECT_EQ(rest.substr(5000), std::string(kInputRingSize - 5000, 'z'));
}

TEST_F(DispatcherTest, TransmitRingTakesExactlyItsSizeAndWraps) {
    EXPECT_EQ(d.PutBlock("0123456789ABCDEF", 16), 0);  // exactly the free space: full
    EXPECT_TRUE(d.TransmitFull());
    EXPECT_EQ(d.OutBuffFree(), 0);
    EXPECT_EQ(d.PutChar('x'), ecOutputBufferTooSmall);
    d.Drain();
    EXPECT_EQ(d.deviceOutput, "0123456789ABCDEF");

    d.SetTransmitIndicesForTesting(12, 12);
    EXPECT_EQ(d.PutBlock("abcdefghij", 10), 0);
    EXPECT_EQ(d.TransmitHead(), 6);
    EXPECT_EQ(d.OutBuffUsed(), 10);
    EXPECT_EQ(d.PutBlock("1234567", 7), ecOutputBufferTooSmall);
    d.deviceOutput.clear();
    d.Drain();
    EXPECT_EQ(d.deviceOutput, "abcdefghij");
    EXPECT_EQ(d.OutBuffUsed(), 0);
}

TEST_F(DispatcherTest, SetLineLeavesUnchangedSettingsAlone) {
    int calls = d.setStateCalls;
    EXPECT_EQ(d.SetLine(19200, 0, 8, 1), 0);
    EXPECT_EQ(d.SetLine(0, 5, 9, 3), 0);  // keep everything
    EXPECT_EQ(d.setStateCalls, calls);
    EXPECT_EQ(d.SetLine(9600, 2, 5, 2), 0);
    uint32_t baud;
    int parity, bits, stop;
    d.GetLine(baud, parity, bits, stop);
    EXPECT_EQ(baud, 9600u);
    EXPECT_EQ(parity, 2);
    EXPECT_EQ(bits, 5);
    EXPECT_EQ(d.state.StopBits, 1);  // five data bits: one and a half
    EXPECT_EQ(d.SetLine(0, 5, 4, 3), ecByteSize);
}

TEST_F(DispatcherTest, DataTriggerIgnoringCaseFiresAfterTheBytesAheadOfIt) {
    Record(1);
    d.SetLengthTrigger(1);
    int h = d.AddDataTrigger("AB", true);
    d.Receive("xab");
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].msg, kMsgTriggerAvail);
    EXPECT_EQ(got[0].w, 1u);
    EXPECT_EQ(got[1].msg, kMsgTriggerData);
    EXPECT_EQ(got[1].w, static_cast<uint32_t>(h));
    EXPECT_EQ(got[1].l & 0xFFFF, 2);
    // The matched bytes stay unread and are announced next.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].msg, kMsgTriggerAvail);
    EXPECT_EQ(got[2].w, 2u);
}

TEST_F(DispatcherTest, DataTriggerMatcherFindsOverlappingStarts) {
    struct Case {
        const char* trigger;
        const char* input;
        bool ignoreCase;
        int matches;
    } cases[] = {
        {"AAB", "AAAB", false, 1}, {"ABAC", "ABABAC", false, 1}, {"AB", "ab", false, 0},
        {"AB", "aBAb", true, 2},   {"A", "AAA", false, 3},       {"ABC", "ABABCABC", false, 2},
    };
    for (const auto& c : cases) {
        FakeDispatcher f;
        ASSERT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), 0);
        int n = 0;
        f.RegisterEventTriggerHandler(&n, [&](uint32_t m, uint32_t, int32_t) { n += m == kMsgTriggerData; });
        f.AddDataTrigger(c.trigger, c.ignoreCase);
        for (const char* p = c.input; *p; ++p) f.Receive(std::string(1, *p));
        EXPECT_EQ(n, c.matches) << c.trigger << " in " << c.input;
    }
}

TEST_F(DispatcherTest, StatusTriggersFireOnceUntilReactivated) {
    Record();
    int free = d.AddStatusTrigger(stOutBuffFree);
    ASSERT_EQ(d.SetStatusTrigger(free, 10, true), 0);
    d.ProcessTimeouts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, kMsgTriggerStatus);
    EXPECT_EQ(got[0].w, static_cast<uint32_t>(free));
    EXPECT_EQ(got[0].l & 0xFFFF, 16);
    d.ProcessTimeouts();
    EXPECT_EQ(got.size(), 1u);

    int modem = d.AddStatusTrigger(stModem);
    ASSERT_EQ(d.SetStatusTrigger(modem, msCTS, true), 0);
    d.modemStates = msCTS;
    d.ProcessCommEvent(EV_CTS);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].w & 7, static_cast<uint32_t>(stModem));
    EXPECT_EQ(d.CheckCTS(), 1);

    int line = d.AddStatusTrigger(stLine);
    ASSERT_EQ(d.SetStatusTrigger(line, 4, true), 0);  // framing
    d.pendingErrors = CE_FRAME | CE_BREAK;
    d.ProcessCommEvent(EV_ERR);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(d.GetLineError(), 4);
    EXPECT_EQ(d.GetLineError(), 9);  // the break stays until it is read
    EXPECT_TRUE(d.CheckLineBreak());
    EXPECT_EQ(d.GetLineError(), 0);
}

TEST_F(DispatcherTest, ModemChangeBitsClearOnReadButStatesStay) {
    d.modemStates = msDSR | msDCD;
    d.ProcessCommEvent(EV_DSR | EV_RLSD);
    uint8_t st = d.ReadModemStatus(0xFF);
    EXPECT_EQ(st & (msDDSR | msDDCD), msDDSR | msDDCD);
    EXPECT_EQ(d.CheckDSR(), 1);
    EXPECT_EQ(d.CheckDSR(), 1);
    EXPECT_EQ(d.ReadModemStatus(0xFF) & msDDSR, 0);
    EXPECT_EQ(d.ReadModemStatus(0xFF) & msDDCD, msDDCD);
    EXPECT_EQ(d.CheckDCD(), 1);
    EXPECT_EQ(d.ReadModemStatus(0xFF) & 0x0F, 0);
    d.ProcessCommEvent(EV_RING);  // a ring is reported once, through TERI
    EXPECT_EQ(d.CheckRI(), 1);
    EXPECT_EQ(d.CheckRI(), 0);
}

TEST_F(DispatcherTest, TimersRunOnTheTickClock) {
    std::atomic<uint32_t> ms{1000 * 55};
    SetMsClockForTesting([&] { return ms.load(); });
    Record();
    int a = d.AddTimerTrigger(), b = d.AddTimerTrigger();
    d.SetTimerTrigger(a, 10, true);
    d.SetTimerTrigger(b, 3, true);
    int32_t left = 0;
    ASSERT_EQ(d.TimerTicksRemaining(a, left), 0);
    EXPECT_EQ(left, 10);
    ms += 3 * 55;
    d.ProcessTimeouts();
    EXPECT_TRUE(got.empty());  // expiry needs now > expire
    ms += 55;
    d.ProcessTimeouts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, kMsgTriggerTimer);
    EXPECT_EQ(got[0].w, static_cast<uint32_t>(b));
    ms += 7 * 55;
    d.ProcessTimeouts();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].w, static_cast<uint32_t>(a));
    d.SetTimerTrigger(a, 0, true);  // the last interval again
    ASSERT_EQ(d.TimerTicksRemaining(a, left), 0);
    EXPECT_EQ(left, 10);
    d.SetTimerTrigger(a, 0, false);
    ms += 100 * 55;
    d.ProcessTimeouts();
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(DispatcherTest, InputIsReadWhileAHandlerKeepsReArmingItsTrigger) {
    // A handler that re-arms its trigger each time it fires, while the
    // condition stays met, keeps a loop of scans going (a sender the line
    // keeps up with): what arrives meanwhile must still be read and its data
    // trigger fire. The handler gives up after many firings in place of a
    // hang, and the test fails then.
    std::atomic<uint32_t> ms{55000};
    SetMsClockForTesting([&] { return ms.load(); });
    struct {
        const char* name;
        int kind;  // 0: a timer of one tick
        bool receivedDataPass;
    } cases[] = {
        {"output room", stOutBuffFree, false},
        {"output used", stOutBuffUsed, false},
        {"output room in a received-data pass", stOutBuffFree, true},
        {"timer", 0, false},
    };
    for (const auto& c : cases) {
        FakeDispatcher f;
        ASSERT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), 0);
        const int trigger = c.kind ? f.AddStatusTrigger(c.kind) : f.AddTimerTrigger();
        auto arm = [&] {
            if (c.kind) f.SetStatusTrigger(trigger, c.kind == stOutBuffFree ? 1 : 64, true);
            else f.SetTimerTrigger(trigger, 1, true);
            ms += 2 * 55;  // the timer has run out when it is looked at next
        };
        const int reposition = f.AddDataTrigger("ZRPOS", false);
        int firings = 0;
        bool seen = false;
        f.RegisterEventTriggerHandler(&firings, [&](uint32_t m, uint32_t w, int32_t) {
            if (m == kMsgTriggerData && w == static_cast<uint32_t>(reposition)) seen = true;
            if (w != static_cast<uint32_t>(trigger)) return;
            if (++firings == 3) f.deviceInput += "ZRPOS";  // arrives while the loop goes on
            if (!seen && firings < 10000) arm();
        });
        arm();
        if (c.receivedDataPass) f.Receive("x");
        else f.ProcessTimeouts();
        EXPECT_TRUE(seen) << c.name;
        EXPECT_LE(firings, 4) << c.name;  // the firing that saw the input was the last
        EXPECT_TRUE(f.deviceInput.empty()) << c.name;
    }
}

TEST_F(DispatcherTest, SavedTriggersComeBackWithTheirHandles) {
    int t = d.AddTimerTrigger();
    int s = d.AddStatusTrigger(stOutSent);
    d.SetLengthTrigger(3);
    TSavedTriggers saved;
    d.SaveTriggers(saved);
    d.RemoveAllTriggers();
    EXPECT_EQ(d.RemoveTrigger(t), ecBadTriggerHandle);
    d.RestoreTriggers(saved);
    EXPECT_EQ(d.LengthTrigger(), 3);
    EXPECT_EQ(d.RemoveTrigger(s), 0);
    EXPECT_EQ(d.SetTimerTrigger(t, 1, true), 0);
    EXPECT_NE(d.AddTimerTrigger(), t);
}

TEST_F(DispatcherTest, HandlerRemovedDuringDeliveryIsSkippedAndFreedAfterwards) {
    d.SetLengthTrigger(1);
    int calls = 0;
    d.RegisterEventTriggerHandler(&calls, [&](uint32_t, uint32_t, int32_t) {
        ++calls;
        d.DeregisterProcTriggerHandler(&d);
    });
    d.RegisterProcTriggerHandler(&d, [&](uint32_t, uint32_t, int32_t) { calls += 100; });
    d.Receive("a");
    EXPECT_EQ(calls, 1);
    d.Receive("b");
    EXPECT_EQ(calls, 2);
}

TEST_F(DispatcherTest, TraceDumpsByteForByte) {
    test::TempDir dir;
    ASSERT_EQ(d.StartTrace(100), 0);
    d.Receive("A\r\n");
    for (int i = 0; i < 3; ++i) d.GetChar();
    d.PutChar(static_cast<char>(200));
    ASSERT_EQ(d.WriteTrace(dir.File("hex.trc"), false, true), 0);
    EXPECT_EQ(test::ReadFile(dir.File("hex.trc")), "Receive: \r\nA[0D][0A]\r\n\r\nTransmit: \r\n[C8]");
    EXPECT_FALSE(d.HasTrace());

    ASSERT_EQ(d.StartTrace(100), 0);
    d.Receive("A\r\n ");
    for (int i = 0; i < 4; ++i) d.GetChar();
    ASSERT_EQ(d.WriteTrace(dir.File("dec.trc"), false, false), 0);
    EXPECT_EQ(test::ReadFile(dir.File("dec.trc")), "Receive: \r\nA[13][10] ");
    ASSERT_EQ(d.StartTrace(100), 0);
    d.Receive(" ~\x7f");
    for (int i = 0; i < 3; ++i) d.GetChar();
    ASSERT_EQ(d.WriteTrace(dir.File("blank.trc"), false, true), 0);
    EXPECT_EQ(test::ReadFile(dir.File("blank.trc")), "Receive: \r\n[20]~[7F]");

    ASSERT_EQ(d.StartTrace(100), 0);  // appended to what the file holds
    d.PutChar('Z');
    ASSERT_EQ(d.WriteTrace(dir.File("dec.trc"), true, false), 0);
    EXPECT_EQ(test::ReadFile(dir.File("dec.trc")), "Receive: \r\nA[13][10] Transmit: \r\nZ");

    ASSERT_EQ(d.StartTrace(3), 0);  // a 3-entry trace that saw 5 bytes
    d.Receive("12345");
    for (int i = 0; i < 5; ++i) d.GetChar();
    ASSERT_EQ(d.WriteTrace(dir.File("wrap.trc"), false, true), 0);
    EXPECT_EQ(test::ReadFile(dir.File("wrap.trc")), "Receive: \r\n345");

    ASSERT_EQ(d.StartTrace(100), 0);
    ASSERT_EQ(d.WriteTrace(dir.File("none.trc"), false, true), 0);  // nothing traced: no file
    EXPECT_FALSE(platform::FileExists(dir.File("none.trc")));
    EXPECT_EQ(d.StartTrace(kMaxTraceEntries + 1), ecBadArgument);

    ASSERT_EQ(d.StartTrace(100), 0);  // long lines break before column 78
    d.Receive(std::string(30, '\x01'));
    for (int i = 0; i < 30; ++i) d.GetChar();
    ASSERT_EQ(d.WriteTrace(dir.File("long.trc"), false, true), 0);
    std::string expect = "Receive: \r\n";
    for (int i = 0; i < 19; ++i) expect += "[01]";
    expect += "\r\n";
    for (int i = 0; i < 11; ++i) expect += "[01]";
    EXPECT_EQ(test::ReadFile(dir.File("long.trc")), expect);
}

TEST_F(DispatcherTest, LogDumpsTimedEntries) {
    test::TempDir dir;
    std::atomic<uint32_t> ms{500000};
    SetMsClockForTesting([&] { return ms.load(); });
    FakeDispatcher f;
    ASSERT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), 0);
    ASSERT_EQ(f.StartLog(10000), 0);
    ms += 1234;
    f.deviceInput = std::string("AB") + std::string(20, '\x02');
    f.FillInputRing();
    int s = f.AddStatusTrigger(stOutSent);
    ASSERT_EQ(f.WriteLog(dir.File("sio.log"), false, true), 0);
    std::string text = test::ReadFile(dir.File("sio.log"));
    std::vector<std::string> lines;
    for (size_t p = 0, q; p < text.size(); p = q + 2) {
        q = text.find("\r\n", p);
        if (q == std::string::npos) q = text.size();
        lines.push_back(text.substr(p, q - p));
    }
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "SIO v2.58");
    EXPECT_EQ(lines[1].rfind("Compiler : ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Operating System : ", 0), 0u);
    EXPECT_EQ(lines[3], "Time      Type      SubType       Data      OtherData");
    EXPECT_EQ(lines[4], "--------  --------  ------------  --------  ---------");
    auto items = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "[02]";
        return s;
    };
    // Data starts in column 45 and no line goes past column 78.
    EXPECT_EQ(lines[5], "0001.234  Dispatch  ReadCom       00000016  AB" + items(7));
    EXPECT_EQ(lines[6], std::string(44, ' ') + items(8));
    EXPECT_EQ(lines[7], std::string(44, ' ') + items(5));
    EXPECT_EQ(lines[8], "0001.234  TrigAllc  Status        " + platform::StringPrintf("%08x", s) + "  (Output sent)");
    EXPECT_FALSE(f.HasLog());
}

TEST_F(DispatcherTest, FullLogDropsItsOldestEntries) {
    test::TempDir dir;
    ASSERT_EQ(d.StartLog(40), 0);  // room for two bare entries
    d.SetLengthTrigger(1);
    d.SetLengthTrigger(2);
    d.SetLengthTrigger(3);
    d.AddDispatchEntry(19, 0, 100, std::string(100, 'x').data(), 9);  // larger than the log: dropped
    ASSERT_EQ(d.WriteLog(dir.File("l.log"), false, true), 0);
    std::string text = test::ReadFile(dir.File("l.log"));
    EXPECT_EQ(text.find("00000001"), std::string::npos);
    EXPECT_NE(text.find("TrDatChg  Avail         00000002"), std::string::npos);
    EXPECT_NE(text.find("TrDatChg  Avail         00000003"), std::string::npos);
    EXPECT_EQ(text.find("User"), std::string::npos);
}

TEST_F(DispatcherTest, OpenFailureGivesMinusTheSystemError) {
    FakeDispatcher f;
    f.openResult = -1;
    f.openError = 2;
    EXPECT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), -2);
    f.openError = 5;
    EXPECT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), -5);
    f.openResult = -8;
    EXPECT_EQ(f.OpenPort("x", 19200, 0, 8, 1, 4096, 64, true, true), -8);
}

}  // namespace
}  // namespace nv
