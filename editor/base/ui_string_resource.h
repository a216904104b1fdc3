#pragma once
// "STR0" string tables: the reader class, the control family's lookup by
// numeric id, and the modules that carry the tables.
//
// A table is one raw-data resource: "STR0", a 32-bit count, count entries of
// (id, byte offset of the text, length in UTF-16 units), all little-endian,
// then the UTF-16LE texts. Entries are sorted by id, strictly ascending.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/exception.h"
#include "platform/base/rcdata_resources.h"

namespace nv {

// The reader's own failures; the texts come from "UISRMGR_STRINGS".
class EFsStringResourceError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class TUiStringResource {
public:
    // Opens the named table of `instance` (falling back to the program's own
    // module); an empty name leaves the reader closed.
    TUiStringResource(const platform::ResourceModule* instance, const std::string& resourceName);
    // A reader over bytes that are not in any module (a table read from a
    // file, for example); the bytes must outlive the reader.
    explicit TUiStringResource(std::string_view tableBytes);
    virtual ~TUiStringResource();
    TUiStringResource(const TUiStringResource&) = delete;
    TUiStringResource& operator=(const TUiStringResource&) = delete;

    void Open(const platform::ResourceModule* instance, const std::string& resourceName);
    void OpenBytes(std::string_view tableBytes);
    // The text of `id` in the ANSI code page (CP1252; characters it lacks
    // become '?'), or "" when the table has no such id.
    std::string GetString(uint32_t id) const;
    void Close();
    bool IsOpen() const { return open_; }

    // When on, a missing id raises EFsStringResourceError ("String not found: %d").
    bool ReportMissing() const { return reportMissing_; }
    void SetReportMissing(bool on) { reportMissing_ = on; }

    uint32_t Count() const { return count_; }

private:
    void CheckTable(std::string_view bytes);

    bool reportMissing_ = false;
    bool open_ = false;
    std::string_view table_;
    uint32_t count_ = 0;
};

// The module that holds the control family's own resources (its string
// tables "UICTL_STRINGS_ENGLISH" and "UISRMGR_STRINGS").
const platform::ResourceModule& UiControlsModule();

// The family's one way to get a text: the text of `id` from
// "UICTL_STRINGS_ENGLISH", or "Unknown" when the table has none.
std::string GetUiString(uint16_t id);

// Fills the %s, %d, %p (and %x, %u) markers of a table text in order with the
// given texts, "%%" giving '%'. Markers without an argument stay as they are;
// the text is never used as a printf format.
std::string FormatUiText(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace nv
