#pragma once
// XMODEM: one file as numbered blocks of 128 or 1024 bytes with a checksum
// or CRC-16, each acknowledged (or, in the G variant, streamed without
// acknowledgement). YMODEM runs these steps for the data of each file.
#include "comm/core/sio_protocol.h"

namespace nv {

enum TXmodemState : uint8_t {
    txInitial, txHandshake, txGetBlock, txWtFreeSpc, txSendBlock, txDraining, txRplyPnding, txEndDrain,
    txFirstEOT, txRestEOT, txEotReply, txFinished, txDone,
    rxInitial, rxWtFrHSRply, rxWtFrBlStrt, rxCollBlock, rxProcBlck, rxFinSkip, rxFinished, rxDone,
};

enum : uint8_t { cSoh = 1, cStx = 2, cEot = 4, cAck = 6, cBs = 8, cNak = 21, cCan = 24, cCrcReq = 'C', cGReq = 'G' };

class TXmodemTail : public TProtocolTail {
public:
    bool CRCMode = false;
    bool OneKMode = false;
    bool GMode = false;
    int MaxBlockErrors = 5;
    int BlockWaitTicks = 91;
    uint8_t StartChar = cSoh;
    uint8_t ReplyChar = cNak;
    int EotNakCount = 0;
    int EotCount = 0;
    int CanCount = 0;
    int BlockExtra = 3;
    TXmodemState XState = txInitial;
    // The steps of one file inside a YMODEM batch: the end of the file does
    // not end the transfer.
    bool SubFile = false;

    const char* TypeName() const override { return "XModem"; }
    const char* StateName() const override;
    int StateNumber() const override { return XState; }
    bool IsDone() const override { return XState == txDone || XState == rxDone; }
    void Abort(TProtocolRecord& p, int status) override;
    bool ConfirmCarrierLoss(TProtocolRecord& p) override;
    bool Step(TProtocolRecord& p, uint32_t trigger) override;
    bool WaitsForData() const override;

    bool TransmitStep(TProtocolRecord& p, uint32_t trigger);
    bool ReceiveStep(TProtocolRecord& p, uint32_t trigger);
    // Sends a block from `data` as the current BlockNumber; false (with the
    // error signalled) when it could not be sent.
    bool SendBlock(TProtocolRecord& p, const uint8_t* data);
    void SendCancel(TProtocolRecord& p);
    // A handshake attempt of the sender; false when they are used up.
    bool HandshakeStep(TProtocolRecord& p);
    // Takes the receiver's handshake character; true when it was one.
    bool TakeHandshake(TProtocolRecord& p, int c);
    // A CAN from the far end: the second in a row cancels (one alone is
    // taken as line noise). True when the transfer is cancelled.
    bool TakeCan(TProtocolRecord& p, int c);
    // Counts an error on the block; true when there are now too many (the
    // code is then signalled).
    bool CountError(TProtocolRecord& p, int code);
    // Checks the received block in BlockBuffer (number, complement, data,
    // check) against BlockNumber; sets Status and ReplyChar.
    void CheckBlock(TProtocolRecord& p);
    void SendReply(TProtocolRecord& p);
    void Acknowledged(TProtocolRecord& p);
    // Finds a block start; returns true when the state changed.
    bool FindBlockStart(TProtocolRecord& p);
    // Collects block bytes; true when the block is complete.
    bool CollectBlock(TProtocolRecord& p, uint8_t* into);
    // The protocol type the switches give.
    void Recompute(TProtocolRecord& p);
    bool IsYmodem() const { return isYmodem_; }

protected:
    bool isYmodem_ = false;

private:
    void SpaceCheck(TProtocolRecord& p);
    void EndTransmit(TProtocolRecord& p);
    void EndReceive(TProtocolRecord& p, int log);
};

int XmodemInit(TProtocolRecord& p, bool crc, bool oneK, bool g);
int XmodemSetCRC(TProtocolRecord& p, bool on);
int XmodemSet1K(TProtocolRecord& p, bool on);
int XmodemSetG(TProtocolRecord& p, bool on);
int XmodemSetBlockWait(TProtocolRecord& p, int ticks);
void XmodemPrepareTransmit(TProtocolRecord& p);
void XmodemPrepareReceive(TProtocolRecord& p);
TXmodemTail* XmodemTail(TProtocolRecord& p);
void RegisterXmodemProtocols();

}  // namespace nv
