#include "plotter/core/program_extents.h"

#include <algorithm>
#include <cmath>

#include "plotter/core/block_reader.h"
#include "plotter/core/lathe_profile.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "shell/maths/plane_geometry.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

struct Box {
    bool found = false;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    void Widen(int axis, double v) {
        lo[axis] = std::min(lo[axis], v);
        hi[axis] = std::max(hi[axis], v);
    }
    void Point(double x, double y, double z) {
        if (!found) {
            found = true;
            lo[0] = hi[0] = x, lo[1] = hi[1] = y, lo[2] = hi[2] = z;
            return;
        }
        Widen(0, x), Widen(1, y), Widen(2, z);
    }
};

}  // namespace

bool ComputeProgramExtents(const TPlotState& plot, const TProgramSource& program, TProgramExtents& extents,
                           const std::function<bool(int percent)>& progress) {
    // The scratch state: absolute, inch until the program's G21, the plane of the machine.
    TPlotState s;
    s.Params = plot.Params;
    s.WorkOffsets = plot.WorkOffsets;
    s.Lathe = MachineKind(plot) == kMachineLathe;
    s.Absolute = true;
    s.Metric = false;
    s.Plane = s.Lathe ? 1 : 0;
    TLatheProfile parser;
    Box box;
    int kind = 0;
    double x = 0, y = 0, z = 0, i = 0, j = 0, k = 0, radius = 0, start = 0, end = 0;
    const int lines = program.LineCount();
    for (int n = 1; n <= lines; ++n) {
        if (progress && !progress(int(std::lround(double(n) / lines * 100)))) return false;
        // A line without an axis word (a lone M or F word, a comment) leaves
        // the motion in force: the next line that moves moves under it.
        int modal = kind;
        parser.ParseProfileBlock(s, kind, x, y, z, i, j, k, radius, start, end, program.Line(n), &modal);
        if (kind < 0) {
            kind = modal;
            continue;
        }
        if (kind == 0 || kind == 1) {
            box.Point(x, y, z);
        } else if (kind == 2 || kind == 3) {
            // The plane's centre and axes: XY (X, Y), XZ (Z across, X up), YZ (Y across, Z up).
            int h = 0, v = 1, third = 2;
            double ch = i, cv = j;
            if (s.Plane == 1) h = 2, v = 0, third = 1, ch = k, cv = i;
            else if (s.Plane == 2) h = 1, v = 2, third = 0, ch = j, cv = k;
            // A move that ends where it starts is a full circle.
            if (std::fabs(end - start) < 5e-5) end = start + TwoPi;
            double minH, minV, maxH, maxV;
            ArcExtents(minH, minV, maxH, ch, cv, radius, start, end, maxV);
            const double p[3] = {x, y, z};
            if (!box.found) box.Point(x, y, z);
            box.Widen(h, minH), box.Widen(h, maxH), box.Widen(v, minV), box.Widen(v, maxV);
            box.Widen(third, p[third]);
        }
    }
    extents = {};
    if (box.found) {
        extents.Found = true;
        extents.XMin = box.lo[0], extents.YMin = box.lo[1], extents.ZMin = box.lo[2];
        extents.XMax = box.hi[0], extents.YMax = box.hi[1], extents.ZMax = box.hi[2];
    }
    return true;
}

bool CountMotionBlocks(const TPlotState& plot, const TProgramSource& program, TMotionBlockCounts& counts,
                       int first, int last, const std::function<bool(int percent)>& progress) {
    TPlotState s;
    s.Params = plot.Params;
    TMotionBlockCounts c;
    int mode = -1;  // none until a motion code
    const int format = WordFormat(s);
    const int left = WordDigitsLeft(s), right = WordDigitsRight(s);
    const int lines = last > 0 ? std::min(last, program.LineCount()) : program.LineCount();
    for (int n = 1; n <= lines; ++n) {
        if (progress && !progress(int(std::lround(double(n) / lines * 100)))) return false;
        std::string block(program.Line(n));
        StripComments(block, s.PVS(24), s.PVS(25), "");
        for (int words = 0; words < 32; ++words) {
            TAddressValue g = GetAddressValue(block, "G", 0, 0, 0);
            if (!g.Found) break;
            const double code = g.Value;
            if (code == std::floor(code)) {
                if (code >= 0 && code <= 3) mode = int(code);
                else if (code >= 80 && code <= 89) mode = -1;
            }
            const size_t at = block.find('G');
            size_t e = at + 1;
            while (e < block.size() && (block[e] == '+' || block[e] == '-' || block[e] == '.' || (block[e] >= '0' && block[e] <= '9')))
                ++e;
            block.erase(at, e - at);
        }
        bool moves = false;
        for (int p : {1, 2, 3, 7, 8, 9}) {
            const std::string letter = s.PVS(p);
            if (UsableLetter(letter) && GetAddressValue(block, letter, format, left, right).Found) moves = true;
        }
        if (!moves || n < first) continue;
        if (mode == 0) ++c.Rapid;
        else if (mode == 1) ++c.Linear;
        else if (mode == 2) ++c.CW;
        else if (mode == 3) ++c.CCW;
    }
    counts = c;
    return true;
}

}  // namespace nv
