#pragma once
// A file's version record: the fixed file information, the translations and
// the string values of the first translation, as Windows executables and
// libraries carry them in their version resource. The reader takes the
// record from the resource directory of a portable-executable file; any
// other file (every ELF file) has none. The running program is an ELF file,
// so it carries the same record built in (ProgramVersionRecord), and an
// empty FileName reads that one.
//
// The reader handles outside data: every offset, length and count is checked
// against the bytes it points into, nothing is read past the file, and the
// walk through the record's blocks always moves forward.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/base/fs_tools.h"

namespace nv {

struct TFsFixedFileInfo {
    uint32_t dwSignature = 0;  // 0xFEEF04BD
    uint32_t dwStrucVersion = 0;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 0;
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;
};

// One VS_VERSIONINFO record, decoded. String values are CP1252.
struct TFsVersionRecord {
    bool hasFixed = false;
    TFsFixedFileInfo fixed;
    bool hasTranslation = false;
    std::string translation;  // the raw bytes of "\VarFileInfo\Translation"
    struct Table {
        std::string key;  // eight hexadecimal digits: language id, code page
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Table> stringTables;

    // The value of name in the table whose key matches (ignoring case); false
    // when there is no such value.
    bool StringValue(const std::string& tableKey, const std::string& name, std::string& value) const;
};

enum class TFsVersionRead {
    Found,        // a record was read
    None,         // the file carries no version record (no PE file, or no RT_VERSION)
    Unreadable,   // a version resource is there but cannot be read
};

// The version record of a VS_VERSIONINFO block (the resource's data).
bool ParseVersionInfoBlock(std::string_view block, TFsVersionRecord& record);
// The version record of a file's bytes.
TFsVersionRead ReadFileVersionRecord(std::string_view file, TFsVersionRecord& record);
// The running program's own record, as a VS_VERSIONINFO block.
const std::string& ProgramVersionRecord();
// The system's name of a language id ("English (United States)").
std::string FsLanguageName(uint16_t languageId);

class TFsCustomVersionInfo : public TFsComponent {
public:
    TFsCustomVersionInfo();

    // Not loaded yet, or loaded from the file named.
    const std::string& FileName() const { return fileName_; }
    bool Loaded() const { return loaded_; }
    // Loads now when not loaded (EFsVersionInfoError 100 or 101 when it fails).
    void Load();

    uint32_t FirstTranslation() const { return translation_; }
    int32_t TranslationCount() const { return translationCount_; }
    const std::string& LanguageName() const { return languageName_; }
    uint32_t FileVersionHigh() const { return fixed_.dwFileVersionMS; }
    uint32_t FileVersionLow() const { return fixed_.dwFileVersionLS; }
    uint32_t ProductVersionHigh() const { return fixed_.dwProductVersionMS; }
    uint32_t ProductVersionLow() const { return fixed_.dwProductVersionLS; }
    uint32_t FileFlagsMask() const { return fixed_.dwFileFlagsMask; }
    uint32_t FileFlags() const { return fixed_.dwFileFlags; }
    uint32_t FileOS() const { return fixed_.dwFileOS; }
    uint32_t FileType() const { return fixed_.dwFileType; }
    uint32_t FileSubtype() const { return fixed_.dwFileSubtype; }
    double FileDate() const { return fileDate_; }

    const std::string& Comments() const { return strings_[0]; }
    const std::string& CompanyName() const { return strings_[1]; }
    const std::string& FileDescription() const { return strings_[2]; }
    const std::string& FileVersion() const { return strings_[3]; }
    const std::string& InternalName() const { return strings_[4]; }
    const std::string& LegalCopyright() const { return strings_[5]; }
    const std::string& LegalTrademarks() const { return strings_[6]; }
    const std::string& OriginalFilename() const { return strings_[7]; }
    const std::string& ProductName() const { return strings_[8]; }
    const std::string& ProductVersion() const { return strings_[9]; }

    // The version texts as numbers (loading first when not loaded).
    double NumericFileVersion();
    double NumericProductVersion();

protected:
    // A named file that does not exist raises EFsVersionInfoError 73; a
    // different name clears the loaded flag; empty names the running program.
    void SetFileName(const std::string& name);

private:
    std::string fileName_;
    bool program_ = false;  // the name is the running program's
    bool loaded_ = false;
    uint32_t translation_ = 0;
    int32_t translationCount_ = 0;
    std::string languageName_;
    TFsFixedFileInfo fixed_;
    double fileDate_ = 0;
    std::string strings_[10];
    double numericFileVersion_ = 0;
    double numericProductVersion_ = 0;
};

class TFsVersionInfo : public TFsCustomVersionInfo {
public:
    using TFsCustomVersionInfo::SetFileName;
};

}  // namespace nv
