#include "comm/core/sio_protocol_component.h"

#include <cstring>
#include <mutex>

#include "comm/core/sio_ascii.h"
#include "comm/core/sio_bplus.h"
#include "comm/core/sio_kermit.h"
#include "comm/core/sio_xmodem.h"
#include "comm/core/sio_ymodem.h"
#include "comm/core/sio_zmodem.h"
#include "comm/core/sio_dispatcher.h"
#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_log.h"

namespace nv {

namespace {
const char* const kProtocolNames[] = {"None",    "Xmodem",  "XmodemCRC", "Xmodem1K", "Xmodem1KG", "Ymodem",
                                      "YmodemG", "Zmodem",  "Kermit",    "Ascii",    "B+"};
}  // namespace

std::string ProtocolName(int type) {
    if (type < 0 || type > ptBPlus) return "None";
    return kProtocolNames[type];
}

std::string BlockCheckName(int method) {
    switch (method) {
    case bcmChecksum: return "Checksum";
    case bcmChecksum2: return "Checksum2";
    case bcmCrc16: return "Crc16";
    case bcmCrc32: return "Crc32";
    case bcmCrcK: return "CrcKermit";
    default: return "No check";
    }
}

void RegisterBuiltInProtocols() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAsciiProtocol();
        RegisterXmodemProtocols();
        RegisterYmodemProtocols();
        RegisterZmodemProtocol();
        RegisterKermitProtocol();
        RegisterBPlusProtocol();
    });
}

TSioAbstractStatus::~TSioAbstractStatus() {
    if (protocol_ && protocol_->StatusDisplay() == this) protocol_->SetStatusDisplay(nullptr);
}

// The component's hidden window: the engine's messages arrive here on the
// user-interface thread. It outlives the component only as an empty shell.
class TSioCustomProtocol::Window : public TProtocolWindow {
public:
    explicit Window(TSioCustomProtocol* owner) : owner_(owner) {}
    intptr_t ProtocolMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) override {
        return owner_ ? owner_->HandleMessage(msg, wParam, lParam) : 0;
    }
    TSioCustomProtocol* owner_;
};

TSioCustomProtocol::TSioCustomProtocol() {
    RegisterBuiltInProtocols();
    CheckException(this, InitProtocolData(rec_, nullptr, 0));
    rec_->HandshakeTicks = 182;
    rec_->HandshakeTries = 10;
    rec_->SendTimeoutTicks = 1092;
    rec_->FinishTicks = 364;
    rec_->TurnDelayMs = 0;
    rec_->BlockOverhead = 0;
    rec_->UpcaseFileNames = true;
    rec_->Options = 0;
    window_ = std::make_shared<Window>(this);
    SetProtocolWindow(*rec_, window_);
}

TSioCustomProtocol::~TSioCustomProtocol() {
    if (InProgress()) CancelProtocol();
    // A transfer still under way (ZMODEM, Kermit and B+ wait for the peer's
    // answer to a cancel; a port that closed ends nothing) must not call
    // into the record freed below: its triggers leave the dispatcher if that
    // still lives, and go with it otherwise.
    if (InProgress()) {
        std::lock_guard<std::recursive_mutex> lock(rec_->Lock);
        if (TSioBaseDispatcher* d = LiveDispatcher()) {
            rec_->Dispatcher = d;
            RemoveProtocolTriggers(*rec_);
        }
    }
    window_->owner_ = nullptr;
    if (status_ && status_->Protocol() == this) status_->SetProtocol(nullptr);
    if (log_ && log_->Protocol() == this) log_->SetProtocol(nullptr);
    if (const TProtocolRoutines* r = ProtocolRoutines(type_); r && r->Done) r->Done(*rec_);
    DoneProtocolData(rec_);
}

void TSioCustomProtocol::SetComPort(TSioCustomComPort* port) {
    // A transfer whose port closes would otherwise wait for ever for the
    // triggers of a dispatcher that is gone. The port may outlive the
    // component (and the component move to another port): the call finds
    // its owner through the window, and only the current port counts.
    if (port && port != port_) {
        std::weak_ptr<Window> w = window_;
        port->RegisterUserCallback(this, [w](TSioCustomComPort& cp, bool opening) {
            if (auto win = w.lock(); win && win->owner_ && !opening) win->owner_->PortClosing(cp);
        });
    }
    port_ = port;
    SetRecordPort(*rec_, port);
}

void TSioCustomProtocol::PortClosing(TSioCustomComPort& closing) {
    if (&closing != port_ || !started_ || !InProgress()) return;
    TSioBaseDispatcher* d = LiveDispatcher();
    if (!d) return;
    rec_->PortClosing = true;
    rec_->CancelPending = true;
    started_(kMsgProtocolCancel, 0, static_cast<int32_t>(static_cast<uint32_t>(d->Handle()) << 16));
}

