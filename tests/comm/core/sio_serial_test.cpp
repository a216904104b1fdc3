// The port, its dispatcher and its three threads on real pseudo-terminals:
// socat joins our line to a peer line that the test drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "../../platform/serial/socat_pty_pair.h"
#include "comm/core/com_select.h"
#include "comm/core/sio_packet.h"
#include "comm/core/sio_port.h"
#include "comm/core/sio_serial_dispatcher.h"
#include "fake_port.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv {
namespace {

using platform::SerialDevice;
using test::SocatPtyPair;
using test::TempDir;
using test::UiScope;
using Clock = std::chrono::steady_clock;

// A pty pair with our port number 5 mapped to its A side and the peer's
// device opened on its B side.
class LineTest : public ::testing::Test {
protected:
    void SetUp() override {
        pair = std::make_unique<SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + pair->A() + "\r\nCOM6=" + dir.File("none") +
                                                   "\r\nCOM7=" + pair->B() + "\r\n");
        platform::SetSerialCommonFolder(dir.Path());
        port.SetComNumber(5);
        port.SetPromptForPort(false);
        port.SetBaud(115200);
    }
    void TearDown() override {
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        peer.Close();
        platform::SetSerialCommonFolder("");
    }
    void OpenPeer() {
        ASSERT_EQ(peer.Open(pair->B()), 0);
        ASSERT_EQ(peer.SetLine({}), platform::SerialSetResult::Ok);
    }
    // Writes all bytes to the peer's line.
    // Writes all of s, waiting while the line is full; as long as the longest
    // test may run (60 s), so a loaded machine never cuts the data short.
    void PeerWrite(const std::string& s) {
        size_t done = 0;
        auto end = Clock::now() + std::chrono::seconds(60);
        while (done < s.size() && Clock::now() < end) {
            size_t n = peer.Write(s.data() + done, s.size() - done).count;
            if (n > 0) done += n;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Sends one flow-control character, waiting while the line is full.
    // With `got`, the peer goes on reading into it meanwhile: socat carries
    // both directions in one thread, and while it waits to hand our bytes to
    // a peer that stopped reading it takes nothing the peer writes, so the
    // character would wait behind a full line for ever.
    bool WriteFlowChar(char c, std::string* got = nullptr) {
        std::string buf(got ? 65536 : 0, '\0');
        for (int i = 0; i < 3000; ++i) {
            if (peer.Write(&c, 1).count == 1) return true;
            if (got) {
                size_t m = peer.Read(buf.data(), buf.size()).count;
                if (m > 0) {
                    got->append(buf.data(), m);
                    continue;
                }
            }
            platform::SerialWaitResult w;
            peer.Wait({got != nullptr, true}, 10, w);
        }
        ADD_FAILURE() << "flow character not sent";
        return false;
    }
    UiScope ui;
    TempDir dir;
    std::unique_ptr<SocatPtyPair> pair;
    TSioComPort port;
    SerialDevice peer;
};

std::string RandomBytes(size_t n, uint32_t seed, bool avoidFlowChars) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) {
        uint8_t b;
        do b = static_cast<uint8_t>(rng());
        while (avoidFlowChars && (b == 17 || b == 19));
        c = static_cast<char>(b);
    }
    return s;
}

TEST_F(LineTest, MissingAndHeldDevicesGiveTheirOwnErrors) {
    TSioWin32Dispatcher raw(nullptr);
    EXPECT_EQ(raw.OpenPort("\\\\.\\COM6", 19200, 0, 8, 1, 4096, 4096, true, true), -2);
    port.SetComNumber(6);
    try {
        port.SetOpen(true);
        FAIL();
    } catch (const EBadId& e) {
        EXPECT_EQ(e.ErrorCode(), -2001);
    }
    EXPECT_FALSE(port.Open());

    OpenPeer();  // the peer holds B
    EXPECT_EQ(raw.OpenPort("\\\\.\\COM7", 19200, 0, 8, 1, 4096, 4096, true, true), -5);
    port.SetComNumber(7);
    try {
        port.SetOpen(true);
        FAIL();
    } catch (const EAlreadyOpen& e) {
        EXPECT_EQ(e.ErrorCode(), -2008);
    }
    EXPECT_EQ(port.CurrentDispatcher(), nullptr);
}

