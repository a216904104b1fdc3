#include "comm/core/sio_ascii.h"

#include <algorithm>
#include <cstring>


namespace nv {

namespace {
const char* const kStateNames[] = {
    "taInitial", "taGetBlock", "taWaitFrSpc", "taSendBlock", "taSendDelay", "taFinDrain", "taFinished",
    "taDone", "raInitial", "raCollBlock", "raProcBlock", "raFinished", "raDone",
};

uint32_t MsToTicks(uint32_t ms) { return ms / 55 + (ms % 55 ? 1 : 0); }

// What a Ctrl-Z in the data does: data ahead of suppression ahead of the
// end-of-file marker.
bool CtrlZIsData(const TProtocolRecord& p) { return FlagIsSet(p.Options, apAsciiCtrlZIsData); }
bool CtrlZSuppressed(const TProtocolRecord& p) {
    return !CtrlZIsData(p) && FlagIsSet(p.Options, apAsciiSuppressCtrlZ);
}

}  // namespace

const char* TAsciiTail::StateName() const { return kStateNames[AsciiState]; }

TAsciiTail* AsciiTail(TProtocolRecord& p) { return ProtocolTail<TAsciiTail>(p, {ptAscii}); }

int AsciiInit(TProtocolRecord& p) {
    p.Tail = std::make_unique<TAsciiTail>();
    p.ProtocolKind = ptAscii;
    p.CheckMethod = bcmNone;
    p.BlockSize = 256;
    p.IdleTimeoutTicks = 364;
    p.BlockBuffer.assign(1024, 0);
    SetDefaultFileRoutines(p);
    return 0;
}

void AsciiDone(TProtocolRecord& p) { ReleaseProtocolState(p); }

int AsciiSetDelays(TProtocolRecord& p, uint32_t charDelayMs, uint32_t lineDelayMs) {
    TAsciiTail* t = AsciiTail(p);
    if (!t) return ecBadProtocolFunction;
    t->CharDelayMs = charDelayMs;
    t->LineDelayMs = lineDelayMs;
    t->CharDelayTicks = MsToTicks(charDelayMs);
    t->LineDelayTicks = MsToTicks(lineDelayMs);
    return 0;
}

int AsciiSetEOLChar(TProtocolRecord& p, uint8_t c) {
    TAsciiTail* t = AsciiTail(p);
    if (!t) return ecBadProtocolFunction;
    t->EOLChar = c;
    return 0;
}

int AsciiSetTranslations(TProtocolRecord& p, TAsciiEOLTranslation cr, TAsciiEOLTranslation lf) {
    TAsciiTail* t = AsciiTail(p);
    if (!t) return ecBadProtocolFunction;
    t->CRTranslation = cr;
    t->LFTranslation = lf;
    return 0;
}

int AsciiSetEOFTimeout(TProtocolRecord& p, int ticks) {
    if (!AsciiTail(p)) return ecBadProtocolFunction;
    p.IdleTimeoutTicks = ticks;
    return 0;
}

void AsciiSetCtrlZIsData(TProtocolRecord& p, bool on) {
    if (on) SetFlag(p.Options, apAsciiCtrlZIsData);
    else ClearFlag(p.Options, apAsciiCtrlZIsData);
}

void AsciiPrepareTransmit(TProtocolRecord& p) {
    TAsciiTail* t = OpenTransfer(p, AsciiTail(p));
    if (!t) return;
    p.SearchStartPending = true;
    ResetStatus(p);
    ShowFirstStatus(p);
    std::string name;
    if (!FirstFileToSend(p, name)) {
        // Nothing to send.
        t->AsciiState = taDone;
        return;
    }
    p.FileName = name.substr(0, kMaxNameLength);
    t->CtrlZFound = false;
    p.BlockNumber = 0;
    p.StatusDue = true;
    t->AsciiState = taInitial;
    t->Pending.clear();
    p.ErrorCode = 0;
    p.LastBlockRead = false;
}

void AsciiPrepareReceive(TProtocolRecord& p) {
    TAsciiTail* t = OpenTransfer(p, AsciiTail(p));
    if (!t) return;
    t->AsciiState = raInitial;
    t->CtrlZFound = false;
    ResetStatus(p);
    ShowFirstStatus(p);
    p.ErrorCode = 0;
    p.StatusDue = false;
}

void TAsciiTail::Abort(TProtocolRecord& p, int status) {
    p.Status = status;
    if (p.Dispatcher) p.Dispatcher->FlushOutBuffer();
    Pending.clear();
    p.StatusDue = false;
    // The bytes of a block being collected are written before the receive
    // ends: a cancelled file holds all that arrived (it ends as a failure,
    // so nothing takes it for a whole one).
    if ((AsciiState == raCollBlock || AsciiState == raProcBlock) && p.BlockFill > 0 && !WriteBlock(p))
        p.BlockFill = 0;
    AsciiState = AsciiState < raInitial ? taFinished : raFinished;
}

bool TAsciiTail::Step(TProtocolRecord& p, uint32_t trigger) {
    return AsciiState < raInitial ? TransmitStep(p, trigger) : ReceiveStep(p, trigger);
}

void TAsciiTail::WaitForRoom(TProtocolRecord& p, int bytes) {
    AsciiState = taWaitFrSpc;
    p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
    p.Dispatcher->SetStatusTrigger(p.OutFreeTriggerHandle, static_cast<uint32_t>(bytes), true);
}

bool TAsciiTail::PutPending(TProtocolRecord& p) {
    if (Pending.empty()) return true;
    TSioBaseDispatcher* d = p.Dispatcher;
    int room = d->OutBuffFree() - 1;
    int n = std::min<int>(room, static_cast<int>(Pending.size()));
    if (n > 0 && d->PutBlock(Pending.data(), n) == 0) Pending.erase(0, static_cast<size_t>(n));
    return Pending.empty();
}

void TAsciiTail::Translate(TProtocolRecord& p, uint32_t from, uint32_t to) {
    // Only the bytes a translation or the Ctrl-Z suppression changes break
    // the block into runs; everything between goes into Pending as it is.
    const char* b = reinterpret_cast<const char*>(p.BlockBuffer.data());
    char changed[3];
    int kinds = 0;
    if (LFTranslation == aetAddCRBefore || LFTranslation == aetStrip) changed[kinds++] = 10;
    if (CRTranslation == aetAddLFAfter || CRTranslation == aetStrip) changed[kinds++] = 13;
    if (CtrlZSuppressed(p)) changed[kinds++] = 26;
    // The next byte at or after i that is changed, or `to`.
    auto next = [&](uint32_t i) -> uint32_t {
        if (kinds == 0) return to;
        if (kinds == 1) {
            const void* f = std::memchr(b + i, changed[0], to - i);
            return f ? static_cast<uint32_t>(static_cast<const char*>(f) - b) : to;
        }
        for (; i < to; ++i)
            if (std::memchr(changed, b[i], static_cast<size_t>(kinds))) return i;
        return to;
    };
    const size_t before = Pending.size();
    for (uint32_t i = from; i < to;) {
        const uint32_t at = next(i);
        Pending.append(b + i, at - i);
        if (at == to) break;
        const uint8_t c = static_cast<uint8_t>(b[at]);
        if ((c == 10 && LFTranslation == aetAddCRBefore) || (c == 13 && CRTranslation == aetAddLFAfter))
            Pending += "\r\n";
        // Stripped line ends and a held-back Ctrl-Z add nothing.
        i = at + 1;
    }
    const auto added = static_cast<int64_t>(Pending.size() - before);
    p.BytesDone += added;
    p.BytesLeft -= added;
}

bool TAsciiTail::SendBlockStep(TProtocolRecord& p) {
    uint32_t burst = 0;
    const auto size = static_cast<uint32_t>(p.CurBlockSize);
    while (SendIndex < size) {
        // The stretch up to the next pause: one character with a character
        // delay, a line with a line delay, else the rest of the block.
        uint32_t to = size;
        if (CharDelayMs != 0) {
            to = SendIndex + 1;
        } else if (LineDelayMs != 0) {
            const void* eol = std::memchr(p.BlockBuffer.data() + SendIndex, EOLChar, size - SendIndex);
            if (eol) to = static_cast<uint32_t>(static_cast<const uint8_t*>(eol) - p.BlockBuffer.data()) + 1;
        }
        Translate(p, SendIndex, to);
        SendIndex = to;
        const uint8_t c = p.BlockBuffer[to - 1];
        auto pause = [&](uint32_t ms, uint32_t ticks) {
            if (ms == 0) return false;
            if (!PutPending(p)) {
                // No room for what is already due: wait for it first.
                WaitForRoom(p, static_cast<int>(Pending.size()) + 1);
                return true;
            }
            // Only the line's own dispatch thread waits here: the first
            // step runs on the thread that starts the transfer, which serves
            // every other line too, and hands its first pause to the timer.
            if (burst + ms < MaxBurstDelayMs && p.Dispatcher->CallerRunsPasses()) {
                DelayMs(ms);
                burst += ms;
                return false;
            }
            AsciiState = taSendDelay;
            PauseMs = ms;
            PauseFromMs = MsClock();
            p.Dispatcher->SetTimerTrigger(p.TimeoutTimerHandle, static_cast<int32_t>(ticks), true);
            return true;
        };
        if (c == EOLChar && pause(LineDelayMs, LineDelayTicks)) return false;
        if (pause(CharDelayMs, CharDelayTicks)) return false;
    }
    if (!PutPending(p)) {
        WaitForRoom(p, std::min<int>(static_cast<int>(Pending.size()), p.BlockSize) + 1);
        return false;
    }
    return true;
}

bool TAsciiTail::TransmitStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    switch (AsciiState) {
    case taInitial:
        if (p.LogProc) p.LogProc(p, lfTransmitStart);
        if (p.PrepareReadProc) p.PrepareReadProc(p);
        if (p.ErrorCode == 0) {
            AsciiState = taGetBlock;
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
        } else {
            AsciiState = taFinished;
        }
        NewTimer(p.TransferClock, 1);
        p.TransferClockRunning = true;
        return true;
    case taGetBlock:
        p.CurBlockSize = p.BlockSize;
        p.LastBlockRead = p.ReadProc(p, p.BlockBuffer.data(), p.CurBlockSize);
        if (p.ErrorCode == 0 && p.CurBlockSize > 0) {
            SendIndex = 0;
            // Room already there: no need to wait for the trigger.
            if (d->OutBuffFree() >= p.BlockSize + 1) {
                AsciiState = taSendBlock;
                return true;
            }
            WaitForRoom(p, p.BlockSize + 1);
            return false;
        }
        AsciiState = taFinished;
        return true;
    case taWaitFrSpc:
    case taFinDrain: {
        // Room in the output buffer, or the buffer drained after the last
        // block; either not within the send time-out is fatal.
        bool drain = AsciiState == taFinDrain;
        int awaited = drain ? p.OutUsedTriggerHandle : p.OutFreeTriggerHandle;
        if (tr != 0 && tr == awaited) {
            if (drain) p.Status = psEndFile;
            AsciiState = drain ? taFinished : taSendBlock;
            return true;
        }
        if (tr != 0 && tr == p.TimeoutTimerHandle) {
            SignalProtocolError(p, ecTimeout);
            AsciiState = taFinished;
            return true;
        }
        return false;
    }
    case taSendBlock:
        if (SendBlockStep(p)) {
            ++p.BlockNumber;
            p.Position += p.BlockSize;
            if (p.LastBlockRead) {
                AsciiState = taFinDrain;
                d->SetTimerTrigger(p.TimeoutTimerHandle, p.SendTimeoutTicks, true);
                d->SetStatusTrigger(p.OutUsedTriggerHandle, 0, true);
            } else {
                AsciiState = taGetBlock;
            }
            p.TicksElapsed = ElapsedTicks(p.TransferClock);
            p.StatusDue = true;
            return AsciiState == taGetBlock;
        }
        return false;
    case taSendDelay:
        if (tr != 0 && tr == p.TimeoutTimerHandle) {
            // A timer of whole ticks counts from the tick under way, and may
            // end before the pause asked for: the rest (less than a tick)
            // is waited here, so that no pause is ever shorter.
            if (const uint32_t gone = MsClock() - PauseFromMs; gone < PauseMs && d->CallerRunsPasses())
                DelayMs(PauseMs - gone);
            AsciiState = taSendBlock;
            return true;
        }
        return false;
    case taFinished: {
        if (p.ErrorCode != 0) d->FlushInBuffer();
        if (p.FinishReadProc) p.FinishReadProc(p);
        p.TicksElapsed = ElapsedTicks(p.TransferClock);
        bool failed = p.ErrorCode != 0 || p.Status == psCancelRequested || p.Status == psAbortNoCarrier;
        if (p.LogProc) p.LogProc(p, failed ? lfTransmitFail : lfTransmitOk);
        ShowLastStatus(p);
        AsciiState = taDone;
        SignalFinish(p);
        return false;
    }
    default: return false;
    }
}

