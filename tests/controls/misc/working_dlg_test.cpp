#include "controls/misc/working_dlg.h"

#include <gtest/gtest.h>

#include "gui_fixture.h"


namespace nv {
namespace {

TEST(WorkingDlg, CancelIsSeenAtTheNextPollAndStartClearsIt) {
    misc::testing::App();
    TWorkingDlg w;
    w.Show();
    w.Start("Computing Extents");
    EXPECT_EQ(w.Caption(), "Computing Extents");
    EXPECT_FALSE(w.Cancelled());
    w.SetProgress(140);
    EXPECT_EQ(w.Percent(), 100);
    w.SetProgress(35);
    EXPECT_EQ(w.Percent(), 35);
    w.ClickCancel();
    EXPECT_TRUE(w.Cancelled());
    EXPECT_FALSE(w.Visible());
    w.Start("Again");
    EXPECT_FALSE(w.Cancelled());
    EXPECT_EQ(w.Percent(), 0);
}

}  // namespace
}  // namespace nv
