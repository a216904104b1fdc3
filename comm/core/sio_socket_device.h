#pragma once
// The socket device layer: a dispatcher that carries a port's traffic over a
// TCP connection instead of a serial line, as client or as server, with
// optional telnet handling (commands taken out of the data, options
// negotiated, the terminal type answered, IAC doubled and CR NUL on output).
//
// TSioDeviceSocket, one per process, owns the connections and turns socket
// notifications into dispatch passes and owner notifications. The dispatcher
// has no comm-event thread: one pump thread waits for the connection's
// sockets (50 ms at most) and runs a dispatch pass after each wait.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/core/sio_dispatcher.h"
#include "comm/core/sio_socket.h"

namespace nv {

class TSioWinsockDispatcher;

// Telnet bytes and options.
enum : uint8_t {
    kTelnetIAC = 255, kTelnetDONT = 254, kTelnetDO = 253, kTelnetWONT = 252, kTelnetWILL = 251, kTelnetSB = 250,
    kTelnetSE = 240, kTelnetNOP = 241, kTelnetBinary = 0, kTelnetEcho = 1, kTelnetSGA = 3, kTelnetTermType = 24,
};

// Owner notifications (wParam): an accepted connection (lParam: the peer's
// address bytes read as one 32-bit value), connected, the main socket
// closed, the accepted connection closed; any other value is an error number.
enum : uint32_t { kSockNotifyAccepted = 8, kSockNotifyConnected = 16, kSockNotifyClosed = 32,
                  kSockNotifyPeerClosed = 48 };

// A peer's negotiation is answered at most this many times per option, so
// that two peers that answer every command cannot loop.
constexpr int kTelnetAnswersPerOption = 4;

class TWsConnection {
public:
    TWsConnection(class TSioDeviceSocket& owner, int inSize, int outSize);
    ~TWsConnection();

    SocketHandle MainSocket() const { return main_; }
    SocketHandle DataSocket() const { return data_; }
    TSioWinsockDispatcher* Dispatcher() const { return dispatcher_; }
    bool Connected() const { return state_ == 1; }
    bool BinaryOption() const { return binary_; }

    void Setup(TSioWinsockDispatcher* d, bool client, bool telnet);
    void SetDataSocket(SocketHandle s) { data_ = s; }
    void SetConnected(int state);
    void FlushInput();
    void FlushOutput();
    // Receives what the socket holds, then the unread bytes (telnet commands included).
    int InputAvailable();
    // Sends what it can, then the bytes still queued.
    int OutputPending();
    // The bytes queued for sending, without sending.
    int Queued();
    int Read(char* buffer, int count);
    int Write(const char* data, int count);
    int CloseSockets();

private:
    void Receive(bool all);
    void Send();
    uint8_t At(size_t offset) const { return in_[(inTail_ + offset) % in_.size()]; }
    size_t Unread() const;
    void Consume(size_t n);
    void SendNow(const std::vector<uint8_t>& bytes);
    void Negotiate(uint8_t command, uint8_t option);
    void SendTerminalType();
    void Log(uint8_t subtype, uint32_t value, const std::string& data = std::string());
    bool QueueByte(uint8_t b);
    size_t OutFree() const;

    TSioDeviceSocket& owner_;
    std::recursive_mutex mutex_;
    std::atomic<SocketHandle> main_{platform::kNoSocket}, data_{platform::kNoSocket};
    TSioWinsockDispatcher* dispatcher_ = nullptr;
    std::atomic<int> state_{0};
    bool client_ = false, telnet_ = false, binary_ = false;
    std::vector<uint8_t> in_, out_;
    size_t inHead_ = 0, inTail_ = 0, outHead_ = 0, outTail_ = 0;
    bool inFull_ = false, outFull_ = false;
    int answers_[256] = {};
};

class TSioDeviceSocket : public TSioSocket {
public:
    TSioDeviceSocket();
    ~TSioDeviceSocket() override;

    const std::string& TerminalType() const { return terminalType_; }
    std::recursive_mutex& Lock() { return lock_; }

    TWsConnection* NewConnection(int inSize, int outSize);
    void FreeConnection(TWsConnection* c);
    TWsConnection* FindConnection(SocketHandle s);
    SocketHandle MainSocketOf(SocketHandle s);
    int NotifyDispatcher(SocketHandle mainSocket);
    int NotifyOwner(SocketHandle mainSocket, uint32_t wParam, int32_t lParam);

protected:
    void DoAccept(SocketHandle s) override;
    void DoConnect(SocketHandle s) override;
    void DoDisconnect(SocketHandle s) override;
    void DoError(SocketHandle s, int errorNumber) override;
    void DoRead(SocketHandle s) override;

private:
    TSioWinsockDispatcher* DispatcherOf(SocketHandle mainSocket);
    std::string terminalType_ = "vt100";
    std::recursive_mutex lock_;
    std::vector<std::unique_ptr<TWsConnection>> connections_;
    SocketHandle cachedSocket_ = platform::kNoSocket;
    TWsConnection* cached_ = nullptr;
};

// The process's device socket (made by the first caller).
TSioDeviceSocket& DeviceSocket();

class TSioWinsockDispatcher : public TSioBaseDispatcher {
public:
    explicit TSioWinsockDispatcher(void* owner);
    ~TSioWinsockDispatcher() override;

    // Set before OpenPort: where to connect, or where to listen.
    const SocketAddress& PeerAddress() const { return peer_; }
    void SetPeerAddress(const SocketAddress& a) { peer_ = a; }
    const SocketAddress& LocalAddress() const { return local_; }
    void SetLocalAddress(const SocketAddress& a) { local_ = a; }
    bool ClientMode() const { return client_; }
    void SetClientMode(bool v) { client_ = v; }
    bool TelnetMode() const { return telnet_; }
    void SetTelnetMode(bool v) { telnet_ = v; }
    // The address the main socket is bound to (the port a server listens on).
    SocketAddress BoundAddress() const;
    bool Connected();

    // The owner's answer to a notification (kSockNotify... or an error
    // number). An accepted connection is kept when the answer is 1; without
    // a handler every connection is kept.
    std::function<int(uint32_t wParam, int32_t lParam)> OnSocketNotify;
    int NotifyOwner(uint32_t wParam, int32_t lParam);

    int DeviceEscape(int code) override;
    int DeviceFlush(int queue) override;
    uint32_t DeviceErrorStatus(TComStat& status) override;
    int DeviceGetState(TDeviceSettings& settings) override;
    int DeviceRead(char* buffer, int count) override;
    int DeviceSetState(const TDeviceSettings& settings) override;
    int DeviceWrite(const char* data, int count) override;
    int DeviceOpen(const std::string& name, int inSize, int outSize) override;
    int DeviceClose() override;
    bool DeviceSetQueues(int inSize, int outSize) override;
    bool DeviceModemStatus(uint8_t& states) override;
    bool DeviceSetBreak(bool on) override;
    void StartThreads() override;
    void StopThreads() override;
    int ProcessCommunications() override;

    // One dispatch pass (explicit: no triggers are scanned).
    int DispatchPass(bool explicitPass);

protected:
    int TxQueued() const override;
    // Receives what the socket holds; true when unread bytes are waiting.
    bool DeviceInputWaiting() override;

private:
    void PumpBody();
    TWsConnection* Connection();

    SocketAddress peer_, local_;
    bool client_ = false, telnet_ = false;
    std::atomic<bool> inPass_{false}, stop_{false};
    bool lastConnected_ = false;
    std::thread pump_;
    std::mutex pumpMutex_;
};

}  // namespace nv
