#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv::platform {
namespace {

namespace fs = std::filesystem;

// The private folder of a run goes at its normal end; the folders of runs
// that are gone are swept at the next start, and those of live ones stay.
TEST(PrivateTempFolder, RemovedAtTheEndAndSweptWhenItsRunIsGone) {
    std::string base = (fs::temp_directory_path() / "nvtmp-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const char* saved = std::getenv("TMPDIR");
    const std::string savedValue = saved ? saved : "";
    setenv("TMPDIR", base.c_str(), 1);

    // A run that ends normally leaves nothing.
    int rc = test::RunBounded([&] {
        std::string mine = PrivateTempFolder();
        if (mine.rfind(base + "/norvane-" + std::to_string(::getpid()) + "-", 0) != 0) std::exit(3);
        WriteFileAtomic(mine + "x.tmp", "x");
        RemovePrivateTempFolder();
        std::exit(DirectoryExists(mine) ? 4 : 0);
    }, 0, 10);
    EXPECT_EQ(rc, 0);

    // A dead run (a child that has been waited for), this run, a foreign
    // folder and a file that only looks like one.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string dead = base + "/norvane-" + std::to_string(child) + "-AbC123";
    const std::string live = base + "/norvane-" + std::to_string(::getpid()) + "-Live00";
    const std::string other = base + "/norvane-keepme";
    fs::create_directories(dead + "/sub");
    test::WriteFile(dead + "/sub/f.tmp", "x");
    fs::create_directories(live);
    fs::create_directories(other);
    fs::create_symlink(other, base + "/norvane-" + std::to_string(child) + "-Link00");
    EXPECT_EQ(SweepStaleTempFolders(), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(base + "/norvane-" + std::to_string(child) + "-Link00"));

    if (saved) setenv("TMPDIR", savedValue.c_str(), 1);
    else unsetenv("TMPDIR");
    fs::remove_all(base);
}

}  // namespace
}  // namespace nv::platform
