#pragma once
// Lathe facing passes: equal steps of Z from the stock's face down to the
// part's face, each pass cutting across the face in X.
#include <string>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TLatheFacingInput {
    bool TowardCentre = true;
    double LargestDiameter = 2.0, SmallestDiameter = 0.0, StockAllowance = 0.0;
    double PartFaceZ = 0.0, StockFaceZ = 0.25, MaxDepth = 0.125, Clearance = 0.1;
    double ToolRadius = 0.03125, Feed = 0.012;
};

struct TFacingPlan {
    int Passes = 0;
    double Step = 0;
};

// The message that refuses the input, or empty; Plan gets the passes.
std::string PlanLatheFacing(const TLatheFacingInput& in, TFacingPlan& plan);
TCamResult WriteLatheFacingProgram(const TLatheFacingInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
