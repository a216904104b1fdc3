#include "plotter/error_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include "plot_test_app.h"
#include "platform/gui/component.h"
#include "platform/gui/qt_internal.h"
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

TEST(ErrorDlg, TheLineFieldHoldsTheWholeLine) {
    test::PlotApp();
    HookReset reset;
    TErrorDlg dlg;
    TPlotState s;
    s.CurrentLine = 2;
    std::vector<std::string> replaced;
    dlg.OnReplaceLine = [&](int, const std::string& text) { replaced.push_back(text); };
    // An ordinary block is seen whole; a very long one comes back whole from a Retry.
    const std::string block = "N1234 G01 X-1234.5678 Y-1234.5678 Z-123.4567 A359.999 F1234.5 S12000 M08 (FINISH PASS)";
    std::string longLine = "G1 X1";
    while (longLine.size() < 3000) longLine += " Y1";
    int fieldWidth = 0, textWidth = 0;
    TErrorDlg::SetShownHookForTesting([&](TErrorDlg& d) {
        QApplication::processEvents();
        auto* edit = qobject_cast<QLineEdit*>(platform::WidgetOf(*d.LineControl()));
        ASSERT_NE(edit, nullptr);
        fieldWidth = edit->contentsRect().width();
        textWidth = QFontMetrics(edit->font()).horizontalAdvance(QString::fromLatin1(block.c_str()));
        d.ClickButton("&Retry");
    });
    s.LineText = block;
    ReportError(s, &dlg, NcXOver);
    EXPECT_GT(fieldWidth, textWidth);
    s.LineText = longLine;
    ReportError(s, &dlg, NcXOver);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_TRUE(replaced[1] == longLine) << replaced[1].size();
    EXPECT_TRUE(s.LineText == longLine) << s.LineText.size();
}

}  // namespace
}  // namespace nv
