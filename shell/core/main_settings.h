#pragma once
// The main settings file "ZVX2020.INI" (MainIniPath): section GENERAL with the
// program-wide options, section MRU with the twelve recent files.
#include <functional>
#include <string>
#include <vector>

namespace nv {

// Decimal places of the reals written to GENERAL.
constexpr int SettingsRealDecimals = 5;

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
