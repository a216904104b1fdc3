#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <set>

#include "editor/base/ui_exceptions.h"
#include "editor/editor_control.h"
#include "platform/base/clipboard.h"
#include "platform/gui/qt_internal.h"
#include "support/test_support.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv {
namespace {

using namespace platform;

// A form with a controller and one editor on it, shown and focused, with a
// pinned font so that cells are the same on every machine.
class EditorControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::GuiApp();
        form = std::make_unique<TForm>();
        controller = new TUiController(form.get());
        ed = new TUiEditorControl(form.get());
        ed->SetParentControl(form.get());
        ed->FixedFont().SetName("Liberation Mono");
        ed->FixedFont().SetSize(10);
        ed->SetBounds(0, 0, 400, 200);
        ed->SetVisible(true);
        form->SetBounds(0, 0, 420, 220);
        form->SetVisible(true);
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
        ed->SetFocus();
        Pump();
    }
    void TearDown() override {
        form.reset();
        SetClipboardText("");
    }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QWidget* W() { return WidgetOf(*ed); }
    // Widget coordinates of a display line and column's cell (client edge of 2 px).
    QPoint Cell(int row, int dcol) {
        return QPoint(2 + ed->LeftMargin() + (dcol - 1) * ed->CharWidth() + 1,
                      2 + (row - 1) * ed->LineHeight() + ed->LineHeight() / 2);
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString()) {
        QTest::keyClick(W(), k, m);
        (void)text;
    }
    void Type(const char* s) { QTest::keyClicks(W(), s); }
    std::string Para(int p) { return std::string(ed->ParaList().ParaText(p)); }
    int CaretCol() {
        int c = 0;
        ed->GetCaretPosition(c);
        return c;
    }
    int CaretLine() {
        int c = 0;
        return ed->GetCaretPosition(c);
    }
    QImage Grab() { return W()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static uint32_t Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<TForm> form;
    TUiController* controller = nullptr;
    TUiEditorControl* ed = nullptr;
};

TEST_F(EditorControlTest, TypingThroughRealKeysInsertsOverwritesAndUndoes) {
    Type("g01 x10");
    EXPECT_EQ(Para(1), "g01 x10");
    EXPECT_EQ(CaretCol(), 8);
    // A typed character repaints its own line only.
    ed->Repaint();
    Type("0");
    Pump();
    EXPECT_EQ(ed->LinesPaintedLast(), 1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Para(1), "g01 x10");
    Key(Qt::Key_Home);
    Key(Qt::Key_Insert);  // overwrite mode
    EXPECT_FALSE(ed->InsertMode());
    Type("G02");
    EXPECT_EQ(Para(1), "G02 x10");  // length unchanged
    Key(Qt::Key_End);
    Type("Y5");  // past the end appends
    EXPECT_EQ(Para(1), "G02 x10Y5");
    Key(Qt::Key_Insert);
    Key(Qt::Key_Return);
    Type("M30");
    EXPECT_EQ(Para(2), "M30");
    // Backspace at the start of a paragraph joins it to the one before.
    Key(Qt::Key_Home);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Para(1), "G02 x10Y5M30");
    // Ctrl+Z takes back the join; the Default table maps it to undo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Para(2), "M30");
    // No character is typed for a key that ran a command.
    EXPECT_EQ(Para(1), "G02 x10Y5");
}

TEST_F(EditorControlTest, CaretMovesKeepTheDisplayColumnAndTabsFollowTheirMode) {
    ed->AppendText("G01 X10.  Y5. Z20. F300.");
    ed->AppendText("G0");
    ed->AppendText("G01 X1. Y2. Z3. F100. S2000");
    ed->SetCaretPosition(1, 20);
    Key(Qt::Key_Down);
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(CaretCol(), 3);  // end of the short line + 1
    Key(Qt::Key_Down);
    EXPECT_EQ(CaretCol(), 3);  // no column is remembered

    // Fixed tabs: column 3 gets 6 blanks, column 9 gets 8.
    ed->SetTabType(TTabType::ttFixed);
    ed->SetWantTab(true);
    ed->SetCaretPosition(2, 3);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Para(2), "G0      ");
    EXPECT_EQ(CaretCol(), 9);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Para(2), std::string("G0") + std::string(14, ' '));
    // A smart tab under 'G01 X10.  Y5.' from column 5 skips the word, then the blanks.
    ed->ClearText();
    ed->AppendText("G01 X10.  Y5.");
    ed->AppendText("G01 ");
    ed->SetTabType(TTabType::ttSmart);
    ed->SetCaretPosition(2, 5);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Para(2), "G01       ");
    EXPECT_EQ(CaretCol(), 11);
    // Auto-indent takes the blanks of the line.
    ed->ClearText();
    ed->AppendText("   X1.");
    ed->SetAutoIndent(true);
    ed->SetTabType(TTabType::ttFixed);
    ed->SetCaretPosition(1, 7);
    Key(Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(CaretCol(), 4);
    EXPECT_EQ(Para(2), "   ");
}

