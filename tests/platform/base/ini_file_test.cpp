#include "platform/base/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/registry.h"
#include "support/test_support.h"

using namespace nv::platform;
using nv::test::ReadFile;
using nv::test::TempDir;
using nv::test::WriteFile;

TEST(IniDocument, ReadRulesOfTheProfileRoutines) {
    IniDocument d(
        "; comment\n"
        "orphan=before any section\n"
        "[ Machine Names ]\r\n"
        "  Name1 =  Mill  \r\n"
        "QUOTED=\"  kept blanks \"\n"
        "single='x'\n"
        "half=\"open\n"
        "bare\n"
        "name1=second wins never\n"
        "[machine names]\n"
        "Other=from duplicate section\n"
        "\r"
        "[Empty]\n");
    EXPECT_EQ(d.Get("MACHINE NAMES", "name1"), "Mill");
    EXPECT_EQ(d.Get("machine names", "quoted"), "  kept blanks ");
    EXPECT_EQ(d.Get("Machine Names", "single"), "x");
    EXPECT_EQ(d.Get("Machine Names", "half"), "\"open");
    EXPECT_EQ(d.Get("Machine Names", "bare", "def"), "");
    EXPECT_EQ(d.Get("Machine Names", "Other", "def"), "def");  // the first section of a name wins
    EXPECT_EQ(d.Get("Machine Names", "orphan", "def"), "def");
    EXPECT_EQ(d.Get("Nope", "x", "def"), "def");
    EXPECT_TRUE(d.SectionExists("EMPTY"));
    EXPECT_EQ(d.SectionNames(), (std::vector<std::string>{"Machine Names", "Empty"}));
    EXPECT_EQ(d.Keys("machine names"), (std::vector<std::string>{"Name1", "QUOTED", "single", "half", "bare", "name1"}));
}

TEST(IniDocument, WritesKeepOtherLinesAndUseCrLf) {
    IniDocument d("[A]\nx=1\n\n; note\n[B]\ny=2\n");
    d.Set("a", "X", "10");       // replaced in place, spelled as written
    d.Set("A", "z", "3");        // added after the last key, before the blank line
    d.Set("C", "w", "4");        // new section at the end
    d.DeleteKey("B", "Y");
    EXPECT_EQ(d.Serialize(), "[A]\r\nX=10\r\nz=3\r\n\r\n; note\r\n[B]\r\n\r\n[C]\r\nw=4\r\n");
    d.EraseSection("b");
    EXPECT_EQ(d.Serialize(), "[A]\r\nX=10\r\nz=3\r\n\r\n; note\r\n[C]\r\nw=4\r\n");
    d.ReplaceSection("A", {{"k", "v"}});
    EXPECT_EQ(d.Serialize(), "[A]\r\nk=v\r\n\r\n; note\r\n[C]\r\nw=4\r\n");
}

