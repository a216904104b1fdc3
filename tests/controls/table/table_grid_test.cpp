#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/table/combo_cell.h"
#include "controls/table/drag_show.h"
#include "controls/table/glyph_cells.h"
#include "controls/table/table_grid.h"
#include "controls/table/table_errors.h"
#include "controls/table/table_stored_data.h"
#include "controls/table/text_cells.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

// A form with its controller and a 20 x 5 table: one locked row of column
// letters, one locked column of row numbers, string cells elsewhere, the
// values kept by the test as counted strings.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        misc::testing::App();
        form = std::make_unique<TForm>(nullptr);
        form->SetName("Form1");
        new TUiController(form.get());
        grid = new TUiTable(form.get());
        grid->SetName("Grid");
        grid->SetParentControl(form.get());
        colHead = new TUiTCColHead(form.get());
        rowHead = new TUiTCRowHead(form.get());
        text = new TUiTCString(form.get());
        text->SetMaxLength(40);
        grid->SetColCount(5);
        grid->SetRowLimit(20);
        grid->SetLockedRowsCell(colHead);
        grid->Columns().Column(0)->SetDefaultCell(rowHead);
        for (int c = 1; c < 5; ++c) grid->Columns().Column(c)->SetDefaultCell(text);
        for (int c = 0; c < 5; ++c) grid->Columns().Column(c)->SetWidth(80);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 5; ++c) {
                const std::string s = "r" + std::to_string(r) + "c" + std::to_string(c);
                auto& cell = values[static_cast<size_t>(r)][static_cast<size_t>(c)];
                cell[0] = static_cast<char>(s.size());
                std::memcpy(cell.data() + 1, s.data(), s.size());
            }
        grid->OnGetCellData = [this](TComponent*, int r, int c, TUiCellDataPurpose p, TUiCellData& d) {
            if (p == dpPaint) painted.emplace(r, c);
            if (r >= 20 || c >= 5) return;  // rows beyond the test's own values have none
            d = {values[static_cast<size_t>(r)][static_cast<size_t>(c)].data(), 41};
        };
        grid->OnActiveCellChanged = [this](TComponent*, int r, int c) { changed.emplace_back(r, c); };
        grid->OnActiveCellMoving = [this](TComponent*, uint16_t cmd, int&, int&) { moving.push_back(cmd); };
        form->SetBounds(0, 0, 440, 260);
        grid->SetBounds(0, 0, 404, 304);
        form->Show();
        grid->Show();
        grid->HandleNeeded();
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
        grid->SetFocus();
        Pump();
        painted.clear();
        changed.clear();
        moving.clear();
    }
    void TearDown() override { form.reset(); }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(WidgetOf(*grid), k, m);
        Pump();
    }
    // The client area of a table, grabbed (without its border and scroll bars).
    static QImage Grab(TUiTable& t) {
        QWidget* w = WidgetOf(t);
        const TPoint o = t.ClientToScreen({0, 0});
        const QPoint at = w->mapFromGlobal(QPoint(o.x, o.y));
        return w->grab(QRect(at, QSize(t.ClientWidth(), t.ClientHeight()))).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Grab() { return Grab(*grid); }
    // A real click at client coordinates of the table.
    void Click(int x, int y) {
        QWidget* w = WidgetOf(*grid);
        const TPoint o = grid->ClientToScreen({x, y});
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(QPoint(o.x, o.y)));
        Pump();
    }
    // A real press, move and release at client coordinates of the table.
    QPoint At(int x, int y) {
        QWidget* w = WidgetOf(*grid);
        const TPoint o = grid->ClientToScreen({x, y});
        return w->mapFromGlobal(QPoint(o.x, o.y));
    }
    void Press(int x, int y) {
        QTest::mousePress(WidgetOf(*grid), Qt::LeftButton, Qt::NoModifier, At(x, y));
        Pump();
    }
    void MoveMouse(int x, int y) {
        QTest::mouseMove(WidgetOf(*grid), At(x, y));
        Pump();
    }
    void Release(int x, int y) {
        QTest::mouseRelease(WidgetOf(*grid), Qt::LeftButton, Qt::NoModifier, At(x, y));
        Pump();
    }
    std::set<int> PaintedRows() const {
        std::set<int> rows;
        for (const auto& p : painted) rows.insert(p.first);
        return rows;
    }

    std::unique_ptr<TForm> form;
    TUiTable* grid = nullptr;
    TUiTCColHead* colHead = nullptr;
    TUiTCRowHead* rowHead = nullptr;
    TUiTCString* text = nullptr;
    std::array<std::array<std::array<char, 41>, 5>, 20> values{};
    std::set<std::pair<int, int>> painted;
    std::vector<std::pair<int, int>> changed;
    std::vector<uint16_t> moving;
};

TEST_F(GridTest, KeysThroughTheGridTableMoveAndSelect) {
    ASSERT_EQ(grid->ActiveRow(), 1);
    for (int k = 0; k < 3; ++k) Key(Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 4);
    EXPECT_EQ(changed.back(), std::make_pair(4, 1));
    grid->SetActiveCell(1, 1);
    for (int k = 0; k < 3; ++k) Key(Qt::Key_Down, Qt::ShiftModifier);
    for (int r = 0; r < 20; ++r) EXPECT_EQ(grid->IsSelected(r, 1), r >= 1 && r <= 4) << r;
    EXPECT_FALSE(grid->IsSelected(2, 2));
    Key(Qt::Key_Down);
    EXPECT_FALSE(grid->Selection().HasSelection());
    EXPECT_EQ(grid->ActiveRow(), 5);

    // Right on the last column asks, but nothing moves.
    Key(Qt::Key_End);
    EXPECT_EQ(grid->ActiveCol(), 4);
    changed.clear();
    moving.clear();
    Key(Qt::Key_Right);
    EXPECT_EQ(moving, (std::vector<uint16_t>{gcRight}));
    EXPECT_TRUE(changed.empty());
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->ActiveCol(), 1);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->ActiveRow(), 19);
    EXPECT_EQ(grid->TopRow(), grid->Layout().MaxTopRow());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridTest, RedrawLockPaintsOnceWhenTheLastLockGoes) {
    grid->AllowRedraw(false);
    grid->AllowRedraw(false);
    grid->InvalidateCell(3, 2);
    grid->AllowRedraw(true);
    Pump();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(grid->RedrawLockCount(), 1);
    grid->AllowRedraw(true);
    Pump();
    EXPECT_TRUE(painted.count({3, 2}));
    EXPECT_EQ(grid->RedrawLockCount(), 0);
    grid->AllowRedraw(true);  // never below zero
    EXPECT_EQ(grid->RedrawLockCount(), 0);
}

