#include "editor/base/fs_tools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::ReadFile;
using test::WriteFile;

struct FileOpTest : ::testing::Test {
    FileOpTest() {
        WriteFile(dir.File("a.nc"), "A");
        WriteFile(dir.File("b.nc"), "B");
        WriteFile(dir.File("c.txt"), "C");
        platform::ForceDirectories(dir.File("sub"));
        WriteFile(dir.File("sub/d.nc"), "D");
        platform::ForceDirectories(dir.File("out"));
    }
    TFsFileOperation Op(TFsFileOp op, std::vector<std::string> sources, std::string dest) {
        TFsFileOperation f;
        f.SetOperation(op);
        f.SetSourceFiles(sources);
        f.SetDestination(dest);
        return f;
    }
    std::vector<std::string> Out() const { return platform::ListDirectory(dir.File("out")); }
    test::TempDir dir;
};

TEST_F(FileOpTest, CopiesSourcesAndWildcardsIntoTheFolder) {
    TFsFileOperation f = Op(fopCopy, {dir.File("a.nc"), dir.File("b.nc")}, dir.File("out") + "/");
    EXPECT_EQ(f.Destination(), dir.File("out"));
    ASSERT_TRUE(f.Execute());
    EXPECT_EQ(ReadFile(dir.File("out/a.nc")), "A");
    EXPECT_EQ(ReadFile(dir.File("out/b.nc")), "B");
    EXPECT_EQ(f.LastErrorCode(), 0);
    EXPECT_FALSE(f.Mapping());

    // A wildcard takes the matching files of its folder and enters no folder.
    test::TempDir other;
    TFsFileOperation w = Op(fopCopy, {dir.File("*.nc")}, other.Path());
    ASSERT_TRUE(w.Execute());
    auto names = platform::ListDirectory(other.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.nc", "b.nc"}));
    TFsFileOperation all = Op(fopCopy, {dir.File("*.*")}, other.Path());
    all.SetOptions({foFilesOnly, foNoConfirmation});
    ASSERT_TRUE(all.Execute());
    EXPECT_EQ(all.Results().size(), 3u);  // a.nc, b.nc, c.txt; not sub
    EXPECT_FALSE(platform::DirectoryExists(other.File("sub")));
}

TEST_F(FileOpTest, CollisionsAreRenamedOrReplacedOnlyWhenAsked) {
    WriteFile(dir.File("out/a.nc"), "OLD");
    // The default options rename the new copy.
    TFsFileOperation f = Op(fopCopy, {dir.File("a.nc")}, dir.File("out"));
    ASSERT_TRUE(f.Execute());
    EXPECT_EQ(ReadFile(dir.File("out/a.nc")), "OLD");
    EXPECT_EQ(ReadFile(dir.File("out/a (2).nc")), "A");
    EXPECT_EQ(f.Results().at(0).Target, dir.File("out/a (2).nc"));
    ASSERT_TRUE(f.Execute());
    EXPECT_EQ(ReadFile(dir.File("out/a (3).nc")), "A");

    // Without renaming and without a question nothing is replaced.
    TFsFileOperation keep = Op(fopCopy, {dir.File("a.nc"), dir.File("b.nc")}, dir.File("out"));
    keep.SetOptions({foAllowUndo, foFilesOnly});
    int errors = 0;
    keep.OnError = [&](TFsShellComponent&) { ++errors; };
    EXPECT_FALSE(keep.Execute());
    EXPECT_EQ(keep.LastErrorCode(), EEXIST);
    EXPECT_FALSE(keep.LastErrorText().empty());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ReadFile(dir.File("out/a.nc")), "OLD");
    EXPECT_EQ(ReadFile(dir.File("out/b.nc")), "B");  // the others still go

    // The answers to the question.
    struct Case {
        TFsConfirmAnswer answer;
        bool result;
        const char* content;
        bool aborted;
    };
    for (Case c : {Case{fcaNo, true, "OLD", false}, Case{fcaCancel, false, "OLD", true},
                   Case{fcaYes, true, "A", false}}) {
        WriteFile(dir.File("out/a.nc"), "OLD");
        TFsFileOperation ask = Op(fopCopy, {dir.File("a.nc")}, dir.File("out"));
        ask.SetOptions({foFilesOnly});
        int asked = 0;
        ask.OnConfirmReplace = [&](const std::string&, const std::string& target) {
            EXPECT_EQ(target, dir.File("out/a.nc"));
            ++asked;
            return c.answer;
        };
        EXPECT_EQ(ask.Execute(), c.result) << c.answer;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadFile(dir.File("out/a.nc")), c.content) << c.answer;
        EXPECT_EQ(ask.AnyAborted(), c.aborted) << c.answer;
        if (c.aborted) {
            EXPECT_EQ(ask.LastErrorCode(), kFsErrorCancelled);
            EXPECT_EQ(ask.LastErrorText(), "The operation was canceled by the user.");
        }
    }
    // The caller's own "replace" (no confirmation) replaces whole.
    TFsFileOperation replace = Op(fopCopy, {dir.File("b.nc")}, dir.File("out"));
    WriteFile(dir.File("out/b.nc"), "OLDER AND LONGER");
    replace.SetOptions({foNoConfirmation});
    ASSERT_TRUE(replace.Execute());
    EXPECT_EQ(ReadFile(dir.File("out/b.nc")), "B");
}

