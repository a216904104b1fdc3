#include <gtest/gtest.h>

#include "dnc/core/send_file.h"
#include "dnc/core/tape_code.h"
#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv {
namespace {

std::string B(std::initializer_list<int> v) {
    std::string s;
    for (int c : v) s += static_cast<char>(c);
    return s;
}

TEST(TapeCode, EveryEiaCodeOfACharacterHasOddParityAndDecodesBack) {
    for (int c = 0; c < 256; ++c) {
        if (!HasEiaCode(static_cast<char>(c))) continue;
        uint8_t code = EncodeEIA(static_cast<char>(c));
        if (code != 0 && code != 0x7F) {
            EXPECT_EQ(__builtin_popcount(code) & 1, 1) << c;
        }
        if (c > 32 && c < 127 && !(c >= 'a' && c <= 'z') && c != '(' && c != '=' && c != ')') {
            EXPECT_EQ(DecodeEIA(code), static_cast<char>(c)) << c;
        }
    }
    EXPECT_EQ(DecodeEIA(0x1A), ':');
    EXPECT_EQ(DecodeEIA(0x0B), '%');
    EXPECT_EQ(DecodeEIA(0x4A), '~');
    EXPECT_EQ(DecodeEIA(0x80), '\n');
    EXPECT_EQ(DecodeEIA(0x11), 0);
    EXPECT_EQ(DecodeEIA(0x03), '?');  // no character has this code
    EXPECT_FALSE(HasEiaCode('<'));
    EXPECT_FALSE(HasEiaCode('_'));
    EXPECT_FALSE(HasEiaCode('\xE9'));
}

TEST(TapeCode, IsoParityIsEven) {
    EXPECT_EQ(SetISOParity('C'), 0xC3);
    EXPECT_EQ(SetISOParity('A'), 0x41);
    EXPECT_EQ(SetISOParity('\r'), 0x8D);
    for (int b = 0; b < 128; ++b) EXPECT_EQ(__builtin_popcount(SetISOParity(uint8_t(b))) & 1, 0);
}

TEST(TapeCode, ControlStrings) {
    struct Case {
        const char* text;
        int tcode;
        std::string bytes;
    } cases[] = {
        {"%/013/010", 0, B({0x0B, 0x0D, 0x0A})},
        {"AB/1", 0, B({0x61, 0x62, 0x01})},    // a '/' with fewer than three after it is dropped
        {"%/013/010", 2, B({'%', 13, 10})},
        {"%/013/010", 1, B({'%', 13, 10})},    // no parity on control strings
        {"/$1AX", 2, B({0x1A, 'X'})},
        {"/0x5", 2, B({5})},
        {"/ 13", 2, B({13})},
        {"/ABC/x41", 2, B({0x41})},            // an invalid number writes nothing
        {"/-01", 2, B({0xFF})},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteControlString(c.text, c.tcode), c.bytes) << c.text;
    auto items = ParseControlString("G/-50H");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[1].IsNumber);
    EXPECT_EQ(items[1].Value, -50);
}

TEST(TapeCode, BodiesOfWholeLines) {
    struct Case {
        std::string src;
        int tcode;
        bool stripLfs, stripBlanks;
        std::string body;
    } cases[] = {
        {"g01\r\n", 0, false, false, B({0x67, 0x20, 0x01, 0x80})},
        {"N10\r\n", 0, false, false, B({0x45, 0x01, 0x20, 0x80})},
        {"N10\r\n", 1, false, false, B({0x4E, 0xB1, 0x30, 0x8D, 0x0A})},
        {"N10\r\n", 2, false, false, "N10\r\n"},
        // Linux and old Mac line ends are lines too.
        {"N1\nN2\rN3", 2, false, false, "N1\r\nN2\r\nN3\r\n"},
        {"N1\nN2\n", 0, false, false, B({0x45, 0x01, 0x80, 0x45, 0x02, 0x80})},
        // Comments are data in EIA: '(' and ':' are 0x1A.
        {"(T1)\r\n:1\r\n", 0, false, false, B({0x1A, 0x23, 0x01, 0x4A, 0x80, 0x1A, 0x01, 0x80})},
        {"<TOOL LIST\r\n(TOOL)\r\n", 2, false, false, "(TOOL)\r\n"},
        {"A\r\n\r\nB\r\n", 2, false, true, "A\r\nB\r\n"},
        // Redundant line feeds after CR LF go with STRIPLFS; lines never join.
        {"A\r\n\n\nB\r\n", 2, true, false, "A\r\nB\r\n"},
        {"A\r\n\n\nB\r\n", 2, false, false, "A\r\n\r\n\r\nB\r\n"},
        {"A\nB\n", 2, true, false, "A\r\nB\r\n"},
        {"A\r\nB\x1A" "C\r\n", 2, false, false, "A\r\nB\r\n"},
    };
    for (const Case& c : cases) {
        TSendBodyOptions o;
        o.TapeCode = c.tcode;
        o.StripLfs = c.stripLfs;
        o.StripBlanks = c.stripBlanks;
        TSendBodyResult r = ConvertSendBody(c.src, o);
        EXPECT_TRUE(r.Ok) << c.src;
        EXPECT_EQ(r.Body, c.body) << c.src;
    }
}

