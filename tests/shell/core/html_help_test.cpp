#include "shell/core/html_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/core/shared_vars.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct HtmlHelpTest : ::testing::Test {
    HtmlHelpTest() {
        ClearHelpRequests();
        SetHelpOpenerForTesting([this](const std::string& page) { opened.push_back(page); });
    }
    ~HtmlHelpTest() override { SetHelpOpenerForTesting(nullptr); }
    std::vector<std::string> opened;
};

// No viewer is ever loaded: every call returns 0, yet the address asked for
// is the one the viewer would get, the topic form with its blank before "::/".
TEST_F(HtmlHelpTest, BuildsTheAddressAndReturnsZero) {
    EXPECT_EQ(ShowHelpTopic(nullptr, "C:\\P\\H.chm", "X"), 0);
    EXPECT_EQ(LastHelpRequest().Address, "C:\\P\\H.chm ::/X.html");
    EXPECT_EQ(LastHelpRequest().Command, HH_DISPLAY_TOPIC);

    EXPECT_EQ(CallHtmlHelp(nullptr, "/opt/nv/zvx2020.chm", HH_HELP_CONTEXT, 113), 0);
    EXPECT_EQ(LastHelpRequest().Address, "/opt/nv/zvx2020.chm");
    EXPECT_EQ(LastHelpRequest().Command, HH_HELP_CONTEXT);
    EXPECT_EQ(LastHelpRequest().Data, 113u);
    EXPECT_TRUE(opened.empty());  // no help folder there

    InitHelpFile("/opt/nv");
    EXPECT_EQ(HtmlHelpFile, "/opt/nv/zvx2020.chm");
    EXPECT_EQ(ShowHelpContext(100), 0);
    EXPECT_EQ(LastHelpRequest().Data, 100u);
    EXPECT_EQ(ShowHelpTopic("Jump_To_Tool"), 0);
    EXPECT_EQ(LastHelpRequest().Address, "/opt/nv/zvx2020.chm ::/Jump_To_Tool.html");
}

// A page in the help folder beside the help file is opened; a missing page
// or a topic that would leave the folder is not.
TEST_F(HtmlHelpTest, OpensOnlyPagesOfTheHelpFolder) {
    test::TempDir dir;
    std::string file = dir.File("zvx2020.chm");
    std::filesystem::create_directories(dir.File("help"));
    test::WriteFile(dir.File("help/SpecialOpen.html"), "<html></html>");
    test::WriteFile(dir.File("help/100.html"), "<html></html>");
    test::WriteFile(dir.File("help/index.html"), "<html></html>");
    test::WriteFile(dir.File("secret.html"), "<html></html>");

    EXPECT_EQ(ShowHelpTopic(nullptr, file, "SpecialOpen"), 0);
    EXPECT_EQ(LastHelpRequest().OpenedPage, dir.File("help/SpecialOpen.html"));
    EXPECT_EQ(CallHtmlHelp(nullptr, file, HH_HELP_CONTEXT, 100), 0);
    EXPECT_EQ(CallHtmlHelp(nullptr, file, HH_DISPLAY_TOC, 0), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{dir.File("help/SpecialOpen.html"), dir.File("help/100.html"),
                                                dir.File("help/index.html")}));

    opened.clear();
    ShowHelpTopic(nullptr, file, "Missing");
    EXPECT_EQ(LastHelpRequest().OpenedPage, "");
    ShowHelpTopic(nullptr, file, "../secret");
    CallHtmlHelp(nullptr, file, HH_HELP_CONTEXT, 101);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(LastHelpRequest().Data, 101u);
}

}  // namespace
}  // namespace nv
