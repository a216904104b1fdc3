#include "comm/core/sio_bplus.h"

#include <algorithm>
#include <charconv>

#include "platform/base/transfer_file.h"

namespace nv {

namespace {
const char* const kStateNames[] = {
    "tbInitial",  "tbSendName", "tbNameAck",   "tbSendInfo", "tbInfoAck", "tbGetBlock", "tbWaitSpace", "tbSendData",
    "tbCheckAck", "tbEndOfFile", "tbEofAck",   "tbFailure",  "tbFailureAck", "tbCleanup", "tbDone",
    "rbInitial",  "rbWaitDle",  "rbWaitB",     "rbCollect",  "rbProcess", "rbError",    "rbFailure",   "rbFailureAck",
    "rbCleanup",  "rbDone",
};

int Next(int s) { return (s + 1) % 10; }

uint16_t Crc16(uint16_t crc, uint8_t b) {
    crc = static_cast<uint16_t>(crc ^ (b << 8));
    for (int i = 0; i < 8; ++i) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    return crc;
}

void PutQuoted(std::string& out, uint8_t b) {
    if (uint8_t q = BPlusQuoteOf(b)) {
        out += static_cast<char>(bpDle);
        out += static_cast<char>(q);
    } else {
        out += static_cast<char>(b);
    }
}

constexpr int kMaxErrors = 10;
constexpr int kMaxPacketData = 2048;
}  // namespace

uint32_t BPlusUpdateCheck(uint32_t check, uint8_t b, bool crc) {
    if (crc) return Crc16(static_cast<uint16_t>(check), b);
    uint32_t c = check * 2;
    if (c > 255) c = (c & 255) + 1;
    c += b;
    if (c > 255) c = (c & 255) + 1;
    return c;
}

uint8_t BPlusQuoteOf(uint8_t b) {
    // The framing characters and the flow-control pair never go as they are.
    switch (b) {
    case bpEtx:
    case bpEnq:
    case bpDle:
    case 0x11:
    case 0x13:
    case bpNak: return static_cast<uint8_t>(b + 0x40);
    default: return 0;
    }
}

uint8_t BPlusUnquote(uint8_t code) {
    return code < 0x60 ? static_cast<uint8_t>(code & 31) : static_cast<uint8_t>((code & 31) + 128);
}

std::string BPlusFrame(int seq, char type, const std::string& data, bool crc) {
    std::string out = {static_cast<char>(bpDle), 'B'};
    uint32_t c = crc ? 0xFFFF : 0;
    const char seqDigit = static_cast<char>('0' + seq);
    out += seqDigit;
    out += type;
    c = BPlusUpdateCheck(c, static_cast<uint8_t>(seqDigit), crc);
    c = BPlusUpdateCheck(c, static_cast<uint8_t>(type), crc);
    for (char ch : data) {
        PutQuoted(out, static_cast<uint8_t>(ch));
        c = BPlusUpdateCheck(c, static_cast<uint8_t>(ch), crc);
    }
    out += static_cast<char>(bpEtx);
    c = BPlusUpdateCheck(c, bpEtx, crc);
    if (crc) {
        PutQuoted(out, static_cast<uint8_t>(c >> 8));
        PutQuoted(out, static_cast<uint8_t>(c & 0xFF));
    } else {
        PutQuoted(out, static_cast<uint8_t>(c));
    }
    return out;
}

bool BPlusFileCheck(const std::string& path, int64_t& count, uint32_t& check) {
    platform::TransferFile f;
    if (f.OpenRead(path) != 0) return false;
    const int64_t size = f.Size();
    if (size < 0 || count > size) return false;
    if (count < 0) count = size;
    check = 0xFFFF;
    std::vector<uint8_t> buf(8192);
    for (int64_t off = 0; off < count;) {
        int64_t got = f.ReadAt(off, buf.data(), std::min<int64_t>(static_cast<int64_t>(buf.size()), count - off));
        if (got <= 0) return false;
        for (int64_t i = 0; i < got; ++i) check = BPlusUpdateCheck(check, buf[static_cast<size_t>(i)], true);
        off += got;
    }
    return true;
}

const char* TBPlusTail::StateName() const { return kStateNames[BState]; }

TBPlusTail* BPlusTail(TProtocolRecord& p) { return ProtocolTail<TBPlusTail>(p, {ptBPlus}); }

int BPlusInit(TProtocolRecord& p) {
    p.Tail = std::make_unique<TBPlusTail>();
    p.ProtocolKind = ptBPlus;
    p.IsBatch = false;
    p.CheckMethod = bcmCrc16;
    p.FinishTicks = 273;
    p.HandshakeTicks = 546;
    p.TurnDelayMs = 0;
    p.BlockOverhead = 20;
    p.BlockSize = 1024;
    SetDefaultFileRoutines(p);
    p.PrepareWriteProc = BPlusPrepareWriting;
    return 0;
}

namespace {
void Prepare(TProtocolRecord& p, bool transmit) {
    TBPlusTail* t = OpenTransfer(p, BPlusTail(p));
    if (!t) return;
    p.HeldStatus = p.HeldError = 0;
    ResetStatus(p);
    *t = TBPlusTail{};
    t->CrcMode = p.CheckMethod == bcmCrc16;
    t->SendAhead = 2;
    p.StatusDue = true;
    p.Status = psProtocolHandshake;
    p.TransferClockRunning = false;
    ShowFirstStatus(p);
    t->BState = transmit ? tbInitial : rbInitial;
}
}  // namespace

void BPlusPrepareTransmit(TProtocolRecord& p) {
    Prepare(p, true);
    TBPlusTail* t = BPlusTail(p);
    if (!t) return;
    std::string name;
    if (!FirstFileToSend(p, name)) {
        t->BState = tbDone;
        return;
    }
    p.FileName = name.substr(0, kMaxNameLength);
    if (p.Dispatcher) p.Dispatcher->FlushInBuffer();
}

void BPlusPrepareReceive(TProtocolRecord& p) { Prepare(p, false); }

void BPlusPrepareWriting(TProtocolRecord& p) {
    // An existing file: the user's choice, to keep it, overwrite it, write a
    // new one beside it, or go on from its end when the sender's copy starts
    // with the same bytes.
    const int configured = p.WriteFailAction;
    TBPlusTail* t = BPlusTail(p);
    if (platform::ProbeFile(p.FileName) == 0) {
        int a = AskWriteFailAction(p);
        if (a == wfWriteResume && t) {
            p.Status = psTryResume;
            if (p.StatusProc) p.StatusProc(p, 0);
            int64_t size = -1;
            uint32_t check = 0;
            if (!BPlusFileCheck(p.FileName, size, check)) {
                SignalProtocolError(p, ecCantWriteFile);
                return;
            }
            p.FileBuffer.assign(kFileBufferSize, 0);
            int e = CreateReceiveFile(p, platform::TransferFile::CreateMode::Append);
            if (e != 0) {
                p.FileBuffer.clear();
                SignalProtocolError(p, -e);
                return;
            }
            p.WriteBase = 0;
            p.Position = p.BufferStart = p.LastPosition = p.StartPosition = p.BytesDone = size;
            p.BufferLimit = size + kFileBufferSize;
            p.FileIsOpen = true;
            t->ResumePending = true;
            t->ResumeSize = size;
            t->ResumeCheck = check;
            p.Status = psHostResume;
            return;
        }
        p.WriteFailAction = a == wfWriteFail || a == wfWriteAnyway ? a : wfWriteRename;
        if (p.WriteFailAction == wfWriteRename) p.Status = psFileRenamed;
    }
    PrepareWriting(p);
    p.WriteFailAction = configured;
}

// ---------------------------------------------------------------------------
// Packets

bool TBPlusTail::UsesCrc(char type, const std::string& data) const {
    // The opening and the failure packets always have the checksum, so that
    // the other side reads them whatever mode it is in.
    return CrcMode && type != 'F' && !(type == 'T' && !data.empty() && data[0] == 'D');
}

void TBPlusTail::SendSlot(TProtocolRecord& p, const TSendSlot& s) {
    std::string f = BPlusFrame(s.Seq, s.Type, s.Data, UsesCrc(s.Type, s.Data));
    int r = p.Dispatcher->PutBlock(f.data(), static_cast<int>(f.size()));
    if (r < 0 && p.ErrorCode == 0) SignalProtocolError(p, r);
}

void TBPlusTail::SendPacket(TProtocolRecord& p, char type, const std::string& data) {
    LastSeq = Next(LastSeq);
    TSendSlot& s = Slots[FillSlot];
    s.Seq = LastSeq;
    s.Type = type;
    s.Data = data;
    s.FileBytes = type == 'N' ? static_cast<int64_t>(data.size()) : 0;
    FillSlot = (FillSlot + 1) % 2;
    ++Outstanding;
    SendSlot(p, s);
}

void TBPlusTail::SendAck(TProtocolRecord& p) {
    const char a[] = {static_cast<char>(bpDle), static_cast<char>('0' + LastSeq)};
    p.Dispatcher->PutBlock(a, 2);
}

void TBPlusTail::SendResumeRequest(TProtocolRecord& p) {
    // Under the sequence of the name packet it answers.
    std::string data = "r" + std::to_string(ResumeSize) + " " + std::to_string(ResumeCheck) + " ";
    std::string f = BPlusFrame(LastSeq, 'T', data, UsesCrc('T', data));
    p.Dispatcher->PutBlock(f.data(), static_cast<int>(f.size()));
}

void TBPlusTail::Answer(TProtocolRecord& p) {
    if (ResumePending) SendResumeRequest(p);
    else SendAck(p);
}

void TBPlusTail::SendFailure(TProtocolRecord& p, const std::string& text) {
    AckSlot = FillSlot = 0;
    Outstanding = 0;
    Aborting = true;
    FailureText = text;
    SendPacket(p, 'F', text);
}

void TBPlusTail::ArmReply(TProtocolRecord& p, int ticks) {
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, ticks, true);
}

