#include "shell/core/shared_vars.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/registry.h"
#include "settings_test_env.h"

namespace nv {
namespace {

TEST(SharedVars, CommonFolderFromRegistryOrConfigFolder) {
    test::SettingsEnv env;
    // No registry value: the configuration folder, never the root.
    EXPECT_EQ(CommonFolder, env.Path() + "/norvane/");
    EXPECT_EQ(MainIniPath, env.Path() + "/norvane/ZVX2020.INI");
    EXPECT_TRUE(platform::DirectoryExists(CommonFolder));
    platform::RegIniFile("VKW common folder").WriteString("VKW", "commondir", env.Path() + "/shop");
    InitSharedVariables();
    EXPECT_EQ(CommonFolder, env.Path() + "/shop/");
    EXPECT_EQ(MainIniPath, env.Path() + "/shop/ZVX2020.INI");
    CommonFolder = env.Path() + "/other/";
    SaveCommonFolderToRegistry();
    EXPECT_EQ(platform::RegIniFile("VKW common folder").ReadString("VKW", "commondir", ""), env.Path() + "/other/");
    // Defaults of the unit's start.
    EXPECT_EQ(RemoteName, "REMOTE");
    EXPECT_EQ(LineCommentChar, "<");
    EXPECT_TRUE(PPrint && NcWarn && NewToolbar && BoldMenu && HighlightTools && FirstOpenFolderUse);
    EXPECT_DOUBLE_EQ(PrintMarginLeft, 1.0);
    EXPECT_EQ(ArcFitTempFile, TempFolder + "WGARCFIT.TMP");
}

TEST(SharedVars, EnsureFolderAsksCreatesAndReports) {
    test::SettingsEnv env;
    EXPECT_TRUE(EnsureFolder(env.Path(), "X", false));
    EXPECT_TRUE(env.boxes.empty());
    env.answer = platform::mrNo;
    EXPECT_FALSE(EnsureFolder(env.File("a"), "Default Upload", false));
    ASSERT_EQ(env.boxes.size(), 1u);
    EXPECT_EQ(env.boxes[0], "Folder for \"Default Upload\" Does Not Exist, Create ?");
    EXPECT_FALSE(platform::DirectoryExists(env.File("a")));
    EXPECT_TRUE(EnsureFolder(env.File("a"), "", true));
    EXPECT_TRUE(platform::DirectoryExists(env.File("a")));
    env.boxes.clear();
    EXPECT_FALSE(EnsureFolder(env.File("x/y"), "", true));  // parent missing
    ASSERT_EQ(env.boxes.size(), 1u);
    EXPECT_EQ(env.boxes[0], "Error Creating Folder\"" + env.File("x/y") + "\"");
}

TEST(SharedVars, TempFileNamesAreUniqueAndTaken) {
    test::SettingsEnv env;
    std::string a, b;
    MakeTempFileName(env.Path(), "NCCODE", ".DAT", a);
    MakeTempFileName(env.Path(), "NCCODE", ".DAT", b);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::ExtractFilePath(a), env.Path() + "/");
    EXPECT_EQ(platform::ExtractFileName(a).substr(0, 3), "NCC");
    EXPECT_EQ(platform::ExtractFileExt(a), ".DAT");
    EXPECT_TRUE(platform::FileExists(a));  // kept, so the name cannot be taken by someone else
    MakeTempFileName(env.File("missing"), "ZVX", ".TMP", a);
    EXPECT_EQ(a, "");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(SharedVars, ShellRunStartsProgramsWithoutAShell) {
    test::SettingsEnv env;
    EXPECT_GT(ShellRun("touch", "\"made here.txt\" second.txt", env.Path(), 5), 32);
    for (int i = 0; i < 3000 && !platform::FileExists(env.File("second.txt")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(platform::FileExists(env.File("made here.txt")));
    EXPECT_TRUE(platform::FileExists(env.File("second.txt")));
    EXPECT_TRUE(env.boxes.empty());
    // Shell syntax is only text for the program.
    EXPECT_GT(ShellRun("touch", "a;touch b", env.Path(), 5), 32);
    for (int i = 0; i < 3000 && !platform::FileExists(env.File("a;touch")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(platform::FileExists(env.File("a")));
    EXPECT_EQ(ShellRun("/nonexistent/verifier", "", env.Path(), 5), 2);
    ASSERT_EQ(env.boxes.size(), 1u);
    EXPECT_EQ(env.boxes[0], "Cannot Execute (2) [/nonexistent/verifier]");
}

}  // namespace
}  // namespace nv
