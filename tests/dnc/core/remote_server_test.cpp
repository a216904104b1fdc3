// Remote requests: the checks a request passes before it touches a file
// (tables over real folders), and the server on a real pseudo-terminal with
// the test as the machine control, hostile requests included.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "../../comm/core/fake_port.h"
#include "../../comm/core/spawned_peer.h"
#include "../../platform/serial/socat_pty_pair.h"
#include "comm/core/sio_util.h"
#include "dnc/core/dnc_link.h"
#include "dnc/core/remote_requests.h"
#include "dnc/core/remote_server.h"
#include "dnc/core/send_file.h"
#include "line_reader.h"
#include "machine_line.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/serial/serial_device.h"
#include "support/test_support.h"

namespace nv {
namespace {

using test::TempDir;
using test::UiScope;

TEST(RemoteRequests, NamesMasksAndSubfoldersFromTheLine) {
    struct {
        const char* text;
        bool name, mask;
    } names[] = {
        {"PART1", true, true},      {"part-1_a.tap", true, true}, {"*.TAP", false, true},
        {"P?RT1.*", false, true},   {"../x", false, false},       {"..", false, false},
        {".hidden", false, false},  {"/etc/hosts", false, false}, {"C:PART", false, false},
        {"A\\B", false, false},     {"", false, false},           {"A B", false, false},
        {"A\x01", false, false},    {"\xE9T\xE9", false, false},
    };
    for (auto& n : names) {
        EXPECT_EQ(IsSafeRequestName(n.text), n.name) << n.text;
        EXPECT_EQ(IsSafeRequestMask(n.text), n.mask) << n.text;
    }
    EXPECT_TRUE(IsSafeRequestName(std::string(64, 'A')));
    EXPECT_FALSE(IsSafeRequestName(std::string(65, 'A')));

    struct {
        const char* arg;
        bool ok;
        const char* rel;
    } paths[] = {{"JOBS", true, "JOBS"},     {"JOBS\\", true, "JOBS"},   {"JOBS/A1/", true, "JOBS/A1"},
                 {"D:\\JOBS\\", false, ""}, {"/etc", false, ""},        {"../x", false, ""},
                 {"JOBS/../..", false, ""}, {"\\\\server\\s", false, ""}, {"", false, ""}};
    for (auto& p : paths) {
        std::string rel;
        EXPECT_EQ(ParseRequestSubfolder(p.arg, rel), p.ok) << p.arg;
        EXPECT_EQ(rel, p.rel) << p.arg;
    }
    EXPECT_TRUE(MatchesRequestMask("part1.tap", "*.TAP"));
    EXPECT_TRUE(MatchesRequestMask("P1.NC", "P?.*"));
    EXPECT_FALSE(MatchesRequestMask("P1.NC", "*.TAP"));
    EXPECT_FALSE(MatchesRequestMask(std::string(60, 'A'), std::string(30, '*') + "B"));
}

struct Folders : ::testing::Test {
    Folders() {
        platform::ForceDirectories(dir.File("dl/JOBS"));
        platform::ForceDirectories(dir.File("up"));
        platform::ForceDirectories(dir.File("outside"));
        test::WriteFile(dir.File("dl/PART1.TAP"), "G01\r\n");
        test::WriteFile(dir.File("dl/JOBS/A.TAP"), "A\r\n");
        test::WriteFile(dir.File("outside/SECRET.TAP"), "SECRET");
        test::WriteFile(dir.File("up/OLD.TAP"), "OLD");
        (void)::symlink(dir.File("outside/SECRET.TAP").c_str(), dir.File("dl/LINK.TAP").c_str());
        (void)::symlink(dir.File("outside").c_str(), dir.File("dl/OUT").c_str());
        (void)::symlink(dir.File("outside/NEW.TAP").c_str(), dir.File("up/TRAP.TAP").c_str());
        f.Download = dir.File("dl");
        f.Upload = dir.File("up");
    }
    TempDir dir;
    TRemoteFolders f;
};

TEST_F(Folders, ARequestResolvesOnlyInsideTheMachinesFolders) {
    struct {
        TRemoteKind kind;
        const char* sub;
        const char* arg;
        const char* path;  // "" = refused
    } cases[] = {
        {TRemoteKind::Send, "", "PART1", "dl/PART1.TAP"},
        {TRemoteKind::Send, "JOBS", "A", "dl/JOBS/A.TAP"},
        {TRemoteKind::Send, "", "NONE", ""},
        {TRemoteKind::Send, "", "../../etc/passwd", ""},
        {TRemoteKind::Send, "", "/etc/hosts", ""},
        {TRemoteKind::Send, "", "LINK", ""},        // a link out of the folder
        {TRemoteKind::Send, "OUT", "SECRET", ""},   // a folder link out of it
        {TRemoteKind::Send, "JOBS", "PART1", ""},   // the path request holds for this request
        {TRemoteKind::Receive, "", "NEW", "up/NEW.TAP"},
        {TRemoteKind::Receive, "", "..\\x", ""},
        {TRemoteKind::Receive, "", "OLD", ""},      // exists, no overwrite allowed
        {TRemoteKind::Receive, "", "TRAP", ""},     // a link as the target
        {TRemoteKind::Directory, "", "*.TAP", "dl"},
        {TRemoteKind::Directory, "", "/*", ""},
    };
    for (auto& c : cases) {
        TResolvedRequest r = ResolveRemoteRequest(c.kind, f, c.sub, c.arg);
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(r.Ok, *c.path != 0) << r.Refusal;
        if (*c.path) EXPECT_EQ(r.Path, platform::ResolvedPath(dir.Path()) + "/" + c.path);
        else EXPECT_FALSE(r.Refusal.empty());
    }
    f.AllowOverwrite = true;
    EXPECT_TRUE(ResolveRemoteRequest(TRemoteKind::Receive, f, "", "OLD").Ok);
    EXPECT_FALSE(ResolveRemoteRequest(TRemoteKind::Receive, f, "", "TRAP").Ok);
}

TEST_F(Folders, TheListingShowsTheFolderPlainFilesExactly) {
    EXPECT_EQ(DirectoryListing(dir.File("up"), "*.NC", "(", ")"),
              "\r\n%\r\nO7000\r\n(No Files Found?)\r\nM30\r\n%\r\n");
    test::WriteFile(dir.File("dl/PART2.TAP"), std::string(1234, 'G'));
    EXPECT_EQ(DirectoryListing(platform::ResolvedPath(dir.File("dl")), "*.TAP", "(", ")"),
              "\r\n%\r\nO7000\r\n(PART1.TAP   5 Chrs)\r\n(PART2.TAP   1234 Chrs)\r\nM30\r\n%\r\n");
}

// ---- the server on a line

struct Host : TDncHost {
    std::vector<std::string> errors, log;
    std::string screen;
    void ShowError(const std::string& t) override { errors.push_back(t); }
    void ShowInfo(const std::string&) override {}
    void LogActivity(const std::string& t) override { log.push_back(t); }
    void ShowLine(const std::string& t) override {
        screen += t;
        if (onLine) onLine(t);
    }
    std::function<void(const std::string&)> onLine;
    void ShowWaiting(const std::string&) override {
        waiting = true;
        if (onWaiting) onWaiting();
    }
    void HideWaiting() override { waiting = false; }
    // A wait for the machine ends at the deadline, if one is set, as a
    // failure the test sees: never a hang.
    bool StopWaiting() override {
        return gaveUp = deadline != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() > deadline;
    }
    std::atomic<bool> waiting{false};
    std::function<void()> onWaiting;
    std::chrono::steady_clock::time_point deadline;
    bool gaveUp = false;
};

// Set on one thread, awaited on another.
class Flag {
public:
    void Set() {
        {
            std::lock_guard<std::mutex> l(m_);
            on_ = true;
        }
        cv_.notify_all();
    }
    bool WaitFor(int ms) {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return on_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool on_ = false;
};

class RemoteLine : public Folders {
protected:
    void SetUp() override {
        pair = std::make_unique<test::SocatPtyPair>(dir.Path());
        ASSERT_TRUE(pair->Ready());
        machine = test::OpenMachineEnd(*pair, dir.Path());
        ASSERT_GE(machine, 0);
        link = std::make_unique<TDncLink>(host, port, proto);
        link->SetShared(test::MachineLineShared());
        link->SetEmbedded(false);
        rec = test::MachineLineRecord();
        rec.TapeCode = 0;
        rec.EofTimeout = 1;
        rec.RemoteSendDelay = rec.RemoteRecvDelay = rec.RemoteDirDelay = 0;
        link->SetCurrentRecord(rec);
        server = std::make_unique<TRemoteServer>(*link, port, host);
        TRemoteSettings rs;
        rs.Folders = f;
        rs.Body.TapeCode = 0;
        rs.BodyFile = dir.File("body.tmp");
        server->SetSettings(rs);
        server->TimeText = [] { return std::string("10:42:07"); };
        server->OnMessage = [this](const std::string& m) { messages.push_back(m); };
        server->Start();
        ASSERT_TRUE(server->Running());
        reader.Start(machine);
    }
    void TearDown() override {
        reader.Stop();
        server.reset();
        if (proto.InProgress()) proto.CancelProtocol();
        ui.ui.RunUntil([&] { return !proto.InProgress(); }, 30000);
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        ::close(machine);
        platform::SetSerialCommonFolder("");
    }
    void Punch(const std::string& s) { ASSERT_EQ(::write(machine, s.data(), s.size()), ssize_t(s.size())); }
    // Serves requests until the machine has read n bytes (or the time is up).
    std::string Answer(size_t n, int ms = 30000) {
        std::string got;
        ui.ui.RunUntil([&] {
            server->Poll();
            got += reader.Take();
            return got.size() >= n && !link->Busy();
        }, ms);
        return got;
    }
    void Serve(int ms) {
        ui.ui.RunUntil([&] {
            server->Poll();
            return false;
        }, ms);
    }

