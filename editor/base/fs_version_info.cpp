#include "editor/base/fs_version_info.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/locale.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

// The largest file the reader looks into; a version resource sits in an
// executable or a library, never in anything near this size.
constexpr uintmax_t kMaxFileSize = 256u << 20;

uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) { return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16; }

// Whether [at, at + n) lies inside b, without overflow.
bool Inside(std::string_view b, uint64_t at, uint64_t n) { return at <= b.size() && n <= b.size() - at; }

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// UTF-16 units up to a terminating zero or the end, as CP1252 ('?' for a
// character it lacks, as the system's conversion gives its default).
std::string Utf16ToAnsi(std::string_view b, size_t at, size_t end, size_t* after = nullptr) {
    std::string out;
    size_t p = at;
    while (p + 2 <= end) {
        uint32_t u = U16(b, p);
        p += 2;
        if (u == 0) break;
        if (u >= 0xD800 && u < 0xDC00 && p + 2 <= end) {
            const uint32_t lo = U16(b, p);
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                p += 2;
            }
        }
        const int c = platform::UnicodeToCp1252(u);
        out.push_back(c < 0 ? '?' : char(c));
    }
    if (after) *after = p;
    return out;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return platform::UpperCase(a) == platform::UpperCase(b);
}

// One block of a version record: its key, its value and where its children lie.
struct Block {
    std::string key;
    uint16_t valueLength = 0;
    uint16_t type = 0;
    size_t value = 0;     // offset of the value
    size_t valueEnd = 0;  // end of the value's room (the children start at its aligned end)
    size_t children = 0;
    size_t end = 0;
};

// The block at `at` within [at, limit); false when its header does not fit.
bool ReadBlock(std::string_view b, size_t at, size_t limit, Block& out) {
    if (at + 6 > limit) return false;
    const size_t length = U16(b, at);
    if (length < 6 || length > limit - at) return false;
    out.end = at + length;
    out.valueLength = U16(b, at + 2);
    out.type = U16(b, at + 4);
    size_t afterKey = 0;
    out.key = Utf16ToAnsi(b, at + 6, out.end, &afterKey);
    out.value = std::min(Align4(afterKey), out.end);
    // A text value's length counts UTF-16 units, a binary value's bytes.
    const size_t bytes = out.type == 1 ? size_t(out.valueLength) * 2 : out.valueLength;
    out.valueEnd = std::min(out.value + bytes, out.end);
    out.children = std::min(Align4(out.valueEnd), out.end);
    return true;
}

template <class F>
void ForEachChild(std::string_view b, const Block& parent, F f) {
    size_t p = parent.children;
    Block child;
    while (p < parent.end && ReadBlock(b, p, parent.end, child)) {
        f(child);
        p = Align4(child.end);  // each block is longer than zero: the walk moves on
    }
}

// The file offset of a relative virtual address, through the section table;
// false when no section's data holds it.
bool RvaToOffset(std::string_view f, size_t sections, unsigned count, uint32_t rva, size_t& offset) {
    for (unsigned i = 0; i < count; ++i) {
        const size_t s = sections + size_t(i) * 40;
        const uint32_t virtualSize = U32(f, s + 8), address = U32(f, s + 12);
        const uint32_t rawSize = U32(f, s + 16), rawPointer = U32(f, s + 20);
        const uint64_t span = std::max(virtualSize, rawSize);
        if (rva < address || rva - uint64_t(address) >= span) continue;
        const uint64_t delta = rva - uint64_t(address);
        if (delta >= rawSize) return false;  // in the section's zero fill: no bytes in the file
        offset = size_t(uint64_t(rawPointer) + delta);
        return uint64_t(rawPointer) + delta < f.size();
    }
    return false;
}

// The entry of a resource directory at `dir` (relative to the resource
// section at `base`, of `size` bytes) with the wanted id, or its first entry
// when orFirst and the id is not there: the offset it points to, with the
// subdirectory flag. kBroken when the directory or its entries lie outside.
enum class Entry { kFound, kMissing, kBroken };
Entry FindEntry(std::string_view f, size_t base, size_t size, size_t dir, uint32_t wanted, bool orFirst,
                uint32_t& target) {
    if (dir > size || size - dir < 16) return Entry::kBroken;
    const size_t count = size_t(U16(f, base + dir + 12)) + U16(f, base + dir + 14);
    if (count > (size - dir - 16) / 8) return Entry::kBroken;  // never more entries than the bytes hold
    for (size_t i = 0; i < count; ++i) {
        const size_t e = base + dir + 16 + i * 8;
        if (U32(f, e) == wanted || (orFirst && i == 0)) target = U32(f, e + 4);
        if (U32(f, e) == wanted) return Entry::kFound;
    }
    return orFirst && count > 0 ? Entry::kFound : Entry::kMissing;
}

}  // namespace

