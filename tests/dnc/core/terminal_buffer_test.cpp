// The terminal's parser and screen buffer: the tables of the edge cases, and
// the screens of a fixture set and of seeded random streams checked cell for
// cell against an independent emulator (python3 pyte).
#include "dnc/core/terminal_buffer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <random>
#include <sstream>

#include "platform/base/exception.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

// ------------------------------------------------------------------ parser

struct Parsed {
    TEmuCommand last;
    std::vector<TEmuCommand> all;
};

Parsed Parse(TEmulatorType type, const std::string& bytes) {
    PEmulatorState s = InitEmulatorState(type);
    Parsed p;
    for (char c : bytes) {
        ParseEmulatorChar(s, c, p.last);
        p.all.push_back(p.last);
    }
    DoneEmulatorState(s);
    return p;
}

TEST(TerminalParser, SequencesGiveTheirCommandsAndArguments) {
    struct Case {
        TEmulatorType type;
        const char* bytes;
        int cmd, x, y;
    };
    const auto A = TEmulatorType::etANSI, V = TEmulatorType::etVT100, V52 = TEmulatorType::etVT52;
    const Case cases[] = {
        {A, "\x1b[H", 2, 1, 1},          // both parameters empty: 1
        {A, "\x1b[5H", 2, 1, 5},         // row 5, column 1
        {A, "\x1b[3;7f", 2, 7, 3},
        {A, "\x1b[J", 50, 0, 0},         // erase from the cursor
        {A, "\x1b[K", 52, 0, 1},
        {V, "\x1b[J", 50, 0, 1},         // the VT100 table's reverse flags are the other way round
        {V, "\x1b[K", 52, 0, 0},
        {A, "\x1b[0A", 3, -1, 0},        // moves by 0
        {A, "\x1b[1234567C", 5, 57, -1}, // 12345 cut to 8 bits; further digits dropped
        {A, "\x1b[6n", 19, 6, -1},
        {A, "\x1b[c", 41, 0, 1},         // an empty identify request is parameter 0
        {V, "\x1b[c", 41, 0, 1},
        {V, "\x1b[0c", 41, 0, 1},
        {V, "\x1bZ", 41, 0, 1},
        {V52, "\x1bZ", 41, 0, 0},
        {V52, "\x1bH", 2, 1, 1},
        {V52, "\x1b" "A", 3, -1, 1},
        {V, "\x1b[5;10r", 113, 5, 10},
        {V, "\x1b[r", 113, 0, 0},         // both margins default
        {V, "\x1b[2;300r", 113, 2, 255},  // saturated, clamped by the buffer
        {A, "\x1b[3I", 34, 3, -1},
        {A, "\x1b[2Z", 31, 2, -1},
        {A, "\x1b[4M", 45, -1, 4},
        {A, "\x1b" "D", 4, -1, 1},
        {A, "\x1b" "E", 76, -1, -1},
        {A, "\x1bH", 65, -1, -1},
        {V, "\x1b" "7", 17, -1, -1},
        {V, "\x1b" "8", 18, -1, -1},
        {A, "\x1b[s", 17, -1, -1},
        {V, "\x1b[4h", 69, 1, -1},
        {V, "\x1b[20l", 72, 0, -1},
        {A, "\f", 9, 2, -1},
        {A, "\t", 21, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        Parsed p = Parse(c.type, c.bytes);
        EXPECT_EQ(p.last.Cmd, c.cmd);
        if (c.x >= 0) { EXPECT_EQ(p.last.X, c.x); }
        if (c.y >= 0) { EXPECT_EQ(p.last.Y, c.y); }
        for (size_t i = 0; i + 1 < p.all.size(); ++i) EXPECT_EQ(p.all[i].Cmd, 0) << "byte " << i;
    }
}

TEST(TerminalParser, WhatTheTablesDoNotKnowIsWritten) {
    struct Case {
        TEmulatorType type;
        const char* bytes;
        const char* written;  // the characters of the commands 1, in order
    };
    const auto A = TEmulatorType::etANSI, V = TEmulatorType::etVT100, V52 = TEmulatorType::etVT52;
    const Case cases[] = {
        {A, "\x1b[z", "z"},
        {A, "\x1bX", "X"},
        {V, "\x1b[?25h", ""},
        {V, "\x1b(B", ""},
        {V, "\x1b)0", ""},
        {V, "\x1b(x", "x"},
        {V, "\x1b[?0h", "0h"},
        {V, "\x1b[7h", "h"},     // a mode the VT100 table does not list
        {V, "\x1b[5c", "c"},
        {A, "\x1b[?25h", "25h"}, // private modes are the VT100's only
        {V52, "\x1b[A", "[A"},   // no "[" sequences
        {V52, "\x1bY!!", "Y!!"}, // no direct cursor address
        {TEmulatorType::etNone, "\x1b[H", "\x1b[H"},
        {A, "ab\r\n", "ab\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        std::string written;
        for (const TEmuCommand& cmd : Parse(c.type, c.bytes).all)
            if (cmd.Cmd == ecWrite) written += cmd.Ch;
        EXPECT_EQ(written, c.written);
    }
}

TEST(TerminalParser, ASixthParameterIsAnOverflowCarryingTheSequence) {
    Parsed p = Parse(TEmulatorType::etANSI, "\x1b[1;2;3;4;5;");
    EXPECT_EQ(p.last.Cmd, ecOverflow);
    EXPECT_EQ(p.last.TextString(), "\x1b[1;2;3;4;5");
    // The parser is back on the ground.
    EXPECT_EQ(Parse(TEmulatorType::etANSI, "\x1b[1;2;3;4;5;6H").last.Ch, 'H');
    EXPECT_EQ(Parse(TEmulatorType::etANSI, "\x1b[1;2;3;4;5;6H").last.Cmd, ecWrite);
}

TEST(TerminalParser, ColoursCarryOverInAnsiButNotInVt100) {
    Parsed a = Parse(TEmulatorType::etANSI, "\x1b[1m\x1b[31m");
    EXPECT_EQ(a.last.Foreground, 9);
    EXPECT_EQ(a.last.Attributes, kAttrBold);
    Parsed v = Parse(TEmulatorType::etVT100, "\x1b[1m\x1b[31m");
    EXPECT_EQ(v.last.Foreground, 1);
    EXPECT_EQ(v.last.Attributes, 0);
    // Clearing bold gives the normal colour back.
    EXPECT_EQ(Parse(TEmulatorType::etANSI, "\x1b[1;31m\x1b[22m").last.Foreground, 1);
    Parsed all = Parse(TEmulatorType::etANSI, "\x1b[5;7;4;8;42m\x1b[36m");
    EXPECT_EQ(all.last.Attributes, kAttrBlink | kAttrReverse | kAttrUnderline | kAttrInvisible);
    EXPECT_EQ(all.last.Foreground, 6);
    EXPECT_EQ(all.last.Background, 2);
    Parsed reset = Parse(TEmulatorType::etANSI, "\x1b[1;33;44m\x1b[m");
    EXPECT_EQ(reset.last.Foreground, 7);
    EXPECT_EQ(reset.last.Background, 0);
    EXPECT_EQ(reset.last.Attributes, 0);
}

// ------------------------------------------------------------------ buffer

struct Term {
    explicit Term(TEmulatorType type = TEmulatorType::etANSI, int cols = 80, int rows = 200) : buffer(cols, rows) {
        state = InitEmulatorState(type);
        buffer.OnEmulate = [this](char c, TEmuCommand& cmd) { ParseEmulatorChar(state, c, cmd); };
        buffer.OnReply = [this](const char* d, int n) { replies.append(d, n); };
    }
    ~Term() { DoneEmulatorState(state); }
    Term& operator<<(const std::string& s) {
        buffer.ProcessString(s);
        return *this;
    }
    // The text of a row of the page, trailing blanks removed.
    std::string Line(int screenRow) const {
        std::string s = buffer.RowText(buffer.ViewTop() + screenRow);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    TBuffer buffer;
    PEmulatorState state;
    std::string replies;
};

TEST(TerminalBuffer, WritingWrapsAtTheLastColumnAndBackspaceErases) {
    Term t;
    t << std::string(79, 'a') << "Z";
    EXPECT_EQ(t.buffer.CharAt(0, 79), 'Z');
    EXPECT_EQ(t.buffer.CursorRow(), 1);
    EXPECT_EQ(t.buffer.CursorCol(), 0);
    t << "\b";  // at column 0: nothing
    EXPECT_EQ(t.buffer.CursorCol(), 0);
    t << "xy\b";
    EXPECT_EQ(t.Line(1), "x");
    EXPECT_EQ(t.buffer.CursorCol(), 1);
    t << "\r";
    EXPECT_EQ(t.buffer.CursorCol(), 0);
}

TEST(TerminalBuffer, LineFeedsFillTheScrollBackAndThenDropTheOldestRow) {
    Term t;  // 200 rows, 25-row pages
    for (int i = 0; i < 230; ++i) t << "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(t.buffer.ViewTop(), 175);
    EXPECT_EQ(t.buffer.CursorRow(), 199);
    EXPECT_EQ(t.buffer.ScreenRow(), 24);
    // 231 rows were written (the last empty): the first 31 are gone.
    EXPECT_EQ(t.buffer.RowText(0).substr(0, 7), "line 31");
    EXPECT_EQ(t.Line(23), "line 229");
    EXPECT_EQ(t.buffer.HighestRow(), 199);
}

TEST(TerminalBuffer, ANewPagePushesThePageIntoTheScrollBack) {
    Term t(TEmulatorType::etANSI, 80, 60);
    t << "first page";
    t << "\x1b[2J";
    EXPECT_EQ(t.buffer.ViewTop(), 25);
    EXPECT_EQ(t.buffer.CursorRow(), 25);
    EXPECT_EQ(t.buffer.RowText(0).substr(0, 10), "first page");
    t << "second page\x1b[2J";
    // The buffer is full: the content moved up so the last page stays readable.
    EXPECT_EQ(t.buffer.ViewTop(), 35);
    EXPECT_EQ(t.buffer.RowText(10).substr(0, 11), "second page");
    EXPECT_EQ(t.Line(0), "");
}

TEST(TerminalBuffer, EraseInLineStopsAtTheRowsEnd) {
    Term t;
    t << std::string(80, 'a') << std::string(80, 'b') << "\x1b[1;41H\x1b[K";
    EXPECT_EQ(t.Line(0), std::string(40, 'a'));
    EXPECT_EQ(t.Line(1), std::string(80, 'b'));
    t << "\x1b[2;11H\x1b[1K";
    EXPECT_EQ(t.Line(1), std::string(11, ' ') + std::string(69, 'b'));
    t << "\x1b[2K";
    EXPECT_EQ(t.Line(1), "");
}

TEST(TerminalBuffer, ARegionScrollsOnlyItsRowsAndKeepsWhatLeftIt) {
    Term t(TEmulatorType::etVT100);
    for (int r = 1; r <= 25; ++r) t << "\x1b[" + std::to_string(r) + ";1Hrow " + std::to_string(r);
    t << "\x1b[5;10r";
    EXPECT_EQ(t.buffer.CursorRow(), 0);  // homed
    t << "\x1b[10;1H\n";
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.Line(r - 1), "row " + std::to_string(r));
    for (int r = 5; r <= 9; ++r) EXPECT_EQ(t.Line(r - 1), "row " + std::to_string(r + 1));
    EXPECT_EQ(t.Line(9), "");
    for (int r = 11; r <= 25; ++r) EXPECT_EQ(t.Line(r - 1), "row " + std::to_string(r));
    // The row that left the region's top went into the scroll-back.
    EXPECT_EQ(t.buffer.ViewTop(), 1);
    EXPECT_EQ(t.buffer.RowText(0).substr(0, 5), "row 5");
    EXPECT_EQ(t.buffer.ScreenRow(), 9);
}

TEST(TerminalBuffer, RegionsFromTheLineAreClampedAndEscRResets) {
    struct Case {
        const char* seq;
        int top, bottom;
    };
    const Case cases[] = {
        {"\x1b[5;10r", 5, 10},   {"\x1b[r", 1, 25},       {"\x1b[3;200r", 3, 25}, {"\x1b[0;0r", 1, 25},
        {"\x1b[12;12r", 5, 10},  // a one-row region is refused
        {"\x1b[20;4r", 5, 10},   {"\x1b[30;40r", 5, 10}, {"\x1b[;7r", 1, 7},
    };
    for (const Case& c : cases) {
        Term t(TEmulatorType::etVT100);
        t << "\x1b[5;10r" << c.seq;
        EXPECT_EQ(t.buffer.RegionTop(), c.top) << c.seq + 1;
        EXPECT_EQ(t.buffer.RegionBottom(), c.bottom) << c.seq + 1;
        // Line feeds anywhere stay inside the buffer.
        t << "\x1b[25;1H" << std::string(300, '\n') << "\x1b[1;1H" << std::string(300, '\n');
        EXPECT_LT(t.buffer.CursorRow(), t.buffer.Rows());
    }
}

TEST(TerminalBuffer, DeleteAndInsertLinesWorkInsideTheRegionAndBlank) {
    Term t;
    for (int r = 1; r <= 25; ++r) t << "\x1b[" + std::to_string(r) + ";1Hrow " + std::to_string(r);
    t << "\x1b[23;1H\x1b[2M";
    EXPECT_EQ(t.Line(22), "row 25");
    EXPECT_EQ(t.Line(23), "");
    EXPECT_EQ(t.Line(24), "");
    t << "\x1b[1;1H\x1b[3L";
    EXPECT_EQ(t.Line(0), "");
    EXPECT_EQ(t.Line(3), "row 1");
    EXPECT_EQ(t.Line(24), "row 22");
    t << "\x1b[200M";  // more than the page: everything from the cursor blanked
    for (int r = 0; r < 25; ++r) EXPECT_EQ(t.Line(r), "");
}

TEST(TerminalBuffer, TabStopsCountFromColumnOne) {
    Term t;
    t << "\t";
    EXPECT_EQ(t.buffer.CursorCol(), 8);
    t << "\r\x1b[I";
    EXPECT_EQ(t.buffer.CursorCol(), 8);
    t << "\r\x1b[3I";
    EXPECT_EQ(t.buffer.CursorCol(), 24);
    t << "\x1b[2Z";
    EXPECT_EQ(t.buffer.CursorCol(), 8);
    t << "\x1b[5G\x1bH\r\t";  // a stop set at column 5
    EXPECT_EQ(t.buffer.CursorCol(), 4);
    t << "\x1b[0g\r\t";
    EXPECT_EQ(t.buffer.CursorCol(), 8);
    t << "\x1b[76G\t";  // no stop to the right: the cursor stays
    EXPECT_EQ(t.buffer.CursorCol(), 75);
    EXPECT_EQ(t.buffer.HorizontalStops(), (std::vector<int>{9, 17, 25, 33, 41, 49, 57, 65, 73}));
    TBuffer wide(133, 200);
    EXPECT_EQ(wide.HorizontalStops().size(), 16u);
}

TEST(TerminalBuffer, RepliesToStatusAndIdentifyRequests) {
    Term t;
    t << "\x1b[3;10H\x1b[6n";
    EXPECT_EQ(t.replies, "\x1b[3;10R");
    t.replies.clear();
    t << "\x1b[c";
    EXPECT_EQ(t.replies, "\x1b[?1;0c");
    Term v52(TEmulatorType::etVT52);
    v52 << "\x1bZ";
    EXPECT_EQ(v52.replies, "\x1b/Z");
    // A position report received goes to the window.
    int col = 0, row = 0;
    t.buffer.OnCursorPosReport = [&](int c, int r) { col = c, row = r; };
    t << "\x1b[12;34R";
    EXPECT_EQ(col, 34);
    EXPECT_EQ(row, 12);
    // Without a reply writer nothing happens.
    t.buffer.OnReply = nullptr;
    t << "\x1b[6n";
}

TEST(TerminalBuffer, SizesOutsideTheLimitsAreRefusedAndTheOldBufferKept) {
    TBuffer b(80, 200);
    b.ProcessString("kept");
    EXPECT_EQ(b.Allocate(492, 133, 25), 0);
    EXPECT_EQ(b.Allocate(200, 134, 25), kTerminalBadArgument);
    EXPECT_EQ(b.Allocate(820, 80, 25), kTerminalBadArgument);
    EXPECT_EQ(b.Allocate(20, 80, 25), kTerminalBadArgument);
    EXPECT_EQ(b.Columns(), 133);
    EXPECT_EQ(b.Rows(), 492);
    EXPECT_THROW(TBuffer(134, 200), platform::Exception);
}

TEST(TerminalBuffer, ColoursAttributesAndErasesUseTheCurrentColours) {
    Term t;
    t << "\x1b[1;33;44mA\x1b[7mB\x1b[0mC\x1b[5;32mD";
    EXPECT_EQ(t.buffer.ColorAt(0, 0), 4 * 16 + 11);
    EXPECT_EQ(t.buffer.AttrAt(0, 0), kAttrBold);
    EXPECT_EQ(t.buffer.ColorAt(0, 1), 11 * 16 + 4);  // reversed
    EXPECT_EQ(t.buffer.ColorAt(0, 2), 7);
    EXPECT_EQ(t.buffer.AttrAt(0, 3), kAttrBlink);
    // Blinking hides the cell in the displayed plane only.
    t.buffer.SetBlinkPhase(true, 0, 25);
    EXPECT_EQ(t.buffer.ColorAt(0, 3), 0);
    EXPECT_EQ(t.buffer.WrittenColorAt(0, 3), 2);
    t.buffer.SetBlinkPhase(false, 0, 25);
    EXPECT_EQ(t.buffer.ColorAt(0, 3), 2);
    t << "\x1b[0;46m\x1b[K";
    EXPECT_EQ(t.buffer.ColorAt(0, 79), 6 * 16 + 7);
    EXPECT_EQ(t.buffer.AttrAt(0, 79), 0);
}

TEST(TerminalBuffer, SavedCursorRestoresPositionAndColours) {
    Term t(TEmulatorType::etVT100);
    t << "\x1b[0;31m\x1b[5;6H\x1b" "7\x1b[0;32m\x1b[1;1H\x1b" "8x";
    EXPECT_EQ(t.buffer.CharAt(4, 5), 'x');
    EXPECT_EQ(t.buffer.ColorAt(4, 5), 1);
    // Restoring a cursor never saved homes it only in ANSI.
    Term a;
    a << "\x1b[5;5H\x1b[u";
    EXPECT_EQ(a.buffer.CursorRow(), 0);
    Term bbs(TEmulatorType::etANSIBBS);
    bbs << "\x1b[5;5H\x1b[u";
    EXPECT_EQ(bbs.buffer.CursorRow(), 4);
}

TEST(TerminalBuffer, InsertDeleteAndEraseCharacters) {
    Term t;
    t << "abcdefgh\x1b[1;3H\x1b[2@";
    EXPECT_EQ(t.Line(0), "ab  cdefgh");
    t << "\x1b[3P";
    EXPECT_EQ(t.Line(0), "abdefgh");
    t << "\x1b[2X";
    EXPECT_EQ(t.Line(0), "ab  fgh");
    t << "\x1b[200@";
    EXPECT_EQ(t.Line(0), "ab");
}

TEST(TerminalBuffer, SelectedTextRunsFromStartToBeforeTheEnd) {
    Term t;
    t << "0123456789\r\nabcdefghij\r\nklmnopqrst";
    t.buffer.SelectFrom(0, 3);
    t.buffer.SelectTo(0, 7);
    EXPECT_EQ(t.buffer.SelectedText(), "3456\r\n");
    t.buffer.SelectTo(2, 2);
    EXPECT_EQ(t.buffer.SelectedText(), "3456789" + std::string(70, ' ') + "\r\n" + "abcdefghij" + std::string(70, ' ') + "\r\nkl\r\n");
    t.buffer.SelectTo(0, 1);  // before the anchor
    EXPECT_EQ(t.buffer.SelectedText(), "12\r\n");
    EXPECT_TRUE(t.buffer.Selected(0, 1));
    EXPECT_FALSE(t.buffer.Selected(0, 3));
}

TEST(TerminalBuffer, CaptureWritesEveryCharacterAndAppendCreatesAMissingFile) {
    test::TempDir dir;
    std::string path = dir.File("sub.cap");
    {
        Term t;
        ASSERT_EQ(t.buffer.Capture(true, true, path), 0);
        t << "one\r\n\x1b[31mtwo\b";
        EXPECT_EQ(t.buffer.Capture(false, false, ""), 0);
    }
    EXPECT_EQ(test::ReadFile(path), "one\r\ntwo\b");
    {
        Term t;
        ASSERT_EQ(t.buffer.Capture(true, true, path), 0);
        t << std::string(20000, 'x');  // several full capture buffers
    }  // destroying the buffer closes the capture
    EXPECT_EQ(test::ReadFile(path).size(), 9u + 20000u);
    Term t;
    ASSERT_EQ(t.buffer.Capture(true, false, path), 0);
    t << "new";
    t.buffer.Capture(false, false, "");
    EXPECT_EQ(test::ReadFile(path), "new");
    EXPECT_LT(t.buffer.Capture(true, false, dir.File("missing/x.cap")), 0);
    EXPECT_FALSE(t.buffer.Capturing());
}

TEST(TerminalBuffer, ASnapshotRestoresTheWholeScreen) {
    Term t;
    t << "\x1b[1;32mhello\x1b[10;5Hworld";
    TBuffer::TSnapshot s = t.buffer.Snapshot();
    TBuffer other(40, 100);
    other.Restore(s);
    EXPECT_EQ(other.Columns(), 80);
    EXPECT_EQ(other.RowText(9).substr(4, 5), "world");
    EXPECT_EQ(other.ColorAt(0, 0), 10);
    EXPECT_EQ(other.CursorRow(), 9);
    EXPECT_EQ(other.CursorCol(), 9);
}

// ------------------------------------------------------------------ oracle

// Deviations from pyte, all deliberate and held by the tables above, which
// the fixtures and the random streams therefore leave out:
// - the cursor wraps at once after the last column (pyte waits for the next
//   character); streams only ever follow the last column with a character;
// - backspace erases (pyte only moves): a backspace is followed by a character;
// - a new page (ESC [ 2 J) pushes the page into the scroll-back and homes the
//   cursor (pyte keeps it): a cursor position follows;
// - counts of 0 move by 0 (pyte by 1); movements right past the last column
//   and tabs with no stop to the right are ignored (pyte stops at the edge);
// - IND (ESC D) and NEL (ESC E) move the cursor without scrolling;
// - rows that a scroll uncovers take the current colours (pyte the
//   defaults), so blank cells' colours are not compared;
// - in the VT100 emulation every colour sequence starts from no attributes;
// - the column after inserting or deleting lines (a cursor position follows);
// - pyte ignores blink and invisible, and knows no ANSI save and restore.
struct OracleCell {
    int ch = ' ', fg = 7, bg = 0, bold = 0, underline = 0;
};

struct OracleScreen {
    int cursorRow = 0, cursorCol = 0;
    std::vector<OracleCell> cells;
};

OracleScreen ReadOracle(const std::string& text, int cols, int rows) {
    OracleScreen s;
    s.cells.resize(static_cast<size_t>(cols) * rows);
    std::istringstream in(text);
    std::string word;
    in >> word >> s.cursorRow >> s.cursorCol;
    int y, x;
    OracleCell c;
    while (in >> y >> x >> c.ch >> c.fg >> c.bg >> c.bold >> c.underline)
        if (y >= 0 && y < rows && x >= 0 && x < cols) s.cells[static_cast<size_t>(y) * cols + x] = c;
    return s;
}

std::string Script() { return std::string(NV_TEST_DIR) + "/terminal_oracle.py"; }

// The first difference between our page and pyte's screen, "" when none.
std::string Compare(const TBuffer& b, const OracleScreen& o) {
    int cols = b.Columns(), rows = b.PageRows();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const OracleCell& e = o.cells[static_cast<size_t>(y) * cols + x];
            int row = b.ViewTop() + y;
            unsigned char ch = static_cast<unsigned char>(b.CharAt(row, x));
            std::ostringstream where;
            where << "row " << y << " col " << x << ": ";
            if (ch != e.ch) return where.str() + "char " + std::to_string(ch) + " vs pyte " + std::to_string(e.ch);
            if (ch == ' ') continue;
            int fg = b.ColorAt(row, x) & 15, bg = b.ColorAt(row, x) >> 4;
            int bold = (b.AttrAt(row, x) & kAttrBold) != 0, underline = (b.AttrAt(row, x) & kAttrUnderline) != 0;
            if (fg != e.fg || bg != e.bg || bold != e.bold || underline != e.underline)
                return where.str() + "colours " + std::to_string(fg) + "/" + std::to_string(bg) + " b" +
                       std::to_string(bold) + " u" + std::to_string(underline) + " vs pyte " + std::to_string(e.fg) +
                       "/" + std::to_string(e.bg) + " b" + std::to_string(e.bold) + " u" + std::to_string(e.underline);
        }
    if (b.ScreenRow() != o.cursorRow || b.CursorCol() != o.cursorCol)
        return "cursor " + std::to_string(b.ScreenRow()) + "," + std::to_string(b.CursorCol()) + " vs pyte " +
               std::to_string(o.cursorRow) + "," + std::to_string(o.cursorCol);
    return "";
}

TEST(TerminalOracle, FixturesAgreeWithPyteCellForCell) {
    struct Fixture {
        const char* name;
        TEmulatorType type;
        std::string bytes;
    };
    std::string box = "\x1b[H\x1b[2J\x1b[1;1H";
    box += std::string(80, '*');
    for (int r = 2; r <= 24; ++r) box += "\x1b[" + std::to_string(r) + ";1H*\x1b[" + std::to_string(r) + ";80H*";
    box += "\x1b[25;1H" + std::string(79, '*') + "\x1b[12;30H\x1b[1;7mScreen test\x1b[0m\x1b[13;30HLine two";
    std::string scroll = "\x1b[5;10r";
    for (int i = 0; i < 30; ++i) scroll += "scrolled " + std::to_string(i) + "\r\n";
    scroll += "\x1b[r\x1b[20;1Hbelow\x1b[1;1Habove";
    std::string many;
    for (int i = 0; i < 260; ++i) many += "line " + std::to_string(i) + "\r\n";
    const Fixture fixtures[] = {
        {"text", TEmulatorType::etANSI, "hello\r\nworld\r\n\r\n  indented"},
        {"colours", TEmulatorType::etANSI, "\x1b[1;31mred\x1b[0m plain \x1b[7mrev\x1b[27m \x1b[4;34;43munder\x1b[24mx\x1b[39;49my"},
        {"tabs", TEmulatorType::etANSI, "a\tb\tc\r\n\tx\x1b[3Gy"},
        {"erase", TEmulatorType::etANSI, std::string(80, 'a') + std::string(80, 'b') + std::string(80, 'c') + "\x1b[2;40H\x1b[1J\x1b[3;10H\x1b[J"},
        {"chars", TEmulatorType::etANSI, "abcdefghij\x1b[1;3H\x1b[2@\x1b[5P\x1b[2X\x1b[2;5Hq\x1b[3dz"},
        {"wrap", TEmulatorType::etANSI, std::string(80, 'w') + "next" + "\x1b[25;1H" + std::string(80, 'e') + "x"},
        {"box", TEmulatorType::etVT100, box},
        {"region", TEmulatorType::etVT100, scroll},
        {"lines", TEmulatorType::etANSI, "1\r\n2\r\n3\r\n4\r\n5\x1b[2;1H\x1b[2L\x1b[1;1H\x1b[4;1H\x1b[M\x1b[1;1H"},
        {"scrollback", TEmulatorType::etANSI, many},
        {"saved", TEmulatorType::etVT100, "\x1b[0;33m\x1b[4;4H\x1b" "7\x1b[0;35m\x1b[20;20Hmid\x1b" "8yellow"},
        // A full-screen host's status line below its region stays put while
        // lines are inserted inside the region (the region's last rows go).
        {"lines in a region", TEmulatorType::etVT100,
         "\x1b[25;1Hstatus\x1b[1;24r\x1b[1;1Ha\r\nb\r\nc\x1b[24;1Hlast\x1b[2;1H\x1b[3L\x1b[r"},
        // Bold off gives the colour back, not its bright form.
        {"bold off", TEmulatorType::etANSI, "\x1b[1;31mbright\x1b[22mred\x1b[0m"},
        // A position past the page (a host finding the screen's size) stops on its last row and column.
        {"past the page", TEmulatorType::etANSI, "top\x1b[99;50Hz\x1b[1;1H"},
    };
    test::TempDir dir;
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        test::WriteFile(dir.File("in.bin"), f.bytes);
        std::string out;
        ASSERT_EQ(test::RunProgram({test::Python3(), Script(), "feed", "80", "25", dir.File("in.bin")}, out), 0);
        Term t(f.type);
        t << f.bytes;
        EXPECT_EQ(Compare(t.buffer, ReadOracle(out, 80, 25)), "");
    }
}

