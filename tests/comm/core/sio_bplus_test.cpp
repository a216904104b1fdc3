// B+ frames worked out by hand, and both sides on a scripted line: quoting,
// repeats, damaged packets, resynchronisation and the double acknowledgement.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "comm/core/sio_bplus.h"
#include "platform/base/files.h"
#include "scripted_line.h"

namespace nv {
namespace {

const std::string kDle = "\x10";

TEST(BPlusCoding, ChecksQuotingAndAFrameByHand) {
    // 0 -> 255; 255 x 2 = 510 -> 255, + 1 = 256 -> 1.
    EXPECT_EQ(BPlusUpdateCheck(BPlusUpdateCheck(0, 0xFF, false), 0x01, false), 1u);
    // CRC-16 with the polynomial 0x1021 from 0xFFFF: "123456789" gives 0x29B1.
    uint32_t crc = 0xFFFF;
    for (char c : std::string("123456789")) crc = BPlusUpdateCheck(crc, static_cast<uint8_t>(c), true);
    EXPECT_EQ(crc, 0x29B1u);
    // The framing bytes are quoted; a quote code stands for its byte.
    for (uint8_t b : {0x03, 0x05, 0x10, 0x11, 0x13, 0x15}) {
        ASSERT_NE(BPlusQuoteOf(b), 0) << int(b);
        EXPECT_EQ(BPlusUnquote(BPlusQuoteOf(b)), b);
    }
    EXPECT_EQ(BPlusQuoteOf('A'), 0);
    EXPECT_EQ(BPlusUnquote(0x61), 0x81);
    // Sequence 1, type N, data ETX 'A', checksum: '1' 0x31; 'N' 0x62+0x4E = 0xB0;
    // ETX 0x160 -> 0x61, +3 = 0x64; 'A' 0xC8+0x41 = 0x109 -> 0x0A; ETX 0x14+3 = 0x17.
    EXPECT_EQ(BPlusFrame(1, 'N', "\x03" "A", false), kDle + "B1N" + kDle + "CA\x03\x17");
}

// A packet as the other side sends it.
std::string Frame(int seq, char type, const std::string& data, bool crc) { return BPlusFrame(seq, type, data, crc); }

class BPlusFake : public test::ScriptedLine {
protected:
    void SetUp() override {
        Select(ptBPlus);
        proto.SetHandshakeWait(20);
    }
    std::string Feed(const std::string& bytes) { return FeedBytes(bytes); }
    std::string SentSince(size_t& mark) {
        Turn();
        std::string s = port.Fake()->deviceOutput.substr(mark);
        mark = port.Fake()->deviceOutput.size();
        return s;
    }
};

TEST_F(BPlusFake, TheReceiverTakesQuotedDataAcksRepeatsAndAsksAgainForDamage) {
    proto.StartReceive();
    // The opening packet (checksum) names the file and asks for CRC-16 after it.
    EXPECT_EQ(Feed(Frame(1, 'T', "DC../SUB/ONE.BIN", false)), kDle + "1");
    EXPECT_EQ(Feed(Frame(2, 'T', "IB 7", true)), kDle + "2");
    EXPECT_EQ(proto.Record().FileSize, 7);
    // ETX and DLE inside the data are quoted and stay data.
    EXPECT_EQ(Feed(Frame(3, 'N', "a\x03\x10z", true)), kDle + "3");
    // A repeat is acknowledged again and not written twice.
    EXPECT_EQ(Feed(Frame(3, 'N', "a\x03\x10z", true)), kDle + "3");
    // A damaged packet gets one NAK; ENQ asks where we are.
    std::string bad = Frame(4, 'N', "xyz", true);
    bad[5] ^= 0x01;
    EXPECT_EQ(Feed(bad), "\x15");
    EXPECT_EQ(Feed("\x05"), kDle + "3");
    EXPECT_EQ(Feed(Frame(4, 'N', "xyz", true)), kDle + "4");
    EXPECT_EQ(Feed(Frame(5, 'T', "C", true)), kDle + "5");
    RunToEnd();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("ONE.BIN")), std::string("a\x03\x10zxyz"));
    EXPECT_EQ(logs, (std::vector<int>{lfReceiveStart, lfReceiveOk}));
}

