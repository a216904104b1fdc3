#include "shell/core/machine_list.h"

#include <algorithm>

#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

using platform::IniDocument;

const char* const MachineNamesSection = "MACHINE NAMES";
const char* const NotUsedSlot = "Not Used";

namespace {

// The slot number of a "MACHINEn" key (n = 1..MaxMachineSlots, no leading
// zero), or 0.
int SlotOfKey(const std::string& key) {
    if (key.size() < 8 || key.size() > 11 || !platform::SameText(key.substr(0, 7), "MACHINE") || key[7] == '0')
        return 0;
    int n = 0;
    for (size_t i = 7; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n <= MaxMachineSlots ? n : 0;
}

}  // namespace

int MachineSlotCount(const IniDocument& doc) {
    std::string number = doc.Get(MachineNamesSection, "NUMBER", "");
    if (!number.empty()) return std::clamp(platform::StrToIntDef(number, 0), 0, MaxMachineSlots);
    int highest = 0;
    for (const std::string& key : doc.Keys(MachineNamesSection)) highest = std::max(highest, SlotOfKey(key));
    return highest;
}

std::vector<std::string> MachineSlots(const IniDocument& doc) {
    const int n = MachineSlotCount(doc);
    std::vector<std::string> out(static_cast<size_t>(n), NotUsedSlot);
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (const auto& [key, value] : doc.Values(MachineNamesSection)) {
        int slot = SlotOfKey(key);
        if (slot < 1 || slot > n || seen[static_cast<size_t>(slot - 1)]) continue;  // the first of two keys wins
        seen[static_cast<size_t>(slot - 1)] = true;
        out[static_cast<size_t>(slot - 1)] = value;
    }
    return out;
}

std::vector<std::string> ListedMachines(const IniDocument& doc) {
    std::vector<std::string> out;
    for (std::string& s : MachineSlots(doc))
        if (s != NotUsedSlot) out.push_back(std::move(s));
    return out;
}

}  // namespace nv
