#include "shell/core/command_registry.h"

#include <gtest/gtest.h>

#include "platform/base/message_box.h"
#include "shell/core/pword.h"
#include "workbench_env.h"

namespace nv {
namespace {

TCommand Plain(const std::string& id, const std::string& menu, std::function<void()> run) {
    TCommand c;
    c.Id = id;
    c.Menu = menu;
    c.Caption = id;
    c.Run = std::move(run);
    return c;
}

std::vector<std::string> Ids(const std::vector<const TCommand*>& list) {
    std::vector<std::string> out;
    for (const TCommand* c : list) out.push_back(c->Id);
    return out;
}

// A hint reads as the label does, without the trailing dots of a dialog command.
TEST(CommandRegistryTest, PlainCaptionIsTheShownCaptionWithoutItsDots) {
    struct { const char* in; const char* out; } cases[] = {
        {"&Open Files...", "Open Files"}, {"R&&D &Tools", "R&D Tools"}, {"End &", "End "}, {"...", ""},
        {"Wait.. &more", "Wait.. more"}};
    for (auto c : cases) EXPECT_EQ(PlainCaption(c.in), c.out) << c.in;
}

TEST(CommandRegistryTest, AFeatureTakesItsPlaceholdersPlaceAndRunsOnlyWhenItsRuleAllows) {
    TCommandRegistry r;
    r.DeclareMenu("&File");
    r.DeclareMenu("&NC Utilities");
    r.Placeholder("ncutil.arithmetic", "&NC Utilities", "&Arithmetic");
    r.Placeholder("ncutil.resequence", "&NC Utilities", "&Re-Sequence", true);
    r.Register(Plain("ncutil.cleanup", "&NC Utilities", [] {}));
    r.Register(Plain("help.about", "&Help", [] {}));  // an undeclared menu joins at the end
    EXPECT_EQ(r.Menus(), (std::vector<std::string>{"&File", "&NC Utilities", "&Help"}));
    EXPECT_FALSE(r.Enabled("ncutil.resequence"));

    int runs = 0;
    bool allowed = false;
    TCommand feature = Plain("ncutil.resequence", "", [&] { ++runs; });
    feature.Caption = "&Re-Sequence";
    feature.Enabled = [&] { return allowed; };
    r.Register(feature);
    EXPECT_EQ(Ids(r.InMenu("&NC Utilities")),
              (std::vector<std::string>{"ncutil.arithmetic", "ncutil.resequence", "ncutil.cleanup"}));
    EXPECT_EQ(r.Find("ncutil.resequence")->Menu, "&NC Utilities");

    test::WorkbenchEnv env;
    EXPECT_FALSE(r.Execute("ncutil.resequence", env.bench));
    allowed = true;
    EXPECT_TRUE(r.Execute("ncutil.resequence", env.bench));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(r.Execute("ncutil.arithmetic", env.bench));  // still a placeholder
    EXPECT_FALSE(r.Execute("no.such", env.bench));
}

// A reserved place keeps the order of the menu and shows nothing until its
// feature registers the command with its caption.
TEST(CommandRegistryTest, AReservedPlaceIsHiddenUntilItsFeatureTakesIt) {
    TCommandRegistry r;
    r.Reserve("search.find", "&Search");
    r.Register(Plain("search.goto_top", "&Search", [] {}));
    EXPECT_FALSE(r.Find("search.find")->Visible);
    EXPECT_EQ(r.Unfilled(), std::vector<std::string>{"search.find"});
    TCommand find = Plain("search.find", "", [] {});
    find.Caption = "&Find...";
    r.Register(find);
    EXPECT_EQ(Ids(r.InMenu("&Search")), (std::vector<std::string>{"search.find", "search.goto_top"}));
    EXPECT_TRUE(r.Find("search.find")->Visible);
    EXPECT_TRUE(r.Unfilled().empty());
}

TEST(CommandRegistryTest, SubMenusAndBarsKeepTheirOrder) {
    TCommandRegistry r;
    r.Register(Plain("a", "&File", [] {}));
    r.Register(Plain("b", "&File/Export", [] {}));
    r.Register(Plain("c", "&File/Import", [] {}));
    r.Register(Plain("d", "&File/Export/DXF", [] {}));
    EXPECT_EQ(r.SubMenus("&File"), (std::vector<std::string>{"&File/Export", "&File/Import"}));
    EXPECT_EQ(r.SubMenus("&File/Export"), (std::vector<std::string>{"&File/Export/DXF"}));
    EXPECT_EQ(TopMenuOf("&File/Export/DXF"), "&File");

    // Exit comes last on its page although registered first; the window's
    // own control sits between by its order.
    TCommand exit = Plain("exit", "&File", [] {});
    exit.Buttons = {{TCommandBar::ToolPage, "Files", "Exit", "", 100},
                    {TCommandBar::ToolPage, "Tools", "Exit", "", 100}};
    r.Register(exit);
    TCommand open = Plain("open", "&File", [] {});
    open.Buttons = {{TCommandBar::ToolPage, "Files", "Open", "", 0}, {TCommandBar::ButtonBar, "", "Open", "", 0}};
    r.Register(open);
    r.RegisterBarControl({TCommandBar::ToolPage, "Files", "machines", "Machine", 50});
    auto files = r.OnBar(TCommandBar::ToolPage, "Files");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].Button->Caption, "Open");
    EXPECT_EQ(files[1].Control->Name, "machines");
    EXPECT_EQ(files[2].Command->Id, "exit");
    EXPECT_EQ(r.OnBar(TCommandBar::ToolPage, "Tools").size(), 1u);
    EXPECT_EQ(r.OnBar(TCommandBar::ButtonBar).size(), 1u);
    EXPECT_EQ(r.ToolPages(), (std::vector<std::string>{"Files", "Tools"}));
}

TEST(CommandRegistryTest, ARoadCommandChecksTheRightAndLogsTheRefusal) {
    test::WorkbenchEnv env;
    env.Create();
    env.LogInUserWithRights(1 << urEditFiles);
    std::vector<std::string> boxes;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& m) {
        boxes.push_back(m.text);
        return static_cast<int>(platform::mrOk);
    });
    TCommandRegistry r;
    int dialogs = 0;
    TCommand c;
    c.Id = "setup.machine";
    c.Menu = "&Setup";
    c.Road.Right = urChangeSystemSettings;
    c.Road.ActionLog = "Modify System Settings";
    c.Road.Dialog = [&] {
        ++dialogs;
        return static_cast<int>(platform::mrOk);
    };
    r.Register(c);
    EXPECT_TRUE(r.Execute("setup.machine", env.bench));
    platform::SetMessageHandler(previous);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Insufficient Priviliges for this Function"});
    EXPECT_EQ(env.Log().find("Modify System Settings"), std::string::npos);
}

}  // namespace
}  // namespace nv
