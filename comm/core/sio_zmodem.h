#pragma once
// ZMODEM: a batch of files in framed headers (hex or binary, CRC-16 or
// CRC-32) and streamed data subpackets, with repositioning after errors,
// crash recovery and file-management options.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "comm/core/sio_protocol.h"

namespace nv {

enum TZmodemState : uint8_t {
    tzInitial, tzHandshake, tzGetFile, tzSendFile, tzCheckFile, tzStartData, tzEscapeData, tzSendData, tzWaitAck,
    tzSendEof, tzDrainEof, tzCheckEof, tzSendFinish, tzChkFinish, tzError, tzCleanup, tzDone,
    rzRqstFile, rzDelay, rzWaitFile, rzCollFile, rzSendInit, rzSndBlkPrp, rzSendBlock, rzSync, rzStartFile,
    rzStartData, rzCollData, rzGotData, rzWaitEof, rzEndOfFile, rzSendFinish, rzCollFin, rzError, rzWaitCancel,
    rzCleanup, rzDone,
};

// Frame types.
enum : uint8_t {
    ZRQINIT, ZRINIT, ZSINIT, ZACK, ZFILE, ZSKIP, ZNAK, ZABORT, ZFIN, ZRPOS, ZDATA, ZEOF, ZFERR, ZCRC, ZCHALLENGE,
    ZCOMPL, ZCAN, ZFREECNT, ZCOMMAND, ZSTDERR,
};

enum : uint8_t {
    kZPad = '*', kZdle = 0x18, kZBin = 'A', kZHex = 'B', kZBin32 = 'C',
    ZCRCE = 'h', ZCRCG = 'i', ZCRCQ = 'j', ZCRCW = 'k', ZRUB0 = 'l', ZRUB1 = 'm',
};

// Receiver capabilities (ZF0 of ZRINIT) and the resume conversion (ZF0 of ZFILE).
enum : uint8_t { CANFDX = 1, CANOVIO = 2, CANBRK = 4, CANFC32 = 0x20, ESCCTL = 0x40, ZCRESUM = 3 };
constexpr uint32_t ZMSKNOFILE = 0x80;
constexpr uint32_t apZmodem8K = 0x40;

class TZmodemTail : public TTwoWayTail {
public:
    TZmodemTail()
        : TTwoWayTail(rzRqstFile, StateSet({tzHandshake, tzCheckFile, tzSendData, tzWaitAck, tzDrainEof, tzCheckEof,
                                            tzChkFinish, rzWaitFile, rzCollFile, rzSndBlkPrp, rzSendBlock, rzStartData,
                                            rzCollData, rzWaitEof, rzCollFin})) {}
    uint8_t LastFrame = 0;
    uint8_t DataTerminator = 0;
    uint8_t ReceiveInitFrame = ZRINIT;
    TZmodemState ZmodemState = tzInitial;
    uint8_t HeaderState = 0;
    int HexHeaderCount = 0;
    int BinHeaderCount = 0;
    int DataPhase = 0;
    bool OptionOverride = false;
    bool Recover = false;
    bool UseCrc32 = true;
    bool CanCrc32 = true;
    bool HexPending = false;
    bool ZdlePending = false;
    bool EscapeControls = false;
    bool HexHeader = false;
    uint32_t ConversionOption = 0;
    uint32_t FileManagement = zfoWriteNewer;
    // The sender's management option of the file being received (ZF1).
    uint32_t RemoteManagement = 0;
    uint32_t TransportOption = 0;
    int FinishRetry = 3;
    int CanCount = 0;
    int HexHighNibble = 0;
    int CrcByteCount = 0;
    int OverCount = 0;
    int64_t RemotePosition = 0;
    bool Use8K = false;
    bool BlockReduced = false;
    int GoodBlocks = 0;
    int DataCount = 0;
    int BytesSinceWait = 0;
    std::vector<char> WorkBuffer;
    uint8_t RxHeaderType = 0;
    std::array<uint8_t, 4> RxHeaderData{};
    int ReceiverBufferLength = 0;
    uint8_t LastSentByte = 0;
    std::array<uint8_t, 4> TxHeaderData{};
    // The received file's time (seconds since 1970, UTC), when it had one,
    // set on the file once all of it has come.
    bool HasRemoteTime = false;
    int64_t RemoteTime = 0;
    bool CompleteFile = false;
    // The last position a ZRPOS asked for, and the position of our own last
    // ZRPOS: the error limits count repositions without progress.
    int64_t LastRposPosition = -1;
    int64_t SentRposPosition = -1;
    int FinishTries = 0;
    int BurstCount = 0;
    bool SubpacketStarted = false;
    bool EscapePending = false;
    bool FirstRequest = true;
    int SkipCount = 0;
    // Bytes taken from the port and the next of them to look at.
    std::vector<uint8_t> RxHeld;
    size_t RxAt = 0, RxLength = 0;
    // Time-outs since the last byte from the peer; whether a file has come.
    int SilentTimeouts = 0;
    bool FileReceived = false;
    // Whether a header (good or damaged) has come since the last file frame
    // went out, and whether that frame followed a wait in which none came:
    // only then is a ZRINIT its answer and not a late one to our
    // ZRQINIT (a receiver sends one at its start and one for each ZRQINIT).
    bool HeardSinceFileFrame = false;
    bool FileFrameAfterSilence = false;

