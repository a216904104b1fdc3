#pragma once
// The engraving wizard and the shop calculators' dialogs. Each keeps its
// entries for the run; the modal ones stay open on an error and on OK leave
// their result (a program, a report or a number) on the clipboard,
// returning mrOk.
#include <string>

namespace nv {

// Where the engraver finds its fonts (with a trailing '/'): beside the
// program unless set.
std::string EngraverFontFolder();
void SetEngraverFontFolder(const std::string& folder);

int ShowEngraverDialog();
int ShowSpeedFeedDialog();
int ShowDrillDepthDialog();
int ShowTriangleDialog();

// Starts the desktop's own calculator; false when none is installed.
bool StartSystemCalculator();

}  // namespace nv
