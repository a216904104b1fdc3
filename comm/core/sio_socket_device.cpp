#include "comm/core/sio_socket_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace nv {

using namespace platform;

namespace {

// Dispatch-log entries of the telnet handling.
enum : uint8_t {
    kLogTelnet = 10,
    kLogSentWill = 20, kLogSentWont = 21, kLogSentDo = 22, kLogSentDont = 23,
    kLogRecvWill = 24, kLogRecvWont = 25, kLogRecvDo = 26, kLogRecvDont = 27,
    kLogCommand = 28, kLogSentTerm = 29,
};

constexpr int kPumpWaitMs = 50;

}  // namespace

// ---------------------------------------------------------------------------
// Connection

TWsConnection::TWsConnection(TSioDeviceSocket& owner, int inSize, int outSize)
    : owner_(owner),
      in_(static_cast<size_t>(std::max(inSize, 16))),
      out_(static_cast<size_t>(std::max(outSize, 0)) + 4096) {
    main_ = owner_.CreateSocket();
}

TWsConnection::~TWsConnection() = default;

void TWsConnection::Setup(TSioWinsockDispatcher* d, bool client, bool telnet) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    dispatcher_ = d;
    client_ = client;
    telnet_ = telnet;
}

void TWsConnection::SetConnected(int state) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state == state_) return;
    state_ = state;
    if (state == 0) {
        binary_ = false;
        std::fill(std::begin(answers_), std::end(answers_), 0);
    }
}

void TWsConnection::FlushInput() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    inHead_ = inTail_ = 0;
    inFull_ = false;
}

void TWsConnection::FlushOutput() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    outHead_ = outTail_ = 0;
    outFull_ = false;
}

size_t TWsConnection::Unread() const {
    if (inFull_) return in_.size();
    return inHead_ >= inTail_ ? inHead_ - inTail_ : inHead_ + in_.size() - inTail_;
}

void TWsConnection::Consume(size_t n) {
    if (n == 0) return;
    inTail_ = (inTail_ + n) % in_.size();
    inFull_ = false;
}

size_t TWsConnection::OutFree() const {
    if (outFull_) return 0;
    size_t used = outHead_ >= outTail_ ? outHead_ - outTail_ : outHead_ + out_.size() - outTail_;
    return out_.size() - used;
}

void TWsConnection::Receive(bool all) {
    if (data_ == kNoSocket) return;
    // The free stretches of the ring, head first; a failed receive counts as nothing.
    for (int pass = 0; pass < 2 && !inFull_; ++pass) {
        size_t room = inHead_ >= inTail_ ? in_.size() - inHead_ : inTail_ - inHead_;
        if (room == 0) break;
        int got = owner_.Read(data_, reinterpret_cast<char*>(in_.data() + inHead_), static_cast<int>(room));
        if (got <= 0) break;
        inHead_ = (inHead_ + static_cast<size_t>(got)) % in_.size();
        if (inHead_ == inTail_) inFull_ = true;
        if (!all || static_cast<size_t>(got) < room) break;
    }
}

int TWsConnection::InputAvailable() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!inFull_ && state_ == 1) Receive(true);
    return static_cast<int>(Unread());
}

int TWsConnection::Queued() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return static_cast<int>(out_.size() - OutFree());
}

int TWsConnection::OutputPending() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (state_ == 1 && Queued() > 0) Send();
    // The bytes still waiting, so that a drain wait ends when they are gone.
    return Queued();
}

void TWsConnection::Log(uint8_t subtype, uint32_t value, const std::string& data) {
    if (dispatcher_ && dispatcher_->LoggingOn())
        dispatcher_->AddDispatchEntry(kLogTelnet, subtype, static_cast<uint32_t>(data.size()), data.data(), value);
}

