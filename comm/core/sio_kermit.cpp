#include "comm/core/sio_kermit.h"

#include <algorithm>

#include "comm/base/sio_errors.h"
#include "platform/base/files.h"

namespace nv {

namespace {
const char* const kStateNames[] = {
    "tkInit",      "tkInitReply", "tkCollInit",   "tkOpenFile",  "tkSendFile",   "tkFileReply",  "tkCollFile",
    "tkCheckTable", "tkSendData", "tkBlockReply", "tkCollBlock", "tkSendEof",    "tkEofReply",   "tkCollectEof",
    "tkSendBreak", "tkBreakReply", "tkCollBreak", "tkComplete",  "tkWaitCancel", "tkError",      "tkDone",
    "rkInit",      "rkGetInit",   "rkCollInit",   "rkGetFile",   "rkCollFile",   "rkGetData",    "rkCollData",
    "rkComplete",  "rkWaitCancel", "rkError",     "rkDone",
};

constexpr uint8_t kMark = 1;

int Next(int s) { return (s + 1) & 63; }

uint8_t CheckTypeOf(int method) {
    switch (method) {
    case bcmChecksum2: return '2';
    case bcmCrcK: return '3';
    default: return '1';
    }
}
int MethodOf(uint8_t type) {
    switch (type) {
    case '2': return bcmChecksum2;
    case '3': return bcmCrcK;
    default: return bcmChecksum;
    }
}

// One file byte as packet characters.
void EncodeOne(const TKermitCoding& c, uint8_t b, std::string& out) {
    if (c.HighBitPrefix) {
        if (b & 0x80) out += static_cast<char>(c.HighBitPrefix);
        b &= 0x7F;
    }
    const uint8_t a = b & 0x7F;
    if (b < 32 || b == 127) {
        out += static_cast<char>(c.CtlPrefix);
        out += static_cast<char>(KermitCtl(b));
    } else if (a == c.CtlPrefix || (c.HighBitPrefix && a == c.HighBitPrefix) ||
               (c.RepeatPrefix && a == c.RepeatPrefix)) {
        out += static_cast<char>(c.CtlPrefix);
        out += static_cast<char>(b);
    } else {
        out += static_cast<char>(b);
    }
}

std::string Upper(std::string s) {
    for (auto& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return s;
}
}  // namespace

std::string KermitBlockCheck(const uint8_t* d, size_t n, uint8_t type) {
    std::string r;
    if (type == '3') {
        uint16_t crc = 0;
        for (size_t i = 0; i < n; ++i) crc = UpdateCrcKermit(d[i], crc);
        r += static_cast<char>(KermitToChar((crc >> 12) & 15));
        r += static_cast<char>(KermitToChar((crc >> 6) & 63));
        r += static_cast<char>(KermitToChar(crc & 63));
        return r;
    }
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += d[i];
    if (type == '2') {
        r += static_cast<char>(KermitToChar((s >> 6) & 63));
        r += static_cast<char>(KermitToChar(s & 63));
    } else {
        r += static_cast<char>(KermitToChar((s + ((s >> 6) & 3)) & 63));
    }
    return r;
}

size_t KermitEncode(const TKermitCoding& c, const uint8_t* in, size_t n, size_t room, std::string& out) {
    size_t i = 0;
    std::string unit;
    while (i < n) {
        const uint8_t b = in[i];
        size_t run = 1;
        if (c.RepeatPrefix)
            while (i + run < n && in[i + run] == b && run < 94) ++run;
        unit.clear();
        if (run > 4) {
            unit += static_cast<char>(c.RepeatPrefix);
            unit += static_cast<char>(KermitToChar(static_cast<int>(run)));
        } else {
            run = 1;
        }
        EncodeOne(c, b, unit);
        if (out.size() + unit.size() > room) break;
        out += unit;
        i += run;
    }
    return i;
}

bool KermitDecode(const TKermitCoding& c, const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < n) {
        uint8_t ch = in[i++];
        int count = 1;
        if (c.RepeatPrefix && ch == c.RepeatPrefix) {
            if (i + 1 >= n) return false;
            count = KermitUnChar(in[i++]);
            if (count < 0) return false;
            ch = in[i++];
        }
        uint8_t high = 0;
        if (c.HighBitPrefix && ch == c.HighBitPrefix) {
            if (i >= n) return false;
            high = 0x80;
            ch = in[i++];
        }
        if (ch == c.CtlPrefix) {
            if (i >= n) return false;
            ch = in[i++];
            const uint8_t a = ch & 0x7F;
            bool literal = a == c.CtlPrefix || (c.HighBitPrefix && a == c.HighBitPrefix) ||
                           (c.RepeatPrefix && a == c.RepeatPrefix);
            if (!literal) ch = KermitCtl(ch);
        }
        out.insert(out.end(), static_cast<size_t>(count), static_cast<uint8_t>(ch | high));
    }
    return true;
}

const char* TKermitTail::StateName() const { return kStateNames[KermitState]; }

TKermitTail* KermitTail(TProtocolRecord& p) { return ProtocolTail<TKermitTail>(p, {ptKermit}); }

// ---------------------------------------------------------------------------
// Set-up

int KermitInit(TProtocolRecord& p) {
    auto t = std::make_unique<TKermitTail>();
    t->ReadBuffer.assign(kKermitMaxData, 0);
    p.Tail = std::move(t);
    p.ProtocolKind = ptKermit;
    p.IsBatch = true;
    p.BlockSize = 80;
    p.CheckMethod = bcmChecksum;
    p.FileIsOpen = false;
    p.BlockOverhead = 8;
    p.TurnDelayMs = 0;
    p.FinishTicks = 0;
    ClearFlag(p.Options, apKermitLongPackets);
    ClearFlag(p.Options, apKermitWindows);
    SetDefaultFileRoutines(p);
    p.FinishWriteProc = KermitFinishWriting;
    return 0;
}

void KermitDone(TProtocolRecord& p) {
    if (KermitTail(p)) p.Tail.reset();
}

int KermitSetMaxPacketLen(TProtocolRecord& p, int n) {
    TKermitTail* t = KermitTail(p);
    if (!t) return ecBadProtocolFunction;
    if (n < 10 || n > 94) return ecBadArgument;
    t->Configured.MaxLen = n;
    if (t->Configured.MaxLongLen == 0) p.BlockSize = n;
    return 0;
}

int KermitSetMaxLongPacketLen(TProtocolRecord& p, int n) {
    TKermitTail* t = KermitTail(p);
    if (!t) return ecBadProtocolFunction;
    if (n < 0 || n > kKermitMaxData) return ecBadArgument;
    if (n > 0) {
        SetFlag(p.Options, apKermitLongPackets);
        t->Configured.Capabilities |= kcLongPackets;
        t->Configured.MaxLongLen = n;
        p.BlockSize = n;
        if (p.CheckMethod == bcmChecksum) p.CheckMethod = bcmChecksum2;
    } else {
        ClearFlag(p.Options, apKermitLongPackets);
        t->Configured.Capabilities &= static_cast<uint8_t>(~kcLongPackets);
        t->Configured.MaxLongLen = 0;
        p.BlockSize = t->Configured.MaxLen;
    }
    return 0;
}

int KermitSetMaxWindows(TProtocolRecord& p, int n) {
    TKermitTail* t = KermitTail(p);
    if (!t) return ecBadProtocolFunction;
    if (n < 0 || n > kKermitMaxSlots) return ecBadArgument;
    if (n > 1) {
        SetFlag(p.Options, apKermitWindows);
        t->Configured.Capabilities |= kcSlidingWindows;
        t->Configured.WindowSize = n;
    } else {
        ClearFlag(p.Options, apKermitWindows);
        t->Configured.Capabilities &= static_cast<uint8_t>(~kcSlidingWindows);
        t->Configured.WindowSize = 0;
    }
    t->WindowSlots = std::max(1, t->Configured.WindowSize);
    return 0;
}

#define KERMIT_SETTER(name, body)                  \
    int name {                                     \
        TKermitTail* t = KermitTail(p);            \
        if (!t) return ecBadProtocolFunction;      \
        body;                                      \
        return 0;                                  \
    }
KERMIT_SETTER(KermitSetSWCTurnDelay(TProtocolRecord& p, int ms), t->TurnDelay = ms)
KERMIT_SETTER(KermitSetMaxTimeoutSecs(TProtocolRecord& p, int secs), t->Configured.TimeoutSecs = std::clamp(secs, 0, 94))
KERMIT_SETTER(KermitSetPacketPadding(TProtocolRecord& p, char c, int count),
              (t->Configured.PadChar = static_cast<uint8_t>(c), t->Configured.PadCount = std::clamp(count, 0, 94)))
KERMIT_SETTER(KermitSetTerminator(TProtocolRecord& p, char c), t->Configured.Terminator = static_cast<uint8_t>(c))
KERMIT_SETTER(KermitSetCtlPrefix(TProtocolRecord& p, char c), t->Configured.CtlPrefix = static_cast<uint8_t>(c))
KERMIT_SETTER(KermitSetHibitPrefix(TProtocolRecord& p, char c), t->Configured.HighBitPrefix = static_cast<uint8_t>(c))
KERMIT_SETTER(KermitSetRepeatPrefix(TProtocolRecord& p, char c), t->Configured.RepeatPrefix = static_cast<uint8_t>(c))
#undef KERMIT_SETTER

int KermitWindowsUsed(TProtocolRecord& p) {
    TKermitTail* t = KermitTail(p);
    return t ? t->WindowsUsed() : 0;
}

int TKermitTail::WindowsUsed() const {
    int n = 0;
    for (int i = 0; i < WindowSlots; ++i) n += Slots[i].InUse ? 1 : 0;
    return n;
}

void TKermitTail::ResetSlots() {
    for (auto& s : Slots) s = TSlot{};
    TableHead = WindowSlots - 1;
    SendSlot = -1;
}

namespace {
void Prepare(TProtocolRecord& p, bool transmit) {
    TKermitTail* t = OpenTransfer(p, KermitTail(p));
    if (!t) return;
    p.HeldStatus = 0;
    p.BytesLeft = p.BytesDone = 0;
    p.ErrorCount = 0;
    ResetStatus(p);
    t->ReceivingFile = t->SendingFile = false;
    t->PacketState = 0;
    t->Local = t->Configured;
    t->ConfiguredCheckMethod = p.CheckMethod;
    t->Local.CheckType = CheckTypeOf(p.CheckMethod);
    t->WindowSlots = 1;
    t->ResetSlots();
    t->UseNegotiatedCheck = false;
    t->LongPackets = false;
    t->Coding = TKermitCoding{};
    t->SendMaxLen = t->Local.MaxLen;
    t->FileSkipped = t->Discard = t->PeerError = false;
    t->PeerErrorText.clear();
    t->LastErrorTimeout = false;
    t->ErrorSent = t->Failed = t->WaitingRoom = false;
    t->ErrorText.clear();
    t->PeakWindowsUsed = 0;
    t->PendingName.clear();
    t->RxCtlPrefix = '#';
    p.StatusDue = true;
    p.Status = psProtocolHandshake;
    ShowFirstStatus(p);
    p.TransferClockRunning = false;
    t->KermitState = transmit ? tkInit : rkInit;
}
}  // namespace

void KermitPrepareTransmit(TProtocolRecord& p) {
    Prepare(p, true);
    TKermitTail* t = KermitTail(p);
    if (!t) return;
    // The first file is looked for now: with nothing to send no exchange starts.
    std::string name;
    if (!FirstFileToSend(p, name)) {
        t->KermitState = tkDone;
        return;
    }
    t->PendingName = name;
    if (p.Dispatcher) p.Dispatcher->FlushInBuffer();
}

void KermitPrepareReceive(TProtocolRecord& p) { Prepare(p, false); }

void KermitFinishWriting(TProtocolRecord& p) {
    bool wasOpen = p.FileIsOpen;
    if (p.FileIsOpen) FinishWriting(p);
    TKermitTail* t = KermitTail(p);
    if (wasOpen && t && t->Discard) platform::DeleteFile(p.FileName);
}

// ---------------------------------------------------------------------------
// Packets

int TKermitTail::CheckLength(uint8_t type) const {
    if (type == 'S' || type == 'I' || !UseNegotiatedCheck) return 1;
    return Local.CheckType - '0';
}

std::string TKermitTail::InitData() const {
    std::string s;
    s += static_cast<char>(KermitToChar(Local.MaxLen));
    s += static_cast<char>(KermitToChar(Local.TimeoutSecs));
    s += static_cast<char>(KermitToChar(Local.PadCount));
    s += static_cast<char>(KermitCtl(Local.PadChar));
    s += static_cast<char>(KermitToChar(Local.Terminator));
    s += static_cast<char>(Local.CtlPrefix);
    s += static_cast<char>(Local.HighBitPrefix);
    s += static_cast<char>(Local.CheckType);
    s += static_cast<char>(Local.RepeatPrefix);
    s += static_cast<char>(KermitToChar(Local.Capabilities));
    s += static_cast<char>(KermitToChar(Local.WindowSize));
    s += static_cast<char>(KermitToChar(Local.MaxLongLen / 95));
    s += static_cast<char>(KermitToChar(Local.MaxLongLen % 95));
    return s;
}

void TKermitTail::SendPacket(TProtocolRecord& p, uint8_t type, int seq, const std::string& data) {
    const int checkLen = CheckLength(type);
    const uint8_t checkType = checkLen == 1 ? '1' : Local.CheckType;
    std::string out(static_cast<size_t>(Local.PadCount), static_cast<char>(Local.PadChar));
    out += static_cast<char>(kMark);
    const size_t start = out.size();
    int len = static_cast<int>(data.size()) + 2 + checkLen;
    if (len <= 94) {
        out += static_cast<char>(KermitToChar(len));
        out += static_cast<char>(KermitToChar(seq));
        out += static_cast<char>(type);
    } else {
        int lenx = len - 2;
        out += static_cast<char>(KermitToChar(0));
        out += static_cast<char>(KermitToChar(seq));
        out += static_cast<char>(type);
        out += static_cast<char>(KermitToChar(lenx / 95));
        out += static_cast<char>(KermitToChar(lenx % 95));
        uint32_t h = 0;
        for (size_t i = start; i < out.size(); ++i) h += static_cast<uint8_t>(out[i]);
        h &= 255;
        out += static_cast<char>(KermitToChar((h + (h >> 6)) & 63));
    }
    out += data;
    out += KermitBlockCheck(reinterpret_cast<const uint8_t*>(out.data()) + start, out.size() - start, checkType);
    out += static_cast<char>(Local.Terminator);
    int r = p.Dispatcher->PutBlock(out.data(), static_cast<int>(out.size()));
    if (r < 0 && p.ErrorCode == 0) SignalProtocolError(p, r);
    LastSentSequence = seq;
}

int TKermitTail::Collect(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    // Before the exchange, and with eighth-bit prefixing, every packet
    // character is seven bits: a parity bit from the line is dropped.
    const bool mask = !UseNegotiatedCheck || Coding.HighBitPrefix != 0;
    while (d->CharReady()) {
        uint8_t c = static_cast<uint8_t>(d->GetChar());
        if (mask) c &= 0x7F;
        if (c == kMark) {
            PacketState = 1;
            Checked.clear();
            LongHeader = false;
            continue;
        }
        switch (PacketState) {
        case 0: break;  // between packets: terminators, padding, noise
        case 1:
            Checked.push_back(c);
            RxLength = KermitUnChar(c);
            if (RxLength == 0) LongHeader = true;
            else if (RxLength < 3 || RxLength > 94) {
                PacketState = 0;
                break;
            }
            PacketState = 2;
            break;
        case 2:
            Checked.push_back(c);
            RxSequence = KermitUnChar(c);
            PacketState = RxSequence >= 0 && RxSequence < 64 ? 3 : 0;
            break;
        case 3:
        case 6: {
            Checked.push_back(c);
            if (PacketState == 3) {
                PacketType = c;
                if (LongHeader) {
                    PacketState = 4;
                    break;
                }
            } else {
                uint32_t h = 0;
                for (size_t i = 0; i + 1 < Checked.size(); ++i) h += Checked[i];
                h &= 255;
                if (c != KermitToChar((h + (h >> 6)) & 63)) {
                    PacketState = 0;
                    return psBlockCheckError;
                }
            }
            RxCheckLen = CheckLength(PacketType);
            int dataLen = LongHeader ? RxLength - RxCheckLen : RxLength - 2 - RxCheckLen;
            if (dataLen < 0 || dataLen > kKermitMaxData + 32) {
                PacketState = 0;
                return psBlockCheckError;
            }
            RxLength = dataLen;
            RxData.clear();
            RxCheck.clear();
            PacketState = dataLen > 0 ? 7 : 8;
            break;
        }
        case 4:
            Checked.push_back(c);
            RxLength = KermitUnChar(c) * 95;
            PacketState = 5;
            break;
        case 5:
            Checked.push_back(c);
            RxLength += KermitUnChar(c);
            PacketState = 6;
            break;
        case 7:
            RxData.push_back(c);
            Checked.push_back(c);
            if (static_cast<int>(RxData.size()) >= RxLength) PacketState = 8;
            break;
        case 8:
            RxCheck += static_cast<char>(c);
            if (static_cast<int>(RxCheck.size()) >= RxCheckLen) {
                PacketState = 0;
                const uint8_t type = RxCheckLen == 1 ? '1' : Local.CheckType;
                return KermitBlockCheck(Checked.data(), Checked.size(), type) == RxCheck ? static_cast<int>(ksPacket)
                                                                                         : static_cast<int>(psBlockCheckError);
            }
            break;
        default: PacketState = 0; break;
        }
    }
    return PacketState == 0 ? ksNoHeader : ksMoreData;
}

int TKermitTail::Negotiate(TProtocolRecord& p, const uint8_t* d, size_t n, bool receiver) {
    p.ErrorCode = 0;
    Remote = TKermitOptions{};
    Remote.HighBitPrefix = ' ';
    Remote.RepeatPrefix = ' ';
    if (n > 0 && KermitUnChar(d[0]) >= 10) Remote.MaxLen = std::min(94, KermitUnChar(d[0]));
    if (n > 1) Remote.TimeoutSecs = KermitUnChar(d[1]);
    if (n > 2) Remote.PadCount = std::max(0, KermitUnChar(d[2]));
    if (n > 3) Remote.PadChar = KermitCtl(d[3]);
    if (n > 4) Remote.Terminator = static_cast<uint8_t>(KermitUnChar(d[4]));
    if (n > 5 && d[5] != ' ') Remote.CtlPrefix = d[5];
    if (n > 6) Remote.HighBitPrefix = d[6];
    if (n > 7) Remote.CheckType = d[7];
    if (n > 8) Remote.RepeatPrefix = d[8];
    size_t k = 9;
    if (n > k) {
        // The capability bytes: each with bit 0 set has another after it.
        Remote.Capabilities = static_cast<uint8_t>(KermitUnChar(d[k]));
        while (k < n && (KermitUnChar(d[k]) & 1)) ++k;
        ++k;
    }
    if (n > k) Remote.WindowSize = KermitUnChar(d[k]) & 31;
    if (n > k + 2) Remote.MaxLongLen = KermitUnChar(d[k + 1]) * 95 + KermitUnChar(d[k + 2]);

    // The peer's maximum, decoded, bounds what we send.
    SendMaxLen = std::min(Local.MaxLen, Remote.MaxLen);
    Coding = TKermitCoding{};
    Coding.CtlPrefix = Local.CtlPrefix;
    RxCtlPrefix = KermitValidPrefix(Remote.CtlPrefix) ? Remote.CtlPrefix : '#';
    if (Remote.RepeatPrefix == Local.RepeatPrefix && KermitValidPrefix(Local.RepeatPrefix))
        Coding.RepeatPrefix = Local.RepeatPrefix;
    if (KermitValidPrefix(Remote.HighBitPrefix)) {
        Coding.HighBitPrefix = Remote.HighBitPrefix;
        Local.HighBitPrefix = Remote.HighBitPrefix;
    } else if (KermitValidPrefix(Local.HighBitPrefix) && Remote.HighBitPrefix == 'Y') {
        Coding.HighBitPrefix = Local.HighBitPrefix;
    }
    if (Coding.HighBitPrefix && (Coding.HighBitPrefix == Coding.CtlPrefix || Coding.HighBitPrefix == Coding.RepeatPrefix))
        Coding.HighBitPrefix = 0;

    uint8_t caps = 0;
    LongPackets = false;
    SendMaxLong = 0;
    if ((Remote.Capabilities & kcLongPackets) && FlagIsSet(p.Options, apKermitLongPackets)) {
        caps |= kcLongPackets;
        int peer = Remote.MaxLongLen == 0 ? Local.MaxLen : std::min(Remote.MaxLongLen, kKermitMaxData);
        SendMaxLong = std::min(peer, std::max(Local.MaxLongLen, Local.MaxLen));
        LongPackets = SendMaxLong > 94;
    }
    WindowSlots = 1;
    if ((Remote.Capabilities & kcSlidingWindows) && FlagIsSet(p.Options, apKermitWindows)) {
        caps |= kcSlidingWindows;
        WindowSlots = std::max(1, std::min(Local.WindowSize, Remote.WindowSize));
        Local.WindowSize = WindowSlots;
    } else {
        Local.WindowSize = 0;
    }
    if (receiver) {
        // The reply states what both sides do.
        Local.Capabilities = caps;
        if (!(caps & kcLongPackets)) Local.MaxLongLen = 0;
        Local.CheckType = Remote.CheckType >= '1' && Remote.CheckType <= '3' ? Remote.CheckType : '1';
        if (!Coding.RepeatPrefix) Local.RepeatPrefix = ' ';
    } else if (Remote.CheckType != Local.CheckType) {
        // A check type the receiver did not agree to falls back to type 1.
        Local.CheckType = '1';
    }
    p.CheckMethod = MethodOf(Local.CheckType);
    NegotiatedCheckMethod = p.CheckMethod;
    p.BlockSize = LongPackets ? SendMaxLong : SendMaxLen;
    p.TurnDelayMs = WindowSlots > 1 ? TurnDelay : 0;
    ResetSlots();
    return 0;
}

int TKermitTail::DataRoom() const {
    int check = CheckLength('D');
    if (LongPackets) return std::max(8, std::min(SendMaxLong, kKermitMaxData) - check - 7);
    return std::max(4, std::min(SendMaxLen, 94) - 2 - check);
}

void TKermitTail::SendError(TProtocolRecord& p, const std::string& text) {
    ErrorText = text;
    ErrorSeq = Next(LastSentSequence);
    SendPacket(p, 'E', ErrorSeq, text);
    ErrorSent = true;
}

void TKermitTail::EndWithError(TProtocolRecord& p) {
    if (PeerError || p.Status == psAbortNoCarrier) {
        KermitState = KermitState < rkInit ? tkComplete : rkComplete;
        return;
    }
    if (!ErrorSent) SendError(p, ErrorText.empty() ? "Transfer failed" : ErrorText);
    // A peer may drop what arrives while it turns round: its next packet is
    // answered with the error again, so that it does not wait for us.
    CancelReplies = 0;
    int ticks = std::min(p.HandshakeTicks, (Local.TimeoutSecs + 2) * 182 / 10);
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, std::max(ticks, 18), true);
    KermitState = KermitState < rkInit ? tkWaitCancel : rkWaitCancel;
}

