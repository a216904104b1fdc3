// The NC utilities on any program: the line conversions (reformat, word
// arithmetic, feed and speed override, columns, spaces, line begin and end,
// swap) on every line, and the editor runs (clean-up, resequencing, the
// transformations) on the whole, each refusing what it cannot do with its
// error only.
#include <cmath>

#include "editor/core/custom_editor.h"
#include "fuzz_target.h"
#include "ncutil/core/file_cleanup.h"
#include "ncutil/core/nc_utility.h"
#include "ncutil/core/reformat.h"
#include "ncutil/core/resequence.h"
#include "ncutil/core/spaces_swap.h"
#include "ncutil/core/transform.h"
#include "ncutil/core/word_arithmetic.h"
#include "platform/base/exception.h"
#include "tests/ncutil/core/ncutil_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 8);
    const std::vector<std::string> lines = nv::fuzz::LinesOf(nv::fuzz::Text(data, size));
    nv::TNcConventions conv, other;
    other.NumberFormat = 1 + int(k % 4);
    other.CmtStart = "[";
    other.CmtEnd = "]";
    nv::TReformatOptions ro;
    nv::TArithmeticOptions ao;
    ao.Op = static_cast<nv::TArithOp>(1 + k % 4);
    ao.Amount = k & 4 ? 1e300 : 2.5;
    nv::TMakeColumnsOptions mo;
    nv::TLineBeginEndOptions be{"N", "", ";", ""};
    const nv::TSwapOptions so{"X", "Y", bool(k & 1)};
    for (const std::string& l : lines) {
        (void)nv::ReformatLine(l, ro, conv, other);
        if (nv::ArithmeticOptionsError(ao).empty()) (void)nv::ArithmeticLine(l, ao, conv);
        (void)nv::OverrideFeedSpeedLine(l, k & 4 ? 1e308 : 1.5, 0.5, conv);
        (void)nv::MakeColumnsLine(l, mo, conv);
        (void)nv::AddRemoveSpacesLine(l, true, conv);
        (void)nv::AddRemoveSpacesLine(l, false, conv);
        (void)nv::ChangeBeginEndLine(l, be);
        if (nv::SwapOptionsError(so).empty()) (void)nv::SwapInText(l, so);
    }
    try {
        nv::TUiCustomEditor e;
        nv::test::SetLines(e, lines.empty() ? std::vector<std::string>{""} : lines);
        nv::TFileCleanupOptions co;
        co.FixEol = co.RemoveControlChars = co.RemoveBlankLines = co.RemoveComments = k & 1;
        co.DeleteAfterEnd = co.DeleteBeforePercent = k & 2;
        nv::FileCleanup(e, nullptr, co, conv);
        nv::TResequenceOptions rs;
        rs.Recalc = k & 2;
        rs.Remove = k == 7;
        nv::ResequenceProgram(e, nullptr, rs);
        nv::TTransformOptions t;
        t.Op = static_cast<nv::TTransformOp>(k % 4);
        t.V1 = 1, t.V2 = -2, t.V3 = k & 4 ? 1e300 : 30;
        t.Plane = 1 + int(k % 3);
        if (nv::TransformOptionsError(t).empty()) nv::RotateScaleTranslate(e, nullptr, t, conv, 1 + int(k % 3));
    } catch (const nv::platform::Exception&) {
    }
    return 0;
}
