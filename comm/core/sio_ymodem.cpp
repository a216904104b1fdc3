#include "comm/core/sio_ymodem.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/base/strings.h"
#include "platform/base/transfer_file.h"

namespace nv {

namespace {
const char* const kStateNames[] = {
    "tyInitial",  "tyHandshake", "tyGetFlName", "tySndFlName",  "tyDraining",   "tyRplyPndng", "tyPrpXmdm",
    "tySndXmdm",  "tyFinishd",   "tyFinDrain",  "tyDone",       "ryInitial",    "ryDelay",     "ryWtFrHSRply",
    "ryWtFBlkStrt", "ryCollBlck", "ryProcBlck", "ryOpenFile",   "ryPrepXmdm",   "ryRcvXmodem", "ryFinished",
    "ryDone",
};

TYmodemTail* YTail(TProtocolRecord& p) { return ProtocolTail<TYmodemTail>(p, {ptYmodem, ptYmodemG}); }

}  // namespace

const char* TYmodemTail::StateName() const { return kStateNames[YState]; }

std::string YmodemHeaderText(const std::string& name, int64_t size, int64_t unixTime, bool& longBlock) {
    std::string s = name;
    s += '\0';
    s += std::to_string(size);
    if (unixTime > 0) s += " " + OctalStr(static_cast<uint32_t>(unixTime));
    longBlock = s.size() > 127;
    return s;
}

int YmodemInit(TProtocolRecord& p, bool oneK, bool g) {
    auto t = std::make_unique<TYmodemTail>();
    t->HeaderBuffer.assign(1029, 0);
    p.Tail = std::move(t);
    p.ProtocolKind = ptYmodem;
    XmodemSetCRC(p, true);
    XmodemSet1K(p, oneK);
    XmodemSetG(p, g);
    p.IsBatch = true;
    p.BlockOverhead = 5;
    SetDefaultFileRoutines(p);
    return 0;
}

void YmodemPrepareTransmit(TProtocolRecord& p) {
    TYmodemTail* t = OpenTransfer(p, YTail(p));
    if (!t) return;
    ResetStatus(p);
    p.Status = psProtocolHandshake;
    ShowFirstStatus(p);
    p.StatusDue = false;
    p.TransferClockRunning = false;
    t->YState = tyInitial;
    t->SubFile = true;
    if (p.Dispatcher) p.Dispatcher->FlushInBuffer();
}

void YmodemPrepareReceive(TProtocolRecord& p) {
    TYmodemTail* t = OpenTransfer(p, YTail(p));
    if (!t) return;
    ResetStatus(p);
    p.ErrorCode = 0;
    ShowFirstStatus(p);
    p.StatusDue = false;
    p.TransferClockRunning = false;
    t->YState = ryInitial;
    t->SubFile = true;
}

void TYmodemTail::Abort(TProtocolRecord& p, int status) {
    SendCancel(p);
    p.Status = status;
    p.StatusDue = false;
    if (YState < ryInitial) {
        if (p.LogProc && YState == tySndXmdm) p.LogProc(p, lfTransmitFail);
        YState = tyFinishd;
    } else {
        if (p.LogProc && YState == ryRcvXmodem) p.LogProc(p, lfReceiveFail);
        YState = ryFinished;
    }
}

bool TYmodemTail::Step(TProtocolRecord& p, uint32_t trigger) {
    return YState < ryInitial ? YTransmit(p, trigger) : YReceive(p, trigger);
}

bool TYmodemTail::WaitsForData() const {
    switch (YState) {
    case tySndXmdm:
    case ryRcvXmodem: return TXmodemTail::WaitsForData();
    case tyHandshake:
    case tyRplyPndng:
    case ryWtFrHSRply:
    case ryWtFBlkStrt:
    case ryCollBlck: return true;
    default: return false;
    }
}

void TYmodemTail::BuildHeader(TProtocolRecord& p) {
    std::string name = SavedFileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!FlagIsSet(p.Options, apIncludeDirectory)) {
        size_t k = name.find_last_of("/:");
        if (k != std::string::npos) name = name.substr(k + 1);
    } else {
        while (!name.empty() && name[0] == '/') name.erase(0, 1);
    }
    bool longBlock;
    std::string text = YmodemHeaderText(platform::LowerCase(name), SavedFileSize, p.FileTimeUnix, longBlock);
    std::fill(HeaderBuffer.begin(), HeaderBuffer.end(), 0);
    size_t n = std::min<size_t>(text.size(), 1023);
    std::memcpy(HeaderBuffer.data(), text.data(), n);
    XmodemSet1K(p, longBlock);
}

