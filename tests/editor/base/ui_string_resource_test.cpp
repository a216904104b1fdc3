#include "editor/base/ui_string_resource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/test_support.h"

namespace nv {
namespace {

std::string OpenError(std::string_view bytes) {
    try {
        TUiStringResource r(bytes);
    } catch (const EFsStringResourceError& e) {
        return e.Message();
    }
    return "(opened)";
}

TEST(UiStrings, FamilyTableByIdAtBothEndsGapsAndOutside) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {30168, "Unknown Error condition"},  // first entry
        {34541, "HH:MM:SS            Time mask ( 9: 5:30)\nAllows entry of 0 through 9 plus space\n"
                "Hours, Minutes and Seconds are padded with blanks"},  // last entry
        {30198, "Current operation will exceed the maximum number of allowed paragraphs"},
        {30213, "Invalid line or paragraph index"},
        {30215, "Invalid font assignemnt. Font must be a TFont or TUiFixedFont"},
        {30285, " - Desc"},
        {30500, "Black"},
        {30515, "White"},
        {33768, "ccNone"},
        {33843, "ccWordRight"},
        {34068, "String"},
        {34083, "Time"},
        {34491, "8  User 8"},
        {34498, "##########          Allows entry of 0 through 9, space, minus, and period"},
        {34531, "mm/dd/yyyy          Date mask (01/05/1996)\nAllows entry of 0 through 9 plus space\n"
                "Month and Day are padded with zeros"},
        {30267, "Unknown"},  // gaps inside the table
        {30220, "Unknown"},
        {34492, "Unknown"},
        {0, "Unknown"},  // below the first entry
        {1, "Unknown"},
        {30167, "Unknown"},
        {34542, "Unknown"},  // above the last
        {65535, "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetUiString(static_cast<uint16_t>(c.id)), c.text) << c.id;
}

TEST(UiStrings, SmallTablesFindTheirIdsAndMissEveryOther) {
    TUiStringResource one(nullptr, "");
    const std::string t1 = test::Str0Table({{7, u"seven"}});
    one.OpenBytes(t1);
    EXPECT_EQ(one.GetString(7), "seven");
    for (uint32_t id : {0u, 6u, 8u, 0xFFFFFFFFu}) EXPECT_EQ(one.GetString(id), "") << id;

    const std::string t0 = test::Str0Table({});
    TUiStringResource empty(t0);
    EXPECT_EQ(empty.GetString(0), "");

    const std::string t5 = test::Str0Table({{2, u"a"}, {4, u"bb"}, {6, u""}, {9, u"line1\nline2"}, {100, u"z"}});
    TUiStringResource five(t5);
    const std::pair<uint32_t, const char*> lookups[] = {{2, "a"},  {4, "bb"}, {9, "line1\nline2"}, {100, "z"},
                                                        {0, ""},   {1, ""},   {3, ""},
                                                        {6, ""},   {99, ""},  {101, ""}};
    for (auto [id, text] : lookups) EXPECT_EQ(five.GetString(id), text) << id;
}

TEST(UiStrings, TextsConvertToTheAnsiCodePage) {
    // U+20AC and U+00E9 exist in CP1252; U+0101 and a surrogate pair do not.
    const std::string t = test::Str0Table({{1, u"\u20AC5 caf\u00E9"}, {2, u"\u0101\U0001F600x"}});
    TUiStringResource r(t);
    EXPECT_EQ(r.GetString(1), "\x80" "5 caf\xE9");
    EXPECT_EQ(r.GetString(2), "??x");
}

TEST(UiStrings, InvalidTablesFailWithTheReadersMessage) {
    std::string good = test::Str0Table({{1, u"ab"}, {5, u"cd"}});
    std::string badMagic = good;
    badMagic[3] = '1';
    std::string hugeCount = good;
    hugeCount[7] = '\x7F';  // count far beyond the block
    std::string textOutside = good;
    textOutside.resize(good.size() - 1);  // the last text is cut short
    std::string unsorted = test::Str0Table({{5, u"cd"}, {1, u"ab"}});
    std::string duplicate = test::Str0Table({{5, u"cd"}, {5, u"ab"}});
    for (const std::string& bad : {badMagic, hugeCount, textOutside, unsorted, duplicate, std::string("STR0"),
                                   std::string()})
        EXPECT_EQ(OpenError(bad), "Invalid string-table resource");
    EXPECT_EQ(OpenError(good), "(opened)");
}

TEST(UiStrings, ResourcesByNameAndReaderStates) {
    platform::ResourceModule module("test");
    const std::string t = test::Str0Table({{3, u"three"}});
    module.Add("MY_STRINGS", t);
    TUiStringResource r(&module, "my_strings");  // names ignore case
    EXPECT_EQ(r.GetString(3), "three");
    // Not in the module: the program's own module is searched next.
    platform::ProgramModule().Add("PROGRAM_STRINGS", t);
    TUiStringResource fromProgram(&module, "PROGRAM_STRINGS");
    EXPECT_EQ(fromProgram.GetString(3), "three");
    platform::ProgramModule().Remove("PROGRAM_STRINGS");

    try {
        TUiStringResource missing(&module, "NO_SUCH_TABLE");
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "String resource not found: NO_SUCH_TABLE");
    }