    UiScope ui;
    std::unique_ptr<test::SocatPtyPair> pair;
    int machine = -1;
    test::LineReader reader;
    TSioComPort port;
    TSioProtocol proto;
    Host host;
    std::unique_ptr<TDncLink> link;
    std::unique_ptr<TRemoteServer> server;
    MachComRec rec = DefaultMachComRec();
    std::vector<std::string> messages;
};

TEST_F(RemoteLine, SendListAndMessageRequestsAreServed) {
    TSendBodyOptions o;
    o.TapeCode = 0;
    std::string tape = ConvertSendBody("G01\r\n", o).Body;
    Punch("(SND PART1)");
    EXPECT_EQ(Answer(tape.size()), tape);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.back(),
              "Remote Command \"Send\", Machine [MILL],File [" + platform::ResolvedPath(dir.File("dl")) + "/PART1.TAP]");

    const std::string listing = "\r\n%\r\nO7000\r\n(PART1.TAP   5 Chrs)\r\nM30\r\n%\r\n";
    Punch("(DIR *.TAP)");
    EXPECT_EQ(Answer(listing.size()), listing);
    // A path request holds for the next request only.
    Punch("(PTH JOBS\\)");
    Serve(200);
    Punch("(DIR *.TAP)");
    const std::string sub = "\r\n%\r\nO7000\r\n(A.TAP   3 Chrs)\r\nM30\r\n%\r\n";
    EXPECT_EQ(Answer(sub.size()), sub);
    Punch("(DIR *.TAP)");
    EXPECT_EQ(Answer(listing.size()), listing);

