#include "comm/core/sio_zmodem.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/strings.h"
#include "platform/base/transfer_file.h"

namespace nv {

namespace {
const char* const kStateNames[] = {
    "tzInitial",   "tzHandshake", "tzGetFile",   "tzSendFile",   "tzCheckFile",  "tzStartData", "tzEscapeData",
    "tzSendData",  "tzWaitAck",   "tzSendEof",   "tzDrainEof",   "tzCheckEof",   "tzSendFinish", "tzChkFinish",
    "tzError",     "tzCleanup",   "tzDone",      "rzRqstFile",   "rzDelay",      "rzWaitFile",  "rzCollFile",
    "rzSendInit",  "rzSndBlkPrp", "rzSendBlock", "rzSync",       "rzStartFile",  "rzStartData", "rzCollData",
    "rzGotData",   "rzWaitEof",   "rzEndOfFile", "rzSendFinish", "rzCollFin",    "rzError",     "rzWaitCancel",
    "rzCleanup",   "rzDone",
};

constexpr int kSubpacketLength[2] = {1024, 8192};
constexpr int kOutputNeeded[2] = {2078, 16414};
constexpr int kMinBlock = 256;
// Errors in the data phase before the transfer gives up.
constexpr int kDataErrorLimit = 20;
// Subpackets sent in one go before the dispatcher thread is given back.
constexpr int kBurstLimit = 8;
// Time-outs in a row, with not a byte heard between them, after which a
// peer in the middle of a transfer is taken as gone.
constexpr int kSilentLimit = 3;
const char kHexDigits[] = "0123456789abcdef";

bool IsFlowByte(int c) { return c == 0x11 || c == 0x13 || c == 0x91 || c == 0x93; }


// How much an option lets a sender change an existing file, least first.
int Permissiveness(uint32_t option) {
    switch (option) {
    case zfoWriteProtect: return 0;
    case zfoWriteCrc:
    case zfoWriteNewer: return 1;
    case zfoWriteNewerLonger: return 2;
    case zfoWriteDifferent: return 3;
    case zfoWriteAppend: return 4;
    default: return 5;  // zfoWriteClobber, and "none", which overwrites
    }
}
}  // namespace

const char* TZmodemTail::StateName() const { return kStateNames[ZmodemState]; }

TZmodemTail* ZmodemTail(TProtocolRecord& p) { return ProtocolTail<TZmodemTail>(p, {ptZmodem}); }

uint32_t ZmodemEffectiveManagement(uint32_t local, uint32_t remote, bool overrideRemote) {
    uint32_t l = local & 0x7F, skip = local & ZMSKNOFILE;
    if (overrideRemote) return l | skip;
    // A sender's "no option" keeps an existing file; its CRC check is not
    // offered here and acts as write-newer.
    uint32_t r = remote & 0x7F;
    if (r == zfoNoOption || r > zfoWriteProtect) r = zfoWriteProtect;
    if (r == zfoWriteCrc) r = zfoWriteNewer;
    uint32_t chosen = Permissiveness(r) < Permissiveness(l) ? r : l;
    return chosen | skip | (remote & ZMSKNOFILE);
}

// ---------------------------------------------------------------------------
// Set-up

namespace {
void ZmodemDefaults(TProtocolRecord& p, TZmodemTail& t) {
    p.ProtocolKind = ptZmodem;
    p.IsBatch = true;
    p.FileIsOpen = false;
    p.Position = 0;
    p.FinishTicks = 364;
    p.CheckMethod = bcmCrc32;
    p.FileDate = 0;
    p.BlockSize = kSubpacketLength[t.Use8K];
    p.BlockOverhead = 20;
    p.TurnDelayMs = 0;
    p.HandshakeTicks = 1092;
    SetDefaultFileRoutines(p);
    p.PrepareWriteProc = ZmodemPrepareWriting;
    p.FinishWriteProc = ZmodemFinishWriting;
    t.RemotePosition = 0;
    t.UseCrc32 = t.CanCrc32 = true;
    t.Recover = t.OptionOverride = t.ZdlePending = t.HexPending = t.EscapeControls = false;
    t.FileManagement = zfoWriteNewer;
    t.BlockReduced = false;
    t.GoodBlocks = 0;
    t.FinishRetry = 3;
}

void AllocateBuffers(TProtocolRecord& p, TZmodemTail& t) {
    p.BlockBuffer.assign(static_cast<size_t>(kSubpacketLength[t.Use8K]), 0);
    t.WorkBuffer.clear();
    t.WorkBuffer.reserve(static_cast<size_t>(kSubpacketLength[t.Use8K]) * 2 + 32);
}
}  // namespace

int ZmodemInit(TProtocolRecord& p) {
    auto t = std::make_unique<TZmodemTail>();
    TZmodemTail& z = *t;
    p.Tail = std::move(t);
    z.Use8K = false;
    ClearFlag(p.Options, apZmodem8K);
    AllocateBuffers(p, z);
    ZmodemDefaults(p, z);
    return 0;
}

void ZmodemDone(TProtocolRecord& p) { ReleaseProtocolState(p); }

int ZmodemSet8K(TProtocolRecord& p, bool on) {
    TZmodemTail* t = ZmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    if (t->Use8K == on) return 0;
    if (on) SetFlag(p.Options, apZmodem8K);
    else ClearFlag(p.Options, apZmodem8K);
    t->Use8K = on;
    AllocateBuffers(p, *t);
    p.BlockSize = kSubpacketLength[on];
    return 0;
}

int ZmodemSetFinishRetry(TProtocolRecord& p, int finishTicks, int retries) {
    TZmodemTail* t = ZmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    if (p.FinishTicks != 0) p.FinishTicks = finishTicks;
    t->FinishRetry = retries;
    return 0;
}

void ZmodemPrepareTransmit(TProtocolRecord& p) {
    TZmodemTail* t = OpenTransfer(p, ZmodemTail(p));
    if (!t) return;
    TSioBaseDispatcher* d = p.Dispatcher;
    if (d && d->OutBuffUsed() + d->OutBuffFree() < kOutputNeeded[FlagIsSet(p.Options, apZmodem8K)]) {
        p.ErrorCode = ecOutputBufferTooSmall;
        return;
    }
    ResetStatus(p);
    ShowFirstStatus(p);
    NewTimer(p.StatusClock, p.StatusTicks);
    p.TransferClockRunning = false;
    p.StatusDue = false;
    p.BlockSize = kSubpacketLength[t->Use8K];
    t->BlockReduced = false;
    t->HeaderState = 0;
    t->ZdlePending = false;
    t->LastRposPosition = -1;
    t->SilentTimeouts = 0;
    t->RxAt = t->RxLength = 0;
    t->ZmodemState = tzInitial;
    p.ErrorCode = 0;
}

void ZmodemPrepareReceive(TProtocolRecord& p) {
    TZmodemTail* t = OpenTransfer(p, ZmodemTail(p));
    if (!t) return;
    ResetStatus(p);
    ShowFirstStatus(p);
    NewTimer(p.StatusClock, p.StatusTicks);
    p.TransferClockRunning = false;
    if (p.Dispatcher) t->DiscardInput(p);
    t->ReceiveInitFrame = ZRINIT;
    t->ZmodemState = rzRqstFile;
    t->HeaderState = 0;
    t->ZdlePending = false;
    t->FirstRequest = true;
    t->FileReceived = false;
    t->SilentTimeouts = 0;
    p.ErrorCode = 0;
}

// ---------------------------------------------------------------------------
// Encoding

void TZmodemTail::Escape(uint8_t b, std::vector<char>& out) {
    bool esc;
    switch (b) {
    case 0x10:
    case 0x11:
    case 0x13:
    case kZdle:
    case 0x90:
    case 0x91:
    case 0x93: esc = true; break;
    default:
        esc = (EscapeControls && (b & 0x60) == 0) || ((b & 0x7F) == 0x0D && (LastSentByte & 0x7F) == '@');
        break;
    }
    if (esc) {
        out.push_back(static_cast<char>(kZdle));
        b ^= 0x40;
    }
    out.push_back(static_cast<char>(b));
    LastSentByte = b;
}

void TZmodemTail::SetTxPosition(int64_t pos) {
    uint32_t v = static_cast<uint32_t>(pos);
    for (int i = 0; i < 4; ++i) TxHeaderData[i] = static_cast<uint8_t>(v >> (8 * i));
}

int64_t TZmodemTail::RxPosition() const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | RxHeaderData[i];
    return v;
}

