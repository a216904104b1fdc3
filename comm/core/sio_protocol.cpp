#include "comm/core/sio_protocol.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "comm/core/sio_port.h"
#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "platform/base/ui_dispatcher.h"

namespace nv {

namespace {

std::mutex g_routinesMutex;
std::map<int, TProtocolRoutines>& Routines() {
    static std::map<int, TProtocolRoutines> m;
    return m;
}

const char* const kStatusTexts[] = {
    "OK",
    "Protocol handshaking in progress",
    "Bad date/time stamp received and ignored",
    "File rejected",
    "File renamed",
    "File skipped",
    "File doesn't exist locally, skipped",
    "File skipped ",
    "Time out in protocol",
    "Bad checksum or CRC",
    "Block too long",
    "Duplicate block received and ignored ",
    "Error in protocol",
    "Cancel requested",
    "At end of file",
    "B+ host refused resume request",
    "Block was out of sequence",
    "Aborting on carrier loss",
    "Got CrcE packet (Zmodem)",
    "Got CrcG packet (Zmodem)",
    "Got CrcW packet (Zmodem)",
    "Got CrcQ packet (Zmodem)",
    "B+ is trying to resume a download",
    "B+ host is resuming",
};

constexpr std::array<uint16_t, 256> MakeCrc16Table() {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t c = static_cast<uint16_t>(i << 8);
        for (int k = 0; k < 8; ++k) c = static_cast<uint16_t>(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrc16Table = MakeCrc16Table();
constexpr auto kCrc32Table = MakeCrc32Table();

// Sends a message to the component's window on the user-interface thread and
// waits at most the message time-out; 0 when nobody answered.
intptr_t SendToWindow(TProtocolRecord& p, uint32_t msg, uint32_t wParam, intptr_t lParam, bool* answered = nullptr) {
    if (answered) *answered = false;
    auto w = p.NotifyWindow;
    if (!w) return 0;
    intptr_t result = 0;
    bool ran = platform::CurrentUiDispatcher().Send([&] { result = w->ProtocolMessage(msg, wParam, lParam); },
                                                    kWindowMessageTimeoutMs);
    if (answered) *answered = ran;
    return ran ? result : 0;
}

// A question whose lost answer would end the transfer (next file, accept):
// asked again while the user interface is busy, up to the send time-out,
// unless a cancel is waiting.
intptr_t AskWindow(TProtocolRecord& p, uint32_t msg, uint32_t wParam, intptr_t lParam) {
    int tries = std::max(1, p.SendTimeoutTicks * 55 / kWindowMessageTimeoutMs);
    for (int i = 0; i < tries && !p.CancelPending; ++i) {
        bool answered;
        intptr_t r = SendToWindow(p, msg, wParam, lParam, &answered);
        if (answered) return r;
    }
    return 0;
}


std::string FolderOf(const std::string& path) {
    size_t k = path.find_last_of("/\\");
    if (k == std::string::npos) return "";
    return k == 0 ? "/" : path.substr(0, k);
}
std::string NameOf(const std::string& path) {
    size_t k = path.find_last_of("/\\");
    return k == std::string::npos ? path : path.substr(k + 1);
}
std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/' || dir.back() == '\\') return dir + name;
    return dir + "/" + name;
}

// Writes the buffered bytes from BufferStart up to `upto` at their place in
// the file, bracketed by RTS low when asked.
bool FlushBuffer(TProtocolRecord& p, int64_t upto, bool rtsBracket) {
    int64_t n = upto - p.BufferStart;
    if (n <= 0) return true;
    bool rts = rtsBracket && FlagIsSet(p.Options, apRTSLowForWrite) && p.Dispatcher;
    if (rts) p.Dispatcher->SetRTS(false);
    int64_t r = p.DataFile.WriteAt(p.WriteBase + p.BufferStart, p.FileBuffer.data(), n);
    if (rts) p.Dispatcher->SetRTS(true);
    if (r < 0) {
        SignalProtocolError(p, static_cast<int>(r));
        return false;
    }
    return true;
}

TSioBaseDispatcher* PortDispatcher(TProtocolRecord& p) {
    if (p.Dispatcher) return p.Dispatcher;
    return p.Port ? p.Port->CurrentDispatcher() : nullptr;
}

}  // namespace

void RegisterProtocolRoutines(TProtocolType type, const TProtocolRoutines& routines) {
    std::lock_guard<std::mutex> lock(g_routinesMutex);
    Routines()[type] = routines;
}

const TProtocolRoutines* ProtocolRoutines(TProtocolType type) {
    std::lock_guard<std::mutex> lock(g_routinesMutex);
    auto it = Routines().find(type);
    return it == Routines().end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// The record

int InitProtocolData(std::unique_ptr<TProtocolRecord>& p, TSioCustomComPort* port, uint32_t options) {
    p = std::make_unique<TProtocolRecord>();
    p->Port = port;
    p->Options = options;
    if (port && port->Open()) p->CharsPerSecond = port->Baud() / 10;
    p->StatusProc = SendStatusMessage;
    p->LogProc = SendLogMessage;
    p->NextFileProc = AskNextFile;
    p->AcceptFileProc = AskAcceptFile;
    SetDefaultFileRoutines(*p);
    return 0;
}

void DoneProtocolData(std::unique_ptr<TProtocolRecord>& p) { p.reset(); }

void SetProtocolWindow(TProtocolRecord& p, std::shared_ptr<TProtocolWindow> window) {
    p.NotifyWindow = std::move(window);
}

void SetRecordPort(TProtocolRecord& p, TSioCustomComPort* port) { p.Port = port; }

void SetDefaultFileRoutines(TProtocolRecord& p) {
    p.PrepareReadProc = PrepareReading;
    p.ReadProc = ReadFileBlock;
    p.FinishReadProc = FinishReading;
    p.PrepareWriteProc = PrepareWriting;
    p.WriteProc = WriteFileBlock;
    p.FinishWriteProc = FinishWriting;
}

// ---------------------------------------------------------------------------
// Start and finish

void StartProtocol(TProtocolRecord& p, int type, TProtocolStateProc state, TProtocolPrepareProc prepare) {
    p.ProtocolKind = type;
    p.StateHandler = state;
    p.AnyFileSent = false;
    p.SearchStartPending = true;
    p.CancelPending = false;
    p.PortClosing = false;
    p.ErrorCode = 0;
    TSioBaseDispatcher* d = p.Port ? p.Port->CurrentDispatcher() : nullptr;
    if (!d && p.Port) d = p.Port->Dispatcher();
    p.Dispatcher = d;
    if (!d) {
        p.ErrorCode = ecCommNotOpen;
        SignalFinish(p);
        return;
    }
    d->SetLengthTrigger(1);
    p.TimeoutTimerHandle = d->AddTimerTrigger();
    p.StatusTimerHandle = d->AddTimerTrigger();
    p.OutFreeTriggerHandle = d->AddStatusTrigger(stOutBuffFree);
    p.OutUsedTriggerHandle = d->AddStatusTrigger(stOutBuffUsed);
    p.CarrierTriggerHandle = d->AddStatusTrigger(stModem);
    if (p.TimeoutTimerHandle < 0 || p.StatusTimerHandle < 0 || p.OutFreeTriggerHandle < 0 ||
        p.OutUsedTriggerHandle < 0 || p.CarrierTriggerHandle < 0) {
        p.ErrorCode = ecNoMoreTriggers;
        SignalFinish(p);
        return;
    }
    d->SetDataPointer(&p, 1);
    if (prepare) prepare(p);
    if (p.ErrorCode != 0 || !p.Tail) {
        if (p.ErrorCode == 0) p.ErrorCode = ecBadProtocolFunction;
        SignalFinish(p);
        return;
    }
    // A preparation that found nothing to do (no file to send) has already
    // shown its last status.
    if (p.Tail->IsDone()) {
        SignalFinish(p);
        return;
    }
    state(0, 0, static_cast<int32_t>(static_cast<uint32_t>(d->Handle()) << 16));
    if (p.ErrorCode != 0 || p.Tail->IsDone()) return;
    d->SetTimerTrigger(p.StatusTimerHandle, p.StatusTicks, true);
    if (FlagIsSet(p.Options, apAbortNoCarrier)) {
        if (d->CheckDCD() == 0) {
            std::lock_guard<std::recursive_mutex> lock(p.Lock);
            p.ErrorCode = ecAbortNoCarrier;
            p.Tail->Abort(p, psAbortNoCarrier);
            while (!p.Tail->IsDone() && p.Tail->Step(p, 0)) {
            }
            if (!p.Tail->IsDone()) SignalFinish(p);
            return;
        }
        d->SetStatusTrigger(p.CarrierTriggerHandle, msDCD, true);
    }
    d->RegisterProcTriggerHandler(&p, [state](uint32_t m, uint32_t w, int32_t l) { state(m, w, l); });
}

void RemoveProtocolTriggers(TProtocolRecord& p) {
    TSioBaseDispatcher* d = PortDispatcher(p);
    for (int* h : {&p.TimeoutTimerHandle, &p.StatusTimerHandle, &p.OutFreeTriggerHandle, &p.OutUsedTriggerHandle,
                   &p.CarrierTriggerHandle}) {
        if (*h > 0 && d) d->RemoveTrigger(*h);
        *h = 0;
    }
    if (d) {
        d->DeregisterProcTriggerHandler(&p);
        if (d->GetDataPointer(1) == &p) d->SetDataPointer(nullptr, 1);
    }
    if (p.SearchOpen) {
        p.Search.clear();
        p.SearchOpen = false;
    }
}

void ResetStatus(TProtocolRecord& p) {
    if (p.ActiveCount == 0) {
        p.FileSize = 0;
        p.BytesLeft = 0;
    }
    p.BytesDone = 0;
    p.BlockNumber = 0;
    p.TicksElapsed = 0;
    p.BlockErrorCount = 0;
    p.ErrorCount = 0;
    p.Status = 0;
    p.ErrorCode = 0;
}

void ShowFirstStatus(TProtocolRecord& p) {
    if (p.StatusProc) p.StatusProc(p, p.ActiveCount == 0 ? soFirst : 0);
    ++p.ActiveCount;
}

void ShowLastStatus(TProtocolRecord& p) {
    if (p.ActiveCount == 0) return;
    --p.ActiveCount;
    if (p.StatusProc) p.StatusProc(p, p.ActiveCount == 0 ? soLast : 0);
}

bool NextFileName(TProtocolRecord& p, std::string& name) {
    return p.NextFileProc && p.NextFileProc(p, name) && !name.empty();
}

bool FirstFileToSend(TProtocolRecord& p, std::string& name) {
    if (NextFileName(p, name)) return true;
    ShowLastStatus(p);
    return false;
}

void ReleaseProtocolState(TProtocolRecord& p) {
    p.Tail.reset();
    p.BlockBuffer.clear();
    p.BlockBuffer.shrink_to_fit();
}

namespace {
// The last bytes of a transfer (YMODEM's closing block 0, ZMODEM's "OO",
// the last acknowledgement, a cancel sequence) may still be queued when it
// ends, and a caller that closes the port on the finish event would discard
// them. The finish waits until they have left the port and its driver: at
// most twice the time the line needs for them and a second more, never
// longer than the transmit time-out (a line held by XOFF does not hold the
// finish for ever). Bytes the driver no longer counts may still be in the
// device's own buffer (a UART's FIFO) or not yet taken by the program at the
// other end of a pseudo-terminal, and a close discards those too: the finish
// then waits the time the line needs for 64 bytes, at least two ticks. Only
// a dispatcher whose own thread sends the output can drain meanwhile.
void AwaitOutputDrained(TProtocolRecord& p) {
    TSioBaseDispatcher* d = PortDispatcher(p);
    if (!d || !d->ThreadsRunning()) return;
    using Clock = std::chrono::steady_clock;
    uint32_t baud = 0;
    int parity, dataBits, stopBits;
    d->GetLine(baud, parity, dataBits, stopBits);
    auto lineMs = [baud](int64_t bytes) { return bytes * 10 * 1000 / std::max<uint32_t>(baud, 110); };
    auto pending = [d] { return d->OutBuffUsed() + d->DeviceOutPending(); };
    if (const int queued = pending(); queued > 0) {
        int64_t limitMs = std::min<int64_t>(2 * lineMs(queued) + 1000, int64_t(std::max(p.SendTimeoutTicks, 1)) * 55);
        auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (d->ThreadsRunning() && pending() > 0 && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pending() > 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<int64_t>(lineMs(64), 2 * 55)));
}
}  // namespace

void SignalFinish(TProtocolRecord& p) {
    AwaitOutputDrained(p);
    RemoveProtocolTriggers(p);
    if (p.ErrorCode == 0) {
        switch (p.Status) {
        case psFileRejected: p.ErrorCode = ecFileRejected; break;
        case psCantWriteFile: p.ErrorCode = ecCantWriteFile; break;
        case psTimeout: p.ErrorCode = ecTimeout; break;
        case psProtocolError: p.ErrorCode = ecProtocolError; break;
        case psCancelRequested: p.ErrorCode = ecCancelRequested; break;
        case psSequenceError: p.ErrorCode = ecSequenceError; break;
        case psAbortNoCarrier: p.ErrorCode = ecAbortNoCarrier; break;
        default: break;
        }
    }
    std::weak_ptr<TProtocolWindow> w = p.NotifyWindow;
    int code = p.ErrorCode;
    TProtocolRecord* rec = &p;
    platform::CurrentUiDispatcher().Post([w, code, rec] {
        if (auto win = w.lock()) win->ProtocolMessage(kMsgProtocolFinish, static_cast<uint32_t>(code),
                                                      reinterpret_cast<intptr_t>(rec));
    });
}

void SignalProtocolError(TProtocolRecord& p, int code) {
    SendToWindow(p, kMsgProtocolError, static_cast<uint32_t>(code), 0);
    p.ErrorCode = code;
}

// ---------------------------------------------------------------------------
// The state routine frame

void ProtocolStateRoutine(uint32_t msg, uint32_t trigger, int32_t lParam) {
    TSioBaseDispatcher* d = DispatcherByHandle(static_cast<int>(static_cast<uint32_t>(lParam) >> 16));
    if (!d) return;
    auto* p = static_cast<TProtocolRecord*>(d->GetDataPointer(1));
    if (!p) return;
    std::lock_guard<std::recursive_mutex> lock(p->Lock);
    TProtocolTail* t = p->Tail.get();
    if (!t || t->IsDone()) return;
    if (msg == kMsgTriggerAvail) trigger = 0;
    bool cancel = msg == kMsgProtocolCancel;
    for (int turns = 0;; ++turns) {
        if (d->LoggingOn()) {
            std::string text = std::string(t->TypeName()) + " " + t->StateName();
            d->AddDispatchEntry(kDispatchTypeProtocol, static_cast<uint8_t>(t->StateNumber()),
                                static_cast<uint32_t>(text.size()), text.data(), p->ProtocolKind);
        }
        if (cancel) {
            cancel = false;
            if (p->PortClosing) {
                t->Abort(*p, psAbortNoCarrier);
                p->ErrorCode = ecCommNotOpen;
            } else {
                t->Abort(*p, psCancelRequested);
            }
        } else if (trigger != 0 && static_cast<int>(trigger) == p->CarrierTriggerHandle) {
            if (t->ConfirmCarrierLoss(*p)) t->Abort(*p, psAbortNoCarrier);
            trigger = 0;
        }
        if ((trigger != 0 && static_cast<int>(trigger) == p->StatusTimerHandle) || p->StatusDue) {
            if (p->TransferClockRunning) p->TicksElapsed = ElapsedTicks(p->TransferClock);
            int32_t left = 0;
            if (d->TimerTicksRemaining(p->StatusTimerHandle, left) != 0 || left <= 0) {
                if (p->StatusProc) p->StatusProc(*p, 0);
                d->SetTimerTrigger(p->StatusTimerHandle, p->StatusTicks, true);
                p->StatusDue = false;
            }
            if (static_cast<int>(trigger) == p->StatusTimerHandle) trigger = 0;
            if (t->IsDone()) return;
        }
        bool again = t->Step(*p, trigger);
        if (t->IsDone()) return;
        trigger = 0;
        if (again) continue;
        if (t->WaitsForData() && (t->HoldsInput() || d->CharReady())) continue;
        return;
    }
}

// ---------------------------------------------------------------------------
// Reading

void PrepareReading(TProtocolRecord& p) {
    p.ErrorCode = 0;
    if (p.FileIsOpen) return;
    if (p.FileName.empty()) {
        SignalProtocolError(p, ecFileNotFound);
        return;
    }
    p.FileBuffer.assign(kFileBufferSize, 0);
    int e = p.DataFile.OpenRead(p.FileName);
    if (e != 0) {
        SignalProtocolError(p, -e);
        p.FileBuffer.clear();
        p.FileBuffer.shrink_to_fit();
        return;
    }
    int64_t size = p.DataFile.Size();
    p.FileSize = size < 0 ? 0 : size;
    p.BytesLeft = p.FileSize;
    if (p.StatusProc) p.StatusProc(p, 0);
    p.FileTimeUnix = p.DataFile.ModifiedUnix();
    p.FileDate = platform::UnixToDosLocal(p.FileTimeUnix);
    p.Position = p.BufferStart = p.BufferLimit = p.LastPosition = 0;
    p.ReadAtEnd = false;
    p.FileIsOpen = true;
}

bool ReadFileBlock(TProtocolRecord& p, uint8_t* block, int& length) {
    if (p.Position >= p.FileSize) {
        length = 0;
        return true;
    }
    if (p.BufferLimit < p.Position) p.BufferLimit = p.Position;
    if (p.Position < p.LastPosition) p.BufferLimit = p.Position;
    if (p.Position + length > p.BufferLimit) {
        int64_t keep = p.BufferLimit - p.Position;
        if (keep > 0) std::memmove(p.FileBuffer.data(), p.FileBuffer.data() + (p.Position - p.BufferStart), keep);
        if (keep < 0) keep = 0;
        int64_t want = kFileBufferSize - keep;
        int64_t got = p.DataFile.ReadAt(p.BufferLimit, p.FileBuffer.data() + keep, want);
        if (got < 0) {
            SignalProtocolError(p, static_cast<int>(got));
            length = 0;
            return true;
        }
        p.BufferStart = p.Position;
        p.BufferLimit = p.Position + kFileBufferSize;
        if (got < want) {
            p.DataEnd = p.BufferStart + keep + got;
            std::memset(p.FileBuffer.data() + keep + got, 26, static_cast<size_t>(want - got));
            p.ReadAtEnd = true;
        } else {
            p.ReadAtEnd = false;
        }
    }
    std::memcpy(block, p.FileBuffer.data() + (p.Position - p.BufferStart), static_cast<size_t>(length));
    p.LastPosition = p.Position;
    if (p.ReadAtEnd && p.Position + length >= p.DataEnd) {
        length = static_cast<int>(p.DataEnd - p.Position);
        return true;
    }
    return false;
}

void FinishReading(TProtocolRecord& p) {
    if (!p.FileIsOpen) return;
    p.DataFile.Close();
    p.FileBuffer.clear();
    p.FileBuffer.shrink_to_fit();
    p.FileIsOpen = false;
}

// ---------------------------------------------------------------------------
// Writing

namespace {
// Where a received file is made: the folder it is created from, the
// sub-folders below it, the name, and the folder holding the name.
struct ReceivePath {
    std::string base, sub, name, dir;
};

ReceivePath SplitReceivePath(const TProtocolRecord& p) {
    // A name below the destination folder is created from there, so that the
    // sub-folders of a received path are made and never followed as links.
    ReceivePath r{FolderOf(p.FileName), "", "", ""};
    std::string rel = NameOf(p.FileName);
    std::string dest = p.DestinationDirectory;
    while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
    if (!dest.empty() && p.FileName.size() > dest.size() + 1 && p.FileName.compare(0, dest.size(), dest) == 0 &&
        p.FileName[dest.size()] == '/') {
        std::string safe = platform::SafeRelativePath(p.FileName.substr(dest.size() + 1));
        if (!safe.empty()) {
            r.base = dest;
            rel = safe;
        }
    }
    size_t slash = rel.rfind('/');
    r.sub = slash == std::string::npos ? "" : rel.substr(0, slash + 1);
    r.name = rel.substr(r.sub.size());
    r.dir = Join(r.base, r.sub);
    if (!r.dir.empty() && r.dir.size() > 1 && r.dir.back() == '/') r.dir.pop_back();
    return r;
}
}  // namespace

int CreateReceiveFile(TProtocolRecord& p, platform::TransferFile::CreateMode mode) {
    ReceivePath r = SplitReceivePath(p);
    if (r.name.empty()) return -ecNoFilename;
    return p.DataFile.CreateIn(r.base, r.sub + r.name, mode);
}

bool FlushFileBuffer(TProtocolRecord& p) { return FlushBuffer(p, p.LastPosition, false); }

void PrepareWriting(TProtocolRecord& p) {
    using Mode = platform::TransferFile::CreateMode;
    p.FileBuffer.assign(kFileBufferSize, 0);
    p.WriteBase = 0;
    ReceivePath path = SplitReceivePath(p);
    const std::string& base = path.base;
    const std::string& sub = path.sub;
    const std::string& dir = path.dir;
    std::string name = path.name;
    auto fail = [&](int code) {
        SignalProtocolError(p, code);
        p.FileBuffer.clear();
    };
    if (name.empty()) return fail(ecNoFilename);
    int e = platform::ProbeFile(p.FileName);
    if (e == 3 && !sub.empty()) e = 2;  // its folders are made below
    if (e != 0 && e != 2) return fail(-e);
    bool exists = e == 0;
    if (exists && p.WriteFailAction == wfWriteFail) {
        p.Status = psCantWriteFile;
        p.StatusDue = true;
        p.FileBuffer.clear();
        return;
    }
    Mode mode = Mode::Exclusive;
    if (exists && p.WriteFailAction == wfWriteRename) {
        // The first character becomes '$'; an existing "$" file is never
        // overwritten, the next free name is taken instead.
        bool found = false;
        std::string stem = name, ext;
        if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
            stem = name.substr(0, dot);
            ext = name.substr(dot);
        }
        for (size_t k = 1; k <= stem.size() + 999 && !found; ++k) {
            std::string cand;
            if (k <= stem.size()) cand = std::string(k, '$') + stem.substr(k) + ext;
            else cand = "$" + stem.substr(1) + std::to_string(k - stem.size() + 1) + ext;
            if (platform::ProbeFile(Join(dir, cand)) == 2) {
                name = cand;
                found = true;
            }
        }
        if (!found) {
            p.Status = psCantWriteFile;
            p.StatusDue = true;
            p.FileBuffer.clear();
            return;
        }
        p.FileName = Join(dir, name);
    } else if (exists && p.WriteFailAction == wfWriteResume) {
        mode = Mode::Append;
    } else if (exists) {
        mode = Mode::Truncate;
    }
    if (p.StatusProc) p.StatusProc(p, 0);
    e = p.DataFile.CreateIn(base, sub + name, mode);
    if (e != 0) return fail(-e);
    if (mode == Mode::Append) p.WriteBase = std::max<int64_t>(0, p.DataFile.Size());
    p.BufferStart = 0;
    p.LastPosition = 0;
    p.BufferLimit = kFileBufferSize;
    p.FileIsOpen = true;
}

bool WriteFileBlock(TProtocolRecord& p, const uint8_t* block, int length) {
    p.ErrorCode = 0;
    if (!p.FileIsOpen) {
        SignalProtocolError(p, -103);
        return true;
    }
    if (p.Position < p.LastPosition) {
        if (p.BufferStart < p.Position && !FlushBuffer(p, p.Position, true)) return true;
        p.BufferStart = p.Position;
        p.BufferLimit = p.Position + kFileBufferSize;
        p.LastPosition = p.Position;
    }
    if (p.Position + length > p.BufferLimit) {
        if (!FlushBuffer(p, p.Position, true)) return true;
        p.BufferStart = p.Position;
        p.BufferLimit = p.Position + kFileBufferSize;
        p.LastPosition = p.Position;
    }
    if (length > kFileBufferSize) {
        // Larger than the buffer: straight to the file.
        int64_t r = p.DataFile.WriteAt(p.WriteBase + p.Position, block, length);
        if (r < 0) {
            SignalProtocolError(p, static_cast<int>(r));
            return true;
        }
        p.BufferStart = p.Position + length;
        p.BufferLimit = p.BufferStart + kFileBufferSize;
        p.LastPosition = p.BufferStart;
        return false;
    }
    std::memcpy(p.FileBuffer.data() + (p.Position - p.BufferStart), block, static_cast<size_t>(length));
    p.LastPosition += length;
    return false;
}

void FinishWriting(TProtocolRecord& p) {
    if (!p.FileIsOpen) return;
    int keep = p.ErrorCode;
    if (!FlushBuffer(p, p.LastPosition, false)) keep = p.ErrorCode;
    int64_t size = p.DataFile.Size();
    p.FileSize = size < 0 ? 0 : size;
    p.FileDate = platform::UnixToDosLocal(p.DataFile.ModifiedUnix());
    int e = p.DataFile.Close();
    if (e != 0) SignalProtocolError(p, -e);
    else p.ErrorCode = keep;
    p.FileBuffer.clear();
    p.FileBuffer.shrink_to_fit();
    p.FileIsOpen = false;
}

// ---------------------------------------------------------------------------
// Names

bool NextFileFromMask(TProtocolRecord& p, std::string& name) {
    name.clear();
    if (p.FileMask.empty()) {
        SignalProtocolError(p, ecNoSearchMask);
        return false;
    }
    size_t k = p.FileMask.find_last_of("/\\:");
    std::string folder = k == std::string::npos ? "" : p.FileMask.substr(0, k + 1);
    std::string mask = k == std::string::npos ? p.FileMask : p.FileMask.substr(k + 1);
    if (p.SearchStartPending) {
        std::string dir = folder;
        while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        int e = platform::FindMatchingFiles(dir, mask, p.Search);
        p.SearchIndex = 0;
        p.SearchOpen = true;
        p.SearchStartPending = false;
        if (e == 0 && p.Search.empty()) {
            SignalProtocolError(p, ecNoMatchingFiles);
            p.Search.clear();
            p.SearchOpen = false;
            return false;
        }
        if (e != 0) {
            SignalProtocolError(p, e == 3 ? ecDirNotFound : -e);
            p.Search.clear();
            p.SearchOpen = false;
            return false;
        }
    }
    if (!p.SearchOpen || p.SearchIndex >= p.Search.size()) {
        p.Search.clear();
        p.SearchOpen = false;
        return false;
    }
    name = folder + p.Search[p.SearchIndex++];
    return true;
}

void SetReceiveName(TProtocolRecord& p, const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos) p.FileName = name.substr(0, kMaxNameLength);
    else p.FileName = Join(p.DestinationDirectory, name).substr(0, kMaxNameLength);
}

bool SetPeerReceiveName(TProtocolRecord& p, const std::string& name) {
    std::string safe;
    if (FlagIsSet(p.Options, apHonorDirectory)) safe = platform::SafeRelativePath(name);
    if (safe.empty()) safe = platform::SafeFileNameComponent(name);
    if (safe.empty()) return false;
    std::string full = Join(p.DestinationDirectory, safe);
    if (full.size() > kMaxNameLength) return false;
    p.FileName = full;
    return true;
}

bool AcceptIncomingFile(TProtocolRecord& p) {
    std::string name = p.FileName;
    if (p.AcceptFileProc && !p.AcceptFileProc(p, name)) return false;
    if (name == p.FileName) return true;
    std::string safe = platform::SafeFileNameComponent(name);
    if (safe.empty()) return false;
    std::string folder = FolderOf(p.FileName);
    std::string full = folder.empty() ? safe : Join(folder, safe);
    if (full.size() > kMaxNameLength) return false;
    p.FileName = full;
    return true;
}

// ---------------------------------------------------------------------------
// Speed and estimates

void SetLineSpeed(TProtocolRecord& p, int bps) {
    int bits = 10;
    if (p.Port && p.Port->Open()) {
        bits = p.Port->DataBits() + 2;
        if (p.Port->Parity() != TParity::pNone) ++bits;
    }
    p.CharsPerSecond = bps / bits;
}

int64_t ActualBytesDone(TProtocolRecord& p) {
    TSioBaseDispatcher* d = PortDispatcher(p);
    if (!d) return 0;
    if (p.Tail)
        if (int64_t held = p.Tail->BytesCollected(p)) return p.BytesDone + held;
    int u = d->OutBuffUsed();
    if (u < p.BlockSize || p.BlockSize <= 0) return p.BytesDone;
    int64_t r = p.BytesDone - (u - (u / p.BlockSize) * p.BlockOverhead);
    return r > 0 ? r : 0;
}

int64_t ActualBytesLeft(TProtocolRecord& p) { return std::max<int64_t>(0, p.FileSize - ActualBytesDone(p)); }

int EstimateSeconds(const TProtocolRecord& p, int64_t bytes) {
    if (bytes == 0) return 0;
    int64_t den = static_cast<int64_t>(p.TurnDelayMs) * p.CharsPerSecond / 1000 + p.BlockSize + p.BlockOverhead;
    if (den <= 0) return 0;
    int64_t pct = static_cast<int64_t>(p.BlockSize) * 100 / den;
    int64_t r = p.CharsPerSecond * pct / 100;
    return r == 0 ? 0 : static_cast<int>(bytes / r);
}

// ---------------------------------------------------------------------------
// Messages

void SendStatusMessage(TProtocolRecord& p, int options) {
    SendToWindow(p, kMsgProtocolStatus, static_cast<uint32_t>(options), reinterpret_cast<intptr_t>(&p));
}

void SendLogMessage(TProtocolRecord& p, int code) {
    SendToWindow(p, kMsgProtocolLog, static_cast<uint32_t>(code), reinterpret_cast<intptr_t>(&p));
}

bool AskNextFile(TProtocolRecord& p, std::string& name) {
    char buffer[kMaxNameLength + 1] = {};
    intptr_t r = AskWindow(p, kMsgProtocolNextFile, 0, reinterpret_cast<intptr_t>(buffer));
    name = r != 0 ? std::string(buffer) : std::string();
    return r != 0;
}

bool AskAcceptFile(TProtocolRecord& p, std::string& name) {
    char buffer[kMaxNameLength + 1] = {};
    std::strncpy(buffer, name.c_str(), kMaxNameLength);
    intptr_t r = AskWindow(p, kMsgProtocolAcceptFile, 0, reinterpret_cast<intptr_t>(buffer));
    if (r == 1) name = buffer;
    return r == 1;
}

int AskWriteFailAction(TProtocolRecord& p) {
    return static_cast<int>(AskWindow(p, kMsgProtocolResume, static_cast<uint32_t>(p.WriteFailAction), 0));
}

// ---------------------------------------------------------------------------
// Block checks

uint16_t UpdateCrc16(uint8_t b, uint16_t crc) {
    return static_cast<uint16_t>(kCrc16Table[crc >> 8] ^ static_cast<uint16_t>(crc << 8) ^ b);
}

uint16_t Crc16Of(const uint8_t* data, size_t n) {
    uint16_t c = 0;
    for (size_t i = 0; i < n; ++i) c = UpdateCrc16(data[i], c);
    c = UpdateCrc16(0, c);
    return UpdateCrc16(0, c);
}

uint16_t UpdateCrcKermit(uint8_t b, uint16_t crc) {
    for (int i = 0; i < 8; ++i) {
        if ((crc ^ b) & 1) crc = static_cast<uint16_t>((crc >> 1) ^ 0x8408);
        else crc = static_cast<uint16_t>(crc >> 1);
        b = static_cast<uint8_t>(b >> 1);
    }
    return crc;
}

uint32_t UpdateCrc32(uint8_t b, uint32_t crc) { return kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8); }

