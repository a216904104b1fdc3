#include "platform/base/rcdata_resources.h"

#include "platform/base/strings.h"

namespace nv::platform {

void ResourceModule::Add(const std::string& name, std::string_view bytes) {
    for (Block& b : blocks_)
        if (SameText(b.name, name)) {
            b.bytes = bytes;
            return;
        }
    blocks_.push_back({name, bytes});
}

void ResourceModule::AddEntries(const RcDataEntry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        Add(entries[i].name, std::string_view(reinterpret_cast<const char*>(entries[i].data), entries[i].size));
}

void ResourceModule::Remove(const std::string& name) {
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
        if (SameText(it->name, name)) {
            blocks_.erase(it);
            return;
        }
}

std::optional<std::string_view> ResourceModule::Find(const std::string& name) const {
    for (const Block& b : blocks_)
        if (SameText(b.name, name)) return b.bytes;
    return std::nullopt;
}

ResourceModule& ProgramModule() {
    static ResourceModule module("program");
    return module;
}

}  // namespace nv::platform
