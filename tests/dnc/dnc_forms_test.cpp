// The DNC forms offscreen through their own controls: the send dialog's
// modes, and the editor window's DNC page and the main window's terminal
// over a socat pseudo-terminal pair (the test holds the machine's end).
#include <algorithm>
#include <gtest/gtest.h>

#include "comm/core/spawned_peer.h"

#include <QPushButton>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "comm/core/sio_util.h"
#include "shell/core/workbench_env.h"
#include "dnc/core/line_reader.h"
#include "dnc/dnc_commands.h"
#include "dnc/dnc_server_dlg.h"
#include "dnc/dnc_terminal.h"
#include "dnc/send_dlg.h"
#include "machine/core/setup_store.h"
#include "controls/misc/bound_dialog.h"
#include "main_form_driving.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/qt_internal.h"
#include "platform/gui/static_text.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "shell/core/pword.h"
#include "shell/core/shared_vars.h"
#include "app/main_form.h"
#include "app/mdi_child.h"
#include "shell_test_app.h"
#include "support/test_support.h"
#include "dnc_window_fixture.h"

namespace nv {
namespace {

using test::App;

struct FakeEditorHost : TSendDlgHost {
    std::string text = "%\r\nO1 (TOOL LIST)\r\nG01 X1.\r\n%\r\n";
    bool hasSelection = false;
    int cleanups = 0;
    std::vector<std::string> log;
    std::string ActiveFileName() override { return "/nc/PART.NC"; }
    bool ExtractEditorText(int mode, std::string& name, const std::string& file) override {
        if (mode == 2 && !hasSelection) return false;
        name = "/nc/PART.NC";
        return platform::WriteFileAtomic(file, mode == 5 ? text.substr(text.find("G01")) : text);
    }
    void RunFileCleanup() override { ++cleanups; }
    void LogActivity(const std::string& t) override { log.push_back(t); }
};

struct SendDlgTest : ::testing::Test {
    SendDlgTest() {
        App();
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            boxes.push_back(r.text);
            return static_cast<int>(platform::mrOk);
        });
        dlg = std::make_unique<TSendDlg>(nullptr, host);
        dlg->SetFiles(dir.File("send.tmp"), dir.File("body.tmp"));
        rec.TapeCode = 2;
        rec.LeaderLength = 0;
        rec.SendStart = "%/013/010";
        rec.SendEnd = "";
        dlg->SetMachineRecord(rec);
    }
    ~SendDlgTest() override {
        platform::TForm::SetModalHookForTesting(nullptr);
        platform::SetDialogAnswersForTesting({});
        platform::SetMessageHandler({});
        ZVXSetupDlg().Edit().CBRunFclean = false;
    }
    std::string Sent() { return test::ReadFile(dir.File("send.tmp")); }

    test::TempDir dir;
    FakeEditorHost host;
    MachComRec rec = DefaultMachComRec();
    std::unique_ptr<TSendDlg> dlg;
    std::vector<std::string> boxes;
};

TEST_F(SendDlgTest, EachChoiceBuildsItsSendFileThroughTheDialog) {
    struct {
        std::function<void(TSendDlg&)> choose;
        std::string sent;
        int result;
    } cases[] = {
        {[](TSendDlg& d) { d.EditorFileChoice().Click(); }, "%\r\n%\r\nO1 (TOOL LIST)\r\nG01 X1.\r\n%\r\n", platform::mrOk},
        {[](TSendDlg& d) { d.ToEndChoice().Click(); }, "%\r\nG01 X1.\r\n%\r\n", platform::mrOk},
        // No selection in the editor: nothing is built.
        {[](TSendDlg& d) { d.SelectionChoice().Click(); }, "", platform::mrCancel},
    };
    for (auto& c : cases) {
        test::WriteFile(dir.File("send.tmp"), "");
        std::string label;
        platform::TForm::SetModalHookForTesting([&](platform::TForm& f) {
            auto& d = dynamic_cast<TSendDlg&>(f);
            label = d.EditorFileLabel().Caption();
            c.choose(d);
            d.OkButton().Click();
        });
        EXPECT_EQ(dlg->Execute(), c.result);
        EXPECT_EQ(label, "/nc/PART.NC");
        EXPECT_EQ(Sent(), c.sent);
    }
    EXPECT_EQ(dlg->SourceName(), "/nc/PART.NC");

    // The clean-up runs, silently, before the editor's program is built.
    ZVXSetupDlg().Edit().CBRunFclean = true;
    EXPECT_TRUE(dlg->SendCurrentFile());
    EXPECT_EQ(host.cleanups, 1);
}