TEST_F(EditorControlTest, WordStarPairsAndMarkersComeThroughTheControllersTables) {
    controller->EntryCommands().GetCommandTable("WordStar")->SetActive(true);
    ed->AppendText("N10 G01 X1.");
    ed->AppendText("N20 G01 X2.");
    ed->SetCaretPosition(1, 5);
    // Ctrl+K, 5 sets marker 5; Ctrl+Q, 5 goes to it; no '5' is typed on the way.
    Key(Qt::Key_K, Qt::ControlModifier);
    Key(Qt::Key_5);
    EXPECT_EQ(Para(1), "N10 G01 X1.");
    EXPECT_GT(ed->Marker(5).p, 0);
    ed->SetCaretPosition(2, 1);
    Key(Qt::Key_Q, Qt::ControlModifier);
    Key(Qt::Key_5);
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(CaretCol(), 5);
    // Ctrl+5 alone (Default table) goes to marker 5 as well.
    ed->SetCaretPosition(2, 1);
    Key(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(Para(1), "N10 G01 X1.");
    // Ctrl+Q, S goes to the line start (a command), not the letter.
    ed->SetCaretPosition(2, 6);
    Key(Qt::Key_Q, Qt::ControlModifier);
    Key(Qt::Key_S);
    EXPECT_EQ(CaretCol(), 1);
    EXPECT_EQ(Para(2), "N20 G01 X2.");
}

TEST_F(EditorControlTest, MouseSelectsCharactersWordsAndLines) {
    ed->AppendText("G01 X10. Y20.");
    ed->AppendText("G02 I5. J5.");
    ed->AppendText("M30");
    Pump();
    // Drag from line 1 column 5 to line 2 column 4.
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 5));
    QTest::mouseMove(W(), Cell(2, 4));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, Cell(2, 4));
    int l1, c1, l2, c2;
    ASSERT_TRUE(ed->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(std::vector<int>({l1, c1, l2, c2}), std::vector<int>({1, 5, 2, 4}));
    EXPECT_FALSE(ed->HasCapture());
    // Shift+click extends from the anchor.
    QTest::mouseClick(W(), Qt::LeftButton, Qt::ShiftModifier, Cell(3, 2));
    ASSERT_TRUE(ed->GetSelection(l1, c1, l2, c2));
    EXPECT_EQ(std::vector<int>({l1, c1, l2, c2}), std::vector<int>({1, 5, 3, 2}));
    // A double click selects the word and the blanks after it (a full stop ends the word).
    QTest::mouseDClick(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 2));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 2));
    EXPECT_EQ(ed->SelectedText(), "G01 ");
    QTest::mouseDClick(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 6));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 6));
    EXPECT_EQ(ed->SelectedText(), "X10");
    // In the margin: whole lines, and a double click takes the paragraph.
    QPoint margin(2 + 3, Cell(2, 1).y());
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, margin);
    QTest::mouseMove(W(), QPoint(margin.x(), Cell(3, 1).y()));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(margin.x(), Cell(3, 1).y()));
    EXPECT_EQ(ed->SelectedText(), "G02 I5. J5.\r\nM30\r\n");  // up to the start of the line below
    QTest::mouseDClick(W(), Qt::LeftButton, Qt::NoModifier, QPoint(margin.x(), Cell(1, 1).y()));
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(margin.x(), Cell(1, 1).y()));
    EXPECT_EQ(ed->SelectedText(), "G01 X10. Y20.");
    // Copy and paste go through the CP1252 clipboard.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(GetClipboardText(), "G01 X10. Y20.");
}

TEST_F(EditorControlTest, WheelScrollsWithoutMovingTheCaret) {
    for (int i = 1; i <= 100; ++i) ed->AppendText(("N" + std::to_string(i)).c_str());
    ed->SetTopLine(10);
    ed->SetCaretPosition(12, 1);
    QWheelEvent up(QPointF(50, 50), W()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W(), &up);
    EXPECT_EQ(ed->TopLine(), 9);
    QWheelEvent down(QPointF(50, 50), W()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W(), &down);
    QApplication::sendEvent(W(), &down);
    EXPECT_EQ(ed->TopLine(), 11);
    EXPECT_EQ(CaretLine(), 12);

    // Scrolling shifts the pixels and paints only the uncovered line; the
    // picture is the same as a full repaint's.
    ed->Repaint();
    QApplication::sendEvent(W(), &down);
    Pump();
    EXPECT_LE(ed->LinesPaintedLast(), 2);
    QImage shifted = Grab();
    ed->Repaint();
    EXPECT_GT(ed->LinesPaintedLast(), 5);
    EXPECT_EQ(Grab(), shifted);
    // Horizontal line scrolling likewise.
    ed->SetCaretPosition(12, 1);
    ed->Perform(WM_HSCROLL, MakeWParam(SB_LINERIGHT, 0));
    Pump();
    EXPECT_EQ(ed->HorizontalOffset(), 1);
    EXPECT_EQ(ed->GetScrollPos(SB_HORZ), 1);
    shifted = Grab();
    ed->Repaint();
    EXPECT_EQ(Grab(), shifted);
}

