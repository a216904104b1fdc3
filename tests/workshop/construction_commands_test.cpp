// One construction of each kind through the window with real clicks.
#include <cmath>

#include "shell/maths/plane_geometry.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::Ln;
using test::Pt;
using test::WorkshopWindow;

using test::Arc;

TEST(ConstructionCommands, ExtendALineByItsClickedEnd) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(0, 0, 2, 0));
    m.SelectAll();
    f.Then([&] { EXPECT_EQ(f.w->PromptText(), "Select Line End to Extend, Press <Esc> to Cancel"); });
    f.ClickLater(0.3, 0.2);  // nearer the start
    f.Drag(-3, 1, -4, 1);     // the band from the start: a length of the drag's end
    f.Run("modify.extend_line");
    const tgEntity& l = m.Entity(0);
    // Reversed: from the old end through the old start.
    EXPECT_DOUBLE_EQ(l.X(), 2);
    EXPECT_NEAR(l.YE(), 0, 1e-12);
    const QPoint end = f.At(-4, 1);
    double rx, ry;
    f.w->Drawing().DeviceToWorld(end.x(), end.y(), rx, ry);
    EXPECT_NEAR(l.XE(), -std::hypot(rx, ry), 1e-9);
    EXPECT_EQ(f.w->PromptText(), "");
}

TEST(ConstructionCommands, TrimPicksTheSectionsToRemove) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(-2, -3, -2, 3));
    m.Add(Ln(2, -3, 2, 3));
    m.Add(Ln(-6, 0, 6, 0));
    m.SetSelected(0, true);
    m.SetSelected(1, true);
    f.w->Redraw();
    f.ClickLater(0, 0);
    f.Then([&] { f.Esc(); });
    f.Run("modify.trim");
    ASSERT_EQ(m.Count(), 4);
    // Both pieces end exactly on the cutting edges.
    EXPECT_DOUBLE_EQ(m.Entity(2).X(), -6);
    EXPECT_DOUBLE_EQ(m.Entity(2).XE(), -2);
    EXPECT_DOUBLE_EQ(m.Entity(3).X(), 6);
    EXPECT_DOUBLE_EQ(m.Entity(3).XE(), 2);
    EXPECT_TRUE(m.Modified());
}

TEST(ConstructionCommands, ABoxFromItsDialog) {
    WorkshopWindow f;
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Width:"), "-6");
        d.ClickButton(d.FindControl("Center Point of Box"));
        d.ClickButton(d.FindControl("Radius"));
        EXPECT_EQ(d.ControlText(d.FindControl("Box Corner Radius/Chamfer :")), "0.25000");
        d.Close(platform::mrOk);
    });
    f.w->RunCommand("draw.box_coordinates");
    TWorkshopModel& m = f.w->Model();
    ASSERT_EQ(m.Count(), 8);
    const TWorkshopExtents x = m.Extents();
    EXPECT_NEAR(x.XMin, -3, 1e-12);
    EXPECT_NEAR(x.XMax, 3, 1e-12);
    EXPECT_NEAR(x.YMax, 2, 1e-12);
    EXPECT_TRUE(m.Entity(4).IsArc());
    EXPECT_TRUE(m.RemoveLastDrawGroup());
    EXPECT_EQ(m.Count(), 0);
}

TEST(ConstructionCommands, ACircularCopyIsKeptOnlyWhenAccepted) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(1, 0, 2, 0));
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.ClickButton(d.FindControl("Circular Pattern"));
        d.SetControlText(d.FindControl("Number of Copies :"), "3");
        d.ClickButton(d.FindControl("Equally Spaced"));
        EXPECT_EQ(d.ControlText(d.FindControl("Angle Between Copies :")), "90.00000");
        d.Close(platform::mrOk);
    });
    f.answer = platform::mrNo;
    f.w->RunCommand("modify.copy");
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.SelectedCount(), 0);
    ASSERT_FALSE(f.boxes.empty());
    EXPECT_EQ(f.boxes.back().text, "Accept Changes");
    f.answer = platform::mrYes;
    f.w->RunCommand("modify.copy");
    ASSERT_EQ(m.Count(), 4);
    EXPECT_NEAR(m.Entity(2).X(), -1, 1e-12);
    EXPECT_NEAR(m.Entity(3).Y(), -1, 1e-12);
}

TEST(ConstructionCommands, ANewOriginAtAClickedEndAndACurveThroughClicks) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(1, 1, 3, 2));
    f.w->ToolPath().push_back(Pt(3, 2));
    f.ClickLater(3.1, 2.1);
    f.Run("modify.new_origin");
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), -2);
    EXPECT_DOUBLE_EQ(m.Entity(0).YE(), 0);
    EXPECT_DOUBLE_EQ(f.w->ToolPath()[0].X(), 0);  // the tool path moves with it
    f.ClickLater(-4, -2);
    f.ClickLater(-1, 3);
    f.ClickLater(2, -2);
    f.Then([&] { f.Esc(); });
    f.Run("draw.curve");
    ASSERT_EQ(m.Count(), 1 + 49);
    const double px = f.Pixel();
    EXPECT_NEAR(m.Entity(1).X(), -4, px);
    EXPECT_NEAR(m.Entity(49).XE(), 2, px);
    EXPECT_NEAR(m.Entity(49).YE(), -2, px);
}

TEST(ConstructionCommands, ATangentLineFromAPointOnTheClickedSide) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Pt(-4, 0));
    m.Add(Arc(2, 0, 2));
    m.SelectAll();
    f.Then([&] { EXPECT_EQ(f.w->PromptText(), "Select The Approximate Location on Arc #2"); });
    f.ClickLater(2, -2.2);
    f.Run("draw.line.tangent_two");
    ASSERT_EQ(m.Count(), 3);
    const tgEntity& l = m.Entity(2);
    EXPECT_NEAR(std::fabs(SignedLineDistance(2, 0, l.X(), l.Y(), l.XE(), l.YE())), 2, 1e-9);
    EXPECT_LT(l.YE(), 0);
    EXPECT_NEAR(std::hypot(l.XE() - 2, l.YE()), 2, 1e-9);
}

}  // namespace
}  // namespace nv
