// Printing goes through the spooler's command-line clients. Stand-ins for
// "lpstat" and "lp" on PATH show which printer a job is sent to, and a
// program that never ends or floods its output shows the look-up bounded.
#include "platform/gui/print_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/base/process_start.h"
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
    // What the stand-in lp was called with (it runs in the background).
    std::string LpArguments() {
        for (int i = 0; i < 3000; ++i) {
            std::string s = test::ReadFile(dir.File("lp.args"));
            if (!s.empty() && s.back() == '\n') return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
    test::TempDir dir;
    std::string oldPath;
};

TEST_F(PrintSpooler, AKnownPrinterIsNamedAndAnUnknownOneGivesTheDefault) {
    Script("lpstat", "[ \"$1\" = -e ] || exit 1\nprintf 'Office\\nShop_Floor\\n'\n");
    Script("lp", "echo \"$@\" > \"" + dir.File("lp.args.tmp") + "\"; mv \"" + dir.File("lp.args.tmp") + "\" \"" +
                     dir.File("lp.args") + "\"\n");
    EXPECT_EQ(platform::SystemPrinterNames(), (std::vector<std::string>{"Office", "Shop_Floor"}));
    struct Case {
        std::string printer, args;
    } cases[] = {
        {"Shop_Floor", "-d Shop_Floor /tmp/page.pdf\n"},
        {"Gone", "/tmp/page.pdf\n"},  // no longer in the list: the default printer
        {"", "/tmp/page.pdf\n"},
    };
    for (const Case& c : cases) {
        std::remove(dir.File("lp.args").c_str());
        std::string error;
        ASSERT_TRUE(platform::PrintPdfFile("/tmp/page.pdf", c.printer, error)) << error;
        EXPECT_EQ(LpArguments(), c.args) << c.printer;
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
    Script("fails", "echo partial; exit 3\n");
    EXPECT_FALSE(platform::RunProcessOutput({"fails"}, out));
    EXPECT_EQ(out, "partial\n");
}

}  // namespace
}  // namespace nv