bool TBPlusTail::CountError(TProtocolRecord& p, int code) {
    ++p.BlockErrorCount;
    ++p.ErrorCount;
    p.StatusDue = true;
    if (p.BlockErrorCount > kMaxErrors) {
        if (p.ErrorCode == 0) SignalProtocolError(p, code);
        return true;
    }
    return false;
}

bool TBPlusTail::GetPacket(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    // Both checks run: the opening packet has the checksum whatever the mode.
    while (d->CharReady()) {
        uint8_t c = static_cast<uint8_t>(d->GetChar());
        if (PacketState <= 2 && c == bpEnq) {
            // The other side asks where we are.
            if (!Aborting && !InPeerPacket) Answer(p);
            PacketState = 0;
            continue;
        }
        switch (PacketState) {
        case 0:
            if (c == bpDle) PacketState = 1;
            continue;
        case 1:
            PacketState = c == 'B' ? 2 : 0;
            continue;
        case 2:
            if (c < '0' || c > '9') {
                PacketState = c == bpDle ? 1 : 0;
                continue;
            }
            RxSeq = c - '0';
            CheckValue = BPlusUpdateCheck(0xFFFF, c, true);
            RxCheck = BPlusUpdateCheck(0, c, false);
            RxData.clear();
            DlePending = false;
            PacketState = 3;
            continue;
        case 3:
        case 4:
        case 5:
        case 6: {
            bool quoted = false;
            if (DlePending) {
                c = BPlusUnquote(c);
                DlePending = false;
                quoted = true;
            } else if (c == bpDle) {
                DlePending = true;
                continue;
            }
            if (PacketState == 3) {
                RxType = static_cast<char>(c);
                CheckValue = BPlusUpdateCheck(CheckValue, c, true);
                RxCheck = BPlusUpdateCheck(RxCheck, c, false);
                PacketState = 4;
                continue;
            }
            if (PacketState == 4) {
                if (RxData.size() >= kMaxPacketData) {
                    // Longer than any packet: noise; wait for the next one.
                    PacketState = 0;
                    continue;
                }
                CheckValue = BPlusUpdateCheck(CheckValue, c, true);
                RxCheck = BPlusUpdateCheck(RxCheck, c, false);
                if (c == bpEtx && !quoted) {
                    useCrc_ = UsesCrc(RxType, RxData);
                    PacketState = 5;
                } else {
                    RxData += static_cast<char>(c);
                }
                continue;
            }
            if (PacketState == 5) {
                RxTail.assign(1, static_cast<char>(c));
                if (useCrc_) {
                    PacketState = 6;
                    continue;
                }
            } else {
                RxTail += static_cast<char>(c);
            }
            break;
        }
        default: PacketState = 0; continue;
        }
        // The check bytes are in: compare.
        PacketState = 0;
        bool good;
        if (useCrc_) {
            good = RxTail.size() == 2 &&
                   ((static_cast<uint8_t>(RxTail[0]) << 8) | static_cast<uint8_t>(RxTail[1])) == static_cast<int>(CheckValue & 0xFFFF);
        } else {
            good = static_cast<uint8_t>(RxTail[0]) == (RxCheck & 0xFF);
        }
        if (!good) {
            p.Status = psBlockCheckError;
            return true;
        }
        p.Status = 0;
        if (InPeerPacket || RxType == 'F') return true;
        if (RxSeq == LastSeq && !FirstPacket) {
            p.Status = psDuplicateBlock;
            return true;
        }
        if (RxSeq == ExpectedSeq) {
            LastSeq = RxSeq;
            FirstPacket = false;
            return true;
        }
        // A packet ahead of a lost one, or out of any order: dropped; the
        // sender goes back when it hears from us.
        p.Status = psSequenceError;
        return true;
    }
    return false;
}

