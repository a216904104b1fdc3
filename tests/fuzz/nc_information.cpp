// The NC-File Information's numbers on any program: its extents and its
// motion-block counts, over the whole program and over a range of lines,
// in bounded time; no count exceeds the lines counted, and extents found
// are numbers in order.
#include <cmath>

#include "fuzz_target.h"
#include "plotter/core/program_extents.h"
#include "tests/plotter/core/plot_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 4);
    nv::test::Plot p(k & 1);
    p.lines.Set(std::string(nv::fuzz::Text(data, size)));
    nv::TProgramExtents x;
    if (nv::ComputeProgramExtents(p.s, p.lines, x) && x.Found) {
        for (double v : {x.XMin, x.YMin, x.ZMin, x.XMax, x.YMax, x.ZMax})
            if (std::isnan(v)) nv::fuzz::Broken("an extent that is no number");
        if (x.XMin > x.XMax || x.YMin > x.YMax || x.ZMin > x.ZMax) nv::fuzz::Broken("a minimum above its maximum");
    }
    const int n = p.lines.LineCount();
    const int first = k & 2 ? 1 + n / 3 : 1, last = k & 2 ? n - n / 3 : 0;
    nv::TMotionBlockCounts c;
    if (nv::CountMotionBlocks(p.s, p.lines, c, first, last)) {
        const int counted = (last ? last : n) - first + 1;
        if (c.Rapid < 0 || c.Linear < 0 || c.CW < 0 || c.CCW < 0) nv::fuzz::Broken("a negative count");
        if (int64_t(c.Rapid) + c.Linear + c.CW + c.CCW > (counted > 0 ? counted : 0))
            nv::fuzz::Broken("more motion blocks than lines");
    }
    return 0;
}
