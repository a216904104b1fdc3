#include "platform/base/rich_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/test_support.h"

using namespace nv::platform;

namespace {
RichTextRun MakeRun(const char* t, bool b = false, bool i = false, bool u = false, int fs = 20) {
    RichTextRun r;
    r.text = t;
    r.bold = b;
    r.italic = i;
    r.underline = u;
    r.halfPoints = fs;
    return r;
}
}  // namespace

TEST(RichText, RoundTripsFormatsAndAwkwardBytes) {
    RichTextDocument doc;
    RichTextParagraph p1, p2, p3;
    p1.runs = {MakeRun("Fixture "), MakeRun("bold", true), MakeRun(" and {braces} \\ tab\there", false, true)};
    p3.runs = {MakeRun("\xB0" "C 25\x80", false, false, true, 28)};
    doc.paragraphs = {p1, p2, p3};
    RichTextDocument back;
    ASSERT_TRUE(back.FromRtf(doc.ToRtf()));
    EXPECT_TRUE(back == doc) << doc.ToRtf();
    EXPECT_EQ(back.PlainText(), "Fixture bold and {braces} \\ tab\there\r\n\r\n\xB0" "C 25\x80");
}

TEST(RichText, ReadsWhatOtherEditorsWrite) {
    const char* rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Some Writer;}\\viewkind4\\uc1\\pard\\f0\\fs20 Tool \\b T1\\b0  is a "
        "\\ul 6mm\\ulnone  drill\\par\r\n"
        "Caf\\'e9 \\u8364?\\par\r\n}";
    RichTextDocument doc;
    ASSERT_TRUE(doc.FromRtf(rtf));
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].PlainText(), "Tool T1 is a 6mm drill");
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 5u);
    EXPECT_TRUE(doc.paragraphs[0].runs[1].bold);
    EXPECT_TRUE(doc.paragraphs[0].runs[3].underline);
    EXPECT_EQ(doc.paragraphs[1].PlainText(), "Caf\xE9 \x80");
    EXPECT_EQ(doc.paragraphs[2].PlainText(), "");
}

TEST(RichText, SymbolWordsBecomeTheirCodePageBytes) {
    RichTextDocument doc;
    ASSERT_TRUE(doc.FromRtf("{\\rtf1 a\\emdash b\\endash c\\bullet d\\lquote e\\rquote f\\ldblquote g\\rdblquote "
                            "h\\emdashx i}"));
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    // An unknown word (emdashx) stands for nothing; the blank after it only ends it.
    EXPECT_EQ(doc.paragraphs[0].PlainText(), "a\x97" "b\x96" "c\x95" "d\x91" "e\x92" "f\x93" "g\x94" "hi");
}

TEST(RichText, PlainTextAndDamagedFiles) {
    RichTextDocument doc;
    ASSERT_TRUE(doc.FromRtf("line one\nline two"));
    EXPECT_EQ(doc.paragraphs.size(), 2u);
    std::string err;
    EXPECT_FALSE(doc.FromRtf("{\\rtf1 {\\b unclosed", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(doc.paragraphs.empty());
}

// A file of nothing but opening braces is refused within a bounded time and
// memory instead of holding one saved state per brace.
TEST(RichText, DeepNestingIsRefusedWithinBounds) {
    int rc = nv::test::RunBounded([] {
        std::string hostile = "{\\rtf1 " + std::string(50u << 20, '{');
        RichTextDocument doc;
        std::string err;
        if (doc.FromRtf(hostile, &err)) throw std::runtime_error("accepted");
    }, 512u << 20, 20);
    EXPECT_EQ(rc, 0);
    RichTextDocument doc;
    std::string err;
    std::string deep = "{\\rtf1 " + std::string(1000, '{') + "x" + std::string(1000, '}') + "}";
    EXPECT_FALSE(doc.FromRtf(deep, &err));
    EXPECT_NE(err.find("too deeply"), std::string::npos);
    std::string fine = "{\\rtf1 " + std::string(100, '{') + "x" + std::string(100, '}') + "}";
    EXPECT_TRUE(doc.FromRtf(fine));
}

// What the model cannot keep is named, so a caller can keep the file intact.
TEST(RichText, NamesWhatTheModelCannotKeep) {
    struct Case {
        const char* rtf;
        const char* reduced;
    } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\cf0 \\b plain\\b0\\par}", ""},
        {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\par}", "colours"},
        {"{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}\\trowd\\cellx100 b\\cell\\row}", "pictures, tables"},
    };
    for (const Case& c : cases) {
        RichTextDocument doc;
        std::string reduced = "x";
        ASSERT_TRUE(doc.FromRtf(c.rtf, nullptr, &reduced)) << c.rtf;
        EXPECT_EQ(reduced, c.reduced) << c.rtf;
    }
}