int TBPlusTail::WaitAck(TProtocolRecord& p, bool timeout) {
    TSioBaseDispatcher* d = p.Dispatcher;
    if (timeout) {
        InPeerPacket = false;
        AckState = 0;
        if (Aborting) return kFailed;
        if (CountError(p, ecTimeout)) return kFailed;
        // Where is the other side? It answers with the last packet it took.
        const char enq[] = {static_cast<char>(bpEnq), static_cast<char>(bpEnq)};
        d->PutBlock(enq, 2);
        ResendPending = true;
        p.Status = psTimeout;
        ArmReply(p, p.HandshakeTicks);
        return kNothing;
    }
    while (d->CharReady()) {
        if (InPeerPacket) {
            if (!GetPacket(p)) return kNothing;
            InPeerPacket = false;
            if (p.Status == 0 && RxType == 'F') {
                // The other side gives up: acknowledged, and the transfer ends.
                int keep = LastSeq;
                LastSeq = RxSeq;
                SendAck(p);
                LastSeq = keep;
                PeerFailed = true;
                return kPeerFailed;
            }
            if (p.Status == 0 && RxType == 'T' && !RxData.empty() && RxData[0] == 'r') {
                // A resume request answers the name packet; once that is
                // taken, a repeat of it says where the receiver stands.
                const TSendSlot& s = Slots[AckSlot];
                if (Outstanding > 0 && RxSeq == s.Seq && s.Type == 'T' && !s.Data.empty() && s.Data[0] == 'D') {
                    ResumeRequest = RxData;
                    if (TakeAckDigit(p, RxSeq) == kAcked) return kResume;
                } else if (TakeAckDigit(p, RxSeq) == kAcked) {
                    return kAcked;
                }
            }
            continue;
        }
        uint8_t c = static_cast<uint8_t>(d->GetChar());
        ArmReply(p, Aborting ? p.FinishTicks : p.HandshakeTicks);
        if (AckState == 0) {
            if (c == bpDle) AckState = 1;
            else if (c == bpNak) {
                if (Aborting) return kFailed;
                if (CountError(p, ecTooManyErrors)) return kFailed;
                const char enq[] = {static_cast<char>(bpEnq), static_cast<char>(bpEnq)};
                d->PutBlock(enq, 2);
                ResendPending = true;
                p.Status = psBlockCheckError;
            }
            continue;
        }
        AckState = 0;
        if (c == 'B') {
            InPeerPacket = true;
            PacketState = 2;
            continue;
        }
        if (c == ';') continue;  // the other side is busy: keep waiting
        if (c < '0' || c > '9') continue;
        if (TakeAckDigit(p, c - '0') == kAcked) return kAcked;
    }
    return kNothing;
}

