#pragma once
// Lathe grooves with a grooving tool of a given width: a straight groove on
// a diameter (external or internal), one in a face, or a part-off; rough
// plunges side by side, optional pecking and dwell, and finishing passes
// down both walls with rounded or chamfered edges.
#include <string>

#include "cam/core/cam_common.h"

namespace nv {

class tncpost;

struct TLatheGroovingInput {
    int Type = 0;  // 0 diameter, 1 face, 2 part-off
    double Edit1 = 0.0, Edit2 = -1.0, Edit3 = 2.0;  // by type: Zr, Zl, D / diameters, Zface / Dmax, Dmin, Zt
    double Depth = 0.5, Corner = 0.0625;
    bool Chamfer = false;
    double BottomRadius = 0.125, ToolWidth = 0.25, ToolCorner = 0.003, Clearance = 0.1, Dwell = 0;
    double Feed = 0.008;
    bool FirstOption = true;  // "Rough Right to Left" / "Start at Small Diameter"
    bool Internal = false;
    double FaceZ = 0.0;  // Zf, the part's face for the approach (diameter grooves)
    bool Peck = false;
    double PeckDepth = 0.25, PeckRetract = 0.002;
};

TCamResult WriteLatheGroovingProgram(const TLatheGroovingInput& in, const std::string& machine, tncpost& post);

}  // namespace nv
