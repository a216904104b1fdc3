// Easy geometry's ".EZG" files: any bytes load into a table or are refused
// with the table left as it was; a loaded table saves a file that loads back
// the same, and its profile is built and handed over as DXF text.
#include <string>

#include "fuzz_target.h"
#include "workshop/core/easy_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t mode = nv::fuzz::Pick(data, size, 2);
    nv::TEasyGeometry g;
    g.SetLatheMode(mode == 1);
    g.SetRow(1, nv::ezFirst, "1.5");
    g.EvaluateRows();
    const std::string before = g.SaveText();
    std::string error;
    if (!g.LoadText(std::string(nv::fuzz::Text(data, size)), error)) {
        if (error.empty()) nv::fuzz::Broken("a refused file without a reason");
        if (g.SaveText() != before) nv::fuzz::Broken("a refused file changed the table");
        return 0;
    }
    const std::string saved = g.SaveText();
    nv::TEasyGeometry h;
    if (!h.LoadText(saved, error)) nv::fuzz::Broken("a saved table does not load back");
    if (h.SaveText() != saved) nv::fuzz::Broken("a saved table loads back changed");
    if (!g.EvaluateRows().empty()) nv::fuzz::Broken("a loaded row's text is no number");
    if (g.SaveText() != saved) nv::fuzz::Broken("evaluating loaded rows changed them");
    const nv::TEzBuild b = g.Build(0, 0.5);
    if (b.Elements.size() > 4 * nv::EzRowCount) nv::fuzz::Broken("more elements than rows can make");
    (void)nv::TEasyGeometry::PreviewWindow(b.Elements);
    (void)nv::EzDxfText(b.Elements);
    return 0;
}
