#pragma once
// The socket component: starts the socket library (its entry points are
// resolved by name when the first component is made), offers the stream
// socket operations and turns the library's notifications (read, write,
// accept, connect, close, each with an error number) into the overridable
// DoAccept .. DoWrite and their events. Failures go to DoError, which raises
// ESioSocketException unless OnError takes them.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/net/socket_api.h"

namespace nv {

using platform::SocketAddress;
using platform::SocketHandle;

// Notification events and error numbers of the socket library.
enum : uint32_t { kSockEvRead = 1, kSockEvWrite = 2, kSockEvAccept = 8, kSockEvConnect = 16, kSockEvClose = 32 };
enum : int { kSockErrLoad = 9002, kSockErrVersion = 9003, kSockErrNotInitialized = 9004 };

// The text of a socket error number ("" when it has none).
std::string SocketErrorText(int number);

class ESioSocketException : public platform::Exception {
public:
    // The operation form: the text of the number.
    explicit ESioSocketException(int errorNumber);
    // The start-up form: "Winsock not initialized - " and the text of the start-up error.
    static ESioSocketException StartUp(int startUpError);
    int ErrorNumber() const { return errorNumber_; }

private:
    ESioSocketException(const std::string& message, int errorNumber);
    int errorNumber_;
};

class TSioSocket {
public:
    TSioSocket();
    virtual ~TSioSocket();
    TSioSocket(const TSioSocket&) = delete;
    TSioSocket& operator=(const TSioSocket&) = delete;

    // Non-zero while the library is ready (the notification window).
    uintptr_t Handle() const { return startUpError_ == 0 ? 1 : 0; }
    int StartUpError() const { return startUpError_; }
    void CheckLoaded() const;
    int LastError() const;

    SocketHandle CreateSocket();
    SocketHandle Accept(SocketHandle s, SocketAddress& address);
    int Bind(SocketHandle s, const SocketAddress& address);
    int Connect(SocketHandle s, const SocketAddress& address);
    int Listen(SocketHandle s, int backlog);
    int CloseSocket(SocketHandle s);
    int Read(SocketHandle s, char* buffer, int length);
    int Write(SocketHandle s, const char* data, int length);
    // The events the socket is to be told of (kSockEvRead | ...).
    int SetAsyncStyles(SocketHandle s, uint32_t events);
    // SOL_SOCKET (0xFFFF) with SO_REUSEADDR (4) is the option this layer knows.
    int SetSocketOptions(SocketHandle s, int level, int option, int value);

    std::function<void(TSioSocket& sender, SocketHandle s)> OnAccept, OnConnect, OnDisconnect, OnRead, OnWrite;
    std::function<void(TSioSocket& sender, SocketHandle s, int errorNumber)> OnError;

    // The notification handler: error not 0 goes to DoError whatever the event.
    void Notify(SocketHandle s, uint32_t event, int error);
    // Waits up to timeoutMs for the sockets (all registered ones when empty)
    // and delivers their notifications; the number delivered.
    int PollNotifications(const std::vector<SocketHandle>& sockets, int timeoutMs);

protected:
    virtual void DoAccept(SocketHandle s);
    virtual void DoConnect(SocketHandle s);
    virtual void DoDisconnect(SocketHandle s);
    virtual void DoError(SocketHandle s, int errorNumber);
    virtual void DoRead(SocketHandle s);
    virtual void DoWrite(SocketHandle s);

private:
    struct Watched {
        uint32_t styles = 0;
        bool listening = false;
        bool connecting = false;
        bool writeWanted = false;
    };
    int startUpError_ = 0;
    std::mutex watchMutex_;
    std::map<SocketHandle, Watched> watched_;
};

}  // namespace nv
