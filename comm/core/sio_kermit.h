#pragma once
// Kermit: a batch of files in short printable packets, each acknowledged,
// with control, eighth-bit and repeat-count prefixing, three block checks,
// extended-length packets and sliding windows, negotiated by the send-init
// exchange.
#include <array>
#include <string>
#include <vector>

#include "comm/core/sio_protocol.h"

namespace nv {

enum TKermitState : uint8_t {
    tkInit, tkInitReply, tkCollInit, tkOpenFile, tkSendFile, tkFileReply, tkCollFile, tkCheckTable, tkSendData,
    tkBlockReply, tkCollBlock, tkSendEof, tkEofReply, tkCollectEof, tkSendBreak, tkBreakReply, tkCollBreak,
    tkComplete, tkWaitCancel, tkError, tkDone,
    rkInit, rkGetInit, rkCollInit, rkGetFile, rkCollFile, rkGetData, rkCollData, rkComplete, rkWaitCancel,
    rkError, rkDone,
};

// One side's send-init values.
struct TKermitOptions {
    int MaxLen = 80;
    int TimeoutSecs = 5;
    int PadCount = 0;
    uint8_t PadChar = 0;
    uint8_t Terminator = 13;
    uint8_t CtlPrefix = '#';
    uint8_t HighBitPrefix = 'Y';
    uint8_t CheckType = '1';
    uint8_t RepeatPrefix = '~';
    uint8_t Capabilities = 0;
    int WindowSize = 0;
    int MaxLongLen = 0;
};

enum : uint8_t { kcLongPackets = 2, kcSlidingWindows = 4 };
enum : uint32_t { apKermitLongPackets = 0x10, apKermitWindows = 0x20 };

// Collector results beside the engine's status codes.
enum : int { ksNoHeader = 25, ksHeader = 26, ksPacket = 27, ksMoreData = 28, kPeerFailed = -1 };

constexpr int kKermitMaxSlots = 27;
constexpr int kKermitMaxData = 1024;

inline uint8_t KermitToChar(int x) { return static_cast<uint8_t>(x + 32); }
inline int KermitUnChar(uint8_t c) { return static_cast<int>(c) - 32; }
inline uint8_t KermitCtl(uint8_t c) { return static_cast<uint8_t>(c ^ 0x40); }
inline bool KermitValidPrefix(uint8_t c) { return (c >= 33 && c <= 62) || (c >= 96 && c <= 126); }

// The block check characters of a packet's checked characters (everything
// after MARK up to the end of the data) for check type '1', '2' or '3'.
std::string KermitBlockCheck(const uint8_t* data, size_t n, uint8_t checkType);

// The prefixing agreed for a transfer.
struct TKermitCoding {
    uint8_t CtlPrefix = '#';
    uint8_t HighBitPrefix = 0;  // 0: no eighth-bit prefixing
    uint8_t RepeatPrefix = 0;   // 0: no repeat counts
};
// Encodes file bytes from `in` (n of them) into at most `room` packet
// characters; returns the file bytes taken. A run longer than four is sent
// as a repeat count when the coding has one.
size_t KermitEncode(const TKermitCoding& c, const uint8_t* in, size_t n, size_t room, std::string& out);
// Decodes a packet's data field; false when it ends inside a prefix.
bool KermitDecode(const TKermitCoding& c, const uint8_t* in, size_t n, std::vector<uint8_t>& out);

class TKermitTail : public TTwoWayTail {
public:
    TKermitTail()
        : TTwoWayTail(rkInit, StateSet({tkInitReply, tkFileReply, tkBlockReply, tkEofReply, tkBreakReply, tkWaitCancel,
                                        rkWaitCancel, rkGetInit, rkGetFile, rkGetData})) {}
    struct TSlot {
        int Length = 0;
        int Sequence = 0;
        bool InUse = false;
        bool Acked = false;
        int Retries = 0;
        int64_t FileBytes = 0;  // sender: the file bytes the packet carries
        std::string Data;       // the packet's data, encoded
    };

    TKermitOptions Configured;  // what the setters gave; every transfer starts from it
    TKermitOptions Local, Remote;
    TKermitCoding Coding;
    TKermitState KermitState = tkDone;
    uint8_t PacketType = ' ';
    int PacketState = 0;
    bool UseNegotiatedCheck = false;
    bool LongPackets = false;
    bool ReceivingFile = false;
    bool SendingFile = false;
    bool FileSkipped = false;
    bool Discard = false;
    int RxLength = 0;
    int RxSequence = 0;
    int LastSentSequence = 0;
    int TurnDelay = 0;
    int WindowSlots = 1;
    int SendMaxLen = 80;  // the longest packet the peer accepts
    uint8_t CheckInUse = '1';
    int ConfiguredCheckMethod = bcmChecksum;
    int NegotiatedCheckMethod = bcmChecksum;
    // The last time-out's reason counts as the error a silent peer gives.
    bool LastErrorTimeout = false;
    bool PeerError = false;
    std::string PeerErrorText;