bool TYmodemTail::YTransmit(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    const bool data = tr == 0 && d->CharReady();
    switch (YState) {
    case tyInitial:
        p.HandshakeCount = 0;
        YState = HandshakeStep(p) ? tyHandshake : tyFinishd;
        return YState == tyFinishd;
    case tyHandshake:
        if (timeout) {
            if (!HandshakeStep(p)) YState = tyFinishd;
            return YState == tyFinishd;
        }
        while (data && d->CharReady()) {
            int c = d->GetChar();
            if (c == cCrcReq || c == cGReq) {
                TakeHandshake(p, c);
                if (!p.TransferClockRunning) {
                    NewTimer(p.TransferClock, 1);
                    p.TransferClockRunning = true;
                }
                p.BlockErrorCount = 0;
                if (GMode) MaxBlockErrors = 0;
                CanCount = 0;
                YState = tyGetFlName;
                return true;
            }
            if (TakeCan(p, c)) {
                YState = tyFinishd;
                return true;
            }
        }
        return false;
    case tyGetFlName: {
        std::string name;
        p.ErrorCode = 0;
        if (!NextFileName(p, name)) {
            if (p.ErrorCode == 0) p.Status = psEndFile;
            YState = tyFinishd;
            return true;
        }
        p.FileName = name.substr(0, kMaxNameLength);
        if (p.PrepareReadProc) p.PrepareReadProc(p);
        if (p.ErrorCode != 0) {
            YState = tyFinishd;
            return true;
        }
        SavedFileName = p.FileName;
        SavedFileSize = p.FileSize;
        BuildHeader(p);
        p.FileSize = p.BytesLeft = p.BlockSize;
        p.BytesDone = 0;
        p.TicksElapsed = 0;
        YState = tySndFlName;
        return true;
    }
    case tySndFlName:
        p.BlockNumber = 0;
        if (!SendBlock(p, HeaderBuffer.data())) {
            YState = tyFinishd;
            return true;
        }
        p.AnyFileSent = true;
        d->SetTimerTrigger(p.TimeoutTimerHandle, 1092, true);
        d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
        YState = tyDraining;
        return false;
    case tyDraining:
        if ((tr != 0 && tr == p.OutUsedTriggerHandle) || timeout || data) {
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            YState = tyRplyPndng;
            return data;
        }
        return false;
    case tyRplyPndng:
        if (data && GMode) {
            YState = tyPrpXmdm;
            return true;
        }
        if (timeout) {
            if (CountError(p, ecTimeout)) {
                YState = tyFinishd;
                return true;
            }
            YState = tySndFlName;
            return true;
        }
        while (data && d->CharReady()) {
            int c = d->GetChar();  // one at a time: the receiver's 'C' follows its ACK
            if (c == cAck) {
                YState = tyPrpXmdm;
                return true;
            }
            if (c == cNak || c == cCrcReq) {
                if (CountError(p, ecTooManyErrors)) {
                    YState = tyFinishd;
                    return true;
                }
                YState = tySndFlName;
                return true;
            }
            if (TakeCan(p, c)) {
                YState = tyFinishd;
                return true;
            }
        }
        return false;
    case tyPrpXmdm:
        p.BytesDone = 0;
        p.TicksElapsed = 0;
        p.FileName = SavedFileName;
        p.FileSize = p.BytesLeft = SavedFileSize;
        XmodemSet1K(p, true);
        p.CheckMethod = bcmCrc16;
        p.StatusDue = true;
        XState = txInitial;
        YState = tySndXmdm;
        return true;
    case tySndXmdm: {
        bool again = TransmitStep(p, trigger);
        if (XState != txDone) return again;
        if (p.ErrorCode != 0 || p.Status != psEndFile) {
            YState = tyFinishd;
            return true;
        }
        YState = tyInitial;
        return true;
    }
    case tyFinishd:
        if (p.FinishReadProc) p.FinishReadProc(p);
        if (p.AnyFileSent && p.Status != psCancelRequested && p.ErrorCode == 0) {
            // The empty block 0 ends the batch.
            std::fill(HeaderBuffer.begin(), HeaderBuffer.end(), 0);
            p.BlockNumber = 0;
            XmodemSet1K(p, false);
            p.BlockErrorCount = 0;
            SendBlock(p, HeaderBuffer.data());
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.FinishTicks > 0 ? p.FinishTicks : BlockWaitTicks, true);
            d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
            YState = tyFinDrain;
            return false;
        }
        ShowLastStatus(p);
        YState = tyDone;
        SignalFinish(p);
        return false;
    case tyFinDrain:
        if ((tr != 0 && tr == p.OutUsedTriggerHandle) || timeout) {
            ShowLastStatus(p);
            YState = tyDone;
            SignalFinish(p);
        }
        return false;
    default: return false;
    }
}