void TWsConnection::SendNow(const std::vector<uint8_t>& bytes) {
    if (data_ == kNoSocket) return;
    owner_.Write(data_, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

void TWsConnection::Negotiate(uint8_t command, uint8_t option) {
    static const uint8_t kRecvLog[] = {kLogRecvWill, kLogRecvWont, kLogRecvDo, kLogRecvDont};
    Log(kRecvLog[command - kTelnetWILL], option);
    // A peer that answers every answer would loop with us: each option is
    // answered a bounded number of times.
    if (answers_[option] >= kTelnetAnswersPerOption) return;
    ++answers_[option];
    uint8_t answer = 0;
    switch (command) {
        case kTelnetWILL:
            if (option == kTelnetBinary) binary_ = true;
            answer = option == kTelnetBinary || option == kTelnetEcho || option == kTelnetSGA ? kTelnetDO : kTelnetDONT;
            break;
        case kTelnetWONT:
            if (option == kTelnetBinary) binary_ = false;
            answer = kTelnetDONT;
            break;
        case kTelnetDO:
            if (option == kTelnetBinary) binary_ = true;
            answer = option == kTelnetBinary || option == kTelnetTermType ? kTelnetWILL : kTelnetWONT;
            break;
        default:  // DON'T
            if (option == kTelnetBinary) binary_ = false;
            answer = kTelnetWONT;
            break;
    }
    SendNow({kTelnetIAC, answer, option});
    static const uint8_t kSentLog[] = {kLogSentWill, kLogSentWont, kLogSentDo, kLogSentDont};
    Log(kSentLog[answer - kTelnetWILL], option);
}

void TWsConnection::SendTerminalType() {
    const std::string& t = owner_.TerminalType();
    std::string text = std::string{char(kTelnetIAC), char(kTelnetSB), char(kTelnetTermType), '\0'} + t +
                       std::string{char(kTelnetIAC), char(kTelnetSE)};
    std::vector<uint8_t> b(text.begin(), text.end());
    SendNow(b);
    Log(kLogSentTerm, 0, t);
}

int TWsConnection::Read(char* buffer, int count) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Receive(count != 0);
    if (count <= 0) return 0;
    int delivered = 0;
    while (delivered < count) {
        size_t n = Unread();
        if (n == 0) break;
        uint8_t b = At(0);
        if (!telnet_ || (b != kTelnetIAC && (b != '\r' || binary_))) {
            buffer[delivered++] = static_cast<char>(b);
            Consume(1);
            continue;
        }
        if (b == '\r') {
            if (n < 2) break;  // the byte after CR decides
            buffer[delivered++] = '\r';
            Consume(At(1) == 0 ? 2 : 1);
            continue;
        }
        if (n < 2) break;
        uint8_t c = At(1);
        if (c == kTelnetIAC) {
            buffer[delivered++] = static_cast<char>(kTelnetIAC);
            Consume(2);
        } else if (c >= kTelnetWILL && c <= kTelnetDONT) {
            if (n < 3) break;
            Negotiate(c, At(2));
            Consume(3);
        } else if (c == kTelnetSB) {
            size_t end = 2;
            while (end + 1 < n && !(At(end) == kTelnetIAC && At(end + 1) == kTelnetSE)) ++end;
            if (end + 1 >= n) {
                // Not complete yet; a subnegotiation that fills the whole ring
                // never will be, and is dropped.
                if (n < in_.size()) break;
                Consume(n);
                continue;
            }
            if (n > 2 && At(2) == kTelnetTermType) SendTerminalType();
            Consume(end + 2);
        } else {
            Log(kLogCommand, c);
            Consume(2);
        }
    }
    return delivered;
}

bool TWsConnection::QueueByte(uint8_t b) {
    if (OutFree() == 0) return false;
    out_[outHead_] = b;
    outHead_ = (outHead_ + 1) % out_.size();
    if (outHead_ == outTail_) outFull_ = true;
    return true;
}

int TWsConnection::Write(const char* data, int count) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int taken = 0;
    if (count > 0 && !outFull_) {
        const auto* p = reinterpret_cast<const uint8_t*>(data);
        for (; taken < count; ++taken) {
            uint8_t b = p[taken];
            size_t need = 1;
            uint8_t second = 0;
            if (telnet_ && b == kTelnetIAC) {
                need = 2;
                second = kTelnetIAC;
            } else if (telnet_ && !binary_ && b == '\r' && !(taken + 1 < count && p[taken + 1] == '\n')) {
                need = 2;
                second = 0;
            }
            if (OutFree() < need) break;  // a byte goes only in its whole form
            QueueByte(b);
            if (need == 2) QueueByte(second);
        }
    }
    Send();
    return taken;
}

void TWsConnection::Send() {
    if (data_ == kNoSocket || state_ != 1) return;
    for (int pass = 0; pass < 2; ++pass) {
        if (!outFull_ && outHead_ == outTail_) return;
        size_t stretch = outHead_ > outTail_ ? outHead_ - outTail_ : out_.size() - outTail_;
        int sent = owner_.Write(data_, reinterpret_cast<const char*>(out_.data() + outTail_), static_cast<int>(stretch));
        if (sent <= 0) return;  // the bytes stay for the next attempt
        outTail_ = (outTail_ + static_cast<size_t>(sent)) % out_.size();
        outFull_ = false;
        if (static_cast<size_t>(sent) < stretch) return;
    }
}