TEST_F(GridTest, ScrollingOneRowPaintsOnlyWhatComesIntoView) {
    // Rows of 30 pixels exactly filling the client area.
    const int rows = grid->ClientHeight() / 30;
    grid->SetBounds(0, 0, 404, 304 - (grid->ClientHeight() - rows * 30));
    Pump();
    ASSERT_EQ(grid->ClientHeight() % 30, 0);
    const int bottom = grid->Layout().VisibleRows()[grid->Layout().VisibleRows().size() - 2].number;
    grid->SetActiveCell(bottom, 1);
    Pump();
    painted.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(grid->ActiveRow(), bottom + 1);
    // The moved rows keep their pixels: only the new bottom row, and the row
    // of the old active cell whose frame goes, are painted again.
    EXPECT_EQ(PaintedRows(), (std::set<int>{bottom, bottom + 1}));

}

TEST_F(GridTest, HeadingsAndCellsOnScreen) {
    const QImage img = Grab();
    // Locked cells in the locked colour, the active cell in the active one.
    const TRect locked = grid->CellRect(0, 2);
    const TRect active = grid->CellRect(1, 1);
    const TRect plain = grid->CellRect(3, 3);
    auto px = [&](int x, int y) { return static_cast<TColor>(img.pixel(x, y) & 0xFFFFFF); };
    auto rgb = [](TColor c) { const TColor v = ColorToRGB(c); return RGB(GetBValue(v), GetGValue(v), GetRValue(v)); };
    EXPECT_EQ(px(locked.Left + 2, locked.Top + 2), rgb(clBtnFace));
    EXPECT_EQ(px(active.Left + 3, active.Top + 3), rgb(clHighlight));
    EXPECT_EQ(px(plain.Left + 2, plain.Top + 2), rgb(clBtnFace));
    // Grid lines one pixel inside the right and bottom edges (a dotted pen).
    int dark = 0;
    for (int y = plain.Top; y < plain.Bottom - 1; ++y) dark += px(plain.Right - 1, y) != rgb(clBtnFace);
    EXPECT_GT(dark, 5);
    // Some text drawn in the string cell.
    int ink = 0;
    for (int y = plain.Top; y < plain.Bottom - 1; ++y)
        for (int x = plain.Left; x < plain.Right - 1; ++x) ink += qGray(img.pixel(x, y)) < 0x80;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(colHead->HeadingText(1, {}), "A");
    EXPECT_EQ(colHead->HeadingText(27, {}), "AA");
    EXPECT_EQ(colHead->HeadingText(0, {}), "");
    EXPECT_EQ(rowHead->HeadingText(1), "1");
    EXPECT_EQ(rowHead->HeadingText(0), "0");
}

// A 4 x 4 swatch table without cells: each cell is the colour the program
// gives it, inside solid grid lines at right - 1 and bottom - 1.
TEST_F(GridTest, SwatchTableWithoutCells) {
    auto* swatch = new TUiTable(form.get());
    swatch->SetParentControl(form.get());
    swatch->SetScrollBars(ssNone);
    swatch->SetLockedRows(0);
    swatch->SetLockedCols(0);
    swatch->SetRowLimit(4);
    swatch->SetColCount(4);
    for (int c = 0; c < 4; ++c) swatch->Columns().Column(c)->SetWidth(20);
    swatch->Rows().SetDefaultHeight(20);
    swatch->GridPenSet().NormalGrid().SetStyle(TPenStyle::psSolid);
    swatch->GridPenSet().NormalGrid().SetNormalColor(clBlack);
    swatch->GridPenSet().CellWhenUnfocused().SetEffect(geNone);
    const TColor colors[4] = {clRed, clLime, clBlue, clYellow};
    swatch->OnGetCellAttributes = [&](TComponent*, int r, int c, TUiCellAttributes& a) { a.Color = colors[(r + c) % 4]; };
    swatch->SetBounds(0, 0, 84, 84);
    swatch->Show();
    swatch->HandleNeeded();
    Pump();
    EXPECT_EQ(swatch->LockedRows(), 0);
    const QImage img = Grab(*swatch);
    auto rgb = [](TColor c) { return static_cast<QRgb>(RGB(GetBValue(c), GetGValue(c), GetRValue(c))) | 0xFF000000u; };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const TRect cell = swatch->CellRect(r, c);
            EXPECT_EQ(img.pixel(cell.Left + 5, cell.Top + 5), rgb(colors[(r + c) % 4])) << r << "," << c;
            EXPECT_EQ(img.pixel(cell.Right - 1, cell.Top + 5), rgb(clBlack)) << r << "," << c;
            EXPECT_EQ(img.pixel(cell.Left + 5, cell.Bottom - 1), rgb(clBlack)) << r << "," << c;
        }
}

TEST_F(GridTest, LockedRowsBeyondTheTableAreClampedWhenTheWindowIsMade) {
    auto* t = new TUiTable(form.get());
    t->SetParentControl(form.get());
    t->SetLockedRows(25);  // stored as given before the window exists
    t->SetLockedCols(12);
    EXPECT_NO_THROW(t->HandleNeeded());
    EXPECT_EQ(t->LockedRows(), 9);
    EXPECT_EQ(t->LockedCols(), 9);
    EXPECT_LT(t->TopRow(), t->RowLimit());
    EXPECT_NO_THROW(t->Repaint());
}

