#include "editor/core/custom_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clipboard.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {
namespace {

enum : uint16_t {
    kBack = 1, kCopy = 6, kDel = 10, kDelLine = 13, kDelWord = 14, kDown = 15, kEnd = 16, kIns = 44,
    kNewLine = 47, kPaste = 51, kTab = 68, kUndo = 72, kWordRight = 75,
};

void Load(TUiCustomEditor& e, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) e.AppendText(l);
    e.SetModified(false);
}

std::vector<std::string> Text(const TUiCustomEditor& e) {
    std::vector<std::string> out;
    for (int p = 1; p <= e.ParaCount(); ++p) out.emplace_back(e.GetPara(p));
    return out;
}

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
    EXPECT_FALSE(e.FindTextInLine("X1", 1, 1, frWholeWords | frMatchCase) && Selected(e) != "X1");
}

TEST(CustomEditor, ReadOnlyBlocksChanges) {
    TUiCustomEditor e;
    Load(e, {"G01"});
    e.SetReadOnly(true);
    e.SetCaretPosition(1, 2);
    e.ProcessCommand(kEditorTypeChar, 'x');
    e.ProcessCommand(kDel, 0);
    e.ProcessCommand(kNewLine, 0);
    e.ProcessCommand(kBack, 0);  // only moves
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
        {"fixed tab at column 3", {"ab"}, {1, 3}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttFixed); e.ProcessCommand(kTab, 0); }, {"ab      "}, {1, 9}},
        {"fixed tab at column 9", {"abcdefgh"}, {1, 9}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttFixed); e.ProcessCommand(kTab, 0); }, {"abcdefgh        "}, {1, 17}},
        {"smart tab", {"G01 X10.  Y5.", "G01 "}, {2, 5}, [](TUiCustomEditor& e) { e.SetTabType(TTabType::ttSmart); e.ProcessCommand(kTab, 0); }, {"G01 X10.  Y5.", "G01       "}, {2, 11}},
        {"real tab", {"ab"}, {1, 2}, cmd(kTab), {"a\tb"}, {1, 3}},
        {"auto indent, fixed", {"   X1."}, {1, 7}, [](TUiCustomEditor& e) { e.SetAutoIndent(true); e.SetTabType(TTabType::ttFixed); e.ProcessCommand(kNewLine, 0); }, {"   X1.", "   "}, {2, 4}},
        {"auto indent, real tabs", {"          X1."}, {1, 14}, [](TUiCustomEditor& e) { e.SetAutoIndent(true); e.ProcessCommand(kNewLine, 0); }, {"          X1.", "\t  "}, {2, 4}},
        {"enter in overwrite mode", {"G01", "M30"}, {1, 2}, [](TUiCustomEditor& e) { e.ProcessCommand(kIns, 0); e.ProcessCommand(kNewLine, 0); }, {"G01", "M30"}, {2, 1}},
        {"overwrite typing", {"G01"}, {1, 1}, [](TUiCustomEditor& e) { e.SetInsertMode(false); for (char c : std::string("G02X")) e.ProcessCommand(kEditorTypeChar, c); }, {"G02X"}, {1, 5}},
        {"backspace joins", {"G01", "X1"}, {2, 1}, cmd(kBack), {"G01X1"}, {1, 4}},
        {"delete at the end joins", {"G01", "X1"}, {1, 4}, cmd(kDel), {"G01X1"}, {1, 4}},
        {"delete word", {"G01 X1."}, {1, 1}, cmd(kDelWord), {"X1."}, {1, 1}},
        {"delete word on a delimiter", {"X1.5"}, {1, 3}, cmd(kDelWord), {"X15"}, {1, 3}},
        {"delete line", {"A", "B", "C"}, {2, 1}, cmd(kDelLine), {"A", "C"}, {2, 1}},
        {"type over a selection", {"G01 X1"}, {1, 1}, [](TUiCustomEditor& e) { e.SetSelection(1, 1, 1, 4, true); e.ProcessCommand(kEditorTypeChar, 'Q'); }, {"Q X1"}, {1, 2}},
        {"down keeps the display column", {"aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbb", "cccccccccccccccccccccc"}, {1, 20}, [](TUiCustomEditor& e) { e.ProcessCommand(kDown, 0); e.ProcessCommand(kDown, 0); }, {"aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbb", "cccccccccccccccccccccc"}, {3, 6}},
        {"word right", {"G01 X1."}, {1, 1}, cmd(kWordRight), {"G01 X1."}, {1, 5}},
        {"end", {"G01 X1."}, {1, 1}, cmd(kEnd), {"G01 X1."}, {1, 8}},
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
            while (e.CanUndo()) e.ProcessCommand(kUndo, 0);
            std::vector<std::string> orig = c.before;
            orig.push_back("");
            EXPECT_EQ(Text(e), orig) << c.name << " undone";
        }
    }
}

TEST(CustomEditor, ClipboardAndInsertText) {
    TUiCustomEditor e;
    Load(e, {"G01\tX1", "M30"});
    e.SetControlCharFilter(true);
    std::bitset<256> allowed;
    for (int i = 1; i <= 32; ++i) allowed.set(static_cast<size_t>(i));
    e.SetAllowedControlChars(allowed);
    e.SelectAll(true);
    e.ProcessCommand(kCopy, 0);
    EXPECT_EQ(platform::GetClipboardText(), "G01\tX1\r\nM30\r\n");
    e.SetCaretPosition(2, 1);
    e.ProcessCommand(kPaste, 0);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01\tX1", "G01\tX1", "M30", "M30", ""}));
    e.Undo();  // the paste is one group
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01\tX1", "M30", ""}));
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
    a.ProcessCommand(kNewLine, 0);
    EXPECT_EQ(CaretOf(b), (Caret{3, 9}));
    b.SetCaretPosition(1, 1);
    b.GotoMarker(3);
    EXPECT_EQ(CaretOf(b), (Caret{3, 9}));
    a.ClearText();  // a leaves the ring; b keeps the text
    EXPECT_EQ(std::string(b.GetPara(3)), "N20 G01 X2");
    EXPECT_EQ(a.ParaCount(), 1);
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
    e.SetWordWrap(false);
    EXPECT_EQ(e.LineCount(), 3);
    EXPECT_EQ(CaretOf(e), (Caret{1, 14}));
}

}  // namespace
}  // namespace nv
