#include "platform/base/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv::platform {
namespace {

TEST(AtomicFileWriter, ReplacesOnlyOnCommit) {
    test::TempDir dir;
    const std::string path = dir.File("PART.NC");
    test::WriteFile(path, "OLD\r\n");
    {
        AtomicFileWriter w;
        ASSERT_TRUE(w.Open(path));
        w.Write("NEW");
        EXPECT_EQ(test::ReadFile(path), "OLD\r\n");  // untouched until the commit
    }  // abandoned
    EXPECT_EQ(test::ReadFile(path), "OLD\r\n");
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 1u);  // no temporary left behind

    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(path));
    std::string big(600 * 1024, 'x');  // more than the writer's buffer
    w.Write(big);
    w.Write("\r\n");
    int code = -1;
    EXPECT_TRUE(w.Commit(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(test::ReadFile(path), big + "\r\n");
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 1u);
}

TEST(AtomicFileWriter, ReportsAFolderThatIsNotThere) {
    test::TempDir dir;
    AtomicFileWriter w;
    int code = 0;
    EXPECT_FALSE(w.Open(dir.File("missing/PART.NC"), &code));
    EXPECT_NE(code, 0);
    EXPECT_FALSE(w.Commit(&code));
}

}  // namespace
}  // namespace nv::platform

namespace nv::platform {
namespace {

// A copy streams through the writer and keeps its source's mode, also over
// a destination of another mode.
TEST(AtomicFileWriter, CopiesStreamWithTheSourceMode) {
    test::TempDir dir;
    const std::string from = dir.File("A.NC"), to = dir.File("B.NC");
    std::string big(700 * 1024, 'q');
    test::WriteFile(from, big);
    std::filesystem::permissions(from, std::filesystem::perms(0600));
    test::WriteFile(to, "old");
    std::filesystem::permissions(to, std::filesystem::perms(0666));
    int code = -1;
    ASSERT_TRUE(CopyFileBytes(from, to, false, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(test::ReadFile(to), big);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(to).permissions()) & 0777u, 0600u);
    EXPECT_FALSE(CopyFileBytes(from, to, true, &code));
    EXPECT_EQ(code, 80);
    EXPECT_FALSE(CopyFileBytes(dir.File("NONE.NC"), to, false, &code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ListDirectory(dir.Path()).size(), 2u);
}

}  // namespace
}  // namespace nv::platform
