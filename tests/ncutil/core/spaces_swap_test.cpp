#include "ncutil/core/spaces_swap.h"

#include <gtest/gtest.h>

#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

TEST(AddRemoveSpaces, Lines) {
    TNcConventions conv;
    struct Case {
        const char* in;
        bool adding;
        const char* out;
    };
    const Case cases[] = {
        {"G01X1.Y2.", true, "G01 X1. Y2."},
        {"G01 X1.", true, "G01  X1."},
        {"N10(MOVE X)G00", true, "N10(MOVE X) G00"},
        {"GOTO10", true, "GOTO10"},
        {"N10GOTO10", true, "N10 GOTO10"},
        {"G01 X1. (TO THE PART) Y2.", false, "G01X1.(TO THE PART)Y2."},
        {"G01\tX1.", false, "G01X1."},
    };
    for (const Case& c : cases) EXPECT_EQ(AddRemoveSpacesLine(c.in, c.adding, conv), c.out) << c.in;
}

TEST(ChangeLineBeginEnd, Lines) {
    struct Case {
        const char* in;
        TLineBeginEndOptions o;
        const char* out;
    };
    const Case cases[] = {
        {"G01 X1.;", {"", "", ";", "$"}, "G01 X1.$"},
        {"G01 X1.", {"", "", ";", "$"}, "G01 X1.$"},
        {"N10 G00", {"N", ":", "", ""}, ":10 G00"},
        {"G00", {"N", ":", "", ""}, ":G00"},
        {";", {"", "", ";", "$"}, "$"},
        {";", {";", "", ";", ""}, ""},  // one character is not both the begin and the end
    };
    for (const Case& c : cases) EXPECT_EQ(ChangeBeginEndLine(c.in, c.o), c.out) << c.in;
    TUiCustomEditor e;
    test::SetLines(e, {"G00", "", "G01"});
    ChangeLineBeginEnd(e, nullptr, {"", "", "", ";"});
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"G00;", "", "G01;"}));
}

TEST(SwapText, Texts) {
    EXPECT_EQ(SwapInText("G01 X1. Y2.", {"X", "Y", true}), "G01 Y1. X2.");
    EXPECT_EQ(SwapInText("G01 x1. Y2.", {"X", "Y", true}), "G01 x1. X2.");   // case respected
    EXPECT_EQ(SwapInText("G01 x1. Y2.", {"X", "Y", false}), "G01 Y1. X2.");  // as asked
    EXPECT_EQ(SwapInText("(~~~) X1.", {"X", "Y", true}), "(~~~) Y1.");       // the text keeps its own "~~~"
    EXPECT_EQ(SwapInText("G02 G2 G03", {"G02", "G03", true}), "G03 G2 G02");
    EXPECT_EQ(SwapInText("M3M30", {"M3", "M30", true}), "M30M3");            // the longer match first
    EXPECT_NE(SwapOptionsError({"", "X", true}), "");
    EXPECT_NE(SwapOptionsError({"X", "", true}), "");
}

TEST(SwapText, FromTheCaretOrInTheSelection) {
    TUiCustomEditor e;
    std::vector<std::string> in = {"X1.", "X2.", "X3. Y3.", "X4."};
    test::SetLines(e, in);
    e.SetCaretPosition(3, 1);
    SwapText(e, {"X", "Y", true});
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"X1.", "X2.", "Y3. X3.", "Y4."}));
    e.Undo();
    EXPECT_EQ(test::Lines(e), in);
    e.SetSelection(2, 1, 3, 3, true);  // "X2." and "X3" of line 3
    SwapText(e, {"X", "Y", true});
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"X1.", "Y2.", "Y3. Y3.", "X4."}));
    // An empty text changes nothing.
    test::SetLines(e, in);
    SwapText(e, {"", "X", true});
    EXPECT_EQ(test::Lines(e), in);
    EXPECT_FALSE(e.CanUndo());
}

}  // namespace
}  // namespace nv
