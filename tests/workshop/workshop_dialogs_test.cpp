// The dialogs of the edit commands, the information window and the launcher.
#include "workshop/workshop_commands.h"

#include "workshop_test_window.h"

namespace nv {
namespace {

using test::Ln;
using test::Pt;
using test::WorkshopWindow;

TEST(WorkshopDialogs, MoveRotateAndScaleTakeTheirValuesFromCoordinateEntry) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(1, 0, 2, 0));
    m.SelectAll();
    std::vector<std::string> seen;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        // The third row shows only where the mode uses it.
        seen.push_back(d.ControlText(d.FindControl("-X- Coordinate")));
        if (int z = d.FindControl("New Scale")) seen.push_back(d.ControlText(z));
        if (int a = d.FindControl("Rotation Angle")) d.SetControlText(a, "45*2");
        if (!d.FindControl("New Scale") && !d.FindControl("Rotation Angle")) {
            d.SetControlText(d.FindControl("-X- Coordinate"), "1");
            d.SetControlText(d.FindControl("-Y- Coordinate"), "2");
        }
        d.Close(platform::mrOk);
    });
    f.w->RunCommand("modify.move");
    EXPECT_DOUBLE_EQ(m.Entity(0).X(), 2);
    EXPECT_DOUBLE_EQ(m.Entity(0).Y(), 2);
    EXPECT_FALSE(f.w->CoordsDialog().ThirdVisible());
    f.w->RunCommand("modify.rotate");  // 90 about the origin
    EXPECT_NEAR(m.Entity(0).X(), -2, 1e-12);
    EXPECT_NEAR(m.Entity(0).Y(), 2, 1e-12);
    f.w->RunCommand("modify.scale");
    // Scale shows the base (0, 0) and the factor 1.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], "0.00000");
    EXPECT_EQ(seen[3], "1.00000");
    EXPECT_NEAR(m.Entity(0).X(), -2, 1e-12);
}

TEST(WorkshopDialogs, DrawingInformationShowsTheMeasuresOfTheDrawing) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(Ln(0, 0, 3, 4));
    m.Add(Pt(-1, 7));
    f.w->RunCommand("file.information");
    TInfoDlg& d = f.w->InfoDialog();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), "Drawing Information");
    const std::vector<std::string> texts = TWorkshopModel::InformationTexts(m.DrawingInformation());
    ASSERT_EQ(TInfoDlg::Labels().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(d.Value(int(i)), texts[i]) << TInfoDlg::Labels()[i];
    EXPECT_EQ(d.Value(0), "-1.00000");
    EXPECT_EQ(d.Value(9), "5.00000");
    d.Close();
    EXPECT_FALSE(d.Visible());
}

TEST(WorkshopLauncher, TheMainWindowCommandShowsTheWorkshopModally) {
    WorkshopWindow f;
    TCommandRegistry r;
    RegisterWorkshopCommands(r, [&]() -> TArtWorkshop& { return *f.w; });
    const TCommand* c = r.Find("calc.geometry_workshop");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Menu, "&Calculators");
    ASSERT_TRUE(c->Runnable());
    int shown = 0;
    platform::TForm::SetModalHookForTesting([&](platform::TForm& form) {
        ++shown;
        // Esc inside the workshop cancels a command, it does not close it.
        QTest::keyClick(static_cast<QWidget*>(f.w->Display().NativeWidget()), Qt::Key_Escape);
        EXPECT_EQ(f.w->ModalResult(), platform::mrNone);
        f.w->RunCommand("file.exit");
    });
    c->Run();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.w->ModalResult(), platform::mrCancel);
    EXPECT_TRUE(f.boxes.empty());  // nothing changed: no question
}

}  // namespace
}  // namespace nv