TEST_F(GridTest, ThumbAtTheEndShowsTheLastPage) {
    grid->SetRowLimit(20000);
    Pump();
    int lo, hi;
    grid->Layout().VerticalRange(lo, hi);
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, hi));
    EXPECT_EQ(grid->TopRow(), grid->Layout().MaxTopRow());
    EXPECT_EQ(grid->Layout().VerticalPosition(), hi);
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, lo));
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridTest, StringCellEditorKeepsWithinLengthAndCapacity) {
    struct Case {
        const char* name;
        uint16_t maxLength;
        bool asciiz;
        size_t capacity;
        std::string typed, saved;
    };
    const Case cases[] = {
        {"cut to MaxLength", 5, false, 41, "abcdefghijk", "abcde"},
        {"MaxLength 0 keeps what was typed", 0, false, 41, "abcdefghijk", "abcdefghijk"},
        {"cut to a small buffer", 0, false, 4, "abcdefghijk", "abc"},
        {"NUL-terminated", 0, true, 6, "abcdefghijk", "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetMaxLength(c.maxLength);
        text->SetUseASCIIZStrings(c.asciiz);
        std::vector<char> buffer(c.capacity + 8, 'X');
        const TUiCellData data{buffer.data(), c.capacity};
        TUiCellAttributes attr;
        text->StartEditing(1, 1, grid->CellRect(1, 1), attr, esPlain, {});
        auto* edit = dynamic_cast<TEdit*>(text->GetEditorControl());
        ASSERT_NE(edit, nullptr);
        edit->SetText(c.typed);
        text->StopEditing(true, data);
        EXPECT_EQ(text->GetEditorControl(), nullptr);
        EXPECT_EQ(text->ReadText(data), c.saved);
        EXPECT_EQ(buffer[c.capacity], 'X');  // nothing written past the buffer
    }
    text->SetUseASCIIZStrings(false);
}

// Keys typed where the keyboard is: the open editor, else the table.
void TypeHere(const char* text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
void KeyHere(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
std::string EditorText(TUiBaseTableCell* cell) {
    auto* e = cell ? dynamic_cast<TEdit*>(cell->GetEditorControl()) : nullptr;
    return e ? e->Text() : "<no editor>";
}

TEST_F(GridTest, TypingOnAnIdleCellOpensTheEditorWithTheKey) {
    int sized = 0;
    grid->OnSizeCellEditor = [&](TComponent*, int, int, TRect&, TUiTblEditorStyle&) { ++sized; };
    Key(Qt::Key_7);
    ASSERT_EQ(grid->EditingCell(), text);
    EXPECT_EQ(EditorText(text), "7");
    EXPECT_EQ(sized, 2);  // before the editor is made and when it is shown
    // Esc closes without saving.
    KeyHere(Qt::Key_Escape);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(std::string(values[1][1].data() + 1, static_cast<size_t>(values[1][1][0])), "r1c1");
    // F2 opens on the value; Down saves it and moves on.
    Key(Qt::Key_F2);
    ASSERT_EQ(EditorText(text), "r1c1");
    TypeHere("ab");
    KeyHere(Qt::Key_Down);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(std::string(values[1][1].data() + 1, static_cast<size_t>(values[1][1][0])), "ab");
}

// A value longer than MaxLength: the editor shows all of it and takes no
// more typing; saving keeps the first MaxLength characters.
TEST_F(GridTest, ALongerValueThanMaxLengthIsShownWholeAndTakesNoTyping) {
    const std::string eleven = "ABCDEFGHIJK";
    values[1][1][0] = static_cast<char>(eleven.size());
    std::memcpy(values[1][1].data() + 1, eleven.data(), eleven.size());
    text->SetMaxLength(5);
    Key(Qt::Key_F2);
    ASSERT_EQ(EditorText(text), eleven);
    KeyHere(Qt::Key_End);
    TypeHere("x");
    EXPECT_EQ(EditorText(text), eleven);
    KeyHere(Qt::Key_Down);
    EXPECT_EQ(std::string(values[1][1].data() + 1, static_cast<size_t>(values[1][1][0])), "ABCDE");
    text->SetMaxLength(40);
}

// Space on an idle check-box cell opens its editor and toggles it: the key
// that opened the editor is passed on to it.
TEST_F(GridTest, SpaceOnAnIdleCheckBoxCellTogglesIt) {
    auto* box = new TUiTCCheckBox(form.get());
    grid->Columns().Column(2)->SetDefaultCell(box);
    values[1][2][0] = static_cast<char>(cbUnchecked);
    grid->SetActiveCell(1, 2);
    Pump();
    Key(Qt::Key_Space);
    if (grid->EditingCell()) KeyHere(Qt::Key_Down);  // leaves the cell, saving it
    EXPECT_EQ(static_cast<uint8_t>(values[1][2][0]), cbChecked);
    grid->Columns().Column(2)->SetDefaultCell(text);
}

TEST_F(GridTest, EditingRefusedAtEitherEnd) {
    bool allowBegin = false;
    grid->OnBeginEdit = [&](TComponent*, int, int, bool& allow) { allow = allowBegin; };
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    allowBegin = true;
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->EditingCell(), text);
    grid->OnEndEdit = [](TComponent*, TUiTableCellAncestor*, int, int, bool& allow) { allow = false; };
    KeyHere(Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 1);  // the move is refused with the editor
    EXPECT_EQ(grid->EditingCell(), text);
    grid->OnEndEdit = nullptr;
    EXPECT_TRUE(grid->StopEditing(false));
    // The locked heading cells are read-only: no editor there.
    grid->SetActiveCell(1, 0);
    EXPECT_EQ(grid->ActiveCol(), 1);  // a locked column is not a place for the active cell
}

TEST(TableStoredData, RowAndColumnDataRoundTrip) {
    misc::testing::App();
    TForm form(nullptr);
    form.SetName("EZgeomDlg");
    new TUiController(&form);
    auto* t = new TUiTable(&form);
    t->SetParentControl(&form);
    for (const char* n : {"UiTCGlyph1", "UiTCComboBox1", "UiTCString2"}) (new TUiTCString(&form))->SetName(n);
    t->HandleNeeded();

    ReadRowData(*t, "(30)");
    EXPECT_EQ(WriteRowData(*t), "(30)");
    EXPECT_EQ(t->Rows().GetRow(7).Height, 30);
    ReadRowData(*t, "(25 3 True 25 5 False 40)");
    EXPECT_TRUE(t->Rows().IsHidden(3));
    EXPECT_EQ(t->Rows().GetRow(5).Height, 40);
    EXPECT_EQ(WriteRowData(*t), "(25 3 True 25 5 False 40)");

    const std::string cols =
        "(50 False True 'EZgeomDlg.UiTCGlyph1' 189 False True 'EZgeomDlg.UiTCComboBox1' 190 False True "
        "'EZgeomDlg.UiTCString2' 52 False False)";
    ReadColData(*t, cols);
    EXPECT_EQ(t->ColCount(), 4);
    EXPECT_EQ(WriteColData(*t), cols);
    EXPECT_EQ(t->Columns().DefaultCell(1)->Name(), "UiTCComboBox1");

    // Damaged lists change nothing and say what is wrong.
    for (const char* bad : {"", "(", "(30", "(30 2 True)", "(x)", "(30 99 False 20)", "30"})
        EXPECT_THROW(ReadRowData(*t, bad), EUiTable) << bad;
    for (const char* bad : {"()", "(50 False True)", "(50 False True 'open", "(50 True)"})
        EXPECT_THROW(ReadColData(*t, bad), EUiTable) << bad;
    EXPECT_EQ(WriteRowData(*t), "(25 3 True 25 5 False 40)");
    EXPECT_EQ(WriteColData(*t), cols);
}

TEST_F(GridTest, CheckBoxCellCyclesItsStates) {
    auto* box = new TUiTCCheckBox(form.get());
    grid->Columns().Column(2)->SetDefaultCell(box);
    EXPECT_EQ(box->CellGlyphs().GlyphCount(), 3);
    EXPECT_EQ(box->CellGlyphs().ActiveGlyphCount(), 2);
    struct Case {
        bool grayed;
        uint8_t start;
        std::vector<uint32_t> keys;  // 0: a click
        uint8_t end;
    };
    const Case cases[] = {
        {false, cbUnchecked, {0}, cbChecked},
        {false, cbUnchecked, {0, 0}, cbUnchecked},
        {true, cbUnchecked, {0, 0}, cbGrayed},
        {true, cbUnchecked, {0, 0, 0}, cbUnchecked},
        {true, cbUnchecked, {VK_BACK}, cbGrayed},
        {false, cbGrayed, {}, cbChecked},  // a grayed value without grey starts as checked
        {false, cbChecked, {VK_SPACE}, cbUnchecked},
    };
    for (const auto& c : cases) {
        box->SetAllowGrayed(c.grayed);
        uint8_t value = c.start;
        box->StartEditing(1, 2, grid->CellRect(1, 2), TUiCellAttributes{}, esPlain, {&value, 1});
        ASSERT_NE(box->GetEditorWindow(), 0u);
        for (uint32_t k : c.keys) {
            if (k == 0) box->GetEditorControl()->Perform(WM_LBUTTONDOWN, 0, 0);
            else box->GetEditorControl()->Perform(WM_KEYDOWN, k, 0);
        }
        box->StopEditing(true, {&value, 1});
        EXPECT_EQ(value, c.end) << int(c.start) << " grayed " << c.grayed << " keys " << c.keys.size();
    }
    // A strip of two pictures is not a check box's.
    TUiCellGlyphs two;
    TBitmap strip(28, 14);
    two.SetBitMap(&strip);
    box->SetCellGlyphs(&two);
    EXPECT_TRUE(box->CellGlyphs().IsDefault());
}

// A 14 x 14 picture in a cell 12 high with margin 4 shows its top 14 x 4;
// the picture's bottom-left colour lets the cell show through.
TEST(GlyphCell, SmallCellShowsTheTopOfThePicture) {
    misc::testing::App();
    TUiTCGlyph glyph(nullptr);
    TBitmap strip(14, 14);
    strip.Canvas().FillRect({0, 0, 14, 14}, clBlue);
    strip.Canvas().FillRect({0, 0, 14, 2}, clFuchsia);  // the top rows in the transparent colour
    strip.Canvas().SetPixel(0, 13, clFuchsia);
    glyph.CellGlyphs().SetBitMap(&strip);
    TBitmap cell(30, 12);
    TUiCellAttributes attr;
    attr.Color = clWhite;
    attr.Adjust = otaCenterLeft;
    int index = 0;
    glyph.DrawCell(cell.Canvas(), {0, 0, 30, 12}, 0, 0, attr, {&index, sizeof index});
    EXPECT_EQ(cell.Pixel(5, 4), ColorToRGB(clWhite));  // transparent top rows
    EXPECT_EQ(cell.Pixel(5, 6), ColorToRGB(clBlue));
    EXPECT_EQ(cell.Pixel(17, 7), ColorToRGB(clBlue));
    EXPECT_EQ(cell.Pixel(5, 8), ColorToRGB(clWhite));   // below the 4 rows shown
    EXPECT_EQ(cell.Pixel(18, 6), ColorToRGB(clWhite));  // beyond the picture
    index = -1;
    TBitmap blank(30, 12);
    glyph.DrawCell(blank.Canvas(), {0, 0, 30, 12}, 0, 0, attr, {&index, sizeof index});
    EXPECT_EQ(blank.Pixel(5, 6), ColorToRGB(clWhite));
}

TEST_F(GridTest, ClicksMoveOpenAndReachTheLastRow) {
    grid->SetRowLimit(5);
    Pump();
    const TRect c2 = grid->CellRect(2, 2);
    moving.clear();
    Click(c2.Left + 5, grid->Layout().VisibleRows().back().start + 10);  // below the last row
    EXPECT_EQ(grid->ActiveRow(), 4);
    EXPECT_EQ(grid->ActiveCol(), 2);
    EXPECT_EQ(moving, (std::vector<uint16_t>{0}));

    // A check box: the first click moves there, the next one toggles it.
    auto* box = new TUiTCCheckBox(form.get());
    grid->Columns().Column(3)->SetDefaultCell(box);
    values[1][3][0] = cbUnchecked;
    const TRect c3 = grid->CellRect(1, 3);
    Click(c3.Left + 5, c3.Top + 5);
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    Click(c3.Left + 5, c3.Top + 5);
    ASSERT_EQ(grid->EditingCell(), box);
    grid->SetActiveCell(2, 3);  // moving on saves
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(values[1][3][0], cbChecked);
}

TEST_F(GridTest, CursorShowsWhatTheMouseCanDragHere) {
    const TRect c2 = grid->CellRect(0, 2), r3 = grid->CellRect(3, 0);
    struct Case {
        TUiTblOptionSet options;
        int x, y;
        int cursor;
        TUiTblMouseMode mode;
    } cases[] = {
        {{}, c2.Right, c2.Top + 10, crHSplit, tmOverColLine},             // between two column headings
        {{}, r3.Left + 10, r3.Bottom + 1, crVSplit, tmOverRowLine},       // between two row headings
        {{}, c2.Left + 30, c2.Top + 10, crDefault, tmBrowsing},           // on a heading, no moves allowed
        {{otoNoColResizing}, c2.Right, c2.Top + 10, crDefault, tmBrowsing},
        {{otoNoRowResizing}, r3.Left + 10, r3.Bottom, crDefault, tmBrowsing},
        {{otoAllowColMoves}, c2.Left + 30, c2.Top + 10, crUiColumnMoveCursor, tmOverColMove},
        {{otoAllowRowMoves}, r3.Left + 30, r3.Top + 10, crUiRowMoveCursor, tmOverRowMove},
        {{otoAllowRowMoves}, c2.Left + 30, c2.Top + 10, crDefault, tmBrowsing},  // a column heading
        {{otoAllowColMoves, otoAllowRowMoves}, 5, 5, crDefault, tmBrowsing},     // the corner never moves
        {{otoAllowColMoves}, c2.Left + 30, c2.Bottom + 40, crDefault, tmBrowsing},  // a plain cell
    };
    for (const Case& k : cases) {
        grid->SetOptions(k.options);
        MoveMouse(k.x, k.y);
        EXPECT_EQ(grid->Cursor(), k.cursor) << k.x << "," << k.y;
        EXPECT_EQ(grid->MouseMode(), k.mode) << k.x << "," << k.y;
        MoveMouse(c2.Left + 30, c2.Bottom + 40);  // back to a cell: the table's own cursor again
        EXPECT_EQ(grid->Cursor(), crDefault);
    }
}

TEST_F(GridTest, DraggingLinesResizesRowsAndColumns) {
    // A row line dragged above the row's top stops 6 pixels below it.
    const TRect r2 = grid->CellRect(2, 0);
    Press(10, r2.Bottom);
    EXPECT_EQ(grid->MouseMode(), tmResizingRow);
    EXPECT_EQ(grid->XorFigureCount(), 1);
    MoveMouse(10, r2.Top - 10);
    EXPECT_EQ(grid->ResizeLinePosition(), r2.Top + 6);
    Release(10, r2.Top - 10);
    EXPECT_EQ(grid->MouseMode(), tmBrowsing);
    EXPECT_EQ(grid->XorFigureCount(), 0);
    EXPECT_EQ(grid->Layout().RowHeight(2), 6);
    EXPECT_EQ(grid->CellRect(3, 1).Top, r2.Top + 6);

    // A column line dragged 25 pixels right widens the column by 25.
    const TRect c1 = grid->CellRect(0, 1);
    Press(c1.Right, 10);
    ASSERT_EQ(grid->MouseMode(), tmResizingCol);
    MoveMouse(c1.Right + 13, 10);
    MoveMouse(c1.Right + 25, 10);
    Release(c1.Right + 25, 10);
    EXPECT_EQ(grid->Columns().Column(1)->Width(), 80 + 25);

    // Where resizing is switched off the line is a plain heading click.
    grid->SetOptions({otoNoColResizing});
    const TRect c3 = grid->CellRect(0, 3);
    Press(c3.Right, 10);
    EXPECT_EQ(grid->MouseMode(), tmBrowsing);
    MoveMouse(c3.Right + 30, 10);
    Release(c3.Right + 30, 10);
    EXPECT_EQ(grid->Columns().Column(3)->Width(), 80);
}

// The heading lines follow their columns when the grid's columns are
// exchanged (a move), deleted or added.
TEST_F(GridTest, ColumnHeadingsFollowTheirColumns) {
    colHead->SetShowLetters(false);
    colHead->SetHeadings({"", "Op#", "Post", "Color"});
    grid->SetOptions({otoAllowColMoves});
    std::vector<std::string> seenByHandler;
    grid->OnColumnsChanged = [&](TComponent*, int, int, TUiTblActions) {
        seenByHandler = colHead->Headings();
    };
    // Column 3 dragged by its heading onto column 1.
    const TRect h3 = grid->CellRect(0, 3), h1 = grid->CellRect(0, 1);
    Press(h3.Left + 20, h3.Top + 10);
    MoveMouse(h1.Left + 20, h1.Top + 10);
    Release(h1.Left + 20, h1.Top + 10);
    EXPECT_EQ(colHead->Headings(), (std::vector<std::string>{"", "Color", "Op#", "Post"}));
    EXPECT_EQ(seenByHandler, colHead->Headings());  // already moved when the grid tells
    grid->Columns().Delete(1);
    EXPECT_EQ(colHead->Headings(), (std::vector<std::string>{"", "Op#", "Post"}));
    std::unique_ptr<TUiTableColumn> added = std::make_unique<TUiTableColumn>(grid);
    ASSERT_TRUE(grid->Columns().Add(added));
    grid->Columns().Exchange(1, grid->Columns().Count() - 1);
    EXPECT_EQ(colHead->Headings(), (std::vector<std::string>{"", "", "Post", "", "Op#"}));
    grid->OnColumnsChanged = nullptr;
}

TEST_F(GridTest, MovingColumnThreeOntoOneWithItsDragImage) {
    grid->SetOptions({otoAllowColMoves});
    grid->SetActiveCell(1, 2);
    Pump();
    TUiTableColumn* before[4] = {nullptr, grid->Columns().Column(1), grid->Columns().Column(2),
                                 grid->Columns().Column(3)};
    std::vector<std::pair<int, int>> exchanges;
    grid->OnColumnsChanged = [&](TComponent*, int a, int b, TUiTblActions act) {
        if (act == tcaExchange) exchanges.emplace_back(a, b);
    };
    const QImage shown = Grab();
    const TRect h3 = grid->CellRect(0, 3), h1 = grid->CellRect(0, 1);
    Press(h3.Left + 20, h3.Top + 10);
    ASSERT_EQ(grid->MouseMode(), tmMovingCol);
    const TUiDragShow* drag = grid->DragImage();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->Shown());
    // The picture is the heading of column 3 as the table shows it, the
    // button-face background left out.
    ASSERT_EQ(drag->Image().Width(), h3.Right - h3.Left);
    ASSERT_EQ(drag->Image().Height(), h3.Bottom - h3.Top);
    int differing = 0, ink = 0;
    for (int y = 0; y < drag->Image().Height(); ++y)
        for (int x = 0; x < drag->Image().Width(); ++x) {
            const QRgb s = shown.pixel(h3.Left + x, h3.Top + y) & 0xFFFFFF;
            const TColor d = drag->Image().Pixel(x, y);
            const QRgb dr = static_cast<QRgb>(((d & 0xFF) << 16) | (d & 0xFF00) | ((d >> 16) & 0xFF));
            if (s != dr) ++differing;
            if (dr != (ToQColor(clBtnFace).rgb() & 0xFFFFFF)) ++ink;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 10);  // the letter and the heading's frame
    EXPECT_TRUE(static_cast<QWidget*>(drag->Overlay().NativeWidget())->isVisible());
    // It follows the mouse, keeping the point first grabbed under it.
    MoveMouse(h3.Left + 10, h3.Top + 12);
    const TPoint tl = grid->ClientToScreen({h3.Left - 10, h3.Top + 2});
    EXPECT_EQ(drag->Overlay().Position(), tl);
    MoveMouse(h1.Left + 20, h1.Top + 10);
    EXPECT_EQ(grid->XorFigureCount(), 1);  // the move indicator
    Release(h1.Left + 20, h1.Top + 10);
    EXPECT_EQ(grid->DragImage(), nullptr);
    EXPECT_EQ(grid->XorFigureCount(), 0);
    EXPECT_EQ(grid->Columns().Column(1), before[3]);
    EXPECT_EQ(grid->Columns().Column(2), before[1]);
    EXPECT_EQ(grid->Columns().Column(3), before[2]);
    EXPECT_EQ(exchanges, (std::vector<std::pair<int, int>>{{2, 3}, {1, 2}}));
    EXPECT_EQ(grid->ActiveCol(), 3);  // column 2 moved one place right

    // Rows move the same way: row 4 dragged onto row 2, the active row 4 goes with it.
    grid->SetOptions({otoAllowRowMoves});
    grid->SetActiveCell(4, 1);
    const TRect r4 = grid->CellRect(4, 0), r2 = grid->CellRect(2, 0);
    Press(r4.Left + 20, r4.Top + 10);
    ASSERT_EQ(grid->MouseMode(), tmMovingRow);
    MoveMouse(r2.Left + 20, r2.Top + 10);
    Release(r2.Left + 20, r2.Top + 10);
    EXPECT_EQ(grid->ActiveRow(), 2);
}

TEST_F(GridTest, DragSelectingBelowTheTableScrollsRowByRow) {
    grid->SetOptions({otoMouseDragSelect});
    grid->SetRowLimit(40);
    const TRect c = grid->CellRect(2, 1);  // not the active cell: a press there opens its editor
    Press(c.Left + 5, c.Top + 5);
    ASSERT_EQ(grid->MouseMode(), tmDragSelecting);
    // Each move below the sheet takes one more row beyond the last one listed.
    int previous = grid->ActiveRow();
    for (int i = 1; i <= 3; ++i) {
        const int last = grid->Layout().VisibleRows()[grid->Layout().VisibleRows().size() - 2].number;
        MoveMouse(c.Left + 5, grid->ClientHeight() + 5 + i);
        EXPECT_EQ(grid->ActiveRow(), last + 1);
        EXPECT_GT(grid->ActiveRow(), previous);
        previous = grid->ActiveRow();
    }
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_FALSE(grid->IsSelected(1, 1));
    for (int r = 2; r <= previous; ++r) EXPECT_TRUE(grid->IsSelected(r, 1)) << r;
    EXPECT_FALSE(grid->IsSelected(previous + 1, 1));
    Release(c.Left + 5, grid->ClientHeight() + 10);
    EXPECT_EQ(grid->MouseMode(), tmBrowsing);

    // Losing the mouse in the middle ends the drag.
    Press(c.Left + 90, grid->CellRect(grid->TopRow(), 2).Top + 5);  // not the active cell (that opens it)
    ASSERT_EQ(grid->MouseMode(), tmDragSelecting);
    grid->Perform(WM_CANCELMODE);
    EXPECT_EQ(grid->MouseMode(), tmBrowsing);
    QTest::mouseRelease(WidgetOf(*grid), Qt::LeftButton);
}

TEST_F(GridTest, AlwaysEditingOpensTheEditorOnEveryMove) {
    grid->SetOptions({otoAlwaysEditing});
    grid->SetActiveCell(2, 2);
    Pump();
    ASSERT_EQ(grid->EditingCell(), text);
    TypeHere("x");
    KeyHere(Qt::Key_Down);  // the table's key, from the editor
    Pump();
    EXPECT_EQ(grid->ActiveRow(), 3);
    ASSERT_EQ(grid->EditingCell(), text);  // open again on the new cell
    EXPECT_EQ(std::string(values[2][2].data() + 1, static_cast<size_t>(values[2][2][0])), "x");
}

TEST(ComboCell, ShownTextForIndexAndValue) {
    misc::testing::App();
    TUiTCComboBox cell(nullptr);
    cell.SetItems({"A", "B", "C"});
    TUiComboCellData d;
    d.Value[0] = 1;
    d.Value[1] = 'X';
    struct Case {
        TComboBoxStyle style;
        int32_t index;
        const char* shown;
    } cases[] = {
        {TComboBoxStyle::csDropDownList, 1, "B"}, {TComboBoxStyle::csDropDown, 1, "B"},
        {TComboBoxStyle::csDropDown, -1, "X"},    {TComboBoxStyle::csDropDownList, -1, ""},
        {TComboBoxStyle::csDropDown, 7, "X"},     {TComboBoxStyle::csDropDownList, 3, ""},
    };
    for (const Case& k : cases) {
        cell.SetStyle(k.style);
        d.Index = k.index;
        EXPECT_EQ(cell.DisplayText({&d, sizeof d}), k.shown) << k.index;
    }
    EXPECT_EQ(cell.DisplayText({&d, sizeof d - 1}), "");  // a record too small is not read
    cell.SetSorted(true);
    cell.SetItems({"c", "a", "b"});
    EXPECT_EQ(cell.Items(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GridTest, ComboCellInDropDownListStyle) {
    auto* combo = new TUiTCComboBox(form.get());
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->SetItems({"A", "B", "C"});
    combo->SetShowArrow(true);
    grid->Columns().Column(4)->SetDefaultCell(combo);
    grid->Columns().Column(4)->SetWidth(60);  // whole on screen
    std::array<TUiComboCellData, 20> data{};
    for (auto& d : data) d.Index = 1;
    data[3].Value[0] = 1;
    data[3].Value[1] = 'Q';
    auto strings = grid->OnGetCellData;
    grid->OnGetCellData = [&](TComponent* t, int r, int c, TUiCellDataPurpose p, TUiCellData& d) {
        if (c == 4 && r < 20) d = {&data[static_cast<size_t>(r)], sizeof(TUiComboCellData)};
        else strings(t, r, c, p, d);
    };
    grid->SetActiveCell(2, 4);
    grid->AllowRedraw(false);
    grid->InvalidateTable();
    grid->AllowRedraw(true);
    Pump();

    // The active cell has the drop-down button at its right, the others the small arrow.
    const QImage img = Grab();
    TRect a = grid->CellRect(2, 4), o = grid->CellRect(3, 4);
    const TRect activeRect = a;
    a.Right -= 1;  // inside the grid lines
    a.Bottom -= 1;
    o.Right -= 1;
    o.Bottom -= 1;
    const int w = combo->ButtonWidth();
    auto at = [&](int x, int y) { return static_cast<TColor>(img.pixel(x, y) & 0xFFFFFF); };
    auto rgb = [](TColor c) { return static_cast<TColor>(ToQColor(c).rgb() & 0xFFFFFF); };
    EXPECT_EQ(at(a.Right - w, a.Top + 5), rgb(clBlack));           // the button's frame
    EXPECT_EQ(at(a.Right - w + 1, a.Top + 5), rgb(clBtnHighlight));  // its lit edge
    EXPECT_EQ(at(a.Right - w + 4, a.Top + 4), rgb(clBtnFace));       // its face
    const int h = o.Bottom - o.Top, side = std::min(w, h) / 3;
    const int ax = o.Right - w + (w - side) / 2, ay = o.Top + (h - side) / 2;
    EXPECT_EQ(at(ax + side / 2, ay + 1), rgb(clWindowText));  // the small arrow, in the text colour
    EXPECT_EQ(at(ax + side / 2, ay + side + 2), at(o.Left + 1, o.Top + 1));  // below it the cell's own colour
    // The text "B" on the other cell; on the active one the text stays left of the button.
    int inkO = 0, inkButtonless = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < o.Right - o.Left - w; ++x) inkO += at(o.Left + x, o.Top + y) != at(o.Left, o.Top + 1);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < o.Right - o.Left - w; ++x) inkButtonless += at(a.Left + x, a.Top + y) != at(a.Left, a.Top + 1);
    EXPECT_GT(inkO, 5);
    EXPECT_GT(inkButtonless, 5);
    a = activeRect;

    // A click on the active cell opens the list over it, 24 pixels high.
    Click(a.Left + 5, a.Top + 5);
    ASSERT_EQ(grid->EditingCell(), combo);
    auto* editor = dynamic_cast<TUiTCComboBoxEdit*>(combo->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Height(), 24);
    EXPECT_EQ(editor->ItemIndex(), 1);
    EXPECT_TRUE(editor->Focused());
    KeyHere(Qt::Key_Down);  // chooses in the list
    Pump();
    EXPECT_EQ(editor->ItemIndex(), 2);
    KeyHere(Qt::Key_Right);  // a drop-down list hands Left and Right to the table
    Pump();
    EXPECT_EQ(grid->ActiveCol(), 4);  // the last column: nowhere to go, the editor stays
    KeyHere(Qt::Key_Escape);  // cancels
    Pump();
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(data[2].Index, 1);

    // Saved on a move: only the index without SaveStringValue, the item's text with it.
    grid->SetFocus();
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->EditingCell(), combo);
    KeyHere(Qt::Key_Down);
    KeyHere(Qt::Key_Up);
    KeyHere(Qt::Key_Up);
    Pump();
    KeyHere(Qt::Key_Down);  // back from the top
    Pump();
    grid->SetActiveCell(3, 4);
    EXPECT_EQ(data[2].Index, 1);
    EXPECT_EQ(data[2].Value[0], 0);
    combo->SetSaveStringValue(true);
    Pump();
    ASSERT_EQ(grid->ActiveRow(), 3);
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->EditingCell(), combo);
    KeyHere(Qt::Key_Up);
    Pump();
    Key(Qt::Key_F2);  // F2 saves
    EXPECT_EQ(data[3].Index, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data[3].Value) + 1, data[3].Value[0]), "A");
    grid->OnGetCellData = strings;  // the records go with the test
}