    // Sender's file data.
    std::vector<uint8_t> ReadBuffer;
    int ReadCount = 0;
    int ReadIndex = 0;
    bool ReadAtLast = false;
    bool FileEnded = false;
    std::string SendData;  // the packet being built
    int64_t SendFileBytes = 0;
    std::string PendingName;  // the first file, found by the preparation
    int SendMaxLong = 0;      // the longest extended packet the peer accepts
    uint8_t RxCtlPrefix = '#';  // the peer's control prefix
    bool ErrorSent = false;
    std::string ErrorText;  // the error packet's text, sent again to a peer that missed it
    int ErrorSeq = 0;
    int CancelReplies = 0;
    bool Failed = false;
    bool WaitingRoom = false;
    int PeakWindowsUsed = 0;  // the most packets outstanding at once in this transfer

    // The window: a ring of slots; TableHead is the newest.
    std::array<TSlot, kKermitMaxSlots> Slots{};
    int TableHead = 0;
    int SendSlot = -1;

    // Receiving.
    std::vector<uint8_t> RxData;
    std::string RxCheck;
    int RxCheckLen = 1;
    bool LongHeader = false;
    std::vector<uint8_t> Checked;  // the characters of the packet fed to the block check

    const char* TypeName() const override { return "Kermit"; }
    const char* StateName() const override;
    int StateNumber() const override { return KermitState; }
    bool IsDone() const override { return KermitState == tkDone || KermitState == rkDone; }
    void Abort(TProtocolRecord& p, int status) override;
    bool ConfirmCarrierLoss(TProtocolRecord& p) override;
    int WindowsUsed() const override;

    // The send-init data of the local block.
    std::string InitData() const;
    // Applies the peer's send-init (or its reply); `receiver` when answering S.
    int Negotiate(TProtocolRecord& p, const uint8_t* d, size_t n, bool receiver);
    void SendPacket(TProtocolRecord& p, uint8_t type, int seq, const std::string& data);
    // Runs the packet collector over the bytes that are ready.
    int Collect(TProtocolRecord& p);
    int CheckLength(uint8_t type) const;
    void ResetSlots();

private:
    bool TransmitStep(TProtocolRecord& p, uint32_t trigger) override;
    // A reply state's input: a packet (ksPacket, psBlockCheckError), a time-out
    // (psTimeout), an error packet (kPeerFailed) or nothing yet.
    int Reply(TProtocolRecord& p, bool timeout, bool data);
    bool AcknowledgesLastSent(int r) const;
    void SendAndWait(TProtocolRecord& p, uint8_t type, int seq, const std::string& data);
    void AnswerInit(TProtocolRecord& p);
    // A packet whose acknowledgement was lost is acknowledged again; false at the error limit.
    bool AnswerRepeat(TProtocolRecord& p);
    bool ReceiveStep(TProtocolRecord& p, uint32_t trigger) override;
    bool CountError(TProtocolRecord& p, bool timeout);
    void SendError(TProtocolRecord& p, const std::string& text);
    void TakePeerError(TProtocolRecord& p);
    // Tells the peer (unless it ended the transfer itself or the line is
    // gone) and waits a little for it to have heard.
    void EndWithError(TProtocolRecord& p);
    bool WaitCancelStep(TProtocolRecord& p, bool timeout, bool data);
    bool BuildDataPacket(TProtocolRecord& p);
    int DataRoom() const;
    std::string FileHeaderData(TProtocolRecord& p) const;
    void Acknowledge(TProtocolRecord& p, int slot);
    bool OpenNextFile(TProtocolRecord& p);
    bool OpenReceived(TProtocolRecord& p);
    bool WriteData(TProtocolRecord& p, const uint8_t* d, size_t n);
    void ReceiveData(TProtocolRecord& p);
    bool WindowFull() const;
    int SlotOf(int seq) const;
    int OldestSlot() const;
    bool SendSlotPacket(TProtocolRecord& p, int slot);
    void WaitForRoom(TProtocolRecord& p, int slot);
    void FinishTransfer(TProtocolRecord& p);
};

int KermitInit(TProtocolRecord& p);
void KermitDone(TProtocolRecord& p);
int KermitSetMaxPacketLen(TProtocolRecord& p, int n);
int KermitSetMaxLongPacketLen(TProtocolRecord& p, int n);
int KermitSetMaxWindows(TProtocolRecord& p, int n);
int KermitSetSWCTurnDelay(TProtocolRecord& p, int ms);
int KermitSetMaxTimeoutSecs(TProtocolRecord& p, int secs);
int KermitSetPacketPadding(TProtocolRecord& p, char c, int count);
int KermitSetTerminator(TProtocolRecord& p, char c);
int KermitSetCtlPrefix(TProtocolRecord& p, char c);
int KermitSetHibitPrefix(TProtocolRecord& p, char c);
int KermitSetRepeatPrefix(TProtocolRecord& p, char c);
int KermitWindowsUsed(TProtocolRecord& p);
void KermitPrepareTransmit(TProtocolRecord& p);
void KermitPrepareReceive(TProtocolRecord& p);
void KermitFinishWriting(TProtocolRecord& p);
TKermitTail* KermitTail(TProtocolRecord& p);
void RegisterKermitProtocol();

}  // namespace nv