TEST_F(EditorControlTest, LongProgramsScaleTheVerticalThumb) {
    std::string text;
    const int n = 100000;
    for (int i = 1; i <= n; ++i) ed->AppendText("G01 X1.");
    ed->RecalcGeometry();
    const int lines = ed->VisibleLines();
    const int total = ed->LineCount();
    const int scrollable = total - lines + 1;
    ASSERT_GT(scrollable, 32767);
    EXPECT_EQ(ed->VerticalScale(), 2 * (scrollable / 32768));
    TScrollInfo info = ed->GetScrollInfo(SB_VERT);
    EXPECT_EQ(info.nMax, total / ed->VerticalScale());
    EXPECT_LE(info.nMax, 32767);
    // Position 1 shows line 1, the thumb's end the last page.
    ed->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, 1));
    EXPECT_EQ(ed->TopLine(), 1);
    ed->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, scrollable / ed->VerticalScale()));
    EXPECT_EQ(ed->TopLine(), scrollable);
    ed->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 1000));
    EXPECT_EQ(ed->TopLine(), 1000 * ed->VerticalScale());
    EXPECT_EQ(ed->GetScrollPos(SB_VERT), ed->TopLine() / ed->VerticalScale());
    ed->Perform(WM_VSCROLL, MakeWParam(SB_PAGEDOWN, 0));
    EXPECT_EQ(ed->TopLine(), 1000 * ed->VerticalScale() + lines);
    // Dragging the bar's own thumb to its end shows the last page, and to its start line 1.
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : W()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_NE(bar, nullptr);
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    EXPECT_EQ(ed->TopLine(), scrollable);
    bar->setSliderPosition(bar->minimum());
    EXPECT_EQ(ed->TopLine(), 1);
    bar->setSliderDown(false);
    // Painting costs the visible lines only.
    ed->Repaint();
    EXPECT_LE(ed->LinesPaintedLast(), lines + 1);
}

TEST_F(EditorControlTest, PaintShowsSelectionMarginMarkersAndCaret) {
    ed->AppendText("G01 X10. Y20.");
    ed->AppendText("G02 I5. J5.");
    ed->AppendText("G03 X0. Y0.");
    ed->AppendText("M30");
    // From the middle of line 1 to the start of line 3.
    ed->SetSelection(1, 5, 3, 4, true);
    ed->SetMarkerAt(3, 4, 1);
    ed->Repaint();
    Pump();
    QImage img = Grab();
    const uint32_t hl = 0x000080, white = 0xFFFFFF;
    const int cw = ed->CharWidth(), lh = ed->LineHeight();
    auto cellX = [&](int dcol) { return 2 + ed->LeftMargin() + (dcol - 1) * cw; };
    auto rowY = [&](int row) { return 2 + (row - 1) * lh; };
    // Line 1: columns 1..4 plain, 5.. selected up to its end only.
    EXPECT_EQ(Px(img, cellX(2), rowY(1)), white);
    EXPECT_EQ(Px(img, cellX(5), rowY(1)), hl);
    EXPECT_EQ(Px(img, cellX(13), rowY(1)), hl);
    EXPECT_EQ(Px(img, cellX(14) + 1, rowY(1)), white);
    // Line 2 all selected characters, line 3 the first three.
    EXPECT_EQ(Px(img, cellX(1), rowY(2)), hl);
    EXPECT_EQ(Px(img, cellX(11), rowY(2)), hl);
    EXPECT_EQ(Px(img, cellX(3), rowY(3)), hl);
    EXPECT_EQ(Px(img, cellX(4) + 1, rowY(3)), white);
    // The marker glyph in the margin of line 4 only.
    int gy = rowY(4) + (lh - 12) / 2;
    EXPECT_EQ(Px(img, 2 + 1 + 1, gy + 1), 0x000080u);
    EXPECT_EQ(Px(img, 2 + 1 + 1, rowY(3) + lh / 2), white);
    // The caret (vertical line, insert mode) at line 3 column 4, one pixel to the left.
    CaretState cs = GetCaretState();
    EXPECT_EQ(cs.owner, ed->Handle());
    EXPECT_EQ(cs.pos, (TPoint{ed->LeftMargin() + 3 * cw - 1, 2 * lh}));
    EXPECT_EQ(cs.height, lh);
    // A narrower margin than the glyph: no glyph at all.
    ed->SetLeftMargin(8);
    ed->Repaint();
    img = Grab();
    EXPECT_EQ(Px(img, 2 + 2, gy + 1), white);

    // With HideSelection the selection goes with the focus and comes back with it.
    auto* other = new TUiEditorControl(form.get());
    other->SetParentControl(form.get());
    other->SetBounds(0, 205, 50, 10);
    other->SetVisible(true);
    other->SetFocus();
    Pump();
    img = Grab();
    const int selX = cellX(2) + 1, selY = rowY(2) + 1;  // inside line 2's selection, above the glyphs
    EXPECT_EQ(Px(img, selX, selY), white);
    ed->SetFocus();
    Pump();
    img = Grab();
    EXPECT_EQ(Px(img, selX, selY), hl);
}

