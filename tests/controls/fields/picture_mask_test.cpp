// The picture-mask engine: laying values out in masks and back, the edit
// form of currency numbers, decimal justification and the display text.
#include <gtest/gtest.h>

#include "controls/base/ui_colors.h"
#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_mask.h"

namespace nv {
namespace {

const TUiIntlSup& Us() {
    static const TUiIntlSup intl{platform::LocaleConventions{}};
    return intl;
}

const TUiIntlSup& German() {
    static const TUiIntlSup intl = [] {
        platform::LocaleConventions lc;
        lc.decimal = ',';
        lc.thousands = '.';
        lc.currency = "EUR";
        return TUiIntlSup(lc);
    }();
    return intl;
}

TUiPictureMask Mask(const std::string& mask, const TUiIntlSup& intl = Us(), int length = 0) {
    TUiPictureMask m(&intl);
    m.SetMask(mask, length ? length : int(mask.size()));
    return m;
}

std::string Merge(const TUiPictureMask& m, const std::string& value) {
    std::string out;
    m.MergeIntoMask(out, value);
    return out;
}

TEST(PictureMask, MergesValuesIntoMasks) {
    struct Case { const char* mask; const char* value; const char* shown; bool right; };
    const Case cases[] = {
        {"$###,###.##", "1234.56", "  $1,234.56"},
        {"$###,###.##", "-1234.5", " -$1,234.50"},
        {"$###,###.##", "0", "      $0.00"},
        {"$###,###.##", "", "       0.00"},
        {"###,###.##", "-12", "    -12.00"},
        {"###,###.##", "123456", "123,456.00"},
        {"KKKK", "FF", "00FF"},
        {"cc###.##", "12.5", " $ 12.50"},
        {"###.##C", "3", "  3.00$"},
        {"$$$##", "5", "   $5"},      // a run of three '$' shows one '$' and fill
        {"(999) 999-9999", "1234567890", "(123) 456-7890"},
        {"999", "7", "7  "},
        {"XXXXX", "ab", "   ab", true},
        {"!!!", "ab", "AB "},
        {"xxxxx", "ab", "ab   "},       // no capital after a merged text's start
    };
    for (const Case& c : cases) {
        TUiPictureMask m = Mask(c.mask);
        m.rightJustify = c.right;
        std::string out;
        EXPECT_TRUE(m.MergeIntoMask(out, c.value)) << c.mask << " " << c.value;
        EXPECT_EQ(out, c.shown) << c.mask << " " << c.value;
    }
}

TEST(PictureMask, AValueWiderThanItsMaskIsReported) {
    struct Case { const char* mask; const char* value; bool fits; };
    const Case cases[] = {
        {"#####", "1234567", false}, {"#####", "12345", true}, {"#####", "-12345", false},
        {"#####", "-1234", true},    {"$##", "123", false},    {"$##", "12", true},
        {"999", "1234", false},      {"999", "12 ", true},     {"KK", "1FF", false},
        {"KK", "00FF", true},        {"OOO", "00000017", true},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Mask(c.mask).MergeIntoMask(out, c.value), c.fits) << c.mask << " " << c.value << " -> " << out;
    }
}

TEST(PictureMask, StripsBackToThePlainText) {
    EXPECT_EQ(Mask("$###,###.##").StripMask("  $1,234.56"), "  1234.56");
    EXPECT_EQ(Mask("$###,###.##").StripMask(" -$1,234.50"), " -1234.50");
    EXPECT_EQ(Mask("(999) 999-9999").StripMask("(123) 456-7890"), "1234567890");
    EXPECT_EQ(Mask("$###,###.##").StripMask("short"), "short");  // not a full text
    // A German text: '.' groups and ',' is the point.
    const TUiPictureMask de = Mask("###,###.##", German());
    EXPECT_EQ(Merge(de, "-1234.5"), " -1.234,50");
    EXPECT_EQ(de.StripMask(Merge(de, "-1234.5")), " -1234.50");
    EXPECT_EQ(Mask("(999) 999-9999").CopyDataChars("(123) 456-7890"), "1234567890");
}

TEST(PictureMask, ThousandsSeparatorIsNeverEmpty) {
    // A locale without grouping still gets a separator, so ',' slots keep
    // the text's length and stripping gives a number.
    platform::LocaleConventions lc;
    lc.thousands = 0;
    const TUiIntlSup none(lc);
    EXPECT_EQ(none.ThousandsChar(), ',');
    lc.decimal = ',';
    EXPECT_EQ(TUiIntlSup(lc).ThousandsChar(), '.');
    const TUiPictureMask m = Mask("$###,###.##", none);
    const std::string shown = Merge(m, "1234.5");
    EXPECT_EQ(shown.size(), 11u);
    EXPECT_EQ(m.StripMask(shown), "  1234.50");
}

TEST(PictureMask, EditFormTakesOutCurrencyAndSeparators) {
    const TUiPictureMask m = Mask("$###,###.##");
    EXPECT_EQ(m.SemiLiteralCount(), 2);
    EXPECT_EQ(m.FirstEditPosition(), 2);
    std::string text = "  $1,234.56";
    EXPECT_TRUE(m.PrepareEditText(text));
    EXPECT_EQ(text, "    1234.56");
    m.RestoreDisplayText(text);
    EXPECT_EQ(text, "  $1,234.56");
    // Without semi-literals only a hex, octal or binary mask has an edit form.
    std::string hex = "00FF";
    EXPECT_TRUE(Mask("KKKK").PrepareEditText(hex));
    EXPECT_EQ(hex, "00FF");
    std::string digits = "12 ";
    EXPECT_FALSE(Mask("999").PrepareEditText(digits));
}

TEST(PictureMask, JustifiesDecimalText) {
    struct Case { const char* mask; const char* before; const char* after; };
    const Case cases[] = {
        {"###.##", " 12.5 ", " 12.50"}, {"###.##", "   .  ", "  0.00"}, {"###.##", "1 2.1 ", " 12.10"},
        {"###.##", "12 . 5", " 12.50"}, {"#####.###", "  7  .  1", "    7.100"},
    };
    for (const Case& c : cases) {
        const TUiPictureMask m = Mask(c.mask);
        std::string text = c.before;
        m.JustifyDecimalText(text, m.DotPos(), m.FirstEditPosition(), true, true, m.LastDataPosition());
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(PictureMask, DigitLayoutAndPositions) {
    struct Case { const char* mask; int width, decimals; };
    const Case cases[] = {{"###,###.##", 9, 2}, {"iiiiiiiiiii", 11, 0}, {"$###,###.##", 9, 2}, {"##########", 10, 0},
                          {"###.##", 6, 2}, {".##", 3, 2}, {"$.##", 3, 2}};
    for (const Case& c : cases) {
        int w, d;
        Mask(c.mask).GetDigitLayout(w, d);
        EXPECT_EQ(w, c.width) << c.mask;
        EXPECT_EQ(d, c.decimals) << c.mask;
    }
    TUiPictureMask dp = Mask("##########");
    dp.decimalPlaces = 3;
    int w, d;
    dp.GetDigitLayout(w, d);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(w, 14);

    const TUiPictureMask phone = Mask("(999) 999-9999");
    EXPECT_EQ(phone.FirstEditPosition(), 1);
    EXPECT_EQ(phone.LastDataPosition(), 13);
    EXPECT_EQ(phone.CaretPositionFor(4), 3);  // ')' moves left onto the digit
    EXPECT_EQ(phone.CaretPositionFor(0), 1);
    EXPECT_EQ(phone.CaretPositionFor(20), 14);
    EXPECT_TRUE(phone.IsEmpty("(   )    -    "));
    EXPECT_FALSE(phone.IsEmpty("(1  )    -    "));
    EXPECT_EQ(phone.TextEndPosition("(123) 45 -    "), 8);

    // Mask "X" over ten positions: no literal at all.
    const TUiPictureMask x = Mask("X", Us(), 10);
    EXPECT_TRUE(x.WithoutLiterals());
    EXPECT_FALSE(x.IsLiteralPos(9));
    EXPECT_TRUE(x.IsLiteralPos(10));
    EXPECT_FALSE(phone.WithoutLiterals());
}

TEST(PictureMask, DisplayTextPadsAndHides) {
    const TUiPictureMask m = Mask("XXXXX");
    EXPECT_EQ(m.DisplayText("12   ", false, false, '_', '*'), "12___");
    EXPECT_EQ(m.DisplayText("12   ", false, true, ' ', '*'), "**   ");
    EXPECT_EQ(m.DisplayText("12   ", true, false, '_', '*'), "     ");
    EXPECT_EQ(Mask("99-99").DisplayText("1 -2 ", false, true, '_', '#'), "#_-#_");
}

TEST(PictureMask, SubstitutionCodesAndCharacterClasses) {
    UserData().SetSubstChar(char(241), '@');
    const std::string mask = std::string("99") + char(241) + "99";
    EXPECT_EQ(Merge(Mask(mask), "1234"), "12@34");
    UserData().SetSubstChar(char(241), char(241));

    struct Case { char mask; char in; bool fits; char forced; };
    const Case cases[] = {
        {'!', 'a', true, 'A'}, {'#', '-', true, '-'}, {'#', 'a', false, 'a'}, {'9', '-', false, '-'},
        {'A', 'b', true, 'B'}, {'a', '1', false, '1'}, {'B', 't', true, 'T'}, {'B', 'x', false, 'X'},
        {'b', '2', false, '2'}, {'E', 'e', true, 'E'}, {'i', '-', true, '-'}, {'K', 'f', true, 'F'},
        {'K', 'g', false, 'G'}, {'L', 'Q', true, 'q'}, {'O', '8', false, '8'}, {'Y', 'n', true, 'N'},
        {'x', 'q', true, 'Q'},  {'/', '1', false, '1'}, {'X', 0, false, 0},
    };
    for (const Case& c : cases) {
        char ch = c.in;
        EXPECT_EQ(PictureCharFits(c.mask, ch, true, ' ', Us()), c.fits) << c.mask << c.in;
        EXPECT_EQ(ch, c.forced) << c.mask << c.in;
    }
    TCharSet vowels;
    for (char v : std::string("aeiou")) vowels.set(uint8_t(v));
    UserData().SetUserCharSet('3', vowels);
    UserData().SetForceCase('3', 2);
    char ch = 'E';
    EXPECT_TRUE(PictureCharFits('3', ch, true, ' ', Us()));
    EXPECT_EQ(ch, 'e');
    ch = 'b';
    EXPECT_FALSE(PictureCharFits('3', ch, true, ' ', Us()));
    TCharSet all;
    all.set();
    all.reset(0);
    UserData().SetUserCharSet('3', all);
    UserData().SetForceCase('3', 0);
}

}  // namespace
}  // namespace nv