bool TKermitTail::WaitCancelStep(TProtocolRecord& p, bool timeout, bool data) {
    int r = Reply(p, timeout, data);
    if (r == psTimeout || r == kPeerFailed) {
        KermitState = KermitState < rkInit ? tkComplete : rkComplete;
        return true;
    }
    if (r == ksPacket && CancelReplies < 3) {
        ++CancelReplies;
        SendPacket(p, 'E', ErrorSeq, ErrorText);
        p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, 18, true);
        return true;
    }
    return false;
}

void TKermitTail::TakePeerError(TProtocolRecord& p) {
    std::vector<uint8_t> text;
    TKermitCoding rx = Coding;
    rx.CtlPrefix = RxCtlPrefix;
    KermitDecode(rx, RxData.data(), RxData.size(), text);
    PeerErrorText.assign(text.begin(), text.end());
    PeerError = true;
    // The peer ended the transfer: never a success.
    if (p.ErrorCode == 0) SignalProtocolError(p, ecCancelRequested);
    p.Status = psCancelRequested;
    p.StatusDue = true;
}

bool TKermitTail::CountError(TProtocolRecord& p, bool timeout) {
    p.StatusDue = true;
    if (p.Status == psCancelRequested) return true;
    ++p.BlockErrorCount;
    ++p.ErrorCount;
    p.Status = timeout ? psTimeout : psBlockCheckError;
    if (p.BlockErrorCount > p.HandshakeTries) {
        if (p.ErrorCode == 0) SignalProtocolError(p, timeout ? ecTimeout : ecProtocolError);
        return true;
    }
    return false;
}