TEST_F(EditorControlTest, OverwriteCaretIsABlockAndTheModeIsSharedThroughTheController) {
    ed->AppendText("G01");
    Key(Qt::Key_Insert);
    Pump();
    CaretState cs = GetCaretState();
    EXPECT_EQ(cs.width, ed->CharWidth());
    EXPECT_EQ(cs.height, ed->LineHeight());
    ed->CaretOvr()->SetShape(TUiCaretShape::csHalfBlock);
    cs = GetCaretState();
    EXPECT_EQ(cs.height, ed->LineHeight() / 2);
    // Another editor of the form takes over overwrite mode on focus.
    auto* other = new TUiEditorControl(form.get());
    other->SetParentControl(form.get());
    other->SetBounds(0, 205, 50, 10);
    other->SetVisible(true);
    other->SetFocus();
    Pump();
    EXPECT_FALSE(controller->InsertMode());
    EXPECT_FALSE(other->InsertMode());
    EXPECT_EQ(GetCaretState().owner, other->Handle());
}

TEST_F(EditorControlTest, FixedFontAcceptsOnlyFixedPitchFamilies) {
    const auto& names = FixedPitchFamilies();
    ASSERT_FALSE(names.empty());
    TUiFixedFont f;
    EXPECT_EQ(f.Name(), names.front());
    f.SetName("Liberation Sans");
    EXPECT_EQ(f.Name(), names.front());
    f.SetName("Courier New");
    EXPECT_EQ(f.Name(), "Courier New");
    TFont proportional;
    proportional.SetName("Arial");
    EXPECT_THROW(f.Assign(proportional), EInvalidFixedFont);
    EXPECT_EQ(f.Name(), "Courier New");
    TFont mono;
    mono.SetName("DejaVu Sans Mono");
    mono.SetSize(12);
    f.Assign(mono);
    EXPECT_EQ(f.Name(), "DejaVu Sans Mono");
    EXPECT_EQ(f.Size(), 12);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST_F(EditorControlTest, ClicksWhileAFieldReportsAnErrorAreSwallowed) {
    ed->AppendText("G01 X1.");
    auto* other = new TUiEditorControl(form.get());
    other->SetParentControl(form.get());
    other->SetBounds(0, 205, 200, 14);
    other->SetVisible(true);
    other->AppendText("M30");
    other->SetFocus();
    Pump();
    controller->SetErrorPending(true);
    QTest::mouseClick(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 4));
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(CaretCol(), 1);
    controller->SetErrorPending(false);
    QTest::mouseClick(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 4));
    EXPECT_TRUE(ed->Focused());
    EXPECT_EQ(CaretCol(), 4);
    // Over the margin the cursor is the line cursor.
    QTest::mouseMove(W(), QPoint(4, Cell(1, 1).y()));
    EXPECT_EQ(ed->Cursor(), crUiLineCursor);
    QTest::mouseMove(W(), Cell(1, 3));
    EXPECT_EQ(ed->Cursor(), crIBeam);
}

TEST_F(EditorControlTest, StatusAndDrawLineHooksSeeDisplayColumns) {
    ed->AppendText("G01\tX1.");
    ed->AppendText("M30");
    std::vector<std::pair<int, int>> status;
    ed->OnShowStatus = [&](TUiCustomEditor&, int line, int col) { status.push_back({line, col}); };
    ed->SetCaretPosition(1, 5);  // the 'X' after the tab
    Pump();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), (std::pair<int, int>{1, 9}));
    std::vector<std::string> drawn;
    ed->OnDrawLine = [&](TComponent*, TCanvas& c, const TRect& r, const char* s, int len, int line, int, int, int,
                         int, int, int, bool& was) {
        drawn.push_back(std::string(s, size_t(len)));
        if (line == 2) {
            c.FillRect(r, clYellow);
            was = true;
        }
    };
    ed->Repaint();
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], "G01     X1.");
    EXPECT_EQ(drawn[1], "M30");
    EXPECT_EQ(drawn[2], "");  // the empty paragraph, and below the end of the text
    QImage img = Grab();
    EXPECT_EQ(Px(img, 2 + ed->LeftMargin() + 1, 2 + ed->LineHeight() + 1), 0xFFFF00u);
}

