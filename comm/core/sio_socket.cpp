#include "comm/core/sio_socket.h"

#include <algorithm>

#include "comm/base/sio_errors.h"

namespace nv {

using namespace platform;

std::string SocketErrorText(int number) {
    return number > 0 && number <= 32767 ? ErrorMsg(static_cast<int16_t>(number)) : std::string();
}

ESioSocketException::ESioSocketException(int errorNumber)
    : Exception(SocketErrorText(errorNumber)), errorNumber_(errorNumber) {}

ESioSocketException::ESioSocketException(const std::string& message, int errorNumber)
    : Exception(message), errorNumber_(errorNumber) {}

ESioSocketException ESioSocketException::StartUp(int startUpError) {
    std::string format = SocketErrorText(kSockErrNotInitialized);
    std::string text = SocketErrorText(startUpError);
    size_t p = format.find("%s");
    if (p != std::string::npos) format.replace(p, 2, text);
    return ESioSocketException(format, startUpError);
}

TSioSocket::TSioSocket() {
    // Nothing is raised here: the first operation reports a library that is not ready.
    if (!LoadSocketLibrary()) startUpError_ = kSockErrLoad;
}

TSioSocket::~TSioSocket() = default;

void TSioSocket::CheckLoaded() const {
    if (startUpError_ != 0) throw ESioSocketException::StartUp(startUpError_);
}

int TSioSocket::LastError() const {
    CheckLoaded();
    return SocketLastError();
}

SocketHandle TSioSocket::CreateSocket() {
    CheckLoaded();
    SocketHandle s = SocketCreateStream();
    if (s == kNoSocket) throw ESioSocketException(SocketLastError());
    return s;
}

SocketHandle TSioSocket::Accept(SocketHandle s, SocketAddress& address) {
    CheckLoaded();
    SocketHandle a = SocketAccept(s, address);
    if (a == kNoSocket) {
        if (SocketLastError() != kSockWouldBlock) DoError(s, SocketLastError());
        return kNoSocket;
    }
    // An accepted socket is told of the same events as the one it came from.
    std::lock_guard<std::mutex> lock(watchMutex_);
    auto it = watched_.find(s);
    if (it != watched_.end()) watched_[a] = Watched{it->second.styles};
    return a;
}

int TSioSocket::Bind(SocketHandle s, const SocketAddress& address) {
    CheckLoaded();
    if (SocketBind(s, address) == 0) return 0;
    DoError(s, SocketLastError());
    return -1;
}

int TSioSocket::Connect(SocketHandle s, const SocketAddress& address) {
    CheckLoaded();
    int r = SocketConnect(s, address);
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        if (r == 0 || SocketLastError() == kSockWouldBlock) watched_[s].connecting = true;
    }
    if (r != 0 && SocketLastError() != kSockWouldBlock) DoError(s, SocketLastError());
    return r;
}

int TSioSocket::Listen(SocketHandle s, int backlog) {
    CheckLoaded();
    int r = SocketListen(s, backlog);
    if (r == 0) {
        std::lock_guard<std::mutex> lock(watchMutex_);
        watched_[s].listening = true;
    } else if (SocketLastError() != kSockWouldBlock) {
        DoError(s, SocketLastError());
    }
    return r;
}

int TSioSocket::CloseSocket(SocketHandle s) {
    CheckLoaded();
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        watched_.erase(s);
    }
    if (SocketClose(s) == 0) return 0;
    DoError(s, SocketLastError());
    return -1;
}

int TSioSocket::Read(SocketHandle s, char* buffer, int length) {
    CheckLoaded();
    int r = SocketRecv(s, buffer, length);
    if (r < 0 && SocketLastError() != kSockWouldBlock) DoError(s, SocketLastError());
    return r;
}

int TSioSocket::Write(SocketHandle s, const char* data, int length) {
    CheckLoaded();
    int r = SocketSend(s, data, length);
    if (r < 0) {
        if (SocketLastError() == kSockWouldBlock) {
            std::lock_guard<std::mutex> lock(watchMutex_);
            auto it = watched_.find(s);
            if (it != watched_.end()) it->second.writeWanted = true;
        } else {
            DoError(s, SocketLastError());
        }
    }
    return r;
}

int TSioSocket::SetAsyncStyles(SocketHandle s, uint32_t events) {
    CheckLoaded();
    std::lock_guard<std::mutex> lock(watchMutex_);
    watched_[s].styles = events;
    return 0;
}