    r.SetReportMissing(true);
    try {
        r.GetString(4);
        FAIL();
    } catch (const EFsStringResourceError& e) {
        EXPECT_EQ(e.Message(), "String not found: 4");
    }

    r.Close();
    r.Close();  // harmless twice
    EXPECT_FALSE(r.IsOpen());
    EXPECT_THROW(r.GetString(3), EFsStringResourceError);  // "Cannot lock resource"
    TUiStringResource none(&module, "");
    EXPECT_FALSE(none.IsOpen());
}

// Python's struct reads the table the build generated and linked in, and
// every text it decodes must be what GetUiString returns.
TEST(UiStrings, GeneratedTableReadsBackWithPythonStruct) {
    auto bytes = UiControlsModule().Find("UICTL_STRINGS_ENGLISH");
    ASSERT_TRUE(bytes);
    test::TempDir dir;
    test::WriteFile(dir.File("table.bin"), std::string(*bytes));
    const char* script = R"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
assert b[:4] == b'STR0', 'magic'
count, = struct.unpack_from('<I', b, 4)
expect = 8 + 12 * count
prev = -1
for i in range(count):
    id_, off, n = struct.unpack_from('<III', b, 8 + 12 * i)
    assert id_ > prev, 'ids ascending'
    assert off == expect, 'texts without gaps'
    prev = id_
    expect = off + 2 * n
    t = b[off:off + 2 * n].decode('utf-16-le')
    print('%d\t%s' % (id_, t.replace('\\', '\\\\').replace('\n', '\\n')))
assert expect == len(b), 'size is the end of the last text'
print('count', count)
)";
    std::string out;
    ASSERT_EQ(test::RunPython(script, {dir.File("table.bin")}, out), 0) << out;
    std::istringstream lines(out);
    std::string line;
    int n = 0, first = -1, last = -1;
    while (std::getline(lines, line)) {
        if (line.rfind("count ", 0) == 0) {
            EXPECT_EQ(line, "count 356");
            continue;
        }
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const int id = std::stoi(line.substr(0, tab));
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                text += line[i + 1] == 'n' ? '\n' : line[i + 1];
                ++i;
            } else {
                text += line[i];
            }
        }
        EXPECT_EQ(GetUiString(static_cast<uint16_t>(id)), text) << id;
        if (first < 0) first = id;
        last = id;
        ++n;
    }
    EXPECT_EQ(n, 356);
    EXPECT_EQ(first, 30168);
    EXPECT_EQ(last, 34541);
}

TEST(UiStrings, ReaderTableHasItsFiveMessages) {
    TUiStringResource r(&UiControlsModule(), "UISRMGR_STRINGS");
    EXPECT_EQ(r.Count(), 5u);
    EXPECT_EQ(r.GetString(1), "String not found: %d");
    EXPECT_EQ(r.GetString(5), "Invalid string-table resource");
}

TEST(UiStrings, FormatUiTextFillsMarkersInOrder) {
    EXPECT_EQ(FormatUiText("Invalid range. Enter a value between (%d) and (%d)", {"0", "255"}),
              "Invalid range. Enter a value between (0) and (255)");
    EXPECT_EQ(FormatUiText("%s is 100%%", {"x"}), "x is 100%");
    EXPECT_EQ(FormatUiText("%s and %s", {"a"}), "a and %s");     // missing argument
    EXPECT_EQ(FormatUiText("%n %s", {"%s"}), "%n %s");            // unknown marker, argument not re-read
    EXPECT_EQ(FormatUiText("end %", {}), "end %");
}

}  // namespace
}  // namespace nv
