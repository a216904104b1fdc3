#include "ncutil/core/bmacro.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

TBMacroResult RunMacro(const Lines& program, const Lines& predefined = {}, TBMacroSettings s = {},
                       TBMacroHost host = {}, TBMacroInterpreter** keep = nullptr) {
    static std::unique_ptr<TBMacroInterpreter> last;
    last = std::make_unique<TBMacroInterpreter>(s, host);
    if (keep) *keep = last.get();
    return last->Run(predefined, program);
}

TEST(BMacro, ExpandsLinesAndStops) {
    TBMacroInterpreter* in = nullptr;
    TBMacroResult r = RunMacro({"N10 G01 X[#1*2] Y#1 (CUT)", "G00 X0 (A) (B)", "(ONLY)", "M30", "G01 X9"},
                               {"#1=2.5"}, {}, {}, &in);
    EXPECT_EQ(r.ErrorCode, 0);
    EXPECT_EQ(r.Output, (Lines{"G01X5.0000Y2.5000(CUT)", "G00X0(B)", "(ONLY)", "M30"}));
    EXPECT_EQ(in->Variable(5001), 0);  // the last G00 X0
    TBMacroSettings s;
    s.KeepComments = false;
    s.KeepSequence = true;
    s.StopCode.clear();
    r = RunMacro({"N10 G01 X1 (CUT)", "(ONLY)", "M30", "G01 X9"}, {}, s);
    EXPECT_EQ(r.Output, (Lines{"N10G01X1", "M30", "G01X9"}));
}

TEST(BMacro, ErrorsAndTheirTexts) {
    struct Case {
        Lines program;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {{"#1=#2"}, 1, "Variable [2] Not Defined"},
        {{"#0=1"}, 17, "Cannot Assign Variable 0"},
        {{"X=1"}, 3, "First Character of a Variable Assignment Must be \"#\"\r\nX=1"},
        {{"#1=1/0"}, 5, "Cannot Evaluate Right Side of Assignment\r\nDivision by zero\r\n1/>>0"},
        {{"#3000=7(TOOL BROKEN)"}, 14, "Macro Alarm #3000\r\nMSG= (TOOL BROKEN)\r\nNUM= 7.0000"},
        {{"G01 X[1+2"}, 7, "Unbalanced Brackets [] in Expression\r\nG01X[1+2"},
        {{"G01 X#"}, 6, "Bad variable Reference\r\nG01X#"},
        {{"IF[1XX2]GOTO5"}, 9, "Invalid Logical Operator\r\nIF[1XX2]GOTO5"},
        {{"GOTO20", "N30 X1"}, 10, "GOTO: Target Line \"N20\" Not Found"},
        {{"WHILE[1LT2]DO4", "END4"}, 12, "\"DO/END\" Number out or Range [4]"},
        {{"WHILE[1GT2]DO1"}, 13, "Target DO/END number [1] Not Found"},
        {{"#100000=1"}, 18, "Variable Number [100000] Out of Range"},
        {{"M97P50", "M30"}, 10, "M97: Target Line \"N50\" Not Found"},
    };
    for (const Case& c : cases) {
        TBMacroResult r = RunMacro(c.program);
        EXPECT_EQ(r.ErrorCode, c.code) << c.program[0];
        EXPECT_EQ(r.ErrorText, c.text) << c.program[0];
    }
}

TEST(BMacro, JumpsLoopsAndConditions) {
    TBMacroResult r = RunMacro({"#1=0", "WHILE[#1LT3]DO1", "G01 X#1", "#1=#1+1", "END1", "M30"});
    EXPECT_EQ(r.Output, (Lines{"G01X0.0000", "G01X1.0000", "G01X2.0000", "M30"}));
    r = RunMacro({"#1=2", "IF[#1EQ2]GOTO20", "X1", "N0020 X2", "IF[#1GT5]THEN#2=1", "IF[#1LE2]THEN#2=7", "X#2",
                  "IF[#1NE2]M99", "X3"});
    EXPECT_EQ(r.Output, (Lines{"X2", "X7.0000", "X3"}));
    // An endless loop ends at the step limit with its own message.
    TBMacroSettings s;
    s.StepLimit = 1000;
    r = RunMacro({"N1 X1", "GOTO1"}, {}, s);
    EXPECT_EQ(r.ErrorCode, 19);
    EXPECT_LE(r.Output.size(), 1000u);
    // Cancel is polled after every statement.
    int polls = 0;
    TBMacroHost host;
    host.Cancelled = [&] { return ++polls >= 3; };
    r = RunMacro({"X1", "X2", "X3", "X4"}, {}, {}, host);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Output.size(), 3u);
}