// A combo cell of the given style in column 3, with its records, and the
// editor opened on row 2.
class ComboGridTest : public GridTest {
protected:
    void Open(TComboBoxStyle style, const std::function<void(TUiTCComboBox&)>& prepare = {}) {
        combo = new TUiTCComboBox(form.get());
        combo->SetStyle(style);
        if (prepare) prepare(*combo);
        combo->SetItems({"Alpha", "Beta", "Gamma"});
        grid->Columns().Column(3)->SetDefaultCell(combo);
        for (auto& d : data) d.Index = 1;
        strings = grid->OnGetCellData;
        grid->OnGetCellData = [this](TComponent* t, int r, int c, TUiCellDataPurpose p, TUiCellData& d) {
            if (c == 3 && r < 20) d = {&data[static_cast<size_t>(r)], sizeof(TUiComboCellData)};
            else strings(t, r, c, p, d);
        };
        grid->SetActiveCell(2, 3);
        Pump();
        Key(Qt::Key_F2);
        editor = dynamic_cast<TUiTCComboBoxEdit*>(combo->GetEditorControl());
    }
    void TearDown() override {
        if (strings) grid->OnGetCellData = strings;
        GridTest::TearDown();
    }
    TUiTCComboBox* combo = nullptr;
    TUiTCComboBoxEdit* editor = nullptr;
    std::array<TUiComboCellData, 20> data{};
    decltype(TUiTable::OnGetCellData) strings;
};