TEST_F(SendDlgTest, DiskFilesOneConvertedOrSeveralLeftToTheTerminal) {
    test::WriteFile(dir.File("A.NC"), "G1\nG2\n");
    test::WriteFile(dir.File("B.NC"), "G3\n");
    std::vector<std::vector<std::string>> answers = {{dir.File("A.NC")}, {dir.File("A.NC"), dir.File("B.NC")}};
    size_t next = 0;
    platform::DialogAnswers a;
    a.openFiles = [&](std::vector<std::string>& files) {
        files = answers[next++];
        return true;
    };
    platform::SetDialogAnswersForTesting(a);
    EXPECT_TRUE(dlg->BuildSendFile(3));
    EXPECT_EQ(Sent(), "%\r\nG1\r\nG2\r\n");
    EXPECT_EQ(dlg->SourceName(), dir.File("A.NC"));
    EXPECT_TRUE(dlg->BuildSendFile(3));
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(dlg->ChosenFiles().size(), 2u);

    // A named file goes out as stored; its converted body is kept beside.
    rec.TapeCode = 1;
    dlg->SetMachineRecord(rec);
    EXPECT_TRUE(dlg->BuildSendFile(4, dir.File("A.NC")));
    EXPECT_EQ(Sent(), "%\r\nG1\nG2\n");
    EXPECT_EQ(test::ReadFile(dir.File("body.tmp")), "G\xB1\x8D\x0AG\xB2\x8D\x0A");
}

TEST_F(SendDlgTest, ACharacterWithoutATapeCodeStopsTheSendAndSaysWhere) {
    host.text = "G01 X1.\r\nG01 <Y2.\r\n";
    rec.TapeCode = 0;
    dlg->SetMachineRecord(rec);
    test::WriteFile(dir.File("send.tmp"), "OLD");
    EXPECT_FALSE(dlg->BuildSendFile(1));
    EXPECT_EQ(Sent(), "OLD");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("on line 2"), std::string::npos) << boxes[0];
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0].rfind("DNC Send Refused [/nc/PART.NC]", 0), 0u);
}

// ---- the windows over a line

std::string Program() {
    std::string s = "%\r\nO1000\r\n";
    for (int i = 1; i <= 200; ++i) s += "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i) + ".5 F200\r\n";
    return s + "M30\r\n%\r\n";
}

struct DncWindows : test::DncWindowFixture {
    DncWindows()
        : DncWindowFixture({.machineKeys = "TCODE=0\r\nPROTOCOL=0\r\nEOFTIME=1\r\nLLEN=0\r\nXOFFTIME=0\r\n",
                            .holdOurEnd = true}) {}
    void StartReader() { reader.Start(hold); }
    void StopReader() { reader.Stop(); }
    std::string Captured() { return reader.Captured(); }
    // "Send Select" answers "Send From Disk File" with these files.
    void ChooseDiskFiles(std::vector<std::string> chosen) {
        platform::DialogAnswers a;
        a.openFiles = [chosen](std::vector<std::string>& files) {
            files = chosen;
            return true;
        };
        platform::SetDialogAnswersForTesting(a);
        platform::TForm::SetModalHookForTesting([](platform::TForm& f) {
            auto& d = dynamic_cast<TSendDlg&>(f);
            d.DiskFileChoice().Click();
            d.OkButton().Click();
        });
    }
    std::string Tape(const std::string& text) {
        TSendBodyOptions o;
        o.TapeCode = 0;
        return ConvertSendBody(text, o).Body;
    }
};

