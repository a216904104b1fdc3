// The picture field's edit commands: typing over literals, runs that close
// up, decimal justification, pasting, date and time parts, selections and
// the single-position processor.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_field_model.h"
#include "editor/base/ui_dates.h"
#include "tests/controls/fields/model_fixture.h"

namespace nv {
namespace {

using P = TPictureDataType;
using O = TUiEntryFieldOption;
using B = TUiBaseEFOption;

using Field = fields::testing::PictureModelField;

TEST(PictureEdit, KeyScripts) {
    // '~' Backspace, '^' Del, '{' Home, '}' End, '<' '>' arrows; the field
    // starts with its text selected.
    struct Case { P type; const char* mask; const char* start; const char* keys; const char* text; int caret; int beeps; };
    const Case cases[] = {
        {P::pftString, "(999) 999-9999", "", "1234567890", "(123) 456-7890", 14, 0},
        {P::pftString, "(999) 999-9999", "", "12a3", "(123)    -    ", 6, 1},
        // Backspace after a literal deletes before it and closes only that run.
        {P::pftString, "(999) 999-9999", "1234567890", "{>>>~", "(12 ) 456-7890", 3, 0},
        {P::pftString, "(999) 999-9999", "1234567890", "{~", "(123) 456-7890", 1, 0},  // at FirstPos
        {P::pftString, "(999) 999-9999", "1234567890", "{>^", "(13 ) 456-7890", 2, 0},
        // Insert closes up within the run and pushes its last character out.
        {P::pftString, "(999) 999-9999", "1234567890", "{>9", "(192) 456-7890", 3, 0},
        {P::pftString, "XXXXX", "", "ab<<c", "cab  ", 1, 0},
        // The decimal character justifies the integer part and moves past
        // the point; the first key replaced the selected text and took the
        // caret left across the point, which filled the decimals.
        {P::pftReal, "###.##", "", "12.5", " 12.50", 5, 0},
        {P::pftReal, "###.##", "", ".5", "  0.5 ", 5, 0},
        {P::pftReal, "###.##", "", "1a", "1  .00", 1, 1},
        // Left across the point justifies the fraction.
        {P::pftReal, "###.##", "", "1.1<<", "  1.10", 2, 0},
        // A date separator ends a part that has something in it.
        {P::pftDate, "mm/dd/yyyy", "", "1/2/2001", "1 /2 /2001", 10, 0},
        {P::pftDate, "mm/dd/yyyy", "", "/", "  /  /    ", 0, 0},
        {P::pftTime, "hh:mm", "", "9:5", "9 :5 ", 4, 0},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.mask);
        if (*c.start) {
            f.model.SetAsString(c.start);
            f.model.SetSelection(0, 255);
        }
        f.Keys(c.keys);
        EXPECT_EQ(f.Text(), c.text) << c.mask << " [" << c.start << "] " << c.keys;
        EXPECT_EQ(f.model.Caret(), c.caret) << c.mask << " " << c.keys;
        EXPECT_EQ(f.beeps, c.beeps) << c.mask << " " << c.keys;
    }
}

TEST(PictureEdit, TypingAdvancesAndFullRunsBeep) {
    Field f(P::pftString, "(999) 999-9999", {B::efoBeepOnError, B::efoAutoAdvanceChar, B::efoAutoSelect});
    f.Type("123456789");
    EXPECT_EQ(f.moves, "");
    f.Type("0");
    EXPECT_EQ(f.moves, ">");  // the last digit moves on
    EXPECT_GT(f.changes, 0);
    EXPECT_TRUE(f.model.modified);
    // Without efoInsertPushes a full run refuses the character.
    Field g(P::pftString, "(999) 999-9999", {B::efoBeepOnError});
    g.model.SetAsString("1234567890");
    g.Command(42);
    g.Type("5");
    EXPECT_EQ(g.Text(), "(123) 456-7890");
    EXPECT_EQ(g.beeps, 1);
    // Overtype replaces in place.
    g.Command(44);
    g.Type("5");
    EXPECT_EQ(g.Text(), "(523) 456-7890");
    // A caret beyond the last position without auto-advance beeps.
    g.Command(16);
    g.Type("1");
    EXPECT_EQ(g.beeps, 2);
}

TEST(PictureEdit, CurrencyFieldsEditWithoutSymbolsAndGetThemBack) {
    Field f(P::pftReal, "$###,###.##");
    double v = 1234.56;
    f.model.SetValue(&v);
    EXPECT_EQ(f.Text(), "  $1,234.56");
    f.Command(16);  // any command enters the edit form
    EXPECT_TRUE(f.model.editForm);
    EXPECT_EQ(f.Text(), "    1234.56");
    EXPECT_EQ(f.model.Engine().FirstEditPosition(), 2);
    f.model.FocusLeft(false);
    EXPECT_EQ(f.Text(), "  $1,234.56");
    // Leaving for another application keeps the edit form.
    f.Command(16);
    f.model.FocusLeft(true);
    EXPECT_EQ(f.Text(), "    1234.56");
}

TEST(PictureEdit, Paste) {
    struct Case { P type; const char* mask; const char* paste; const char* text; };
    const Case cases[] = {
        {P::pftString, "(999) 999-9999", "(415) 555-0123", "(415) 555-0123"},  // a display text lines up
        {P::pftString, "(999) 999-9999", "4155550123", "(415) 555-0123"},
        {P::pftReal, "##########", "1,234.5", "1234.5    "},                  // separators do not fit '#'
        {P::pftReal, "#####.##", "12.75", "   12.75"},                        // the point moves the insertion
        {P::pftString, "!!!!", "ab", "AB  "},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.mask);
        f.model.DoEditCommand(51, 0, c.paste);
        if (c.type == P::pftReal) f.model.JustifyBeforeValidation();
        EXPECT_EQ(f.Text(), c.text) << c.mask << " " << c.paste;
    }
    Field b(P::pftBoolean);
    b.model.DoEditCommand(51, 0, "xyt");
    EXPECT_EQ(b.Text(), "T");
}