bool TAsciiTail::CollectBlock(TProtocolRecord& p) {
    TSioBaseDispatcher* d = p.Dispatcher;
    char buf[1024];
    bool took = false;
    // A Ctrl-Z that ends the file ends the collecting too: what the sender
    // sends after it (a machine's next request) is left on the line.
    const bool endsAtCtrlZ = !FlagIsSet(p.Options, apAsciiSuppressCtrlZ) && !CtrlZIsData(p);
    bool ended = false;
    while (p.BlockFill < p.BlockSize && !ended) {
        int avail = d->InBuffUsed();
        if (avail <= 0) break;
        int n = std::min(avail, p.BlockSize - p.BlockFill);
        n = std::min<int>(n, static_cast<int>(sizeof buf));
        if (endsAtCtrlZ) {
            if (d->PeekBlock(buf, n) != n) break;
            if (const void* z = std::memchr(buf, 26, static_cast<size_t>(n))) {
                n = static_cast<int>(static_cast<const char*>(z) - buf) + 1;
                ended = true;
            }
        }
        if (d->GetBlock(buf, n) != n) break;
        if (p.ClockPending) {
            p.ClockPending = false;
            NewTimer(p.TransferClock, 1);
            p.TransferClockRunning = true;
        }
        took = true;
        for (int i = 0; i < n; ++i) {
            uint8_t c = static_cast<uint8_t>(buf[i]);
            uint8_t* b = p.BlockBuffer.data();
            if (c == 0) continue;
            if (c == 13) {
                if (CRTranslation == aetStrip) continue;
                b[p.BlockFill++] = 13;
                if (CRTranslation == aetAddLFAfter) b[p.BlockFill++] = 10;
            } else if (c == 10) {
                if (LFTranslation == aetStrip) continue;
                if (LFTranslation == aetAddCRBefore) b[p.BlockFill++] = 13;
                b[p.BlockFill++] = 10;
            } else if (c == 26 && CtrlZSuppressed(p)) {
                continue;
            } else {
                b[p.BlockFill++] = c;
            }
        }
    }
    // A live sender is never cut short: the end-of-file time-out counts from
    // the last byte received.
    if (took) d->SetTimerTrigger(p.TimeoutTimerHandle, p.IdleTimeoutTicks, true);
    return p.BlockFill >= p.BlockSize || ended;
}

