#include "editor/core/custom_editor.h"
#include "editor/base/ui_command_processor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/clipboard.h"
#include "platform/base/ui_dispatcher.h"
#include "tests/editor/core/editor_text.h"

namespace nv {
namespace {

using test::Load;
using test::Text;

std::string Para(const TUiCustomEditor& e, int p) { return e.GetPara(p); }

struct Caret {
    int line, col;
    bool operator==(const Caret&) const = default;
};
Caret CaretOf(const TUiCustomEditor& e) {
    int col;
    int line = e.GetCaretPosition(col);
    return {line, col};
}

std::string Selected(TUiCustomEditor& e) { return e.SelectedText(); }

TEST(CustomEditor, PrintableLinesAndAppendedText) {
    TUiCustomEditor e;
    Load(e, {"G01\tX1"});
    EXPECT_EQ(e.GetPrintableLine(1), "G01     X1");
    char buf[6];
    EXPECT_EQ(e.GetPrintableLine(1, buf, 5), 5);
    EXPECT_STREQ(buf, "G01  ");
    EXPECT_THROW(e.GetPrintableLine(3), EInvalidLineOrPara);
    EXPECT_THROW(e.GetPara(0), EInvalidLineOrPara);

    TUiCustomEditor big;
    EXPECT_EQ(big.AppendText(std::string(40000, 'X')), kEdOk);
    EXPECT_EQ(big.ParaCount(), 3);
    EXPECT_EQ(std::string(big.GetPara(1)).size(), 32767u);
    EXPECT_EQ(std::string(big.GetPara(2)).size(), 7233u);
    EXPECT_EQ(big.TextLength(), 40000 + 4);

    TUiCustomEditor cut;  // a lowered limit cuts after the last blank within it
    cut.SetParaLengthLimit(10);
    cut.AppendText("G01 X1. Y2. Z3.");
    EXPECT_EQ(Text(cut), (std::vector<std::string>{"G01 X1. ", "Y2. Z3.", ""}));
    cut.SetParaLimit(3);
    EXPECT_EQ(cut.AppendText("M30"), kEdOk);  // the empty final paragraph is not counted
    EXPECT_EQ(cut.AppendText("M02"), kEdParaCountLimit);
}

TEST(CustomEditor, CaretAndSelection) {
    TUiCustomEditor e;
    Load(e, {"0123456789", "G01", "M30"});
    try {
        e.SetCaretPosition(e.LineCount() + 1, 1);
        FAIL() << "no exception";
    } catch (const EInvalidLineOrPara& x) {
        EXPECT_EQ(x.ErrorCode(), 0);
        EXPECT_EQ(x.Message(), "Invalid line or paragraph index");
    }
    EXPECT_THROW(e.SetCaretPosition(1, 0), EInvalidLineOrPara);
    e.SetCaretPosition(1, 500);
    EXPECT_EQ(CaretOf(e), (Caret{1, 11}));

    e.SetSelection(2, 2, 99, 99, true);
    int l1, c1, l2, c2;
    ASSERT_TRUE(e.GetSelection(l1, c1, l2, c2));
    EXPECT_EQ((Caret{l1, c1}), (Caret{2, 2}));
    EXPECT_EQ((Caret{l2, c2}), (Caret{4, 1}));  // the end of the last line
    EXPECT_EQ(Selected(e), "01\r\nM30\r\n");
    e.CollapseSelection(false);
    EXPECT_EQ(CaretOf(e), (Caret{2, 2}));
    EXPECT_FALSE(e.GetSelection(l1, c1, l2, c2));
    e.SelectAll(false);
    EXPECT_EQ(CaretOf(e), (Caret{1, 1}));
    EXPECT_THROW(e.SetMarkerAt(0, 9, 1), EInvalidLineOrCol);
    EXPECT_THROW(e.SetTopLine(0), EInvalidLineOrPara);
}

TEST(CustomEditor, FindText) {
    TUiCustomEditor e;
    Load(e, {"G01 X10 Y5", "g01 x1", "G01 X1"});
    e.SetCaretPosition(1, 1);
    EXPECT_TRUE(e.FindText("G01", 0));  // a match at the caret
    EXPECT_EQ(Selected(e), "G01");
    EXPECT_TRUE(e.FindText("G01", 0));  // then the next one, ignoring case
    EXPECT_EQ(CaretOf(e), (Caret{2, 4}));
    EXPECT_FALSE(e.FindText("g01", frMatchCase));  // only behind the caret
    EXPECT_TRUE(e.FindText("g01", frMatchCase | frWholeText));
    EXPECT_EQ(CaretOf(e), (Caret{2, 4}));

    e.SetCaretPosition(1, 1);
    EXPECT_TRUE(e.FindText("X1", frWholeWords));  // not inside X10
    EXPECT_EQ(CaretOf(e), (Caret{2, 7}));
    EXPECT_TRUE(e.FindText("X1", frWholeWords | frMatchCase));  // at the end of 'G01 X1'
    EXPECT_EQ(CaretOf(e), (Caret{3, 7}));

    EXPECT_TRUE(e.FindText("G01", frBackward));
    EXPECT_EQ(CaretOf(e), (Caret{3, 1}));  // backwards the caret is at the match's start
    EXPECT_TRUE(e.FindText("G01", frBackward));
    EXPECT_EQ(CaretOf(e), (Caret{2, 1}));
    EXPECT_EQ(e.FindReplace("Q", nullptr, 0), -1);
    TUiCustomEditor w;  // case folding of the ANSI code page
    Load(w, {"(M\xe4SSE)"});
    EXPECT_TRUE(w.FindText("M\xc4SSE", frWholeText));
    EXPECT_FALSE(w.FindText("M\xc4SSE", frWholeText | frMatchCase));
    EXPECT_TRUE(e.FindText("", 0));  // an empty text "succeeds" without selecting
}

TEST(CustomEditor, ReplaceAndReplaceAll) {
    TUiCustomEditor e;
    Load(e, {"AAA"});
    EXPECT_EQ(e.Replace("A", "AA", frReplaceAll | frWholeText), 3);
    EXPECT_EQ(Para(e, 1), "AAAAAA");

    TUiCustomEditor r;
    Load(r, {"G01 X1", "G01 X2", "G00 X3"});
    r.SetCaretPosition(1, 1);
    ASSERT_TRUE(r.FindText("G01", 0));
    EXPECT_EQ(r.Replace("G01", "G1", frReplace), 1);  // the selection replaced, the next match selected
    EXPECT_EQ(Para(r, 1), "G1 X1");
    EXPECT_EQ(CaretOf(r), (Caret{2, 4}));
    EXPECT_EQ(r.Replace("G01", "G1", frReplace), 1);  // 1 even with no further match
    EXPECT_EQ(Para(r, 2), "G1 X2");
    EXPECT_EQ(r.Replace("T1", "T2", frReplace), -1);

    TUiCustomEditor s;  // within the selection only, the selection kept
    Load(s, {"X1 X1", "X1 X1", "X1 X1"});
    s.SetSelection(1, 4, 3, 3, true);
    EXPECT_EQ(s.Replace("X1", "X22", frReplaceAll | frSelectionOnly), 4);
    EXPECT_EQ(Text(s), (std::vector<std::string>{"X1 X22", "X22 X22", "X22 X1", ""}));
    EXPECT_EQ(Selected(s), "X22\r\nX22 X22\r\nX22");
    // One undo group per replacement.
    s.Undo();
    EXPECT_EQ(Para(s, 3), "X1 X1");

    // Backward the same replacements, the scope's end following the longer texts.
    TUiCustomEditor b;
    Load(b, {"X1 X1", "X1 X1", "X1 X1"});
    b.SetSelection(1, 4, 3, 3, true);
    EXPECT_EQ(b.Replace("X1", "X22", frReplaceAll | frSelectionOnly | frBackward), 4);
    EXPECT_EQ(Text(b), (std::vector<std::string>{"X1 X22", "X22 X22", "X22 X1", ""}));
    EXPECT_EQ(Selected(b), "X22\r\nX22 X22\r\nX22");
    TUiCustomEditor w;
    Load(w, {"AAA", "BAB"});
    EXPECT_EQ(w.Replace("A", "AA", frReplaceAll | frWholeText | frBackward), 4);
    EXPECT_EQ(Text(w), (std::vector<std::string>{"AAAAAA", "BAAB", ""}));
}

// Matching case, a replace-all over long lines finds what a plain search
// finds: matches at every offset of the blocks compared at once, places where
// only the first and last bytes agree, matches at a line's very end and
// patterns of one and two bytes.
TEST(CustomEditor, MatchingCaseFindsEveryPlaceAPlainSearchFinds) {
    const char* patterns[] = {"G01", "G0", "G", "X1.5Y", "G0G", "ABCDEFGHIJKLMNOPQRSTUV"};
    std::vector<std::string> lines;
    std::mt19937 rnd(7);
    const std::string alphabet = "G01X.5Y";
    for (int len = 0; len <= 70; ++len) {
        std::string l;
        for (int i = 0; i < len; ++i) l += alphabet[rnd() % alphabet.size()];
        lines.push_back(l);
    }
    for (int k = 0; k <= 33; ++k) lines.push_back(std::string(static_cast<size_t>(k), '-') + "X1.5Y" + "G0G");
    lines.push_back(std::string(40, '-') + "ABCDEFGHIJKLMNOPQRSTUV");
    lines.push_back(std::string(17, '-') + "ABCDEFGHIJKLMNOPQRSTUW" + "ABCDEFGHIJKLMNOPQRSTUV-");
    for (const char* pat : patterns) {
        SCOPED_TRACE(pat);
        std::string find = pat;
        std::vector<std::string> want;
        int count = 0;
        for (std::string l : lines) {
            for (size_t at = l.find(find); at != std::string::npos; at = l.find(find, at + 1)) {
                l.replace(at, find.size(), "#");
                ++count;
            }
            want.push_back(l);
        }
        want.push_back("");
        TUiCustomEditor e;
        Load(e, lines);
        ASSERT_GT(count, 0);
        EXPECT_EQ(e.Replace(pat, "#", frReplaceAll | frWholeText | frMatchCase), count);
        EXPECT_EQ(Text(e), want);
    }
}

TEST(CustomEditor, ReplaceErrorsGoToOnError) {
    TUiCustomEditor e;
    e.SetParaLengthLimit(6);
    Load(e, {"A A A"});
    std::vector<uint16_t> codes;
    e.OnError = [&](TUiCustomEditor&, uint16_t& code) { codes.push_back(code); };
    EXPECT_EQ(e.Replace("A", "BB", frReplaceAll | frWholeText), kEdParaLengthLimit);
    EXPECT_EQ(codes, std::vector<uint16_t>{kEdParaLengthLimit});
    EXPECT_EQ(Para(e, 1), "BB A A");  // earlier steps stay done
    e.OnError = nullptr;
    e.SetCaretPosition(1, 7);
    try {
        e.ProcessCommand(kEditorTypeChar, 'x');
        FAIL() << "no exception";
    } catch (const EEditorError& x) {
        EXPECT_EQ(x.ErrorCode(), kEdParaLengthLimit);
        EXPECT_EQ(x.Message(), "Current operation will exceed the maximum paragraph size");
    }
}

TEST(CustomEditor, FindTextInLineStaysInItsLine) {
    TUiCustomEditor e;
    Load(e, {"G01\tX1 Y1", "X1"});
    std::string printable = e.GetPrintableLine(1);  // "G01     X1 Y1"
    size_t col = printable.find("X1");
    EXPECT_TRUE(e.FindTextInLine("x1", 1, static_cast<int>(col) + 1, 0));
    EXPECT_EQ(CaretOf(e), (Caret{1, 7}));
    EXPECT_EQ(Selected(e), "X1");
    EXPECT_FALSE(e.FindTextInLine("X1", 1, static_cast<int>(printable.find("Y1")) + 1, 0));  // not in line 2
    EXPECT_TRUE(e.FindTextInLine("X1", 1, 1, frWholeWords | frMatchCase));
    EXPECT_EQ(Selected(e), "X1");

    TUiCustomEditor w;  // whole words: not inside X10, but at the line's end
    Load(w, {"X10 G1X1", "X10 X1"});
    EXPECT_FALSE(w.FindTextInLine("X1", 1, 1, frWholeWords));
    EXPECT_TRUE(w.FindTextInLine("X1", 1, 1, 0));
    EXPECT_TRUE(w.FindTextInLine("X1", 2, 1, frWholeWords));
    EXPECT_EQ(CaretOf(w), (Caret{2, 7}));
    EXPECT_EQ(Selected(w), "X1");
}

TEST(CustomEditor, ReadOnlyBlocksChanges) {
    TUiCustomEditor e;
    Load(e, {"G01"});
    e.SetReadOnly(true);
    e.SetCaretPosition(1, 2);
    e.ProcessCommand(kEditorTypeChar, 'x');
    e.ProcessCommand(ccDel, 0);
    e.ProcessCommand(ccNewLine, 0);
    e.ProcessCommand(ccBack, 0);  // only moves
    EXPECT_EQ(e.InsertText("Z"), kEdOk);
    EXPECT_EQ(e.Replace("G", "H", frReplaceAll | frWholeText), 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01", ""}));
    EXPECT_EQ(CaretOf(e), (Caret{1, 4}));  // Enter went down a line, Backspace back left
    EXPECT_FALSE(e.CanUndo());
    e.Undo();
    EXPECT_EQ(e.BeepCount(), 1);
    EXPECT_EQ(e.AppendText("M30"), kEdOk);  // appending is not blocked
}

TEST(CustomEditor, StatusNotificationIsCoalesced) {
    platform::QueueUiDispatcher queue;
    platform::SetUiDispatcher(&queue);
    {
        TUiCustomEditor e;
        Load(e, {"G01\tX1", "M30"});
        std::vector<Caret> shown;
        e.OnShowStatus = [&](TUiCustomEditor&, int line, int col) { shown.push_back({line, col}); };
        for (int i = 0; i < 100; ++i) e.SetCaretPosition(1 + i % 2, 1);
        e.SetCaretPosition(1, 5);
        EXPECT_TRUE(shown.empty());  // delivered after the operation
        queue.ProcessMessages();
        EXPECT_EQ(shown, std::vector<Caret>{(Caret{1, 9})});  // display column, tab expanded
        e.SetCaretPosition(2, 1);
    }
    queue.ProcessMessages();  // the editor is gone: nothing runs on it
    platform::SetUiDispatcher(nullptr);
}

TEST(CustomEditor, EditingCommands) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        Caret caret;
        std::function<void(TUiCustomEditor&)> act;
        std::vector<std::string> after;
        Caret caretAfter;
    };
    auto cmd = [](uint16_t c) { return [c](TUiCustomEditor& e) { e.ProcessCommand(c, 0); }; };
    const std::vector<Case> cases = {
        {"fixed tab at column 3", {"ab"}, {1, 3}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttFixed); e.ProcessCommand(ccTab, 0); }, {"ab      "}, {1, 9}},
        {"fixed tab at column 9", {"abcdefgh"}, {1, 9}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttFixed); e.ProcessCommand(ccTab, 0); }, {"abcdefgh        "}, {1, 17}},
        {"smart tab", {"G01 X10.  Y5.", "G01 "}, {2, 5}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttSmart); e.ProcessCommand(ccTab, 0); }, {"G01 X10.  Y5.", "G01       "}, {2, 11}},
        {"real tab", {"ab"}, {1, 2}, cmd(ccTab), {"a\tb"}, {1, 3}},
        {"auto indent, fixed", {"   X1."}, {1, 7}, [](TUiCustomEditor& e) { e.SetAutoIndent(true); e.SetTabType(TTabType::ttFixed); e.ProcessCommand(ccNewLine, 0); }, {"   X1.", "   "}, {2, 4}},
        {"auto indent, real tabs", {"          X1."}, {1, 14}, [](TUiCustomEditor& e) { e.SetAutoIndent(true); e.ProcessCommand(ccNewLine, 0); }, {"          X1.", "\t  "}, {2, 4}},
        {"enter in overwrite mode", {"G01", "M30"}, {1, 2}, [](TUiCustomEditor& e) { e.ProcessCommand(ccIns, 0); e.ProcessCommand(ccNewLine, 0); }, {"G01", "M30"}, {2, 1}},
        {"overwrite typing", {"G01"}, {1, 1}, [](TUiCustomEditor& e) { e.SetInsertMode(false); test::Type(e, "G02X"); }, {"G02X"}, {1, 5}},
        {"backspace joins", {"G01", "X1"}, {2, 1}, cmd(ccBack), {"G01X1"}, {1, 4}},
        {"delete at the end joins", {"G01", "X1"}, {1, 4}, cmd(ccDel), {"G01X1"}, {1, 4}},
        {"delete word", {"G01 X1."}, {1, 1}, cmd(ccDelWord), {"X1."}, {1, 1}},
        {"delete word on a delimiter", {"X1.5"}, {1, 3}, cmd(ccDelWord), {"X15"}, {1, 3}},
        {"delete line", {"A", "B", "C"}, {2, 1}, cmd(ccDelLine), {"A", "C"}, {2, 1}},
        {"type over a selection", {"G01 X1"}, {1, 1}, [](TUiCustomEditor& e) { e.SetSelection(1, 1, 1, 4, true); e.ProcessCommand(kEditorTypeChar, 'Q'); }, {"Q X1"}, {1, 2}},
        {"down keeps the display column", {"aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbb", "cccccccccccccccccccccc"}, {1, 20}, [](TUiCustomEditor& e) { e.ProcessCommand(ccDown, 0); e.ProcessCommand(ccDown, 0); }, {"aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbb", "cccccccccccccccccccccc"}, {3, 6}},
        {"word right", {"G01 X1."}, {1, 1}, cmd(ccWordRight), {"G01 X1."}, {1, 5}},
        {"end", {"G01 X1."}, {1, 1}, cmd(ccEnd), {"G01 X1."}, {1, 8}},
    };
    for (const Case& c : cases) {
        TUiCustomEditor e;
        Load(e, c.before);
        e.SetCaretPosition(c.caret.line, c.caret.col);
        c.act(e);
        std::vector<std::string> want = c.after;
        want.push_back("");
        EXPECT_EQ(Text(e), want) << c.name;
        EXPECT_EQ(CaretOf(e), c.caretAfter) << c.name;
        if (e.Modified()) {
            // Every command is one undo step back to the text it found.
            while (e.CanUndo()) e.ProcessCommand(ccUndo, 0);
            std::vector<std::string> orig = c.before;
            orig.push_back("");
            EXPECT_EQ(Text(e), orig) << c.name << " undone";
        }
    }
}

