#include "shell/core/macro_library.h"

#include <cctype>

#include "platform/base/ini_file.h"

namespace nv {

namespace {

std::string NameKey(int n) { return "M" + std::to_string(n) + "N"; }
std::string LineKey(int n, int k) { return "M" + std::to_string(n) + "L" + std::to_string(k); }

// Every line key of slot n, whatever its number: the keys M<n>L<digits>.
bool IsLineKeyOf(const std::string& key, int n) {
    std::string prefix = "M" + std::to_string(n) + "L";
    if (key.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(key[i])) != prefix[i]) return false;
    for (size_t i = prefix.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

void RemoveSlot(platform::IniDocument& doc, const std::string& section, int n) {
    doc.DeleteKey(section, NameKey(n));
    for (const std::string& key : doc.Keys(section))
        if (IsLineKeyOf(key, n)) doc.DeleteKey(section, key);
}

int Find(const platform::IniDocument& doc, const std::string& section, const std::string& name) {
    for (int n = 1; n <= MacroSlots; ++n)
        if (doc.ValueExists(section, NameKey(n)) && doc.Get(section, NameKey(n)) == name) return n;
    return 0;
}

}  // namespace

TMacroLibrary::TMacroLibrary(std::string iniPath, std::string machine)
    : path_(std::move(iniPath)), machine_(std::move(machine)) {}

std::vector<std::string> TMacroLibrary::Names() const {
    std::vector<std::string> names;
    if (machine_.empty()) return names;
    platform::IniDocument doc = platform::IniFile(path_).Load();
    for (int n = 1; n <= MacroSlots; ++n)
        if (doc.ValueExists(machine_, NameKey(n))) names.push_back(doc.Get(machine_, NameKey(n)));
    return names;
}

int TMacroLibrary::SlotOf(const std::string& name) const {
    if (machine_.empty()) return 0;
    return Find(platform::IniFile(path_).Load(), machine_, name);
}

std::vector<std::string> TMacroLibrary::Lines(const std::string& name) const {
    std::vector<std::string> lines;
    if (machine_.empty()) return lines;
    platform::IniDocument doc = platform::IniFile(path_).Load();
    int n = Find(doc, machine_, name);
    if (!n) return lines;
    for (int k = 1; doc.ValueExists(machine_, LineKey(n, k)); ++k) lines.push_back(doc.Get(machine_, LineKey(n, k)));
    return lines;
}

bool TMacroLibrary::Save(const std::string& name, const std::vector<std::string>& lines) {
    if (machine_.empty()) return false;
    platform::IniFile file(path_);
    platform::IniDocument doc = file.Load();
    int old = Find(doc, machine_, name);
    if (old) RemoveSlot(doc, machine_, old);
    int slot = 0;
    for (int n = 1; n <= MacroSlots && !slot; ++n)
        if (!doc.ValueExists(machine_, NameKey(n))) slot = n;
    if (!slot) return false;
    RemoveSlot(doc, machine_, slot);  // lines a broken file left without a name
    doc.Set(machine_, NameKey(slot), name);
    for (size_t k = 0; k < lines.size(); ++k) doc.Set(machine_, LineKey(slot, static_cast<int>(k) + 1), lines[k]);
    file.Save(doc);
    return true;
}

bool TMacroLibrary::Rename(const std::string& oldName, const std::string& newName,
                           const std::vector<std::string>& lines) {
    if (machine_.empty()) return false;
    platform::IniFile file(path_);
    platform::IniDocument doc = file.Load();
    int old = Find(doc, machine_, oldName);
    if (old) {
        RemoveSlot(doc, machine_, old);
        file.Save(doc);
    }
    return Save(newName, lines);
}

void TMacroLibrary::Delete(const std::string& name) {
    if (machine_.empty()) return;
    platform::IniFile file(path_);
    platform::IniDocument doc = file.Load();
    int n = Find(doc, machine_, name);
    if (!n) return;
    RemoveSlot(doc, machine_, n);
    file.Save(doc);
}

bool ExpandMacro(const std::vector<std::string>& lines, const TMacroAsk& ask, std::string& out) {
    std::string text;
    for (const std::string& line : lines) {
        std::string piece;  // this line's output so far
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '#') {
                piece += line[i];
                continue;
            }
            if (i + 1 < line.size() && line[i + 1] == '#') {
                piece += '#';
                ++i;
                continue;
            }
            std::string prompt;
            size_t end = i;
            if (i + 1 < line.size() && line[i + 1] == '<' && line.find('>', i + 2) != std::string::npos) {
                end = line.find('>', i + 2);
                prompt = line.substr(i + 2, end - i - 2);
            } else {
                std::string before = piece.empty() ? std::string() : piece.substr(piece.size() - 1);
                prompt = "Enter Setting for Register -" + before + "-";
            }
            std::string value = "0";
            if (!ask || !ask(prompt, value)) return false;
            piece += value;
            i = end;
        }
        text += piece + "\r\n";
    }
    out = text;
    return true;
}

}  // namespace nv
