#include "workshop/dxf_stat_dlg.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "platform/base/files.h"
#include "platform/gui/qt_internal.h"
#include "tests/workshop/workshop_test_window.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

std::string Drawing(int lines, const char* eol) {
    std::string s = std::string("  0") + eol + "SECTION" + eol + "  2" + eol + "HEADER" + eol + "  9" + eol + "$ACADVER" +
                    eol + "  1" + eol + "AC1015" + eol + "  0" + eol + "ENDSEC" + eol + "  0" + eol + "SECTION" + eol +
                    "  2" + eol + "ENTITIES" + eol;
    for (int k = 0; k < lines; ++k)
        s += std::string("  0") + eol + "LINE" + eol + " 10" + eol + std::to_string(k) + eol + " 20" + eol + "0" + eol +
             " 11" + eol + std::to_string(k) + eol + " 21" + eol + "1" + eol;
    s += std::string("  0") + eol + "CIRCLE" + eol + " 10" + eol + "0" + eol + " 20" + eol + "0" + eol + " 40" + eol + "1" +
         eol + "  0" + eol + "MTEXT" + eol + "  0" + eol + "ENDSEC" + eol + "  0" + eol + "EOF" + eol;
    return s;
}

// Shown from the modal workshop, the window takes a real click on Close and
// Esc, and stands beside the workshop's middle rather than over it.
TEST(DxfStatDlg, ClosesFromAModalWorkshopByClickAndByEsc) {
    test::WorkshopApp();
    platform::TForm workshop;
    workshop.SetBounds(100, 100, 900, 700);
    TDXFStatDlg dlg;  // the workshop's own, as its file commands hold it
    bool clicked = false, escaped = false, beside = false;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
        dlg.FormShow();
        dlg.Finish();
        QWidget* w = platform::WidgetOf(dlg);
        const QRect centre(f.Left() + 350, f.Top() + 250, 200, 200);
        beside = !w->frameGeometry().contains(centre.center());
        QPushButton* close = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "&Close") close = b;
        if (close && w->windowHandle()) {
            // Through the window system, where a window a modal form blocks takes no click.
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              close->mapTo(w, close->rect().center()));
            QApplication::processEvents();
            clicked = !dlg.Visible();
        }
        dlg.FormShow();
        dlg.Finish();
        if (w->windowHandle()) QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        escaped = !dlg.Visible();
        f.SetModalResult(platform::mrOk);
    });
    workshop.ShowModal();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(beside);
    EXPECT_TRUE(workshop.Modal() == false);
}

TEST(DxfStatDlg, ReportsAnImportAsItRuns) {
    test::WorkshopApp();
    test::TempDir dir;
    test::WriteFile(dir.File("part.dxf"), Drawing(30000, "\n"));
    TDXFStatDlg& dlg = DXFStatDlg();
    dlg.FormShow();
    EXPECT_FALSE(dlg.CloseEnabled());
    EXPECT_EQ(dlg.CounterText("Blocks:"), "N/A");
    EXPECT_EQ(dlg.VersionText(), "Unknown");
    int32_t result = -1;
    const auto t0 = std::chrono::steady_clock::now();
    ImportDXF(dir.File("part.dxf"), dir.File("DXFTMP.TMG"), "*", result, false, 0.005f, &dlg);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(result, dxfDone);
    EXPECT_TRUE(dlg.CloseEnabled());
    EXPECT_EQ(dlg.FileNameText(), "part.dxf");
    EXPECT_EQ(dlg.VersionText(), "Rev 2000/2");
    EXPECT_EQ(dlg.OperationText(), "Processing Complete !!");
    EXPECT_EQ(dlg.CounterText("Lines:"), "30000");
    EXPECT_EQ(dlg.CounterText("Arcs:"), "1");
    EXPECT_EQ(dlg.CounterText("Points :"), "0");
    EXPECT_EQ(dlg.CounterText("Dimensions: "), "N/A");
    const auto m = dlg.Messages();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m.front(), "Unix Format File");
    EXPECT_NE(std::find(m.begin(), m.end(), "1 MTEXT Entity Not Converted"), m.end());
    // At most ten repaints a second while it ran, and one at each end.
    EXPECT_LE(dlg.Refreshes(), 3 + ms / 100);

    // Shown again for the next import: everything reset.
    dlg.FormShow();
    EXPECT_EQ(dlg.CounterText("Lines:"), "0");
    EXPECT_TRUE(dlg.Messages().empty());
    EXPECT_FALSE(dlg.CloseEnabled());
    dlg.Button1Click();
    EXPECT_FALSE(dlg.Visible());

    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"AC1009", "Rev 11/12"}, {"AC1027", "Rev 2013/14"}, {"AC1032", "Unknown"}, {"AC1", "Unknown"}})
        EXPECT_EQ(TDXFStatDlg::VersionName(code), name);
}

}  // namespace
}  // namespace nv
