// The DNC terminal's debugging menu offscreen, through its "D" button and
// its items, on the main window's terminal over a socat pseudo-terminal
// pair (the test holds the machine's end).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "comm/core/sio_util.h"
#include "shell/core/workbench_env.h"
#include "dnc/core/dnc_debug.h"
#include "dnc/core/line_reader.h"
#include "dnc/dnc_commands.h"
#include "dnc/dnc_debug_menu.h"
#include "dnc/dnc_terminal.h"
#include "dnc/send_dlg.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/transfer_file.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/socat_pty_pair.h"
#include "shell/core/shared_vars.h"
#include "app/main_form.h"
#include "shell_test_app.h"
#include "support/test_support.h"
#include "dnc_window_fixture.h"

namespace nv {
namespace {

using test::App;

struct DebugMenuWindows : test::DncWindowFixture {
    DebugMenuWindows()
        : DncWindowFixture({.machineKeys = "TCODE=2\r\nPROTOCOL=0\r\nEOFTIME=1\r\nLLEN=0\r\nXOFFTIME=0\r\n"
                                           "SINIT=\r\nSSTART=\r\nSEND=\r\n",
                            .privateDataHome = true}) {}
    bool Shows(TDncTerminal& t, const std::string& s) {
        return RunUntil([&] { return t.ScreenText().find(s) != std::string::npos; }, 30000);
    }
    bool Click(TDncTerminal& t, const std::string& caption) {
        platform::TMenuItem* item = t.DebugMenu().Item(caption);
        return item && item->Click();
    }
    bool Checked(TDncTerminal& t, const std::string& caption) { return t.DebugMenu().Item(caption)->Checked(); }
};

TEST_F(DebugMenuWindows, TheDButtonsToolsWorkOnTheScreenAndTheLine) {
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    TDncDebugMenu& menu = term->DebugMenu();
    EXPECT_EQ(menu.Button().Hint(), "Debugging Tools");
    menu.Button().Click();
    EXPECT_TRUE(menu.Menu().Shown());
    menu.Menu().Close();
    // The items and their marks at the start; "Terminal Mode" is hidden.
    for (const char* c : {"&Hex Mode", "Toggle &DTR", "Send Test &Pattern", "&Send Scan Test", "Send an XON",
                          "Send an XOFF", "&Recieve Scan Test", "&Clear Screen", "New Send Test", "Receive Bin",
                          "Verbose Mode", "Capture Terminal"}) {
        ASSERT_NE(menu.Item(c), nullptr) << c;
        EXPECT_TRUE(menu.Item(c)->Visible()) << c;
        EXPECT_EQ(menu.Item(c)->Checked(), std::string(c) == "Toggle &DTR") << c;
    }
    EXPECT_FALSE(menu.Item("Terminal Mode")->Visible());

    // Hex mode shows each received byte's code, and goes off again.
    ASSERT_TRUE(Click(*term, "&Hex Mode"));
    EXPECT_TRUE(Checked(*term, "&Hex Mode"));
    ASSERT_EQ(::write(hold, "G\r\n", 3), 3);
    EXPECT_TRUE(Shows(*term, "G[47],<cr><lf>")) << term->ScreenText();
    ASSERT_TRUE(Click(*term, "&Hex Mode"));
    EXPECT_FALSE(Checked(*term, "&Hex Mode"));
    ASSERT_EQ(::write(hold, "AB\r\n", 4), 4);
    EXPECT_TRUE(Shows(*term, "AB")) << term->ScreenText();
    // Clear Screen blanks the window (what went before stays above it).
    ASSERT_TRUE(Click(*term, "&Clear Screen"));
    const TBuffer& screen = term->Screen().Buffer();
    for (int row = screen.ViewTop(); row < screen.ViewTop() + screen.PageRows(); ++row)
        EXPECT_EQ(screen.RowText(row), std::string(screen.Columns(), ' ')) << row;

    // DTR by hand; the mark follows the line.
    ASSERT_TRUE(Click(*term, "Toggle &DTR"));
    EXPECT_FALSE(term->Port().DTR());
    EXPECT_FALSE(Checked(*term, "Toggle &DTR"));
    ASSERT_TRUE(Click(*term, "Toggle &DTR"));
    EXPECT_TRUE(term->Port().DTR());
    EXPECT_TRUE(Checked(*term, "Toggle &DTR"));

    // XON and XOFF by hand reach the machine.
    reader.Start(hold);
    ASSERT_TRUE(Click(*term, "Send an XON"));
    ASSERT_TRUE(Click(*term, "Send an XOFF"));
    EXPECT_TRUE(RunUntil([&] { return reader.Captured().size() >= 2; }, 30000));
    reader.Stop();
    EXPECT_EQ(reader.Take(), "\x11\x13");

    // The scan tests say they are not there.
    ASSERT_TRUE(Click(*term, "&Send Scan Test"));
    ASSERT_TRUE(Click(*term, "&Recieve Scan Test"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Send Scan Test Not Implemented Yet",
                                               "Receive Scan Test Not Implemented Yet"}));