TEST(IniDocument, RefusesEntriesThatWouldChangeTheStructure) {
    IniDocument d;
    struct Case { const char* section; const char* key; const char* value; } cases[] = {
        {"A]", "k", "v"}, {"A\nB", "k", "v"}, {"", "k", "v"}, {"A", "k=1", "v"}, {"A", "[GENERAL]", "v"},
        {"A", ";k", "v"}, {"A", "k", "line\r\n[GENERAL]"}, {"A", "", "v"}, {"A", "k\n", "v"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(d.Set(c.section, c.key, c.value), EIniFileException) << c.section << "/" << c.key;
    EXPECT_EQ(d.Serialize(), "");
}

TEST(IniFile, MissingFileGivesDefaultsAndWritesCreateIt) {
    TempDir dir;
    IniFile f(dir.File("ZVX2020.INI"));
    EXPECT_EQ(f.ReadString("GENERAL", "FONTNAME", "Courier"), "Courier");
    EXPECT_EQ(f.ReadInteger("GENERAL", "FONTSIZE", 10), 10);
    EXPECT_TRUE(f.ReadSections().empty());
    f.WriteInteger("GENERAL", "FONTSIZE", 12);
    f.WriteBool("GENERAL", "FORCECAPS", true);
    f.WriteFloat("GENERAL", "PICKZONE", 0.05);
    EXPECT_EQ(ReadFile(f.FileName()), "[GENERAL]\r\nFONTSIZE=12\r\nFORCECAPS=1\r\nPICKZONE=0.05\r\n");
    EXPECT_EQ(f.ReadInteger("general", "fontsize", 0), 12);
    EXPECT_TRUE(f.ReadBool("GENERAL", "FORCECAPS", false));
    EXPECT_DOUBLE_EQ(f.ReadFloat("GENERAL", "PICKZONE", 0), 0.05);
}

TEST(IniFile, NumbersFollowTheirReaders) {
    TempDir dir;
    std::string path = dir.File("a.ini");
    WriteFile(path, "[S]\nllen=12x\nhex=$1F\nneg= -5\nreal=1,5\nbool=7\nempty=\n");
    IniFile f(path);
    EXPECT_EQ(f.ReadInteger("S", "llen", 0), 0);   // StrToIntDef refuses trailing text
    EXPECT_EQ(GetPrivateProfileInt("S", "llen", 0, path), 12);  // the profile call reads leading digits
    EXPECT_EQ(GetPrivateProfileInt("S", "empty", 9, path), 9);
    EXPECT_EQ(f.ReadInteger("S", "hex", 0), 31);
    EXPECT_EQ(f.ReadInteger("S", "neg", 0), -5);
    EXPECT_DOUBLE_EQ(f.ReadFloat("S", "real", 0), 1.5);
    EXPECT_TRUE(f.ReadBool("S", "bool", false));
    EXPECT_EQ(f.ReadInteger("S", "empty", 4), 4);
}

TEST(IniFile, SeesChangesMadeByOthersAndKeepsTheFileMode) {
    TempDir dir;
    std::string path = dir.File("b.ini");
    IniFile f(path);
    f.WriteString("S", "k", "one");
    chmod(path.c_str(), 0600);
    WriteFile(path, "[S]\r\nk=changed by another program\r\n");
    EXPECT_EQ(f.ReadString("S", "k", ""), "changed by another program");
    f.WriteString("S", "k", "two");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, path));
    EXPECT_FALSE(f.ValueExists("S", "k"));
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, path));
    EXPECT_FALSE(f.SectionExists("S"));
}

TEST(IniFile, FailedWriteReportsAndLeavesTheFile) {
    TempDir dir;
    IniFile f(dir.File("missing-folder/c.ini"));
    try {
        f.WriteString("S", "k", "v");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + f.FileName());
    }
}

// Python's configparser (strict off, no interpolation) reads what we write,
// and we read what it writes.
TEST(IniFile, InteroperatesWithPythonConfigparser) {
    TempDir dir;
    std::string ours = dir.File("ours.ini");
    IniFile f(ours);
    f.WriteString("Machine Names", "Name1", "Mill");
    f.WriteString("Machine Names", "NUMBER", "2");
    f.WriteString("Mill", "DIGL", "3");
    f.WriteString("Mill", "PATH", "/home/shop/nc files");
    f.WriteString("Mill", "EQ", "a=b");
    std::string out;
    const char* reader =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False, interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "for s in c.sections():\n"
        "  for k,v in c.items(s): print(s+'|'+k+'|'+v)\n";
    ASSERT_EQ(nv::test::RunPython(reader, {ours}, out), 0);
    EXPECT_EQ(out,
              "Machine Names|name1|Mill\nMachine Names|number|2\n"
              "Mill|digl|3\nMill|path|/home/shop/nc files\nMill|eq|a=b\n");

    std::string theirs = dir.File("theirs.ini");
    const char* writer =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False, interpolation=None)\n"
        "c.optionxform=str\n"
        "c['MACHINE NAMES']={'Name1':'Lathe','NUMBER':'1'}\n"
        "c['Lathe']={'FEED':'12.5','TEXT':'G01 X1. ; cut'}\n"
        "c.write(open(sys.argv[1],'w'))\n";
    ASSERT_EQ(nv::test::RunPython(writer, {theirs}, out), 0);
    IniFile g(theirs);
    EXPECT_EQ(g.ReadString("Machine Names", "name1", ""), "Lathe");
    EXPECT_EQ(g.ReadInteger("machine names", "Number", 0), 1);
    EXPECT_DOUBLE_EQ(g.ReadFloat("LATHE", "feed", 0), 12.5);
    EXPECT_EQ(g.ReadString("Lathe", "TEXT", ""), "G01 X1. ; cut");
}

