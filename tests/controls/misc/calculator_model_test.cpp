#include "controls/misc/calculator_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>

namespace nv {
namespace {

TUiCalculatorButton Token(const std::string& t) {
    static const std::map<std::string, TUiCalculatorButton> names = {
        {"CT", cbClearTape}, {"Back", cbBack}, {"CE", cbClearEntry}, {"C", cbClear}, {"+", cbAdd},
        {"-", cbSub}, {"*", cbMul}, {"/", cbDiv}, {".", cbDecimal}, {"=", cbEqual}, {"1/x", cbInvert},
        {"+/-", cbChangeSign}, {"%", cbPercent}, {"Sqrt", cbSqrt}, {"MC", cbMemClear}, {"MR", cbMemRecall},
        {"MS", cbMemStore}, {"M+", cbMemAdd}, {"M-", cbMemSub}};
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') return static_cast<TUiCalculatorButton>(cb0 + (t[0] - '0'));
    return names.at(t);
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct Calc {
    TUiCalculatorModel m;
    int beeps = 0;
    std::vector<TUiCalculatorButton> reported;
    explicit Calc(int decimals = 4, TUiCalculatorOptions options = {coShowItemCount, coShowTape}) {
        m.SetDecimals(decimals);
        m.SetOptions(options);
        m.Tape().SetCharWidth(20);
        m.OnBeep = [this] { ++beeps; };
        m.OnButtonPressed = [this](TUiCalculatorButton b) { reported.push_back(b); };
        m.ClearAll();
    }
    Calc& Keys(const std::string& script) {
        std::istringstream in(script);
        std::string t;
        while (in >> t) m.PressButton(Token(t));
        return *this;
    }
    std::string Shown() const { return Trimmed(m.DisplayText()); }
    // The printed lines, without the blank lines of a fresh tape.
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        for (const std::string& l : m.Tape().Lines())
            if (!l.empty()) out.push_back(l);
        return out;
    }
};

TEST(CalculatorKeys, ScriptsShowTheirResults) {
    struct Case {
        const char* script;
        const char* shown;
        int decimals = 4;
        bool separatePercent = false;
    };
    const Case cases[] = {
        {"2 + 3 * 4 =", "20.0000"},
        {"2 + 3 + 4 =", "9.0000"},
        {"2 0 0 + 1 0 %", "220.0000"},
        {"2 0 0 + 1 0 %", "20.0000", 4, true},
        {"2 0 0 + 1 0 % =", "220.0000", 4, true},
        {"9 Sqrt", "3.0000"},
        {"4 1/x", "0.2500"},
        {"9 Sqrt 5", "3.00005"},
        {"1 2 Back", "1"},
        {"7 Back", "0.0000"},
        {"CE +/- 5", "-5"},
        {"5 +/-", "-5.0000"},
        {"2 + 3 = 4", "4"},                       // a digit after a total starts anew
        {"2 + 3 = + 1 =", "6.0000"},              // + after a total continues with it
        {"2 + 3 = =", "5.0000"},                  // a second = keeps the total
        {"2 + 3 = = + 1 =", "6.0000"},
        {"1 0 / 4 =", "2.5000"},
        {"1 0 - 4 * 2 =", "12.0000"},
        {"CE Back", "0.0000"},                    // Back after CE: nothing to take back
        {"CE +/- Back", "0.0000"},                // Back on a lone sign
        {"CE +/- Back 5", "5"},
        {"5 + CE Back 3 =", "8.0000"},
        {"1 . 5 + . 2 5 =", "1.7500"},
        {"5 7 3 1", "57.31", -2},
        {"5 7 3 1 Back", "5.73", -2},
        {"5 7 3 1 + 1 =", "57.32", -2},
        {"2 + 3 =", "5", 0},
        {"1 / 3 =", "0.333333", 0},
    };
    for (const Case& c : cases) {
        Calc k(c.decimals, c.separatePercent ? TUiCalculatorOptions{coShowItemCount, coShowSeparatePercent}
                                              : TUiCalculatorOptions{coShowItemCount});
        k.Keys(c.script);
        EXPECT_EQ(k.Shown(), c.shown) << c.script << " decimals " << c.decimals;
        EXPECT_EQ(k.beeps, 0) << c.script;
    }
}

TEST(CalculatorKeys, FixedPointEntryMovesTheSeparatorPerDigit) {
    Calc k(-2);
    std::vector<std::string> shown;
    for (const char* d : {"5", "7", "3", "1"}) shown.push_back(k.Keys(d).Shown());
    EXPECT_EQ(shown, (std::vector<std::string>{"0.05", "0.57", "5.73", "57.31"}));
    EXPECT_DOUBLE_EQ(static_cast<double>(k.m.DisplayValue()), 57.31);
}

TEST(CalculatorKeys, TotalPrintsCountTotalAndRule) {
    Calc k;
    k.Keys("2 + 3 * 4 =");
    EXPECT_EQ(k.Printed(), (std::vector<std::string>{
                               std::string(17, ' ') + "2 +",
                               std::string(17, ' ') + "3 *",
                               std::string(17, ' ') + "4 =",
                               "002",
                               std::string(11, ' ') + "20.0000 *",
                               std::string(20, '_'),
                           }));
    Calc three;
    three.Keys("2 + 3 + 4 =");
    EXPECT_EQ(three.Printed()[3], "003");
    EXPECT_EQ(Trimmed(three.Printed()[4]), "9.0000 *");
    // Without the item count no count line is printed.
    Calc plain(4, {coShowTape});
    plain.Keys("2 + 3 =");
    EXPECT_EQ(plain.Printed().size(), 4u);
    // A second = neither clears nor prints the total again.
    k.Keys("=");
    EXPECT_EQ(k.Printed().size(), 6u);
    EXPECT_EQ(k.Shown(), "20.0000");
}

TEST(CalculatorKeys, TheSameOperatorTwicePrintsTheOperandValue) {
    Calc k;
    k.Keys("5 + +");
    EXPECT_EQ(k.Printed(), (std::vector<std::string>{std::string(17, ' ') + "5 +",
                                                     std::string(12, ' ') + "5.0000 +"}));
    EXPECT_EQ(k.Shown(), "10.0000");
}

TEST(CalculatorKeys, FaultsShowTheErrorDisplayUntilClear) {
    for (const char* script : {"5 / 0 =", "0 1/x", "4 +/- Sqrt"}) {
        Calc k;
        k.Keys(script);
        EXPECT_EQ(k.m.DisplayText().substr(k.m.DisplayText().size() - 9), "******   ") << script;
        EXPECT_EQ(k.beeps, 1) << script;
        k.Keys("+");
        EXPECT_EQ(k.beeps, 2) << script;
        EXPECT_EQ(Trimmed(k.m.DisplayText()), "******") << script;
        k.Keys("C");
        EXPECT_EQ(k.Shown(), "0") << script;
        k.Keys("2 + 2 =");
        EXPECT_EQ(k.Shown(), "4.0000") << script;
        EXPECT_EQ(k.beeps, 2) << script;
    }
}

TEST(CalculatorKeys, DisplayValuesTooLongForTheDisplayShowTheErrorDisplay) {
    struct Case { long double value; int decimals; bool fits; };
    const Case cases[] = {
        {1e300L, 18, false}, {-1e200L, -18, false}, {1e4000L, 4, false}, {1e4000L, 0, true},
        {12.5L, std::numeric_limits<int>::min(), true}, {12.5L, std::numeric_limits<int>::max(), true},
    };
    for (const Case& c : cases) {
        Calc k(c.decimals);
        EXPECT_NO_THROW(k.m.SetDisplayValue(c.value)) << double(c.value) << ' ' << c.decimals;
        EXPECT_EQ(k.m.DisplayValue(), c.value);
        EXPECT_EQ(k.Shown() != "******", c.fits) << double(c.value) << ' ' << c.decimals;
        EXPECT_EQ(k.beeps, c.fits ? 0 : 1);
        k.Keys("C 2 + 2 =");  // C recovers from the error display
        EXPECT_NE(k.Shown(), "******");
    }
}

TEST(CalculatorKeys, EqualsRightAfterClearClearsAgainAndReportsClear) {
    Calc k;
    k.Keys("5 + 3 C =");
    EXPECT_EQ(k.reported.back(), cbClear);
    EXPECT_EQ(k.Shown(), "0");
    k.Keys("= =");
    EXPECT_EQ(k.reported.back(), cbClear);
    // A second C in a row prints no second rule.
    Calc c;
    c.Keys("C C");
    EXPECT_EQ(c.Printed(), std::vector<std::string>{std::string(20, '_')});
}

TEST(CalculatorKeys, MemoryKeys) {
    struct Case {
        const char* script;
        const char* shown;
        double memory;
    };
    const Case cases[] = {
        {"2 + 3 = MS", "5.0000", 5},
        {"2 + 3 = MS MC", "5.0000", 0},
        {"7 M+ 2 M+", "2", 9},
        {"7 M+ 2 M-", "2", 5},
        {"3 MS C 5 - MR =", "2.0000", 3},
        {"3 MS C MR =", "3.0000", 3},
        // While + is pending, M+ stores the operand without becoming a
        // further operand of the sum: 2 + 3 still gives 5.
        {"2 + 3 M+ =", "5.0000", 3},
        {"2 + 3 M- =", "5.0000", -3},
        {"4 MS 2 + 3 MC =", "5.0000", 0},
        {"2 + 3 = M+", "5.0000", 5},
    };
    for (const Case& c : cases) {
        Calc k;
        k.Keys(c.script);
        EXPECT_EQ(k.Shown(), c.shown) << c.script;
        EXPECT_DOUBLE_EQ(static_cast<double>(k.m.Memory()), c.memory) << c.script;
    }
}

TEST(CalculatorKeys, TapeRecallTakesTheNumberWithoutAnExtraOperand) {
    Calc k;
    k.Keys("4 +/- . 5 + 1 =");  // prints -4.5 +, 1 =, total -3.5
    auto line = [&k] {
        for (int i = 0; i < k.m.Tape().LineCount(); ++i)
            if (Trimmed(k.m.Tape().Lines()[static_cast<size_t>(i)]) == "-4.5 +") return i;
        return -1;
    };
    // Recall while 10 + is pending: the sum uses the recalled number once.
    k.Keys("1 0 +");
    ASSERT_TRUE(k.m.RecallTapeLine(line()));
    EXPECT_EQ(k.Shown(), "-4.5000");
    k.Keys("=");
    EXPECT_EQ(k.Shown(), "5.5000");
    // After a total, recall and + continue with the recalled number.
    ASSERT_TRUE(k.m.RecallTapeLine(line()));
    k.Keys("+ 1 =");
    EXPECT_EQ(k.Shown(), "-3.5000");
    // Count lines and rules recall nothing.
    for (int i = 0; i < k.m.Tape().LineCount(); ++i) {
        const std::string t = Trimmed(k.m.Tape().Lines()[static_cast<size_t>(i)]);
        if (t == "002" || t == std::string(20, '_')) {
            EXPECT_FALSE(k.m.RecallTapeLine(i)) << t;
        }
    }
}

TEST(CalculatorKeys, TypedAndPastedText) {
    Calc k;
    k.m.TypeText("12+3=");
    EXPECT_EQ(k.Shown(), "15.0000");
    k.m.TypeText("7*6=");
    EXPECT_EQ(k.Shown(), "42.0000");
    k.m.TypeText("abc");
    EXPECT_EQ(k.Shown(), "0");
    // A comma locale: the separator key and the display use ','.
    Calc comma;
    comma.m.SetDecimalSeparator(',');
    comma.m.TypeText("1,5*2=");
    EXPECT_EQ(comma.Shown(), "3,0000");
}

TEST(CalculatorTape, LinesFeedAndRealign) {
    TUiCalcTape t;
    t.SetCharWidth(20);
    t.InitialiseOnce();
    EXPECT_EQ(t.LineCount(), 30);
    t.AddLine("12.0000", "+");
    EXPECT_EQ(t.Lines().back(), std::string(11, ' ') + "12.0000 +");
    t.AddLine("12.0000", "SQ");
    EXPECT_EQ(t.Lines().back().size(), 21u);
    t.AddSeparator('_');
    EXPECT_EQ(t.Lines().back(), std::string(20, '_'));
    for (int i = 3; i < 30; ++i) t.AddCountLine("003");
    EXPECT_EQ(t.LineCount(), 30);
    t.AddCountLine("004");
    EXPECT_EQ(t.LineCount(), 31);

    // Narrowing by 3 removes 3 leading blanks where they are all blanks.
    TUiCalcTape n;
    n.SetCharWidth(20);
    n.AddLine("12.0000", "+");
    n.AddLine("12345678901234567", "=");  // one leading blank only
    n.AddSeparator('_');
    n.SetCharWidth(17);
    EXPECT_EQ(n.Lines()[27], std::string(8, ' ') + "12.0000 +");
    EXPECT_EQ(n.Lines()[28], " 12345678901234567 =");
    EXPECT_EQ(n.Lines()[29], std::string(20, '_'));  // rules are not cut
    n.SetCharWidth(22);
    EXPECT_EQ(n.Lines()[27], std::string(13, ' ') + "12.0000 +");
    EXPECT_EQ(n.Lines()[29], std::string(22, '_'));

    t.ClearLines();
    EXPECT_EQ(t.LineCount(), 31);
    for (const std::string& l : t.Lines()) EXPECT_TRUE(l.empty());
}

TEST(CalculatorTape, NegativeLinesAndPaperMark) {
    TUiCalcTape t;
    t.SetCharWidth(20);
    t.SetPaperLimit(5);
    t.InitialiseOnce();
    for (int i = 0; i < 20; ++i) t.AddLine(i % 2 ? "-4.5000" : "1.0000", "=");
    // First printed line at index 10 (30 lines, 20 printed at the bottom).
    EXPECT_FALSE(t.PaperMarked(14));
    EXPECT_TRUE(t.PaperMarked(15));
    EXPECT_TRUE(t.Negative(11));
    EXPECT_FALSE(t.Negative(10));
    auto v = t.Recall(11, '.');
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(static_cast<double>(*v), -4.5);
}

}  // namespace
}  // namespace nv
