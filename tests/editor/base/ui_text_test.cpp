#include "editor/base/ui_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/base/strings.h"

namespace nv {
namespace {

// Searches the first `length` bytes of `buffer`; -1 when not found.
long Find(const std::string& buffer, const char* pattern, uint32_t length, bool upper = false) {
    TBMTable table;
    BuildBMTable(pattern, table);
    uint32_t pos = 12345;
    const bool found = upper ? BMSearchBufferUpper(buffer.data(), length, table, pos, pattern)
                             : BMSearchBuffer(buffer.data(), length, table, pos, pattern);
    return found ? long(pos) : -1;
}

TEST(UiText, BoyerMooreTable) {
    TBMTable t;
    BuildBMTable("ABCAB", t);
    EXPECT_EQ(t['A'], 1);  // the later A (index 3) overwrites the first
    EXPECT_EQ(t['B'], 3);  // the last character itself does not count
    EXPECT_EQ(t['C'], 2);
    EXPECT_EQ(t['Z'], 5);
    const std::string longPattern(300, 'x');
    BuildBMTable(longPattern.c_str(), t);
    EXPECT_EQ(t['y'], 255);
}

TEST(UiText, BoyerMooreSearch) {
    struct Case {
        const char* buffer;
        const char* pattern;
        int length;  // -1: the whole buffer
        bool upper;
        long at;
    } cases[] = {
        {"xxABCxx", "ABC", -1, false, 2},
        {"xxABxx", "ABC", -1, false, -1},
        {"xxABCxx", "ABC", 4, false, -1},  // the length cuts the match off
        {"xxABCxx", "ABC", 5, false, 2},
        {"ABC", "ABC", -1, false, 0},
        {"abcABC", "ABC", -1, false, 3},
        {"xxabcxx", "ABC", -1, true, 2},
        {"xxabcxx", "ABC", -1, false, -1},
        {"caf\xE9!", "\xC9!", -1, true, 3},  // CP1252 upper case
        {"hello", "o", -1, false, 4},        // one character: a plain scan
        {"hellO", "O", -1, true, 4},
        {"hello", "", -1, false, -1},
        {"", "a", -1, false, -1},
        {"ab", "abc", -1, false, -1},
        {"aaaaab", "aab", -1, false, 3},
        {"abababac", "ababac", -1, false, 2},
    };
    for (const Case& c : cases) {
        const std::string b = c.buffer;
        EXPECT_EQ(Find(b, c.pattern, c.length < 0 ? uint32_t(b.size()) : uint32_t(c.length), c.upper), c.at)
            << c.buffer << " / " << c.pattern;
    }
    // Patterns past the table's reach are still found.
    const std::string pattern = std::string(299, 'a') + "b";
    const std::string text = std::string(400, 'a') + "b" + std::string(10, 'a');
    EXPECT_EQ(Find(text, pattern.c_str(), uint32_t(text.size())), 101);
}

// The search against a plain scan on random texts over a small alphabet,
// where repeated characters stress the shifts.
TEST(UiText, BoyerMooreAgreesWithAPlainScan) {
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 60, ' '), pattern(1 + rng() % 6, ' ');
        for (char& c : text) c = "abAB"[rng() % 4];
        for (char& c : pattern) c = "abAB"[rng() % 4];
        const size_t plain = text.find(pattern);
        EXPECT_EQ(Find(text, pattern.c_str(), uint32_t(text.size())), plain == std::string::npos ? -1 : long(plain))
            << text << " / " << pattern;
        std::string upperText = text, upperPattern = pattern;
        for (char& c : upperText) c = char(std::toupper(c));
        for (char& c : upperPattern) c = char(std::toupper(c));
        const size_t plainUpper = upperText.find(upperPattern);
        EXPECT_EQ(Find(text, upperPattern.c_str(), uint32_t(text.size()), true),
                  plainUpper == std::string::npos ? -1 : long(plainUpper));
    }
}

TEST(UiText, NumberTexts) {
    char b[40];
    EXPECT_STREQ(LongToBinaryText(b, 0x80000005u), "10000000000000000000000000000101");
    EXPECT_STREQ(WordToHexText(b, 0xAB1), "0AB1");
    EXPECT_STREQ(LongToHexText(b, 0xDEADBEEFu), "DEADBEEF");
    EXPECT_STREQ(LongToHexText(b, 0x1F), "0000001F");
    EXPECT_STREQ(LongToOctalText(b, 8), "000000000010");
    EXPECT_STREQ(LongToOctalText(b, 0xFFFFFFFFu), "037777777777");
    EXPECT_STREQ(FillCharText(b, '*', 3), "***");
    EXPECT_STREQ(FillCharText(b, '*', 0), "");
}

TEST(UiText, TextToLong) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;  // or the error position
    } cases[] = {
        {"0x1F", true, 31},      {"$1f", true, 31},        {"12a", false, 2},       {"12", true, 12},
        {"-12", true, -12},      {"  7", true, 7},         {"7 \t\r\n", true, 7},   {"", false, 0},
        {"2147483647", true, 2147483647},                  {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 9}, {"0xFFFFFFFF", true, -1}, {"1 2", false, 1},       {"0x", false, 1},
        {"x1", false, 0},        {"+5", true, 5},          {"10x5", false, 1},
    };
    for (const Case& c : cases) {
        int32_t v = -99;
        int pos = -99;
        EXPECT_EQ(TextToLong(c.text, v, pos), c.ok) << c.text;
        EXPECT_EQ(c.ok ? v : pos, c.value) << c.text;
    }
    int32_t v = 0;
    int pos = 0;
    const std::string tooLong(256, '1');
    EXPECT_FALSE(TextToLong(tooLong.c_str(), v, pos));
    EXPECT_EQ(pos, -1);
    const std::string longBlanks = "5" + std::string(254, ' ');
    EXPECT_TRUE(TextToLong(longBlanks.c_str(), v));
    EXPECT_EQ(v, 5);
}