TEST(PictureEdit, InsertNowReplacesOnePartOrAll) {
    Field f(P::pftDate, "mm/dd/yyyy");
    f.model.SetAsString("01/15/2001");
    int d, m, y;
    DMYFromDayNumber(TodayDayNumber(), d, m, y);
    char month[3];
    std::snprintf(month, sizeof month, "%02d", m);
    f.model.SetSelection(0, 0);
    f.model.SetCaretPosition(0);
    f.Command(4);
    EXPECT_EQ(f.Text(), std::string(month) + "/15/2001");
    f.model.SetSelection(0, 255);
    f.Command(4);
    EXPECT_EQ(f.model.AsDate(), TodayDayNumber());
    // Not a date field: nothing.
    Field t(P::pftString);
    t.Command(4);
    EXPECT_EQ(t.Text(), std::string(15, ' '));
}

TEST(PictureEdit, SelectionsAndMouse) {
    Field f(P::pftString, "XXXXXXXXXX");
    f.model.SetAsString("ab cd ef");
    f.model.SetSelection(0, 0);
    f.Command(16);
    const int repaintsBefore = f.repaints;
    for (int i = 0; i < 20; ++i) f.Command(23);  // Shift+Right up to the end
    EXPECT_EQ(f.model.ActiveEnd(), 10);
    const int atEnd = f.repaints;
    f.Command(23);
    EXPECT_EQ(f.repaints, atEnd);  // at the end nothing moves and nothing repaints
    EXPECT_GT(atEnd, repaintsBefore);
    f.Command(19);  // Shift+Home
    EXPECT_EQ(f.model.SelStart(), 0);
    f.Command(6);
    EXPECT_EQ(f.clipboard, "ab cd ef");  // from where the selection began
    // A double click selects the word and the blanks after it.
    f.model.DoEditCommand(253, 0, {}, 4);
    EXPECT_EQ(f.model.SelStart(), 3);
    EXPECT_EQ(f.model.SelEnd(), 6);
    f.Command(10);  // Del takes the selection out of the run
    EXPECT_EQ(f.Text(), "ab ef     ");
    // A click beyond the text puts the caret at its end.
    f.model.DoEditCommand(250, 0, {}, 9);
    EXPECT_EQ(f.model.Caret(), 5);
    // Real numbers select all on a double click.
    Field r(P::pftReal, "###.##");
    r.model.DoEditCommand(253, 0, {}, 1);
    EXPECT_EQ(r.model.SelStart(), 0);
    EXPECT_EQ(r.model.SelEnd(), 6);
}

TEST(PictureEdit, WordAndRunCommands) {
    Field f(P::pftString, "XXXXX-XXXXX");
    f.model.SetAsString("ab cdefgh ij");
    EXPECT_EQ(f.Text(), "ab cd-efgh ");
    f.model.SetSelection(0, 0);
    f.Command(42);
    f.Command(75);  // Ctrl+Right
    EXPECT_EQ(f.model.Caret(), 3);
    f.Command(75);
    EXPECT_EQ(f.model.Caret(), 6);  // over the literal into the next run
    f.Command(74);  // Ctrl+Left
    EXPECT_EQ(f.model.Caret(), 3);
    f.Command(12);  // delete to the run's end
    EXPECT_EQ(f.Text(), "ab   -efgh ");
    f.Command(55);
    f.Command(55);
    f.Command(55);
    f.Command(55);
    f.Command(11);  // delete to the run's start
    EXPECT_EQ(f.Text(), "ab   -gh   ");
    f.Command(13);  // Ctrl+Y blanks every data position
    EXPECT_EQ(f.Text(), "     -     ");
    EXPECT_EQ(f.model.Caret(), 0);
    f.model.SetAsString("ab cdefgh ij");
    f.model.SetSelection(0, 0);
    f.Command(42);
    f.Command(14);  // Ctrl+T deletes the word right within the run
    EXPECT_EQ(f.Text(), "cd   -efgh ");
}