TEST_F(DncWindows, TheEditorWindowsDncPageSendsItsProgramAndReceivesIntoANewWindow) {
    ASSERT_TRUE(pair->Ready());
    std::string prog = Program();
    test::OpenProgram(*form, *env, prog);
    DncAlert = true;  // read from the main settings at the start
    TWorkbench& bench = form->Workbench();
    auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow());
    ASSERT_NE(child, nullptr);
    child->SetMode(TEditorWindowMode::ewmDnc);
    ASSERT_TRUE(child->HasTerminal());
    TDncTerminal& term = child->Terminal();
    EXPECT_TRUE(term.SendButton().ControlVisible());
    EXPECT_TRUE(term.ReceiveButton().ControlVisible());
    EXPECT_FALSE(term.Port().Open());  // an embedded terminal opens its port for a transfer
    // Idle, nothing has moved.
    EXPECT_EQ(term.MeterPercent(), 0);
    EXPECT_EQ(term.StatText(), "Ready, On Line ...");

    // Send: the program, EIA-encoded, goes out; the port closes after it.
    StartReader();
    term.SendButton().Click();
    EXPECT_FALSE(term.SendButton().Enabled());
    std::string expect = AssembleSendFile(term.Link().CurrentRecord(), Tape(prog));
    ASSERT_TRUE(RunUntil([&] { return !term.Link().Busy() && Captured().size() >= expect.size(); }, 30000));
    StopReader();
    EXPECT_TRUE(Captured() == expect) << Captured().size() << " of " << expect.size() << " " << int(uint8_t(Captured()[0])) << " " << int(uint8_t(Captured().back())) << " " << int(uint8_t(expect[0]));
    EXPECT_TRUE(term.SendButton().Enabled());
    EXPECT_EQ(term.StatText(), "Send Complete");
    EXPECT_FALSE(term.Port().Open());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Down/Up Load Successful");

    // Receive: the machine's tape opens in a new, unsaved window.
    size_t windows = bench.Windows().size();
    term.ReceiveButton().Click();
    ASSERT_TRUE(term.Link().Busy());
    std::string tape = std::string(10, '\0') + Tape(prog);
    ASSERT_EQ(::write(hold, tape.data(), tape.size()), ssize_t(tape.size()));
    ASSERT_TRUE(RunUntil([&] { return bench.Windows().size() == windows + 1; }, 20000));
    TEditorWindowModel* got = bench.ActiveWindow();
    ASSERT_NE(got, child);
    EXPECT_EQ(got->Caption().rfind("NONAME", 0), 0u);
    EXPECT_TRUE(got->Editor().Modified());
    std::string text;
    for (int p = 1; p <= got->Editor().ParaCount(); ++p)
        text += (p > 1 ? "\r\n" : "") + std::string(got->Editor().ParaList().ParaText(p));
    text.erase(0, text.find('%'));  // the leader's blank tape
    EXPECT_TRUE(text == prog) << text.substr(0, 40);

    // A receive cut off by Cancel: what came is shown, marked incomplete.
    child->BringToFront();
    bench.SetActiveWindow(child);
    term.ReceiveButton().Click();
    // More than the protocol's first block, so that some of it is on disk.
    std::string part = Tape(prog.substr(0, 600) + "\r\n");
    part.resize(part.size() - 1);
    // While it comes, the status counts what came, also before the first
    // block is full.
    ASSERT_EQ(::write(hold, part.data(), 100), 100);
    EXPECT_TRUE(RunUntil([&] { return term.StatText().rfind("Receiving ", 0) == 0 && term.StatText() != "Receiving 0 Bytes"; },
                         10000))
        << term.StatText();
    ASSERT_EQ(::write(hold, part.data() + 100, part.size() - 100), ssize_t(part.size() - 100));
    // Cancel once every byte has come (the tape's leader of NULs is not kept).
    const std::string whole = "Receiving " + std::to_string(part.size() - std::count(part.begin(), part.end(), '\0')) + " Bytes";
    EXPECT_TRUE(RunUntil([&] { return term.StatText() == whole; }, 30000)) << term.StatText() << " | " << whole;
    term.CancelButton().Click();
    ASSERT_TRUE(RunUntil([&] { return bench.Windows().size() == windows + 2; }, 20000))
        << boxes.back() << "|" << term.Link().PartialText().size() << "|" << term.Link().LastResult();
    TEditorWindowModel* partial = bench.ActiveWindow();
    EXPECT_NE(partial->Caption().find("(INCOMPLETE RECEIVE)"), std::string::npos) << partial->Caption();
    EXPECT_TRUE(partial->Editor().Modified());
    ASSERT_GE(partial->Editor().ParaCount(), 3);
    EXPECT_EQ(std::string(partial->Editor().ParaList().ParaText(2)), "O1000");
    // Everything that arrived is there, up to the last line the machine sent.
    std::string last;
    for (int p = 1; p <= partial->Editor().ParaCount(); ++p)
        if (std::string t(partial->Editor().ParaList().ParaText(p)); !t.empty()) last = t;
    EXPECT_EQ(last, "N290 G01 X29.5 F200");
    EXPECT_EQ(boxes.back(), "Cancel Pressed, Data May Have Been Lost !!");
}

// The line's device gone (an adapter unplugged): the DNC page says so, and
// the refused open names the device.
TEST_F(DncWindows, TheDncPageSaysWhenItsDeviceIsGone) {
    ASSERT_TRUE(pair->Ready());
    test::OpenProgram(*form, *env, "%\r\nG00 X1.\r\n%\r\n");
    auto* child = dynamic_cast<TMDIChild*>(form->Workbench().ActiveWindow());
    ASSERT_NE(child, nullptr);
    child->SetMode(TEditorWindowMode::ewmDnc);
    TDncTerminal& term = child->Terminal();
    EXPECT_EQ(term.StatText(), "Ready, On Line ...");
    const std::string device = pair->A();
    ::close(holdA);
    holdA = -1;
    pair.reset();
    ASSERT_TRUE(RunUntil([&] { return !platform::FileExists(device); }, 10000));
    boxes.clear();
    term.SendButton().Click();
    ASSERT_TRUE(RunUntil([&] { return !term.Link().Busy() && term.SendButton().Enabled(); }, 10000));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              "The Selected Port Number (5) Cannot Be Opened\r\nEither the Port Does Not Exist or it is Already in "
              "Use\r\nDevice: " + device);
    EXPECT_EQ(term.StatText(), "Off Line, Not Found: " + device);
}

// The main window's terminal holds its port open: a device that goes away
// meanwhile is told in the state field without a transfer.
TEST_F(DncWindows, TheMainTerminalSaysWhenItsOpenDeviceGoes) {
    ASSERT_TRUE(pair->Ready());
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    ASSERT_TRUE(term->Port().Open());
    EXPECT_EQ(term->StatText(), "Ready, On Line ...");
    const std::string device = pair->A();
    pair.reset();
    EXPECT_TRUE(RunUntil([&] { return term->StatText() == "Off Line, Not Found: " + device; }, 20000))
        << term->StatText();
}