TEST_F(FileOpTest, MoveRenameAndDelete) {
    TFsFileOperation move = Op(fopMove, {dir.File("a.nc")}, dir.File("out"));
    ASSERT_TRUE(move.Execute());
    EXPECT_FALSE(platform::FileExists(dir.File("a.nc")));
    EXPECT_EQ(ReadFile(dir.File("out/a.nc")), "A");

    // A rename never replaces the file of the new name.
    TFsFileOperation taken = Op(fopRename, {dir.File("b.nc")}, dir.File("c.txt"));
    taken.SetOptions({foFilesOnly});
    EXPECT_FALSE(taken.Execute());
    EXPECT_EQ(ReadFile(dir.File("c.txt")), "C");
    EXPECT_EQ(ReadFile(dir.File("b.nc")), "B");
    TFsFileOperation rename = Op(fopRename, {dir.File("b.nc")}, dir.File("e.nc"));
    ASSERT_TRUE(rename.Execute());
    EXPECT_EQ(ReadFile(dir.File("e.nc")), "B");
    EXPECT_FALSE(platform::FileExists(dir.File("b.nc")));

    // A delete without undo removes files only, never a folder.
    TFsFileOperation del = Op(fopDelete, {dir.File("e.nc"), dir.File("sub")}, "");
    del.SetOptions({foNoConfirmation, foSilent});
    EXPECT_FALSE(del.Execute());
    EXPECT_EQ(del.LastErrorCode(), EISDIR);
    EXPECT_FALSE(platform::FileExists(dir.File("e.nc")));
    EXPECT_TRUE(platform::FileExists(dir.File("sub/d.nc")));

    // With undo the file goes to the trash.
    test::TempDir data;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    TFsFileOperation trash = Op(fopDelete, {dir.File("c.txt")}, "");
    bool ok = trash.Execute();
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(ok) << trash.LastErrorText();
    EXPECT_FALSE(platform::FileExists(dir.File("c.txt")));
    EXPECT_EQ(ReadFile(data.File("Trash/files/c.txt")), "C");
}

