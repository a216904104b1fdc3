#include "machine/core/machine_definitions.h"

#include <algorithm>

#include "machine/core/setup_keys.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

using namespace platform;


namespace {

bool IsFolderKey(const std::string& key) {
    const TSetupKey* k = FindSetupKey(key);
    return k && k->Flags.Contains(TSetupKeyFlag::kfFolder);
}

bool IsSensitiveKey(const std::string& key) {
    const TSetupKey* k = FindSetupKey(key);
    return k && k->Flags.Contains(TSetupKeyFlag::kfSensitive);
}

bool HasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool HasDotDotSegment(const std::string& s) {
    for (const std::string& part : SplitString(ReplaceAll(s, "\\", "/"), '/'))
        if (Trim(part) == "..") return true;
    return false;
}

IniDocument LoadDoc(const std::string& iniPath) { return IniFile(iniPath).Load(); }

void SaveDoc(const std::string& iniPath, const IniDocument& doc) {
    std::string dir = ExtractFileDir(iniPath);
    if (!dir.empty()) ForceDirectories(dir);
    IniFile(iniPath).Save(doc);
}

void FreeSlot(IniDocument& doc, const std::string& name) {
    int n = MachineSlotCount(doc);
    for (int i = 1; i <= n; ++i) {
        std::string key = "MACHINE" + std::to_string(i);
        if (doc.ValueExists(MachineNamesSection, key) && doc.Get(MachineNamesSection, key) == name) {
            doc.Set(MachineNamesSection, key, NotUsedSlot);
            return;
        }
    }
}

}  // namespace

bool IsMachineSectionKey(const std::string& key) {
    if (FindSetupKey(key)) return true;
    std::string u = UpperCase(key);
    if (u.rfind("PVI", 0) == 0) return KeyNumberIn(std::string_view(u).substr(3), 150);
    if (u.rfind("PVR", 0) == 0 || u.rfind("PVS", 0) == 0) return KeyNumberIn(std::string_view(u).substr(3), 75);
    if (u.size() >= 3 && u[0] == 'M') {
        size_t i = 1;
        while (i < u.size() && u[i] >= '0' && u[i] <= '9') ++i;
        std::string_view n = std::string_view(u).substr(1, i - 1);
        if (!KeyNumberIn(n, 100)) return false;
        if (i + 1 == u.size() && u[i] == 'N') return true;
        if (i < u.size() && u[i] == 'L') return KeyNumberIn(std::string_view(u).substr(i + 1), 9999);
    }
    return false;
}

std::vector<std::string> ListMachines(const std::string& iniPath, bool sorted) {
    std::vector<std::string> out = ListedMachines(LoadDoc(iniPath));
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    return out;
}

std::string CheckNewMachineName(const IniDocument& doc, const std::string& name) {
    if (Trim(name).empty()) return "Enter a Machine Name";
    if (Trim(name) != name) return "A Machine Name cannot begin or end with a blank";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']') return "A Machine Name cannot hold [ ] or control characters";
    if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
        return "A Machine Name cannot be in quotes";
    if (SameText(name, NotUsedSlot) || SameText(name, MachineNamesSection)) return "That Name is Reserved";
    for (int hub = 1; hub <= 4; ++hub)
        if (SameText(name, "HUB" + std::to_string(hub))) return "That Name is Reserved";
    for (const std::string& s : MachineSlots(doc))
        if (s != NotUsedSlot && SameText(s, name)) return "That Machine Already Exists";
    return {};
}

bool HubDefined(const std::string& iniPath, int hub) {
    IniDocument doc = LoadDoc(iniPath);
    std::string section = "HUB" + std::to_string(hub);
    return doc.ValueExists(section, "PORT") && doc.Get(section, "PORT") != "NA";
}