    Punch("(MSG TOOL BROKEN)");
    Serve(300);
    EXPECT_EQ(messages, std::vector<std::string>{"10:42:07: TOOL BROKEN"});
}

TEST_F(RemoteLine, AReceiveRequestStoresTheConvertedProgram) {
    TSendBodyOptions o;
    o.TapeCode = 0;
    // The machine punches its program within the request delay, before the
    // receive has begun: the tape is all it punched after its request.
    rec.RemoteRecvDelay = 1;
    link->SetCurrentRecord(rec);
    // The comment's '(' is 0x1A in EIA: data, not the end of the tape.
    std::string tape = std::string(5, '\0') + ConvertSendBody("%\r\nN10 G01 X1. (ROUGH)\r\n%\r\n", o).Body;
    host.onLine = [&](const std::string& t) {
        if (t.find("Waiting [1] Seconds") != std::string::npos) Punch(tape);
    };
    Punch("(RCV NEW)");
    ui.ui.RunUntil([&] {
        server->Poll();
        return !link->Busy() && platform::FileExists(dir.File("up/NEW.TAP"));
    }, 30000);
    host.onLine = nullptr;
    // Nothing of the request itself, and the leader's NULs are dropped.
    EXPECT_EQ(test::ReadFile(dir.File("up/NEW.TAP")), "%\r\nN10 G01 X1. :ROUGH~\r\n%\r\n");
    for (const std::string& n : platform::ListDirectory(dir.File("up")))
        EXPECT_EQ(n.find(".part"), std::string::npos) << n;
    // The existing program is kept: overwriting is not allowed.
    Punch("(RCV OLD)");
    EXPECT_EQ(Answer(30), "(REQUEST REFUSED: FILE EXISTS)\r\n");
    EXPECT_EQ(test::ReadFile(dir.File("up/OLD.TAP")), "OLD");
}

// A second machine (COM6) on a line of its own, with a terminal and a
// server of its own, started; the test holds the machine's end.
struct SecondMachine {
    SecondMachine(const TempDir& dir, const test::SocatPtyPair& first, const TDncLink& link1, const MachComRec& rec1,
                  const TRemoteFolders& folders, UiScope& ui)
        : pair(Folder(dir)), ui(ui) {
        if (!pair.Ready()) return;
        test::WriteFile(dir.File("PORTS.INI"), "[PORTS]\r\nCOM5=" + first.A() + "\r\nCOM6=" + pair.A() + "\r\n");
        machine = ::open(pair.B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        link.SetShared(link1.Shared());
        link.SetEmbedded(false);
        MachComRec rec = rec1;
        rec.Port = 5;
        link.SetCurrentRecord(rec);
        TRemoteSettings rs;
        rs.Folders = folders;
        rs.Body.TapeCode = 0;
        rs.BodyFile = Folder(dir) + "/body2.tmp";
        server.SetSettings(rs);
        server.TimeText = [] { return std::string("10:42:08"); };
        server.OnMessage = [this](const std::string& m) { messages.push_back(m); };
        if (machine >= 0) server.Start();
    }
    ~SecondMachine() {
        server.Stop();
        port.SetOpen(false);
        ui.ui.RunUntil([&] { return !port.IsClosing(); }, 30000);
        if (machine >= 0) ::close(machine);
    }
    bool Running() const { return machine >= 0 && server.Running(); }
    static std::string Folder(const TempDir& dir) {
        platform::ForceDirectories(dir.File("line2"));
        return dir.File("line2");
    }

    test::SocatPtyPair pair;
    UiScope& ui;
    int machine = -1;
    TSioComPort port;
    TSioProtocol proto;
    Host host;
    TDncLink link{host, port, proto};
    TRemoteServer server{link, port, host};
    std::vector<std::string> messages;
};

// Two machines on two lines. Each terminal's wait loop runs nested in the
// one before it on the user-interface thread: the innermost loop alone
// serves both machines.
TEST_F(RemoteLine, TheInnermostLoopServesEveryMachine) {
    SecondMachine two(dir, *pair, *link, rec, f, ui);
    ASSERT_TRUE(two.Running());
    Punch("(MSG ONE)");
    ASSERT_EQ(::write(two.machine, "(MSG TWO)", 9), 9);
    ui.ui.RunUntil([&] {
        two.server.Poll();
        return !messages.empty() && !two.messages.empty();
    }, 30000);
    EXPECT_EQ(messages, std::vector<std::string>{"10:42:07: ONE"});
    EXPECT_EQ(two.messages, std::vector<std::string>{"10:42:08: TWO"});
    // A program asked for by the first machine goes out through the
    // second machine's loop as well.
    TSendBodyOptions o;
    o.TapeCode = 0;
    const std::string tape = ConvertSendBody("G01\r\n", o).Body;
    Punch("(SND PART1)");
    std::string got;
    ui.ui.RunUntil([&] {
        two.server.Poll();
        got += reader.Take();
        return got.size() >= tape.size() && !link->Busy();
    }, 30000);
    EXPECT_EQ(got, tape);
}

// A slow machine holds no other: while the first machine's requested tape
// trickles in, the second machine's requests are served.
TEST_F(RemoteLine, ARequestOnAnotherLineIsServedWhileAMachineReceives) {
    rec.EofTimeout = 5;  // the trickle never pauses that long
    rec.XoffTimeout = 1;  // a minute for a reply to drain on a busy machine
    // The machine punches its tape after the request delay, as a control
    // set up for remote requests does.
    rec.RemoteRecvDelay = 1;
    link->SetCurrentRecord(rec);
    SecondMachine two(dir, *pair, *link, rec, f, ui);
    ASSERT_TRUE(two.Running());
    test::LineReader reader2;
    reader2.Start(two.machine);
    TSendBodyOptions o;
    o.TapeCode = 0;
    std::string prog = "%\r\n";
    for (int i = 1; i <= 40; ++i) prog += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".\r\n";
    prog += "%\r\n";
    const std::string tape = ConvertSendBody(prog, o).Body;
    const std::string part = ConvertSendBody("G01\r\n", o).Body;

    Punch("(RCV SLOW)");
    ASSERT_TRUE(ui.ui.RunUntil([&] {
        server->Poll();
        return link->Busy();
    }, 30000)) << "the receive did not start, or the loop did not come back while it runs";
    // The first machine punches a byte at a time from now on, and the rest
    // at once when the test has seen what it waits for.
    std::atomic<bool> release{false};
    std::thread trickle([&] {
        size_t i = 0;
        for (; i + 1 < tape.size() && !release; ++i) {
            (void)::write(machine, tape.data() + i, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        for (size_t done = i; done < tape.size();) {
            ssize_t n = ::write(machine, tape.data() + done, tape.size() - done);
            if (n > 0) done += size_t(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_EQ(::write(two.machine, "(MSG TWO)", 9), 9);
    ASSERT_EQ(::write(two.machine, "(SND PART1)", 11), 11);
    std::string got2;
    bool servedWhileBusy = false;
    ui.ui.RunUntil([&] {
        two.server.Poll();
        got2 += reader2.Take();
        if (!two.messages.empty() && got2.size() >= part.size() && link->Busy()) servedWhileBusy = true;
        return got2.size() >= part.size() && !two.messages.empty();
    }, 20000);
    release = true;
    EXPECT_TRUE(servedWhileBusy);
    EXPECT_EQ(two.messages, std::vector<std::string>{"10:42:08: TWO"});
    EXPECT_EQ(got2, part);
    // The slow machine's program arrives whole all the same.
    ui.ui.RunUntil([&] {
        server->Poll();
        return !link->Busy() && platform::FileExists(dir.File("up/SLOW.TAP"));
    }, 60000);
    trickle.join();
    reader2.Stop();
    EXPECT_EQ(test::ReadFile(dir.File("up/SLOW.TAP")), prog);
    // The first machine is heard again once its receive ended.
    Punch("(MSG ONE)");
    ui.ui.RunUntil([&] {
        server->Poll();
        return !messages.empty();
    }, 30000);
    EXPECT_EQ(messages, std::vector<std::string>{"10:42:07: ONE"});
}

// A machine that asks for its next program as soon as its upload is stored
// is answered without sending another byte, though its request came while
// the requests were still off for the receive. Two machines on two lines
// do so at the same moment.
TEST_F(RemoteLine, ARequestRightAfterAnUploadIsAnswered) {
    // A receive with nothing yet arrived ends after the quiet time too: the
    // tape goes as soon as each receive runs, and a slow start of the other
    // line's is not taken for the end.
    rec.EofTimeout = 3;
    link->SetCurrentRecord(rec);
    SecondMachine two(dir, *pair, *link, rec, f, ui);
    ASSERT_TRUE(two.Running());
    test::LineReader reader2;
    reader2.Start(two.machine);
    TSendBodyOptions o;
    o.TapeCode = 0;
    const std::string prog = "%\r\nN10 G01 X1.\r\nM30\r\n%\r\n";
    const std::string tape = ConvertSendBody(prog, o).Body;
    const std::string part = ConvertSendBody("G01\r\n", o).Body;
    struct Line {
        int fd;
        TDncLink& link;
        TSioComPort& port;
        test::LineReader& reader;
        std::string name, got;
    } lines[] = {{machine, *link, port, reader, "NEW"}, {two.machine, two.link, two.port, reader2, "NEW2"}};
    auto all = [&](const std::function<bool(Line&)>& f) {
        bool ok = true;
        for (Line& l : lines) ok = f(l) && ok;
        return ok;
    };
    auto punch = [](Line& l, const std::string& s) {
        ASSERT_EQ(::write(l.fd, s.data(), s.size()), ssize_t(s.size()));
    };
    for (Line& l : lines) punch(l, "(RCV " + l.name + ")");
    int punched = 0;
    ASSERT_TRUE(ui.ui.RunUntil([&] {
        server->Poll();
        for (Line& l : lines)
            if (l.got.empty() && l.link.Busy()) {
                punch(l, tape);
                l.got = "tape";
                ++punched;
            }
        return punched == 2;
    }, 30000));
    for (Line& l : lines) l.got.clear();
    // No poll from here on until both requests wait in their ports: the
    // server sees the uploads end only at its next poll.
    ASSERT_TRUE(ui.ui.RunUntil([&] {
        return all([&](Line& l) { return !l.link.Busy() && platform::FileExists(dir.File("up/" + l.name + ".TAP")); });
    }, 30000));
    for (Line& l : lines) punch(l, "(SND PART1)");
    ASSERT_TRUE(ui.ui.RunUntil([&] { return all([](Line& l) { return l.port.InBuffUsed() >= 11; }); }, 30000));
    ui.ui.RunUntil([&] {
        server->Poll();
        return all([&](Line& l) {
            l.got += l.reader.Take();
            return l.got.size() >= part.size() && !l.link.Busy();
        });
    }, 30000);
    reader2.Stop();
    for (Line& l : lines) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(test::ReadFile(dir.File("up/" + l.name + ".TAP")), prog);
        EXPECT_EQ(l.got, part);
    }
}

// In ASCII a Ctrl-Z ends the tape: a request the machine sends straight
// after it, in the same burst, is the next request and no part of the
// program, and it is served once the receive has ended.
TEST_F(RemoteLine, ARequestRightBehindTheCtrlZThatEndsATapeIsServed) {
    rec.TapeCode = 2;
    rec.EofTimeout = 30;  // the Ctrl-Z, not the quiet time, must end it
    link->SetCurrentRecord(rec);
    TRemoteSettings rs;
    rs.Folders = f;
    rs.Body.TapeCode = 2;
    rs.BodyFile = dir.File("body.tmp");
    server->SetSettings(rs);
    TSendBodyOptions o;
    o.TapeCode = 2;
    const std::string part = ConvertSendBody("G01\r\n", o).Body;
    Punch("(RCV NEW)");
    ASSERT_TRUE(ui.ui.RunUntil([&] {
        server->Poll();
        return link->Busy();
    }, 30000));
    Punch("%\r\nN10 G01 X1.\r\n%\r\n\x1A(SND PART1)");
    EXPECT_EQ(Answer(part.size(), 20000), part);
    EXPECT_EQ(test::ReadFile(dir.File("up/NEW.TAP")), "%\r\nN10 G01 X1.\r\n%\r\n\x1A");
}

// A machine that holds its XON back ("Send Wait for Xon") holds no other:
// the second machine's requests are served while the first one's program
// waits for it, and the program goes out once the XON comes.
TEST_F(RemoteLine, TheXonWaitServesTheOtherMachines) {
    rec.XonWaitSend = 1;
    link->SetCurrentRecord(rec);
    SecondMachine two(dir, *pair, *link, rec, f, ui);
    ASSERT_TRUE(two.Running());
    Flag waiting, served;
    std::atomic<bool> xonSent{false};
    bool servedInWait = false;
    host.onWaiting = [&] { waiting.Set(); };
    host.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    two.server.OnMessage = [&](const std::string& m) {
        two.messages.push_back(m);
        servedInWait = link->Waiting() && !xonSent;
        served.Set();
    };
    // Once the first machine's program waits for its XON the second machine
    // asks; the first sends its XON once the second was served (or when the
    // test has waited long enough to know it was not).
    std::thread xon([&] {
        if (!waiting.WaitFor(60000)) return;
        (void)::write(two.machine, "(MSG TWO)", 9);
        served.WaitFor(30000);
        xonSent = true;
        (void)::write(machine, "\x11", 1);
    });
    TSendBodyOptions o;
    o.TapeCode = 0;
    const std::string tape = ConvertSendBody("G01\r\n", o).Body;
    Punch("(SND PART1)");
    const std::string got = Answer(tape.size(), 90000);
    xon.join();
    EXPECT_FALSE(host.gaveUp) << "the wait never saw the XON";
    EXPECT_TRUE(servedInWait);
    EXPECT_EQ(two.messages, std::vector<std::string>{"10:42:08: TWO"});
    EXPECT_EQ(got, tape);
}

// A program sent for a request goes out under the name the machine asked
// for when the protocol carries names, whatever file it was staged in (the
// staging is the same for every such protocol: YMODEM and Kermit show it).
TEST_F(RemoteLine, ASentProgramCarriesTheNameTheMachineAskedFor) {
    struct {
        int protocol;
        std::vector<std::string> peer;
    } cases[] = {
        {2, {"rb", "-q", "-b"}},
        {4, {"gkermit", "-q", "-r"}},
    };
    TSendBodyOptions o;
    o.TapeCode = 0;
    const std::string tape = ConvertSendBody("G01\r\n", o).Body;
    rec.XoffTimeout = 1;  // a minute for the output to drain on a busy machine
    reader.Stop();
    for (auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        TProtocolType type;
        ASSERT_TRUE(ProtocolOfSetting(c.protocol, type));
        std::string peerDir = dir.File("peer" + std::to_string(c.protocol));
        ASSERT_TRUE(platform::ForceDirectories(peerDir));
        rec.Protocol = c.protocol;
        link->SetCurrentRecord(rec);
        bool done = false;
        int code = 1;
        link->OnFinished = [&](int result, bool, const std::string&) {
            code = result;
            done = true;
        };
        std::string cmd;
        for (auto& a : c.peer) cmd += (cmd.empty() ? "" : " ") + a;
        test::SpawnedPeer peer({"socat", pair->B() + ",raw,echo=0", "EXEC:" + cmd}, peerDir);
        ASSERT_TRUE(peer.Started());
        Punch("(SND PART1)");
        EXPECT_TRUE(ui.ui.RunUntil([&] {
            server->Poll();
            return done;
        }, 60000));
        EXPECT_EQ(peer.Wait(10000), 0);
        EXPECT_EQ(code, 0);
        std::string name;
        for (const std::string& n : platform::ListDirectory(peerDir)) name += (name.empty() ? "" : " ") + n;
        // A peer may fold the name's case.
        EXPECT_TRUE(platform::SameText(name, "PART1.TAP")) << name;
        if (!name.empty() && name.find(' ') == std::string::npos) {
            EXPECT_TRUE(test::ReadFile(peerDir + "/" + name) == tape);
        }
        link->OnFinished = nullptr;
        Serve(200);
    }
}

TEST_F(RemoteLine, HostileRequestsAreRefusedAndLoggedAndTheServerGoesOn) {
    const char* hostile[] = {"(SND ../../etc/passwd)", "(SND /etc/hosts)", "(PTH /etc)", "(RCV ..\\x)",
                             "(DIR /*)", "(SND PA\x01RT)", "(SND LINK)", "(SND OUT/SECRET)"};
    for (const char* h : hostile) {
        SCOPED_TRACE(h);
        int before = server->Refused();
        Punch(h);
        std::string got = Answer(20);
        EXPECT_EQ(got.rfind("(REQUEST REFUSED: ", 0), 0u) << got;
        EXPECT_EQ(server->Refused(), before + 1);
        ASSERT_FALSE(host.log.empty());
        EXPECT_EQ(host.log.back().rfind("Remote Request Refused, Machine [MILL]", 0), 0u) << host.log.back();
    }
    EXPECT_EQ(platform::ListDirectory(dir.File("outside")).size(), 1u);  // nothing written out there
    Punch("(MSG BEFORE)");
    Serve(500);
    ASSERT_EQ(messages.size(), 1u) << host.screen;

    // Ten thousand hostile requests of four kinds back to back (85 KB), as
    // fast as the line takes them, while the server serves: every one is
    // recognised (refused, or dropped while the queue is full), the queue
    // stays bounded, and the server answers afterwards.
    const char* kinds[] = {"(SND ../x)", "(DIR /*)", "(RCV ..\\x)", "(PTH /etc)"};
    const int kBurst = 10000;
    std::string burst;
    for (int i = 0; i < kBurst; ++i) burst += kinds[i % 4];
    const int before = server->Refused();
    std::atomic<bool> written{false};
    std::thread writer([&] {
        size_t done = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (done < burst.size() && std::chrono::steady_clock::now() < until) {
            ssize_t n = ::write(machine, burst.data() + done, burst.size() - done);
            if (n > 0) done += size_t(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        written = true;
    });
    size_t most = 0;
    ui.ui.RunUntil([&] {
        server->Poll();
        most = std::max(most, server->Queued());
        return written && server->Queued() == 0 && server->Refused() - before + server->Dropped() >= kBurst;
    }, 90000);
    writer.join();
    Serve(300);
    EXPECT_EQ(server->Refused() - before + server->Dropped(), kBurst);
    EXPECT_LE(most, TRemoteServer::kMaxQueued);
    EXPECT_GT(server->Dropped(), 0);  // more than the queue holds arrived at once
    EXPECT_EQ(platform::ListDirectory(dir.File("outside")).size(), 1u);
    reader.Take();
    Punch("(MSG STILL THERE)");
    Serve(500);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "10:42:07: STILL THERE");
}

}  // namespace
}  // namespace nv