// A program received by ZMODEM opens under the name the sender gave it; a
// name that reaches outside its folder is not taken.
TEST_F(DncWindows, AProgramReceivedByZmodemOpensUnderItsOwnName) {
    ASSERT_TRUE(pair->Ready());
    ::close(hold);
    hold = -1;
    platform::IniFile(MachinesIniPath).WriteString("MILL", "PROTOCOL", "3");
    platform::IniFile(MachinesIniPath).WriteString("MILL", "TCODE", "2");
    test::OpenProgram(*form, *env, "%\r\nG00 X1.\r\n%\r\n");
    TWorkbench& bench = form->Workbench();
    auto* child = dynamic_cast<TMDIChild*>(bench.ActiveWindow());
    ASSERT_NE(child, nullptr);
    child->SetMode(TEditorWindowMode::ewmDnc);
    TDncTerminal& term = child->Terminal();
    ASSERT_EQ(term.Link().CurrentRecord().Protocol, 3);
    const std::string peerDir = dir.File("peer");
    ASSERT_TRUE(platform::ForceDirectories(peerDir));
    const std::string prog = "%\r\nO2002\r\nG00 X2.\r\nM30\r\n%\r\n";
    test::WriteFile(peerDir + "/PART7.NC", prog);
    size_t windows = bench.Windows().size();
    term.ReceiveButton().Click();
    ASSERT_TRUE(term.Link().Busy());
    {
        test::SpawnedPeer peer({"socat", pair->B() + ",raw,echo=0", "EXEC:sz -q -b PART7.NC"}, peerDir);
        ASSERT_TRUE(peer.Started());
        ASSERT_TRUE(RunUntil([&] { return bench.Windows().size() == windows + 1; }, 60000)) << term.StatText();
        peer.Wait(10000);
    }
    TEditorWindowModel* got = bench.ActiveWindow();
    ASSERT_NE(got, child);
    EXPECT_EQ(got->Caption(), "PART7.NC");
    EXPECT_EQ(got->Editor().FileName(), "PART7.NC");
    EXPECT_TRUE(got->Editor().Modified());
    EXPECT_EQ(std::string(got->Editor().ParaList().ParaText(2)), "O2002");
    EXPECT_EQ(term.StatText(), "Receive Complete");

    // The name is outside input: only a plain name inside the folder is taken.
    for (const auto& [given, kept] : std::vector<std::pair<std::string, std::string>>{
             {"PART7.NC", "PART7.NC"}, {"/etc/PART7.NC", "PART7.NC"}, {"sub/PART7.NC", "PART7.NC"},
             {"..", ""}, {".", ""}, {"", ""}, {"a\\b", ""}, {"A\x01B", ""}, {std::string(300, 'N'), ""}})
        EXPECT_EQ(ConfinedFileName(given), kept) << given;
}

// The machine's device chosen in the setup alone: a pseudo-terminal's path
// typed into the Communications page's Device box goes into the port map,
// the Port list names it, and a program sent from the DNC page reaches the
// peer on the pseudo-terminal's other end.
TEST_F(DncWindows, ADeviceTypedInTheSetupCarriesTheDncPagesSend) {
    ASSERT_TRUE(pair->Ready());
    test::TempDir lineDir;
    test::SocatPtyPair line(lineDir.Path());
    ASSERT_TRUE(line.Ready());
    const std::string prog = "%\r\nO3003\r\nG00 X3.\r\nM30\r\n%\r\n";
    test::OpenProgram(*form, *env, prog);
    auto* child = dynamic_cast<TMDIChild*>(form->Workbench().ActiveWindow());
    ASSERT_NE(child, nullptr);
    std::string portShown, deviceShown, badBox, tested;
    std::vector<std::string> offered;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        const int device = d.FindControl("Device");
        ASSERT_NE(device, 0);
        deviceShown = d.ControlText(device);  // the port map's device of the machine's port 5
        // A path that is not a full path is refused, and the dialog stays.
        d.SetControlText(device, "ttyUSB9");
        boxes.clear();
        d.Close(platform::mrOk);
        badBox = boxes.empty() ? "" : boxes.back();
        d.SetControlText(device, line.A());
        portShown = d.ControlText(d.FindControl("Port"));
        // Test Port tries the device chosen, before it is stored.
        boxes.clear();
        d.ClickButton(d.FindControl("Test Port"));
        tested = boxes.empty() ? "" : boxes.back();
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_EQ(deviceShown, "/dev/ttyS4");
    EXPECT_EQ(badBox, "Port #5: The device [ttyUSB9] is not a full path, such as /dev/ttyUSB0");
    EXPECT_EQ(portShown, "Port #5 (" + line.A() + ") [OK]");
    EXPECT_EQ(tested, "Port Sucessfully Opened");
    EXPECT_EQ(platform::IniFile(CommonFolder + "PORTS.INI").ReadString("PORTS", "COM5", ""), line.A());

    child->SetMode(TEditorWindowMode::ewmDnc);
    TDncTerminal& term = child->Terminal();
    int peer = ::open(line.B().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer, 0);
    test::LineReader got;
    got.Start(peer);
    term.SendButton().Click();
    std::string expect = AssembleSendFile(term.Link().CurrentRecord(), Tape(prog));
    EXPECT_TRUE(RunUntil([&] { return !term.Link().Busy() && got.Captured().size() >= expect.size(); }, 30000))
        << got.Captured().size() << " of " << expect.size() << ", " << term.StatText();
    got.Stop();
    ::close(peer);
    EXPECT_TRUE(got.Captured() == expect);
    EXPECT_EQ(term.StatText(), "Send Complete");
}

