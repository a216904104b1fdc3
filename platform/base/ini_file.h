#pragma once
// INI files with the semantics of the Windows private-profile routines:
// sections and keys compare without regard to ASCII case, blanks around keys
// and values are ignored, a value in matching quotes loses them, the first of
// two equal sections or keys wins, lines starting with ';' are comments, a
// missing file reads as empty. Files are written with CR LF, never half: a
// write builds the new file and renames it over the old one. Names and values
// that would change the file's structure (line breaks, "]" in a section
// name, "=" or a leading "[" or ";" in a key) are refused.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/exception.h"

namespace nv::platform {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// An INI file held in memory: parse, edit, serialise. Unknown lines, comments
// and key order are kept.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view bytes) { Parse(bytes); }

    void Parse(std::string_view bytes);
    std::string Serialize() const;  // CR LF line ends

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The value, or def when the key is missing.
    std::string Get(std::string_view section, std::string_view key, std::string_view def = {}) const;
    std::vector<std::string> SectionNames() const;               // first spelling of each
    std::vector<std::string> Keys(std::string_view section) const;  // in file order
    std::vector<std::pair<std::string, std::string>> Values(std::string_view section) const;

    // Sets a value, adding the key at the end of its section or the section at
    // the end of the file. Throws EIniFileException for names or values that
    // would break the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);
    // Replaces the whole contents of a section (created when missing).
    void ReplaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);

    bool Empty() const { return preamble_.empty() && blocks_.empty(); }
    // Builds the look-up index now, so that a document shared between
    // threads is only read by its users.
    void PrepareIndex() const;
    static bool ValidSectionName(std::string_view name);
    static bool ValidKey(std::string_view key);
    static bool ValidValue(std::string_view value);

private:
    struct Line {
        enum Kind { Blank, Comment, Section, Key, Other } kind = Other;
        std::string text;   // the line as stored
        std::string name;   // section or key name, trimmed
        std::string value;  // key value, trimmed and unquoted
    };
    // One section: its header line and the lines up to the next header.
    // The document is the lines before the first header, then the sections
    // in order; an erased section stays as an empty mark in the middle (so
    // that no other section moves) and is left out when written. Sections
    // are found through an index by name, and the keys of a section of many
    // lines through an index of its own, so that reading, setting, adding and
    // erasing cost the same in a file of a million sections as in one of ten.
    struct Block {
        Line header;
        std::vector<Line> body;
        bool erased = false;
        // Upper-case key: line of its first occurrence in body; made when
        // first needed, for sections of more than kIndexedBody lines.
        mutable std::unique_ptr<std::unordered_map<std::string, size_t>> keys;

        Block() = default;
        explicit Block(Line h) : header(std::move(h)) {}
        Block(const Block& o) : header(o.header), body(o.body), erased(o.erased) {}
        Block(Block&&) = default;
        Block& operator=(const Block& o) {
            header = o.header;
            body = o.body;
            erased = o.erased;
            keys.reset();
            return *this;
        }
        Block& operator=(Block&&) = default;
    };
    static constexpr size_t kIndexedBody = 16;
    // The block of the first live section of that name, or -1.
    long FindBlock(std::string_view section) const;
    // The body line of the key's first occurrence in the block, or -1.
    long FindKey(const Block& b, std::string_view key) const;
    void IndexKeys(const Block& b) const;
    void AddSection(Line header);
    // A blank line before a section added at the end, unless the file ends in one.
    void SeparateNewSection();
    static Line MakeLine(std::string text);
    std::vector<Line> preamble_;  // the lines before the first section
    std::vector<Block> blocks_;   // the last one is never an erased mark
    std::unordered_map<std::string, size_t> sections_;  // upper-case name: its first live block
    size_t repeated_ = 0;  // sections whose name an earlier one has (rare: only they make erasing look further)
};

// Reads and writes keys of one file, each call opening the file afresh (a
// parsed copy is reused while the file's identity, size and time are
// unchanged). Reads of a missing file give the defaults; writes that fail
// throw EIniFileException "Unable to write to <file>".
class IniFile {
public:
    explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;  // StrToIntDef rules
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;   // non-zero is true
    // Reals are read with '.' or ',' and written with '.', whatever the locale.
    double ReadFloat(std::string_view section, std::string_view key, double def) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    void WriteFloat(std::string_view section, std::string_view key, double value);
    std::vector<std::string> ReadSection(std::string_view section) const;  // the keys
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSectionValues(std::string_view section) const;  // "key=value"
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // The whole file, for callers that change many keys at once and must not
    // leave the file half old, half new.
    IniDocument Load() const;
    // The cached parse itself, not a copy, for readers that look up many
    // keys of a large file (its index is built). Empty when the file is
    // missing or cannot be read.
    std::shared_ptr<const IniDocument> Shared() const;
    void Save(const IniDocument& doc);

private:
    std::string fileName_;
};

// The private-profile calls by file name.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& file);
// Leading blanks, an optional '-' and the leading digits; "12x" gives 12, "x" gives def.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, const std::string& file);
// The same integer rule on a value already read.
int ProfileIntText(std::string_view text, int def);
// A null key (nullptr) erases the section; a null value deletes the key.
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file);

// Writes a real the way INI files keep them: '.' as separator, FloatToStr digits.
std::string IniFloatText(double value);

}  // namespace nv::platform