TEST(PictureEdit, SinglePositionFields) {
    Field b(P::pftBoolean);
    b.Type("t");
    EXPECT_EQ(b.Text(), "T");
    b.Command(1);  // Backspace does nothing here
    b.Command(10);
    EXPECT_EQ(b.Text(), "T");
    b.Type("x");
    EXPECT_EQ(b.beeps, 1);
    b.Command(43);
    EXPECT_EQ(b.Text(), "F");
    Field c(P::pftChar, "!", {B::efoAutoAdvanceChar, B::efoAutoAdvanceLeftRight});
    c.Type("q");
    EXPECT_EQ(c.Text(), "Q");
    EXPECT_EQ(c.moves, ">");
    c.Command(46);
    EXPECT_EQ(c.moves, "><");
    c.Command(54);  // Restore
    EXPECT_EQ(c.Text(), " ");
}

TEST(PictureEdit, ArrowsStepWithArrowIncDec) {
    Field f(P::pftInteger);
    f.model.SetOptions(f.model.Options() + TUiEntryFieldOptions{O::efoArrowIncDec});
    f.model.SetAsString("41");
    f.Command(73);
    f.Command(73);
    f.Command(15);
    EXPECT_EQ(f.model.PlainText(), "42    ");
    f.model.SetOptions(f.model.Options() + TUiEntryFieldOptions{O::efoReadOnly});
    f.Command(73);
    EXPECT_EQ(f.model.PlainText(), "42    ");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(PictureEdit, RandomCommandsKeepTheLayout) {
    // Any sequence of commands leaves a full-length text whose literal
    // positions are untouched, with caret and selection inside the field.
    struct MaskCase { P type; const char* mask; };
    const MaskCase masks[] = {{P::pftString, "(999) 999-9999"}, {P::pftString, "XXXXX-xxxx"},
                              {P::pftDouble, "$###,###.##"},   {P::pftReal, "###.##"},
                              {P::pftDate, "mm/dd/yyyy"},       {P::pftTime, "Hh:mm tt"},
                              {P::pftLongInt, "KKKK"},          {P::pftChar, "!"},
                              {P::pftBoolean, "B"}};
    const uint16_t commands[] = {1, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 23, 29, 30,
                                 42, 43, 44, 46, 51, 54, 55, 73, 74, 75, 249, 250, 251, 253};
    const std::string chars = "0123456789abcXY .,-/:$()AMP";
    fields::testing::SeededNumbers next(2026);
    for (const MaskCase& mc : masks) {
        Field f(mc.type, mc.mask,
                {B::efoAutoSelect, B::efoBeepOnError, B::efoInsertPushes, B::efoAutoAdvanceChar});
        const TUiPictureMask& engine = f.model.Engine();
        const std::string start = f.Text();
        for (int step = 0; step < 3000; ++step) {
            const uint16_t c = commands[next(sizeof commands / sizeof commands[0])];
            const char ch = chars[next(uint32_t(chars.size()))];
            std::string paste;
            for (uint32_t i = next(8); i > 0; --i) paste += chars[next(uint32_t(chars.size()))];
            if (c == 249) f.model.DoEditCommand(252);
            f.model.DoEditCommand(c, ch, paste, int(next(uint32_t(f.model.MaxLength()) + 3)) - 1, next(2) == 0);
            const std::string& t = f.Text();
            ASSERT_EQ(int(t.size()), f.model.MaxLength()) << mc.mask << " after " << c;
            for (int p = 0; p < f.model.MaxLength(); ++p) {
                if (engine.IsLiteralPos(p) && engine.MaskAt(p) != '.' && engine.MaskAt(p) != 'c' && engine.MaskAt(p) != 'C') {
                    ASSERT_EQ(t[size_t(p)], start[size_t(p)]) << mc.mask << " after " << c << " [" << t << "]";
                }
            }
            ASSERT_GE(f.model.Caret(), 0);
            ASSERT_LE(f.model.Caret(), f.model.MaxLength());
            ASSERT_LE(f.model.SelStart(), f.model.SelEnd());
            ASSERT_LE(f.model.SelEnd(), f.model.MaxLength());
            if (next(50) == 0) {
                f.model.FocusLeft(false);
                f.model.ValidateValue();
                f.Focus();
            }
        }
    }
}

}  // namespace
}  // namespace nv