TEST(TerminalOracle, RandomStreamsAgreeWithPyteCellForCell) {
    test::TempDir dir;
    for (const char* kind : {"ansi", "vt100"})
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(kind) + " seed " + std::to_string(seed));
            std::string out, path = dir.File("stream.bin");
            ASSERT_EQ(test::RunProgram({test::Python3(), Script(), "random", kind, std::to_string(seed), "60000", "80",
                                        "25", path},
                                       out),
                      0);
            Term t(std::string(kind) == "vt100" ? TEmulatorType::etVT100 : TEmulatorType::etANSI);
            t << test::ReadFile(path);
            EXPECT_EQ(Compare(t.buffer, ReadOracle(out, 80, 25)), "");
        }
}

// ------------------------------------------------------------------ noise

// Arbitrary bytes from the line never take the buffer outside itself; the
// test build under AddressSanitizer runs this too.
TEST(TerminalNoise, TenMegabytesOfRandomBytesNeverBreakTheBuffer) {
    std::mt19937 rng(20261226);
    const TEmulatorType types[] = {TEmulatorType::etANSI, TEmulatorType::etVT100, TEmulatorType::etVT52,
                                   TEmulatorType::etANSIBBS, TEmulatorType::etNone};
    const int total = 10 << 20, part = total / 10;
    std::string chunk(part, '\0');
    for (int i = 0; i < 10; ++i) {
        Term t(types[i % 5], i % 2 ? 133 : 80, i % 3 ? 200 : 25);
        // Half of the parts lean on escape sequences so that parameters,
        // regions and counts come up often.
        for (char& c : chunk) {
            uint32_t r = rng();
            c = i % 2 ? static_cast<char>(r) : "\x1b[;0123456789?rHJKLMPX@ABCDmEFGIZdgW\n\r\t\b"[r % 40];
        }
        t << chunk;
        EXPECT_GE(t.buffer.ScreenRow(), 0);
        EXPECT_LT(t.buffer.ScreenRow(), t.buffer.PageRows());
        EXPECT_LT(t.buffer.CursorCol(), t.buffer.Columns());
        EXPECT_LE(t.buffer.RegionBottom(), t.buffer.PageRows());
        EXPECT_GE(t.buffer.RegionTop(), 1);
    }
}

}  // namespace
}  // namespace nv
