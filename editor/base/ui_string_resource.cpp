#include "editor/base/ui_string_resource.h"

namespace nv {

extern const platform::RcDataEntry kUiStringTables[];
extern const unsigned kUiStringTablesCount;

const platform::ResourceModule& UiControlsModule() {
    static const platform::ResourceModule module("norvane_editor_base", kUiStringTables, kUiStringTablesCount);
    return module;
}

std::string GetUiString(uint16_t id) {
    static const TUiStringResource reader(&UiControlsModule(), "UICTL_STRINGS_ENGLISH");
    std::string s = reader.GetString(id);
    return s.empty() ? std::string("Unknown") : s;
}

}  // namespace nv