// The editable styles' keys arrive in the edit part: Left at the start and
// Right at the end move to the neighbouring cells, Up and Down choose.
TEST_F(ComboGridTest, EditableStyleHandsLeftAndRightToTheTableAtTheEnds) {
    for (TComboBoxStyle style : {TComboBoxStyle::csDropDown, TComboBoxStyle::csSimple}) {
        SCOPED_TRACE(int(style));
        Open(style);
        combo->SetAutoAdvanceLeftRight(true);
        ASSERT_EQ(grid->EditingCell(), combo);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->ComboStyle(), style);
        EXPECT_EQ(editor->Text(), "Beta");
        KeyHere(Qt::Key_Down);  // chooses in the list
        EXPECT_EQ(editor->ItemIndex(), 2);
        EXPECT_EQ(grid->ActiveRow(), 2);
        KeyHere(Qt::Key_End);
        TypeHere("x");
        EXPECT_EQ(editor->Text(), "Gammax");
        KeyHere(Qt::Key_Left);  // inside the text: the caret moves
        Pump();
        EXPECT_EQ(grid->ActiveCol(), 3);
        EXPECT_EQ(editor->SelStart(), 5);
        KeyHere(Qt::Key_Right);  // at the end now
        EXPECT_EQ(editor->SelStart(), 6);
        EXPECT_EQ(grid->ActiveCol(), 3);
        KeyHere(Qt::Key_Right);  // at the end: on to the next cell, the typed text saved
        Pump();
        EXPECT_EQ(grid->ActiveCol(), 4);
        EXPECT_EQ(data[2].Index, -1);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data[2].Value) + 1, data[2].Value[0]), "Gammax");
        // Back, and Left at the start of the text moves to the cell before.
        grid->SetActiveCell(2, 3);
        Pump();
        Key(Qt::Key_F2);
        ASSERT_EQ(grid->EditingCell(), combo);
        KeyHere(Qt::Key_Home);
        KeyHere(Qt::Key_Left);
        Pump();
        EXPECT_EQ(grid->ActiveCol(), 2);
        EXPECT_EQ(grid->EditingCell(), nullptr);
        grid->OnGetCellData = strings;
        grid->Columns().Column(3)->SetDefaultCell(text);
        delete combo;
        grid->SetFocus();
        Pump();
    }
}

