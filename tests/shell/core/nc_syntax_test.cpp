#include "shell/core/nc_syntax.h"

#include <gtest/gtest.h>

namespace nv {
namespace {

using K = TNcSyntaxKind;

// One letter per character: A address, N number, C comment, T tool.
std::string Kinds(const std::string& line, const std::string& c1 = "(", const std::string& c2 = ")",
                  bool tools = true) {
    std::string out(line.size(), '?');
    for (const TNcSyntaxRun& r : NcSyntaxRuns(line, line, c1, c2, "<", tools)) {
        char k = r.Kind == K::Address ? 'A' : r.Kind == K::Number ? 'N' : r.Kind == K::Comment ? 'C' : 'T';
        for (int i = 0; i < r.Length; ++i) out[r.Start + i] = k;
    }
    return out;
}

TEST(NcSyntax, WordsNumbersToolsAndComments) {
    struct Case {
        const char* line;
        const char* kinds;
        bool tools;
    } cases[] = {
        {"N10 G01 X1.5 T12 (FACE)", "ANNAANNAANNNATTTACCCCCC", true},
        {"N10 T12", "ANNAANN", false},                 // tools not highlighted: letter and number
        {"<T5 X1 (A)", "CCCCCCCCCC", true},            // a line comment stays a comment to the end
        {"X1 (OPEN", "ANACCCCC", true},                // no end in the line
        {"X-2.(A)Y+3", "ANNNCCCANN", true},
        {"T1.5-X", "TTTTTA", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Kinds(c.line, "(", ")", c.tools), c.kinds) << c.line;
    // Empty delimiters are taken as "{" and "|".
    EXPECT_EQ(Kinds("X1{C}|Y", "", ""), "ANCCCCA");
}

TEST(NcSyntax, CommentEndCountsOnlyWhenTheWholeLineHasIt) {
    // The visible part starts inside the line; the end lies in the visible part.
    std::string line = "G01 (A) X2";
    auto runs = NcSyntaxRuns(std::string_view(line).substr(4), line, "(", ")", "<", true);
    EXPECT_EQ(runs, (std::vector<TNcSyntaxRun>{{0, 3, K::Comment}, {3, 2, K::Address}, {5, 1, K::Number}}));
    // An end that the line lacks never closes: everything after "(" stays a comment.
    std::string open = "G01 (A X2";
    runs = NcSyntaxRuns(std::string_view(open).substr(4), open, "(", ")", "<", true);
    EXPECT_EQ(runs, (std::vector<TNcSyntaxRun>{{0, 5, K::Comment}}));
}

}  // namespace
}  // namespace nv
