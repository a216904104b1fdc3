// The numeric field without a window: calculator-style entry growing from
// the right, negative forms, pasting formatted numbers, stepping and the
// checks of its value.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/fields/intl_sup.h"
#include "controls/fields/numeric_field_model.h"
#include "editor/base/ui_exceptions.h"
#include "tests/controls/fields/model_fixture.h"

namespace nv {
namespace {

using N = TNumericDataType;
using O = TUiEntryFieldOption;
using B = TUiBaseEFOption;

const TUiIntlSup& Intl(bool comma = false) {
    return comma ? fields::testing::GermanIntl() : fields::testing::UsIntl();
}

struct Field : fields::testing::HostedModel<TUiNumericFieldModel> {
    explicit Field(N type, const std::string& mask = {}, TUiBaseEFOptions entry = {B::efoBeepOnError},
                   bool comma = false)
        : HostedModel(&Intl(comma), entry) {
        model.SetDataType(type);
        if (!mask.empty()) model.SetPictureMask(mask);
        Focus();
    }
    template <typename T>
    T Value() {
        uint8_t buf[16] = {};
        model.TransferValue(buf, 1);
        T v;
        std::memcpy(&v, buf, sizeof v);
        return v;
    }
};

TEST(NumericField, DefaultsAndTypes) {
    TUiNumericFieldModel m(&Intl());
    EXPECT_EQ(m.Mask(), "iiiiiiiiiii");
    EXPECT_EQ(m.MaxLength(), 11);
    EXPECT_EQ(m.DataTypeCode(), 132);
    EXPECT_EQ(m.RangeLo(), "-2147483648");
    EXPECT_EQ(m.RangeHi(), "2147483647");
    m.SetDataType(N::nftWord);
    EXPECT_EQ(m.Mask(), "99999");
    EXPECT_EQ(m.RangeHi(), "65535");
    EXPECT_EQ(m.DataTypeCode(), 133);
    EXPECT_THROW(m.SetDataType(TNumericDataType(10)), EUiException);
    m.SetDataType(N::nftDouble);
    EXPECT_THROW(m.SetPictureMask("999.99"), EInvalidPictureMask);
    m.SetPictureMask("###,###.##");
    EXPECT_EQ(m.Width(), 9);
    EXPECT_EQ(m.IntegerDigits(), 6);
    EXPECT_EQ(m.Decimals(), 2);
    // The marks are not positions of the field.
    m.SetPictureMask("#######.##p");
    EXPECT_EQ(m.MaxLength(), 10);
}

TEST(NumericField, TheNumberGrowsFromTheRight) {
    Field f(N::nftDouble, "###.##");
    std::vector<std::string> shown;
    for (char c : std::string("12.50")) {
        f.Type(std::string(1, c));
        shown.push_back(f.Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"     1", "    12", "   12.", "  12.5", " 12.50"}));
    EXPECT_EQ(f.model.Caret(), 6);
    EXPECT_DOUBLE_EQ(f.Value<double>(), 12.5);
    EXPECT_EQ(f.beeps, 0);
    // Typed the German way, and more decimals than the mask shows.
    Field de(N::nftDouble, "###.##", {B::efoBeepOnError}, true);
    de.Type("1,234");
    EXPECT_EQ(de.Text(), " 1,234");
    de.Type(".");  // a '.' that is not the decimal character
    EXPECT_EQ(de.beeps, 1);
}

TEST(NumericField, EntryRules) {
    struct Case { N type; const char* mask; const char* keys; const char* text; int beeps; };
    const Case cases[] = {
        {N::nftLongInt, "iiiiii", "0", "     0", 0},   // no leading zero is stored
        {N::nftLongInt, "iiiiii", "10", "    10", 0},
        {N::nftDouble, "###.##", "1234", "   123", 1},  // the integer part is full
        {N::nftDouble, "###.##", "123.4", " 123.4", 0},
        {N::nftDouble, "###.##", "123-", "   123", 1},  // no room for the sign
        {N::nftDouble, "###.##", "12-", "   -12", 0},
        {N::nftLongInt, "iiiiii", "5--", "     5", 0},  // twice back to positive
        {N::nftLongInt, "iiii", "12345", "1234", 1},
        {N::nftWord, "99999", "-", "    0", 1},
        {N::nftLongInt, "KKKK", "F", "000F", 0},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.mask);
        f.Type(c.keys);
        EXPECT_EQ(f.Text(), c.text) << c.mask << " " << c.keys;
        EXPECT_EQ(f.beeps, c.beeps) << c.mask << " " << c.keys;
    }
}

