#include "comm/base/ini_record_db.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/files.h"

#include "platform/base/ini_file.h"
#include "support/test_support.h"

namespace nv {
namespace {

using platform::IniDocument;

// The user-list layout: Name (key, 21), Pword (21), Level (integer).
PIniDatabase MakeDb(const std::string& file) {
    PIniDatabase db = InitIniDatabase(file);
    EXPECT_EQ(AddIniDBStringField(db, "Name", 21, true), 0);
    EXPECT_EQ(AddIniDBStringField(db, "Pword", 21, false), 0);
    EXPECT_EQ(AddIniDBIntField(db, "Level"), 0);
    return db;
}

std::string Rec(PIniDatabase db, const std::string& name, const std::string& pw, int level) {
    std::string r = NewIniDBRecord(db);
    SetIniDBString(db, r, "Name", name);
    SetIniDBString(db, r, "Pword", pw);
    SetIniDBInt(db, r, "Level", level);
    return r;
}

TEST(IniRecordDb, NewFileHasEmptyIndexAndZeroEntries) {
    test::TempDir dir;
    PIniDatabase db = MakeDb(dir.File("db.ini"));
    ASSERT_EQ(iPrepareIniDatabase(db, nullptr), 0);
    std::string text = test::ReadFile(dir.File("db.ini"));
    EXPECT_NE(text.find("[Index]\r\n"), std::string::npos);
    IniDocument doc(text);
    EXPECT_TRUE(doc.Keys("Index").empty());
    EXPECT_EQ(doc.Get("Defaults", "_Entries"), "0");
    EXPECT_FALSE(doc.ValueExists("Defaults", "Pword"));  // no defaults given
    std::string buf;
    int size = 0;
    AllocIniDBKeyBuffer(db, buf, size);
    EXPECT_EQ(GetIniDBKeys(db, buf, size), ecDatabaseEmpty);
    DoneIniDatabase(db);
}

TEST(IniRecordDb, BareNamesLiveInTheConfigurationFolder) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    PIniDatabase db = MakeDb("bare.ini");
    EXPECT_EQ(db->FileName, dir.Path() + "/norvane/bare.ini");
    ASSERT_EQ(iPrepareIniDatabase(db, nullptr), 0);
    EXPECT_TRUE(platform::FileExists(dir.Path() + "/norvane/bare.ini"));
    DoneIniDatabase(db);
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(IniRecordDb, FieldDefinitionLimits) {
    struct Case { std::string name; int maxLen; bool key; bool isInt; int code; };
    const Case cases[] = {
        {std::string(21, 'a'), 10, false, false, 0},
        {std::string(22, 'a'), 10, false, false, ecKeyTooLong},
        {std::string(22, 'a'), 10, false, true, ecKeyTooLong},
        {"K", 31, true, false, 0},
        {"K", 32, true, false, ecDataTooLarge},
        {"Big", 65520, false, false, ecDataTooLarge},
    };
    for (const Case& c : cases) {
        PIniDatabase db = InitIniDatabase("/nonexistent/x.ini");
        int rc = c.isInt ? AddIniDBIntField(db, c.name) : AddIniDBStringField(db, c.name, c.maxLen, c.key);
        EXPECT_EQ(rc, c.code) << c.name.size() << " " << c.maxLen;
        DoneIniDatabase(db);
    }
    PIniDatabase db = InitIniDatabase("/nonexistent/x.ini");
    EXPECT_EQ(iPrepareIniDatabase(db, nullptr), ecNoFieldsDefined);
    AddIniDBStringField(db, "A", 10, false);
    EXPECT_EQ(iPrepareIniDatabase(db, nullptr), ecNoIndexKey);
    EXPECT_EQ(AddIniDBRecord(db, ""), ecNotPrepared);
    DoneIniDatabase(db);
}

TEST(IniRecordDb, AddGetUpdateDeleteAndErrorCodes) {
    test::TempDir dir;
    PIniDatabase db = MakeDb(dir.File("db.ini"));
    ASSERT_EQ(iPrepareIniDatabase(db, nullptr), 0);
    ASSERT_EQ(AddIniDBRecord(db, Rec(db, "Alice", "pw", 7)), 0);
    ASSERT_EQ(AddIniDBRecord(db, Rec(db, "Bob", "", 3)), 0);
    EXPECT_EQ(AddIniDBRecord(db, Rec(db, "ALICE", "x", 1)), ecRecordExists);
    EXPECT_EQ(NumIniDBRecords(db), 2);

    std::string r;
    ASSERT_EQ(GetIniDBRecord(db, "alice", r), 0);
    EXPECT_EQ(GetIniDBString(db, r, "Name"), "alice");  // the caller's key text
    EXPECT_EQ(GetIniDBString(db, r, "Pword"), "pw");
    EXPECT_EQ(GetIniDBInt(db, r, "Level"), 7);
    EXPECT_EQ(GetIniDBRecord(db, "Carol", r), ecRecordNotFound);
    EXPECT_EQ(UpdateIniDBRecord(db, "Carol", Rec(db, "Carol", "", 0)), ecRecordNotFound);
    EXPECT_EQ(DeleteIniDBRecord(db, "Carol"), ecRecordNotFound);

    // Same key in other letters: fields rewritten in place, section name kept.
    ASSERT_EQ(UpdateIniDBRecord(db, "alice", Rec(db, "ALICE", "new", 9)), 0);
    IniDocument doc(test::ReadFile(dir.File("db.ini")));
    EXPECT_NE(test::ReadFile(dir.File("db.ini")).find("[Alice]"), std::string::npos);
    EXPECT_EQ(doc.Get("Alice", "Level"), "9");

    // A new key that names another record: refused, and the old record survives.
    EXPECT_EQ(UpdateIniDBRecord(db, "Alice", Rec(db, "Bob", "z", 1)), ecRecordExists);
    ASSERT_EQ(GetIniDBRecord(db, "Alice", r), 0);
    EXPECT_EQ(GetIniDBString(db, r, "Pword"), "new");
    EXPECT_EQ(NumIniDBRecords(db), 2);

    // A changed key moves the record.
    ASSERT_EQ(UpdateIniDBRecord(db, "Alice", Rec(db, "Carol", "c", 2)), 0);
    EXPECT_EQ(GetIniDBRecord(db, "Alice", r), ecRecordNotFound);
    ASSERT_EQ(GetIniDBRecord(db, "Carol", r), 0);
    EXPECT_EQ(GetIniDBInt(db, r, "Level"), 2);
    EXPECT_EQ(NumIniDBRecords(db), 2);

    ASSERT_EQ(DeleteIniDBRecord(db, "bob"), 0);
    doc.Parse(test::ReadFile(dir.File("db.ini")));
    EXPECT_FALSE(doc.SectionExists("Bob"));
    EXPECT_EQ(doc.Get("Defaults", "_Entries"), "1");
    DoneIniDatabase(db);
}

TEST(IniRecordDb, DefaultsHashAndEmptyWrites) {
    test::TempDir dir;
    PIniDatabase db = MakeDb(dir.File("db.ini"));
    std::string defaults = Rec(db, "", "dflt", 5);
    ASSERT_EQ(iPrepareIniDatabase(db, &defaults), 0);
    ASSERT_EQ(AddIniDBRecord(db, Rec(db, "U", "secret", 1)), 0);
    // A missing entry reads as the field's default; "#" as empty.
    std::string file = dir.File("db.ini");
    IniDocument doc(test::ReadFile(file));
    doc.DeleteKey("U", "Level");
    doc.Set("U", "Pword", "#");
    platform::IniFile(file).Save(doc);
    std::string r;
    ASSERT_EQ(GetIniDBRecord(db, "U", r), 0);
    EXPECT_EQ(GetIniDBString(db, r, "Pword"), "");
    EXPECT_EQ(GetIniDBInt(db, r, "Level"), 5);
    // An empty value removes the entry, also one that begins with "#".
    doc.Set("U", "Pword", "#abc");
    platform::IniFile(file).Save(doc);
    ASSERT_EQ(UpdateIniDBRecord(db, "U", Rec(db, "U", "", 1)), 0);
    EXPECT_FALSE(IniDocument(test::ReadFile(file)).ValueExists("U", "Pword"));
    ASSERT_EQ(GetIniDBRecord(db, "U", r), 0);
    EXPECT_EQ(GetIniDBString(db, r, "Pword"), "dflt");

    // A reopened descriptor reads the count and the defaults from the file.
    PIniDatabase again = MakeDb(file);
    ASSERT_EQ(iPrepareIniDatabase(again, nullptr), 0);
    EXPECT_EQ(NumIniDBRecords(again), 1);
    ASSERT_EQ(GetIniDBRecord(again, "U", r), 0);
    EXPECT_EQ(GetIniDBString(again, r, "Pword"), "dflt");
    DoneIniDatabase(again);
    DoneIniDatabase(db);
}

TEST(IniRecordDb, KeysThatWouldBreakTheFileAreRefused) {
    test::TempDir dir;
    PIniDatabase db = MakeDb(dir.File("db.ini"));
    ASSERT_EQ(iPrepareIniDatabase(db, nullptr), 0);
    for (const char* bad : {"", "a]b", "a=b", " lead", "Index", "defaults", ";c", "x\ny"})
        EXPECT_EQ(AddIniDBRecord(db, Rec(db, bad, "", 0)), ecInvalidIndexKey) << bad;
    // A value with a line break cannot be written; nothing changes.
    std::string before = test::ReadFile(dir.File("db.ini"));
    EXPECT_EQ(AddIniDBRecord(db, Rec(db, "V", "a\r\n[Index]", 0)), ecIniWrite);
    EXPECT_EQ(test::ReadFile(dir.File("db.ini")), before);
    EXPECT_EQ(NumIniDBRecords(db), 0);
    DoneIniDatabase(db);
}

TEST(IniRecordDb, FullDatabaseAndLongKeys) {
    test::TempDir dir;
    std::string file = dir.File("db.ini");
    IniDocument doc;
    for (int i = 1; i <= 999; ++i) {
        std::string k = "user-with-a-long-key-name-" + std::to_string(i);
        doc.Set("Index", k, "#");
        doc.Set(k, "Level", "1");
    }
    doc.Set("Defaults", "_Entries", "999");
    platform::IniFile(file).Save(doc);
    PIniDatabase db = MakeDb(file);
    ASSERT_EQ(iPrepareIniDatabase(db, nullptr), 0);
    EXPECT_EQ(AddIniDBRecord(db, Rec(db, "one-more", "", 0)), ecDatabaseFull);
    std::string buf;
    int size = 0;
    AllocIniDBKeyBuffer(db, buf, size);
    ASSERT_EQ(GetIniDBKeys(db, buf, size), 0);
    int count = 0;
    for (size_t i = 0; i < buf.size() && buf[i]; i = buf.find('\0', i) + 1) ++count;
    EXPECT_EQ(count, 999);  // keys above 30 characters are not cut short
    DoneIniDatabase(db);
}

// A user list of 88,000 keys (far past the records the database serves):
// reading its records one by one parses the file once, not once a record.
TEST(IniRecordDb, ReadingManyRecordsOfAHugeFileParsesItOnce) {
    test::TempDir dir;
    std::string index = "[Index]\r\n", records;
    for (int i = 0; i < 88000; ++i) {
        const std::string name = "USER" + std::to_string(i);
        index += name + "=#\r\n";
        records += "[" + name + "]\r\nPword=pw" + std::to_string(i) + "\r\nLevel=" + std::to_string(i % 10) + "\r\n";
    }
    test::WriteFile(dir.File("users.ini"), "[Defaults]\r\n_Entries=88000\r\n" + index + records);
    const int status = test::RunBounded(
        [&] {
            PIniDatabase db = MakeDb(dir.File("users.ini"));
            if (iPrepareIniDatabase(db, nullptr) != 0) throw 1;
            std::string rec;
            for (int i = 0; i < MaxIniDBRecords; ++i) {
                if (GetIniDBRecord(db, "USER" + std::to_string(i * 88), rec) != 0) throw 2;
                if (GetIniDBString(db, rec, "Pword") != "pw" + std::to_string(i * 88)) throw 3;
            }
            DoneIniDatabase(db);
        },
        size_t{2} << 30, 20);
    EXPECT_EQ(status, 0);
}

TEST(IniRecordDbComponent, UserListThroughTheComponent) {
    test::TempDir dir;
    TSioIniDBase c;
    EXPECT_THROW(c.SetIndexedField("Nope"), EBadFieldForIndex);
    EXPECT_THROW(c.SetFieldList({{"Level", 20, false}}), EBadFieldList);
    EXPECT_THROW(c.SetFieldList({{"Long", 32, true}}), EBadFieldList);
    c.SetFieldList({{"Name", 21, true}, {"Pword", 21, true}, {"Level", 20, false}});
    EXPECT_EQ(c.IndexedField(), "Name");
    c.SetSortedIndex(true);
    c.SetFileName(dir.File("list.ini") + "   ");
    EXPECT_EQ(c.FileName(), dir.File("list.ini"));
    c.SetFileName("");
    EXPECT_EQ(c.FileName(), dir.File("list.ini"));
    EXPECT_EQ(c.GetNumRecords(), 0);
    EXPECT_TRUE(c.GetIndex().empty());
    EXPECT_EQ(c.RecordSize(), 22 + 22 + 4);
    for (const char* n : {"zed", "Bob", "alice"}) {
        std::string r = c.NewRecord();
        c.SetFieldString(r, "Name", n);
        c.SetFieldString(r, "Pword", std::string(30, 'p'));  // cut to 21
        c.SetFieldInt(r, "Level", 0x21);
        c.AddRecord(r);
    }
    EXPECT_EQ(c.GetIndex(), (std::vector<std::string>{"alice", "Bob", "zed"}));
    std::string r;
    c.GetRecord("BOB", r);
    EXPECT_EQ(static_cast<unsigned char>(r[0]), 3);  // length byte
    EXPECT_EQ(c.FieldString(r, "Name"), "BOB");
    EXPECT_EQ(c.FieldString(r, "Pword"), std::string(21, 'p'));
    EXPECT_EQ(c.FieldInt(r, "Level"), 0x21);
    try {
        c.AddRecord(r);
        FAIL();
    } catch (const ERecordExists& e) {
        EXPECT_EQ(e.ErrorCode(), -7007);
        EXPECT_EQ(e.Message(), "Record already exists");
    }
    c.SetFieldString(r, "Name", "Bobby");
    c.UpdateRecord("Bob", r);
    c.DeleteRecord("zed");
    EXPECT_EQ(c.GetIndex(), (std::vector<std::string>{"alice", "Bobby"}));
    EXPECT_THROW(c.DeleteRecord("zed"), ERecordNotFound);
    // The component's errors are the comm tree's: a refused key and a missing
    // record are caught as EINI and as ESioException alike.
    c.SetFieldString(r, "Name", "a=b");
    try {
        c.AddRecord(r);
        FAIL();
    } catch (const EInvalidIndexKey& e) {
        EXPECT_EQ(e.ErrorCode(), -7009);
        EXPECT_EQ(e.Message(), "Invalid index key name");
    }
    EXPECT_THROW(c.AddRecord(r), EINI);
    EXPECT_THROW(c.DeleteRecord("zed"), ESioException);
}

TEST(IniRecordDbComponent, PythonReadsOurFileAndWeReadPythons) {
    test::TempDir dir;
    std::string ours = dir.File("ours.ini"), theirs = dir.File("theirs.ini");
    {
        TSioIniDBase c;
        c.SetFieldList({{"Name", 21, true}, {"Pword", 21, true}, {"Level", 20, false}});
        c.SetFileName(ours);
        std::string r = c.NewRecord();
        c.SetFieldString(r, "Name", "Ann");
        c.SetFieldString(r, "Pword", "a=b;c");
        c.SetFieldInt(r, "Level", -3);
        c.AddRecord(r);
    }
    std::string out;
    const char* script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "print(c['Index']['ann'], c['Defaults']['_entries'], c['Ann']['pword'], c['Ann']['level'])\n"
        "w=configparser.ConfigParser(interpolation=None)\n"
        "w.optionxform=str\n"
        "w['Index']={'Zoe':'#'}\n"
        "w['Defaults']={'_Entries':'1','Level':'4'}\n"
        "w['Zoe']={'Pword':'z'}\n"
        "w.write(open(sys.argv[2],'w'))\n";
    ASSERT_EQ(test::RunPython(script, {ours, theirs}, out), 0) << out;
    EXPECT_EQ(out, "# 1 a=b;c -3\n");
    TSioIniDBase c;
    c.SetFieldList({{"Name", 21, true}, {"Pword", 21, true}, {"Level", 20, false}});
    c.SetFileName(theirs);
    EXPECT_EQ(c.GetNumRecords(), 1);
    std::string r;
    c.GetRecord("zoe", r);
    EXPECT_EQ(c.FieldString(r, "Pword"), "z");
    EXPECT_EQ(c.FieldInt(r, "Level"), 4);  // the file's default
}

}  // namespace
}  // namespace nv
