#include "shell/core/asset_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

namespace nv {
namespace {

// Generated hostile registers: a garbled count, a register of 20,000
// programs and folder values that point elsewhere. Each is handled within a
// bound on time and memory, and no companion lands outside the root.
TEST(AssetManager, HostileRegistersAreBoundedAndConfined) {
    test::TempDir dir;
    const std::string ini = dir.File("ASSETS.INI");
    test::WriteFile(ini, "[FOLDERS]\r\nMAXFOLDER=2147483647\r\nFN1=/JOBS/A.NC\r\nFL1=1\r\nFN7=/JOBS/B.NC\r\nFL7=7\r\n");
    int rc = test::RunBounded([&] {
        TAssetmgr m;
        m.Open(dir.Path());
        std::string folder;
        if (!m.FindFolder("/jobs/b.nc", folder) || folder != dir.Path() + "/7") throw std::runtime_error("find");
        if (m.FindFolder("/jobs/none.nc", folder)) throw std::runtime_error("found none");
        if (!m.AddFolder("/jobs/c.nc", folder) || folder != dir.Path() + "/8") throw std::runtime_error("add " + folder);
    }, 256u << 20, 10);
    EXPECT_EQ(rc, 0);

    std::string big = "[FOLDERS]\r\nMAXFOLDER=20000\r\n";
    for (int i = 1; i <= 20000; ++i) {
        const std::string n = std::to_string(i);
        big += "FN" + n + "=/JOBS/P" + n + ".NC\r\nFL" + n + "=" + n + "\r\n";
    }
    test::WriteFile(ini, big);
    rc = test::RunBounded([&] {
        TAssetmgr m;
        m.Open(dir.Path());
        std::string folder;
        for (int k = 0; k < 20; ++k)
            if (!m.FindFolder("/jobs/p20000.nc", folder) || folder != dir.Path() + "/20000") throw std::runtime_error("find");
    }, 512u << 20, 20);
    EXPECT_EQ(rc, 0);

    test::WriteFile(ini, "[FOLDERS]\r\nMAXFOLDER=4\r\nFN1=/JOBS/A.NC\r\nFL1=../../outside\r\nFN2=/JOBS/B.NC\r\nFL2=/etc\r\n"
                         "FN3=/JOBS/C.NC\r\nFL3=sub/dir\r\nFN4=/JOBS/D.NC\r\nFL4=..\r\n");
    TAssetmgr m;
    m.Open(dir.Path());
    const char* files[] = {"/jobs/a.nc", "/jobs/b.nc", "/jobs/c.nc", "/jobs/d.nc"};
    for (int i = 0; i < 4; ++i) {
        std::string folder;
        ASSERT_TRUE(m.FindFolder(files[i], folder));
        EXPECT_EQ(folder, dir.Path() + "/" + std::to_string(i + 1)) << files[i];
    }
}

}  // namespace
}  // namespace nv
