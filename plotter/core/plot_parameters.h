#pragma once
// The machine parameters the backplotter reads, by name. The parameter
// table keeps them by number (keys "PVI", "PVR" and "PVS" + n of the
// machine's section); the readers take them from here, so that the numbers
// stand only here and in the table's own loading (plot_state.cpp). The
// machine's G codes are integer parameters too: the G code table below
// names the parameter of each function. Each accessor returns the stored
// value as it is, unset values included (NoIntValue, NoRealValue,
// NoStringValue).
#include <array>
#include <string>

#include "plotter/core/plot_state.h"

namespace nv {

// The kinds of machine (MachineKind).
enum : int32_t { kMachineMill = 1, kMachineLathe = 2, kMachinePunch = 3, kMachineEdm = 4, kMachineFlame = 5 };

// ---- integers
// The machine: 1 mill, 2 lathe, 3 punch, 4 EDM, 5 flame.
inline int32_t MachineKind(const TPlotState& s) { return s.PVI(1); }
// The arc centre method in absolute mode.
inline int32_t AbsoluteCentreMethod(const TPlotState& s) { return s.PVI(10); }
// The arc centre method in incremental mode.
inline int32_t IncrementalCentreMethod(const TPlotState& s) { return s.PVI(11); }
// 0 incremental, 1 absolute.
inline int32_t DefaultDistanceMode(const TPlotState& s) { return s.PVI(17); }
// 0 inch, 1 metric.
inline int32_t DefaultUnits(const TPlotState& s) { return s.PVI(20); }
// 0 XY, 1 ZX, 2 YZ.
inline int32_t DefaultPlane(const TPlotState& s) { return s.PVI(24); }
// The M code of a program stop.
inline int32_t StopCode(const TPlotState& s) { return s.PVI(43); }
// The M code of an optional stop.
inline int32_t OptionalStopCode(const TPlotState& s) { return s.PVI(44); }
// The M code that holds the constant surface speed.
inline int32_t CssHoldOnCode(const TPlotState& s) { return s.PVI(53); }
// The M code that releases it.
inline int32_t CssHoldOffCode(const TPlotState& s) { return s.PVI(54); }
// The M code of a tool change.
inline int32_t ToolChangeCode(const TPlotState& s) { return s.PVI(55); }
// 0 per minute, 1 per revolution, 2 inverse time.
inline int32_t DefaultFeedMode(const TPlotState& s) { return s.PVI(60); }
// The number format of X, Y, Z, I, J, K and R words: 0 decimal point, 1 leading zeros, 2 trailing zeros, 3 both.
inline int32_t WordFormat(const TPlotState& s) { return s.PVI(61); }
// Inch mode: digits left of the decimal point.
inline int32_t InchDigitsLeft(const TPlotState& s) { return s.PVI(62); }
// Inch mode: digits right of the decimal point.
inline int32_t InchDigitsRight(const TPlotState& s) { return s.PVI(63); }
// Metric mode: digits left of the decimal point.
inline int32_t MetricDigitsLeft(const TPlotState& s) { return s.PVI(64); }
// Metric mode: digits right of the decimal point.
inline int32_t MetricDigitsRight(const TPlotState& s) { return s.PVI(65); }
// The feed word's format per minute.
inline int32_t IpmFeedFormat(const TPlotState& s) { return s.PVI(66); }
// The feed word's format per revolution.
inline int32_t IprFeedFormat(const TPlotState& s) { return s.PVI(67); }
inline int32_t IpmFeedDigitsLeft(const TPlotState& s) { return s.PVI(68); }
inline int32_t IpmFeedDigitsRight(const TPlotState& s) { return s.PVI(69); }
inline int32_t IprFeedDigitsLeft(const TPlotState& s) { return s.PVI(70); }
inline int32_t IprFeedDigitsRight(const TPlotState& s) { return s.PVI(71); }
// The thread lead word's digits.
inline int32_t LeadDigitsLeft(const TPlotState& s) { return s.PVI(72); }
inline int32_t LeadDigitsRight(const TPlotState& s) { return s.PVI(73); }
// The largest arc of one block: 0 90 degrees, 1 180, 2 360.
inline int32_t LargestArcCode(const TPlotState& s) { return s.PVI(78); }
// The spindle speed ranges, 1 to 6.
inline int32_t SpeedRangeCount(const TPlotState& s) { return s.PVI(79); }
// Circular G codes modal: 0 yes, 1 no.
inline int32_t CircularModalCode(const TPlotState& s) { return s.PVI(93); }
// I, J, K modal: 0 yes, 1 no.
inline int32_t CentreWordsModalCode(const TPlotState& s) { return s.PVI(94); }
inline int32_t DefaultSpeedRange(const TPlotState& s) { return s.PVI(96); }
// A position preset: 0 changes the coordinates, 1 nothing, 2 the origin.
inline int32_t PresetEffect(const TPlotState& s) { return s.PVI(97); }
// 0: a cycle's first block takes the R plane from the Z before it.
inline int32_t CycleStartPlaneCode(const TPlotState& s) { return s.PVI(98); }
// Cincinnati cycles: 0 yes, 1 no.
inline int32_t CincinnatiCyclesCode(const TPlotState& s) { return s.PVI(99); }
// Mixed decimal and trailing-zero words: 0 allowed, 1 not.
inline int32_t MixedFormatCode(const TPlotState& s) { return s.PVI(105); }
// The rotary axis words' format and digits.
inline int32_t RotaryFormat(const TPlotState& s) { return s.PVI(107); }
inline int32_t RotaryDigitsLeft(const TPlotState& s) { return s.PVI(108); }
inline int32_t RotaryDigitsRight(const TPlotState& s) { return s.PVI(109); }
// The largest tool number, offset included (9999 no limit).
inline int32_t MaxToolNumber(const TPlotState& s) { return s.PVI(111); }
// The dwell word's format.
inline int32_t DwellFormat(const TPlotState& s) { return s.PVI(123); }
// The control variant, 0 a generic control.
inline int32_t CustomPostOption(const TPlotState& s) { return s.PVI(126); }
// A mill: 1 when contours in the YZ and ZX planes need no G codes (a punch keeps its indexable-tools answer here).
inline int32_t MillPlaneCodesCode(const TPlotState& s) { return s.PVI(131); }
// -1 while the machine's setup was never confirmed.
inline int32_t SetupConfirmedCode(const TPlotState& s) { return s.PVI(141); }
// Lathe roughing type II: 0 available, 1 not.
inline int32_t RoughingTypeTwoCode(const TPlotState& s) { return s.PVI(142); }
// The format of the pattern cycle's I and D words.
inline int32_t PatternCycleFormat(const TPlotState& s) { return s.PVI(143); }
// 1 single line, 2 double line, 3 sequence numbers and G80.
inline int32_t RoughingCycleType(const TPlotState& s) { return s.PVI(147); }
// The M code of spindle speed range k (1 to 6).
inline int32_t SpeedRangeCode(const TPlotState& s, int k) { return s.PVI(79 + k); }

// The digits of X, Y, Z, I, J, K and R words in the program's units.
inline int32_t WordDigitsLeft(const TPlotState& s) { return s.Metric ? MetricDigitsLeft(s) : InchDigitsLeft(s); }
inline int32_t WordDigitsRight(const TPlotState& s) { return s.Metric ? MetricDigitsRight(s) : InchDigitsRight(s); }
// The arc centre method of the current distance mode.
inline int32_t ArcCentreMethod(const TPlotState& s) {
    return s.Absolute ? AbsoluteCentreMethod(s) : IncrementalCentreMethod(s);
}
// The format the roughing cycles read their depth word with.
inline int32_t RoughingDepthFormat(const TPlotState& s) { return s.PVI(63); }

// ---- reals
// The axes' scale factors.
inline double ScaleX(const TPlotState& s) { return s.PVR(1); }
inline double ScaleY(const TPlotState& s) { return s.PVR(2); }
inline double ScaleZ(const TPlotState& s) { return s.PVR(3); }
// The arc centre words' scale factors.
inline double CentreScaleX(const TPlotState& s) { return s.PVR(4); }
inline double CentreScaleY(const TPlotState& s) { return s.PVR(41); }
inline double CentreScaleZ(const TPlotState& s) { return s.PVR(42); }
// Seconds for a tool change.
inline double ToolChangeSeconds(const TPlotState& s) { return s.PVR(5); }
// Seconds for a speed change.
inline double SpeedChangeSeconds(const TPlotState& s) { return s.PVR(6); }
// The machine's cost per hour.
inline double CostPerHour(const TPlotState& s) { return s.PVR(7); }
// The deviation factor of the machining cost.
inline double CostDeviation(const TPlotState& s) { return s.PVR(8); }
// The deviation factor of the cycle time.
inline double CycleTimeDeviation(const TPlotState& s) { return s.PVR(9); }
// The axes' travel limits.
inline double TravelMaxX(const TPlotState& s) { return s.PVR(10); }
inline double TravelMinX(const TPlotState& s) { return s.PVR(11); }
inline double TravelMaxY(const TPlotState& s) { return s.PVR(12); }
inline double TravelMinY(const TPlotState& s) { return s.PVR(13); }
inline double TravelMaxZ(const TPlotState& s) { return s.PVR(14); }
inline double TravelMinZ(const TPlotState& s) { return s.PVR(15); }
// The rapid feed of each axis.
inline double RapidFeedX(const TPlotState& s) { return s.PVR(16); }
inline double RapidFeedY(const TPlotState& s) { return s.PVR(17); }
inline double RapidFeedZ(const TPlotState& s) { return s.PVR(18); }
// The home position.
inline double HomePositionX(const TPlotState& s) { return s.PVR(19); }
inline double HomePositionY(const TPlotState& s) { return s.PVR(20); }
inline double HomePositionZ(const TPlotState& s) { return s.PVR(21); }
inline double PunchStrokesPerMinute(const TPlotState& s) { return s.PVR(36); }
// The tolerance a circular block is checked with.
inline double ArcCheckTolerance(const TPlotState& s) { return s.PVR(37); }
// The rapid feed in Z for drilling.
inline double DrillRapidZ(const TPlotState& s) { return s.PVR(52); }
// The default rapid plane of cycles, above Z.
inline double CycleRapidPlane(const TPlotState& s) { return s.PVR(53); }
// The machine's acceleration in g.
inline double Acceleration(const TPlotState& s) { return s.PVR(57); }
// By axis: 0 X, 1 Y, 2 Z.
inline double AxisScale(const TPlotState& s, int axis) { return s.PVR(1 + axis); }
inline double IncrementalScale(const TPlotState& s, int axis) { return s.PVR(38 + axis); }
inline double CentreScale(const TPlotState& s, int axis) {
    return axis == 0 ? CentreScaleX(s) : axis == 1 ? CentreScaleY(s) : CentreScaleZ(s);
}
// The time to index rotary axis A, B or C (0, 1, 2) by a full turn.
inline double RotaryIndexTime(const TPlotState& s, int axis) { return s.PVR(54 + axis); }
// The top speed of spindle speed range k (1 to 6).
inline double SpeedRangeMaxSpeed(const TPlotState& s, int k) { return s.PVR(21 + k); }

// ---- strings: the machine's address letters
// X, Y, Z (0, 1, 2): the axis letter, the arc centre letter, the incremental letter.
inline std::string AxisLetter(const TPlotState& s, int axis) { return s.PVS(1 + axis); }
inline std::string CentreLetter(const TPlotState& s, int axis) { return s.PVS(4 + axis); }
inline std::string IncrementalLetter(const TPlotState& s, int axis) { return s.PVS(7 + axis); }
inline std::string ZLetter(const TPlotState& s) { return AxisLetter(s, 2); }
inline std::string ArcRadiusLetter(const TPlotState& s) { return s.PVS(10); }
// The rapid plane of cycles.
inline std::string RapidPlaneLetter(const TPlotState& s) { return s.PVS(11); }
inline std::string SpeedLetter(const TPlotState& s) { return s.PVS(12); }
inline std::string FeedLetter(const TPlotState& s) { return s.PVS(13); }
inline std::string ToolLetter(const TPlotState& s) { return s.PVS(14); }
// The depth increment of a peck cycle.
inline std::string PeckLetter(const TPlotState& s) { return s.PVS(15); }
// A text that makes a block a rapid move.
inline std::string RapidString(const TPlotState& s) { return s.PVS(17); }
inline std::string CssRadiusLetter(const TPlotState& s) { return s.PVS(18); }
// The thread lead, in the order a block is searched for it: Z, its
// alternate, X, its alternate.
inline std::array<std::string, 4> ThreadLeadLetters(const TPlotState& s) {
    return {s.PVS(20), s.PVS(73), s.PVS(19), s.PVS(72)};
}
inline std::string DwellLetter(const TPlotState& s) { return s.PVS(23); }
// The comment delimiters.
inline std::string MessageStart(const TPlotState& s) { return s.PVS(24); }
inline std::string MessageStop(const TPlotState& s) { return s.PVS(25); }
inline std::string AltMessageStart(const TPlotState& s) { return s.PVS(26); }
// Rotary motion about X, Y and Z (0, 1, 2).
inline std::string RotaryLetter(const TPlotState& s, int axis) { return axis == 2 ? s.PVS(69) : s.PVS(27 + axis); }
inline std::string AltFeedLetter(const TPlotState& s) { return s.PVS(29); }
// One or more letters, each of which may carry the dwell time.
inline std::string AltDwellLetters(const TPlotState& s) { return s.PVS(30); }
// The thread depth of the thread cycle (a punch keeps its rotating tool axis here).
inline std::string ThreadDepthLetter(const TPlotState& s) { return s.PVS(31); }
// The first pass depth of the thread cycle (the lathe's drilling cycle reads its peck with it too).
inline std::string FirstPassDepthLetter(const TPlotState& s) { return s.PVS(32); }
// The incremental repeat count of cycles.
inline std::string RepeatLetter(const TPlotState& s) { return s.PVS(46); }
inline std::string AltSpeedLetter(const TPlotState& s) { return s.PVS(65); }
// The cut depth of the roughing cycles.
inline std::string RoughingDepthLetter(const TPlotState& s) { return s.PVS(71); }

// ---- the G code table: each entry is the integer parameter that holds the
// machine's G code for that function (unset: the machine has none).
enum TGCodeEntry : int {
    gcRapid = 2,
    gcAltRapid = 3,
    gcLinear = 4,
    gcAltLinear = 5,
    gcClockwise = 6,
    gcAltClockwise = 7,
    gcCounterClockwise = 8,
    gcAltCounterClockwise = 9,
    gcDwellSeconds = 13,
    gcDwellRevolutions = 14,
    gcAbsolute = 15,
    gcIncremental = 16,
    gcInch = 18,
    gcMetric = 19,
    gcPlaneXY = 21,
    gcPlaneZX = 22,
    gcPlaneYZ = 23,
    gcGoHome = 25,
    gcDirectRpm = 26,
    gcCss = 27,
    gcLongHandThread = 28,
    gcLatheThreadCycle = 29,
    gcLatheRoughTurnCycle = 30,
    gcLatheDrillCycle = 31,
    gcCancelCycle = 32,
    gcDrillCycle = 33,  // the mill's cycles, from here ...
    gcDrillCycle2 = 34,
    gcDeepDrillCycle = 35,
    gcTapCycle = 36,  // (from here on they feed out of the hole)
    gcBoreCycle = 37,
    gcReamCycle = 38,
    gcFineBoreCycle = 39,  // ... to here
    gcRetractToClearance = 40,
    gcFullRetract = 41,
    gcMaxRpm = 42,
    gcPerMinute = 58,
    gcPerRevolution = 59,
    gcToolLength = 92,
    gcPreset = 95,
    gcAltGoHome = 117,
    gcLatheFinishCycle = 138,
    gcLatheRoughFaceCycle = 139,
    gcStoreFixtureOffsets = 140,
    gcLatheStockRemovalCycle = 144,
    gcLatheFaceGrooveCycle = 145,
    gcLatheGrooveCycle = 146,
};
// True when code is the machine's G code for entry e.
inline bool IsGCode(const TPlotState& s, int e, int code) { return s.PVI(e) != NoIntValue && code == s.PVI(e); }

}  // namespace nv
