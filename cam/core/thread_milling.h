#pragma once
// Helical thread milling about a centre point: an optional rough pass that
// leaves stock, then the finish pass; straight threads as full-circle
// helical arcs, tapered ones as a polyline helix whose radius shrinks with
// depth; entered and left radially or by tangent arcs with lead lines.
#include <string>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TThreadMillingInput {
    double MajorDiameter = 1.0, ToolDiameter = 0.5, Feed = 5.0;
    double OriginX = 0, OriginY = 0, Clearance = 0.1, TopZ = 0;
    double TaperAngle = 0, StepAngle = 1.0;  // degrees
    int Threads = 16;
    double Pitch = 0.0625;
    bool RoughPass = false;
    double Stock = 0;
    bool Clockwise = true, Internal = true;
    // Entry and exit.
    double StartAngle = 0;  // degrees: the whole path turned about the origin
    bool Arcs = false;
    double ArcRadius = 0.375, Sweep = 30, LeadLength = 0.25;  // sweep in degrees
    bool Compensation = false;
    int CompensationNumber = 1;
};

// The message that refuses the input, or empty.
std::string CheckThreadMillingInput(const TThreadMillingInput& in);
TCamResult WriteThreadMillingProgram(const TThreadMillingInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