TEST_F(FileOpTest, MappingsGiveEachSourceItsOwnTarget) {
    TFsFileOperation f;
    f.SetFileMappings({{dir.File("a.nc"), dir.File("out/x.nc")},
                       {dir.File("a.nc"), dir.File("out/y.nc")},
                       {dir.File("b=c.nc"), dir.File("out/z.nc")}});
    WriteFile(dir.File("b=c.nc"), "EQ");
    EXPECT_TRUE(f.Mapping());
    ASSERT_TRUE(f.Execute());
    EXPECT_EQ(ReadFile(dir.File("out/x.nc")), "A");
    EXPECT_EQ(ReadFile(dir.File("out/y.nc")), "A");
    EXPECT_EQ(ReadFile(dir.File("out/z.nc")), "EQ");
    // A target folder that does not exist fails that file only.
    TFsFileOperation g;
    g.SetFileMappings({{dir.File("a.nc"), dir.File("nowhere/x.nc")}, {dir.File("b.nc"), dir.File("out/b2.nc")}});
    EXPECT_FALSE(g.Execute());
    EXPECT_EQ(g.LastErrorCode(), ENOENT);
    EXPECT_EQ(ReadFile(dir.File("out/b2.nc")), "B");
}

TEST_F(FileOpTest, RefusalsComeBeforeAnyWork) {
    struct Case {
        const char* what;
        TFsFileOp op;
        std::vector<std::string> sources;
        std::string dest;
        std::vector<TFsFileMapping> mappings;
        int code;
    };
    const std::string a = dir.File("a.nc"), out = dir.File("out");
    const Case cases[] = {
        {"no sources", fopCopy, {}, out, {}, 111},
        {"no destination", fopCopy, {a}, "", {}, 112},
        {"mapping delete", fopDelete, {}, "", {{a, dir.File("out/x")}}, 131},
        {"missing source", fopCopy, {a, dir.File("missing.nc")}, out, {}, 132},
        {"wildcard in a missing folder", fopCopy, {a, dir.File("none/*.nc")}, out, {}, 132},
        {"empty entry", fopCopy, {a, "", dir.File("b.nc")}, out, {}, 201},
        {"equals sign", fopCopy, {a, dir.File("b.nc") + "=" + dir.File("out/q.nc")}, out, {}, 202},
        {"relative source", fopCopy, {a, "b.nc"}, out, {}, 203},
        {"relative destination", fopCopy, {a}, "out", {}, 203},
        {"relative target", fopCopy, {}, "", {{a, "x.nc"}}, 203},
        {"missing destination", fopCopy, {a}, dir.File("none"), {}, 204},
        {"wildcard in the folder", fopCopy, {dir.File("s*/d.nc")}, out, {}, 205},
    };
    for (const Case& c : cases) {
        TFsFileOperation f = Op(c.op, c.sources, c.dest);
        f.SetFileMappings(c.mappings);
        try {
            f.Execute();
            ADD_FAILURE() << c.what << ": no refusal";
        } catch (const EFsFileOpError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
            EXPECT_EQ(e.Message(), GetFsString(c.code)) << c.what;
        }
        EXPECT_TRUE(Out().empty()) << c.what;
    }
    // Without the check a missing source fails at its turn, the rest goes.
    TFsFileOperation f = Op(fopCopy, {dir.File("missing.nc"), a}, out);
    f.SetConfirmFiles(false);
    EXPECT_FALSE(f.Execute());
    EXPECT_EQ(f.LastErrorCode(), ENOENT);
    EXPECT_EQ(ReadFile(dir.File("out/a.nc")), "A");
}

TEST(FsTools, DestinationKeepsItsRootAndMessagesHaveTheirNumbers) {
    TFsFileOperation f;
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"/", "/"}, Case{"//", "/"}, Case{"/data/backup/", "/data/backup"},
                   Case{"/data//x/../backup", "/data/backup"}, Case{"", ""}}) {
        f.SetDestination(c.in);
        EXPECT_EQ(f.Destination(), c.out) << c.in;
    }
    try {
        RaiseFsError<EFsFileOpError>(112);
    } catch (const EFsException& e) {
        EXPECT_EQ(e.ErrorCode(), 112);
        EXPECT_EQ(e.Message(), "No destination files specified");
    }
    EXPECT_EQ(GetFsString(132), "Source file error, file not found");
    EXPECT_EQ(GetFsString(999), "");
    f.SetVersion("9");
    EXPECT_EQ(f.Version(), "2.02");
    struct V {
        const char* text;
        double value;
    };
    for (V v : {V{"4.72.3110.1", 4.72}, V{"4.00", 4.0}, V{"6.00.2900.5512 (xpsp.080413-2105)", 6.0},
                V{"10.0.19041.1", 10.0}, V{"5.1 build", 0}})
        EXPECT_DOUBLE_EQ(FsNumericVersion(v.text), v.value) << v.text;
}

