// The workshop window with real mouse events: picks, window selection, the
// view commands, drawing with the cursor, the clipboard and the close query.
#include "workshop/workshop_window.h"

#include <cmath>

#include "platform/base/clipboard.h"
#include "platform/base/number_format.h"
#include "platform/gui/menu.h"
#include "platform/base/strings.h"
#include "platform/gui/static_text.h"
#include "shell/core/shared_vars.h"
#include "workshop/core/workshop_clipboard.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::Ln;
using test::Pt;
using test::WorkshopWindow;

TEST(WorkshopWindow, PlainClickSelectsOnlyTheEntityAndShiftClickToggles) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(-5, 0, 0, 0));
    m.Add(Ln(1, 3, 6, 3));
    f.w->Redraw();
    f.Click(-2, 0);
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_FALSE(m.IsSelected(1));
    f.Click(3, 3, Qt::ShiftModifier);
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_TRUE(m.IsSelected(1));
    f.Click(3, 3, Qt::ShiftModifier);
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_FALSE(m.IsSelected(1));
    // A plain click on the selected line deselects all, then selects it again.
    f.Click(-2, 0);
    EXPECT_EQ(m.SelectedCount(), 1);
    EXPECT_TRUE(m.IsSelected(0));
    // Far from everything: nothing stays selected.
    f.Click(-8, -6);
    EXPECT_EQ(m.SelectedCount(), 0);
}

TEST(WorkshopWindow, ThePickZoneFollowsTheZoom) {
    WorkshopWindow f;
    const double zone = f.w->PickZoneWorld();
    // PickZone display inches at the current scale.
    EXPECT_NEAR(zone, PickZone / f.w->Drawing().GetScale(), 1e-12);
    f.w->View().SetZoom(-5, -3.5, 5, 3.5);
    f.w->ApplyView();
    EXPECT_NEAR(f.w->PickZoneWorld(), zone / 2, 1e-9);
    // A click just outside the zone picks nothing, just inside picks.
    TWorkshopModel& m = f.w->Model();
    m.Add(Pt(0, 0));
    f.w->Redraw();
    int index;
    EXPECT_FALSE(f.w->PickEntity(index, false, 0, f.w->PickZoneWorld() * 1.01));
    EXPECT_TRUE(f.w->PickEntity(index, false, 0, f.w->PickZoneWorld() * 0.99));
}

TEST(WorkshopWindow, SelectWindowByDraggingKeepsEarlierSelections) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(0, 0, 4, 0));
    m.Add(Pt(1, 1));
    m.Add(Pt(-8, -6));
    m.Add(Ln(-3, 5, 8, 5));
    m.SetSelected(2, true);
    f.w->Redraw();
    f.Drag(-1, -1, 5, 2);
    f.Run("edit.select_window");
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_TRUE(m.IsSelected(1));
    EXPECT_TRUE(m.IsSelected(2));   // selected before the drag
    EXPECT_FALSE(m.IsSelected(3));  // only half inside
}

TEST(WorkshopWindow, ZoomByDragThenZoomOutPreviousAndScrollBars) {
    WorkshopWindow f;
    TWorkshopView& v = f.w->View();
    f.Drag(-4, -2, 6, 3);
    f.Run("view.zoom");
    const double px = f.Pixel() * 1.5;
    EXPECT_NEAR(v.Window().XMin, -4, px);
    EXPECT_NEAR(v.Window().XMax, 6, px);
    EXPECT_NEAR(v.Window().YMin, -2, px);
    EXPECT_NEAR(v.Window().YMax, 3, px);
    EXPECT_EQ(v.PreviousWindow(), TWorldWindow{});
    f.w->RunCommand("view.previous");
    EXPECT_EQ(v.Window(), TWorldWindow{});
    f.w->RunCommand("view.zoom_out");
    EXPECT_EQ(v.Window(), (TWorldWindow{-15, -10.5, 15, 10.5}));
    // Esc during Zoom: the previous window already holds the view before it.
    f.Then([&] { f.Esc(); });
    f.Run("view.zoom");
    EXPECT_EQ(v.Window(), (TWorldWindow{-15, -10.5, 15, 10.5}));
    EXPECT_EQ(v.PreviousWindow(), (TWorldWindow{-15, -10.5, 15, 10.5}));
    // The horizontal bar from 0 to 10, released: a tenth of the width right.
    platform::TWinControl& d = f.w->Display();
    d.Perform(platform::WM_HSCROLL, platform::SB_THUMBPOSITION | (10u << 16), 0);
    d.Perform(platform::WM_HSCROLL, platform::SB_ENDSCROLL, 0);
    f.Pump();
    EXPECT_DOUBLE_EQ(v.Window().XMin, -12);
    EXPECT_DOUBLE_EQ(v.Window().XMax, 18);
    EXPECT_EQ(d.GetScrollPos(platform::SB_HORZ), 10);
    f.w->RunCommand("view.default");
    EXPECT_EQ(d.GetScrollPos(platform::SB_HORZ), 0);
    EXPECT_EQ(v.Window(), TWorldWindow{});
}