// Without AutoAdvanceLeftRight the edit part keeps Left and Right; Esc still
// reaches the table and cancels.
TEST_F(ComboGridTest, EditableStyleKeepsLeftAndRightWithoutAutoAdvance) {
    Open(TComboBoxStyle::csDropDown);
    ASSERT_EQ(grid->EditingCell(), combo);
    KeyHere(Qt::Key_End);
    KeyHere(Qt::Key_Right);
    KeyHere(Qt::Key_Home);
    KeyHere(Qt::Key_Left);
    Pump();
    EXPECT_EQ(grid->ActiveCol(), 3);
    ASSERT_EQ(grid->EditingCell(), combo);
    // Enter adds nothing to the list and types nothing.
    TypeHere("zz");
    KeyHere(Qt::Key_Return);
    ASSERT_EQ(grid->EditingCell(), combo);  // without otoEnterToArrow Enter stays with the editor
    EXPECT_EQ(editor->Count(), 3);
    EXPECT_EQ(editor->Text(), "zzBeta");
    KeyHere(Qt::Key_Escape);
    Pump();
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(data[2].Index, 1);  // cancelled: nothing saved
}

// While the cell edits, its OnEnter and OnExit are the editor's: they run as
// the editor takes the focus from the table and as it gives it back.
TEST_F(ComboGridTest, FocusEventsRunAsTheEditorGainsAndLosesTheFocus) {
    for (TComboBoxStyle style : {TComboBoxStyle::csDropDown, TComboBoxStyle::csDropDownList}) {
        SCOPED_TRACE(int(style));
        std::vector<std::string> heard;
        auto where = [this] {
            TWinControl* e = combo->GetEditorControl();
            return std::string(e && e->Focused() ? "editor" : "elsewhere");
        };
        Open(style, [&](TUiTCComboBox& c) {
            c.OnEnter = [&] { heard.push_back("enter in " + where()); };
            c.OnExit = [&] { heard.push_back("exit"); };
        });
        ASSERT_EQ(grid->EditingCell(), combo);
        EXPECT_EQ(heard, std::vector<std::string>{"enter in editor"});
        KeyHere(Qt::Key_Escape);  // editing ends: the table takes the focus back
        Pump();
        EXPECT_EQ(grid->EditingCell(), nullptr);
        EXPECT_EQ(heard, (std::vector<std::string>{"enter in editor", "exit"}));
        grid->OnGetCellData = strings;
        grid->Columns().Column(3)->SetDefaultCell(text);
        delete combo;
        combo = nullptr;
        grid->SetFocus();
        Pump();
    }
}

