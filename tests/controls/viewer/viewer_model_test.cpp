// The viewer without a window over lines held in memory: the scroll
// mapping for huge line counts, caret moves across tabs and line ends,
// selection and its copy limit, markers, margin and word selection, the
// painted runs and the line search.
#include "controls/viewer/viewer_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/clipboard.h"

namespace nv {
namespace {

class Lines : public TUiViewerModel {
public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {
        SetMetrics(12, 8, kViewerMargin + 40 * 8, 10 * 12);  // 10 rows, 40 columns
        SetLineCount(static_cast<int64_t>(lines_.size()));
    }
    const char* FetchLine(int64_t line, int& length) override {
        if (line < 0 || line >= static_cast<int64_t>(lines_.size())) {
            length = 0;
            return "";
        }
        held_ = lines_[static_cast<size_t>(line)];
        length = static_cast<int>(held_.size());
        return held_.c_str();
    }
    std::vector<std::string> lines_;
    std::string held_;
};

// A source of any size whose every line reads "x".
class Endless : public TUiViewerModel {
public:
    const char* FetchLine(int64_t, int& length) override {
        length = 1;
        return "x";
    }
};

TEST(ViewerModel, ScrollMappingKeepsASixteenBitRangeForAnyLineCount) {
    struct Case {
        int64_t lines;
        int64_t maxTop, divisor;
        int scrollMax;
    } cases[] = {
        {2147483647, 2147483647 - 29, 131070, 16384},
        {100000, 100000 - 29, 6, 16661},
        {20, 0, 1, 0},
        {32797, 32768, 2, 16384},
        {kLinesUncounted, kLinesUncounted - 29, (kLinesUncounted - 29) / 32768 * 2, 16384},
    };
    for (const Case& c : cases) {
        Endless m;
        m.SetMetrics(12, 8, 400, 30 * 12);
        m.SetLineCount(c.lines);
        EXPECT_EQ(m.MaxTopLine(), c.maxTop) << c.lines;
        EXPECT_EQ(m.ScrollDivisor(), c.divisor) << c.lines;
        EXPECT_EQ(m.ScrollMax(), c.scrollMax) << c.lines;
        // The thumb at the bottom shows the last lines.
        m.VScroll(5, m.ScrollMax());
        EXPECT_EQ(m.TopLine(), c.lines > 30 ? c.maxTop : 0) << c.lines;
    }
}

TEST(ViewerModel, CaretMovesKeepTheVisualColumnAcrossTabsAndWrapAtLineEnds) {
    Lines m({"\tab", "abcdefghijk", "x", ""});
    m.MoveCaretTo(1, 9, false);
    EXPECT_EQ(m.CaretVisualCol(), 9);
    m.ProcessCommand(ccUp);  // visual column 9 lies after the tab: raw column 2
    EXPECT_EQ(m.Caret(), (TViewerPos{0, 2}));
    EXPECT_EQ(m.CaretVisualCol(), 9);
    m.ProcessCommand(ccDown);
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 9}));
    m.ProcessCommand(ccEnd);
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 11}));
    m.ProcessCommand(ccRight);  // at the line end: the next line's start
    EXPECT_EQ(m.Caret(), (TViewerPos{2, 0}));
    m.ProcessCommand(ccLeft);  // at column 0: the previous line's end
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 11}));
    m.ProcessCommand(ccHome);
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 0}));
    m.ProcessCommand(ccLastPage);
    EXPECT_EQ(m.Caret(), (TViewerPos{3, 0}));
    m.ProcessCommand(ccDown);  // nothing below the last line
    EXPECT_EQ(m.Caret(), (TViewerPos{3, 0}));
    m.ProcessCommand(ccFirstPage);
    m.ProcessCommand(ccLeft);  // nothing before the first
    EXPECT_EQ(m.Caret(), (TViewerPos{0, 0}));

    Lines empty({});
    empty.ProcessCommand(ccDown);
    empty.ProcessCommand(ccEnd);
    EXPECT_EQ(empty.Caret(), (TViewerPos{0, 0}));
    EXPECT_EQ(empty.SelectionText(), "");
    EXPECT_EQ(empty.RowRuns(0).size(), 1u);
}

