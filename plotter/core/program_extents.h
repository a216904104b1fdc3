#pragma once
// The smallest and largest X, Y and Z a program reaches, found by parsing its
// lines without drawing or timing them. The parse runs on a scratch state
// that takes only the machine table and the work offsets of the plot, so the
// live plot (its modes, plane and run) never changes. Words without a point
// take the machine's inch digits until the program's G21 switches to its
// metric digits (and G20 back); values stay in the program's unit.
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

// The motion blocks of a program by the motion they make. A block counts
// when it moves an axis of the machine (its X, Y, Z or U, V, W letters), under
// the motion mode in force: the block's own G00..G03 or the last one before
// it. G words are read whole, as the interpreter reads them (G1 is G01 and
// not G17, G04 is not G00), and comments count nothing; a canned cycle
// (G80..G89) leaves the four motions until the next motion code.
struct TMotionBlockCounts {
    int Rapid = 0, Linear = 0, CW = 0, CCW = 0;
};
// The blocks of lines first..last (1-based; last 0: to the end) are counted,
// under the motion the lines before them leave in force. progress as for the
// extents; false when cancelled (counts then as they were).
bool CountMotionBlocks(const TPlotState& plot, const TProgramSource& program, TMotionBlockCounts& counts,
                       int first = 1, int last = 0, const std::function<bool(int percent)>& progress = {});

}  // namespace nv