int TBPlusTail::TakeAckDigit(TProtocolRecord& p, int digit) {
    if (Outstanding > 0 && digit == Slots[AckSlot].Seq) {
        p.BytesDone += Slots[AckSlot].FileBytes;
        p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - Slots[AckSlot].FileBytes);
        AckSlot = (AckSlot + 1) % 2;
        --Outstanding;
    } else if (Outstanding == 2 && digit == Slots[(AckSlot + 1) % 2].Seq) {
        // The acknowledgement of the first was lost: this one covers both.
        for (int k = 0; k < 2; ++k) {
            p.BytesDone += Slots[AckSlot].FileBytes;
            p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - Slots[AckSlot].FileBytes);
            AckSlot = (AckSlot + 1) % 2;
        }
        Outstanding = 0;
    } else {
        if (Outstanding > 0 && Next(digit) == Slots[AckSlot].Seq && ResendPending) {
            // The other side has only what came before: everything outstanding again.
            ErrorScore += 3;
            if (ErrorScore > 11) SendAhead = 1;
            for (int k = 0, s = AckSlot; k < Outstanding; ++k, s = (s + 1) % 2) SendSlot(p, Slots[s]);
            ResendPending = false;
        }
        return kNothing;
    }
    ErrorScore = std::max(0, ErrorScore - 1);
    p.BlockErrorCount = 0;
    p.Status = 0;
    p.StatusDue = true;
    if (p.TransferClockRunning) p.TicksElapsed = ElapsedTicks(p.TransferClock);
    return kAcked;
}

