#include "platform/base/strings.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"

using namespace nv::platform;

TEST(Strings, Cp1252RoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80\xB0"), "\xE2\x82\xAC\xC2\xB0");  // euro, degree
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC x \xE4\xB8\x80"), "\x80 x ?");
    EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF"), "ABC\xC9\x9F");
    EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9");
}

TEST(Strings, SafeFileNameComponent) {
    struct { const char* in; const char* out; } cases[] = {
        {"PART1.TAP", "PART1.TAP"}, {"../../etc/passwd", "passwd"}, {"C:\\NC\\O0012", "O0012"},
        {"/etc/", ""}, {"..", ""}, {"-rf", ""}, {"a\x01b", ""}, {"", ""}, {"dir/..", ""}};
    for (auto c : cases) EXPECT_EQ(SafeFileNameComponent(c.in), c.out) << c.in;
}

// Labels and tool-page hints both read captions through this one function.
TEST(Strings, StripMnemonicDropsTheMarksOnly) {
    struct { const char* in; const char* out; } cases[] = {
        {"&File", "File"},         {"A && B", "A & B"},   {"&&&x", "&x"},       {"&&&&", "&&"},
        {"End &", "End "},         {"&", ""},             {"", ""},             {"File (&F)", "File (F)"},
        {"&Open\tCtrl+O", "Open\tCtrl+O"}, {"x&\t", "x\t"}, {"Save &As...", "Save As..."}};
    for (auto c : cases) EXPECT_EQ(StripMnemonic(c.in), c.out) << c.in;
}
