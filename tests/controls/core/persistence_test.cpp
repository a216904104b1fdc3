// The INI store, the property filer and the recent-files list: nested
// opening, safe file names, the text forms of each kind, lists with bounded
// counts, and the recent list's limits, captions and stored form.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "controls/core/ui_data_filer.h"
#include "controls/core/ui_mru_list.h"
#include "controls/core/ui_store.h"
#include "editor/base/ui_exceptions.h"
#include "platform/base/files.h"
#include "support/test_support.h"

namespace nv {
namespace {

std::string Read(const std::string& path) { return test::ReadFile(path); }

TEST(IniFileStore, NestedOpenKeepsTheFileUntilTheLastCloseWhichWritesItWhole) {
    test::TempDir dir;
    TUiIniFileStore store;
    store.SetFolder(dir.Path());
    store.SetIniFileName("RQ.INI");
    const std::string path = dir.File("RQ.INI");
    store.Open();
    store.Open();
    store.WriteString("S", "A", "1");
    store.Close();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(platform::FileExists(path));  // nothing half written while in use
    store.WriteInteger("S", "B", -7);
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(Read(path), "[S]\r\nA=1\r\nB=-7\r\n");
    // A close without an open closes nothing twice; a closed store refuses use.
    store.Close();
    EXPECT_THROW(store.ReadString("S", "A", ""), EUiException);
    store.Open();
    EXPECT_EQ(store.ReadInteger("S", "B", 0), -7);
    EXPECT_EQ(store.ReadInteger("S", "A-missing", 5), 5);
    store.WriteString("S", "C", "x");
    EXPECT_EQ(store.ReadInteger("S", "C", 3), 3);  // not a number: the default
    store.Close();
}

TEST(IniFileStore, NamesStayInTheUsersFolder) {
    TUiIniFileStore store;
    EXPECT_EQ(store.IniFileName(), platform::ChangeFileExt(platform::ExtractFileName(platform::ProgramFilePath()), ".INI"));
    store.SetIniFileName("WORKSHOP");
    EXPECT_EQ(store.IniFileName(), "WORKSHOP.INI");
    store.SetUseExeDir(true);  // the program's folder is not the user's to write
    EXPECT_EQ(store.FilePath(), platform::ConfigFolder() + "WORKSHOP.INI");
    for (const char* bad : {"../x.ini", "/etc/x.ini", "a/b.ini", "a\\b.ini", "..ini"}) {
        EXPECT_THROW(store.SetIniFileName(bad), EUiException) << bad;
        EXPECT_EQ(store.IniFileName(), "WORKSHOP.INI") << bad;
    }
}

TEST(IniFileStore, AStoreThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
    test::TempDir dir;
    test::WriteFile(dir.File("A.INI"), "[S]\r\nA=old\r\n");
    TUiIniFileStore store;
    store.SetFolder(dir.File("A.INI"));  // a file where the folder should be
    store.SetIniFileName("B.INI");
    store.Open();
    store.WriteString("S", "A", "new");
    EXPECT_THROW(store.Close(), platform::Exception);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(Read(dir.File("A.INI")), "[S]\r\nA=old\r\n");
}

// A component with a property of every kind, a font-like object and pages.
enum TOpt { moAddAccelerators, moStripPath, moAddSeparator };
struct Page : IUiPublished {
    std::string caption;
    std::string PublishedName() const override { return ""; }
    void PublishProperties(TUiPropertyRegistry& r) override {
        r.String("Caption", [this] { return caption; }, [this](const std::string& s) { caption = s; });
    }
};
struct Sample : IUiPublished {
    std::string name = "Sample1";
    int count = 3;
    char letter = 'q';
    int style = 1;  // (msNormal, msSplit)
    uint32_t options = 0;
    double ratio = 0.5;
    std::string text = "abc";
    std::vector<std::string> lines;
    int fontColor = 255;
    std::vector<Page> pages = std::vector<Page>(2);
    std::string PublishedName() const override { return name; }
    void PublishProperties(TUiPropertyRegistry& r) override {
        r.Integer("Count", [this] { return count; }, [this](int v) { count = v; });
        r.Char("Letter", [this] { return letter; }, [this](char c) { letter = c; });
        r.Enumeration("Style", {"msNormal", "msSplit"}, [this] { return style; }, [this](int v) { style = v; });
        r.SetOf("Options", {"moAddAccelerators", "moStripPath", "moAddSeparator"}, [this] { return options; },
                [this](uint32_t v) { options = v; });
        r.Float("Ratio", TUiFloatType::ftDouble, [this] { return ratio; }, [this](double v) { ratio = v; });
        r.String("Text", [this] { return text; }, [this](const std::string& s) { text = s; });
        r.Strings("Lines", [this] { return lines; }, [this](const std::vector<std::string>& v) { lines = v; });
        r.Object("Font", [this](TUiPropertyRegistry& f) {
            f.Integer("Color", [this] { return fontColor; }, [this](int v) { fontColor = v; });
        });
        r.Collection("Pages", [this] { return int(pages.size()); }, [this](int i) -> IUiPublished* { return &pages[size_t(i)]; });
    }
};
struct Root : IUiPublishedRoot {
    std::map<std::string, IUiPublished*> parts;
    IUiPublished* FindPublished(const std::string& n) override {
        auto upper = [](std::string t) {
            for (char& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            return t;
        };
        for (auto& [k, v] : parts)
            if (upper(k) == upper(n)) return v;
        return nullptr;
    }
};

// A store in memory that records what reaches it.
class MemoryStore : public TUiAbstractStore {
public:
    std::map<std::string, std::string> values;  // "section|key"
    std::string ReadString(const std::string& s, const std::string& k, const std::string& def) override {
        CheckOpen();
        auto it = values.find(s + "|" + k);
        return it == values.end() ? def : it->second;
    }
    void WriteString(const std::string& s, const std::string& k, const std::string& v) override {
        CheckOpen();
        values[s + "|" + k] = v;
    }
    void EraseSection(const std::string& s) override {
        std::erase_if(values, [&](const auto& p) { return p.first.rfind(s + "|", 0) == 0; });
    }
    bool ValueExists(const std::string& s, const std::string& k) override { return values.count(s + "|" + k) != 0; }
    int opens = 0, closes = 0;

protected:
    void DoOpen() override { ++opens; }
    void DoClose() override { ++closes; }
};

TEST(DataFiler, EveryKindIsWrittenInItsTextFormAndReadBack) {
    Sample a;
    a.options = (1u << moAddAccelerators) | (1u << moAddSeparator);
    a.lines = {" one", "two "};
    a.pages[1].caption = "Second";
    MemoryStore store;
    Root root;
    root.parts["Sample1"] = &a;
    std::vector<TUiPropertyLine> lines = {{"Sample1.Count", &a},   {"Sample1.Letter", &a}, {"Sample1.Style", &a},
                                          {"Sample1.Options", &a}, {"Sample1.Ratio", &a},  {"Sample1.Text", &a},
                                          {"Sample1.Lines", &a},   {"Sample1.Font", &a},   {"Sample1.Pages[1].Caption", &a}};
    store.Open();
    TUiDataFiler(nullptr, "F").SaveProperties(root, lines);  // without a store nothing happens
    EXPECT_TRUE(store.values.empty());
    TUiDataFiler(&store, "F").SaveProperties(root, lines);
    store.Close();
    const std::map<std::string, std::string> expected = {
        {"F|Sample1.Count", "3"},
        {"F|Sample1.Letter", "q"},
        {"F|Sample1.Style", "msSplit"},
        {"F|Sample1.Options", "[moAddAccelerators,moAddSeparator]"},
        {"F|Sample1.Ratio", "0.5"},
        {"F|Sample1.Text", "abc"},
        {"F.Sample1.Lines|Count", "2"},
        {"F.Sample1.Lines|Item0", " one"},
        {"F.Sample1.Lines|Item1", "two "},
        {"F|Sample1.FontColor", "255"},
        {"F|Sample1.Pages[1].Caption", "Second"},
    };
    EXPECT_EQ(store.values, expected);
    // Read into a fresh component, with texts as a person might have typed them.
    store.values["F|Sample1.Options"] = " moaddseparator , bogus";
    store.values["F|Sample1.Style"] = "MSNORMAL";
    store.values["F|Sample1.Ratio"] = "2,25";
    Sample b;
    b.style = 1;
    root.parts["Sample1"] = &b;
    for (auto& l : lines) l.Object = &b;
    store.Open();
    TUiDataFiler(&store, "F").LoadProperties(root, lines);
    store.Close();
    EXPECT_EQ(b.options, 1u << moAddSeparator);
    EXPECT_EQ(b.style, 0);
    EXPECT_EQ(b.ratio, 2.25);
    EXPECT_EQ(b.lines, (std::vector<std::string>{" one", "two "}));
    EXPECT_EQ(b.fontColor, 255);
    EXPECT_EQ(b.pages[1].caption, "Second");
}

TEST(DataFiler, MissingAndBadValuesKeepWhatTheyShould) {
    Sample a;
    a.text = "  padded ";
    a.lines = {"kept"};
    MemoryStore store;
    Root root;
    root.parts["Sample1"] = &a;
    store.Open();
    struct Case {
        const char* key;
        const char* stored;  // nullptr: missing
    };
    // A missing key keeps the value (a string loses its outer blanks); a
    // number that is no number gives 0; an unknown enumeration name and a
    // real that does not convert keep theirs; an empty list keeps the lines.
    const Case cases[] = {{"Sample1.Text", nullptr},  {"Sample1.Count", "x"},   {"Sample1.Style", "msOther"},
                          {"Sample1.Ratio", "abc"},   {"Sample1.Letter", nullptr}, {"Sample1.Lines", nullptr}};
    std::vector<TUiPropertyLine> lines;
    for (const Case& c : cases) {
        lines.push_back({c.key, &a});
        if (c.stored) store.values[std::string("F|") + c.key] = c.stored;
    }
    store.values["F.Sample1.Lines|Count"] = "0";
    TUiDataFiler(&store, "F").LoadProperties(root, lines);
    EXPECT_EQ(a.text, "padded");
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.style, 1);
    EXPECT_EQ(a.ratio, 0.5);
    EXPECT_EQ(a.letter, 'q');
    EXPECT_EQ(a.lines, std::vector<std::string>{"kept"});
    // An empty list leaves its section empty.
    a.lines.clear();
    std::vector<TUiPropertyLine> list = {{"Sample1.Lines", &a}};
    TUiDataFiler(&store, "F").SaveProperties(root, list);
    EXPECT_EQ(store.values.count("F.Sample1.Lines|Count"), 0u);
    store.Close();
}

TEST(DataFiler, AStoredListCountIsBoundedAndAGapEndsTheList) {
    Sample a;
    MemoryStore store;
    Root root;
    root.parts["Sample1"] = &a;
    std::vector<TUiPropertyLine> lines = {{"Sample1.Lines", &a}};
    store.Open();
    // A hostile count reads no more than the cap and stops at the first missing item.
    store.values["F.Sample1.Lines|Count"] = "2147483647";
    for (int i = 0; i < 1100; ++i) store.values["F.Sample1.Lines|Item" + std::to_string(i)] = "n" + std::to_string(i);
    TUiDataFiler(&store, "F").LoadProperties(root, lines);
    EXPECT_EQ(a.lines.size(), size_t(TUiDataFiler::kMaxListCount));
    store.values.erase("F.Sample1.Lines|Item3");
    TUiDataFiler(&store, "F").LoadProperties(root, lines);
    EXPECT_EQ(a.lines, (std::vector<std::string>{"n0", "n1", "n2"}));
    store.Close();
}

TEST(DataFiler, PropertyNameLinesAreResolvedRenamedAndPruned) {
    Sample a, b;
    b.name = "Other";
    Root root;
    root.parts["Sample1"] = &a;
    std::string c, p;
    EXPECT_TRUE(SplitPropertyName(" Sample1 . Pages[0].Caption ", c, p));
    EXPECT_EQ(c, "Sample1");
    EXPECT_EQ(p, "Pages[0].Caption");
    std::vector<TUiPropertyLine> lines = {{"Sample1.Count"}, {"NoDot"}, {"Missing.Count"}, {".Count"}, {"sample1.Text"}};
    FixPropertyNames(root, lines, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Object, &a);
    EXPECT_EQ(lines[1].Object, &a);
    // Not resolving: a renamed component keeps its lines, lines without one go.
    a.name = "Renamed";
    lines.push_back({"Other.Count", nullptr});
    FixPropertyNames(root, lines, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "Renamed.Count");
    EXPECT_EQ(lines[1].Text, "Renamed.Text");
    // The property list: collection items replace the collection's entry.
    TUiPropertyList list(&a, "");
    EXPECT_NE(list.FindProperty("pages[1].caption"), nullptr);
    EXPECT_EQ(list.FindProperty("Pages"), nullptr);
    EXPECT_EQ(TUiPropertyList(nullptr).Count(), 0);
}

TEST(MRUFileList, LimitsCaptionsAndExactNames) {
    TUiMRUFileList mru;
    mru.SetMaxItems(12);
    for (int i = 1; i <= 13; ++i) mru.Add("/f" + std::to_string(i));
    ASSERT_EQ(mru.Items().size(), 12u);
    EXPECT_EQ(mru.Items().front(), "/f13");
    EXPECT_EQ(mru.Items().back(), "/f2");  // the oldest went
    // Already first: nothing changes; further down: it moves up.
    int changes = 0;
    mru.OnChange = [&] { ++changes; };
    EXPECT_FALSE(mru.Add("/f13"));
    EXPECT_TRUE(mru.Add("/f5"));
    EXPECT_EQ(mru.Items()[0], "/f5");
    EXPECT_EQ(mru.Items().size(), 12u);
    // Linux names differ by case: two entries.
    EXPECT_TRUE(mru.Add("/F5"));
    EXPECT_EQ(mru.Items()[1], "/f5");
    EXPECT_EQ(changes, 2);
    mru.SetMaxItems(0);
    mru.SetMaxItems(-3);
    EXPECT_EQ(mru.MaxItems(), 12);
    struct Caption {
        int k;
        const char* caption;
    };
    for (const Caption& c : {Caption{1, "&1 /a&&b"}, Caption{9, "&9 /a&&b"}, Caption{10, "&A /a&&b"},
                             Caption{35, "&Z /a&&b"}, Caption{36, "/a&&b"}})
        EXPECT_EQ(MRUCaption(c.k, "/a&b", true), c.caption) << c.k;
    EXPECT_EQ(MRUCaption(3, "/a&b", false), "/a&&b");
    mru.SetOptions({TUiMRUOption::moAddAccelerators, TUiMRUOption::moStripPath});
    EXPECT_EQ(mru.Caption(0), "&1 F5");
    // A click that removes deletes the entry.
    mru.Click(0, TUiMRUClickAction::mraRemove);
    EXPECT_EQ(mru.Items()[0], "/f5");
    EXPECT_THROW(mru.AddSplit("/x", TUiMRUAddPosition::apTop), EMenuMRUError);
    mru.SetStyle(TUiMRUStyle::msSplit);
    EXPECT_THROW(mru.Add("/x"), EMenuMRUError);
    EXPECT_THROW(mru.AddSplit("/x", TUiMRUAddPosition::apAnchor), EMenuMRUError);
}

TEST(MRUFileList, SplitPartsKeepTheirOwnLimits) {
    TUiMRUFileList mru;
    mru.SetStyle(TUiMRUStyle::msSplit);
    mru.SetMaxItems(2);
    mru.AddSplit("t1", TUiMRUAddPosition::apTop);
    mru.AddSplit("b1", TUiMRUAddPosition::apBottom);
    EXPECT_EQ(mru.Items(), (std::vector<std::string>{"t1", "-", "b1"}));
    mru.AddSplit("t2", TUiMRUAddPosition::apTop);
    mru.AddSplit("t3", TUiMRUAddPosition::apTop);
    EXPECT_EQ(mru.Items(), (std::vector<std::string>{"t3", "t2", "-", "b1"}));
    mru.AddSplit("b2", TUiMRUAddPosition::apBottom);
    mru.AddSplit("b3", TUiMRUAddPosition::apBottom);
    EXPECT_EQ(mru.Items(), (std::vector<std::string>{"t3", "t2", "-", "b3", "b2"}));
    EXPECT_EQ(mru.Caption(3), "&3 b3");  // numbering skips the separator line
    // A click in the bottom part moves the name to the top of that part.
    mru.Click(4, TUiMRUClickAction::mraMoveToTop);
    EXPECT_EQ(mru.Items(), (std::vector<std::string>{"t3", "t2", "-", "b2", "b3"}));
}

TEST(MRUFileList, TheStoredListIsBoundedByTheLimit) {
    MemoryStore store;
    TUiMRUFileList mru;
    mru.SetMaxItems(3);
    for (const char* n : {"/a", "/b", "/c"}) mru.Add(n);
    mru.SaveTo(store, "W.M.Items");
    EXPECT_EQ(store.values.at("W.M.Items|Count"), "3");
    EXPECT_EQ(store.values.at("W.M.Items|0"), "/c");
    EXPECT_EQ(store.opens, 1);
    EXPECT_EQ(store.closes, 1);
    struct Case {
        const char* count;
        int extra;  // keys beyond the three
        size_t loaded;
    };
    for (const Case& c : {Case{"99", 5, 3}, Case{"2", 0, 2}, Case{"-4", 0, 0}, Case{"x", 0, 0}}) {
        store.values["W.M.Items|Count"] = c.count;
        for (int i = 3; i < 3 + c.extra; ++i) store.values["W.M.Items|" + std::to_string(i)] = "/more";
        TUiMRUFileList loaded;
        loaded.SetMaxItems(3);
        loaded.LoadFrom(store, "W.M.Items");
        EXPECT_EQ(loaded.Items().size(), c.loaded) << c.count;
    }
    // A gap ends the list.
    store.values["W.M.Items|Count"] = "3";
    store.values.erase("W.M.Items|1");
    TUiMRUFileList loaded;
    loaded.SetMaxItems(3);
    loaded.LoadFrom(store, "W.M.Items");
    EXPECT_EQ(loaded.Items(), std::vector<std::string>{"/c"});
    // Names given as a whole never exceed the limit either.
    loaded.SetItems({"1", "2", "3", "4", "5"});
    EXPECT_EQ(loaded.Items().size(), 3u);
}

}  // namespace
}  // namespace nv
