// The run protocol every utility shares: one undo group over the whole
// program, Cancel and errors undoing it, the selection's lines, lines read
// whole, changes kept in their own line.
#include "ncutil/core/nc_utility.h"

#include <gtest/gtest.h>

#include "ncutil/core/resequence.h"
#include "ncutil/core/spaces_swap.h"
#include "tests/ncutil/core/ncutil_test_support.h"

namespace nv {
namespace {

using test::Lines;
using test::SetLines;

const std::vector<std::string> kProgram = {"%", "O1000", "G00 X0 Y0", "", "G01\tX1. F10.", "M30", "%"};

TEST(NcUtilityRun, OneUndoRestoresTheProgramAndCancelLeavesItUntouched) {
    TUiCustomEditor e;
    SetLines(e, kProgram);
    e.SetModified(false);
    TNcRunResult r = AddRemoveSpaces(e, nullptr, false, {});
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"%", "O1000", "G00X0Y0", "", "G01X1.F10.", "M30", "%"}));
    EXPECT_TRUE(e.Modified());
    e.Undo();
    EXPECT_EQ(Lines(e), kProgram);
    EXPECT_FALSE(e.CanUndo());

    // Cancel after the third line: nothing of the run stays, and the
    // earlier history is untouched.
    e.Redo();
    test::CancelAfter cancel(3);
    r = ResequenceProgram(e, &cancel, {});
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"%", "O1000", "G00X0Y0", "", "G01X1.F10.", "M30", "%"}));
    EXPECT_EQ(cancel.captions, (std::vector<std::string>{"Resequencing..."}));
    EXPECT_EQ(cancel.finished, 1);
    // Redo cannot bring the cancelled run back.
    EXPECT_FALSE(e.CanRedo());
    e.Redo();
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"%", "O1000", "G00X0Y0", "", "G01X1.F10.", "M30", "%"}));
    e.Undo();
    EXPECT_EQ(Lines(e), kProgram);
    EXPECT_TRUE(e.CanRedo());  // the earlier history's redo is kept as usual
}

TEST(NcUtilityRun, CancelDuringTheJumpPassLeavesNoMarkersAndNoNumbers) {
    TUiCustomEditor e;
    std::vector<std::string> program = {"N10 G00 X0", "N20 G01 X1.", "GOTO10 (LOOP)", "M30"};
    SetLines(e, program);
    TResequenceOptions o;
    o.Recalc = true;
    o.Number = 100;
    o.Increment = 100;
    test::CancelAfter cancel(6);  // four numbered lines, then two of the jump pass
    EXPECT_TRUE(ResequenceProgram(e, &cancel, o).Cancelled);
    EXPECT_EQ(Lines(e), program);
    EXPECT_FALSE(e.CanUndo());
}

TEST(NcUtilityRun, SelectionRunsOnItsWholeLinesWithoutMeter) {
    TUiCustomEditor e;
    SetLines(e, {"G01X1.", "G01X2.", "G01X3.", "G01X4."});
    e.SetSelection(2, 5, 3, 2, true);  // a little of lines 2 and 3
    test::CancelAfter cancel(1);        // would cancel at once, but a selection ignores it
    TNcRunResult r = ResequenceProgram(e, &cancel, {});
    EXPECT_FALSE(r.Cancelled);
    EXPECT_TRUE(cancel.percents.empty());
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"G01X1.", "N10G01X2.", "N20G01X3.", "G01X4."}));
    int col;
    EXPECT_EQ(e.GetCaretPosition(col), 1);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(e.HasSelection());
}

TEST(NcUtilityRun, ChangesStayInTheirLineWhateverTabsAndLengths) {
    // A tab before the word and a blank-for-blank look-alike on the next
    // line: the change lands in the line it was found in.
    TUiCustomEditor e;
    std::string longLine = "G01" + std::string(3000, ' ') + "X1.";  // far past any fixed buffer
    SetLines(e, {"\t\tX1. Y2.", "        X1. Y2.", longLine});
    TNcConventions conv;
    EXPECT_EQ(AddRemoveSpacesLine("\t\tX1. Y2.", false, conv), "X1.Y2.");
    AddRemoveSpaces(e, nullptr, false, conv);
    EXPECT_EQ(Lines(e), (std::vector<std::string>{"X1.Y2.", "X1.Y2.", "G01X1."}));
}

TEST(NcUtilityRun, ErrorOfTheTextModelUndoesTheRunAndIsRaised) {
    TUiCustomEditor e;
    std::string full;
    while (full.size() < 32760) full += "X1.Y";
    SetLines(e, {"G01X1.", full});
    EXPECT_THROW(AddRemoveSpaces(e, nullptr, true, {}), std::exception);  // the second line would pass 32767
    EXPECT_EQ(Lines(e)[0], "G01X1.");
    EXPECT_FALSE(e.CanUndo());
}

TEST(NcScan, CommentsWordsAndMotionCodes) {
    TNcConventions conv;
    EXPECT_EQ(CommentEnd("A(B)C", 1, conv), 4u);
    EXPECT_EQ(CommentEnd("A(B C", 1, conv), 5u);  // no end: to the end of the line
    conv.CmtEnd = "*)";                             // an end text of two characters never ends one
    EXPECT_EQ(CommentEnd("A(B)C", 1, conv), 5u);
    conv = {};
    std::string code, comments;
    SplitCodeAndComments("G00 (A) X1. (B)", conv, code, comments);
    EXPECT_EQ(code, "G00  X1. ");
    EXPECT_EQ(comments, "(A)(B)");
    EXPECT_EQ(WordEnd("X-1.5Y", 0), 5u);
    EXPECT_EQ(MotionCodeText(conv, 81), "G81");
    conv.CWcode = "G2";
    EXPECT_EQ(MotionCodeText(conv, 2), "G2");
    std::string s = "M08 M08";
    ReplaceFirst(s, "M08", "M07");
    EXPECT_EQ(s, "M07 M08");
    ReplaceFirst(s, "", "X");
    EXPECT_EQ(s, "M07 M08");
}

}  // namespace
}  // namespace nv
