#include "shell/core/jump_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace nv {
namespace {

TEST(JumpList, WhichLinesAreListed) {
    TJumpRules rules;  // "(" comments, "O" programs, "<" line comments
    struct Case {
        const char* line;
        TJumpKind kind;
        bool listed;
    } cases[] = {
        {"T1 M06", TJumpKind::Tool, true},
        {"N10 G00 X1 T02", TJumpKind::Tool, true},
        {"(T1 DRILL)", TJumpKind::Tool, false},        // the T sits in a comment
        {"T3 M06 (TOOL 3)", TJumpKind::Tool, true},    // T before the comment
        {"G00 X1 (T4)", TJumpKind::Tool, false},
        {"<T5 M06", TJumpKind::Tool, false},           // a line comment is never listed
        {"t6 m06", TJumpKind::Tool, false},            // case-sensitive
        {"", TJumpKind::Tool, false},
        {"O1000", TJumpKind::SubProgram, true},
        {"(O1000)", TJumpKind::SubProgram, false},
        {"<O2000", TJumpKind::SubProgram, true},       // only tools skip line comments
        {"G01 X1", TJumpKind::SubProgram, false},
    };
    for (const Case& c : cases) EXPECT_EQ(JumpLineListed(c.line, c.kind, rules), c.listed) << c.line;

    // Another machine's comment start and program letter.
    rules.CommentStart = "[";
    rules.ProgramLetter = ":";
    EXPECT_TRUE(JumpLineListed("(T1) T1", TJumpKind::Tool, rules));
    EXPECT_FALSE(JumpLineListed("[T1]", TJumpKind::Tool, rules));
    EXPECT_TRUE(JumpLineListed(":100", TJumpKind::SubProgram, rules));
}

TEST(JumpList, EntriesCarryTheirLinesAndRanges) {
    std::vector<std::string> program = {"%", "O1000", "(T1 CENTER DRILL)", "T1 M06", "G00 X0", "T2 M06",
                                        "G01 X1", "M30"};
    TJumpList list = BuildJumpList(
        static_cast<int>(program.size()), [&](int l) { return std::string_view(program[static_cast<size_t>(l - 1)]); },
        TJumpKind::Tool, TJumpRules{});
    EXPECT_EQ(list.Texts, (std::vector<std::string>{"T1 M06", "T2 M06"}));
    EXPECT_EQ(list.Lines, (std::vector<int>{4, 6}));
    int start = 0, end = 0;
    ASSERT_TRUE(JumpRange(list, 0, 8, start, end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 5);
    ASSERT_TRUE(JumpRange(list, 1, 8, start, end));
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 8);  // the last entry runs to the last line
    EXPECT_FALSE(JumpRange(list, -1, 8, start, end));
    EXPECT_FALSE(JumpRange(list, 2, 8, start, end));

    // Lines are read at most 1024 characters long.
    std::string longLine = std::string(1100, 'X') + "T9";
    TJumpList none = BuildJumpList(1, [&](int) { return std::string_view(longLine); }, TJumpKind::Tool, TJumpRules{});
    EXPECT_TRUE(none.Texts.empty());
}

}  // namespace
}  // namespace nv
