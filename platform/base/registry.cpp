#include "platform/base/registry.h"

#include "platform/base/files.h"
#include "platform/base/ini_file.h"

namespace nv::platform {

RegIniFile::RegIniFile(std::string key) : key_(std::move(key)) {}

std::string RegIniFile::RegistryFile() { return ConfigFolder() + "registry.ini"; }

std::string RegIniFile::SectionOf(const std::string& section) const {
    return section.empty() ? key_ : key_ + "\\" + section;
}

std::string RegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) const {
    return IniFile(RegistryFile()).ReadString(SectionOf(section), ident, def);
}

int RegIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
    return IniFile(RegistryFile()).ReadInteger(SectionOf(section), ident, def);
}

bool RegIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
    return IniFile(RegistryFile()).ReadBool(SectionOf(section), ident, def);
}

void RegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    IniFile(RegistryFile()).WriteString(SectionOf(section), ident, value);
}

void RegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    IniFile(RegistryFile()).WriteInteger(SectionOf(section), ident, value);
}

void RegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    IniFile(RegistryFile()).WriteBool(SectionOf(section), ident, value);
}

void RegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    IniFile(RegistryFile()).DeleteKey(SectionOf(section), ident);
}

}  // namespace nv::platform