void TBPlusTail::Abort(TProtocolRecord& p, int status) {
    p.Status = status;
    p.StatusDue = true;
    const bool sender = BState < rbInitial;
    if (status == psAbortNoCarrier) {
        if (p.ErrorCode == 0) p.ErrorCode = ecAbortNoCarrier;
        BState = sender ? tbCleanup : rbCleanup;
        return;
    }
    if (p.ErrorCode == 0) p.ErrorCode = ecCancelRequested;
    if (Aborting) {
        BState = sender ? tbCleanup : rbCleanup;
        return;
    }
    FailureText = "AAborted by user";
    BState = sender ? tbFailure : rbFailure;
}

// ---------------------------------------------------------------------------
// Sender

bool TBPlusTail::TransmitStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    auto failure = [&](const char* text) {
        FailureText = text;
        BState = tbFailure;
        return true;
    };
    switch (BState) {
    case tbInitial:
        if (p.PrepareReadProc) p.PrepareReadProc(p);
        if (p.ErrorCode != 0) {
            BState = tbCleanup;
            return true;
        }
        FileOpened = true;
        if (p.LogProc) p.LogProc(p, lfTransmitStart);
        p.PendingBlock = false;
        p.Position = p.StartPosition = 0;
        BState = tbSendName;
        return true;
    case tbSendName: {
        std::string name = p.FileName;
        size_t k = name.find_last_of("/\\:");
        if (k != std::string::npos && !FlagIsSet(p.Options, apIncludeDirectory)) name = name.substr(k + 1);
        SendPacket(p, 'T', std::string("D") + (CrcMode ? 'C' : 'S') + name);
        ArmReply(p, p.HandshakeTicks);
        BState = tbNameAck;
        return false;
    }
    case tbNameAck:
    case tbInfoAck: {
        int r = WaitAck(p, timeout);
        if (r == kPeerFailed) {
            BState = tbCleanup;
            return true;
        }
        if (r == kFailed) return failure("EToo many errors");
        if (r == kResume && !ResumeFrom(p, ResumeRequest)) {
            // The receiver's copy is not the start of ours: it starts again.
            p.Status = psResumeBad;
            p.StatusDue = true;
            SendPacket(p, 'T', "f");
            ArmReply(p, p.HandshakeTicks);
            return false;
        }
        if ((r != kAcked && r != kResume) || Outstanding > 0) return false;
        if (BState == tbNameAck) {
            NewTimer(p.TransferClock, 1);
            p.TransferClockRunning = true;
            BState = tbSendInfo;
        } else {
            BState = tbGetBlock;
        }
        return true;
    }
    case tbSendInfo:
        SendPacket(p, 'T', "IB " + std::to_string(p.FileSize));
        ArmReply(p, p.HandshakeTicks);
        BState = tbInfoAck;
        return false;
    case tbGetBlock: {
        if (p.PendingBlock) {
            BState = tbEndOfFile;
            return true;
        }
        int len = FlagIsSet(p.Options, apBP2KTransmit) ? std::clamp(p.BlockSize, 1, kMaxPacketData) : 1024;
        ReadBlock.assign(static_cast<size_t>(len), 0);
        p.PendingBlock = p.ReadProc(p, ReadBlock.data(), len);
        if (p.ErrorCode != 0) return failure("EFile read failure");
        ReadBlock.resize(static_cast<size_t>(std::max(0, len)));
        p.Position += len;
        if (ReadBlock.empty()) {
            BState = tbEndOfFile;
            return true;
        }
        const int need = 2 * len + 10;
        if (d->OutBuffFree() >= need) {
            BState = tbSendData;
            return true;
        }
        ArmReply(p, p.SendTimeoutTicks);
        d->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(need), true);
        BState = tbWaitSpace;
        return false;
    }
    case tbWaitSpace:
        if (tr != 0 && tr == p.OutFreeTriggerHandle) {
            BState = tbSendData;
            return true;
        }
        if (timeout) return failure("ETimeout waiting for output buffer space");
        if (d->CharReady()) {
            int r = WaitAck(p, false);
            if (r == kPeerFailed) {
                BState = tbCleanup;
                return true;
            }
            if (r == kFailed) return failure("EToo many errors");
        }
        return false;
    case tbSendData:
        SendPacket(p, 'N', std::string(ReadBlock.begin(), ReadBlock.end()));
        p.StatusDue = true;
        ArmReply(p, p.HandshakeTicks);
        AckState = 0;
        BState = tbCheckAck;
        return true;
    case tbCheckAck: {
        if (Outstanding < SendAhead && !d->CharReady() && !timeout) {
            BState = tbGetBlock;
            return true;
        }
        int r = WaitAck(p, timeout);
        if (r == kPeerFailed) {
            BState = tbCleanup;
            return true;
        }
        if (r == kFailed) return failure("EToo many errors");
        if (r == kAcked || Outstanding < SendAhead) {
            BState = tbGetBlock;
            return true;
        }
        return false;
    }
    case tbEndOfFile:
        SendPacket(p, 'T', "C");
        ArmReply(p, p.HandshakeTicks);
        BState = tbEofAck;
        return false;
    case tbEofAck: {
        int r = WaitAck(p, timeout);
        if (r == kPeerFailed) {
            BState = tbCleanup;
            return true;
        }
        if (r == kFailed) return failure("EToo many errors");
        if (Outstanding > 0) return false;
        p.Status = psEndFile;
        p.StatusDue = true;
        BState = tbCleanup;
        return true;
    }
    case tbFailure:
        p.HeldError = p.ErrorCode;
        SendFailure(p, FailureText);
        ArmReply(p, p.FinishTicks);
        BState = tbFailureAck;
        return false;
    case tbFailureAck: {
        int r = WaitAck(p, timeout);
        if (r == kNothing && !timeout) return false;
        if (p.HeldError != 0) p.ErrorCode = p.HeldError;
        BState = tbCleanup;
        return true;
    }
    case tbCleanup: {
        if (PeerFailed && p.ErrorCode == 0) p.ErrorCode = ecCancelRequested;
        if ((Aborting || timeout) && p.ErrorCode == 0) p.ErrorCode = ecProtocolError;
        if (p.FinishReadProc) p.FinishReadProc(p);
        const bool ok = p.ErrorCode == 0;
        if (FileOpened && p.LogProc) p.LogProc(p, ok ? lfTransmitOk : lfTransmitFail);
        if (ok) p.Status = 0;
        ShowLastStatus(p);
        d->FlushInBuffer();
        BState = tbDone;
        SignalFinish(p);
        return false;
    }
    default: return false;
    }
}

