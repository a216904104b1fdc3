#include "plotter/error_dlg.h"

#include <gtest/gtest.h>

#include "plot_test_app.h"
#include "plotter/core/plot_state.h"

namespace nv {
namespace {

struct HookReset {
    ~HookReset() { TErrorDlg::SetShownHookForTesting(nullptr); }
};

TEST(ErrorDlg, ShowsTheErrorAndReturnsTheOperatorsChoice) {
    test::PlotApp();
    HookReset reset;
    TErrorDlg dlg;
    TPlotState s;
    s.LineText = "N40 G1 X12.";
    s.CurrentLine = 5;
    s.Mode = MmLinear;
    s.OldX = 1;
    s.X = 12;
    s.Feed = 20;
    s.SpindleSpeed = 1199.6;
    std::vector<std::pair<int, std::string>> replaced;
    dlg.OnReplaceLine = [&](int line, const std::string& text) { replaced.push_back({line, text}); };

    std::string shownMessage, shownX, shownMode, shownS;
    TErrorDlg::SetShownHookForTesting([&](TErrorDlg& d) {
        shownMessage = d.MessageText();
        shownX = d.PositionText("X=");
        shownMode = d.PositionText("Mode=");
        shownS = d.PositionText("S=");
        d.SetLineText("N40 G1 X1.");
        d.ClickButton("&Retry");
    });
    ReportError(s, &dlg, NcXOver);
    EXPECT_EQ(shownMessage, "-X- Axis over travel");
    EXPECT_EQ(shownX, "12.00000");
    EXPECT_EQ(shownMode, "Linear");
    EXPECT_EQ(shownS, "1200");
    EXPECT_TRUE(s.RetryBlock);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].first, 4);
    EXPECT_EQ(replaced[0].second, "N40 G1 X1.");
    EXPECT_EQ(s.BlockText, "N40 G1 X1.");

    // Closed by the window's frame: the block is skipped, never retried for ever.
    TErrorDlg::SetShownHookForTesting([](TErrorDlg& d) { d.CloseWithoutButton(); });
    s.LineText = "N50 G1 X13.";
    ReportError(s, &dlg, NcXOver);
    EXPECT_FALSE(s.RetryBlock);
    EXPECT_EQ(replaced.size(), 1u);

    TErrorDlg::SetShownHookForTesting([](TErrorDlg& d) { d.ClickButton("&Abort"); });
    ReportError(s, &dlg, NcXOver);
    EXPECT_TRUE(s.StopAfterBlock);
    EXPECT_EQ(s.RunState, 5);
}

}  // namespace
}  // namespace nv
