#include "workshop/core/workshop_view.h"

#include <gtest/gtest.h>

#include <numbers>

#include "workshop/core/entity_properties.h"
#include "workshop_entities.h"

namespace nv {
namespace {

using test::Ln;

TEST(WorkshopView, ZoomOutPanPreviousAndExtents) {
    TWorkshopView v;
    v.ZoomOut();
    EXPECT_EQ(v.Window(), (TWorldWindow{-15, -10.5, 15, 10.5}));
    // Pans count from the positions last handled; down moves the view down.
    v.Pan(10, 0);
    EXPECT_DOUBLE_EQ(v.Window().XMin, -12);
    v.Pan(10, 20);
    EXPECT_DOUBLE_EQ(v.Window().XMin, -12);
    EXPECT_DOUBLE_EQ(v.Window().YMin, -10.5 - 21 * 0.2);
    v.Default();
    EXPECT_EQ(v.ScrollX(), 0);
    EXPECT_EQ(v.ScrollY(), 0);
    // A zoom keeps the view before it; Previous twice returns to it.
    v.BeginZoom();
    v.SetZoom(3, 2, -1, -4);  // corners in any order
    EXPECT_EQ(v.Window(), (TWorldWindow{-1, -4, 3, 2}));
    v.Previous();
    EXPECT_EQ(v.Window(), TWorldWindow{});
    v.Previous();
    EXPECT_EQ(v.Window(), (TWorldWindow{-1, -4, 3, 2}));
    // Extents: nothing on an empty drawing, a tenth around the geometry,
    // wherever it lies.
    TWorkshopModel m;
    EXPECT_FALSE(v.Extents(m));
    EXPECT_EQ(v.Window(), (TWorldWindow{-1, -4, 3, 2}));
    m.Add(Ln(2000, 10, 3000, 20));
    EXPECT_TRUE(v.Extents(m));
    EXPECT_EQ(v.Window(), (TWorldWindow{1900, 9, 3100, 21}));
}

TEST(WorkshopModelPick, TheNearestAmongTheGrownExtentsWinsTheEarlierOnTies) {
    TWorkshopModel m;
    m.Add(Ln(0, 0, 4, 0));
    m.Add(Ln(0, 0.2, 4, 0.2));
    m.Add(Ln(0, 0.2, 4, 0.2));
    struct Case {
        double x, y, zone;
        int index;
    } cases[] = {
        {2, 0.05, 0.1, 0},   // nearer the first
        {2, 0.15, 0.1, 1},   // nearer the second, ties with the third
        {2, 0.1, 0.1, 0},    // equal distance: the earlier
        {2, 0.5, 0.1, -1},   // outside every grown box
        {4.09, 0, 0.1, 0},   // beyond the end, inside the zone
        {4.11, 0, 0.1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(m.PickCandidate(c.x, c.y, c.zone), c.index) << c.x << "," << c.y;
}

TEST(EntityProperties, KindChangesRebuildTheEntityFromTheFields) {
    TEntityProperties p;
    p.SetEntity(Ln(1, 2, 4, 6));
    EXPECT_EQ(p.Fields().Kind, pkLine);
    EXPECT_EQ(p.Measures().Label6, "Length    :  5.00000");
    EXPECT_EQ(p.Measures().Label7.rfind("Angle     :  53.13", 0), 0u);
    EXPECT_EQ(PropertyCaptions(pkLine)[2], "");  // no radius row for a line
    // Line to arc: about the start point, with the radius and angles typed.
    p.SetField(2, "2");
    p.SetField(3, "0");
    p.SetField(4, "90");
    p.ChooseKind(pkArc);
    const tgEntity& a = p.Entity();
    ASSERT_TRUE(a.IsArc());
    EXPECT_DOUBLE_EQ(a.X(), 1);
    EXPECT_DOUBLE_EQ(a.Y(), 2);
    EXPECT_DOUBLE_EQ(a.R(), 2);
    EXPECT_NEAR(a.FA(), std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(a.CCW());
    EXPECT_EQ(p.Measures().Label7, "Arc Angle :  90.00000");
    EXPECT_EQ(p.Measures().Label6, "Length    :  5.00000");  // an arc leaves it
    // Arc to point and back to a line: the rows the point hides keep their text.
    p.ChooseKind(pkPoint);
    EXPECT_TRUE(p.Entity().IsPoint());
    EXPECT_EQ(p.Measures().Label6, "");
    p.SetField(3, "7");
    p.SetField(4, "2*4");
    p.ChooseKind(pkLine);
    EXPECT_DOUBLE_EQ(p.Entity().XE(), 7);
    EXPECT_DOUBLE_EQ(p.Entity().YE(), 8);
    EXPECT_EQ(p.Fields().Edit[4], "8.00000");
    // A field that is no number reads 0; Z is always 0.
    p.SetField(0, "abc");
    p.StoreFields();
    EXPECT_DOUBLE_EQ(p.Entity().X(), 0);
    EXPECT_DOUBLE_EQ(p.Entity().Z(), 0);
    // A clockwise arc keeps its direction through the fields.
    tgEntity cw;
    cw.SetArc(0, 0, 3, 1, 0.5, 0.25);
    cw.SetCCW(false);
    p.SetEntity(cw);
    p.StoreFields();
    EXPECT_FALSE(p.Entity().CCW());
    EXPECT_DOUBLE_EQ(p.Entity().Z(), 0);
}

}  // namespace
}  // namespace nv
