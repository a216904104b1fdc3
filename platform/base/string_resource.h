#pragma once
// The reader of "STR0" string tables, the one format every family of the
// program keeps its texts in.
//
// A table is one raw-data resource: "STR0", a 32-bit count, count entries of
// (id, byte offset of the text, length in UTF-16 units), all little-endian,
// then the UTF-16LE texts. Entries are sorted by id, strictly ascending.
// Tables are written at build time by tools/str0_gen from text sources.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/exception.h"
#include "platform/base/rcdata_resources.h"

namespace nv::platform {

// The reader's own failures.
class EFsStringResourceError : public Exception {
public:
    using Exception::Exception;
};

// Where a reader finds the texts of its own failures: a table of five
// messages, 1 "String not found: %d", 2 "Cannot lock resource", 3 "String
// resource not found: %s", 4 "Unable to open string resource: %s" and 5 the
// resource is not a string table (%s, when the text has it, is the name).
struct TStringReaderMessages {
    const ResourceModule* module;
    const char* table;
};

class TStringResource {
public:
    // Opens the named table of `instance`, falling back to the program's own
    // module; an empty name leaves the reader closed.
    TStringResource(TStringReaderMessages messages, const ResourceModule* instance, const std::string& resourceName);
    // A reader over bytes that are not in any module (a table read from a
    // file, for example); the bytes must outlive the reader.
    TStringResource(TStringReaderMessages messages, std::string_view tableBytes);
    virtual ~TStringResource();
    TStringResource(const TStringResource&) = delete;
    TStringResource& operator=(const TStringResource&) = delete;

    // Both check the whole table (magic, entries, every text inside the
    // block, ids ascending) and raise message 3 or 5 when it fails.
    void Open(const ResourceModule* instance, const std::string& resourceName);
    void OpenBytes(std::string_view tableBytes);
    // The text of `id` in the ANSI code page (CP1252; a character it lacks,
    // a surrogate pair counting as one, becomes '?'), or "" when the table
    // has no such id. A closed reader raises message 2.
    std::string GetString(uint32_t id) const;
    // The text copied into buffer, zero-terminated; UTF-16 units are dropped
    // from its end until the converted text is shorter than bufferSize. A
    // missing id leaves the buffer empty. Returns buffer.
    char* GetStringBuffer(uint32_t id, char* buffer, uint32_t bufferSize) const;
    void Close();
    bool IsOpen() const { return open_; }

    // When on, a missing id raises message 1 with the id.
    bool ReportMissing() const { return reportMissing_; }
    void SetReportMissing(bool on) { reportMissing_ = on; }

    uint32_t Count() const { return count_; }

private:
    bool Find(uint32_t id, uint32_t& offset, uint32_t& units) const;
    void CheckTable(std::string_view bytes, const std::string& name);
    [[noreturn]] void Fail(uint32_t message, const std::string& arg) const;

    TStringReaderMessages messages_;
    bool reportMissing_ = false;
    bool open_ = false;
    std::string_view table_;
    uint32_t count_ = 0;
};

// Fills the %s, %d, %p (and %x, %u) markers of a table text in order with the
// given texts, "%%" giving '%'. Markers without an argument stay as they are;
// the text is never used as a printf format.
std::string FormatTableText(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace nv::platform
