#pragma once
// The workshop's clipboard text: a header line, then one description line per
// entity with coordinates relative to the centre of the copied geometry.
#include <string>
#include <vector>

#include "geometry/tg_entity.h"

namespace nv {

class TWorkshopModel;

inline constexpr const char* WorkshopClipboardHeader = "*** VKW Geometry ***";
// Bounds on text taken from the clipboard.
inline constexpr size_t WorkshopClipboardMaxBytes = 16u << 20;
inline constexpr size_t WorkshopClipboardMaxEntities = 200000;
inline constexpr size_t WorkshopClipboardMaxValueLength = 255;

// The centre of the selected entities' extents; the origin when none is selected.
void SelectionCentre(const TWorkshopModel& model, double& x, double& y);
// The clipboard text of the selected entities (the header alone when none).
std::string WorkshopClipboardText(const TWorkshopModel& model);

// The number after Key in a description line: the key must begin a word, and
// its value runs to the next blank. A missing key or an empty value is 0.
// False when the value is no number (Value 0).
bool ValueAfterKey(const std::string& key, const std::string& line, double& value);

enum class TClipboardParse { Geometry, Foreign, Malformed };
// Reads clipboard text. Foreign: not workshop text, nothing to paste.
// Malformed: workshop text with a value that is no number or a bound passed;
// Error says which line, and nothing is pasted.
TClipboardParse ParseWorkshopClipboard(const std::string& text, std::vector<tgEntity>& entities, std::string& error);

}  // namespace nv
