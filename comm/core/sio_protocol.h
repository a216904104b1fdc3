#pragma once
// The file-transfer engine every protocol stands on: the per-transfer record,
// starting a transfer on a port (its triggers and the state routine that the
// dispatcher calls), status, log and finish reports to the protocol
// component's window, the buffered file routines, the next-file search, the
// block checks and the octal and time-stamp routines.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/core/sio_dispatcher.h"
#include "comm/core/sio_util.h"
#include "editor/base/window_messages.h"
#include "platform/base/transfer_file.h"

namespace nv {

class TSioCustomComPort;

enum TProtocolType : int {
    ptNoProtocol, ptXmodem, ptXmodemCRC, ptXmodem1K, ptXmodem1KG, ptYmodem, ptYmodemG, ptZmodem, ptKermit,
    ptAscii, ptBPlus,
};
enum TBlockCheckMethod : int { bcmNone, bcmChecksum, bcmChecksum2, bcmCrc16, bcmCrc32, bcmCrcK };
enum TWriteFailAction : int { wfWriteNone, wfWriteFail, wfWriteRename, wfWriteAnyway, wfWriteResume };
enum TAsciiEOLTranslation : int { aetNone, aetStrip, aetAddCRBefore, aetAddLFAfter };
enum TZmodemFileOptions : int {
    zfoNoOption, zfoWriteNewerLonger, zfoWriteCrc, zfoWriteAppend, zfoWriteClobber, zfoWriteNewer,
    zfoWriteDifferent, zfoWriteProtect,
};
enum TDeleteFailed : int { dfNever, dfAlways, dfNonRecoverable };

// Bits of the record's Options word.
enum : uint32_t {
    apIncludeDirectory = 1, apHonorDirectory = 2, apRTSLowForWrite = 4, apAbortNoCarrier = 8,
    apBP2KTransmit = 0x80, apAsciiSuppressCtrlZ = 0x100,
};

// Log codes.
enum : int {
    lfReceiveStart, lfReceiveOk, lfReceiveFail, lfReceiveSkip, lfTransmitStart, lfTransmitOk, lfTransmitFail,
    lfTransmitSkip,
};

// Status codes.
enum : int {
    psOK = 0, psProtocolHandshake = 1, psInvDate = 2, psFileRejected = 3, psFileRenamed = 4, psSkipFile = 5,
    psFileDoesntExist = 6, psCantWriteFile = 7, psTimeout = 8, psBlockCheckError = 9, psLongPacket = 10,
    psDuplicateBlock = 11, psProtocolError = 12, psCancelRequested = 13, psEndFile = 14, psResumeBad = 15,
    psSequenceError = 16, psAbortNoCarrier = 17, psGotCrcE = 18, psGotCrcG = 19, psGotCrcW = 20, psGotCrcQ = 21,
    psTryResume = 22, psHostResume = 23,
};

// Status report options.
enum : int { soFirst = 1, soLast = 2 };

// Error codes of the protocols.
enum : int {
    ecBadFileList = -6001, ecNoSearchMask = -6002, ecNoMatchingFiles = -6003, ecDirNotFound = -6004,
    ecCancelRequested = -6005, ecTimeout = -6006, ecProtocolError = -6007, ecTooManyErrors = -6008,
    ecSequenceError = -6009, ecNoFilename = -6010, ecFileRejected = -6011, ecCantWriteFile = -6012,
    ecTableFull = -6013, ecAbortNoCarrier = -6014, ecBadProtocolFunction = -6015,
};

constexpr int kFileBufferSize = 8192;
constexpr int kMaxNameLength = 255;
constexpr int kWindowMessageTimeoutMs = 1000;

// The protocol component's hidden window as the engine sees it. Messages
// come on the user-interface thread.
class TProtocolWindow {
public:
    virtual ~TProtocolWindow() = default;
    virtual intptr_t ProtocolMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) = 0;
};

struct TProtocolRecord;

// The part of the record that belongs to the running protocol. The engine's
// state-routine frame drives it through these operations.
class TProtocolTail {
public:
    virtual ~TProtocolTail() = default;
    // The dispatch log's type text ("Ascii", "XModem" ...) and the state's name.
    virtual const char* TypeName() const = 0;
    virtual const char* StateName() const = 0;
    virtual int StateNumber() const = 0;
    // The transfer has reached its "done" state: queued triggers return at once.
    virtual bool IsDone() const = 0;
    // Cancel (status 13) or carrier loss (status 17): the protocol's own
    // cancel action, then its finishing state.
    virtual void Abort(TProtocolRecord& p, int status) = 0;
    // Whether a carrier trigger really means the carrier is gone.
    virtual bool ConfirmCarrierLoss(TProtocolRecord& p) { return true; }
    // One step of the current state with the trigger that fired (0 is data).
    // Returns true to go on at once with trigger 0.
    virtual bool Step(TProtocolRecord& p, uint32_t trigger) = 0;
    // The current state waits for received data (the frame goes round while
    // bytes are ready).
    virtual bool WaitsForData() const = 0;
    // Received bytes the protocol has taken from the port in one go and not
    // yet looked at: they count as ready too.
    virtual bool HoldsInput() const { return false; }
    // Kermit's occupied window slots.
    virtual int WindowsUsed() const { return 0; }
    // Received bytes held in the block being collected, not written yet, so
    // that the progress of a receive counts them before the block is full.
    virtual int64_t BytesCollected(const TProtocolRecord&) const { return 0; }
};