void TZmodemTail::SendHexHeader(TProtocolRecord& p, uint8_t type) {
    std::string s = {kZPad, kZPad, static_cast<char>(kZdle), kZHex};
    uint8_t bytes[7] = {type, TxHeaderData[0], TxHeaderData[1], TxHeaderData[2], TxHeaderData[3], 0, 0};
    uint16_t crc = Crc16Of(bytes, 5);
    bytes[5] = static_cast<uint8_t>(crc >> 8);
    bytes[6] = static_cast<uint8_t>(crc & 0xFF);
    for (uint8_t b : bytes) {
        s += kHexDigits[b >> 4];
        s += kHexDigits[b & 15];
    }
    s += '\r';
    s += static_cast<char>(0x8A);
    if (type != ZFIN && type != ZACK) s += static_cast<char>(0x11);
    p.Dispatcher->PutBlock(s.data(), static_cast<int>(s.size()));
    LastSentByte = static_cast<uint8_t>(s.back());
    LastFrame = type;
}

void TZmodemTail::SendBinaryHeader(TProtocolRecord& p, uint8_t type) {
    UseCrc32 = CanCrc32;
    std::vector<char> out = {kZPad, static_cast<char>(kZdle), static_cast<char>(UseCrc32 ? kZBin32 : kZBin)};
    uint8_t bytes[5] = {type, TxHeaderData[0], TxHeaderData[1], TxHeaderData[2], TxHeaderData[3]};
    if (UseCrc32) {
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t b : bytes) {
            Escape(b, out);
            crc = UpdateCrc32(b, crc);
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) Escape(static_cast<uint8_t>(crc >> (8 * i)), out);
    } else {
        for (uint8_t b : bytes) Escape(b, out);
        uint16_t crc = Crc16Of(bytes, 5);
        Escape(static_cast<uint8_t>(crc >> 8), out);
        Escape(static_cast<uint8_t>(crc & 0xFF), out);
    }
    p.Dispatcher->PutBlock(out.data(), static_cast<int>(out.size()));
    LastFrame = type;
}

void TZmodemTail::BuildSubpacket(const uint8_t* data, uint8_t terminator) {
    UseCrc32 = CanCrc32;
    DataTerminator = terminator;
    WorkBuffer.clear();
    uint32_t crc32 = 0xFFFFFFFFu;
    uint16_t crc16 = 0;
    for (int i = 0; i < DataCount; ++i) {
        uint8_t b = data[i];
        Escape(b, WorkBuffer);
        if (UseCrc32) crc32 = UpdateCrc32(b, crc32);
        else crc16 = UpdateCrc16(b, crc16);
    }
    WorkBuffer.push_back(static_cast<char>(kZdle));
    WorkBuffer.push_back(static_cast<char>(terminator));
    LastSentByte = terminator;
    if (UseCrc32) {
        crc32 = ~UpdateCrc32(terminator, crc32);
        for (int i = 0; i < 4; ++i) Escape(static_cast<uint8_t>(crc32 >> (8 * i)), WorkBuffer);
    } else {
        crc16 = UpdateCrc16(0, UpdateCrc16(0, UpdateCrc16(terminator, crc16)));
        Escape(static_cast<uint8_t>(crc16 >> 8), WorkBuffer);
        Escape(static_cast<uint8_t>(crc16 & 0xFF), WorkBuffer);
    }
    if (terminator == ZCRCW) WorkBuffer.push_back(0x11);
}

void TZmodemTail::Cancel(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    int u = d->OutBuffUsed();
    if (u > p.BlockSize && p.BlockSize > 0) p.BytesDone -= u - (u / p.BlockSize) * p.BlockOverhead;
    if (p.BytesDone < 0) p.BytesDone = 0;
    d->FlushOutBuffer();
    static const char seq[] = {24, 24, 24, 24, 24, 24, 24, 24, 8, 8, 8, 8, 8, 8, 8, 8};
    d->PutBlock(seq, sizeof seq);
    p.Status = psCancelRequested;
    p.StatusDue = true;
}

// ---------------------------------------------------------------------------
// Decoding

int TZmodemTail::TakeByte(TProtocolRecord& p) {
    if (RxAt == RxLength) {
        TSioBaseDispatcher* d = p.Dispatcher;
        int n = std::min(d->InBuffUsed(), kInputRingSize);
        if (n <= 0) return kNoByte;
        if (RxHeld.size() < static_cast<size_t>(kInputRingSize)) RxHeld.resize(kInputRingSize);
        RxAt = RxLength = 0;
        if (d->GetBlock(reinterpret_cast<char*>(RxHeld.data()), n) != n) return kNoByte;
        RxLength = static_cast<size_t>(n);
    }
    return RxHeld[RxAt++];
}

bool TZmodemTail::InputReady(TProtocolRecord& p) const {
    return RxAt < RxLength || p.Dispatcher->CharReady();
}

void TZmodemTail::DiscardInput(TProtocolRecord& p) {
    p.Dispatcher->FlushInBuffer();
    RxAt = RxLength = 0;
}

int TZmodemTail::ReadRaw(TProtocolRecord& p) {
    int c = TakeByte(p);
    if (c < 0) return kNoByte;
    SilentTimeouts = 0;
    if (c == kZdle) {
        if (++CanCount >= 5) {
            p.Status = psCancelRequested;
            p.StatusDue = true;
            return kCancelled;
        }
    } else {
        CanCount = 0;
    }
    return c;
}

