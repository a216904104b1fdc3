#include "editor/core/text_file_editor.h"
#include "editor/base/ui_command_processor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "support/test_support.h"
#include "tests/editor/core/editor_text.h"

namespace nv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using test::Text;

// Records the message boxes shown while it lives.
struct Boxes {
    std::vector<std::string> texts;
    platform::MessageHandler previous;
    Boxes() {
        previous = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            texts.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
    }
    ~Boxes() { platform::SetMessageHandler(previous); }
};

TEST(TextFileEditor, LineEndsLoadAndSaveAsCrLf) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> paras;  // without the final empty one
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"CR LF, last line without end", "A\r\nB", {"A", "B"}, "A\r\nB\r\n"},
        {"CR LF", "A\r\nB\r\n", {"A", "B"}, "A\r\nB\r\n"},
        {"LF only", "G01 X1\nG01 X2\n\nM30\n", {"G01 X1", "G01 X2", "", "M30"}, "G01 X1\r\nG01 X2\r\n\r\nM30\r\n"},
        {"lone CR", "A\rB\r", {"A", "B"}, "A\r\nB\r\n"},
        {"mixed", "A\r\nB\nC\rD\n\rE", {"A", "B", "C", "D", "", "E"}, "A\r\nB\r\nC\r\nD\r\n\r\nE\r\n"},
        {"empty file", "", {}, ""},
        {"one line end", "\r\n", {""}, "\r\n"},
        {"Ctrl-Z at the end", "A\r\nB\r\n\x1a", {"A", "B"}, "A\r\nB\r\n"},
        {"Ctrl-Z ends the last line", "A\r\nB\x1a", {"A", "B"}, "A\r\nB\r\n"},
    };
    TempDir dir;
    Boxes boxes;
    for (const Case& c : cases) {
        std::string path = dir.File("PART.NC");
        WriteFile(path, c.bytes);
        TUiTextFileEditor e;
        e.LoadFromFile(path);
        std::vector<std::string> want = c.paras;
        want.push_back("");
        EXPECT_EQ(Text(e), want) << c.name;
        EXPECT_TRUE(e.IsOpen());
        EXPECT_FALSE(e.Modified());
        EXPECT_FALSE(e.CanUndo());
        EXPECT_FALSE(e.ReadOnly()) << c.name;
        e.SaveToFile(path);
        EXPECT_EQ(ReadFile(path), c.saved) << c.name;
    }
    EXPECT_TRUE(boxes.texts.empty());
}

// Lines of every length up to beyond two sixteen-byte blocks, each line end
// kind after each, and a Ctrl-Z deep inside a long line: each line ends
// where its first end byte is, wherever that falls in the blocks read at once.
TEST(TextFileEditor, LineEndsAreFoundAtEveryOffset) {
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    std::vector<std::string> want;
    for (int len = 0; len <= 40; ++len) {
        for (const char* end : ends) {
            std::string line;
            for (int i = 0; i < len; ++i) line += static_cast<char>('A' + (i + len) % 26);
            bytes += line + end;
            want.push_back(line);
        }
    }
    std::string tail = "N9999 G01 X1.2345 Y6.7890 (LAST)";
    bytes += tail + "\x1a" + "IGNORED";
    want.push_back(tail);
    want.push_back("");
    TempDir dir;
    Boxes boxes;
    WriteFile(dir.File("PART.NC"), bytes);
    TUiTextFileEditor e;
    e.LoadFromFile(dir.File("PART.NC"));
    EXPECT_EQ(Text(e), want);
    EXPECT_EQ(boxes.texts.size(), 1u);  // the bytes after the Ctrl-Z are noted
}

