#pragma once
// The machine parameter table the backplotter reads: 150 integers (PVI),
// 75 reals (PVR) and 75 strings of at most 16 characters (PVS), kept under the
// keys PVI1..PVI150, PVR1..PVR75, PVS1..PVS75 of the machine's own section of
// "WPOSTS.INI", and in machine files (".MCH") one parameter per line.
#include <array>
#include <cstdint>
#include <string>

namespace nv {

constexpr int ParamIntCount = 150;
constexpr int ParamRealCount = 75;
constexpr int ParamStringCount = 75;
constexpr int ParamStringLength = 16;
constexpr int32_t NoIntValue = -9999;
constexpr double NoRealValue = -9999.0;
extern const char* const NoStringValue;  // "NONE"

struct TMachineParameters {
    // Indexed from 1; element 0 is unused.
    std::array<int32_t, ParamIntCount + 1> PVI{};
    std::array<double, ParamRealCount + 1> PVR{};
    std::array<std::string, ParamStringCount + 1> PVS{};

    // The values a new machine starts with.
    void SetNewMachine();

    static bool IntHasValue(int32_t v) { return v != NoIntValue; }
    static bool RealHasValue(double v) { return v > NoRealValue; }
    static bool StringHasValue(const std::string& v) { return v != NoStringValue && v != "@"; }
};

// The section that holds a machine's table: the machine's own section, so
// that "Mill.2" and "Mill" never share a table.
std::string ParameterSection(const std::string& machineName);
// The section the table was kept in by earlier versions: the name without
// its folder ("\" or ":") and without its last "." and what follows.
std::string LegacyParameterSection(const std::string& machineName);

// Reads the 300 keys of the machine's section, each with the held value as
// its default (missing, empty or unreadable values keep it; strings are cut
// to 16 characters). A machine whose own section has no table yet, while
// the section of its old reduced name has one that no listed machine owns,
// reads that one. Returns true.
bool LoadParameters(const std::string& iniPath, const std::string& machineName, TMachineParameters& table);
// Writes the 300 keys in order PVI, PVR, PVS into the machine's section, in
// one step (nothing of the section is changed when the write fails, which
// raises the INI layer's "Unable to write to" error). Returns true.
bool SaveParameters(const std::string& iniPath, const std::string& machineName, const TMachineParameters& table);

// Machine files. Writing raises EInOutError when the file cannot be written
// (the old file is left as it was). Reading applies the lines it can use and
// sets PVS74 to the file's name; EInOutError when the file cannot be read.
std::string MachineFileText(const TMachineParameters& table);
void WriteMachineFile(const std::string& path, const TMachineParameters& table);
void ApplyMachineFileText(const std::string& text, TMachineParameters& table);
void ReadMachineFile(const std::string& path, TMachineParameters& table);

}  // namespace nv