int TZmodemTail::ReadDataByte(TProtocolRecord& p) {
    for (;;) {
        if (!ZdlePending) {
            int c = ReadRaw(p);
            if (c < 0) return c;
            if (IsFlowByte(c)) continue;
            if (c != kZdle) return c;
            ZdlePending = true;
        }
        int c = ReadRaw(p);
        if (c < 0) return c;
        if (IsFlowByte(c) || c == kZdle) continue;
        ZdlePending = false;
        switch (c) {
        case ZCRCE: return kTerminated + psGotCrcE;
        case ZCRCG: return kTerminated + psGotCrcG;
        case ZCRCQ: return kTerminated + psGotCrcQ;
        case ZCRCW: return kTerminated + psGotCrcW;
        case ZRUB0: return 0x7F;
        case ZRUB1: return 0xFF;
        default: return c ^ 0x40;
        }
    }
}

int TZmodemTail::ReceiveHeader(TProtocolRecord& p) {
    for (;;) {
        if (HeaderState <= 2) {
            int c = ReadRaw(p);
            if (c == kCancelled) return -2;
            if (c < 0) return 0;
            c &= 0x7F;
            if (c == 0x11 || c == 0x13) continue;
            if (HeaderState == 0) {
                if (c == kZPad) HeaderState = 1;
            } else if (HeaderState == 1) {
                if (c == kZdle) HeaderState = 2;
                else if (c != kZPad) HeaderState = 0;
            } else {
                HeaderState = c == kZBin ? 3 : c == kZBin32 ? 4 : c == kZHex ? 5 : 0;
                HexHeader = HeaderState == 5;
                HexHeaderCount = BinHeaderCount = 0;
                HexPending = ZdlePending = false;
                UseCrc32 = HeaderState == 4;
                p.CheckValue = UseCrc32 ? 0xFFFFFFFFu : 0;
            }
            continue;
        }
        uint8_t value;
        bool full;
        if (HeaderState == 5) {
            int c = ReadRaw(p);
            if (c == kCancelled) return -2;
            if (c < 0) return 0;
            c &= 0x7F;
            if (c == 0x11 || c == 0x13) continue;
            const char* at = c ? std::strchr(kHexDigits, c) : nullptr;
            int digit = at ? static_cast<int>(at - kHexDigits) : -1;
            if (digit < 0) {
                HeaderState = 0;
                p.Status = psBlockCheckError;
                ++p.ErrorCount;
                return -1;
            }
            if (!HexPending) {
                HexHighNibble = digit << 4;
                HexPending = true;
                continue;
            }
            HexPending = false;
            value = static_cast<uint8_t>(HexHighNibble | digit);
            p.CheckValue = UpdateCrc16(value, static_cast<uint16_t>(p.CheckValue));
            if (HexHeaderCount < 5) {
                if (HexHeaderCount == 0) RxHeaderType = value;
                else RxHeaderData[HexHeaderCount - 1] = value;
            }
            full = ++HexHeaderCount == 7;
        } else {
            int c = ReadDataByte(p);
            if (c == kCancelled) return -2;
            if (c < 0) return 0;
            if (c >= kTerminated) {
                HeaderState = 0;
                p.Status = psBlockCheckError;
                ++p.ErrorCount;
                return -1;
            }
            value = static_cast<uint8_t>(c);
            if (UseCrc32) p.CheckValue = UpdateCrc32(value, p.CheckValue);
            else p.CheckValue = UpdateCrc16(value, static_cast<uint16_t>(p.CheckValue));
            if (BinHeaderCount < 5) {
                if (BinHeaderCount == 0) RxHeaderType = value;
                else RxHeaderData[BinHeaderCount - 1] = value;
            }
            full = ++BinHeaderCount == (UseCrc32 ? 9 : 7);
        }
        if (!full) continue;
        bool good = UseCrc32 ? p.CheckValue == 0xDEBB20E3u : (p.CheckValue & 0xFFFF) == 0;
        HeaderState = 0;
        if (!good) {
            p.Status = psBlockCheckError;
            ++p.ErrorCount;
            return -1;
        }
        // A ZEOF sent before the sender saw our reposition is stale.
        if (RxHeaderType == ZEOF && LastFrame == ZRPOS && RxPosition() != SentRposPosition) continue;
        if (RxHeaderType == ZACK || RxHeaderType == ZRPOS || RxHeaderType == ZDATA || RxHeaderType == ZEOF)
            RemotePosition = RxPosition();
        LastFrame = RxHeaderType;
        return 1;
    }
}

int TZmodemTail::CollectSubpacket(TProtocolRecord& p) {
    if (!SubpacketStarted) {
        SubpacketStarted = true;
        DataCount = DataPhase = 0;
        p.CheckValue = UseCrc32 ? 0xFFFFFFFFu : 0;
    }
    auto feed = [&](uint8_t b) {
        if (UseCrc32) p.CheckValue = UpdateCrc32(b, p.CheckValue);
        else p.CheckValue = UpdateCrc16(b, static_cast<uint16_t>(p.CheckValue));
    };
    auto bad = [&](int status) {
        SubpacketStarted = false;
        p.Status = status;
        ++p.BlockErrorCount;
        ++p.ErrorCount;
        return status;
    };
    const int limit = std::min(p.BlockSize, static_cast<int>(p.BlockBuffer.size()));
    for (;;) {
        if (DataPhase == 0 && !ZdlePending) {
            // The plain data bytes held (most of a subpacket) go to the
            // block in one run; ZDLE, flow bytes and the end of the room
            // take the byte-by-byte way below.
            const uint8_t* from = RxHeld.data() + RxAt;
            size_t n = 0, most = std::min(RxLength - RxAt, static_cast<size_t>(std::max(limit - DataCount, 0)));
            while (n < most && from[n] != kZdle && !IsFlowByte(from[n])) ++n;
            if (n > 0) {
                uint8_t* to = p.BlockBuffer.data() + DataCount;
                std::memcpy(to, from, n);
                if (UseCrc32) p.CheckValue = UpdateCrc32Block(to, n, p.CheckValue);
                else p.CheckValue = UpdateCrc16Block(to, n, static_cast<uint16_t>(p.CheckValue));
                DataCount += static_cast<int>(n);
                RxAt += n;
                CanCount = 0;
                SilentTimeouts = 0;
            }
        }
        int c = ReadDataByte(p);
        if (c == kCancelled) {
            SubpacketStarted = false;
            return psCancelRequested;
        }
        if (c < 0) return 0;
        if (DataPhase == 0) {
            if (c >= kTerminated) {
                feed(static_cast<uint8_t>(c == kTerminated + psGotCrcE   ? ZCRCE
                                          : c == kTerminated + psGotCrcG ? ZCRCG
                                          : c == kTerminated + psGotCrcQ ? ZCRCQ
                                                                         : ZCRCW));
                p.HeldStatus = c - kTerminated;
                DataPhase = 1;
                CrcByteCount = 0;
                continue;
            }
            if (DataCount >= limit) return bad(psLongPacket);
            p.BlockBuffer[static_cast<size_t>(DataCount++)] = static_cast<uint8_t>(c);
            feed(static_cast<uint8_t>(c));
            continue;
        }
        if (c >= kTerminated) return bad(psBlockCheckError);
        feed(static_cast<uint8_t>(c));
        if (++CrcByteCount < (UseCrc32 ? 4 : 2)) continue;
        bool good = UseCrc32 ? p.CheckValue == 0xDEBB20E3u : (p.CheckValue & 0xFFFF) == 0;
        if (!good) return bad(psBlockCheckError);
        SubpacketStarted = false;
        p.Status = p.HeldStatus;
        return p.HeldStatus;
    }
}