// Where a line rule would leave bytes out, the editor says so, opens
// read-only and never saves over the file with less.
TEST(TextFileEditor, LossyFilesOpenReadOnlyAndAreNotSavedOver) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> paras;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"Ctrl-Z hides the rest", "A\r\nB\x1a" "C\r\nD\r\n", {"A", "B"}, "Ctrl-Z"},
        {"NUL cuts the line", std::string("AB\0CD\r\nE\r\n", 10), {"AB", "E"}, "NUL"},
        {"a line over the limit", std::string(32768, 'X') + "\r\nE", {std::string(32767, 'X'), "E"}, "32767"},
        {"40000 characters", std::string(40000, 'Y'), {std::string(32767, 'Y')}, "32767"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        Boxes boxes;
        std::string path = dir.File("PART.NC");
        WriteFile(path, c.bytes);
        TUiTextFileEditor e;
        e.LoadFromFile(path);
        std::vector<std::string> want = c.paras;
        want.push_back("");
        EXPECT_EQ(Text(e), want) << c.name;
        EXPECT_TRUE(e.ReadOnly()) << c.name;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.name;
        EXPECT_NE(boxes.texts[0].find(c.reason), std::string::npos) << boxes.texts[0];
        EXPECT_THROW(e.SaveToFile(path), platform::EInOutError) << c.name;
        EXPECT_THROW(e.SaveToFile(path + "."), platform::EInOutError) << c.name;
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
        TUiTextFileEditor view;  // a second view of the same text is protected as well
        view.ShareText(e);
        EXPECT_TRUE(view.ReadOnly());
        EXPECT_THROW(view.SaveToFile(path), platform::EInOutError) << c.name;
        e.SaveToFile(dir.File("COPY.NC"));  // another name is fine
        EXPECT_TRUE(platform::FileExists(dir.File("COPY.NC")));
    }
    // At the limit nothing is lost.
    Boxes boxes;
    std::string path = dir.File("LIMIT.NC");
    WriteFile(path, std::string(32767, 'Z') + "\r\n");
    TUiTextFileEditor e;
    e.LoadFromFile(path);
    EXPECT_FALSE(e.ReadOnly());
    EXPECT_TRUE(e.LoadLoss().empty());
    EXPECT_EQ(std::string(e.GetPara(1)).size(), 32767u);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(TextFileEditor, TabsUnderEachFilter) {
    TempDir dir;
    std::string path = dir.File("TABS.NC");
    const std::string bytes = std::string("G01\tX1\x01Y2\x1f\r\n");
    WriteFile(path, bytes);
    TUiTextFileEditor nc;  // the NC windows' filter: only NUL would become a blank
    test::KeepControlChars(nc);
    nc.LoadFromFile(path);
    nc.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), bytes);

    TUiTextFileEditor plain;  // the default filter blanks bytes 0..9
    plain.LoadFromFile(path);
    plain.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), "G01 X1 Y2\x1f\r\n");
}

TEST(TextFileEditor, Backups) {
    TempDir dir;
    const std::string part = dir.File("PART.NC"), bak = dir.File("PART.BAK");
    WriteFile(part, "OLD\r\n");
    WriteFile(bak, "OLDER\r\n");
    TUiTextFileEditor e;
    e.SetMakeBackup(true);
    e.AppendText("NEW");
    e.SaveToFile(part);
    EXPECT_EQ(ReadFile(part), "NEW\r\n");
    EXPECT_EQ(ReadFile(bak), "OLD\r\n");  // the older backup replaced
    EXPECT_FALSE(e.Modified());

    e.SaveToFile(bak);  // a backup file itself gets no backup
    EXPECT_EQ(ReadFile(bak), "NEW\r\n");
    EXPECT_EQ(platform::ListDirectory(dir.Path()).size(), 2u);

    e.SetBackupExt("OLDX");
    EXPECT_EQ(e.BackupExt(), "OLD");
    EXPECT_EQ(e.BackupName("/x/PART.NC"), "/x/PART.OLD");
    EXPECT_EQ(e.BackupName("/x/PART"), "/x/PART.OLD");

    // A failed backup is reported and the file keeps its text.
    e.SetBackupExt("BAK");
    ASSERT_TRUE(platform::DeleteFile(bak));
    ASSERT_TRUE(platform::ForceDirectories(bak));  // a folder where the backup should go
    e.ProcessCommand(kEditorTypeChar, 'Q');
    EXPECT_THROW(e.SaveToFile(part), platform::EInOutError);
    EXPECT_EQ(ReadFile(part), "NEW\r\n");
    EXPECT_TRUE(e.Modified());
}

TEST(TextFileEditor, WriteAndReadFailuresAreReported) {
    TempDir dir;
    TUiTextFileEditor e;
    e.AppendText("G01");
    try {
        e.SaveToFile(dir.File("missing/PART.NC"));
        FAIL() << "no exception";
    } catch (const platform::EInOutError& x) {
        EXPECT_NE(x.Code(), 0);
    }
    EXPECT_TRUE(e.Modified());

    TUiTextFileEditor open;
    WriteFile(dir.File("A.NC"), "A\r\n");
    open.SetFileName(dir.File("A.NC"));
    open.SetIsOpen(true);
    EXPECT_TRUE(open.IsOpen());
    EXPECT_THROW(open.LoadFromFile(dir.File("NONE.NC")), platform::EInOutError);
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(open.ParaCount(), 1);  // it was open before: the text is cleared
}

