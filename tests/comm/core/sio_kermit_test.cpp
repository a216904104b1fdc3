// Kermit's rules on a scripted line: the receiver's window (gaps, duplicates,
// late packets), discard, error packets, decoded names, and the sender's
// respect of the peer's packet length.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>

#include "comm/core/sio_kermit.h"
#include "platform/base/files.h"
#include "scripted_line.h"

namespace nv {
namespace {

struct Packet {
    char Type = 0;
    int Seq = 0;
    std::string Data;
    int Len = 0;  // the LEN field as sent
};

// A packet with check type 1, as a peer sends it.
std::string Pkt(char type, int seq, const std::string& data) {
    std::string body;
    body += static_cast<char>(32 + data.size() + 3);
    body += static_cast<char>(32 + seq);
    body += type;
    body += data;
    return "\x01" + body + KermitBlockCheck(reinterpret_cast<const uint8_t*>(body.data()), body.size(), '1') + "\r";
}

// Splits what our side sent into packets (short packets, check type 1).
std::vector<Packet> Parse(const std::string& s) {
    std::vector<Packet> out;
    for (size_t i = s.find('\x01'); i != std::string::npos && i + 4 < s.size(); i = s.find('\x01', i + 1)) {
        Packet p;
        p.Len = static_cast<uint8_t>(s[i + 1]) - 32;
        p.Seq = static_cast<uint8_t>(s[i + 2]) - 32;
        p.Type = s[i + 3];
        if (p.Len < 3 || i + 2 + static_cast<size_t>(p.Len) > s.size()) continue;
        p.Data = s.substr(i + 4, static_cast<size_t>(p.Len - 3));
        std::string body = s.substr(i + 1, static_cast<size_t>(p.Len) + 1);
        std::string check = KermitBlockCheck(reinterpret_cast<const uint8_t*>(body.data()), body.size() - 1, '1');
        EXPECT_EQ(check[0], body.back()) << "our packet's check";
        out.push_back(p);
    }
    return out;
}

std::string Kinds(const std::vector<Packet>& v, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < v.size(); ++i) s += std::string(s.empty() ? "" : " ") + v[i].Type + std::to_string(v[i].Seq);
    return s;
}

class KermitFake : public test::ScriptedLine {
protected:
    void SetUp() override { Select(ptKermit); }
    // Feeds a packet and lets our side answer; the packets it sent since.
    std::vector<Packet> Feed(const std::string& bytes) { return Parse(FeedBytes(bytes)); }
    // Runs a transfer in which `peer` answers each packet our side sends.
    void Converse(const std::function<std::string(const Packet&)>& peer, int turns = 3000) {
        size_t seen = 0;
        for (int i = 0; i < turns && !finished; ++i) {
            Turn();
            std::vector<Packet> all = Parse(port.Fake()->deviceOutput);
            for (; seen < all.size(); ++seen) {
                sent.push_back(all[seen]);
                std::string reply = peer(all[seen]);
                if (!reply.empty()) port.Fake()->Receive(reply);
            }
        }
        ASSERT_TRUE(finished);
    }
    std::vector<Packet> sent;
};

// The peer's send-init: 94-byte packets, '#', 8th-bit 'Y', check 1, '~',
// sliding windows of 4.
const std::string kPeerInit = "~% @-#Y1~$$";

TEST_F(KermitFake, ANameIsDecodedBeforeItIsJudged) {
    proto.SetKermitMaxWindows(4);
    proto.StartReceive();
    EXPECT_EQ(Kinds(Feed(Pkt('S', 0, kPeerInit))), "Y0");
    EXPECT_EQ(KermitTail(proto.Record())->WindowSlots, 4);
    // The name is decoded, and only its last part is used.
    EXPECT_EQ(Kinds(Feed(Pkt('F', 1, "SUB/../PART#MX.BIN"))), "E1");
    // A peer that missed it hears it again.
    EXPECT_EQ(Kinds(Feed(Pkt('N', 2, ""))), "E1");
    RunToEnd();
    EXPECT_EQ(result, ecFileRejected);  // a control character in a name is refused
}

TEST_F(KermitFake, WindowGapsRepeatsAndLatePackets) {
    proto.SetKermitMaxWindows(4);
    proto.StartReceive();
    Feed(Pkt('S', 0, kPeerInit));
    EXPECT_EQ(Kinds(Feed(Pkt('F', 1, "../../ETC/PART.BIN"))), "Y1");
    EXPECT_EQ(Kinds(Feed(Pkt('D', 2, "aaa"))), "Y2");
    // A gap: the missing packet is asked for, the one ahead kept.
    EXPECT_EQ(Kinds(Feed(Pkt('D', 4, "c~%c"))), "N3 Y4");
    EXPECT_EQ(Kinds(Feed(Pkt('D', 3, "b#Jb"))), "Y3");
    // A repeat is acknowledged again and not written twice.
    EXPECT_EQ(Kinds(Feed(Pkt('D', 2, "aaa"))), "Y2");
    // A packet far older than the window gets no reply.
    EXPECT_EQ(Kinds(Feed(Pkt('D', 40, "zzz"))), "");
    EXPECT_EQ(Kinds(Feed(Pkt('Z', 5, ""))), "Y5");
    EXPECT_EQ(test::ReadFile(dir.File("PART.BIN")), "aaab\nbcccccc");
    // A file the sender discards is erased.
    EXPECT_EQ(Kinds(Feed(Pkt('F', 6, "GONE.BIN"))), "Y6");
    EXPECT_EQ(Kinds(Feed(Pkt('D', 7, "gone"))), "Y7");
    EXPECT_EQ(Kinds(Feed(Pkt('Z', 8, "D"))), "Y8");
    EXPECT_FALSE(platform::FileExists(dir.File("GONE.BIN")));
    EXPECT_EQ(Kinds(Feed(Pkt('B', 9, ""))), "Y9");
    ASSERT_TRUE(finished);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(logs, (std::vector<int>{lfReceiveStart, lfReceiveOk, lfReceiveStart, lfReceiveSkip}));
}

TEST_F(KermitFake, AnErrorPacketFromThePeerIsNeverASuccess) {
    proto.StartReceive();
    Feed(Pkt('S', 0, kPeerInit));
    Feed(Pkt('F', 1, "HALF.BIN"));
    Feed(Pkt('D', 2, "12345"));
    EXPECT_EQ(Kinds(Feed(Pkt('E', 3, "Disk full"))), "");
    ASSERT_TRUE(finished);
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(logs, (std::vector<int>{lfReceiveStart, lfReceiveFail}));
    // What was acknowledged is in the file.
    EXPECT_EQ(test::ReadFile(dir.File("HALF.BIN")), "12345");
}

TEST_F(KermitFake, TheSenderKeepsToThePeersDecodedLengthAndLogsOkOnlyAfterTheEndIsAcknowledged) {
    std::string data(2000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    test::WriteFile(dir.File("OUT.BIN"), data);
    proto.SetFileMask(dir.File("OUT.BIN"));
    proto.StartTransmit();
    std::string got;
    TKermitCoding coding{'#', 0, '~'};
    // A peer whose packets are at most 40 long ('H'), and which fails at the end.
    Converse([&](const Packet& p) -> std::string {
        switch (p.Type) {
        case 'S': return Pkt('Y', p.Seq, "H% @-#N1~");
        case 'D': {
            std::vector<uint8_t> d;
            EXPECT_TRUE(KermitDecode(coding, reinterpret_cast<const uint8_t*>(p.Data.data()), p.Data.size(), d));
            got.append(d.begin(), d.end());
            return Pkt('Y', p.Seq, "");
        }
        case 'Z': return Pkt('E', p.Seq, "Cannot close file");
        default: return Pkt('Y', p.Seq, "");
        }
    });
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_TRUE(got == data);
    for (const Packet& p : sent) EXPECT_LE(p.Len, 40) << p.Type << p.Seq;
    EXPECT_EQ(sent.front().Type, 'S');
    EXPECT_EQ(sent.back().Type, 'Z');  // no error packet back to one that sent its own
    EXPECT_EQ(logs, (std::vector<int>{lfTransmitStart, lfTransmitFail}));
}

TEST_F(KermitFake, ANakForThePacketAfterTheNewestAcknowledgesItOnlyWithoutWindows) {
    // The receiver answers the file's last data packet n with a NAK for
    // n + 1. Without windows that says n came (its acknowledgement was
    // lost). A windowed receiver does so after a damaged n too (as C-Kermit
    // does) and then asks for n: taken for an acknowledgement, the NAK
    // would free n, leave the NAKs for n without an answer and end the
    // transfer at the error limit.
    struct {
        int windows;
        bool damaged;  // the receiver did not take n
        size_t sends;  // of packet n
    } cases[] = {{0, false, 1}, {4, true, 2}};
    std::string data;
    for (int i = 0; i < 1500; ++i) data += static_cast<char>('A' + i % 26);
    test::WriteFile(dir.File("OUT.BIN"), data);
    proto.SetFileMask(dir.File("OUT.BIN"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.windows);
        port.Fake()->deviceOutput.clear();
        sent.clear();
        finished = false;
        proto.SetKermitMaxWindows(c.windows);
        proto.StartTransmit();
        TKermitCoding coding{'#', 0, '~'};
        std::map<int, std::string> got;
        size_t have = 0;
        int expected = -1, last = -1;
        Converse([&](const Packet& p) -> std::string {
            switch (p.Type) {
            case 'S': return Pkt('Y', p.Seq, kPeerInit);
            case 'F': expected = (p.Seq + 1) & 63; return Pkt('Y', p.Seq, "");
            case 'D': {
                std::vector<uint8_t> d;
                EXPECT_TRUE(KermitDecode(coding, reinterpret_cast<const uint8_t*>(p.Data.data()), p.Data.size(), d));
                bool first = last < 0 && have + d.size() == data.size();
                if (first) last = p.Seq;
                if (!first || !c.damaged) {
                    if (!got.count(p.Seq)) have += d.size();
                    got[p.Seq].assign(d.begin(), d.end());
                    while (got.count(expected)) expected = (expected + 1) & 63;
                }
                return Pkt(first ? 'N' : 'Y', first ? (p.Seq + 1) & 63 : p.Seq, "");
            }
            case 'Z': return expected == p.Seq ? Pkt('Y', p.Seq, "") : Pkt('N', expected, "");
            default: return Pkt('Y', p.Seq, "");
            }
        });
        EXPECT_EQ(result, 0) << Kinds(sent);
        std::string whole;
        for (auto& [seq, part] : got) whole += part;
        EXPECT_EQ(whole, data);
        ASSERT_GE(last, 0);
        size_t sends = 0;
        for (const Packet& p : sent) sends += p.Type == 'D' && p.Seq == last;
        EXPECT_EQ(sends, c.sends) << Kinds(sent);
    }
}

TEST_F(KermitFake, TheDefaultSendInitAndTheRulesOfTheSetters) {
    test::WriteFile(dir.File("A.BIN"), "x");
    proto.SetFileMask(dir.File("A.BIN"));
    proto.StartTransmit();
    Turn();
    std::vector<Packet> s = Parse(port.Fake()->deviceOutput);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0].Type, 'S');
    EXPECT_EQ(s[0].Data, "p% @-#Y1~    ");  // 80, 5 s, no padding, CR, '#', 'Y', '1', '~', 0, 0, 0
    proto.CancelProtocol();
    RunToEnd();
    EXPECT_EQ(result, ecCancelRequested);
    EXPECT_EQ(Parse(port.Fake()->deviceOutput).back().Type, 'E');

    TProtocolRecord& r = proto.Record();
    EXPECT_EQ(KermitSetMaxLongPacketLen(r, 1025), ecBadArgument);
    EXPECT_EQ(KermitSetMaxWindows(r, 28), ecBadArgument);
    EXPECT_EQ(KermitSetMaxPacketLen(r, 95), ecBadArgument);
    EXPECT_EQ(KermitSetMaxLongPacketLen(r, 500), 0);
    EXPECT_EQ(r.CheckMethod, bcmChecksum2);  // long packets want a stronger check
    EXPECT_TRUE(FlagIsSet(r.Options, apKermitLongPackets));
    EXPECT_EQ(KermitSetMaxWindows(r, 0), 0);
    EXPECT_EQ(KermitTail(r)->WindowSlots, 1);
    proto.SetProtocolType(ptXmodem);
    EXPECT_EQ(KermitSetMaxWindows(proto.Record(), 4), ecBadProtocolFunction);
}

}  // namespace
}  // namespace nv