TEST(TextFileEditorControlTest, ShowsALoadedProgram) {
    testing::GuiApp();
    nv::test::TempDir dir;
    std::string path = dir.File("PART.NC");
    nv::test::WriteFile(path, "O0001\r\nG90 G54\r\nM30\r\n");
    TForm form;
    new TUiController(&form);
    auto* ed = new TUiTextFileEditorControl(&form);
    ed->SetParentControl(&form);
    ed->SetBounds(0, 0, 300, 120);
    ed->SetVisible(true);
    form.SetBounds(0, 0, 300, 120);
    form.SetVisible(true);
    (void)QTest::qWaitForWindowExposed(WidgetOf(form));
    ed->LoadFromFile(path);
    EXPECT_EQ(ed->GetPrintableLine(2), "G90 G54");
    std::vector<int> lines;
    ed->OnDrawLine = [&](TComponent*, TCanvas&, const TRect&, const char*, int, int line, int, int, int, int, int, int,
                         bool&) { lines.push_back(line); };
    ed->Repaint();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], 1);
    EXPECT_EQ(lines[2], 3);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST_F(EditorControlTest, ShiftKeysSelectAndClipboardKeysCopyAndPaste) {
    ed->AppendText("G01 X10.");
    ed->AppendText("G00 Z5.");
    ed->SetCaretPosition(1, 1);
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);  // a word and its blank
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(ed->SelectedText(), "G01 X10.\r\nG00 ");
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(GetClipboardText(), "G01 X10.\r\nG00 ");
    EXPECT_EQ(Para(1), "Z5.");
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Para(1), "Z5.G01 X10.");
    EXPECT_EQ(Para(2), "G00 ");
    // Enter in overwrite mode moves to the next paragraph without splitting.
    ed->SetCaretPosition(1, 2);
    Key(Qt::Key_Insert);
    int paras = ed->ParaCount();
    Key(Qt::Key_Return);
    EXPECT_EQ(ed->ParaCount(), paras);
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(CaretCol(), 1);
}