TEST(ViewerModel, PagingScrollsWithTheCaretAndTheLeftColumnFollowsItToTheEndOfALongLine) {
    std::vector<std::string> lines(100, "line");
    lines[50] = std::string(1023, 'a') + "Z";
    Lines m(lines);
    m.ProcessCommand(ccNextPage);
    EXPECT_EQ(m.Caret().Line, 9);
    EXPECT_EQ(m.TopLine(), 9);  // the view scrolled with the caret
    m.MoveCaretTo(50, 0, false);
    m.ProcessCommand(ccEnd);
    EXPECT_EQ(m.Caret().Col, 1024);
    EXPECT_GE(m.LeftCol() + m.VisibleCols(), 1024 + 1);  // the end of the line is in view
    EXPECT_GE(m.MaxLeftCol(), 1023);
    const std::vector<TViewerRun> runs = m.RowRuns(static_cast<int>(50 - m.TopLine()));
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().Text.back(), 'Z');
    m.ScrollBy(100000, 0);
    EXPECT_EQ(m.LeftCol(), m.MaxLeftCol());
}

TEST(ViewerModel, SelectionCopiesWithLineBreaksUpToTheClipboardLimit) {
    Lines m({"first line", "second", "third line"});
    m.MoveCaretTo(0, 6, false);
    m.ProcessCommand(ccExtendDown);
    m.ProcessCommand(ccExtendDown);
    m.ProcessCommand(ccExtendLeft);
    EXPECT_EQ(m.SelStart(), (TViewerPos{0, 6}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{2, 5}));
    m.ProcessCommand(ccCopy);
    EXPECT_EQ(platform::GetClipboardText(), "line\r\nsecond\r\nthird");
    // Extending back above the anchor swaps the ends.
    m.ProcessCommand(ccExtFirstPage);
    EXPECT_EQ(m.SelStart(), (TViewerPos{0, 0}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{0, 6}));

    // 65520 bytes, two of them the line break, copy; one more does not.
    Lines big({std::string(30000, 'a'), std::string(35519, 'b')});
    big.SetSelection(0, 0, 1, 35518, true);
    EXPECT_EQ(big.SelectionText().size(), 65520u);
    big.SetSelection(0, 0, 1, 35519, true);
    try {
        big.SelectionText();
        FAIL() << "no error";
    } catch (const ERegionTooLarge& e) {
        EXPECT_EQ(e.Message(), "Region is too large (> 64K)");
    }
}

TEST(ViewerModel, MarkersToggleMoveAndTheLowestNumberShows) {
    Lines m({"a", "b", "c", "d"});
    m.ToggleMarker(3, 1, 0);
    m.ToggleMarker(5, 1, 0);
    EXPECT_EQ(m.MarkerOnLine(1), 3);
    m.ToggleMarker(3, 1, 0);  // at its own place: cleared
    EXPECT_EQ(m.Marker(3).Line, -1);
    EXPECT_EQ(m.MarkerOnLine(1), 5);
    std::vector<int> rows;
    m.OnInvalidateRow = [&](int r) { rows.push_back(r); };
    m.ToggleMarker(5, 3, 0);  // moved: both lines repaint
    EXPECT_EQ(rows, (std::vector<int>{1, 3}));
    m.ProcessCommand(ccGotoMarker5);
    EXPECT_EQ(m.Caret(), (TViewerPos{3, 0}));
    m.ProcessCommand(ccSetMarker0);
    EXPECT_EQ(m.Marker(0), (TViewerPos{3, 0}));
    m.SetLineCount(3);  // a new source clears them
    EXPECT_EQ(m.Marker(0).Line, -1);
}

