#pragma once
// Face milling of a rectangular or round top face: parallel passes at one
// depth, joined at their ends by half-circle loops outside the stock, the
// whole pattern turned by a base angle about the base point.
#include <string>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TMillFacingInput {
    double ToolDiameter = 1.0;
    double Width = 6.0;   // along X, or the circle's diameter
    double Height = 4.0;  // along Y (not used for a circle)
    double BaseX = 0, BaseY = 0;  // lower left corner, or the circle's centre
    double BaseAngle = 0;         // degrees
    double Stepover = 0.5;
    double Clearance = 0.1, Depth = -0.25, SideClearance = 0.1;
    double Feed = 10, LoopFeed = 50;
    bool AlongY = false;  // passes along Y, stepping in +X
    bool Circle = false;
};

// The message that refuses the input, or empty.
std::string CheckMillFacingInput(const TMillFacingInput& in);
// Sets the machine and writes the whole program; nothing written on a refusal.
TCamResult WriteMillFacingProgram(const TMillFacingInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
