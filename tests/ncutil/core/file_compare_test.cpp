// The compare window's rules without the window: a file's description, the
// age texts, the options file in the configuration folder, the pair (the
// newer file first, refused extensions), empty and identical files, the
// summary made afresh on each request and the rows copied.
#include "ncutil/core/file_compare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "tests/support/config_home_env.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

// Sets a file's modification time, seconds from now.
void Age(const std::string& path, int seconds) {
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST(FileInfo, DescribeGivesNameSizeDateAndAttributes) {
    test::TempDir dir;
    const std::string big = dir.File("BIG.NC"), hidden = dir.File(".OLD.NC");
    test::WriteFile(big, std::string(1234567, 'x'));
    test::WriteFile(hidden, "G00\r\n");
    ASSERT_EQ(chmod(big.c_str(), 0444), 0);
    const TFileInfo info(big);
    const std::string d = info.Describe();
    EXPECT_EQ(d.substr(0, 30), "      BIG.NC  Size: 1,234,567 ");
    EXPECT_EQ(d.substr(30, 6), " Date:");
    EXPECT_EQ(d.substr(d.size() - 6), "  R---");
    EXPECT_EQ(TFileInfo(hidden).Describe().substr(TFileInfo(hidden).Describe().size() - 4), "---H");
    EXPECT_EQ(info.DateText().size(), 20u);  // dd-mmm-yyyy hh:mm:ss
    // A file that is not there has no date and no description.
    const TFileInfo missing(dir.File("NONE.NC"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.FileDate(), 0);
    EXPECT_EQ(missing.DateText(), "DATE UNKNOWN");
    EXPECT_EQ(missing.Describe(), "");
}

TEST(FileInfo, AgeTexts) {
    EXPECT_EQ(FormatAge(2.5), "2.5 days");
    EXPECT_EQ(FormatAge(1), "1.0 days");
    EXPECT_EQ(FormatAge(0.5), "12.0 hours");
    EXPECT_EQ(FormatAge(0.01), "14.4 minutes");
}

TEST(FileCompareOptions, KeptInTheConfigurationFolder) {
    test::ConfigHomeEnv home;
    const std::string path = FileCompareOptionsPath();
    EXPECT_EQ(path.rfind(home.Path(), 0), 0u) << path;
    TFileCompareOptions o = LoadFileCompareOptions(path);  // no file yet: the defaults
    EXPECT_FALSE(o.CaseSensitive);
    EXPECT_EQ(o.DisplayMatches, 0);
    o.Source1Path = "/data/new/";
    o.Source2Path = "/data/old/";
    o.CaseSensitive = o.ExcludeLeading = o.LabelBlankLines = o.DeleteCreatedFiles = true;
    o.DisplayMatches = 2;
    o.DisplayDifferences = 1;
    ASSERT_TRUE(SaveFileCompareOptions(path, o));
    const TFileCompareOptions back = LoadFileCompareOptions(path);
    EXPECT_EQ(back.Source1Path, "/data/new/");
    EXPECT_EQ(back.Source2Path, "/data/old/");
    EXPECT_TRUE(back.CaseSensitive && back.ExcludeLeading && back.LabelBlankLines && back.DeleteCreatedFiles);
    EXPECT_EQ(back.DisplayMatches, 2);
    EXPECT_EQ(back.DisplayDifferences, 1);
    EXPECT_NE(test::ReadFile(path).find("[Match Options]"), std::string::npos);
    // An index no list has is read as the default.
    test::WriteFile(path, "[Output Options]\r\nDisplay Matches=7\r\nDisplay Differences=-1\r\n");
    EXPECT_EQ(LoadFileCompareOptions(path).DisplayMatches, 0);
    EXPECT_EQ(LoadFileCompareOptions(path).DisplayDifferences, 0);
}

TEST(FileCompare, ThePairPutsTheNewerFileFirstAndRefusesBinaries) {
    test::TempDir dir;
    const std::string older = dir.File("OLD.NC"), newer = dir.File("NEW.NC");
    test::WriteFile(older, "G00 X1.\r\nG01 X2.\r\n");
    test::WriteFile(newer, "G00 X1.\r\nG01 X3.\r\n");
    Age(older, 7200);
    TFileCompare c;
    c.Prepare(older, newer);
    EXPECT_EQ(c.File1(), newer);
    EXPECT_EQ(c.File2(), older);
    // ".ex" and ".d" are refused like ".exe" and ".dcu"; no extension is fine.
    for (const char* name : {"A.EXE", "a.dcu", "A.ex", "A.d", "P.BMP"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TFileCompare::Refusal(name), "Non-ASCII Files can't be analyzed.\r(in this version)");
        EXPECT_THROW(c.Prepare(dir.File(name), newer), platform::Exception);
        EXPECT_EQ(c.File1(), newer);  // nothing changed
    }
    EXPECT_EQ(TFileCompare::Refusal(dir.File("O1000")), "");
    EXPECT_EQ(TFileCompare::Refusal(dir.File("P.NC")), "");

    ASSERT_EQ(c.Run({}), TFileCompare::TOutcome::Done);
    EXPECT_EQ(c.Message(), "  There is 1 difference.");
    // The summary is made afresh: asking twice gives the same lines once.
    const std::vector<std::string> summary = c.SummaryLines();
    EXPECT_EQ(c.SummaryLines(), summary);
    ASSERT_GE(summary.size(), 12u);
    EXPECT_EQ(summary[0], "File Information:");
    EXPECT_EQ(summary[1], "NEW.NC compared to OLD.NC");
    EXPECT_EQ(summary[2], "NEW.NC is newer by 2.0 hours");
    EXPECT_EQ(summary[4], "Current File Path: " + dir.Path() + "/");
    EXPECT_EQ(summary[6], "Previous File Path is same");
    EXPECT_EQ(summary[7], "----");
    EXPECT_EQ(summary[8], "  There is 1 difference.");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), "Comments:"), 1);
    EXPECT_EQ(c.DifferenceList("26-Dec-2026 10:00:00").substr(0, 52),
              "Source Difference List as of: 26-Dec-2026 10:00:00\r\n");
    const std::vector<std::string> listing = c.Listing(2);
    ASSERT_EQ(listing.size(), 6u);
    EXPECT_EQ(listing[2], "Lines in OLD.NC: 2");
    EXPECT_EQ(listing[3], std::string(35, '-'));
    EXPECT_EQ(listing[5], "  2: G01 X2.");
}