// ---------------------------------------------------------------------------
// Shared steps

TZmodemTail::HeaderEventKind TZmodemTail::HeaderEvent(TProtocolRecord& p, uint32_t trigger) {
    const int tr = static_cast<int>(trigger);
    if (tr != 0) {
        if (tr == p.TimeoutTimerHandle) {
            p.Status = psTimeout;
            return heTimeout;
        }
        return heNone;
    }
    int r = ReceiveHeader(p);
    if (r == 1 || r == -1) HeardSinceFileFrame = true;
    if (r == -2) return heCancel;
    if (r == -1) return heBad;
    return r == 1 ? heHeader : heNone;
}

bool TZmodemTail::PeerGone(TProtocolRecord& p, TZmodemState fail) {
    if (++SilentTimeouts < kSilentLimit) return false;
    ++p.ErrorCount;
    p.StatusDue = true;
    Cancel(p);
    SignalProtocolError(p, ecTimeout);
    ZmodemState = fail;
    return true;
}

std::optional<bool> TZmodemTail::AwaitHeader(TProtocolRecord& p, uint32_t trigger, TZmodemState fail, int limit,
                                             bool boundSilence, const std::function<bool()>& again) {
    switch (HeaderEvent(p, trigger)) {
    case heNone: return false;
    case heCancel: ZmodemState = fail; return true;
    case heTimeout:
        if (boundSilence && PeerGone(p, fail)) return true;
        [[fallthrough]];
    case heBad:
        if (!Retry(p, fail, limit)) return true;
        return again();
    case heHeader: break;
    }
    return std::nullopt;
}

bool TZmodemTail::Retry(TProtocolRecord& p, TZmodemState fail, int limit) {
    ++p.BlockErrorCount;
    ++p.ErrorCount;
    p.StatusDue = true;
    if (p.BlockErrorCount <= limit) return true;
    // A peer that fell silent ends with the time-out, a damaged line with
    // too many errors.
    int code = p.Status == psTimeout ? ecTimeout : ecTooManyErrors;
    Cancel(p);
    SignalProtocolError(p, code);
    ZmodemState = fail;
    return false;
}

void TZmodemTail::Abort(TProtocolRecord& p, int status) {
    if (p.Status == psCancelRequested) return;
    if (status == psCancelRequested) Cancel(p);
    p.Status = status;
    p.StatusDue = true;
    ZmodemState = ZmodemState < rzRqstFile ? tzError : rzError;
}

// ---------------------------------------------------------------------------
// Transmit

void TZmodemTail::BuildFileInfo(TProtocolRecord& p) {
    std::string name = p.FileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!FlagIsSet(p.Options, apIncludeDirectory)) {
        size_t k = name.find_last_of("/:");
        if (k != std::string::npos) name = name.substr(k + 1);
    } else {
        while (!name.empty() && name[0] == '/') name.erase(0, 1);
    }
    std::string info = platform::LowerCase(name);
    info += '\0';
    info += std::to_string(p.FileSize);
    if (p.FileTimeUnix > 0) {
        info += ' ';
        info += OctalStr(static_cast<uint32_t>(p.FileTimeUnix));
        info += '\0';
    }
    std::fill(p.BlockBuffer.begin(), p.BlockBuffer.end(), 0);
    DataCount = static_cast<int>(std::min(info.size(), size_t{1024}));
    std::memcpy(p.BlockBuffer.data(), info.data(), static_cast<size_t>(DataCount));
    p.BytesLeft = p.FileSize;
    p.BytesDone = 0;
    p.StatusDue = true;
}

void TZmodemTail::SendFileFrame(TProtocolRecord& p) {
    HeardSinceFileFrame = false;
    SendBinaryHeader(p, ZFILE);
    p.Dispatcher->PutBlock(WorkBuffer.data(), static_cast<int>(WorkBuffer.size()));
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
}

void TZmodemTail::Reposition(TProtocolRecord& p, int64_t pos) {
    pos = std::min<int64_t>(pos, p.FileSize);
    // Errors count from the last progress, not from each reposition.
    if (pos > LastRposPosition) p.BlockErrorCount = 0;
    LastRposPosition = pos;
    if (!Retry(p, tzError, kDataErrorLimit)) return;
    p.Position = p.BytesDone = pos;
    p.BytesLeft = p.FileSize - pos;
    if (p.BlockSize > kMinBlock) p.BlockSize /= 2;
    BlockReduced = true;
    GoodBlocks = 0;
    p.Dispatcher->FlushOutBuffer();
    ZmodemState = tzStartData;
}

// A complete header while data goes out, while a ZCRCW waits for its ZACK,
// or after the ZEOF (`afterEof`).
bool TZmodemTail::HandleReply(TProtocolRecord& p, bool afterEof) {
    switch (RxHeaderType) {
    case ZRINIT:
    case ZSKIP:
        if (!afterEof) break;
        if (p.FinishReadProc) p.FinishReadProc(p);
        if (p.LogProc) p.LogProc(p, lfTransmitOk);
        ZmodemState = tzGetFile;
        return true;
    case ZACK:
        if (afterEof || ZmodemState != tzWaitAck) return false;
        p.BlockErrorCount = 0;
        ZmodemState = tzStartData;
        return true;
    case ZABORT:
    case ZCAN:
        p.Status = psCancelRequested;
        p.StatusDue = true;
        ZmodemState = tzError;
        return true;
    case ZRPOS: Reposition(p, RxPosition()); return true;
    default: break;
    }
    if (afterEof || ZmodemState == tzWaitAck) {
        SetTxPosition(0);
        SendBinaryHeader(p, ZNAK);
    }
    return false;
}

bool TZmodemTail::SendSubpacketWhenRoom(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int need = static_cast<int>(WorkBuffer.size()) + 60;
    if (d->OutBuffFree() < need) {
        BurstCount = 0;
        ZmodemState = tzSendData;
        d->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(need), true);
        return false;
    }
    int r = d->PutBlock(WorkBuffer.data(), static_cast<int>(WorkBuffer.size()));
    if (r < 0) {
        SignalProtocolError(p, r);
        ZmodemState = tzError;
        return true;
    }
    p.Position += DataCount;
    p.BytesDone += DataCount;
    p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - DataCount);
    p.StatusDue = true;
    if (p.PendingBlock) {
        p.BlockErrorCount = 0;
        ZmodemState = tzSendEof;
        return true;
    }
    if (DataTerminator == ZCRCW) {
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
        ZmodemState = tzWaitAck;
        return false;
    }
    // Go on at once while there is room and nothing to read, a few
    // subpackets at a time; then the next one waits for the trigger, and
    // the receiver's replies are read first.
    if (++BurstCount < kBurstLimit && !InputReady(p)) {
        ZmodemState = tzEscapeData;
        return true;
    }
    BurstCount = 0;
    ZmodemState = tzSendData;
    EscapePending = true;
    d->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(need), true);
    return false;
}

