// What every entry field shares, through real simple fields offscreen:
// assigning one field from another, the epoch and where it comes from, the
// stored range bytes, the window's border and height, the text margin and
// the colour pairs.
#include <gtest/gtest.h>

#include "editor/base/ui_exceptions.h"
#include "platform/gui/window.h"
#include "tests/controls/fields/field_fixture.h"

namespace nv {
namespace {

using namespace platform;
using namespace fields::testing;
using O = TUiEntryFieldOption;

// The first column from the left whose pixel on the middle row is not the background.
int FirstInk(TUiBaseEntryField& f, TColor background) {
    const TBitmap p = misc::testing::Picture(f);
    const int y = f.TextTop() + f.Font().Metrics().tmAscent / 2 + 1;
    for (int x = 0; x < f.ClientWidth(); ++x)
        if (p.Pixel(x, y) != misc::testing::Rgb(background)) return x;
    return -1;
}

TEST(EntryFieldBase, AssignTakesTheSharedPropertiesAndASimpleFieldsTypeAndRanges) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftInteger);
    f.a->SetRangeLo("-5");
    f.a->SetRangeHi("50");
    f.a->SetMaxLength(4);
    f.a->SetOptions(f.a->Options() + TUiEntryFieldOptions{O::efoRightAlign});
    f.a->SetTextMargin(5);
    f.a->SetPadChar('_');
    f.a->SetBorderStyle(bsNone);
    f.a->EFColors().Error().SetBackColor(clBlue);
    f.a->EFColors().Disabled().SetBackColor(clYellow);
    f.b->Assign(*f.a);
    EXPECT_EQ(f.b->DataType(), TSimpleDataType::sftInteger);
    EXPECT_EQ(f.b->RangeLo(), "-5");
    EXPECT_EQ(f.b->RangeHi(), "50");
    EXPECT_EQ(f.b->MaxLength(), 4);
    EXPECT_TRUE(f.b->Options().Contains(O::efoRightAlign));
    EXPECT_EQ(f.b->TextMargin(), 5);
    EXPECT_EQ(f.b->PadChar(), '_');
    EXPECT_EQ(f.b->BorderStyle(), bsNone);
    EXPECT_EQ(f.b->EFColors().Error().BackColor(), clBlue);
    EXPECT_EQ(f.b->EFColors().Disabled().BackColor(), clWindow);  // each field keeps its own
    EXPECT_EQ(f.b->ClientWidth(), f.b->Width());
}

TEST(EntryFieldBase, EpochComesFromTheFieldItsEventOrTheController) {
    FieldForm f;
    f.controller->SetEpoch(1950);
    EXPECT_EQ(f.a->Epoch(), 1950);  // none of its own: the controller's
    f.a->SetEpoch(1599);
    EXPECT_EQ(f.a->Epoch(), 1950);
    f.a->SetEpoch(1930);
    EXPECT_EQ(f.a->Epoch(), 1930);
    f.a->OnGetEpoch = [](TComponent*, int& e) { e = 2000; };
    EXPECT_EQ(f.a->Epoch(), 2000);
    f.a->OnGetEpoch = nullptr;
    // Agreeing with the controller stores nothing, so the field follows it.
    f.a->SetEpoch(1950);
    EXPECT_EQ(f.a->BaseModel().StoredEpoch(), 0);
    f.controller->SetEpoch(1970);
    EXPECT_EQ(f.a->Epoch(), 1970);
    // An event answering 0 leaves the controller's.
    f.a->OnGetEpoch = [](TComponent*, int& e) { e = 0; };
    EXPECT_EQ(f.a->Epoch(), 1970);
}

TEST(EntryFieldBase, RangesAreStoredAsTheirTenBytes) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftWord);
    EXPECT_TRUE(f.a->RangesStored());
    EXPECT_EQ(f.a->WriteRangeHigh(), "{FFFF0000000000000000}");
    EXPECT_EQ(f.a->WriteRangeLow(), "{00000000000000000000}");
    f.b->SetDataType(TSimpleDataType::sftWord);
    f.b->ReadRangeHigh("{64000000 00000000\n 0000}");
    EXPECT_EQ(f.b->RangeHi(), "100");
    // Bad bytes change nothing and say so.
    for (const char* bad : {"{6400}", "6400000000000000000000", "{640000000000000000zz}", "{64000000000000000000} x"})
        EXPECT_THROW(f.b->ReadRangeHigh(bad), EInvalidRangeValue) << bad;
    EXPECT_EQ(f.b->RangeHi(), "100");
    // Extended ranges: the x87 bytes of 1.0.
    f.b->SetDataType(TSimpleDataType::sftExtended);
    f.b->SetRangeHi("1");
    EXPECT_EQ(f.b->WriteRangeHigh(), "{0000000000000080FF3F}");
    for (TSimpleDataType t : {TSimpleDataType::sftString, TSimpleDataType::sftBoolean, TSimpleDataType::sftYesNo}) {
        f.b->SetDataType(t);
        EXPECT_FALSE(f.b->RangesStored());
    }
    // While a description is read the text forms store nothing; the bytes do.
    f.a->BeginLoading();
    f.a->SetRangeHi("9");
    f.a->ReadRangeHigh("{07000000000000000000}");
    f.a->EndLoading();
    EXPECT_EQ(f.a->RangeHi(), "7");
}