void TKermitTail::Abort(TProtocolRecord& p, int status) {
    p.Status = status;
    p.StatusDue = true;
    // Once ending, a second cancel changes nothing.
    if (Failed || KermitState == tkComplete || KermitState == rkComplete) return;
    if (status == psAbortNoCarrier) {
        if (p.ErrorCode == 0) p.ErrorCode = ecAbortNoCarrier;
    } else {
        if (p.ErrorCode == 0) p.ErrorCode = ecCancelRequested;
        ErrorText = "Transfer cancelled";
    }
    KermitState = KermitState < rkInit ? tkError : rkError;
}

int TKermitTail::Reply(TProtocolRecord& p, bool timeout, bool data) {
    if (timeout) {
        PacketState = 0;
        return psTimeout;
    }
    if (!data) return ksNoHeader;
    int r = Collect(p);
    if (r == ksPacket && PacketType == 'E') {
        TakePeerError(p);
        return kPeerFailed;
    }
    return r;
}

bool TKermitTail::AcknowledgesLastSent(int r) const {
    return r == ksPacket && ((PacketType == 'Y' && RxSequence == LastSentSequence) ||
                             (PacketType == 'N' && RxSequence == Next(LastSentSequence)));
}

void TKermitTail::SendAndWait(TProtocolRecord& p, uint8_t type, int seq, const std::string& data) {
    SendPacket(p, type, seq, data);
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
}