bool TZmodemTail::TransmitStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    switch (ZmodemState) {
    case tzInitial:
        CanCount = 0;
        d->PutBlock("rz\r", 3);
        SetTxPosition(0);
        SendHexHeader(p, ZRQINIT);
        p.BlockErrorCount = p.ErrorCount = 0;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        HeaderState = 0;
        ZmodemState = tzHandshake;
        return false;
    case tzHandshake:
        if (auto r = AwaitHeader(p, trigger, tzError, p.HandshakeTries, false, [&] {
                SetTxPosition(0);
                SendHexHeader(p, ZRQINIT);
                d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
                return false;
            }))
            return *r;
        switch (RxHeaderType) {
        case ZRQINIT: return false;
        case ZRINIT:
            ReceiverBufferLength = RxHeaderData[0] + 256 * RxHeaderData[1];
            CanCrc32 = (RxHeaderData[3] & CANFC32) != 0;
            p.CheckMethod = CanCrc32 ? bcmCrc32 : bcmCrc16;
            EscapeControls = (RxHeaderData[3] & ESCCTL) != 0;
            p.Status = 0;
            ZmodemState = tzGetFile;
            return true;
        case ZCHALLENGE:
            TxHeaderData = RxHeaderData;
            SendHexHeader(p, ZACK);
            return false;
        default:
            SetTxPosition(0);
            SendHexHeader(p, ZNAK);
            return false;
        }
    case tzGetFile: {
        std::string name;
        if (!NextFileName(p, name)) {
            ZmodemState = tzSendFinish;
            return true;
        }
        p.AnyFileSent = true;
        p.FileName = name.substr(0, kMaxNameLength);
        p.BytesDone = p.BytesLeft = 0;
        p.Status = 0;
        if (p.LogProc) p.LogProc(p, lfTransmitStart);
        if (p.PrepareReadProc) p.PrepareReadProc(p);
        if (p.ErrorCode != 0) {
            Cancel(p);
            ZmodemState = tzError;
            return true;
        }
        NewTimer(p.TransferClock, 1);
        p.TransferClockRunning = true;
        p.BlockSize = kSubpacketLength[Use8K];
        BlockReduced = false;
        LastRposPosition = -1;
        BuildFileInfo(p);
        ZmodemState = tzSendFile;
        return true;
    }
    case tzSendFile:
        SetTxPosition(0);
        TxHeaderData[2] = static_cast<uint8_t>(FileManagement & 0xFF);
        TxHeaderData[3] = Recover ? ZCRESUM : 0;
        BuildSubpacket(p.BlockBuffer.data(), ZCRCW);
        FileFrameAfterSilence = false;
        SendFileFrame(p);
        p.BytesDone = 0;
        p.BlockErrorCount = 0;
        HeaderState = 0;
        ZmodemState = tzCheckFile;
        return false;
    case tzCheckFile:
        if (auto r = AwaitHeader(p, trigger, tzError, p.HandshakeTries, false, [&] {
                // A damaged header may be a late ZRINIT as well (below): it
                // counts, and the frame goes again at the time-out.
                if (p.Status != psTimeout) return false;
                FileFrameAfterSilence = !HeardSinceFileFrame;
                SendFileFrame(p);
                return false;
            }))
            return *r;
        switch (RxHeaderType) {
        case ZSKIP:
            p.Status = psSkipFile;
            if (p.StatusProc) p.StatusProc(p, 0);
            if (p.FinishReadProc) p.FinishReadProc(p);
            if (p.LogProc) p.LogProc(p, lfTransmitSkip);
            ZmodemState = tzGetFile;
            return true;
        case ZRPOS:
            p.Position = p.BytesDone = p.StartPosition = std::min<int64_t>(RxPosition(), p.FileSize);
            p.BytesLeft = p.FileSize - p.BytesDone;
            LastRposPosition = p.Position;
            ZmodemState = tzStartData;
            return true;
        case ZCRC: {
            uint32_t crc = FileCrc32(p, p.FileName, 0);
            if (p.ErrorCode != 0) {
                Cancel(p);
                ZmodemState = tzError;
                return true;
            }
            SetTxPosition(~crc & 0xFFFFFFFFu);
            SendHexHeader(p, ZCRC);
            return false;
        }
        case ZRINIT:
            // A receiver sends a ZRINIT as it starts and one for each of our
            // ZRQINITs, so a late one may come after the file frame went
            // out. Taken as a request for the frame, it would bring a second
            // ZRPOS from a receiver that got both frames, and send the data
            // back to the start. It asks for the frame only when the
            // receiver had fallen silent before this frame went out.
            if (!FileFrameAfterSilence) return false;
            [[fallthrough]];
        case ZNAK:
            // The receiver got the frame damaged (a ZNAK answers nothing
            // else, and each frame once): again.
            if (!Retry(p, tzError, p.HandshakeTries)) return true;
            FileFrameAfterSilence = false;
            SendFileFrame(p);
            return false;
        default: return false;
        }
    case tzStartData:
        DiscardInput(p);
        d->FlushOutBuffer();
        BytesSinceWait = 0;
        HeaderState = 0;
        ZdlePending = false;
        SetTxPosition(p.Position);
        SendBinaryHeader(p, ZDATA);
        ZmodemState = tzEscapeData;
        return true;
    case tzEscapeData:
        EscapePending = false;
        if (BlockReduced && ++GoodBlocks > 4) {
            BlockReduced = false;
            p.BlockSize = kSubpacketLength[Use8K];
        }
        DataCount = p.BlockSize;
        p.PendingBlock = p.ReadProc(p, p.BlockBuffer.data(), DataCount);
        if (p.ErrorCode != 0) {
            Cancel(p);
            ZmodemState = tzError;
            return true;
        }
        if (p.PendingBlock) {
            BuildSubpacket(p.BlockBuffer.data(), ZCRCE);
        } else if (ReceiverBufferLength != 0 && (BytesSinceWait += DataCount) >= ReceiverBufferLength) {
            BuildSubpacket(p.BlockBuffer.data(), ZCRCW);
        } else {
            BuildSubpacket(p.BlockBuffer.data(), ZCRCG);
        }
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
        ZmodemState = tzSendData;
        return SendSubpacketWhenRoom(p);
    case tzSendData:
        if (tr == 0 && InputReady(p)) {
            // Only complete headers count here; the receiver sends nothing
            // else while data streams in.
            switch (HeaderEvent(p, trigger)) {
            case heCancel: ZmodemState = tzError; return true;
            case heHeader:
                if (HandleReply(p, false)) return true;
                break;
            default: break;
            }
        }
        if (timeout) {
            // No room for a subpacket within the send time-out.
            SignalProtocolError(p, ecTimeout);
            ZmodemState = tzError;
            return true;
        }
        if (EscapePending) {
            if (d->OutBuffFree() < static_cast<int>(WorkBuffer.size()) + 60) return false;
            ZmodemState = tzEscapeData;
            return true;
        }
        return SendSubpacketWhenRoom(p);
    case tzWaitAck:
        if (auto r = AwaitHeader(p, trigger, tzError, kDataErrorLimit, true, [&] {
                ZmodemState = tzStartData;
                return true;
            }))
            return *r;
        return HandleReply(p, false);
    case tzSendEof: {
        SetTxPosition(p.Position);
        SendBinaryHeader(p, ZEOF);
        ZmodemState = tzDrainEof;
        d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
        d->SetTimerTrigger(p.StatusTimerHandle, 18, true);
        int ticks = p.SendTimeoutTicks;
        if (p.CharsPerSecond > 0) ticks = SecsToTicks(std::max(10, 2 * (d->OutBuffUsed() / p.CharsPerSecond)));
        d->SetTimerTrigger(p.TimeoutTimerHandle, ticks, true);
        HeaderState = 0;
        return false;
    }
    case tzDrainEof:
    case tzCheckEof:
        if (ZmodemState == tzDrainEof && tr != 0 && tr == p.OutUsedTriggerHandle) {
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.FinishTicks > 0 ? p.FinishTicks : p.HandshakeTicks, true);
            ZmodemState = tzCheckEof;
            return InputReady(p);
        }
        switch (HeaderEvent(p, trigger)) {
        case heNone: return false;
        case heCancel: ZmodemState = tzError; return true;
        case heTimeout:
            if (ZmodemState == tzDrainEof) {
                SignalProtocolError(p, ecTimeout);
                ZmodemState = tzError;
                return true;
            }
            // A receiver that gave up without a word is not asked for ever.
            if (PeerGone(p, tzError)) return true;
            [[fallthrough]];
        case heBad:
            if (!Retry(p, tzError, kDataErrorLimit)) return true;
            ZmodemState = tzSendEof;
            return true;
        case heHeader: return HandleReply(p, true);
        }
        return false;
    case tzSendFinish:
        SetTxPosition(0);
        SendHexHeader(p, ZFIN);
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.FinishTicks > 0 ? p.FinishTicks : 91, true);
        FinishTries = 0;
        HeaderState = 0;
        ZmodemState = tzChkFinish;
        return false;
    case tzChkFinish:
        switch (HeaderEvent(p, trigger)) {
        case heNone: return false;
        case heCancel: ZmodemState = tzCleanup; return true;
        case heHeader:
            if (RxHeaderType == ZFIN) {
                d->PutBlock("OO", 2);
                ZmodemState = tzCleanup;
                return true;
            }
            [[fallthrough]];
        default:
            // A receiver that did not see the ZFIN asks again; the end is
            // not held up for long either way.
            if (++FinishTries > 2) {
                ZmodemState = tzCleanup;
                return true;
            }
            SendHexHeader(p, ZFIN);
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.FinishTicks > 0 ? p.FinishTicks : 91, true);
            return false;
        }
    case tzError:
        if (p.FileIsOpen) {
            if (p.FinishReadProc) p.FinishReadProc(p);
            if (p.LogProc) p.LogProc(p, lfTransmitFail);
        }
        if (p.Status != psCancelRequested) d->FlushOutBuffer();
        ZmodemState = tzCleanup;
        return true;
    case tzCleanup:
        DiscardInput(p);
        ShowLastStatus(p);
        ZmodemState = tzDone;
        if (p.ErrorCode == 0 && !p.AnyFileSent && p.Status != psCancelRequested && p.Status != psAbortNoCarrier)
            p.ErrorCode = ecNoMatchingFiles;
        if (p.ErrorCode == 0 && p.Status != psCancelRequested && p.Status != psAbortNoCarrier) p.Status = 0;
        SignalFinish(p);
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Receive