struct ScriptedDialogs : TFsBrowseDialogService {
    std::vector<std::string> selections;  // what the user points at, in turn
    bool choose = true;
    TFsBrowseRequest seen;
    bool Browse(const TFsBrowseRequest& request, TFsBrowseAnswer& answer) override {
        seen = request;
        if (request.Shown) request.Shown();
        for (const std::string& s : selections)
            if (request.SelectionChanged) request.SelectionChanged(s);
        if (!choose) return false;
        answer.Folder = selections.empty() ? request.SelectedFolder : selections.back();
        return true;
    }
};

TEST(FsBrowser, ReturnsTheChosenFolderThroughTheDialogService) {
    ScriptedDialogs dialogs;
    TFsBrowser b(dialogs);
    b.SetCaption("Location to Backup to");
    b.SetSelectedFolder("/data/start/");
    EXPECT_EQ(b.SelectedFolder(), "/data/start");
    int shown = 0, changes = 0;
    b.OnShow = [&](TFsBrowser&) { ++shown; };
    b.OnSelChanged = [&](TFsBrowser&) { ++changes; };
    dialogs.selections = {"/data", "/data/backup/"};
    ASSERT_TRUE(b.Execute());
    EXPECT_EQ(dialogs.seen.Caption, "Location to Backup to");
    EXPECT_EQ(dialogs.seen.SelectedFolder, "/data/start");
    EXPECT_EQ(b.ChosenFolder(), "/data/backup");
    EXPECT_EQ(b.SelectedFolder(), "/data/backup");
    EXPECT_EQ(b.DisplayName(), "backup");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(changes, 2);

    // A cancel is no error: the chosen folder stays, the selection is the
    // last one made.
    dialogs.choose = false;
    dialogs.selections = {"/"};
    b.SetOptions({boReturnOnlyDirs, boEditBox});
    EXPECT_FALSE(b.Execute());
    EXPECT_EQ(b.ChosenFolder(), "/data/backup");
    EXPECT_EQ(b.SelectedFolder(), "/");
    EXPECT_EQ(b.DisplayName(), "");
    EXPECT_EQ(b.ImageIndex(), 0);
    EXPECT_EQ(b.LastErrorCode(), 0);
}

