#pragma once
// Raw-data resources found by name, standing in for the RT_RCDATA resources
// of a module. A module is a named set of byte blocks that live for the whole
// run (tables linked into the program by a build-time generator, or blocks a
// caller registers). Names compare without regard to ASCII case, as resource
// names do.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::platform {

// One embedded block, as build-time generators emit them.
struct RcDataEntry {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

class ResourceModule {
public:
    explicit ResourceModule(std::string name) : name_(std::move(name)) {}
    // A module holding the blocks a build-time generator emitted.
    ResourceModule(std::string name, const RcDataEntry* entries, std::size_t count) : name_(std::move(name)) {
        AddEntries(entries, count);
    }
    const std::string& Name() const { return name_; }
    // The bytes must outlive the module; a second block of the same name
    // replaces the first.
    void Add(const std::string& name, std::string_view bytes);
    void AddEntries(const RcDataEntry* entries, std::size_t count);
    void Remove(const std::string& name);
    std::optional<std::string_view> Find(const std::string& name) const;

private:
    struct Block {
        std::string name;
        std::string_view bytes;
    };
    std::string name_;
    std::vector<Block> blocks_;
};

// The program's own module: the fall-back of every lookup by name.
ResourceModule& ProgramModule();

}  // namespace nv::platform
