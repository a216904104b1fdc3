// The picture field without a window: default masks, conversions both
// ways for every type, validation, stepping with and without wrap, and the
// edit commands of both processors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_field_model.h"
#include "editor/base/ui_dates.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/strings.h"
#include "tests/controls/fields/model_fixture.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using P = TPictureDataType;
using O = TUiEntryFieldOption;
using B = TUiBaseEFOption;

const TUiIntlSup& Us() { return fields::testing::UsIntl(); }

using Field = fields::testing::PictureModelField;

template <typename T>
T Get(TUiPictureFieldModel& m) {
    uint8_t buf[300] = {};
    m.TransferValue(buf, 1);
    T v;
    std::memcpy(&v, buf, sizeof v);
    return v;
}

template <typename T>
void Set(TUiPictureFieldModel& m, T v) {
    uint8_t buf[300] = {};
    std::memcpy(buf, &v, sizeof v);
    m.SetValue(buf);
}

TEST(PictureField, DefaultMasksAndTypeSwitch) {
    TUiPictureFieldModel m(&Us());
    EXPECT_EQ(m.Mask(), "XXXXXXXXXXXXXXX");
    EXPECT_EQ(m.MaxLength(), 15);
    m.SetDataType(P::pftWord);
    EXPECT_EQ(m.Mask(), "99999");
    EXPECT_EQ(m.MaxLength(), 5);
    EXPECT_EQ(m.RangeLo(), "0");
    EXPECT_EQ(m.RangeHi(), "65535");
    EXPECT_TRUE(m.Has(O::efoCaretToEnd));
    struct Case { P type; const char* mask; };
    const Case cases[] = {{P::pftChar, "X"}, {P::pftBoolean, "B"}, {P::pftYesNo, "Y"}, {P::pftLongInt, "iiiiiiiiiii"},
                          {P::pftInteger, "iiiiii"}, {P::pftByte, "999"}, {P::pftShortInt, "iiii"},
                          {P::pftReal, "##########"}, {P::pftComp, "iiiiiiiiii"}, {P::pftDate, "mm/dd/yy"},
                          {P::pftTime, "Hh:mm tt"}};
    for (const Case& c : cases) {
        m.SetDataType(c.type);
        EXPECT_EQ(m.Mask(), c.mask) << int(c.type);
        EXPECT_EQ(m.DataTypeCode(), 64 + int(c.type));
    }
    EXPECT_THROW(m.SetDataType(TPictureDataType(16)), EUiException);
    // A point belongs to the fraction types only; the mask stays.
    m.SetDataType(P::pftInteger);
    EXPECT_THROW(m.SetPictureMask("###.##"), EInvalidPictureMask);
    EXPECT_EQ(m.Mask(), "iiiiii");
    // The numeric field's marks are taken out of a picture mask.
    m.SetPictureMask("iiiip");
    EXPECT_EQ(m.Mask(), "iiii");
}

TEST(PictureField, AMaskChangeKeepsTheValue) {
    Field f(P::pftReal, "###,###.##");
    Set<double>(f.model, 1234.5);
    EXPECT_EQ(f.Text(), "  1,234.50");
    f.model.SetPictureMask("$###,###.##");
    EXPECT_EQ(f.Text(), "  $1,234.50");
    EXPECT_DOUBLE_EQ(Get<double>(f.model), 1234.5);
}

