#include "workshop/easy_geometry_dlg.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "controls/table/table_grid.h"
#include "platform/base/files.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/edit.h"
#include "platform/gui/group_box.h"
#include "platform/gui/menu.h"
#include "plotter/core/rwindow.h"
#include "tests/support/test_support.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::WorkshopWindow;

QWidget* Widget(platform::TWindow& w) { return static_cast<QWidget*>(w.NativeWidget()); }

void KeyHere(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    WorkshopWindow::Pump();
}

// Types a row as a user does: the feature chosen in the drop-down list of
// its cell (the list opens on the empty row's "None", the last item), then
// the value typed into the entry cell.
void TypeRow(TEZgeomDlg& d, int row, int type, const char* value) {
    TUiTable& t = d.Table();
    t.SetFocus();
    t.SetActiveCell(row, 1);
    WorkshopWindow::Pump();
    QTest::keyClick(Widget(t), Qt::Key_F2);
    WorkshopWindow::Pump();
    ASSERT_EQ(t.EditingCell(), &d.FeatureCell());
    for (int k = ezNone; k > type; --k) KeyHere(Qt::Key_Up);
    t.SetActiveCell(row, 2);  // leaving the cell keeps the choice
    WorkshopWindow::Pump();
    QTest::keyClick(Widget(t), Qt::Key_F2);
    WorkshopWindow::Pump();
    ASSERT_NE(t.EditingCell(), nullptr);
    auto* edit = dynamic_cast<platform::TEdit*>(t.EditingCell()->GetEditorControl());
    ASSERT_NE(edit, nullptr);
    edit->SelectAll();
    QTest::keyClicks(QApplication::focusWidget(), value);
    t.SetActiveCell(row + 1, 1);
    WorkshopWindow::Pump();
}

int PreviewInk(const TEZgeomDlg& d) {
    const platform::TBitmap& b = d.Preview();
    const platform::TColor ink = ColorOfIndex(13);
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == ink;
    return n;
}

std::vector<std::string> HandOverFiles() {
    std::vector<std::string> out;
    for (const std::string& name : platform::ListDirectory(platform::PrivateTempFolder()))
        if (name.rfind("EZGEOM", 0) == 0) out.push_back(name);
    return out;
}

TEST(EasyGeometryWindow, LatheRowsTypedInTheTableGoIntoTheDrawingFromTheInsertMenu) {
    WorkshopWindow f;
    f.w->Model().SetModified(false);
    bool ran = false;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& form) {
        TEZgeomDlg* d = TEZgeomDlg::Shown();
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(form.Caption(), "Easy Geometry (Lathe Mode)");
        EXPECT_EQ(d->FirstGroup().Caption(), "-X- Start");
        EXPECT_EQ(d->SecondGroup().Caption(), "-Z- Start");
        EXPECT_EQ(d->Feed().Text(), "0.005");
        EXPECT_EQ(d->FeatureCell().Items()[0], "Diameter  -X-");
        EXPECT_FALSE(d->ViewAsText().Visible());
        d->SecondStart().SetText("0.5");
        TypeRow(*d, 1, ezFirst, "-1");
        TypeRow(*d, 2, ezSecond, "2");
        TypeRow(*d, 3, ezFirst, "-4/2");
        EXPECT_EQ(d->Geometry().Row(1).Type, ezFirst);
        EXPECT_EQ(d->Geometry().Row(2).Type, ezSecond);
        EXPECT_EQ(d->Geometry().Row(3).Text, "-2.00000");  // evaluated when the cell was left
        EXPECT_EQ(d->Geometry().Row(4).Type, ezNone);
        // The feature cell shows the chosen item's text.
        TUiCellData data;
        d->Table().OnGetCellData(&d->Table(), 2, 1, dpPaint, data);
        EXPECT_EQ(d->FeatureCell().DisplayText(data), "Diameter  -X-");
        d->ShowProfile();
        EXPECT_EQ(d->Built().Elements.size(), 3u);
        EXPECT_GT(PreviewInk(*d), 20);
        d->Ok();
    });
    platform::TMenuItem* item = f.w->Item("insert.ez_lathe");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), "EZ Geometry (Lathe)");
    EXPECT_TRUE(item->Click());
    platform::TForm::SetModalHookForTesting(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.front().text;
    const double want[3][4] = {{0, 0.5, -1, 0.5}, {-1, 0.5, -1, 1}, {-1, 1, -2, 1}};
    ASSERT_EQ(f.w->Model().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const tgEntity& e = f.w->Model().Entity(i);
        ASSERT_TRUE(e.IsLine());
        EXPECT_NEAR(e.X(), want[i][0], 1e-6);
        EXPECT_NEAR(e.Y(), want[i][1], 1e-6);
        EXPECT_NEAR(e.XE(), want[i][2], 1e-6);
        EXPECT_NEAR(e.YE(), want[i][3], 1e-6);
    }
    EXPECT_TRUE(f.w->Model().Modified());
    // The hand-over file went with the import.
    EXPECT_TRUE(HandOverFiles().empty());
}