TEST(UiText, BufferEditing) {
    char b[64];
    auto set = [&](const char* s) { return std::strcpy(b, s); };
    EXPECT_STREQ(StrDeleteOneChar(set("abc"), 1), "ac");
    EXPECT_STREQ(StrDeleteOneChar(set("abc"), 3), "abc");
    EXPECT_STREQ(StrDeleteOneChar(set("abc"), -1), "abc");
    EXPECT_STREQ(StrDeleteChars(set("abcdef"), 1, 2), "adef");
    EXPECT_STREQ(StrDeleteChars(set("abcdef"), 4, 5), "abcd");  // fewer follow: cut at pos
    EXPECT_STREQ(StrDeleteChars(set("abcdef"), 4, 2), "abcd");
    EXPECT_STREQ(StrInsertChar(set("ac"), 'b', 1), "abc");
    EXPECT_STREQ(StrInsertChar(set("ab"), 'c', 9), "abc");  // beyond the end appends
    EXPECT_STREQ(StrInsertChars(set("ad"), '-', 1, 3), "a---d");
    EXPECT_STREQ(StrInsertText(set("ad"), "bc", 1), "abcd");
    EXPECT_STREQ(StrInsertText(set("ab"), "cd", 7), "abcd");
    EXPECT_STREQ(StrInsertText(set(""), "xy", 0), "xy");
    char d[16];
    EXPECT_STREQ(StrCopySub(d, "abcdef", 2, 3), "cde");
    EXPECT_STREQ(StrCopySub(d, "abcdef", 4, 10), "ef");
    EXPECT_STREQ(StrCopySub(d, "abcdef", 6, 1), "");
    int pos = 77;
    EXPECT_TRUE(StrFindChar("abcabc", 'c', pos));
    EXPECT_EQ(pos, 2);
    pos = 77;
    EXPECT_FALSE(StrFindChar("abc", 'z', pos));
    EXPECT_EQ(pos, 77);
    EXPECT_TRUE(StrFindText("xxabab", "ab", pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(StrFindText("abc", "", pos));
    EXPECT_EQ(UpperChar('a'), 'A');
    EXPECT_EQ(UpperChar('\xE9'), '\xC9');
    EXPECT_EQ(LowerChar('\xC9'), '\xE9');
    EXPECT_EQ(UpperChar('1'), '1');
    // Every byte, signed or not, maps as the string routines map it.
    for (int i = 0; i < 256; ++i) {
        const std::string one(1, static_cast<char>(i));
        EXPECT_EQ(UpperChar(one[0]), platform::AnsiUpperCase(one)[0]) << i;
        EXPECT_EQ(LowerChar(one[0]), platform::AnsiLowerCase(one)[0]) << i;
    }
}

TEST(UiText, ExpandTabs) {
    char d[64];
    EXPECT_STREQ(ExpandTabsText(d, "a\tb", 4), "a   b");
    EXPECT_STREQ(ExpandTabsText(d, "\tx\t", 4), "    x   ");
    EXPECT_STREQ(ExpandTabsText(d, "abcd\te", 4), "abcd    e");
    EXPECT_STREQ(ExpandTabsText(d, "a\tb", 0), "");
    EXPECT_STREQ(ExpandTabsText(d, "a\tb", 1), "a b");
}

TEST(UiText, Trimming) {
    char b[64];
    auto set = [&](const char* s) { return std::strcpy(b, s); };
    const std::pair<const char*, const char*> blanks[] = {{"  ab c  ", "ab c"}, {"\tab ", "\tab"}, {"   ", ""}};
    for (auto [in, out] : blanks) EXPECT_STREQ(TrimBlanksText(set(in)), out) << in;
    const std::pair<const char*, const char*> ctl[] = {{"ab \r\n\t", "ab"}, {" \x01", ""}, {" a", " a"}};
    for (auto [in, out] : ctl) EXPECT_STREQ(TrimTrailingCtl(set(in)), out) << in;
    const std::pair<const char*, const char*> zeros[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {" 3.10 ", "3.1"}, {"0.0", "0"}, {"100", "100"}, {"-0.50", "-0.5"}};
    for (auto [in, out] : zeros) EXPECT_STREQ(TrimTrailingZeros(set(in)), out) << in;
    const std::pair<const char*, const char*> exps[] = {
        {"1.2300E+005", "1.23E+5"}, {"1.000E-010", "1E-10"}, {"1.5E+000", "1.5"}, {"2.5E007", "2.5E7"},
        {"1000E5", "1000E5"},       {"12.5", "12.5"},        {"1.0E+100", "1E+100"}};
    for (auto [in, out] : exps) EXPECT_STREQ(TrimExponentZeros(set(in)), out) << in;
}

}  // namespace
}  // namespace nv