TEST(PictureField, ValuesRoundTripThroughTheirText) {
    std::mt19937 rng(4517);
    struct Case { P type; const char* mask; };
    const Case ints[] = {{P::pftLongInt, ""}, {P::pftInteger, ""}, {P::pftWord, ""}, {P::pftByte, ""},
                         {P::pftShortInt, ""}, {P::pftLongInt, "KKKKKKKK"}, {P::pftWord, "OOOOOO"},
                         {P::pftByte, "bbbbbbbb"}};
    for (const Case& c : ints) {
        Field f(c.type, c.mask);
        const int32_t lo = RangeLong(f.model.RangeLoValue()), hi = RangeLong(f.model.RangeHiValue());
        std::vector<int64_t> values = {lo, hi, 0, 1};
        for (int i = 0; i < 40; ++i) values.push_back(std::uniform_int_distribution<int64_t>(lo, hi)(rng));
        for (int64_t v : values) {
            if (*c.mask && v < 0) continue;
            int32_t in = int32_t(v);
            uint8_t buf[16] = {};
            StoreLongValue(f.model.TypeCode(), in, buf);
            ASSERT_NO_THROW(f.model.SetValue(buf)) << int(c.type) << " " << c.mask << " " << in;
            uint8_t back[16] = {};
            f.model.TransferValue(back, 1);
            EXPECT_EQ(LoadLongValue(f.model.TypeCode(), back), in) << int(c.type) << " " << c.mask << " " << f.Text();
            EXPECT_EQ(f.model.ValidateValue(), 0) << f.Text();
        }
    }
    const Case reals[] = {{P::pftReal, "#######.##"}, {P::pftDouble, "$###,###.##"}, {P::pftExtended, "####.####"},
                          {P::pftSingle, "#####.#"}};
    for (const Case& c : reals) {
        Field f(c.type, c.mask);
        int width, decimals;
        f.model.Engine().GetDigitLayout(width, decimals);
        double scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        // The largest magnitude whose minus sign still has a position.
        double top = 1;
        for (int i = 1; i < width - decimals - (decimals ? 1 : 0); ++i) top *= 10;
        top -= 1;
        for (int i = 0; i < 40; ++i) {
            const double v = std::round(std::uniform_real_distribution<double>(-top, top)(rng) * scale) / scale;
            uint8_t buf[16] = {};
            StoreFloatValue(f.model.TypeCode(), v, buf);
            ASSERT_NO_THROW(f.model.SetValue(buf)) << c.mask << " " << v;
            uint8_t back[16] = {};
            f.model.TransferValue(back, 1);
            const double got = double(LoadFloatValue(f.model.TypeCode(), back));
            EXPECT_NEAR(got, v, c.type == P::pftSingle ? 1e-3 : 1e-9) << c.mask << " " << f.Text();
        }
    }
    // The one-character and text types.
    Field s(P::pftString, "(999) 999-9999");
    s.model.SetOptions(s.model.Options() + TUiEntryFieldOptions{O::efoStripLiterals});
    s.model.SetAsString("4155550123");
    EXPECT_EQ(s.Text(), "(415) 555-0123");
    uint8_t buf[300] = {};
    s.model.TransferValue(buf, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 1), buf[0]), "4155550123");
    s.model.SetOptions(s.model.Options() - TUiEntryFieldOptions{O::efoStripLiterals});
    s.model.TransferValue(buf, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 1), buf[0]), "(415) 555-0123");
    Field yes(P::pftYesNo);
    Set<uint8_t>(yes.model, 1);
    EXPECT_EQ(yes.Text(), "Y");
    EXPECT_EQ(Get<uint8_t>(yes.model), 1);
    Set<uint8_t>(yes.model, 0);
    EXPECT_EQ(yes.Text(), "N");
    Field t(P::pftTime, "hh:mm:ss");
    for (int32_t sec : {0, 1, 3599, 43200, 86399}) {
        t.model.SetAsTime(sec);
        EXPECT_EQ(Get<int32_t>(t.model), sec) << t.Text();
    }
}

TEST(PictureField, AValueWiderThanItsMaskIsRefused) {
    Field f(P::pftLongInt, "#####");
    Set<int32_t>(f.model, 4242);
    EXPECT_EQ(f.Text(), "4242 ");
    int32_t wide = 1234567;
    try {
        f.model.SetValue(&wide);
        ADD_FAILURE() << "accepted " << f.Text();
    } catch (const EEntryFieldError& e) {
        EXPECT_EQ(e.ErrorCode(), 256);
    }
    EXPECT_EQ(f.Text(), "4242 ");  // nothing was cut into the field
    // A real that rounds beyond the mask's digits is refused too.
    Field r(P::pftReal, "###.##");
    double v = 999.996;
    EXPECT_THROW(r.model.SetValue(&v), EEntryFieldError);
    v = 999.994;
    r.model.SetValue(&v);
    EXPECT_EQ(r.Text(), "999.99");
    // Stepping past what the mask shows is no step.
    Field w(P::pftLongInt, "999");
    Set<int32_t>(w.model, 999);
    w.model.IncrementValue(false, 1);
    EXPECT_EQ(Get<int32_t>(w.model), 999);
}