int TSioSocket::SetSocketOptions(SocketHandle s, int level, int option, int value) {
    CheckLoaded();
    if (level == 0xFFFF && option == 4 && SocketSetReuseAddress(s, value != 0) == 0) return 0;
    DoError(s, level == 0xFFFF && option == 4 ? SocketLastError() : 10042);
    return -1;
}

void TSioSocket::Notify(SocketHandle s, uint32_t event, int error) {
    if (error != 0) {
        DoError(s, error);
        return;
    }
    switch (event) {
        case kSockEvRead: DoRead(s); break;
        case kSockEvWrite: DoWrite(s); break;
        case kSockEvAccept: DoAccept(s); break;
        case kSockEvConnect: DoConnect(s); break;
        case kSockEvClose: DoDisconnect(s); break;
        default: break;
    }
}

int TSioSocket::PollNotifications(const std::vector<SocketHandle>& sockets, int timeoutMs) {
    CheckLoaded();
    std::vector<platform::SocketWait> waits;
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        for (const auto& [s, w] : watched_) {
            if (!sockets.empty() && std::find(sockets.begin(), sockets.end(), s) == sockets.end()) continue;
            uint32_t interest = 0;
            if (w.connecting) interest = platform::kSockWritable;
            else if (w.listening) interest = (w.styles & kSockEvAccept) ? uint32_t(platform::kSockReadable) : 0u;
            else {
                if (w.styles & (kSockEvRead | kSockEvClose)) interest |= platform::kSockReadable;
                if (w.writeWanted && (w.styles & kSockEvWrite)) interest |= platform::kSockWritable;
            }
            if (interest) waits.push_back({s, interest, 0});
        }
    }
    if (waits.empty()) return 0;
    if (platform::SocketPoll(waits, timeoutMs) <= 0) return 0;
    // Decide every event first: a handler may close sockets of this list.
    struct Event {
        SocketHandle s;
        uint32_t event;
        int error;
    };
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        for (const platform::SocketWait& w : waits) {
            if (!w.Ready) continue;
            auto it = watched_.find(w.Socket);
            if (it == watched_.end()) continue;
            Watched& st = it->second;
            if (st.connecting) {
                st.connecting = false;
                int e = platform::SocketPendingError(w.Socket);
                if (st.styles & kSockEvConnect) events.push_back({w.Socket, kSockEvConnect, e});
            } else if (st.listening) {
                events.push_back({w.Socket, kSockEvAccept, 0});
            } else {
                if ((w.Ready & platform::kSockWritable) && st.writeWanted) {
                    st.writeWanted = false;
                    events.push_back({w.Socket, kSockEvWrite, 0});
                }
                if (w.Ready & (platform::kSockReadable | platform::kSockHangUp)) {
                    // What the peer sent before it went is read first.
                    if (platform::SocketPeerClosed(w.Socket) ||
                        ((w.Ready & platform::kSockHangUp) && !platform::SocketHasData(w.Socket))) {
                        // Told once: the socket is not watched any more. A close
                        // with an error (a reset) reports the error and then the
                        // close, so that the connection's state follows.
                        int e = (w.Ready & platform::kSockHangUp) ? platform::SocketPendingError(w.Socket) : 0;
                        if (e) events.push_back({w.Socket, kSockEvClose, e});
                        events.push_back({w.Socket, kSockEvClose, 0});
                        watched_.erase(it);
                    } else {
                        events.push_back({w.Socket, kSockEvRead, 0});
                    }
                }
            }
        }
    }
    for (const Event& e : events) Notify(e.s, e.event, e.error);
    return static_cast<int>(events.size());
}

void TSioSocket::DoAccept(SocketHandle s) {
    if (OnAccept) OnAccept(*this, s);
}
void TSioSocket::DoConnect(SocketHandle s) {
    if (OnConnect) OnConnect(*this, s);
}
void TSioSocket::DoDisconnect(SocketHandle s) {
    if (OnDisconnect) OnDisconnect(*this, s);
}
void TSioSocket::DoError(SocketHandle s, int errorNumber) {
    if (OnError) {
        OnError(*this, s, errorNumber);
        return;
    }
    throw ESioSocketException(errorNumber);
}
void TSioSocket::DoRead(SocketHandle s) {
    if (OnRead) OnRead(*this, s);
}
void TSioSocket::DoWrite(SocketHandle s) {
    if (OnWrite) OnWrite(*this, s);
}

}  // namespace nv