TEST(ViewerModel, MarginClicksSelectWholeLinesAndDoubleClicksAWordWithItsBlanks) {
    Lines m({"alpha beta  gamma", "two", "three", "four"});
    m.MoveCaretTo(2, 1, false);
    m.MouseDown(4, 0, true);  // Shift-click in the margin above the caret line
    m.MouseUp();
    EXPECT_EQ(m.SelStart(), (TViewerPos{0, 0}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{2, 5}));
    EXPECT_EQ(m.Caret(), (TViewerPos{0, 0}));
    m.MouseDown(4, 12, false);  // a plain margin click, then dragging down
    m.MouseMove(4, 3 * 12 + 2);
    m.MouseUp();
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 0}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{3, 4}));
    m.DoubleClick(kViewerMargin + 7 * 8, 2);  // inside "beta"
    EXPECT_EQ(m.SelStart(), (TViewerPos{0, 6}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{0, 12}));
    // Dragging the text selects from the press.
    m.MouseDown(kViewerMargin + 1 * 8, 12, false);
    m.MouseMove(kViewerMargin + 3 * 8, 2 * 12);
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 1}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{2, 3}));
}

TEST(ViewerModel, RowsShowTheSelectionAndTheFontsDefaultCharacterButCopyTheBytes) {
    Lines m({std::string("a\x01") + "bcdef", "ghijkl", "mnopqr"});
    m.SetFontRange(32, 126, '?');
    m.SetSelection(0, 1, 1, 2, true);
    std::vector<TViewerRun> r0 = m.RowRuns(0);
    ASSERT_EQ(r0.size(), 3u);
    EXPECT_EQ(r0[0].Text, "a");
    EXPECT_EQ(r0[1].Text, "?bcdef");
    EXPECT_TRUE(r0[1].Highlighted);
    EXPECT_FALSE(r0[2].Highlighted);
    EXPECT_EQ(r0[2].To, m.VisibleCols());
    std::vector<TViewerRun> r1 = m.RowRuns(1);
    ASSERT_EQ(r1.size(), 2u);
    EXPECT_EQ(r1[0].Text, "gh");
    EXPECT_TRUE(r1[0].Highlighted);
    EXPECT_EQ(m.SelectionText(), std::string("\x01") + "bcdef\r\ngh");
    // An end left of the left column: the last line shows no highlight.
    m.ScrollBy(3, 0);
    for (const TViewerRun& run : m.RowRuns(1)) EXPECT_FALSE(run.Highlighted);
    // Tabs are painted as blanks.
    Lines t({"a\tb"});
    EXPECT_EQ(t.RowRuns(0)[0].Text, "a       b");
}

TEST(ViewerModel, SearchFindsTheMatchAtTheCaretThenTheNextAndGoesBackward) {
    Lines m({"no match here", "G01 X1 g01 Y2", "", "last G01"});
    m.MoveCaretTo(1, 0, false);
    EXPECT_TRUE(m.SearchText("g01", 0));
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 0}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{1, 3}));
    EXPECT_TRUE(m.SearchText("g01", 0));
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 7}));
    EXPECT_TRUE(m.SearchText("G01", vsoMatchCase));
    EXPECT_EQ(m.SelStart(), (TViewerPos{3, 5}));
    EXPECT_FALSE(m.SearchText("G01", vsoMatchCase));
    EXPECT_EQ(m.SelStart(), (TViewerPos{3, 5}));  // unchanged by a miss
    EXPECT_TRUE(m.SearchText("g01", vsoMatchCase | vsoBackward));
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 7}));
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 7}));
    EXPECT_TRUE(m.SearchText("match", vsoFromEnd | vsoBackward));
    EXPECT_EQ(m.SelStart(), (TViewerPos{0, 3}));
    EXPECT_FALSE(m.SearchText("", 0));
}

}  // namespace
}  // namespace nv