TEST(TextFileEditor, LimitFailureWhileLoading) {
    TempDir dir;
    std::string path = dir.File("LONG.NC");
    WriteFile(path, "A\r\nB\r\nC\r\nD\r\n");
    TUiTextFileEditor e;
    e.SetParaLimit(2);
    try {
        e.LoadFromFile(path);
        FAIL() << "no exception";
    } catch (const EEditorError& x) {
        EXPECT_EQ(x.ErrorCode(), 0);
        EXPECT_EQ(x.Message(), "Current operation will exceed the maximum number of allowed paragraphs");
    }
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(Text(e), (std::vector<std::string>{"A", "B", ""}));  // the lines read so far stay

    // The size limit stops it at the line that passes it, and a file just
    // within both limits loads whole.
    TUiTextFileEditor s;
    s.SetByteLimit(7);
    EXPECT_THROW(s.LoadFromFile(path), EEditorError);
    EXPECT_EQ(Text(s), (std::vector<std::string>{"A", "B", ""}));
    TUiTextFileEditor w;
    w.SetParaLimit(4);
    w.SetByteLimit(12);
    w.LoadFromFile(path);
    EXPECT_EQ(Text(w), (std::vector<std::string>{"A", "B", "C", "D", ""}));
}

TEST(TextFileEditor, FileNameAndOpenState) {
    TempDir dir;
    WriteFile(dir.File("PART"), "G01\r\n");
    TUiTextFileEditor e;
    e.SetFileName(dir.File("PART."));
    EXPECT_EQ(e.FileName(), dir.File("PART"));
    e.SetIsOpen(true);
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01", ""}));
    e.SetFileName(dir.File("PART"));  // the same name changes nothing
    EXPECT_TRUE(e.IsOpen());
    e.SetFileName(dir.File("part"));  // another case is another file
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(e.FileName(), dir.File("part"));
    e.SetFileName(dir.File("OTHER.NC"));
    EXPECT_FALSE(e.IsOpen());
    EXPECT_EQ(Text(e), (std::vector<std::string>{"G01", ""}));  // the text stays
    e.SetFileName(dir.File("PART"));
    e.SetIsOpen(true);
    e.SetIsOpen(false);
    EXPECT_EQ(e.ParaCount(), 1);

    TUiTextFileEditor other;
    other.ShareText(e);
    EXPECT_EQ(other.FileName(), e.FileName());
}

TEST(TextFileEditor, CrLfProgramRoundTripsByteIdentical) {
    TempDir dir;
    std::string program;
    for (int i = 1; i <= 500; ++i)
        program += "N" + std::to_string(i * 10) + " G01\tX" + std::to_string(i) + ".5 Y-2. F200 (CUT)  \r\n";
    program += "M30\r\n%\r\n";
    std::string path = dir.File("RT.NC");
    WriteFile(path, program);
    TUiTextFileEditor e;
    test::KeepControlChars(e);
    e.LoadFromFile(path);
    e.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), program);
}

// A program loaded, edited through the interface, undone step by step back
// to its original bytes and saved.
TEST(TextFileEditor, EditsUndoneStepByStepRestoreTheFile) {
    TempDir dir;
    const std::string program = "%\r\nO1000\r\nN10 G90 G17\r\nN20 G00 X0 Y0\r\nN30 G01\tX10. F100\r\nN40 M30\r\n%\r\n";
    std::string path = dir.File("EDIT.NC");
    WriteFile(path, program);
    TUiTextFileEditor e;
    test::KeepControlChars(e);
    e.SetUndoBufferSize(32768);
    e.LoadFromFile(path);

    int steps = 0;
    e.SetCaretPosition(3, 4);
    test::Type(e, " G40");
    ++steps;
    e.ProcessCommand(ccNewLine, 0);
    ++steps;
    e.SetCaretPosition(6, 1);
    e.InsertText("N35 G00 Z5.\r\nN36 M05\r\n");
    ++steps;
    e.SetSelection(2, 2, 4, 3, true);
    e.DeleteSelection();
    ++steps;
    int replaced = e.Replace("G0", "G", frReplaceAll | frWholeText);
    EXPECT_GT(replaced, 1);
    ++steps;  // one group for all the replacements
    e.SelectAll(true);
    e.ProcessCommand(ccCut, 0);  // cut everything
    ++steps;
    e.ProcessCommand(ccPaste, 0);  // and paste it back
    ++steps;
    e.SaveToFile(dir.File("CHANGED.NC"));
    EXPECT_NE(ReadFile(dir.File("CHANGED.NC")), program);

    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(e.CanUndo()) << "step " << i;
        e.Undo();
    }
    EXPECT_FALSE(e.CanUndo());
    e.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), program);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    return static_cast<unsigned>(fs::status(path).permissions()) & 0777u;
}

