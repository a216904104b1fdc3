#include "workshop/core/workshop_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../../geometry/message_capture.h"
#include "workshop_entities.h"

namespace nv {
namespace {

using test::Arc;
using test::Ln;
using test::Pt;


TEST(WorkshopModel, ExtentsComeFromTheEntitiesAndAreEmptyWithoutThem) {
    TWorkshopModel m;
    EXPECT_TRUE(m.Extents().Empty);
    // Geometry far beyond any fixed start value still gets its own box.
    m.Add(Ln(2000, 2500, 3000, 2600));
    const TWorkshopExtents x = m.Extents();
    ASSERT_FALSE(x.Empty);
    EXPECT_DOUBLE_EQ(x.XMin, 2000);
    EXPECT_DOUBLE_EQ(x.XMax, 3000);
    EXPECT_DOUBLE_EQ(x.YMin, 2500);
    EXPECT_DOUBLE_EQ(x.YMax, 2600);
    EXPECT_TRUE(m.Extents(true).Empty);
}

TEST(WorkshopModel, SelectionCommands) {
    TWorkshopModel m;
    m.Add(Ln(0, 0, 4, 0));
    m.Add(Pt(1, 1));
    m.Add(Pt(9, 9));
    m.SetSelected(2, true);
    m.SelectWindow(2, -1, 5, 1);  // half of the line: nothing
    EXPECT_EQ(m.SelectedCount(), 1);
    m.SelectWindow(5, 2, -1, -1);  // corners in any order, bounds included
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_TRUE(m.IsSelected(1));
    EXPECT_TRUE(m.IsSelected(2));  // selected before, stays selected
    m.SetSelected(1, false);
    m.InvertSelection();
    m.InvertSelection();
    EXPECT_EQ(m.SelectedCount(), 2);
    EXPECT_EQ(m.Selected(1), 2);
    m.Pick(1, false);  // a plain pick selects only the entity
    EXPECT_EQ(m.SelectedCount(), 1);
    EXPECT_TRUE(m.IsSelected(1));
    m.Pick(1, true);  // a toggle pick flips it
    EXPECT_EQ(m.SelectedCount(), 0);
    m.SelectAllPoints();
    EXPECT_EQ(m.SelectedCount(), 2);
    EXPECT_FALSE(m.IsSelected(0));
    EXPECT_EQ(m.EntityNear(2, 0.05, 0.1), 0);
    EXPECT_EQ(m.EntityNear(2, 0.5, 0.1), -1);
}

TEST(WorkshopModel, DeleteChangesTheDrawingOnlyWhenSomethingWent) {
    TWorkshopModel m;
    m.Add(Pt(1, 1));
    m.Add(Pt(2, 2));
    EXPECT_EQ(m.DeleteSelected(), 0);
    EXPECT_FALSE(m.Modified());
    m.SetSelected(0, true);
    EXPECT_EQ(m.DeleteSelected(), 1);
    EXPECT_TRUE(m.Modified());
    ASSERT_EQ(m.Count(), 1);
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), 2);
}