TEST(FileCompare, EmptyAndIdenticalFiles) {
    test::TempDir dir;
    const std::string a = dir.File("A.NC"), b = dir.File("B.NC"), empty = dir.File("E.NC");
    test::WriteFile(a, "G00 X1.\r\ng01 x2.\r\n");
    test::WriteFile(b, "G00 X1.\r\nG01 X2.\r\n");
    test::WriteFile(empty, "");
    TFileCompare c;
    c.Prepare(a, empty);
    EXPECT_EQ(c.Run({}), TFileCompare::TOutcome::Empty);
    c.Prepare(a, b);
    TFileCompareOptions o;  // case-insensitive by default
    ASSERT_EQ(c.Run(o), TFileCompare::TOutcome::Done);
    EXPECT_EQ(c.Message(), "  *** Files are Identical. ***  --- (for options set)");
    o.CaseSensitive = true;
    ASSERT_EQ(c.Run(o), TFileCompare::TOutcome::Done);
    EXPECT_TRUE(c.Result().HasDifferences);
    // An unreadable file is an input/output error.
    c.Prepare(a, dir.File("GONE.NC"));
    EXPECT_THROW(c.Run(o), platform::EInOutError);
}

TEST(FileCompare, CopiedRows) {
    const std::vector<TReportRow> rows = {{" 1", "Replace", "002", "002", "G01 X3."},
                                          {" 1", "with..", "", "002", "G01 X2."}};
    EXPECT_EQ(CopiedRowsText(rows, 0, 1), "Lines:  002/002 to /002\r\nG01 X3.\r\nG01 X2.\r\n");
}

}  // namespace
}  // namespace nv