void TKermitTail::AnswerInit(TProtocolRecord& p) {
    Negotiate(p, RxData.data(), RxData.size(), true);
    // The reply to a send-init has check type 1, like the send-init.
    UseNegotiatedCheck = false;
    SendAndWait(p, 'Y', RxSequence, InitData());
    UseNegotiatedCheck = true;
    p.BlockErrorCount = 0;
}

bool TKermitTail::AnswerRepeat(TProtocolRecord& p) {
    SendPacket(p, 'Y', RxSequence, "");
    if (CountError(p, false)) {
        SendError(p, "Failed to syncronize protocol");
        return false;
    }
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
    return true;
}

bool TKermitTail::ConfirmCarrierLoss(TProtocolRecord& p) { return p.Dispatcher->CheckDCD() == 0; }

void TKermitTail::FinishTransfer(TProtocolRecord& p) {
    if (!Failed) {
        p.Status = psOK;
        p.ErrorCode = 0;
    }
    p.CheckMethod = ConfiguredCheckMethod;
    ShowLastStatus(p);
    if (Failed) p.Dispatcher->FlushInBuffer();
    KermitState = KermitState < rkInit ? tkDone : rkDone;
    SignalFinish(p);
}

namespace {
// The error a failure ends with when no step has set one.
void EnsureFailureCode(TProtocolRecord& p) {
    if (p.ErrorCode != 0) return;
    switch (p.Status) {
    case psCancelRequested: p.ErrorCode = ecCancelRequested; break;
    case psAbortNoCarrier: p.ErrorCode = ecAbortNoCarrier; break;
    case psFileRejected: p.ErrorCode = ecFileRejected; break;
    case psCantWriteFile: p.ErrorCode = ecCantWriteFile; break;
    case psTimeout: p.ErrorCode = ecTimeout; break;
    default: p.ErrorCode = ecProtocolError; break;
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// Sender

bool TKermitTail::OpenNextFile(TProtocolRecord& p) {
    p.ErrorCode = 0;
    p.Status = 0;
    p.FileSize = 0;
    p.BytesDone = 0;
    p.BytesLeft = 0;
    p.TicksElapsed = 0;
    p.BlockErrorCount = 0;
    std::string name = PendingName;
    PendingName.clear();
    if (name.empty() && !NextFileName(p, name)) return false;
    p.FileName = name.substr(0, kMaxNameLength);
    if (p.PrepareReadProc) p.PrepareReadProc(p);
    if (p.ErrorCode != 0) return false;
    ReadCount = ReadIndex = 0;
    ReadAtLast = false;
    FileEnded = false;
    p.Position = 0;
    SendingFile = true;
    if (p.LogProc) p.LogProc(p, lfTransmitStart);
    p.BlockNumber = Next(p.BlockNumber);
    NewTimer(p.TransferClock, 1);
    p.TransferClockRunning = true;
    return true;
}

std::string TKermitTail::FileHeaderData(TProtocolRecord& p) const {
    std::string name = p.FileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!FlagIsSet(p.Options, apIncludeDirectory)) {
        size_t k = name.find_last_of("/:");
        if (k != std::string::npos) name = name.substr(k + 1);
    } else {
        while (!name.empty() && name[0] == '/') name.erase(0, 1);
    }
    if (p.UpcaseFileNames) name = Upper(name);
    std::string out;
    KermitEncode(Coding, reinterpret_cast<const uint8_t*>(name.data()), name.size(),
                 static_cast<size_t>(DataRoom()), out);
    return out;
}

bool TKermitTail::BuildDataPacket(TProtocolRecord& p) {
    SendData.clear();
    SendFileBytes = 0;
    const size_t room = static_cast<size_t>(DataRoom());
    for (;;) {
        if (ReadIndex >= ReadCount) {
            if (ReadAtLast) break;
            ReadCount = kKermitMaxData;
            ReadAtLast = p.ReadProc(p, ReadBuffer.data(), ReadCount);
            if (p.ErrorCode != 0) return false;
            p.Position += ReadCount;
            ReadIndex = 0;
            if (ReadCount == 0) {
                ReadAtLast = true;
                break;
            }
        }
        size_t took = KermitEncode(Coding, ReadBuffer.data() + ReadIndex, static_cast<size_t>(ReadCount - ReadIndex),
                                   room, SendData);
        ReadIndex += static_cast<int>(took);
        SendFileBytes += static_cast<int64_t>(took);
        if (ReadIndex < ReadCount) break;  // the packet is full
    }
    return true;
}

bool TKermitTail::WindowFull() const { return Slots[(TableHead + 1) % WindowSlots].InUse; }

int TKermitTail::SlotOf(int seq) const {
    for (int i = 0; i < WindowSlots; ++i)
        if (Slots[i].InUse && Slots[i].Sequence == seq) return i;
    return -1;
}

int TKermitTail::OldestSlot() const {
    for (int k = 1; k <= WindowSlots; ++k) {
        int i = (TableHead + k) % WindowSlots;
        if (Slots[i].InUse) return i;
    }
    return -1;
}

bool TKermitTail::SendSlotPacket(TProtocolRecord& p, int slot) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const TSlot& s = Slots[slot];
    int need = static_cast<int>(s.Data.size()) + Local.PadCount + 16;
    if (d->OutBuffFree() < need) {
        // The packet waits for room in the output buffer.
        SendSlot = slot;
        WaitingRoom = true;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
        d->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(need), true);
        KermitState = tkSendData;
        return false;
    }
    WaitingRoom = false;
    SendPacket(p, 'D', s.Sequence, s.Data);
    p.StatusDue = true;
    d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
    KermitState = tkBlockReply;
    return true;
}

