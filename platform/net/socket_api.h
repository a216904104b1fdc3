#pragma once
// BSD stream sockets behind the entry points the socket layer resolves by
// name at run time. LoadSocketLibrary looks every entry point up in the C
// library; until it has succeeded every call fails. Failures are reported
// as the socket library's error numbers (10035 would block, 10048 address in
// use, 10061 refused ...), which SocketLastError gives for the calling thread.
#include <cstdint>
#include <string>
#include <vector>

namespace nv::platform {

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// Error numbers the layer reports.
enum : int {
    kSockWouldBlock = 10035,
    kSockAddressInUse = 10048,
    kSockConnReset = 10054,
    kSockNotConnected = 10057,
    kSockConnRefused = 10061,
};

// An IPv4 address and port, both in host order.
struct SocketAddress {
    uint32_t Address = 0;
    uint16_t Port = 0;
    bool operator==(const SocketAddress&) const = default;
};
constexpr uint32_t kLoopbackAddress = 0x7F000001;
// "a.b.c.d" to an address; false for anything else.
bool ParseIPv4(const std::string& text, uint32_t& address);

// Resolves the entry points (once); false at the first name that is missing.
bool LoadSocketLibrary();
bool SocketLibraryLoaded();
// Makes the loader treat one entry point as missing, and forgets what was
// loaded, so that the failure path can be tested; an empty name restores.
void SetMissingSocketEntryForTesting(const std::string& name);

int SocketLastError();
// A non-blocking stream socket, or kNoSocket.
SocketHandle SocketCreateStream();
int SocketBind(SocketHandle s, const SocketAddress& a);
int SocketListen(SocketHandle s, int backlog);
// The accepted socket (non-blocking) and its peer, or kNoSocket.
SocketHandle SocketAccept(SocketHandle s, SocketAddress& peer);
// 0 connected, -1 with 10035 while the connection is being made.
int SocketConnect(SocketHandle s, const SocketAddress& a);
// Bytes received, 0 when the peer has closed, -1 on failure (10035: nothing there).
int SocketRecv(SocketHandle s, void* buffer, int length);
// Bytes sent, -1 on failure (10035: no room now). Never raises SIGPIPE.
int SocketSend(SocketHandle s, const void* data, int length);
int SocketClose(SocketHandle s);
// Reuse of the local address (the one option the layer sets).
int SocketSetReuseAddress(SocketHandle s, bool on);
// The error a connect ended with (0 none).
int SocketPendingError(SocketHandle s);
// The local address a socket is bound to.
bool SocketLocalAddress(SocketHandle s, SocketAddress& a);
// True when the peer has closed and nothing is left to read.
bool SocketPeerClosed(SocketHandle s);
// True when received bytes are waiting.
bool SocketHasData(SocketHandle s);

// Waiting for several sockets at once.
enum : uint32_t { kSockReadable = 1, kSockWritable = 2, kSockHangUp = 4 };
struct SocketWait {
    SocketHandle Socket = kNoSocket;
    uint32_t Interest = 0;  // kSockReadable | kSockWritable
    uint32_t Ready = 0;     // filled in
};
// Waits up to timeoutMs for any socket to be ready; the number ready, -1 on failure.
int SocketPoll(std::vector<SocketWait>& waits, int timeoutMs);

}  // namespace nv::platform