bool TZmodemTail::ParseFileInfo(TProtocolRecord& p) {
    const uint8_t* b = p.BlockBuffer.data();
    const int n = DataCount;
    int i = 0;
    std::string name;
    while (i < n && b[i] != 0 && name.size() < 254) name += static_cast<char>(b[i++]);
    while (i < n && b[i] != 0) ++i;
    ++i;
    std::string size, date;
    while (i < n && b[i] != 0 && b[i] != ' ' && size.size() < 255) size += static_cast<char>(b[i++]);
    if (i < n && b[i] == ' ') {
        ++i;
        while (i < n && b[i] != 0 && b[i] != ' ' && date.size() < 255) date += static_cast<char>(b[i++]);
    }
    int64_t v = 0;
    auto r = std::from_chars(size.data(), size.data() + size.size(), v);
    p.FileSize = p.BytesLeft = (r.ec == std::errc() && v >= 0) ? v : 0;
    p.BytesDone = 0;
    std::string trimmed = TrimZeros(date);
    HasRemoteTime = !trimmed.empty();
    RemoteTime = HasRemoteTime ? OctalStrToLong(trimmed) : 0;
    p.FileTimeUnix = HasRemoteTime ? RemoteTime : 0;
    if (HasRemoteTime) p.FileDate = platform::UnixToDosLocal(RemoteTime);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (p.UpcaseFileNames) name = platform::UpperCase(name);
    return SetPeerReceiveName(p, name);
}

std::optional<bool> TZmodemTail::AwaitDataHeader(TProtocolRecord& p, uint32_t trigger) {
    return AwaitHeader(p, trigger, rzError, p.HandshakeTries, true, [&] {
        ZmodemState = rzSync;
        return true;
    });
}

bool TZmodemTail::UnexpectedDataHeader(TProtocolRecord& p) {
    ++p.BlockErrorCount;
    ++p.ErrorCount;
    p.StatusDue = true;
    if (p.BlockErrorCount <= kDataErrorLimit) {
        ZmodemState = rzSync;
        return true;
    }
    Cancel(p);
    SignalProtocolError(p, ecTooManyErrors);
    ZmodemState = rzError;
    return true;
}

void TZmodemTail::FinishFile(TProtocolRecord& p) {
    FileReceived = true;
    p.Status = psEndFile;
    if (p.StatusProc) p.StatusProc(p, 0);
    CompleteFile = true;
    if (p.FinishWriteProc) p.FinishWriteProc(p);
    CompleteFile = false;
    if (p.LogProc) p.LogProc(p, p.ErrorCode == 0 ? lfReceiveOk : lfReceiveFail);
    ZmodemState = p.ErrorCode == 0 ? rzRqstFile : rzError;
}

