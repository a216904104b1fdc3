// The thread cycle in five dialects: the defaults' lines, the words that
// follow the fields, and Import reading every generated cycle back into
// the fields it was made from.
#include "cam/core/g76_cycle.h"

#include "cam_test_kit.h"
#include "shell/maths/wmathlib.h"

namespace nv {
namespace {

TThreadDialect D(int i) { return static_cast<TThreadDialect>(i); }

TEST(ThreadCycle, DefaultsInEachDialect) {
    const std::vector<std::string> want[] = {
        {"G76 P000029 Q100 R0.", "G76 X0.9234 Z-1. P383 Q100 F0.0625"},
        {"G76 X0.9234 Z-1. K0.0383 D0.01 A29 P1 F0.0625"},
        {"G76 X0.9234 Z-1. K0.0383 D0.01 A29 P1 F0.0625"},
        {"G76 X0.9234 Z-1. F0.0625 H0.01 I29 C0.1 B0. J0."},
        {"G71 X0.9234 Z-1. D0.0383 H0.01 U0. B58 F0.0625"},
    };
    for (int d = 0; d < kThreadDialectCount; ++d) {
        SCOPED_TRACE(kThreadDialectNames[d]);
        const TG76Output out = GenerateThreadCycle(TG76Fields{}, D(d));
        EXPECT_EQ(out.Message, "");
        EXPECT_EQ(out.Lines, want[d]);
        EXPECT_EQ(int(out.Lines.size()), ThreadDialectLines(D(d)));
    }
}

TEST(ThreadCycle, WordsFollowTheFields) {
    struct Case {
        const char* name;
        void (*set)(TG76Fields&);
        TThreadDialect dialect;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"internal, radius mode, rapid to start, option 4, register E",
         [](TG76Fields& f) {
             f.Internal = true, f.RadiusMode = true, f.RapidToStart = true, f.SingleLineOption = 3;
             f.PitchRegister = "E", f.P[7] = "0.2";
         },
         TThreadDialect::HaasSingle,
         {"G00 X0.9 Z0.2", "G76 X1.0383 Z-1. K0.0383 D0.01 A29 P4 E0.0625"}},
        {"spring passes and a taper on the double line",
         [](TG76Fields& f) { f.P[14] = "2.7", f.P[3] = "-1.7833", f.P[10] = "60"; }, TThreadDialect::FanucDouble,
         {"G76 P020060 Q100 R0.", "G76 X0.98567 Z-1. P383 Q100 F0.0625 R0.03113"}},
        {"an empty register is F", [](TG76Fields& f) { f.PitchRegister = ""; f.P[14] = "3"; },
         TThreadDialect::Mach3Single, {"G76 X0.9234 Z-1. Q3. F0.0625 H0.01 I29 C0.1 B0. J0."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TG76Fields f;
        c.set(f);
        EXPECT_EQ(GenerateThreadCycle(f, c.dialect).Lines, c.lines);
    }
}

TEST(ThreadCycle, RefusesFieldsWithoutANumberAndCodesAbove99) {
    TG76Fields f;
    f.P[2] = "1/";
    TG76Output out = GenerateThreadCycle(f, TThreadDialect::HaasSingle);
    EXPECT_TRUE(out.Lines.empty());
    EXPECT_EQ(out.Message, "Invalid number in Thread Pitch (1/TPI): \"1/\"");
    f = TG76Fields{};
    f.P[14] = "100";
    out = GenerateThreadCycle(f, TThreadDialect::FanucDouble);
    EXPECT_TRUE(out.Lines.empty());
    EXPECT_FALSE(out.Message.empty());
    EXPECT_EQ(GenerateThreadCycle(f, D(-1)).Message, "Select the dialect of the thread cycle");
    EXPECT_EQ(ImportThreadCycle({"G76"}, D(5), f), "Select the dialect of the thread cycle");
    // Single-line forms take any count.
    EXPECT_FALSE(GenerateThreadCycle(f, TThreadDialect::Mach3Single).Lines.empty());
}

TEST(ThreadCycle, ReadsWordsWithAndWithoutPoint) {
    double v = 0;
    EXPECT_TRUE(GetWordValue("G76 Q150", 'Q', v));
    EXPECT_DOUBLE_EQ(v, 0.015);
    EXPECT_TRUE(GetWordValue("G76 Q1.5", 'Q', v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_TRUE(GetWordValue("G76 Z-1.", 'Z', v));
    EXPECT_DOUBLE_EQ(v, -1);
    EXPECT_FALSE(GetWordValue("G76 Q", 'Q', v));
    EXPECT_FALSE(GetWordValue("G76 QX", 'Q', v));
    EXPECT_FALSE(GetWordValue("G76 X1", 'q', v));
}

double Num(const std::string& text) {
    double v = 0;
    EXPECT_TRUE(TryEvaluateText(text, v, false)) << text;
    return v;
}

TEST(ThreadCycle, ImportRestoresTheFieldsOfEveryDialect) {
    // The fields each dialect writes; Import must give them back.
    const std::vector<int> carried[] = {{1, 2, 3, 4, 6, 10, 11, 12, 14},
                                        {1, 2, 3, 4, 6, 10, 11},
                                        {1, 2, 3, 4, 6, 10, 11},
                                        {1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14},
                                        {1, 2, 3, 4, 6, 10, 11, 12}};
    for (const char* taper : {"0", "-1.7833"})
        for (bool internal : {false, true}) {
            TG76Fields made;
            made.P = {"", "1.25", "0.05", taper, "0", "0", "-0.875", "0", "0", "0.08", "30", "0.012", "0.002",
                      "0.001", "2"};
            made.SingleLineOption = 2;
            made.Internal = internal;
            for (int d = 0; d < kThreadDialectCount; ++d) {
                // Mach 3 takes the depth from the pitch; the double line's P
                // word carries four decimals.
                made.P[4] = d == 3 ? UnIsoThreadDepth(made) : "0.0307";
                SCOPED_TRACE(std::string(kThreadDialectNames[d]) + (internal ? " internal" : " external") +
                             " taper " + taper);
                const TG76Output out = GenerateThreadCycle(made, D(d));
                ASSERT_EQ(out.Message, "");
                TG76Fields read = made;
                for (int i : carried[d]) read.P[i] = "7";
                if (d == 1 || d == 2) read.SingleLineOption = 0;
                ASSERT_EQ(ImportThreadCycle(out.Lines, D(d), read), "") << test::Joined(out.Lines);
                for (int i = 1; i <= 14; ++i)
                    EXPECT_NEAR(Num(read.P[i]), Num(made.P[i]), i == 3 ? 2e-3 : 1e-4) << kG76Labels[i];
                EXPECT_EQ(read.SingleLineOption, made.SingleLineOption);
            }
        }
}

TEST(ThreadCycle, ImportRefusesAWrongLineCountAndChangesNothing) {
    TG76Fields f;
    f.P[1] = "3";
    const TG76Fields before = f;
    EXPECT_EQ(ImportThreadCycle({"G76 X1 Z-1"}, TThreadDialect::FanucDouble, f),
              "Error: Number of Lines given (1)\r\nDoes not Match Lines required by selected cycle (2)");
    EXPECT_EQ(f.P, before.P);
    // A cycle written with its rapid to the start has a line too many.
    f.RapidToStart = true;
    const auto out = GenerateThreadCycle(f, TThreadDialect::HaasSingle);
    EXPECT_EQ(ImportThreadCycle(out.Lines, TThreadDialect::HaasSingle, f),
              "Error: Number of Lines given (2)\r\nDoes not Match Lines required by selected cycle (1)");
}

TEST(ThreadCycle, DoubleLineHeaderOfSixCharactersKeepsSpringPassesAndAngle) {
    TG76Fields f;
    f.P[14] = "5", f.P[10] = "45";
    ASSERT_EQ(ImportThreadCycle({"G76 P0000", "G76 X0.9 Z-1. P383 Q100 F0.0625"}, TThreadDialect::FanucDouble, f),
              "");
    EXPECT_EQ(f.P[14], "5");
    EXPECT_EQ(f.P[10], "45");
    EXPECT_EQ(f.P[4], "0.03830");
    EXPECT_EQ(f.P[1], "0.97660");
}

}  // namespace
}  // namespace nv
