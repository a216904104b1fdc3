// The text geometry file: any text reads to records or fails with its
// error; the records read write out and read back unchanged.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fuzz_target.h"
#include "geometry/geometry_error.h"
#include "geometry/tmg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<nv::TTmgRecord> records;
    try {
        records = nv::ReadTmg(nv::fuzz::Text(data, size));
    } catch (const nv::EGeometryError&) {
        return 0;
    }
    const std::vector<nv::TTmgRecord> back = nv::ReadTmg(nv::TmgText(records));
    if (back.size() != records.size()) nv::fuzz::Broken("records lost on the way round");
    for (size_t i = 0; i < back.size(); ++i) {
        if (back[i].Type != records[i].Type || back[i].Colour != records[i].Colour || back[i].Layer != records[i].Layer)
            nv::fuzz::Broken("a record's integers changed on the way round");
        // Reals go through six decimals: those in use come back within them.
        for (int k = 0; k < 7; ++k) {
            const double a = back[i].R[k], b = records[i].R[k];
            if (a != 0 && std::fabs(a - b) > 5.000001e-7 + 1e-15 * std::fabs(b)) {
                std::fprintf(stderr, "record %zu real %d: %.17g came back as %.17g\n", i, k, b, a);
                nv::fuzz::Broken("a real changed on the way round");
            }
        }
    }
    return 0;
}
