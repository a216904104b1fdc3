// The file viewer control on a form offscreen: real keys through the
// controller's command table, the painted rows, the selection colour and
// the marker glyph's place in the margin.
#include "controls/viewer/file_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/gui/edit.h"
#include "platform/gui/qt_internal.h"
#include "support/test_support.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv {
namespace {

using namespace platform;

class FileViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        misc::testing::App();
        form = std::make_unique<TForm>(nullptr);
        new TUiController(form.get());
        viewer = new TUiFileViewer(form.get());
        viewer->SetParentControl(form.get());
        form->SetBounds(0, 0, 500, 300);
        viewer->SetBounds(0, 0, 480, 280);
        form->Show();
        viewer->Show();
        viewer->HandleNeeded();
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
        viewer->SetFocus();
        Pump();
    }
    void TearDown() override { form.reset(); }
    static void Pump() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(WidgetOf(*viewer), k, m);
        Pump();
    }
    QPoint At(int x, int y) {
        QWidget* w = WidgetOf(*viewer);
        const TPoint o = viewer->ClientToScreen({x, y});
        return w->mapFromGlobal(QPoint(o.x, o.y));
    }
    void Click(int x, int y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(WidgetOf(*viewer), Qt::LeftButton, m, At(x, y));
        Pump();
    }
    QImage Grab() {
        QWidget* w = WidgetOf(*viewer);
        const TPoint o = viewer->ClientToScreen({0, 0});
        const QPoint at = w->mapFromGlobal(QPoint(o.x, o.y));
        return w->grab(QRect(at, QSize(viewer->ClientWidth(), viewer->ClientHeight())))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static QRgb Rgb(TColor c) {
        const TColor v = ColorToRGB(c);
        return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    }
    test::TempDir dir;
    std::unique_ptr<TForm> form;
    TUiFileViewer* viewer = nullptr;
};

TEST_F(FileViewerTest, KeysMoveSelectAndMarkThroughTheCommandTable) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "LINE " + std::to_string(i) + "\r\n";
    test::WriteFile(dir.File("keys.nc"), text + "LAST");
    viewer->SetFileName(dir.File("keys.nc"));
    viewer->SetIsOpen(true);
    TUiFileViewerModel& m = viewer->Model();
    Key(Qt::Key_Down);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 1}));
    EXPECT_TRUE(m.HasSelection());
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m.LineCount(), 301);
    EXPECT_EQ(m.Caret(), (TViewerPos{300, 4}));
    EXPECT_EQ(m.TopLine(), 300 - m.VisibleRows() + 1);
    EXPECT_EQ(viewer->GetScrollInfo(SB_VERT).nPos, m.ScrollPos());
    Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m.Marker(3), (TViewerPos{300, 4}));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m.Caret(), (TViewerPos{0, 0}));
    EXPECT_EQ(m.TopLine(), 0);
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(m.Caret(), (TViewerPos{300, 4}));
}

TEST_F(FileViewerTest, ClicksPlaceTheCaretUnlessAFieldReportsAnError) {
    test::WriteFile(dir.File("click.nc"), "G00 X0\r\nG01 X10 Y20\r\nM30\r\n");
    viewer->SetFileName(dir.File("click.nc"));
    viewer->SetIsOpen(true);
    TUiFileViewerModel& m = viewer->Model();
    const int lh = m.LineHeight(), cw = m.CharWidth();
    Click(kViewerMargin + 4 * cw + 1, lh + 2);
    EXPECT_EQ(m.Caret(), (TViewerPos{1, 4}));
    Click(kViewerMargin + 2 * cw + 1, 2 * lh + 2, Qt::ShiftModifier);
    EXPECT_EQ(m.SelStart(), (TViewerPos{1, 4}));
    EXPECT_EQ(m.SelEnd(), (TViewerPos{2, 2}));
    // Another control has the focus and an entry-field error is pending.
    auto* edit = new TEdit(form.get(), form.get(), true);
    edit->SetBounds(0, 285, 100, 14);
    edit->Show();
    edit->SetFocus();
    Pump();
    ASSERT_FALSE(viewer->Focused());
    FindController(form.get())->SetErrorPending(true);
    Click(kViewerMargin + 1, 2);
    EXPECT_FALSE(viewer->Focused());
    EXPECT_EQ(m.Caret(), (TViewerPos{2, 2}));
    FindController(form.get())->SetErrorPending(false);
    Click(kViewerMargin + 1, 2);
    EXPECT_TRUE(viewer->Focused());
    EXPECT_EQ(m.Caret(), (TViewerPos{0, 0}));
}

TEST_F(FileViewerTest, RowsMarkersAndTheSelectionArePainted) {
    test::WriteFile(dir.File("paint.nc"), "XXXXXXXX\r\nXXXXXXXX\r\n");
    viewer->SetFileName(dir.File("paint.nc"));
    viewer->SetIsOpen(true);
    TUiFileViewerModel& m = viewer->Model();
    m.ToggleMarker(0, 1, 0);
    m.SetSelection(0, 0, 0, 4, true);
    Pump();
    viewer->Repaint();
    const QImage img = Grab();
    const int lh = m.LineHeight(), cw = m.CharWidth();
    // The glyph's raised square starts (line height - 12) / 2 below the row
    // top (none on row 0); its face begins inside its one-pixel edge.
    int face = -1;
    for (int y = lh; y < 2 * lh && face < 0; ++y)
        if (img.pixel(7, y) == Rgb(clBtnFace)) face = y - lh;
    EXPECT_EQ(face, (lh > 13 ? (lh - 12) / 2 : 0) + 1) << "line height " << lh;
    for (int y = 0; y < lh; ++y) EXPECT_EQ(img.pixel(7, y), Rgb(clWindow)) << y;
    // Selected characters on the highlight colour, the others on the window's.
    int highlighted = 0, plain = 0;
    for (int x = kViewerMargin; x < kViewerMargin + 8 * cw; ++x) {
        const QRgb p = img.pixel(x, 1);
        if (p == Rgb(clHighlight)) ++highlighted;
        if (p == Rgb(clWindow)) ++plain;
    }
    EXPECT_GT(highlighted, 2 * cw);
    EXPECT_GT(plain, 2 * cw);
    // Text was drawn in the second row.
    bool ink = false;
    for (int x = kViewerMargin; x < kViewerMargin + 8 * cw && !ink; ++x)
        for (int y = lh; y < 2 * lh && !ink; ++y) ink = img.pixel(x, y) != Rgb(clWindow);
    EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace nv
