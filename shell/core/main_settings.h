#pragma once
// The main settings file "ZVX2020.INI" (MainIniPath): section GENERAL with the
// program-wide options, section MRU with the twelve recent files.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/ini_file.h"
#include "platform/base/set.h"

namespace nv {

// Decimal places of the reals written to GENERAL.
constexpr int SettingsRealDecimals = 5;

// The keys of GENERAL, one row each in a table that drives load, save and
// the DNC summary: the key, its stored form, the shared variable it fills,
// its default, and the summary's label.
enum class TGeneralKeyKind {
    gkBool,    // "1" or "0"; any number but 0 reads as true
    gkInt,     // a decimal or 0x number
    gkWord,    // a 16-bit number
    gkDelay,   // timer ticks, stored as seconds or as negative ticks (DelayToSettings)
    gkReal,    // a number text (below)
    gkText,    // text as it stands
    gkFolder,  // a folder, read through SettingsFolder
};
enum class TGeneralKeyFlag {
    gfNotSaved,         // read only: the program never writes it
    gfSelectedMachine,  // written from the machine box's selection
};
struct TGeneralKey {
    const char* Key;
    TGeneralKeyKind Kind;
    std::variant<bool*, int*, uint16_t*, double*, std::string*> Variable;
    const char* Default = nullptr;  // nullptr: a missing key leaves the variable as it is
    platform::Set<TGeneralKeyFlag> Flags{};
    const char* ReportLabel = nullptr;  // the DNC summary's label
    void (*Load)(const platform::IniDocument&) = nullptr;  // a group read together
};
// The row of a key (without regard to case), or nullptr.
const TGeneralKey* FindGeneralKey(const std::string& key);
// The variable's value as the DNC summary shows it.
std::string GeneralKeyReportText(const TGeneralKey& key);

// Reads GENERAL into the shared variables (a missing file or key gives the
// defaults). Number-text keys accept a plain number ('.' or ',') and else
// go through the expression evaluator (TryEvaluateText, or the one set with
// SetSettingsNumberEvaluator); text that evaluates to nothing gives 0 with
// the maths library's warning.
void LoadGeneralSettings();
// Writes the keys the program owns in one step (the file is replaced whole);
// selectedMachine is the machine box's selection (CMACHINE). Raises the INI
// layer's "Unable to write to" error when the file cannot be written.
void SaveGeneralSettings(const std::string& selectedMachine);
// Replaces the expression evaluator for number-text keys (true and the value on
// success); an empty function restores the maths library's.
void SetSettingsNumberEvaluator(std::function<bool(const std::string&, double&)> evaluator);

// The twelve MRU entries (index 0 the most recent; missing keys give "").
std::vector<std::string> LoadRecentFiles();
void SaveRecentFiles(const std::vector<std::string>& files);
// Moves or inserts the name at the top; the list never holds it twice and
// always has twelve entries.
void AddRecentFile(std::vector<std::string>& files, const std::string& name);

// Seconds and 55-ms timer ticks, with integer division.
int SettingsSecsToTicks(int seconds);
int SettingsTicksToSecs(int ticks);
// A delay stored in GENERAL: negative values are ticks, others seconds.
int DelayFromSettings(int stored);
// The stored form of a delay in ticks: seconds when that is exact, else
// the ticks as a negative value, so that no delay is lost on the way back.
int DelayToSettings(int ticks);

}  // namespace nv