TEST(WorkshopWindow, ABoxDraggedByCursorAndDeleteLastDrawn) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Pt(9, 6));
    f.Drag(0, 0, 2, 1);
    f.Drag(-6, -4, -3, -2);
    f.Then([&] { f.Esc(); });
    f.Run("draw.box");
    ASSERT_EQ(m.Count(), 9);
    const double px = f.Pixel();
    const double xs[5] = {0, 0, 2, 2, 0}, ys[5] = {0, 1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const tgEntity& e = m.Entity(1 + i);
        ASSERT_TRUE(e.IsLine());
        EXPECT_NEAR(e.X(), xs[i], px) << i;
        EXPECT_NEAR(e.Y(), ys[i], px) << i;
        EXPECT_NEAR(e.XE(), xs[i + 1], px) << i;
        EXPECT_NEAR(e.YE(), ys[i + 1], px) << i;
    }
    EXPECT_EQ(f.w->PromptText(), "");
    EXPECT_TRUE(m.Modified());
    // F7 removes both boxes of the command, and only those.
    QTest::keyClick(f.Display(), Qt::Key_F7);
    f.Pump();
    EXPECT_EQ(m.Count(), 1);
    EXPECT_TRUE(m.Entity(0).IsPoint());
}

TEST(WorkshopWindow, LinesAndCirclesByCursorAndTheRightButtonEndsTheLoop) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    f.Drag(-2, -1, 3, 2);
    f.Then([&] { QTest::mousePress(f.Display(), Qt::RightButton, Qt::NoModifier, f.At(0, 0)); });
    f.Then([&] { QTest::mouseRelease(f.Display(), Qt::RightButton, Qt::NoModifier, f.At(0, 0)); });
    f.Run("draw.line.cursor");
    ASSERT_EQ(m.Count(), 1);
    const double px = f.Pixel();
    EXPECT_NEAR(m.Entity(0).X(), -2, px);
    EXPECT_NEAR(m.Entity(0).YE(), 2, px);
    // A circle: the centre clicked, the radius dragged.
    f.ClickLater(4, 4);
    f.Drag(4, 4, 6, 4);
    f.Then([&] { f.Esc(); });
    f.Run("draw.arc.cursor");
    ASSERT_EQ(m.Count(), 2);
    const tgEntity& c = m.Entity(1);
    ASSERT_TRUE(c.IsArc());
    EXPECT_TRUE(c.Fullcircle());
    EXPECT_NEAR(c.X(), 4, px);
    EXPECT_NEAR(c.R(), 2, 2 * px);
}

