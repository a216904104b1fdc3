// The B-macro interpreter on any program (and a sub-program file it may
// call): it ends with its output or an error, within its statement and
// output limits.
#include <filesystem>

#include "fuzz_target.h"
#include "ncutil/core/bmacro.h"
#include "tests/support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static nv::test::TempDir dir;
    static const bool subs = [] {
        nv::test::WriteFile(dir.File("O1000.TAP"), "O1000\r\n#1=#1+1\r\nG1 X#1\r\nM99\r\n");
        return true;
    }();
    (void)subs;
    nv::TBMacroSettings s;
    s.SubFolder = dir.Path();
    s.StepLimit = 200'000;
    s.OutputLimit = size_t(4) << 20;
    const size_t k = nv::fuzz::Pick(data, size, 4);
    s.KeepComments = k & 1;
    s.KeepSequence = k & 2;
    nv::TBMacroHost host;
    host.AskValue = [](const std::string&, double& v) {
        v = 1;
        return true;
    };
    nv::TBMacroInterpreter m(s, host);
    const nv::TBMacroResult r = m.Run({}, nv::fuzz::LinesOf(nv::fuzz::Text(data, size)));
    size_t bytes = 0;
    for (const std::string& l : r.Output) bytes += l.size() + 32;
    if (bytes > s.OutputLimit) nv::fuzz::Broken("output past its limit");
    return 0;
}
