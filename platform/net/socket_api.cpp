#include "platform/net/socket_api.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace nv::platform {

namespace {

struct EntryPoints {
    int (*socket)(int, int, int);
    int (*bind)(int, const sockaddr*, socklen_t);
    int (*listen)(int, int);
    int (*accept4)(int, sockaddr*, socklen_t*, int);
    int (*connect)(int, const sockaddr*, socklen_t);
    ssize_t (*recv)(int, void*, size_t, int);
    ssize_t (*send)(int, const void*, size_t, int);
    int (*close)(int);
    int (*setsockopt)(int, int, int, const void*, socklen_t);
    int (*getsockopt)(int, int, int, void*, socklen_t*);
    int (*getsockname)(int, sockaddr*, socklen_t*);
    int (*fcntl)(int, int, ...);
    int (*poll)(pollfd*, nfds_t, int);
};

const char* const kEntryNames[] = {"socket", "bind",       "listen",      "accept4", "connect", "recv", "send",
                                   "close",  "setsockopt", "getsockopt", "getsockname", "fcntl", "poll"};

std::mutex loadMutex;
EntryPoints api{};
std::atomic<bool> loaded{false};
std::string missingForTesting;
thread_local int lastError = 0;

int FromErrno(int e) {
    switch (e) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EINPROGRESS: return kSockWouldBlock;
        case EINTR: return 10004;
        case EBADF: return 10009;
        case EACCES: return 10013;
        case EFAULT: return 10014;
        case EINVAL: return 10022;
        case EMFILE: return 10024;
        case EALREADY: return 10037;
        case ENOTSOCK: return 10038;
        case EDESTADDRREQ: return 10039;
        case EMSGSIZE: return 10040;
        case EPROTOTYPE: return 10041;
        case ENOPROTOOPT: return 10042;
        case EPROTONOSUPPORT: return 10043;
        case ESOCKTNOSUPPORT: return 10044;
        case EOPNOTSUPP: return 10045;
        case EPFNOSUPPORT: return 10046;
        case EAFNOSUPPORT: return 10047;
        case EADDRINUSE: return kSockAddressInUse;
        case EADDRNOTAVAIL: return 10049;
        case ENETDOWN: return 10050;
        case ENETUNREACH: return 10051;
        case ENETRESET: return 10052;
        case ECONNABORTED: return 10053;
        case ECONNRESET: return kSockConnReset;
        case ENOBUFS: return 10055;
        case EISCONN: return 10056;
        case ENOTCONN: return kSockNotConnected;
        case EPIPE:
        case ESHUTDOWN: return 10058;
        case ETOOMANYREFS: return 10059;
        case ETIMEDOUT: return 10060;
        case ECONNREFUSED: return kSockConnRefused;
        case ELOOP: return 10062;
        case ENAMETOOLONG: return 10063;
        case EHOSTDOWN: return 10064;
        case EHOSTUNREACH: return 10065;
        case ENOTEMPTY: return 10066;
        case EUSERS: return 10068;
        case EDQUOT: return 10069;
        case ESTALE: return 10070;
        case EREMOTE: return 10071;
        default: return e ? 10050 : 0;
    }
}

int Fail() {
    lastError = FromErrno(errno);
    return -1;
}

bool Ready() {
    if (loaded) return true;
    lastError = 10093;  // the library is not started
    return false;
}

sockaddr_in ToSockaddr(const SocketAddress& a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(a.Port);
    s.sin_addr.s_addr = htonl(a.Address);
    return s;
}

SocketAddress FromSockaddr(const sockaddr_in& s) { return {ntohl(s.sin_addr.s_addr), ntohs(s.sin_port)}; }

}  // namespace

bool ParseIPv4(const std::string& text, uint32_t& address) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    address = ntohl(a.s_addr);
    return true;
}

bool LoadSocketLibrary() {
    std::lock_guard<std::mutex> lock(loadMutex);
    if (loaded) return true;
    void** slots = reinterpret_cast<void**>(&api);
    for (size_t i = 0; i < std::size(kEntryNames); ++i) {
        void* p = missingForTesting == kEntryNames[i] ? nullptr : dlsym(RTLD_DEFAULT, kEntryNames[i]);
        if (!p) return false;
        slots[i] = p;
    }
    loaded = true;
    return true;
}

