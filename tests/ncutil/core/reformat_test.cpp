#include "ncutil/core/reformat.h"

#include <gtest/gtest.h>

#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

TNcConventions Trailing() {
    TNcConventions c;
    c.NumberFormat = 3;
    return c;
}

TEST(Reformat, Lines) {
    struct Case {
        const char* name;
        const char* in;
        std::function<void(TReformatOptions&, TNcConventions& from, TNcConventions& to)> set;
        const char* out;
    };
    const Case cases[] = {
        {"decimal to trailing zeros", "X1.5 Y-2.", [](auto&, auto&, auto& to) { to = Trailing(); }, "X15000 Y-20000"},
        {"every X word of the block", "G01 X1. X2.", [](auto&, auto&, auto& to) { to = Trailing(); },
         "G01 X10000 X20000"},
        {"mixed: no point carries the decimals", "X15000", [](auto&, auto&, auto& to) { to = Trailing(); }, "X15000"},
        {"mixed off: read as written", "X15",
         [](auto& o, auto&, auto&) { o.CBMixok = false; }, "X15."},
        {"feed digits for F", "F12.5",
         [](auto&, auto&, auto& to) {
             to = Trailing();
             to.FeedDigits = 1;
         },
         "F125"},
        {"comments stay where they stood", "G00 (A) X1. (B)",
         [](auto&, auto&, auto& to) {
             to.CmtStart = "[";
             to.CmtEnd = "]";
         },
         "G00 [A] X1. [B]"},
        {"comments that run to the end of the line move there, never over code", "G00 (A) X1. (B)",
         [](auto&, auto&, auto& to) {
             to.CmtStart = ";";
             to.CmtEnd = "";
         },
         "G00 X1. ;A;B"},
        {"a comment between words without blanks", "G00(A)X1.",
         [](auto&, auto&, auto& to) {
             to.CmtStart = ";";
             to.CmtEnd = "";
         },
         "G00X1. ;A"},
        {"a comment already at the end stays as it was", "G00 X1. (A)",
         [](auto&, auto&, auto& to) {
             to.CmtStart = ";";
             to.CmtEnd = "";
         },
         "G00 X1. ;A"},
        {"a comment without an end keeps its last character", "G00 (RAPID",
         [](auto&, auto&, auto& to) {
             to.CmtStart = "[";
             to.CmtEnd = "]";
         },
         "G00 [RAPID]"},
        {"an empty comment goes", "G00 ()",
         [](auto&, auto&, auto& to) {
             to.CmtStart = "[";
             to.CmtEnd = "]";
         },
         "G00 "},
        {"swapped arc codes: clockwise", "G02 X1.",
         [](auto&, auto&, auto& to) {
             to.CWcode = "G03";
             to.CCwcode = "G02";
         },
         "G03 X1."},
        {"swapped arc codes: counter-clockwise", "G03 X1.",
         [](auto&, auto&, auto& to) {
             to.CWcode = "G03";
             to.CCwcode = "G02";
         },
         "G02 X1."},
        {"short codes are whole codes", "G01 X1.",
         [](auto&, auto& from, auto& to) {
             from.RapCode = "G0";
             from.Lincode = "G1";
             to.RapCode = "G00";
             to.Lincode = "G01";
         },
         "G01 X1."},
        {"short codes found", "G1 X1.",
         [](auto&, auto& from, auto& to) {
             from.RapCode = "G0";
             from.Lincode = "G1";
         },
         "G01 X1."},
        {"substitution outside comments", "(M08) M08 M08",
         [](auto& o, auto&, auto&) { o.Substitutions[0] = {"M08", "M07"}; }, "(M08) M07 M08"},
        {"substitution off", "M08", [](auto& o, auto&, auto&) {
             o.Substitutions[0] = {"M08", "M07"};
             o.Cbusesub = false;
         },
         "M08"},
        {"later rows see earlier ones", "M08",
         [](auto& o, auto&, auto&) {
             o.Substitutions[0] = {"M08", "M07"};
             o.Substitutions[5] = {"M07", "M09"};
         },
         "M09"},
        {"keywords are no registers", "GOTO10 X1",
         [](auto& o, auto&, auto&) { o.Regs = "XO"; }, "GOTO10 X.0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReformatOptions o;
        TNcConventions from, to;
        c.set(o, from, to);
        EXPECT_EQ(ReformatLine(c.in, o, from, to), c.out);
    }
}

TEST(Reformat, ProgramRunSkipsEmptyLinesAndUndoes) {
    TUiCustomEditor e;
    std::vector<std::string> in = {"G00 X1.5 (A)", "", "G01 Y-2."};
    test::SetLines(e, in);
    ReformatProgram(e, nullptr, {}, {}, Trailing());
    EXPECT_EQ(test::Lines(e), (std::vector<std::string>{"G00 X15000 (A)", "", "G01 Y-20000"}));
    e.Undo();
    EXPECT_EQ(test::Lines(e), in);
}

}  // namespace
}  // namespace nv