// While the cell edits, its key and mouse events are the editor's, raised
// by real input on the editor's edit part with the editor as Sender; a key
// the table takes (Esc) runs OnKeyDown and still ends the editing.
TEST_F(ComboGridTest, KeyAndMouseEventsRunOnTheEditorWithItAsSender) {
    std::vector<std::string> heard;
    TComponent* sender = nullptr;
    bool othersSent = false;
    auto note = [&](const char* what, TComponent* s) {
        heard.emplace_back(what);
        if (s != sender) othersSent = true;
    };
    Open(TComboBoxStyle::csDropDown, [&](TUiTCComboBox& c) {
        c.OnClick = [&](TComponent* s) { note("click", s); };
        c.OnDblClick = [&](TComponent* s) { note("dblclick", s); };
        c.OnKeyDown = [&](TComponent* s, uint16_t& key, TShiftState) {
            note(key == VK_ESCAPE ? "keydown esc" : "keydown", s);
        };
        c.OnKeyPress = [&](TComponent* s, char& key) { note(key == 'x' ? "keypress x" : "keypress", s); };
        c.OnKeyUp = [&](TComponent* s, uint16_t&, TShiftState) { note("keyup", s); };
        c.OnMouseDown = [&](TComponent* s, int button, TShiftState, int, int) {
            note(button == 0 ? "mousedown left" : "mousedown", s);
        };
        c.OnMouseMove = [&](TComponent* s, TShiftState, int, int) { note("mousemove", s); };
        c.OnMouseUp = [&](TComponent* s, int button, TShiftState, int, int) {
            note(button == 0 ? "mouseup left" : "mouseup", s);
        };
    });
    ASSERT_EQ(grid->EditingCell(), combo);
    ASSERT_NE(editor, nullptr);
    sender = editor;
    auto* edit = WidgetOf(*editor)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    auto heardOnce = [&](const std::string& what) {
        return std::find(heard.begin(), heard.end(), what) != heard.end();
    };

    TypeHere("x");  // each once, though the box hands its keys on to the edit part
    EXPECT_EQ(heard, (std::vector<std::string>{"keydown", "keypress x", "keyup"}));
    EXPECT_EQ(editor->Text(), "Betax");  // the edit still takes the key

    const QPoint mid = edit->rect().center();
    QTest::mouseMove(edit, mid + QPoint(2, 0));
    Pump();
    EXPECT_TRUE(heardOnce("mousemove"));
    heard.clear();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, mid);
    Pump();
    EXPECT_EQ(heard, (std::vector<std::string>{"mousedown left", "click", "mouseup left"}));
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, mid);
    Pump();
    EXPECT_TRUE(heardOnce("dblclick"));
    EXPECT_FALSE(othersSent);

    KeyHere(Qt::Key_Escape);
    Pump();
    EXPECT_TRUE(heardOnce("keydown esc"));
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(data[2].Index, 1);  // cancelled
}