// A loop whose steps are spent looking through lines (a jump to a far
// line, a false WHILE skipping a long body, an END going back to a far DO,
// a long local sub-program copied) stops at the step limit in the line
// that looks, before another statement runs.
TEST(BMacro, LinesLookedThroughCountAsSteps) {
    const Lines filler(3000, "#2=2");
    auto with = [&](Lines head, Lines tail) {
        head.insert(head.end(), filler.begin(), filler.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        const char* what;
        Lines program;
        int line;
    };
    const Case cases[] = {
        {"a jump to a far line", with({"GOTO9"}, {"N9 X1", "GOTO9"}), 1},
        {"a false WHILE", with({"N1 WHILE[1EQ2]DO1"}, {"END1", "X1", "GOTO1"}), 1},
        {"an END far from its DO", with({"WHILE[1EQ1]DO1", "X1", "GOTO2"}, {"N2 END1"}), 3},
        {"a long local sub-program", with({"M97P5", "M30", "N5 X1"}, {"M99"}), 1},
    };
    TBMacroSettings s;
    s.StepLimit = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBMacroResult r = RunMacro(c.program, {}, s);
        EXPECT_EQ(r.ErrorCode, 19);
        EXPECT_EQ(r.ErrorText,
                  "Macro Program Stopped After 1000 Steps in Line " + std::to_string(c.line) + " (Endless Loop?)");
        EXPECT_EQ(r.ErrorLine, c.line);
        EXPECT_LE(r.Output.size(), 1u);
    }
    // In a sub-program file the file is named too.
    test::TempDir dir;
    test::WriteFile(dir.File("O0007.TAP"), "O0007\r\nN1 X1\r\nGOTO1\r\n");
    s.SubFolder = dir.Path();
    TBMacroResult r = RunMacro({"M98P7"}, {}, s);
    EXPECT_EQ(r.ErrorText, "Macro Program Stopped After 1000 Steps in Line 3 of " + dir.File("O0007.TAP") +
                               " (Endless Loop?)");
}

TEST(BMacro, OperatorPromptsTheValue) {
    TBMacroHost host;
    std::string asked;
    host.AskValue = [&](const std::string& prompt, double& v) {
        asked = prompt;
        EXPECT_EQ(v, 0);
        v = 12.5;
        return true;
    };
    TBMacroInterpreter* in = nullptr;
    RunMacro({"#5=0(?? ENTER DEPTH)", "Z-#5"}, {}, {}, host, &in);
    EXPECT_EQ(asked, "(?? ENTER DEPTH)");
    EXPECT_EQ(in->Variable(5), 12.5);
    host.AskValue = [](const std::string&, double&) { return false; };
    EXPECT_EQ(RunMacro({"#5=0(?? DEPTH)"}, {}, {}, host).ErrorCode, 14);
}

TEST(BMacro, SubProgramsAndMacroCalls) {
    test::TempDir dir;
    test::WriteFile(dir.File("O0012.TAP"), "O0012\r\nG01 X#24\r\nM99\r\n");
    test::WriteFile(dir.File("O9000.TAP"), "O9000\r\nG01 Z[#1+#2] Y#24\r\n#1=99\r\nM99\r\n");
    test::WriteFile(dir.File("O9001.TAP"), "O9001\r\nG01 X#24 Y#1\r\nM99\r\n");
    TBMacroSettings s;
    s.SubFolder = dir.Path();
    TBMacroInterpreter* in = nullptr;
    TBMacroResult r = RunMacro({"#24=1", "M98P20012", "M30"}, {}, s, {}, &in);
    EXPECT_EQ(r.Output, (Lines{"G01X1.0000", "G01X1.0000", "M30"}));
    r = RunMacro({"#24=1", "M98P12L3", "M30"}, {}, s);
    EXPECT_EQ(r.Output.size(), 4u);
    // G65 passes arguments and gives the caller its own values back.
    r = RunMacro({"#1=5", "G65P9000A1.0B2.0X10.0", "G01 Z#1"}, {}, s, {}, &in);
    EXPECT_EQ(r.ErrorCode, 0) << r.ErrorText;
    EXPECT_EQ(r.Output, (Lines{"G01Z3.0000Y10.0000", "G01Z5.0000"}));
    EXPECT_EQ(in->Variable(5001), 10);
    EXPECT_EQ(in->Variable(1), 5);
    EXPECT_EQ(in->Variable(24), VacantValue);
    // G66 and three lines: four passes, the lines themselves not written.
    r = RunMacro({"G66P9001A1X1", "X2", "X3", "X4", "G67", "M30"}, {}, s);
    EXPECT_EQ(r.Output, (Lines{"G01X1.0000Y1.0000", "G01X2.0000Y1.0000", "G01X3.0000Y1.0000", "G01X4.0000Y1.0000",
                               "M30"}));
    // A conditional call runs only when its condition holds.
    r = RunMacro({"#24=1", "IF[1GT2]M98P12", "IF[2GT1]M98P12", "M30"}, {}, s);
    EXPECT_EQ(r.Output, (Lines{"G01X1.0000", "M30"}));
    // M97 in the program itself.
    r = RunMacro({"M97P100L2", "M30", "N100 G01 X1", "M99"}, {}, s);
    EXPECT_EQ(r.Output, (Lines{"G01X1", "G01X1", "M30"}));
    // A missing file, and nesting beyond 15 levels.
    std::string informed;
    TBMacroHost host;
    host.Inform = [&](const std::string& t) { informed = t; };
    r = RunMacro({"M98P77"}, {}, s, host);
    EXPECT_EQ(r.ErrorCode, 15);
    EXPECT_EQ(informed, "Sub File Not Found: " + dir.File("O0077.TAP"));
    test::WriteFile(dir.File("O0001.TAP"), "O0001\r\nM98P1\r\nM99\r\n");
    r = RunMacro({"M98P1"}, {}, s);
    EXPECT_EQ(r.ErrorCode, 16);
    EXPECT_EQ(r.ErrorText, "Sub Program Nested Greater Than 15 Levels");
}