TEST(NumericField, BackspaceSelectionAndCaret) {
    Field f(N::nftLongInt, "iiiiii", {B::efoBeepOnError, B::efoAutoAdvanceLeftRight});
    f.Type("-12");
    f.Command(1);
    EXPECT_EQ(f.Text(), "    -1");
    f.Command(1);
    f.Command(1);  // an empty negative entry turns positive
    EXPECT_EQ(f.Text(), "     0");
    EXPECT_FALSE(f.model.Negative());
    f.Type("42");
    for (uint16_t c : {16, 42}) {
        f.Command(c);
        EXPECT_EQ(f.model.Caret(), 6);
    }
    f.Command(46);
    f.Command(55);
    EXPECT_EQ(f.moves, "<>");
    EXPECT_EQ(f.model.Caret(), 6);
    f.Command(20);  // Shift+Left selects everything
    EXPECT_EQ(f.model.SelStart(), 0);
    EXPECT_EQ(f.model.SelEnd(), 6);
    f.Command(1);
    EXPECT_EQ(f.Text(), "     0");
    f.Type("7");
    f.Command(13);  // Ctrl+Y clears
    EXPECT_EQ(f.Text(), "     0");
    // Restore brings back the text of the arrival and reloads the entry.
    f.Command(54);
    EXPECT_EQ(f.Text(), "     0");
    f.Type("8");
    EXPECT_EQ(f.Text(), "     8");
}

TEST(NumericField, AutoAdvanceWhenTheWidthIsFull) {
    Field f(N::nftLongInt, "iii", {B::efoBeepOnError, B::efoAutoAdvanceChar});
    f.Type("12");
    EXPECT_EQ(f.moves, "");
    f.Type("3");
    EXPECT_EQ(f.moves, ">");
    Field g(N::nftLongInt, "iii", {B::efoBeepOnError});
    g.Type("1234");
    EXPECT_EQ(g.Text(), "123");
    EXPECT_EQ(g.beeps, 1);
}

TEST(NumericField, NegativeForms) {
    struct Case { const char* mask; int32_t value; const char* shown; };
    const Case cases[] = {{"iiiiiip", -123, "(123)"}, {"iiiiiig", -123, "123-"}, {"iiiiiip", 123, "123"},
                          {"iiiiiig", 123, "123"},    {"iiiiii", -123, "-123"},  {"iiiig", -123, "123-"}};
    for (const Case& c : cases) {
        Field f(N::nftLongInt, c.mask);
        f.model.SetValue(&c.value);
        f.model.focused = false;
        EXPECT_EQ(f.model.DisplayText(), c.shown) << c.mask << " " << c.value;
    }
}

TEST(NumericField, PastesFormattedNumbers) {
    struct Case { N type; const char* mask; const char* paste; double value; };
    const Case cases[] = {
        {N::nftLongInt, "iiiiiiip", "(1,234)", -1234},
        {N::nftLongInt, "iiiiiii", "(1,234)", 1234},  // without 'p' parentheses mean nothing
        {N::nftDouble, "#######.##", "$1,234.50", 1234.5},
        {N::nftDouble, "#######.##", "-12.345", -12.345},
        {N::nftLongInt, "iiii", "123456", 1234},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.mask);
        f.model.DoEditCommand(51, 0, c.paste);
        if (c.type == N::nftLongInt) EXPECT_EQ(f.Value<int32_t>(), int32_t(c.value)) << c.paste;
        else EXPECT_DOUBLE_EQ(f.Value<double>(), c.value) << c.paste;
    }
}