void TSioCustomProtocol::SetStatusDisplay(TSioAbstractStatus* s) {
    status_ = s;
    if (s && !s->Protocol()) s->SetProtocol(this);
}

void TSioCustomProtocol::SetProtocolLog(TSioProtocolLog* l) {
    log_ = l;
    if (l) l->SetProtocol(this);
}

void TSioCustomProtocol::SetOption(uint32_t bit, bool on) {
    if (on) SetFlag(rec_->Options, bit);
    else ClearFlag(rec_->Options, bit);
}

int TSioCustomProtocol::ApplyOptions(TProtocolType type) {
    const TProtocolRoutines* r = ProtocolRoutines(type);
    return r && r->Apply ? r->Apply(*rec_, opts_) : 0;
}

void TSioCustomProtocol::Store(const std::function<void()>& set) {
    set();
    if (type_ != ptNoProtocol && !InProgress()) CheckException(this, ApplyOptions(type_));
}

void TSioCustomProtocol::SetProtocolType(TProtocolType t) {
    if (t == type_ && !IsLoading()) return;
    if (InProgress()) return;
    // A state step that has just signalled the finish may still be running.
    std::lock_guard<std::recursive_mutex> lock(rec_->Lock);
    const TProtocolRoutines* next = ProtocolRoutines(t);
    if (t != ptNoProtocol && (!next || !next->Init)) CheckException(this, ecBadProtocolFunction);
    if (const TProtocolRoutines* cur = ProtocolRoutines(type_); cur && cur->Done) cur->Done(*rec_);
    rec_->Tail.reset();
    int e = 0;
    if (t != ptNoProtocol) {
        e = next->Init(*rec_, t);
        if (e == 0) e = ApplyOptions(t);
    }
    if (e != 0) {
        // The old type is selected again, with its options.
        if (const TProtocolRoutines* old = ProtocolRoutines(type_); old && old->Init && type_ != ptNoProtocol) {
            old->Init(*rec_, type_);
            ApplyOptions(type_);
        }
        CheckException(this, e);
        return;
    }
    type_ = t;
}

void TSioCustomProtocol::SetBlockCheckMethod(TBlockCheckMethod m) {
    if (m == rec_->CheckMethod || InProgress()) return;
    switch (type_) {
    case ptXmodem:
        if (m == bcmCrc16) SetProtocolType(ptXmodemCRC);
        break;
    case ptXmodemCRC:
        if (m == bcmChecksum) SetProtocolType(ptXmodem);
        break;
    case ptZmodem:
        if (m == bcmCrc16 || m == bcmCrc32) rec_->CheckMethod = m;
        break;
    case ptKermit:
        if (m == bcmChecksum || m == bcmChecksum2 || m == bcmCrcK) rec_->CheckMethod = m;
        break;
    default: break;
    }
}

void TSioCustomProtocol::SetZmodemFileOption(TZmodemFileOptions v) {
    if (v == zfoWriteCrc) return;
    Store([&] { opts_.ZmodemFileOption = v; });
}

void TSioCustomProtocol::SetKermitMaxLen(int v) {
    // Above 94 the value asks for long packets; the component keeps at most
    // 1024 while the record is given what was asked (and refuses too much).
    opts_.KermitMaxLen = v > 1024 ? 1024 : v;
    if (type_ == ptKermit && !InProgress()) {
        TProtocolOptions asked = opts_;
        asked.KermitMaxLen = v;
        const TProtocolRoutines* r = ProtocolRoutines(type_);
        if (r && r->Apply) CheckException(this, r->Apply(*rec_, asked));
    }
}

void TSioCustomProtocol::SetKermitMaxWindows(int v) {
    if (v > 27) v = 27;
    if (v <= 1) v = 0;
    Store([&] { opts_.KermitMaxWindows = v; });
}

void TSioCustomProtocol::SetFileName(const std::string& name) {
    if (rec_->FileIsOpen) return;
    SetReceiveName(*rec_, name.substr(0, kMaxNameLength));
}

void TSioCustomProtocol::SetActualBitRate(int v) {
    speedPending_ = false;
    SetLineSpeed(*rec_, v);
}