bool TFsVersionRecord::StringValue(const std::string& tableKey, const std::string& name, std::string& value) const {
    for (const Table& t : stringTables) {
        if (!SameNoCase(t.key, tableKey)) continue;
        for (const auto& [k, v] : t.values)
            if (SameNoCase(k, name)) {
                value = v;
                return true;
            }
    }
    return false;
}

bool ParseVersionInfoBlock(std::string_view b, TFsVersionRecord& record) {
    record = {};
    Block root;
    if (!ReadBlock(b, 0, b.size(), root) || root.key != "VS_VERSION_INFO") return false;
    if (root.valueEnd - root.value >= 52 && U32(b, root.value) == 0xFEEF04BDu) {
        uint32_t* fields[] = {&record.fixed.dwSignature, &record.fixed.dwStrucVersion, &record.fixed.dwFileVersionMS,
                              &record.fixed.dwFileVersionLS, &record.fixed.dwProductVersionMS,
                              &record.fixed.dwProductVersionLS, &record.fixed.dwFileFlagsMask,
                              &record.fixed.dwFileFlags, &record.fixed.dwFileOS, &record.fixed.dwFileType,
                              &record.fixed.dwFileSubtype, &record.fixed.dwFileDateMS, &record.fixed.dwFileDateLS};
        for (size_t i = 0; i < 13; ++i) *fields[i] = U32(b, root.value + 4 * i);
        record.hasFixed = true;
    }
    ForEachChild(b, root, [&](const Block& info) {
        if (info.key == "StringFileInfo") {
            ForEachChild(b, info, [&](const Block& table) {
                TFsVersionRecord::Table t;
                t.key = table.key;
                ForEachChild(b, table, [&](const Block& s) {
                    // Writers disagree on whether a text value's length counts
                    // units or bytes: the text runs to its zero within the block.
                    t.values.emplace_back(s.key, s.valueLength ? Utf16ToAnsi(b, s.value, s.end) : std::string());
                });
                record.stringTables.push_back(std::move(t));
            });
        } else if (info.key == "VarFileInfo") {
            ForEachChild(b, info, [&](const Block& var) {
                if (var.key != "Translation" || record.hasTranslation) return;
                record.hasTranslation = true;
                record.translation.assign(b.substr(var.value, var.valueEnd - var.value));
            });
        }
    });
    return true;
}

