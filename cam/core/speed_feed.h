#pragma once
// The speed and feed calculator: spindle speed, surface speed, feed per
// minute, feed per revolution and chip load kept consistent as any of them
// is edited, the time of a cut with acceleration and deceleration, and the
// chip load corrected for chip thinning at a light radial depth. The fields
// are texts (expressions), as the dialog holds them.
#include <string>

namespace nv {

struct TSpeedFeedFields {
    bool Turning = false;
    bool Metric = false;
    std::string Diameter = "0.50000", Teeth = "4.00000", ChipLoad = "0.04000", Rpm = "763.94373",
                SurfaceSpeed = "100.00000", FeedPerMinute = "122.23100", FeedPerRev = "0.16000",
                CutLength = "1.00000", Acceleration = "0.20000", RadialDepth = "0.09000";
    std::string AdjustedChipLoad = "0.00000", AdjustedFeed = "0.00000";
    // The time the default fields give, as a recalculation would show it.
    std::string CutTime = DefaultCutTime();
    static std::string DefaultCutTime();
};

// What a field left asks for: 1 from the surface speed (diameter, teeth,
// surface speed, cut length, acceleration), 3 from the spindle speed, 5
// from the feed per minute, 6 from the feed per revolution.
enum TSpeedFeedCase { sfFromSurfaceSpeed = 1, sfFromRpm = 3, sfFromFeed = 5, sfFromFeedPerRev = 6 };

// Recalculates the fields for the case; empty on success, else the message
// of a value that would divide by zero (the fields then stay as they were).
std::string RecalculateSpeedFeed(TSpeedFeedFields& f, int kase);
// Minutes of a cut of length L at feed F (per minute) with acceleration g
// (in standard gravities, in inches or, metric, millimetres): the move
// accelerates to F, runs and brakes; one too short to reach F accelerates
// for half its length and brakes for the other half.
double CutMinutes(double length, double feed, double g, bool metric);
std::string CutTimeText(double minutes);
// The report of OK, lines ended by CR LF, with the NC words to copy.
std::string SpeedFeedReport(const TSpeedFeedFields& f);

}  // namespace nv