bool TBPlusTail::ResumeFrom(TProtocolRecord& p, const std::string& request) {
    // "r<length> <check> ": the receiver has that many bytes with that check.
    int64_t size = -1;
    uint32_t check = 0;
    const char* b = request.data() + 1;
    const char* e = request.data() + request.size();
    auto r1 = std::from_chars(b, e, size);
    if (r1.ec != std::errc() || r1.ptr == e || *r1.ptr != ' ') return false;
    auto r2 = std::from_chars(r1.ptr + 1, e, check);
    if (r2.ec != std::errc() || size < 0 || size > p.FileSize) return false;
    int64_t count = size;
    uint32_t ours = 0;
    if (!BPlusFileCheck(p.FileName, count, ours) || ours != check) return false;
    p.Position = p.StartPosition = p.BytesDone = size;
    p.BytesLeft = p.FileSize - size;
    p.PendingBlock = size == p.FileSize;
    p.Status = psHostResume;
    p.StatusDue = true;
    return true;
}

// ---------------------------------------------------------------------------
// Receiver

bool TBPlusTail::Restart(TProtocolRecord& p) {
    // The sender starts the file again: what this side kept goes.
    ResumePending = false;
    if (p.FileIsOpen) p.DataFile.Close();
    p.FileIsOpen = false;
    int e = CreateReceiveFile(p, platform::TransferFile::CreateMode::Truncate);
    if (e != 0) {
        SignalProtocolError(p, -e);
        return false;
    }
    p.FileBuffer.assign(kFileBufferSize, 0);
    p.WriteBase = 0;
    p.Position = p.BufferStart = p.LastPosition = p.StartPosition = p.BytesDone = 0;
    p.BufferLimit = kFileBufferSize;
    p.BytesLeft = p.FileSize;
    p.FileIsOpen = true;
    p.Status = psResumeBad;
    p.StatusDue = true;
    if (p.TransferClockRunning) NewTimer(p.TransferClock, 1);
    return true;
}

