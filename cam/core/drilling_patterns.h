#pragma once
// Hole patterns (bolt circle, linear row, grid, rectangle outline) turned
// into one canned-cycle block per hole and the cycle cancel.
#include <string>
#include <vector>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TDrillingInput {
    // Shared cycle values.
    int Cycle = 81;
    double RapidPlane = 0.1, Depth = -0.5, BaseX = 0, BaseY = 0, Feed = 5, Peck = 0;
    int Pattern = 0;  // 0 bolt circle, 1 linear, 2 grid, 3 rectangle
    // Bolt circle (angles in degrees).
    int BoltHoles = 8;
    double BoltDiameter = 3, FirstAngle = 0, LastAngle = 180;
    bool Clockwise = true, FullCircle = true;
    // Linear.
    int LinearHoles = 8;
    bool EndPointKnown = false;
    double EndX = 1, EndY = 0, Pitch = 1, LinearAngle = 0;
    // Grid.
    int Columns = 8, Rows = 8;
    double ColumnPitch = 1, RowPitch = 1, GridAngle = 0;
    bool GridXFirst = true;
    // Rectangle: the side lengths are first to last hole of a side.
    int RectColumns = 8, RectRows = 8;
    double RectWidth = 1, RectHeight = 1, RectAngle = 0;
    bool RectXFirst = true;
};

// The holes of the chosen pattern in drilling order (base point added).
std::vector<TCamPoint> DrillingHoles(const TDrillingInput& in);
// The message that refuses the input, or empty.
std::string CheckDrillingInput(const TDrillingInput& in);
// Sets the machine, writes the whole program; nothing written on a refusal.
TCamResult WriteDrillingProgram(const TDrillingInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