uint16_t UpdateCrc16Block(const uint8_t* data, size_t n, uint16_t crc) {
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>(kCrc16Table[crc >> 8] ^ static_cast<uint16_t>(crc << 8) ^ data[i]);
    return crc;
}

uint32_t UpdateCrc32Block(const uint8_t* data, size_t n, uint32_t crc) {
    for (size_t i = 0; i < n; ++i) crc = kCrc32Table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t FileCrc32(TProtocolRecord& p, const std::string& fileName, int64_t count) {
    p.CheckValue = 0;
    platform::TransferFile f;
    int e = f.OpenRead(fileName);
    if (e != 0) {
        SignalProtocolError(p, -e);
        return 0;
    }
    uint32_t c = 0xFFFFFFFFu;
    std::vector<uint8_t> buf(kFileBufferSize);
    int64_t off = 0;
    for (;;) {
        int64_t want = kFileBufferSize;
        if (count > 0) want = std::min<int64_t>(want, count - off);
        if (want <= 0) break;
        int64_t got = f.ReadAt(off, buf.data(), want);
        if (got <= 0) break;
        for (int64_t i = 0; i < got; ++i) c = UpdateCrc32(buf[i], c);
        off += got;
    }
    p.CheckValue = c;
    return c;
}

// ---------------------------------------------------------------------------
// Text and time

std::string TrimZeros(const std::string& s) {
    std::string r = s;
    while (!r.empty() && static_cast<unsigned char>(r.back()) < 33) r.pop_back();
    size_t i = 0;
    while (i + 1 < r.size() && (static_cast<unsigned char>(r[i]) < 33 || r[i] == '0')) ++i;
    return r.substr(i);
}

std::string OctalStr(uint32_t v) {
    std::string s(12, '0');
    for (int i = 11; i >= 0; --i) {
        s[i] = static_cast<char>('0' + (v & 7));
        v >>= 3;
    }
    return s;
}

int32_t OctalStrToLong(const std::string& text) {
    std::string s = TrimZeros(text);
    if (s.empty() || s.size() > 11) return 0;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '7') return 0;
        v = v * 8 + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(v);
}

