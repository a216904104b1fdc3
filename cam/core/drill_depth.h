#pragma once
// The drill depth calculator: the Z to program for a drill or centre drill
// from an absolute Z, a chamfer diameter, a standard centre drill and the
// hole diameter it must leave, the depth of the full diameter, or a through
// hole, with the tip's length taken into account.
#include <string>
#include <vector>

namespace nv {

struct TCenterDrill {
    int Number;  // -1 for #00
    double Body, Tip, PilotLength, Overall;
};
inline constexpr int kCenterDrillCount = 10;
extern const TCenterDrill kCenterDrills[kCenterDrillCount];  // #00 to #8
const TCenterDrill& CenterDrill(int number);                 // -1 to 8

enum TDrillDepthType { ddAbsolute = 1, ddChamfer = 2, ddCenterDrill = 3, ddFullDepth = 4, ddThrough = 5 };

inline constexpr const char* kNoCenterDrillMessage = "Standard Center Drill Not Available for that Diameter Hole";

// The drills that can leave a hole of the diameter: false when none can.
bool CenterDrillRange(double hole, int& first, int& last);
// The list's lines for the hole ("Drill #3  -- Body = .25 Tip = .109375").
std::vector<std::string> CenterDrillItems(double hole, int& first);

struct TDrillDepthInput {
    int Type = ddAbsolute;
    double ToolDiameter = 0.375, TipAngle = 118.0;
    double Value = -0.5;  // the Z, chamfer diameter, hole diameter or depth, by type
    double Top = 0.0, Extra = 0.0;
    int Drill = -2;  // the selected centre drill's number; -2 when none is selected
};

// The depth, or the message that refuses the input (a centre drill not
// chosen or not in the list for the hole, a tip angle of zero or less where
// the tip is used).
std::string ComputeDrillDepth(const TDrillDepthInput& in, double& z);

}  // namespace nv
