#include "workshop/dxf_file_dialogs.h"

#include <gtest/gtest.h>

#include "controls/misc/bound_dialog.h"
#include "platform/gui/check_box.h"
#include "tests/workshop/workshop_test_window.h"

namespace nv {
namespace {

TEST(DxfFileDialogs, ImportSettingsAndPlacementKeepTheirEntries) {
    test::WorkshopApp();
    TDXFSET set;
    TDxfImportSettings s;
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        EXPECT_EQ(d.ControlText(d.FindControl("Cutting Tolerance")), "0.005");
        d.SetControlText(d.FindControl("Cutting Tolerance"), "0.01");
        static_cast<platform::TCheckBox*>(d.Control(d.FindControl("Replace Existing Geometry")))->Click();
        static_cast<platform::TCheckBox*>(d.Control(d.FindControl("Arc-Fit Splines")))->Click();
        d.Close(platform::mrOk);
    });
    EXPECT_TRUE(set.Execute(s));
    EXPECT_EQ(s.CutTol, "0.01");
    EXPECT_FALSE(s.Replace);
    EXPECT_TRUE(s.ArcFit);
    // Cancel changes nothing.
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Cutting Tolerance"), "9");
        d.Close(platform::mrCancel);
    });
    EXPECT_FALSE(set.Execute(s));
    EXPECT_EQ(s.CutTol, "0.01");

    TTMGinDlg place;
    EXPECT_EQ(place.GetPlacement().Scale, 1.0);
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Insertion Point -X- :"), "10");
        d.SetControlText(d.FindControl("Insertion Point -Y- :"), "5");
        d.SetControlText(d.FindControl("Rotation Angle :"), "45*2");
        d.SetControlText(d.FindControl("Scale Factor :"), "2");
        d.Close(platform::mrOk);
    });
    EXPECT_TRUE(place.Execute());
    TBoundDialog::SetShownHookForTesting(nullptr);
    const TSymbolPlacement p = place.GetPlacement();
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 5);
    EXPECT_EQ(p.Angle, 90);
    EXPECT_EQ(p.Scale, 2);
}

}  // namespace
}  // namespace nv