int TWsConnection::CloseSockets() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!client_ && data_ != kNoSocket) owner_.CloseSocket(data_);
    data_ = kNoSocket;
    if (main_ != kNoSocket) owner_.CloseSocket(main_);
    main_ = kNoSocket;
    return 0;
}

// ---------------------------------------------------------------------------
// Device socket

TSioDeviceSocket::TSioDeviceSocket() = default;
TSioDeviceSocket::~TSioDeviceSocket() = default;

TSioDeviceSocket& DeviceSocket() {
    static TSioDeviceSocket device;
    return device;
}

TWsConnection* TSioDeviceSocket::NewConnection(int inSize, int outSize) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    connections_.push_back(std::make_unique<TWsConnection>(*this, inSize, outSize));
    return connections_.back().get();
}

void TSioDeviceSocket::FreeConnection(TWsConnection* c) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    cached_ = nullptr;
    cachedSocket_ = kNoSocket;
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                      [&](const auto& p) { return p.get() == c; }),
                       connections_.end());
}

TWsConnection* TSioDeviceSocket::FindConnection(SocketHandle s) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (s == kNoSocket) return nullptr;
    if (cached_ && s == cachedSocket_ && (cached_->MainSocket() == s || cached_->DataSocket() == s)) return cached_;
    for (const auto& c : connections_)
        if (c->DataSocket() == s || c->MainSocket() == s) {
            cached_ = c.get();
            cachedSocket_ = s;
            return cached_;
        }
    return nullptr;
}

SocketHandle TSioDeviceSocket::MainSocketOf(SocketHandle s) {
    TWsConnection* c = FindConnection(s);
    return c ? c->MainSocket() : kNoSocket;
}

TSioWinsockDispatcher* TSioDeviceSocket::DispatcherOf(SocketHandle mainSocket) {
    TWsConnection* c = FindConnection(mainSocket);
    return c ? c->Dispatcher() : nullptr;
}

int TSioDeviceSocket::NotifyDispatcher(SocketHandle mainSocket) {
    TSioWinsockDispatcher* d = DispatcherOf(mainSocket);
    return d ? d->DispatchPass(false) : 0;
}

int TSioDeviceSocket::NotifyOwner(SocketHandle mainSocket, uint32_t wParam, int32_t lParam) {
    TSioWinsockDispatcher* d = DispatcherOf(mainSocket);
    return d ? d->NotifyOwner(wParam, lParam) : 0;
}

void TSioDeviceSocket::DoAccept(SocketHandle s) {
    TWsConnection* c = FindConnection(s);
    TSioWinsockDispatcher* d = c ? c->Dispatcher() : nullptr;
    if (c && d) {
        SocketAddress peer;
        SocketHandle a = Accept(s, peer);
        if (a != kNoSocket) {
            if (c->DataSocket() != kNoSocket) {
                // One peer at a time: a second request is turned away.
                CloseSocket(a);
            } else {
                c->SetDataSocket(a);
                uint32_t raw = 0;
                const uint8_t bytes[4] = {uint8_t(peer.Address >> 24), uint8_t(peer.Address >> 16),
                                          uint8_t(peer.Address >> 8), uint8_t(peer.Address)};
                std::memcpy(&raw, bytes, 4);
                d->SetPeerAddress(peer);
                if (NotifyOwner(s, kSockNotifyAccepted, static_cast<int32_t>(raw)) == 1) {
                    c->SetConnected(1);
                } else {
                    CloseSocket(a);
                    d->SetPeerAddress({});
                    c->SetDataSocket(kNoSocket);
                }
            }
        }
    }
    TSioSocket::DoAccept(s);
}

void TSioDeviceSocket::DoConnect(SocketHandle s) {
    TWsConnection* c = FindConnection(s);
    if (!c) return;
    c->SetDataSocket(s);
    c->SetConnected(1);
    NotifyOwner(s, kSockNotifyConnected, 0);
    TSioSocket::DoConnect(s);
}

void TSioDeviceSocket::DoDisconnect(SocketHandle s) {
    TWsConnection* c = FindConnection(s);
    if (c) {
        SocketHandle mainSocket = c->MainSocket();
        if (TSioWinsockDispatcher* d = c->Dispatcher()) d->SetPeerAddress({});
        bool accepted = s != mainSocket;
        c->SetDataSocket(kNoSocket);
        c->SetConnected(0);
        if (!accepted) {
            NotifyOwner(mainSocket, kSockNotifyClosed, 0);
        } else {
            NotifyOwner(mainSocket, kSockNotifyPeerClosed, 0);
            CloseSocket(s);  // the listening socket goes on listening
        }
    }
    TSioSocket::DoDisconnect(s);
}