    const char* TypeName() const override { return "ZModem"; }
    const char* StateName() const override;
    int StateNumber() const override { return ZmodemState; }
    bool IsDone() const override { return ZmodemState == tzDone || ZmodemState == rzDone; }
    void Abort(TProtocolRecord& p, int status) override;

    // Wire encoding.
    void Escape(uint8_t b, std::vector<char>& out);
    void SendHexHeader(TProtocolRecord& p, uint8_t type);
    void SendBinaryHeader(TProtocolRecord& p, uint8_t type);
    // The data subpacket of data[0, DataCount) with its terminator
    // and check, escaped into WorkBuffer.
    void BuildSubpacket(const uint8_t* data, uint8_t terminator);
    void Cancel(TProtocolRecord& p);
    void SetTxPosition(int64_t pos);
    int64_t RxPosition() const;

    // Decoding. A data byte (0..255), a terminator (kTerminated + status),
    // or one of the negative results.
    static constexpr int kNoByte = -1, kCancelled = -2, kTerminated = 0x1000;
    int ReadRaw(TProtocolRecord& p);
    int ReadDataByte(TProtocolRecord& p);
    // Received bytes are taken from the port a ring at a time, not one by
    // one: the next of them (kNoByte when none has come), whether one is
    // ready, and all of them discarded with the port's input.
    int TakeByte(TProtocolRecord& p);
    bool InputReady(TProtocolRecord& p) const;
    void DiscardInput(TProtocolRecord& p);
    bool HoldsInput() const override { return RxAt < RxLength; }
    // The header recogniser: 0 not complete, 1 a header, -1 a bad one,
    // -2 the peer cancelled.
    int ReceiveHeader(TProtocolRecord& p);
    // The data subpacket: 0 not complete, else the status that ended it.
    int CollectSubpacket(TProtocolRecord& p);

private:
    enum HeaderEventKind { heNone, heTimeout, heBad, heHeader, heCancel };
    HeaderEventKind HeaderEvent(TProtocolRecord& p, uint32_t trigger);
    // Counts an error; false (with the code signalled and the cancel sent)
    // when there are more than `limit`, the state is then `fail`.
    bool Retry(TProtocolRecord& p, TZmodemState fail, int limit);
    // Counts a time-out; true (with the time-out signalled and the cancel
    // sent, the state then `fail`) when the peer has been silent too long.
    bool PeerGone(TProtocolRecord& p, TZmodemState fail);
    // A header awaited: nullopt when one is in (RxHeaderType), else what the
    // step returns. A cancel ends in `fail`; a time-out (after the silence
    // bound, with `boundSilence`) or a bad header is counted against `limit`
    // and then `again` does what the state does and gives the result.
    std::optional<bool> AwaitHeader(TProtocolRecord& p, uint32_t trigger, TZmodemState fail, int limit,
                                    bool boundSilence, const std::function<bool()>& again);
    // The same in the receiver's data phase: the data is asked for again
    // from our position.
    std::optional<bool> AwaitDataHeader(TProtocolRecord& p, uint32_t trigger);
    // Another header than the one awaited: counted, and the data asked for again.
    bool UnexpectedDataHeader(TProtocolRecord& p);
    bool TransmitStep(TProtocolRecord& p, uint32_t trigger) override;
    bool ReceiveStep(TProtocolRecord& p, uint32_t trigger) override;
    bool HandleReply(TProtocolRecord& p, bool afterEof);
    void Reposition(TProtocolRecord& p, int64_t pos);
    void BuildFileInfo(TProtocolRecord& p);
    bool ParseFileInfo(TProtocolRecord& p);
    void FinishFile(TProtocolRecord& p);
    void SendFileFrame(TProtocolRecord& p);
    bool SendSubpacketWhenRoom(TProtocolRecord& p);
};

// The management option that decides for an existing file: the local one
// when it overrides, else the stricter of the local and the sender's.
uint32_t ZmodemEffectiveManagement(uint32_t local, uint32_t remote, bool overrideRemote);

int ZmodemInit(TProtocolRecord& p);
void ZmodemDone(TProtocolRecord& p);
int ZmodemSet8K(TProtocolRecord& p, bool on);
int ZmodemSetFinishRetry(TProtocolRecord& p, int finishTicks, int retries);
void ZmodemPrepareTransmit(TProtocolRecord& p);
void ZmodemPrepareReceive(TProtocolRecord& p);
void ZmodemPrepareWriting(TProtocolRecord& p);
void ZmodemFinishWriting(TProtocolRecord& p);
TZmodemTail* ZmodemTail(TProtocolRecord& p);
void RegisterZmodemProtocol();

}  // namespace nv
