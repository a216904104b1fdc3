// The compare: two programs (the input cut at its first NUL) walked against
// each other with every option, and the similarity of their first lines.
#include "fuzz_target.h"
#include "ncutil/core/line_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 16);
    const std::string_view all = nv::fuzz::Text(data, size);
    const size_t nul = all.find('\0');
    const std::string one(all.substr(0, nul)), two(nul == std::string_view::npos ? "" : all.substr(nul + 1));
    nv::TCompareOptions o;
    o.ExcludeLeading = k & 1;
    o.CaseSensitive = k & 2;
    o.AllMatches = k & 4;
    o.LabelBlankLines = k & 8;
    nv::TSourceList a(1), b(2);
    a.SetText(one);
    b.SetText(two);
    if (a.Count() > 0 && b.Count() > 0) {
        const nv::TCompareResult r = nv::CompareSources(a, b, o, {});
        (void)r;
    }
    nv::TCompareTextLines lines(o.ExcludeLeading, o.CaseSensitive);
    const std::string first1 = one.substr(0, one.find('\n')), first2 = two.substr(0, two.find('\n'));
    lines.SetLines(first1, first2);  // the pair is held by reference
    (void)lines.IsSimilar();
    return 0;
}