TEST(PictureField, CompRoundsHalvesToEven) {
    Field f(P::pftComp);
    for (auto [text, value] : {std::pair{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"7", 7}}) {
        f.model.MergeText(text);
        EXPECT_EQ(Get<int64_t>(f.model), value) << text;
    }
}

TEST(PictureField, TwoDigitYearsFollowTheEpoch) {
    Field f(P::pftDate, "mm/dd/yy");
    struct Case { int epoch; const char* text; int d, m, y; };
    const Case cases[] = {{1950, "12/31/99", 31, 12, 1999}, {2000, "12/31/99", 31, 12, 2099},
                          {1950, "01/01/50", 1, 1, 1950}, {1950, "12/31/49", 31, 12, 2049},
                          {1980, "02/29/00", 29, 2, 2000}};
    for (const Case& c : cases) {
        f.epoch = c.epoch;
        f.model.SetAsString(c.text);
        EXPECT_EQ(Get<int32_t>(f.model), DayNumberFromDMY(c.d, c.m, c.y, 0)) << c.epoch << " " << c.text;
    }
    f.model.SetAsString("12/31/1999");  // another length: no date
    EXPECT_EQ(Get<int32_t>(f.model), -1);
    EXPECT_EQ(f.Text(), "  /  /  ");
    f.model.SetAsString("02/29/01");  // not a leap year
    EXPECT_EQ(Get<int32_t>(f.model), -1);
}

TEST(PictureField, DatesAgreeWithPythonAcrossCenturiesAndLeapYears) {
    // Day numbers from 1 January 1600, as python3 counts them, with the
    // date text, and the day after.
    std::string out;
    const char* script =
        "import datetime, random\n"
        "base=datetime.date(1600,1,1)\n"
        "days=[0,59,60,365,366,36583,36584,109572,109573,146096,146097,219511,219572,292218,292277,876580,876581]\n"
        "r=random.Random(45)\n"
        "days+= [r.randrange(0,876582) for i in range(400)]\n"
        "for n in days:\n"
        "  d=base+datetime.timedelta(days=n); e=d+datetime.timedelta(days=1) if n<876581 else base\n"
        "  print(n, d.strftime('%m/%d/')+'%04d'%d.year, e.strftime('%m/%d/')+'%04d'%e.year)\n";
    ASSERT_EQ(test::RunPython(script, {}, out), 0);
    Field f(P::pftDate, "mm/dd/yyyy");
    int lines = 0;
    for (const std::string& line : platform::SplitString(out, '\n')) {
        if (line.empty()) continue;
        int n;
        char text[16], next[16];
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s %15s", &n, text, next), 3);
        f.model.SetAsDate(n);
        ASSERT_EQ(f.Text(), text) << n;
        f.model.SetAsString(text);
        ASSERT_EQ(Get<int32_t>(f.model), n) << text;
        // The day step, wrapping at the end of the calendar.
        f.model.SetCaretPosition(3);
        f.model.IncrementValue(true, 1);
        ASSERT_EQ(f.Text(), next) << text;
        ++lines;
    }
    EXPECT_EQ(lines, 417);
}

TEST(PictureField, TwoDigitYearsLandInTheEpochsHundredYears) {
    // python3 picks, for random dates and epochs, the one year of the
    // hundred from the epoch with the text's last two digits; -1 where that
    // year has no such day (29 February).
    std::string out;
    const char* script =
        "import datetime, random\n"
        "base=datetime.date(1600,1,1); r=random.Random(1950)\n"
        "for i in range(300):\n"
        "  e=r.choice([1600,1899,1900,1950,1999,2000,2001,2050,3899,r.randrange(1600,3901)])\n"
        "  d=base+datetime.timedelta(days=r.randrange(0,876582)); m,dd,yy=d.month,d.day,d.year%100\n"
        "  if i%5==0: m,dd,yy=2,29,r.choice([0,4,96,99,r.randrange(100)])\n"
        "  y=[y for y in range(e,e+100) if y%100==yy][0]\n"
        "  try: n=(datetime.date(y,m,dd)-base).days if y<=3999 else -1\n"
        "  except ValueError: n=-1\n"
        "  print(e, '%02d/%02d/%02d'%(m,dd,yy), n)\n";
    ASSERT_EQ(test::RunPython(script, {}, out), 0);
    Field f(P::pftDate, "mm/dd/yy");
    int lines = 0;
    for (const std::string& line : platform::SplitString(out, '\n')) {
        if (line.empty()) continue;
        int epoch, n;
        char text[16];
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s %d", &epoch, text, &n), 3);
        f.epoch = epoch;
        f.model.SetAsString(text);
        ASSERT_EQ(Get<int32_t>(f.model), n) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 300);
}

