#include "ncutil/core/find_lines.h"

#include <gtest/gtest.h>

#include "platform/base/clipboard.h"
#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

TEST(FindAndEditLines, DeleteAddBeforeAndAfter) {
    struct Case {
        const char* name;
        Lines in;
        TFindLinesOptions o;
        Lines out;
    };
    const Case cases[] = {
        {"three consecutive matches deleted", {"G00", "M08", "m08 X", "M08", "G01"}, {"M08", "", TFindLineOp::Delete, true},
         {"G00", "G01"}},
        {"case respected when asked", {"M08", "m08"}, {"M08", "", TFindLineOp::Delete, false}, {"m08"}},
        {"before", {"T1 M6", "G00", "T2 M6"}, {"M6", "M05", TFindLineOp::AddBefore, true},
         {"M05", "T1 M6", "G00", "M05", "T2 M6"}},
        {"after, also on the last line", {"T1 M6", "G00", "T2 M6"}, {"M6", "G43 H1", TFindLineOp::AddAfter, true},
         {"T1 M6", "G43 H1", "G00", "T2 M6", "G43 H1"}},
        {"empty lines never match", {"", "X"}, {"X", "Y", TFindLineOp::AddAfter, true}, {"", "X", "Y"}},
        {"the only line deleted leaves an empty text", {"M30"}, {"M30", "", TFindLineOp::Delete, true}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        test::SetLines(e, c.in);
        FindAndEditLines(e, nullptr, c.o);
        EXPECT_EQ(test::Lines(e), c.out);
        e.Undo();
        EXPECT_EQ(test::Lines(e), c.in);
    }
}

TEST(FindAndEditLines, SelectionAndClipboard) {
    platform::SetClipboardText("keep me");
    TUiCustomEditor e;
    test::SetLines(e, {"M6", "M6", "M6", "M6"});
    e.SetSelection(2, 1, 3, 1, true);
    FindAndEditLines(e, nullptr, {"M6", "X", TFindLineOp::AddAfter, true});
    EXPECT_EQ(test::Lines(e), (Lines{"M6", "M6", "X", "M6", "X", "M6"}));
    EXPECT_EQ(platform::GetClipboardText(), "keep me");
}

}  // namespace
}  // namespace nv