TEST(CustomEditor, ScrollingAndMarkers) {
    TUiCustomEditor e;
    std::vector<std::string> lines;
    for (int i = 1; i <= 100; ++i) lines.push_back("N" + std::to_string(i));
    Load(e, lines);
    e.SetViewSize(40, 10);
    std::vector<int> tops;
    e.OnTopLineChanged = [&](TUiCustomEditor&, int line) { tops.push_back(line); };
    e.SetCaretPosition(15, 1);
    EXPECT_EQ(e.TopLine(), 6);  // the caret is scrolled onto the last visible line
    e.ProcessCommand(ccNextPage, 0);  // nine lines on, keeping the screen row
    EXPECT_EQ(CaretOf(e), (Caret{24, 1}));
    EXPECT_EQ(e.TopLine(), 15);
    e.ProcessCommand(ccScrollUp, 0);  // the view moves, the caret stays
    EXPECT_EQ(e.TopLine(), 14);
    EXPECT_EQ(CaretOf(e), (Caret{24, 1}));
    EXPECT_EQ(tops, (std::vector<int>{6, 15, 14}));
    e.ProcessCommand(ccTopOfPage, 0);  // the caret is below the page: the page comes to it
    EXPECT_EQ(CaretOf(e), (Caret{24, 1}));
    EXPECT_EQ(e.TopLine(), 24);
    e.ProcessCommand(ccBotOfPage, 0);  // now visible: the caret goes to the last visible line
    EXPECT_EQ(CaretOf(e), (Caret{33, 1}));
    e.ProcessCommand(ccLastPage, 0);
    EXPECT_EQ(CaretOf(e), (Caret{101, 1}));
    EXPECT_EQ(e.TopLine(), 92);

    e.SetCaretPosition(50, 2);
    e.ProcessCommand(ccSetMarker5, '5');
    e.SetCaretPosition(1, 1);
    e.ProcessCommand(ccGotoMarker5, '5');
    EXPECT_EQ(CaretOf(e), (Caret{50, 2}));
    e.SetCaretPosition(1, 1);
    e.InsertText("N0\r\n");  // the marker moves with its line
    e.ProcessCommand(ccGotoMarker5, '5');
    EXPECT_EQ(CaretOf(e), (Caret{51, 2}));
    e.ProcessCommand(ccDelLine, 0);  // a marker on a deleted line is gone
    EXPECT_EQ(e.Marker(5).p, 0);
    e.SetCaretPosition(1, 1);
    e.GotoMarker(5);
    EXPECT_EQ(CaretOf(e), (Caret{1, 1}));
}