TEST(PictureField, DateSteps) {
    struct Case { const char* start; int caret; double delta; bool wrap; const char* lo; const char* hi; const char* after; };
    const Case cases[] = {
        {"12/31/3999", 3, 1, true, "", "", "01/01/1600"},
        {"12/31/3999", 3, 1, false, "", "", "12/31/3999"},
        {"01/01/1600", 3, -1, true, "", "", "12/31/3999"},
        {"01/31/2001", 0, 1, false, "", "", "02/28/2001"},
        {"01/31/2004", 0, 1, false, "", "", "02/29/2004"},
        {"12/15/2001", 0, 1, true, "01/01/2001", "12/31/2001", "01/15/2001"},
        {"12/15/2001", 0, 1, false, "01/01/2001", "12/31/2001", "12/15/2001"},
        {"01/15/2001", 1, -1, true, "01/01/2001", "12/31/2001", "12/15/2001"},
        {"02/29/2004", 8, 1, false, "", "", "02/28/2005"},
        {"03/10/2004", 8, 3, false, "", "", "03/10/2007"},  // years step by Delta
        {"03/10/2004", 2, 1, false, "", "", "04/10/2004"},  // on a literal: the part before it
    };
    for (const Case& c : cases) {
        Field f(P::pftDate, "mm/dd/yyyy");
        if (*c.hi) {
            f.model.SetRangeLo(c.lo);
            f.model.SetRangeHi(c.hi);
        }
        f.model.SetAsString(c.start);
        f.model.SetCaretPosition(c.caret);
        f.model.IncrementValue(c.wrap, c.delta);
        EXPECT_EQ(f.Text(), c.after) << c.start << " caret " << c.caret << " delta " << c.delta;
    }
}

TEST(PictureField, TimeSteps) {
    struct Case { const char* mask; const char* start; int caret; double delta; bool wrap; int lo, hi; const char* after; };
    const Case cases[] = {
        {"hh:mm", "23:30", 0, 1, true, 0, 0, "00:30"},
        {"hh:mm", "23:30", 0, 1, true, 0, 86399, "00:30"},
        {"hh:mm", "23:30", 0, 1, false, 0, 0, "23:30"},
        {"hh:mm", "00:10", 3, -15, true, 0, 0, "23:55"},
        {"hh:mm", "00:10", 3, -15, false, 0, 0, "00:10"},
        // A wrapping step that leaves the range is refused.
        {"hh:mm", "16:30", 0, 1, true, 8 * 3600, 17 * 3600, "16:30"},
        {"hh:mm", "16:30", 3, 20, true, 8 * 3600, 17 * 3600, "16:50"},
        {"hh:mm", "23:30", 0, 1, true, 8 * 3600, 23 * 3600 + 59 * 60, "23:30"},
        {"hh:mm:ss", "10:00:59", 6, 1, false, 0, 0, "10:01:00"},
        {"Hh:mm tt", "11:00 AM", 6, 1, true, 0, 0, "11:00 PM"},
        {"Hh:mm tt", "11:00 PM", 7, 1, true, 0, 0, "11:00 AM"},
    };
    for (const Case& c : cases) {
        Field f(P::pftTime, c.mask);
        if (c.hi) {
            uint8_t lo[4], hi[4];
            StoreLongValue(15, c.lo, lo);
            StoreLongValue(15, c.hi, hi);
            TRangeValue l{}, h{};
            std::memcpy(l.data(), lo, 4);
            std::memcpy(h.data(), hi, 4);
            f.model.SetRangeLoValue(l);
            f.model.SetRangeHiValue(h);
        }
        f.model.SetAsString(c.start);
        f.model.SetCaretPosition(c.caret);
        f.model.IncrementValue(c.wrap, c.delta);
        EXPECT_EQ(f.Text(), c.after) << c.mask << " " << c.start << " delta " << c.delta;
    }
}

