// Data packets: start and end conditions, wildcards, case, time-outs and the
// property errors, on a scripted device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "comm/core/sio_packet.h"
#include "fake_port.h"

namespace nv {
namespace {

using test::FakePort;

class PacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.SetOpen(true);
        packet.SetComPort(&port);
        packet.OnStringPacket = [this](TSioDataPacket&, const std::string& s) { got.push_back(s); };
    }
    void TearDown() override {
        packet.SetComPort(nullptr);
        SetMsClockForTesting(nullptr);
    }
    void Request(const std::string& start, const std::string& end, bool include = false) {
        packet.SetStartString(start);
        packet.SetEndString(end);
        packet.SetEndCond(end.empty() ? TPacketEndSet{} : TPacketEndSet{TPacketEndCond::ecString});
        packet.SetIncludeStrings(include);
        packet.SetEnabled(true);
    }
    void Receive(const std::string& s) { port.Fake()->Receive(s); }
    FakePort port;
    TSioDataPacket packet;
    std::vector<std::string> got;
};

TEST_F(PacketTest, StartAndEndStringsDeliverTheBodyAndDropTheRest) {
    Request("SND", ")");
    Receive("XXSND PART1)YY");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], " PART1");
    EXPECT_EQ(TSioDataPacketManager::ForPort(&port, false)->Buffered(), "");  // 'YY' held no partial start
    Receive("SND B)");  // re-enabled by itself
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], " B");
}

// A disable issued while the packet is being delivered holds: the delivery
// does not enable it again when its events return.
TEST_F(PacketTest, ADisableDuringTheDeliveryIsKept) {
    packet.OnStringPacket = [this](TSioDataPacket& k, const std::string& s) {
        got.push_back(s);
        k.SetEnabled(false);
    };
    Request("SND", ")");
    Receive("SND A)SND B)");
    EXPECT_EQ(got, std::vector<std::string>{" A"});
    EXPECT_FALSE(packet.Enabled());
    packet.SetEnabled(true);  // and it can be enabled again
    Receive("SND C)");
    EXPECT_EQ(got.back(), " C");
}

// Bytes that came while no packet listened stay in the port for whoever
// reads it; a packet enabled afterwards is offered them at the next pass,
// with no further byte arriving.
TEST_F(PacketTest, APacketEnabledLaterIsOfferedTheBytesThatWaited) {
    Request("SND", ")");
    packet.SetEnabled(false);
    Receive("(SND PART1)");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(port.InBuffUsed(), 11);
    packet.SetEnabled(true);
    port.Fake()->ProcessTimeouts();
    EXPECT_EQ(got, std::vector<std::string>{" PART1"});
    // Once taken they are offered no more.
    port.Fake()->ProcessTimeouts();
    EXPECT_EQ(got.size(), 1u);
}

// Many packets in one read are delivered one after another, not each from
// within the last one's delivery: the stack stays flat however many there are.
TEST_F(PacketTest, BackToBackPacketsOfOneReadDoNotNest) {
    uintptr_t low = UINTPTR_MAX, high = 0;
    packet.OnStringPacket = [&](TSioDataPacket&, const std::string& s) {
        got.push_back(s);
        auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        low = std::min(low, here);
        high = std::max(high, here);
    };
    Request("X", "", true);
    Receive(std::string(8000, 'X'));
    EXPECT_EQ(got.size(), 8000u);
    EXPECT_LT(high - low, 64u * 1024) << "deliveries nested";
}

// Requests of different packets in one read are each delivered, in the order
// they arrived: the packet whose start comes first is served first, and the
// bytes it consumes hold no other whole request.
TEST_F(PacketTest, PacketsOfOneReadAreServedInTheirOrderOfArrival) {
    TSioDataPacket msg;
    std::vector<std::string> order;
    packet.OnStringPacket = [&](TSioDataPacket&, const std::string& s) { order.push_back("SND" + s); };
    msg.OnStringPacket = [&](TSioDataPacket&, const std::string& s) { order.push_back("MSG" + s); };
    msg.SetComPort(&port);
    msg.SetStartString("(MSG ");
    msg.SetEndString(")");
    msg.SetEndCond({TPacketEndCond::ecString});
    msg.SetIncludeStrings(false);
    msg.SetEnabled(true);
    Request("(SND ", ")");
    Receive("(MSG A)(SND B)(MSG C)x(SND D)");
    EXPECT_EQ(order, (std::vector<std::string>{"MSGA", "SNDB", "MSGC", "SNDD"}));
    order.clear();
    Receive("(MS");  // a start split over two reads
    Receive("G E)(SND F)");
    EXPECT_EQ(order, (std::vector<std::string>{"MSGE", "SNDF"}));
    msg.SetComPort(nullptr);
}

