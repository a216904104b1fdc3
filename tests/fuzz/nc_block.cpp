// The backplotter's interpreter on a program from outside: its block reader,
// words, cycles, arcs and rotary moves, drawn into a recording canvas and a
// display list, with the motion file written. Any program ends, in bounded
// time and memory, whatever its numbers.
#include "fuzz_target.h"
#include "tests/plotter/core/plot_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte: mill or lathe, display list or not, a control variant.
    const size_t k = nv::fuzz::Pick(data, size, 16);
    nv::test::Plot p(k & 1);
    if (k & 2) p.RecordPath();
    p.s.ControlVariant = int(k >> 2);
    p.nc->Silent = true;
    p.Run(std::string(nv::fuzz::Text(data, size)));
    (void)p.s.ReadoutTexts();
    if (k & 2) (void)p.Path();
    return 0;
}