TEST(EasyGeometryWindow, MillRowsThatBreakARuleAreToldAndCancelStillMarksTheDrawing) {
    WorkshopWindow f;
    f.w->Model().SetModified(false);
    int step = 0;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& form) {
        TEZgeomDlg* d = TEZgeomDlg::Shown();
        ASSERT_NE(d, nullptr);
        if (step++ == 0) {
            EXPECT_EQ(form.Caption(), "Easy Geometry (Mill Mode)");
            EXPECT_EQ(d->SecondGroup().Caption(), "-Y- Start");
            EXPECT_EQ(d->Feed().Text(), "5.00000");
            d->ClearAll();
            d->Geometry().SetRow(1, ezFirst, "2");
            d->Geometry().SetRow(2, ezFillet, ".5");
            d->Geometry().SetRow(3, ezSecond, "1");
            d->Geometry().SetRow(4, ezSecond, "3");
            d->ShowProfile();
            EXPECT_EQ(d->StatusText(), "Row 4: Cannot do (Y-COORD) Horizontal to Horizontal Lines");
            // OK asks first; answered Cancel the window stays open with its rows.
            f.answer = platform::mrCancel;
            d->Ok();
            EXPECT_EQ(form.ModalResult(), platform::mrNone);
            ASSERT_EQ(f.boxes.size(), 1u);
            EXPECT_NE(f.boxes[0].text.find("Row 4: Cannot do (Y-COORD) Horizontal to Horizontal Lines"),
                      std::string::npos);
            // Answered OK, the rows before it go: a line, the arc, a line.
            f.answer = platform::mrOk;
            d->Ok();
        } else {
            d->Cancel();
        }
    });
    ASSERT_TRUE(f.w->Item("insert.ez_mill")->Click());
    ASSERT_EQ(f.w->Model().Count(), 3);
    EXPECT_TRUE(f.w->Model().Entity(1).IsArc());
    EXPECT_NEAR(f.w->Model().Entity(1).X(), 1.5, 1e-6);
    EXPECT_NEAR(f.w->Model().Entity(1).Y(), 0.5, 1e-6);
    EXPECT_NEAR(f.w->Model().Entity(1).R(), 0.5, 1e-6);
    f.w->Model().SetModified(false);
    ASSERT_TRUE(f.w->Item("insert.ez_mill")->Click());
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(f.w->Model().Count(), 3);  // nothing added
    EXPECT_TRUE(f.w->Model().Modified());
    EXPECT_TRUE(HandOverFiles().empty());
}

TEST(EasyGeometryWindow, TheFileMenuSavesAndLoadsTheTable) {
    WorkshopWindow f;
    test::TempDir dir;
    const std::string file = dir.File("PART.EZG");
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& chosen) {
        chosen = file;
        return true;
    };
    answers.openFiles = [&](std::vector<std::string>& files) {
        files = {file};
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    platform::TForm::SetModalHookForTesting([&](platform::TForm&) {
        TEZgeomDlg* d = TEZgeomDlg::Shown();
        ASSERT_NE(d, nullptr);
        d->ClearAll();
        d->Geometry().SetRow(1, ezSecond, "1.5");
        d->Geometry().SetRow(2, ezFillet, "abc");
        d->SaveFile();  // a value that is no number is told and nothing is written
        ASSERT_EQ(f.boxes.size(), 1u);
        EXPECT_NE(f.boxes[0].text.find("Row 2: \"ABC\" is no number"), std::string::npos);
        EXPECT_FALSE(platform::FileExists(file));
        d->Geometry().SetRow(2, ezFillet, "1/8");
        d->SaveFile();
        EXPECT_EQ(f.boxes.size(), 1u);
        d->ClearAll();
        d->LoadFile();
        EXPECT_EQ(d->Geometry().Row(1).Text, "1.50000");
        EXPECT_EQ(d->Geometry().Row(2).Text, "0.12500");
        d->AddRow();  // at the active row, 1
        EXPECT_EQ(d->Geometry().Row(2).Type, ezSecond);
        d->DeleteRow();
        EXPECT_EQ(d->Geometry().Row(1).Type, ezSecond);
        d->Cancel();
    });
    ASSERT_TRUE(f.w->Item("insert.ez_lathe")->Click());
    platform::TForm::SetModalHookForTesting(nullptr);
    platform::SetDialogAnswersForTesting({});
    std::string text;
    ASSERT_TRUE(platform::ReadFileBytes(file, text));
    EXPECT_EQ(text.substr(0, 22), "0 1.50000\r\n2 0.12500\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 50);
}

}  // namespace
}  // namespace nv