void TSioDeviceSocket::DoError(SocketHandle s, int errorNumber) {
    SocketHandle m = MainSocketOf(s);
    if (m != kNoSocket) NotifyOwner(m, static_cast<uint32_t>(errorNumber), 0);
    if (OnError) OnError(*this, s, errorNumber);
}

void TSioDeviceSocket::DoRead(SocketHandle s) {
    SocketHandle m = MainSocketOf(s);
    if (m != kNoSocket) NotifyDispatcher(m);
    TSioSocket::DoRead(s);
}

// ---------------------------------------------------------------------------
// Dispatcher

TSioWinsockDispatcher::TSioWinsockDispatcher(void* owner) : TSioBaseDispatcher(owner) {}

TSioWinsockDispatcher::~TSioWinsockDispatcher() {
    StopThreads();
    if (deviceHandle_ != -1) DeviceClose();
}

TWsConnection* TSioWinsockDispatcher::Connection() { return DeviceSocket().FindConnection(deviceHandle_); }

SocketAddress TSioWinsockDispatcher::BoundAddress() const {
    SocketAddress a;
    if (deviceHandle_ != -1) SocketLocalAddress(deviceHandle_, a);
    return a;
}

bool TSioWinsockDispatcher::Connected() {
    TWsConnection* c = Connection();
    return c && c->Connected();
}

int TSioWinsockDispatcher::NotifyOwner(uint32_t wParam, int32_t lParam) {
    delivering_ = true;
    int answer = OnSocketNotify ? OnSocketNotify(wParam, lParam) : (wParam == kSockNotifyAccepted ? 1 : 0);
    delivering_ = false;
    return answer;
}

int TSioWinsockDispatcher::DeviceEscape(int) { return 0; }

int TSioWinsockDispatcher::DeviceFlush(int queue) {
    if (TWsConnection* c = Connection()) {
        if (queue == 0) c->FlushOutput();
        else if (queue == 1) c->FlushInput();
    }
    return 0;
}

uint32_t TSioWinsockDispatcher::DeviceErrorStatus(TComStat& status) {
    if (TWsConnection* c = Connection()) {
        status.cbInQue = static_cast<uint32_t>(c->InputAvailable());
        status.cbOutQue = static_cast<uint32_t>(c->OutputPending());
    }
    // A socket has no line errors: socket error numbers are reported to the
    // owner, not folded into the line-error bits.
    return 0;
}

int TSioWinsockDispatcher::DeviceGetState(TDeviceSettings& s) {
    s.BaudRate = 19200;
    s.ByteSize = 8;
    s.Parity = 0;
    s.StopBits = 1;
    return 0;
}

int TSioWinsockDispatcher::DeviceRead(char* buffer, int count) {
    // What a peer sent before it closed is still delivered.
    TWsConnection* c = Connection();
    return c ? c->Read(buffer, count) : 0;
}

int TSioWinsockDispatcher::DeviceSetState(const TDeviceSettings&) { return 0; }

int TSioWinsockDispatcher::DeviceWrite(const char* data, int count) {
    TWsConnection* c = Connection();
    return c ? c->Write(data, count) : 0;
}

int TSioWinsockDispatcher::TxQueued() const {
    TWsConnection* c = DeviceSocket().FindConnection(deviceHandle_);
    return c ? c->Queued() : 0;
}

bool TSioWinsockDispatcher::DeviceInputWaiting() {
    TWsConnection* c = Connection();
    return c && c->InputAvailable() > 0;
}

int TSioWinsockDispatcher::DeviceOpen(const std::string&, int inSize, int outSize) {
    TSioDeviceSocket& ds = DeviceSocket();
    ds.CheckLoaded();  // the start-up form of the socket exception
    std::lock_guard<std::recursive_mutex> lock(ds.Lock());
    try {
        TWsConnection* c = ds.NewConnection(inSize, outSize);
        return c->MainSocket();
    } catch (const ESioSocketException& e) {
        lastSystemError_ = e.ErrorNumber();
        return -e.ErrorNumber();
    }
}