TEST(WorkshopWindow, CopyAndPasteThroughThePlatformClipboard) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(1, 1, 3, 2));
    m.SelectAll();
    f.w->RunCommand("edit.copy");
    EXPECT_EQ(platform::GetClipboardText(), std::string(WorkshopClipboardHeader) +
                                                "\r\nLine   X-1.00000 Y-0.50000 Z0.00000 XE1.00000 YE0.50000 "
                                                "ZE0.00000\r\n");
    // Pasted at a clicked origin, unselected, modified.
    m.SetModified(false);
    f.ClickLater(-4, 3);
    f.Run("edit.paste");
    ASSERT_EQ(m.Count(), 2);
    const double px = f.Pixel();
    EXPECT_NEAR(m.Entity(1).X(), -5, px);
    EXPECT_NEAR(m.Entity(1).YE(), 3.5, px);
    EXPECT_FALSE(m.IsSelected(1));
    EXPECT_TRUE(m.Modified());
    // Text of another program adds nothing; a broken value is refused whole.
    platform::SetClipboardText("hello");
    f.w->RunCommand("edit.paste");
    EXPECT_EQ(m.Count(), 2);
    platform::SetClipboardText(std::string(WorkshopClipboardHeader) + "\r\nPoint  X1 Y(2\r\n");
    f.w->RunCommand("edit.paste");
    EXPECT_EQ(m.Count(), 2);
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].type, platform::MsgDlgType::mtError);
    // Cut: copied, then deleted.
    m.DeselectAll();
    m.SetSelected(0, true);
    f.w->RunCommand("edit.cut");
    EXPECT_EQ(m.Count(), 1);
    EXPECT_NE(platform::GetClipboardText().find("Line   X-1.00000"), std::string::npos);
}

TEST(WorkshopWindow, MirrorWaitsForAPickAndEscCancelsIt) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(1, 1, 3, 1));
    m.Add(Ln(0, -5, 0, 5));
    m.SetSelected(0, true);
    f.w->Redraw();
    f.Then([&] { EXPECT_EQ(f.w->PromptText(), "Select Mirror Line, Press <Esc> to Cancel"); });
    f.ClickLater(0, 2);
    f.Run("modify.mirror");
    EXPECT_NEAR(m.Entity(0).X(), -1, 1e-12);
    EXPECT_NEAR(m.Entity(0).XE(), -3, 1e-12);
    EXPECT_DOUBLE_EQ(m.Entity(1).X(), 0);
    EXPECT_EQ(f.w->PromptText(), "");
    f.Then([&] { f.Esc(); });
    f.Run("modify.mirror");
    EXPECT_NEAR(m.Entity(0).X(), -1, 1e-12);
    // Nothing selected: the box, no wait.
    m.DeselectAll();
    f.w->RunCommand("modify.mirror");
    ASSERT_FALSE(f.boxes.empty());
    EXPECT_EQ(f.boxes.back().text, SelectFirstMessage);
}

TEST(WorkshopWindow, PropertiesNeedsExactlyOneSelectedEntity) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(0, 0, 1, 0));
    m.Add(Ln(0, 1, 1, 1));
    f.w->RunCommand("edit.select_all");
    EXPECT_FALSE(f.w->Commands().Enabled("edit.properties"));
    EXPECT_FALSE(f.w->RunCommand("edit.properties"));
    m.SetSelected(1, false);
    EXPECT_TRUE(f.w->Commands().Enabled("edit.properties"));
    // Changed to an arc in the dialog: an arc about the line's start point.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Arc"));
        d.SetControlText(d.FindControl("Radius"), "2");
        d.SetControlText(d.FindControl("Start Angle"), "0");
        d.SetControlText(d.FindControl("End Angle"), "90");
        d.Close(platform::mrOk);
    });
    m.SetModified(false);
    f.w->RunCommand("edit.properties");
    const tgEntity& e = m.Entity(0);
    ASSERT_TRUE(e.IsArc());
    EXPECT_DOUBLE_EQ(e.X(), 0);
    EXPECT_DOUBLE_EQ(e.R(), 2);
    EXPECT_NEAR(e.FA(), M_PI / 2, 1e-5);
    EXPECT_TRUE(e.CCW());
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_TRUE(m.Modified());
    // Cancelled: unchanged and not modified.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrCancel); });
    m.SetModified(false);
    f.w->RunCommand("edit.properties");
    EXPECT_FALSE(m.Modified());
    EXPECT_TRUE(m.Entity(0).IsArc());
}

