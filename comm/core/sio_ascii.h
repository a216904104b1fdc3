#pragma once
// The plain text protocol: a file goes out as it is, with optional pauses
// after each character and each line end and CR/LF translation; a receive
// stores what arrives until a Ctrl-Z or until the sender has been quiet for
// the end-of-file time-out.
#include "comm/core/sio_protocol.h"

namespace nv {

// A bit of the record's Options word that only this protocol reads: Ctrl-Z
// (26) is data in both directions (a tape code whose characters include the
// byte 26). It is sent and stored as it is, and a receive ends only by the
// end-of-file time-out. It outranks AsciiSuppressCtrlZ.
constexpr uint32_t apAsciiCtrlZIsData = 0x200;

enum TAsciiState : uint8_t {
    taInitial, taGetBlock, taWaitFrSpc, taSendBlock, taSendDelay, taFinDrain, taFinished, taDone,
    raInitial, raCollBlock, raProcBlock, raFinished, raDone,
};

class TAsciiTail : public TProtocolTail {
public:
    bool CtrlZFound = false;
    uint32_t CharDelayMs = 0, LineDelayMs = 0;
    uint32_t CharDelayTicks = 0, LineDelayTicks = 0;
    uint32_t MaxBurstDelayMs = 250;
    uint32_t SendIndex = 0;
    TAsciiEOLTranslation CRTranslation = aetNone, LFTranslation = aetNone;
    uint8_t EOLChar = 13;
    TAsciiState AsciiState = taInitial;
    // Translated bytes of the current block not yet in the output buffer.
    std::string Pending;
    // The timer pause under way: its length and when it began (MsClock).
    uint32_t PauseMs = 0, PauseFromMs = 0;

    const char* TypeName() const override { return "Ascii"; }
    const char* StateName() const override;
    int StateNumber() const override { return AsciiState; }
    bool IsDone() const override { return AsciiState == taDone || AsciiState == raDone; }
    void Abort(TProtocolRecord& p, int status) override;
    bool Step(TProtocolRecord& p, uint32_t trigger) override;
    bool WaitsForData() const override { return AsciiState == raCollBlock; }
    int64_t BytesCollected(const TProtocolRecord& p) const override {
        return AsciiState == raCollBlock || AsciiState == raProcBlock ? p.BlockFill : 0;
    }

private:
    bool TransmitStep(TProtocolRecord& p, uint32_t trigger);
    bool ReceiveStep(TProtocolRecord& p, uint32_t trigger);
    // Appends block bytes [from, to) to Pending, translated, and counts them.
    void Translate(TProtocolRecord& p, uint32_t from, uint32_t to);
    // One step of the block sender; true when the block is done.
    bool SendBlockStep(TProtocolRecord& p);
    // Moves Pending into the output buffer as far as it fits; false when
    // some is left (the sender then waits for room).
    bool PutPending(TProtocolRecord& p);
    // Takes received bytes into the block; true when it is full.
    bool CollectBlock(TProtocolRecord& p);
    // Writes the collected block (up to a Ctrl-Z unless suppressed or
    // data); true when the write failed.
    bool WriteBlock(TProtocolRecord& p);
    void WaitForRoom(TProtocolRecord& p, int bytes);
};

int AsciiInit(TProtocolRecord& p);
void AsciiDone(TProtocolRecord& p);
int AsciiSetDelays(TProtocolRecord& p, uint32_t charDelayMs, uint32_t lineDelayMs);
int AsciiSetEOLChar(TProtocolRecord& p, uint8_t c);
int AsciiSetTranslations(TProtocolRecord& p, TAsciiEOLTranslation cr, TAsciiEOLTranslation lf);
int AsciiSetEOFTimeout(TProtocolRecord& p, int ticks);
// Sets or clears apAsciiCtrlZIsData; kept in the record for every later
// ASCII transfer, whatever protocol is selected now.
void AsciiSetCtrlZIsData(TProtocolRecord& p, bool on);
void AsciiPrepareTransmit(TProtocolRecord& p);
void AsciiPrepareReceive(TProtocolRecord& p);
// The ASCII tail of the record, or null when another protocol is selected.
TAsciiTail* AsciiTail(TProtocolRecord& p);
void RegisterAsciiProtocol();

}  // namespace nv