// A change made in Setup reaches the open DNC page without choosing the
// machine again.
TEST_F(DncWindows, SetupChangesReachAnOpenDncPage) {
    ASSERT_TRUE(pair->Ready());
    test::OpenProgram(*form, *env, "%\r\nG00 X1.\r\n%\r\n");
    auto* child = dynamic_cast<TMDIChild*>(form->Workbench().ActiveWindow());
    ASSERT_NE(child, nullptr);
    child->SetMode(TEditorWindowMode::ewmDnc);
    ASSERT_TRUE(child->HasTerminal());
    const int32_t before = child->Terminal().Link().CurrentRecord().Baud;
    const int32_t tcodeBefore = child->Terminal().Link().CurrentRecord().TapeCode;
    TBoundDialog::SetShownHookForTesting([](TBoundDialog& d) {
        d.SetControlText(d.FindControl("Baud"), "9600");
        d.SetControlText(d.FindControl("Code"), "ISO");
        d.Close(platform::mrOk);
    });
    form->Run("setup.machine");
    TBoundDialog::SetShownHookForTesting(nullptr);
    const MachComRec& rec = child->Terminal().Link().CurrentRecord();
    EXPECT_NE(rec.Baud, before);
    EXPECT_NE(rec.TapeCode, tcodeBefore);
    EXPECT_EQ(rec.TapeCode, 1);
}

TEST_F(DncWindows, TheGoCommandOpensTheMainTerminalAndSendsChosenFiles) {
    ASSERT_TRUE(pair->Ready());
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    EXPECT_TRUE(term->Visible());
    EXPECT_TRUE(term->Port().Open());  // the main window's terminal keeps its port open
    EXPECT_EQ(term->StatusLineText(), " COM5 8N1 115200");
    EXPECT_FALSE(term->SendButton().ControlVisible());
    // Not a remote machine: no Start, but Done is there to end the session.
    EXPECT_FALSE(term->StartButton().ControlVisible());
    EXPECT_TRUE(term->DoneButton().ControlVisible());
    EXPECT_TRUE(term->DoneButton().Enabled());
    // A hidden button leaves no empty coloured swatch behind.
    for (platform::TButton* b : {&term->SendButton(), &term->ReceiveButton()}) {
        if (!b->ControlVisible()) {
            EXPECT_FALSE(platform::WidgetOf(*b)->parentWidget()->isVisible());
        }
    }
    // The transfer buttons show their whole captions, a line each.
    for (platform::TButton* b : {&term->SendSelectButton(), &term->ReceiveButton(), &term->ReceiveFileButton(),
                                 &term->CancelButton()}) {
        auto* push = qobject_cast<QPushButton*>(platform::WidgetOf(*b));
        ASSERT_TRUE(push);
        SCOPED_TRACE(push->text().toStdString());
        EXPECT_FALSE(push->text().contains('\r'));
        for (const QString& line : push->text().split('\n'))
            EXPECT_LE(push->fontMetrics().horizontalAdvance(line) + 4, push->width());
        EXPECT_LE(push->fontMetrics().height() * push->text().count('\n') + push->fontMetrics().height(), push->height());
    }

    // Send Select with two disk files: each goes out as stored, the last chosen first.
    test::WriteFile(dir.File("A.NC"), "%\r\nO1\r\n%\r\n");
    test::WriteFile(dir.File("B.NC"), "%\r\nO2\r\n%\r\n");
    ChooseDiskFiles({dir.File("A.NC"), dir.File("B.NC")});
    StartReader();
    term->SendSelectButton().Click();
    ASSERT_TRUE(RunUntil([&] { return Captured().size() >= 20; }, 20000))
        << term->ScreenText() << "|" << (boxes.empty() ? "" : boxes.back()) << "|" << term->StatText() << "|" << Captured().size();
    StopReader();
    EXPECT_EQ(Captured(), "%\r\nO2\r\n%\r\n%\r\nO1\r\n%\r\n");
    EXPECT_NE(term->ScreenText().find("Done with: " + dir.File("A.NC")), std::string::npos);
    EXPECT_TRUE(term->SendSelectButton().Enabled());

    // The XON wait shows its window and ends on the machine's XON, sent
    // once the window is up (or, should it never show, at the time-out).
    std::string shown;
    std::thread peer([&] {
        (void)UiHolds([&] {
            shown = term->WaitForm().Text();
            return term->WaitForm().Visible();
        }, 60000);
        (void)::write(hold, "\x11", 1);
    });
    EXPECT_TRUE(term->Link().WaitForXon());
    peer.join();
    EXPECT_EQ(shown, "Waiting for MILL to send an XON ...");
    EXPECT_FALSE(term->WaitForm().Visible());
    EXPECT_TRUE(term->CloseQuery());
    term->Hide();
}

