#include "machine/core/parameter_table.h"

namespace nv {

namespace {

// New-machine values, parameter 1 first. A new machine takes a radius word
// or centre words from the start point (PVI10, PVI11 5) and arcs up to a
// full circle in a block (PVI78 2), so that an ordinary program plots
// before anything is set up.
const int32_t kNewInts[ParamIntCount] = {
    1, 0, -9999, 1, -9999, 2, -9999, 3, -9999, 5, 5, 1, 4, 5, 90, 91, 1, 20, 21, 0, 17, 18, 19, 0, 28, 97, 96, 33,
    76, 71, 74, 80, 81, 82, 83, 84, 85, 86, 87, 99, 98, 92, 0, 1, 2, 30, 7, 8, 9, 3, 4, 5, 80, 81, 6, 71, 72, 94,
    95, 0, 0, 3, 4, 4, 3, 0, 0, 3, 1, 3, 4, 1, 5, 1, 1, 0, 0, 2, 3, 41, 42, 43, 44, 45, 46, 10, 10, 4, 41, 42, 40,
    43, 0, 1, 92, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 2, 0, 3, 2, 1, 9999, -9999, 0, 3, 1, 1, 27, 1, 1, 1, 0, 1, 0, 0,
    0, 0, 0, 0, 0, -9999, 0, 0, 1, 0, 0, 10, 11, 70, 72, 10, -1, 0, 0, 73, 74, 75, 1, 0, -9999, -9999};
const double kNewReals[ParamRealCount] = {
    1.0, 1.0, 1.0, 1.0, 2.0, 0.0, 50.0, 1.0, 1.0, 999.9999, -999.9999, 999.9999, -999.9999, 999.9999, -999.9999,
    200.0, 200.0, 200.0, 0.0, 0.0, 0.0, 500.0, 1000.0, 1500.0, 2000.0, 2500.0, 3000.0, 50.0, 200.0, 500.0, 250.0,
    250.0, 300.0, 0.0, 0.0, 75.0, 0.001, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 100.0, 0.0, 1.0,
    50.0, 0.1, 5.0, 5.0, 5.0, 0.2, 1.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0,
    -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0, -9999.0};
const char* const kNewStrings[ParamStringCount] = {
    "X", "Y", "Z", "I", "J", "K", "U", "V", "W", "R", "R", "S", "F", "T", "Q", "P", "NONE", "R", "I", "K", "D",
    "H", "P", "(", ")", "$", "A", "B", "E", "Z", "P", "Q", "R", "N", "NONE", "NONE", "NONE", "NONE", "NONE",
    "NONE", "T", "NONE", "13.220.0", "01101208", "NONE", "L", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE",
    "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE", "NONE",
    "NONE", "TAP", "NONE", "C", "NONE", "D", "F", "F", "NONE", "NONE"};

}  // namespace

void TMachineParameters::SetNewMachine() {
    PVI[0] = 0;
    PVR[0] = 0;
    PVS[0].clear();
    for (int i = 1; i <= ParamIntCount; ++i) PVI[static_cast<size_t>(i)] = kNewInts[i - 1];
    for (int i = 1; i <= ParamRealCount; ++i) PVR[static_cast<size_t>(i)] = kNewReals[i - 1];
    for (int i = 1; i <= ParamStringCount; ++i) PVS[static_cast<size_t>(i)] = kNewStrings[i - 1];
}

}  // namespace nv
