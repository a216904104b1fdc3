#pragma once
// YMODEM: a batch of files, each announced by block 0 with its name, size
// and date, its data sent as XMODEM-1K (or streamed, in the G variant); an
// empty block 0 ends the batch.
#include "comm/core/sio_xmodem.h"

namespace nv {

enum TYmodemState : uint8_t {
    tyInitial, tyHandshake, tyGetFlName, tySndFlName, tyDraining, tyRplyPndng, tyPrpXmdm, tySndXmdm, tyFinishd,
    tyFinDrain, tyDone,
    ryInitial, ryDelay, ryWtFrHSRply, ryWtFBlkStrt, ryCollBlck, ryProcBlck, ryOpenFile, ryPrepXmdm, ryRcvXmodem,
    ryFinished, ryDone,
};

class TYmodemTail : public TXmodemTail {
public:
    TYmodemTail() { isYmodem_ = true; }
    int64_t SavedFileSize = 0;
    std::string SavedFileName;
    int64_t ReceivedDate = 0;  // seconds since 1970, UTC
    std::vector<uint8_t> HeaderBuffer;
    TYmodemState YState = tyInitial;

    const char* TypeName() const override { return "YModem"; }
    const char* StateName() const override;
    int StateNumber() const override { return YState; }
    bool IsDone() const override { return YState == tyDone || YState == ryDone; }
    void Abort(TProtocolRecord& p, int status) override;
    bool ConfirmCarrierLoss(TProtocolRecord&) override { return true; }
    bool Step(TProtocolRecord& p, uint32_t trigger) override;
    bool WaitsForData() const override;

private:
    bool YTransmit(TProtocolRecord& p, uint32_t trigger);
    bool YReceive(TProtocolRecord& p, uint32_t trigger);
    void BuildHeader(TProtocolRecord& p);
    bool ReadHeader(TProtocolRecord& p);
    bool FinishReceivedFile(TProtocolRecord& p);
};

// The block-0 text of a file: name, size and date (octal seconds since 1970,
// UTC), and whether it needs a 1024-byte block.
std::string YmodemHeaderText(const std::string& name, int64_t size, int64_t unixTime, bool& longBlock);
int YmodemInit(TProtocolRecord& p, bool oneK, bool g);
void YmodemPrepareTransmit(TProtocolRecord& p);
void YmodemPrepareReceive(TProtocolRecord& p);
void RegisterYmodemProtocols();

}  // namespace nv