TEST(BMacro, VariableTableIsBounded) {
    Lines program;
    for (int n = 1; n <= 996; ++n) program.push_back("#" + std::to_string(n + 100) + "=1");
    // #5001..#5003 are in the table from the start: 997 more fill it.
    program.push_back("#2000=1");
    EXPECT_EQ(RunMacro(program).ErrorCode, 0);
    program.push_back("#2001=1");
    TBMacroResult r = RunMacro(program);
    EXPECT_EQ(r.ErrorCode, 2);
    EXPECT_EQ(r.ErrorText, "More than 1000] Variables Defined");
}

// Hostile programs end with a result in bounded time and memory: a G word
// of thirty digits (past any integer) and a loop around a long line, which
// would fill the memory long before the statement limit.
TEST(BMacro, HugeWordsAndRunawayOutputAreBounded) {
    const int status = test::RunBounded(
        [] {
            TBMacroResult r = RunMacro({"G04444444444444444444444444441 X1", "G1 X2", "M30"});
            if (r.ErrorCode != 0 || r.Output.size() != 3) throw 1;

            r = RunMacro({"N1 X" + std::string(2000, '7'), "GOTO1"});
            if (r.ErrorCode != 20 || r.ErrorText != "Macro Output Larger Than 256 MB, Program Stopped") throw 2;
            // The cap is a setting: a small one stops a small loop.
            TBMacroSettings s;
            s.OutputLimit = 1000;
            r = RunMacro({"N1 X12345", "GOTO1"}, {}, s);
            if (r.ErrorCode != 20 || r.Output.size() != 1000 / (6 + 32)) throw 3;
        },
        size_t{3} << 30, 120);
    EXPECT_EQ(status, 0);
    // Call targets and pass counts past any integer.
    EXPECT_EQ(RunMacro({"M97 P" + std::string(80, '5'), "M30"}).ErrorCode, 10);
    EXPECT_EQ(RunMacro({"M97 P-" + std::string(80, '5'), "M30"}).ErrorCode, 10);
    EXPECT_EQ(RunMacro({"M98 P" + std::string(80, '5'), "M30"}).ErrorCode, 15);
    TBMacroSettings s;
    s.StepLimit = 1000;
    EXPECT_EQ(RunMacro({"M97 P5 L" + std::string(30, '9'), "M30", "N5 X1", "M99"}, {}, s).ErrorCode, 19);
}

// A generated program of 2,000 blocks (assignments, WHILE loops, IF/GOTO
// jumps, expressions with the macro functions) gives the output an
// independent Python model of those statements gives.
TEST(BMacro, AgreesWithAnIndependentModelOnAGeneratedProgram) {
    test::TempDir dir;
    const std::string model = std::string(NV_TEST_DIR) + "/bmacro_model.py";
    std::string out;
    ASSERT_EQ(test::RunProgram({test::Python3(), model, "generate", "2000", dir.File("M.NC")}, out), 0);
    ASSERT_EQ(test::RunProgram({test::Python3(), model, "run", dir.File("M.NC"), dir.File("M.OUT")}, out), 0) << out;
    Lines program, expected;
    std::string text = test::ReadFile(dir.File("M.NC")), want = test::ReadFile(dir.File("M.OUT"));
    for (size_t s = 0, e; (e = text.find("\r\n", s)) != std::string::npos; s = e + 2) program.push_back(text.substr(s, e - s));
    for (size_t s = 0, e; (e = want.find("\r\n", s)) != std::string::npos; s = e + 2) expected.push_back(want.substr(s, e - s));
    ASSERT_GT(expected.size(), 1000u);
    TBMacroResult r = RunMacro(program);
    EXPECT_EQ(r.ErrorCode, 0) << r.ErrorText;
    ASSERT_EQ(r.Output.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(r.Output[k], expected[k]) << "output line " << k + 1;
}

}  // namespace
}  // namespace nv