TEST(Registry, LivesInTheConfigFolder) {
    TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    RegIniFile reg("VKW common folder");
    EXPECT_EQ(reg.ReadString("VKW", "commondir", "none"), "none");
    reg.WriteString("VKW", "commondir", "/home/shop/common/");
    EXPECT_EQ(RegIniFile("VKW common folder").ReadString("vkw", "COMMONDIR", ""), "/home/shop/common/");
    EXPECT_EQ(RegIniFile::RegistryFile(), dir.Path() + "/norvane/registry.ini");
    EXPECT_EQ(ReadFile(RegIniFile::RegistryFile()), "[VKW common folder\\VKW]\r\ncommondir=/home/shop/common/\r\n");
    unsetenv("XDG_CONFIG_HOME");
}

namespace nv::platform {
namespace {

// A settings file that exists but cannot be read reads as empty; writing that
// emptiness back (a key, or a whole document) is refused and says why.
TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    std::string dir = (std::filesystem::temp_directory_path() / "nvini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    std::filesystem::permissions(dir, std::filesystem::perms::all);  // the unprivileged child may write here
    const std::string path = dir + "/ZVX2020.INI";
    const std::string bytes = "[GENERAL]\r\nUSESECURE=1\r\nCOMMONDIR=/shop/common/\r\n";
    test::WriteFile(path, bytes);
    std::filesystem::permissions(path, std::filesystem::perms(::geteuid() == 0 ? 0600 : 0));
    int rc = test::RunUnprivileged([&] {
        IniFile f(path);
        if (!f.ReadString("GENERAL", "USESECURE", "").empty()) return 2;  // it is unreadable here
        try {
            f.WriteString("GENERAL", "CMACHINE", "Mill");
            return 3;
        } catch (const EIniFileException& e) {
            if (e.Message() != "Unable to read " + path + "; it is not written over") return 4;
        }
        IniDocument d = f.Load();
        d.Set("GENERAL", "CMACHINE", "Mill");
        try {
            f.Save(d);
            return 5;
        } catch (const EIniFileException&) {
        }
        return 0;
    }, 20);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_EQ(ListDirectory(dir).size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nv::platform

namespace nv::platform {
namespace {

// Reads after every kind of change see the lines as they now stand (the
// look-up index follows insertions, deletions and replaced sections).
TEST(IniDocument, ReadsFollowEveryChange) {
    IniDocument d("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n");
    EXPECT_EQ(d.Get("B", "y"), "2");
    d.Set("A", "new", "n");  // inserted before [B]: every later line moves
    EXPECT_EQ(d.Get("B", "Y"), "2");
    EXPECT_EQ(d.Get("a", "NEW"), "n");
    EXPECT_EQ(d.Get("A", "z", "-"), "-");  // the second [a] is never read
    d.DeleteKey("A", "x");
    EXPECT_EQ(d.Get("A", "x", "-"), "-");
    EXPECT_EQ(d.Get("B", "y"), "2");
    d.ReplaceSection("B", {{"p", "1"}, {"q", "2"}});
    EXPECT_EQ(d.Get("B", "y", "-"), "-");
    EXPECT_EQ(d.Get("B", "q"), "2");
    d.EraseSection("A");
    EXPECT_EQ(d.Get("B", "p"), "1");
    EXPECT_EQ(d.Get("A", "new", "-"), "-");
    EXPECT_EQ(d.Get("A", "z"), "3");  // the other [a] is now the first
    IniDocument dup("[S]\r\nk=first\r\nk=second\r\n");
    EXPECT_EQ(dup.Values("S"), (std::vector<std::pair<std::string, std::string>>{{"k", "first"}, {"k", "first"}}));
}

}  // namespace
}  // namespace nv::platform

namespace nv::platform {
namespace {

// Writes keep the look-up index in step (keys added to the last section
// keep it, others rebuild it): after any run of them every read gives what
// a fresh parse of the written text gives.
TEST(IniDocument, ReadsAfterRunsOfWritesAgreeWithAFreshParse) {
    test::XorShift next(88172645463325252ull);
    const char* sections[] = {"A", "b", "B", "Macros", "last"};
    IniDocument d("; head\r\n[A]\r\nx=1\r\n\r\n[Macros]\r\nm1=G0\r\n; tail comment\r\n\r\n");
    for (int i = 0; i < 3000; ++i) {
        const std::string sec = sections[next() % 5], key = "K" + std::to_string(next() % 400);
        switch (next() % 20) {
            case 0: d.DeleteKey(sec, key); break;
            case 1: d.EraseSection(sec); break;
            default: d.Set(sec, key, std::to_string(i)); break;
        }
        if (i % 97 == 0 || i > 2950) {
            const IniDocument fresh(d.Serialize());
            for (const char* s2 : sections)
                for (int k = 0; k < 400; k += 7) {
                    const std::string key2 = "k" + std::to_string(k);
                    ASSERT_EQ(d.Get(s2, key2, "-"), fresh.Get(s2, key2, "-")) << i << " " << s2 << " " << key2;
                }
        }
    }
}

// Filling a section of a hundred thousand keys one by one (a settings
// import) costs about one pass, not a scan of the section for every key.
TEST(IniDocument, FillingALargeSectionIsLinear) {
    const int status = test::RunBounded(
        [] {
            IniDocument d("[Machines]\r\nNUMBER=1\r\n[Mill]\r\nold=1\r\n");
            d.EraseSection("Mill");
            for (int i = 0; i < 100000; ++i) d.Set("Mill", "MACRO" + std::to_string(i), "G0 X" + std::to_string(i));
            for (int i = 0; i < 100000; i += 999)
                if (d.Get("mill", "macro" + std::to_string(i)) != "G0 X" + std::to_string(i)) throw 1;
            if (d.Get("Machines", "NUMBER") != "1") throw 2;
        },
        size_t{2} << 30, 20);
    EXPECT_EQ(status, 0);
}

// A file of fifty thousand sections is read, written into section by
// section, cut and saved, each step in one pass: the names, a new key in
// every section, every third section erased and added again at the end.
// Names are found trimmed and without regard to case whatever was written
// before (a padded name written after a change in the middle of the file
// once added a second section of that name, and the value was lost).
TEST(IniDocument, AFileOfManySectionsIsReadSetAndSavedSectionBySection) {
    const int n = 50000;
    std::string text;
    for (int i = 0; i < n; ++i) text += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\n";
    IniDocument d(text);
    const std::vector<std::string> names = d.SectionNames();
    ASSERT_EQ(names.size(), size_t(n));
    EXPECT_EQ(names.back(), "S49999");
    for (int i = 0; i < n; ++i) d.Set("s" + std::to_string(i), "NEW", std::to_string(i));
    for (int i = 0; i < n; i += 3) d.EraseSection(" S" + std::to_string(i) + " ");
    for (int i = 0; i < n; i += 3) d.Set("S" + std::to_string(i), "K", "again");
    std::string want;
    for (int i = 0; i < n; ++i)
        if (i % 3) want += "[S" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + "\r\nNEW=" + std::to_string(i) + "\r\n";
    for (int i = 0; i < n; i += 3) want += "\r\n[S" + std::to_string(i) + "]\r\nK=again\r\n";
    EXPECT_TRUE(d.Serialize() == want);  // (not printed: 2 MB)
    EXPECT_EQ(d.Get("S3", "NEW", "-"), "-");
    EXPECT_EQ(d.Get("S4", "new"), "4");
    test::TempDir dir;
    IniFile f(dir.File("MANY.INI"));
    f.Save(d);
    EXPECT_EQ(f.ReadSections().size(), size_t(n));
    EXPECT_EQ(f.ReadString("S49998", "K", ""), "again");

    IniDocument p("[A]\r\nk=1\r\n[B]\r\nk=1\r\n");
    p.Set("A", "new", "1");  // into the middle of the file
    p.Set(" B ", "k", "2");
    p.Set("b ", "j", "3");
    EXPECT_EQ(p.Serialize(), "[A]\r\nk=1\r\nnew=1\r\n[B]\r\nk=2\r\nj=3\r\n");
}

// A NUL byte ends a value, as it does for the profile routines, so that a
// value read can always be written back.
TEST(IniDocument, ANulByteEndsTheValue) {
    IniDocument d(std::string("[Mill]\r\nEDDESC=Haas\0junk\r\nX=1\r\n", 30));
    EXPECT_EQ(d.Get("Mill", "EDDESC"), "Haas");
    EXPECT_EQ(d.Get("Mill", "X"), "1");
    IniDocument copy;
    for (const auto& [k, v] : d.Values("Mill")) EXPECT_NO_THROW(copy.Set("Mill", k, v)) << k;
}

}  // namespace
}  // namespace nv::platform