// The state numbers of a set, as one mask (states below 64).
constexpr uint64_t StateSet(std::initializer_list<int> states) {
    uint64_t m = 0;
    for (int s : states) m |= uint64_t{1} << s;
    return m;
}

// A tail whose states are numbered the sender's first, then the
// receiver's from `firstReceive` on: a step goes to the side the state
// belongs to, and the states in `waiting` wait for received data.
class TTwoWayTail : public TProtocolTail {
public:
    TTwoWayTail(int firstReceive, uint64_t waiting) : firstReceive_(firstReceive), waiting_(waiting) {}
    bool Step(TProtocolRecord& p, uint32_t trigger) final {
        return StateNumber() < firstReceive_ ? TransmitStep(p, trigger) : ReceiveStep(p, trigger);
    }
    bool WaitsForData() const final { return (waiting_ >> StateNumber()) & 1u; }

protected:
    virtual bool TransmitStep(TProtocolRecord& p, uint32_t trigger) = 0;
    virtual bool ReceiveStep(TProtocolRecord& p, uint32_t trigger) = 0;

private:
    int firstReceive_;
    uint64_t waiting_;
};

using TStatusProc = void (*)(TProtocolRecord& p, int options);
using TLogProc = void (*)(TProtocolRecord& p, int code);
using TNameProc = bool (*)(TProtocolRecord& p, std::string& name);
using TFileProc = void (*)(TProtocolRecord& p);
using TReadProc = bool (*)(TProtocolRecord& p, uint8_t* block, int& length);
using TWriteProc = bool (*)(TProtocolRecord& p, const uint8_t* block, int length);
using TProtocolStateProc = void (*)(uint32_t msg, uint32_t trigger, int32_t lParam);
using TProtocolPrepareProc = void (*)(TProtocolRecord& p);

struct TProtocolRecord {
    int StatusTimerHandle = 0;
    int TimeoutTimerHandle = 0;
    int OutFreeTriggerHandle = 0;
    int OutUsedTriggerHandle = 0;
    int CarrierTriggerHandle = 0;
    std::shared_ptr<TProtocolWindow> NotifyWindow;
    TSioCustomComPort* Port = nullptr;
    // The dispatcher of the running transfer (set at start).
    TSioBaseDispatcher* Dispatcher = nullptr;
    bool IsBatch = false;
    bool AnyFileSent = false;
    bool TransferClockRunning = false;
    int ProtocolKind = 0;
    int CheckMethod = 0;
    int HandshakeTries = 10;
    int HandshakeTicks = 182;
    int HandshakeCount = 0;
    int BlockSize = 128;
    int BlockNumber = 0;
    uint32_t Options = 0;
    int SendTimeoutTicks = 1092;
    int FinishTicks = 0;
    int IdleTimeoutTicks = 0;
    int Status = 0;
    int CurBlockSize = 0;
    int ErrorCode = 0;
    int64_t FileSize = 0;
    uint32_t FileDate = 0;
    // The file's modification time in seconds since 1970 (UTC), for the
    // protocols that carry it.
    int64_t FileTimeUnix = 0;
    uint32_t CheckValue = 0;
    int64_t StartPosition = 0;
    EventTimer ReplyClock;
    std::vector<uint8_t> BlockBuffer;
    TProtocolStateProc StateHandler = nullptr;
    std::recursive_mutex Lock;
    bool StatusDue = false;
    bool ClockPending = false;
    std::atomic<int> ActiveCount{0};
    int BlockErrorCount = 0;
    int ErrorCount = 0;
    int CharsPerSecond = 0;
    int BlockOverhead = 0;
    int TurnDelayMs = 0;
    int StatusTicks = 10;
    int HeldStatus = 0, HeldError = 0;
    int64_t BytesLeft = 0;
    int64_t BytesDone = 0;
    int TicksElapsed = 0;
    EventTimer StatusClock;
    EventTimer TransferClock;
    bool ReadAtEnd = false;
    bool FileIsOpen = false;
    bool LastBlockRead = false;
    bool PendingBlock = false;
    int BlockFill = 0;
    int WriteFailAction = wfWriteRename;
    int64_t BufferStart = 0;
    int64_t BufferLimit = 0;
    int64_t LastPosition = 0;
    int64_t Position = 0;
    int64_t DataEnd = 0;
    std::vector<uint8_t> FileBuffer;
    bool UpcaseFileNames = true;
    bool SearchStartPending = false;
    std::string FileName;
    std::string FileMask = "*.*";
    std::vector<std::string> Search;  // the names of the running search
    size_t SearchIndex = 0;
    bool SearchOpen = false;
    TStatusProc StatusProc = nullptr;
    TLogProc LogProc = nullptr;
    TNameProc NextFileProc = nullptr;
    TNameProc AcceptFileProc = nullptr;
    TFileProc PrepareReadProc = nullptr;
    TReadProc ReadProc = nullptr;
    TFileProc FinishReadProc = nullptr;
    TFileProc PrepareWriteProc = nullptr;
    TWriteProc WriteProc = nullptr;
    TFileProc FinishWriteProc = nullptr;
    platform::TransferFile DataFile;
    std::string DestinationDirectory;
    // Offset in the file of Position 0 while writing: the old length when a
    // resumed receive appends to an existing file.
    int64_t WriteBase = 0;
    // Set by the user interface before it waits for Lock, so that a state
    // step waiting for an answer of that thread gives up at once.
    std::atomic<bool> CancelPending{false};
    // The port is closing under the transfer: the cancel that follows ends
    // it as a lost line does, without waiting for the peer's answer.
    std::atomic<bool> PortClosing{false};
    // The running protocol's own part.
    std::unique_ptr<TProtocolTail> Tail;
};