bool SocketLibraryLoaded() { return loaded; }

void SetMissingSocketEntryForTesting(const std::string& name) {
    std::lock_guard<std::mutex> lock(loadMutex);
    missingForTesting = name;
    loaded = false;
}

int SocketLastError() { return lastError; }

SocketHandle SocketCreateStream() {
    if (!Ready()) return kNoSocket;
    int s = api.socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return s < 0 ? (Fail(), kNoSocket) : s;
}

int SocketBind(SocketHandle s, const SocketAddress& a) {
    if (!Ready()) return -1;
    sockaddr_in sa = ToSockaddr(a);
    return api.bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 ? 0 : Fail();
}

int SocketListen(SocketHandle s, int backlog) {
    if (!Ready()) return -1;
    return api.listen(s, backlog) == 0 ? 0 : Fail();
}

SocketHandle SocketAccept(SocketHandle s, SocketAddress& peer) {
    if (!Ready()) return kNoSocket;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    int r = api.accept4(s, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (r < 0) return Fail(), kNoSocket;
    peer = FromSockaddr(sa);
    return r;
}

int SocketConnect(SocketHandle s, const SocketAddress& a) {
    if (!Ready()) return -1;
    sockaddr_in sa = ToSockaddr(a);
    return api.connect(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 ? 0 : Fail();
}

int SocketRecv(SocketHandle s, void* buffer, int length) {
    if (!Ready()) return -1;
    ssize_t r = api.recv(s, buffer, static_cast<size_t>(length), 0);
    return r < 0 ? Fail() : static_cast<int>(r);
}

int SocketSend(SocketHandle s, const void* data, int length) {
    if (!Ready()) return -1;
    ssize_t r = api.send(s, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    return r < 0 ? Fail() : static_cast<int>(r);
}

int SocketClose(SocketHandle s) {
    if (!Ready()) return -1;
    return api.close(s) == 0 ? 0 : Fail();
}

int SocketSetReuseAddress(SocketHandle s, bool on) {
    if (!Ready()) return -1;
    int v = on ? 1 : 0;
    return api.setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &v, sizeof v) == 0 ? 0 : Fail();
}

int SocketPendingError(SocketHandle s) {
    if (!Ready()) return lastError;
    int e = 0;
    socklen_t len = sizeof e;
    if (api.getsockopt(s, SOL_SOCKET, SO_ERROR, &e, &len) != 0) return FromErrno(errno);
    return FromErrno(e);
}

bool SocketLocalAddress(SocketHandle s, SocketAddress& a) {
    if (!Ready()) return false;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (api.getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return Fail(), false;
    a = FromSockaddr(sa);
    return true;
}

bool SocketPeerClosed(SocketHandle s) {
    if (!Ready()) return false;
    char c;
    return api.recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool SocketHasData(SocketHandle s) {
    if (!Ready()) return false;
    char c;
    return api.recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

int SocketPoll(std::vector<SocketWait>& waits, int timeoutMs) {
    if (!Ready()) return -1;
    std::vector<pollfd> fds(waits.size());
    for (size_t i = 0; i < waits.size(); ++i) {
        fds[i].fd = waits[i].Socket;
        fds[i].events = static_cast<short>(((waits[i].Interest & kSockReadable) ? POLLIN : 0) |
                                           ((waits[i].Interest & kSockWritable) ? POLLOUT : 0));
    }
    int r = api.poll(fds.data(), fds.size(), timeoutMs);
    if (r < 0) return errno == EINTR ? 0 : Fail();
    for (size_t i = 0; i < waits.size(); ++i) {
        short e = fds[i].revents;
        uint32_t ready = 0;
        if (e & POLLIN) ready |= kSockReadable;
        if (e & POLLOUT) ready |= kSockWritable;
        if (e & (POLLHUP | POLLERR | POLLNVAL)) ready |= kSockHangUp;
        waits[i].Ready = ready;
    }
    return r;
}

}  // namespace nv::platform
