#include "shell/core/macro_library.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace nv {
namespace {

TEST(MacroLibrary, SlotsLinesAndShorterSaves) {
    test::TempDir dir;
    const std::string ini = dir.File("WPOSTS.INI");
    test::WriteFile(ini, "[Haas]\r\nM1N=A\r\nM1L1=a1\r\nM2N=B\r\nM2L1=b1\r\nM3N=C\r\nM3L1=c1\r\nM5N=E\r\n[Other]\r\nM1N=X\r\n");
    TMacroLibrary lib(ini, "Haas");
    EXPECT_EQ(lib.Names(), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_EQ(lib.SlotOf("C"), 3);

    // Slot 3 freed is taken by the next macro saved.
    lib.Delete("C");
    EXPECT_TRUE(lib.Save("New", {"G00"}));
    EXPECT_EQ(lib.SlotOf("New"), 3);

    // A 30-line macro saved shorter leaves none of its old lines behind.
    std::vector<std::string> many;
    for (int k = 1; k <= 30; ++k) many.push_back("L" + std::to_string(k));
    EXPECT_TRUE(lib.Save("A", many));
    EXPECT_EQ(lib.Lines("A"), many);
    EXPECT_TRUE(lib.Save("A", {"one"}));
    EXPECT_EQ(lib.Lines("A"), std::vector<std::string>{"one"});
    std::string file = test::ReadFile(ini);
    EXPECT_EQ(file.find("L30"), std::string::npos);
    lib.Delete("A");
    EXPECT_TRUE(lib.Save("Z", {}));
    EXPECT_EQ(lib.Lines("Z"), std::vector<std::string>{});  // slot 1 again, no line of A resurfaces
    EXPECT_EQ(lib.SlotOf("Z"), 1);

    EXPECT_TRUE(lib.Rename("B", "B2", {"b"}));
    EXPECT_EQ(lib.SlotOf("B"), 0);
    EXPECT_EQ(lib.Lines("B2"), std::vector<std::string>{"b"});
    EXPECT_EQ(TMacroLibrary(ini, "Other").Names(), std::vector<std::string>{"X"});
    EXPECT_TRUE(TMacroLibrary(ini, "").Names().empty());
}

TEST(MacroLibrary, AFullLibraryLosesNothing) {
    test::TempDir dir;
    const std::string ini = dir.File("WPOSTS.INI");
    TMacroLibrary lib(ini, "M");
    for (int n = 1; n <= MacroSlots; ++n) ASSERT_TRUE(lib.Save("m" + std::to_string(n), {"x"}));
    EXPECT_FALSE(lib.Save("one more", {"y"}));
    EXPECT_EQ(lib.Names().size(), 100u);
    EXPECT_TRUE(lib.Save("m50", {"z"}));  // an existing one still saves in its own slot
    EXPECT_EQ(lib.Lines("m50"), std::vector<std::string>{"z"});
}

TEST(MacroLibrary, Expansion) {
    std::vector<std::string> prompts;
    std::vector<std::string> answers = {"1", "2"};
    auto ask = [&](const std::string& prompt, std::string& value) {
        prompts.push_back(prompt);
        EXPECT_EQ(value, "0");
        if (answers.empty()) return false;
        value = answers.front();
        answers.erase(answers.begin());
        return true;
    };
    std::string out;
    ASSERT_TRUE(ExpandMacro({"G01 X#Y# F<##>"}, ask, out));
    EXPECT_EQ(out, "G01 X1Y2 F<#>\r\n");
    EXPECT_EQ(prompts, (std::vector<std::string>{"Enter Setting for Register -X-", "Enter Setting for Register -Y-"}));
    prompts.clear();
    answers = {"7"};
    ASSERT_TRUE(ExpandMacro({"T#<Tool number> M06", "G43"}, ask, out));
    EXPECT_EQ(out, "T7 M06\r\nG43\r\n");
    EXPECT_EQ(prompts, std::vector<std::string>{"Tool number"});
    // Cancel inserts nothing.
    out = "unchanged";
    EXPECT_FALSE(ExpandMacro({"X#"}, ask, out));
    EXPECT_EQ(out, "unchanged");
}

}  // namespace
}  // namespace nv
