#pragma once
// "NC-File Information": the active program's name, size (with its length
// as paper tape at ten characters per inch), modified state, extents and
// motion-block counts.
#include <string>
#include <vector>

namespace nv {

class TMDIChild;

// The dialog's lines, in their order: file name, characters, lines, feet,
// metres, modified, X/Y/Z minimum and maximum, G00..G03 counts. Computing
// the extents and counts may show the plotter's progress window.
std::vector<std::string> NcInfoLines(TMDIChild& window);
// Shows the lines modally with an OK button.
void ShowNcInfo(TMDIChild& window);

}  // namespace nv