TFsVersionRead ReadFileVersionRecord(std::string_view f, TFsVersionRecord& record) {
    record = {};
    // The DOS stub's header names where the PE header lies.
    if (f.size() < 0x40 || f[0] != 'M' || f[1] != 'Z') return TFsVersionRead::None;
    const uint32_t pe = U32(f, 0x3C);
    if (!Inside(f, pe, 24) || f.substr(pe, 4) != std::string_view("PE\0\0", 4)) return TFsVersionRead::None;
    const unsigned sectionCount = U16(f, pe + 6);
    const size_t optionalSize = U16(f, pe + 20);
    const size_t optional = pe + 24;
    if (!Inside(f, optional, optionalSize) || optionalSize < 2) return TFsVersionRead::None;
    const uint16_t magic = U16(f, optional);
    const size_t countAt = magic == 0x20B ? 108 : magic == 0x10B ? 92 : 0;
    if (countAt == 0 || optionalSize < countAt + 4) return TFsVersionRead::None;
    const uint32_t directories = U32(f, optional + countAt);
    // The resource directory is the third data directory.
    if (directories < 3 || optionalSize < countAt + 4 + 3 * 8) return TFsVersionRead::None;
    const uint32_t resourceRva = U32(f, optional + countAt + 4 + 16);
    const uint32_t resourceSize = U32(f, optional + countAt + 4 + 20);
    if (resourceRva == 0 || resourceSize == 0) return TFsVersionRead::None;
    const size_t sections = optional + optionalSize;
    if (!Inside(f, sections, uint64_t(sectionCount) * 40)) return TFsVersionRead::Unreadable;
    size_t base = 0;
    if (!RvaToOffset(f, sections, sectionCount, resourceRva, base)) return TFsVersionRead::Unreadable;
    if (resourceSize > f.size() - base) return TFsVersionRead::Unreadable;  // the file ends inside it
    const size_t size = resourceSize;

    // Type RT_VERSION, then the name VS_VERSION_INFO (1) or the first one,
    // then the first language.
    uint32_t target = 0;
    switch (FindEntry(f, base, size, 0, 16, false, target)) {
        case Entry::kFound: break;
        case Entry::kMissing: return TFsVersionRead::None;
        case Entry::kBroken: return TFsVersionRead::Unreadable;
    }
    if (!(target & 0x80000000u)) return TFsVersionRead::Unreadable;
    if (FindEntry(f, base, size, target & 0x7FFFFFFFu, 1, true, target) != Entry::kFound || !(target & 0x80000000u))
        return TFsVersionRead::Unreadable;
    if (FindEntry(f, base, size, target & 0x7FFFFFFFu, 0xFFFFFFFFu, true, target) != Entry::kFound ||
        (target & 0x80000000u))
        return TFsVersionRead::Unreadable;
    if (target > size || size - target < 16) return TFsVersionRead::Unreadable;
    const uint32_t dataRva = U32(f, base + target), dataSize = U32(f, base + target + 4);
    size_t data = 0;
    if (!RvaToOffset(f, sections, sectionCount, dataRva, data) || !Inside(f, data, dataSize))
        return TFsVersionRead::Unreadable;
    return ParseVersionInfoBlock(f.substr(data, dataSize), record) ? TFsVersionRead::Found
                                                                    : TFsVersionRead::Unreadable;
}

