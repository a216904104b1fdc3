#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "plotter/core/block_reader.h"
#include "plotter/core/nc_errors.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/plot_state.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

TEST(PlotHelpers, MinutesToHMS) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"}, {125.5, "02:05:30"}, {59.999, "00:59:59"}, {6000.25, "100:00:15"}};
    for (auto [m, text] : cases) EXPECT_EQ(MinutesToHMS(m), text) << m;
}

TEST(PlotHelpers, FilesAndLineEnds) {
    test::TempDir dir;
    EXPECT_EQ(FileSizeOf(dir.File("none")), -1);
    EXPECT_FALSE(FileInUse(dir.File("none")));
    test::WriteFile(dir.File("empty"), "");
    EXPECT_EQ(FileSizeOf(dir.File("empty")), 0);
    EXPECT_FALSE(FileInUse(dir.File("empty")));
    std::string name = dir.File("lf.nc");
    test::WriteFile(name, "A\nB");
    CopyWithCrLf(name);
    EXPECT_EQ(name, dir.File("lf.nc.TMP"));
    EXPECT_EQ(test::ReadFile(name), "A\r\nB");
    std::string crlf = dir.File("crlf.nc");
    test::WriteFile(crlf, "A\r\nB\n");
    CopyWithCrLf(crlf);
    EXPECT_EQ(crlf, dir.File("crlf.nc"));
    EXPECT_FALSE(platform::FileExists(dir.File("crlf.nc.TMP")));
}

class ScriptedInput : public TInputHost {
public:
    std::vector<std::string> answers;
    std::vector<std::string> shown, warnings;
    bool InputQuery(const std::string& caption, const std::string&, std::string& text) override {
        EXPECT_EQ(caption, "Input");
        shown.push_back(text);
        if (answers.empty()) return false;
        text = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void Warning(const std::string& text) override { warnings.push_back(text); }
};

TEST(PlotHelpers, InputNumberAsksAgainWithTheErrorMarked) {
    ScriptedInput in;
    in.answers = {"2*(3", "2*(3)", ""};
    double v = -1;
    ASSERT_TRUE(InputNumber(in, "Home", v, 1.5));
    EXPECT_EQ(v, 6);
    EXPECT_EQ(in.shown[0], "1.5000");
    ASSERT_EQ(in.warnings.size(), 1u);
    EXPECT_EQ(in.warnings[0].rfind("Error in Expression      \r\rIllegal or missing parenthese\r\r", 0), 0u);
    EXPECT_NE(in.shown[1].find(" >>"), std::string::npos);
    ASSERT_TRUE(InputNumber(in, "Home", v, 1.5));  // empty is 0.0
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(InputNumber(in, "Home", v, 3));  // cancelled: unchanged
    EXPECT_EQ(v, 0);
}

struct AddressCase {
    const char* block;
    const char* letter;
    int format;
    bool found;
    double value;
    bool bad;
};

TEST(BlockReader, AddressValuesFollowTheNumberFormat) {
    const AddressCase cases[] = {
        {"X0125", "X", 1, true, 1.25, false},   {"X5", "X", 1, true, 50.0, false},
        {"X125", "X", 2, true, 0.0125, false},  {"X-12500", "X", 2, true, -1.25, false},
        {"X1.5", "X", 0, true, 1.5, false},     {"G01 X", "X", 0, true, 0, false},
        {"x1.0", "X", 0, false, 0, false},      {"X1.5", "X", 2, true, 0.0015, true},
        {"X + 1 . 5 Y2", "X", 0, true, 1.5, false}, {"F.012", "F", 0, true, 0.012, false},
    };
    for (const auto& c : cases) {
        TAddressValue v = GetAddressValue(c.block, c.letter, c.format, 2, 4);
        EXPECT_EQ(v.Found, c.found) << c.block;
        EXPECT_NEAR(v.Value, c.value, 1e-12) << c.block;
        EXPECT_EQ(v.BadFormat, c.bad) << c.block;
    }
}

class ScriptedDialog : public TErrorDialogHost {
public:
    TErrorChoice choice = TErrorChoice::Closed;
    std::string edited;
    int shows = 0;
    std::vector<std::pair<int, std::string>> replaced;
    TErrorDialogData last;
    TErrorChoice ShowError(TErrorDialogData& d) override {
        ++shows;
        last = d;
        if (!edited.empty()) d.Line = edited;
        return choice;
    }
    void ReplaceEditorLine(int line, const std::string& text) override { replaced.push_back({line, text}); }
};

TEST(NcErrors, Messages) {
    TPlotState s;
    s.BadFormatLetter = 'X';
    EXPECT_EQ(NcErrorMessage(8, s), "Bad format for -X- Code");
    EXPECT_EQ(NcErrorMessage(15, s, 180), "Circular degree error  = 180.00000");
    EXPECT_EQ(NcErrorMessage(1, s, 0.002), "Circular interpolation error = 0.00200");
    s.SpindleSpeed = 1200;
    s.Feed = 0;
    EXPECT_EQ(NcErrorMessage(12, s), "No feedrate specified S=1200.,IPM=0.");
    EXPECT_EQ(NcErrorMessage(19, s), "Spindle Is NOT Turning");
    EXPECT_EQ(NcErrorMessage(13, s), "");
    EXPECT_EQ(ModeName(2), "CW    ");
    EXPECT_EQ(ModeName(7), "      ");
}

TEST(NcErrors, TheDialogDecidesTheBlock) {
    TPlotState s;
    ScriptedDialog dlg;
    s.LineText = "G1 X12";
    s.CurrentLine = 5;
    s.OldX = 1;
    s.X = 12;
    // EDIT off: recorded, never shown.
    s.Settings.Edit = false;
    EXPECT_EQ(ReportError(s, &dlg, NcXOver), "-X- Axis over travel");
    EXPECT_EQ(dlg.shows, 0);
    EXPECT_EQ(s.LastError, NcXOver);
    EXPECT_FALSE(s.RetryBlock);
    s.Settings.Edit = true;
    ReportError(s, &dlg, NcCssThread);
    EXPECT_EQ(dlg.shows, 0);
    // Closed without a button: go on, no retry of the same line.
    ReportError(s, &dlg, NcXOver);
    EXPECT_EQ(dlg.shows, 1);
    EXPECT_EQ(dlg.last.Line, "G1 X12");
    EXPECT_FALSE(s.RetryBlock);
    EXPECT_TRUE(dlg.replaced.empty());
    // Retry with a corrected line writes it back to the editor line just read.
    dlg.choice = TErrorChoice::Retry;
    dlg.edited = "G1 X1";
    ReportError(s, &dlg, NcXOver);
    EXPECT_TRUE(s.RetryBlock);
    EXPECT_EQ(s.BlockText, "G1 X1");
    ASSERT_EQ(dlg.replaced.size(), 1u);
    EXPECT_EQ(dlg.replaced[0], (std::pair<int, std::string>{4, "G1 X1"}));
    EXPECT_EQ(s.X, 1);
    // Abort stops after the block, which no longer moves.
    dlg.choice = TErrorChoice::Abort;
    s.X = 12;
    s.Settings.Skip = true;
    ReportError(s, &dlg, NcXOver);
    EXPECT_TRUE(s.StopAfterBlock);
    EXPECT_EQ(s.RunState, 5);
    EXPECT_FALSE(s.Settings.Skip);
    EXPECT_EQ(s.X, 1);
}

}  // namespace
}  // namespace nv