TEST(EntryFieldBase, BorderStyleAndCtl3DMakeTheFrameAndKeepTheValue) {
    FieldForm f;
    f.a->SetDataType(TSimpleDataType::sftWord);
    f.Type("123");
    struct Case {
        TBorderStyle style;
        bool ctl3D;
        int frame;  // pixels on each side
    };
    for (const Case& c : {Case{bsNone, true, 0}, Case{bsSingle, false, 1}, Case{bsSingle, true, 2}}) {
        f.a->SetBorderStyle(c.style);
        f.a->SetCtl3D(c.ctl3D);
        EXPECT_EQ(f.a->Width() - f.a->ClientWidth(), 2 * c.frame) << c.style << c.ctl3D;
        EXPECT_EQ(f.a->EditString(), "123");
    }
}

TEST(EntryFieldBase, AutoSizeFollowsTheFontUntilAHeightIsGiven) {
    FieldForm f;
    EXPECT_TRUE(f.a->AutoSize());
    EXPECT_EQ(f.a->Height(), f.a->Font().Metrics().tmHeight + 8);
    TFont big = f.a->Font();
    big.SetSize(16);
    f.a->SetFont(big);
    EXPECT_EQ(f.a->Height(), big.Metrics().tmHeight + 8);
    f.a->SetCtl3D(false);
    EXPECT_EQ(f.a->Height(), big.Metrics().tmHeight + 6);
    f.a->SetBounds(f.a->Left(), f.a->Top(), f.a->Width(), 40);
    EXPECT_FALSE(f.a->AutoSize());
    f.a->SetFont(f.b->Font());
    EXPECT_EQ(f.a->Height(), 40);
    f.a->SetAutoSize(true);
    EXPECT_EQ(f.a->Height(), f.b->Font().Metrics().tmHeight + 6);
}

TEST(EntryFieldBase, TextMarginMovesTheTextAndColourPairsRepaint) {
    FieldForm f;
    f.Type("W");
    f.b->SetFocus();
    Pump();
    const int at2 = FirstInk(*f.a, clWindow);
    f.a->SetTextMargin(1);  // below 2: ignored
    EXPECT_EQ(f.a->TextMargin(), 2);
    f.a->SetTextMargin(6);
    EXPECT_EQ(FirstInk(*f.a, clWindow), at2 + 4);
    // The error pair is a colour object: changing it repaints in the new colour.
    f.a->SetDataType(TSimpleDataType::sftByte);
    f.a->SetOptions(f.a->Options() + TUiEntryFieldOptions{O::efoSoftValidation});
    f.a->SetFocus();
    Pump();
    f.Type("999");
    f.Key(Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return f.b->Focused(); }));
    f.a->EFColors().Error().SetBackColor(clYellow);
    EXPECT_EQ(misc::testing::Picture(*f.a).Pixel(f.a->ClientWidth() - 3, 2), misc::testing::Rgb(clYellow));
    f.a->SetEnabled(false);
    EXPECT_EQ(misc::testing::Picture(*f.a).Pixel(f.a->ClientWidth() - 3, 2),
              misc::testing::Rgb(f.a->EFColors().Disabled().BackColor()));
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

using namespace platform;
using namespace fields::testing;

