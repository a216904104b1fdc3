#include "editor/base/fs_version_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/locale.h"
#include "support/test_support.h"

namespace nv {
namespace {

// Version resources and the executables that carry them, written from the
// published layout (PE/COFF resource directory, VS_VERSIONINFO blocks), so
// the reader is checked against files it did not write itself.
struct Bytes {
    std::string b;
    void U16(uint16_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void Wide(const std::string& s) {
        for (char c : s) U16(uint8_t(c));
        U16(0);
    }
    void Pad() {
        while (b.size() % 4) b.push_back('\0');
    }
    void At(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    }
};

// A block: its header and key, the value, then the children, each aligned.
std::string VersionBlock(const std::string& key, uint16_t valueLength, uint16_t type, const std::string& value,
                         const std::vector<std::string>& children = {}) {
    Bytes x;
    x.U16(0);
    x.U16(valueLength);
    x.U16(type);
    x.Wide(key);
    x.Pad();
    x.b += value;
    for (const std::string& c : children) {
        x.Pad();
        x.b += c;
    }
    x.b[0] = char(x.b.size() & 0xFF);
    x.b[1] = char(x.b.size() >> 8);
    return x.b;
}

std::string StringEntry(const std::string& name, const std::string& text) {
    Bytes v;
    v.Wide(text);
    return VersionBlock(name, uint16_t(text.size() + 1), 1, v.b);
}

struct Fixture {
    uint32_t fileMS = 0x00040048, fileLS = 0x0C260001;  // 4.72.3110.1
    uint32_t dateMS = 0x00010002, dateLS = 0x00030004;
    bool fixed = true;
    std::vector<uint32_t> translations{0x04E40409, 0x04B00407};
    std::vector<std::pair<std::string, std::string>> strings{
        {"CompanyName", "Acme Tools"},
        {"FileVersion", "4.72.3110.1"},
        {"ProductVersion", "6.00.2900.5512 (xpsp.080413-2111)"},
        {"LegalCopyright", "\xA9 Acme"},
    };
};

std::string VersionInfo(const Fixture& f) {
    Bytes fixed;
    for (uint32_t v : {0xFEEF04BDu, 0x10000u, f.fileMS, f.fileLS, 0x00060000u, 0x0B540000u, 0x3Fu, 0x2u, 0x40004u,
                       2u, 0u, f.dateMS, f.dateLS})
        fixed.U32(v);
    std::vector<std::string> strings;
    for (const auto& [k, v] : f.strings) strings.push_back(StringEntry(k, v));
    std::vector<std::string> children{
        VersionBlock("StringFileInfo", 0, 1, "", {VersionBlock("040904e4", 0, 1, "", strings)})};
    if (!f.translations.empty()) {
        Bytes t;
        for (uint32_t v : f.translations) t.U32(v);
        children.push_back(
            VersionBlock("VarFileInfo", 0, 1, "", {VersionBlock("Translation", uint16_t(t.b.size()), 0, t.b)}));
    }
    return VersionBlock("VS_VERSION_INFO", f.fixed ? 52 : 0, 0, f.fixed ? fixed.b : "", children);
}

// A PE32 file with one section ".rsrc" holding the resource directory: type
// (RT_VERSION unless another type is asked for), name 1, language 0x409.
std::string PeFile(const std::string& versionInfo, uint32_t type = 16) {
    Bytes x;
    x.b.assign(0x40, '\0');
    x.b[0] = 'M', x.b[1] = 'Z';
    x.At(0x3C, 0x40);
    x.b += std::string("PE\0\0", 4);
    x.U16(0x14C);  // machine
    x.U16(1);      // sections
    x.U32(0), x.U32(0), x.U32(0);
    x.U16(224);  // optional header
    x.U16(0x0102);
    const size_t optional = x.b.size();
    x.b.append(224, '\0');
    x.b[optional] = 0x0B, x.b[optional + 1] = 0x01;  // PE32
    x.At(optional + 92, 16);
    std::string rsrc(0x58, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) rsrc[at + i] = char(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) { rsrc[at] = char(v), rsrc[at + 1] = char(v >> 8); };
    put16(14, 1), put(16, type), put(20, 0x80000018);
    put16(0x18 + 14, 1), put(0x18 + 16, 1), put(0x18 + 20, 0x80000030);
    put16(0x30 + 14, 1), put(0x30 + 16, 0x409), put(0x30 + 20, 0x48);
    put(0x48, 0x1000 + 0x58), put(0x48 + 4, uint32_t(versionInfo.size()));
    rsrc += versionInfo;
    x.At(optional + 96 + 16, 0x1000);
    x.At(optional + 96 + 20, uint32_t(rsrc.size()));
    // The section table.
    x.b += std::string(".rsrc\0\0\0", 8);
    x.U32(uint32_t(rsrc.size()));
    x.U32(0x1000);
    x.U32(uint32_t(rsrc.size()));
    x.U32(0x200);
    x.b.append(16, '\0');
    x.b.resize(0x200, '\0');
    x.b += rsrc;
    return x.b;
}

struct VersionInfoTest : ::testing::Test {
    std::string Write(const std::string& name, const std::string& bytes) {
        test::WriteFile(dir.File(name), bytes);
        return dir.File(name);
    }
    // The message number the load raised (0: none).
    static int LoadError(TFsVersionInfo& v) {
        try {
            v.NumericFileVersion();
        } catch (const EFsVersionInfoError& e) {
            EXPECT_EQ(e.Message(), GetFsString(e.ErrorCode()));
            return e.ErrorCode();
        }
        return 0;
    }
    test::TempDir dir;
};

TEST_F(VersionInfoTest, ReadsTheFixedAndStringFieldsOfAnExecutable) {
    TFsVersionInfo v;
    v.SetFileName(Write("tool.dll", PeFile(VersionInfo({}))));
    EXPECT_FALSE(v.Loaded());
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 4.72);
    EXPECT_TRUE(v.Loaded());
    EXPECT_DOUBLE_EQ(v.NumericProductVersion(), 6.0);
    EXPECT_EQ(v.FirstTranslation(), 0x04E40409u);
    EXPECT_EQ(v.TranslationCount(), 2);
    EXPECT_EQ(v.LanguageName(), "English (United States)");
    EXPECT_EQ(v.FileVersionHigh(), 0x00040048u);
    EXPECT_EQ(v.FileVersionLow(), 0x0C260001u);
    EXPECT_EQ(v.ProductVersionHigh(), 0x00060000u);
    EXPECT_EQ(v.ProductVersionLow(), 0x0B540000u);
    EXPECT_EQ(v.FileFlagsMask(), 0x3Fu);
    EXPECT_EQ(v.FileFlags(), 2u);
    EXPECT_EQ(v.FileOS(), 0x40004u);
    EXPECT_EQ(v.FileType(), 2u);
    EXPECT_DOUBLE_EQ(v.FileDate(), double(0x00040002));
    EXPECT_EQ(v.CompanyName(), "Acme Tools");
    EXPECT_EQ(v.FileVersion(), "4.72.3110.1");
    EXPECT_EQ(v.LegalCopyright(), "\xA9 Acme");
    EXPECT_EQ(v.Comments(), "");
    EXPECT_EQ(v.ProductName(), "");
    v.SetVersion("1.0");
    EXPECT_EQ(v.Version(), "2.02");
}

TEST_F(VersionInfoTest, RefusesFilesWithoutARecordOrThatCannotBeRead) {
    TFsVersionInfo v;
    try {
        v.SetFileName(dir.File("missing.dll"));
        ADD_FAILURE() << "no error";
    } catch (const EFsVersionInfoError& e) {
        EXPECT_EQ(e.ErrorCode(), 73);
        EXPECT_EQ(e.Message(), "Error opening file");
    }

    Fixture noTranslation;
    noTranslation.translations.clear();
    const std::string good = PeFile(VersionInfo({}));
    struct Case { const char* name; std::string bytes; int error; };
    const Case cases[] = {
        {"elf", "\x7F" "ELF\x02\x01\x01" + std::string(120, '\0'), 100},
        {"text", "G01 X1\r\n", 100},
        {"empty", "", 100},
        {"icons only", PeFile(VersionInfo({}), 3), 100},
        {"no translation", PeFile(VersionInfo(noTranslation)), 101},
        {"truncated in the record", good.substr(0, good.size() - 40), 101},
        {"truncated before the resources", good.substr(0, 0x210), 101},
        {"bad record", PeFile("\x08\x00\x00\x00\x00\x00\x00\x00"), 101},
    };
    for (const Case& c : cases) {
        v.SetFileName(Write("f.bin", c.bytes));
        EXPECT_EQ(LoadError(v), c.error) << c.name;
        EXPECT_FALSE(v.Loaded()) << c.name;
        EXPECT_EQ(LoadError(v), c.error) << c.name << ": the next read tries again";
    }
    // This test program's file, read as any other file: an ELF file has none.
    v.SetFileName("/proc/self/exe");
    EXPECT_EQ(LoadError(v), 100);
}

TEST_F(VersionInfoTest, WithoutFixedInformationTheLoadStillCounts) {
    Fixture f;
    f.fixed = false;
    TFsVersionInfo v;
    v.SetFileName(Write("nofixed.dll", PeFile(VersionInfo(f))));
    EXPECT_EQ(LoadError(v), 101);
    EXPECT_TRUE(v.Loaded());
    EXPECT_EQ(v.FirstTranslation(), 0x04E40409u);
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 0);  // no new load, the number as it was
}

TEST_F(VersionInfoTest, NumbersOfVersionTextsInEitherLocale) {
    struct V { const char* text; double value; };
    const V cases[] = {{"4.72.3110.1", 4.72}, {"4.00", 4.0}, {"6.00.2900.5512 (xpsp.080413-2111)", 6.0},
                       {"10.0.19041.1", 10.0}, {"5.1 build", 0}, {"", 0}};
    for (const V& c : cases) {
        EXPECT_DOUBLE_EQ(FsLocaleNumericVersion(c.text, '.'), c.value) << c.text;
        EXPECT_DOUBLE_EQ(FsLocaleNumericVersion(c.text, ','), c.value) << c.text;
    }
    // Through the component, under a decimal comma.
    platform::FormatSettings& s = platform::DefaultFormatSettings();
    const char saved = s.DecimalSeparator;
    s.DecimalSeparator = ',';
    for (const V& c : cases) {
        Fixture f;
        f.strings = {{"FileVersion", c.text}};
        TFsVersionInfo v;
        v.SetFileName(Write("v.dll", PeFile(VersionInfo(f))));
        EXPECT_DOUBLE_EQ(v.NumericFileVersion(), c.value) << c.text;
    }
    s.DecimalSeparator = saved;
}

TEST_F(VersionInfoTest, ANewNameLoadsAgainTheSameNameKeepsTheData) {
    Fixture second;
    second.strings = {{"FileVersion", "10.0.19041.1"}};
    const std::string a = Write("a.dll", PeFile(VersionInfo({})));
    const std::string b = Write("b.dll", PeFile(VersionInfo(second)));
    TFsVersionInfo v;
    v.SetFileName(a);
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 4.72);
    test::WriteFile(a, PeFile(VersionInfo(second)));
    v.SetFileName(a);
    EXPECT_TRUE(v.Loaded());
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 4.72);
    v.SetFileName(b);
    EXPECT_FALSE(v.Loaded());
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 10.0);
    EXPECT_EQ(v.CompanyName(), "");
}

TEST_F(VersionInfoTest, AnEmptyNameReadsTheRunningProgramsOwnRecord) {
    TFsVersionInfo v;
    EXPECT_EQ(v.FileName(), platform::ModuleFileName());
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 6.2);
    EXPECT_EQ(v.ProductName(), "Norvane");
    EXPECT_EQ(v.FileVersion(), "6.2.0.0");
    EXPECT_EQ(v.FileVersionHigh(), 0x00060002u);
    EXPECT_EQ(v.LanguageName(), "English (United States)");
    v.SetFileName(Write("a.dll", PeFile(VersionInfo({}))));
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 4.72);
    v.SetFileName("");
    EXPECT_FALSE(v.Loaded());
    EXPECT_DOUBLE_EQ(v.NumericFileVersion(), 6.2);
}

}  // namespace
}  // namespace nv