bool TAsciiTail::WriteBlock(TProtocolRecord& p) {
    int length = p.BlockFill;
    if (!FlagIsSet(p.Options, apAsciiSuppressCtrlZ) && !CtrlZIsData(p))
        for (int i = 0; i < p.BlockFill; ++i)
            if (p.BlockBuffer[i] == 26) {
                length = i + 1;
                CtrlZFound = true;
                break;
            }
    p.BytesDone += length;
    if (p.TransferClockRunning) p.TicksElapsed = ElapsedTicks(p.TransferClock);
    bool failed = p.WriteProc(p, p.BlockBuffer.data(), length);
    if (!failed) p.Position += length;
    return failed;
}

bool TAsciiTail::ReceiveStep(TProtocolRecord& p, uint32_t trigger) {
    TSioBaseDispatcher* d = p.Dispatcher;
    const int tr = static_cast<int>(trigger);
    switch (AsciiState) {
    case raInitial: {
        if (p.FileName.empty()) {
            SignalProtocolError(p, ecNoFilename);
            ShowLastStatus(p);
            AsciiState = raDone;
            SignalFinish(p);
            return false;
        }
        if (p.LogProc) p.LogProc(p, lfReceiveStart);
        bool accepted = AcceptIncomingFile(p);
        if (!accepted) {
            d->FlushOutBuffer();
            p.Status = psFileRejected;
            AsciiState = raFinished;
            return true;
        }
        if (p.PrepareWriteProc) p.PrepareWriteProc(p);
        if (p.ErrorCode != 0 || p.Status == psCantWriteFile) {
            if (p.Status == psCantWriteFile) p.ErrorCode = ecCantWriteFile;
            d->FlushOutBuffer();
            AsciiState = raFinished;
            return true;
        }
        AsciiState = raCollBlock;
        p.Position = 0;
        p.BlockNumber = 1;
        p.BlockFill = 0;
        p.StatusDue = true;
        d->SetTimerTrigger(p.TimeoutTimerHandle, p.IdleTimeoutTicks, true);
        p.ClockPending = true;
        return false;
    }
    case raCollBlock:
        if (tr != 0 && tr == p.TimeoutTimerHandle) {
            CtrlZFound = true;
            AsciiState = raProcBlock;
            return true;
        }
        if (tr == 0 && CollectBlock(p)) {
            AsciiState = raProcBlock;
            return true;
        }
        return false;
    case raProcBlock: {
        bool failed = WriteBlock(p);
        if (!failed) {
            d->SetTimerTrigger(p.TimeoutTimerHandle, p.IdleTimeoutTicks, true);
            p.StatusDue = true;
            p.BlockFill = 0;
            AsciiState = CtrlZFound ? raFinished : raCollBlock;
        } else {
            AsciiState = raFinished;
        }
        return true;
    }
    case raFinished: {
        if (p.FinishWriteProc) p.FinishWriteProc(p);
        int log = lfReceiveOk;
        if (p.Status == psFileRejected || p.Status == psCantWriteFile) log = lfReceiveSkip;
        else if (p.ErrorCode != 0 || p.Status == psCancelRequested || p.Status == psAbortNoCarrier)
            log = lfReceiveFail;
        if (p.LogProc) p.LogProc(p, log);
        ShowLastStatus(p);
        AsciiState = raDone;
        SignalFinish(p);
        return false;
    }
    default: return false;
    }
}

void RegisterAsciiProtocol() {
    TProtocolRoutines r;
    r.Init = [](TProtocolRecord& p, TProtocolType) { return AsciiInit(p); };
    r.Done = AsciiDone;
    r.Apply = [](TProtocolRecord& p, const TProtocolOptions& o) {
        int e = AsciiSetDelays(p, o.AsciiCharDelay, o.AsciiLineDelay);
        if (e == 0) e = AsciiSetEOLChar(p, static_cast<uint8_t>(o.AsciiEOLChar));
        if (e == 0) e = AsciiSetTranslations(p, o.AsciiCRTranslation, o.AsciiLFTranslation);
        if (e == 0) e = AsciiSetEOFTimeout(p, o.AsciiEOFTimeout);
        return e;
    };
    r.PrepareTransmit = AsciiPrepareTransmit;
    r.PrepareReceive = AsciiPrepareReceive;
    RegisterProtocolRoutines(ptAscii, r);
}

}  // namespace nv
