#pragma once
// Readable test output for the geometry values.
#include <ostream>

#include "controls/misc/misc_types.h"

namespace nv::misc {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace nv::misc