TEST(WorkshopWindow, TheCloseQueryAsksOnlyWhenTheDrawingChanged) {
    WorkshopWindow f;
    EXPECT_TRUE(f.w->CloseQuery());
    EXPECT_TRUE(f.boxes.empty());
    f.w->PrepareShow();
    f.w->Model().Add(Pt(1, 1));
    f.w->Model().SetModified(true);
    f.answer = platform::mrCancel;
    EXPECT_FALSE(f.w->CloseQuery());
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "Save Changes to Geometry");
    f.answer = platform::mrNo;
    EXPECT_TRUE(f.w->CloseQuery());
    // Closing does not mark the drawing changed.
    EXPECT_TRUE(f.w->Model().Modified());
    f.w->Model().SetModified(false);
    f.boxes.clear();
    f.w->PrepareShow();
    EXPECT_TRUE(f.w->CloseQuery());
    EXPECT_TRUE(f.boxes.empty());
}

TEST(WorkshopWindow, MenusFollowTheCommandTable) {
    WorkshopWindow f;
    platform::TMenuItem* del = f.w->Item("edit.delete");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->Caption(), "&Delete");
    f.w->Model().Add(Pt(1, 1));
    f.w->Model().SelectAll();
    EXPECT_TRUE(del->Click());
    f.Pump();
    EXPECT_EQ(f.w->Model().Count(), 0);
    // The easy geometry's launchers are there and enabled.
    ASSERT_NE(f.w->Item("insert.ez_mill"), nullptr);
    EXPECT_TRUE(f.w->Item("insert.ez_mill")->Enabled());
    EXPECT_TRUE(f.w->Item("insert.ez_lathe")->Enabled());
    // The shortcut keys reach the commands.
    f.w->Model().Add(Pt(1, 1));
    f.w->Model().Add(Pt(2, 1));
    QTest::keyClick(f.Display(), Qt::Key_A, Qt::ControlModifier);
    f.Pump();
    EXPECT_EQ(f.w->Model().SelectedCount(), 2);
    QTest::keyClick(f.Display(), Qt::Key_Delete);
    f.Pump();
    EXPECT_EQ(f.w->Model().Count(), 0);
    EXPECT_EQ(f.w->Commands().Find("edit.select_window")->Shortcut, "Ctrl+W");
    EXPECT_EQ(f.w->Commands().Find("view.extents")->Shortcut, "Ctrl+E");
    // The display's pop-up: its own captions; its Refresh repaints as View > Redraw does.
    std::vector<std::string> popup;
    for (platform::TMenuItem* item : f.w->DisplayMenuItems()) popup.push_back(platform::StripMnemonic(item->Caption()));
    EXPECT_EQ(popup, (std::vector<std::string>{"Default", "Extents", "Previous", "Refresh", "Zoom", "Zoom Out"}));
    EXPECT_EQ(f.w->Item("view.redraw")->Caption(), "&Redraw");
    auto inked = [&] {
        const platform::TBitmap& b = f.w->Surface();
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != b.Pixel(0, 0);
        return n;
    };
    f.w->SetAxisShown(!f.w->AxisShown());  // seen at the next repaint only
    const int before = inked();
    ASSERT_TRUE(f.w->DisplayMenuItems()[3]->Click());
    f.Pump();
    EXPECT_NE(inked(), before);
}

TEST(WorkshopWindow, TheReadoutShowsTheWorldPointUnderTheMouse) {
    WorkshopWindow f;
    // The toolkit drops a move to where the pointer already is, and an
    // earlier test may have left it at this very point: step off it first.
    QTest::mouseMove(f.Display(), f.At(0, 0));
    f.Pump();
    QTest::mouseMove(f.Display(), f.At(2.5, -1));
    f.Pump();
    double x, y;
    const QPoint p = f.At(2.5, -1);
    f.w->Drawing().DeviceToWorld(p.x(), p.y(), x, y);
    EXPECT_EQ(f.w->ReadoutText(), "X" + platform::FloatToStrF(x, platform::FloatFormat::ffFixed, 15, 4, '.') + ", Y" +
                                      platform::FloatToStrF(y, platform::FloatFormat::ffFixed, 15, 4, '.'));
}

}  // namespace
}  // namespace nv