TEST_F(EditorControlTest, BordersReplaceTheFrameAndAreDrawnInside) {
    ed->AppendText("G01");
    EXPECT_EQ(ed->BorderStyle(), TBorderStyle::bsSingle);
    ed->Borders().LeftBorder().SetPenColor(clRed);
    ed->Borders().LeftBorder().SetEnabled(true);
    EXPECT_EQ(ed->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(ed->ExStyle() & WS_EX_CLIENTEDGE, 0u);
    ed->Repaint();
    Pump();
    QImage img = Grab();
    EXPECT_EQ(Px(img, 0, 20), 0xFF0000u);
    EXPECT_EQ(Px(img, 1, 20), 0xFF0000u);
    EXPECT_NE(Px(img, 2, 20), 0xFF0000u);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST_F(EditorControlTest, ScrollBarsFollowWhatFitsAndResizingBringsTheTopBack) {
    // Four lines fit: no vertical bar; the horizontal range (512 columns) does not fit.
    for (int i = 0; i < 3; ++i) ed->AppendText("G01");
    ed->RecalcGeometry();
    EXPECT_FALSE(ed->ScrollBarVisible(SB_VERT));
    EXPECT_TRUE(ed->ScrollBarVisible(SB_HORZ));
    ed->SetScrollBarsAlways(true);
    EXPECT_TRUE(ed->ScrollBarVisible(SB_VERT));
    ed->SetScrollBarsAlways(false);
    ed->SetScrollBars(TScrollStyle::ssNone);
    EXPECT_FALSE(ed->ScrollBarVisible(SB_HORZ));
    ed->SetScrollBarsAlways(true);  // not with ssNone
    EXPECT_FALSE(ed->ScrollBarsAlways());
    ed->SetScrollBars(TScrollStyle::ssBoth);

    // A long text scrolled down, then a window tall enough for all of it.
    for (int i = 0; i < 40; ++i) ed->AppendText("X1.");
    ed->RecalcGeometry();
    EXPECT_TRUE(ed->ScrollBarVisible(SB_VERT));
    ed->SetTopLine(20);
    ed->SetBounds(0, 0, 400, 60 * ed->LineHeight());
    Pump();
    EXPECT_EQ(ed->TopLine(), 1);
    EXPECT_FALSE(ed->ScrollBarVisible(SB_VERT));
    EXPECT_EQ(ed->VisibleLines(), (ed->ClientHeight()) / ed->LineHeight());
}

TEST_F(EditorControlTest, WrappedParagraphsPaintAsDisplayLines) {
    ed->SetWordWrap(true);
    ed->SetWrapColumn(10);
    ed->AppendText("aaaa bbbb cccc");
    std::vector<std::string> drawn;
    ed->OnDrawLine = [&](TComponent*, TCanvas&, const TRect&, const char* s, int len, int, int, int, int, int, int,
                         int, bool&) { drawn.push_back(std::string(s, size_t(len))); };
    ed->Repaint();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], "aaaa bbbb ");
    EXPECT_EQ(drawn[1], "cccc");
    EXPECT_EQ(ed->LineCount(), 3);  // with the final empty paragraph
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// Runs the posted messages and paints of an action to their end.
void Settle() {
    for (int i = 0; i < 8; ++i) QApplication::processEvents();
}

TEST_F(EditorControlTest, EachActionReportsTheStatusOnce) {
    for (int i = 1; i <= 60; ++i) ed->AppendText(("N" + std::to_string(i) + " G01 X1.").c_str());
    Settle();
    std::vector<std::pair<int, int>> status;
    ed->OnShowStatus = [&](TUiCustomEditor&, int line, int col) { status.push_back({line, col}); };
    const int last = ed->VisibleLines();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::pair<int, int> expected;
    };
    const std::vector<Step> steps = {
        {"caret right", [&] { Key(Qt::Key_Right); }, {1, 2}},
        {"typing repaints its line", [&] { Type("A"); }, {1, 3}},
        {"down scrolls the page", [&] { ed->SetCaretPosition(last, 1); Settle(); status.clear(); Key(Qt::Key_Down); },
         {last + 1, 1}},
        {"a jump repaints everything", [&] { Key(Qt::Key_End, Qt::ControlModifier); }, {61, 1}},
        {"a burst of placements", [&] {
             ed->SetCaretPosition(2, 1);
             ed->SetCaretPosition(3, 2);
             ed->SetCaretPosition(4, 3);
         },
         {4, 3}},
        {"insert mode toggled", [&] { Key(Qt::Key_Insert); }, {4, 3}},
        {"focus regained", [&] { ed->Perform(WM_KILLFOCUS); ed->SetFocus(); }, {4, 3}},
        {"wheel scrolls", [&] {
             QWheelEvent down(QPointF(50, 50), W()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(W(), &down);
         },
         {4, 3}},
    };
    for (const Step& s : steps) {
        status.clear();
        s.act();
        Settle();
        ASSERT_EQ(status.size(), 1u) << s.what;
        EXPECT_EQ(status[0], s.expected) << s.what;
    }
}

TEST_F(EditorControlTest, CaretScrollsShiftThePixelsAndPaintOnlyTheStrip) {
    std::string longLine;
    for (int i = 0; i < 12; ++i) longLine += "X" + std::to_string(100 + i) + ". ";
    for (int i = 1; i <= 60; ++i) ed->AppendText(i == 1 ? longLine.c_str() : ("N" + std::to_string(i) + " G01").c_str());
    ed->SetMarkerAt(2, 3, 1);
    for (bool borders : {false, true}) {
        SCOPED_TRACE(borders ? "with borders" : "without borders");
        if (borders) {
            ed->Borders().TopBorder().SetEnabled(true);
            ed->Borders().BottomBorder().SetEnabled(true);
            ed->Borders().LeftBorder().SetEnabled(true);
        }
        Settle();
        const int lines = ed->VisibleLines();
        // Down from the last visible line: the page moves up one line.
        ed->SetCaretPosition(lines, 1);
        ed->SetTopLine(1);
        ed->Repaint();
        Key(Qt::Key_Down);
        EXPECT_EQ(ed->TopLine(), 2);
        EXPECT_LE(ed->LinesPaintedLast(), 2);
        EXPECT_EQ(GetCaretState().pos.y, (lines - 1) * ed->LineHeight());
        QImage shifted = Grab();
        ed->Repaint();
        EXPECT_EQ(Grab(), shifted);
        // Up from the top line: the page moves down; the top line comes in.
        ed->SetCaretPosition(2, 1);
        Key(Qt::Key_Up);
        EXPECT_EQ(ed->TopLine(), 1);
        EXPECT_LE(ed->LinesPaintedLast(), 2);
        EXPECT_EQ(GetCaretState().pos.y, 0);
        shifted = Grab();
        ed->Repaint();
        EXPECT_EQ(Grab(), shifted);
        // Right past the last visible column: one column comes in at the right.
        const int cols = ed->VisibleColumns();
        ed->SetCaretPosition(1, cols);
        Settle();
        ed->Repaint();
        Key(Qt::Key_Right);
        EXPECT_EQ(ed->HorizontalOffset(), 1);
        EXPECT_EQ(ed->GetScrollPos(SB_HORZ), 1);
        const TRect strip = ed->LastPaintRect();
        EXPECT_LE(strip.Width(), ed->CharWidth() + ed->RightMargin() + 1);
        EXPECT_EQ(GetCaretState().pos.x, ed->LeftMargin() + (cols - 1) * ed->CharWidth() - 1);
        shifted = Grab();
        ed->Repaint();
        EXPECT_EQ(Grab(), shifted);
        Key(Qt::Key_Home);  // back to offset 0
        EXPECT_EQ(ed->HorizontalOffset(), 0);
        // Page down keeps the caret's screen row; the one line that stays is shifted.
        ed->SetCaretPosition(3, 1);
        Settle();
        ed->Repaint();
        Key(Qt::Key_PageDown);
        EXPECT_EQ(ed->TopLine(), lines);
        EXPECT_EQ(CaretLine(), lines + 2);
        const int bottomBorder = borders ? ed->Borders().BottomBorder().PenWidth() : 0;
        EXPECT_EQ(ed->LastPaintRect().Top, ed->ClientHeight() - bottomBorder - (lines - 1) * ed->LineHeight());
        shifted = Grab();
        ed->Repaint();
        EXPECT_EQ(Grab(), shifted);
        ed->SetTopLine(1);
    }
    // Two pieces to paint far apart: only their lines are painted.
    ed->Repaint();
    TRect first = Rect(0, 0, 5, 1), second = Rect(0, 5 * ed->LineHeight(), 5, 5 * ed->LineHeight() + 1);
    ed->Invalidate(&first);
    ed->Invalidate(&second);
    ed->Update();
    EXPECT_EQ(ed->LinesPaintedLast(), 2);

    // The programming interface moves the view as well: the pixels follow it
    // when the status notice comes, or at once when a paint comes first.
    for (bool paintFirst : {false, true}) {
        SCOPED_TRACE(paintFirst ? "paint first" : "notice first");
        ed->SetTopLine(1);
        ed->SetCaretPosition(1, 1);
        Settle();
        ed->Repaint();
        const int target = paintFirst ? 40 : ed->VisibleLines() + 1;
        ed->SetCaretPosition(target, 1);
        if (paintFirst) {
            TRect corner = Rect(0, 0, 10, 10);
            ed->Invalidate(&corner);
            ed->Update();
        }
        Settle();
        EXPECT_EQ(ed->TopLine(), target - ed->VisibleLines() + 1);
        QImage img = Grab();
        ed->Repaint();
        EXPECT_EQ(Grab(), img);
    }
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST_F(EditorControlTest, WordStarKeysDeleteWordsAndLinesAndScrollWithoutTheCaret) {
    controller->EntryCommands().GetCommandTable("WordStar")->SetActive(true);
    ed->AppendText("G01 X1.");
    ed->AppendText("N20 G02 X2. Y3.");
    for (int i = 3; i <= 40; ++i) ed->AppendText(("N" + std::to_string(i * 10)).c_str());
    // Delete word on the 'G': the word and the blanks after it.
    ed->SetCaretPosition(1, 1);
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Para(1), "X1.");
    // On a delimiter that is not a blank: that one character.
    ed->SetCaretPosition(1, 3);
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Para(1), "X1");
    // Ctrl+Q, Y to the end of the line; Ctrl+Y the whole line.
    ed->SetCaretPosition(2, 4);
    Key(Qt::Key_Q, Qt::ControlModifier);
    Key(Qt::Key_Y);
    EXPECT_EQ(Para(2), "N20");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Para(2), "N30");
    EXPECT_EQ(CaretLine(), 2);
    // Ctrl+W scrolls the text one line; the caret stays and, off the page, has no cell.
    ed->SetTopLine(5);
    ed->SetCaretPosition(5, 2);
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ed->TopLine(), 4);
    EXPECT_EQ(CaretLine(), 5);
    EXPECT_EQ(CaretCol(), 2);
    ed->SetTopLine(6);
    EXPECT_EQ(ed->CaretPixel(), (TPoint{32767, 32767}));
}

