#pragma once
// The machine definitions file "WPOSTS.INI": the machine list (section
// "MACHINE NAMES"), one section per machine, the hub sections HUB1..HUB4, and
// the machine settings files (".ZVS") that carry one machine's section.
//
// Every change is built in memory and renamed over the old file, so a failed
// write never leaves a section half old, half new.
#include <string>
#include <vector>

#include "platform/base/ini_file.h"
#include "shell/core/machine_list.h"

namespace nv {


// Raised for names and files that are refused; Message() is shown as is.
class EMachineDefinitions : public platform::Exception {
public:
    using Exception::Exception;
};

// The listed machines: every slot that is not "Not Used", in slot order or sorted.
std::vector<std::string> ListMachines(const std::string& iniPath, bool sorted);

// "" when the name may name a new machine; else the reason. Refused: empty
// names or names with blanks at either end, control characters, "[" or "]",
// names in quotes, "Not Used", the list and hub sections, and names that are
// already listed (without regard to case: "That Machine Already Exists").
std::string CheckNewMachineName(const platform::IniDocument& doc, const std::string& name);
// True when a hub section counts as defined (PORT present and not "NA").
bool HubDefined(const std::string& iniPath, int hub);

// Registers the name in the first free slot or a new last slot (EMachineDefinitions
// for a refused name). The section is not touched.
void RegisterMachineName(const std::string& iniPath, const std::string& name);
void RegisterMachineName(platform::IniDocument& doc, const std::string& name);
// Erases the section (table and macros included) and frees the first slot
// holding exactly that name.
void DeleteMachineDefinition(const std::string& iniPath, const std::string& name);
// Registers the new name, moves every key of the old section (parameter
// table and macros included) into the new one, erases the old section and
// frees its slot, all in one step.
void RenameMachineDefinition(const std::string& iniPath, const std::string& oldName, const std::string& newName);

// Export: every key of the section as "key=value" lines ending CR LF.
void ExportMachineSettings(const std::string& iniPath, const std::string& machine, const std::string& zvsPath);

// One line of a settings file that import refuses, with the reason.
struct TZvsRejectedLine {
    int Line = 0;
    std::string Text;
    std::string Reason;
};
// A settings file read for import: the key/value pairs that will be written,
// and the lines that will not (shown to the user before anything is written).
struct TZvsImportPlan {
    std::vector<std::pair<std::string, std::string>> Values;
    std::vector<TZvsRejectedLine> Rejected;
    // Accepted keys that decide where received files go or whether they may
    // overwrite (the folders and RMTOVERWRITE): the preview points them out.
    std::vector<std::string> Sensitive;
};
// Reads a settings file: lines without "=" are skipped; the key is the text
// before the first "=", the value the rest. Only the keys a machine section
// defines are taken (the setup keys, PVI/PVR/PVS, the macro keys M<n>N and
// M<n>L<k>); values with control characters and folder values with ".."
// are refused. Raises EInOutError when the file cannot be read.
TZvsImportPlan ReadSettingsFile(const std::string& zvsPath);
// Registers the new machine and writes the plan's values into its section,
// in one step (EMachineDefinitions for a refused name).
void ImportMachineSettings(const std::string& iniPath, const std::string& newName, const TZvsImportPlan& plan);
// True when the key is one a machine section defines.
bool IsMachineSectionKey(const std::string& key);

}  // namespace nv
