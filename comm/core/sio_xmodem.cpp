#include "comm/core/sio_xmodem.h"

#include <algorithm>
#include <cstring>

namespace nv {

namespace {
const char* const kStateNames[] = {
    "txInitial",  "txHandshake", "txGetBlock",   "txWtFreeSpc",  "txSendBlock", "txDraining", "txRplyPnding",
    "txEndDrain", "txFirstEOT",  "txRestEOT",    "txEotReply",   "txFinished",  "txDone",     "rxInitial",
    "rxWtFrHSRply", "rxWtFrBlStrt", "rxCollBlock", "rxProcBlck", "rxFinSkip",   "rxFinished", "rxDone",
};

void PutByte(TProtocolRecord& p, uint8_t c) { p.Dispatcher->PutChar(static_cast<char>(c)); }
}  // namespace

const char* TXmodemTail::StateName() const { return kStateNames[XState]; }

TXmodemTail* XmodemTail(TProtocolRecord& p) {
    return ProtocolTail<TXmodemTail>(p, {ptXmodem, ptXmodemCRC, ptXmodem1K, ptXmodem1KG, ptYmodem, ptYmodemG});
}

void TXmodemTail::Recompute(TProtocolRecord& p) {
    if (isYmodem_) p.ProtocolKind = GMode ? ptYmodemG : ptYmodem;
    else if (!CRCMode) p.ProtocolKind = ptXmodem;
    else if (!OneKMode) p.ProtocolKind = ptXmodemCRC;
    else p.ProtocolKind = GMode ? ptXmodem1KG : ptXmodem1K;
    p.CheckMethod = CRCMode ? bcmCrc16 : bcmChecksum;
}

int XmodemSetCRC(TProtocolRecord& p, bool on) {
    TXmodemTail* t = XmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    t->CRCMode = on || t->OneKMode || t->GMode || t->IsYmodem();
    t->Recompute(p);
    return 0;
}

int XmodemSet1K(TProtocolRecord& p, bool on) {
    TXmodemTail* t = XmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    t->OneKMode = on;
    if (on) {
        p.BlockSize = 1024;
        t->StartChar = cStx;
        t->CRCMode = true;
    } else {
        p.BlockSize = 128;
        t->StartChar = cSoh;
    }
    t->Recompute(p);
    return 0;
}

int XmodemSetG(TProtocolRecord& p, bool on) {
    TXmodemTail* t = XmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    t->GMode = on;
    if (on) {
        XmodemSet1K(p, true);
        p.TurnDelayMs = 0;
    } else {
        p.TurnDelayMs = 1000;
        t->MaxBlockErrors = 5;
    }
    t->Recompute(p);
    return 0;
}

int XmodemSetBlockWait(TProtocolRecord& p, int ticks) {
    TXmodemTail* t = XmodemTail(p);
    if (!t) return ecBadProtocolFunction;
    t->BlockWaitTicks = ticks;
    return 0;
}

int XmodemInit(TProtocolRecord& p, bool crc, bool oneK, bool g) {
    p.Tail = std::make_unique<TXmodemTail>();
    p.ProtocolKind = ptXmodem;
    XmodemSetCRC(p, crc);
    XmodemSet1K(p, oneK);
    XmodemSetG(p, g);
    auto* t = XmodemTail(p);
    t->BlockWaitTicks = 91;
    t->MaxBlockErrors = 5;
    p.BlockOverhead = 5;
    p.TurnDelayMs = g ? 0 : 1000;
    p.FinishTicks = 0;
    p.IsBatch = false;
    SetDefaultFileRoutines(p);
    return 0;
}

void XmodemPrepareTransmit(TProtocolRecord& p) {
    TXmodemTail* t = OpenTransfer(p, XmodemTail(p));
    if (!t) return;
    ResetStatus(p);
    ShowFirstStatus(p);
    std::string name;
    if (!FirstFileToSend(p, name)) {
        t->XState = txDone;
        return;
    }
    p.FileName = name.substr(0, kMaxNameLength);
    p.TransferClockRunning = false;
    p.StatusDue = true;
    t->XState = txInitial;
    t->SubFile = false;
    if (p.Dispatcher) p.Dispatcher->FlushInBuffer();
}

void XmodemPrepareReceive(TProtocolRecord& p) {
    TXmodemTail* t = OpenTransfer(p, XmodemTail(p));
    if (!t) return;
    t->XState = rxInitial;
    t->SubFile = false;
    p.BlockBuffer.clear();
    ResetStatus(p);
    ShowFirstStatus(p);
    p.StatusDue = false;
    p.TransferClockRunning = false;
}

// ---------------------------------------------------------------------------
// Shared steps

void TXmodemTail::SendCancel(TProtocolRecord& p) {
    p.Dispatcher->FlushOutBuffer();
    static const char seq[] = {cCan, cCan, cCan, cBs, cBs, cBs};
    p.Dispatcher->PutBlock(seq, sizeof seq);
    p.StatusDue = true;
}

bool TXmodemTail::SendBlock(TProtocolRecord& p, const uint8_t* data) {
    if (p.BlockErrorCount > MaxBlockErrors) {
        if (OneKMode && p.BlockSize == 1024 && !GMode) {
            // Too many errors on big blocks: the same position in small ones.
            p.BlockSize = 128;
            StartChar = cSoh;
            p.BlockErrorCount = 0;
            p.CurBlockSize = 128;
            p.LastBlockRead = p.ReadProc(p, p.BlockBuffer.data(), p.CurBlockSize);
        } else {
            SendCancel(p);
            SignalProtocolError(p, ecTooManyErrors);
            return false;
        }
    }
    std::vector<char> out;
    out.reserve(static_cast<size_t>(p.BlockSize) + 5);
    out.push_back(static_cast<char>(StartChar));
    out.push_back(static_cast<char>(p.BlockNumber & 0xFF));
    out.push_back(static_cast<char>(~p.BlockNumber & 0xFF));
    out.insert(out.end(), data, data + p.BlockSize);
    if (CRCMode) {
        uint16_t c = Crc16Of(data, static_cast<size_t>(p.BlockSize));
        p.CheckValue = c;
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    } else {
        uint32_t sum = 0;
        for (int i = 0; i < p.BlockSize; ++i) sum = UpdateChecksum(data[i], sum);
        p.CheckValue = sum;
        out.push_back(static_cast<char>(sum & 0xFF));
    }
    int r = p.Dispatcher->PutBlock(out.data(), static_cast<int>(out.size()));
    if (r < 0) {
        SignalProtocolError(p, r);
        return false;
    }
    return true;
}

bool TXmodemTail::HandshakeStep(TProtocolRecord& p) {
    ++p.HandshakeCount;
    if (p.HandshakeCount > p.HandshakeTries) {
        SignalProtocolError(p, ecTimeout);
        return false;
    }
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
    if (p.HandshakeCount > 1) {
        ++p.BlockErrorCount;
        ++p.ErrorCount;
        p.StatusDue = true;
    }
    return true;
}

bool TXmodemTail::TakeHandshake(TProtocolRecord& p, int c) {
    if (c == cNak && !isYmodem_) {
        CRCMode = false;
        OneKMode = false;
        GMode = false;
        p.BlockSize = 128;
        StartChar = cSoh;
    } else if (c == cCrcReq) {
        CRCMode = true;
        if (!isYmodem_) GMode = false;
    } else if (c == cGReq) {
        CRCMode = true;
        GMode = true;
    } else {
        return false;
    }
    Recompute(p);
    return true;
}

bool TXmodemTail::TakeCan(TProtocolRecord& p, int c) {
    if (c != cCan || ++CanCount < 2) return false;
    p.Status = psCancelRequested;
    p.StatusDue = true;
    return true;
}

bool TXmodemTail::CountError(TProtocolRecord& p, int code) {
    ++p.BlockErrorCount;
    ++p.ErrorCount;
    if (p.BlockErrorCount > MaxBlockErrors) {
        SignalProtocolError(p, code);
        p.Status = psProtocolError;
        p.StatusDue = true;
        return true;
    }
    return false;
}

void TXmodemTail::SendReply(TProtocolRecord& p) {
    if (ReplyChar == cAck && GMode) return;
    PutByte(p, ReplyChar);
}

void TXmodemTail::Acknowledged(TProtocolRecord& p) {
    p.Status = 0;
    p.BytesDone += p.BlockSize;
    p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - p.BlockSize);
    ++p.BlockNumber;
    p.Position += p.BlockSize;
    p.StatusDue = true;
}