TEST_F(DncWindows, TheMainTerminalsScreenShowsTheMachineBetweenTransfersAndTypedKeysGoToIt) {
    ASSERT_TRUE(pair->Ready());
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    ASSERT_TRUE(term->Screen().Active());
    EXPECT_EQ(term->Screen().Columns(), 132);
    EXPECT_EQ(term->Screen().DisplayRows(), 16);
    EXPECT_EQ(term->Screen().DisplayColumns(), 52);
    auto shows = [&](const std::string& s) {
        return RunUntil([&] { return term->ScreenText().find(s) != std::string::npos; }, 30000);
    };
    ASSERT_EQ(::write(hold, "MACHINE READY\r\n", 15), 15);
    EXPECT_TRUE(shows("MACHINE READY\r\n")) << term->ScreenText();

    // Typed keys go to the machine; with "Auto <LF>" Enter sends CR LF.
    StartReader();
    term->Screen().Perform(platform::WM_CHAR, 'N');
    term->Screen().Perform(platform::WM_CHAR, '\r');
    ASSERT_TRUE(RunUntil([&] { return Captured().size() >= 3; }, 30000));
    StopReader();
    EXPECT_EQ(Captured(), "N\r\n");

    // Hex mode shows each received byte's code.
    term->SetHexMode(true);
    ASSERT_EQ(::write(hold, "G\r\n", 3), 3);
    EXPECT_TRUE(shows("G[47],<cr><lf>")) << term->ScreenText();
    term->SetHexMode(false);

    // A transfer takes the line alone, and the screen comes back after it.
    test::WriteFile(dir.File("A.NC"), "%\r\nO1\r\n%\r\n");
    ChooseDiskFiles({dir.File("A.NC")});
    term->SendSelectButton().Click();
    EXPECT_FALSE(term->Screen().Active());
    ASSERT_TRUE(RunUntil([&] { return !term->Link().Busy(); }, 20000));
    EXPECT_TRUE(term->Screen().Active());
    ASSERT_EQ(::write(hold, "DONE\r\n", 6), 6);
    EXPECT_TRUE(shows("DONE\r\n")) << term->ScreenText();

    // The settings are not changed under the running terminal.
    boxes.clear();
    form->Run("setup.machine");
    EXPECT_EQ(boxes, std::vector<std::string>{"Command Not Avaiable While DNC is Active"});
    EXPECT_TRUE(term->CloseQuery());
    term->Hide();
}

TEST_F(DncWindows, TheTerminalsLampsFollowTheLineAcrossATransfer) {
    ASSERT_TRUE(pair->Ready());
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    TSioSLController& lights = term->StatusLightController();
    EXPECT_TRUE(lights.Monitoring());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(term->Light(i).Width(), 16);  // half of the 32 x 16 glyph
        EXPECT_EQ(term->Light(i).Height(), 16);
        EXPECT_TRUE(term->Light(i).HasGlyph());
    }
    enum { kTXD = 3, kRXD = 4, kERR = 5, kBRK = 6 };
    // Lit long enough to be seen on a busy machine.
    lights.SetRXDOffTimeout(36);
    lights.SetTXDOffTimeout(36);
    auto flashes = [&](int lamp, const std::function<void()>& traffic) {
        traffic();
        const bool lit = RunUntil([&] { return term->Light(lamp).Lit(); }, 20000);
        const bool off = RunUntil([&] { return !term->Light(lamp).Lit(); }, 30000);
        return lit && off;
    };
    EXPECT_TRUE(flashes(kRXD, [&] { ASSERT_EQ(::write(hold, "MACHINE READY\r\n", 15), 15); }));
    EXPECT_TRUE(RunUntil([&] { return term->ScreenText().find("MACHINE READY") != std::string::npos; }, 30000));
    StartReader();
    EXPECT_TRUE(flashes(kTXD, [&] { term->Screen().Perform(platform::WM_CHAR, 'N'); }));
    ASSERT_TRUE(RunUntil([&] { return !Captured().empty(); }, 30000));
    StopReader();

    // A transfer opens the port again: the lamps go on with it.
    test::WriteFile(dir.File("A.NC"), "%\r\nO1\r\n%\r\n");
    ChooseDiskFiles({dir.File("A.NC")});
    StartReader();
    term->SendSelectButton().Click();
    ASSERT_TRUE(RunUntil([&] { return !term->Link().Busy(); }, 30000));
    StopReader();
    EXPECT_TRUE(lights.Monitoring());
    EXPECT_TRUE(flashes(kRXD, [&] { ASSERT_EQ(::write(hold, "DONE\r\n", 6), 6); }));
    EXPECT_FALSE(term->Light(kERR).Lit());
    EXPECT_FALSE(term->Light(kBRK).Lit());
    // A port closed between transfers (as an embedded terminal's is) and
    // opened again: the lamps start with the port and still go out.
    term->Link().SetPortOpen(false);
    EXPECT_FALSE(lights.Monitoring());
    term->SelectMachine("MILL", true);
    ASSERT_TRUE(term->Port().Open());
    EXPECT_TRUE(lights.Monitoring());
    term->SetTerminalActive(true);  // the screen takes what comes in
    EXPECT_TRUE(flashes(kRXD, [&] { ASSERT_EQ(::write(hold, "AGAIN\r\n", 7), 7); }));
    EXPECT_TRUE(term->CloseQuery());
    EXPECT_FALSE(lights.Monitoring());
    term->Hide();
}