TEST(WorkshopModel, EditsOfTheSelection) {
    TWorkshopModel m;
    EXPECT_FALSE(m.MoveSelected(1, 1, 0));
    EXPECT_FALSE(m.SetAllArcsCCW());
    EXPECT_FALSE(m.Modified());
    m.Add(Ln(1, 0, 2, 0));
    m.Add(Arc(0, 0, 1, 0, 90));
    m.Add(Arc(5, 5, 1, 90, 0, false));
    m.SetSelected(0, true);
    m.SetSelected(1, true);
    ASSERT_TRUE(m.RotateSelected(0, 0, 90));
    const tgEntity& l = m.Entity(0);
    EXPECT_NEAR(l.X(), 0, 1e-12);
    EXPECT_NEAR(l.Y(), 1, 1e-12);
    EXPECT_NEAR(l.XE(), 0, 1e-12);
    EXPECT_NEAR(l.YE(), 2, 1e-12);
    EXPECT_TRUE(m.Entity(1).CCW());
    EXPECT_NEAR(m.Entity(1).SA(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(m.Entity(1).FA(), std::numbers::pi, 1e-12);
    EXPECT_TRUE(m.Modified());
    ASSERT_TRUE(m.MoveSelected(1, 2, 0));
    EXPECT_NEAR(m.Entity(0).X(), 1, 1e-12);
    EXPECT_NEAR(m.Entity(0).Y(), 3, 1e-12);
    ASSERT_TRUE(m.ScaleSelected(1, 3, 2));
    EXPECT_NEAR(m.Entity(0).YE(), 5, 1e-12);
    // Only a line is selected now, yet every clockwise arc turns.
    m.DeselectAll();
    m.SetSelected(0, true);
    ASSERT_TRUE(m.SetAllArcsCCW());
    EXPECT_TRUE(m.Entity(2).CCW());
}

TEST(WorkshopModel, MirrorAboutAnArcReportsOncePerSelectedEntity) {
    TWorkshopModel m;
    m.Add(Pt(1, 1));
    m.Add(Pt(2, 1));
    m.Add(Arc(0, 0, 1, 0, 90));
    m.SelectAll();
    m.SetSelected(2, false);
    {
        test::MessageCapture boxes;
        m.MirrorSelected(m.Entity(2));
        EXPECT_EQ(boxes.texts.size(), 2u);
    }
    EXPECT_DOUBLE_EQ(m.Entity(0).Y(), 1);
    m.Add(Ln(0, 0, 1, 0));
    m.MirrorSelected(m.Entity(3));
    EXPECT_NEAR(m.Entity(0).Y(), -1, 1e-12);
    EXPECT_NEAR(m.Entity(1).Y(), -1, 1e-12);
}

TEST(WorkshopModel, DeleteLastDrawnRemovesTheDrawnGroupOnly) {
    TWorkshopModel m;
    m.Add(Pt(0, 0));
    EXPECT_FALSE(m.RemoveLastDrawGroup());
    ASSERT_FALSE(m.AddCursorPoint(true, 1, 1).IsError());
    // A paste after the construction must not shift what is removed.
    m.Paste({Pt(5, 5), Pt(6, 6)}, 0, 0);
    ASSERT_TRUE(m.RemoveLastDrawGroup());
    ASSERT_EQ(m.Count(), 3);
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), 0);
    EXPECT_DOUBLE_EQ(m.Entity(1).X(), 5);
    EXPECT_DOUBLE_EQ(m.Entity(2).X(), 6);
    EXPECT_FALSE(m.RemoveLastDrawGroup());  // twice in a row: only the last group
    EXPECT_EQ(m.Count(), 3);

    // A cancelled wait ends the group empty; a command that failed its check
    // leaves no group either.
    m.AddCursorPoint(true, 7, 7);
    m.AddCursorPoint(false, 0, 0);
    EXPECT_FALSE(m.RemoveLastDrawGroup());
    m.AddCursorPoint(true, 8, 8);
    EXPECT_TRUE(m.AddArcCenter().IsError());
    EXPECT_FALSE(m.RemoveLastDrawGroup());
    EXPECT_EQ(m.Count(), 5);
}