namespace {
// Days from 1970-01-01 of a packed date, and the seconds of its time of day.
bool UnpackDos(uint32_t p, int64_t& days, int64_t& secs) {
    int y = static_cast<int>((p >> 25) & 0x7F) + 1980, m = static_cast<int>((p >> 21) & 0x0F),
        d = static_cast<int>((p >> 16) & 0x1F);
    int hh = static_cast<int>((p >> 11) & 0x1F), mm = static_cast<int>((p >> 5) & 0x3F),
        ss = static_cast<int>(p & 0x1F) * 2;
    platform::TDateTime date, time;
    if (!platform::TryEncodeDate(y, m, d, date) || !platform::TryEncodeTime(hh, mm, ss, 0, time)) return false;
    platform::TDateTime epoch = platform::EncodeDate(1970, 1, 1);
    days = static_cast<int64_t>(date - epoch);
    secs = static_cast<int64_t>(time * 86400 + 0.5);
    return true;
}
}  // namespace

int32_t PackToTimeStamp(uint32_t packed) {
    int64_t days, secs;
    if (!UnpackDos(packed, days, secs)) return 0;
    return static_cast<int32_t>(days * 86400 + secs);
}

uint32_t TimeStampToPack(int32_t seconds) {
    if (seconds < 0) return 0;
    platform::TDateTime dt = platform::EncodeDate(1970, 1, 1) + seconds / 86400 + (seconds % 86400) / 86400.0;
    int y, m, d, hh, mm, ss, ms;
    platform::DecodeDate(dt, y, m, d);
    platform::DecodeTime(dt + 0.5 / 86400000.0, hh, mm, ss, ms);
    if (y < 1980 || y > 2107) return 0;
    return static_cast<uint32_t>((y - 1980) << 25 | m << 21 | d << 16 | hh << 11 | mm << 5 | ss / 2);
}

int32_t CurrentTimeStamp() {
    platform::TDateTime now = platform::Now();
    int y, m, d, hh, mm, ss, ms;
    platform::DecodeDate(now, y, m, d);
    platform::DecodeTime(now, hh, mm, ss, ms);
    if (y < 1980 || y > 2107) return 0;
    return PackToTimeStamp(static_cast<uint32_t>((y - 1980) << 25 | m << 21 | d << 16 | hh << 11 | mm << 5 | ss / 2));
}

std::string StatusText(int code) {
    if (code < 0 || code > 23) return {};
    return kStatusTexts[code];
}

}  // namespace nv
