#include "comm/sio_socket.h"

#include <algorithm>

#include "comm/sio_errors.h"

namespace nv {

using namespace platform;

namespace {

struct SocketText {
    int id;
    const char* text;
};

// The socket texts of the error string table.
const SocketText kSocketTexts[] = {
    {9002, "Error loading Winsock DLL"},
    {9003, "Incorrect version of Winsock"},
    {9004, "Winsock not initialized - %s"},
    {10004, "Interrupted function call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Unknown error"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Warning : the socket would block on this call"},
    {10036, "A blocking call is in progress"},
    {10037, "WSAEALREADY: watch out, Al is ready"},
    {10038, "Socket descriptor is (1) not a socket, or (2) is of wrong type"},
    {10039, "The destination address is required for this operation"},
    {10040, "The datagram was too large to fit into the buffer and was truncated"},
    {10041, "WSAEPROTOTYPE"},
    {10042, "The option is unknown or not supported"},
    {10043, "Either (1) not enough buffer space to create socket (2) protocol not supported"},
    {10044, "Specified socket type not supported in this address family"},
    {10045, "Operation is not supported by this socket"},
    {10046, "Specified protocol family is not supported"},
    {10047, "Specified address family is not supported by this protocol"},
    {10048, "The address is already in use for this operation"},
    {10049, "The address is not available from this machine"},
    {10050, "The network subsystem has failed"},
    {10051, "The network is unreachable from this machine at this time"},
    {10052, "The network has been reset"},
    {10053, "The virtual circuit has been aborted due to timeout, etc"},
    {10054, "The virtual circuit has been reset by the partner"},
    {10055, "The descriptor is not a socket, or no buffer space is available"},
    {10056, "The socket is already connected"},
    {10057, "The socket is not connected"},
    {10058, "The socket has been shutdown"},
    {10059, "WSAETOOMANYREFS"},
    {10060, "The operation timed out"},
    {10061, "The attempt to connect was forcibly refused"},
    {10062, "WSAELOOP: see WSAELOOP"},
    {10063, "The name is too long"},
    {10064, "The host machine is down"},
    {10065, "The host machine is unreachable"},
    {10066, "WSAENOTEMPTY"},
    {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},
    {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},
    {10091, "Network subsystem unusable"},
    {10092, "Version requested by WSAStartUp not supported by loaded Winsock DLL"},
    {10093, "WSAStartUp not yet called"},
    {10101, "WSAEDISCON"},
    {11001, "Host not found"},
    {11002, "Host not found, or SERVERFAIL, can try again"},
    {11003, "Non recoverable errors, FORMERR, REFUSED, NOTIMP"},
    {11004, "Valid name, but no data record of requested type"},
};

}  // namespace

std::string SocketErrorText(int number) {
    for (const SocketText& t : kSocketTexts)
        if (t.id == number) return t.text;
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
