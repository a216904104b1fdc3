#include "shell/core/asset_manager.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "settings_test_env.h"

namespace nv {
namespace {

TEST(AssetManager, NumberedFoldersAndCaseInsensitiveLookup) {
    test::TempDir dir;
    TAssetmgr m;
    m.Open(dir.Path());
    std::string folder = "unchanged";
    EXPECT_FALSE(m.FindFolder("/jobs/a.nc", folder));
    EXPECT_EQ(folder, "unchanged");
    for (const char* f : {"/jobs/a.nc", "/jobs/b.nc", "/jobs/c.nc"}) ASSERT_TRUE(m.AddFolder(f, folder));
    EXPECT_EQ(folder, dir.Path() + "/3");
    EXPECT_TRUE(platform::DirectoryExists(folder));
    platform::IniFile ini(dir.File("ASSETS.INI"));
    EXPECT_EQ(ini.ReadString("FOLDERS", "MAXFOLDER", ""), "3");
    EXPECT_EQ(ini.ReadString("FOLDERS", "FN2", ""), "/JOBS/B.NC");
    EXPECT_EQ(ini.ReadString("FOLDERS", "FL2", ""), "2");
    ASSERT_TRUE(m.FindFolder("/Jobs/B.nc", folder));
    EXPECT_EQ(folder, dir.Path() + "/2");
    // A reopened register continues the numbering.
    TAssetmgr again;
    again.Open(dir.Path());
    EXPECT_EQ(again.FolderCount(), 3);
    ASSERT_TRUE(again.AddFolder("/jobs/d.nc", folder));
    EXPECT_EQ(folder, dir.Path() + "/4");
    EXPECT_EQ(TAssetmgr::CompanionFile(folder, "/jobs/d.nc", ".RTF"), dir.Path() + "/4/d.RTF");
    std::string dump = test::PythonDump(dir.File("ASSETS.INI"));
    EXPECT_NE(dump.find("FOLDERS/fn4=/JOBS/D.NC\n"), std::string::npos);
}

TEST(AssetManager, UnsavedWindowsGetNoFolder) {
    test::TempDir dir;
    // A register written before holds an entry for an unsaved window.
    test::WriteFile(dir.File("ASSETS.INI"), "[FOLDERS]\r\nMAXFOLDER=1\r\nFN1=NONAME1\r\nFL1=1\r\n");
    TAssetmgr m;
    m.Open(dir.Path());
    std::string folder;
    EXPECT_FALSE(m.FindFolder("NONAME1", folder));
    EXPECT_FALSE(m.AddFolder("NONAME2", folder));
    EXPECT_EQ(m.FolderCount(), 1);
}

TEST(AssetManager, RenamedTwiceStillFollowsTheFile) {
    test::TempDir dir;
    TAssetmgr m;
    m.Open(dir.Path());
    std::string folder;
    ASSERT_TRUE(m.AddFolder("/p/old.nc", folder));
    EXPECT_TRUE(m.RenameEntry("/p/old.nc", "/p/Mid.nc"));
    EXPECT_TRUE(m.RenameEntry("/p/Mid.nc", "/p/new.nc"));
    EXPECT_FALSE(m.RenameEntry("/p/old.nc", "/p/x.nc"));
    ASSERT_TRUE(m.FindFolder("/p/new.nc", folder));
    EXPECT_EQ(folder, dir.Path() + "/1");
    EXPECT_FALSE(m.FindFolder("/p/Mid.nc", folder));
}

}  // namespace
}  // namespace nv