void TKermitTail::Acknowledge(TProtocolRecord& p, int slot) {
    TSlot& s = Slots[slot];
    s.InUse = false;
    s.Acked = true;
    p.BytesDone += s.FileBytes;
    p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - s.FileBytes);
    p.BlockErrorCount = 0;
    if (p.TransferClockRunning) p.TicksElapsed = ElapsedTicks(p.TransferClock);
    p.StatusDue = true;
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
}

bool TKermitTail::TransmitStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    const bool data = tr == 0 && d->CharReady();
    auto fail = [&] {
        KermitState = tkError;
        return true;
    };
    auto reply = [&] { return Reply(p, timeout, data); };
    switch (KermitState) {
    case tkInit:
        p.BlockNumber = 0;
        d->FlushInBuffer();
        SendAndWait(p, 'S', 0, InitData());
        KermitState = tkInitReply;
        return false;
    case tkInitReply: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (r == ksPacket && PacketType == 'Y' && RxSequence == 0) {
            Negotiate(p, RxData.data(), RxData.size(), false);
            p.BlockErrorCount = 0;
            UseNegotiatedCheck = true;
            KermitState = tkOpenFile;
            return true;
        }
        if (CountError(p, r == psTimeout)) return fail();
        KermitState = tkInit;
        return true;
    }
    case tkOpenFile:
        p.StatusDue = true;
        if (!OpenNextFile(p)) {
            if (p.ErrorCode == 0) p.ErrorCode = ecNoMatchingFiles;
            return fail();
        }
        KermitState = tkSendFile;
        return true;
    case tkSendFile:
        p.StatusDue = true;
        SendAndWait(p, 'F', p.BlockNumber, FileHeaderData(p));
        KermitState = tkFileReply;
        return false;
    case tkFileReply: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (AcknowledgesLastSent(r)) {
            p.BlockErrorCount = 0;
            p.Status = 0;
            ResetSlots();
            KermitState = tkCheckTable;
            return true;
        }
        if (r == ksPacket && PacketType == 'Y') return false;  // a late reply to an earlier packet
        if (CountError(p, r == psTimeout)) return fail();
        KermitState = tkSendFile;
        return true;
    }
    case tkCheckTable: {
        if (WindowFull()) {
            KermitState = tkBlockReply;
            return d->CharReady();
        }
        if (FileEnded) {
            if (WindowsUsed() == 0) {
                p.BlockNumber = Next(p.BlockNumber);
                KermitState = tkSendEof;
                return true;
            }
            KermitState = tkBlockReply;
            return d->CharReady();
        }
        if (!BuildDataPacket(p)) {
            // The file cannot be read: the transfer ends with its error.
            return fail();
        }
        if (SendData.empty()) {
            FileEnded = true;
            return true;
        }
        p.BlockNumber = Next(p.BlockNumber);
        int slot = (TableHead + 1) % WindowSlots;
        TSlot& s = Slots[slot];
        s.Length = static_cast<int>(SendData.size());
        s.Sequence = p.BlockNumber;
        s.InUse = true;
        s.Acked = false;
        s.Retries = 0;
        s.FileBytes = SendFileBytes;
        s.Data = SendData;
        TableHead = slot;
        PeakWindowsUsed = std::max(PeakWindowsUsed, WindowsUsed());
        return SendSlotPacket(p, slot);
    }
    case tkSendData:
        if (timeout) {
            SignalProtocolError(p, ecTimeout);
            return fail();
        }
        if (tr != 0 && tr == p.OutFreeTriggerHandle && SendSlot >= 0) return SendSlotPacket(p, SendSlot);
        return false;
    case tkBlockReply: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksPacket) {
            if (PacketType == 'Y') {
                int slot = SlotOf(RxSequence);
                if (slot >= 0) {
                    if (!RxData.empty() && (RxData[0] == 'X' || RxData[0] == 'Z')) {
                        // The receiver asks to stop.
                        p.Status = psCancelRequested;
                        p.ErrorCode = ecCancelRequested;
                        return fail();
                    }
                    Acknowledge(p, slot);
                }
            } else if (PacketType == 'N') {
                int slot = SlotOf(RxSequence);
                if (slot >= 0) {
                    if (CountError(p, false) || ++Slots[slot].Retries >= p.HandshakeTries) {
                        if (p.ErrorCode == 0) SignalProtocolError(p, ecTooManyErrors);
                        return fail();
                    }
                    SendSlotPacket(p, slot);
                    return true;
                }
                // Without windows a NAK for the packet after the newest
                // acknowledges the newest. A windowed receiver NAKs the next
                // packet after a damaged one too (C-Kermit does): taken as an
                // acknowledgement, it would free a packet the receiver still
                // asks for. With windows it is left to the NAK that names the
                // missing packet, or to the time-out.
                if (WindowSlots == 1 && RxSequence == Next(p.BlockNumber) && Slots[TableHead].InUse)
                    Acknowledge(p, TableHead);
            }
            return true;
        }
        if (r == psTimeout || r == psBlockCheckError) {
            if (CountError(p, r == psTimeout)) return fail();
            int slot = OldestSlot();
            // With windows a damaged reply is left to the time-out.
            if (slot >= 0 && (r == psTimeout || WindowSlots == 1)) {
                ++Slots[slot].Retries;
                SendSlotPacket(p, slot);
                return true;
            }
            if (slot < 0) KermitState = tkCheckTable;
            return true;
        }
        // Nothing complete yet: go on filling the window while no reply is arriving.
        if (PacketState == 0 && ((!WindowFull() && !FileEnded) || (FileEnded && WindowsUsed() == 0))) {
            KermitState = tkCheckTable;
            return true;
        }
        return false;
    }
    case tkSendEof:
        p.StatusDue = true;
        if (p.FinishReadProc) p.FinishReadProc(p);
        SendAndWait(p, 'Z', p.BlockNumber, "");
        KermitState = tkEofReply;
        return false;
    case tkEofReply: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (AcknowledgesLastSent(r)) {
            // Only the peer's acknowledgement of the end makes the file sent.
            p.BlockErrorCount = 0;
            SendingFile = false;
            if (p.LogProc) p.LogProc(p, lfTransmitOk);
            p.TransferClockRunning = false;
            if (OpenNextFile(p)) {
                KermitState = tkSendFile;
                return true;
            }
            if (p.ErrorCode != 0) return fail();
            KermitState = tkSendBreak;
            return true;
        }
        if (r == ksPacket && PacketType == 'Y') return false;
        if (CountError(p, r == psTimeout)) return fail();
        KermitState = tkSendEof;
        SendAndWait(p, 'Z', p.BlockNumber, "");
        KermitState = tkEofReply;
        return false;
    }
    case tkSendBreak:
        p.StatusDue = true;
        p.BlockNumber = Next(p.BlockNumber);
        SendAndWait(p, 'B', p.BlockNumber, "");
        KermitState = tkBreakReply;
        return false;
    case tkBreakReply: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (AcknowledgesLastSent(r)) {
            KermitState = tkComplete;
            return true;
        }
        if (r == ksPacket && PacketType == 'Y') return false;
        if (CountError(p, r == psTimeout)) return fail();
        SendAndWait(p, 'B', p.BlockNumber, "");
        return false;
    }
    case tkComplete:
        FinishTransfer(p);
        return false;
    case tkError:
        Failed = true;
        EnsureFailureCode(p);
        if (p.FinishReadProc) p.FinishReadProc(p);
        if (SendingFile && p.LogProc) p.LogProc(p, lfTransmitFail);
        SendingFile = false;
        EndWithError(p);
        return true;
    case tkWaitCancel: return WaitCancelStep(p, timeout, data);
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Receiver

