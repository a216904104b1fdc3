// The trash folder of the desktop, pointed at a temporary folder.
#include "platform/base/trash.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv::platform {
namespace {

TEST(TrashTest, DeleteMovesToTheTrashWithItsInfo) {
    test::TempDir dir, data;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    std::string f = dir.File("OLD PART.NC");
    test::WriteFile(f, "X1");
    std::string error;
    ASSERT_TRUE(MoveToTrash(f, error)) << error;
    test::WriteFile(f, "X2");
    ASSERT_TRUE(MoveToTrash(f, error)) << error;
    EXPECT_FALSE(FileExists(f));
    EXPECT_EQ(test::ReadFile(data.File("Trash/files/OLD PART.NC")), "X1");
    EXPECT_EQ(test::ReadFile(data.File("Trash/files/OLD PART.NC.2")), "X2");
    std::string info = test::ReadFile(data.File("Trash/info/OLD PART.NC.trashinfo"));
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    EXPECT_NE(info.find("OLD%20PART.NC\nDeletionDate="), std::string::npos);
    EXPECT_FALSE(MoveToTrash(f, error));
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace nv::platform
