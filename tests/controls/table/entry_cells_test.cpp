#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/table/entry_cells.h"
#include "controls/table/table_grid.h"
#include "controls/table/text_cells.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

// The log lines the cells write while a test runs.
struct LogCapture {
    LogCapture() {
        saved = TableCellLog();
        TableCellLog() = [this](const std::string& l) { lines.push_back(l); };
    }
    ~LogCapture() { TableCellLog() = saved; }
    TUiCellLogEvent saved;
    std::vector<std::string> lines;
};

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void Pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A shown form with its controller (its errors counted, never a message
// box) and a 6 x 3 table: row numbers, an entry-field cell in column 1 over
// 16 bytes a row, and a string cell in column 2.
class EntryCellGrid : public ::testing::Test {
protected:
    void SetUp() override {
        misc::testing::App();
        form = std::make_unique<TForm>(nullptr);
        controller = new TUiController(form.get());
        controller->OnError = [this](TComponent*, uint16_t code, const std::string& text) {
            errors.push_back(code);
            errorTexts.push_back(text);
        };
        grid = new TUiTable(form.get());
        grid->SetParentControl(form.get());
        rowHead = new TUiTCRowHead(form.get());
        text = new TUiTCString(form.get());
        grid->SetColCount(3);
        grid->SetRowLimit(6);
        grid->SetLockedRows(0);
        grid->Columns().Column(0)->SetDefaultCell(rowHead);
        grid->Columns().Column(2)->SetDefaultCell(text);
        for (int c = 0; c < 3; ++c) grid->Columns().Column(c)->SetWidth(90);
        grid->OnGetCellData = [this](TComponent*, int r, int c, TUiCellDataPurpose, TUiCellData& d) {
            if (r >= 0 && r < 6 && c == 1) d = {values[size_t(r)].data(), capacity};
            if (r >= 0 && r < 6 && c == 2) d = {texts[size_t(r)].data(), texts[size_t(r)].size()};
        };
        form->SetBounds(0, 0, 320, 200);
        grid->SetBounds(0, 0, 300, 180);
        form->Show();
        grid->Show();
        grid->HandleNeeded();
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
    }
    void TearDown() override {
        grid->StopEditing(false);
        form.reset();
    }
    template <class Cell>
    Cell* Use(Cell* cell) {
        grid->Columns().Column(1)->SetDefaultCell(cell);
        grid->SetActiveCell(1, 1);
        grid->SetFocus();
        Pump();
        return cell;
    }
    template <class T>
    void Put(int row, T v) {
        std::memcpy(values[size_t(row)].data(), &v, sizeof v);
    }
    template <class T>
    T Get(int row) const {
        T v;
        std::memcpy(&v, values[size_t(row)].data(), sizeof v);
        return v;
    }
    static void Key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        Pump();
    }
    static void Type(const char* s) {
        QTest::keyClicks(QApplication::focusWidget(), s);
        Pump();
    }
    TUiBaseEntryField* Editor() const {
        auto* cell = dynamic_cast<TUiTCBaseEntryField*>(grid->EditingCell());
        return cell ? &cell->EditField() : nullptr;
    }

    std::unique_ptr<TForm> form;
    TUiController* controller = nullptr;
    TUiTable* grid = nullptr;
    TUiTCRowHead* rowHead = nullptr;
    TUiTCString* text = nullptr;
    std::array<std::array<uint8_t, 16>, 6> values{};
    std::array<std::array<char, 41>, 6> texts{};
    size_t capacity = 16;
    std::vector<uint16_t> errors;
    std::vector<std::string> errorTexts;
};

// A word cell, simple or numeric: a value past its range is reported once
// and the editor stays with the old value kept; a move of the grid's own
// is refused too, with a report of its own; a value in range is saved as
// the word's two bytes.
TEST_F(EntryCellGrid, WordCellOutOfRangeReportsOnceAndKeepsTheEditor) {
    auto* simple = new TUiTCSimpleField(form.get());
    simple->SetDataType(TSimpleDataType::sftWord);
    auto* numeric = new TUiTCNumericField(form.get());
    numeric->SetDataType(TNumericDataType::nftWord);
    numeric->SetPictureMask("99999");
    for (TUiTCBaseEntryField* cell : std::initializer_list<TUiTCBaseEntryField*>{simple, numeric}) {
        SCOPED_TRACE(cell == simple ? "simple" : "numeric");
        errors.clear();
        Use(cell);
        Put<uint16_t>(1, 99);
        Key(Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Trimmed(Editor()->EditString()), "99");
        Key(Qt::Key_End);
        Type("999");  // 99999: past 65535
        EXPECT_EQ(Trimmed(Editor()->EditString()), "99999");
        Key(Qt::Key_Down);
        EXPECT_EQ(grid->EditingCell(), cell);
        EXPECT_EQ(grid->ActiveRow(), 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], kErrRange);
        grid->SetActiveCell(2, 1);
        Pump();
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_EQ(grid->ActiveRow(), 1);
        EXPECT_EQ(grid->EditingCell(), cell);
        EXPECT_EQ(Get<uint16_t>(1), 99);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        Type("1");
        Key(Qt::Key_Down);
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_EQ(grid->EditingCell(), nullptr);
        EXPECT_EQ(grid->ActiveRow(), 2);
        EXPECT_EQ(Get<uint16_t>(1), 9991);
    }
}

