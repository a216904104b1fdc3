// The calculator: keys typed and pasted in any order under any Decimals and
// options, display values of any size, and recalls of the tape's lines.
#include <cstring>

#include "controls/misc/calculator_model.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t options = nv::fuzz::Pick(data, size, 32);
    int8_t decimals = 0;
    if (size > 0) {
        decimals = int8_t(data[0]);
        ++data;
        --size;
    }
    nv::TUiCalculatorModel m;
    m.SetDecimals(decimals);
    m.SetOptions(nv::TUiCalculatorOptions::FromBits(uint32_t(options)));
    m.SetDecimalSeparator(options & 1 ? ',' : '.');
    m.Tape().SetCharWidth(int(options % 7) * 5 + 1);
    m.Tape().SetPaperLimit(int(options % 5) * 3);
    m.ClearAll();
    const std::string_view t = nv::fuzz::Text(data, size);
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0xF0 && i + 8 < t.size()) {
            // A display value from the next eight bytes, scaled far out of the double range.
            double d = 0;
            std::memcpy(&d, t.data() + i + 1, 8);
            m.SetDisplayValue(static_cast<long double>(d) * (c & 1 ? 1e4000L : 1.0L));
            i += 8;
        } else if (c >= 0xE0) {
            m.PressButton(static_cast<nv::TUiCalculatorButton>(c % nv::kCalcButtonCount));
        } else if (c >= 0xD0) {
            (void)m.RecallTapeLine(int(c & 0x0F) - 2);
        } else {
            m.PressChar(char(c));
        }
        if (m.DisplayText().size() > 65536) nv::fuzz::Broken("runaway display text");
    }
    return 0;
}
