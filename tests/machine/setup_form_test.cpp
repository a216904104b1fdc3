// The machine setup dialog driven offscreen: the option dialogs of the NC
// utilities on its NC-Commands page, and what saving the machine writes.
#include "machine/setup_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <QWidget>
#include <string>

#include "app/dialog_keys.h"
#include "controls/misc/bound_dialog.h"
#include "machine/core/setup_store.h"
#include "platform/base/ini_file.h"
#include "platform/gui/component.h"
#include "platform/gui/qt_internal.h"
#include "tests/machine/machine_app.h"
#include "shell/core/shared_vars.h"
#include "tests/machine/core/machine_test_env.h"

namespace nv {
namespace {

struct SetupFormTest : ::testing::Test {
    SetupFormTest() {
        test::MachineApp();
        test::WriteFile(MachinesIniPath,
                        "[MACHINE NAMES]\r\nNUMBER=3\r\nMACHINE1=Haas\r\nMACHINE2=Fanuc\r\nMACHINE3=Okuma\r\n"
                        "[Haas]\r\nRSSEQST=10\r\nNmname=Okuma\r\nRFSUBO2=G20\r\nRFSUBN2=G70\r\n");
        CurrentMachine = "Haas";
    }
    ~SetupFormTest() override { TBoundDialog::SetShownHookForTesting(nullptr); }
    std::string Saved(const std::string& key) { return platform::IniFile(MachinesIniPath).ReadString("Haas", key, "?"); }

    test::MachineEnv env;
};

// Each button shows its utility's dialog on the machine's options; whether
// it closes with OK or Cancel, the controls as left are what OK of the setup
// saves. The reformat dialog preselects the stored target and shows the
// stored rows; a row still being typed in when it closes counts.
TEST_F(SetupFormTest, UtilityOptionDialogsKeepTheirControlsHoweverClosed) {
    TZVXSetupDlg store;
    std::map<std::string, std::string> shown;
    bool reformatAgain = false;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        auto type = [&d](const char* control, const char* text) { d.SetControlText(d.FindControl(control), text); };
        if (d.FindPage("&NC-Commands") >= 0) {
            for (const char* b : {"&Re-Sequencing", "&Change Line Begin/End", "Reformat", "Make Columns",
                                  "File Cleanup", "Reformat"})
                d.ClickButton(d.FindControl(b));
            d.Close(platform::mrOk);
        } else if (d.FindPage("Sequence") >= 0) {
            type("Start Number", "100");
            type("Sequence # Character(s) ", "N");
            d.ClickButton(d.FindControl("Use Leading Zeros"));
            d.Close(platform::mrCancel);
        } else if (d.FindPage("Line") >= 0) {
            type("From:", "/");
            type("To:", "N");
            d.Close(platform::mrOk);
        } else if (d.FindPage("Reformat") >= 0 && !reformatAgain) {
            reformatAgain = true;
            shown["target"] = d.ControlText(d.FindControl("New Machine "));
            type("New Machine ", "Fanuc");
            type("Registers To Reformat", "XYZ");
            d.ClickButton(d.FindControl("Change -G- Codes"));
            // Row 1 typed, its New text left in the cell's editor.
            auto* grid = dynamic_cast<platform::TWinControl*>(d.ControlOwner()->FindComponent("SubGrid"));
            ASSERT_TRUE(grid);
            QWidget* w = test::KeyTarget(grid);
            test::TypeKeys(w, "M08");
            test::PressFocused(Qt::Key_Right);
            test::TypeKeys(w, "M07");
            d.Close(platform::mrCancel);
        } else if (d.FindPage("Reformat") >= 0) {
            shown["target again"] = d.ControlText(d.FindControl("New Machine "));
            d.Close(platform::mrOk);
        } else if (d.FindPage("Columns") >= 0) {
            type("Tab Width ", "12");
            d.Close(platform::mrCancel);
        } else if (d.FindPage("Cleanup") >= 0) {
            d.ClickButton(d.FindControl("Remove Comments"));
            d.ClickButton(d.FindControl("Convert to Uppercase"));
            d.Close(platform::mrOk);
        }
    });
    TSetupForm form(store);
    EXPECT_EQ(form.Exec(), platform::mrOk);
    EXPECT_EQ(shown["target"], "Okuma");
    EXPECT_EQ(shown["target again"], "Fanuc");

    const std::map<std::string, std::string> expected = {
        {"RSSEQST", "100"}, {"RSSEQCHR", "N"},  {"RSLZEROS", "1"}, {"RSINCR", "10"},  {"CLBFROM", "/"},
        {"CLBTO", "N"},     {"CLEFROM", ""},    {"RFREGS", "XYZ"}, {"RFBCGHG", "0"},  {"RFBFREGS", "1"},
        {"Nmname", "Fanuc"}, {"RFSUBO1", "M08"}, {"RFSUBN1", "M07"}, {"RFSUBO2", "G20"}, {"RFSUBN2", "G70"},
        {"MCTABW", "12"},   {"MCREGORDER", "NGXYZRFSTHM"}, {"FCOPT3", "1"}, {"FCOPT9", "1"}, {"FCOPT4", "0"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(Saved(key), value) << key;
    // The store holds them as well, for the utilities of this run.
    EXPECT_EQ(store.Controls().Utility.ReformatTarget, "Fanuc");
    EXPECT_EQ(store.Controls().Utility.tabw, "12");
}

// The commands page says what its buttons are for; the "D" buttons say
// which folder they put in.
TEST_F(SetupFormTest, TheCommandsPageAndTheFolderButtonsExplainThemselves) {
    TZVXSetupDlg store;
    std::vector<std::string> labels;
    std::string hint;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        labels = d.LabelTexts();
        hint = platform::WidgetOf(*d.Control(d.FindControl("D")))->toolTip().toStdString();
        d.Close(platform::mrCancel);
    });
    TSetupForm form(store);
    form.Exec();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Select and Enter Defaults For Each of The Following NC-Commands"),
              labels.end());
    EXPECT_EQ(hint, "Use Default NC-Code Folder");
}

// A target that is no longer among the machines shows none chosen; the
// dialog closed so saves no target, as the list showed.
TEST_F(SetupFormTest, ReformatTargetNotInTheListIsShownAsNone) {
    test::WriteFile(MachinesIniPath,
                    "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Haas\r\n[Haas]\r\nNmname=Gone\r\n");
    TZVXSetupDlg store;
    std::string target = "?";
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        if (d.FindPage("&NC-Commands") >= 0) {
            d.ClickButton(d.FindControl("Reformat"));
            d.Close(platform::mrOk);
            return;
        }
        target = d.ControlText(d.FindControl("New Machine "));
        d.Close(platform::mrOk);
    });
    TSetupForm form(store);
    EXPECT_EQ(form.Exec(), platform::mrOk);
    EXPECT_EQ(target, "");
    EXPECT_EQ(Saved("Nmname"), "");
}

}  // namespace
}  // namespace nv
