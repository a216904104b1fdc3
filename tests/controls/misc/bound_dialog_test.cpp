// The bound dialog: fields into controls and back, edits told apart from
// loads, radios of one group, enabling and captions, and the modal round.
#include "controls/misc/bound_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/base/message_box.h"
#include "platform/gui/component.h"

namespace nv {
namespace {

TEST(BoundDialog, LoadsAndStoresItsFields) {
    misc::testing::App();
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
    int check = d.AddCheck(page, "Local Echo", &f.check);
    int group = d.AddGroup(page, "Coordinate Mode");
    int abs = d.AddRadio(group, "Abs", &f.radioA);
    d.AddRadio(group, "Incr", &f.radioB);
    int sub = d.AddPage("Advanced", page);
    int spin = d.AddSpin(sub, "EOF Timeout", 0, 9999, &f.spin);
    int edits = 0;
    d.OnEdited = [&] { ++edits; };
    d.Load();
    EXPECT_EQ(edits, 0);  // loading is no edit
    EXPECT_EQ(d.ControlText(text), "G00");
    EXPECT_EQ(d.ControlText(list), "ISO");
    EXPECT_EQ(d.ControlText(spin), "250");
    EXPECT_EQ(d.ControlText(check), "1");
    EXPECT_EQ(d.FindControl("Rapid Code"), text);
    EXPECT_EQ(d.FindControl("Abs"), abs);
    EXPECT_EQ(d.FindControl("None such"), 0);
    d.SetControlText(text, "G0");
    d.SetControlText(list, "EIA");
    EXPECT_EQ(edits, 2);
    d.ClickButton(abs);
    EXPECT_EQ(edits, 3);
    d.SetControlCaption(text, "Rapid");
    EXPECT_EQ(d.FindControl("Rapid"), text);
    f.spin = 99999;  // out of range: the control keeps its bounds
    d.Load();
    EXPECT_EQ(d.ControlText(spin), "9999");
    d.SetControlText(text, "G0");
    d.ClickButton(abs);
    d.Store();
    EXPECT_EQ(f.text, "G0");
    EXPECT_EQ(f.list, 2);  // Load put the field's value back into the list
    EXPECT_TRUE(f.radioA);
    EXPECT_FALSE(f.radioB);  // one of the group
    EXPECT_EQ(f.spin, 9999);
}

TEST(BoundDialog, OkStoresAndMayKeepTheDialogOpen) {
    misc::testing::App();
    std::string field = "1";
    TBoundDialog d("Test");
    int page = d.AddPage("Page");
    int text = d.AddText(page, "Value", &field);
    int clicked = 0;
    int button = d.AddBottomButton("&Help", [&] { ++clicked; });
    d.Load();
    int asked = 0;
    d.OnOk = [&] { return ++asked > 1; };
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& dlg) {
        dlg.ClickButton(button);
        dlg.SetControlText(text, "2");
        dlg.Close(platform::mrOk);  // refused: still open
        dlg.SetControlText(text, "3");
        dlg.Close(platform::mrOk);
    });
    EXPECT_EQ(d.Exec(), platform::mrOk);
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(field, "3");

    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& dlg) {
        dlg.SetControlText(text, "4");
        dlg.Close(platform::mrCancel);
    });
    EXPECT_EQ(d.Exec(), platform::mrCancel);
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_EQ(field, "3");  // Cancel stores nothing
}

// A test's hook that goes wrong inside the modal dialog closes it (Cancel)
// instead of leaving the test waiting; a throw is reported with its text.
TEST(BoundDialog, AHookThatFailsClosesTheDialog) {
    misc::testing::App();
    std::string field = "1";
    TBoundDialog d("Tool Setup");
    int page = d.AddPage("Page");
    d.AddText(page, "Value", &field);
    int note = d.AddLabel(page, "Diameter in inches");
    int help = d.AddBottomButton("Diameter in inches", [] {});
    EXPECT_EQ(d.FindControl("Diameter in inches"), help);  // a button before a line of text
    d.SetControlCaption(help, "&Help");
    EXPECT_EQ(d.FindControl("Diameter in inches"), note);
    EXPECT_THROW(d.Control(99), std::out_of_range);

    std::vector<std::string> reported;
    platform::TForm::SetModalHookErrorReporterForTesting([&](const std::string& what) { reported.push_back(what); });
    struct Case {
        const char* name;
        std::function<void(TBoundDialog&)> hook;
        size_t reports;
    };
    const Case cases[] = {
        {"an unknown id", [](TBoundDialog& dlg) { dlg.SetControlText(dlg.FindControl("No such"), "2"); }, 1},
        {"a library error", [](TBoundDialog&) { throw std::runtime_error("disk full"); }, 1},
        {"a failed check", [](TBoundDialog&) { platform::TForm::FailModalHookForTesting(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = reported.size();
        TBoundDialog::SetShownHookForTesting(c.hook);
        EXPECT_EQ(d.Exec(), platform::mrCancel);
        EXPECT_FALSE(d.Showing());
        EXPECT_EQ(reported.size() - before, c.reports);
    }
    TBoundDialog::SetShownHookForTesting(nullptr);
    platform::TForm::SetModalHookErrorReporterForTesting(platform::testing::ReportModalHookError);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("has no control 0"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("disk full"), std::string::npos) << reported[1];
    EXPECT_EQ(field, "1");

    // The unknown id's message names the dialog and the id.
    try {
        d.Control(0);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "The dialog \"Tool Setup\" has no control 0");
    }
}

}  // namespace
}  // namespace nv
