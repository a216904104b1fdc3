#pragma once
// Entities for the workshop tests.
#include <numbers>

#include "geometry/tg_entity.h"

namespace nv::test {

inline tgEntity Pt(double x, double y) {
    tgEntity e;
    e.SetPoint(x, y, 0);
    return e;
}
inline tgEntity Ln(double x, double y, double xe, double ye) {
    tgEntity e;
    e.SetLine(x, y, 0, xe, ye, 0);
    return e;
}
// An arc in degrees; a full counter-clockwise circle by default.
inline tgEntity Arc(double x, double y, double r, double saDeg = 0, double faDeg = 360, bool ccw = true) {
    tgEntity e;
    e.SetArc(x, y, 0, r, saDeg * std::numbers::pi / 180, faDeg * std::numbers::pi / 180);
    e.SetCCW(ccw);
    return e;
}

}  // namespace nv::test
