// The value model without a window: ranges and their texts, transfer
// layouts, conversions, validation, stepping and key scripts of the
// simple field's editing engine.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "controls/fields/field_value.h"
#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_mask.h"
#include "controls/fields/simple_field_model.h"
#include "editor/base/ui_exceptions.h"

namespace nv {
namespace {

using O = TUiEntryFieldOption;
using T = TSimpleDataType;

const TUiIntlSup& UsIntl() {
    static TUiIntlSup intl{platform::LocaleConventions{}};
    return intl;
}
const TUiIntlSup& CommaIntl() {
    static TUiIntlSup intl = [] {
        platform::LocaleConventions lc;
        lc.decimal = ',';
        lc.thousands = '.';
        lc.dateSeparator = '.';
        lc.shortDate = "dd.MM.yyyy";
        return TUiIntlSup(lc);
    }();
    return intl;
}

struct Field {
    explicit Field(T type, const TUiIntlSup& intl = UsIntl()) : m(&intl) {
        m.host.entryOptions = [this] { return options; };
        m.host.beep = [this] { ++beeps; };
        m.host.changed = [this] { ++changes; };
        m.host.moveToField = [this](bool next) { moves += next ? "N" : "P"; };
        m.host.copyText = [this](const std::string& s) { clipboard = s; };
        m.SetDataType(type);
        m.WindowCreated();
        m.focused = true;
    }
    // Types the characters as keys without a command (252, then 249).
    void Type(const std::string& keys) {
        for (char c : keys) {
            m.DoEditCommand(252);
            m.DoEditCommand(249, c);
        }
    }
    TUiSimpleFieldModel m;
    TUiBaseEFOptions options{TUiBaseEFOption::efoAutoSelect, TUiBaseEFOption::efoBeepOnError,
                             TUiBaseEFOption::efoInsertPushes};
    int beeps = 0, changes = 0;
    std::string moves, clipboard;
};

TEST(FieldRanges, DefaultsAndTextForms) {
    struct Case { T type; const char* lo; const char* hi; };
    const Case cases[] = {
        {T::sftWord, "0", "65535"}, {T::sftInteger, "-32768", "32767"}, {T::sftByte, "0", "255"},
        {T::sftShortInt, "-128", "127"}, {T::sftLongInt, "-2147483648", "2147483647"},
        {T::sftReal, "-1.7E+38", "1.7E+38"}, {T::sftDouble, "-1.7E+308", "1.7E+308"}, {T::sftChar, "#32", "#32"},
    };
    for (const Case& c : cases) {
        Field f(c.type);
        EXPECT_EQ(f.m.RangeLo(), c.lo) << int(c.type);
        EXPECT_EQ(f.m.RangeHi(), c.hi) << int(c.type);
    }
}

TEST(FieldRanges, InvalidRangeTextRaisesTheTypesMessageAndKeepsTheRange) {
    Field w(T::sftWord);
    try {
        w.m.SetRangeHi("70000");
        FAIL();
    } catch (const EInvalidRangeValue& e) {
        EXPECT_STREQ(e.what(), "Invalid range. Enter a value between (0) and (65535)");
    }
    EXPECT_EQ(w.m.RangeHi(), "65535");
    Field r(T::sftReal);
    EXPECT_THROW(r.m.SetRangeLo("abc"), EInvalidRangeValue);
    Field s(T::sftSingle);
    EXPECT_THROW(s.m.SetRangeHi("1e39"), EInvalidRangeValue);
}

TEST(FieldRanges, CharRangeCodes) {
    Field f(T::sftChar);
    f.m.SetRangeLo("#65");
    EXPECT_EQ(f.m.RangeLoValue()[0], 'A');
    EXPECT_EQ(f.m.RangeLo(), "A");
    f.m.SetRangeHi(" ");
    EXPECT_EQ(f.m.RangeHi(), "#32");
    f.m.SetRangeHi("#x1");  // unreadable code
    EXPECT_EQ(f.m.RangeHiValue()[0], ' ');
}

TEST(FieldRanges, RealRangesUnderACommaLocaleReadBackTheirOwnText) {
    Field f(T::sftReal, CommaIntl());
    f.m.SetDecimalPlaces(1);
    f.m.SetRangeHi("2.5");
    EXPECT_EQ(f.m.RangeHi(), "2,5");
    f.m.SetRangeLo(f.m.RangeHi());
    EXPECT_EQ(f.m.RangeLo(), "2,5");
}

TEST(FieldValue, MaskedIntegerTexts) {
    struct Case { T type; char mask; int32_t value; const char* text; };
    const Case cases[] = {
        {T::sftLongInt, 'K', 255, "000000FF"}, {T::sftByte, 'K', 255, "FF"}, {T::sftByte, 'O', 8, "0010"},
        {T::sftWord, 'b', 5, "0000000000000101"}, {T::sftLongInt, 'i', -7, "-7"}, {T::sftWord, '9', 0, "0"},
    };
    for (const Case& c : cases) {
        Field f(c.type);
        f.m.SetPictureMask(c.mask);
        uint8_t buf[16] = {};
        std::memcpy(buf, &c.value, 4);
        f.m.SetValue(buf);
        EXPECT_EQ(f.m.Text(), c.text) << c.mask;
        int32_t back = 0;
        EXPECT_EQ(f.m.ValidateAndGetValue(&back), 0);
        EXPECT_EQ(back & (f.m.DataSize() == 4 ? -1 : (1 << (8 * f.m.DataSize())) - 1), c.value);
    }
}

TEST(FieldValue, ExtendedBytesAreX87) {
    const auto b = ToExtendedBytes(1.0L);
    const uint8_t want[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(std::memcmp(b.data(), want, 10), 0);
    EXPECT_EQ(FromExtendedBytes(want), 1.0L);
}

TEST(FieldValue, DataSizesAndEmptyValues) {
    struct Case { T type; int size; const char* empty; };
    const Case cases[] = {
        {T::sftString, 16, ""}, {T::sftChar, 1, " "}, {T::sftBoolean, 1, "F"}, {T::sftYesNo, 1, "N"},
        {T::sftWord, 2, "0"}, {T::sftLongInt, 4, "0"}, {T::sftExtended, 10, "0"}, {T::sftComp, 8, "0"},
        {T::sftSingle, 4, "0"},
    };
    for (const Case& c : cases) {
        Field f(c.type);
        EXPECT_EQ(f.m.DataSize(), c.size) << int(c.type);
        EXPECT_EQ(f.m.Text(), c.empty) << int(c.type);
    }
    Field w(T::sftWord);
    EXPECT_EQ(w.m.MaxLength(), 5);
    EXPECT_EQ(w.m.PictureMask(), '9');
    // An empty value takes the low bound when zero lies outside the range.
    w.m.SetRangeLo("10");
    w.m.SetEmptyValue();
    EXPECT_EQ(w.m.Text(), "10");
}

TEST(FieldValue, RealTextsFollowDecimalsLengthAndLocale) {
    struct Case { double value; int decimals; int maxLength; bool comma; const char* text; };
    const Case cases[] = {
        {1.5, 2, 14, false, "1.5"}, {1.5, 2, 14, true, "1,5"}, {2.0, 3, 14, false, "2"},
        {1.25, 1, 14, false, "1.3"}, {123456789.0, 0, 8, false, "1.2E+8"}, {123456789.0, 0, 5, false, "1.2E+"}, {-0.5, 0, 14, false, "-1"},
    };
    for (const Case& c : cases) {
        Field f(T::sftDouble, c.comma ? CommaIntl() : UsIntl());
        f.m.SetDecimalPlaces(c.decimals);
        f.m.SetMaxLength(c.maxLength);
        f.m.SetValue(&c.value);
        EXPECT_EQ(f.m.Text(), c.text) << c.value;
    }
    // Whole numbers in scientific form keep the point under a comma locale.
    Field comp(T::sftComp, CommaIntl());
    comp.m.SetMaxLength(6);
    const int64_t big = 12345678901LL;
    comp.m.SetValue(&big);
    EXPECT_NE(comp.m.Text().find('.'), std::string::npos);
    EXPECT_EQ(comp.m.Text().find(','), std::string::npos);
}

TEST(FieldValue, SetAsStringAndOptions) {
    Field b(T::sftBoolean);
    b.m.SetAsString("y");
    EXPECT_EQ(b.m.Text(), "T");
    Field i(T::sftInteger);
    EXPECT_THROW(i.m.SetAsString("12x"), EEntryFieldError);
    i.m.SetAsString("-42");
    EXPECT_EQ(i.m.Text(), "-42");
    Field s(T::sftString);
    s.m.SetOptions({O::efoForceInsert, O::efoForceOvertype});
    EXPECT_TRUE(s.m.Has(O::efoForceInsert));
    EXPECT_FALSE(s.m.Has(O::efoForceOvertype));
    s.m.SetEpoch(1599, 0);
    EXPECT_EQ(s.m.Epoch(), 0);
    s.m.SetEpoch(1950, 1950);  // agrees with the controller: follows it
    EXPECT_EQ(s.m.Epoch(), 0);
    s.m.SetEpoch(1930, 1950);
    EXPECT_EQ(s.m.Epoch(), 1930);
}

TEST(FieldValidation, PerTypeCodesAndReformat) {
    struct Case { T type; const char* text; uint16_t code; const char* after; };
    const Case cases[] = {
        {T::sftInteger, "007", 0, "7"}, {T::sftLongInt, "1-2", 257, "1-2"}, {T::sftByte, "300", 256, "300"},
        {T::sftBoolean, "X", 256, "X"}, {T::sftReal, "1.50", 0, "2"}, {T::sftReal, "1..2", 257, "1..2"},
        {T::sftString, "  ab  ", 0, "ab"}, {T::sftComp, "2.5", 0, "2"},
    };
    for (const Case& c : cases) {
        Field f(c.type);
        f.m.SetEditText(c.text);
        EXPECT_EQ(f.m.ValidateValue(), c.code) << c.text;
        EXPECT_EQ(f.m.Text(), c.after) << c.text;
    }
    Field r(T::sftInteger);
    r.m.SetRangeLo("0");
    r.m.SetRangeHi("10");
    r.m.SetEditText("99");
    EXPECT_EQ(r.m.ValidateValue(), 256);
    EXPECT_EQ(ErrorCodeText(256, ""), "Value is not within required range");
    EXPECT_EQ(ErrorCodeText(300, ""), "Entry Error");
    EXPECT_EQ(ErrorCodeText(40000, "mine"), "mine");
    // A handler may change the code; SetValue is blocked meanwhile.
    r.m.host.userValidation = [&](uint16_t& code) {
        int32_t five = 5;
        r.m.SetValue(&five);
        code = code == 256 ? 0 : code;
    };
    EXPECT_EQ(r.m.ValidateValue(), 0);
    EXPECT_EQ(r.m.Text(), "99");
}

TEST(FieldStep, NumbersWrapAtTheRangeEnds) {
    Field f(T::sftInteger);
    f.m.SetRangeLo("0");
    f.m.SetRangeHi("10");
    f.m.SetEditText("10");
    f.m.IncrementValue(false, 1);
    EXPECT_EQ(f.m.Text(), "10");
    f.m.IncrementValue(true, 1);
    EXPECT_EQ(f.m.Text(), "0");
    f.m.DecrementValue(true, 1);
    EXPECT_EQ(f.m.Text(), "10");
    f.m.DecrementValue(true, 2.6);
    EXPECT_EQ(f.m.Text(), "7");
    EXPECT_TRUE(f.m.modified);
    Field r(T::sftReal);
    r.m.SetEditText("1.5");
    r.m.IncrementValue(true, 0.25);
    EXPECT_EQ(r.m.Text(), "2");  // no decimal places shown
    Field b(T::sftBoolean);
    b.m.IncrementValue(true, 1);
    EXPECT_EQ(b.m.Text(), "T");
    b.m.DecrementValue(true, 5);
    EXPECT_EQ(b.m.Text(), "F");
}

TEST(FieldStep, CharactersStepWithinTheRangeAndEndWhenNoneFits) {
    Field f(T::sftChar);
    f.m.SetRangeLo("a");
    f.m.SetRangeHi("e");
    f.m.SetEditText("e");
    f.m.IncrementValue(false, 1);
    EXPECT_EQ(f.m.Text(), "e");
    f.m.IncrementValue(true, 1);
    EXPECT_EQ(f.m.Text(), "a");
    f.m.DecrementValue(true, 3);  // the sign of Delta, one code at a time
    EXPECT_EQ(f.m.Text(), "e");
    // A range in which no character fits the mask: the step ends, unchanged.
    Field d(T::sftChar);
    d.m.SetPictureMask('9');
    d.m.SetRangeLo("a");
    d.m.SetRangeHi("e");
    d.m.SetEditText("a");
    d.m.IncrementValue(true, 1);
    EXPECT_EQ(d.m.Text(), "a");
}

// Key scripts: each row a list of commands (typed characters as text).
TEST(FieldKeys, TypedKeysPasteAndRestore) {
    struct Step { uint16_t command; const char* text; };
    struct Case { const char* name; T type; bool comma; std::vector<Step> steps; const char* text; int beeps; };
    const Case cases[] = {
        {"letters refused", T::sftLongInt, false, {{0, "12a"}}, "12", 1},
        {"minus anywhere", T::sftLongInt, false, {{0, "1-2"}}, "1-2", 0},
        {"comma decimal", T::sftReal, true, {{0, "1,5"}}, "1,5", 0},
        {"point refused", T::sftReal, true, {{0, "1.5"}}, "15", 1},
        {"paste drops points and blanks", T::sftReal, true, {{51, "1.234,5"}}, "1234,5", 0},
        {"paste into us real", T::sftReal, false, {{51, "1 2.5"}}, "125", 0},
        {"backspace", T::sftString, false, {{0, "abc"}, {1, ""}}, "ab", 0},
        {"home and insert", T::sftString, false, {{0, "bc"}, {42, ""}, {0, "a"}}, "abc", 0},
        {"overtype", T::sftString, false, {{0, "abc"}, {42, ""}, {44, ""}, {0, "X"}}, "Xbc", 0},
        {"restore", T::sftString, false, {{0, "xyz"}, {54, ""}}, "", 0},
        {"delete to end", T::sftString, false, {{0, "abcd"}, {46, ""}, {46, ""}, {12, ""}}, "ab", 0},
        {"word delete", T::sftString, false, {{0, "ab cd"}, {42, ""}, {14, ""}}, "cd", 0},
        {"control char refused", T::sftString, false, {{0, "\x01"}}, "", 1},
        {"literal next", T::sftString, false, {{7, ""}, {0, "\x01"}}, "\x01", 0},
        {"boolean", T::sftBoolean, false, {{0, "x"}, {0, "t"}}, "T", 1},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.comma ? CommaIntl() : UsIntl());
        f.m.SetEditText("");
        f.m.SaveRestoreText();
        f.m.SetCaret(0);
        for (const Step& s : c.steps) {
            if (s.command == 0) f.Type(s.text);
            else f.m.DoEditCommand(s.command, 0, s.text);
        }
        EXPECT_EQ(f.m.Text(), c.text) << c.name;
        EXPECT_EQ(f.beeps, c.beeps) << c.name;
    }
}

TEST(FieldKeys, FullFieldPushesOrBeeps) {
    Field f(T::sftString);
    f.m.SetMaxLength(3);
    f.Type("abc");
    f.m.DoEditCommand(42);
    f.Type("X");
    EXPECT_EQ(f.m.Text(), "Xab");
    EXPECT_EQ(f.beeps, 0);
    f.options = f.options - TUiBaseEFOptions{TUiBaseEFOption::efoInsertPushes};
    f.Type("Y");
    EXPECT_EQ(f.m.Text(), "Xab");
    EXPECT_EQ(f.beeps, 1);
}

TEST(FieldKeys, KeyWithACommandInsertsNoCharacter) {
    Field f(T::sftString);
    f.m.DoEditCommand(55);      // a command key...
    f.m.DoEditCommand(249, 'x');  // ...and the character its key-down produced
    EXPECT_EQ(f.m.Text(), "");
}

TEST(FieldKeys, ReadOnlyRefusesEditsButCopies) {
    Field f(T::sftString);
    f.Type("abc");
    f.m.SetOptions(f.m.Options() + TUiEntryFieldOptions{O::efoReadOnly});
    f.m.SetSelection(0, 2);
    f.Type("z");
    f.m.DoEditCommand(1);
    f.m.DoEditCommand(6);
    EXPECT_EQ(f.m.Text(), "abc");
    EXPECT_EQ(f.beeps, 2);
    EXPECT_EQ(f.clipboard, "ab");
}

TEST(FieldKeys, AutoAdvanceAndArrowsStep) {
    Field f(T::sftByte);
    f.m.SetEditText("");
    f.options = f.options + TUiBaseEFOptions{TUiBaseEFOption::efoAutoAdvanceChar, TUiBaseEFOption::efoAutoAdvanceLeftRight};
    f.Type("123");
    EXPECT_EQ(f.moves, "N");
    f.m.DoEditCommand(42);
    f.m.DoEditCommand(46);
    EXPECT_EQ(f.moves, "NP");
    Field a(T::sftWord);
    a.m.SetOptions(a.m.Options() + TUiEntryFieldOptions{O::efoArrowIncDec});
    a.m.DoEditCommand(73);
    EXPECT_EQ(a.m.Text(), "1");
    a.m.DoEditCommand(15);
    a.m.DoEditCommand(15);
    EXPECT_EQ(a.m.Text(), "65535");
}

TEST(FieldKeys, SelectionMessagesAndDisplay) {
    Field f(T::sftString);
    f.Type("hello");
    f.m.SetSelMessage(0, 0xFFFF);
    EXPECT_EQ(f.m.SelEnd(), 5);
    f.m.SetSelMessage(0xFFFF, 0);
    EXPECT_EQ(f.m.SelStart(), f.m.SelEnd());
    f.m.SetSelMessage(3, 1);  // end below start: unchanged
    EXPECT_EQ(f.m.SelEnd(), 0);
    f.m.SetOptions(f.m.Options() + TUiEntryFieldOptions{O::efoPasswordMode});
    EXPECT_EQ(f.m.DisplayText(), "*****");
    Field z(T::sftWord);
    z.m.focused = false;
    z.m.SetZeroDisplay(TZeroDisplay::zdHideUntilModified);
    EXPECT_EQ(z.m.DisplayText(), " ");
    z.m.everModified = true;
    EXPECT_EQ(z.m.DisplayText(), "0");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

using O = TUiEntryFieldOption;

// The shared model under another field kind, as the picture and numeric
// fields use it: the text is the value.
class KindModel : public TUiBaseEntryFieldModel {
public:
    KindModel(TUiFieldKind kind, uint8_t type) : TUiBaseEntryFieldModel(kind, nullptr) { SetDataTypeCode(type); }
    uint16_t ValidateValue() override { return 0; }
    void StepValue(bool, double) override {}
    void SetMask(const std::string& m) { mask_ = m; }

protected:
    void EditCommand(uint16_t, char, const std::string&, int, bool) override {}
};

TEST(FieldBaseModel, OptionsEachKindAndTypeCannotUseAreRemoved) {
    using K = TUiFieldKind;
    const TUiEntryFieldOptions all{O::efoArrowIncDec,  O::efoCaretToEnd,     O::efoForceInsert,    O::efoInputRequired,
                                   O::efoPasswordMode, O::efoReadOnly,       O::efoRightAlign,     O::efoRightJustify,
                                   O::efoSoftValidation, O::efoStripLiterals, O::efoTrimBlanks};
    struct Case {
        K kind;
        uint8_t type;
        TUiEntryFieldOptions removed;
    };
    const Case cases[] = {
        {K::fkSimple, 0, {O::efoRightJustify, O::efoStripLiterals}},
        {K::fkSimple, 6, {O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks}},
        {K::fkPicture, 0, {}},
        {K::fkPicture, 1,
         {O::efoCaretToEnd, O::efoForceInsert, O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks}},
        {K::fkPicture, 4, {O::efoStripLiterals, O::efoTrimBlanks}},
        {K::fkPicture, 14, {O::efoRightJustify, O::efoStripLiterals, O::efoTrimBlanks}},
        {K::fkNumeric, 4,
         {O::efoCaretToEnd, O::efoForceInsert, O::efoRightAlign, O::efoRightJustify, O::efoStripLiterals,
          O::efoTrimBlanks}},
    };
    for (const Case& c : cases) {
        KindModel m(c.kind, c.type);
        m.SetOptions(all);
        EXPECT_EQ(m.Options(), all - c.removed) << int(c.kind) << " " << int(c.type);
        EXPECT_EQ(m.DataTypeCode(), uint8_t(int(c.kind) << 6 | c.type));
    }
    KindModel bad(TUiFieldKind::fkPicture, 0);
    EXPECT_THROW(bad.SetDataTypeCode(16), EUiException);
    // Both force flags: insert wins.
    bad.SetOptions({O::efoForceInsert, O::efoForceOvertype});
    EXPECT_EQ(bad.Options(), TUiEntryFieldOptions{O::efoForceInsert});
}

TEST(FieldBaseModel, StrippedPictureStringsTransferWithoutTheirLiterals) {
    KindModel m(TUiFieldKind::fkPicture, 0);
    m.SetMask("AA-99/XX");  // two literal positions
    m.SetMaxLength(8);
    EXPECT_EQ(m.DataSize(), 9);
    m.SetOptions(m.Options() + TUiEntryFieldOptions{O::efoStripLiterals});
    EXPECT_EQ(m.DataSize(), 7);
    // A mask longer than the length asked for keeps the length.
    m.SetMaxLength(5);
    EXPECT_EQ(m.MaxLength(), 8);
    EXPECT_EQ(m.MaskCharAt(3), '9');
    EXPECT_EQ(m.MaskCharAt(40), 'X');
    // Dates and times only take their own values.
    EXPECT_THROW(m.SetAsDate(1), EInvalidDataType);
}

// Values a caller or a stored form may hand over unchecked: selections that
// start before the text, a text shorter than where the caret stood, decimal
// counts far beyond a byte. Each leaves the field readable and editable.
TEST(FieldHostileInput, SelectionsCaretAndDecimalsStayInBounds) {
    struct Sel { int start, end; const char* selected; };
    const Sel sels[] = {{-5, 2, "ab"}, {INT_MIN, INT_MAX, "abcd"}, {-1, -1, ""}, {2, 99, "cd"}};
    for (const Sel& c : sels) {
        Field f(T::sftString);
        f.Type("abcd");
        f.m.SetSelection(c.start, c.end);
        EXPECT_EQ(f.m.SelectedText(), c.selected) << c.start << ' ' << c.end;
        f.m.SetSelMessage(c.start, c.end);
        EXPECT_NO_THROW(f.m.SelectedText());
    }

    Field f(T::sftString);
    f.Type("abcdef");
    f.m.SetSelection(3, 6);
    f.m.SetEditText("ab");
    EXPECT_LE(f.m.Caret(), 2);
    EXPECT_LE(f.m.SelEnd(), 2);
    EXPECT_EQ(f.m.SelectedText(), "");
    f.Type("x");
    EXPECT_EQ(f.m.Text(), "abx");

    struct Dec { int set, held; };
    for (const Dec& c : {Dec{INT_MAX, 255}, Dec{256, 255}, Dec{-7, 0}, Dec{INT_MIN, 0}, Dec{3, 3}}) {
        Field d(T::sftDouble);
        d.m.SetMaxLength(20);
        d.m.SetDecimalPlaces(c.set);
        EXPECT_EQ(d.m.DecimalPlaces(), c.held) << c.set;
        const double v = 1.5;
        d.m.SetValue(&v);
        EXPECT_FALSE(d.m.Text().empty()) << c.set;
        EXPECT_LE(int(d.m.Text().size()), 20);
    }
    // The scientific form of a text no longer takes its width from a count
    // that overflows: it falls back to the field's length.
    EXPECT_EQ(RealToText(1.5, INT_MAX, 14, true, '.'), RealToText(1.5, 0, 14, true, '.'));

    TUiPictureMask mask(&UsIntl());
    mask.SetMask("iiii", 4);
    int width = 0, decimals = 0;
    mask.decimalPlaces = INT_MAX;
    mask.GetDigitLayout(width, decimals);
    EXPECT_EQ(decimals, 255);
    EXPECT_EQ(width, 4 + 255 + 1);
}

}  // namespace
}  // namespace nv