bool TYmodemTail::ReadHeader(TProtocolRecord& p) {
    const uint8_t* b = p.BlockBuffer.data() + 2;
    const int n = p.BlockSize;
    int i = 0;
    std::string name;
    while (i < n && b[i] != 0 && name.size() < 254) name += static_cast<char>(b[i++]);
    while (i < n && b[i] != 0) ++i;
    ++i;
    std::string size, date;
    while (i < n && b[i] != 0 && b[i] != ' ') size += static_cast<char>(b[i++]);
    if (i < n && b[i] == ' ') {
        ++i;
        while (i < n && b[i] != 0 && b[i] != ' ') date += static_cast<char>(b[i++]);
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    if (p.UpcaseFileNames) name = platform::UpperCase(name);
    if (!SetPeerReceiveName(p, name)) return false;
    int64_t v = 0;
    auto r = std::from_chars(size.data(), size.data() + size.size(), v);
    p.FileSize = p.BytesLeft = (r.ec == std::errc() && r.ptr == size.data() + size.size() && v >= 0) ? v : 0;
    ReceivedDate = OctalStrToLong(date);
    if (!date.empty() && ReceivedDate == 0) {
        p.Status = psInvDate;
        if (p.StatusProc) p.StatusProc(p, 0);
    }
    return true;
}

bool TYmodemTail::FinishReceivedFile(TProtocolRecord& p) {
    const std::string& f = p.FileName;
    int64_t have = 0;
    {
        platform::TransferFile probe;
        if (probe.OpenRead(f) == 0) have = probe.Size();
    }
    if (SavedFileSize > 0) {
        if (have < SavedFileSize) {
            // Less came than block 0 announced.
            SignalProtocolError(p, ecProtocolError);
            return false;
        }
        if (have - SavedFileSize < 1024) {
            int e = platform::TruncateFileTo(f, SavedFileSize);
            if (e != 0) {
                SignalProtocolError(p, -e);
                return false;
            }
        }
    }
    if (ReceivedDate != 0) platform::SetFileModifiedUnix(f, ReceivedDate);
    return true;
}

bool TYmodemTail::YReceive(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    // A time-out counted; past the limit the sender is told to stop.
    auto giveUp = [&] {
        if (!CountError(p, ecTimeout)) return false;
        SendCancel(p);
        YState = ryFinished;
        return true;
    };
    switch (YState) {
    case ryInitial:
        p.FileSize = p.BytesLeft = p.BytesDone = 0;
        p.TicksElapsed = 0;
        p.BlockNumber = 0;
        p.FileName.clear();
        p.BlockBuffer.assign(1029, 0);
        XmodemSet1K(p, false);
        p.CheckMethod = bcmCrc16;
        BlockExtra = 4;
        d->SetTimerTrigger(p.TimeoutTimerHandle, 9, true);
        YState = ryDelay;
        return false;
    case ryDelay:
        if (!timeout) return false;
        ReplyChar = GMode ? cGReq : cCrcReq;
        SendReply(p);
        EotCount = CanCount = 0;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        YState = ryWtFrHSRply;
        return false;
    case ryWtFrHSRply:
        if (tr == 0 && d->CharReady()) {
            if (GMode) MaxBlockErrors = 0;
            p.TransferClockRunning = false;
            YState = ryWtFBlkStrt;
            return true;
        }
        if (timeout) {
            if (giveUp()) return true;
            SendReply(p);
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        }
        return false;
    case ryWtFBlkStrt:
        if (timeout) {
            if (!giveUp()) YState = ryInitial;
            return true;
        }
        if (tr == 0 && FindBlockStart(p)) {
            if (XState == rxCollBlock) YState = ryCollBlck;
            else YState = ryFinished;  // the end or a cancel
            if (p.Status == psEndFile) p.Status = 0;
            return true;
        }
        return false;
    case ryCollBlck:
        if (timeout) {
            if (!giveUp()) YState = ryInitial;
            return true;
        }
        if (tr == 0 && CollectBlock(p, p.BlockBuffer.data())) {
            YState = ryProcBlck;
            return true;
        }
        return false;
    case ryProcBlck: {
        CheckBlock(p);
        if (p.Status == psSequenceError) {
            YState = ryFinished;
            return true;
        }
        SendReply(p);
        if (p.Status != 0) {
            if (GMode || p.ErrorCode != 0) {
                SendCancel(p);
                YState = ryFinished;
                return true;
            }
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
            YState = ryWtFrHSRply;
            return false;
        }
        const uint8_t* b = p.BlockBuffer.data() + 2;
        if (std::all_of(b, b + 117, [](uint8_t c) { return c == 0; })) {
            p.Status = 0;
            YState = ryFinished;
            return true;
        }
        if (!ReadHeader(p)) {
            // A name that cannot be stored safely refuses the batch.
            SendCancel(p);
            p.Status = psFileRejected;
            YState = ryFinished;
            return true;
        }
        p.BytesDone = 0;
        p.TicksElapsed = 0;
        XmodemSet1K(p, true);
        p.CheckMethod = bcmCrc16;
        SavedFileSize = p.FileSize;
        YState = ryPrepXmdm;
        return true;
    }
    case ryPrepXmdm:
        XState = rxInitial;
        p.BlockBuffer.clear();
        ResetStatus(p);
        p.Status = psProtocolHandshake;
        p.FileSize = SavedFileSize;
        YState = ryRcvXmodem;
        return true;
    case ryRcvXmodem: {
        bool again = ReceiveStep(p, trigger);
        if (XState != rxDone) return again;
        if (p.ErrorCode != 0 || p.Status != psEndFile || !FinishReceivedFile(p)) {
            YState = ryFinished;
            return true;
        }
        p.StatusDue = true;
        YState = ryInitial;
        return true;
    }
    case ryFinished:
        if (p.FileIsOpen && p.FinishWriteProc) p.FinishWriteProc(p);
        ShowLastStatus(p);
        YState = ryDone;
        SignalFinish(p);
        return false;
    default: return false;
    }
}

void RegisterYmodemProtocols() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType type) { return YmodemInit(p, true, type == ptYmodemG); };
    r.Apply = [](TProtocolRecord& p, const TProtocolOptions& o) { return XmodemSetBlockWait(p, o.XYmodemBlockWait); };
    r.PrepareTransmit = YmodemPrepareTransmit;
    r.PrepareReceive = YmodemPrepareReceive;
    RegisterProtocolRoutines(ptYmodem, r);
    RegisterProtocolRoutines(ptYmodemG, r);
}

}  // namespace nv