void TXmodemTail::Abort(TProtocolRecord& p, int status) {
    SendCancel(p);
    p.Status = status;
    p.StatusDue = true;
    XState = XState < rxInitial ? txFinished : rxFinished;
}

bool TXmodemTail::ConfirmCarrierLoss(TProtocolRecord& p) { return p.Dispatcher->CheckDCD() == 0; }

bool TXmodemTail::Step(TProtocolRecord& p, uint32_t trigger) {
    return XState < rxInitial ? TransmitStep(p, trigger) : ReceiveStep(p, trigger);
}

bool TXmodemTail::WaitsForData() const {
    switch (XState) {
    case txHandshake:
    case txDraining:
    case txRplyPnding:
    case txEotReply:
    case rxWtFrBlStrt:
    case rxCollBlock:
    case rxWtFrHSRply: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Transmit

void TXmodemTail::SpaceCheck(TProtocolRecord& p) {
    if (p.Dispatcher->OutBuffFree() < p.BlockSize + 5) {
        XState = txWtFreeSpc;
        p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
        p.Dispatcher->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(p.BlockSize + 5), true);
    } else {
        XState = txSendBlock;
    }
}

void TXmodemTail::EndTransmit(TProtocolRecord& p) {
    bool ok = p.Status == psEndFile && p.ErrorCode == 0;
    if (!ok) p.Dispatcher->FlushInBuffer();
    if (p.FinishReadProc) p.FinishReadProc(p);
    if (p.LogProc) p.LogProc(p, ok ? lfTransmitOk : lfTransmitFail);
    XState = txDone;
    if (SubFile) {
        if (p.StatusProc) p.StatusProc(p, 0);
    } else {
        ShowLastStatus(p);
        SignalFinish(p);
    }
}

bool TXmodemTail::TransmitStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    const bool data = tr == 0 && d->CharReady();
    switch (XState) {
    case txInitial:
        p.BlockBuffer.assign(1024, 0);
        if (p.LogProc) p.LogProc(p, lfTransmitStart);
        p.Status = psProtocolHandshake;
        if (p.PrepareReadProc) p.PrepareReadProc(p);
        if (p.ErrorCode == 0) {
            p.BlockNumber = 1;
            p.HandshakeCount = 0;
            XState = HandshakeStep(p) ? txHandshake : txFinished;
        } else {
            XState = txFinished;
        }
        return XState == txFinished;
    case txHandshake:
        if (timeout) {
            if (!HandshakeStep(p)) XState = txFinished;
            return XState == txFinished;
        }
        if (!data) return false;
        {
            int c = d->GetChar();
            if (TakeHandshake(p, c)) {
                NewTimer(p.TransferClock, 1);
                p.TransferClockRunning = true;
                p.Position = 0;
                p.BlockErrorCount = p.ErrorCount = 0;
                if (GMode) MaxBlockErrors = 0;
                p.Status = 0;
                CanCount = 0;
                XState = txGetBlock;
                return true;
            }
            if (TakeCan(p, c)) {
                XState = txFinished;
                return true;
            }
            // Anything else is noise before the receiver's request.
            return false;
        }
    case txGetBlock:
        p.CurBlockSize = p.BlockSize;
        p.BlockErrorCount = 0;
        p.LastBlockRead = p.ReadProc(p, p.BlockBuffer.data(), p.CurBlockSize);
        if (p.ErrorCode != 0) {
            // A file that cannot be read ends the transfer with its error.
            SendCancel(p);
            XState = txFinished;
            return true;
        }
        SpaceCheck(p);
        return XState == txSendBlock;
    case txWtFreeSpc:
        if (tr != 0 && tr == p.OutFreeTriggerHandle) {
            XState = txSendBlock;
            return true;
        }
        if (timeout) {
            SignalProtocolError(p, ecTimeout);
            XState = txFinished;
            return true;
        }
        if (GMode && data) {
            while (d->CharReady())
                if (d->GetChar() == cCan) {
                    p.Status = psCancelRequested;
                    XState = txFinished;
                    return true;
                }
        }
        return false;
    case txSendBlock:
        if (p.CurBlockSize == 0) {
            XState = txFirstEOT;
            return true;
        }
        if (!SendBlock(p, p.BlockBuffer.data())) {
            d->FlushOutBuffer();
            XState = txFinished;
            return true;
        }
        p.StatusDue = true;
        if (!GMode) {
            XState = txDraining;
            d->SetTimerTrigger(p.TimeoutTimerHandle, 1092, true);
            d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
            return false;
        }
        Acknowledged(p);
        while (d->CharReady()) {
            int c = d->GetChar();
            if (c == cCan || c == cNak) {
                p.Status = psCancelRequested;
                d->FlushOutBuffer();
                XState = txFinished;
                return true;
            }
        }
        if (p.LastBlockRead) {
            XState = txEndDrain;
            int t = p.FinishTicks;
            if (t == 0) {
                int cps = std::max(1, p.CharsPerSecond);
                t = ((d->InBuffUsed() + d->InBuffFree()) / cps * 182 / 10 + BlockWaitTicks) * 2;
            }
            d->SetTimerTrigger(p.TimeoutTimerHandle, t, true);
            d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
            return false;
        }
        XState = txGetBlock;
        return true;
    case txDraining:
        if ((tr != 0 && tr == p.OutUsedTriggerHandle) || timeout || data) {
            XState = txRplyPnding;
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            return data;
        }
        return false;
    case txRplyPnding:
        if (timeout) {
            // A silent receiver gets the block again, but not for ever.
            if (CountError(p, ecTimeout)) {
                SendCancel(p);
                XState = txFinished;
                return true;
            }
            SpaceCheck(p);
            return XState == txSendBlock;
        }
        while (data && d->CharReady()) {
            int c = d->GetChar();
            if (c == cAck) {
                CanCount = 0;
                Acknowledged(p);
                XState = p.LastBlockRead ? txFirstEOT : txGetBlock;
                return true;
            }
            if (TakeCan(p, c)) {
                d->FlushOutBuffer();
                XState = txFinished;
                return true;
            }
            if (c == cCan) continue;
            CanCount = 0;
            if (c == cNak) {
                p.Status = psBlockCheckError;
                ++p.ErrorCount;
                ++p.BlockErrorCount;
                d->FlushInBuffer();
                SpaceCheck(p);
                return XState == txSendBlock;
            }
            // Other bytes are line noise: the reply is still awaited.
        }
        return false;
    case txEndDrain:
        if ((tr != 0 && tr == p.OutUsedTriggerHandle) || timeout) {
            XState = txFirstEOT;
            return true;
        }
        return false;
    case txFirstEOT:
        p.Status = 0;
        p.BlockErrorCount = 0;
        EotNakCount = 0;
        d->FlushInBuffer();
        PutByte(p, cEot);
        d->SetTimerTrigger(p.TimeoutTimerHandle, std::min(p.SendTimeoutTicks, BlockWaitTicks * 2), true);
        XState = txEotReply;
        return false;
    case txRestEOT:
        p.Status = 0;
        d->FlushInBuffer();
        PutByte(p, cEot);
        d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
        if (p.BlockErrorCount > std::max(MaxBlockErrors, 5)) {
            SignalProtocolError(p, ecTooManyErrors);
            XState = txFinished;
            return true;
        }
        XState = txEotReply;
        return false;
    case txEotReply:
        if (timeout) {
            ++p.BlockErrorCount;
            if (p.BlockErrorCount > std::max(MaxBlockErrors, 5)) {
                SignalProtocolError(p, ecTimeout);
                XState = txFinished;
            } else {
                XState = txRestEOT;
            }
            return true;
        }
        while (data && d->CharReady()) {
            int c = d->GetChar();
            if (c == cAck) {
                p.Status = psEndFile;
                XState = txFinished;
                return true;
            }
            if (c == cCan) {
                p.Status = psCancelRequested;
                XState = txFinished;
                return true;
            }
            if (c == cNak) {
                if (++EotNakCount >= 3) {
                    SendCancel(p);
                    SignalProtocolError(p, ecTooManyErrors);
                    XState = txFinished;
                } else {
                    XState = txRestEOT;
                }
                return true;
            }
        }
        return false;
    case txFinished:
        p.BlockBuffer.clear();
        EndTransmit(p);
        return false;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Receive

void TXmodemTail::EndReceive(TProtocolRecord& p, int log) {
    if (p.FinishWriteProc) p.FinishWriteProc(p);
    if (p.LogProc) p.LogProc(p, log);
    p.BlockBuffer.clear();
    XState = rxDone;
    if (!SubFile) {
        ShowLastStatus(p);
        SignalFinish(p);
    }
}

bool TXmodemTail::FindBlockStart(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    if (!p.TransferClockRunning) {
        NewTimer(p.TransferClock, 1);
        p.TransferClockRunning = true;
        if (GMode) MaxBlockErrors = 0;
    }
    while (d->CharReady()) {
        int c = d->GetChar();
        if (c == cSoh || c == cStx) {
            p.Status = 0;
            p.BlockSize = c == cSoh ? 128 : 1024;
            p.BlockFill = 0;
            EotCount = CanCount = 0;
            XState = rxCollBlock;
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            return true;
        }
        if (c == cEot) {
            CanCount = 0;
            if (++EotCount == 1) {
                PutByte(p, cNak);
                d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            } else {
                p.Status = psEndFile;
                PutByte(p, cAck);
                XState = rxFinished;
                return true;
            }
            continue;
        }
        if (c == cCan) {
            EotCount = 0;
            if (++CanCount >= 3) {
                SendCancel(p);
                p.Status = psCancelRequested;
                XState = rxFinished;
                return true;
            }
            continue;
        }
        // Noise between blocks.
        p.StatusDue = true;
        EotCount = CanCount = 0;
    }
    return false;
}

bool TXmodemTail::CollectBlock(TProtocolRecord& p, uint8_t* into) {
    TSioBaseDispatcher* d = p.Dispatcher;
    int want = p.BlockSize + BlockExtra;
    while (p.BlockFill < want) {
        int avail = d->InBuffUsed();
        if (avail <= 0) return false;
        int n = std::min(avail, want - p.BlockFill);
        if (d->GetBlock(reinterpret_cast<char*>(into) + p.BlockFill, n) != n) return false;
        p.BlockFill += n;
    }
    return true;
}

void TXmodemTail::CheckBlock(TProtocolRecord& p) {
    const uint8_t* b = p.BlockBuffer.data();
    uint8_t num = b[0], cpl = b[1];
    const uint8_t* data = b + 2;
    bool good = static_cast<uint8_t>(~num) == cpl;
    if (good) {
        if (CRCMode) {
            uint16_t c = Crc16Of(data, static_cast<size_t>(p.BlockSize));
            good = (c >> 8) == data[p.BlockSize] && (c & 0xFF) == data[p.BlockSize + 1];
        } else {
            uint32_t sum = 0;
            for (int i = 0; i < p.BlockSize; ++i) sum = UpdateChecksum(data[i], sum);
            good = (sum & 0xFF) == data[p.BlockSize];
        }
    }
    if (!good) {
        // A damaged block (its number, complement or check) is asked for again.
        ReplyChar = cNak;
        p.Status = psBlockCheckError;
        if (CountError(p, ecTooManyErrors)) p.Status = psProtocolError;
        p.Dispatcher->FlushInBuffer();
        return;
    }
    if (num == static_cast<uint8_t>(p.BlockNumber - 1)) {
        ReplyChar = cAck;
        p.BlockErrorCount = 0;
        p.Status = psDuplicateBlock;
        return;
    }
    if (num == static_cast<uint8_t>(p.BlockNumber)) {
        ReplyChar = cAck;
        ++p.BlockNumber;
        p.BytesDone += p.BlockSize;
        p.BytesLeft = std::max<int64_t>(0, p.BytesLeft - p.BlockSize);
        p.BlockErrorCount = 0;
        p.ErrorCode = 0;
        p.Status = 0;
        p.StatusDue = true;
        p.CurBlockSize = p.BlockSize;
        return;
    }
    SendCancel(p);
    p.Status = psSequenceError;
    SignalProtocolError(p, ecSequenceError);
}

bool TXmodemTail::ReceiveStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    const bool timeout = tr != 0 && tr == p.TimeoutTimerHandle;
    switch (XState) {
    case rxInitial:
        p.BlockBuffer.assign(1029, 0);
        if (p.FileName.empty()) {
            SignalProtocolError(p, ecNoFilename);
            SendCancel(p);
            p.BlockBuffer.clear();
            XState = rxDone;
            if (!SubFile) {
                ShowLastStatus(p);
                SignalFinish(p);
            }
            return false;
        }
        if (p.LogProc) p.LogProc(p, lfReceiveStart);
        if (!AcceptIncomingFile(p)) {
            SendCancel(p);
            p.Status = psFileRejected;
            XState = rxFinSkip;
            return true;
        }
        if (p.PrepareWriteProc) p.PrepareWriteProc(p);
        if (p.ErrorCode != 0 || p.Status == psCantWriteFile) {
            if (p.Status == psCantWriteFile) p.ErrorCode = ecCantWriteFile;
            SendCancel(p);
            XState = rxFinSkip;
            return true;
        }
        p.Position = 0;
        ReplyChar = GMode ? cGReq : CRCMode ? cCrcReq : cNak;
        SendReply(p);
        p.BlockNumber = 1;
        EotCount = CanCount = 0;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.HandshakeTicks, true);
        BlockExtra = CRCMode ? 4 : 3;
        XState = rxWtFrHSRply;
        return false;
    case rxWtFrHSRply:
        if (tr == 0 && d->CharReady()) {
            XState = rxWtFrBlStrt;
            return true;
        }
        if (timeout) {
            if (CountError(p, ecTimeout)) {
                SendCancel(p);
                XState = rxFinished;
                return true;
            }
            if (ReplyChar == cCrcReq && p.BlockErrorCount > 3 && !isYmodem_) {
                // No answer to 'C': perhaps a sender that knows only checksums.
                p.BlockErrorCount = 0;
                p.CheckMethod = bcmChecksum;
                ReplyChar = cNak;
                CRCMode = false;
                BlockExtra = 3;
                Recompute(p);
            }
            SendReply(p);
            // Once blocks have come, the sender is waited for as for a block.
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.TransferClockRunning ? BlockWaitTicks : p.HandshakeTicks,
                               true);
        }
        return false;
    case rxWtFrBlStrt:
        if (timeout) {
            if (CountError(p, ecTimeout) || CanCount > 0) {
                if (CanCount > 0) p.Status = psCancelRequested;
                SendCancel(p);
                XState = rxFinished;
                return true;
            }
            // After an EOT the sender is asked again; silence is never an end.
            XState = rxWtFrHSRply;
            if (EotCount > 0) PutByte(p, cNak);
            else SendReply(p);
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            return false;
        }
        if (tr == 0 && FindBlockStart(p)) return XState == rxFinished || d->CharReady();
        return false;
    case rxCollBlock:
        ReplyChar = cNak;
        if (timeout) {
            PutByte(p, cNak);
            p.Status = psTimeout;
            if (CountError(p, ecTimeout)) {
                SendCancel(p);
                XState = rxFinished;
                return true;
            }
            XState = rxWtFrBlStrt;
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            return false;
        }
        if (tr == 0 && CollectBlock(p, p.BlockBuffer.data())) {
            XState = rxProcBlck;
            return true;
        }
        return false;
    case rxProcBlck:
        CheckBlock(p);
        if (p.Status == psSequenceError) {
            XState = rxFinished;
            return true;
        }
        if (p.ErrorCode != 0 && p.Status != 0 && p.Status != psDuplicateBlock) {
            SendCancel(p);
            XState = rxFinished;
            return true;
        }
        SendReply(p);
        if (p.Status != 0) {
            if (GMode && p.Status != psDuplicateBlock) {
                SendCancel(p);
                XState = rxFinished;
                return true;
            }
            XState = rxWtFrBlStrt;
            d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
            return d->CharReady();
        }
        if (p.WriteProc(p, p.BlockBuffer.data() + 2, p.CurBlockSize)) {
            SendCancel(p);
            XState = rxFinished;
            return true;
        }
        p.Position += p.CurBlockSize;
        XState = rxWtFrBlStrt;
        d->SetTimerTrigger(p.TimeoutTimerHandle, BlockWaitTicks, true);
        return d->CharReady();
    case rxFinSkip:
        EndReceive(p, lfReceiveSkip);
        return false;
    case rxFinished:
        EndReceive(p, p.Status == psEndFile && p.ErrorCode == 0 ? lfReceiveOk : lfReceiveFail);
        return false;
    default: return false;
    }
}

void RegisterXmodemProtocols() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType type) {
        return XmodemInit(p, type != ptXmodem, type == ptXmodem1K || type == ptXmodem1KG, type == ptXmodem1KG);
    };
    r.Apply = [](TProtocolRecord& p, const TProtocolOptions& o) { return XmodemSetBlockWait(p, o.XYmodemBlockWait); };
    r.PrepareTransmit = XmodemPrepareTransmit;
    r.PrepareReceive = XmodemPrepareReceive;
    for (TProtocolType t : {ptXmodem, ptXmodemCRC, ptXmodem1K, ptXmodem1KG}) RegisterProtocolRoutines(t, r);
}

}  // namespace nv
