#pragma once
// Remote mode of the DNC terminal: the machine control asks for programs
// itself with requests framed by the start and end strings of its settings
// ("(SND PART1)", "(RCV PART2)", "(DIR *.TAP)", "(PTH JOBS)", "(MSG TEXT)").
// Five data packets on the terminal's port recognise them; each request is
// queued and served by Poll on the user-interface thread, one at a time per
// machine and never while that machine's transfer runs. A transfer runs on
// its own (the poll that finds a requested receive ended enables the
// requests again), and the waits inside a request (the request delays, a
// reply the machine holds back, the XON a send waits for) serve the other
// machines, so one slow machine never holds the shop. Every name is checked
// (remote_requests.h) before it touches a file; refusals are answered on the
// line as a comment the control can show, and logged.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "comm/core/sio_packet.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/remote_requests.h"
#include "dnc/core/send_file.h"

namespace nv {

struct TRemoteSettings {
    TRemoteFolders Folders;
    std::string CmtStart = "(", CmtEnd = ")";
    TSendBodyOptions Body;      // how a requested program is converted
    std::string BodyFile;       // where the converted program is written
};

class TRemoteServer {
public:
    TRemoteServer(TDncLink& link, TSioComPort& port, TDncHost& host);
    ~TRemoteServer();

    void SetSettings(const TRemoteSettings& s) { settings_ = s; }
    // The packets go on the port with the record's request strings (an
    // empty end string is CR) and the terminal waits for requests.
    void Start();
    void Stop();
    bool Running() const { return running_; }
    // Serves the next waiting request of every running server (each machine
    // on its own port) whose line has no transfer running and is in no wait
    // of its link. The terminals'
    // wait loops run nested on the one user-interface thread, so the
    // innermost must serve every machine, not just its own: every wait of a
    // request calls it too.
    void Poll() { ServeAll(); }
    // Poll for the link's own waits, which know no server.
    static void ServeAll();
    // Requests waiting; at most kMaxQueued are kept, further ones are
    // dropped (a burst of line noise cannot grow the queue without end).
    size_t Queued() const { return queue_.size(); }
    static constexpr size_t kMaxQueued = 32;
    int Refused() const { return refused_; }
    int Dropped() const { return dropped_; }
    const std::string& RemotePath() const { return remotePath_; }

    // A message request's line: "hh:mm:ss: text".
    std::function<void(const std::string& line)> OnMessage;
    // The clock of the message lines (tests set their own).
    std::function<std::string()> TimeText;

private:
    struct Request {
        TRemoteKind kind;
        std::string argument;
    };
    void PollOne();
    void Arrived(TRemoteKind kind, const std::string& data);
    void Serve(const Request& r);
    void Refuse(const Request& r, const std::string& why);
    void Rearm();
    void PutPlain(const std::string& bytes);
    // One tick of a wait inside a request: messages pumped, the other
    // machines served.
    void Idle();
    void Wait(int seconds);

    TDncLink& link_;
    TSioComPort& port_;
    TDncHost& host_;
    TRemoteSettings settings_;
    std::array<std::unique_ptr<TSioDataPacket>, 5> packets_;
    std::deque<Request> queue_;
    std::string remotePath_;
    bool running_ = false;
    bool serving_ = false;  // a request of this server is being served (further up the stack)
    bool receiving_ = false;  // a requested receive was started and has not been seen to end
    int refused_ = 0, dropped_ = 0;
};

}  // namespace nv
