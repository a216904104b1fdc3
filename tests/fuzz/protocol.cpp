// The protocol receivers: a receive of each protocol on a port whose line
// brings the input, in pieces of the sizes the input asks for, with the
// clock stepping; then a cancel and the port closed. Whatever arrives, the
// receive ends without touching memory it does not own and files land only
// in the destination folder.
#include <atomic>
#include <filesystem>
#include <memory>

#include "comm/core/sio_protocol_component.h"
#include "comm/core/sio_util.h"
#include "fuzz_target.h"
#include "tests/comm/core/fake_port.h"
#include "tests/support/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nv::TProtocolType kTypes[] = {nv::ptXmodem, nv::ptXmodemCRC, nv::ptXmodem1K, nv::ptXmodem1KG,
                                               nv::ptYmodem, nv::ptYmodemG,   nv::ptZmodem,   nv::ptKermit,
                                               nv::ptAscii,  nv::ptBPlus};
    const size_t k = nv::fuzz::Pick(data, size, std::size(kTypes));
    static std::atomic<uint32_t> ms{1000000};
    nv::SetMsClockForTesting([] { return ms.load(); });
    nv::test::TempDir dir;
    {
        nv::test::UiScope ui;
        nv::test::FakePort port;
        port.SetOpen(true);
        auto proto = std::make_unique<nv::TSioProtocol>();
        proto->SetComPort(&port);
        proto->SetProtocolType(kTypes[k]);
        proto->SetDestinationDirectory(dir.Path());
        proto->SetFileName(dir.File("IN.NC"));
        proto->SetHonorDirectory(true);
        proto->StartReceive();
        auto turn = [&] {
            port.Fake()->Drain();
            port.Fake()->ProcessTimeouts();
            ui.ui.ProcessMessages();
            ms += 55;
        };
        size_t at = 0;
        while (at < size) {
            const size_t n = 1 + data[at] % 97;
            const size_t end = std::min(size, at + 1 + n);
            port.Fake()->Receive(std::string(reinterpret_cast<const char*>(data) + at + 1, end - at - 1));
            turn();
            at = end;
        }
        for (int i = 0; i < 40 && proto->InProgress(); ++i) turn();
        proto->CancelProtocol();
        for (int i = 0; i < 40 && proto->InProgress(); ++i) turn();
        port.SetOpen(false);
        ui.ui.ProcessMessages();
        proto.reset();
        ui.ui.ProcessMessages();
    }
    nv::SetMsClockForTesting(nullptr);
    // Files only inside the destination.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path(), ec)) {
        const std::string p = e.path().lexically_normal().string();
        if (p.compare(0, dir.Path().size(), dir.Path()) != 0) nv::fuzz::Broken("a file outside the destination");
    }
    return 0;
}