namespace {

// Writes VS_VERSIONINFO blocks: the running program's record.
struct BlockWriter {
    std::string out;
    void U16(uint16_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    void Text(const std::string& s) {
        for (char c : s) U16(platform::Cp1252ToUnicode(uint8_t(c)));
        U16(0);
    }
    void Pad() {
        while (out.size() % 4) out.push_back('\0');
    }
    // Starts a block; returns where its length goes.
    size_t Begin(const std::string& key, uint16_t valueLength, uint16_t type) {
        Pad();
        const size_t at = out.size();
        U16(0);
        U16(valueLength);
        U16(type);
        Text(key);
        Pad();
        return at;
    }
    void End(size_t at) {
        const size_t length = out.size() - at;
        out[at] = char(length & 0xFF);
        out[at + 1] = char(length >> 8);
    }
};

}  // namespace

const std::string& ProgramVersionRecord() {
    // The program's version, 6.2 (the about box and the version component
    // read it from here), as a record of US English in the ANSI code page.
    static const std::string record = [] {
        const uint16_t v[4] = {6, 2, 0, 0};
        const std::pair<const char*, const char*> strings[] = {
            {"CompanyName", "Norvane"},          {"FileDescription", "Norvane CNC workbench"},
            {"FileVersion", "6.2.0.0"},          {"InternalName", "norvane"},
            {"OriginalFilename", "norvane"},     {"ProductName", "Norvane"},
            {"ProductVersion", "6.2"},
        };
        BlockWriter w;
        const size_t root = w.Begin("VS_VERSION_INFO", 52, 0);
        const uint32_t ms = uint32_t(v[0]) << 16 | v[1], ls = uint32_t(v[2]) << 16 | v[3];
        for (uint32_t x : {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u}) w.U32(x);
        const size_t sfi = w.Begin("StringFileInfo", 0, 1);
        const size_t table = w.Begin("040904e4", 0, 1);
        for (const auto& [name, value] : strings) {
            const size_t s = w.Begin(name, uint16_t(std::strlen(value) + 1), 1);
            w.Text(value);
            w.End(s);
        }
        w.End(table);
        w.End(sfi);
        const size_t vfi = w.Begin("VarFileInfo", 0, 1);
        const size_t var = w.Begin("Translation", 4, 0);
        w.U32(0x04E40409u);
        w.End(var);
        w.End(vfi);
        w.End(root);
        return w.out;
    }();
    return record;
}

std::string FsLanguageName(uint16_t id) {
    static const std::pair<uint16_t, const char*> names[] = {
        {0x0000, "Language Neutral"},       {0x0407, "German (Germany)"},     {0x0409, "English (United States)"},
        {0x0809, "English (United Kingdom)"}, {0x040A, "Spanish (Traditional Sort)"}, {0x040C, "French (France)"},
        {0x0410, "Italian (Italy)"},        {0x0411, "Japanese"},             {0x0413, "Dutch (Netherlands)"},
        {0x0415, "Polish"},                 {0x0416, "Portuguese (Brazil)"},  {0x041D, "Swedish"},
        {0x0405, "Czech"},                  {0x0406, "Danish"},               {0x040B, "Finnish"},
        {0x0414, "Norwegian (Bokmal)"},     {0x0804, "Chinese (Simplified)"}, {0x0404, "Chinese (Traditional)"},
        {0x0807, "German (Switzerland)"},   {0x0C07, "German (Austria)"},     {0x0816, "Portuguese (Portugal)"},
    };
    for (const auto& [k, name] : names)
        if (k == id) return name;
    return "Language Neutral";
}

TFsCustomVersionInfo::TFsCustomVersionInfo() { SetFileName(""); }

void TFsCustomVersionInfo::SetFileName(const std::string& name) {
    if (!name.empty() && !platform::FileExists(name)) RaiseFsError<EFsVersionInfoError>(73);
    const std::string stored = name.empty() ? platform::ModuleFileName() : name;
    const bool program = name.empty() || stored == platform::ModuleFileName();
    if (stored != fileName_ || program != program_) loaded_ = false;
    fileName_ = stored;
    program_ = program;
}

void TFsCustomVersionInfo::Load() {
    TFsVersionRecord record;
    if (program_) {
        if (!ParseVersionInfoBlock(ProgramVersionRecord(), record)) RaiseFsError<EFsVersionInfoError>(101);
    } else {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(fileName_, ec);
        std::string bytes;
        if (ec || size > kMaxFileSize || !platform::ReadFileBytes(fileName_, bytes))
            RaiseFsError<EFsVersionInfoError>(101);
        switch (ReadFileVersionRecord(bytes, record)) {
            case TFsVersionRead::Found: break;
            case TFsVersionRead::None: RaiseFsError<EFsVersionInfoError>(100);
            case TFsVersionRead::Unreadable: RaiseFsError<EFsVersionInfoError>(101);
        }
    }
    if (!record.hasTranslation) RaiseFsError<EFsVersionInfoError>(101);
    const std::string& t = record.translation;
    translation_ = t.size() >= 4 ? U32(t, 0) : 0;
    translationCount_ = int32_t(t.size() / 4);
    languageName_ = FsLanguageName(uint16_t(translation_ & 0xFFFF));
    loaded_ = true;

    // The fixed information is read after the translations: without it the
    // load counts as done, and the numbers keep what they were.
    if (!record.hasFixed) RaiseFsError<EFsVersionInfoError>(101);
    fixed_ = record.fixed;
    fileDate_ = double(uint32_t(fixed_.dwFileDateMS & 0xFFFF) | uint32_t(fixed_.dwFileDateLS & 0xFFFF) << 16);

    char key[16];
    static const char hex[] = "0123456789abcdef";
    const uint32_t lang = translation_ & 0xFFFF, page = translation_ >> 16;
    for (int i = 0; i < 4; ++i) {
        key[i] = hex[(lang >> (12 - 4 * i)) & 0xF];
        key[4 + i] = hex[(page >> (12 - 4 * i)) & 0xF];
    }
    const std::string prefix(key, 8);
    static const char* const names[10] = {"Comments",         "CompanyName",     "FileDescription", "FileVersion",
                                          "InternalName",     "LegalCopyright",  "LegalTrademarks",
                                          "OriginalFilename", "ProductName",     "ProductVersion"};
    const char separator = platform::DefaultFormatSettings().DecimalSeparator;
    for (int i = 0; i < 10; ++i) {
        std::string value;
        if (!record.StringValue(prefix, names[i], value) || value.empty()) value.clear();
        strings_[i] = value;
    }
    numericFileVersion_ = strings_[3].empty() ? 0 : FsLocaleNumericVersion(strings_[3], separator);
    numericProductVersion_ = strings_[9].empty() ? 0 : FsLocaleNumericVersion(strings_[9], separator);
}

double TFsCustomVersionInfo::NumericFileVersion() {
    if (!loaded_) Load();
    return numericFileVersion_;
}

double TFsCustomVersionInfo::NumericProductVersion() {
    if (!loaded_) Load();
    return numericProductVersion_;
}

}  // namespace nv
