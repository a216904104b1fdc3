#pragma once
// The wizards' dialogs. Each keeps its entries for the run, checks every
// number before it writes anything, stays open on an error, and on OK
// leaves the program it wrote on the clipboard (returning mrOk).
#include <string>

namespace nv {

int ShowDrillingPatternsDialog();
int ShowLatheFacingDialog();
int ShowLatheGroovingDialog();
// The thread cycle wizard; its import box starts with the clipboard's text.
int ShowThreadCycleDialog();
// The basic motion wizard for the machine of the setup; lathe mode from
// its machine type.
int ShowBasicMotionDialog();
// The milling wizards.
int ShowMillFacingDialog();
int ShowThreadMillingDialog();
int ShowCircularPocketDialog();
int ShowRectanglePocketDialog();

}  // namespace nv
