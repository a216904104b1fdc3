#pragma once
// A rectangular pocket with rounded corners, or a slot with round ends,
// turned by a base angle about its centre: roughing by inward rings, entered
// by a plunge or a helical ramp at the centre, contour passes that widen the
// pocket to the stock allowance and a finishing contour at the wall, at one
// depth or in levels.
#include <string>
#include <vector>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TRectanglePocketInput {
    bool Slot = false;
    int Procedure = 2;  // 0 rough only, 1 finish only, 2 rough and finish
    bool Clockwise = true;
    double Depth = -0.5, Clearance = 0.1, ZFeed = 2.0, BaseAngle = 0.0;  // degrees
    double ToolDiameter = 0.375, Stepover = 0.25, Stock = 0.0, Feed = 4.0;
    double CentreX = 0, CentreY = 0;
    double CornerRadius = 0.5;  // a slot's is half its height
    double Width = 6.0, Height = 4.0;
    bool Levels = false;
    double TopZ = 0.0, LevelStep = 0.25;  // the step's size counts, not its sign
    bool HelicalEntry = false;
    double EntryDiameter = 0.75;
};

// One roughing ring: its corners in cutting order, closed (the first again
// at the end).
using TPocketRing = std::vector<TCamPoint>;

// The message that refuses the input, or empty.
std::string CheckRectanglePocketInput(const TRectanglePocketInput& in);
// The roughing rings from the innermost out (none for a slot).
std::vector<TPocketRing> RectanglePocketRings(const TRectanglePocketInput& in);
TCamResult WriteRectanglePocketProgram(const TRectanglePocketInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
