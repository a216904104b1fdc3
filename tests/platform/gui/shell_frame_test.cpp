// The workbench's frame widgets driven with real toolkit events: dropped
// files, the close query, menu items and the bound dialog's fields.
#include "platform/gui/shell_frame.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/gui/qt_internal.h"
#include "tests/platform/gui/gui_test_app.h"

namespace nv::platform {
namespace {

QMainWindow* FrameWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w)) return m;
    return nullptr;
}

TEST(ShellFrame, DroppedFilesCloseQueryAndMenuItems) {
    testing::GuiApp();
    TShellFrame frame;
    frame.Show();
    std::vector<std::string> dropped;
    frame.OnDropFiles = [&](const std::vector<std::string>& f) { dropped = f; };
    QMainWindow* w = FrameWidget();
    ASSERT_NE(w, nullptr);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile("/tmp/a b.nc"), QUrl::fromLocalFile("/tmp/\xC3\xA4.nc"),
                   QUrl("http://example.invalid/x")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QApplication::sendEvent(w, &drop);
    ASSERT_TRUE(enter.isAccepted()) << w->metaObject()->className();
    // Local files only, with the file system's bytes.
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a b.nc", "/tmp/\xC3\xA4.nc"}));
    delete mime;

    int clicks = 0;
    int menu = frame.AddMenu("&File");
    int item = frame.AddItem(menu, "&New", [&] { ++clicks; });
    EXPECT_EQ(frame.FindItem(menu, "&New"), item);
    EXPECT_TRUE(frame.TriggerItem(item));
    frame.SetItemEnabled(item, false);
    EXPECT_FALSE(frame.TriggerItem(item));
    EXPECT_EQ(clicks, 1);

    bool allow = false, closed = false;
    frame.OnCloseQuery = [&] { return allow; };
    frame.OnClosed = [&] { closed = true; };
    frame.Close();
    EXPECT_TRUE(frame.Visible());
    EXPECT_FALSE(closed);
    allow = true;
    frame.Close();
    EXPECT_FALSE(frame.Visible());
    EXPECT_TRUE(closed);
}

TEST(ShellFrame, BoundDialogLoadsAndStoresItsFields) {
    testing::GuiApp();
    struct {
        std::string text = "G00";
        int list = 2;
        bool check = true;
        bool radioA = false, radioB = true;
        int spin = 250;
    } f;
    TBoundDialog d("Test");
    int page = d.AddPage("Page");
    int text = d.AddText(page, "Rapid Code", &f.text);
    int list = d.AddCombo(page, "Code", {"EIA", "ASCII", "ISO"}, &f.list);
    d.AddCheck(page, "Local Echo", &f.check);
    int group = d.AddGroup(page, "Coordinate Mode");
    d.AddRadio(group, "Abs", &f.radioA);
    d.AddRadio(group, "Incr", &f.radioB);
    int spin = d.AddSpin(page, "EOF Timeout", 0, 9999, &f.spin);
    int edits = 0;
    d.OnEdited = [&] { ++edits; };
    d.Load();
    EXPECT_EQ(edits, 0);  // loading is no edit
    EXPECT_EQ(d.ControlText(text), "G00");
    EXPECT_EQ(d.ControlText(list), "ISO");
    EXPECT_EQ(d.ControlText(spin), "250");
    EXPECT_EQ(d.FindControl("Rapid Code"), text);
    d.SetControlText(text, "G0");
    d.SetControlText(list, "EIA");
    EXPECT_EQ(edits, 2);
    f.spin = 99999;  // out of range: the control keeps its bounds
    d.Load();
    EXPECT_EQ(d.ControlText(spin), "9999");
    d.SetControlText(text, "G0");
    d.Store();
    EXPECT_EQ(f.text, "G0");
    EXPECT_EQ(f.list, 2);  // Load put the field's value back into the list
    EXPECT_TRUE(f.radioB);
    EXPECT_FALSE(f.radioA);
    EXPECT_EQ(f.spin, 9999);
}

}  // namespace
}  // namespace nv::platform

namespace nv::platform {
namespace {

TEST(ShellFrame, EditorContextMenuOffersTheFramesItems) {
    testing::GuiApp();
    TShellFrame frame;
    frame.Show();
    int menu = frame.AddMenu("&Edit");
    int copies = 0;
    int copy = frame.AddItem(menu, "&Copy", [&] { ++copies; });
    TWindow editor;  // outlives the window that shows it
    TShellChild child(frame);
    child.SetEditor(&editor);
    child.Show();
    int asked = 0;
    child.OnContextMenu = [&] { ++asked; };
    child.SetContextMenu({copy});
    QWidget* w = WidgetOf(editor);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
    EXPECT_EQ(asked, 1);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    auto* m = qobject_cast<QMenu*>(popup);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->actions().size(), 1);
    m->actions()[0]->trigger();
    EXPECT_EQ(copies, 1);
    m->close();
}

}  // namespace
}  // namespace nv::platform