// "&Done" and the close box end the session: the window closes and lets go
// of its port (another program may open it), and the DNC command opens it
// again. A running transfer keeps the window and its port.
TEST_F(DncWindows, DoneAndTheCloseBoxCloseThePortAndGoOpensItAgain) {
    ASSERT_TRUE(pair->Ready());
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    auto othersOpen = [&] {
        platform::SerialDevice other;
        return other.Open(pair->A()) == 0;
    };
    struct Way {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"Done", [&] { term->DoneButton().Click(); }},
        {"close box", [&] { platform::WidgetOf(*term)->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(term->Visible());
        ASSERT_TRUE(term->Port().Open());
        EXPECT_FALSE(othersOpen());  // the session holds its port
        way.close();
        EXPECT_FALSE(term->Visible());
        EXPECT_FALSE(term->Port().Open());
        EXPECT_FALSE(platform::FileExists(term->TempSendFile()));
        EXPECT_TRUE(RunUntil(othersOpen, 30000));
        ASSERT_TRUE(form->Run("dnc.go"));
        EXPECT_TRUE(term->Visible());
        ASSERT_TRUE(term->Port().Open());
        EXPECT_TRUE(platform::FileExists(term->TempSendFile()));
        const std::string line = std::string("AFTER ") + way.name + "\r\n";
        ASSERT_EQ(::write(hold, line.data(), line.size()), ssize_t(line.size()));
        EXPECT_TRUE(RunUntil([&] { return term->ScreenText().find(line) != std::string::npos; }, 30000))
            << term->ScreenText();
    }

    // While a receive runs, neither closes the window nor touches the port.
    platform::DialogAnswers a;
    a.saveFile = [&](const std::string&, std::string& file) {
        file = dir.File("GOT.NC");
        return true;
    };
    platform::SetDialogAnswersForTesting(a);
    term->ReceiveFileButton().Click();
    ASSERT_TRUE(term->Link().Busy());
    platform::WidgetOf(*term)->close();
    term->DoneButton().Click();
    EXPECT_TRUE(term->Visible());
    EXPECT_TRUE(term->Port().Open());
    EXPECT_TRUE(term->Link().Busy());
    term->CancelButton().Click();
    ASSERT_TRUE(RunUntil([&] { return !term->Link().Busy(); }, 30000));
    term->DoneButton().Click();
    EXPECT_FALSE(term->Visible());
    EXPECT_FALSE(term->Port().Open());
}

TEST_F(DncWindows, ARemoteMachineIsServedFromTheTerminalsStartUntilDone) {
    ASSERT_TRUE(pair->Ready());
    ASSERT_TRUE(platform::ForceDirectories(dir.File("dl")));
    test::WriteFile(dir.File("dl/PART1.TAP"), "G01 X1.\r\n");
    test::WriteFile(MachinesIniPath,
                    "[MACHINE NAMES]\r\nNUMBER=1\r\nMACHINE1=MILL\r\n"
                    "[MILL]\r\nPORT=5\r\nBAUD=115200\r\nDATABITS=8\r\nPARITY=N\r\nSTOPBITS=1\r\nFLOW=0\r\n"
                    "TCODE=2\r\nPROTOCOL=0\r\nEOFTIME=1\r\nLLEN=0\r\nXOFFTIME=0\r\nDTYPE=3\r\n"
                    "RMTSDELAY=0\r\nRMTRDELAY=0\r\nRMTDDELAY=0\r\nDEFDNL=" + dir.File("dl") + "\r\nDEFUPL=" +
                        dir.File("dl") + "\r\n");
    ASSERT_TRUE(form->Start({}));
    PwordForm().SetLoggingOn(true);
    App().ProcessMessages();
    ASSERT_TRUE(form->Run("dnc.go"));
    TDncTerminal* term = MainDncTerminal();
    ASSERT_NE(term, nullptr);
    EXPECT_TRUE(term->StartButton().ControlVisible());
    EXPECT_EQ(term->Caption(), "REMOTE DNC MODE");
    // The machine asks once remote mode listens, reads the answer, and the
    // operator ends remote mode when the send is over. Done is pressed in
    // any case (again until Start returns), so a step that never came fails
    // the checks below instead of holding the run.
    std::string got;
    bool listening = false, told = false, served = false;
    std::atomic<bool> returned{false};
    std::thread machine([&] {
        listening = UiHolds([&] { return term->RemoteRunning(); }, 60000);
        if (listening) {
            (void)::write(hold, "(MSG HELLO)", 11);
            told = UiHolds([&] { return !term->Messages().empty(); }, 60000);
        }
        if (told) {
            (void)::write(hold, "(SND PART1)", 11);
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            char buf[256];
            while (got.size() < 9 && std::chrono::steady_clock::now() < end) {
                ssize_t n = ::read(hold, buf, sizeof buf);
                if (n > 0) got.append(buf, size_t(n));
                else std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            served = got.size() >= 9 && UiHolds([&] {
                return env->Log().find("Remote Command \"Send\"") != std::string::npos && !term->Link().Busy();
            }, 60000);
        }
        while (!returned) {
            (void)UiHolds([&] {
                if (term->RemoteRunning()) term->DoneButton().Click();
                return true;
            }, 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    term->StartButton().Click();  // returns when Done ends remote mode
    returned = true;
    machine.join();
    EXPECT_TRUE(listening);
    EXPECT_TRUE(told);
    EXPECT_TRUE(served);
    EXPECT_EQ(got, "G01 X1.\r\n");
    EXPECT_FALSE(term->RemoteRunning());
    ASSERT_EQ(term->Messages().size(), 1u);
    EXPECT_NE(term->Messages()[0].find(": HELLO"), std::string::npos);
    EXPECT_NE(env->Log().find("Remote Command \"Send\", Machine [MILL]"), std::string::npos);
    // Done ended the session too: the window is closed, its port free.
    EXPECT_FALSE(term->Visible());
    EXPECT_FALSE(term->Port().Open());
}

TEST(DncServerMachines, SlotsAndMarksOfTheMachinesFile) {
    test::TempDir dir;
    std::string ini = dir.File("WPOSTS.INI");
    // Without Number the first 25 slots count.
    test::WriteFile(ini, "[Machine Names]\r\nMachine1=MILL\r\nMachine2=Not Used\r\nMachine25=LAST\r\n"
                         "Machine26=BEYOND\r\nDNCMachine25=1\r\n");
    std::vector<TDncServerMachine> m = ReadDncServerMachines(ini);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].Name, "MILL");
    EXPECT_FALSE(m[0].Marked);
    EXPECT_EQ(m[1].Slot, 25);
    EXPECT_TRUE(m[1].Marked);
    m[0].Marked = true;
    m[1].Marked = false;
    // A machine renamed in the file meanwhile is not found: nothing is written for it.
    test::WriteFile(ini, "[Machine Names]\r\nMachine1=MILL\r\nMachine25=RENAMED\r\nDNCMachine25=1\r\n");
    WriteDncServerMarks(ini, m);
    std::vector<TDncServerMachine> after = ReadDncServerMachines(ini);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0].Marked);
    EXPECT_TRUE(after[1].Marked);
}

TEST_F(DncWindows, TheServerOpensAndClosesOnlyItsOwnDncWindows) {
    test::WriteFile(MachinesIniPath,
                    "[MACHINE NAMES]\r\nNUMBER=3\r\nMACHINE1=MILL\r\nMACHINE2=Not Used\r\nMACHINE3=LATHE\r\n"
                    "DNCMACHINE1=1\r\nDNCMACHINE3=1\r\n[MILL]\r\nPORT=5\r\n[LATHE]\r\nPORT=5\r\n");
    ASSERT_TRUE(form->Start({}));
    PwordForm().SetLoggingOn(true);
    TWorkbench& bench = form->Workbench();
    bench.LoadMachineNames();
    TEditorWindowModel* mine = bench.OpenEditorChild("MY DNC-NOTES", true);
    ASSERT_NE(mine, nullptr);
    std::vector<std::string> opened, left;
    std::vector<TEditorWindowMode> modes;
    std::vector<bool> minimized;
    TBoundDialog::SetShownHookForTesting([&](TBoundDialog& d) {
        auto* minimize = dynamic_cast<platform::TCheckBox*>(d.Control(d.FindControl("Minimize DNC Windows")));
        ASSERT_NE(minimize, nullptr);
        minimize->SetChecked(true);
        d.ClickButton(d.FindControl("Start DNC Windows"));
        for (TEditorWindowModel* w : MainDncServer()->OpenWindows()) {
            opened.push_back(w->Caption() + "/" + w->MachineName());
            modes.push_back(w->Mode());
            minimized.push_back(w->Minimized());
        }
        d.ClickButton(d.FindControl("Close DNC Windows"));
        for (const auto& w : bench.Windows()) left.push_back(w->Caption());
        d.ClickButton(d.FindControl("OK"));
    });
    EXPECT_TRUE(form->Run("dnc.server"));
    TBoundDialog::SetShownHookForTesting(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"DNC-MILL/MILL", "DNC-LATHE/LATHE"}));
    EXPECT_EQ(modes, (std::vector<TEditorWindowMode>{TEditorWindowMode::ewmDnc, TEditorWindowMode::ewmDnc}));
    EXPECT_EQ(minimized, (std::vector<bool>{true, true}));
    EXPECT_FALSE(mine->Minimized());
    EXPECT_EQ(left, std::vector<std::string>{"MY DNC-NOTES"});
    EXPECT_NE(env->Log().find("DNC Server Started"), std::string::npos);
    EXPECT_NE(env->Log().find("DNC Server Shutdown"), std::string::npos);
}

}  // namespace
}  // namespace nv
