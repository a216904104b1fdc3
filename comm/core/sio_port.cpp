#include "comm/core/sio_port.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include "comm/core/sio_serial_dispatcher.h"
#include "comm/core/sio_socket_device.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/serial/serial_device.h"

namespace nv {

namespace {
std::mutex g_selectorMutex;
TPortSelector g_selector;

bool SelectPort(int& port) {
    TPortSelector s;
    {
        std::lock_guard<std::mutex> lock(g_selectorMutex);
        s = g_selector;
    }
    return s && s(port);
}

void ShowException(const std::exception& e) {
    auto& ui = platform::CurrentUiDispatcher();
    if (!ui.IsUiThread()) return;  // off the UI thread the exception is dropped
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::MessageDlg(pe ? pe->Message() : e.what(), platform::MsgDlgType::mtError, platform::mbOK);
}
}  // namespace

void SetPortSelector(TPortSelector selector) {
    std::lock_guard<std::mutex> lock(g_selectorMutex);
    g_selector = std::move(selector);
}

std::string ComName(int number) { return "COM" + std::to_string(number); }

std::string ComNameWithDevice(int number) { return ComName(number) + " (" + platform::SerialPortPath(number) + ")"; }

// The hidden window that turns the dispatcher's trigger messages into the
// port's events on the UI thread.
class TSioCustomComPort::TriggerWindow : public TTriggerWindow {
public:
    explicit TriggerWindow(TSioCustomComPort* port) : port_(port) {}
    void TriggerMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
        port_->HandleTriggerMessage(msg, wParam, lParam);
    }

private:
    TSioCustomComPort* port_;
};

TSioCustomComPort::TSioCustomComPort() : self_(std::make_shared<TSioCustomComPort*>(this)) {}

TSioCustomComPort::~TSioCustomComPort() {
    destroying_ = true;
    if (state_ == PortState::Open) DoClose();
    if (dispatcher_) {
        // Closed from a handler and the deferred close has not run yet: the
        // dispatcher's destructor waits for its threads.
        if (window_) dispatcher_->DeregisterWndTriggerHandler(window_.get());
        dispatcher_.reset();
    }
    *self_ = nullptr;
}

std::unique_ptr<TSioBaseDispatcher> TSioCustomComPort::MakeDispatcher() {
    if (deviceLayer_ != TDeviceLayer::dlWinsock) return std::make_unique<TSioWin32Dispatcher>(this);
    auto d = std::make_unique<TSioWinsockDispatcher>(this);
    d->SetPeerAddress(socketPeer_);
    d->SetLocalAddress(socketLocal_);
    d->SetClientMode(socketClient_);
    d->SetTelnetMode(telnet_);
    // The port keeps what it accepts: a server port serves its peer.
    d->OnSocketNotify = [](uint32_t wParam, int32_t) { return wParam == kSockNotifyAccepted ? 1 : 0; };
    return d;
}

platform::SocketAddress TSioCustomComPort::SocketBoundAddress() const {
    auto* d = dynamic_cast<TSioWinsockDispatcher*>(dispatcher_.get());
    return d && state_ == PortState::Open ? d->BoundAddress() : platform::SocketAddress{};
}

bool TSioCustomComPort::SocketConnected() const {
    auto* d = dynamic_cast<TSioWinsockDispatcher*>(dispatcher_.get());
    return d && state_ == PortState::Open && d->Connected();
}

void TSioCustomComPort::Apply(int result) { CheckException(this, result); }

// ---------------------------------------------------------------------------
// Open and close

void TSioCustomComPort::SetOpen(bool v) {
    if (IsLoading()) {
        open_ = v;
        if (v) setWhileLoading_ = true;
        return;
    }
    if (!v) {
        DoClose();
        return;
    }
    if (state_ == PortState::Closing) {
        reopenWhenClosed_ = true;
        return;
    }
    if (state_ == PortState::Open) return;
    DoOpen();
}