// A click on another cell while the value is past its range: the field's
// own exit check and the grid's stop are one attempt, reported once.
TEST_F(EntryCellGrid, ClickAwayFromAnInvalidValueReportsOnce) {
    auto* cell = new TUiTCSimpleField(form.get());
    cell->SetDataType(TSimpleDataType::sftWord);
    Use(cell);
    Put<uint16_t>(1, 7);
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_End);
    Type("0000");  // 70000
    const TRect target = grid->CellRect(3, 1);
    QWidget* w = WidgetOf(*grid);
    const TPoint o = grid->ClientToScreen({target.Left + 5, target.Top + 5});
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(QPoint(o.x, o.y)));
    for (int i = 0; i < 50; ++i) Pump();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->EditingCell(), cell);
    EXPECT_EQ(Get<uint16_t>(1), 7);
}

// Esc: the field takes back the text it had when it got the focus before
// the grid's cancel runs, so the cancel finds the old value and writes nothing.
TEST_F(EntryCellGrid, EscRestoresBeforeTheGridCancels) {
    auto* cell = new TUiTCSimpleField(form.get());
    cell->SetDataType(TSimpleDataType::sftWord);
    Use(cell);
    Put<uint16_t>(1, 250);
    std::string atEnd;
    grid->OnEndEdit = [&](TComponent*, TUiTableCellAncestor*, int, int, bool&) { atEnd = Editor()->EditString(); };
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    Key(Qt::Key_End);
    Type("000");  // 250000: out of range
    Key(Qt::Key_Escape);
    EXPECT_EQ(atEnd, "250");
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(Get<uint16_t>(1), 250);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(grid->ActiveRow(), 1);
}

// Typing on an idle cell opens the editor with that key; Enter-free
// saving by moving to the next row stores a character cell's byte.
TEST_F(EntryCellGrid, CharacterCellTakesTheKeyThatOpensIt) {
    auto* cell = new TUiTCSimpleField(form.get());
    cell->SetDataType(TSimpleDataType::sftChar);
    Use(cell);
    values[1][0] = 'q';
    Type("Z");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->EditString(), "Z");
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(values[1][0], 'Z');
    EXPECT_EQ(values[1][1], 0);  // one byte, nothing beyond
}

// The shown text of a cell: the paint field's display text without the
// blanks and control characters at either end (codes above 127 are
// characters, not blanks); a buffer smaller than the value shows nothing
// and is logged.
TEST(EntryCells, DisplayTextIsTrimmedAndNeedsTheWholeValue) {
    misc::testing::App();
    LogCapture log;
    TUiTCSimpleField cell(nullptr);
    struct Case {
        TSimpleDataType type;
        std::vector<uint8_t> data;
        size_t capacity;
        std::string shown;
    };
    const Case cases[] = {
        {TSimpleDataType::sftString, {6, ' ', ' ', 'a', ' ', 'b', ' '}, 16, "a b"},
        {TSimpleDataType::sftString, {3, ' ', ' ', ' '}, 16, ""},
        {TSimpleDataType::sftChar, {0xC4}, 1, "\xC4"},
        {TSimpleDataType::sftLongInt, {0xD2, 0x04, 0, 0}, 4, "1234"},
        {TSimpleDataType::sftLongInt, {0xD2, 0x04, 0, 0}, 3, ""},
        {TSimpleDataType::sftWord, {0xFF, 0xFF}, 2, "65535"},
    };
    for (const Case& c : cases) {
        cell.SetDataType(c.type);
        std::vector<uint8_t> d = c.data;
        d.resize(std::max<size_t>(d.size(), c.capacity));
        EXPECT_EQ(cell.DisplayText({d.data(), c.capacity}), c.shown) << int(c.type);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("holds 3 bytes, its value needs 4"), std::string::npos) << log.lines[0];
}