// AutoAdvanceChar: the character that fills the edit to MaxLength moves on
// to the next cell with the text saved.
TEST_F(ComboGridTest, AFullEditMovesOnWithAutoAdvanceChar) {
    Open(TComboBoxStyle::csDropDown);
    ASSERT_EQ(grid->EditingCell(), combo);
    KeyHere(Qt::Key_Escape);
    combo->SetMaxLength(3);
    combo->SetAutoAdvanceChar(true);
    data[2].Index = -1;
    Key(Qt::Key_F2);
    ASSERT_EQ(grid->EditingCell(), combo);
    TypeHere("ab");
    EXPECT_EQ(grid->ActiveCol(), 3);
    TypeHere("c");
    Pump();
    EXPECT_EQ(grid->ActiveCol(), 4);
    EXPECT_EQ(data[2].Index, -1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data[2].Value) + 1, data[2].Value[0]), "abc");
}

// The owner-drawn styles: the cell's drawing and measuring events reach the
// editor (Sender: the editor), the list hands Left and Right to the table,
// and the saved value is the index alone without SaveStringValue.
TEST_F(ComboGridTest, OwnerDrawnStylesDrawAndMeasureThroughTheCellsEvents) {
    for (TComboBoxStyle style : {TComboBoxStyle::csOwnerDrawFixed, TComboBoxStyle::csOwnerDrawVariable}) {
        SCOPED_TRACE(int(style));
        combo = new TUiTCComboBox(form.get());
        std::vector<int> drawn, measured;
        TComboBox* sender = nullptr;
        combo->OnDrawItem = [&](TComboBox* c, TCanvas& canvas, int index, const TRect& r, TOwnerDrawState) {
            sender = c;
            drawn.push_back(index);
            canvas.FillRect(r, index == 1 ? 0x0000FF : 0x00FF00);
        };
        combo->OnMeasureItem = [&](TComboBox* c, int index, int& height) {
            sender = c;
            measured.push_back(index);
            height = 20 + 5 * index;
        };
        TUiTCComboBox* cell = combo;
        combo = nullptr;
        strings = nullptr;
        // Open as the fixture does, with this cell.
        cell->SetStyle(style);
        cell->SetItems({"Alpha", "Beta", "Gamma"});
        grid->Columns().Column(3)->SetDefaultCell(cell);
        for (auto& d : data) d.Index = 1;
        auto before = grid->OnGetCellData;
        grid->OnGetCellData = [&](TComponent* t, int r, int c, TUiCellDataPurpose p, TUiCellData& d) {
            if (c == 3 && r < 20) d = {&data[static_cast<size_t>(r)], sizeof(TUiComboCellData)};
            else before(t, r, c, p, d);
        };
        grid->SetActiveCell(2, 3);
        Pump();
        Key(Qt::Key_F2);
        auto* ed = dynamic_cast<TUiTCComboBoxEdit*>(cell->GetEditorControl());
        ASSERT_NE(ed, nullptr);
        EXPECT_TRUE(ed->OwnerDraw());
        EXPECT_FALSE(ed->HasEditPart());
        EXPECT_EQ(ed->Height(), 24);
        // The closed box shows the chosen item as the handler draws it.
        const QImage shot = WidgetOf(*ed)->grab().toImage();
        int red = 0;
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, shot.height() / 2) & 0xFFFFFF) == 0xFF0000) ++red;
        EXPECT_GT(red, 10);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
        EXPECT_EQ(sender, ed);
        // Heights: the handler's for csOwnerDrawVariable, one for all with csOwnerDrawFixed.
        if (style == TComboBoxStyle::csOwnerDrawVariable) {
            EXPECT_EQ(ed->MeasureItem(2), 30);
            EXPECT_EQ(ed->MeasureItem(0), 20);
        } else {
            measured.clear();
            EXPECT_EQ(ed->MeasureItem(2), ed->MeasureItem(0));
            EXPECT_TRUE(measured.empty());
        }
        KeyHere(Qt::Key_Down);
        EXPECT_EQ(ed->ItemIndex(), 2);
        KeyHere(Qt::Key_Right);  // a list style hands Right to the table
        Pump();
        EXPECT_EQ(grid->ActiveCol(), 4);
        EXPECT_EQ(data[2].Index, 2);
        EXPECT_EQ(data[2].Value[0], 0);  // no text without SaveStringValue
        grid->OnGetCellData = before;
        grid->Columns().Column(3)->SetDefaultCell(text);
        delete cell;
        grid->SetFocus();
        Pump();
    }
}

}  // namespace
}  // namespace nv