// What the visible control is asked to repaint.
class RepaintLog : public TUiCustomEditor {
public:
    std::vector<std::pair<int, int>> lines;
    int full = 0;

protected:
    void InvalidateLines(int first, int last) override { lines.emplace_back(first, last); }
    void InvalidateAll() override { ++full; }
};

TEST(CustomEditor, RepaintsOnlyWhatChanged) {
    RepaintLog e;
    std::vector<std::string> text(20, "G01 X1");
    Load(e, text);
    e.SetCaretPosition(5, 3);
    e.lines.clear();
    e.full = 0;
    e.ProcessCommand(kEditorTypeChar, 'Q');
    EXPECT_EQ(e.lines, (std::vector<std::pair<int, int>>{{5, 5}}));
    e.lines.clear();
    e.SetSelection(7, 1, 9, 2, true);  // new selection: its lines
    e.SetSelection(8, 1, 9, 2, true);  // shrunk: the lines it left and keeps
    EXPECT_EQ(e.lines, (std::vector<std::pair<int, int>>{{7, 9}, {7, 9}}));
    e.lines.clear();
    e.SetCaretPosition(12, 1);  // the selection goes
    e.SetCaretPosition(13, 1);  // a plain caret move repaints nothing
    EXPECT_EQ(e.lines, (std::vector<std::pair<int, int>>{{8, 9}}));
    e.lines.clear();
    e.ProcessCommand(ccNewLine, 0);  // the line count changed: from the split line to the end
    ASSERT_FALSE(e.lines.empty());
    EXPECT_EQ(e.lines.front(), (std::pair<int, int>{13, TUiParaList::kMaxInt}));
    EXPECT_EQ(e.full, 0);
}