bool TKermitTail::OpenReceived(TProtocolRecord& p) {
    std::vector<uint8_t> raw;
    TKermitCoding rx = Coding;
    rx.CtlPrefix = RxCtlPrefix;
    // The name is decoded before it is used, then kept to a safe name in the folder.
    KermitDecode(rx, RxData.data(), RxData.size(), raw);
    std::string name(raw.begin(), raw.end());
    if (p.UpcaseFileNames) name = Upper(name);
    FileSkipped = false;
    if (!SetPeerReceiveName(p, name)) {
        p.Status = psFileRejected;
        p.ErrorCode = ecFileRejected;
        SendError(p, "Refused file name");
        return false;
    }
    if (p.LogProc) p.LogProc(p, lfReceiveStart);
    if (!AcceptIncomingFile(p)) {
        p.Status = psFileRejected;
        p.ErrorCode = ecFileRejected;
        FileSkipped = true;
        SendError(p, "File refused");
        return false;
    }
    p.Position = 0;
    p.BlockNumber = Next(RxSequence);
    p.BlockErrorCount = 0;
    NewTimer(p.TransferClock, 1);
    p.TransferClockRunning = true;
    p.BytesLeft = p.BytesDone = 0;
    p.ErrorCount = 0;
    p.FileSize = 0;
    p.ErrorCode = 0;
    Discard = false;
    if (p.PrepareWriteProc) p.PrepareWriteProc(p);
    if (p.ErrorCode != 0 || p.Status == psCantWriteFile) {
        if (p.ErrorCode == 0) p.ErrorCode = ecCantWriteFile;
        SendError(p, "Error opening or writing file");
        return false;
    }
    ReceivingFile = true;
    ResetSlots();
    SendPacket(p, 'Y', RxSequence, "");
    return true;
}

