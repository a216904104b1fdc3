// Each utility on a real 10,000-line milling program, read from and written
// to files: the result agrees with an independent model of the utility, and
// one undo gives back the original file byte for byte.
#include <gtest/gtest.h>

#include <bitset>
#include <functional>

#include "editor/core/text_file_editor.h"
#include "ncutil/core/file_cleanup.h"
#include "ncutil/core/resequence.h"
#include "ncutil/core/spaces_swap.h"
#include "ncutil/core/word_arithmetic.h"
#include "tests/ncutil/core/ncutil_test_support.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

const std::string kOracle = std::string(NV_TEST_DIR) + "/nc_oracle.py";

std::string Oracle(const std::vector<std::string>& args) {
    std::string out;
    std::vector<std::string> argv = {test::Python3(), kOracle};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(test::RunProgram(argv, out), 0) << out;
    return out;
}

// The first line where two files differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
    start = start == std::string::npos ? 0 : start + 1;
    auto line = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "at byte " + std::to_string(i) + ": [" + line(a) + "] vs [" + line(b) + "]";
}

TEST(UtilityRoundTrip, TenThousandLineProgramAgainstTheModel) {
    test::TempDir dir;
    const std::string program = dir.File("PART.NC");
    Oracle({"generate", "10000", program});
    const std::string original = test::ReadFile(program);
    ASSERT_GT(original.size(), 100000u);

    TNcConventions conv;
    struct Case {
        const char* model;
        std::function<void(TUiCustomEditor&)> run;
    };
    const Case cases[] = {
        {"resequence",
         [](TUiCustomEditor& e) {
             TResequenceOptions o;
             o.Recalc = true;
             ResequenceProgram(e, nullptr, o);
         }},
        {"remove_spaces", [&](TUiCustomEditor& e) { AddRemoveSpaces(e, nullptr, false, conv); }},
        {"add_spaces", [&](TUiCustomEditor& e) { AddRemoveSpaces(e, nullptr, true, conv); }},
        {"uppercase", [](TUiCustomEditor& e) { ConvertToUppercase(e, nullptr); }},
        {"cleanup_comments_blanks",
         [&](TUiCustomEditor& e) {
             TFileCleanupOptions o;
             o.RemoveComments = o.RemoveBlankLines = true;
             FileCleanup(e, nullptr, o, conv);
         }},
        {"line_end", [](TUiCustomEditor& e) { ChangeLineBeginEnd(e, nullptr, {"", "", "", ";"}); }},
        {"swap_xy", [](TUiCustomEditor& e) { SwapText(e, {"X", "Y", true}); }},
        {"add_x", [&](TUiCustomEditor& e) { ArithmeticOnWords(e, nullptr, {"X", 1.0, TArithOp::Add}, conv); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string expected = dir.File(std::string(c.model) + ".expected");
        Oracle({c.model, program, expected});
        TUiCustomTextFileEditor e;
        test::LikeNcWindow(e);
        e.LoadFromFile(program);
        c.run(e);
        const std::string result = dir.File(std::string(c.model) + ".result");
        e.SaveToFile(result);
        EXPECT_EQ(FirstDifference(test::ReadFile(result), test::ReadFile(expected)), "");
        e.Undo();
        const std::string undone = dir.File(std::string(c.model) + ".undone");
        e.SaveToFile(undone);
        EXPECT_EQ(FirstDifference(test::ReadFile(undone), original), "");
        EXPECT_FALSE(e.CanUndo());
    }
}

// The benchmark's peer: awk's renumbering and cleanup of the same file give
// the same bytes.
TEST(UtilityRoundTrip, AwkPeerAgrees) {
    test::TempDir dir;
    const std::string program = dir.File("PART.NC");
    Oracle({"generate", "10000", program});
    struct Case {
        const char* script;
        std::function<void(TUiCustomEditor&)> run;
    };
    const Case cases[] = {
        {"resequence.awk", [](TUiCustomEditor& e) { ResequenceProgram(e, nullptr, {}); }},
        {"cleanup.awk",
         [](TUiCustomEditor& e) {
             TFileCleanupOptions o;
             o.RemoveComments = o.RemoveBlankLines = true;
             FileCleanup(e, nullptr, o, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string expected;
        ASSERT_EQ(test::RunProgram({"awk", "-f", std::string(NV_TEST_DIR) + "/" + c.script, program}, expected), 0);
        TUiCustomTextFileEditor e;
        test::LikeNcWindow(e);
        e.LoadFromFile(program);
        c.run(e);
        e.SaveToFile(dir.File("out.NC"));
        EXPECT_EQ(FirstDifference(test::ReadFile(dir.File("out.NC")), expected), "");
    }
}

}  // namespace
}  // namespace nv