TEST(PictureField, OneCharacterSteps) {
    Field b(P::pftBoolean);
    std::string seen;
    for (double d : {1.0, -1.0, 2.0}) {
        b.model.IncrementValue(false, d);
        seen += b.Text();
    }
    EXPECT_EQ(seen, "TFT");  // a blank Boolean steps to T first
    struct Case { const char* mask; char lo, hi; char start; double delta; bool wrap; char after; };
    const Case cases[] = {
        {"X", 'A', 'Z', 'Z', 1, false, 'Z'}, {"X", 'A', 'Z', 'Z', 1, true, 'A'}, {"X", 'A', 'Z', 'A', -1, true, 'Z'},
        {"!", 0, 0, '`', 1, false, '{'},     // lower case is skipped: forcing would change it
        {"X", 0, 0, 'b', 2, false, 'c'},     // Delta's sign chooses the direction
        {"X", 0, 0, 'b', 0.5, false, 'c'},   {"X", 0, 0, 'b', -3, false, 'a'},
        {"9", 'A', 'Z', 'A', 1, true, 'A'},  // nothing in the range fits: no change, and the step ends
    };
    for (const Case& c : cases) {
        Field f(P::pftChar, c.mask);
        if (c.lo) {
            f.model.SetRangeLo(std::string(1, c.lo));
            f.model.SetRangeHi(std::string(1, c.hi));
        }
        f.model.MergeText(std::string(1, c.start));
        f.model.IncrementValue(c.wrap, c.delta);
        EXPECT_EQ(f.Text(), std::string(1, c.after)) << c.mask << " " << c.start << " " << c.delta;
    }
}

TEST(PictureField, Validation) {
    struct Case { P type; const char* mask; const char* lo; const char* hi; const char* text; uint16_t code; };
    const Case cases[] = {
        {P::pftDate, "mm/dd/yyyy", "01/01/2001", "12/31/2001", "  /  /    ", 0},
        {P::pftDate, "mm/dd/yyyy", "01/01/2001", "12/31/2001", "12/  /2001", 259},
        {P::pftDate, "mm/dd/yyyy", "01/01/2001", "12/31/2001", "12/31/2002", 256},
        {P::pftDate, "mm/dd/yyyy", "", "", "02/30/2001", 259},
        {P::pftTime, "hh:mm:ss", "", "", "  :  :  ", 0},
        {P::pftTime, "hh:mm:ss", "", "", "12:  :  ", 260},
        {P::pftTime, "hh:mm:ss", "", "", "24:00:00", 260},
        {P::pftInteger, "", "-5", "5", "     6", 256},
        {P::pftInteger, "", "", "", "  1-2 ", 257},
        {P::pftBoolean, "", "", "", " ", 256},
        {P::pftChar, "X", "a", "f", "g", 256},
        {P::pftChar, "X", "a", "f", "c", 0},
        {P::pftReal, "###.##", "-100", "100", "100.01", 256},
    };
    for (const Case& c : cases) {
        Field f(c.type, c.mask);
        if (*c.hi) {
            f.model.SetRangeLo(c.lo);
            f.model.SetRangeHi(c.hi);
        }
        std::string t = c.text;
        t.resize(size_t(f.model.MaxLength()), ' ');
        f.model.MergeText(f.model.Engine().StripMask(t));
        if (c.type == P::pftDate || c.type == P::pftTime) f.model.SetEditText(t);
        EXPECT_EQ(f.model.ValidateValue(), c.code) << int(c.type) << " '" << c.text << "' -> '" << f.Text() << "'";
    }
    // Validation shows the value in its canonical form.
    Field r(P::pftReal, "###.##");
    r.Type("1.5");
    r.model.modified = true;
    EXPECT_EQ(r.model.ValidateValue(), 0);
    EXPECT_EQ(r.Text(), "  1.50");
}

}  // namespace
}  // namespace nv
