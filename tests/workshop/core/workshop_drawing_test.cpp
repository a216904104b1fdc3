// Drawing by cursor, cross hatching and the drawing information.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "workshop/core/workshop_model.h"

namespace nv {
namespace {

void Square(TWorkshopModel& m, double x0, double y0, double side) {
    m.BeginDrawGroup();
    m.AppendBox(x0, y0, x0 + side, y0 + side);
    m.EndDrawGroup();
}

TEST(WorkshopDrawing, BoxRunsRoundItsCornersAndIsOneDrawnGroup) {
    TWorkshopModel m;
    Square(m, 0, 0, 1);
    m.BeginDrawGroup();
    m.AppendBox(0, 0, 2, 1);
    m.EndDrawGroup();
    ASSERT_EQ(m.Count(), 8);
    const double want[4][4] = {{0, 0, 0, 1}, {0, 1, 2, 1}, {2, 1, 2, 0}, {2, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const tgEntity& l = m.Entity(4 + i);
        EXPECT_EQ(l.X(), want[i][0]);
        EXPECT_EQ(l.Y(), want[i][1]);
        EXPECT_EQ(l.XE(), want[i][2]);
        EXPECT_EQ(l.YE(), want[i][3]);
    }
    EXPECT_TRUE(m.RemoveLastDrawGroup());
    EXPECT_EQ(m.Count(), 4);
}

TEST(WorkshopDrawing, ConnectAndThreePointsSnapToEndPoints) {
    TWorkshopModel m;
    tgEntity l;
    l.SetLine(0, 0, 0, 1, 0, 0);
    m.Add(l);
    l.SetLine(3, 0, 0, 4, 0, 0);
    m.Add(l);
    m.AppendConnectLine(1.1, 0.1, 2.9, -0.1);
    const tgEntity& c = m.Entity(2);
    EXPECT_EQ(c.X(), 1);
    EXPECT_EQ(c.XE(), 3);
    EXPECT_EQ(c.YE(), 0);
    // From (1, 0) through (2, 1) to (3, 0) runs clockwise over the top.
    tgEntity p;
    p.SetPoint(2, 1, 0);
    m.Add(p);
    ASSERT_FALSE(m.AppendArcThrough(1, 0, 3, 0, 2, 1).IsError());
    const tgEntity& arc = m.Entity(4);
    ASSERT_TRUE(arc.IsArc());
    EXPECT_FALSE(arc.CCW());
    EXPECT_NEAR(arc.X(), 2, 1e-9);
    EXPECT_NEAR(arc.Y(), 0, 1e-9);
    double mx = 0, my = 0, mz = 0;
    arc.MidpointXYZ(mx, my, mz);
    EXPECT_NEAR(my, 1, 1e-9);
    EXPECT_EQ(m.AppendArcThrough(0, 0, 4, 0, 3, 0).Text, "Could Not Find That Arc");
}

// The hatch lines of a drawing: each line's height in the turned frame.
std::multiset<long> HatchLevels(const TWorkshopModel& m, int from, double degrees) {
    std::multiset<long> levels;
    const double a = degrees * std::numbers::pi / 180;
    for (int i = from; i < m.Count(); ++i) {
        const tgEntity& l = m.Entity(i);
        EXPECT_TRUE(l.IsLine());
        // Every hatch line runs along the hatch direction.
        const double along = std::fmod(l.LineAngle() + 2 * std::numbers::pi - a, std::numbers::pi);
        EXPECT_TRUE(along < 1e-9 || along > std::numbers::pi - 1e-9) << l.Description();
        levels.insert(std::lround((-(l.X() - 0.5) * std::sin(a) + (l.Y() - 0.5) * std::cos(a)) * 1000));
    }
    return levels;
}

TEST(WorkshopDrawing, CrossHatchOfAUnitSquare) {
    TWorkshopModel m;
    Square(m, 0, 0, 1);
    m.SelectAll();
    ASSERT_FALSE(m.CrossHatch(0, 0.1, 0.0001).IsError());
    const std::multiset<long> levels = HatchLevels(m, 4, 0);
    for (long k = -400; k <= 400; k += 100) EXPECT_EQ(levels.count(k), 1u) << k;
    for (int i = 4; i < m.Count(); ++i) {
        const tgEntity& l = m.Entity(i);
        if (std::fabs(l.Y() - 0.5) > 0.45) continue;
        EXPECT_NEAR(l.X(), 1, 1e-9);  // from the right side to the left
        EXPECT_NEAR(l.XE(), 0, 1e-9);
    }
    EXPECT_GT(m.DrawGroupSize(), 8);
    EXPECT_TRUE(m.Modified());

    TWorkshopModel a, b;
    Square(a, 0, 0, 1);
    Square(b, 0, 0, 1);
    a.SelectAll();
    b.SelectAll();
    a.CrossHatch(45, 0.1, 0.0001);
    b.CrossHatch(225, 0.1, 0.0001);
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 4; i < a.Count(); ++i) EXPECT_EQ(a.Entity(i).Description(), b.Entity(i).Description());
    const std::multiset<long> diagonal = HatchLevels(a, 4, 45);
    EXPECT_EQ(diagonal.count(0), 1u);
    EXPECT_EQ(diagonal.count(600), 1u);
    EXPECT_EQ(diagonal.count(-600), 1u);
    // The diagonal through the centre reaches the corners.
    const tgEntity& mid = a.Entity(4);
    EXPECT_NEAR(mid.Length(), std::sqrt(2.0), 1e-6);
}

TEST(WorkshopDrawing, CrossHatchRefusesWhatCannotEnd) {
    TWorkshopModel m;
    Square(m, 0, 0, 1);
    m.SetSelected(0, true);
    m.SetSelected(1, true);
    EXPECT_EQ(m.CrossHatch(0, 0.1, 0.0001).Kind, TWorkshopMessage::None);  // fewer than three: silent
    m.SelectAll();
    for (double d : {0.0, -1.0, 1e-9}) {
        EXPECT_TRUE(m.CrossHatch(0, d, 0.0001).IsError()) << d;
        EXPECT_EQ(m.Count(), 4);
    }
    const double tolerance = GetEndPointTolerance();
    m.CrossHatch(0, 0.25, 0.003);
    EXPECT_EQ(GetEndPointTolerance(), tolerance);
}

TEST(WorkshopDrawing, DrawingInformationShowsNoStartValues) {
    TWorkshopModel m;
    std::vector<std::string> t = TWorkshopModel::InformationTexts(m.DrawingInformation());
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t[0], "-");
    EXPECT_EQ(t[6], "0");
    EXPECT_EQ(t[13], "-");
    m.BeginDrawGroup();
    m.AppendBox(2000, 2000, 3000, 2500);
    tgEntity arc;
    arc.SetArc(2500, 2250, 0, 100, 0, 2 * std::numbers::pi);
    m.Add(arc);
    arc.SetArc(2500, 2250, 0, 50, 0, 2 * std::numbers::pi);
    m.Add(arc);
    t = TWorkshopModel::InformationTexts(m.DrawingInformation());
    const std::vector<std::string> want = {"2000.00000", "2000.00000", "3000.00000", "2500.00000", "2500.00000",
                                           "2250.00000", "4", "2", "6", t[9], "1000.00000", "500.00000",
                                           "750.00000", "100.00000", "50.00000"};
    EXPECT_EQ(t, want);
    EXPECT_NEAR(m.DrawingInformation().TotalLength, 3000 + 300 * std::numbers::pi, 1e-9);
}

}  // namespace
}  // namespace nv
