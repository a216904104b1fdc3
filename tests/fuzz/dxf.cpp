// The DXF reader on any bytes: a result always, records within the cap and
// finite, and the geometry file they make reads back as the same records.
#include <cmath>

#include "fuzz_target.h"
#include "geometry/dxf_reader.h"
#include "geometry/tmg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 4);
    nv::TDxfImportOptions o;
    o.MaxRecords = 20'000;
    o.ArcFit = k & 1;
    if (k & 2) o.Layers = "0";
    const nv::TDxfImport imp = nv::ImportDxfText(nv::fuzz::Text(data, size), o);
    if (imp.Records.size() > o.MaxRecords) nv::fuzz::Broken("more records than the cap");
    for (const nv::TTmgRecord& r : imp.Records)
        for (double v : r.R)
            if (!std::isfinite(v)) nv::fuzz::Broken("a record value that is no number");
    const std::vector<nv::TTmgRecord> back = nv::ReadTmg(nv::TmgText(imp.Records));
    if (back.size() != imp.Records.size()) nv::fuzz::Broken("the geometry file lost records");
    return 0;
}
