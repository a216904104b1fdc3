#pragma once
// The machine list of "WPOSTS.INI" (section "MACHINE NAMES": NUMBER and the
// slots MACHINE1..MACHINEn), read the same way by the main window's machine
// box, the setup dialog and the DNC summary.
#include <string>
#include <vector>

#include "platform/base/ini_file.h"

namespace nv {

extern const char* const MachineNamesSection;  // "MACHINE NAMES"
extern const char* const NotUsedSlot;          // "Not Used"

// Slot keys run from MACHINE1 to MACHINE9999; a NUMBER beyond that (a
// damaged list) counts no further.
constexpr int MaxMachineSlots = 9999;

// The number of machine slots: NUMBER, at most MaxMachineSlots. A missing
// NUMBER counts the slots that hold a MACHINEn key, so that listing and
// adding agree (adding never overwrites a listed machine).
int MachineSlotCount(const platform::IniDocument& doc);
// Slot values 1..count ("Not Used" for free slots), in one pass over the list.
std::vector<std::string> MachineSlots(const platform::IniDocument& doc);
// The machines of the list in slot order (every slot that is not "Not Used").
std::vector<std::string> ListedMachines(const platform::IniDocument& doc);

}  // namespace nv
