#pragma once
// Readable test output for the geometry values.
#include <ostream>

#include "controls/misc/misc_types.h"

namespace nv::misc {
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace nv::misc
