#pragma once
// A round pocket or a bored hole: roughing from a pilot hole (or the centre)
// by concentric circles, a spiral of half circles or helical circles, at one
// depth or in levels, leaving a stock allowance on the wall; then a
// finishing circle at the wall, flat or helical, at one depth or in levels.
// The wall may carry a draft angle.
#include <string>
#include <vector>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TCircularPocketInput {
    int Procedure = 0;  // 0 rough only, 1 finish only, 2 rough and finish
    bool Clockwise = false;
    int Pattern = 0;  // roughing: 0 concentric circles, 1 spiral of arcs, 2 helical
    bool HelicalFinish = false;
    double ToolDiameter = 0.5, Depth = -0.5, Stepover = 0.25, Clearance = 0.1, Stock = 0.0;
    double PilotRadius = 0.375, Draft = 0.0;  // draft in degrees
    double ZFeed = 1.0, RoughFeed = 2.0, FinishFeed = 3.0;
    double CentreX = 0, CentreY = 0, Radius = 2.0;
    bool RoughLevels = false, FinishLevels = false;
    double TopZ = 0.0, RoughStep = 0.25, FinishStep = 0.25;  // the steps' sizes count, not their signs
    bool Outward = true, PlungeAtCentre = false, StayDown = false;
};

// The Z of each level from top down by step, the last one on the depth
// (never below it).
std::vector<double> PocketLevels(double top, double step, double depth);

// The message that refuses the input, or empty.
std::string CheckCircularPocketInput(const TCircularPocketInput& in);
TCamResult WriteCircularPocketProgram(const TCircularPocketInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
