#include "machine/core/setup_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "machine_test_env.h"
#include "platform/base/files.h"
#include "shell/core/pword.h"

namespace nv {
namespace {

struct SetupBackupTest : ::testing::Test {
    SetupBackupTest() {
        PwordForm().FormCreate();
        PwordForm().SetFailureDelay([](int) {});
    }
    ~SetupBackupTest() override {
        PwordForm().LogOff();
        UseSecurity = false;
    }
    // Security on, an administrator and "op" with the level, "op" logged in.
    void LogIn(int level) {
        UseSecurity = true;
        ASSERT_TRUE(PwordForm().CreateAdministrator("admin", "adminpw"));
        auto as = [](const char* u, const char* p) {
            return [u, p](std::string& user, std::string& pw) {
                user = u;
                pw = p;
                return true;
            };
        };
        ASSERT_TRUE(PwordForm().Login(as("admin", "adminpw")));
        ASSERT_TRUE(PwordForm().InsertUser("op", "oppw", level));
        PwordForm().LogOff();
        ASSERT_TRUE(PwordForm().Login(as("op", "oppw")));
    }
    test::MachineEnv env;
    test::TempDir elsewhere;
};

TEST_F(SetupBackupTest, BackupWithholdsTheUserListWithoutThePasswordRight) {
    LogIn(1 << urChangeSystemSettings);
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=0\r\n");
    platform::ForceDirectories(CommonFolder + "sub");
    test::WriteFile(CommonFolder + "sub/inner.txt", "x");
    chmod(MachinesIniPath.c_str(), 0640);
    TFolderCopyResult r = BackupCommonFolder(elsewhere.Path());
    EXPECT_EQ(r.withheld, std::vector<std::string>{"ZVXPWL.INI"});
    EXPECT_TRUE(r.failed.empty());
    EXPECT_FALSE(platform::FileExists(elsewhere.File("ZVXPWL.INI")));
    EXPECT_EQ(test::ReadFile(elsewhere.File("WPOSTS.INI")), "[MACHINE NAMES]\r\nNUMBER=0\r\n");
    EXPECT_FALSE(platform::DirectoryExists(elsewhere.File("sub")));
    struct stat st {};
    ASSERT_EQ(stat(elsewhere.File("WPOSTS.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SetupBackupTest, RestoreReplacesTheUserListOnlyWithTheRightAndAYes) {
    test::WriteFile(elsewhere.File("ZVXPWL.INI"), "[foreign]\r\n");
    test::WriteFile(elsewhere.File("WPOSTS.INI"), "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Mill\r\n");
    LogIn(1 << urChangeSystemSettings);
    std::string ours = test::ReadFile(PwordForm().UserListFileName());
    TFolderCopyResult r = RestoreCommonFolder(elsewhere.Path());
    EXPECT_EQ(r.withheld, std::vector<std::string>{"ZVXPWL.INI"});
    EXPECT_TRUE(env.boxes.empty());  // not even asked
    EXPECT_EQ(test::ReadFile(PwordForm().UserListFileName()), ours);
    EXPECT_EQ(test::ReadFile(MachinesIniPath), "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=Mill\r\n");

    PwordForm().LogOff();
    UseSecurity = false;  // every right granted: still asked
    env.answer = platform::mrNo;
    r = RestoreCommonFolder(elsewhere.Path());
    EXPECT_EQ(r.withheld.size(), 1u);
    EXPECT_EQ(env.boxes, std::vector<std::string>{"Replace the User List (ZVXPWL.INI) in Force?"});
    env.answer = platform::mrYes;
    r = RestoreCommonFolder(elsewhere.Path());
    EXPECT_TRUE(r.withheld.empty());
    EXPECT_EQ(test::ReadFile(PwordForm().UserListFileName()), "[foreign]\r\n");
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// The copies go through the platform's atomic writer: a file of the user's
// that happens to carry the old fixed temporary name is left alone, a file
// the destination already holds is replaced whole, and a private file's
// copy is private from the start.
TEST_F(SetupBackupTest, CopiesUseNoFixedTemporaryName) {
    test::WriteFile(MachinesIniPath, "[MACHINE NAMES]\r\nNUMBER=0\r\n");
    test::WriteFile(CommonFolder + "PRIVATE.INI", "[P]\r\n");
    chmod((CommonFolder + "PRIVATE.INI").c_str(), 0600);
    test::WriteFile(elsewhere.File("WPOSTS.INI.nvcopy"), "a file of the user's");
    test::WriteFile(elsewhere.File("WPOSTS.INI"), "older");
    TFolderCopyResult r = BackupCommonFolder(elsewhere.Path());
    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(test::ReadFile(elsewhere.File("WPOSTS.INI.nvcopy")), "a file of the user's");
    EXPECT_EQ(test::ReadFile(elsewhere.File("WPOSTS.INI")), "[MACHINE NAMES]\r\nNUMBER=0\r\n");
    struct stat st {};
    ASSERT_EQ(stat(elsewhere.File("PRIVATE.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the copies and the user's file.
    EXPECT_EQ(platform::ListDirectory(elsewhere.Path()).size(), r.copied.size() + 1);
}

}  // namespace
}  // namespace nv
