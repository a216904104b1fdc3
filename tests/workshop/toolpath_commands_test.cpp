// The Tool Path menu on the real window: the dialogs through their controls,
// the start point by a click, the optimisation's preview and question, and
// the program handed over when the workshop closes.
#include <gtest/gtest.h>

#include "platform/gui/menu.h"

#include "platform/base/clipboard.h"
#include "shell/core/command_registry.h"
#include "workshop/workshop_commands.h"
#include "workshop/core/workshop_toolpath.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::WorkshopWindow;

void Square(TWorkshopModel& m, double s) {
    m.Add(test::Ln(0, 0, s, 0));
    m.Add(test::Ln(s, 0, s, s));
    m.Add(test::Ln(s, s, 0, s));
    m.Add(test::Ln(0, s, 0, 0));
}

TEST(ToolPathCommands, ASquareCutFromAClickedStartAndHandedOverAsAProgram) {
    WorkshopWindow f;
    Square(f.w->Model(), 2);
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        EXPECT_EQ(d.ControlText(d.FindControl("Cut Boundary (Mill)")), "1");
        d.ClickButton(d.FindControl("Left (G41)"));
        d.Close(platform::mrOk);
    });
    f.ClickLater(0.1, -0.1);
    f.Run("toolpath.generate");
    ASSERT_EQ(f.w->ToolPath().size(), 8u);  // three moves, four lines, the lift
    EXPECT_TRUE(f.w->ToolPath()[0].IsMovePoint());
    EXPECT_NEAR(f.w->ToolPath()[3].X(), 0.25, 1e-9);  // inside by the tool's radius

    platform::SetClipboardText("");
    f.w->RunCommand("toolpath.nc");
    const std::string program = platform::GetClipboardText();
    EXPECT_NE(program.find("X1.75"), std::string::npos) << program;
    EXPECT_NE(program.find("G01Z-.5F4."), std::string::npos) << program;
    EXPECT_EQ(f.w->ModalResult(), platform::mrOk);

    f.w->SetModalResult(platform::mrNone);
    f.w->RunCommand("toolpath.clear");
    EXPECT_TRUE(f.w->ToolPath().empty());
    f.w->RunCommand("toolpath.information");
    ASSERT_FALSE(f.boxes.empty());
    EXPECT_EQ(f.boxes.back().text, kToolPathNotGenerated);
    f.w->RunCommand("toolpath.nc");
    EXPECT_EQ(f.boxes.back().text, kToolPathNotCreated);
    EXPECT_EQ(f.w->ModalResult(), platform::mrNone);
}

TEST(ToolPathCommands, ToolImagesAreCirclesOfTheToolRadiusAtTheEnds) {
    WorkshopWindow f;
    f.w->ToolPath().push_back(test::Ln(-1, 0, 1, 0));
    f.w->Redraw();
    f.Pump();
    // The dialog's default tool is a diameter of 0.5: circles of radius 0.25.
    auto ring = [&] {
        int X, Y;
        f.w->Drawing().WorldToDevice(1, 0.25, X, Y);  // the top of the circle about the end
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (f.w->Surface().Pixel(X + dx, Y + dy) != f.Background()) return true;
        return false;
    };
    // The menu's check items show their boxes, and their states, from the start.
    for (const char* id : {"view.tool_image", "view.axis"}) EXPECT_TRUE(f.w->Item(id)->Checkable()) << id;
    EXPECT_FALSE(f.w->Item("view.tool_image")->Checked());
    EXPECT_EQ(f.w->Item("view.axis")->Checked(), f.w->AxisShown());
    EXPECT_FALSE(ring());
    f.w->RunCommand("view.tool_image");
    EXPECT_TRUE(f.w->ShowToolImage());
    EXPECT_TRUE(f.w->Item("view.tool_image")->Checked());
    EXPECT_TRUE(ring());
    f.w->RunCommand("view.tool_image");
    EXPECT_FALSE(ring());
}

TEST(ToolPathCommands, ChoosingACycleSetsWhatTheDialogShows) {
    WorkshopWindow f;
    f.w->Model().Add(test::Ln(0, 0, 1, 0));
    bool checked = false;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        const int feed = d.FindControl("Feedrate:");
        EXPECT_NE(feed, 0);
        if (feed == 0) return d.Close(platform::mrCancel);
        // Cut All Entities hides the compensation, not itself, and stays the checked cycle.
        const int all = d.FindControl("Cut All Entities (Mill)");
        d.ClickButton(all);
        EXPECT_TRUE(d.Control(all)->Visible());
        EXPECT_EQ(d.ControlText(all), "1");
        EXPECT_FALSE(d.Control(d.FindControl("Left (G41)"))->Visible());
        EXPECT_TRUE(d.Control(d.FindControl("Lift the Tool Between NON-Adjacent Entities "))->Visible());
        d.ClickButton(d.FindControl("Drill All Points/Arcs (Mill)"));
        EXPECT_EQ(d.ControlText(feed), "0.0");
        EXPECT_FALSE(d.Control(d.FindControl("Reverse Direction"))->Visible());
        d.ClickButton(d.FindControl("OD Turn (Lathe)"));
        EXPECT_EQ(d.ControlText(d.FindControl("Right (G42)")), "1");
        d.ClickButton(d.FindControl("ID Bore (Lathe)"));
        EXPECT_EQ(d.ControlText(d.FindControl("Left (G41)")), "1");
        EXPECT_EQ(d.ControlText(d.FindControl("Right (G42)")), "0");
        checked = true;
        d.Close(platform::mrCancel);
    });
    f.w->RunCommand("toolpath.generate");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(f.w->ToolPath().empty());  // cancelled
}

TEST(ToolPathCommands, TheOptimisationPreviewHidesTheSourcesWhileItAsks) {
    WorkshopWindow f;
    TWorkshopModel& m = f.w->Model();
    m.Add(test::Ln(1, 0, 0, 0));
    m.Add(test::Ln(1, 1, 1, 0));
    m.SelectAll();
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
    bool hiddenWhileAsked = false;
    platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        f.boxes.push_back(r);
        if (r.text == "Accept Changes") hiddenWhileAsked = f.w->HideSelected();
        return platform::mrYes;
    });
    f.ClickLater(0, 0);
    f.Run("toolpath.optimize");
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_FALSE(f.w->HideSelected());
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.SelectedCount(), 2);
    double x, y, z;
    m.Entity(0).StartpointXYZ(x, y, z);
    EXPECT_EQ(x, 0);  // chained from the click: the first line now starts at the origin
    EXPECT_EQ(y, 0);
}

TEST(ToolPathCommands, TheLauncherPastesWhatTheWorkshopHandsOver) {
    WorkshopWindow f;
    f.w->ToolPath().push_back(test::Ln(0, 0, 1, 0));
    TCommandRegistry r;
    int handed = 0;
    RegisterWorkshopCommands(r, [&]() -> TArtWorkshop& { return *f.w; }, [&] { ++handed; });
    platform::TForm::SetModalHookForTesting([&](platform::TForm&) { f.w->RunCommand("toolpath.nc"); });
    r.Find("calc.geometry_workshop")->Run();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(handed, 1);
    platform::TForm::SetModalHookForTesting([&](platform::TForm&) { f.w->RunCommand("file.exit"); });
    r.Find("calc.geometry_workshop")->Run();
    platform::TForm::SetModalHookForTesting(nullptr);
    EXPECT_EQ(handed, 1);  // closed without a program: nothing to paste
}

}  // namespace
}  // namespace nv
