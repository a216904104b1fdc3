// The workshop's DXF commands on the real window: a drawing saved through
// Save DXF and read back through Open DXF, with the file dialogs answered.
#include <gtest/gtest.h>

#include "platform/gui/common_dialogs.h"
#include "support/test_support.h"
#include "workshop_test_window.h"

namespace nv {
namespace {

using test::WorkshopWindow;

TEST(WorkshopFileCommands, SaveDxfThenOpenDxfGivesTheDrawingBack) {
    WorkshopWindow f;
    test::TempDir dir;
    const std::string path = dir.File("PART.DXF");
    TWorkshopModel& m = f.w->Model();
    m.Add(test::Ln(0, 0, 2, 0));
    m.Add(test::Ln(2, 0, 2, 1));
    m.SetModified(true);
    platform::DialogAnswers answers;
    answers.saveFile = [&](const std::string&, std::string& file) {
        file = path;
        return true;
    };
    answers.openFiles = [&](std::vector<std::string>& files) {
        files = {path};
        return true;
    };
    platform::SetDialogAnswersForTesting(answers);
    f.w->RunCommand("file.save_dxf");
    EXPECT_FALSE(m.Modified());
    EXPECT_EQ(f.w->Caption(), path);
    EXPECT_NE(test::ReadFile(path).find("LINE"), std::string::npos);

    m.Clear();
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) { d.Close(platform::mrOk); });
    f.w->RunCommand("file.open_dxf");
    platform::SetDialogAnswersForTesting({});
    ASSERT_EQ(m.Count(), 2);
    EXPECT_NEAR(m.Entity(1).YE(), 1, 1e-9);
    EXPECT_EQ(f.w->Caption(), path);
    EXPECT_TRUE(f.boxes.empty());

}

}  // namespace
}  // namespace nv
