#include "cam/core/drill_depth.h"

#include <cmath>

#include "cam/core/g76_cycle.h"
#include "shell/maths/wmathlib.h"

namespace nv {

const TCenterDrill kCenterDrills[kCenterDrillCount] = {
    {-1, 0.125, 0.025, 0.03, 1.125},          {0, 0.125, 0.03125, 0.038, 1.125},
    {1, 0.125, 0.046875, 0.046875, 1.25},     {2, 0.1875, 0.078125, 0.078125, 1.875},
    {3, 0.25, 0.109375, 0.109375, 2.0},       {4, 0.3125, 0.125, 0.125, 2.125},
    {5, 0.4375, 0.1875, 0.1875, 2.75},        {6, 0.5, 0.21875, 0.21875, 3.0},
    {7, 0.625, 0.25, 0.25, 3.25},             {8, 0.75, 0.3125, 0.3125, 3.5},
};

const TCenterDrill& CenterDrill(int number) { return kCenterDrills[number + 1]; }

bool CenterDrillRange(double hole, int& first, int& last) {
    if (CenterDrill(-1).Tip > hole || hole > CenterDrill(8).Body) return false;
    first = -1;
    while (first < 8 && CenterDrill(first).Body < hole) ++first;
    last = 8;
    while (last > -1 && CenterDrill(last).Tip > hole) --last;
    return first <= last;
}

std::vector<std::string> CenterDrillItems(double hole, int& first) {
    std::vector<std::string> items;
    int last = 0;
    if (!CenterDrillRange(hole, first, last)) return items;
    for (int n = first; n <= last; ++n) {
        const TCenterDrill& d = CenterDrill(n);
        std::string s = n == -1 ? "Drill #00 --" : "Drill #" + std::to_string(n) + "  --";
        s += " Body = " + StrippedReal(d.Body) + " Tip = " + StrippedReal(d.Tip);
        items.push_back(s);
    }
    return items;
}

std::string ComputeDrillDepth(const TDrillDepthInput& in, double& z) {
    constexpr double kTan30 = 0.577350269;  // the 60-degree countersink
    const double v = in.Value;
    const bool tipUsed = in.Type == ddChamfer || in.Type == ddFullDepth || in.Type == ddThrough;
    if (tipUsed && in.TipAngle <= 0) return "Tip Angle Must be Greater than Zero";
    const double halfTip = in.TipAngle / 2 * DegToRad;
    switch (in.Type) {
        case ddAbsolute:
            z = v;
            break;
        case ddChamfer:
            z = -(v / 2) / std::tan(halfTip);
            break;
        case ddCenterDrill: {
            int first = 0, last = 0;
            if (!CenterDrillRange(v, first, last)) return kNoCenterDrillMessage;
            if (in.Drill < first || in.Drill > last) return "No Center Drill Selected for that Diameter Hole";
            const TCenterDrill& d = CenterDrill(in.Drill);
            if (NearZero(v - d.Tip))
                z = -d.PilotLength;
            else if (NearZero(v - d.Body))
                z = -d.PilotLength - (d.Body - d.Tip) / 2 / kTan30;
            else
                z = -d.PilotLength - (v - d.Tip) / 2 / kTan30;
            break;
        }
        case ddFullDepth:
        case ddThrough:
            z = -(std::fabs(v) + (in.ToolDiameter / 2) / std::tan(halfTip));
            if (in.Type == ddThrough) z -= in.Extra;
            break;
        default:
            return "Unknown depth type";
    }
    z += in.Top;
    return {};
}

}  // namespace nv
