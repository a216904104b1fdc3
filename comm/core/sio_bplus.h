#pragma once
// B+: one file as framed packets (DLE 'B', a sequence digit, the type, the
// quoted data, ETX and a checksum or CRC-16), acknowledged by sequence digit
// with up to two packets sent ahead, ENQ ENQ to resynchronise, and failure
// packets carrying a reason letter.
//
// The start of a transfer, which the data phase leaves open, is this side's
// own: the sender opens with a transfer packet 'T' whose data is 'D', the
// check mode of the packets after it ('C' CRC-16, 'S' checksum) and the
// file's name; that packet always has the checksum. The receiver opens the
// file (or asks to resume it, 'T' 'r') and acknowledges. Then 'T' 'I' with
// the size, the data packets 'N', and 'T' 'C' to close.
#include <array>
#include <string>
#include <vector>

#include "comm/core/sio_protocol.h"

namespace nv {

enum TBPlusState : uint8_t {
    tbInitial, tbSendName, tbNameAck, tbSendInfo, tbInfoAck, tbGetBlock, tbWaitSpace, tbSendData, tbCheckAck,
    tbEndOfFile, tbEofAck, tbFailure, tbFailureAck, tbCleanup, tbDone,
    rbInitial, rbWaitDle, rbWaitB, rbCollect, rbProcess, rbError, rbFailure, rbFailureAck, rbCleanup, rbDone,
};

enum : uint8_t { bpEtx = 3, bpEnq = 5, bpDle = 0x10, bpNak = 0x15 };

// The B+ checksum and the CRC-16 (polynomial 0x1021, most significant bit first).
uint32_t BPlusUpdateCheck(uint32_t check, uint8_t b, bool crc);
// The quote value of a byte (0: sent as it is) and the byte a quoted code stands for.
uint8_t BPlusQuoteOf(uint8_t b);
uint8_t BPlusUnquote(uint8_t code);
// A whole packet as it goes on the line.
std::string BPlusFrame(int seq, char type, const std::string& data, bool crc);
// The CRC-16 (from 0xFFFF) of the first `count` bytes of a file, or of all
// of it when `count` is negative (`count` then becomes its length); false
// when the file cannot be read or is shorter.
bool BPlusFileCheck(const std::string& path, int64_t& count, uint32_t& check);

class TBPlusTail : public TTwoWayTail {
public:
    TBPlusTail()
        : TTwoWayTail(rbInitial, StateSet({tbNameAck, tbWaitSpace, tbCheckAck, tbEofAck, tbFailureAck, rbWaitDle, rbWaitB,
                                           rbCollect, rbFailureAck})) {}
    struct TSendSlot {
        int Seq = 0;
        char Type = 'N';
        std::string Data;
        int64_t FileBytes = 0;
    };

    TBPlusState BState = tbDone;
    bool CrcMode = true;
    int SendAhead = 2;
    // The ack collector's results.
    enum { kNothing, kAcked, kFailed, kPeerFailed, kResume };

    // Packet collector.
    int PacketState = 0;
    bool DlePending = false;
    char RxType = 0;
    int RxSeq = 0;
    std::string RxData;
    std::string RxTail;  // the check bytes received
    uint32_t CheckValue = 0;
    uint32_t RxCheck = 0;
    bool NakSent = false;
    bool FirstPacket = true;
    int ExpectedSeq = 0;
    int LastSeq = 0;

    // Sender.
    std::array<TSendSlot, 2> Slots{};
    int AckSlot = 0;
    int FillSlot = 0;
    int Outstanding = 0;
    int ErrorScore = 0;
    bool ResendPending = false;
    bool Aborting = false;
    int AckState = 0;
    bool InPeerPacket = false;
    std::string FailureText;
    bool PeerFailed = false;
    bool FileOpened = false;
    std::vector<uint8_t> ReadBlock;
    // Resuming a partly received file: the receiver's request ('T' 'r',
    // the local length and its check) stands until the sender's next packet
    // says whether it goes on from there or starts again ('T' 'f').
    bool ResumePending = false;
    int64_t ResumeSize = 0;
    uint32_t ResumeCheck = 0;
    std::string ResumeRequest;  // the sender's copy of it

    const char* TypeName() const override { return "BPlus"; }
    const char* StateName() const override;
    int StateNumber() const override { return BState; }
    bool IsDone() const override { return BState == tbDone || BState == rbDone; }
    void Abort(TProtocolRecord& p, int status) override;

    // Collects a packet from the ready bytes: true when one is complete
    // (its Status then 0, psDuplicateBlock or psBlockCheckError).
    bool GetPacket(TProtocolRecord& p);

private:
    bool TransmitStep(TProtocolRecord& p, uint32_t trigger) override;
    bool ReceiveStep(TProtocolRecord& p, uint32_t trigger) override;
    void SendPacket(TProtocolRecord& p, char type, const std::string& data);
    void SendSlot(TProtocolRecord& p, const TSendSlot& s);
    void SendAck(TProtocolRecord& p);
    // The receiver's answer to a repeat or an ENQ: the acknowledgement, or
    // the resume request again while it stands.
    void Answer(TProtocolRecord& p);
    void SendResumeRequest(TProtocolRecord& p);
    int TakeAckDigit(TProtocolRecord& p, int digit);
    bool ResumeFrom(TProtocolRecord& p, const std::string& request);
    bool Restart(TProtocolRecord& p);
    void SendFailure(TProtocolRecord& p, const std::string& text);
    int WaitAck(TProtocolRecord& p, bool timeout);
    bool CountError(TProtocolRecord& p, int code);
    void ArmReply(TProtocolRecord& p, int ticks);
    bool OpenReceived(TProtocolRecord& p);
    bool UsesCrc(char type, const std::string& data) const;
    void ProcessPacket(TProtocolRecord& p);
    bool useCrc_ = false;  // the mode of the packet being sent or received
};

int BPlusInit(TProtocolRecord& p);
void BPlusPrepareTransmit(TProtocolRecord& p);
void BPlusPrepareReceive(TProtocolRecord& p);
void BPlusPrepareWriting(TProtocolRecord& p);
TBPlusTail* BPlusTail(TProtocolRecord& p);
void RegisterBPlusProtocol();

}  // namespace nv