TEST_F(LineTest, ThreadsStartOnceAndLinesOfAPseudoTerminalReadLow) {
    port.SetOpen(true);
    EXPECT_TRUE(port.CurrentDispatcher()->ThreadsRunning());
    try {
        port.CurrentDispatcher()->StartThreads();
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Dispatcher already started");
    }
    EXPECT_FALSE(port.CTS());
    EXPECT_FALSE(port.DSR());
    EXPECT_NO_THROW(port.SetDTR(false));
    EXPECT_NO_THROW(port.SendBreak(1, false));
    EXPECT_EQ(port.FlowState(), 0);
}

TEST_F(LineTest, PortSelectionListsPresentAndHeldPortsOnly) {
    OpenPeer();  // COM7 is held by the peer, COM6 has no device, COM5 is free
    TComSelectModel m;
    m.FormCreate();
    // An item names the port and then its device: "COM5 (/dev/pts/3)".
    auto is = [](const std::string& item, const std::string& n) { return item.rfind(n + " (", 0) == 0; };
    auto has = [&](const std::string& n) {
        return std::any_of(m.Items().begin(), m.Items().end(), [&](const std::string& i) { return is(i, n); });
    };
    EXPECT_TRUE(has("COM5"));
    EXPECT_TRUE(has("COM7"));
    EXPECT_FALSE(has("COM6"));
    ASSERT_TRUE(m.CanAccept());
    EXPECT_EQ(m.ItemIndex(), 0);
    for (size_t i = 0; i < m.Items().size(); ++i)
        if (is(m.Items()[i], "COM7")) m.SetItemIndex(static_cast<int>(i));
    EXPECT_EQ(m.SelectedPort(), 7);

    // The port asks the selector when it has no number.
    TSioComPort chooser;
    SetPortSelector([&, is](int& n) {
        TComSelectModel s;
        s.FormCreate();
        s.SetItemIndex(0);
        for (size_t i = 0; i < s.Items().size(); ++i)
            if (is(s.Items()[i], "COM5")) s.SetItemIndex(static_cast<int>(i));
        n = s.SelectedPort();
        return s.CanAccept();
    });
    chooser.SetOpen(true);
    SetPortSelector(nullptr);
    EXPECT_EQ(chooser.ComNumber(), 5);
    EXPECT_TRUE(chooser.Open());
    chooser.SetOpen(false);
}