// A save goes to the file a link names and keeps the link; it keeps the
// file's mode and its owner, refuses a write-protected file, gives a new file
// the umask's mode and a backup its program's mode.
TEST(TextFileEditor, SavesRespectLinksModesAndOwners) {
    TempDir dir;
    const std::string real = dir.File("REAL.NC"), link = dir.File("LINK.NC");
    WriteFile(real, "OLD\r\n");
    fs::create_symlink("REAL.NC", link);
    TUiTextFileEditor e;
    e.SetMakeBackup(true);
    e.AppendText("NEW");
    e.SaveToFile(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "NEW\r\n");
    EXPECT_EQ(ReadFile(dir.File("LINK.BAK")), "OLD\r\n");

    // A private program: it and its backup stay private; its owner stays.
    const std::string priv = dir.File("PRIVATE.NC");
    WriteFile(priv, "SECRET\r\n");
    fs::permissions(priv, fs::perms(0600));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(priv.c_str(), 65534, 65534), 0);
    }
    e.SaveToFile(priv);
    EXPECT_EQ(ModeOf(priv), 0600u);
    EXPECT_EQ(ModeOf(dir.File("PRIVATE.BAK")), 0600u);
    struct stat st;
    ASSERT_EQ(::stat(priv.c_str(), &st), 0);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
    }

    // Write-protected: refused, even for root, and the file keeps its text.
    const std::string prot = dir.File("LOCKED.NC");
    WriteFile(prot, "KEEP\r\n");
    fs::permissions(prot, fs::perms(0444));
    e.SetMakeBackup(false);
    e.SetModified(true);
    EXPECT_THROW(e.SaveToFile(prot), platform::EInOutError);
    EXPECT_EQ(ReadFile(prot), "KEEP\r\n");
    EXPECT_TRUE(e.Modified());

    // A new file follows the umask.
    mode_t old = ::umask(027);
    e.SaveToFile(dir.File("NEWFILE.NC"));
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.File("NEWFILE.NC")), 0640u);
}

// A save past the file-size limit is a write error: the program lives on,
// the file keeps its text and no temporary file is left.
TEST(TextFileEditor, SavePastTheFileSizeLimitIsAWriteError) {
    TempDir dir;
    const std::string part = dir.File("BIG.NC");
    WriteFile(part, "OLD\r\n");
    int rc = test::RunBounded([&] {
        TUiTextFileEditor e;
        e.AppendText(std::string(20000, 'X'));
        try {
            e.SaveToFile(part);
        } catch (const platform::EInOutError&) {
            _exit(42);
        }
    }, 0, 20, 4096);
    EXPECT_EQ(rc, 42);
    EXPECT_EQ(ReadFile(part), "OLD\r\n");
    EXPECT_EQ(platform::ListDirectory(dir.Path()), std::vector<std::string>{"BIG.NC"});
}

// The protection of a file loaded with loss holds however its name is spelt.
TEST(TextFileEditor, LossyFileIsProtectedUnderEverySpelling) {
    Boxes boxes;
    TempDir dir;
    fs::create_directory(dir.File("sub"));
    const std::string path = dir.File("sub/X.NC");
    const std::string bytes = "A\x1a" "CUT\r\n";
    WriteFile(path, bytes);
    fs::create_symlink("sub/X.NC", dir.File("ALIAS.NC"));
    TUiTextFileEditor e;
    e.LoadFromFile(path);
    ASSERT_TRUE(e.ReadOnly());
    for (const std::string& name : {dir.Path() + "/sub/./X.NC", dir.Path() + "//sub//X.NC",
                                    dir.Path() + "/sub/../sub/X.NC", dir.File("ALIAS.NC")}) {
        EXPECT_THROW(e.SaveToFile(name), platform::EInOutError) << name;
        EXPECT_EQ(ReadFile(path), bytes) << name;
    }
}

}  // namespace
}  // namespace nv
