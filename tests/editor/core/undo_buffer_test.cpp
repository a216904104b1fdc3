#include "editor/core/undo_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/core/custom_editor.h"
#include "editor/base/ui_command_processor.h"
#include "tests/editor/core/editor_text.h"

namespace nv {
namespace {

using test::CaretCol;
using test::Load;
using test::Text;
using test::Type;

TEST(UndoBuffer, TypingAndBackspaceMergeIntoOneRecord) {
    TUiCustomEditor e;
    Load(e, {"N10 X12 Y5"});
    e.SetCaretPosition(1, 4);
    Type(e, " G01");
    EXPECT_EQ(Text(e)[0], "N10 G01 X12 Y5");
    EXPECT_EQ(e.ParaList().UndoBuffer().UndoCount(), 1u);
    e.ProcessCommand(ccUndo, 0);
    EXPECT_EQ(Text(e)[0], "N10 X12 Y5");
    EXPECT_EQ(CaretCol(e), 4);  // where the typing began
    EXPECT_FALSE(e.CanUndo());

    e.SetCaretPosition(1, 8);  // after "X12"
    for (int i = 0; i < 3; ++i) e.ProcessCommand(ccBack, 0);
    EXPECT_EQ(Text(e)[0], "N10  Y5");
    EXPECT_EQ(e.ParaList().UndoBuffer().UndoCount(), 1u);
    e.ProcessCommand(ccUndo, 0);
    EXPECT_EQ(Text(e)[0], "N10 X12 Y5");
    EXPECT_EQ(CaretCol(e), 5);  // the record's position is that of 'X'
}

TEST(UndoBuffer, EnterUndoRedo) {
    TUiCustomEditor e;
    Load(e, {"G01 X1. Y2.", "M30"});
    e.SetCaretPosition(1, 9);
    e.ProcessCommand(ccNewLine, 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01 X1.", "Y2.", "M30", ""}));
    e.ProcessCommand(ccUndo, 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01 X1. Y2.", "M30", ""}));
    int col;
    EXPECT_EQ(e.GetCaretPosition(col), 1);
    EXPECT_EQ(col, 9);
    e.ProcessCommand(ccRedo, 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01 X1.", "Y2.", "M30", ""}));
    EXPECT_EQ(e.GetCaretPosition(col), 2);
    EXPECT_EQ(col, 1);
    // A new change after an undo discards the redo records.
    e.ProcessCommand(ccUndo, 0);
    Type(e, "Z");
    EXPECT_FALSE(e.CanRedo());
}

TEST(UndoBuffer, ModifiedFollowsTheSavePoint) {
    TUiCustomEditor e;
    Load(e, {"A"});
    e.SetCaretPosition(1, 2);
    Type(e, "B");                         // before the save
    e.SetModified(false);                 // saved
    e.SetCaretPosition(1, 1);
    Type(e, "C");
    EXPECT_TRUE(e.Modified());
    e.Undo();
    EXPECT_FALSE(e.Modified());           // back at the saved text
    e.Undo();
    EXPECT_EQ(Text(e)[0], "A");
    EXPECT_TRUE(e.Modified());            // a change from before the save undone
    e.Redo();
    EXPECT_EQ(Text(e)[0], "AB");
    EXPECT_TRUE(e.Modified());            // redo marks the text changed
    e.Undo();
    EXPECT_TRUE(e.Modified());            // the record now remembers a modified text
    // However many saves lie between, a change from before the last one
    // undoes to a modified text and one made after it to the saved text.
    for (int saves : {1, 255, 256, 300}) {
        SCOPED_TRACE(saves);
        e.SetCaretPosition(1, 1);
        Type(e, "D");  // before the saves
        for (int i = 0; i < saves; ++i) {
            e.SetModified(true);
            e.SetModified(false);
        }
        e.SetCaretPosition(1, 1);
        e.ProcessCommand(ccNewLine, 0);  // after them
        e.Undo();
        EXPECT_FALSE(e.Modified());
        e.Undo();
        EXPECT_TRUE(e.Modified());
    }
}

TEST(UndoBuffer, RecordTooBigForTheBufferIsDropped) {
    TUiCustomEditor e;
    e.SetUndoBufferSize(64);
    Load(e, {"G01"});
    TUiParaList& l = e.ParaList();
    l.InsertChars(&e, 1, 4, "X", 1);
    EXPECT_EQ(l.UndoBuffer().UndoCount(), 1u);
    const std::string big(100, 'Y');
    l.InsertChars(&e, 1, 1, big.data(), 100);
    EXPECT_EQ(l.UndoBuffer().UndoCount(), 0u);  // not recorded, and the buffer emptied
    l.InsertChars(&e, 2, 1, "Z", 1);
    EXPECT_EQ(l.UndoBuffer().UndoCount(), 1u);
    e.Undo();
    EXPECT_EQ(std::string(e.GetPara(2)), "");
    EXPECT_EQ(std::string(e.GetPara(1)), big + "G01X");
}

TEST(UndoBuffer, FullBufferDropsTheOldestGroupsWhole) {
    TUiCustomEditor e;
    e.SetUndoBufferSize(256);
    Load(e, {"", "", "", ""});
    TUiParaList& l = e.ParaList();
    for (int i = 0; i < 40; ++i) {
        bool prev = l.UndoBuffer().BeginGroup();
        l.InsertChars(&e, 1 + i % 4, 1, "ab", 2);
        l.InsertChars(&e, 1 + (i + 1) % 4, 1, "cd", 2);
        l.UndoBuffer().EndGroup(prev);
    }
    uint32_t kept = l.UndoBuffer().UndoCount();
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(kept % 2, 0u);  // never half a group
    EXPECT_LE((kept / 2) * 2 * (TUiUndoBuffer::kHeaderSize + 2), 256u);
}

// A utility's change on a large text is one group; it must stay undoable as
// a whole even when it is larger than the buffer.
TEST(UndoBuffer, GroupLargerThanTheBufferGrowsIt) {
    TUiCustomEditor e;
    e.SetUndoBufferSize(8192);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) lines.push_back("N" + std::to_string(i) + " G01 X1.");
    Load(e, lines);
    e.SetCaretPosition(1, 1);
    Type(e, "(");  // an older change that is kept
    bool prev = e.BeginUndoGroup();
    for (int p = 1; p <= 3000; ++p) e.ParaList().ReplaceChars(&e, p, 1, 1, "Q", 1);
    e.EndUndoGroup(prev);
    EXPECT_GT(e.ParaList().UndoBuffer().Size(), 8192u);
    e.Undo();
    for (int p = 2; p <= 3000; ++p) ASSERT_EQ(std::string(e.GetPara(p)), lines[static_cast<size_t>(p - 1)]);
    EXPECT_EQ(std::string(e.GetPara(1)), "(N0 G01 X1.");
    e.Redo();
    EXPECT_EQ(std::string(e.GetPara(3000)), "Q2999 G01 X1.");
    // When it fills up again, the area returns to its size with the newest records.
    uint32_t grown = e.ParaList().UndoBuffer().Size();
    int n = 0;
    while (e.ParaList().UndoBuffer().Size() == grown && n < 100000) e.ParaList().InsertChars(&e, 1 + n++ % 3000, 1, "ab", 2);
    EXPECT_EQ(e.ParaList().UndoBuffer().Size(), 8192u);
    EXPECT_GT(e.ParaList().UndoBuffer().UndoCount(), 100u);
    std::string before = e.GetPara(1 + (n - 1) % 3000);
    e.Undo();
    EXPECT_EQ(std::string(e.GetPara(1 + (n - 1) % 3000)), before.substr(2));
}

TEST(UndoBuffer, UndoIsNotStoppedByLimitsLoweredSince) {
    TUiCustomEditor e;
    Load(e, {"G01 X10. Y20. Z30.", "M30"});
    e.SetCaretPosition(1, 1);
    e.SetSelection(1, 4, 2, 1, true);
    e.DeleteSelection();
    e.SetParaLengthLimit(5);
    e.SetByteLimit(6);
    e.Undo();
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01 X10. Y20. Z30.", "M30", ""}));
    e.Redo();
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01M30", ""}));
}

TEST(UndoBuffer, DeletedParagraphsComeBackAndRedoAgain) {
    TUiCustomEditor e;
    Load(e, {"O1000", "G01 X1.", "G01 X2.", "M30"});
    e.SetSelection(1, 3, 3, 4, true);
    e.DeleteSelection();
    EXPECT_EQ(std::string(e.GetPara(1)), "O1 X2.");
    EXPECT_EQ(e.ParaCount(), 3);
    e.Undo();
    EXPECT_EQ(e.ParaCount(), 5);
    EXPECT_EQ(std::string(e.GetPara(2)), "G01 X1.");
    EXPECT_EQ(std::string(e.GetPara(3)), "G01 X2.");
    e.Redo();
    EXPECT_EQ(std::string(e.GetPara(1)), "O1 X2.");
    e.Undo();
    EXPECT_EQ(std::string(e.GetPara(1)), "O1000");
    e.ParaList().UndoBuffer().Clear();  // releases what the redo records hold
    EXPECT_FALSE(e.CanRedo());
}

// Random commands, each one group, in buffers of several sizes: every undo
// step gives back the text as it was before the command, as far back as the
// buffer keeps, and redoing everything gives back the last text.
TEST(UndoBuffer, StepsBackThroughRandomCommands) {
    for (uint32_t size : {512u, 4096u, 65535u}) {
        std::mt19937 rng(size);
        TUiCustomEditor e;
        e.SetUndoBufferSize(size);
        Load(e, {"N10 G00 X0 Y0", "N20 G01 X10. F100", "N30 Y10.", "N40 M30"});
        std::vector<std::vector<std::string>> snapshots{Text(e)};
        TUiParaList& l = e.ParaList();
        for (int step = 0; step < 300; ++step) {
            int p = static_cast<int>(rng() % static_cast<unsigned>(l.ParaCount())) + 1;
            int len = l.ParaLength(p);
            int pos = static_cast<int>(rng() % static_cast<unsigned>(len + 1)) + 1;
            uint32_t undoBefore = l.UndoBuffer().UndoCount();
            bool prev = e.BeginUndoGroup();
            switch (rng() % 7) {
                case 0: l.InsertChars(&e, p, pos, "G4 ", 3); break;
                case 1: l.DeleteChars(&e, p, pos, 2); break;
                case 2: { int ind = 2; l.SplitPara(&e, p, pos, true, ind, 8); break; }
                case 3: l.JoinParas(&e, p, len + 1); break;
                case 4: l.ReplaceChars(&e, p, pos, 1, "XY", 2); break;
                case 5: {
                    int q = std::min(l.ParaCount(), p + 2);
                    l.DeleteRange(&e, p, std::min(pos, len + 1), q, 1);
                    break;
                }
                case 6: { int pp = p, ps = pos; l.InsertLines(&e, pp, ps, "M08\r\nT1 M06\r\n"); break; }
            }
            e.EndUndoGroup(prev);
            if (Text(e) == snapshots.back()) {
                // Nothing changed (a join at the end, an empty delete): nothing recorded either.
                ASSERT_EQ(l.UndoBuffer().UndoCount(), undoBefore) << "step " << step;
                continue;
            }
            snapshots.push_back(Text(e));
        }
        const std::vector<std::string> last = Text(e);
        size_t k = snapshots.size() - 1, steps = 0;
        while (e.CanUndo()) {
            e.Undo();
            ++steps;
            ASSERT_LE(steps, k) << size;
            ASSERT_EQ(Text(e), snapshots[k - steps]) << "size " << size << ", step " << steps;
        }
        EXPECT_GT(steps, 0u);
        if (size == 65535u) {
            EXPECT_EQ(steps, k);  // everything kept
        }
        while (e.CanRedo()) e.Redo();
        EXPECT_EQ(Text(e), last) << size;
    }
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// Replace All, then undo step by step: every step restores exactly what it
// replaced, and the last one leaves the original text unmodified.
TEST(UndoBuffer, ReplacementsOfAnyLengthUndoExactly) {
    struct Case {
        const char* name;
        std::vector<std::string> text;
        const char *find, *repl;
        uint32_t steps;  // one per replacement
    } cases[] = {
        {"shorter", {"X0.0 Y0.0", "G01 X0.0Y0.0"}, "0.0", "0", 4},
        {"adjacent shorter", {"X0.00.00.0"}, "0.0", "0", 3},
        {"longer", {"X1Y1", "X1"}, "1", "1.0", 3},
        {"same length, adjacent", {"X0.00.0"}, "0.0", "1.5", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        Load(e, c.text);
        e.SetCaretPosition(1, 1);
        ASSERT_GT(e.FindReplace(c.find, c.repl, frReplaceAll | frWholeText), 0);
        uint32_t steps = 0;
        while (e.CanUndo() && steps < 100) {
            e.Undo();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        std::vector<std::string> want = c.text;
        want.push_back("");
        EXPECT_EQ(Text(e), want);
        EXPECT_FALSE(e.Modified());
    }
}

// A replace-all over thousands of lines, with several hits on a line and
// hits whose replaced text differs in case, is one step: undo gives back the
// text byte for byte and unmodified, redo the replaced text, over and over.
TEST(UndoBuffer, ALargeReplaceAllUndoesAndRedoesByteForByte) {
    struct Case {
        const char* name;
        const char *find, *repl;
        uint8_t options;
    } cases[] = {
        {"shorter", "G01", "G1", frMatchCase},
        {"longer", "G01", "G0001", frMatchCase},
        {"same length", "G01", "G02", frMatchCase},
        {"removed", "G01 ", "", frMatchCase},
        {"either case", "g01", "G1", 0},
        {"backward, longer", "G01", "G0001", frMatchCase | frBackward},
        {"growing into itself", "0", "00", frMatchCase},
    };
    std::vector<std::string> lines;
    for (int i = 1; i <= 3000; ++i) {
        std::string l = "N" + std::to_string(i) + (i % 5 == 0 ? " g01 X" : " G01 X") + std::to_string(i % 97);
        if (i % 3 == 0) l += " G01 Y0 G01";
        if (i % 11 == 0) l = "(NO MOTION)";
        lines.push_back(l);
    }
    std::vector<std::string> original = lines;
    original.push_back("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        e.SetUndoBufferSize(4096);  // far less than the group needs
        Load(e, lines);
        e.SetCaretPosition(1, 1);
        ASSERT_GT(e.Replace(c.find, c.repl, frReplaceAll | frWholeText | c.options), 1000);
        std::vector<std::string> replaced = Text(e);
        ASSERT_NE(replaced, original);
        for (int round = 0; round < 2; ++round) {
            e.Undo();
            EXPECT_EQ(Text(e), original);
            EXPECT_FALSE(e.Modified());
            EXPECT_FALSE(e.CanUndo());
            e.Redo();
            EXPECT_EQ(Text(e), replaced);
            EXPECT_TRUE(e.Modified());
            EXPECT_FALSE(e.CanRedo());
        }
    }
}

// Overwrite typing right after a replacement is a step of its own, and
// still merges with itself.
TEST(UndoBuffer, OverwriteTypingAfterAReplacementUndoesOnItsOwn) {
    TUiCustomEditor e;
    Load(e, {"X0.0 Y0.0"});
    e.SetCaretPosition(1, 1);
    ASSERT_EQ(e.FindReplace("0.0", "0", frReplaceAll | frWholeText), 2);  // "X0 Y0"
    e.SetInsertMode(false);
    e.SetCaretPosition(1, 3);
    Type(e, "12");
    EXPECT_EQ(Text(e)[0], "X0120");
    e.Undo();
    EXPECT_EQ(Text(e)[0], "X0 Y0");
    e.Undo();
    EXPECT_EQ(Text(e)[0], "X0 Y0.0");
    e.Undo();
    EXPECT_EQ(Text(e)[0], "X0.0 Y0.0");
    EXPECT_FALSE(e.CanUndo());
}

// A group larger than the area grows it without dropping the earlier
// history, and a cleared text starts again at the size that was set.
TEST(UndoBuffer, AGrownGroupKeepsTheHistoryBeforeIt) {
    TUiCustomEditor e;
    e.SetUndoBufferSize(8192);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) lines.push_back("N" + std::to_string(i) + " G01 X1.");
    Load(e, lines);
    // Earlier edits that fill most of the area: 100 typings on separate lines.
    for (int i = 0; i < 100; ++i) {
        e.SetCaretPosition(1 + i * 7, 1);
        Type(e, "(OLD FIXTURE 1234567890123456)");
    }
    uint32_t before = e.ParaList().UndoBuffer().UndoCount();
    ASSERT_EQ(before, 100u);
    bool prev = e.BeginUndoGroup();
    for (int p = 1; p <= 3000; ++p) e.ParaList().ReplaceChars(&e, p, 1, 1, "Q", 1);
    e.EndUndoGroup(prev);
    EXPECT_GT(e.ParaList().UndoBuffer().Size(), 8192u);
    int undos = 0;
    while (e.CanUndo() && undos < 1000) {
        e.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 101);
    std::vector<std::string> want = lines;
    want.push_back("");
    EXPECT_EQ(Text(e), want);

    e.Redo();
    e.ClearText();
    EXPECT_EQ(e.ParaList().UndoBuffer().Size(), 8192u);
    EXPECT_EQ(e.UndoBufferSize(), 8192u);
}

}  // namespace
}  // namespace nv
