// The terminal: bytes from the line through each emulation into a screen
// buffer of some size, every reply and scroll included.
#include "dnc/core/terminal_buffer.h"
#include "dnc/core/terminal_emulator.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t k = nv::fuzz::Pick(data, size, 5 * 4);
    static const int kSizes[4][2] = {{80, 200}, {1, 1}, {132, 24}, {7, 3}};
    nv::PEmulatorState state = nv::InitEmulatorState(static_cast<nv::TEmulatorType>(k % 5));
    {
        nv::TBuffer buffer(kSizes[k / 5][0], kSizes[k / 5][1]);
        buffer.OnEmulate = [&](char c, nv::TEmuCommand& cmd) { nv::ParseEmulatorChar(state, c, cmd); };
        std::string replies;
        buffer.OnReply = [&](const char* d, int n) { replies.append(d, size_t(n)); };
        buffer.ProcessString(std::string(nv::fuzz::Text(data, size)));
        for (int r = buffer.ViewTop(); r < buffer.ViewTop() + buffer.PageRows() && r < buffer.Rows(); ++r)
            (void)buffer.RowText(r);
    }
    nv::DoneEmulatorState(state);
    return 0;
}
