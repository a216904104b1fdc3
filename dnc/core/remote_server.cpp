#include "dnc/core/remote_server.h"

#include <algorithm>

#include "comm/core/sio_util.h"
#include "platform/base/files.h"

namespace nv {
namespace {

const char* const kKindNames[] = {"Send", "Receive", "Directory", "Path", "Message"};

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// The servers started and not yet stopped, on the user-interface thread.
std::vector<TRemoteServer*>& RunningServers() {
    static std::vector<TRemoteServer*> list;
    return list;
}

}  // namespace

TRemoteServer::TRemoteServer(TDncLink& link, TSioComPort& port, TDncHost& host) : link_(link), port_(port), host_(host) {}

TRemoteServer::~TRemoteServer() { Stop(); }

void TRemoteServer::Start() {
    if (running_) return;
    const MachComRec& rec = link_.CurrentRecord();
    link_.SetRemoteMode(true);
    if (!port_.Open() && !link_.OpenDncPort(rec, false)) {
        link_.SetRemoteMode(false);
        return;
    }
    const std::pair<std::string, std::string> strings[] = {
        {rec.RemoteSendStart, rec.RemoteSendEnd}, {rec.RemoteRecvStart, rec.RemoteRecvEnd},
        {rec.RemoteDirStart, rec.RemoteDirEnd},   {rec.RemotePathStart, rec.RemotePathEnd},
        {rec.RemoteMsgStart, rec.RemoteMsgEnd}};
    for (size_t i = 0; i < packets_.size(); ++i) {
        auto p = std::make_unique<TSioDataPacket>();
        p->SetStartCond(TPacketStartCond::scString);
        p->SetEndCond(TPacketEndSet{TPacketEndCond::ecString});
        p->SetStartString(strings[i].first);
        p->SetEndString(strings[i].second.empty() ? std::string("\r") : strings[i].second);
        p->SetIncludeStrings(false);
        p->SetIgnoreCase(true);
        p->SetAutoEnable(true);
        TRemoteKind kind = static_cast<TRemoteKind>(i);
        p->OnStringPacket = [this, kind](TSioDataPacket&, const std::string& data) { Arrived(kind, data); };
        p->OnTimeout = [](TSioDataPacket& self) { self.SetEnabled(true); };
        p->SetComPort(&port_);
        packets_[i] = std::move(p);
    }
    running_ = true;
    RunningServers().push_back(this);
    Rearm();
    for (auto& p : packets_) p->SetEnabled(true);
}

void TRemoteServer::Stop() {
    if (!running_) return;
    running_ = false;
    std::erase(RunningServers(), this);
    for (auto& p : packets_) {
        if (!p) continue;
        p->SetEnabled(false);
        p.reset();
    }
    queue_.clear();
    receiving_ = false;
    link_.SetRemoteMode(false);
}

void TRemoteServer::Arrived(TRemoteKind kind, const std::string& data) {
    if (!running_) return;
    if (queue_.size() >= kMaxQueued) {
        if (dropped_++ == 0) host_.LogActivity("Remote Requests Dropped: too many at once");
        return;
    }
    size_t first = data.find_first_not_of(' ');
    queue_.push_back({kind, first == std::string::npos ? std::string() : data.substr(first)});
}

void TRemoteServer::ServeAll() {
    const std::vector<TRemoteServer*> servers = RunningServers();
    for (TRemoteServer* s : servers) {
        // A server may have stopped (and gone) while another one served.
        const auto& now = RunningServers();
        if (std::find(now.begin(), now.end(), s) != now.end()) s->PollOne();
    }
}

void TRemoteServer::PollOne() {
    if (!running_ || serving_ || link_.Busy() || link_.Waiting()) return;
    if (receiving_) {
        // The requested receive has ended (its finish is the link's).
        receiving_ = false;
        for (auto& p : packets_)
            if (p) p->SetEnabled(true);
        Rearm();
    }
    if (queue_.empty()) return;
    Request r = std::move(queue_.front());
    queue_.pop_front();
    struct Serving {
        bool& flag;
        ~Serving() { flag = false; }
    } serving{serving_ = true};
    Serve(r);
}

void TRemoteServer::Idle() {
    DelayTicks(1, true);
    Poll();
}

void TRemoteServer::Wait(int seconds) {
    if (seconds <= 0) return;
    EventTimer t;
    NewTimer(t, SecsToTicks(seconds));
    while (!TimerExpired(t) && running_) Idle();
}

void TRemoteServer::PutPlain(const std::string& bytes) {
    // The machine may hold us with XOFF: the listing waits for room, at most
    // the XOFF time-out (at least 10 s) for each piece.
    const int limit = std::max(SecsToTicks(std::max(link_.CurrentRecord().XoffTimeout, 0) * 60), SecsToTicks(10));
    size_t done = 0;
    while (done < bytes.size() && port_.Open()) {
        EventTimer t;
        NewTimer(t, limit);
        int room = 0;
        while ((room = port_.OutBuffFree()) <= 80 && !TimerExpired(t)) Idle();
        if (room <= 80) {
            host_.ShowLine("The machine does not take the reply: stopped\r\n");
            return;
        }
        size_t n = std::min(bytes.size() - done, static_cast<size_t>(room - 1));
        port_.PutString(bytes.substr(done, n));
        done += n;
        PumpOneMessage();
    }
}

void TRemoteServer::Refuse(const Request& r, const std::string& why) {
    ++refused_;
    const std::string shown = PrintableArgument(r.argument);
    host_.ShowLine("Remote Request Refused [" + shown + "]: " + why + "\r\n");
    host_.LogActivity("Remote Request Refused, Machine [" + link_.Shared().CurrentMachine + "],Request [" +
                      kKindNames[static_cast<int>(r.kind)] + " " + shown + "]: " + why);
    PutPlain(settings_.CmtStart + "REQUEST REFUSED: " + Upper(why) + settings_.CmtEnd + "\r\n");
}

void TRemoteServer::Rearm() {
    // A path request applies to the next request only.
    remotePath_.clear();
    host_.ShowLine("\r\nWaiting For Remote CNC Machine\r\n");
    // A hold left by the machine is cleared by reopening, but never under a
    // running transfer.
    if (!link_.Busy() && port_.Open() && port_.FlowState() > 1) {
        port_.SetOpen(false);
        port_.SetOpen(true);
    }
}

void TRemoteServer::Serve(const Request& r) {
    const std::string shown = PrintableArgument(r.argument);
    const MachComRec& rec = link_.CurrentRecord();
    const std::string& machine = link_.Shared().CurrentMachine;
    switch (r.kind) {
    case TRemoteKind::Send: {
        host_.ShowLine("\r\nRemote Requested Send of [" + shown + "]\r\n");
        TResolvedRequest res = ResolveRemoteRequest(TRemoteKind::Send, settings_.Folders, remotePath_, r.argument);
        if (!res.Ok) {
            Refuse(r, res.Refusal);
            break;
        }
        host_.LogActivity("Remote Command \"Send\", Machine [" + machine + "],File [" + res.Path + "]");
        host_.ShowLine("Waiting [" + std::to_string(rec.RemoteSendDelay) + "] Seconds\r\n");
        Wait(rec.RemoteSendDelay);
        host_.ShowLine("Sending File ...\r\n");
        std::string bytes;
        if (!platform::ReadFileBytes(res.Path, bytes)) {
            Refuse(r, "The file cannot be read");
            break;
        }
        TSendBodyResult body = ConvertSendBody(bytes, settings_.Body);
        if (!body.Ok) {
            Refuse(r, body.Message);
            break;
        }
        // A protocol that carries names gives the machine the name it asked for.
        if (!platform::WriteFileAtomic(settings_.BodyFile, body.Body) ||
            !link_.StartRemoteSend(settings_.BodyFile, platform::ExtractFileName(res.Path)))
            host_.ShowLine("Remote Request for [" + res.Path + "] Failed\r\n");
        break;
    }
    case TRemoteKind::Receive: {
        host_.ShowLine("\r\nRemote Requested Receive of [" + shown + "]\r\n");
        TResolvedRequest res = ResolveRemoteRequest(TRemoteKind::Receive, settings_.Folders, remotePath_, r.argument);
        if (!res.Ok) {
            if (res.Refusal == "File Exists") host_.ShowLine("File Exists, Ignoring Request \r\n");
            Refuse(r, res.Refusal);
            break;
        }
        host_.LogActivity("Remote Command \"Receive\", Machine [" + machine + "],File [" + res.Path + "]");
        // The program's own text may hold request strings: no request is
        // recognised while it comes in. The request itself (and whatever
        // came before it) is no part of the program: the tape is what the
        // machine punches after it, within the request delay (with the
        // requests off no one else takes those bytes).
        for (auto& p : packets_) p->SetEnabled(false);
        port_.FlushInBuffer();
        host_.ShowLine("Waiting [" + std::to_string(rec.RemoteRecvDelay) + "] Seconds\r\n");
        Wait(rec.RemoteRecvDelay);
        if (!running_) return;
        host_.ShowLine("Receiving File ...\r\n");
        if (link_.StartRemoteReceive(res.Path)) {
            // A slow machine must not hold the others: the receive runs on
            // its own, and the poll that finds it ended enables the requests
            // again and re-arms.
            receiving_ = true;
            return;
        }
        host_.ShowLine("Remote Request for [" + res.Path + "] Failed\r\n");
        for (auto& p : packets_)
            if (p) p->SetEnabled(true);
        break;
    }
    case TRemoteKind::Directory: {
        host_.ShowLine("Remote Requested Directory of [" + shown + "]\r\n");
        TResolvedRequest res = ResolveRemoteRequest(TRemoteKind::Directory, settings_.Folders, remotePath_, r.argument);
        if (!res.Ok) {
            Refuse(r, res.Refusal);
            break;
        }
        host_.LogActivity("Remote Command \"Directory\", Machine [" + machine + "],File [" + res.Path + "/" + res.Mask +
                          "]");
        host_.ShowLine("Waiting [" + std::to_string(rec.RemoteDirDelay) + "] Seconds\r\n");
        Wait(rec.RemoteDirDelay);
        host_.ShowLine("Sending Directory ...\r\n");
        PutPlain(DirectoryListing(res.Path, res.Mask, settings_.CmtStart, settings_.CmtEnd));
        break;
    }
    case TRemoteKind::Path: {
        host_.ShowLine("Remote Set Path To [" + shown + "]\r\n");
        std::string rel;
        if (!ParseRequestSubfolder(r.argument, rel)) {
            Refuse(r, "Not a sub folder of the machine's folders");
            return;
        }
        remotePath_ = rel;
        return;  // no re-arming: the path is for the next request
    }
    case TRemoteKind::Message: {
        std::string line = (TimeText ? TimeText() : std::string()) + ": " + shown;
        if (OnMessage) OnMessage(line);
        return;
    }
    }
    Rearm();
}

}  // namespace nv