// Undo and redo repaint the lines they change, a replacement of the same
// length too, and a group of many records asks for one repaint, not one per
// record; a view sharing the text repaints what another one replaced.
TEST(CustomEditor, UndoAndRedoRepaintWhatTheyChangeOnce) {
    RepaintLog e, other;
    Load(e, std::vector<std::string>(1000, "G01 X1. F400."));
    other.ShareText(e);
    for (const char* with : {"F450.", "F4500."}) {
        SCOPED_TRACE(with);
        other.lines.clear();
        ASSERT_EQ(e.Replace("F400.", with, frReplaceAll | frWholeText | frMatchCase), 1000);
        EXPECT_FALSE(other.lines.empty());
        for (bool undo : {true, false}) {
            e.lines.clear();
            e.full = 0;
            undo ? e.Undo() : e.Redo();
            EXPECT_EQ(Para(e, 1000), undo ? std::string("G01 X1. F400.") : "G01 X1. " + std::string(with));
            ASSERT_EQ(e.lines.size(), 1u);
            EXPECT_EQ(e.lines.front(), (std::pair<int, int>{1, 1000}));
        }
        e.Undo();
    }
    // Overwrite typing keeps the length: the other view repaints the line.
    e.SetInsertMode(false);
    e.SetCaretPosition(3, 1);
    other.lines.clear();
    e.ProcessCommand(kEditorTypeChar, 'M');
    EXPECT_EQ(other.lines, (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST(CustomEditor, ClipboardAndInsertText) {
    TUiCustomEditor e;
    Load(e, {"G01\tX1", "M30"});
    test::KeepControlChars(e);
    e.SelectAll(true);
    e.ProcessCommand(ccCopy, 0);
    EXPECT_EQ(platform::GetClipboardText(), "G01\tX1\r\nM30\r\n");
    e.SetCaretPosition(2, 1);
    e.ProcessCommand(ccPaste, 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01\tX1", "G01\tX1", "M30", "M30", ""}));
    e.Undo();  // the paste is one group
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01\tX1", "M30", ""}));
    e.SetCaretPosition(1, 1);
    e.InsertText(std::string("N1 \0junk", 8));  // a text ends at a NUL
    EXPECT_EQ(Para(e, 1), "N1 G01\tX1");
    TUiCustomEditor d;  // the default filter blanks bytes below 10
    Load(d, {"A\tB"});
    d.SelectAll(true);
    d.CopyToClipboard();
    EXPECT_EQ(platform::GetClipboardText(), "A B\r\n");
}

TEST(CustomEditor, SharedTextMovesTheOtherViews) {
    TUiCustomEditor a, b;
    Load(a, {"G01 X1", "G01 X2", "M30"});
    b.ShareText(a);
    b.SetCaretPosition(2, 5);
    b.SetMarker(3);
    a.SetCaretPosition(1, 1);
    a.InsertText("N10 ");
    EXPECT_EQ(CaretOf(b), (Caret{2, 5}));
    a.SetCaretPosition(2, 1);
    a.InsertText("N20 ");
    EXPECT_EQ(CaretOf(b), (Caret{2, 9}));
    a.SetCaretPosition(1, 1);
    a.ProcessCommand(ccNewLine, 0);
    EXPECT_EQ(CaretOf(b), (Caret{3, 9}));
    b.SetCaretPosition(1, 1);
    b.GotoMarker(3);
    EXPECT_EQ(CaretOf(b), (Caret{3, 9}));
    a.ClearText();  // a leaves the ring; b keeps the text
    EXPECT_EQ(std::string(b.GetPara(3)), "N20 G01 X2");
    EXPECT_EQ(a.ParaCount(), 1);
}

// A scan of every line reads the display lines in place, in order, wrapped
// ones included, and reads them as they print.
TEST(CustomEditor, ScanningTheLinesInPlaceAgreesWithThePrintedLines) {
    TUiCustomEditor e;
    e.SetWrapColumn(12);
    e.SetWordWrap(true);
    Load(e, {"aaaa bbbb cccc", "T1\tM06", "", "dd"});
    std::vector<int> numbers;
    std::vector<std::string> printed;
    std::string buffer;
    e.ScanLines([&](int line, std::string_view text) {
        numbers.push_back(line);
        EXPECT_EQ(text, e.LineText(line));
        printed.emplace_back(e.PrintableLineView(line, buffer, 1024));
        EXPECT_EQ(printed.back(), e.GetPrintableLine(line)) << line;
        return line < 4;  // stops when told
    });
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(printed[1], "cccc");
    EXPECT_EQ(printed[2], "T1      M06");  // tabs expanded
    EXPECT_EQ(e.LineText(3), "T1\tM06");
    EXPECT_EQ(e.PrintableLineView(1, buffer, 3), "aaa");  // cut to the limit
    EXPECT_THROW(e.LineText(e.LineCount() + 1), EInvalidLineOrPara);
}

TEST(CustomEditor, WordWrapAddressesDisplayLines) {
    TUiCustomEditor e;
    e.SetWrapColumn(10);
    e.SetWordWrap(true);
    Load(e, {"aaaa bbbb cccc", "dd"});
    EXPECT_EQ(e.LineCount(), 4);
    EXPECT_EQ(e.GetPrintableLine(2), "cccc");
    e.SetCaretPosition(2, 3);
    e.ProcessCommand(kEditorTypeChar, 'X');
    EXPECT_EQ(std::string(e.GetPara(1)), "aaaa bbbb ccXcc");
    EXPECT_EQ(CaretOf(e), (Caret{2, 4}));
    e.ProcessCommand(ccHome, 0);
    e.ProcessCommand(ccUp, 0);
    e.ProcessCommand(ccEnd, 0);  // the end of the first display line, not the start of the second
    EXPECT_EQ(CaretOf(e), (Caret{1, 11}));
    e.ProcessCommand(ccRight, 0);
    EXPECT_EQ(CaretOf(e), (Caret{2, 2}));
    e.SetCaretPosition(2, 4);
    e.SetWordWrap(false);
    EXPECT_EQ(e.LineCount(), 3);
    EXPECT_EQ(CaretOf(e), (Caret{1, 14}));
}

}  // namespace
}  // namespace nv
