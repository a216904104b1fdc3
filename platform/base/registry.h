#pragma once
// The registry of the original platform, kept as an INI file
// ($XDG_CONFIG_HOME/norvane/registry.ini). A key with its section is one INI
// section "<key>\<section>".
#include <string>

namespace nv::platform {

class RegIniFile {
public:
    explicit RegIniFile(std::string key);
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    void DeleteKey(const std::string& section, const std::string& ident);

    // The file behind every key; tests point it elsewhere by XDG_CONFIG_HOME.
    static std::string RegistryFile();

private:
    std::string SectionOf(const std::string& section) const;
    std::string key_;
};

}  // namespace nv::platform