void TSioCustomComPort::Loaded() {
    SetLoading(false);
    if (setWhileLoading_) open_ = true;
    if (open_) {
        setWhileLoading_ = false;
        open_ = false;
        try {
            DoOpen();
        } catch (const std::exception& e) {
            open_ = false;
            ShowException(e);
        }
    }
}

void TSioCustomComPort::ForcePortOpen() {
    if (autoOpen_) setWhileLoading_ = true;
}

void TSioCustomComPort::DoOpen() {
    if (tapiMode_ == TTapiMode::tmOn) {
        // No telephony device supplies a handle on this system.
        CheckException(this, ecNotOpenedByTapi);
    }
    const bool socket = deviceLayer_ == TDeviceLayer::dlWinsock;
    if (comNumber_ == 0 && !socket) {
        if (!promptForPort_) CheckException(this, ecNoPortSelected);
        int chosen = 0;
        if (!SelectPort(chosen) || chosen <= 0) CheckException(this, ecNoPortSelected);
        comNumber_ = static_cast<uint16_t>(chosen);
    }
    if (deviceLayer_ != TDeviceLayer::dlWin32 && !socket) CheckException(this, ecNullApi);
    dispatcher_ = MakeDispatcher();
    try {
        const std::string device = socket ? std::string("socket") : "\\\\.\\COM" + std::to_string(comNumber_);
        int r = dispatcher_->OpenPort(device, static_cast<uint32_t>(baud_), static_cast<int>(parity_), dataBits_,
                                      stopBits_, inSize_, outSize_, dtr_, rts_);
        // A socket that cannot be made, bound or set listening says why.
        if (socket && r <= -kSockErrLoad) throw ESioSocketException(-r);
        if (r == ecAccessDenied && !dispatcher_->OpenRefusedByPermission()) r = ecAlreadyOpen;
        else if (r == ecFileNotFound || r == ecPathNotFound) r = ecBadId;
        if (r != 0) CheckException(this, r);  // a permission refusal stays "File access denied"
        state_ = PortState::Open;
        UpdatePortHandler();
        force_ = true;
        TTraceLogState tr = tracing_, lg = logging_;
        tracing_ = logging_ = TTraceLogState::tlOff;
        SetTracing(tr);
        SetLogging(lg);
        ApplyHWFlow(hwFlow_, true);
        ApplySWFlow(swFlow_, true);
        SetXOnChar(xonChar_);
        SetXOffChar(xoffChar_);
        SetLengthTrigger(lengthTrigger_);
        SetDTR(dtr_);
        SetRTS(rts_);
        SetUseEventWord(useEventWord_);
        SetRS485Mode(rs485_);
        SetDispatchPriority(dispatchPriority_);
        force_ = false;
        open_ = true;
        window_ = std::make_unique<TriggerWindow>(this);
        dispatcher_->RegisterWndTriggerHandler(window_.get());
        if (hasSaved_) {
            dispatcher_->RestoreTriggers(saved_);
            hasSaved_ = false;
        }
    } catch (...) {
        force_ = false;
        state_ = PortState::Closed;
        open_ = false;
        window_.reset();
        dispatcher_.reset();
        throw;
    }
    TellUsers(true);
}

void TSioCustomComPort::TellUsers(bool opening) {
    auto users = users_;
    for (auto it = users.rbegin(); it != users.rend(); ++it) {
        if (it->window) it->window->TriggerMessage(opening ? kMsgPortOpen : kMsgPortClosing, 0, 0);
        else if (it->cb) it->cb(*this, opening);
    }
}

void TSioCustomComPort::DoClose() {
    open_ = false;
    if (state_ != PortState::Open) return;
    // A trace or log that cannot be written is reported, but only after the
    // port has been closed: the close itself always completes.
    std::exception_ptr dumpError;
    try {
        SetTracing(TTraceLogState::tlDump);
    } catch (...) {
        dumpError = std::current_exception();
    }
    try {
        SetLogging(TTraceLogState::tlDump);
    } catch (...) {
        if (!dumpError) dumpError = std::current_exception();
    }
    CloseDispatcher();
    if (dumpError) std::rethrow_exception(dumpError);
}