TEST(EntryFieldBase, DrawnBordersReplaceTheFrameAndPaintTheirPensWidth) {
    FieldForm f;
    f.b->SetFocus();
    Pump();
    const int top = f.a->TextTop();
    TUiBorders& b = f.a->Borders();
    b.LeftBorder().SetPenColor(clBlue);
    b.LeftBorder().SetPenWidth(3);
    b.LeftBorder().SetEnabled(true);
    EXPECT_EQ(f.a->BorderStyle(), bsNone);
    EXPECT_FALSE(f.a->Ctl3D());
    EXPECT_EQ(f.a->ClientWidth(), f.a->Width());
    // A one-pixel side is drawn too, on the last column and row.
    b.RightBorder().SetPenColor(clLime);
    b.RightBorder().SetPenWidth(1);
    b.RightBorder().SetEnabled(true);
    b.BottomBorder().SetPenColor(clRed);
    b.BottomBorder().SetPenWidth(1);
    b.BottomBorder().SetEnabled(true);
    b.TopBorder().SetPenColor(clBlue);
    b.TopBorder().SetPenWidth(4);
    b.TopBorder().SetEnabled(true);
    const TBitmap p = misc::testing::Picture(*f.a);
    const int w = f.a->ClientWidth(), h = f.a->ClientHeight(), y = h / 2;
    EXPECT_EQ(misc::testing::PointsNotOf(p, {{0, y}, {2, y}, {5, 3}, {w / 2, 0}}, clBlue), std::vector<std::string>{});
    EXPECT_EQ(misc::testing::PointsNotOf(p, {{w - 1, y}}, clLime), std::vector<std::string>{});
    EXPECT_EQ(misc::testing::PointsNotOf(p, {{w / 2, h - 1}}, clRed), std::vector<std::string>{});
    EXPECT_EQ(misc::testing::PointsNotOf(p, {{3, y}, {w - 2, y}, {w / 2, 4}, {w / 2, h - 2}}, clWindow),
              std::vector<std::string>{});
    // The text moves down by the top side's width (the frame is gone, too).
    EXPECT_GE(f.a->TextTop(), 4);
    EXPECT_NE(f.a->TextTop(), top);
    for (TUiBorder* s : {&b.LeftBorder(), &b.RightBorder(), &b.TopBorder(), &b.BottomBorder()}) s->SetEnabled(false);
    EXPECT_EQ(f.a->BorderStyle(), bsSingle);
    EXPECT_TRUE(f.a->Ctl3D());
    EXPECT_EQ(f.a->TextTop(), top);
}

TEST(EntryFieldBase, CaretCellFollowsTheCharacterAndShape) {
    FieldForm f;
    f.Type("WiW");
    f.Key(Qt::Key_Home);
    f.Key(Qt::Key_Right);
    const TFont& font = f.a->Font();
    TUiCaretPair& c = f.a->CaretPair();
    EXPECT_EQ(c.CellWidth(), font.TextWidth("i"));
    EXPECT_EQ(c.CellHeight(), font.Metrics().tmHeight);
    const int lineX = c.X();
    EXPECT_EQ(lineX, font.TextWidth("W") + f.a->TextMargin() - 2);
    // A block caret covers the character: one pixel further right.
    f.a->CaretIns()->SetShape(TUiCaretShape::csBlock);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Left);
    EXPECT_EQ(c.X(), lineX + 1);
    // A new font: the cell follows without scrolling.
    TFont big = font;
    big.SetSize(18);
    f.a->SetFont(big);
    EXPECT_EQ(c.CellHeight(), big.Metrics().tmHeight);
    EXPECT_EQ(c.CellWidth(), big.TextWidth("i"));
}

TEST(EntryFieldBase, ScrollingKeepsTheCaretJustInside) {
    FieldForm f;
    f.a->SetBounds(f.a->Left(), f.a->Top(), 60, f.a->Height());
    f.Type("WWWWWWWWWWWW");
    const TFont& font = f.a->Font();
    const int avail = f.a->ClientWidth() - f.a->TextMargin() - 1;
    const std::string t = f.a->EditString();
    auto width = [&](int from, int to) { return font.TextWidth(t.substr(size_t(from), size_t(to - from))); };
    const int end = int(t.size());
    const int s = f.a->ScrollOffset();
    ASSERT_GT(s, 0);
    // The least offset that shows the caret: one less would not fit.
    EXPECT_LT(width(s, end), avail);
    EXPECT_GE(width(s - 1, end), avail);
    f.Key(Qt::Key_Left);
    EXPECT_EQ(f.a->ScrollOffset(), s);  // still inside: no scroll
    for (int i = 0; i < end; ++i) f.Key(Qt::Key_Left);
    EXPECT_EQ(f.a->ScrollOffset(), 0);
    f.Key(Qt::Key_End);
    EXPECT_EQ(f.a->ScrollOffset(), s);
    // Back to the second character: the offset goes home.
    f.Key(Qt::Key_Home);
    f.Key(Qt::Key_End);
    for (int i = 0; i < end - 1; ++i) f.Key(Qt::Key_Left);
    EXPECT_EQ(f.a->ScrollOffset(), 0);
}

}  // namespace
}  // namespace nv