void TSioCustomProtocol::Start(bool transmit) {
    if (type_ == ptNoProtocol) return;
    if (!port_) CheckException(this, ecPortNotAssigned);
    if (InProgress()) return;
    SetRecordPort(*rec_, port_);
    if (speedPending_) {
        SetLineSpeed(*rec_, port_->Baud());
        speedPending_ = false;
    }
    const TProtocolRoutines* r = ProtocolRoutines(type_);
    if (!r) CheckException(this, ecBadProtocolFunction);
    std::unique_lock<std::recursive_mutex> lock(rec_->Lock);
    // The type's tail is made fresh for every transfer, with its options.
    if (!rec_->Tail) {
        CheckException(this, r->Init(*rec_, type_));
        CheckException(this, ApplyOptions(type_));
    }
    lock.unlock();
    started_ = ProtocolStateRoutine;
    // Known before the start, whose handlers may already cancel.
    TSioBaseDispatcher* d = port_->CurrentDispatcher();
    if (!d) d = port_->Dispatcher();
    startedOn_ = d ? d->Handle() : -1;
    StartProtocol(*rec_, type_, ProtocolStateRoutine, transmit ? r->PrepareTransmit : r->PrepareReceive);
    startedOn_ = rec_->Dispatcher ? rec_->Dispatcher->Handle() : -1;
}

TSioBaseDispatcher* TSioCustomProtocol::LiveDispatcher() const {
    TSioBaseDispatcher* d = rec_->Dispatcher;
    // Compared, never followed: a freed dispatcher's handle is no longer its own.
    return d && startedOn_ >= 0 && DispatcherByHandle(startedOn_) == d ? d : nullptr;
}

void TSioCustomProtocol::StartTransmit() { Start(true); }
void TSioCustomProtocol::StartReceive() { Start(false); }

void TSioCustomProtocol::CancelProtocol() {
    if (!started_ || !InProgress()) return;
    TSioBaseDispatcher* d = LiveDispatcher();
    if (!d) return;
    rec_->CancelPending = true;
    started_(kMsgProtocolCancel, 0, static_cast<int32_t>(static_cast<uint32_t>(d->Handle()) << 16));
}

intptr_t TSioCustomProtocol::HandleMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) {
    switch (msg) {
    case kMsgProtocolStatus: DoProtocolStatus(static_cast<uint16_t>(wParam)); return 0;
    case kMsgProtocolLog: DoProtocolLog(static_cast<uint16_t>(wParam)); return 0;
    case kMsgProtocolNextFile: {
        std::string name;
        DoProtocolNextFile(name);
        if (name.empty()) return 0;
        char* buffer = reinterpret_cast<char*>(lParam);
        std::strncpy(buffer, name.c_str(), kMaxNameLength);
        buffer[kMaxNameLength] = 0;
        return 1;
    }
    case kMsgProtocolAcceptFile: {
        char* buffer = reinterpret_cast<char*>(lParam);
        std::string name = buffer;
        bool accept = true;
        DoProtocolAccept(accept, name);
        if (accept && !name.empty()) {
            std::strncpy(buffer, name.c_str(), kMaxNameLength);
            buffer[kMaxNameLength] = 0;
        }
        return accept ? 1 : 0;
    }
    case kMsgProtocolFinish: DoProtocolFinish(static_cast<int16_t>(wParam)); return 0;
    case kMsgProtocolResume: {
        TWriteFailAction a = static_cast<TWriteFailAction>(wParam & 0xFF);
        DoProtocolResume(a);
        return a;
    }
    case kMsgProtocolError: DoProtocolError(static_cast<int16_t>(wParam)); return 0;
    default: return 0;
    }
}

void TSioCustomProtocol::DoProtocolAccept(bool& accept, std::string& name) {
    if (OnProtocolAccept) OnProtocolAccept(*this, accept, name);
}
void TSioCustomProtocol::DoProtocolError(int code) {
    if (OnProtocolError) OnProtocolError(*this, code);
}
void TSioCustomProtocol::DoProtocolFinish(int code) {
    // The tail of a finished transfer is made anew at the next start, with
    // the options in force then.
    if (OnProtocolFinish) OnProtocolFinish(*this, code);
}
void TSioCustomProtocol::DoProtocolLog(uint16_t log) {
    if (log_) log_->UpdateHistory(log);
    if (OnProtocolLog) OnProtocolLog(*this, log);
}
void TSioCustomProtocol::DoProtocolNextFile(std::string& name) {
    if (OnProtocolNextFile) OnProtocolNextFile(*this, name);
    else NextFileFromMask(*rec_, name);
}
void TSioCustomProtocol::DoProtocolResume(TWriteFailAction& resume) {
    if (OnProtocolResume) OnProtocolResume(*this, resume);
}
void TSioCustomProtocol::DoProtocolStatus(uint16_t options) {
    if (status_) status_->UpdateDisplay(options & soFirst, options & soLast);
    if (OnProtocolStatus) OnProtocolStatus(*this, options);
}

}  // namespace nv