void TSioCustomComPort::CloseDispatcher() {
    state_ = PortState::Closing;
    TellUsers(false);
    dispatcher_->SaveTriggers(saved_);
    hasSaved_ = true;
    dispatcher_->ClosePort();
    if (dispatcher_->Delivering() || dispatcher_->ClosePending()) {
        // Closed from inside a trigger handler: the dispatch thread releases
        // the buffers when it leaves, and the dispatcher goes afterwards.
        int dh = dispatcher_->Handle();
        std::weak_ptr<TSioCustomComPort*> weak = self_;
        if (!destroying_) {
            platform::CurrentUiDispatcher().Post([weak, dh] {
                if (auto p = weak.lock(); p && *p) (*p)->HandleTriggerMessage(kMsgDeferredClose, 0, dh << 16);
            });
        }
        return;
    }
    FinishClose();
}

void TSioCustomComPort::FinishClose() {
    if (dispatcher_ && window_) dispatcher_->DeregisterWndTriggerHandler(window_.get());
    dispatcher_.reset();
    window_.reset();
    state_ = PortState::Closed;
}

void TSioCustomComPort::DeferredClose() {
    if (!dispatcher_) return;
    if (dispatcher_->ThreadsRunning()) {
        // The dispatch thread is still leaving: look again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int dh = dispatcher_->Handle();
        std::weak_ptr<TSioCustomComPort*> weak = self_;
        platform::CurrentUiDispatcher().Post([weak, dh] {
            if (auto p = weak.lock(); p && *p) (*p)->HandleTriggerMessage(kMsgDeferredClose, 0, dh << 16);
        });
        return;
    }
    FinishClose();
    if (reopenWhenClosed_) {
        reopenWhenClosed_ = false;
        DoOpen();
    }
}

// ---------------------------------------------------------------------------
// Trigger messages

bool TSioCustomComPort::AnyEvent() const {
    return onTrigger_ || onTriggerAvail_ || onTriggerData_ || onTriggerStatus_ || onTriggerTimer_ ||
           onTriggerLineError_ || onTriggerModemStatus_ || onTriggerOutbuffFree_ || onTriggerOutbuffUsed_ ||
           onTriggerOutSent_;
}

void TSioCustomComPort::UpdatePortHandler() {
    if (state_ == PortState::Open && dispatcher_) dispatcher_->UpdateHandlerFlags(AnyEvent() ? 1 : 2);
}

void TSioCustomComPort::SetOnTrigger(TSioTriggerEvent e) { onTrigger_ = std::move(e); UpdatePortHandler(); }
void TSioCustomComPort::SetOnTriggerAvail(TTriggerAvailEvent e) { onTriggerAvail_ = std::move(e); UpdatePortHandler(); }
void TSioCustomComPort::SetOnTriggerData(TTriggerHandleEvent e) { onTriggerData_ = std::move(e); UpdatePortHandler(); }
void TSioCustomComPort::SetOnTriggerStatus(TTriggerHandleEvent e) { onTriggerStatus_ = std::move(e); UpdatePortHandler(); }
void TSioCustomComPort::SetOnTriggerTimer(TTriggerHandleEvent e) { onTriggerTimer_ = std::move(e); UpdatePortHandler(); }
void TSioCustomComPort::SetOnTriggerLineError(TTriggerLineErrorEvent e) {
    onTriggerLineError_ = std::move(e);
    UpdatePortHandler();
}
void TSioCustomComPort::SetOnTriggerModemStatus(TPortNotifyEvent e) {
    onTriggerModemStatus_ = std::move(e);
    UpdatePortHandler();
}
void TSioCustomComPort::SetOnTriggerOutbuffFree(TPortNotifyEvent e) {
    onTriggerOutbuffFree_ = std::move(e);
    UpdatePortHandler();
}
void TSioCustomComPort::SetOnTriggerOutbuffUsed(TPortNotifyEvent e) {
    onTriggerOutbuffUsed_ = std::move(e);
    UpdatePortHandler();
}
void TSioCustomComPort::SetOnTriggerOutSent(TPortNotifyEvent e) { onTriggerOutSent_ = std::move(e); UpdatePortHandler(); }

