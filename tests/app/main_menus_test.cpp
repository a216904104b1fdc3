// What the main window's menu bar offers: every top menu holds its commands
// in the order the user knows them, the items kept for later or for remote
// runs stay out of sight, and nothing visible is a dead entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "machine/core/setup_store.h"
#include "platform/base/message_box.h"
#include "platform/gui/menu.h"
#include "shell/core/shared_vars.h"
#include "shell/core/workbench_env.h"
#include "shell_test_app.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct MainMenusTest : ::testing::Test {
    MainMenusTest() {
        test::App();
        env = std::make_unique<test::WorkbenchEnv>();
        ZVXSetupDlg().Edit() = TSetupControls{};
        platform::SetMessageHandler([](const platform::MessageRequest&) { return static_cast<int>(platform::mrCancel); });
        test::WriteFile(MainIniPath, "[GENERAL]\r\nSTARTNEWWINDOW=0\r\n");
        form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->Start({}));
        test::App().ProcessMessages();
    }
    ~MainMenusTest() override {
        form.reset();
        platform::SetMessageHandler({});
        env.reset();
    }
    // The captions of a top menu's visible items, separators left out.
    std::vector<std::string> Visible(const std::string& menu) {
        std::vector<std::string> v;
        for (const auto& item : form->Frame().MenuItem(form->Menu(menu)).Items())
            if (!item->IsSeparator() && item->Visible()) v.push_back(item->Caption());
        return v;
    }
    std::unique_ptr<test::WorkbenchEnv> env;
    std::unique_ptr<TMainForm> form;
};

// True when every wanted caption is there, in the wanted order (other items may sit between).
bool InOrder(const std::vector<std::string>& have, const std::vector<std::string>& want, std::string& missing) {
    size_t at = 0;
    for (const std::string& w : want) {
        while (at < have.size() && have[at] != w) ++at;
        if (at == have.size()) {
            missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

TEST_F(MainMenusTest, EachMenuHoldsItsCommandsInOrder) {
    const struct {
        const char* menu;
        std::vector<std::string> items;
    } menus[] = {
        {"&File", {"&New", "&Open...", "Special Open", "Save", "Save &as...", "Close", "Close All", "&Print...",
                   "Print to PDF File", "&Logoff User: ", "E&xit"}},
        {"&Edit", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "&Select All", "Notes Editor"}},
        {"&Search", {"&Find...", "&Replace...", "Find &next", "Find and Add/Or Delete Line", "Find Next -&T-",
                     "Find Next -&S-", "Fin&d Next -F-", "Find Next &Comment", "Jump To Su&bprogram",
                     "&Jump To Tool", "&Go to line...", "Goto T&op", "Goto &Bottom"}},
        {"&Calculators", {"Basic Motion", "&Calculator", "Circular Pocketing / Hole Bore", "Drill Depth Calculator",
                          "Drilling Patterns", "Geometry Workshop", "Ingraver (Text Engraving)", "Lathe Facing",
                          "Lathe Grooving", "Mill Facing", "Rectangle/Slot Pocket", "&Brevo-Calc",
                          "&Speed Feed Calculator", "Thread Cycle", "Thread Milling", "&Triangle Solver"}},
        {"&NC Utilities", {"&Arithmetic", "Add / Remove &Spaces", "Change &Line Begin/End", "C&ompare Two Files",
                           "F&eed / Speed Overide", "File Cleanup", "File Splitter", "&Information", "&Make Columns",
                           "Re-&Format", "&Re-Sequence", "Rotate / Mirror / Scale / Translate / Abs / Inc",
                           "Swap Text (Exchange)", "B-Macro Interpreter"}},
        {"&DNC", {"&Go", "DNC Server"}},
        {"&Plotting", {"Print Dialog", "Copy to Clipboard", "Zoom", "Zoom Extents", "Plotter Options",
                       "Cycle Time Graph", "Operations Manager", "Zoom Previous", "Digital Readout", "Copy Metafile",
                       "Fixture/Model", "Output DXF File", "Export DIF File", "Clear Display", "3D View Setup",
                       "Path Color"}},
        {"&Setup", {"Properties", "&Machine/Plotter/DNC Setup...", "Password Manager"}},
        {"&Window", {"&Cascade", "&Tile Horizontal", "Tile &Vertical", "&Arrange Icons", "Maximize Active",
                     "&Minimize All", "&File Viewer", "Toggle Read Only"}},
        {"&Help", {"&Contents", "&Topic Search", "Reference Information", "&DNC Help", "&About..."}},
    };
    for (const auto& m : menus) {
        ASSERT_NE(form->Menu(m.menu), 0) << m.menu;
        std::string missing;
        EXPECT_TRUE(InOrder(Visible(m.menu), m.items, missing)) << m.menu << ": '" << missing << "' absent or out of order";
    }
    // The insert commands, in the menu's own order.
    std::vector<std::string> insert = Visible("&Insert");
    for (const char* item : {"&Comment", "&Expression", "&File", "&NC-Code macro", "&Special Character", "Work Offsets"})
        EXPECT_NE(std::find(insert.begin(), insert.end(), item), insert.end()) << item;
    // Remote start and window splitting are not offered from the menus.
    for (const char* id : {"dnc.remote", "window.split"}) {
        platform::TMenuItem& item = form->Frame().MenuItem(form->Item(id));
        EXPECT_FALSE(item.Visible()) << id;
        EXPECT_FALSE(item.Enabled()) << id;
    }
    // Every visible item runs a command.
    for (const TCommand& c : form->Commands().Commands())
        if (c.Visible) { EXPECT_TRUE(c.Runnable()) << c.Id; }
}

}  // namespace
}  // namespace nv