bool TBPlusTail::OpenReceived(TProtocolRecord& p) {
    if (RxData.size() < 3) return false;
    std::string name = RxData.substr(2);
    if (p.UpcaseFileNames)
        for (auto& ch : name)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (!SetPeerReceiveName(p, name)) return false;
    if (p.LogProc) p.LogProc(p, lfReceiveStart);
    FileOpened = true;
    if (!AcceptIncomingFile(p)) {
        p.Status = psFileRejected;
        return false;
    }
    if (p.PrepareWriteProc) p.PrepareWriteProc(p);
    if (p.ErrorCode != 0 || p.Status == psCantWriteFile || !p.FileIsOpen) return false;
    CrcMode = RxData[1] == 'C';
    p.CheckMethod = CrcMode ? bcmCrc16 : bcmChecksum;
    if (!ResumePending) p.Position = p.BytesDone = 0;
    NewTimer(p.TransferClock, 1);
    p.TransferClockRunning = true;
    return true;
}

void TBPlusTail::ProcessPacket(TProtocolRecord& p) {
    auto failure = [&](const char* text, int code) {
        if (p.ErrorCode == 0) SignalProtocolError(p, code);
        FailureText = text;
        BState = rbFailure;
    };
    const char sub = RxData.empty() ? 0 : RxData[0];
    // Any packet after the name but a restart: the sender goes on from
    // the end of what this side has.
    if (ResumePending && !(RxType == 'T' && (sub == 'D' || sub == 'f'))) ResumePending = false;
    switch (RxType) {
    case 'F':
        p.Status = psCancelRequested;
        if (p.ErrorCode == 0) p.ErrorCode = ecCancelRequested;
        PeerFailed = true;
        LastSeq = RxSeq;
        SendAck(p);
        BState = rbCleanup;
        return;
    case 'N':
        if (!p.FileIsOpen) return failure("NUnknown packet type", ecProtocolError);
        if (p.WriteProc(p, reinterpret_cast<const uint8_t*>(RxData.data()), static_cast<int>(RxData.size())))
            return failure("EWrite failure", ecCantWriteFile);
        p.Position += static_cast<int64_t>(RxData.size());
        p.BytesDone += static_cast<int64_t>(RxData.size());
        if (p.FileSize > 0) p.BytesLeft = std::max<int64_t>(0, p.FileSize - p.BytesDone);
        if (p.TransferClockRunning) p.TicksElapsed = ElapsedTicks(p.TransferClock);
        break;
    case 'T':
        if (sub == 'D' && !p.FileIsOpen) {
            if (!OpenReceived(p)) {
                if (p.Status == psFileRejected) p.ErrorCode = ecFileRejected;
                return failure("CCannot create file", ecCantWriteFile);
            }
            if (ResumePending) {
                // Answered by the resume request, not acknowledged.
                SendResumeRequest(p);
                p.StatusDue = true;
                ArmReply(p, p.HandshakeTicks);
                BState = rbWaitDle;
                return;
            }
        } else if (sub == 'f' && p.FileIsOpen) {
            if (!Restart(p)) return failure("CCannot create file", p.ErrorCode);
        } else if (sub == 'I') {
            int64_t size = 0;
            if (RxData.size() > 3) std::from_chars(RxData.data() + 3, RxData.data() + RxData.size(), size);
            p.FileSize = std::max<int64_t>(0, size);
            p.BytesLeft = std::max<int64_t>(0, p.FileSize - p.BytesDone);
        } else if (sub == 'C') {
            if (p.FinishWriteProc) p.FinishWriteProc(p);
            if (p.ErrorCode != 0) return failure("EWrite failure", p.ErrorCode);
            p.Status = psEndFile;
            SendAck(p);
            BState = rbCleanup;
            return;
        } else if (sub != 'D') {
            return failure("NInvalid T Packet", ecProtocolError);
        }
        break;
    default: return failure("NUnknown packet type", ecProtocolError);
    }
    SendAck(p);
    p.StatusDue = true;
    ArmReply(p, p.HandshakeTicks);
    BState = rbWaitDle;
}