bool TZmodemTail::ReceiveStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    auto countBelow = [&](int k) {
        ++p.BlockErrorCount;
        ++p.ErrorCount;
        p.StatusDue = true;
        return p.BlockErrorCount < k;
    };
    auto tooMany = [&](int code) {
        Cancel(p);
        SignalProtocolError(p, code);
        ZmodemState = rzError;
        return true;
    };
    switch (ZmodemState) {
    case rzRqstFile:
        CanCount = 0;
        SetTxPosition(0);
        TxHeaderData[3] = CANFDX | CANOVIO | CANBRK | CANFC32;
        ZmodemState = rzDelay;
        if (FirstRequest) {
            // The first request leaves the sender a moment to start; later
            // ones go at once, so that nothing waits between files.
            FirstRequest = false;
            d->SetTimerTrigger(p.TimeoutTimerHandle, 9, true);
            return false;
        }
        return true;
    case rzDelay: {
        uint8_t frame = ReceiveInitFrame;
        // A skip answers one file; the batch goes on with ZRINIT.
        ReceiveInitFrame = ZRINIT;
        if (frame != ZRINIT) SetTxPosition(0);
        SendHexHeader(p, frame);
        HeaderState = 0;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        ZmodemState = rzWaitFile;
        return tr == 0 && InputReady(p);
    }
    case rzWaitFile:
        switch (HeaderEvent(p, trigger)) {
        case heNone: return false;
        case heCancel: ZmodemState = rzError; return true;
        case heTimeout:
            // Before the first file the user's handshake retries decide how
            // long a sender may take to start; after one, a sender that has
            // fallen silent is not waited for so long.
            if (FileReceived && PeerGone(p, rzCleanup)) return true;
            [[fallthrough]];
        case heBad:
            if (!Retry(p, rzCleanup, p.HandshakeTries)) return true;
            ZmodemState = rzRqstFile;
            return true;
        case heHeader: break;
        }
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        switch (RxHeaderType) {
        case ZRQINIT: ZmodemState = rzRqstFile; return true;
        case ZSINIT:
            p.BlockErrorCount = 0;
            SubpacketStarted = false;
            // The CR and LF that end a hex header are not subpacket data.
            SkipCount = HexHeader ? 2 : 0;
            ZmodemState = rzSendBlock;
            return true;
        case ZFILE:
            ConversionOption = RxHeaderData[3];
            RemoteManagement = RxHeaderData[2];
            TransportOption = RxHeaderData[1];
            p.BlockErrorCount = p.ErrorCount = 0;
            SubpacketStarted = false;
            ZmodemState = rzCollFile;
            return true;
        case ZFIN:
        case ZCOMPL:
            p.BlockErrorCount = 0;
            ZmodemState = rzSendFinish;
            return true;
        case ZFREECNT: {
            int64_t free = platform::FreeBytesAt(p.DestinationDirectory.empty() ? "." : p.DestinationDirectory);
            SetTxPosition(std::clamp<int64_t>(free, 0, 0xFFFFFFFFll));
            SendHexHeader(p, ZACK);
            return false;
        }
        case ZCOMMAND:
            // Nothing a peer asks for is run here.
            SetTxPosition(0);
            SendHexHeader(p, ZNAK);
            return false;
        default: return false;
        }
    case rzCollFile:
    case rzSendBlock:
        if (timeout) {
            if (countBelow(p.HandshakeTries)) {
                SetTxPosition(0);
                SendHexHeader(p, ZNAK);
                d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
                HeaderState = 0;
                if (ZmodemState == rzSendBlock) ZmodemState = rzWaitFile;
                return false;
            }
            p.Status = psTimeout;
            ZmodemState = rzCleanup;
            return true;
        }
        if (tr != 0) return false;
        while (SkipCount > 0 && TakeByte(p) >= 0) --SkipCount;
        switch (CollectSubpacket(p)) {
        case 0: return false;
        case psBlockCheckError:
        case psLongPacket: ZmodemState = rzRqstFile; return true;
        case psCancelRequested: ZmodemState = rzError; return true;
        default:
            if (ZmodemState == rzSendBlock) {
                // The sender's attention string is not kept: nothing the peer
                // sends makes this side pause or break the line.
                EscapeControls = (RxHeaderData[3] & ESCCTL) != 0;
                SetTxPosition(1);
                SendHexHeader(p, ZACK);
                d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
                HeaderState = 0;
                ZmodemState = rzWaitFile;
                return true;
            }
            ZmodemState = rzStartFile;
            return true;
        }
    case rzStartFile: {
        p.Status = 0;
        bool named = ParseFileInfo(p);
        if (p.LogProc) p.LogProc(p, lfReceiveStart);
        bool skip = !named || !AcceptIncomingFile(p);
        if (!skip) {
            p.PrepareWriteProc(p);
            if (p.ErrorCode != 0) {
                Cancel(p);
                ZmodemState = rzError;
                p.StatusDue = true;
                return true;
            }
            skip = p.Status == psFileDoesntExist || p.Status == psCantWriteFile;
        }
        p.StatusDue = true;
        if (skip) {
            ReceiveInitFrame = ZSKIP;
            p.Status = psSkipFile;
            if (p.LogProc) p.LogProc(p, lfReceiveSkip);
            ZmodemState = rzRqstFile;
            return true;
        }
        NewTimer(p.TransferClock, 1);
        p.TransferClockRunning = true;
        ZmodemState = rzSync;
        return true;
    }
    case rzSync:
        DiscardInput(p);
        ZdlePending = false;
        SetTxPosition(p.Position);
        SentRposPosition = p.Position;
        SendHexHeader(p, ZRPOS);
        p.BytesLeft = p.FileSize - p.Position;
        p.BytesDone = p.Position;
        HeaderState = 0;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        ZmodemState = rzStartData;
        return false;
    case rzStartData:
        if (auto r = AwaitDataHeader(p, trigger)) return *r;
        switch (RxHeaderType) {
        case ZFILE: ZmodemState = rzSync; return true;
        case ZDATA:
            if (RxPosition() == p.Position) {
                SubpacketStarted = false;
                d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
                ZmodemState = rzCollData;
                return true;
            }
            break;
        case ZEOF: ZmodemState = rzEndOfFile; return true;
        default: break;
        }
        return UnexpectedDataHeader(p);
    case rzCollData:
        if (timeout) {
            if (PeerGone(p, rzError)) return true;
            if (countBelow(kDataErrorLimit)) {
                ZmodemState = rzSync;
                return true;
            }
            // A sender that fell silent is a time-out, not a cancel.
            return tooMany(ecTimeout);
        }
        // The status tick comes here too: only bytes that came put the
        // time-out off, or a sender that fell silent is waited for ever.
        if (tr != 0 || !InputReady(p)) return false;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        switch (int st = CollectSubpacket(p)) {
        case 0: return false;
        case psCancelRequested: ZmodemState = rzError; return true;
        case psBlockCheckError:
        case psLongPacket:
            if (p.BlockErrorCount < kDataErrorLimit) {
                ZmodemState = rzSync;
                return true;
            }
            return tooMany(ecTooManyErrors);
        default:
            if (p.WriteProc(p, p.BlockBuffer.data(), DataCount)) {
                Cancel(p);
                ZmodemState = rzError;
                return true;
            }
            p.Position += DataCount;
            p.BytesDone += DataCount;
            p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - DataCount);
            p.BlockErrorCount = 0;
            p.StatusDue = true;
            if (st == psGotCrcE) {
                HeaderState = 0;
                ZmodemState = rzWaitEof;
            } else if (st == psGotCrcW || st == psGotCrcQ) {
                SetTxPosition(p.Position);
                SendHexHeader(p, ZACK);
                if (st == psGotCrcW) {
                    HeaderState = 0;
                    ZmodemState = rzStartData;
                }
            }
            return true;
        }
    case rzWaitEof:
        if (auto r = AwaitDataHeader(p, trigger)) return *r;
        if (RxHeaderType == ZEOF) {
            ZmodemState = rzEndOfFile;
            return true;
        }
        return UnexpectedDataHeader(p);
    case rzEndOfFile:
        if (RemotePosition == p.Position) FinishFile(p);
        else ZmodemState = rzSync;
        return true;
    case rzSendFinish:
        SetTxPosition(0);
        SendHexHeader(p, ZFIN);
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.FinishTicks > 0 ? p.FinishTicks : 91, true);
        OverCount = 0;
        ZmodemState = rzCollFin;
        return false;
    case rzCollFin:
        if (timeout) {
            if (countBelow(FinishRetry)) {
                ZmodemState = rzSendFinish;
                return true;
            }
            // Every file has come; a missing "OO" is no failure.
            p.Status = psOK;
            ZmodemState = rzCleanup;
            return true;
        }
        for (int c; tr == 0 && (c = TakeByte(p)) >= 0;) {
            if (c == 'O' && ++OverCount >= 2) {
                ZmodemState = rzCleanup;
                return true;
            }
        }
        return false;
    case rzError:
        if (p.FileIsOpen) {
            if (p.FinishWriteProc) p.FinishWriteProc(p);
            if (p.LogProc) p.LogProc(p, lfReceiveFail);
        }
        if (d->OutBuffUsed() > 0) {
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
            d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
            ZmodemState = rzWaitCancel;
            return false;
        }
        ZmodemState = rzCleanup;
        return true;
    case rzWaitCancel: ZmodemState = rzCleanup; return true;
    case rzCleanup:
        ShowLastStatus(p);
        DiscardInput(p);
        ZmodemState = rzDone;
        if (p.ErrorCode == 0 && p.Status != psCancelRequested && p.Status != psAbortNoCarrier &&
            p.Status != psTimeout)
            p.Status = 0;
        SignalFinish(p);
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Receive file management

