// ZMODEM on a scripted line, with a receiver (and a sender) played here
// from the frames on the wire: the sender's subpacket length after
// repositions and its return to full length, and a peer that falls silent
// in the middle of a transfer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comm/core/sio_zmodem.h"
#include "scripted_line.h"
#include "transfer_line_fixture.h"

namespace nv {
namespace {

constexpr char kZdle = 0x18;
enum : uint8_t { kZrinit = 1, kZack = 3, kZfile = 4, kZnak = 6, kZfin = 8, kZrpos = 9, kZdata = 10, kZeof = 11 };

uint16_t Crc16(uint16_t crc, uint8_t b) {
    crc = static_cast<uint16_t>(crc ^ (b << 8));
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    return crc;
}

uint16_t Crc16Of(const std::string& s) {
    uint16_t c = 0;
    for (char ch : s) c = Crc16(c, static_cast<uint8_t>(ch));
    return c;
}

// A header's type, P0..P3 (a position, or flags in P3) and CRC-16.
std::string HeaderBytes(uint8_t type, uint32_t pos) {
    std::string h(1, static_cast<char>(type));
    for (int i = 0; i < 4; ++i) h += static_cast<char>((pos >> (8 * i)) & 0xFF);
    uint16_t crc = Crc16Of(h);
    h += static_cast<char>(crc >> 8);
    h += static_cast<char>(crc & 0xFF);
    return h;
}

// A hex header as a receiver sends it.
std::string HexHeader(uint8_t type, uint32_t pos) {
    std::string h = HeaderBytes(type, pos);
    std::string out = "**\x18" "B";
    const char* hex = "0123456789abcdef";
    for (char ch : h) {
        out += hex[(static_cast<uint8_t>(ch) >> 4) & 15];
        out += hex[static_cast<uint8_t>(ch) & 15];
    }
    return out + "\r\n\x11";
}

// Every byte a sender must escape is escaped (and a few more: allowed).
std::string Escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        uint8_t b = static_cast<uint8_t>(ch);
        if ((b & 0x60) == 0 || b == 0x7F || b == 0xFF) {
            out += kZdle;
            out += b == 0x7F ? 'l' : b == 0xFF ? 'm' : static_cast<char>(b ^ 0x40);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string BinaryHeader(uint8_t type, uint32_t pos) { return std::string("*\x18" "A") + Escaped(HeaderBytes(type, pos)); }

// A data subpacket with a CRC-16, ended by `end` ('h' ZCRCE .. 'k' ZCRCW).
std::string Subpacket(const std::string& data, char end) {
    uint16_t crc = Crc16Of(data + end);
    std::string tail = {static_cast<char>(crc >> 8), static_cast<char>(crc & 0xFF)};
    return Escaped(data) + kZdle + end + Escaped(tail);
}

// Reads our sender's frames (CRC-16 mode) from the wire as they come.
class FrameReader {
public:
    struct Frame {
        uint8_t Type = 0;
        uint32_t Pos = 0;
        std::vector<std::string> Subpackets;  // after a binary ZFILE or ZDATA
        bool Complete = false;                // its subpackets ended (ZCRCE/ZCRCW)
    };
    std::vector<Frame> frames;

    // Takes in what was sent since the last call.
    void Read(const std::string& wire) {
        while (at_ < wire.size()) {
            size_t n = inData_ ? DataUnit(wire) : HeaderUnit(wire);
            if (n == 0) return;
            at_ += n;
        }
    }

private:
    // One byte through ZDLE escaping at i: the byte, a terminator (0x100 +
    // its letter), or -1 when not all of it has come; `used` its length.
    static int Unescape(const std::string& w, size_t i, size_t& used) {
        if (i >= w.size()) return -1;
        if (w[i] != kZdle) {
            used = 1;
            return static_cast<uint8_t>(w[i]);
        }
        if (i + 1 >= w.size()) return -1;
        used = 2;
        char c = w[i + 1];
        if (c >= 'h' && c <= 'k') return 0x100 + c;
        if (c == 'l') return 0x7F;
        if (c == 'm') return 0xFF;
        return static_cast<uint8_t>(c ^ 0x40);
    }
    size_t HeaderUnit(const std::string& w) {
        size_t i = at_;
        if (w[i] != '*') return 1;  // "rz\r", line ends after hex headers, "OO"
        if (w.compare(i, 4, "**\x18" "B") == 0) {
            if (i + 18 > w.size()) return 0;
            std::string bytes;
            for (size_t k = 0; k < 7; ++k) bytes += static_cast<char>(std::stoi(w.substr(i + 4 + 2 * k, 2), nullptr, 16));
            EXPECT_EQ(Crc16Of(bytes), 0) << "hex header check";
            Add(bytes, false);
            return 18;
        }
        std::string bytes;
        size_t n = BinaryUnit(w, bytes);
        if (n > 1) {
            EXPECT_EQ(Crc16Of(bytes), 0) << "binary header check";
            Add(bytes, true);
        }
        return n;
    }
    // A binary header at at_: its length (0 not all there, 1 none here).
    size_t BinaryUnit(const std::string& w, std::string& bytes) {
        size_t i = at_;
        if (i + 3 > w.size()) return 0;
        if (w.compare(i, 3, "*\x18" "A") != 0) return 1;
        size_t j = i + 3;
        while (bytes.size() < 7) {
            size_t used = 0;
            int b = Unescape(w, j, used);
            if (b < 0) return 0;
            if (b >= 0x100) return 1;
            bytes += static_cast<char>(b);
            j += used;
        }
        return j - i;
    }
    void Add(const std::string& bytes, bool binary) {
        Frame f;
        f.Type = static_cast<uint8_t>(bytes[0]);
        for (int k = 0; k < 4; ++k) f.Pos |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[1 + k])) << (8 * k);
        frames.push_back(f);
        inData_ = binary && (f.Type == kZdata || f.Type == kZfile);
    }
    size_t DataUnit(const std::string& w) {
        std::string data;
        size_t j = at_;
        for (;;) {
            size_t used = 0;
            int b = Unescape(w, j, used);
            if (b < 0) return 0;
            j += used;
            if (b < 0x100) {
                data += static_cast<char>(b);
                continue;
            }
            std::string crc;
            while (crc.size() < 2) {
                int c = Unescape(w, j, used);
                if (c < 0) return 0;
                crc += static_cast<char>(c);
                j += used;
            }
            EXPECT_EQ(Crc16Of(data + static_cast<char>(b - 0x100) + crc), 0) << "subpacket check";
            Frame& f = frames.back();
            f.Subpackets.push_back(data);
            if (b == 0x100 + 'h' || b == 0x100 + 'k') {
                f.Complete = true;
                inData_ = false;
            }
            return j - at_;
        }
    }
    size_t at_ = 0;
    bool inData_ = false;
};

class ZmodemFake : public test::ScriptedLine {
protected:
    void SetUp() override {
        Select(ptZmodem);
        proto.SetHandshakeWait(91);
    }
    // One turn of the line; the new frames are read.
    void Step() {
        Turn();
        reader.Read(port.Fake()->deviceOutput);
    }
    void Say(const std::string& bytes) { port.Fake()->Receive(bytes); }
    // Turns until our side has sent a frame of `type` after frame `from`;
    // its index, or -1.
    int AwaitFrame(uint8_t type, size_t from, int turns = 400) {
        for (int i = 0; i < turns; ++i) {
            for (size_t k = from; k < reader.frames.size(); ++k)
                if (reader.frames[k].Type == type) return static_cast<int>(k);
            Step();
        }
        return -1;
    }
    // Starts our sender on `data`, tells it the receiver's buffer length
    // (0: it streams) and asks for the file from 0; the index of the
    // first ZDATA frame.
    int StartSending(const std::string& data, uint16_t buffer = 0) {
        test::WriteFile(dir.File("DATA.BIN"), data);
        proto.SetFileMask(dir.File("DATA.BIN"));
        proto.StartTransmit();
        EXPECT_GE(AwaitFrame(0, 0), 0) << "ZRQINIT";
        Say(HexHeader(kZrinit, 0x03000000u | buffer));  // full duplex, overlapped I/O, no CRC-32
        int file = AwaitFrame(kZfile, 0);
        EXPECT_GE(file, 0);
        Say(HexHeader(kZrpos, 0));
        return AwaitFrame(kZdata, static_cast<size_t>(file));
    }
    void RunOut(int turns) {
        for (int i = 0; i < turns && !finished; ++i) Step();
        ASSERT_TRUE(finished);
    }
    FrameReader reader;
};

TEST_F(ZmodemFake, RepositionsHalveTheSubpacketsAndFiveGoodOnesRestoreThem) {
    // A receiver with a 256-byte buffer: every subpacket waits for its
    // ZACK, so each one is answered here before the next is made. 'R' asks
    // for it again (a damaged subpacket), 'A' acknowledges it.
    struct {
        size_t length;
        char reply;
    } script[] = {
        {1024, 'R'}, {512, 'R'}, {256, 'R'},                          // halved, never below 256
        {256, 'A'},  {256, 'A'}, {256, 'A'}, {256, 'A'}, {1024, 'R'},  // the fifth good one is full again
        {512, 'A'},
    };
    const std::string data = test::RandomBytes(30000, 7);
    ASSERT_GE(StartSending(data, 256), 0);
    std::string copy(data.size(), '\0');
    size_t answered = 0, scripted = 0;
    for (int i = 0; i < 20000 && !finished; ++i) {
        for (; answered < reader.frames.size(); ++answered) {
            auto& f = reader.frames[answered];
            if (f.Type == kZdata && !f.Complete) break;
            if (f.Type == kZeof) {
                EXPECT_EQ(f.Pos, data.size());
                Say(HexHeader(kZrinit, 0x03000000u));
            } else if (f.Type == kZfin) {
                Say(HexHeader(kZfin, 0));
            } else if (f.Type == kZdata) {
                ASSERT_EQ(f.Subpackets.size(), 1u);
                const std::string& sub = f.Subpackets[0];
                char reply = 'A';
                if (scripted < std::size(script)) {
                    EXPECT_EQ(sub.size(), script[scripted].length) << "subpacket " << scripted;
                    reply = script[scripted++].reply;
                }
                if (reply == 'R') {
                    Say(HexHeader(kZrpos, f.Pos));
                } else {
                    copy.replace(f.Pos, sub.size(), sub);
                    Say(HexHeader(kZack, f.Pos + static_cast<uint32_t>(sub.size())));
                }
            }
        }
        Step();
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(scripted, std::size(script));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(copy == data);
}

TEST_F(ZmodemFake, OnlyAnAnswerToTheFileFrameAsksForItAgain) {
    // What the receiver says after our first file frame, and how many file
    // frames go out before its ZRPOS. A receiver that got two frames
    // answers both with ZRPOS(0): the second would send the data back to
    // the start while it is past the first subpacket.
    enum Act { kInit, kNak, kDamaged, kSilence };
    struct {
        const char* what;
        std::vector<Act> acts;
        size_t frames;
    } cases[] = {
        {"a late ZRINIT (one at its start, one for our ZRQINIT)", {kInit, kInit}, 1},
        {"a ZNAK: the frame came damaged", {kNak}, 2},
        {"silence until the time-out, then a ZRINIT", {kSilence, kInit}, 3},
        {"a ZRINIT, the time-out, then another ZRINIT", {kInit, kSilence, kInit}, 2},
        {"a damaged header, then the time-out", {kDamaged, kSilence}, 2},
    };
    const std::string data = test::RandomBytes(5000, 9);
    test::WriteFile(dir.File("DATA.BIN"), data);
    proto.SetFileMask(dir.File("DATA.BIN"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        finished = false;
        const size_t start = reader.frames.size();
        proto.StartTransmit();
        ASSERT_GE(AwaitFrame(0, start), 0) << "ZRQINIT";
        Say(HexHeader(kZrinit, 0x03000000u));
        int first = AwaitFrame(kZfile, start);
        ASSERT_GE(first, 0);
        for (Act a : c.acts) {
            const size_t before = reader.frames.size();
            if (a == kSilence) {
                ASSERT_GE(AwaitFrame(kZfile, before, 200), 0) << "the time-out sends the frame again";
                continue;
            }
            std::string h = HexHeader(a == kNak ? kZnak : kZrinit, a == kNak ? 0 : 0x03000000u);
            if (a == kDamaged) h[6] ^= 1;  // a digit of its data: the check fails
            Say(h);
            for (int i = 0; i < 10; ++i) Step();
        }
        auto count = [&] {
            size_t n = 0;
            for (size_t k = start; k < reader.frames.size(); ++k) n += reader.frames[k].Type == kZfile;
            return n;
        };
        EXPECT_EQ(count(), c.frames);
        Say(HexHeader(kZrpos, 0));
        for (size_t answered = static_cast<size_t>(first); !finished;) {
            for (; answered < reader.frames.size(); ++answered) {
                auto& f = reader.frames[answered];
                if (f.Type == kZeof) {
                    EXPECT_EQ(f.Pos, data.size());
                    Say(HexHeader(kZrinit, 0x03000000u));
                } else if (f.Type == kZfin) {
                    Say(HexHeader(kZfin, 0));
                }
            }
            ASSERT_LT(ms.load(), 1000000u + 3600000u) << "the transfer did not end";
            Step();
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(count(), c.frames) << "no file frame after the ZRPOS";
    }
}

TEST_F(ZmodemFake, AReceiverThatFallsSilentAfterTheEndOfFileIsNotAskedForEver) {
    const std::string data = test::RandomBytes(3000, 8);
    int z = StartSending(data);
    ASSERT_GE(z, 0);
    ASSERT_GE(AwaitFrame(kZeof, static_cast<size_t>(z), 2000), 0);
    const uint32_t start = ms.load();
    RunOut(40000);
    EXPECT_EQ(result, ecTimeout);
    size_t eofs = 0;
    for (auto& f : reader.frames) eofs += f.Type == kZeof;
    // Three end-of-file headers, each awaited the finish time (20 s), then
    // the time-out: not twenty.
    EXPECT_EQ(eofs, 3u);
    EXPECT_LT(ms.load() - start, 4u * 20000u);
}

TEST_F(ZmodemFake, ASenderThatFallsSilentMidFileEndsTheReceiveWithATimeOut) {
    proto.StartReceive();
    ASSERT_GE(AwaitFrame(kZrinit, 0), 0);
    Say(BinaryHeader(kZfile, 0) + Subpacket(std::string("part.bin\0" "5000 0 0", 17), 'k'));
    int rpos = AwaitFrame(kZrpos, 0);
    ASSERT_GE(rpos, 0);
    EXPECT_EQ(reader.frames[static_cast<size_t>(rpos)].Pos, 0u);
    Say(BinaryHeader(kZdata, 0) + Subpacket(std::string(1000, 'x'), 'i'));
    for (int i = 0; i < 5; ++i) Step();
    const uint32_t start = ms.load();
    RunOut(40000);
    EXPECT_EQ(result, ecTimeout);
    // The handshake wait is 5 s: three of them, not twenty and more.
    EXPECT_LT(ms.load() - start, 4u * 5000u);
    size_t rposes = 0;
    for (auto& f : reader.frames) rposes += f.Type == kZrpos;
    EXPECT_LE(rposes, 3u);
    EXPECT_EQ(test::ReadFile(dir.File("PART.BIN")), std::string(1000, 'x'));
}

}  // namespace
}  // namespace nv
