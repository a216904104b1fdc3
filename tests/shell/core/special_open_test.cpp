#include "shell/core/special_open.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv {
namespace {

struct SpecialOpenTest : ::testing::Test {
    SpecialOpenTest() { assets.Open(dir.File("assets")); }
    test::TempDir dir;
    TAssetmgr assets;
};

TEST_F(SpecialOpenTest, RenameCarriesCompanionsAndTheRegisterTwice) {
    std::string part1 = dir.File("PART1.TAP");
    test::WriteFile(part1, "G01\r\n");
    std::string folder;
    ASSERT_TRUE(assets.AddFolder(part1, folder));
    for (const char* ext : {".INI", ".RTF", ".JPG"}) test::WriteFile(TAssetmgr::CompanionFile(folder, part1, ext), ext);

    std::string newPath, message;
    ASSERT_TRUE(RenameWithCompanions(assets, part1, "PART2", newPath, message));
    EXPECT_EQ(newPath, dir.File("PART2.TAP"));
    EXPECT_EQ(test::ReadFile(newPath), "G01\r\n");
    EXPECT_FALSE(platform::FileExists(part1));
    for (const char* ext : {".INI", ".RTF", ".JPG"}) {
        EXPECT_EQ(test::ReadFile(TAssetmgr::CompanionFile(folder, newPath, ext)), ext);
        EXPECT_FALSE(platform::FileExists(TAssetmgr::CompanionFile(folder, part1, ext)));
    }
    EXPECT_FALSE(platform::FileExists(TAssetmgr::CompanionFile(folder, newPath, ".OPF")));
    std::string found;
    ASSERT_TRUE(assets.FindFolder(newPath, found));
    EXPECT_EQ(found, folder);

    // A second rename of the same file still finds its companions.
    std::string third;
    ASSERT_TRUE(RenameWithCompanions(assets, newPath, "part3.nc", third, message));
    EXPECT_TRUE(platform::FileExists(TAssetmgr::CompanionFile(folder, third, ".RTF")));
    ASSERT_TRUE(assets.FindFolder(third, found));
}

TEST_F(SpecialOpenTest, RenameRefusals) {
    std::string a = dir.File("A.TAP"), b = dir.File("B.TAP");
    test::WriteFile(a, "A");
    test::WriteFile(b, "B");
    platform::ForceDirectories(dir.File("sub"));
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {{"", ""},
                 {"B", "The Name Entered Already Exists"},
                 {"../A2", "The New Name Must Not Contain a Folder"},
                 {"sub/A2.TAP", "The New Name Must Not Contain a Folder"},
                 {"..", "The New Name Must Not Contain a Folder"}};
    for (const Case& c : cases) {
        std::string newPath, message;
        EXPECT_FALSE(RenameWithCompanions(assets, a, c.typed, newPath, message)) << c.typed;
        EXPECT_EQ(message, c.message) << c.typed;
        EXPECT_EQ(test::ReadFile(a), "A");
        EXPECT_EQ(test::ReadFile(b), "B");
    }
}

TEST_F(SpecialOpenTest, DeleteMovesTheFileToTheTrashAndNeverAFolder) {
    test::TempDir data;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    test::WriteFile(dir.File("A.TAP"), "A");
    platform::ForceDirectories(dir.File("sub"));
    test::WriteFile(dir.File("sub/B.TAP"), "B");
    std::string error, folderError;
    const bool file = DeleteToTrash(dir.File("A.TAP"), error);
    const bool folder = DeleteToTrash(dir.File("sub"), folderError);
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(file) << error;
    EXPECT_FALSE(platform::FileExists(dir.File("A.TAP")));
    EXPECT_EQ(test::ReadFile(data.File("Trash/files/A.TAP")), "A");
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folderError.empty());
    EXPECT_EQ(test::ReadFile(dir.File("sub/B.TAP")), "B");
}

}  // namespace
}  // namespace nv
