#include "ncutil/core/resequence.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    Lines in;
    std::function<void(TResequenceOptions&)> set;
    Lines out;
};

TEST(Resequence, Cases) {
    const Case cases[] = {
        {"existing number", {"N5 G01 X1."}, {}, {"N10 G01 X1."}},
        {"no number", {"G01 X1."}, {}, {"N10G01 X1."}},
        {"block delete", {"/N100 G00", "/ G00"}, {}, {"/N10 G00", "/N20 G00"}},
        {"skipped lines keep the count",
         {"O1234", "%", "(CMT)", ":1", "G00"},
         {},
         {"O1234", "%", "(CMT)", ":1", "N10G00"}},
        {"a sequence letter without digits", {"NEXT"}, {}, {"N10EXT"}},
        {"restart past the digit count",
         {"A", "B", "C"},
         [](auto& o) { o.Number = 9990; },
         {"N9990A", "N10B", "N20C"}},
        {"leading zeros", {"G00", "G01"}, [](auto& o) { o.LeadingZeros = true; }, {"N0010G00", "N0020G01"}},
        {"remove",
         {"N10 G01", "/N10 G01", "G01 X1.", "N 20 G00"},
         [](auto& o) { o.Remove = true; },
         {"G01", "/G01", "G01 X1.", "G00"}},
        {"tools only",
         {"N5 G00", "T1 M6", "N7 X1.", "T2 M6"},
         [](auto& o) { o.ToolsOnly = true; },
         {"N5 G00", "N10T1 M6", "N7 X1.", "N20T2 M6"}},
        {"empty lines", {"", "G00", ""}, {}, {"", "N10G00", ""}},
        {"jumps rewritten, comments kept",
         {"N10 G00", "N20 G01 X1.", "GOTO10 (LOOP)", "IF[#1GT2]GOTO 20", "(GOTO10)", "M97 P20", "G04 P10 M97 P20"},
         [](auto& o) {
             o.Recalc = true;
             o.Number = 100;
             o.Increment = 100;
         },
         {"N100 G00", "N200 G01 X1.", "N300GOTO100 (LOOP)", "N400IF[#1GT2]GOTO 200", "(GOTO10)", "N500M97 P200",
          "N600G04 P10 M97 P200"}},
        {"lathe cycle targets",
         {"N10 G71 P20 Q40 U0.5", "N20 G00 X1.", "N30 G01 Z-1.", "N40 X2."},
         [](auto& o) {
             o.Recalc = true;
             o.Number = 100;
             o.Increment = 100;
         },
         {"N100 G71 P200 Q400 U0.5", "N200 G00 X1.", "N300 G01 Z-1.", "N400 X2."}},
        {"a target no block has stays",
         {"N10 G00", "GOTO99"},
         [](auto& o) { o.Recalc = true; },
         {"N10 G00", "N20GOTO99"}},
        {"another sequence letter",
         {":10 G00", ":20 G01", "GOTO20"},
         [](auto& o) {
             o.Seqchrs = ":/";
             o.SkipChars = "%(";
             o.Recalc = true;
         },
         {":10 G00", ":20 G01", ":30GOTO20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        test::SetLines(e, c.in);
        TResequenceOptions o;
        if (c.set) c.set(o);
        ResequenceProgram(e, nullptr, o);
        EXPECT_EQ(test::Lines(e), c.out);
        e.Undo();
        EXPECT_EQ(test::Lines(e), c.in);
    }
}

TEST(Resequence, OptionsThatAreNoNumberAreRefused) {
    EXPECT_THROW(ResequenceOptionsFrom("1O", "10", "4", "N/", "", false, false, false, false), platform::EConvertError);
    TResequenceOptions o = ResequenceOptionsFrom("100", "5", "6", "N", "%", true, false, true, false);
    EXPECT_EQ(o.Number, 100);
    EXPECT_EQ(o.Increment, 5);
    EXPECT_EQ(o.MaxDigits, 6);
    EXPECT_TRUE(o.LeadingZeros);
    EXPECT_TRUE(o.Recalc);
}

}  // namespace
}  // namespace nv