TEST(WorkshopModel, SnapToEndPoint) {
    TWorkshopModel m;
    double x = 3, y = 4;
    bool atStart = false;
    EXPECT_EQ(m.SnapToEndPoint(x, y, atStart), -1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    m.Add(Ln(0, 0, 2, 0));
    m.Add(Ln(2, 0, 4, 0));
    x = 2.1, y = 0;
    // Ties: the earlier entity wins, start before end.
    EXPECT_EQ(m.SnapToEndPoint(x, y, atStart), 0);
    EXPECT_FALSE(atStart);
    x = 2, y = 1;
    EXPECT_EQ(m.SnapToEndPoint(x, y, atStart), 0);
    m.Add(Arc(10, 0, 1, 0, 90, false));  // clockwise: starts at 0 degrees
    x = 11, y = 0.2;
    EXPECT_EQ(m.SnapToEndPoint(x, y, atStart), 2);
    EXPECT_TRUE(atStart);
    EXPECT_NEAR(x, 11, 1e-12);
    EXPECT_FALSE(m.Modified());  // snapping changes nothing
}

TEST(WorkshopModel, PointConstructions) {
    TWorkshopModel m;
    m.Add(Arc(1, 2, 2, 0, 90));
    EXPECT_TRUE(m.AddArcCenter().IsError());
    m.SetSelected(0, true);
    ASSERT_FALSE(m.AddArcCenter().IsError());
    EXPECT_TRUE(m.Modified());
    EXPECT_TRUE(m.Entity(1).IsPoint());
    EXPECT_DOUBLE_EQ(m.Entity(1).X(), 1);
    ASSERT_FALSE(m.AddPointOnArc(270).IsError());  // outside the span: the full circle
    EXPECT_NEAR(m.Entity(2).X(), 1, 1e-12);
    EXPECT_NEAR(m.Entity(2).Y(), 0, 1e-12);
    ASSERT_FALSE(m.AddPolarPoint(1, 1, 90, 2).IsError());
    EXPECT_NEAR(m.Entity(3).Y(), 3, 1e-12);
    ASSERT_FALSE(m.AddEndOfPoint(true, 3.1, 2.2).IsError());
    EXPECT_NEAR(m.Entity(4).X(), 3, 1e-12);
    EXPECT_NEAR(m.Entity(4).Y(), 2, 1e-12);
    EXPECT_EQ(m.DrawGroupSize(), 1);

    EXPECT_EQ(m.AddMidPoint().Kind, TWorkshopMessage::Information);
    m.DeselectAll();
    m.Add(Ln(0, 0, 4, 2));
    m.SetSelected(5, true);
    ASSERT_EQ(m.AddMidPoint().Kind, TWorkshopMessage::None);
    EXPECT_DOUBLE_EQ(m.Entity(6).X(), 2);
    EXPECT_DOUBLE_EQ(m.Entity(6).Y(), 1);
}

TEST(WorkshopModel, Intersection) {
    TWorkshopModel m;
    m.Add(Ln(0, 0, 1, 0));
    m.Add(Ln(0, 1, 1, 1));
    EXPECT_EQ(m.AddIntersection().Text, "Select Two Arcs and/or Lines First");
    m.SelectAll();
    EXPECT_FALSE(m.IntersectionNeedsLocation());
    EXPECT_EQ(m.AddIntersection().Text, "No Intersection Found");
    EXPECT_EQ(m.Count(), 2);
    m.SetModified(false);
    m.Add(Ln(5, -1, 5, 3));  // unbounded lines meet beyond the drawn ends
    m.SetSelected(1, false);
    m.SetSelected(2, true);
    ASSERT_FALSE(m.AddIntersection().IsError());
    EXPECT_DOUBLE_EQ(m.Entity(3).X(), 5);
    EXPECT_DOUBLE_EQ(m.Entity(3).Y(), 0);
    EXPECT_EQ(m.DrawGroupSize(), 1);
    m.DeselectAll();
    m.Add(Arc(0, 0, 2, 0, 90));
    m.SetSelected(0, true);
    m.SetSelected(4, true);
    ASSERT_TRUE(m.IntersectionNeedsLocation());
    ASSERT_FALSE(m.AddIntersection(-3, 0.5).IsError());
    EXPECT_NEAR(m.Entity(5).X(), -2, 1e-9);
}

TEST(WorkshopModel, Inquiries) {
    struct Case {
        double x, y, xe, ye;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, -1, "Line Angle = 90.00000"},
        {0, 0, 0, 1, "Line Angle = 90.00000"},
        {0, 0, -1, 0, "Line Angle = 0.00000"},
        {0, 0, 1, 1, "Line Angle = 45.00000"},
    };
    for (const Case& c : cases) {
        TWorkshopModel m;
        m.Add(Pt(0, 0));
        m.Add(Ln(c.x, c.y, c.xe, c.ye));
        m.SelectAll();
        EXPECT_EQ(m.AngleOfLine().Text, c.text);
    }
    TWorkshopModel m;
    EXPECT_EQ(m.AngleOfLine().Text, "Select Entity to List First");
    EXPECT_EQ(m.InfoOnEntity().Text, "Select Entity to List First");
    EXPECT_EQ(m.EndPointNear(5, 5).Text, "X = 0.00000 Y = 0.00000");
    m.Add(Pt(3, 4));
    m.SelectAll();
    EXPECT_EQ(m.AngleOfLine().Text, "No Line Has Been Selected");
    EXPECT_EQ(m.DistanceBetween().Text, "Select Two Entities First");
    EXPECT_EQ(m.InfoOnEntity().Text, "Point  X3.00000 Y4.00000 Z0.00000");
    m.Add(Pt(0, 0));
    m.SelectAll();
    EXPECT_EQ(m.DistanceBetween().Text, "Distance = 5.00000");
    m.Add(Ln(0, 0, 2, 0));
    m.DeselectAll();
    m.SetSelected(2, true);
    EXPECT_EQ(m.InfoOnEntity().Text, "Line   X0.00000 Y0.00000 Z0.00000 XE2.00000 YE0.00000 ZE0.00000\r\nLength = 2.");
}

}  // namespace
}  // namespace nv
