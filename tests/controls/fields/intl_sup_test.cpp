// Date and time pictures and conversions, and the conventions read from
// German and US locales compiled with localedef.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/fields/intl_sup.h"
#include "editor/base/ui_dates.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

TUiIntlSup WithShortDate(const std::string& shortDate, char sep = '/') {
    platform::LocaleConventions lc;
    lc.shortDate = shortDate;
    lc.dateSeparator = sep;
    return TUiIntlSup(lc);
}

TEST(IntlPictures, DatePicturesFromTheShortDate) {
    struct Case { const char* shortDate; bool four; const char* picture; };
    const Case cases[] = {
        {"M/d/yy", false, "MM/DD/yy"}, {"MM/dd/yy", false, "mm/dd/yy"}, {"MM/dd/yy", true, "mm/dd/yyyy"},
        {"dd/MM/yyyy", true, "dd/mm/yyyy"}, {"dd/MM/yyyy", false, "dd/mm/yy"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithShortDate(c.shortDate).BuildDatePicture(c.four), c.picture) << c.shortDate;
    platform::LocaleConventions lc;
    EXPECT_EQ(TUiIntlSup(lc).LongDatePicture(), "wwww, nnnn dd, yyyy");
    lc.longDate = "dddd d'de' MMMM,yyyy";
    const TUiIntlSup quoted(lc);
    EXPECT_EQ(quoted.LongDatePicture(), "wwww dff nnnn, yyyy");
    EXPECT_EQ(quoted.Slot(0), "de");
}

TEST(IntlPictures, DatesUnderTheLocalesSeparator) {
    const TUiIntlSup de = WithShortDate("dd.MM.yyyy", '.');
    EXPECT_EQ(de.ShortDatePicture(), "dd/MM/yyyy");
    const std::string pic = de.BuildDatePicture(true);
    EXPECT_EQ(pic, "dd/mm/yyyy");
    const int32_t day = DayNumberFromDMY(31, 12, 1999, 0);
    EXPECT_EQ(de.DateToDateString(pic, day, false), "31.12.1999");
    EXPECT_EQ(de.DateStringToDate(pic, "31.12.1999", 0), day);
    EXPECT_EQ(de.DateStringToDate(pic, "31.02.1999", 0), -1);
    EXPECT_EQ(de.DateStringToDate(pic, "31.12.    ", 0), -1);  // a blank year
    EXPECT_TRUE(de.DateStringIsBlank(pic, "  .  .    "));
    // No day in the picture: the first of the month.
    EXPECT_EQ(de.DateStringToDate("mm/yyyy", "02/2000", 0), DayNumberFromDMY(1, 2, 2000, 0));
    // Two-digit years within the epoch's century window.
    EXPECT_EQ(de.DateStringToDate("dd/mm/yy", "01/01/20", 1950), DayNumberFromDMY(1, 1, 2020, 0));
    const TUiIntlSup us{platform::LocaleConventions{}};
    EXPECT_EQ(us.DateToDateString("wwww, nnnn dd, yyyy", day, true), "Frid, Dece 31, 1999");
}

TEST(IntlPictures, TwelveHourTimes) {
    const TUiIntlSup us{platform::LocaleConventions{}};
    EXPECT_EQ(us.BuildTimePicture(false), "Hh:mm tt");
    struct Case { const char* text; int32_t seconds; };
    const Case cases[] = {{" 1:05 PM", 13 * 3600 + 300}, {"12:30 AM", 1800}, {" 0:10 PM", 12 * 3600 + 600},
                          {" 0:10 AM", -1}, {"12:10 PM", 12 * 3600 + 600}, {" 1:05   ", -1}, {"13:05 PM", -1}};
    for (const Case& c : cases) EXPECT_EQ(us.TimeStringToTime("hh:mm tt", c.text), c.seconds) << c.text;
    EXPECT_EQ(us.TimeToTimeString("hh:mm tt", 13 * 3600 + 300, false), "01:05 PM");
    EXPECT_EQ(us.TimeToTimeString("Hh:mm:ss tt", 0, false), "12:00:00 AM");
    EXPECT_EQ(us.TimeToTimeString("hh:mm tt", -1, false), "  :   AM");
}

// The conventions of real locales, compiled into a folder of this test.
class LocaleFolder {
public:
    LocaleFolder() {
        std::string out;
        for (const char* name : {"de_DE", "en_US"})
            if (test::RunProgram({"localedef", "-i", name, "-f", "UTF-8", dir_.File(std::string(name) + ".UTF-8")},
                                 out) != 0)
                return;
        ok_ = true;
    }
    bool Read(const std::string& name, platform::LocaleConventions& lc) {
        const char* old = std::getenv("LOCPATH");
        const std::string saved = old ? old : "";
        setenv("LOCPATH", dir_.Path().c_str(), 1);
        const bool ok = platform::ReadLocaleConventions(name, lc);
        if (old) setenv("LOCPATH", saved.c_str(), 1);
        else unsetenv("LOCPATH");
        return ok;
    }
    bool ok_ = false;

private:
    test::TempDir dir_;
};

TEST(IntlLocale, GermanAndUsConventionsComeFromTheLocale) {
    LocaleFolder folder;
    ASSERT_TRUE(folder.ok_) << "localedef failed";
    platform::LocaleConventions de, us;
    ASSERT_TRUE(folder.Read("de_DE.UTF-8", de));
    ASSERT_TRUE(folder.Read("en_US.UTF-8", us));
    const TUiIntlSup gde(de), gus(us);
    EXPECT_EQ(gde.DecimalChar(), ',');
    EXPECT_EQ(gde.ThousandsChar(), '.');
    EXPECT_EQ(gde.DateSeparator(), '.');
    EXPECT_EQ(gde.ShortDatePicture(), "dd/MM/yyyy");
    EXPECT_FALSE(gde.Clock12());
    EXPECT_EQ(gde.BuildTimePicture(true), "hh:mm:ss");
    EXPECT_EQ(gde.CurrencyLeft(), "\x80");
    EXPECT_EQ(gde.CurrencyRight(), " \x80");
    EXPECT_EQ(gde.DateToDateString(gde.BuildDatePicture(true), DayNumberFromDMY(31, 12, 1999, 0), false),
              "31.12.1999");
    EXPECT_EQ(gde.DateToDateString("nnnn", DayNumberFromDMY(1, 3, 2000, 0), false), "M\xE4rz");

    EXPECT_EQ(gus.DecimalChar(), '.');
    EXPECT_EQ(gus.ThousandsChar(), ',');
    EXPECT_EQ(gus.ShortDatePicture(), "MM/dd/yyyy");
    EXPECT_EQ(gus.BuildDatePicture(false), "mm/dd/yy");
    EXPECT_TRUE(gus.Clock12());
    EXPECT_EQ(gus.AmString(), "AM");
    EXPECT_EQ(gus.BuildTimePicture(false), "hh:mm tt");
    EXPECT_EQ(gus.CurrencyLeft(), "$");
    EXPECT_EQ(gus.CurrencyFormat(), 0);
    EXPECT_FALSE(platform::ReadLocaleConventions("xx_NOWHERE.UTF-8", de));
}

TEST(IntlLocale, StrftimePatternsAsPictures) {
    struct Case { const char* pattern; const char* picture; };
    const Case cases[] = {{"%d.%m.%Y", "dd.MM.yyyy"}, {"%m/%d/%y", "MM/dd/yy"}, {"%a %b %e %r %Z %Y", "ddd MMM d yyyy"},
                          {"%A, %-d. %B %Y", "dddd, d. MMMM yyyy"}, {"%F", "yyyy-MM-dd"}};
    for (const Case& c : cases) EXPECT_EQ(platform::StrftimeToDatePicture(c.pattern), c.picture) << c.pattern;
}

}  // namespace
}  // namespace nv
