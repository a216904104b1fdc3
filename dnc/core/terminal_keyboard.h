#pragma once
// The keyboard emulator: maps keys pressed in the terminal window to the
// bytes a terminal of a given kind sends. The maps live in a key-map file in
// the INI record database format, one record per emulation (key field
// "EMULATOR", then "Key1" .. "Key100"); each key entry reads
// "virtual key,shift code,sequence".
#include <cstdint>
#include <string>
#include <vector>

#include "comm/base/ini_record_db.h"

namespace nv {

constexpr int kKeyMapEntries = 100;
constexpr int kKeySequenceMax = 20;
constexpr int kEmulationNameMax = 30;

// Filled for every key press, shared with the window.
struct TKeyRecord {
    uint16_t VirtualKey = 0;
    uint16_t ShiftCode = 0;
    bool Extended = false;
    bool Found = false;
    uint8_t KeyboardState[256] = {};
    std::string Sequence;
};

struct TKeyEntry {
    int32_t VirtualKey = 0;
    int32_t ShiftCode = 0;
    std::string Sequence;
};

struct KeyboardEmulatorData {
    std::string FileName;
    std::string Emulation;
    bool ProcessAllKeys = false;
    bool ProcessExtended = false;
    char Names[121] = {};  // NUL-separated emulation names
    TKeyEntry Keys[kKeyMapEntries];
    PIniDatabase Db = nullptr;
};
using PKeyboardEmulatorData = KeyboardEmulatorData*;

// 0 or a negative code; on failure data is left null.
int InitKeyboardEmulator(const std::string& fileName, PKeyboardEmulatorData& data);
void DoneKeyboardEmulator(PKeyboardEmulatorData& data);
int NumEmulations(PKeyboardEmulatorData data);
int ReadEmulationNames(PKeyboardEmulatorData data);
std::vector<std::string> EmulationNames(PKeyboardEmulatorData data);
void SelectEmulation(PKeyboardEmulatorData data, const std::string& name);
int LoadKeyTable(PKeyboardEmulatorData data);
void MapKey(PKeyboardEmulatorData data, int virtualKey, TKeyRecord& record);

// One key entry's text parsed; a virtual key or shift code that is not a
// number raises EConvertError.
TKeyEntry ParseKeyEntry(const std::string& text);
// 2 when Ctrl is up, plus 4 when Alt is up, plus 8 when Shift is up.
uint16_t ShiftCodeFromState(const uint8_t* keyboardState);

}  // namespace nv