TEST_F(PacketTest, MatchingCases) {
    struct Case {
        const char *start, *end, *input;
        bool ignoreCase, include;
        std::vector<std::string> packets;
    } cases[] = {
        {"SND", ")", "SSND A)", true, false, {" A"}},            // the start is found at the second S
        {"SND", ")", "snd a)", true, false, {" a"}},             // compared in upper case, delivered as received
        {"SND", ")", "snd a)", false, false, {}},                // case matters
        {"SND", "", "xxSNDyy", true, true, {"SND"}},             // no end condition: the start alone
        {"SND", ")", "SND(1)SND(2)", true, true, {"SND(1)", "SND(2)"}},
        {"A?C", ")", "A7C x)A\\C y)", false, true, {"A7C x)", "A\\C y)"}},
        {"A\\?C", ")", "ABC x)A?C y)", false, true, {"A?C y)"}},
        {"SN", "))", "SN)a))", false, false, {")a"}},            // the end string is looked for after the start
        {"%", "\\\\", "%a\\b\\c", false, false, {"a"}},
        {"SNDSND", ")", "SNDSNSNDSND x)", false, false, {" x"}},
    };
    for (const auto& c : cases) {
        FakePort p;
        p.SetOpen(true);
        TSioDataPacket k;
        std::vector<std::string> out;
        k.OnStringPacket = [&](TSioDataPacket&, const std::string& s) { out.push_back(s); };
        k.SetComPort(&p);
        k.SetStartString(c.start);
        k.SetEndString(c.end);
        k.SetEndCond(*c.end ? TPacketEndSet{TPacketEndCond::ecString} : TPacketEndSet{});
        k.SetIgnoreCase(c.ignoreCase);
        k.SetIncludeStrings(c.include);
        k.SetEnabled(true);
        for (const char* b = c.input; *b; ++b) p.Fake()->Receive(std::string(1, *b));
        EXPECT_EQ(out, c.packets) << c.start << " / " << c.input;
        k.SetComPort(nullptr);
    }
}

TEST_F(PacketTest, AnyDataWithASizeDeliversEveryFourBytes) {
    packet.SetStartCond(TPacketStartCond::scAnyData);
    packet.SetEndCond({TPacketEndCond::ecPacketSize});
    packet.SetPacketSize(4);
    packet.SetEnabled(true);
    Receive("abcdefghij");
    EXPECT_EQ(got, (std::vector<std::string>{"abcd", "efgh"}));
    Receive("kl");
    EXPECT_EQ(got.back(), "ijkl");
}

TEST_F(PacketTest, TimeOutDisablesThePacketAndKeepsTheBytesForOthers) {
    std::atomic<uint32_t> ms{55 * 1000};
    SetMsClockForTesting([&] { return ms.load(); });
    int timeouts = 0;
    packet.OnTimeout = [&](TSioDataPacket& p) {
        ++timeouts;
        EXPECT_FALSE(p.Enabled());
    };
    TSioDataPacket other;
    std::vector<std::string> otherGot;
    other.SetComPort(&port);
    other.OnStringPacket = [&](TSioDataPacket&, const std::string& s) { otherGot.push_back(s); };
    other.SetStartString("PART");
    other.SetEndCond({TPacketEndCond::ecPacketSize});
    other.SetPacketSize(5);
    other.SetEnabled(true);
    Request("SND", ")");
    Receive("SND PART1");  // collecting; the other packet is held off meanwhile
    EXPECT_TRUE(otherGot.empty());
    ms += 2184 * 55;
    port.Fake()->ProcessTimeouts();
    EXPECT_EQ(timeouts, 0);  // expiry needs one tick more
    ms += 55;
    port.Fake()->ProcessTimeouts();
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(packet.Enabled());
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(otherGot, (std::vector<std::string>{"PART1"}));
    Receive(")");
    EXPECT_TRUE(got.empty());
    other.SetComPort(nullptr);
}

TEST_F(PacketTest, PropertyErrorsWhenArmed) {
    struct {
        TPacketStartCond start;
        const char *startString, *endString;
        TPacketEndSet end;
        int size, code;
    } cases[] = {
        {TPacketStartCond::scString, "", ")", {TPacketEndCond::ecString}, 0, ecStartStringEmpty},
        {TPacketStartCond::scAnyData, "", "", {}, 0, ecPacketNoEnd},
        {TPacketStartCond::scString, "SND", "", {TPacketEndCond::ecString}, 0, ecEndStringEmpty},
        {TPacketStartCond::scString, "SND", "", {TPacketEndCond::ecPacketSize}, 2, ecPacketTooSmall},
        {TPacketStartCond::scAnyData, "", "", {TPacketEndCond::ecPacketSize}, 0, ecPacketSizeZero},
    };
    for (const auto& c : cases) {
        TSioDataPacket k;
        k.SetComPort(&port);
        k.SetStartCond(c.start);
        k.SetStartString(c.startString);
        k.SetEndString(c.endString);
        k.SetEndCond(c.end);
        k.SetPacketSize(c.size);
        try {
            k.SetEnabled(true);
            ADD_FAILURE() << c.code;
        } catch (const EInvalidProperty& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
        }
        EXPECT_FALSE(k.Enabled());
        k.SetComPort(nullptr);
    }
    // Without an open port the packet is inert and raises nothing yet.
    FakePort closed;
    TSioDataPacket k;
    k.SetComPort(&closed);
    EXPECT_NO_THROW(k.SetEnabled(true));
    EXPECT_THROW(closed.SetOpen(true), EInvalidProperty);
    k.SetComPort(nullptr);
}

TEST_F(PacketTest, PacketsFollowThePortThroughCloseAndReopen) {
    Request("SND", ")");
    port.SetOpen(false);
    port.SetOpen(true);
    Receive("SND again)");
    EXPECT_EQ(got, (std::vector<std::string>{" again"}));
}

}  // namespace
}  // namespace nv