// Every role with its folder id; those without a folder here are refused
// with 110 and leave the role and id as they were.
TEST(FsBrowser, SpecialRootFolderAndItsIdMoveTogether) {
    struct Case {
        TFsSpecialRootFolder folder;
        int id;
        bool here;
    };
    const Case cases[] = {
        {sfAltStartup, 29, false}, {sfAppData, 26, true}, {sfBitBucket, 10, false},
        {sfCommonAltStartup, 30, false}, {sfCommonDesktopDir, 25, false}, {sfCommonFavorites, 31, false},
        {sfCommonPrograms, 23, false}, {sfCommonStartMenu, 22, false}, {sfCommonStartup, 24, false},
        {sfControls, 3, false}, {sfCookies, 33, false}, {sfDesktop, 0, true}, {sfDesktopDir, 16, true},
        {sfDrives, 17, true}, {sfFavorites, 6, false}, {sfFonts, 20, false}, {sfHistory, 34, false},
        {sfInternet, 1, false}, {sfInternetCache, 32, true}, {sfNetHood, 19, false}, {sfNetwork, 18, false},
        {sfNone, 0, true}, {sfPersonal, 5, true}, {sfPrinters, 4, false}, {sfPrintHood, 27, false},
        {sfPrograms, 2, false}, {sfRecentFiles, 8, false}, {sfSendTo, 9, false}, {sfStartMenu, 11, false},
        {sfStartup, 7, false}, {sfTemplates, 21, true},
    };
    ASSERT_EQ(std::size(cases), size_t(sfTemplates) + 1);
    ScriptedDialogs dialogs;
    TFsBrowser b(dialogs);
    EXPECT_EQ(b.SpecialRootFolder(), sfNone);
    EXPECT_EQ(b.SpecialRootFolderID(), 0);
    b.SetSpecialRootFolder(sfPersonal);
    for (const Case& c : cases) {
        EXPECT_EQ(FsSpecialFolderID(c.folder), c.id) << c.folder;
        const TFsSpecialRootFolder before = b.SpecialRootFolder();
        const int beforeId = b.SpecialRootFolderID();
        try {
            b.SetSpecialRootFolder(c.folder);
            EXPECT_TRUE(c.here) << c.folder;
        } catch (const EFsShellError& e) {
            EXPECT_FALSE(c.here) << c.folder;
            EXPECT_EQ(e.ErrorCode(), 110);
            EXPECT_EQ(e.Message(), "Operation not supported in this version of the shell");
        }
        EXPECT_EQ(b.SpecialRootFolder(), c.here ? c.folder : before) << c.folder;
        EXPECT_EQ(b.SpecialRootFolderID(), c.here ? c.id : beforeId) << c.folder;
        EXPECT_EQ(FsSpecialFolderPath(c.folder).empty(), !c.here || c.folder == sfNone) << c.folder;
    }
}

TEST(FsBrowser, SpecialRootFolderIsTheDialogsRoot) {
    test::TempDir home, config, docs, data;
    test::ScopedEnv homeEnv("HOME", home.Path().c_str()), configEnv("XDG_CONFIG_HOME", config.Path().c_str()),
        dataEnv("XDG_DATA_HOME", data.Path().c_str()), cacheEnv("XDG_CACHE_HOME", nullptr);
    platform::ForceDirectories(home.File("Desk"));
    platform::ForceDirectories(home.File(".cache"));
    WriteFile(config.File("user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desk/\"\nXDG_DOCUMENTS_DIR=\"" + docs.Path() +
                                                 "\"\nXDG_TEMPLATES_DIR=\"$HOME/Removed\"\n");
    ScriptedDialogs dialogs;
    TFsBrowser b(dialogs);
    b.SetRootFolder(docs.Path() + "/plain");
    struct Case {
        TFsSpecialRootFolder folder;
        std::string root;
    };
    const Case cases[] = {
        {sfNone, docs.Path() + "/plain"},  // RootFolder counts only here
        {sfDesktop, home.File("Desk")},
        {sfDesktopDir, home.File("Desk")},
        {sfPersonal, docs.Path()},
        {sfTemplates, home.Path()},  // its folder is gone
        {sfAppData, data.Path()},
        {sfInternetCache, home.File(".cache")},
        {sfDrives, "/"},
    };
    for (const Case& c : cases) {
        b.SetSpecialRootFolder(c.folder);
        ASSERT_TRUE(b.Execute()) << c.folder;
        EXPECT_EQ(dialogs.seen.RootFolder, c.root) << c.folder;
    }
    // The folder is looked up when the dialog opens, not when the role is set.
    b.SetSpecialRootFolder(sfPersonal);
    WriteFile(config.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Desk\"\n");
    ASSERT_TRUE(b.Execute());
    EXPECT_EQ(dialogs.seen.RootFolder, home.File("Desk"));
    // A refused role leaves the dialog's root as it was.
    EXPECT_THROW(b.SetSpecialRootFolder(sfPrinters), EFsShellError);
    ASSERT_TRUE(b.Execute());
    EXPECT_EQ(dialogs.seen.RootFolder, home.File("Desk"));
    b.SetSpecialRootFolder(sfNone);
    ASSERT_TRUE(b.Execute());
    EXPECT_EQ(dialogs.seen.RootFolder, docs.Path() + "/plain");
}

}  // namespace
}  // namespace nv