TEST(NumericField, ValidationAndStepping) {
    Field f(N::nftInteger, "iiii");
    f.model.SetRangeLo("-10");
    f.model.SetRangeHi("10");
    f.Type("11");
    EXPECT_EQ(f.model.ValidateValue(), 256);
    f.Command(13);
    f.Type("9");
    EXPECT_EQ(f.model.ValidateValue(), 0);
    f.model.IncrementValue(false, 1);
    f.model.IncrementValue(false, 1);
    EXPECT_EQ(f.Text(), "  10");
    f.model.IncrementValue(true, 1);
    EXPECT_EQ(f.Text(), " -10");
    EXPECT_EQ(f.model.Entry(), "10");  // reloaded from the stepped text
    EXPECT_TRUE(f.model.Negative());
    f.Type("5");  // the stepped value is selected: typing replaces it
    EXPECT_EQ(f.Text(), "   5");
    // A value wider than the mask is refused, never cut.
    Field w(N::nftLongInt, "999");
    int32_t wide = 12345;
    EXPECT_THROW(w.model.SetValue(&wide), EEntryFieldError);
    EXPECT_EQ(w.Text(), "  0");
    // A hex mask keeps its leading zeros and is merged again on leaving.
    Field h(N::nftLongInt, "KKKK");
    h.Type("1F");
    EXPECT_EQ(h.Text(), "001F");
    EXPECT_TRUE(h.model.editForm);
    h.model.FocusLeft(false);
    EXPECT_EQ(h.Text(), "001F");
    EXPECT_EQ(h.Value<int32_t>(), 31);
    // Validation on leaving shows every decimal of an incomplete number.
    Field d(N::nftDouble, "###.##");
    d.Type("12.5");
    EXPECT_EQ(d.model.ValidateValue(), 0);
    EXPECT_EQ(d.Text(), " 12.50");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(NumericField, RandomKeysKeepTheFieldWhole) {
    // Any keys leave a full-length text that reads as a number within the
    // mask, with the caret at the right end.
    struct MaskCase { N type; const char* mask; };
    const MaskCase masks[] = {{N::nftDouble, "###.##"}, {N::nftDouble, ".##"},          {N::nftDouble, "$###,###.##p"},
                              {N::nftLongInt, "iiig"},  {N::nftLongInt, "KKKK"},        {N::nftWord, "9"},
                              {N::nftComp, "iiiiii"},   {N::nftExtended, "#.########"}, {N::nftDouble, "##,###.##"}};
    const uint16_t commands[] = {1, 8, 9, 10, 13, 14, 15, 18, 43, 46, 51, 54, 55, 73, 249, 249, 249, 249, 250, 253};
    const std::string chars = "0123456789.-,()$ aF";
    fields::testing::SeededNumbers next(977);
    for (const MaskCase& mc : masks) {
        Field f(mc.type, mc.mask, {B::efoBeepOnError, B::efoAutoSelect});
        f.model.SetOptions(f.model.Options() + TUiEntryFieldOptions{O::efoArrowIncDec});
        for (int step = 0; step < 3000; ++step) {
            const uint16_t c = commands[next(sizeof commands / sizeof commands[0])];
            std::string paste;
            for (uint32_t i = next(9); i > 0; --i) paste += chars[next(uint32_t(chars.size()))];
            if (c == 249) f.model.DoEditCommand(252);
            f.model.DoEditCommand(c, chars[next(uint32_t(chars.size()))], paste);
            ASSERT_EQ(int(f.Text().size()), f.model.MaxLength()) << mc.mask << " after " << c;
            ASSERT_EQ(f.model.Caret(), f.model.Engine().LastDataPosition() + 1);
            if (next(40) == 0) {
                f.model.ValidateValue();
                f.model.FocusLeft(false);
                f.Focus();
            }
        }
    }
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(NumericField, TypedNumbersReadBackAsTyped) {
    fields::testing::SeededNumbers next(31);
    for (bool comma : {false, true}) {
        Field f(N::nftDouble, "#######.##", {B::efoBeepOnError}, comma);
        for (int i = 0; i < 200; ++i) {
            const int whole = int(next(10000000)), cents = int(next(100));
            const bool negative = whole < 1000000 && next(2);
            char text[32];
            std::snprintf(text, sizeof text, "%s%d%c%02d", negative ? "-" : "", whole, comma ? ',' : '.', cents);
            f.Command(13);
            f.Type(text);
            ASSERT_EQ(f.beeps, 0) << text;
            ASSERT_EQ(f.model.ValidateValue(), 0) << text << " [" << f.Text() << "]";
            const double want = (negative ? -1 : 1) * (whole + cents / 100.0);
            ASSERT_NEAR(f.Value<double>(), want, 1e-6) << text;
        }
    }
}

}  // namespace
}  // namespace nv