bool TKermitTail::WriteData(TProtocolRecord& p, const uint8_t* d, size_t n) {
    std::vector<uint8_t> out;
    TKermitCoding rx = Coding;
    rx.CtlPrefix = RxCtlPrefix;
    if (!KermitDecode(rx, d, n, out)) {
        SignalProtocolError(p, ecProtocolError);
        return false;
    }
    for (size_t i = 0; i < out.size(); i += kKermitMaxData) {
        int len = static_cast<int>(std::min<size_t>(kKermitMaxData, out.size() - i));
        if (p.WriteProc(p, out.data() + i, len)) {
            if (p.ErrorCode == 0) SignalProtocolError(p, ecCantWriteFile);
            return false;
        }
        p.Position += len;
    }
    p.BytesDone += static_cast<int64_t>(out.size());
    if (p.FileSize > 0) p.BytesLeft = std::max<int64_t>(0, p.FileSize - p.BytesDone);
    return true;
}

void TKermitTail::ReceiveData(TProtocolRecord& p) {
    p.ErrorCode = 0;
    const int s = RxSequence;
    const int ahead = (s - p.BlockNumber) & 63;
    const int behind = (p.BlockNumber - s) & 63;
    if (ahead < WindowSlots) {
        if (SlotOf(s) < 0) {
            int slot = -1;
            for (int i = 0; i < WindowSlots && slot < 0; ++i)
                if (!Slots[i].InUse) slot = i;
            if (slot < 0) return;  // cannot happen: the window holds fewer than WindowSlots packets
            TSlot& t = Slots[slot];
            t.InUse = t.Acked = true;
            t.Sequence = s;
            t.Length = static_cast<int>(RxData.size());
            t.Data.assign(RxData.begin(), RxData.end());
            // A gap: the packets missing before this one are asked for.
            for (int q = p.BlockNumber; q != s; q = Next(q))
                if (SlotOf(q) < 0) SendPacket(p, 'N', q, "");
        } else {
            p.Status = psDuplicateBlock;
        }
        SendPacket(p, 'Y', s, "");
        // Every packet that is now in order goes to the file at once.
        for (int slot; (slot = SlotOf(p.BlockNumber)) >= 0;) {
            TSlot& t = Slots[slot];
            bool ok = WriteData(p, reinterpret_cast<const uint8_t*>(t.Data.data()), t.Data.size());
            t = TSlot{};
            if (!ok) return;
            p.BlockNumber = Next(p.BlockNumber);
        }
        if (p.TransferClockRunning) p.TicksElapsed = ElapsedTicks(p.TransferClock);
        return;
    }
    if (behind > 0 && behind <= WindowSlots) {
        // Written already; its acknowledgement was lost.
        p.Status = psDuplicateBlock;
        SendPacket(p, 'Y', s, "");
    }
    // Anything older is dropped without a reply.
}