int TSioWinsockDispatcher::DeviceClose() {
    // The pump must be out of the connection before it goes. A close from a
    // handler (the pump waits for the handler, or is the caller) leaves the
    // pump to end after its pass, which touches the connection no more.
    bool onPump;
    {
        std::lock_guard<std::mutex> lock(pumpMutex_);
        onPump = pump_.joinable() && pump_.get_id() == std::this_thread::get_id();
    }
    if (!delivering_ && !onPump) StopThreads();
    TSioDeviceSocket& ds = DeviceSocket();
    std::lock_guard<std::recursive_mutex> lock(ds.Lock());
    if (TWsConnection* c = Connection()) {
        c->CloseSockets();
        ds.FreeConnection(c);
    }
    deviceHandle_ = -1;
    return 0;
}

bool TSioWinsockDispatcher::DeviceSetQueues(int, int) {
    TSioDeviceSocket& ds = DeviceSocket();
    TWsConnection* c = Connection();
    if (!c) return false;
    SocketHandle m = c->MainSocket();
    auto failed = [&](int r) {
        if (r != -1 || ds.LastError() == kSockWouldBlock) return false;
        lastSystemError_ = ds.LastError();
        return true;
    };
    // No address reuse: a listening port held by someone else stays theirs.
    SocketAddress local = local_;
    if (!client_ && local.Address == 0) local.Address = kLoopbackAddress;  // listen on loopback unless told
    if (failed(ds.Bind(m, local))) return false;
    c->Setup(this, client_, telnet_);
    if (failed(ds.SetAsyncStyles(m, kSockEvRead | kSockEvWrite | kSockEvAccept | kSockEvConnect | kSockEvClose)))
        return false;
    if (failed(client_ ? ds.Connect(m, peer_) : ds.Listen(m, 1))) return false;
    return true;
}

bool TSioWinsockDispatcher::DeviceModemStatus(uint8_t& states) {
    states = Connected() ? msDCD : 0;
    return true;
}

bool TSioWinsockDispatcher::DeviceSetBreak(bool) { return false; }

void TSioWinsockDispatcher::StartThreads() {
    TSioBaseDispatcher::StartThreads();
    stop_ = false;
    std::lock_guard<std::mutex> lock(pumpMutex_);
    pump_ = std::thread([this] { PumpBody(); });
}

void TSioWinsockDispatcher::StopThreads() {
    stop_ = true;
    TSioBaseDispatcher::StopThreads();
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(pumpMutex_);
        if (!pump_.joinable()) return;
        if (pump_.get_id() == std::this_thread::get_id()) {
            pump_.detach();  // a close from a handler on the pump thread: it ends after this pass
            return;
        }
        t = std::move(pump_);
    }
    t.join();
}

void TSioWinsockDispatcher::PumpBody() {
    while (!stop_) {
        std::vector<SocketHandle> sockets;
        if (TWsConnection* c = Connection()) {
            sockets.push_back(c->MainSocket());
            if (c->DataSocket() != kNoSocket && c->DataSocket() != c->MainSocket()) sockets.push_back(c->DataSocket());
        }
        try {
            if (sockets.empty() || DeviceSocket().PollNotifications(sockets, kPumpWaitMs) == 0)
                if (sockets.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(kPumpWaitMs));
        } catch (const std::exception&) {
            // Reported through the owner already; the pump goes on.
        }
        if (stop_) break;
        DispatchPass(false);
    }
}

int TSioWinsockDispatcher::ProcessCommunications() { return DispatchPass(true); }

int TSioWinsockDispatcher::DispatchPass(bool explicitPass) {
    if (inPass_.exchange(true)) return 0;
    if (closePending_) {
        inPass_ = false;
        ReleaseBuffers();
        return 0;
    }
    try {
        RefreshErrorFlags();  // receives from and sends to the socket
        bool connected = Connected();
        if (connected != lastConnected_) {
            lastConnected_ = connected;
            ProcessCommEvent(EV_RLSD);  // carrier detect follows the connection
        }
        uint32_t waiting;
        {
            std::lock_guard<std::recursive_mutex> lock(triggerLock_);
            waiting = comStat_.cbInQue;
        }
        if (waiting > 0) FillInputRing();
        if (explicitPass || delivering_) {
            if (loggingOn_) {
                std::lock_guard<std::recursive_mutex> lock(triggerLock_);
                AddDispatchEntry(3, 0, 0, nullptr, 0);
            }
        } else {
            {
                std::lock_guard<std::recursive_mutex> lock(triggerLock_);
                statusHit_ = false;
            }
            TriggerLoop();
            ClearHits();
        }
    } catch (...) {
        inPass_ = false;
        if (closePending_) ReleaseBuffers();
        throw;
    }
    inPass_ = false;
    if (closePending_) ReleaseBuffers();
    return 0;
}

}  // namespace nv
