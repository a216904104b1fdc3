#pragma once
// The smallest and largest X, Y and Z a program reaches, found by parsing its
// lines without drawing or timing them. The parse runs on a scratch state
// that takes only the machine table and the work offsets of the plot, so the
// live plot (its modes, plane and run) never changes.
#include <functional>

namespace nv {

class TPlotState;
class TProgramSource;

struct TProgramExtents {
    // True once any line has reached a point; the six values mean nothing before.
    bool Found = false;
    double XMin = 0, YMin = 0, ZMin = 0, XMax = 0, YMax = 0, ZMax = 0;
};

// progress gets the percent done before each line and returns false to
// cancel; a cancelled search returns false and leaves extents as it was.
bool ComputeProgramExtents(const TPlotState& plot, const TProgramSource& program, TProgramExtents& extents,
                           const std::function<bool(int percent)>& progress = {});

}  // namespace nv