TEST(TapeCode, ACharacterWithoutCodeRefusesTheBody) {
    TSendBodyOptions o;
    o.TapeCode = tcEia;
    o.LineCommentChar = "";
    TSendBodyResult r = ConvertSendBody("N10\r\nN20 X<1\r\n", o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Line, 2);
    EXPECT_EQ(r.Char, '<');
    EXPECT_TRUE(r.Body.empty());
    EXPECT_NE(r.Message.find("line 2"), std::string::npos) << r.Message;
    o.TapeCode = tcIso;
    r = ConvertSendBody("N10 \xB0\r\n", o);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Line, 1);
    o.TapeCode = tcAscii;
    EXPECT_TRUE(ConvertSendBody("N10 \xB0<\r\n", o).Ok);
}

// The start and end strings are refused as the body is: the send file and
// the body file stay as they were, and the message names the setting.
TEST(TapeCode, AStartOrEndStringWithoutCodeRefusesTheSendFile) {
    test::TempDir dir;
    struct {
        int tcode;
        const char* start;
        const char* end;
        const char* refusal;  // "" = built
    } cases[] = {
        {tcEia, "<%", "", "The character '<' ($3C) of the Start Send string has no EIA code: nothing was sent"},
        {tcEia, "%", "M30_", "The character '_' ($5F) of the End Send string has no EIA code: nothing was sent"},
        {tcEia, "%/060", "/095", ""},  // numbers are bytes in every code
        {tcIso, "<%", "_", ""},        // ISO and ASCII send their strings as they are
        {tcAscii, "<%", "_", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.start);
        test::WriteFile(dir.File("send.tmp"), "OLD SEND");
        test::WriteFile(dir.File("body.tmp"), "OLD BODY");
        MachComRec rec;
        rec.TapeCode = c.tcode;
        rec.SendStart = c.start;
        rec.SendEnd = c.end;
        TSendBodyResult r = BuildSendFiles(rec, {}, "N10\r\n", dir.File("send.tmp"), dir.File("body.tmp"));
        EXPECT_EQ(r.Ok, *c.refusal == 0);
        EXPECT_EQ(r.Message, c.refusal);
        EXPECT_EQ(UncodedSendStrings(rec), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(test::ReadFile(dir.File("send.tmp")), "OLD SEND");
            EXPECT_EQ(test::ReadFile(dir.File("body.tmp")), "OLD BODY");
        } else {
            EXPECT_EQ(test::ReadFile(dir.File("send.tmp")), AssembleSendFile(rec, r.Body));
        }
    }
    EXPECT_EQ(UncodedControlString("G\x1B", tcEia, "Send Init"),
              "The character ($1B) of the Send Init string has no EIA code: nothing was sent");
}

TEST(TapeCode, SendFileLayout) {
    MachComRec rec;
    rec.TapeCode = tcEia;
    rec.LeaderLength = 2;
    rec.SendStart = "%/013";
    rec.SendEnd = "M";
    std::string f = AssembleSendFile(rec, "\x45\x80");
    EXPECT_EQ(f, B({0x0B, 0x0D}) + std::string(21, '\0') + "\x45\x80" + std::string(21, '\0') + B({0x54}));
    rec.LeaderLength = 0;
    EXPECT_EQ(AssembleSendFile(rec, "x"), B({0x0B, 0x0D, 'x', 0x54}));
    EXPECT_EQ(LeaderBytes(1).size(), 11u);
    EXPECT_EQ(LeaderBytes(-3).size(), 0u);
}

TEST(TapeCode, ReceivedTapesBecomeText) {
    struct Case {
        std::string in;
        int tcode;
        std::string text;
    } cases[] = {
        {B({0x45, 0x01, 0x20, 0x80, 0x80, 0x45, 0x02, 0x20}), 0, "N10\r\nN20"},
        {B({0x1A, 0x01, 0x80}), 0, ":1\r\n"},
        {B({0x03}), 0, "?"},
        {B({0x4E, 0xB1, 0x30, 0x8D, 0x0A}), 1, "N10\r\n"},
        {B({0x45, 0x80, 0x80, 0x80}), 0, "N\r\n"},
        {"A\r\n\r\nB", 1, "A\r\n\r\nB"},
        {B({0x1A, 0x45, 0x80, 0x54}), 0, ":N\r\nM"},  // converted past 0x1A
        {"A\x1A\r\n", 2, "A\x1A\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertReceivedBytes(c.in, c.tcode), c.text);
}

TEST(TapeCode, ReceivedFileIsConvertedInPlace) {
    test::TempDir dir;
    std::string p = dir.File("R.TAP");
    test::WriteFile(p, B({0x45, 0x01, 0x80}));
    ASSERT_TRUE(ConvertReceivedFile(p, tcEia));
    std::string got;
    ASSERT_TRUE(platform::ReadFileBytes(p, got));
    EXPECT_EQ(got, "N1\r\n");
    std::string err;
    EXPECT_FALSE(ConvertReceivedFile(dir.File("missing"), tcEia, &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace nv