TEST_F(EditorControlTest, DraggingOutsideTheTextScrollsOnlyVertically) {
    for (int i = 1; i <= 60; ++i) ed->AppendText(("N" + std::to_string(i) + " G01").c_str());
    ed->SetTopLine(10);
    Pump();
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, Cell(2, 3));
    EXPECT_EQ(CaretLine(), 11);
    // Above the text area the pointer means the line before the top line, and
    // while the button is held the view goes on scrolling.
    QTest::mouseMove(W(), QPoint(Cell(1, 3).x(), 0));
    EXPECT_EQ(ed->TopLine(), 9);
    QTRY_VERIFY_WITH_TIMEOUT(ed->TopLine() < 8, 3000);
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(Cell(1, 3).x(), 0));
    EXPECT_FALSE(ed->HasCapture());
    const int top = ed->TopLine();
    Pump();
    EXPECT_EQ(ed->TopLine(), top);  // released: no more scrolling
    int l1, c1, l2, c2;
    ASSERT_TRUE(ed->GetSelection(l1, c1, l2, c2));
    EXPECT_LT(l1, 9);
    EXPECT_EQ(std::vector<int>({l2, c2}), std::vector<int>({11, 3}));

    // In the margin, Shift keeps the end of the selection farther from the pointer.
    ed->SetTopLine(1);
    Pump();
    const int mx = 2 + 3;
    QTest::mouseClick(W(), Qt::LeftButton, Qt::NoModifier, QPoint(mx, Cell(2, 1).y()));
    QTest::mouseClick(W(), Qt::LeftButton, Qt::ShiftModifier, QPoint(mx, Cell(4, 1).y()));
    EXPECT_EQ(ed->SelectedText(), "N2 G01\r\nN3 G01\r\nN4 G01\r\n");

    // Past the right end of the text area the column is the last visible one:
    // the view does not slide sideways under the pointer.
    ed->ClearText();
    ed->AppendText(std::string(200, 'X').c_str());
    Pump();
    QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, Cell(1, 2));
    const QPoint beyond(2 + ed->TextRight() + 3, Cell(1, 1).y());
    QTest::mouseMove(W(), beyond);
    QTest::qWait(150);
    EXPECT_EQ(CaretCol(), ed->VisibleColumns());
    EXPECT_EQ(ed->HorizontalOffset(), 0);
    QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, beyond);
    EXPECT_EQ(ed->SelectedText(), std::string(size_t(ed->VisibleColumns() - 2), 'X'));
}

