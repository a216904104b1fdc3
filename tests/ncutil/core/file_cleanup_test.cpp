#include "ncutil/core/file_cleanup.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "tests/ncutil/core/ncutil_test_support.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

TEST(FileCleanup, Steps) {
    struct Case {
        const char* name;
        Lines in;
        std::function<void(TFileCleanupOptions&)> set;
        Lines out;
    };
    const Case cases[] = {
        {"fix line ends", {"G00\r\nG01\nG02\rG03", "M30"}, [](auto& o) { o.FixEol = true; },
         {"G00", "G01", "G02", "G03", "M30"}},
        {"before the first %", {"JUNK", "xx%O1", "G00"}, [](auto& o) { o.DeleteBeforePercent = true; },
         {"", "%O1", "G00"}},
        {"no % keeps the text", {"O1", "G00"}, [](auto& o) { o.DeleteBeforePercent = true; }, {"O1", "G00"}},
        {"control characters", {"G0\x01" "0\tX1.\x7f\xe9"}, [](auto& o) { o.RemoveControlChars = true; },
         {"G00\tX1.\x7f"}},
        {"comments", {"G01 X1. (ROUGH)", "(A) G01 (B)", "(ONLY)"}, [](auto& o) { o.RemoveComments = true; },
         {"G01 X1. ", " G01 ", ""}},
        {"blank lines, never the last", {"", "G00", " ", "", "G01", ""}, [](auto& o) { o.RemoveBlankLines = true; },
         {"G00", " ", "G01", ""}},
        {"after the program end", {"G00", "M30", "%", "junk"}, [](auto& o) { o.DeleteAfterEnd = true; },
         {"G00", "M30"}},
        {"only whole program-end words outside comments",
         {"(M30 LATER)", "G00 M300", "M99", "O2", "M02", "M3"}, [](auto& o) { o.DeleteAfterEnd = true; },
         {"(M30 LATER)", "G00 M300", "M99", "O2", "M02"}},
        {"no program end keeps everything", {"G00", "G01"}, [](auto& o) { o.DeleteAfterEnd = true; },
         {"G00", "G01"}},
        {"% added, also after a %", {"G00", "%"}, [](auto& o) { o.AppendPercent = true; }, {"G00", "%", "%"}},
        {"% before the final empty line", {"G00", ""}, [](auto& o) { o.AppendPercent = true; }, {"G00", "%", ""}},
        {"tabs", {"G00\tX1.\t"}, [](auto& o) { o.StripTabs = true; }, {"G00X1."}},
        {"upper case", {"g01 x1. (rough)"}, [](auto& o) { o.Uppercase = true; }, {"G01 X1. (ROUGH)"}},
        {"all in order",
         {"header", "%", "g00 (a)", "", "m30", "tail"},
         [](auto& o) {
             o.DeleteBeforePercent = o.RemoveComments = o.RemoveBlankLines = o.DeleteAfterEnd = true;
             o.AppendPercent = o.Uppercase = true;
         },
         // Capitals come last, so the lower-case "m30" is no program end yet.
         {"%", "G00 ", "M30", "TAIL", "%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUiCustomEditor e;
        test::SetLines(e, c.in);
        TFileCleanupOptions o;
        c.set(o);
        FileCleanup(e, nullptr, o, {});
        EXPECT_EQ(test::Lines(e), c.out);
        if (e.CanUndo()) e.Undo();
        EXPECT_EQ(test::Lines(e), c.in);
    }
}

TEST(FileCleanup, OptionsFromTheStoredKeys) {
    std::array<bool, 10> f{};
    f[1] = f[7] = f[9] = true;
    TFileCleanupOptions o = CleanupOptionsFrom(f);
    EXPECT_TRUE(o.DeleteBeforePercent && o.FixEol && o.Uppercase);
    EXPECT_FALSE(o.RemoveComments || o.StripTabs || o.AppendPercent);
}

TEST(FileSplitter, ProgramsIntoFilesWithCrLf) {
    test::TempDir dir;
    TUiCustomEditor e;
    test::SetLines(e, {"%", "O1000", "G00 X0", "M30", "O2000", "G01 X1", "M30", "%"});
    TSplitOptions o;
    o.Folder = dir.Path();
    TSplitResult r = SplitFile(e, nullptr, o, {});
    ASSERT_EQ(r.Files.size(), 2u);
    EXPECT_EQ(test::ReadFile(dir.File("O1000.TAP")), "%\r\nO1000\r\nG00 X0\r\nM30\r\n%\r\n");
    EXPECT_EQ(test::ReadFile(dir.File("O2000.TAP")), "%\r\nO2000\r\nG01 X1\r\nM30\r\n%\r\n");

    // Asking before overwriting: a refusal stops before the file is touched.
    test::WriteFile(dir.File("O1000.TAP"), "keep");
    int asked = 0;
    r = SplitFile(e, nullptr, o, [&](std::string&) { return ++asked, false; });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(test::ReadFile(dir.File("O1000.TAP")), "keep");
    // Another name chosen, then the second file overwritten in mode 2.
    r = SplitFile(e, nullptr, o, [&](std::string& p) {
        if (p == dir.File("O1000.TAP")) p = dir.File("OTHER.NC");
        return true;
    });
    EXPECT_EQ(test::ReadFile(dir.File("OTHER.NC")).substr(0, 8), "%\r\nO1000");
    o.Mode = 2;
    test::WriteFile(dir.File("O2000.TAP"), "old");
    SplitFile(e, nullptr, o, {});
    EXPECT_EQ(test::ReadFile(dir.File("O1000.TAP")).substr(0, 8), "%\r\nO1000");
    EXPECT_EQ(test::ReadFile(dir.File("O2000.TAP")).substr(0, 8), "%\r\nO2000");
    EXPECT_EQ(test::Lines(e).size(), 8u);  // the text stays

    // ':' programs are written as 'O'; a folder that does not exist raises.
    test::SetLines(e, {":12 (A)", "G00"});
    o.ProgLetter = ":";
    r = SplitFile(e, nullptr, o, {});
    EXPECT_EQ(test::ReadFile(dir.File("O12.TAP")), "%\r\nO12 (A)\r\nG00\r\n%\r\n");
    o.Folder = dir.File("missing");
    EXPECT_THROW(SplitFile(e, nullptr, o, {}), platform::EInOutError);
}

}  // namespace
}  // namespace nv
