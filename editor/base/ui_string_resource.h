#pragma once
// The control family's string tables: its reader, its lookup by numeric id,
// and the module that carries its tables "UICTL_STRINGS_ENGLISH" and
// "UISRMGR_STRINGS" (the reader's own messages).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/rcdata_resources.h"
#include "platform/base/string_resource.h"

namespace nv {

using platform::EFsStringResourceError;

// The module that holds the control family's own resources.
const platform::ResourceModule& UiControlsModule();

// The family's reader: the one reader of the format, reporting its own
// failures with the texts of "UISRMGR_STRINGS".
class TUiStringResource : public platform::TStringResource {
public:
    TUiStringResource(const platform::ResourceModule* instance, const std::string& resourceName)
        : TStringResource(ReaderMessages(), instance, resourceName) {}
    explicit TUiStringResource(std::string_view tableBytes) : TStringResource(ReaderMessages(), tableBytes) {}

    static platform::TStringReaderMessages ReaderMessages() { return {&UiControlsModule(), "UISRMGR_STRINGS"}; }
};

// The family's one way to get a text: the text of `id` from
// "UICTL_STRINGS_ENGLISH", or "Unknown" when the table has none.
std::string GetUiString(uint16_t id);

// A table text with its markers filled (platform::FormatTableText).
inline std::string FormatUiText(std::string_view text, std::initializer_list<std::string_view> args) {
    return platform::FormatTableText(text, args);
}

}  // namespace nv