// The options every protocol keeps in the protocol component, written into
// the record whenever their protocol is selected.
struct TProtocolOptions {
    int XYmodemBlockWait = 91;
    bool ZmodemOptionOverride = false;
    bool ZmodemSkipNoFile = false;
    int ZmodemFileOption = zfoWriteNewer;
    bool ZmodemRecover = false;
    bool Zmodem8K = false;
    int ZmodemFinishRetry = 0;
    int KermitMaxLen = 80;
    int KermitMaxWindows = 0;
    int KermitSWCTurnDelay = 0;
    int KermitTimeoutSecs = 5;
    char KermitPadCharacter = 0;
    int KermitPadCount = 0;
    char KermitTerminator = 13;
    char KermitCtlPrefix = '#';
    char KermitHighbitPrefix = 'Y';
    char KermitRepeatPrefix = '~';
    uint32_t AsciiCharDelay = 0;
    uint32_t AsciiLineDelay = 0;
    char AsciiEOLChar = 13;
    TAsciiEOLTranslation AsciiCRTranslation = aetNone;
    TAsciiEOLTranslation AsciiLFTranslation = aetNone;
    int AsciiEOFTimeout = 364;
};

// The routines of one protocol type. The protocols register themselves; a
// type without routines cannot be selected.
struct TProtocolRoutines {
    // Makes the protocol's tail in the record for that type and sets the
    // fields it owns; returns 0 or an error code.
    int (*Init)(TProtocolRecord& p, TProtocolType type) = nullptr;
    // Frees the tail.
    void (*Done)(TProtocolRecord& p) = nullptr;
    // Writes the protocol's stored options into the record; 0 or an error.
    int (*Apply)(TProtocolRecord& p, const TProtocolOptions& o) = nullptr;
    TProtocolPrepareProc PrepareTransmit = nullptr;
    TProtocolPrepareProc PrepareReceive = nullptr;
};
void RegisterProtocolRoutines(TProtocolType type, const TProtocolRoutines& routines);
// The routines of a type; null when the type has none.
const TProtocolRoutines* ProtocolRoutines(TProtocolType type);

int InitProtocolData(std::unique_ptr<TProtocolRecord>& p, TSioCustomComPort* port, uint32_t options);
void DoneProtocolData(std::unique_ptr<TProtocolRecord>& p);
void SetProtocolWindow(TProtocolRecord& p, std::shared_ptr<TProtocolWindow> window);
void SetRecordPort(TProtocolRecord& p, TSioCustomComPort* port);
void SetDefaultFileRoutines(TProtocolRecord& p);
void StartProtocol(TProtocolRecord& p, int type, TProtocolStateProc state, TProtocolPrepareProc prepare);
void RemoveProtocolTriggers(TProtocolRecord& p);
void ResetStatus(TProtocolRecord& p);
void ShowFirstStatus(TProtocolRecord& p);
void ShowLastStatus(TProtocolRecord& p);
void SignalFinish(TProtocolRecord& p);

