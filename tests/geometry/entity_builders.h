#pragma once
// Lines and arcs for the geometry tests, in the plane z = 0.
#include "geometry/tg_entity.h"

namespace nv::test {

constexpr double kPi = 3.14159265358979323846;

inline tgEntity Line(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}

inline tgEntity Arc(double x, double y, double r, double sa, double fa, bool ccw = true) {
    tgEntity e;
    e.SetArc(x, y, 0, r, sa, fa);
    e.SetCCW(ccw);
    return e;
}

}  // namespace nv::test