TEST_F(BPlusFake, AResumeRequestStandsUntilTheSendersNextPacket) {
    test::WriteFile(dir.File("PART.BIN"), "abc");
    proto.OnProtocolResume = [](TSioCustomProtocol&, TWriteFailAction& a) { a = wfWriteResume; };
    proto.StartReceive();
    // The name is answered by the request: our length and its check, under
    // the name packet's sequence, and again for an ENQ or a repeat, never
    // by a bare acknowledgement the sender would take as "from the start".
    int64_t n = -1;
    uint32_t check = 0;
    ASSERT_TRUE(BPlusFileCheck(dir.File("PART.BIN"), n, check));
    const std::string request = Frame(1, 'T', "r3 " + std::to_string(check) + " ", true);
    EXPECT_EQ(Feed(Frame(1, 'T', "DCPART.BIN", false)), request);
    EXPECT_EQ(Feed(""), request + request);
    EXPECT_EQ(Feed(Frame(1, 'T', "DCPART.BIN", false)), request);
    // The sender goes on: the rest is written after what was there.
    EXPECT_EQ(Feed(Frame(2, 'T', "IB 6", true)), kDle + "2");
    EXPECT_EQ(Feed(""), kDle + "2");
    EXPECT_EQ(Feed(Frame(3, 'N', "def", true)), kDle + "3");
    EXPECT_EQ(Feed(Frame(4, 'T', "C", true)), kDle + "4");
    RunToEnd();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(proto.Record().StartPosition, 3);
    EXPECT_EQ(test::ReadFile(dir.File("PART.BIN")), "abcdef");

    // A restart instead: what was kept goes, the file is written anew.
    finished = false;
    proto.StartReceive();
    EXPECT_EQ(Feed(Frame(1, 'T', "DCPART.BIN", false)).substr(0, 4), kDle + "B1T");
    EXPECT_EQ(Feed(Frame(2, 'T', "f", true)), kDle + "2");
    EXPECT_EQ(Feed(Frame(3, 'N', "XY", true)), kDle + "3");
    EXPECT_EQ(Feed(Frame(4, 'T', "C", true)), kDle + "4");
    RunToEnd();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFile(dir.File("PART.BIN")), "XY");
}

TEST_F(BPlusFake, AFailurePacketFromTheSenderEndsAsCancelled) {
    proto.StartReceive();
    Feed(Frame(1, 'T', "DSHALF.BIN", false));
    Feed(Frame(2, 'N', "12345", false));
    EXPECT_EQ(Feed(Frame(3, 'F', "AAborted by user", false)), kDle + "3");
    RunToEnd();
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(test::ReadFile(dir.File("HALF.BIN")), "12345");
    EXPECT_EQ(logs, (std::vector<int>{lfReceiveStart, lfReceiveFail}));
}

TEST_F(BPlusFake, TheSendersDoubleAcknowledgementResynchronisationAndEnd) {
    std::string data(2500, 'q');
    data[10] = '\x03';
    data[11] = '\x10';
    test::WriteFile(dir.File("OUT.BIN"), data);
    proto.SetFileMask(dir.File("OUT.BIN"));
    proto.StartTransmit();
    size_t mark = 0;
    EXPECT_EQ(SentSince(mark), Frame(1, 'T', "DCOUT.BIN", false));
    EXPECT_EQ(Feed(kDle + "1"), Frame(2, 'T', "IB 2500", true));
    mark = port.Fake()->deviceOutput.size();
    // Two data packets go out ahead.
    port.Fake()->Receive(kDle + "2");
    std::string two = SentSince(mark);
    EXPECT_EQ(two, Frame(3, 'N', data.substr(0, 1024), true) + Frame(4, 'N', data.substr(1024, 1024), true));
    // The first acknowledgement is lost: the second covers both, and no
    // error is left. The last piece and the close follow at once.
    const std::string rest = Frame(5, 'N', data.substr(2048), true) + Frame(6, 'T', "C", true);
    EXPECT_EQ(Feed(kDle + "4"), rest);
    EXPECT_EQ(proto.Record().ErrorCode, 0);
    // A NAK: ENQ ENQ, and the answer (the last good packet) brings the resend.
    EXPECT_EQ(Feed("\x15"), "\x05\x05");
    EXPECT_EQ(Feed(kDle + "4"), rest);
    Feed(kDle + "6");
    RunToEnd();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(proto.Record().BytesDone, 2500);
    EXPECT_EQ(logs, (std::vector<int>{lfTransmitStart, lfTransmitOk}));
}

TEST_F(BPlusFake, OurCancelSendsAFailurePacketAndASilentPeerTimesOut) {
    test::WriteFile(dir.File("C.BIN"), "cancel me");
    proto.SetFileMask(dir.File("C.BIN"));
    proto.StartTransmit();
    Turn();
    proto.CancelProtocol();
    Turn();
    std::string out = port.Fake()->deviceOutput;
    EXPECT_NE(out.find(Frame(2, 'F', "AAborted by user", false)), std::string::npos);
    RunToEnd();
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(logs, (std::vector<int>{lfTransmitStart, lfTransmitFail}));

    finished = false;
    proto.SetHandshakeWait(2);
    proto.StartReceive();
    RunToEnd(5000);
    EXPECT_EQ(result, ecTimeout);
}

}  // namespace
}  // namespace nv