void TSioCustomComPort::HandleTriggerMessage(uint32_t msg, uint32_t wParam, int32_t lParam) {
    if (!(msg >= kMsgTriggerAvail && msg <= kMsgTriggerStatus) && msg != kMsgDeferredClose) return;
    std::lock_guard<std::recursive_mutex> lock(DispatcherListLock());
    TSioBaseDispatcher* d = DispatcherByHandle(static_cast<uint32_t>(lParam) >> 16);
    if (!d || d->Owner() != this) return;
    try {
        if (msg == kMsgDeferredClose) {
            DeferredClose();
            return;
        }
        uint16_t w = static_cast<uint16_t>(wParam);
        uint16_t data = msg == kMsgTriggerAvail ? w : static_cast<uint16_t>(lParam & 0xFFFF);
        if (onTrigger_) onTrigger_(*this, static_cast<uint16_t>(msg), w, data);
        switch (msg) {
        case kMsgTriggerAvail:
            if (onTriggerAvail_) onTriggerAvail_(*this, w);
            break;
        case kMsgTriggerData:
            if (onTriggerData_) onTriggerData_(*this, w);
            break;
        case kMsgTriggerTimer:
            if (onTriggerTimer_) onTriggerTimer_(*this, w);
            break;
        case kMsgTriggerStatus:
            if (onTriggerStatus_) onTriggerStatus_(*this, w);
            switch (w & 7) {
            case stModem:
                if (onTriggerModemStatus_) onTriggerModemStatus_(*this);
                break;
            case stLine:
                if (onTriggerLineError_) {
                    int e = LineError();
                    bool b = LineBreak();
                    onTriggerLineError_(*this, static_cast<uint16_t>(e), b);
                }
                break;
            case stOutBuffFree:
                if (onTriggerOutbuffFree_) onTriggerOutbuffFree_(*this);
                break;
            case stOutBuffUsed:
                if (onTriggerOutbuffUsed_) onTriggerOutbuffUsed_(*this);
                break;
            case stOutSent:
                if (onTriggerOutSent_) onTriggerOutSent_(*this);
                break;
            default: break;
            }
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

// ---------------------------------------------------------------------------
// Properties

void TSioCustomComPort::SetDeviceLayer(TDeviceLayer v) {
    if (state_ == PortState::Closed && (v == TDeviceLayer::dlWin32 || v == TDeviceLayer::dlWinsock)) deviceLayer_ = v;
}

void TSioCustomComPort::SetComNumber(uint16_t v) {
    if (state_ != PortState::Open) {
        comNumber_ = v;
        return;
    }
    TSavedTriggers keep;
    dispatcher_->SaveTriggers(keep);
    TTraceLogState tr = tracing_, lg = logging_;
    DoClose();
    comNumber_ = v;
    SetTracing(tr);
    SetLogging(lg);
    if (state_ == PortState::Closing) {
        reopenWhenClosed_ = true;
        return;
    }
    DoOpen();
    dispatcher_->RestoreTriggers(keep);
}

void TSioCustomComPort::SetLine() {
    if (state_ == PortState::Open && dispatcher_)
        Apply(dispatcher_->SetLine(static_cast<uint32_t>(baud_), static_cast<int>(parity_), dataBits_, stopBits_));
}

void TSioCustomComPort::SetBaud(int32_t v) {
    baud_ = v;
    SetLine();
}
void TSioCustomComPort::SetParity(TParity v) {
    parity_ = v;
    SetLine();
}
void TSioCustomComPort::SetDataBits(uint16_t v) {
    dataBits_ = v;
    SetLine();
}
void TSioCustomComPort::SetStopBits(uint16_t v) {
    stopBits_ = v;
    SetLine();
}

void TSioCustomComPort::SetInSize(uint16_t v) {
    inSize_ = v;
    if (state_ == PortState::Open) dispatcher_->DeviceSetQueues(inSize_, outSize_);
}
void TSioCustomComPort::SetOutSize(uint16_t v) {
    outSize_ = v;
    if (state_ == PortState::Open) dispatcher_->DeviceSetQueues(inSize_, outSize_);
}

void TSioCustomComPort::SetDTR(bool v) {
    if (state_ == PortState::Open) {
        int r = dispatcher_->SetDTR(v);
        Apply(r);
        if (r == 1) return;  // DTR is under hardware flow control
    }
    dtr_ = v;
}

void TSioCustomComPort::SetRTS(bool v) {
    if (state_ == PortState::Open) {
        int r = dispatcher_->SetRTS(v);
        Apply(r);
        if (r == 1) return;
    }
    rts_ = v;
}

void TSioCustomComPort::ApplyHWFlow(platform::Set<THWFlowOptions> v, bool force) {
    if (v == hwFlow_ && !force) return;
    if (!v.Empty()) {
        if (bufferFull_ == 0 || bufferFull_ > inSize_) bufferFull_ = static_cast<uint16_t>(inSize_ * 0.9);
        if (bufferResume_ == 0 || bufferResume_ > bufferFull_) bufferResume_ = static_cast<uint16_t>(inSize_ * 0.1);
    }
    if (state_ == PortState::Open) Apply(dispatcher_->SetHardwareFlowControl(bufferFull_, bufferResume_, static_cast<uint32_t>(v.Bits())));
    hwFlow_ = v;
    if (v.Contains(THWFlowOptions::hwfUseRTS) || v.Contains(THWFlowOptions::hwfRequireCTS)) {
        if (rs485_) {
            rs485_ = false;
            if (state_ == PortState::Open) Apply(dispatcher_->SetRS485(false));
        }
    }
}

void TSioCustomComPort::SetHWFlowOptions(platform::Set<THWFlowOptions> v) { ApplyHWFlow(v, force_); }

void TSioCustomComPort::ApplySWFlow(TSWFlowOptions v, bool force) {
    if (v == swFlow_ && !force) return;
    if (v != TSWFlowOptions::swfNone) {
        if (bufferFull_ == 0 || bufferFull_ > inSize_) bufferFull_ = static_cast<uint16_t>(inSize_ * 0.75);
        if (bufferResume_ == 0 || bufferResume_ > bufferFull_)
            bufferResume_ = static_cast<uint16_t>(inSize_ * 0.25);
    }
    if (state_ == PortState::Open) {
        switch (v) {
        case TSWFlowOptions::swfNone: Apply(dispatcher_->DisableSoftwareFlowControl()); break;
        case TSWFlowOptions::swfReceive: Apply(dispatcher_->SetSoftwareFlowControl(bufferFull_, bufferResume_, 2)); break;
        case TSWFlowOptions::swfTransmit: Apply(dispatcher_->SetSoftwareFlowControl(bufferFull_, bufferResume_, 1)); break;
        case TSWFlowOptions::swfBoth: Apply(dispatcher_->SetSoftwareFlowControl(bufferFull_, bufferResume_, 3)); break;
        }
    }
    swFlow_ = v;
}

void TSioCustomComPort::SetSWFlowOptions(TSWFlowOptions v) { ApplySWFlow(v, force_); }

void TSioCustomComPort::SetXOnChar(char v) {
    if (v == xonChar_ && !force_) return;
    xonChar_ = v;
    if (state_ == PortState::Open)
        Apply(dispatcher_->SetFlowChars(static_cast<uint8_t>(xonChar_), static_cast<uint8_t>(xoffChar_)));
}

void TSioCustomComPort::SetXOffChar(char v) {
    if (v == xoffChar_ && !force_) return;
    xoffChar_ = v;
    if (state_ == PortState::Open)
        Apply(dispatcher_->SetFlowChars(static_cast<uint8_t>(xonChar_), static_cast<uint8_t>(xoffChar_)));
}

void TSioCustomComPort::SetBufferFull(uint16_t v) {
    if (v > inSize_) v = static_cast<uint16_t>(v * 0.9);
    bufferFull_ = v;
    ApplyHWFlow(hwFlow_, true);
    ApplySWFlow(swFlow_, true);
}

void TSioCustomComPort::SetBufferResume(uint16_t v) {
    if (v > bufferFull_) v = static_cast<uint16_t>(bufferFull_ * 0.1);
    bufferResume_ = v;
    ApplyHWFlow(hwFlow_, true);
    ApplySWFlow(swFlow_, true);
}

void TSioCustomComPort::ApplyTraceLog(bool trace, TTraceLogState v) {
    TTraceLogState& cur = trace ? tracing_ : logging_;
    if (v == cur && !force_) return;
    if (state_ != PortState::Open) {
        cur = (v == TTraceLogState::tlOff || v == TTraceLogState::tlOn) ? v : TTraceLogState::tlOff;
        return;
    }
    TSioBaseDispatcher& d = *dispatcher_;
    bool active = cur == TTraceLogState::tlOn, paused = cur == TTraceLogState::tlPause;
    switch (v) {
    case TTraceLogState::tlOff:
        if (active || paused) trace ? d.StopTrace() : d.StopLog();
        cur = TTraceLogState::tlOff;
        break;
    case TTraceLogState::tlOn:
        if (paused) trace ? d.ResumeTrace() : d.ResumeLog();
        else Apply(trace ? d.StartTrace(static_cast<int>(traceSize_)) : d.StartLog(static_cast<int>(logSize_)));
        cur = TTraceLogState::tlOn;
        break;
    case TTraceLogState::tlDump:
    case TTraceLogState::tlAppend:
        if (active || paused) {
            bool append = v == TTraceLogState::tlAppend;
            cur = TTraceLogState::tlOff;
            int r = trace ? (d.ResumeTrace(), d.WriteTrace(traceName_, append, traceHex_))
                          : (d.ResumeLog(), d.WriteLog(logName_, append, logHex_));
            if (!trace) d.StopLog();
            Apply(r);
        }
        cur = TTraceLogState::tlOff;
        break;
    case TTraceLogState::tlClear:
        if (active || paused) trace ? d.ClearTrace() : d.ClearLog();
        break;
    case TTraceLogState::tlPause:
        if (active) trace ? d.PauseTrace() : d.PauseLog();
        cur = TTraceLogState::tlPause;
        break;
    }
}

void TSioCustomComPort::SetTracing(TTraceLogState v) { ApplyTraceLog(true, v); }
void TSioCustomComPort::SetLogging(TTraceLogState v) { ApplyTraceLog(false, v); }

void TSioCustomComPort::SetTraceSize(uint32_t v) {
    traceSize_ = std::min<uint32_t>(v, kMaxTraceEntries);
    if (state_ == PortState::Open && (tracing_ == TTraceLogState::tlOn || tracing_ == TTraceLogState::tlPause)) {
        TTraceLogState prev = tracing_;
        dispatcher_->StopTrace();
        tracing_ = TTraceLogState::tlOff;
        if (prev == TTraceLogState::tlOn) SetTracing(prev);
    }
}

void TSioCustomComPort::SetLogSize(uint32_t v) {
    logSize_ = std::min<uint32_t>(v, kMaxLogSize);
    if (state_ == PortState::Open && (logging_ == TTraceLogState::tlOn || logging_ == TTraceLogState::tlPause)) {
        TTraceLogState prev = logging_;
        dispatcher_->StopLog();
        logging_ = TTraceLogState::tlOff;
        if (prev == TTraceLogState::tlOn) SetLogging(prev);
    }
}

void TSioCustomComPort::SetUseEventWord(bool v) {
    useEventWord_ = v;
    if (state_ == PortState::Open) dispatcher_->SetOptionFlag(16, v);
}

void TSioCustomComPort::SetRS485Mode(bool v) {
    if (v == rs485_ && !force_) return;
    rs485_ = v;
    if (state_ == PortState::Open) Apply(dispatcher_->SetRS485(v));
    if (v) {
        platform::Set<THWFlowOptions> h = hwFlow_;
        h.Exclude(THWFlowOptions::hwfUseRTS);
        h.Exclude(THWFlowOptions::hwfRequireCTS);
        if (h != hwFlow_) ApplyHWFlow(h, false);
        SetRTS(false);
    }
}

void TSioCustomComPort::SetLengthTrigger(int v) {
    lengthTrigger_ = v;
    if (state_ == PortState::Open) dispatcher_->SetLengthTrigger(v);
}

void TSioCustomComPort::SetDispatchPriority(int v) {
    dispatchPriority_ = v;
    if (state_ == PortState::Open) dispatcher_->SetThreadPriorityBase(v);
}

// ---------------------------------------------------------------------------
// Operations

TSioBaseDispatcher* TSioCustomComPort::Dispatcher() {
    if (!dispatcher_ && !IsLoading() && state_ != PortState::Open && autoOpen_) SetOpen(true);
    return dispatcher_.get();
}

TSioBaseDispatcher& TSioCustomComPort::ValidDispatcher() {
    TSioBaseDispatcher* d = state_ == PortState::Open ? dispatcher_.get() : nullptr;
    if (!d && autoOpen_ && state_ == PortState::Closed) {
        SetOpen(true);
        d = dispatcher_.get();
    }
    if (!d || state_ != PortState::Open) CheckException(this, ecCommNotOpen);
    return *d;
}

bool TSioCustomComPort::CharReady() {
    if (IsClosing()) return false;
    return ValidDispatcher().CharReady();
}

char TSioCustomComPort::GetChar() {
    if (IsClosing()) return 0;
    int r = CheckException(this, ValidDispatcher().GetChar());
    return r < 0 ? 0 : static_cast<char>(r);
}

void TSioCustomComPort::PutChar(char c) { PutBlock(&c, 1); }
void TSioCustomComPort::PutString(const std::string& s) { PutBlock(s.data(), static_cast<int>(s.size())); }

void TSioCustomComPort::PutBlock(const void* data, int count) {
    if (IsClosing()) return;
    Apply(ValidDispatcher().PutBlock(static_cast<const char*>(data), count));
}

void TSioCustomComPort::FlushInBuffer() {
    if (IsClosing()) return;
    Apply(ValidDispatcher().FlushInBuffer());
}

void TSioCustomComPort::FlushOutBuffer() {
    if (IsClosing()) return;
    Apply(ValidDispatcher().FlushOutBuffer());
}

int TSioCustomComPort::AddTimerTrigger() {
    if (IsClosing()) return 0;
    return CheckException(this, ValidDispatcher().AddTimerTrigger());
}

int TSioCustomComPort::AddStatusTrigger(int kind) {
    if (IsClosing()) return 0;
    return CheckException(this, ValidDispatcher().AddStatusTrigger(kind));
}

void TSioCustomComPort::RemoveTrigger(int handle) {
    if (state_ == PortState::Open) Apply(dispatcher_->RemoveTrigger(handle));
}

void TSioCustomComPort::SetTimerTrigger(int handle, int32_t ticks, bool activate) {
    if (IsClosing()) return;
    Apply(ValidDispatcher().SetTimerTrigger(handle, ticks, activate));
}

void TSioCustomComPort::SetStatusTrigger(int handle, uint32_t value, bool activate) {
    if (IsClosing()) return;
    Apply(ValidDispatcher().SetStatusTrigger(handle, value, activate));
}

void TSioCustomComPort::SendBreak(int32_t ticks, bool yield) {
    if (IsClosing()) return;
    ValidDispatcher().SendBreak(ticks, yield);
}

void TSioCustomComPort::ProcessCommunications() {
    if (IsClosing()) return;
    Apply(ValidDispatcher().ProcessCommunications());
}

int TSioCustomComPort::InBuffUsed() { return state_ == PortState::Open ? dispatcher_->InBuffUsed() : 0; }
int TSioCustomComPort::OutBuffUsed() { return state_ == PortState::Open ? dispatcher_->OutBuffUsed() : 0; }
int TSioCustomComPort::OutPending() {
    return state_ == PortState::Open ? dispatcher_->OutBuffUsed() + dispatcher_->DeviceOutPending() : 0;
}
int TSioCustomComPort::OutBuffFree() { return state_ == PortState::Open ? dispatcher_->OutBuffFree() : outSize_; }
bool TSioCustomComPort::DSR() { return state_ == PortState::Open && dispatcher_->CheckDSR() == 1; }
bool TSioCustomComPort::CTS() { return state_ == PortState::Open && dispatcher_->CheckCTS() == 1; }
bool TSioCustomComPort::DCD() { return state_ == PortState::Open && dispatcher_->CheckDCD() == 1; }
bool TSioCustomComPort::RI() { return state_ == PortState::Open && dispatcher_->CheckRI() == 1; }
int TSioCustomComPort::LineError() { return state_ == PortState::Open ? dispatcher_->GetLineError() : 0; }
bool TSioCustomComPort::LineBreak() { return state_ == PortState::Open && dispatcher_->CheckLineBreak(); }

int TSioCustomComPort::FlowState() {
    if (IsClosing()) return 0;
    TSioBaseDispatcher& d = ValidDispatcher();
    if (!hwFlow_.Empty()) return CheckException(this, d.GetHardwareFlowState()) - 1;
    return CheckException(this, d.GetSoftwareFlowState()) - 1;
}

int TSioCustomComPort::RegisterUserWindow(TTriggerWindow* window) {
    users_.push_back({window, nullptr, nullptr});
    return static_cast<int>(users_.size()) - 1;
}

int TSioCustomComPort::RegisterUserCallback(const void* key, TPortCallback cb) {
    users_.push_back({nullptr, key, std::move(cb)});
    return static_cast<int>(users_.size()) - 1;
}

void TSioCustomComPort::DeregisterUserWindow(TTriggerWindow* window) {
    std::erase_if(users_, [&](const UserRecord& u) { return u.window == window; });
}

void TSioCustomComPort::Assign(const TSioCustomComPort& source) {
    users_ = source.users_;
    if (source.state_ == PortState::Open && source.dispatcher_) {
        source.dispatcher_->SaveTriggers(saved_);
        hasSaved_ = true;
    }
    force_ = source.force_;
    deviceLayer_ = source.deviceLayer_;
    comNumber_ = source.comNumber_;
    baud_ = source.baud_;
    parity_ = source.parity_;
    dataBits_ = source.dataBits_;
    stopBits_ = source.stopBits_;
    inSize_ = source.inSize_;
    outSize_ = source.outSize_;
    dtr_ = source.dtr_;
    rts_ = source.rts_;
    bufferFull_ = source.bufferFull_;
    bufferResume_ = source.bufferResume_;
    hwFlow_ = source.hwFlow_;
    swFlow_ = source.swFlow_;
    xonChar_ = source.xonChar_;
    xoffChar_ = source.xoffChar_;
    tracing_ = source.tracing_;
    traceSize_ = source.traceSize_;
    traceName_ = source.traceName_;
    traceHex_ = source.traceHex_;
    logging_ = source.logging_;
    logSize_ = source.logSize_;
    logName_ = source.logName_;
    logHex_ = source.logHex_;
    lengthTrigger_ = source.lengthTrigger_;
    onTrigger_ = source.onTrigger_;
    onTriggerAvail_ = source.onTriggerAvail_;
    onTriggerData_ = source.onTriggerData_;
    onTriggerStatus_ = source.onTriggerStatus_;
    onTriggerTimer_ = source.onTriggerTimer_;
    tapiMode_ = source.tapiMode_;
    SetOpen(false);
}

void TSioCustomComPort::DeregisterUserCallback(const void* key) {
    if (destroying_) return;
    std::erase_if(users_, [&](const UserRecord& u) { return !u.window && u.key == key; });
}

}  // namespace nv