    // Terminal capture appends what the screen shows to SIO.CAP in the
    // program's data folder.
    ASSERT_TRUE(Click(*term, "Capture Terminal"));
    EXPECT_TRUE(Checked(*term, "Capture Terminal"));
    ASSERT_EQ(::write(hold, "CAPTURED LINE\r\n", 15), 15);
    EXPECT_TRUE(Shows(*term, "CAPTURED LINE")) << term->ScreenText();
    ASSERT_TRUE(Click(*term, "Capture Terminal"));
    EXPECT_FALSE(Checked(*term, "Capture Terminal"));
    EXPECT_EQ(term->Screen().Capture(), TCaptureMode::cmOff);
    EXPECT_NE(test::ReadFile(dir.File("norvane/SIO.CAP")).find("CAPTURED LINE"), std::string::npos);
    EXPECT_FALSE(platform::FileExists("SIO.CAP"));

    // Verbose mode writes the port's opening steps on the screen.
    ASSERT_TRUE(Click(*term, "Verbose Mode"));
    EXPECT_TRUE(Checked(*term, "Verbose Mode"));
    ASSERT_TRUE(Click(*term, "Verbose Mode"));
    EXPECT_FALSE(Checked(*term, "Verbose Mode"));
    ASSERT_TRUE(Click(*term, "Verbose Mode"));
    EXPECT_TRUE(Checked(*term, "Verbose Mode"));
    // "Terminal Mode" is hidden from the user (a hidden item cannot be
    // chosen); its handler opens the port and keeps the transfers off.
    EXPECT_FALSE(Click(*term, "Terminal Mode"));
    menu.TerminalModeClick();
    EXPECT_TRUE(Checked(*term, "Terminal Mode"));
    EXPECT_TRUE(Shows(*term, "About to open the comport#5\r\nThe comport was opened\r\nStart Set the Timer\r\nTimer has "
                             "been set\r\n"))
        << term->ScreenText();
    EXPECT_FALSE(term->SendSelectButton().Enabled());
    menu.TerminalModeClick();
    EXPECT_FALSE(term->Port().Open());
    EXPECT_TRUE(term->SendSelectButton().Enabled());
    EXPECT_TRUE(term->CloseQuery());
    term->Hide();
}

TEST_F(DebugMenuWindows, TestPatternNewSendTestAndReceiveBin) {
    TDncTerminal* term = GoTerminal();
    ASSERT_NE(term, nullptr);
    ASSERT_TRUE(term->Port().Open());
    std::vector<std::string> sizes = {"abc", "1"};
    std::vector<std::string> prompts;
    std::string saveAs = dir.File("BIN.TAP");
    platform::DialogAnswers a;
    a.input = [&](const std::string& prompt, std::string& value) {
        prompts.push_back(prompt);
        value = sizes.front();
        sizes.erase(sizes.begin());
        return true;
    };
    a.openFiles = [&](std::vector<std::string>& files) {
        files = {dir.File("RAW.NC")};
        return true;
    };
    a.saveFile = [&](const std::string&, std::string& file) {
        file = saveAs;
        return true;
    };
    platform::SetDialogAnswersForTesting(a);

    // A size that is no number sends nothing; 1 K sends the 68-line program.
    reader.Start(hold);
    ASSERT_TRUE(Click(*term, "Send Test &Pattern"));
    EXPECT_FALSE(RunUntil([&] { return !reader.Captured().empty(); }, 300));
    ASSERT_TRUE(Click(*term, "Send Test &Pattern"));  // returns when the transfer has ended
    EXPECT_EQ(prompts, (std::vector<std::string>{"File Size (in K bytes) ?", "File Size (in K bytes) ?"}));
    const std::string pattern = TestPatternProgram(1);
    EXPECT_TRUE(RunUntil([&] { return reader.Captured().size() >= pattern.size(); }, 30000));
    EXPECT_NE(reader.Take().find(pattern), std::string::npos);
    EXPECT_TRUE(platform::FileExists(platform::PrivateTempFolder() + "/TSTPATT.TAP"));
    EXPECT_FALSE(platform::FileExists("TSTPATT.TAP"));  // never the current folder
    EXPECT_FALSE(term->Link().Busy());

    // New Send Test: the chosen file goes out as stored, with no protocol,
    // a dot for each block of 256 bytes.
    std::string raw;
    for (int i = 0; i < 600; ++i) raw.push_back(static_cast<char>('A' + i % 26));
    test::WriteFile(dir.File("RAW.NC"), raw);
    platform::TForm::SetModalHookForTesting([](platform::TForm& f) {
        auto& d = dynamic_cast<TSendDlg&>(f);
        d.DiskFileChoice().Click();
        d.OkButton().Click();
    });
    term->Screen().ClearScreen();
    ASSERT_TRUE(Click(*term, "New Send Test"));
    EXPECT_TRUE(RunUntil([&] { return reader.Captured().size() >= raw.size(); }, 30000));
    reader.Stop();
    EXPECT_EQ(reader.Take(), raw);
    EXPECT_TRUE(Shows(*term, "Start Sending (New method)\r\n...Done Sending (New method)")) << term->ScreenText();
    EXPECT_TRUE(term->SendSelectButton().Enabled());

    // Receive Bin: the waiting window shows until "Stop Waiting"; every
    // byte the machine sent is in the file, XON and XOFF included. The
    // machine sends once the capture runs (its waiting window is up, its
    // handler in place); a handler of the test's own behind the capture's
    // counts what each delivery offered, and "Stop Waiting" is ticked when
    // every byte was. The tick comes in any case (again until the capture
    // returns: one before its window showed would be undone), so a step
    // that never came fails the checks below instead of holding the run.
    std::string bytes;
    for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
    struct Offered {
        std::mutex m;
        std::condition_variable cv;
        size_t bytes = 0;
    };
    auto offered = std::make_shared<Offered>();
    TSioBaseDispatcher* d = nullptr;
    std::string waitText;
    bool counting = false, allOffered = false;
    std::atomic<bool> returned{false};
    std::thread machine([&] {
        counting = UiHolds([&] {
            if (!term->WaitForm().Visible() || !term->Port().CurrentDispatcher()) return false;
            waitText = term->WaitForm().Text();
            d = term->Port().CurrentDispatcher();
            d->RegisterEventTriggerHandler(offered.get(), [offered](uint32_t msg, uint32_t n, int32_t) {
                if (msg != kMsgTriggerAvail) return;
                std::lock_guard<std::mutex> l(offered->m);
                offered->bytes += n;
                offered->cv.notify_all();
            });
            return true;
        }, 60000);
        if (counting) {
            size_t done = 0;
            while (done < bytes.size()) {
                ssize_t n = ::write(hold, bytes.data() + done, bytes.size() - done);
                if (n > 0) done += size_t(n);
                else std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::unique_lock<std::mutex> l(offered->m);
            allOffered = offered->cv.wait_for(l, std::chrono::seconds(60), [&] { return offered->bytes >= bytes.size(); });
        }
        while (!returned) {
            (void)UiHolds([&] {
                if (term->WaitForm().Visible()) term->WaitForm().StopBox().SetChecked(true);
                return true;
            }, 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_TRUE(Click(*term, "Receive Bin"));  // returns when stopped
    returned = true;
    machine.join();
    if (d && term->Port().CurrentDispatcher() == d) d->DeregisterEventTriggerHandler(offered.get());
    EXPECT_TRUE(counting);
    EXPECT_TRUE(allOffered) << offered->bytes;
    EXPECT_EQ(waitText, "Receiving Binary File");
    EXPECT_FALSE(term->WaitForm().Visible());
    EXPECT_EQ(test::ReadFile(saveAs), bytes);
    EXPECT_TRUE(term->CloseQuery());
    term->Hide();
}

}  // namespace
}  // namespace nv
