#include "platform/base/files.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace nv::platform {
namespace {

using test::ScopedEnv;
using test::TempDir;

struct UserFolders : ::testing::Test {
    TempDir home, config;
    ScopedEnv homeEnv{"HOME", home.Path().c_str()};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().c_str()};
    void Dirs(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(config.File("user-dirs.dirs"), text)); }
};

TEST_F(UserFolders, UserDirectoryReadsTheUserDirsFile) {
    // Without the file every role is the home folder.
    EXPECT_EQ(UserDirectory("DESKTOP"), home.Path());
    Dirs("# written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\r\n"
         "  XDG_DOCUMENTS_DIR=\"/srv/docs/My \\\"NC\\\" \\$files\"\n"
         "XDG_TEMPLATES_DIR=\"$HOME\"\n"
         "XDG_MUSIC_DIR=\"Music\"\n"
         "XDG_VIDEOS_DIR=\"$HOMEVIDEOS\"\n"
         "XDG_PUBLIC_DIR=\"/first\"\n"
         "XDG_PUBLIC_DIR=\"/second\"\n"
         "XDG_DOWNLOAD_DIR=\"/unclosed\n"
         "#XDG_PICTURES_DIR=\"/commented\"\n"
         "XDG_DESKTOP_DIRECTORY=\"/other\"\n");
    struct Case {
        const char* role;
        std::string folder;
    };
    const Case cases[] = {
        {"DESKTOP", home.Path() + "/Schreibtisch"},
        {"DOCUMENTS", "/srv/docs/My \"NC\" $files"},
        {"TEMPLATES", home.Path()},
        {"MUSIC", home.Path()},     // relative: not a folder of the file's form
        {"VIDEOS", home.Path()},    // $HOME only as a whole word
        {"PUBLIC", "/second"},      // the last line counts
        {"DOWNLOAD", home.Path()},  // no closing quote
        {"PICTURES", home.Path()},
        {"NOSUCHROLE", home.Path()},
    };
    for (const Case& c : cases) EXPECT_EQ(UserDirectory(c.role), c.folder) << c.role;

    // The file is looked for in ~/.config when XDG_CONFIG_HOME is not set.
    ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserDirectory("DESKTOP"), home.Path());
    ASSERT_TRUE(ForceDirectories(home.File(".config")));
    ASSERT_TRUE(WriteFileAtomic(home.File(".config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desk\"\n"));
    EXPECT_EQ(UserDirectory("DESKTOP"), home.Path() + "/Desk");
}

TEST_F(UserFolders, DataAndCacheHomesTakeOnlyAbsoluteSettings) {
    struct Case {
        const char* value;
        std::string data, cache;
    };
    const Case cases[] = {
        {nullptr, home.Path() + "/.local/share", home.Path() + "/.cache"},
        {"", home.Path() + "/.local/share", home.Path() + "/.cache"},
        {"relative/dir", home.Path() + "/.local/share", home.Path() + "/.cache"},
        {"/abs/dir", "/abs/dir", "/abs/dir"},
    };
    for (const Case& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.value), cache("XDG_CACHE_HOME", c.value);
        EXPECT_EQ(UserDataHome(), c.data) << (c.value ? c.value : "unset");
        EXPECT_EQ(UserCacheHome(), c.cache) << (c.value ? c.value : "unset");
    }
    ScopedEnv noHome("HOME", nullptr), noData("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserDataHome(), "");
    EXPECT_EQ(UserDirectory("DESKTOP"), "");
}

}  // namespace
}  // namespace nv::platform