void RegisterMachineName(IniDocument& doc, const std::string& name) {
    std::string why = CheckNewMachineName(doc, name);
    if (!why.empty()) throw EMachineDefinitions(why);
    int n = MachineSlotCount(doc);
    for (int i = 1; i <= n; ++i) {
        std::string key = "MACHINE" + std::to_string(i);
        if (doc.Get(MachineNamesSection, key, NotUsedSlot) == NotUsedSlot) {
            doc.Set(MachineNamesSection, key, name);
            if (!doc.ValueExists(MachineNamesSection, "NUMBER"))
                doc.Set(MachineNamesSection, "NUMBER", std::to_string(n));
            return;
        }
    }
    doc.Set(MachineNamesSection, "NUMBER", std::to_string(n + 1));
    doc.Set(MachineNamesSection, "MACHINE" + std::to_string(n + 1), name);
}

void RegisterMachineName(const std::string& iniPath, const std::string& name) {
    IniDocument doc = LoadDoc(iniPath);
    RegisterMachineName(doc, name);
    SaveDoc(iniPath, doc);
}

void DeleteMachineDefinition(const std::string& iniPath, const std::string& name) {
    IniDocument doc = LoadDoc(iniPath);
    doc.EraseSection(name);
    FreeSlot(doc, name);
    SaveDoc(iniPath, doc);
}

void RenameMachineDefinition(const std::string& iniPath, const std::string& oldName, const std::string& newName) {
    IniDocument doc = LoadDoc(iniPath);
    if (SameText(oldName, newName)) {
        // Only the letters change: the slot and the section keep their place.
        auto values = doc.Values(oldName);
        FreeSlot(doc, oldName);
        RegisterMachineName(doc, newName);
        doc.EraseSection(oldName);
        doc.ReplaceSection(newName, values);
        SaveDoc(iniPath, doc);
        return;
    }
    RegisterMachineName(doc, newName);
    auto values = doc.Values(oldName);
    doc.EraseSection(newName);
    if (!values.empty()) doc.ReplaceSection(newName, values);
    doc.EraseSection(oldName);
    FreeSlot(doc, oldName);
    SaveDoc(iniPath, doc);
}

void ExportMachineSettings(const std::string& iniPath, const std::string& machine, const std::string& zvsPath) {
    std::string out;
    for (const auto& [k, v] : LoadDoc(iniPath).Values(machine)) out += k + "=" + v + "\r\n";
    int code = 0;
    if (!WriteFileAtomic(zvsPath, out, &code)) throw EInOutError(IoCodeText(code), code);
}

TZvsImportPlan ReadSettingsFile(const std::string& zvsPath) {
    std::string bytes;
    int code = 0;
    if (!ReadFileBytes(zvsPath, bytes, &code)) throw EInOutError(IoCodeText(code), code);
    TZvsImportPlan plan;
    size_t i = 0;
    int lineNo = 0;
    while (i < bytes.size()) {
        size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        std::string line = bytes.substr(i, j - i);
        ++lineNo;
        if (j < bytes.size() && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ++j;
        i = j + 1;
        size_t eq = line.find('=');
        if (line.empty() || eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        std::string why;
        if (!IsMachineSectionKey(key)) why = "not a machine setting";
        else if (HasControl(value)) why = "control characters in the value";
        else if (IsFolderKey(key) && HasDotDotSegment(value)) why = "\"..\" in a folder";
        if (!why.empty()) plan.Rejected.push_back({lineNo, line, why});
        else {
            plan.Values.emplace_back(key, value);
            if (IsSensitiveKey(key))
                plan.Sensitive.push_back(key);
        }
    }
    return plan;
}

void ImportMachineSettings(const std::string& iniPath, const std::string& newName, const TZvsImportPlan& plan) {
    IniDocument doc = LoadDoc(iniPath);
    RegisterMachineName(doc, newName);
    doc.EraseSection(newName);
    for (const auto& [k, v] : plan.Values)
        if (IsMachineSectionKey(k) && !HasControl(v)) doc.Set(newName, k, v);
    SaveDoc(iniPath, doc);
}

}  // namespace nv