void ZmodemPrepareWriting(TProtocolRecord& p) {
    using Mode = platform::TransferFile::CreateMode;
    TZmodemTail* t = ZmodemTail(p);
    p.ErrorCode = 0;
    if (!t) {
        SignalProtocolError(p, ecBadProtocolFunction);
        return;
    }
    uint32_t management = ZmodemEffectiveManagement(t->FileManagement, t->RemoteManagement, t->OptionOverride);
    bool skipAbsent = (management & ZMSKNOFILE) != 0;
    uint32_t option = management & 0x7F;
    // Crash recovery continues a partial file only where this side allows
    // it; the sender's word alone does not append to a local file.
    if (t->Recover) t->ConversionOption |= ZCRESUM;
    int e = platform::ProbeFile(p.FileName);
    if (e == 3) e = 2;  // its folders are made below the destination
    if (e != 0 && e != 2) {
        SignalProtocolError(p, -e);
        return;
    }
    bool exists = e == 0;
    int64_t localSize = 0, localTime = 0;
    if (exists) {
        platform::TransferFile probe;
        if (probe.OpenRead(p.FileName) == 0) {
            localSize = std::max<int64_t>(0, probe.Size());
            localTime = probe.ModifiedUnix();
        }
    }
    int64_t remoteTime = t->HasRemoteTime ? t->RemoteTime : platform::UnixNow();
    bool sameTime = remoteTime - localTime <= 1 && localTime - remoteTime <= 1;
    bool newer = !sameTime && remoteTime > localTime;
    Mode mode = Mode::Exclusive;
    int64_t start = 0, base = 0;
    p.StartPosition = 0;
    if (exists && t->Recover && (t->ConversionOption & ZCRESUM) == ZCRESUM && p.FileSize > localSize) {
        mode = Mode::Append;
        start = p.StartPosition = localSize;
    } else if (!exists) {
        if (skipAbsent) {
            p.Status = psFileDoesntExist;
            p.StatusDue = true;
            return;
        }
    } else {
        bool skip = false;
        switch (option) {
        case zfoWriteNewerLonger: skip = !newer && p.FileSize <= localSize; break;
        case zfoWriteCrc:
        case zfoWriteNewer: skip = !newer; break;
        case zfoWriteAppend:
            mode = Mode::Append;
            base = localSize;
            break;
        case zfoWriteDifferent: skip = sameTime && p.FileSize == localSize; break;
        case zfoWriteProtect: skip = true; break;
        default: break;
        }
        if (skip) {
            p.Status = psCantWriteFile;
            p.StatusDue = true;
            return;
        }
        if (mode == Mode::Exclusive) mode = Mode::Truncate;
    }
    p.FileBuffer.assign(kFileBufferSize, 0);
    if (p.StatusProc) p.StatusProc(p, 0);
    e = CreateReceiveFile(p, mode);
    if (e != 0) {
        SignalProtocolError(p, -e);
        p.FileBuffer.clear();
        return;
    }
    p.WriteBase = base;
    p.Position = p.BufferStart = p.LastPosition = start;
    p.BufferLimit = start + kFileBufferSize;
    p.FileIsOpen = true;
}

void ZmodemFinishWriting(TProtocolRecord& p) {
    if (!p.FileIsOpen) return;
    TZmodemTail* t = ZmodemTail(p);
    int keep = p.ErrorCode;
    if (!FlushFileBuffer(p)) keep = p.ErrorCode;
    // Only a file that came whole takes the sender's date: a partial one
    // keeps its own, so that it is never taken for the finished file.
    if (keep == 0 && t && t->CompleteFile && t->HasRemoteTime) p.DataFile.SetModifiedUnix(t->RemoteTime);
    int e = p.DataFile.Close();
    if (e != 0 && keep == 0) SignalProtocolError(p, -e);
    else p.ErrorCode = keep;
    p.FileBuffer.clear();
    p.FileBuffer.shrink_to_fit();
    p.FileIsOpen = false;
}

void RegisterZmodemProtocol() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType) { return ZmodemInit(p); };
    r.Done = ZmodemDone;
    r.Apply = [](TProtocolRecord& p, const TProtocolOptions& o) {
        TZmodemTail* t = ZmodemTail(p);
        if (!t) return static_cast<int>(ecBadProtocolFunction);
        t->OptionOverride = o.ZmodemOptionOverride;
        t->FileManagement = (static_cast<uint32_t>(o.ZmodemFileOption) & 0x7F) | (o.ZmodemSkipNoFile ? ZMSKNOFILE : 0);
        t->Recover = o.ZmodemRecover;
        int e = ZmodemSet8K(p, o.Zmodem8K);
        if (e == 0) e = ZmodemSetFinishRetry(p, p.FinishTicks, o.ZmodemFinishRetry);
        return e;
    };
    r.PrepareTransmit = ZmodemPrepareTransmit;
    r.PrepareReceive = ZmodemPrepareReceive;
    RegisterProtocolRoutines(ptZmodem, r);
}

}  // namespace nv