TEST_F(LineTest, FourMegabytesEachWayAtOnceWithThePeerPausingUsByXoff) {
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    const size_t kSize = 4 << 20;
    // Our output is any byte; the peer's, which we read with XON/XOFF
    // obeyed, leaves out the two flow characters.
    const std::string ours = RandomBytes(kSize, 1, false);
    const std::string theirs = RandomBytes(kSize, 2, true);
    std::string ourGot, peerGot;
    ourGot.reserve(kSize);
    peerGot.reserve(kSize);
    std::atomic<bool> failed{false};
    std::atomic<int> flowWhileHeld{-1};
    std::atomic<size_t> heldAt{0}, afterPause{0};
    auto deadline = Clock::now() + std::chrono::seconds(60);

    std::thread writer([&] {
        size_t done = 0;
        while (done < kSize && Clock::now() < deadline) {
            int room = d->OutBuffFree();
            int n = static_cast<int>(std::min<size_t>(room, kSize - done));
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (d->PutBlock(ours.data() + done, n) != 0) {
                failed = true;
                return;
            }
            done += n;
        }
    });
    std::thread reader([&] {
        std::string buf(8192, '\0');
        while (ourGot.size() < kSize && Clock::now() < deadline) {
            int n = d->InBuffUsed();
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (d->GetBlock(buf.data(), n) != n) {
                failed = true;
                return;
            }
            ourGot.append(buf.data(), n);
        }
    });
    std::thread peerWriter([&] { PeerWrite(theirs); });

    // The peer reads our bytes, and once a megabyte has come it holds us by
    // XOFF, checks that the flow stops, and lets us go on with XON.
    bool paused = false;
    std::string buf(65536, '\0');
    while (peerGot.size() < kSize && Clock::now() < deadline) {
        size_t n = peer.Read(buf.data(), buf.size()).count;
        if (n > 0) peerGot.append(buf.data(), n);
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!paused && peerGot.size() >= (1u << 20)) {
            paused = true;
            WriteFlowChar(19, &peerGot);
            // The peer goes on reading until the XOFF has held us: socat
            // carries both directions in one thread, and a far end that
            // stopped reading would hold the XOFF up behind our bytes.
            auto heldBy = Clock::now() + std::chrono::seconds(30);
            while (port.FlowState() != 5 && Clock::now() < heldBy) {
                size_t m = peer.Read(buf.data(), buf.size()).count;
                if (m > 0) peerGot.append(buf.data(), m);
                else std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            flowWhileHeld = port.FlowState();
            // Drain what was already on its way (until the line has been
            // quiet for 300 ms, at most 20 s: socat may sit on a chunk
            // while a busy machine runs others), then the flow must stay
            // stopped.
            for (int quiet = 0, i = 0; quiet < 75 && i < 5000; ++i) {
                size_t m = peer.Read(buf.data(), buf.size()).count;
                if (m > 0) {
                    peerGot.append(buf.data(), m);
                    quiet = 0;
                } else {
                    ++quiet;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
            heldAt = peerGot.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            size_t m = peer.Read(buf.data(), buf.size()).count;
            afterPause = heldAt + (m > 0 ? static_cast<size_t>(m) : 0);
            if (m > 0) peerGot.append(buf.data(), m);
            WriteFlowChar(17, &peerGot);
        }
    }
    writer.join();
    reader.join();
    peerWriter.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(flowWhileHeld, 5);
    // A write the output thread had already begun when XOFF came may still
    // land, as a character in a UART's shift register would, and so may a
    // chunk socat had taken up before it (its buffer is 8 KB); with the
    // flow not stopped, 200 ms would bring megabytes.
    EXPECT_LE(afterPause.load() - heldAt.load(), 16384u);
    ASSERT_EQ(peerGot.size(), kSize);
    ASSERT_EQ(ourGot.size(), kSize);
    EXPECT_TRUE(peerGot == ours);
    EXPECT_TRUE(ourGot == theirs);
    EXPECT_EQ(port.LineError(), 0);
}

TEST_F(LineTest, TheUserInterfaceThreadReadingBesideTheHandlersGetsEachByteOnce) {
    // Two handlers on the dispatch thread, the first reading nothing, the
    // second one byte per notice, while this thread takes bytes as it polls
    // (as the wait for a machine's XON does): between them every byte once.
    OpenPeer();
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    d->SetLengthTrigger(1);
    std::atomic<size_t> notices{0};
    std::string handled;
    std::mutex m;
    d->RegisterEventTriggerHandler(&notices, [&](uint32_t msg, uint32_t, int32_t) {
        if (msg == kMsgTriggerAvail) ++notices;
    });
    d->RegisterEventTriggerHandler(&handled, [&](uint32_t msg, uint32_t, int32_t) {
        if (msg != kMsgTriggerAvail || !d->CharReady()) return;
        int c = d->GetChar();
        std::lock_guard<std::mutex> l(m);
        if (c >= 0) handled += static_cast<char>(c);
    });
    constexpr size_t kSize = 200000;
    std::string sent(kSize, '\0');
    for (size_t i = 0; i < kSize; ++i) sent[i] = static_cast<char>(i % 251);
    std::thread writer([&] { PeerWrite(sent); });
    std::string polled;
    auto total = [&] {
        std::lock_guard<std::mutex> l(m);
        return handled.size() + polled.size();
    };
    auto end = Clock::now() + std::chrono::seconds(60);
    while (total() < kSize && Clock::now() < end) {
        if (d->CharReady()) {
            int c = d->GetChar();
            if (c >= 0) polled += static_cast<char>(c);
        } else {
            std::this_thread::yield();
        }
    }
    writer.join();
    // Anything read twice would show here as bytes beyond the sent ones.
    ASSERT_TRUE(ui.ui.RunUntil([&] { return !d->CharReady(); }, 30000));
    d->DeregisterEventTriggerHandler(&notices);
    d->DeregisterEventTriggerHandler(&handled);
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(handled.size() + polled.size(), kSize);
    EXPECT_GT(notices.load(), 0u);
    std::array<size_t, 256> want{}, got{};
    for (char c : sent) ++want[static_cast<uint8_t>(c)];
    for (char c : handled + polled) ++got[static_cast<uint8_t>(c)];
    EXPECT_TRUE(want == got);
}

// A window's handler runs on the user-interface thread; once it has
// returned, that thread is no handler of the notice any more, though the
// dispatch thread still gives the notice to the next window. What it does
// then (the flush before a requested receive, and the receive's reads) acts
// on the line, never on the notice's bytes as if they were its own: else a
// request that started the receive would be read as the program's start.
TEST_F(LineTest, AFlushAfterAWindowsHandlerReturnedFlushesTheNoticesBytes) {
    OpenPeer();
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    d->SetLengthTrigger(9);  // one notice for the whole request
    struct Window : TTriggerWindow {
        std::function<void(uint32_t)> on;
        void TriggerMessage(uint32_t msg, uint32_t, int32_t) override {
            if (on) on(msg);
        }
    } first, second;
    int readable = -1;
    bool checked = false;
    first.on = [&](uint32_t msg) {
        if (msg != kMsgTriggerAvail || checked) return;
        checked = true;
        // Runs after this handler returned and before the second window's
        // message, which the dispatch thread sends only then.
        platform::CurrentUiDispatcher().Post([&] {
            d->FlushInBuffer();
            readable = d->InBuffUsed();
        });
    };
    d->RegisterWndTriggerHandler(&first);
    d->RegisterWndTriggerHandler(&second);
    PeerWrite("(RCV NEW)");
    EXPECT_TRUE(ui.ui.RunUntil([&] { return readable >= 0; }, 30000));
    EXPECT_EQ(readable, 0);
    EXPECT_TRUE(ui.ui.RunUntil([&] { return !d->Delivering(); }, 30000));
    EXPECT_EQ(d->InBuffUsed(), 0);
    d->DeregisterWndTriggerHandler(&first);
    d->DeregisterWndTriggerHandler(&second);
}

TEST_F(LineTest, ClosingFromInsideADataHandlerEndsCleanly) {
    OpenPeer();
    std::atomic<int> calls{0};
    bool returned = false;
    port.SetOnTriggerAvail([&](TSioCustomComPort& cp, uint16_t n) {
        ++calls;
        cp.SetOpen(false);  // on the UI thread, while the dispatch thread waits for us
        returned = true;
    });
    port.SetOpen(true);
    int handle = port.CurrentDispatcher()->Handle();
    PeerWrite("hello");
    ASSERT_TRUE(ui.ui.RunUntil([&] { return returned && !port.IsClosing(); }, 30000));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.CurrentDispatcher(), nullptr);
    EXPECT_EQ(DispatcherByHandle(handle), nullptr);

    // And from an event handler on the dispatch thread itself.
    port.SetOnTriggerAvail(nullptr);
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    std::atomic<bool> closed{false};
    d->RegisterEventTriggerHandler(&closed, [&](uint32_t m, uint32_t, int32_t) {
        if (m != kMsgTriggerAvail || closed) return;
        port.SetOpen(false);
        closed = true;
    });
    PeerWrite("again");
    ASSERT_TRUE(ui.ui.RunUntil([&] { return closed && !port.IsClosing(); }, 30000));
    EXPECT_EQ(port.CurrentDispatcher(), nullptr);
    port.SetOpen(true);  // the line can be opened again
    EXPECT_TRUE(port.Open());
}

TEST_F(LineTest, DestroyingThePortWhileADeliveryRunsEndsCleanly) {
    OpenPeer();
    auto doomed = std::make_unique<TSioComPort>();
    doomed->SetComNumber(5);
    doomed->SetPromptForPort(false);
    doomed->SetOpen(true);
    std::atomic<bool> inHandler{false};
    doomed->CurrentDispatcher()->RegisterEventTriggerHandler(&inHandler, [&](uint32_t m, uint32_t, int32_t) {
        if (m != kMsgTriggerAvail || inHandler) return;
        inHandler = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    PeerWrite("x");
    for (int i = 0; i < 6000 && !inHandler; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(inHandler);
    std::atomic<bool> done{false};
    std::thread destroyer([&] {
        doomed.reset();  // closes, stops the threads and frees the buffers
        done = true;
    });
    for (int i = 0; i < 6000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
        ADD_FAILURE() << "destroying the port did not end";
        std::abort();  // a hang would block the whole suite
    }
    destroyer.join();
}

TEST_F(LineTest, WhatAHandlerWritesGoesOutWhileTheHandlerStillRuns) {
    // Output written during a dispatch pass is gathered into one write, but
    // never held until the pass ends: a handler that writes and then waits
    // for the line (pacing, a drain before a rate change) is not stalled.
    OpenPeer();
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    std::atomic<bool> peerGotIt{false}, handlerSawIt{false}, handled{false};
    d->RegisterEventTriggerHandler(&handled, [&](uint32_t m, uint32_t, int32_t) {
        if (m != kMsgTriggerAvail || handled) return;
        handled = true;
        for (const char* piece : {"pi", "ng"}) d->PutBlock(piece, 2);
        auto end = Clock::now() + std::chrono::seconds(20);
        while (!peerGotIt && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        handlerSawIt = peerGotIt.load();
    });
    PeerWrite("x");
    std::string got;
    char buf[64];
    auto end = Clock::now() + std::chrono::seconds(20);
    while (got.size() < 4 && Clock::now() < end) {
        size_t n = peer.Read(buf, sizeof buf).count;
        if (n > 0) got.append(buf, n);
        else {
            platform::SerialWaitResult w;
            peer.Wait({true, false}, 10, w);
        }
    }
    peerGotIt = got == "ping";
    EXPECT_EQ(got, "ping");
    ASSERT_TRUE(ui.ui.RunUntil([&] { return handled && !d->Delivering(); }, 30000));
    EXPECT_TRUE(handlerSawIt);
    d->DeregisterEventTriggerHandler(&handled);
}

TEST_F(LineTest, WhatAHandlerWritesStaysQueuedUnderXoffAndComesWholeThroughAWrappingRing) {
    // A dispatch pass writes its own output: never while a received XOFF
    // holds it, and byte exact when its pieces wrap the ring and the line
    // fills, so that the output thread has to take over now and then.
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    const std::string held = RandomBytes(3000, 5, true);
    const std::string bulk = RandomBytes(1 << 20, 6, true);
    std::atomic<int> stage{0};   // 1: write `held`, 2: write `bulk`
    std::atomic<int> done{0};    // the stage whose writing ended
    std::atomic<int> usedAfterHeld{-1};
    std::atomic<bool> failed{false};
    auto deadline = Clock::now() + std::chrono::seconds(60);
    auto putAll = [&](const std::string& s, size_t piece) {
        for (size_t at = 0; at < s.size() && Clock::now() < deadline;) {
            int n = static_cast<int>(std::min(piece, s.size() - at));
            if (d->OutBuffFree() < n) {
                std::this_thread::yield();
                continue;
            }
            if (d->PutBlock(s.data() + at, n) != 0) {
                failed = true;
                return;
            }
            at += n;
        }
    };
    d->RegisterEventTriggerHandler(&stage, [&](uint32_t m, uint32_t, int32_t) {
        if (m != kMsgTriggerAvail || stage == done) return;
        if (stage == 1) {
            putAll(held, 250);
            usedAfterHeld = d->OutBuffUsed();
        } else {
            putAll(bulk, 333);
        }
        done = stage.load();
    });
    ASSERT_TRUE(WriteFlowChar(19));
    auto waitFor = [&](auto pred) {
        while (!pred() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return pred();
    };
    ASSERT_TRUE(waitFor([&] { return port.FlowState() == 5; }));
    stage = 1;
    PeerWrite("x");
    ASSERT_TRUE(waitFor([&] { return done == 1 && !d->Delivering(); }));
    EXPECT_EQ(usedAfterHeld, 3000);      // the pass wrote none of it
    EXPECT_EQ(port.OutBuffUsed(), 3000);  // nor did the end of the pass

    stage = 2;
    ASSERT_TRUE(WriteFlowChar(17));
    PeerWrite("y");
    const std::string want = held + bulk;
    std::string got;
    got.reserve(want.size());
    std::string buf(65536, '\0');
    while (got.size() < want.size() && Clock::now() < deadline) {
        size_t n = peer.Read(buf.data(), buf.size()).count;
        if (n > 0) got.append(buf.data(), n);
        else {
            platform::SerialWaitResult w;
            peer.Wait({true, false}, 10, w);
        }
    }
    EXPECT_TRUE(waitFor([&] { return done == 2 && !d->Delivering(); }));
    EXPECT_FALSE(failed);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    d->DeregisterEventTriggerHandler(&stage);
}

TEST_F(LineTest, ClosingWhileOutputIsHeldByXoffEndsPromptly) {
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    ASSERT_TRUE(WriteFlowChar(19));
    for (int i = 0; i < 6000 && port.FlowState() != 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(port.FlowState(), 5);
    port.PutString(std::string(3000, 'x'));
    EXPECT_EQ(port.OutBuffUsed(), 3000);  // held: nothing goes out
    auto closing = std::async(std::launch::async, [&] { port.SetOpen(false); });
    ASSERT_EQ(closing.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(port.Open());
    char c;
    EXPECT_EQ(peer.Read(&c, 1).count, 0u);  // the held bytes were flushed, not sent
}

TEST_F(LineTest, XoffIsSeenWhileOurInputIsNotBeingRead) {
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    // More than the ring and the input queue hold, and nobody reads it.
    const std::string backlog = RandomBytes(30000, 3, true);
    PeerWrite(backlog);
    ASSERT_TRUE(WriteFlowChar(19));
    for (int i = 0; i < 6000 && port.FlowState() != 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.FlowState(), 5);
    ASSERT_TRUE(WriteFlowChar(17));
    for (int i = 0; i < 6000 && port.FlowState() != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.FlowState(), 1);
    // Everything arrives, in order, without the flow characters.
    std::string got(backlog.size(), '\0');
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    size_t have = 0;
    for (int i = 0; i < 6000 && have < got.size(); ++i) {
        int n = d->InBuffUsed();
        if (n > 0 && d->GetBlock(got.data() + have, n) == n) have += n;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(have, backlog.size());
    EXPECT_TRUE(got == backlog);
}

TEST_F(LineTest, FlushDiscardsOutputHeldByXoff) {
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfTransmit);
    port.SetOpen(true);
    ASSERT_TRUE(WriteFlowChar(19));
    for (int i = 0; i < 6000 && port.FlowState() != 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    port.PutString(std::string(3000, 'x'));
    port.FlushOutBuffer();
    EXPECT_EQ(port.OutBuffUsed(), 0);
    port.PutString("after");
    ASSERT_TRUE(WriteFlowChar(17));
    std::string got;
    char buf[4096];
    for (int i = 0; i < 6000 && got.size() < 5; ++i) {
        size_t n = peer.Read(buf, sizeof buf).count;
        if (n > 0) got.append(buf, n);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, "after");
}

TEST_F(LineTest, WeHoldThePeerByXoffWhenOurInputFillsAndReleaseItByXon) {
    OpenPeer();
    port.SetSWFlowOptions(TSWFlowOptions::swfReceive);
    port.SetOpen(true);
    EXPECT_EQ(port.BufferFull(), 3072);
    EXPECT_EQ(port.BufferResume(), 1024);
    const std::string data = RandomBytes(20000, 4, false);
    PeerWrite(data);  // more than the ring and BufferFull together; nobody reads yet
    std::string fromUs;
    char buf[256];
    // Reads what we send until the expected flow character came last and
    // the line is quiet (at most 30 s, for a loaded machine).
    auto readFlow = [&](char last) {
        for (int i = 0; i < 6000; ++i) {
            size_t n = peer.Read(buf, sizeof buf).count;
            if (n > 0) fromUs.append(buf, n);
            else if (!fromUs.empty() && fromUs.back() == last) return;
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // While the dispatcher still takes what the line holds into the ring it
    // may release the peer once more before the ring fills: a quiet moment
    // after an XOFF is not yet the end. Reception ends held, with XOFF last.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        readFlow('\x13');
    } while (port.FlowState() != 6 && std::chrono::steady_clock::now() < settled);
    ASSERT_FALSE(fromUs.empty());
    EXPECT_EQ(fromUs.back(), '\x13');
    EXPECT_EQ(port.FlowState(), 6);  // reception held: XOFF sent
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    std::string got(data.size(), '\0');
    size_t have = 0;
    for (int i = 0; i < 6000 && have < got.size(); ++i) {
        int n = d->InBuffUsed();
        if (n > 0 && d->GetBlock(got.data() + have, n) == n) have += n;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(got == data);  // the receive side passes every byte, 17 and 19 too
    readFlow('\x11');
    // XOFF first, then XON and XOFF by turns, ending with XON.
    ASSERT_FALSE(fromUs.empty());
    for (size_t i = 0; i < fromUs.size(); ++i) EXPECT_EQ(fromUs[i], i % 2 ? '\x11' : '\x13') << i;
    EXPECT_EQ(fromUs.back(), '\x11');
    EXPECT_EQ(port.FlowState(), 1);
}

TEST_F(LineTest, AFailedWriteIsReportedAndItsBytesKept) {
    OpenPeer();
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    // The other side goes away: writes fail, and the bytes must not vanish
    // without a word.
    pair.reset();
    peer.Close();
    bool reported = false;
    for (int i = 0; i < 3000 && !reported; ++i) {
        int r = d->PutBlock("data", 4);
        reported = r == ecPutBlockFail;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reported);
    EXPECT_GT(d->OutBuffUsed(), 0);
}

TEST_F(LineTest, InputIsReadWhileAHandlerKeepsReArmingAnOutputRoomTrigger) {
    // A sender re-arms its output-room trigger each time it fires; while the
    // output thread keeps up, the room is always there and the trigger keeps
    // firing. What the peer sends meanwhile (a receiver's call to go back)
    // must still be read: once with nothing written, once with a piece each
    // firing that the peer takes. After 30 s without the input the handler
    // stops re-arming, as a watchdog, and the test fails.
    OpenPeer();
    port.SetOpen(true);
    TSioBaseDispatcher* d = port.CurrentDispatcher();
    const int room = d->AddStatusTrigger(stOutBuffFree);
    d->SetLengthTrigger(1);
    for (int piece : {0, 64}) {
        std::atomic<int> firings{0};
        std::atomic<size_t> put{0};
        std::atomic<bool> delivered{false}, giveUp{false};
        d->RegisterEventTriggerHandler(&firings, [&](uint32_t m, uint32_t w, int32_t) {
            if (m == kMsgTriggerAvail) {
                while (d->CharReady()) d->GetChar();
                delivered = true;
            }
            if (m != kMsgTriggerStatus || w != static_cast<uint32_t>(room)) return;
            ++firings;
            if (piece > 0 && d->OutBuffFree() >= piece && d->PutBlock(std::string(piece, 'p').data(), piece) == 0)
                put += piece;
            if (!delivered && !giveUp) d->SetStatusTrigger(room, 1, true);
        });
        std::atomic<bool> stop{false};
        std::atomic<size_t> taken{0};
        std::thread drain([&] {
            char buf[4096];
            while (!stop) {
                size_t n = peer.Read(buf, sizeof buf).count;
                taken += n;
                platform::SerialWaitResult w;
                if (n == 0) peer.Wait({true, false}, 10, w);
            }
        });
        d->SetStatusTrigger(room, 1, true);
        EXPECT_TRUE(ui.ui.RunUntil([&] { return firings > 100; }, 30000)) << piece;
        PeerWrite("ZRPOS");
        const bool inTime = ui.ui.RunUntil([&] { return delivered.load(); }, 30000);
        giveUp = true;
        EXPECT_TRUE(inTime) << "input unread while the trigger kept firing, piece " << piece;
        EXPECT_TRUE(ui.ui.RunUntil([&] { return delivered && !d->Delivering(); }, 30000));
        EXPECT_TRUE(ui.ui.RunUntil([&] { return taken == put; }, 30000)) << piece;
        stop = true;
        drain.join();
        EXPECT_EQ(taken.load(), put.load()) << piece;
        d->DeregisterEventTriggerHandler(&firings);
    }
}

TEST_F(LineTest, PacketRecognisesARequestWrittenByThePeer) {
    OpenPeer();
    port.SetOpen(true);
    TSioDataPacket packet;
    packet.SetComPort(&port);
    packet.SetStartString("SND");
    packet.SetEndString(")");
    packet.SetEndCond({TPacketEndCond::ecString});
    packet.SetIncludeStrings(false);
    std::vector<std::string> got;
    std::atomic<bool> onUi{false};
    packet.OnStringPacket = [&](TSioDataPacket&, const std::string& s) {
        onUi = platform::CurrentUiDispatcher().IsUiThread();
        got.push_back(s);
    };
    packet.SetEnabled(true);
    PeerWrite("noise SND PART1) more ");
    PeerWrite("snd (O1234.TAP)");
    ASSERT_TRUE(ui.ui.RunUntil([&] { return got.size() >= 2; }, 30000));
    EXPECT_EQ(got[0], " PART1");
    EXPECT_EQ(got[1], " (O1234.TAP");
    EXPECT_TRUE(onUi);
    packet.SetComPort(nullptr);
}

}  // namespace
}  // namespace nv
