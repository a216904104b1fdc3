// Printing goes through the spooler's command-line clients. Stand-ins for
// "lpstat" and "lp" on PATH show which printer a job is sent to, and a
// program that never ends or floods its output shows the look-up bounded.
#include "platform/gui/print_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/process_start.h"
#include "platform/base/ui_dispatcher.h"
#include "support/test_support.h"

namespace nv {
namespace {

class PrintSpooler : public ::testing::Test {
protected:
    void SetUp() override {
        const char* p = std::getenv("PATH");
        oldPath = p ? p : "";
        ::setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }
    void Script(const std::string& name, const std::string& body) {
        test::WriteFile(dir.File(name), "#!/bin/sh\n" + body);
        ::chmod(dir.File(name).c_str(), 0755);
    }
    // Hands the file to the spooler and waits for its answer on this thread.
    std::pair<bool, std::string> Print(platform::TPrintSpooler& spooler, const std::string& file,
                                       const std::string& printer, bool removeAfter = false) {
        bool answered = false;
        std::pair<bool, std::string> outcome;
        spooler.Submit(file, printer, removeAfter, [&](bool ok, const std::string& why) {
            answered = true;
            outcome = {ok, why};
        });
        EXPECT_TRUE(Until([&] { return answered; }));
        return outcome;
    }
    static bool Until(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            platform::CurrentUiDispatcher().ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    test::TempDir dir;
    std::string oldPath;
};

TEST_F(PrintSpooler, AKnownPrinterIsNamedAndAnUnknownOneGivesTheDefault) {
    Script("lpstat", "[ \"$1\" = -e ] || exit 1\nprintf 'Office\\nShop_Floor\\n'\n");
    Script("lp", "echo \"$@\" > \"" + dir.File("lp.args") + "\"\n");
    EXPECT_EQ(platform::SystemPrinterNames(), (std::vector<std::string>{"Office", "Shop_Floor"}));
    platform::TPrintSpooler spooler;
    std::vector<std::string> listed;
    bool answered = false;
    spooler.ListPrinters([&](const std::vector<std::string>& names) {
        listed = names;
        answered = true;
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(listed, (std::vector<std::string>{"Office", "Shop_Floor"}));
    struct Case {
        std::string printer, args;
    } cases[] = {
        {"Shop_Floor", "-d Shop_Floor /tmp/page.pdf\n"},
        {"Gone", "/tmp/page.pdf\n"},  // no longer in the list: the default printer
        {"", "/tmp/page.pdf\n"},
    };
    for (const Case& c : cases) {
        std::remove(dir.File("lp.args").c_str());
        EXPECT_EQ(Print(spooler, "/tmp/page.pdf", c.printer), std::make_pair(true, std::string())) << c.printer;
        EXPECT_EQ(test::ReadFile(dir.File("lp.args")), c.args) << c.printer;
    }
}

// A refusing lp is said with its own reason (its first line of error output
// that holds anything), and the print file goes all the same.
TEST_F(PrintSpooler, AFailingLpGivesItsReasonAndTheFileStillGoes) {
    const std::string refused = "The print spooler did not take the job (lp failed): the page was not printed";
    Script("lpstat", "exit 1\n");
    struct Case {
        std::string lp, message;
    } cases[] = {
        {"printf '\\n  \\nlp: The printer or class does not exist.\\r\\nsecond line\\n' >&2; exit 1\n",
         refused + "\nlp: The printer or class does not exist."},
        {"exit 1\n", refused},  // nothing said: the message alone
        {"echo 'request id is Shop-7 (1 file(s))'; exit 2\n", refused},  // stdout is no reason
    };
    platform::TPrintSpooler spooler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lp);
        Script("lp", c.lp);
        const std::string file = dir.File("job.pdf");
        test::WriteFile(file, "%PDF-1.4\n");
        EXPECT_EQ(Print(spooler, file, "Shop", true), std::make_pair(false, c.message));
        EXPECT_FALSE(platform::FileExists(file));
    }
}

TEST_F(PrintSpooler, TheLookUpIsBoundedInTimeAndSize) {
    std::string out;
    Script("hangs", "exec sleep 30\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::RunProcessOutput({"hangs"}, out, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    Script("floods", "exec yes name\n");
    EXPECT_FALSE(platform::RunProcessOutput({"floods"}, out, 300, 1000));
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_FALSE(platform::RunProcessOutput({"no-such-program-here"}, out));
    Script("fails", "echo partial; echo why >&2; exit 3\n");
    EXPECT_FALSE(platform::RunProcessOutput({"fails"}, out));
    EXPECT_EQ(out, "partial\n");
    // Both outputs kept apart, each bounded.
    std::string errors;
    EXPECT_FALSE(platform::RunProcessOutput({"fails"}, out, &errors, 5000));
    EXPECT_EQ(out, "partial\n");
    EXPECT_EQ(errors, "why\n");
    Script("floods_both", "yes name >&2 & exec yes out\n");
    EXPECT_FALSE(platform::RunProcessOutput({"floods_both"}, out, &errors, 1000, 1000));
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(errors.size(), 1000u);
}

}  // namespace
}  // namespace nv