// A long-integer cell, simple or numeric (whose mask pads the number with
// blanks), paints its value as a string cell paints the same text: trimmed
// and placed by the cell's alignment.
TEST(EntryCells, LongIntegerPaintsLikeItsTextAligned) {
    misc::testing::App();
    TUiTCSimpleField simple(nullptr);
    simple.SetDataType(TSimpleDataType::sftLongInt);
    TUiTCNumericField numeric(nullptr);
    numeric.SetDataType(TNumericDataType::nftLongInt);
    TUiTCString plain(nullptr);
    int32_t v = 1234;
    EXPECT_NE(numeric.PaintField().BaseModel().DisplayText(), "1234");  // padded by the mask
    for (TUiTCBaseEntryField* cell : std::initializer_list<TUiTCBaseEntryField*>{&simple, &numeric})
        for (TUiTblAdjust adjust : {otaCenterRight, otaCenterLeft, otaCenter}) {
            SCOPED_TRACE(cell == &simple ? "simple" : "numeric");
            TUiCellAttributes attr;
            attr.Color = clWhite;
            attr.Adjust = adjust;
            TBitmap a(80, 20), b(80, 20);
            cell->DrawCell(a.Canvas(), {0, 0, 80, 20}, 0, 0, attr, {&v, sizeof v});
            char counted[5] = {4, '1', '2', '3', '4'};
            plain.DrawCell(b.Canvas(), {0, 0, 80, 20}, 0, 0, attr, {counted, sizeof counted});
            int ink = 0, differ = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 80; ++x) {
                    ink += a.Pixel(x, y) != ColorToRGB(clWhite);
                    differ += a.Pixel(x, y) != b.Pixel(x, y);
                }
            EXPECT_GT(ink, 10) << int(adjust);
            EXPECT_EQ(differ, 0) << int(adjust);
        }
}

// A picture cell of a string in its 15-character mask: typed text is saved
// as a counted string of the mask's length, within the value's 16 bytes.
TEST_F(EntryCellGrid, PictureStringCellSavesACountedString) {
    auto* cell = Use(new TUiTCPictureField(form.get()));
    ASSERT_EQ(cell->PictureMask(), "XXXXXXXXXXXXXXX");
    ASSERT_EQ(cell->DataSize(), 16);
    values[1].fill(0xEE);
    values[1][0] = 0;
    Type("F");  // opens the editor with the key
    ASSERT_NE(Editor(), nullptr);
    Type("acemill");
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    const std::string saved(reinterpret_cast<const char*>(values[1].data() + 1), values[1][0]);
    EXPECT_EQ(Trimmed(saved), "Facemill");
    EXPECT_EQ(cell->DisplayText({values[1].data(), 16}), "Facemill");
}

// A value its mask cannot show (six digits in "999"): painting logs it and
// shows the background alone, from inside the table's own paint, and the
// cell does not open an editor that would lose digits.
TEST_F(EntryCellGrid, AValueTheMaskCannotShowIsLoggedNotShown) {
    LogCapture log;
    auto* cell = new TUiTCNumericField(form.get());
    cell->SetDataType(TNumericDataType::nftLongInt);
    cell->SetPictureMask("999");
    Use(cell);
    Put<int32_t>(1, 123456);
    TBitmap b(90, 20);
    TUiCellAttributes attr;
    attr.Color = clWhite;
    cell->DrawCell(b.Canvas(), {0, 0, 90, 20}, 1, 1, attr, {values[1].data(), 16});
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 90; ++x) ink += b.Pixel(x, y) != ColorToRGB(clWhite);
    EXPECT_EQ(ink, 0);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0].rfind("painting row 1, column 1: ", 0), 0u) << log.lines[0];
    // The table paints the cell too, through the same path.
    log.lines.clear();
    grid->Repaint();
    Pump();
    EXPECT_FALSE(log.lines.empty());
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_EQ(Get<int32_t>(1), 123456);
    EXPECT_TRUE(errors.empty());
}

// Cell data smaller than the value is neither read nor written: editing
// does not start, and saving into a short buffer leaves it alone. Saving
// contents that fail validation is refused and reported, not replaced by
// the value the edit started with.
TEST_F(EntryCellGrid, ShortBuffersAndInvalidSavesWriteNothing) {
    LogCapture log;
    auto* cell = new TUiTCSimpleField(form.get());
    cell->SetDataType(TSimpleDataType::sftLongInt);
    Use(cell);
    capacity = 3;
    Key(Qt::Key_F2);
    EXPECT_EQ(grid->EditingCell(), nullptr);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.rfind("editing: ", 0) == 0; }));
    capacity = 16;
    cell->SetRangeLo("0");
    cell->SetRangeHi("100");
    Put<int32_t>(1, 42);
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    Editor()->SetEditText("77");
    std::array<uint8_t, 8> shortBuffer;
    shortBuffer.fill(0xAB);
    EXPECT_FALSE(cell->SaveEditedValue({shortBuffer.data(), 3}));
    EXPECT_EQ(shortBuffer[0], 0xAB);
    EXPECT_TRUE(cell->SaveEditedValue({values[1].data(), 16}));
    EXPECT_EQ(Get<int32_t>(1), 77);
    Editor()->SetEditText("500");
    EXPECT_FALSE(cell->SaveEditedValue({values[1].data(), 16}));
    EXPECT_EQ(Get<int32_t>(1), 77);
    Pump();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], kErrRange);
}

}  // namespace
}  // namespace nv