TEST_F(EditorControlTest, GeometryFollowsTheWindowTheFontAndWrapping) {
    ed->AppendText("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn");
    ed->SetWordWrap(true);
    ed->SetWrapToWindow(true);
    EXPECT_EQ(ed->WrapColumn(), ed->VisibleColumns() - 2);
    // Wrapped text never needs the horizontal bar.
    EXPECT_FALSE(ed->ScrollBarVisible(SB_HORZ));
    const int lines = ed->LineCount();
    ed->SetBounds(0, 0, 250, 200);
    Pump();
    EXPECT_EQ(ed->VisibleColumns(), (ed->ClientWidth() - ed->LeftMargin() - ed->RightMargin()) / ed->CharWidth());
    EXPECT_EQ(ed->WrapColumn(), ed->VisibleColumns() - 2);
    EXPECT_GT(ed->LineCount(), lines);
    // A bigger font: taller lines, fewer of them.
    const int lh = ed->LineHeight(), visible = ed->VisibleLines();
    ed->FixedFont().SetSize(20);
    EXPECT_GT(ed->LineHeight(), lh);
    EXPECT_LT(ed->VisibleLines(), visible);
    EXPECT_EQ(ed->VisibleLines(), ed->ClientHeight() / ed->LineHeight());
}

TEST_F(EditorControlTest, ADisabledEditorPaintsGreyTextAndNoSelection) {
    ed->AppendText("MMMMMMMM");
    ed->SetHideSelection(false);
    ed->SetSelection(1, 1, 1, 5, true);
    ed->Repaint();
    // The colours in the cells of columns from..to-1, and the darkest grey level there.
    auto scan = [&](int fromCol, int toCol, int& darkest) {
        QImage img = Grab();
        std::set<uint32_t> seen;
        darkest = 255;
        for (int x = 2 + ed->LeftMargin() + (fromCol - 1) * ed->CharWidth();
             x < 2 + ed->LeftMargin() + (toCol - 1) * ed->CharWidth(); ++x)
            for (int y = 3; y < 1 + ed->LineHeight(); ++y) {
                uint32_t p = Px(img, x, y);
                seen.insert(p);
                darkest = std::min(darkest, int(std::max({p >> 16, (p >> 8) & 255, p & 255})));
            }
        return seen;
    };
    int darkest;
    EXPECT_TRUE(scan(1, 5, darkest).count(0x000080u));
    scan(5, 9, darkest);
    EXPECT_LT(darkest, 64);  // black text
    ed->SetEnabled(false);
    ed->Repaint();
    EXPECT_FALSE(scan(1, 5, darkest).count(0x000080u));
    scan(5, 9, darkest);
    EXPECT_GE(darkest, 100);  // grey at its darkest
    EXPECT_LT(darkest, 255);
}

}  // namespace
}  // namespace nv