// ---- What every protocol opens and closes a transfer with
// The record's tail as one protocol's own state: nullptr when the record
// runs another protocol (kinds: the protocols that keep this state).
template <typename Tail>
Tail* ProtocolTail(TProtocolRecord& p, std::initializer_list<int> kinds) {
    for (int kind : kinds)
        if (p.ProtocolKind == kind) return dynamic_cast<Tail*>(p.Tail.get());
    return nullptr;
}
// The first step of a transmit's or a receive's preparation: the protocol's
// own state, or nullptr, with ecBadProtocolFunction, when it is missing.
template <typename Tail>
Tail* OpenTransfer(TProtocolRecord& p, Tail* tail) {
    if (!tail) p.ErrorCode = ecBadProtocolFunction;
    return tail;
}
// The next file the record's file routine offers, false when there is none.
bool NextFileName(TProtocolRecord& p, std::string& name);
// A transmit's first file; with nothing to send the last status is shown
// and the answer is false.
bool FirstFileToSend(TProtocolRecord& p, std::string& name);
// The last step of a protocol's Done: its state and block buffer released.
void ReleaseProtocolState(TProtocolRecord& p);
void SignalProtocolError(TProtocolRecord& p, int code);

// The state routine of every protocol: the engine's frame around the tail's
// steps. Registered as the dispatcher's procedure trigger handler.
void ProtocolStateRoutine(uint32_t msg, uint32_t trigger, int32_t lParam);

// File routines.
void PrepareReading(TProtocolRecord& p);
bool ReadFileBlock(TProtocolRecord& p, uint8_t* block, int& length);
void FinishReading(TProtocolRecord& p);
void PrepareWriting(TProtocolRecord& p);
bool WriteFileBlock(TProtocolRecord& p, const uint8_t* block, int length);
void FinishWriting(TProtocolRecord& p);
// Creates (or opens, by mode) FileName for writing, below
// DestinationDirectory when it lies there; 0 or the error number.
int CreateReceiveFile(TProtocolRecord& p, platform::TransferFile::CreateMode mode);
// Writes the buffered bytes of the file being received; false (with the
// error signalled) when that failed.
bool FlushFileBuffer(TProtocolRecord& p);

bool NextFileFromMask(TProtocolRecord& p, std::string& name);
// A name chosen on this side (the component's FileName): a path is kept as
// it stands, a bare name goes into DestinationDirectory.
void SetReceiveName(TProtocolRecord& p, const std::string& name);
// A name that came from outside (the peer, an accept handler): reduced to its
// last component, or with HonorDirectory to a safe relative path, below
// DestinationDirectory. False (and FileName unchanged) when it is refused.
bool SetPeerReceiveName(TProtocolRecord& p, const std::string& name);
// Asks AcceptFileProc about FileName. A new name from the handler is reduced
// to its last component and kept in the same folder; an unsafe one refuses
// the file.
bool AcceptIncomingFile(TProtocolRecord& p);
void SetLineSpeed(TProtocolRecord& p, int bitsPerSecond);
int64_t ActualBytesDone(TProtocolRecord& p);
int64_t ActualBytesLeft(TProtocolRecord& p);
int EstimateSeconds(const TProtocolRecord& p, int64_t bytes);

// Message routines.
void SendStatusMessage(TProtocolRecord& p, int options);
void SendLogMessage(TProtocolRecord& p, int code);
bool AskNextFile(TProtocolRecord& p, std::string& name);
bool AskAcceptFile(TProtocolRecord& p, std::string& name);
// Asks the component what to do with a received file that exists already
// (message 32282 with the record's WriteFailAction); wfWriteNone unanswered.
int AskWriteFailAction(TProtocolRecord& p);

// Block checks.
inline uint32_t UpdateChecksum(uint8_t b, uint32_t sum) { return sum + b; }
uint16_t UpdateCrc16(uint8_t b, uint16_t crc);
uint16_t UpdateCrcKermit(uint8_t b, uint16_t crc);
uint32_t UpdateCrc32(uint8_t b, uint32_t crc);
// The same over n bytes.
uint16_t UpdateCrc16Block(const uint8_t* data, size_t n, uint16_t crc);
uint32_t UpdateCrc32Block(const uint8_t* data, size_t n, uint32_t crc);
// CRC-16/XMODEM of a block, the two zero bytes of the augmented form fed.
uint16_t Crc16Of(const uint8_t* data, size_t n);
uint32_t FileCrc32(TProtocolRecord& p, const std::string& fileName, int64_t count);

std::string TrimZeros(const std::string& s);
std::string OctalStr(uint32_t value);
int32_t OctalStrToLong(const std::string& s);
int32_t PackToTimeStamp(uint32_t packed);
uint32_t TimeStampToPack(int32_t seconds);
int32_t CurrentTimeStamp();
std::string StatusText(int code);

// Ticks between two reports of the dispatch log's protocol entries.
constexpr uint8_t kDispatchTypeProtocol = 16;

}  // namespace nv