bool TKermitTail::ReceiveStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    const bool data = tr == 0 && d->CharReady();
    auto fail = [&] {
        KermitState = rkError;
        return true;
    };
    auto rearm = [&] { d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true); };
    auto reply = [&] { return Reply(p, timeout, data); };
    switch (KermitState) {
    case rkInit:
        p.BlockNumber = 0;
        rearm();
        KermitState = rkGetInit;
        return d->CharReady();
    case rkGetInit: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (r == ksPacket && PacketType == 'S') {
            AnswerInit(p);
            p.BlockNumber = Next(RxSequence);
            p.Status = 0;
            KermitState = rkGetFile;
            return true;
        }
        if (r == ksPacket) return true;  // nothing else is meant for a receiver that has not begun
        if (CountError(p, r == psTimeout)) return fail();
        SendPacket(p, 'N', 0, "");
        rearm();
        return false;
    }
    case rkGetFile: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (r == ksPacket) {
            switch (PacketType) {
            case 'B':
                SendPacket(p, 'Y', RxSequence, "");
                KermitState = rkComplete;
                return true;
            case 'F':
                if (!OpenReceived(p)) return fail();
                rearm();
                KermitState = rkGetData;
                return true;
            case 'S':
                // Our reply to the send-init was lost.
                AnswerInit(p);
                return true;
            case 'Z':
            case 'D':
                // The end of the last file (or its last packet) again: its acknowledgement was lost.
                return AnswerRepeat(p) ? true : fail();
            case 'X': return true;
            default:
                p.Status = psProtocolError;
                return fail();
            }
        }
        if (CountError(p, r == psTimeout)) return fail();
        SendPacket(p, 'N', p.BlockNumber, "");
        rearm();
        return false;
    }
    case rkGetData: {
        int r = reply();
        if (r == kPeerFailed) return fail();
        if (r == ksNoHeader || r == ksMoreData) return false;
        if (r == ksPacket) {
            switch (PacketType) {
            case 'D':
                p.StatusDue = true;
                ReceiveData(p);
                if (p.ErrorCode != 0) return fail();
                p.BlockErrorCount = 0;
                rearm();
                return true;
            case 'F':
                // The file header again: its acknowledgement was lost.
                return AnswerRepeat(p) ? true : fail();
            case 'Z': {
                if (RxData.size() >= 2 && RxData[0] == 'D') {
                    p.Status = psCancelRequested;
                    return fail();
                }
                if (RxSequence != p.BlockNumber || WindowsUsed() > 0) {
                    // Packets of the file are still missing at its end.
                    SignalProtocolError(p, ecTableFull);
                    return fail();
                }
                Discard = RxData.size() == 1 && RxData[0] == 'D';
                if (p.FinishWriteProc) p.FinishWriteProc(p);
                if (p.ErrorCode != 0) return fail();
                if (p.LogProc) p.LogProc(p, Discard ? lfReceiveSkip : lfReceiveOk);
                ReceivingFile = false;
                Discard = false;
                SendPacket(p, 'Y', RxSequence, "");
                p.BlockNumber = Next(RxSequence);
                p.BlockErrorCount = 0;
                p.TransferClockRunning = false;
                rearm();
                KermitState = rkGetFile;
                return true;
            }
            default: return true;  // not acted on
            }
        }
        if (CountError(p, r == psTimeout)) return fail();
        // The first packet not yet received is asked for again.
        SendPacket(p, 'N', p.BlockNumber, "");
        rearm();
        return false;
    }
    case rkComplete:
        FinishTransfer(p);
        return false;
    case rkError:
        Failed = true;
        EnsureFailureCode(p);
        if (p.FinishWriteProc) p.FinishWriteProc(p);
        if ((ReceivingFile || FileSkipped) && p.LogProc) p.LogProc(p, FileSkipped ? lfReceiveSkip : lfReceiveFail);
        ReceivingFile = false;
        EndWithError(p);
        return true;
    case rkWaitCancel: return WaitCancelStep(p, timeout, data);
    default: return false;
    }
}

// ---------------------------------------------------------------------------

namespace {
int KermitApply(TProtocolRecord& p, const TProtocolOptions& o) {
    int e = 0;
    if (o.KermitMaxLen > 94) {
        e = KermitSetMaxLongPacketLen(p, o.KermitMaxLen);
    } else {
        e = KermitSetMaxLongPacketLen(p, 0);
        if (e == 0) e = KermitSetMaxPacketLen(p, o.KermitMaxLen);
    }
    if (e == 0) e = KermitSetMaxWindows(p, o.KermitMaxWindows);
    if (e != 0) return e;
    KermitSetSWCTurnDelay(p, o.KermitSWCTurnDelay);
    KermitSetMaxTimeoutSecs(p, o.KermitTimeoutSecs);
    KermitSetPacketPadding(p, o.KermitPadCharacter, o.KermitPadCount);
    KermitSetTerminator(p, o.KermitTerminator);
    KermitSetCtlPrefix(p, o.KermitCtlPrefix);
    KermitSetHibitPrefix(p, o.KermitHighbitPrefix);
    KermitSetRepeatPrefix(p, o.KermitRepeatPrefix);
    return 0;
}
}  // namespace

void RegisterKermitProtocol() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType) { return KermitInit(p); };
    r.Done = KermitDone;
    r.Apply = KermitApply;
    r.PrepareTransmit = KermitPrepareTransmit;
    r.PrepareReceive = KermitPrepareReceive;
    RegisterProtocolRoutines(ptKermit, r);
}

}  // namespace nv