bool TBPlusTail::ReceiveStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    switch (BState) {
    case rbInitial:
        p.BlockNumber = 0;
        p.TicksElapsed = p.BlockErrorCount = p.ErrorCount = 0;
        ArmReply(p, p.HandshakeTicks);
        p.HeldError = 0;
        CrcMode = false;  // until the opening packet says otherwise
        BState = rbWaitDle;
        return false;
    case rbWaitDle:
    case rbWaitB:
    case rbCollect: {
        if (timeout) {
            BState = rbError;
            return true;
        }
        if (!d->CharReady()) return false;
        if (BState != rbCollect) {
            ExpectedSeq = Next(LastSeq);
            NakSent = false;
        }
        BState = rbCollect;
        if (!GetPacket(p)) return false;
        switch (p.Status) {
        case 0: p.BlockErrorCount = 0; BState = rbProcess; return true;
        case psDuplicateBlock: Answer(p); break;
        case psBlockCheckError:
            if (CountError(p, ecTooManyErrors)) {
                FailureText = "EToo many errors";
                BState = rbFailure;
                return true;
            }
            if (!(NakSent && CrcMode)) {
                const char nak = static_cast<char>(bpNak);
                d->PutBlock(&nak, 1);
                NakSent = true;
            }
            break;
        default: break;  // out of sequence: dropped
        }
        ArmReply(p, p.HandshakeTicks);
        BState = rbWaitDle;
        return d->CharReady();
    }
    case rbProcess: ProcessPacket(p); return true;
    case rbError:
        p.Status = psTimeout;
        if (!CountError(p, ecTimeout)) {
            ArmReply(p, p.HandshakeTicks);
            BState = rbWaitDle;
            return false;
        }
        FailureText = "ATimeout";
        BState = rbFailure;
        return true;
    case rbFailure:
        p.HeldError = p.ErrorCode;
        SendFailure(p, FailureText);
        ArmReply(p, p.FinishTicks);
        BState = rbFailureAck;
        return false;
    case rbFailureAck: {
        int r = WaitAck(p, timeout);
        if (r == kNothing && !timeout) return false;
        if (p.HeldError != 0) p.ErrorCode = p.HeldError;
        BState = rbCleanup;
        return true;
    }
    case rbCleanup: {
        if (Aborting && p.ErrorCode == 0) p.ErrorCode = ecProtocolError;
        if (p.FinishWriteProc) p.FinishWriteProc(p);
        const bool ok = p.ErrorCode == 0 && p.Status == psEndFile;
        if (!ok && p.ErrorCode == 0) p.ErrorCode = ecProtocolError;
        if (FileOpened && p.LogProc) p.LogProc(p, ok ? lfReceiveOk : lfReceiveFail);
        if (ok) p.Status = 0;
        ShowLastStatus(p);
        d->FlushInBuffer();
        BState = rbDone;
        SignalFinish(p);
        return false;
    }
    default: return false;
    }
}

void RegisterBPlusProtocol() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType) { return BPlusInit(p); };
    r.PrepareTransmit = BPlusPrepareTransmit;
    r.PrepareReceive = BPlusPrepareReceive;
    RegisterProtocolRoutines(ptBPlus, r);
}

}  // namespace nv
